#include "ai/provider/BaseAIProvider.h"

#include "foundation/DebugLog.h"
#include "foundation/UsageLog.h"
#include "platform/LanguageId.h"

#include <QRegularExpression>
#include <QTextBoundaryFinder>

#include <cmath>

namespace corvane {

using wire::Message;

namespace providerContextDetail {

const QString summaryPrefix = QStringLiteral("Previous conversation summary: ");
const QString summaryMarker = QStringLiteral("Previous conversation summary:");
constexpr double historyShare = 0.8;
constexpr int summaryWindowFloor = 39000;
constexpr qsizetype transcriptCut = 2000;

qsizetype graphemeCount(const QString& text)
{
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    qsizetype count = 0;
    while (finder.toNextBoundary() > 0) {
        ++count;
    }
    return count;
}

QString firstGraphemes(const QString& text, qsizetype count)
{
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    qsizetype end = 0;
    for (qsizetype i = 0; i < count; ++i) {
        const qsizetype next = finder.toNextBoundary();
        if (next < 0) {
            return text;
        }
        end = next;
    }
    return text.left(end);
}

/// The recogniser's code in the platform's spelling: CLD2 says "iw" for Hebrew and "zh" for
/// simplified Chinese.
QString platformLanguageCode(const QString& code)
{
    if (code == u"iw") {
        return QStringLiteral("he");
    }
    if (code == u"zh" || code == u"zh-CN") {
        return QStringLiteral("zh-Hans");
    }
    if (code == u"zh-TW") {
        return QStringLiteral("zh-Hant");
    }
    return code;
}

double charactersPerToken(const std::optional<QString>& language)
{
    if (!language) {
        return 3.0;
    }
    static const std::map<QString, double> ratios {
        { QStringLiteral("ja"), 1.5 },
        { QStringLiteral("ko"), 1.5 },
        { QStringLiteral("zh-Hans"), 1.5 },
        { QStringLiteral("zh-Hant"), 1.5 },
        { QStringLiteral("ar"), 2.0 },
        { QStringLiteral("he"), 2.0 },
        { QStringLiteral("th"), 2.0 },
        { QStringLiteral("hi"), 2.0 },
        { QStringLiteral("en"), 4.0 },
        { QStringLiteral("fr"), 4.0 },
        { QStringLiteral("de"), 4.0 },
        { QStringLiteral("es"), 4.0 },
        { QStringLiteral("it"), 4.0 },
        { QStringLiteral("pt"), 4.0 },
    };
    auto it = ratios.find(*language);
    return it == ratios.end() ? 3.0 : it->second;
}

/// The text a message is counted and quoted by: its block texts when it has blocks, else its content.
QString messageText(const Message& message)
{
    return message.contentChildren ? wire::joinedBlockText(*message.contentChildren) : message.content;
}

QString withoutThinking(QString text)
{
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

bool sameMessage(const Message& a, const Message& b)
{
    return a.role == b.role && a.content == b.content && messageText(a) == messageText(b);
}

QString transcriptOf(std::vector<Message>::const_iterator begin, std::vector<Message>::const_iterator end)
{
    QString transcript;
    for (auto it = begin; it != end; ++it) {
        QString text = messageText(*it);
        if (text.size() > transcriptCut && graphemeCount(text) > transcriptCut) {
            text = firstGraphemes(text, transcriptCut) + QStringLiteral("...");
        }
        transcript += (it->role == u"user" ? QStringLiteral("User") : QStringLiteral("Assistant"))
            + QStringLiteral(": ") + text + QStringLiteral("\n\n");
    }
    return transcript;
}

const QString cheapSummaryModel = QStringLiteral("google/gemini-2.5-flash-lite");
const QString confidentialSummaryModel = QStringLiteral("qwen/qwen3-next-80b-a3b-instruct");
const QString summarizerSystemPrompt = QStringLiteral("You are a concise summarizer that preserves important context.");
constexpr double summarizerTemperature = 0.3;

} // namespace providerContextDetail

using namespace providerContextDetail;

const QString& BaseAIProvider::compactSummarySystemPrompt()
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

void BaseAIProvider::keepNewestLocked(std::vector<Message>& history, int limit) const
{
    const std::size_t keep = std::size_t(std::max(limit, 0));
    if (history.size() > keep) {
        history.erase(history.begin(), history.end() - std::ptrdiff_t(keep));
    }
}

void BaseAIProvider::checkHistoryContext(int suffixLimit)
{
    const int limit = suffixLimit == -1 ? 10 : suffixLimit;
    withHistory([&](std::vector<Message>& history) {
        stripThinking(history);
        keepNewestLocked(history, limit);
        return 0;
    });
}

int BaseAIProvider::calculateTokenCount(const QString& text) const
{
    if (text.isEmpty()) {
        return 0;
    }
    std::optional<QString> language;
    if (m_environment && m_environment->language) {
        if (std::optional<QString> code = m_environment->language->dominantLanguage(text)) {
            language = platformLanguageCode(*code);
        }
    }
    print("language detected", language.value_or(QString()));
    return int(std::ceil(double(graphemeCount(text)) / charactersPerToken(language)));
}

int BaseAIProvider::calculateHistoryTokens() const
{
    // Counted outside the lock: the recogniser may be slow, and the snapshot is what gets counted.
    const std::vector<Message> snapshot = history();
    int tokens = calculateTokenCount(m_systemMessage.content);
    for (const Message& message : snapshot) {
        tokens += calculateTokenCount(messageText(message));
    }
    return tokens;
}

int BaseAIProvider::getContextWindowLimit() const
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
    const std::pair<QString, int>* best = nullptr;
    for (const auto& row : windows) {
        if (id.contains(row.first) && (!best || row.first.size() > best->first.size())) {
            best = &row;
        }
    }
    return best ? int(best->second * historyShare) : 3000;
}

int BaseAIProvider::calculateMessagesToTrimForTokenLimit(int tokenLimit) const
{
    const int current = calculateHistoryTokens();
    print(QStringLiteral("Current tokens in history: ") + QString::number(current) + QStringLiteral(", token limit: ")
        + QString::number(tokenLimit));
    int excess = current - tokenLimit;
    const std::vector<Message> snapshot = history();
    int count = 0;
    for (const Message& message : snapshot) {
        if (excess <= 0) {
            break;
        }
        excess -= calculateTokenCount(messageText(message));
        ++count;
    }
    // The newest exchange always stays.
    return std::min(std::max(int(snapshot.size()) - 2, 0), std::max(count, 1));
}

void BaseAIProvider::prependSummaryToHistory(const QString& summary)
{
    withHistory([&](std::vector<Message>& history) {
        history.insert(history.begin(), Message(QStringLiteral("user"), summaryPrefix + summary));
        return 0;
    });
    print("📝 Restored conversation summary from CoreData");
}

QString BaseAIProvider::summarizerModel() const
{
    if (!modelPreference::isCorvane(getModelPreference())) {
        return model;
    }
    const bool confidential = m_environment && m_environment->highlyConfidential && m_environment->highlyConfidential();
    return confidential ? confidentialSummaryModel : cheapSummaryModel;
}

std::shared_ptr<BaseAIProvider> BaseAIProvider::createSummarizationProvider() const
{
    if (!modelPreference::isCorvane(getModelPreference())) {
        // The chat's own model writes the summary, on a copy: this object may be sending meanwhile.
        return copyWithFreshHistory();
    }
    const QString cheapModel = summarizerModel();
    std::shared_ptr<BaseAIProvider> writer;
    if (m_environment && m_environment->makeProvider) {
        writer
            = m_environment->makeProvider(ModelPreference { aiProvider::rawValue(AIProviderEnum::corvane), cheapModel },
                summarizerSystemPrompt, summarizerTemperature);
    }
    if (!writer) {
        writer = copyWithFreshHistory();
        writer->model = cheapModel;
        writer->modelPreference = ModelPreference { aiProvider::rawValue(AIProviderEnum::corvane), cheapModel };
        writer->temperature = summarizerTemperature;
        writer->updateSystemMsg(summarizerSystemPrompt);
    }
    // The transcript holds the conversation's real values: the writer redacts them under the
    // conversation's own brain and scope.
    writer->redactionBrainId = redactionBrainId;
    writer->redactionContextId = redactionContextId;
    return writer;
}

QCoro::Task<std::optional<QString>> BaseAIProvider::checkHistoryContextWithSummarization(
    int suffixLimit, bool summarize)
{
    return summarizeHistory(shared_from_this(), suffixLimit, summarize);
}

QCoro::Task<std::optional<QString>> BaseAIProvider::summarizeHistory(
    std::shared_ptr<BaseAIProvider> self, int suffixLimit, bool summarize)
{
    const int limit = suffixLimit == -1 ? 20 : suffixLimit;
    const int count = self->withHistory([](std::vector<Message>& history) {
        stripThinking(history);
        return int(history.size());
    });
    const int currentTokens = self->calculateHistoryTokens();
    const int contextWindow = self->getMaxtokenFor(self->model);
    const int tokenLimit = int(contextWindow * historyShare);
    print("tokenLimit for summary", tokenLimit);
    print("currentTokens", currentTokens);

    auto plainTrim = [&self, limit]() {
        self->withHistory([&](std::vector<Message>& history) {
            self->keepNewestLocked(history, limit);
            return 0;
        });
        print(QStringLiteral("📝 Context trimmed to ") + QString::number(limit)
            + QStringLiteral(" messages (no summarization)"));
    };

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
    if (currentTokens > tokenLimit && count <= limit) {
        trimCount = self->calculateMessagesToTrimForTokenLimit(tokenLimit);
        print(QStringLiteral("📊 Token limit exceeded (") + QString::number(currentTokens) + u'/'
            + QString::number(tokenLimit) + QStringLiteral("), trimming ") + QString::number(trimCount)
            + QStringLiteral(" messages"));
    } else {
        trimCount = count - limit + 1;
        print(QStringLiteral("📊 Message limit exceeded (") + QString::number(count) + u'/' + QString::number(limit)
            + QStringLiteral("), trimming ") + QString::number(trimCount) + QStringLiteral(" messages"));
    }
    trimCount = std::max(trimCount, 1);

    quint64 generation = 0;
    const std::vector<Message> toSummarise = self->withHistory([&](std::vector<Message>& history) {
        generation = self->m_historyGeneration;
        const std::size_t n = std::min(history.size(), std::size_t(trimCount));
        return std::vector<Message>(history.begin(), history.begin() + std::ptrdiff_t(n));
    });
    if (toSummarise.empty() || !summarize) {
        plainTrim();
        co_return std::nullopt;
    }

    const bool hasPreviousSummary = toSummarise.front().content.startsWith(summaryMarker);
    const bool cheapWriter = modelPreference::isCorvane(self->getModelPreference());
    std::shared_ptr<BaseAIProvider> writer = self->createSummarizationProvider();
    auto pending = generateConversationSummary(writer, toSummarise, hasPreviousSummary, cheapWriter);
    const QString summary = co_await std::move(pending);
    print(QStringLiteral("📝 Generated summary: ") + QString::number(summary.size()) + QStringLiteral(" characters"));

    // The history was read before the await; it must still be the conversation that was summarised.
    const bool applied = self->withHistory([&](std::vector<Message>& history) {
        if (self->m_historyGeneration != generation || history.size() < toSummarise.size()) {
            return false;
        }
        for (std::size_t i = 0; i < toSummarise.size(); ++i) {
            if (!sameMessage(history[i], toSummarise[i])) {
                return false;
            }
        }
        if (summary.isEmpty()) {
            self->keepNewestLocked(history, limit);
        } else {
            history.erase(history.begin(), history.begin() + std::ptrdiff_t(toSummarise.size()));
            history.insert(history.begin(), Message(QStringLiteral("user"), summaryPrefix + summary));
        }
        return true;
    });
    if (!applied) {
        print("📝 Summary dropped: the conversation changed while it was being written");
        co_return std::nullopt;
    }
    if (summary.isEmpty()) {
        print(QStringLiteral("📝 Context trimmed to ") + QString::number(limit)
            + QStringLiteral(" messages (no summarization)"));
        co_return std::nullopt;
    }

    print(QStringLiteral("📝 Context summarized: ") + QString::number(trimCount)
        + QStringLiteral(" messages -> 1 summary"));
    UsageProperties props;
    props.insert(QStringLiteral("messagesTrimmed"), trimCount);
    props.insert(QStringLiteral("tokensBefore"), currentTokens);
    props.insert(QStringLiteral("tokenLimit"), tokenLimit);
    props.insert(QStringLiteral("model"), self->model);
    props.insert(QStringLiteral("summarizerModel"), self->summarizerModel());
    props.insert(QStringLiteral("usedCheapModel"), cheapWriter);
    props.insert(QStringLiteral("contextWindow"), contextWindow);
    trackLog(QStringLiteral("Chat.ContextSummarized"), props);
    co_return summary;
}

QCoro::Task<QString> BaseAIProvider::generateConversationSummary(
    std::shared_ptr<BaseAIProvider> writer, std::vector<Message> messages, bool hasPreviousSummary, bool cheapWriter)
{
    QString request = compactSummarySystemPrompt();
    if (hasPreviousSummary) {
        QString previous = messages.front().content;
        previous.remove(summaryPrefix);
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
        + QStringLiteral(", modelPref: ")
        + (writer->modelPreference ? writer->modelPreference->model : QStringLiteral("unknown")));
    try {
        auto send = writer->sendMessage(request);
        const QString reply = co_await std::move(send);
        co_return reply.trimmed();
    } catch (const AppException& e) {
        print(QStringLiteral("⚠️ Failed to generate conversation summary: ") + e.error().describe());
    } catch (const std::exception& e) {
        print(QStringLiteral("⚠️ Failed to generate conversation summary: ") + QString::fromUtf8(e.what()));
    }
    co_return QString();
}

} // namespace corvane
