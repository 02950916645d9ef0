/*
 * Turns a chat message into an action with its slots, or into nothing when no rule takes it. route
 * uses two forms of the message: the normalised text for matching, and the raw message where
 * letter case or a final question mark counts. With no question open, matchPatterns tries the
 * table in order, then offers the text to the last action as a follow-up. With one open, a cancel
 * word is tested first, and the rest depends on the slot awaited.
 */
#include "assistant/routing/IntentRouter.h"

#include "assistant/routing/Regexes.h"
#include "assistant/routing/SlotResolvers.h"
#include "foundation/Regex.h"

using namespace Qt::StringLiterals;

namespace corvane::assistant {

namespace routing_detail {

/// Removes a match of `pattern` anchored at the start of `text`. The patterns begin with "^", so
/// the engine tries one position only and the step stays linear.
QString removeLeading(const QString& text, const QString& pattern)
{
    // The pattern without its "^" is wrapped in one group, so the first capture spans the whole
    // match and its length is what to cut: "^hey " becomes "^(hey )" and four characters go.
    auto groups = Regexes::captures(u"^("_s + pattern.mid(1) + u")"_s, text);
    if (!groups || groups->isEmpty()) {
        return text;
    }
    return text.mid(groups->first().size());
}

bool isTrailingMark(QChar c)
{
    return c.isSpace() || c == u',' || c == u'!' || c == u'?' || c == u'.' || c == u';' || c == u':';
}

/// Drops trailing politeness words (each after a run of marks or spaces) and trailing marks,
/// walking back from the end once.
QString removeTrailingPoliteness(const QString& text)
{
    static const QStringList words { u"please"_s, u"pls"_s, u"plz"_s, u"bro"_s, u"man"_s, u"dude"_s, u"mate"_s,
        u"buddy"_s, u"thanks"_s, u"thank you"_s };
    qsizetype end = text.size();
    while (end > 0 && isTrailingMark(text.at(end - 1))) {
        --end;
    }
    for (;;) {
        bool stripped = false;
        for (const QString& word : words) {
            // A word goes only when a mark or space stands before it, so "woman" keeps its "man",
            // and a message that is one such word is kept, as its start would be 0. "dark mode,
            // please!" ends as "dark mode", "thanks man" as "thanks".
            const qsizetype wordStart = end - word.size();
            if (wordStart < 1 || QStringView(text).mid(wordStart, word.size()) != word
                || !isTrailingMark(text.at(wordStart - 1))) {
                continue;
            }
            end = wordStart;
            while (end > 0 && isTrailingMark(text.at(end - 1))) {
                --end;
            }
            stripped = true;
            break;
        }
        if (!stripped) {
            break;
        }
    }
    return text.left(end);
}

const QStringList& cancelWords()
{
    static const QStringList words { u"cancel"_s, u"never mind"_s, u"nevermind"_s, u"forget it"_s, u"stop"_s,
        u"leave it"_s, u"don't"_s, u"dont"_s };
    return words;
}

const QString slotPreamble = u"^(call it|name it|call the brain|name the brain|make it|it's|its)\\s+"_s;
const QString questionPattern = u"^(?:what(?:'s)?|how|why|when|where|which)\\b"_s;

} // namespace routing_detail

using namespace routing_detail;

// The registry must not be null: matchPatterns uses it unchecked.
IntentRouter::IntentRouter(std::shared_ptr<const AssistantActionRegistry> registry)
    : m_registry(std::move(registry))
    , m_patterns(IntentPattern::standardTable())
{ }

QString IntentRouter::normalize(const QString& message)
{
    QString text;
    text.reserve(message.size());
    bool inSpace = false;
    // One pass folds typographic apostrophes into "'" and each run of white space into one space,
    // with none left at either end.
    for (QChar c : message.toLower()) {
        if (c == u'\u2018' || c == u'\u2019' || c == u'\u201B' || c == u'\u02BC') {
            c = u'\'';
        }
        if (c.isSpace()) {
            inSpace = true;
            continue;
        }
        if (inSpace && !text.isEmpty()) {
            text.append(u' ');
        }
        inSpace = false;
        text.append(c);
    }
    // Each removal is anchored at the start, so it sees only what the one before left. "Hey, could
    // you please open settings?" loses "hey, ", then "could you please ", and the last step takes
    // the "?" to leave "open settings".
    text = removeLeading(text, u"^(?:(?:hey|hi|hello|yo|ok|okay|corvane|assistant)[,! ]+)+"_s);
    text = removeLeading(text, u"^(?:(?:no+|nope|nah|wait|actually|sorry|hmm+)[,!\u2014 ]+)+"_s);
    text = removeLeading(text, u"^(?:can|could|would|will) you (?:please )?"_s);
    // The optional parts take the filler after the frame: "i'd like to switch to dark mode"
    // becomes "dark mode", while "i want to delete a brain" keeps its verb. The word boundary
    // stops "give me answers" from losing its "a".
    text = removeLeading(text,
        u"^(?:i (?:want|need|wanna|would like|prefer)|i'?d (?:like|prefer)|give me|make it|set it to|put it "
        u"(?:in|on|to))"
        u"(?: you to| us to)?(?: to (?:have|get|use|see|be|switch to))?(?: to(?= [a-z]))?(?: (?:a|an|the|in|on|some)\\b)? ?"_s);
    text = removeTrailingPoliteness(text);
    return text.trimmed();
}

bool IntentRouter::isQuestionShaped(const QString& original, const QString& normalized)
{
    return original.trimmed().endsWith(u'?') || Regexes::matches(questionPattern, normalized);
}

bool IntentRouter::isCancel(const QString& normalized)
{
    return cancelWords().contains(normalized);
}

QString IntentRouter::stripSlotPreamble(const QString& text)
{
    // The letter case of the rest is kept: "call it Taxes" gives "Taxes". A bare "call it" stays
    // whole, as no white space follows it after trimming.
    const QString trimmed = text.trimmed();
    auto groups
        = Regexes::captures(u"^((?:call it|name it|call the brain|name the brain|make it|it's|its)\\s+)"_s, trimmed);
    if (!groups) {
        return trimmed;
    }
    return trimmed.mid(groups->first().size()).trimmed();
}

std::optional<QString> IntentRouter::firstEmail(const QString& text)
{
    // Tokens are runs without white space; inside one, the parts between "@" signs are segments.
    // The first address is the first pair of a non-empty segment and the segment after its "@"
    // that holds a "." with something before and after it.
    const qsizetype n = text.size();
    qsizetype i = 0;
    while (i < n) {
        while (i < n && text.at(i).isSpace()) {
            ++i;
        }
        qsizetype segmentStart = i;
        qsizetype previousStart = -1;
        qsizetype previousEnd = -1;
        for (;;) {
            qsizetype j = segmentStart;
            // The first dot that isn't the segment's first character is enough to judge by: if
            // nothing follows it, no later dot can have anything after it either.
            qsizetype firstUsableDot = -1;
            while (j < n && !text.at(j).isSpace() && text.at(j) != u'@') {
                if (firstUsableDot < 0 && text.at(j) == u'.' && j > segmentStart) {
                    firstUsableDot = j;
                }
                ++j;
            }
            const bool domainOk = firstUsableDot > segmentStart && firstUsableDot < j - 1;
            if (previousStart >= 0 && previousEnd > previousStart && domainOk) {
                static const QString marks = u".,;:!?)("_s;
                return trimChars(text.mid(previousStart, j - previousStart), marks);
            }
            if (j < n && text.at(j) == u'@') {
                previousStart = segmentStart;
                previousEnd = j;
                segmentStart = j + 1;
                continue;
            }
            i = j;
            break;
        }
    }
    return std::nullopt;
}

// Answers to these slots are stored as typed and not tried as commands, so an instruction that
// reads "delete old files" stays text. A cancel word still cancels, since route tests it earlier.
const QSet<QString>& IntentRouter::freeTextSlotKeys()
{
    static const QSet<QString> keys { u"instructions"_s, u"snippetInstruction"_s, u"ticketMessage"_s };
    return keys;
}

std::optional<IntentMatch> IntentRouter::route(const QString& message, const RouterContext& context) const
{
    const QString text = normalize(message);
    if (text.isEmpty()) {
        return std::nullopt;
    }
    if (!context.pendingSlotRequest) {
        return matchPatterns(text, message, context);
    }
    const PendingSlotRequest& pending = *context.pendingSlotRequest;
    if (isCancel(text)) {
        return IntentMatch { pending.actionID, ActionSlots({ { u"cancelled"_s, u"true"_s } }), MatchQuality::exact };
    }
    // An open confirmation is judged before anything else: only a plain yes runs the action, so an
    // answer such as "delete it" can never turn into another command, and "yesterday" is no yes.
    if (pending.slotKey == u"confirmation"_s) {
        if (ConfirmationGate::isYes(message)) {
            ActionSlots slots(pending.partialSlots);
            slots.set(u"confirmation"_s, u"true"_s);
            return IntentMatch { pending.actionID, slots, MatchQuality::exact };
        }
        if (auto command = matchPatterns(text, message, context)) {
            return command;
        }
        // A question neither runs nor cancels the action. Any other answer that is no yes and no
        // command counts as a refusal.
        if (isQuestionShaped(message, text)) {
            return std::nullopt;
        }
        return IntentMatch { pending.actionID, ActionSlots({ { u"cancelled"_s, u"true"_s } }), MatchQuality::exact };
    }
    if (freeTextSlotKeys().contains(pending.slotKey)) {
        ActionSlots slots(pending.partialSlots);
        slots.set(pending.slotKey, message.trimmed());
        return IntentMatch { pending.actionID, slots, MatchQuality::exact };
    }
    if (auto command = matchPatterns(text, message, context)) {
        return command;
    }
    if (isQuestionShaped(message, text)) {
        return std::nullopt;
    }
    std::optional<QString> value;
    if (pending.slotKey == u"path"_s) {
        value = PathAndURLExtractor::firstPath(message);
    } else if (pending.slotKey == u"email"_s) {
        value = firstEmail(message);
    }
    ActionSlots slots(pending.partialSlots);
    // Without a path or address in the answer, the whole message minus its preamble is stored, so
    // a "path" or "email" slot can hold other text.
    slots.set(pending.slotKey, value ? *value : stripSlotPreamble(message));
    return IntentMatch { pending.actionID, slots, MatchQuality::exact };
}

std::optional<IntentMatch> IntentRouter::matchPatterns(
    const QString& text, const QString& original, const RouterContext& context) const
{
    for (const IntentPattern& pattern : m_patterns) {
        // An entry whose action isn't registered still takes part if the registry has an
        // unavailable reply for it; otherwise it is skipped and a later entry may match.
        if (!m_registry->contains(pattern.actionID) && !m_registry->unavailableReply(pattern.actionID)) {
            continue;
        }
        if (auto found = pattern.match(text, original, context)) {
            return found;
        }
    }
    // Follow-ups come last, so a message that a pattern takes is not read as a change to the
    // previous action.
    if (context.lastActionID) {
        if (auto action = m_registry->action(*context.lastActionID)) {
            if (auto slots = action->followUpSlots(text, context)) {
                return IntentMatch { *context.lastActionID, *slots, MatchQuality::exact };
            }
        }
    }
    return std::nullopt;
}

} // namespace corvane::assistant
