#include "rag/QueryExpansionEngine.h"

#include "ai/provider/BaseAIProvider.h"
#include "foundation/DebugLog.h"
#include "foundation/JsonInReply.h"
#include "foundation/StrictJson.h"
#include "foundation/UsageLog.h"
#include "rag/RagCalls.h"
#include "redaction/ProgramText.h"

namespace corvane {

QueryExpansionEngine::QueryExpansionEngine(std::shared_ptr<BaseAIProvider> provider, bool isEnabled)
    : m_provider(std::move(provider))
    , m_enabled(isEnabled)
{ }

QString QueryExpansionEngine::caseName(ExpansionCase type)
{
    switch (type) {
    case ExpansionCase::comparison:
        return QStringLiteral("comparison");
    case ExpansionCase::factual:
        return QStringLiteral("factual");
    case ExpansionCase::exploratory:
        return QStringLiteral("exploratory");
    case ExpansionCase::howTo:
        return QStringLiteral("howTo");
    case ExpansionCase::why:
        return QStringLiteral("why");
    case ExpansionCase::list:
        return QStringLiteral("list");
    case ExpansionCase::general:
        break;
    }
    return QStringLiteral("general");
}

QString QueryExpansionEngine::expansionStrategy(ExpansionCase type)
{
    switch (type) {
    case ExpansionCase::comparison:
        return QStringLiteral("This is a COMPARISON query. Generate queries that:\n- Search for information about EACH "
                              "item being compared separately\n- Search for direct comparisons or versus "
                              "discussions\n- Search for pros/cons or advantages/disadvantages of each");
    case ExpansionCase::factual:
        return QStringLiteral("This is a FACTUAL query seeking specific information. Generate queries that:\n- Use "
                              "different phrasings of the same question\n- Include synonyms for key terms\n- Search "
                              "for definitions or explanations");
    case ExpansionCase::exploratory:
        return QStringLiteral("This is an EXPLORATORY query seeking broad information. Generate queries that:\n- Cover "
                              "different aspects of the topic\n- Include related concepts and subtopics\n- Search for "
                              "overviews and summaries");
    case ExpansionCase::howTo:
        return QStringLiteral("This is a HOW-TO query seeking instructions. Generate queries that:\n- Search for "
                              "step-by-step guides\n- Include action verbs (implement, create, build, setup)\n- Search "
                              "for tutorials or instructions");
    case ExpansionCase::why:
        return QStringLiteral("This is a WHY query seeking explanations. Generate queries that:\n- Search for reasons "
                              "and causes\n- Include terms like \"explanation\", \"because\", \"due to\"\n- Search for "
                              "underlying mechanisms or rationale");
    case ExpansionCase::list:
        return QStringLiteral("This is a LIST query seeking enumeration. Generate queries that:\n- Search for types, "
                              "categories, or examples\n- Include terms like \"types of\", \"examples\", \"list\"\n- "
                              "Search for comprehensive collections");
    case ExpansionCase::general:
        break;
    }
    return QStringLiteral("Generate queries that:\n- Rephrase using synonyms and related terms\n- Focus on likely "
                          "document phrasing\n- Vary terminology while maintaining meaning");
}

QueryExpansionEngine::ExpansionCase QueryExpansionEngine::detectExpansionCase(const QString& query)
{
    struct Rule
    {
        ExpansionCase type;
        QStringList keywords;
    };
    static const QList<Rule> rules {
        { ExpansionCase::comparison,
            { QStringLiteral("compare"), QStringLiteral("versus"), QStringLiteral(" vs "), QStringLiteral(" vs."),
                QStringLiteral("difference between"), QStringLiteral("differences between"), QStringLiteral("contrast"),
                QStringLiteral(" or "), QStringLiteral("better than"), QStringLiteral("pros and cons"),
                QStringLiteral("advantages and disadvantages") } },
        { ExpansionCase::howTo,
            { QStringLiteral("how to"), QStringLiteral("how do i"), QStringLiteral("how can i"),
                QStringLiteral("steps to"), QStringLiteral("way to"), QStringLiteral("process for"),
                QStringLiteral("method to"), QStringLiteral("guide to") } },
        { ExpansionCase::why,
            { QStringLiteral("why does"), QStringLiteral("why is"), QStringLiteral("why are"), QStringLiteral("why do"),
                QStringLiteral("reason for"), QStringLiteral("cause of"), QStringLiteral("explain why") } },
        { ExpansionCase::list,
            { QStringLiteral("list all"), QStringLiteral("list the"), QStringLiteral("what are the types"),
                QStringLiteral("types of"), QStringLiteral("examples of"), QStringLiteral("all the"),
                QStringLiteral("enumerate") } },
        { ExpansionCase::exploratory,
            { QStringLiteral("tell me about"), QStringLiteral("what do we know"), QStringLiteral("everything about"),
                QStringLiteral("information on"), QStringLiteral("learn about"), QStringLiteral("overview of") } },
        { ExpansionCase::factual,
            { QStringLiteral("what is"), QStringLiteral("what are"), QStringLiteral("who is"),
                QStringLiteral("when did"), QStringLiteral("where is"), QStringLiteral("define"),
                QStringLiteral("meaning of") } },
    };
    const QString lower = query.toLower();
    for (const Rule& rule : rules) {
        for (const QString& keyword : rule.keywords) {
            if (lower.contains(keyword)) {
                return rule.type;
            }
        }
    }
    return ExpansionCase::general;
}

QString QueryExpansionEngine::buildExpansionPrompt(
    const QString& userQuery, ExpansionCase type, const std::optional<QString>& brainDescription, int maxVariations)
{
    QString prompt = programText::ours(QStringLiteral("Generate ")) + QString::number(maxVariations)
        + programText::ours(QStringLiteral(" alternative search queries to find relevant documents.\n\nUSER QUERY: "))
        + userQuery + u'\n';
    if (brainDescription && !brainDescription->isEmpty()) {
        prompt += programText::ours(QStringLiteral(
                      "\nKNOWLEDGE BASE CONTEXT:\nThis query will search a knowledge base with the following "
                      "description:\n\""))
            + *brainDescription
            + programText::ours(QStringLiteral(
                "\"\n\nUse this context to generate queries that match the likely terminology and topics "
                "in this knowledge base.\n"));
    }
    prompt += programText::ours(QStringLiteral("\nEXPANSION STRATEGY:\n")) + programText::ours(expansionStrategy(type))
        + u'\n';
    if (type == ExpansionCase::comparison) {
        prompt += programText::ours(
            QStringLiteral("\nFor this comparison query, ensure you generate:\n1. A query specifically about the "
                           "first item/concept\n2. A query specifically about the second item/concept\n3. A "
                           "query about direct comparisons between them (if maxVariations allows)\n"));
    }
    prompt += programText::ours(QStringLiteral(
        "\nREQUIREMENTS:\n- Each query should be 3-10 words\n- Focus on how information would be written in documents, "
        "not conversational style\n- Use domain-specific terminology when the context suggests it\n- DO NOT include "
        "explanations or numbering\n\nReturn ONLY a JSON array of strings:\n[\"query1\", \"query2\", \"query3\"]"));
    return prompt;
}

std::optional<QStringList> QueryExpansionEngine::parseQueryArray(const QString& reply)
{
    const std::optional<QString> array = jsonInReply(reply, JsonShape::array);
    if (!array) {
        return std::nullopt;
    }
    const Result<Json> json = parseJson(*array);
    if (!json || !json->is_array()) {
        return std::nullopt;
    }
    QStringList variants;
    for (const Json& item : *json) {
        if (!item.is_string()) {
            return std::nullopt;
        }
        const QString variant = fromStd(item.get<std::string>());
        if (!variant.trimmed().isEmpty()) {
            variants.append(variant);
        }
    }
    return variants;
}

QCoro::Task<QStringList> QueryExpansionEngine::expandQuery(
    QString query, std::optional<QString> brainDescription, int maxVariations, CancelToken token)
{
    if (!m_enabled || !m_provider) {
        print("📝 Query expansion disabled");
        co_return QStringList { query };
    }
    const qsizetype words = wordCount(query);
    if (words <= 2 || words >= 26) {
        print(words <= 2 ? "📝 Query too short for expansion" : "📝 Query too long for expansion");
        co_return QStringList { query };
    }
    const ExpansionCase type = detectExpansionCase(query);
    print(QStringLiteral("📝 Detected query type: ") + caseName(type));
    std::optional<QStringList> variants;
    try {
        auto sending = sendPrompt(
            m_provider, buildExpansionPrompt(query, type, brainDescription, maxVariations), modelCallLimit, token);
        variants = parseQueryArray(co_await std::move(sending));
    } catch (const AppException& e) {
        if (isRagError(e.error(), RagError::Cancelled)) {
            throw;
        }
        print(QStringLiteral("⚠️ Query expansion failed: ") + e.error().describe()
            + QStringLiteral(". Using original query."));
        co_return QStringList { query };
    }
    if (!variants) {
        print("⚠️ Query expansion failed: invalid format. Using original query.");
        co_return QStringList { query };
    }
    QStringList result { query };
    for (const QString& variant : *variants) {
        if (result.size() > qsizetype(std::max(0, maxVariations))) {
            break;
        }
        if (variant.compare(query, Qt::CaseInsensitive) != 0) {
            result.append(variant);
        }
    }
    if (result.size() > qsizetype(std::max(0, maxVariations)) + 1) {
        result.resize(std::max(0, maxVariations) + 1);
    }
    print(QStringLiteral("📝 Query expanded (") + caseName(type) + QStringLiteral(") → ")
        + QString::number(result.size()) + QStringLiteral(" variants"));
    trackLog(QStringLiteral("RAG.QueryExpansion"),
        { { QStringLiteral("originalLength"), qint64(query.size()) }, { QStringLiteral("queryType"), caseName(type) },
            { QStringLiteral("expansions"), qint64(result.size() - 1) },
            { QStringLiteral("hasBrainContext"), brainDescription.has_value() } });
    co_return result;
}

} // namespace corvane
