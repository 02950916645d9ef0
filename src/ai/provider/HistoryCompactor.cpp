/*
 * Keeps a conversation history within a message limit and a token limit, either by dropping the
 * oldest messages or by having a model replace them with one summary message. The compaction
 * strips thinking text, counts tokens, decides how many old messages have to go, awaits the
 * summary and then puts it in their place. Because the history can change during that wait, the
 * edit is tied to a generation number and to a comparison of the messages that were summarised.
 * The summary is stored as an ordinary user message known by its opening words, which is how later
 * trims and compactions find it again.
 */
#include "ai/provider/HistoryCompactor.h"

#include "foundation/DebugLog.h"
#include "foundation/Graphemes.h"
#include "foundation/Result.h"
#include "foundation/UsageLog.h"
#include "index/segments/TokenEstimate.h"
#include "platform/LanguageIdentifier.h"

#include <QRegularExpression>
#include <QTextBoundaryFinder>

#include <cmath>
#include <map>

namespace corvane {

using wire::Message;

namespace history_compactor_detail {

// Written in front of each stored summary. It has to begin with the marker below, or a stored
// summary would no longer be recognised and would be treated as a normal question.
const QString summaryPrefix = QStringLiteral("Previous conversation summary: ");
// The same words without the trailing space, so a summary is still recognised if the space after
// the colon has been lost.
const QString summaryMarker = QStringLiteral("Previous conversation summary:");
// The part of a context window the history may fill; the rest is left free. A window of 128000
// tokens gives a limit of 102400.
constexpr double historyShare = 0.8;
// Below this window size the compaction drops old messages without asking a model for a summary.
constexpr int summaryWindowFloor = 39000;
// Longest quote of a single message in the transcript, in graphemes and not in UTF-16 units, so a
// cut never splits a visible character.
constexpr qsizetype transcriptCut = 2000;

/// The text a message is counted and quoted by: its block texts when it has blocks, else its content.
QString messageText(const Message& message)
{
    return message.contentChildren ? wire::joinedBlockText(*message.contentChildren) : message.content;
}

QString withoutThinking(QString text)
{
    // The match is non-greedy, so "a<Thinking>x</Thinking>b<Thinking>y</Thinking>c" becomes "abc";
    // a greedy one would swallow the "b" too. The dot option lets a section run over several
    // lines. An opening tag without its closing tag is left in place.
    static const QRegularExpression thinking(
        QStringLiteral("<Thinking>.*?</Thinking>"), QRegularExpression::DotMatchesEverythingOption);
    if (!thinking.isValid()) {
        return text;
    }
    return text.remove(thinking);
}

Message withoutThinking(const Message& message)
{
    if (!message.contentChildren) {
        return Message(message.role, withoutThinking(message.content));
    }
    // Works on a copy of the blocks and changes only those that carry text, so the other blocks go
    // back as they were and in the same order.
    std::vector<wire::ContentBlock> blocks = *message.contentChildren;
    for (wire::ContentBlock& block : blocks) {
        if (block.text) {
            block.text = withoutThinking(*block.text);
        }
    }
    return Message(message.role, std::move(blocks));
}

void stripThinking(std::vector<Message>& history)
{
    for (Message& message : history) {
        message = withoutThinking(message);
    }
}

void keepNewest(std::vector<Message>& history, int limit)
{
    // A negative limit counts as zero, which empties the history. The conversion to an unsigned
    // type would otherwise turn it into a huge number and nothing would be removed.
    const std::size_t keep = std::size_t(std::max(limit, 0));
    if (history.size() > keep) {
        history.erase(history.begin(), history.end() - std::ptrdiff_t(keep));
    }
}

// Compares the counted text as well as the content, since a message made of blocks has its words
// in the blocks.
bool sameMessage(const Message& a, const Message& b)
{
    return a.role == b.role && a.content == b.content && messageText(a) == messageText(b);
}

QString transcriptOf(std::vector<Message>::const_iterator begin, std::vector<Message>::const_iterator end)
{
    QString transcript;
    for (auto it = begin; it != end; ++it) {
        QString text = messageText(*it);
        // The length test comes first because it is cheap: a text never has more graphemes than
        // UTF-16 units, so short texts skip the grapheme count.
        if (text.size() > transcriptCut && graphemeCount(text) > transcriptCut) {
            text = firstGraphemes(text, transcriptCut) + QStringLiteral("...");
        }
        // Any role other than "user" is labelled as the assistant.
        transcript += (it->role == u"user" ? QStringLiteral("User") : QStringLiteral("Assistant"))
            + QStringLiteral(": ") + text + QStringLiteral("\n\n");
    }
    return transcript;
}

void logPlainTrim(int limit)
{
    print(QStringLiteral("📝 Context trimmed to ") + QString::number(limit)
        + QStringLiteral(" messages (no summarization)"));
}

} // namespace history_compactor_detail

using namespace history_compactor_detail;

HistoryCompactor::HistoryCompactor(const LanguageIdentifier* language)
    : m_language(language)
{ }

const QString& HistoryCompactor::summarySystemPrompt()
{
    static const QString prompt = QStringLiteral(
        R"PROMPT(You are summarizing a conversation between a user and Corvane, an AI knowledge assistant that answers questions from the user's personal documents and notes (called "Duzev Arizis").

Create a concise summary that preserves all information needed to continue this conversation seamlessly. The user should be able to pick up exactly where they left off.

## PRESERVE (Critical)
- **User's Goal**: What is the user trying to accomplish or learn?
- **Key Findings**: Facts, answers, and conclusions reached (with source documents cited)
- **Source References**: Document names, file paths, or note titles that were cited
- **Active Brain**: Which Duzev Arizi(s) are being queried
- **Decisions Made**: Any conclusions the user accepted or rejected
- **Action Items**: Tasks, follow-ups, or next steps identified
- **Open Questions**: Unresolved queries or threads to continue

## COMPRESS (Remove Verbosity)
- Redundant explanations or rephrasing
- Pleasantries and conversational filler
- Failed search attempts (unless relevant to context)
- Verbose AI responses → condense to key facts only
- Back-and-forth clarifications → final clarified intent only

## FORMAT
Structure the summary as:

### Session Context
- **Active Brain(s)**: [brain name(s)]
- **User's Goal**: [1-2 sentence summary of what user is trying to accomplish]

### Key Information Retrieved
- [Fact/finding] — Source: [document name]
- [Fact/finding] — Source: [document name]
...

### Decisions & Conclusions
- [What was decided or concluded]

### Current State
- **Last Topic**: [What was being discussed]
- **Open Questions**: [Any unresolved queries]
- **Next Steps**: [If any were identified]

### Important Context
[Any other critical context needed to continue the conversation naturally])PROMPT");
    return prompt;
}

Message HistoryCompactor::summaryMessage(const QString& summary)
{
    return Message(QStringLiteral("user"), summaryPrefix + summary);
}

void HistoryCompactor::trim(ConversationHistory& history, int limit)
{
    history.edit([limit](std::vector<Message>& messages) {
        stripThinking(messages);
        // A stored summary stands for every turn before the kept ones: dropping it with the oldest
        // messages would lose them all. It counts within the limit, as the compaction counts it.
        const bool summarised = !messages.empty() && messages.front().role == QStringLiteral("user")
            && messages.front().content.startsWith(summaryMarker);
        // The special case needs room for the summary and at least one more message. With a limit
        // of 1 the erase below would leave the summary alone and lose the newest message, so such
        // limits take the plain path.
        if (!summarised || limit < 2 || messages.size() <= std::size_t(limit)) {
            keepNewest(messages, limit);
            return 0;
        }
        // Keeps the summary at the front and the newest limit - 1 messages. With 12 messages and a
        // limit of 10, those at indexes 1 and 2 go and 10 remain.
        messages.erase(messages.begin() + 1, messages.end() - std::ptrdiff_t(limit - 1));
        return 0;
    });
}

int HistoryCompactor::tokenCount(const QString& text) const
{
    return estimateTokenCount(text, m_language);
}

// The system text is included because it takes up the same window as the messages.
int HistoryCompactor::historyTokens(const QString& systemText, const std::vector<Message>& history) const
{
    int tokens = tokenCount(systemText);
    for (const Message& message : history) {
        tokens += tokenCount(messageText(message));
    }
    return tokens;
}

int HistoryCompactor::contextWindowLimit(const QString& model)
{
    static const std::vector<std::pair<QString, int>> windows {
        { QStringLiteral("gpt-3.5-turbo"), 4096 },
        { QStringLiteral("gpt-3.5-turbo-16k"), 16000 },
        { QStringLiteral("gpt-4"), 8192 },
        { QStringLiteral("gpt-4-32k"), 32768 },
        { QStringLiteral("gpt-4-turbo"), 128000 },
        { QStringLiteral("gpt-4-turbo-preview"), 128000 },
        { QStringLiteral("gpt-4o"), 128000 },
        { QStringLiteral("gpt-4o-mini"), 128000 },
        { QStringLiteral("gpt-4-1106-preview"), 128000 },
        { QStringLiteral("o1-preview"), 128000 },
        { QStringLiteral("o1-mini"), 128000 },
        { QStringLiteral("claude-3-opus"), 200000 },
        { QStringLiteral("claude-3-sonnet"), 200000 },
        { QStringLiteral("claude-3-haiku"), 200000 },
        { QStringLiteral("claude-3-5-sonnet"), 200000 },
        { QStringLiteral("claude-3-5-haiku"), 200000 },
        { QStringLiteral("gemini-3"), 1048576 },
        { QStringLiteral("gemini-2.5"), 1048576 },
        { QStringLiteral("gemini-2.0"), 1048576 },
    };
    // The most specific family wins, so "gpt-4o-mini" is not read as "gpt-4".
    const QString id = model.toLower();
    // Rows are matched anywhere in the lower-cased id, so prefixes and version suffixes do no
    // harm. "gpt-4o-mini" matches three rows and the longest wins, giving 128000 * 0.8 = 102400.
    // The order of the table therefore does not matter.
    const std::pair<QString, int>* best = nullptr;
    for (const auto& row : windows) {
        if (id.contains(row.first) && (!best || row.first.size() > best->first.size())) {
            best = &row;
        }
    }
    // The result is already reduced to the history's share, except for the fallback for unknown
    // models, which is used as it stands.
    return best ? int(best->second * historyShare) : 3000;
}

int HistoryCompactor::messagesToTrim(
    const QString& systemText, const std::vector<Message>& history, int tokenLimit) const
{
    const int current = historyTokens(systemText, history);
    print(QStringLiteral("Current tokens in history: ") + QString::number(current) + QStringLiteral(", token limit: ")
        + QString::number(tokenLimit));
    // Takes messages from the oldest end until the excess is used up. With 500 tokens too many and
    // messages of 300 each, the excess falls to 200 and then to -100, so two are counted.
    int excess = current - tokenLimit;
    int count = 0;
    for (const Message& message : history) {
        if (excess <= 0) {
            break;
        }
        excess -= tokenCount(messageText(message));
        ++count;
    }
    // The newest exchange always stays.
    return std::min(std::max(int(history.size()) - 2, 0), std::max(count, 1));
}

// The compactor, the history pointer and the settings are taken by value because the coroutine
// needs them after its await, when the caller's own copies may be gone. The result holds the new
// summary only if it was written into the history; a plain trim gives nothing.
QCoro::Task<std::optional<QString>> HistoryCompactor::compact(HistoryCompactor compactor,
    std::shared_ptr<ConversationHistory> history, Settings settings, std::function<SummaryWriter()> makeWriter)
{
    const int limit = settings.limit;
    // Stripping comes before any counting, so thinking text neither uses up the token limit nor
    // reaches the summary. The count is taken in the same edit and so belongs to the stripped
    // list.
    const int count = history->edit([](std::vector<Message>& messages) {
        stripThinking(messages);
        return int(messages.size());
    });
    // Counted outside the lock: the recogniser may be slow, and the snapshot is what gets counted.
    const std::vector<Message> snapshot = history->messages();
    const int currentTokens = compactor.historyTokens(settings.systemText, snapshot);
    const int contextWindow = settings.contextWindow;
    const int tokenLimit = int(contextWindow * historyShare);
    print("tokenLimit for summary", tokenLimit);
    print("currentTokens", currentTokens);

    auto plainTrim = [&history, limit]() {
        history->edit([limit](std::vector<Message>& messages) {
            keepNewest(messages, limit);
            return 0;
        });
        logPlainTrim(limit);
    };

    // Both limits must hold for the history to be left alone; going over either one is enough to
    // continue.
    if (count <= limit && currentTokens <= tokenLimit) {
        co_return std::nullopt;
    }
    if (contextWindow < summaryWindowFloor) {
        print(QStringLiteral("📊 Skipping advanced summarization for small context model (")
            + QString::number(contextWindow) + QStringLiteral(" tokens)"));
        plainTrim();
        co_return std::nullopt;
    }

    int trimCount = 0;
    // The token rule applies only while the number of messages is within its limit. If both limits
    // are exceeded, the message rule below decides.
    if (currentTokens > tokenLimit && count <= limit) {
        trimCount = compactor.messagesToTrim(settings.systemText, history->messages(), tokenLimit);
        print(QStringLiteral("📊 Token limit exceeded (") + QString::number(currentTokens) + u'/'
            + QString::number(tokenLimit) + QStringLiteral("), trimming ") + QString::number(trimCount)
            + QStringLiteral(" messages"));
    } else {
        // The extra one makes room for the summary itself. With 25 messages and a limit of 20, six
        // are summarised, 19 stay, and the summary brings the total to 20.
        trimCount = count - limit + 1;
        print(QStringLiteral("📊 Message limit exceeded (") + QString::number(count) + u'/' + QString::number(limit)
            + QStringLiteral("), trimming ") + QString::number(trimCount) + QStringLiteral(" messages"));
    }
    // The token rule answers 0 for a history of two messages or fewer; this raises it to 1 so
    // there is something to summarise.
    trimCount = std::max(trimCount, 1);

    // The messages and the generation are fetched together, so the number describes the very
    // history these messages came from. It is handed back after the await.
    std::pair<std::vector<Message>, quint64> oldest = history->oldest(std::size_t(trimCount));
    const std::vector<Message> toSummarise = std::move(oldest.first);
    const quint64 generation = oldest.second;
    if (toSummarise.empty() || !settings.summarize) {
        plainTrim();
        co_return std::nullopt;
    }

    // A stored summary sits at the front, so it is always among the oldest messages taken. It is
    // passed on to be updated, and what it holds of earlier turns is carried into the next
    // summary.
    const bool hasPreviousSummary = toSummarise.front().content.startsWith(summaryMarker);
    // The writer is made only here, so the paths that return earlier never create one. The
    // messages are passed as a copy because the originals are needed for the comparison after the
    // await.
    auto pending = writeSummary(makeWriter(), toSummarise, hasPreviousSummary, settings.cheapWriter);
    const QString summary = co_await std::move(pending);
    print(QStringLiteral("📝 Generated summary: ") + QString::number(summary.size()) + QStringLiteral(" characters"));

    // The history was read before the await; it must still be the conversation that was summarised.
    const bool applied = history->editIfGeneration(generation, [&](std::vector<Message>& messages) {
        // Messages added at the end during the wait are fine, so only the front is checked: it
        // must still hold the summarised messages, in the same order. If not, the lambda changes
        // nothing.
        if (messages.size() < toSummarise.size()) {
            return false;
        }
        for (std::size_t i = 0; i < toSummarise.size(); ++i) {
            if (!sameMessage(messages[i], toSummarise[i])) {
                return false;
            }
        }
        // An empty summary means that writing it failed. Removing the summarised messages would
        // then lose them with nothing in their place, so the history is only cut to the message
        // limit.
        if (summary.isEmpty()) {
            keepNewest(messages, limit);
        } else {
            // Erases by the number of messages actually summarised, which leaves later ones
            // untouched, and then puts the summary where the next compaction looks for it.
            messages.erase(messages.begin(), messages.begin() + std::ptrdiff_t(toSummarise.size()));
            messages.insert(messages.begin(), summaryMessage(summary));
        }
        return true;
    });
    if (!applied) {
        print("📝 Summary dropped: the conversation changed while it was being written");
        co_return std::nullopt;
    }
    if (summary.isEmpty()) {
        logPlainTrim(limit);
        co_return std::nullopt;
    }

    print(QStringLiteral("📝 Context summarized: ") + QString::number(trimCount)
        + QStringLiteral(" messages -> 1 summary"));
    UsageProperties props;
    props.insert(QStringLiteral("messagesTrimmed"), trimCount);
    props.insert(QStringLiteral("tokensBefore"), currentTokens);
    props.insert(QStringLiteral("tokenLimit"), tokenLimit);
    props.insert(QStringLiteral("model"), settings.model);
    props.insert(QStringLiteral("summarizerModel"), settings.summarizerModel);
    props.insert(QStringLiteral("usedCheapModel"), settings.cheapWriter);
    props.insert(QStringLiteral("contextWindow"), contextWindow);
    trackLog(QStringLiteral("Chat.ContextSummarized"), props);
    co_return summary;
}

// Never reports a standard or application exception to its caller: it logs it and returns an empty
// string, which the compaction takes as "no summary". The arguments are held by value so they last
// through the await.
QCoro::Task<QString> HistoryCompactor::writeSummary(
    SummaryWriter writer, std::vector<Message> messages, bool hasPreviousSummary, bool cheapWriter)
{
    QString request = summarySystemPrompt();
    if (hasPreviousSummary) {
        QString previous = messages.front().content;
        // The prefix is for recognising the stored message and is not part of the summary, so it
        // is taken out before the text is quoted.
        previous.remove(summaryPrefix);
        // The transcript starts at the second message, or the old summary would appear again as
        // something the user said. This relies on the list not being empty, which the compaction
        // checks first.
        request += QStringLiteral("\n\n---\n\nEXISTING SUMMARY TO UPDATE:\n\n") + previous
            + QStringLiteral("\n\n---\n\nNEW CONVERSATION TO INCORPORATE:\n\n")
            + transcriptOf(messages.cbegin() + 1, messages.cend())
            + QStringLiteral("\n\nMerge the new information into the existing summary, maintaining the same format. "
                             "Remove outdated information if superseded.");
    } else {
        request += QStringLiteral("\n\n---\n\nCONVERSATION TO SUMMARIZE:\n\n")
            + transcriptOf(messages.cbegin(), messages.cend());
    }
    print(QStringLiteral("📝 Summary generation - using provider: ")
        + (cheapWriter ? QStringLiteral("gemini-flash-lite (cheap)") : QStringLiteral("current provider"))
        + QStringLiteral(", modelPref: ") + writer.model);
    try {
        auto send = writer.send(request);
        const QString reply = co_await std::move(send);
        // A reply of nothing but white space becomes empty here and is handled like a failure.
        co_return reply.trimmed();
    } catch (const AppException& e) {
        print(QStringLiteral("⚠️ Failed to generate conversation summary: ") + e.error().describe());
    } catch (const std::exception& e) {
        print(QStringLiteral("⚠️ Failed to generate conversation summary: ") + QString::fromUtf8(e.what()));
    }
    co_return QString();
}

} // namespace corvane
