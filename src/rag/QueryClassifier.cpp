#include "rag/QueryClassifier.h"

#include "ai/provider/BaseAIProvider.h"
#include "foundation/DebugLog.h"
#include "rag/QueryTypes.h"

#include <QRegularExpression>

namespace corvane {

QueryClassifier::QueryClassifier(ProviderSource providers, std::function<ModelPreference()> defaultChatModel)
    : m_providers(std::move(providers))
    , m_defaultChatModel(std::move(defaultChatModel))
{ }

const QString& QueryClassifier::systemPrompt()
{
    static const QString prompt = QStringLiteral(
        "You classify search queries for document retrieval.\nChoose exactly one label: factual, comparative, "
        "exploratory, synthesis, unknown.\nReturn only the label.");
    return prompt;
}

bool QueryClassifier::isSmallModel(const ModelPreference& preference)
{
    static const QStringList markers { QStringLiteral("0.5b"), QStringLiteral("0.6b"), QStringLiteral("1b"),
        QStringLiteral("2b"), QStringLiteral("3b"), QStringLiteral("tinyllama"), QStringLiteral("phi-2"),
        QStringLiteral("smollm"), QStringLiteral("gemma:2b") };
    const QString model = preference.model.toLower();
    return std::any_of(markers.begin(), markers.end(), [&](const QString& marker) { return model.contains(marker); });
}

QString QueryClassifier::buildClassificationPrompt(const QString& query, const ModelPreference& preference)
{
    if (isSmallModel(preference)) {
        return QStringLiteral(
                   "Classify the query with one label only.\n\nLabels:\nfactual = direct fact\ncomparative = compare "
                   "things\nexploratory = broad topic exploration\nsynthesis = summary, thesis, themes, key ideas, "
                   "interpretation, main argument, central message\nunknown = none\n\nExamples:\nQuery: What is the "
                   "capital of France?\nLabel: factual\n\nQuery: Compare Deep Work and Atomic Habits.\nLabel: "
                   "comparative\n\nQuery: Tell me about Ivo Marchel's ideas on focus.\nLabel: exploratory\n\nQuery: "
                   "What is the central thesis of Deep Work?\nLabel: synthesis\n\nQuery: What are the main themes of "
                   "Deep Work?\nLabel: synthesis\n\nQuery: Summarize chapter 3 of Deep Work.\nLabel: "
                   "synthesis\n\nImportant:\nIf the query asks for thesis, themes, key ideas, summary, overview, "
                   "interpretation, main argument, or central message, choose synthesis even if it starts with "
                   "\"what is\".\n\nQuery: ")
            + query + QStringLiteral("\nLabel:");
    }
    return QStringLiteral(
               "Classify this search query for retrieval.\n\nLabels:\n- factual: asks for a specific fact or "
               "direct answer\n- comparative: compares two or more things\n- exploratory: broad topic "
               "exploration or information gathering\n- synthesis: summary, thesis, themes, key ideas, "
               "overview, or interpretation\n- unknown: none of the above\n\nQuery: ")
        + query
        + QStringLiteral("\n\nReturn only one label from:\nfactual\ncomparative\nexploratory\nsynthesis\nunknown");
}

std::optional<QueryType> QueryClassifier::parseClassificationResponse(const QString& reply)
{
    static const QRegularExpression separators(QStringLiteral("[^\\p{L}\\p{N}]+"));
    const QStringList words = reply.toLower().trimmed().split(separators, Qt::SkipEmptyParts);
    if (words.isEmpty()) {
        return std::nullopt;
    }
    const QString& word = words.first();
    static const QHash<QString, QueryType> labels {
        { QStringLiteral("factual"), QueryType::factual },
        { QStringLiteral("fact"), QueryType::factual },
        { QStringLiteral("comparative"), QueryType::comparative },
        { QStringLiteral("compare"), QueryType::comparative },
        { QStringLiteral("comparison"), QueryType::comparative },
        { QStringLiteral("exploratory"), QueryType::exploratory },
        { QStringLiteral("explore"), QueryType::exploratory },
        { QStringLiteral("broad"), QueryType::exploratory },
        { QStringLiteral("synthesis"), QueryType::synthesis },
        { QStringLiteral("summary"), QueryType::synthesis },
        { QStringLiteral("summarize"), QueryType::synthesis },
        { QStringLiteral("summarise"), QueryType::synthesis },
        { QStringLiteral("theme"), QueryType::synthesis },
        { QStringLiteral("thesis"), QueryType::synthesis },
        { QStringLiteral("overview"), QueryType::synthesis },
        { QStringLiteral("unknown"), QueryType::unknown },
        { QStringLiteral("other"), QueryType::unknown },
    };
    const auto it = labels.constFind(word);
    if (it == labels.constEnd()) {
        return std::nullopt;
    }
    return *it;
}

QCoro::Task<QueryType> QueryClassifier::classify(QString query, std::optional<ModelPreference> modelPreference,
    std::optional<QString> brainName, CancelToken token, std::optional<QString> conversation)
{
    const QString trimmed = query.trimmed();
    if (trimmed.isEmpty()) {
        print("📊 Query classified as 'unknown' (empty query)");
        co_return QueryType::unknown;
    }
    const ModelPreference choice
        = modelPreference ? *modelPreference : (m_defaultChatModel ? m_defaultChatModel() : ModelPreference());
    // Lengths, not the query: the debug log never carries the user's text.
    const QString shown = QStringLiteral("(") + QString::number(trimmed.size()) + QStringLiteral(" characters)");
    std::shared_ptr<BaseAIProvider> provider;
    if (!choice.provider.isEmpty() && !choice.model.isEmpty() && m_providers) {
        auto making = m_providers(choice, systemPrompt(), 0.0);
        Result<std::shared_ptr<BaseAIProvider>> made = co_await std::move(making);
        if (made) {
            provider = *made;
        }
    }
    if (!provider) {
        print(QStringLiteral("📊 Query classified as 'unknown' (no classifier provider available): ") + shown);
        co_return QueryType::unknown;
    }
    provider->setRedactionBrainId(brainName);
    if (conversation) {
        provider->setRedactionContextId(std::move(conversation));
    }
    provider->setSkipRedaction(false);
    try {
        auto first = sendPrompt(provider, buildClassificationPrompt(trimmed, choice), modelCallLimit, token);
        const QString reply = co_await std::move(first);
        if (const std::optional<QueryType> label = parseClassificationResponse(reply)) {
            print(QStringLiteral("📊 Query classified as '") + classifierLabel::rawValue(*label)
                + QStringLiteral("' (LLM-based): ") + shown);
            co_return *label;
        }
        provider->updateSystemMsg(
            QStringLiteral("Reply with one word only: factual, comparative, exploratory, synthesis, or unknown."));
        auto retry = sendPrompt(provider,
            QStringLiteral("Query: ") + trimmed + QStringLiteral("\nOne-word label only:"), modelCallLimit, token);
        const QString second = co_await std::move(retry);
        if (const std::optional<QueryType> label = parseClassificationResponse(second)) {
            print(QStringLiteral("📊 Query classified as '") + classifierLabel::rawValue(*label)
                + QStringLiteral("' (LLM retry): ") + shown);
            co_return *label;
        }
    } catch (const AppException& e) {
        if (isRagError(e.error(), RagError::Cancelled)) {
            throw;
        }
        print(QStringLiteral("⚠️ Query classification failed: ") + e.error().describe());
    }
    print(QStringLiteral("📊 Query classified as 'unknown' (LLM fallback): ") + shown);
    co_return QueryType::unknown;
}

} // namespace corvane
