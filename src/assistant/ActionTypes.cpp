/*
 * Supports assistant actions with a mapping between action ids and names, a store for the details
 * an action needs, the errors raised when those are missing or invalid, and a check for whether a
 * reply means yes. Code running an action asks the slots for a required detail, and a missing one
 * is thrown as an error that names both the key and the action.
 */
#include "assistant/ActionTypes.h"

namespace corvane::assistant {

// actionIdFromName searches only this list, so an id left out here cannot be found by its name.
const std::array<ActionID, 28> allActionIds = {
    ActionID::switchTheme,
    ActionID::createBrain,
    ActionID::listBrains,
    ActionID::addFilesToBrain,
    ActionID::addURLToBrain,
    ActionID::reindexBrain,
    ActionID::suggestBrain,
    ActionID::autoFile,
    ActionID::undoFiling,
    ActionID::removeFileFromBrain,
    ActionID::searchBrain,
    ActionID::crossBrainSearch,
    ActionID::switchChatModel,
    ActionID::connectSource,
    ActionID::handleProviderError,
    ActionID::deleteBrain,
    ActionID::getBrainStatus,
    ActionID::setBrainAutoSync,
    ActionID::setBrainInstructions,
    ActionID::pickFile,
    ActionID::tellSupportID,
    ActionID::openPreferences,
    ActionID::setChatTone,
    ActionID::openBrainSettings,
    ActionID::createSnippet,
    ActionID::shareBrain,
    ActionID::createSupportTicket,
    ActionID::findFiles,
};

namespace assistant_detail {
// Indexed by the numeric value of the id, so the order must follow the enumeration's declaration.
const char* const actionIdNames[] = {
    "switchTheme",
    "createBrain",
    "listBrains",
    "addFilesToBrain",
    "addURLToBrain",
    "reindexBrain",
    "suggestBrain",
    "autoFile",
    "undoFiling",
    "removeFileFromBrain",
    "searchBrain",
    "crossBrainSearch",
    "switchChatModel",
    "connectSource",
    "handleProviderError",
    "deleteBrain",
    "getBrainStatus",
    "setBrainAutoSync",
    "setBrainInstructions",
    "pickFile",
    "tellSupportID",
    "openPreferences",
    "setChatTone",
    "openBrainSettings",
    "createSnippet",
    "shareBrain",
    "createSupportTicket",
    "findFiles",
};
// Catches a name added or dropped without updating the count, but not two names in the wrong
// order.
static_assert(std::size(actionIdNames) == 28);
} // namespace assistant_detail

QString actionIdName(ActionID id)
{
    return QString::fromLatin1(assistant_detail::actionIdNames[static_cast<int>(id)]);
}

std::optional<ActionID> actionIdFromName(const QString& name)
{
    for (ActionID id : allActionIds) {
        if (name == QLatin1String(assistant_detail::actionIdNames[static_cast<int>(id)])) {
            return id;
        }
    }
    return std::nullopt;
}

const ActionAvailability ActionAvailability::everywhere {};

// Values are trimmed and keys are kept as given: "  Work " is stored as "Work", and a value of
// spaces alone becomes empty, which value() then reports as absent.
ActionSlots::ActionSlots(const QMap<QString, QString>& values)
{
    for (auto it = values.cbegin(); it != values.cend(); ++it) {
        m_storage.insert(it.key(), it.value().trimmed());
    }
}

std::optional<QString> ActionSlots::value(const QString& key) const
{
    const auto it = m_storage.constFind(key);
    if (it == m_storage.cend() || it->isEmpty()) {
        return std::nullopt;
    }
    return *it;
}

// Passing nullopt removes the key. An empty string stays in the map, yet value() treats it as
// absent too.
void ActionSlots::set(const QString& key, std::optional<QString> value)
{
    if (value) {
        m_storage.insert(key, *value);
    } else {
        m_storage.remove(key);
    }
}

QString ActionSlots::require(const QString& key, ActionID action) const
{
    if (auto found = value(key)) {
        return *found;
    }
    throw AssistantActionError::missingSlot(key, action);
}

namespace assistant_detail {
QString describeActionError(const AssistantActionError::Case& which)
{
    if (const auto* missing = std::get_if<AssistantActionError::MissingSlot>(&which)) {
        return QStringLiteral("Missing required detail: ") + missing->key;
    }
    if (const auto* invalid = std::get_if<AssistantActionError::InvalidSlot>(&which)) {
        return QStringLiteral("Invalid ") + invalid->key + QStringLiteral(": ") + invalid->reason;
    }
    // The last remaining case has no test of its own, so a new alternative needs its branch above;
    // otherwise std::get throws here.
    return std::get<AssistantActionError::ConfirmationRequired>(which).prompt;
}
} // namespace assistant_detail

// The code is the alternative's position plus one, so reordering the variant changes the codes.
// The base is initialised before m_case, which lets it read the value before it is moved from.
AssistantActionError::AssistantActionError(Case which)
    : AppException(AppError(
        QStringLiteral("Assistant"), static_cast<int>(which.index()) + 1, assistant_detail::describeActionError(which)))
    , m_case(std::move(which))
{ }

AssistantActionError AssistantActionError::missingSlot(QString key, ActionID action)
{
    return AssistantActionError(MissingSlot { std::move(key), action });
}

AssistantActionError AssistantActionError::invalidSlot(QString key, QString reason)
{
    return AssistantActionError(InvalidSlot { std::move(key), std::move(reason) });
}

AssistantActionError AssistantActionError::confirmationRequired(QString prompt, ActionID action)
{
    return AssistantActionError(ConfirmationRequired { std::move(prompt), action });
}

namespace ConfirmationGate {

// Entries must be lower case and have no outer full stops or exclamation marks, because the reply
// is reduced to that form before it is compared.
const std::array<QString, 15> yesPhrases = {
    QStringLiteral("y"),
    QStringLiteral("confirm"),
    QStringLiteral("confirmed"),
    QStringLiteral("go ahead"),
    QStringLiteral("do it"),
    QStringLiteral("sure"),
    QStringLiteral("ok"),
    QStringLiteral("okay"),
    QStringLiteral("delete"),
    QStringLiteral("delete them"),
    QStringLiteral("delete it"),
    QStringLiteral("remove them"),
    QStringLiteral("remove it"),
    QStringLiteral("move it"),
    QStringLiteral("move them"),
};

// Lowers and trims the reply, then strips full stops and exclamation marks from both ends: " OK!!
// " becomes "ok" and is accepted. A reply of marks alone ends up empty and counts as no.
bool isYes(const QString& reply)
{
    QString text = reply.toLower().trimmed();
    qsizetype start = 0;
    qsizetype end = text.size();
    const auto isMark = [](QChar c) {
        return c == u'.' || c == u'!';
    };
    while (start < end && isMark(text.at(start))) {
        ++start;
    }
    while (end > start && isMark(text.at(end - 1))) {
        --end;
    }
    text = text.mid(start, end - start);
    if (text.startsWith(QStringLiteral("yes"))) {
        // Only the word itself: "yes", "yes, do it", "yes please" — never "yesterday".
        return text.size() == 3 || !text.at(3).isLetterOrNumber();
    }
    // The whole text must equal a phrase: "delete it" passes, "delete it later" does not.
    return std::find(yesPhrases.cbegin(), yesPhrases.cend(), text) != yesPhrases.cend();
}

} // namespace ConfirmationGate

} // namespace corvane::assistant
