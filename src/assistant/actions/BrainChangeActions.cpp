/*
 * Carries out three chat requests that change brains: creating one, deleting a file from one, and
 * adding web addresses to one. An execute reads its slots, looks the brain up through the shared
 * services, and returns an outcome whose text and card tell what came of it; the commands on card
 * options are worded as chat messages. An unconfirmed deletion, a brain that is not found for web
 * addresses, or a list without a usable address leaves by an exception instead. The actions keep
 * no state between calls, so a later call with the extra slot starts from the top. A word table
 * for preference panes closes the code.
 */
#include "assistant/actions/BrainChangeActions.h"

#include "assistant/queries/BrainLookup.h"
#include "foundation/UsageLog.h"

#include <QSet>
#include <QUrl>

namespace corvane::assistant {

namespace brainchange_detail {

// Gives the part after the last slash: "docs/plan.pdf" becomes "plan.pdf". A path without a slash
// comes back whole, and one that ends in a slash gives an empty name.
QString fileName(const QString& path)
{
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    return slash < 0 ? path : path.mid(slash + 1);
}

// Sets the kind and title and leaves the other fields at their defaults; callers add a subtitle or
// options afterwards.
ActionCardPayload plainCard(ActionCardPayload::Kind kind, QString title)
{
    ActionCardPayload card;
    card.kind = kind;
    card.title = std::move(title);
    return card;
}

} // namespace brainchange_detail

using namespace brainchange_detail;

// --- Create ------------------------------------------------------------------------------------

CreateBrainAction::CreateBrainAction(AssistantActionServicesPtr services)
    : BasicAssistantAction(ActionID::createBrain, ActionRisk::safe, ActionAvailability::everywhere,
        QStringLiteral("Create a new Duzev Arizi with a name (and optionally a description)."))
    , m_services(std::move(services))
{ }

QCoro::Task<ActionOutcome> CreateBrainAction::execute(
    ActionSlots slots, std::shared_ptr<ActionPresenter>, std::shared_ptr<ActionStatusSink>) const
{
    const QString name = slots.require(QStringLiteral("name"), ActionID::createBrain);
    // The slot is optional, and an absent one compares unequal to any string. So a missing slot,
    // or one holding anything but exactly "true", means an ordinary brain.
    const bool instructionOnly = slots.value(QStringLiteral("instructionOnly")) == QStringLiteral("true");
    std::shared_ptr<BrainLookup> brains = m_services->brains;
    // The name is tested before creation, so a taken name ends in an offer and nothing is stored.
    // With no lookup object the test is skipped, and the creation step below turns that case into
    // an error reply.
    if (brains && brains->findBrain(name)) {
        ActionOutcome outcome { QStringLiteral("You already have a brain called **") + name + QStringLiteral("**.") };
        ActionCardPayload card = plainCard(
            ActionCardPayload::Kind::confirm, QStringLiteral("\"") + name + QStringLiteral("\" already exists"));
        // The offer creates nothing itself. For a taken "Work" it carries the command "create a
        // brain called Work 2", and the instruction-only wording is kept when the first request
        // had it, so that choice is not lost on the way.
        card.options.append(ActionCardOption { QStringLiteral("create-numbered"),
            QStringLiteral("Create \"") + name + QStringLiteral(" 2\""),
            (instructionOnly ? QStringLiteral("create an instruction-only brain called ")
                             : QStringLiteral("create a brain called "))
                + name + QStringLiteral(" 2"),
            ActionCardOption::Style::normal });
        outcome.card = card;
        co_return outcome;
    }
    // A missing lookup is turned into a failed Result of the same type, so both causes of failure
    // share the one error reply below. Naming the type is what lets the two arms of the
    // conditional agree.
    Result<BrainItemNew> created = brains ? brains->createBrain(name, slots.value(QStringLiteral("description")))
                                          : Result<BrainItemNew>(AppError(QStringLiteral("Assistant"), 1,
                                              QStringLiteral("The brain store is not open.")));
    if (!created) {
        // Said as it is: a brain that was not saved is not "in the sidebar".
        ActionOutcome outcome { QStringLiteral("I couldn't create **") + name + QStringLiteral("** (")
            + created.error().message() + QStringLiteral(").") };
        outcome.card = plainCard(ActionCardPayload::Kind::error, QStringLiteral("Brain not created"));
        co_return outcome;
    }
    const QString title = QStringLiteral("Brain \"") + name + QStringLiteral("\" created");
    if (instructionOnly) {
        ActionOutcome outcome { QStringLiteral("Created **") + name
            + QStringLiteral(
                "** - a brain with no files, driven purely by its instructions. Now, what should it do? Your "
                "whole next message becomes the instruction - multiline is fine (or say \"cancel\").") };
        ActionCardPayload card = plainCard(ActionCardPayload::Kind::result, title);
        card.subtitle = QStringLiteral("Instruction-only");
        outcome.card = card;
        // The pending slot names the action and the slot that the next message is meant for, and
        // carries the brain's name along. Without that name the instructions would arrive with no
        // brain to attach them to.
        outcome.pendingSlot = PendingSlotRequest { ActionID::setBrainInstructions, QStringLiteral("instructions"),
            { { QStringLiteral("brain"), name } } };
        co_return outcome;
    }
    ActionOutcome outcome { QStringLiteral("Created **") + name
        + QStringLiteral("** - you'll find it in the sidebar. Open it and drop files there to index them.") };
    outcome.card = plainCard(ActionCardPayload::Kind::result, title);
    co_return outcome;
}

// --- Remove a file -----------------------------------------------------------------------------

RemoveFileFromBrainAction::RemoveFileFromBrainAction(AssistantActionServicesPtr services)
    : BasicAssistantAction(ActionID::removeFileFromBrain, ActionRisk::destructive, ActionAvailability::everywhere,
        QStringLiteral("Delete a file from a brain and its index (with confirmation)."))
    , m_services(std::move(services))
{ }

// Offers at most five files by name. Names that differ only in case count as one and the first
// spelling is kept: "a/Notes.md", "b/notes.md" and "c/plan.md" give two options, "Notes.md" and
// "plan.md".
ActionCardPayload RemoveFileFromBrainAction::pickerCard(const QStringList& files, const QString& brain)
{
    ActionCardPayload card = plainCard(ActionCardPayload::Kind::confirm, QStringLiteral("Which file?"));
    QSet<QString> seen;
    for (const QString& path : files) {
        const QString name = fileName(path);
        if (seen.contains(name.toLower())) {
            continue;
        }
        seen.insert(name.toLower());
        if (card.options.size() < 5) {
            // The command repeats both the file and the brain, as in "delete plan.md from Work",
            // so it can be understood without the message that led to it.
            card.options.append(ActionCardOption { name, name,
                QStringLiteral("delete ") + name + QStringLiteral(" from ") + brain, ActionCardOption::Style::normal });
        }
    }
    return card;
}

// Words the question for one or several paths and lists at most five names. Seven paths give
// "these 7 files", five bullets and "…and 2 more"; a single path gives "this file" and one bullet.
QString RemoveFileFromBrainAction::confirmationPrompt(const QStringList& paths, const QString& brain)
{
    const qsizetype count = paths.size();
    QStringList lines;
    // The template argument is spelled out because the literal 5 is an int while count is a
    // qsizetype, and std::min cannot deduce one type from both.
    for (qsizetype i = 0; i < std::min<qsizetype>(5, count); ++i) {
        lines.append(QStringLiteral("• ") + fileName(paths.at(i)));
    }
    QString prompt = QStringLiteral("Delete ")
        + (count == 1 ? QStringLiteral("this file")
                      : QStringLiteral("these ") + QString::number(count) + QStringLiteral(" files"))
        + QStringLiteral(" from **") + brain + QStringLiteral("**? This removes them from the brain and its index.\n")
        + lines.join(QLatin1Char('\n'));
    if (count > 5) {
        prompt += QStringLiteral("\n…and ") + QString::number(count - 5) + QStringLiteral(" more");
    }
    return prompt;
}

// Narrows the request down step by step: the brain, the matching files, a single match, then the
// user's yes. The removal comes after these gates, and each gate that is not passed leaves the
// brain as it was.
QCoro::Task<ActionOutcome> RemoveFileFromBrainAction::execute(
    ActionSlots slots, std::shared_ptr<ActionPresenter>, std::shared_ptr<ActionStatusSink>) const
{
    const QString requested = slots.require(QStringLiteral("brain"), ActionID::removeFileFromBrain);
    const QString file = slots.require(QStringLiteral("file"), ActionID::removeFileFromBrain);
    std::shared_ptr<BrainLookup> brains = m_services->brains;
    const std::optional<BrainItemNew> brain = brains ? brains->findBrain(requested) : std::nullopt;
    if (!brain) {
        co_return ActionOutcome { QStringLiteral("I couldn't find a brain called **") + requested
            + QStringLiteral("**.") };
    }
    // From here on the stored name is used, so replies and further lookups follow the brain's own
    // spelling; the typed name stands in when the record has none.
    const QString name = brain->name.value_or(requested);
    const QStringList all = brains->filePaths(name);
    const QStringList matches = BrainLookup::matchFileNames(file, all);
    // Two different cases end here: a brain with no files at all, where a picker would be empty,
    // and a brain whose files do not match, where the picker offers what is there.
    if (matches.isEmpty()) {
        if (all.isEmpty()) {
            co_return ActionOutcome { QStringLiteral("**") + name + QStringLiteral("** has no files to delete yet.") };
        }
        ActionOutcome outcome { QStringLiteral("I couldn't find \"") + file + QStringLiteral("\" in **") + name
            + QStringLiteral("**. Did you mean one of these?") };
        outcome.card = pickerCard(all, name);
        co_return outcome;
    }
    // Several matches lead to a question, not to a deletion. Past this point the list holds
    // exactly one path, which is why the success reply can name just the first entry.
    if (matches.size() > 1) {
        ActionOutcome outcome { QStringLiteral("\"") + file + QStringLiteral("\" matches ")
            + QString::number(matches.size()) + QStringLiteral(" files in **") + name
            + QStringLiteral("** - which one?") };
        outcome.card = pickerCard(matches, name);
        co_return outcome;
    }
    // An absent answer means the user has not been asked, so the prompt is thrown. An answer that
    // is present but is not a yes cancels. The absent case has to be handled first, because the
    // next test dereferences the optional.
    const std::optional<QString> answer = slots.value(QStringLiteral("confirmation"));
    if (!answer) {
        throw AssistantActionError::confirmationRequired(
            confirmationPrompt(matches, name), ActionID::removeFileFromBrain);
    }
    if (!ConfirmationGate::isYes(*answer)) {
        co_return ActionOutcome { QStringLiteral("Cancelled - nothing was deleted from **") + name
            + QStringLiteral("**.") };
    }
    // Read before the removal, so it describes the moment of the attempt. It does not block the
    // removal; it only picks the wording if that fails.
    const bool indexing = brains->services().operations && brains->services().operations->isIndexing();
    Result<void> removed = brains->removeFiles(matches, name);
    if (removed) {
        trackLog(QStringLiteral("Assistant.File.Deleted"), { { QStringLiteral("count"), matches.size() } });
        ActionOutcome outcome { QStringLiteral("Deleted ") + fileName(matches.first()) + QStringLiteral(" from **")
            + name + QStringLiteral("** - index cleaned up.") };
        outcome.card = plainCard(ActionCardPayload::Kind::result, QStringLiteral("Deleted from ") + name);
        co_return outcome;
    }
    // Both arms of the conditional must have one type, hence the explicit QString around the
    // joined text. The error's own message is shown when no indexing run explains the failure.
    ActionOutcome outcome { indexing
            ? QStringLiteral("I couldn't delete right now - the brain may be indexing. Try again in a moment.")
            : QString(QStringLiteral("I couldn't delete that (") + removed.error().message()
                + QStringLiteral("). Nothing was removed.")) };
    outcome.card = plainCard(ActionCardPayload::Kind::error, QStringLiteral("Delete didn't complete"));
    co_return outcome;
}

// --- Add web addresses -------------------------------------------------------------------------

AddURLToBrainAction::AddURLToBrainAction(AssistantActionServicesPtr services)
    : BasicAssistantAction(ActionID::addURLToBrain, ActionRisk::safe, ActionAvailability { true, true, true, true },
        QStringLiteral("Add web pages to a brain by their address and index them."))
    , m_services(std::move(services))
{ }

// Surrounding blanks are ignored, then three things must hold: the text parses strictly, the
// scheme is http or https, and there is a host. A bare word has no scheme and fails. QUrl stores
// schemes in lower case, so capitals in the scheme do no harm.
bool AddURLToBrainAction::isFetchableAddress(const QString& text)
{
    const QUrl url(text.trimmed(), QUrl::StrictMode);
    return url.isValid() && (url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https"))
        && !url.host().isEmpty();
}

QCoro::Task<ActionOutcome> AddURLToBrainAction::execute(
    ActionSlots slots, std::shared_ptr<ActionPresenter>, std::shared_ptr<ActionStatusSink>) const
{
    QStringList addresses;
    // The slot holds one address per line. Blank lines are dropped here, so they are not counted
    // among the skipped addresses later.
    for (const QString& line :
        slots.require(QStringLiteral("urls"), ActionID::addURLToBrain).split(QLatin1Char('\n'))) {
        if (!line.trimmed().isEmpty()) {
            addresses.append(line.trimmed());
        }
    }
    const QString requested = slots.require(QStringLiteral("brain"), ActionID::addURLToBrain);
    std::shared_ptr<BrainLookup> brains = m_services->brains;
    const std::optional<BrainItemNew> brain = brains ? brains->findBrain(requested) : std::nullopt;
    if (!brain) {
        // Unlike the deletion above, a brain that is not found is raised as a missing slot instead
        // of being answered with a closing reply. A missing lookup object takes the same way out.
        throw AssistantActionError::missingSlot(QStringLiteral("brain"), ActionID::addURLToBrain);
    }
    QStringList refused;
    QStringList accepted;
    // Splits the list and keeps the order within both halves. Three lines of which one is plain
    // text give two accepted addresses and a closing note that one was skipped.
    for (const QString& address : addresses) {
        (isFetchableAddress(address) ? accepted : refused).append(address);
    }
    // An error is raised when nothing usable is left, which includes a slot made up of blank
    // lines. If at least one address is usable the request goes ahead and the note tells about the
    // rest.
    if (accepted.isEmpty()) {
        throw AssistantActionError::invalidSlot(QStringLiteral("urls"),
            QStringLiteral("only web addresses starting with http:// or https:// can be added."));
    }
    const QString name = brain->name.value_or(requested);
    std::shared_ptr<BrainOperations> operations = brains->services().operations;
    // Empty means that nothing was reported, which is a different case from a report saying that
    // the run did not start. The branches below keep the two apart.
    std::optional<IndexingStartOutcome> report;
    if (operations) {
        auto reporting = awaitFirstReport(operations, *brain, accepted, false, m_services->indexingStartWait);
        report = co_await std::move(reporting);
    }
    const qsizetype n = accepted.size();
    const QString plural = n == 1 ? QString() : QStringLiteral("s");
    const QString skipped = refused.isEmpty() ? QString()
                                              : QStringLiteral(" (Skipped ") + QString::number(refused.size())
            + QStringLiteral(" that weren't http or https web addresses.)");
    if (report && report->kind != IndexingStartOutcome::Kind::Started) {
        ActionOutcome outcome { QStringLiteral("I couldn't start indexing in **") + name + QStringLiteral("**: ")
            + report->reason + skipped };
        outcome.card = plainCard(ActionCardPayload::Kind::error, QStringLiteral("Indexing didn't start"));
        co_return outcome;
    }
    if (!report) {
        // No word from the controller yet: say so rather than claim a run that may not exist.
        ActionOutcome outcome { QStringLiteral("Adding ") + QString::number(n) + QStringLiteral(" URL") + plural
            + QStringLiteral(" to **") + name
            + QStringLiteral("** - indexing is taking a while to start; check its status in a moment.") + skipped };
        outcome.card = plainCard(ActionCardPayload::Kind::info, QStringLiteral("Waiting for indexing to start"));
        outcome.card->options.append(ActionCardOption { QStringLiteral("status"), QStringLiteral("Check status"),
            QStringLiteral("status of ") + name, ActionCardOption::Style::quiet });
        co_return outcome;
    }
    ActionOutcome outcome { QStringLiteral("Adding ") + QString::number(n) + QStringLiteral(" URL") + plural
        + QStringLiteral(" to **") + name
        + QStringLiteral("** - fetching and indexing now. (This needs an internet connection; any page that can't be "
                         "fetched will show an error badge in the brain.)")
        + skipped };
    ActionCardPayload card = plainCard(ActionCardPayload::Kind::result,
        QStringLiteral("Indexing ") + QString::number(n) + QStringLiteral(" URL") + plural + QStringLiteral(" into ")
            + name);
    card.options.append(ActionCardOption { QStringLiteral("status"), QStringLiteral("Check status"),
        QStringLiteral("status of ") + name, ActionCardOption::Style::quiet });
    outcome.card = card;
    // Set on this path alone, after a report of Started; the other replies leave it unset because
    // no run is known to exist.
    outcome.indexingStartedBrain = name;
    co_return outcome;
}

// --- Preference pane words ---------------------------------------------------------------------

QString paneTitle(PreferencePane pane)
{
    return title(pane);
}

// Compares the word with the table entries in turn and returns the first equal one. Several words
// may lead to one pane: "hotkey" and "shortcuts" give the same result. "Theme" finds nothing
// because of its capital letter.
std::optional<PreferencePane> tabForWord(const QString& word)
{
    struct Entry
    {
        // UTF-16 literals allow the table to be a compile-time constant, and the comparison wraps
        // them in a view, so no string is allocated during the search.
        const char16_t* word;
        PreferencePane pane;
    };
    static constexpr Entry table[] = {
        { u"general", PreferencePane::general },
        { u"privacy", PreferencePane::privacy },
        { u"offline ai", PreferencePane::offLineAI },
        { u"offline", PreferencePane::offLineAI },
        { u"ollama", PreferencePane::offLineAI },
        { u"appearance", PreferencePane::appearance },
        { u"theme", PreferencePane::appearance },
        { u"ai providers", PreferencePane::aiProviders },
        { u"ai provider", PreferencePane::aiProviders },
        { u"providers", PreferencePane::aiProviders },
        { u"api keys", PreferencePane::aiProviders },
        { u"api key", PreferencePane::aiProviders },
        { u"model settings", PreferencePane::modelSettings },
        { u"model", PreferencePane::modelSettings },
        { u"models", PreferencePane::modelSettings },
        { u"tone", PreferencePane::tone },
        { u"tones", PreferencePane::tone },
        { u"audio", PreferencePane::audio },
        { u"support", PreferencePane::support },
        { u"ios", PreferencePane::iOS },
        { u"shortcuts", PreferencePane::shortcuts },
        { u"shortcut", PreferencePane::shortcuts },
        { u"hotkeys", PreferencePane::shortcuts },
        { u"hotkey", PreferencePane::shortcuts },
        { u"snippets", PreferencePane::snippets },
        { u"snippet", PreferencePane::snippets },
    };
    for (const Entry& entry : table) {
        if (word == QStringView(entry.word)) {
            return entry.pane;
        }
    }
    return std::nullopt;
}

} // namespace corvane::assistant
