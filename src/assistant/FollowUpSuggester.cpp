#include "assistant/FollowUpSuggester.h"

#include "assistant/AssistantPromptStore.h"
#include "assistant/routing/Regexes.h"
#include "foundation/JsonInReply.h"
#include "foundation/StrictJson.h"

#include <QSet>

using namespace Qt::StringLiterals;

namespace corvane::assistant {

void AssistantScoreboard::record(const AssistantChatBridge::Reply& reply, const QString& thread)
{
    QMutexLocker locker(&m_lock);
    ThreadScore score = m_scores.value(thread);
    const bool error = reply.card && reply.card->kind == ActionCardPayload::Kind::error;
    const bool cancelled = reply.text.startsWith(u"Okay - cancelled"_s) || reply.text.startsWith(u"Cancelled"_s);
    if (error) {
        ++score.consecutiveFailures;
    } else if (reply.executedActionID) {
        score.consecutiveFailures = 0;
    }
    score.consecutiveCancels = cancelled ? score.consecutiveCancels + 1 : 0;
    if (reply.executedActionID) {
        if (score.lastActionID == reply.executedActionID) {
            ++score.sameActionRepeats;
        } else {
            score.sameActionRepeats = 0;
            score.lastActionID = reply.executedActionID;
        }
    }
    score.lastReplyWasError = error;
    m_scores.insert(thread, score);
}

void AssistantScoreboard::reset(const QString& thread)
{
    QMutexLocker locker(&m_lock);
    m_scores.remove(thread);
}

AssistantScoreboard::ThreadScore AssistantScoreboard::snapshot(const QString& thread) const
{
    QMutexLocker locker(&m_lock);
    return m_scores.value(thread);
}

namespace FollowUpSuggester {

namespace suggester_detail {
const QString reindexPattern = u"^(?:re-?index|re-?sync|sync)\\b"_s;
const QString openSettingsPattern = u"^open .*settings\\b|^open settings\\b"_s;
const QString statusPattern = u"^(?:check |show |get )?(?:indexing )?status\\b"_s;
const QString unsupportedPattern
    = u"\\b(?:re-?name|renaming|merge|merging|duplicate|duplicating|combine|combining)\\b"_s;
const QString questionPattern
    = u"^(?:what|how|why|when|where|which|who|can|does|is|are|summarize|explain|compare|list)\\b"_s;
} // namespace suggester_detail

using namespace suggester_detail;

bool wantsNextSteps(ActionID action)
{
    switch (action) {
    case ActionID::listBrains:
    case ActionID::crossBrainSearch:
    case ActionID::getBrainStatus:
    case ActionID::tellSupportID:
    case ActionID::findFiles:
        return false;
    default:
        return true;
    }
}

bool shouldRun(std::optional<ActionID> executedActionID, bool askOpen, const AssistantScoreboard::ThreadScore& score)
{
    if (askOpen) {
        return false;
    }
    if (score.lastReplyWasError && score.consecutiveFailures >= 2) {
        return true;
    }
    if (!executedActionID) {
        return false;
    }
    return wantsNextSteps(*executedActionID);
}

QList<HappyChip> rescueChips(const AssistantScoreboard::ThreadScore& score)
{
    if (score.consecutiveFailures < 2) {
        return {};
    }
    return { { u"Contact support"_s, u"contact support"_s }, { u"Open settings"_s, u"open settings"_s } };
}

std::optional<QList<HappyChip>> deterministicNextSteps(
    ActionID action, const std::optional<ActionSlots>& executedSlots, bool supportsIntegrations)
{
    if (action != ActionID::createBrain || !executedSlots) {
        return std::nullopt;
    }
    const auto name = executedSlots->value(u"name"_s);
    if (!name || executedSlots->asDictionary().contains(u"instructionOnly"_s)) {
        return std::nullopt;
    }
    QList<HappyChip> chips { { u"Add files to "_s + *name, u"pick a file for "_s + *name } };
    if (supportsIntegrations) {
        chips.append({ u"Connect Apple Notes"_s, u"connect apple notes to "_s + *name });
    }
    return chips;
}

QString defaultSystemPrompt()
{
    return u"You suggest up to 3 short next steps for a user of the Corvane app, based on the last exchange. Each "
           u"suggestion is a message the user could send next.\n\n"
           u"Strongly prefer follow-up QUESTIONS about the content just discussed - the specific documents, people, "
           u"amounts, or decisions that appeared in the reply (e.g. \"What did the tribunal decide?\", \"Compare it "
           u"with the 2019 case\"). A command is only worth suggesting when the exchange shows a concrete problem it "
           u"would solve (e.g. files failed to index \u2192 \"show failed files in X\").\n\n"
           u"Never suggest maintenance after a healthy reply: no reindexing, no settings, no status checks unless the "
           u"exchange showed a failure. Never suggest destructive actions (delete, remove). Suggest only things "
           u"Corvane can actually do: it CANNOT rename, merge, or duplicate brains, so never suggest those.\n\n"
           u"Reply with ONLY this JSON, nothing else:\n{\"suggestions\":[\"...\", \"...\"]}\n\n"
           u"Rules: at most 3; each under 8 words; only genuinely useful next steps; if nothing is worth suggesting "
           u"reply {\"suggestions\":[]}. Plain punctuation only: never use the em dash character."_s;
}

QString systemPrompt(const QString& promptFile)
{
    return AssistantPromptStore::happySuggesterPrompt(defaultSystemPrompt(), promptFile);
}

QCoro::Task<std::optional<QStringList>> suggest(
    QString recentExchange, std::shared_ptr<ModelSender> sender, QString promptFile)
{
    if (!sender) {
        co_return std::nullopt;
    }
    QString reply;
    try {
        auto sending = sender->send(systemPrompt(promptFile), recentExchange);
        reply = co_await std::move(sending);
    } catch (...) {
        co_return std::nullopt;
    }
    if (reply.trimmed().isEmpty()) {
        co_return std::nullopt;
    }
    const std::optional<QString> json = jsonInReply(reply, JsonShape::object);
    if (!json) {
        co_return std::nullopt;
    }
    auto parsed = parseJson(json->toUtf8());
    if (!parsed || !parsed->is_object()) {
        co_return std::nullopt;
    }
    auto list = requiredArray(*parsed, u"suggestions"_s);
    if (!list) {
        co_return std::nullopt;
    }
    QStringList suggestions;
    for (const Json& item : *list) {
        if (!item.is_string()) {
            co_return std::nullopt;
        }
        suggestions.append(fromStd(item.get<std::string>()));
    }
    co_return suggestions;
}

bool isMaintenanceSuggestion(const QString& text)
{
    return Regexes::matches(reindexPattern, text) || Regexes::matches(openSettingsPattern, text)
        || Regexes::matches(statusPattern, text);
}

bool isUnsupportedCapability(const QString& text)
{
    return Regexes::matches(unsupportedPattern, text);
}

bool maintenanceAllowed(const QString& replyText, std::optional<ActionCardPayload::Kind> cardKind)
{
    if (cardKind == ActionCardPayload::Kind::error) {
        return true;
    }
    for (const char* marker : { "not indexed", "failed", "need action", "can't be indexed" }) {
        if (replyText.contains(QLatin1String(marker))) {
            return true;
        }
    }
    return false;
}

QList<HappyChip> validated(const QStringList& suggestions, const IntentRouter& router, const RouterContext& context,
    const QStringList& existingCommands, bool allowMaintenance)
{
    QSet<QString> existing;
    for (const QString& command : existingCommands) {
        existing.insert(command.toLower());
    }
    QList<HappyChip> chips;
    for (const QString& suggestion : suggestions) {
        const QString text = suggestion.trimmed();
        if (text.isEmpty() || chips.size() >= 3) {
            continue;
        }
        const QString folded = text.toLower();
        if (existing.contains(folded) || std::any_of(chips.cbegin(), chips.cend(), [&](const HappyChip& c) {
                return c.label.toLower() == folded;
            })) {
            continue;
        }
        const QString normal = IntentRouter::normalize(text);
        if (Regexes::matches(openSettingsPattern, normal)) {
            continue;
        }
        if (!allowMaintenance
            && (Regexes::matches(reindexPattern, normal) || Regexes::matches(statusPattern, normal))) {
            continue;
        }
        if (Regexes::matches(unsupportedPattern, normal)) {
            continue;
        }
        const auto match = router.route(text, context);
        if (match) {
            // A tap must never start a deletion, whatever the model proposed.
            const auto action = router.registry().action(match->actionID);
            const bool destructive = (action && action->risk() == ActionRisk::destructive)
                || match->actionID == ActionID::deleteBrain || match->actionID == ActionID::removeFileFromBrain
                || match->actionID == ActionID::undoFiling;
            if (destructive) {
                continue;
            }
        }
        if (match || text.endsWith(u'?') || Regexes::matches(questionPattern, normal)) {
            chips.append({ text, text });
        }
    }
    return chips;
}

QList<HappyChip> immediateChips(
    const AssistantChatBridge::Reply& reply, const AssistantScoreboard::ThreadScore& score, bool supportsIntegrations)
{
    if (reply.pendingSlot || !shouldRun(reply.executedActionID, false, score)) {
        return {};
    }
    QList<HappyChip> chips = rescueChips(score);
    if (chips.isEmpty() && reply.executedActionID) {
        chips = deterministicNextSteps(*reply.executedActionID, reply.executedSlots, supportsIntegrations)
                    .value_or(QList<HappyChip>());
    }
    return chips;
}

} // namespace FollowUpSuggester

} // namespace corvane::assistant
