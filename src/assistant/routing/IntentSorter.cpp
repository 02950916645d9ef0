/*
 * Gives a message to a language model and turns the answer into proposals. smellGate tells from a
 * few words whether that is worth doing; sort builds the prompt with systemPrompt, sends it and
 * has parse check the reply; proposalReply then puts each command phrase through
 * IntentRouter::route and drops what doesn't match. The functions share no state, so each result
 * has to be handed on to the next.
 */
#include "assistant/routing/IntentSorter.h"

#include "foundation/JsonInReply.h"
#include "foundation/StrictJson.h"
#include "foundation/UsageLog.h"

#include <QSet>

using namespace Qt::StringLiterals;

namespace corvane::assistant::IntentSorter {

QString fallThroughName(FallThroughReason reason)
{
    switch (reason) {
    case FallThroughReason::skippedGate:
        return u"skipped-gate"_s;
    case FallThroughReason::sorterFailed:
        return u"sorter-failed"_s;
    case FallThroughReason::noValidProposal:
        break;
    }
    return u"no-valid-proposal"_s;
}

// Looked up as substrings of the normalised text, so entries must be lower-case and also match
// inside longer words: "share" takes "shared".
QStringList defaultNouns()
{
    return { u"brain"_s, u"brains"_s, u"index"_s, u"reindex"_s, u"re-index"_s, u"sync"_s, u"dark mode"_s,
        u"light mode"_s, u"theme"_s, u"snippet"_s, u"tone"_s, u"settings"_s, u"preferences"_s, u"share"_s, u"unshare"_s,
        u"ticket"_s, u"support id"_s, u"auto sync"_s, u"auto-sync"_s, u"instruction"_s, u"instructions"_s, u"delete"_s,
        u"remove"_s, u"undo"_s, u"file this"_s, u"file it"_s, u"add this"_s, u"model"_s, u"provider"_s };
}

// Compared with the first word as a whole, so an entry of two words could not match.
QStringList defaultVerbs()
{
    return { u"add"_s, u"create"_s, u"make"_s, u"delete"_s, u"remove"_s, u"switch"_s, u"change"_s, u"set"_s, u"open"_s,
        u"show"_s, u"turn"_s, u"index"_s, u"move"_s, u"file"_s, u"pick"_s, u"share"_s, u"reindex"_s, u"update"_s,
        u"enable"_s, u"disable"_s, u"connect"_s };
}

// The reply format is tied to the code: parse reads "items", "type" and "say", and proposalReply
// compares the type with "command". systemPrompt fills the {{catalog}} marker.
QString defaultSorterPromptTemplate()
{
    return u"You sort a user's chat message for the Corvane app. Corvane can perform these actions:\n"
           u"{{catalog}}\n"
           u"\n"
           u"Split the message into items. For each item decide:\n"
           u"- \"command\": the user wants Corvane to PERFORM one of the actions above. Write \"say\" as a short "
           u"imperative phrase for it, e.g. \"switch to dark mode\", \"create a brain called Taxes\", \"turn on auto "
           u"sync "
           u"for Meetings\", \"add this to Reports\", \"add https://example.com to Reports\".\n"
           u"- \"chat\": a question, research task, or anything else. Copy the user's own words into \"say\".\n"
           u"\n"
           u"Reply with ONLY this JSON, nothing else:\n"
           u"{\"items\":[{\"type\":\"command\",\"say\":\"...\"},{\"type\":\"chat\",\"say\":\"...\"}]}\n"
           u"\n"
           u"If nothing is a command, reply {\"items\":[{\"type\":\"chat\",\"say\":\"<the whole message>\"}]}.\n"
           u"Never invent commands the user didn't ask for. When unsure, use \"chat\"."_s;
}

QString catalog(const AssistantActionRegistry& registry)
{
    QStringList lines;
    for (const auto& action : registry.orderedActions()) {
        lines.append(u"- "_s + action->capabilityDescription());
    }
    lines.sort();
    return lines.join(u'\n');
}

bool smellGate(const QString& normalized, bool hasAttachment, const QStringList& nouns, const QStringList& verbs)
{
    // Tested before the attachment, so a file without words doesn't pass.
    if (normalized.isEmpty()) {
        return false;
    }
    if (hasAttachment) {
        return true;
    }
    for (const QString& noun : nouns) {
        if (normalized.contains(noun)) {
            return true;
        }
    }
    const QStringList words = normalized.split(u' ', Qt::SkipEmptyParts);
    // Text of spaces alone splits into no words, and first() needs one.
    if (words.isEmpty() || !verbs.contains(words.first())) {
        return false;
    }
    // A leading verb is not enough by itself: the message must also join several parts or be
    // short. With the default lists "open the window" passes with three words, "open the window in
    // the kitchen" fails with six, and "open the window and the door" passes by its " and ".
    if (normalized.contains(u" and "_s) || normalized.contains(u" then "_s) || normalized.contains(u", "_s)) {
        return true;
    }
    return words.size() <= 4;
}

QString systemPrompt(const QString& catalogText, const QString& promptTemplate)
{
    if (promptTemplate.contains(u"{{catalog}}"_s)) {
        QString prompt = promptTemplate;
        return prompt.replace(u"{{catalog}}"_s, catalogText);
    }
    // A template without the marker still gets the list of actions, added at its end.
    return promptTemplate + u"\n\nCorvane can perform these actions:\n"_s + catalogText;
}

// All or nothing: one item that isn't an object or lacks "type" or "say" rejects the whole reply,
// and so does an empty list. The value of the type isn't checked here; proposalReply passes over
// whatever isn't "command".
std::optional<SorterResponse> parse(const QString& replyText)
{
    const std::optional<QString> json = jsonInReply(replyText, JsonShape::object);
    if (!json) {
        return std::nullopt;
    }
    auto parsed = parseJson(json->toUtf8());
    if (!parsed || !parsed->is_object()) {
        return std::nullopt;
    }
    auto items = requiredArray(*parsed, u"items"_s);
    if (!items) {
        return std::nullopt;
    }
    SorterResponse response;
    for (const Json& item : *items) {
        if (!item.is_object()) {
            return std::nullopt;
        }
        auto type = requiredString(item, u"type"_s);
        auto say = requiredString(item, u"say"_s);
        if (!type || !say) {
            return std::nullopt;
        }
        response.items.append({ *type, *say });
    }
    if (response.items.isEmpty()) {
        return std::nullopt;
    }
    return response;
}

// The parameters are taken by value because references could dangle while the coroutine is
// suspended at co_await.
QCoro::Task<std::optional<SorterResponse>> sort(
    QString message, QString catalogText, QString promptTemplate, std::shared_ptr<ModelSender> sender)
{
    if (!sender) {
        co_return std::nullopt;
    }
    const QString prompt = systemPrompt(catalogText, promptTemplate);
    for (int attempt = 0; attempt < 2; ++attempt) {
        QString reply;
        bool failed = false;
        try {
            auto sending = sender->send(prompt, message);
            reply = co_await std::move(sending);
        } catch (...) {
            failed = true;
        }
        // An exception from the sender ends the work at once; only an empty or unreadable reply
        // goes on to the second attempt. The log gets the attempt number, 0 or 1, and none of the
        // text.
        if (failed) {
            trackLog(u"Assistant.Sorter.SendFailed"_s, { { u"attempt"_s, qint64(attempt) } });
            co_return std::nullopt;
        }
        if (reply.trimmed().isEmpty()) {
            trackLog(u"Assistant.Sorter.EmptyReply"_s, { { u"attempt"_s, qint64(attempt) } });
            continue;
        }
        if (auto response = parse(reply)) {
            co_return response;
        }
        trackLog(u"Assistant.Sorter.InvalidJSON"_s, { { u"attempt"_s, qint64(attempt) } });
    }
    co_return std::nullopt;
}

std::optional<AssistantChatBridge::Reply> proposalReply(
    const SorterResponse& response, const IntentRouter& router, const RouterContext& context)
{
    QStringList phrases;
    QStringList actions;
    for (const SorterItem& item : response.items) {
        if (item.type != u"command"_s) {
            continue;
        }
        const QString phrase = item.say.trimmed();
        if (phrase.isEmpty() || phrases.contains(phrase)) {
            continue;
        }
        // The router has the last word: a phrase it can't match is dropped. If `context` holds an
        // open question, route may read the phrase as the answer to it, so a match shows a command
        // only when none is open.
        const auto match = router.route(phrase, context);
        if (!match) {
            continue;
        }
        phrases.append(phrase);
        actions.append(actionIdName(match->actionID));
    }
    if (phrases.isEmpty()) {
        return std::nullopt;
    }
    trackLog(u"Assistant.Sorter.Proposed"_s,
        { { u"count"_s, qint64(phrases.size()) }, { u"actions"_s, actions.join(u',') } });
    ActionCardPayload card { ActionCardPayload::Kind::info,
        phrases.size() == 1 ? u"Run this?"_s : u"Run these? (one tap each)"_s };
    // The ids count from 0 and the list in the text from 1, so "cmd-0" belongs to "1."; both
    // follow the order of `phrases`. The first option alone is styled as primary.
    for (qsizetype i = 0; i < phrases.size(); ++i) {
        card.options.append({ u"cmd-"_s + QString::number(i), phrases.at(i), phrases.at(i),
            i == 0 ? ActionCardOption::Style::primary : ActionCardOption::Style::normal });
    }
    QString text;
    if (phrases.size() == 1) {
        text = u"Sounds like you want: **"_s + phrases.first() + u"** - tap to run it, or just keep chatting."_s;
    } else {
        QStringList lines;
        for (qsizetype i = 0; i < phrases.size(); ++i) {
            lines.append(QString::number(i + 1) + u". "_s + phrases.at(i));
        }
        text = u"I can do these for you:\n"_s + lines.join(u'\n')
            + u"\n\nTap each to run it - anything else just keep chatting."_s;
    }
    return AssistantChatBridge::Reply { text, card };
}

} // namespace corvane::assistant::IntentSorter
