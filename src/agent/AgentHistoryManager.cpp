#include "agent/AgentHistoryManager.h"

#include "ai/provider/BaseAIProvider.h"
#include "foundation/DebugLog.h"
#include "foundation/Graphemes.h"

#include <QRegularExpression>
#include <QUrl>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace corvane::agent {

namespace agent_history_detail {

QString turnLines(const AgentTurn& turn, int replyCut)
{
    QString out = u"User: "_s + turn.sendText + u"\n"_s;
    if (turn.responseText && !turn.responseText->isEmpty()) {
        out += u"Assistant: "_s
            + firstGraphemes(AgentHistoryManager::removeThinkingBlocks(*turn.responseText), replyCut) + u"\n"_s;
    }
    return out;
}

QStringList localPathsOf(const QVariant& value)
{
    QStringList paths;
    for (const QVariant& entry : value.toList()) {
        const QUrl url = entry.toUrl();
        if (url.isLocalFile()) {
            paths << url.toLocalFile();
        }
    }
    return paths;
}

bool isListOfFileUrls(const QVariant& value)
{
    if (value.typeId() != QMetaType::QVariantList) {
        return false;
    }
    const QVariantList entries = value.toList();
    return std::all_of(entries.begin(), entries.end(),
        [](const QVariant& entry) { return entry.typeId() == QMetaType::QUrl && entry.toUrl().isLocalFile(); });
}

} // namespace agent_history_detail

using namespace agent_history_detail;

QString AgentHistoryManager::removeThinkingBlocks(const QString& text)
{
    static const QRegularExpression blocks(
        u"<Thinking(JSON)?>.*?</Thinking(JSON)?>"_s, QRegularExpression::DotMatchesEverythingOption);
    return QString(text).remove(blocks).trimmed();
}

std::vector<wire::Message> AgentHistoryManager::prepareAgentHistory(
    const std::vector<AgentTurn>& turns, int tokenLimit, const BaseAIProvider* provider)
{
    int limit = tokenLimit;
    if (provider) {
        const int window = provider->getMaxtokenFor(provider->model());
        limit = std::min(limit, int(double(window) * 0.2));
        print(u"AgentHistoryManager: Using dynamic token limit of "_s + QString::number(limit) + u" (20% of "_s
            + QString::number(window) + u" context window)"_s);
    }
    std::vector<wire::Message> out;
    int used = 0;
    for (auto it = turns.rbegin(); it != turns.rend(); ++it) {
        const QString reply = removeThinkingBlocks(it->responseText.value_or(QString()));
        const int cost = provider ? provider->calculateTokenCount(it->sendText) + provider->calculateTokenCount(reply)
                                  : int(graphemeCount(it->sendText) / 4) + int(graphemeCount(reply) / 4);
        if (used + cost > limit) {
            break;
        }
        used += cost;
        out.insert(out.begin(), wire::Message(u"assistant"_s, reply));
        out.insert(out.begin(), wire::Message(u"user"_s, it->sendText));
    }
    return out;
}

void AgentHistoryManager::mergeAgentResponse(const ReActAgentExecution& execution, std::vector<AgentTurn>& into,
    const QString& /*originalQuery*/, const std::optional<QVariantMap>& artifacts)
{
    if (into.empty()) {
        return;
    }
    AgentTurn row = into.back();
    if (execution.finalAnswer) {
        row.responseText = *execution.finalAnswer;
    }
    if (artifacts) {
        const QVariant context = artifacts->value(brainContextArtifact);
        if (context.metaType() == QMetaType::fromType<DocumentList>()) {
            row.contexts = buildContexts(context.value<DocumentList>());
        }
        const QVariant files = artifacts->value(fileArtifactsArtifact);
        if (isListOfFileUrls(files)) {
            row.fileArtifacts = localPathsOf(files);
        }
    }
    row.isInteractingWithChatGPT = false;
    into.back() = std::move(row);
}

QStringList AgentHistoryManager::buildContexts(const DocumentList& documents)
{
    QStringList out;
    for (const Document& document : documents) {
        QString text;
        if (document.content.metadata.context) {
            text += u"Title:"_s + *document.content.metadata.context + u"\n"_s;
        }
        text += u" "_s + document.content.page_content;
        if (!document.content.metadata.source.isEmpty()) {
            text += u"\n\nSource: "_s + document.content.metadata.source;
        }
        out << text;
    }
    return out;
}

QString AgentHistoryManager::prepareConversationContext(
    const std::vector<AgentTurn>& turns, const QString& currentQuery)
{
    if (turns.empty()) {
        return QString();
    }
    QString context;
    if (turns.size() <= 3) {
        context = u"Previous conversation:\n"_s;
        for (std::size_t i = 0; i < turns.size(); ++i) {
            context += turnLines(turns[i], 3000);
            if (i + 1 < turns.size()) {
                context += u"\n"_s;
            }
        }
    } else {
        context = summarizeConversation(turns) + u"\n\nRecent messages:\n"_s;
        for (std::size_t i = turns.size() - 2; i < turns.size(); ++i) {
            context += turnLines(turns[i], 150);
        }
    }
    return context + u"\nCurrent question: "_s + currentQuery;
}

QString AgentHistoryManager::summarizeConversation(const std::vector<AgentTurn>& turns)
{
    if (turns.size() < 11) {
        return QString();
    }
    static const QRegularExpression separators(u"[\\s\\p{P}]+"_s);
    static const QStringList skipped { u"about"_s, u"what"_s, u"explain"_s, u"tell"_s, u"show"_s };
    QStringList topics;
    for (const AgentTurn& turn : turns) {
        const QString lower = turn.sendText.toLower();
        if (!lower.contains(u"about"_s) && !lower.contains(u"what is"_s) && !lower.contains(u"explain"_s)) {
            continue;
        }
        int taken = 0;
        for (const QString& word : lower.split(separators, Qt::SkipEmptyParts)) {
            if (taken == 2) {
                break;
            }
            if (graphemeCount(word) >= 4 && !skipped.contains(word)) {
                topics << word;
                ++taken;
            }
        }
    }
    topics.removeDuplicates();
    if (topics.isEmpty()) {
        return u"This is a continuation of an ongoing conversation with "_s + QString::number(turns.size())
            + u" previous messages."_s;
    }
    return u"Previous conversation covered: "_s + topics.mid(0, 5).join(u", "_s);
}

bool AgentHistoryManager::shouldUseAgenticMode(
    const QString& query, const QString& selectedBrain, int /*conversationLength*/, bool isWorkflow)
{
    if (isWorkflow || selectedBrain == u"default") {
        return false;
    }
    static const QStringList keywords { u"analyze"_s, u"compare"_s, u"research"_s, u"find"_s, u"search"_s, u"explain"_s,
        u"what is"_s, u"how does"_s, u"why"_s, u"tell me about"_s, u"show me"_s, u"list"_s, u"summarize"_s };
    const QString lower = query.toLower();
    for (const QString& keyword : keywords) {
        if (lower.contains(keyword)) {
            return true;
        }
    }
    return graphemeCount(query) > 50;
}

} // namespace corvane::agent
