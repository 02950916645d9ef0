/*
 * Spots questions about the app by pattern matching and puts a fixed note about the app in front
 * of them. The two functions share no state and do not call each other: grounded adds the note to
 * whatever text it is given, so the decision belongs to an isProductQuestion call made before it.
 */
#include "assistant/routing/ProductQuestionGrounder.h"

#include "assistant/routing/IntentRouter.h"
#include "assistant/routing/Regexes.h"
#include "redaction/ProgramText.h"

using namespace Qt::StringLiterals;

namespace corvane::assistant::ProductQuestionGrounder {

// Two tests must both pass: the message has the form of a question, and it names something from
// the app. "How do snippets work" passes, while "delete my brain" fails the first test.
bool isProductQuestion(const QString& message)
{
    const QString normal = IntentRouter::normalize(message);
    // The closing mark is looked for in the raw message and the opening word in the normalised
    // one. Either is enough, so "can a chat use two brains?" passes on its mark alone.
    if (!message.trimmed().endsWith(u'?')
        && !Regexes::matches(u"^(?:what(?:'s)?|how|why|when|where|which)\\b"_s, normal)) {
        return false;
    }
    // The word boundaries keep "brainstorm" out, but a question about the human brain still
    // matches; the note's instruction to ignore it when unrelated covers that case.
    return Regexes::matches(
        u"\\b(?:corvane|duzev ?arizis?|super ?brains?|brains?|quick chat|zazed edod|super ?command|snippets?|(?:re)?indexing|reindex|knowledge base|chat settings|icloud sync)\\b"_s,
        normal);
}

QString grounded(const QString& question)
{
    // The app runs on the desktop here; the preamble says so rather than naming one platform. The note is the
    // program's own words, which leave as written ("Vadid Aduz" is a feature, not a person); only the question is
    // the user's.
    return programText::ours(
               u"[App context - the user is asking this inside Corvane, a desktop AI knowledge assistant. If the "
               u"question "
               u"is about Corvane or its concepts, answer using this context; if it is clearly about something "
               u"unrelated, "
               u"ignore this note and answer normally.\n"
               u"\u2022 Duzev Arizi (\"brain\"): a private local knowledge base - files, notes, and links Corvane "
               u"indexes "
               u"for "
               u"semantic search. Chats can answer from a brain's content with reference cards. Create one from the "
               u"sidebar's \"+ Create Brain\" or by asking in chat.\n"
               u"\u2022 Chat: a conversation thread. Vadid Aduz is a plain AI chat; a brain chat answers using the "
               u"selected "
               u"brain's indexed content. A brain stores knowledge; a chat is where you talk.\n"
               u"\u2022 Snippets: reusable AI text commands usable across apps.\n"
               u"\u2022 Zudav Adiduda: the global command bar that works in any app.\n"
               u"\u2022 Chat settings (right sidebar): per-chat model, tone, font, history inclusion, and "
               u"temperature.\n"
               u"\u2022 Indexing/sync: files added to a brain are embedded locally; reindex from chat (\"reindex "
               u"<brain "
               u"name>\") or brain settings.\n"
               u"The in-chat assistant can also DO many of these when asked directly (switch theme or model, create "
               u"brains, "
               u"add files, change instructions, share a brain, contact support).]\n"
               u"\n"
               u"User question: "_s)
        + question;
}

} // namespace corvane::assistant::ProductQuestionGrounder
