/*
 * Turns a question into a kind, two chunk counts and a list of search queries, either from a
 * model's JSON reply or from keyword rules. analyze() drives it: it builds the prompt, awaits the
 * reply and hands it to parseAnalysisResponse, and turns to fallbackAnalysis when analysis is off,
 * the question is very short, or the call or the parsing fails. Both ways derive the chunk counts
 * from the kind and put the question first in expandedQueries. The helpers are static and use no
 * analyzer state; the keyword tables are built on the first use of detectTypeByRules and only read
 * afterwards.
 */
#include "rag/RetrievalQueryAnalyzer.h"

#include "ai/provider/BaseAIProvider.h"
#include "foundation/DebugLog.h"
#include "foundation/JsonInReply.h"
#include "foundation/Regex.h"
#include "foundation/StrictJson.h"
#include "foundation/UsageLog.h"
#include "rag/QueryTypes.h"
#include "rag/RagCalls.h"
#include "redaction/ProgramText.h"

#include <QSet>

#include <algorithm>
#include <vector>

namespace corvane {

using analyzedQueryType::candidateChunkCount;
using analyzedQueryType::recommendedChunkCount;

// The question is the only search query here and referencedFileName stays unset, so a caller can
// use the result just like a parsed one.
RetrievalQueryAnalyzer::AnalysisResult RetrievalQueryAnalyzer::AnalysisResult::defaultResult(
    const QString& query, AnalyzedQueryType type)
{
    AnalysisResult result;
    result.queryType = type;
    result.targetChunks = recommendedChunkCount(type);
    result.candidateChunks = candidateChunkCount(type);
    result.expandedQueries = QStringList { query };
    result.confidence = 0.5f;
    return result;
}

RetrievalQueryAnalyzer::RetrievalQueryAnalyzer(
    std::shared_ptr<BaseAIProvider> provider, bool isEnabled, std::chrono::milliseconds limit)
    : m_provider(std::move(provider))
    , m_enabled(isEnabled)
    , m_limit(limit)
{ }

// The parameters are taken by value because the coroutine suspends at co_await: its frame then
// owns them, whereas references could outlive the caller's arguments.
QCoro::Task<RetrievalQueryAnalyzer::AnalysisResult> RetrievalQueryAnalyzer::analyze(QString query,
    std::optional<QString> brainDescription, std::optional<QString> brainName, int maxExpansions,
    QStringList recentUserQuestions, CancelToken token)
{
    // A null provider counts as analysis being off, so sendPrompt below is not reached with one.
    if (!m_enabled || !m_provider) {
        print("📊 Query analysis disabled - using fallback");
        co_return fallbackAnalysis(query, std::nullopt);
    }
    const qsizetype words = wordCount(query);
    // One or two words are taken as factual without asking the keyword rules, so "compare
    // invoices" becomes factual here although the rules would call it comparative.
    if (words <= 2) {
        print(QStringLiteral("📊 Query too short for LLM analysis (") + QString::number(words)
            + QStringLiteral(" words)"));
        co_return fallbackAnalysis(query, AnalyzedQueryType::factual);
    }
    const QString prompt = buildAnalysisPrompt(query, brainDescription, brainName, maxExpansions, recentUserQuestions);
    // Stays empty both when the call throws and when the reply can't be used; `failure` then holds
    // the reason for the log, and one fallback below serves both cases.
    std::optional<AnalysisResult> parsed;
    QString failure;
    try {
        auto sending = sendPrompt(m_provider, prompt, m_limit, token);
        const QString reply = co_await std::move(sending);
        parsed = parseAnalysisResponse(reply, query, maxExpansions);
        if (!parsed) {
            failure = QStringLiteral("Invalid JSON format in LLM response");
        }
    } catch (const AppException& e) {
        // Cancellation has to reach the caller. Turned into a fallback result, it would let the
        // caller carry on with a question that was given up. Other AppExceptions only cost the
        // model's answer.
        if (isRagError(e.error(), RagError::Cancelled)) {
            throw;
        }
        failure = e.error().describe();
    }
    if (!parsed) {
        print(
            QStringLiteral("⚠️ Query analysis LLM call failed: ") + failure + QStringLiteral(". Using fallback."));
        co_return fallbackAnalysis(query, std::nullopt);
    }
    print(QStringLiteral("📊 Query analyzed via LLM: type=") + analyzedQueryType::rawValue(parsed->queryType)
        + QStringLiteral(", confidence=") + QString::number(parsed->confidence) + QStringLiteral(", expansions=")
        + QString::number(parsed->expandedQueries.size()));
    // The question itself stays out of the event: only its length and what the analysis made of it.
    trackLog(QStringLiteral("RAG.QueryAnalyzer"),
        { { QStringLiteral("queryLength"), qint64(query.size()) },
            { QStringLiteral("queryType"), analyzedQueryType::rawValue(parsed->queryType) },
            { QStringLiteral("confidence"), double(parsed->confidence) },
            { QStringLiteral("expansionCount"), qint64(parsed->expandedQueries.size()) },
            { QStringLiteral("hasBrainContext"), brainDescription.has_value() } });
    co_return *parsed;
}

// Wording of the program's own goes through programText::ours, while the question, the earlier
// questions and the brain's description are appended outside it. Keep the two apart when editing:
// wrapping a user's text would mark it as the program's. The kinds and JSON keys named in the
// prompt must stay in step with parseAnalysisResponse.
QString RetrievalQueryAnalyzer::buildAnalysisPrompt(const QString& query,
    const std::optional<QString>& brainDescription, const std::optional<QString>& brainName, int maxExpansions,
    const QStringList& recentUserQuestions)
{
    QString prompt
        = programText::ours(QStringLiteral("Analyze this search query and provide:\n1. Query type classification\n2. "
                                           "Alternative search queries for better document retrieval\n\nUSER QUERY: "))
        + query + u'\n';
    if (!recentUserQuestions.isEmpty()) {
        prompt += programText::ours(u"\nCONVERSATION CONTEXT (previous user questions):\n");
        for (qsizetype i = 0; i < recentUserQuestions.size(); ++i) {
            prompt += programText::ours(QString::number(i + 1) + QStringLiteral(". ")) + recentUserQuestions[i] + u'\n';
        }
        prompt += programText::ours(QStringLiteral(
            "\nUse this context to:\n- Understand what the user has been asking about\n- Generate expansions that "
            "connect to previous topics if relevant\n- Resolve pronouns or references (e.g., \"it\", \"that\", \"the "
            "same\") using context\n"));
    }
    // The description wins over the name, and the two are not sent together. An empty description
    // counts as none, so the name still gets its turn.
    if (brainDescription && !brainDescription->isEmpty()) {
        prompt += programText::ours(QStringLiteral("\nKNOWLEDGE BASE CONTEXT:\nThe query will search a knowledge base "
                                                   "with this description:\n\""))
            + *brainDescription
            + programText::ours(
                QStringLiteral("\"\n\nUse this context to:\n- Understand the domain terminology\n- Generate expansions "
                               "that match how information is likely written\n- Consider domain-specific synonyms\n"));
    } else if (brainName && !brainName->isEmpty()) {
        // The name stands in the program's own sentence, where it names the brain, not a person.
        prompt += programText::ours(u"\nKNOWLEDGE BASE CONTEXT:\nThe query will search a knowledge base named: \"")
            + programText::ours(*brainName)
            + programText::ours(
                QStringLiteral("\"\n\nUse this context to:\n- Infer the domain or topic from the knowledge base "
                               "name\n- Generate expansions that match the likely content\n- Consider terminology "
                               "related to this topic\n"));
    }
    // This text breaks off at "Generate exactly " and the next piece starts with " alternative
    // queries", with the number between them: 3 reads "Generate exactly 3 alternative queries".
    prompt += programText::ours(
        QStringLiteral(
            "\nQUERY TYPES:\n- factual: Specific fact questions (\"What is X?\", \"When did Y?\", \"Who is Z?\")\n- "
            "comparative: Comparing items (\"X vs Y\", \"difference between\", \"compare\")\n- list: Enumeration "
            "requests (\"list all\", \"what are the X listed\", \"enumerate\", \"show all\")\n- exploratory: Broad "
            "information gathering (\"tell me about\", \"everything about\", \"information on\")\n- synthesis: "
            "Summarization requests (\"summarize\", \"overview\", \"key points\", \"in brief\")\n- howTo: "
            "Instructional "
            "queries (\"how to\", \"steps to\", \"guide for\", \"process to\")\n- unknown: Unclear intent (use this "
            "only "
            "if truly ambiguous)\n\nFILE REFERENCE DETECTION:\n- Check if the query mentions a specific document or "
            "file "
            "by name\n- Examples: \"Summarize the Q3 report\", \"What's in the budget document?\", \"Key points from "
            "meeting notes\"\n- Extract the file/document name if mentioned (e.g., \"Q3 report\", \"budget document\", "
            "\"meeting notes\")\n- Determine if the query focuses on a single document "
            "(isSingleDocumentQuery)\n\nREQUIREMENTS:\n- Generate exactly ")
        + QString::number(maxExpansions));
    // The sample object shows the five keys that parseAnalysisResponse reads. Renaming queryType
    // or expandedQueries here alone would make replies fail there and send each question to the
    // keyword rules.
    prompt += programText::ours(QStringLiteral(
        " alternative queries\n- Each expansion should be 3-10 words\n- Focus on document phrasing, not "
        "conversational style\n- Preserve the original query's language (if non-English, generate expansions in "
        "same language)\n- Make expansions semantically different to maximize document coverage\n\nReturn ONLY "
        "valid JSON (no markdown, no explanation):\n{\n    \"queryType\": \"synthesis\",\n    \"confidence\": 0.9,\n "
        "   \"expandedQueries\": [\"expansion 1\", \"expansion 2\", \"expansion 3\"],\n    \"referencedFileName\": "
        "\"Q3 report\",\n    \"isSingleDocumentQuery\": true\n}\n\nNote: Use null for referencedFileName if no "
        "specific file is mentioned."));
    return prompt;
}

std::optional<RetrievalQueryAnalyzer::AnalysisResult> RetrievalQueryAnalyzer::parseAnalysisResponse(
    const QString& reply, const QString& originalQuery, int maxExpansions)
{
    // Only the part of the reply that holds the object is parsed, so a model that puts words
    // around its JSON is still understood.
    const std::optional<QString> span = jsonInReply(reply, JsonShape::object);
    if (!span) {
        print(QStringLiteral("⚠️ No JSON found in response (") + QString::number(reply.size())
            + QStringLiteral(" characters)"));
        return std::nullopt;
    }
    const Result<Json> json = parseJson(*span);
    if (!json || !json->is_object()) {
        return std::nullopt;
    }
    // The kind and the expansions must be there; the other three may be missing. A failure in
    // reading any of the five refuses the whole reply, which analyze() answers with the fallback.
    const Result<QString> typeName = requiredString(*json, QStringLiteral("queryType"));
    const Result<Json> expansions = requiredArray(*json, QStringLiteral("expandedQueries"));
    const Result<std::optional<double>> confidence = optionalDouble(*json, QStringLiteral("confidence"));
    const Result<std::optional<QString>> file = optionalString(*json, QStringLiteral("referencedFileName"));
    const Result<std::optional<bool>> single = optionalBool(*json, QStringLiteral("isSingleDocumentQuery"));
    if (!typeName || !expansions || !confidence || !file || !single) {
        return std::nullopt;
    }
    // Checked in a pass of its own before anything is built: one item that is not a string refuses
    // the reply, and the loop below can then read each item as a string.
    for (const Json& item : *expansions) {
        if (!item.is_string()) {
            return std::nullopt;
        }
    }
    AnalysisResult result;
    // A kind the program doesn't know becomes unknown instead of refusing the reply, so its
    // expansions are still used.
    result.queryType = analyzedQueryType::fromName(*typeName).value_or(AnalyzedQueryType::unknown);
    result.expandedQueries = QStringList { originalQuery };
    // Holds lower-cased forms and starts with the question, so an expansion that merely repeats
    // it, in whatever case, doesn't cost another search.
    QSet<QString> taken { originalQuery.toLower() };
    for (const Json& item : *expansions) {
        // The list already holds the question, so "greater than" allows maxExpansions alternatives
        // besides it. With 3, the reply "A", "a ", "b", "c", "d" keeps A, b and c: the second is
        // skipped as a repeat without using up a place, and at d the size is 4, which ends the
        // loop. Zero or a negative cap leaves the question alone.
        if (result.expandedQueries.size() > qsizetype(std::max(0, maxExpansions))) {
            break;
        }
        const QString expansion = fromStd(item.get<std::string>()).trimmed();
        const QString key = expansion.toLower();
        if (expansion.isEmpty() || taken.contains(key)) {
            continue;
        }
        taken.insert(key);
        result.expandedQueries.append(expansion);
    }
    // A missing confidence reads as 0.7, above the 0.5 of a result made without the model. A given
    // value is taken as it is, with no limit to a range.
    result.confidence = float(confidence->value_or(0.7));
    result.referencedFileName = *file;
    result.isSingleDocumentQuery = single->value_or(false);
    // The counts follow from the kind and are not asked of the model, so a reply can't ask for
    // more chunks than its kind allows.
    result.targetChunks = recommendedChunkCount(result.queryType);
    result.candidateChunks = candidateChunkCount(result.queryType);
    return result;
}

// Asks the rules in the order they are written, and the first that fits decides. "What is the
// difference between X and Y" holds words of both comparative and factual, and comes out
// comparative because that rule stands earlier.
AnalyzedQueryType RetrievalQueryAnalyzer::detectTypeByRules(const QString& query)
{
    struct Rule
    {
        AnalyzedQueryType type;
        QStringList keywords;
    };
    // The order is part of the logic: factual stands last because its openings, such as "what is",
    // begin many questions that a more specific rule should take. Keywords must be in lower case,
    // as they are sought in the lower-cased question, and are found inside longer words too, which
    // is why " vs " carries its blanks. A keyword with ".*" in it is treated as a pattern.
    static const QList<Rule> written {
        { AnalyzedQueryType::list,
            { QStringLiteral("list all"), QStringLiteral("list the"), QStringLiteral("list of"),
                QStringLiteral("listed"), QStringLiteral("enumerate"), QStringLiteral("enumerated"),
                QStringLiteral("all the"), QStringLiteral("show all"), QStringLiteral("find all"),
                QStringLiteral("give me all"), QStringLiteral("what are the .* in") } },
        { AnalyzedQueryType::comparative,
            { QStringLiteral("compare"), QStringLiteral("comparison"), QStringLiteral("versus"), QStringLiteral(" vs "),
                QStringLiteral(" vs."), QStringLiteral("difference between"), QStringLiteral("differences"),
                QStringLiteral("contrast"), QStringLiteral("better than"), QStringLiteral("worse than") } },
        { AnalyzedQueryType::synthesis,
            { QStringLiteral("summarize"), QStringLiteral("summarise"), QStringLiteral("summary"),
                QStringLiteral("overview"), QStringLiteral("key points"), QStringLiteral("main points"),
                QStringLiteral("in brief"), QStringLiteral("tldr"), QStringLiteral("tl;dr") } },
        { AnalyzedQueryType::howTo,
            { QStringLiteral("how to"), QStringLiteral("how do"), QStringLiteral("how can"), QStringLiteral("steps to"),
                QStringLiteral("guide to"), QStringLiteral("process to"), QStringLiteral("way to"),
                QStringLiteral("method to") } },
        { AnalyzedQueryType::exploratory,
            { QStringLiteral("tell me about"), QStringLiteral("tell me everything"), QStringLiteral("everything about"),
                QStringLiteral("all about"), QStringLiteral("information on"), QStringLiteral("information about"),
                QStringLiteral("learn about"), QStringLiteral("understand") } },
        { AnalyzedQueryType::factual,
            { QStringLiteral("what is"), QStringLiteral("what's"), QStringLiteral("what are"), QStringLiteral("who is"),
                QStringLiteral("who are"), QStringLiteral("who was"), QStringLiteral("when did"),
                QStringLiteral("when was"), QStringLiteral("when is"), QStringLiteral("where is"),
                QStringLiteral("where are"), QStringLiteral("where was"), QStringLiteral("how many"),
                QStringLiteral("how much"), QStringLiteral("define") } },
    };
    // Any keyword of a rule gives its kind, so a rule's patterns can be asked after its words; they are
    // compiled once, as every question is asked the rules.
    // A pattern is only run on a question that holds the words it begins with: running one costs
    // far more than finding them, and most questions hold none.
    struct Pattern
    {
        Regex regex;
        // The plain words before the first ".*", or empty when they hold a pattern sign. Every
        // text contains an empty opening, so such a pattern is run on each question that gets this
        // far.
        QString opening;
    };
    struct CompiledRule
    {
        AnalyzedQueryType type;
        /// Its words' places in `CompiledRules::words`.
        qsizetype firstWord = 0;
        // One past the rule's last word. Both numbers index `places`, which in turn gives the
        // position in `words`; when they are equal the rule has patterns only.
        qsizetype endWord = 0;
        QList<Pattern> patterns;
    };
    // Every rule's words lie in one text, one after another: a question usually holds none, so all
    // are looked for, and one block of memory is read at far less cost than one block per word.
    struct CompiledRules
    {
        QString words;
        // Start and length of each keyword in `words`, which has no separators: "list all", "list
        // the" and "list of" lie at (0, 8), (8, 8) and (16, 7). Without these pairs the text can't
        // be taken apart again.
        std::vector<std::pair<qsizetype, qsizetype>> places;
        std::vector<CompiledRule> rules;
    };
    // Built once, on the first call, even if several threads arrive together. It reads `written`,
    // so it has to stand after it.
    static const CompiledRules compiled = [] {
        // An opening with a sign of the pattern language in it is not plain words.
        const auto plain = [](const QString& words) {
            return std::none_of(
                words.cbegin(), words.cend(), [](QChar c) { return QStringView(u"\\^$.|?*+()[]{}").contains(c); });
        };
        CompiledRules made;
        for (const Rule& rule : written) {
            // The rule starts where the words of the rules before it end; endWord is a placeholder
            // until its own words are in.
            CompiledRule compiledRule { rule.type, qsizetype(made.places.size()), 0, {} };
            for (const QString& keyword : rule.keywords) {
                if (!keyword.contains(QStringLiteral(".*"))) {
                    // The place is noted before the text is appended, as the current length of
                    // `words` is where this keyword will start.
                    made.places.emplace_back(made.words.size(), keyword.size());
                    made.words += keyword;
                } else if (Result<Regex> pattern = Regex::compile(keyword, RegexOption::CaseInsensitive)) {
                    // Reached only when the pattern compiles; one that doesn't is left out and the
                    // rule works with its remaining keywords. For "what are the .* in" the opening
                    // is "what are the ", with its closing blank.
                    const QString opening = keyword.left(keyword.indexOf(QStringLiteral(".*")));
                    compiledRule.patterns.append({ std::move(*pattern), plain(opening) ? opening : QString() });
                }
            }
            compiledRule.endWord = qsizetype(made.places.size());
            made.rules.push_back(std::move(compiledRule));
        }
        return made;
    }();
    const QString lower = query.toLower();
    // A view of the static text, so slicing a keyword out of it copies nothing.
    const QStringView words(compiled.words);
    for (const CompiledRule& rule : compiled.rules) {
        const auto first = compiled.places.cbegin() + rule.firstWord;
        const auto end = compiled.places.cbegin() + rule.endWord;
        const bool named = std::any_of(first, end, [&](const std::pair<qsizetype, qsizetype>& place) {
            return lower.contains(words.sliced(place.first, place.second));
        });
        // The patterns are tried only when no plain word fits, and before the next rule is asked.
        // "What are the risks in the contract" therefore becomes list, although "what are" is a
        // factual keyword.
        if (named || std::any_of(rule.patterns.cbegin(), rule.patterns.cend(), [&](const Pattern& pattern) {
                // Compared as the pattern is, without regard to case.
                return lower.contains(pattern.opening, Qt::CaseInsensitive) && pattern.regex.contains(lower);
            })) {
            return rule.type;
        }
    }
    // With no rule fitting, fewer than five words are taken as a short lookup: "quarterly revenue
    // Berlin office" is factual, while a longer question stays unknown.
    return wordCount(query) < 5 ? AnalyzedQueryType::factual : AnalyzedQueryType::unknown;
}

RetrievalQueryAnalyzer::AnalysisResult RetrievalQueryAnalyzer::fallbackAnalysis(
    const QString& query, std::optional<AnalyzedQueryType> type)
{
    // A given kind wins over the rules. analyze() gives one only for questions of one or two words
    // and otherwise leaves the choice to detectTypeByRules.
    const AnalyzedQueryType chosen = type.value_or(detectTypeByRules(query));
    print(QStringLiteral("📊 Fallback analysis: type=") + analyzedQueryType::rawValue(chosen));
    return AnalysisResult::defaultResult(query, chosen);
}

} // namespace corvane
