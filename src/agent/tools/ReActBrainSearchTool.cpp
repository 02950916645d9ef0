/*
 * Gives the agent two ways into a brain's index: a search that returns scored passages, and a
 * reader that returns the stored chunks of up to three files. Both settle on the brain the model
 * named or else the conversation's, look it up through the same helper, and report problems as
 * text in an ordinary result. A file-name table links them: the search prints names in place of
 * paths, and the reader turns such names back into paths, which works between the two when they
 * are given the same table. Chunks go out both as text for the model and as an artifact beside it.
 */
#include "agent/tools/ReActBrainSearchTool.h"

#include "agent/tools/AgentToolSupport.h"
#include "ai/tools/OfflineParameterBuilder.h"
#include "brain/BrainItemHub.h"
#include "foundation/DebugLog.h"
#include "foundation/Tasks.h"
#include "index/document/DocumentManager.h"
#include "redaction/BrainDirectory.h"

#include <QDir>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace corvane::agent {

namespace brain_search_detail {

/// The sentences that open the tool's answer: the program's words, with the brain's name in them as the
/// user named it; the query after them is the model's and is scanned like the passages.
QString resultsHeading(const QString& brain)
{
    // The text ends inside an open quote: formatBrainResults adds the query and the closing quote.
    // The heading is also handed over by itself in the tool result, so both uses must get
    // identical words from here.
    return u"Brain Search Results from '"_s + brain + u"' for query: '"_s;
}

QString noResultsHeading(const QString& brain)
{
    return u"No results found in brain '"_s + brain + u"' for query: '"_s;
}

const QString noBrainText
    = u"Error: No brain specified and no active brain found. When in default chat mode, you must specify the brainName parameter. Use the BrainList tool to discover available brains and their safeNames."_s;

// Ties the word the model may send to the two enums used for it: type is what the classifier
// returns, analyzed is what the retrieval request takes.
struct QueryClassName
{
    const char16_t* raw;
    QueryType type;
    AnalyzedQueryType analyzed;
};

// The "unknown" row must stay at index 4, because classNamed and classOf both fall back to that
// index. A new class put before it needs those two changed as well.
const QueryClassName queryClasses[] = {
    { u"factual", QueryType::factual, AnalyzedQueryType::factual },
    { u"comparative", QueryType::comparative, AnalyzedQueryType::comparative },
    { u"exploratory", QueryType::exploratory, AnalyzedQueryType::exploratory },
    { u"synthesis", QueryType::synthesis, AnalyzedQueryType::synthesis },
    { u"unknown", QueryType::unknown, AnalyzedQueryType::unknown },
};

// The comparison is exact, so the caller lower-cases first: "factual" is found, while "Factual"
// would give the "unknown" row.
const QueryClassName& classNamed(const QString& raw)
{
    for (const QueryClassName& known : queryClasses) {
        if (raw == QStringView(known.raw)) {
            return known;
        }
    }
    return queryClasses[4];
}

// Turns the classifier's answer into a table row, so that the request and the artifact get
// matching values from one place.
const QueryClassName& classOf(QueryType type)
{
    for (const QueryClassName& known : queryClasses) {
        if (known.type == type) {
            return known;
        }
    }
    return queryClasses[4];
}

// An absent member and a null both give an empty optional, while [] gives a list that is present
// but empty. One entry that is not text fails the whole list, so ["a.pdf", 3] is an error and not
// a list of one.
Result<std::optional<QStringList>> optionalStringList(const Json& object, const char* key)
{
    const auto found = object.find(key);
    if (found == object.end() || found->is_null()) {
        return std::optional<QStringList>();
    }
    if (!found->is_array()) {
        return AppError(jsonErrorDomain, int(JsonError::WrongType),
            u"The member \""_s + QString::fromUtf8(key) + u"\" is not an array."_s);
    }
    QStringList list;
    for (const Json& entry : *found) {
        if (!entry.is_string()) {
            return AppError(jsonErrorDomain, int(JsonError::WrongType),
                u"An entry of \""_s + QString::fromUtf8(key) + u"\" is not text."_s);
        }
        list << fromStd(entry.get<std::string>());
    }
    return std::optional<QStringList>(list);
}

// The hint to use BrainList is given only when the conversation has no brain of its own.
QString notFoundText(const QString& brain, const ActiveBrain& active)
{
    if (active.isNone()) {
        return u"Error: Brain '"_s + brain
            + u"' not found. Use the BrainList tool to see available brains and their safeNames."_s;
    }
    return u"Error: Brain '"_s + brain + u"' not found."_s;
}

/// The brain the model named (or, naming none, the conversation's). Two brains may share a name: the
/// conversation's own brain is known by its id, so a name it shares with another finds it.
QCoro::Task<Result<std::optional<BrainSnapshot>>> brainNamed(
    std::shared_ptr<BrainToolStore> brains, ActiveBrain active, QString brain)
{
    const QString safeName = BrainItemHub::removeSpecialCharsFromString(brain);
    // Both names go through the same clean-up before they are compared, so a difference in removed
    // characters alone does not hide that the model means the conversation's brain.
    if (active.id && !active.isNone() && BrainItemHub::removeSpecialCharsFromString(active.name) == safeName) {
        auto findingOwn = brains->findBrainById(*active.id);
        Result<std::optional<BrainSnapshot>> own = co_await std::move(findingOwn);
        // An error from the lookup by id is returned as it is. Only a lookup that succeeds and
        // finds nothing goes on to the search by name.
        if (!own.ok() || own->has_value()) {
            co_return own;
        }
    }
    auto finding = brains->findBrain(safeName);
    co_return co_await std::move(finding);
}

/// The brain the model means: the one it named, else the conversation's; empty when neither.
QString namedOrActive(const std::optional<QString>& named, const ActiveBrain& active)
{
    // A name given as empty text still counts as named, so it yields an empty result and the
    // conversation's brain does not step in; the tools then answer with noBrainText.
    return named ? *named : (active.isNone() ? QString() : active.name);
}

/// A count the model asked for, read safely: none or nothing positive means the default.
qint64 chunkCount(const std::optional<qint64>& asked, qint64 fallback)
{
    // With a fallback of 30, an absent count, 0 and -5 all give 30, while 50 stays 50. There is no
    // upper limit here; the search sets that itself.
    return asked && *asked > 0 ? *asked : fallback;
}

// "/docs/a.pdf" gives "a.pdf", and a source that is empty or ends in a slash gives "unknown". The
// search uses this just to count files for the log, where two files of the same name in different
// folders count as one.
QString fileNameOf(const QString& source)
{
    const QString name = source.section(u'/', -1);
    return name.isEmpty() ? u"unknown"_s : name;
}

} // namespace brain_search_detail

using namespace brain_search_detail;

// ---------------------------------------------------------------------------------------------
// BrainSearch

QString BrainSearchInput::schema()
{
    // The model writes its input from this text, so a key renamed here must be renamed in decode
    // too, or its value is silently ignored.
    return u"{\n"
           u"    \"query\": \"The user's search query in natural language. Pass the query as-is - the search engine "
           u"handles synonyms, related terms, and query expansion automatically.\",\n"
           u"    \"brainName\": \"Name of the brain to search - use the 'safeName' from BrainList tool results "
           u"(string, required when in default chat - uses active brain if not specified and not in default chat)\",\n"
           u"    \"maxContexts\": \"Maximum number of chunks to fetch (number, optional - default: 30). Range: 5-120. "
           u"More chunks for comprehensive queries, fewer for specific lookups.\",\n"
           u"    \"queryType\": \"Optional precomputed query classification: factual, comparative, exploratory, "
           u"synthesis, or unknown (string, optional)\"\n"
           u"}\n"
           u"\n"
           u"Query Guidelines:\n"
           u"- Pass the user's query naturally - DO NOT manually expand or create variations\n"
           u"- The search engine automatically handles synonyms, related terms, and keyword extraction\n"
           u"- One BrainSearch call is usually sufficient - avoid redundant searches\n"
           u"- When in default chat mode, MUST specify brainName using exact 'safeName' from BrainList results\n"
           u"- You can't query \"default\" as brainName, it's reserved for default chat mode."_s;
}

// Only the query is required. An optional key of the wrong type fails the input rather than being
// dropped, and similarityThreshold and filterFiles are read as well although the schema text does
// not offer them.
Result<BrainSearchInput> BrainSearchInput::decode(const Json& object)
{
    auto query = requiredString(object, u"query"_s);
    if (!query.ok()) {
        return query.error();
    }
    BrainSearchInput input;
    input.query = *query;
    auto brainName = optionalString(object, u"brainName"_s);
    auto maxContexts = optionalInteger(object, u"maxContexts"_s);
    auto threshold = optionalDouble(object, u"similarityThreshold"_s);
    auto filterFiles = optionalStringList(object, "filterFiles");
    auto queryType = optionalString(object, u"queryType"_s);
    if (!brainName.ok()) {
        return brainName.error();
    }
    if (!maxContexts.ok()) {
        return maxContexts.error();
    }
    if (!threshold.ok()) {
        return threshold.error();
    }
    if (!filterFiles.ok()) {
        return filterFiles.error();
    }
    if (!queryType.ok()) {
        return queryType.error();
    }
    input.brainName = *brainName;
    input.maxContexts = *maxContexts;
    input.similarityThreshold = *threshold;
    input.filterFiles = *filterFiles;
    input.queryType = *queryType;
    return input;
}

ReActBrainSearchTool::ReActBrainSearchTool(
    BrainToolServices services, std::optional<ModelPreference> activeChatModelPref)
    : m_services(std::move(services))
    , m_activeChatModelPref(std::move(activeChatModelPref))
{
    // The rest of the tool dereferences the table without a check, so one must exist from here on.
    // A table given by the caller is kept, because names handed out by one tool can be resolved by
    // another only through the same table.
    if (!m_services.fileNames) {
        m_services.fileNames = std::make_shared<ModelFileNames>();
    }
}

QString ReActBrainSearchTool::name() const
{
    return u"BrainSearch"_s;
}

QString ReActBrainSearchTool::description() const
{
    return u"Searches a specific Corvane Brain knowledge base using intelligent full-text search with automatic query expansion. Pass the user's query naturally - the search engine automatically handles synonyms, related terms, entity extraction, and keyword variations. One search call is usually sufficient. If user asks about specific files, use this to find file paths, then call BrainFileReader to read complete content. For generic requests like 'what's in this brain', use CoreDataQuery to discover files first. When in default chat mode, you must first use BrainList tool to discover available brains and then use the 'safeName' value for the brainName parameter. You can't query 'default' as brainName, it's reserved for default chat mode."_s;
}

// The conversation's model counts only when provider and model are both filled in; half a
// preference falls through to the default. Without a default function the result is an empty
// preference.
ModelPreference ReActBrainSearchTool::resolvedChatModelPreference() const
{
    if (m_activeChatModelPref && !m_activeChatModelPref->provider.isEmpty()
        && !m_activeChatModelPref->model.isEmpty()) {
        return *m_activeChatModelPref;
    }
    return m_services.defaultChatModel ? m_services.defaultChatModel() : ModelPreference {};
}

// Drops weak chunks in two passes and keeps the order of the rest. With a relative threshold of
// 0.5 and scores 0.8, 0.35, 0.25 and 0.9, the first pass drops 0.25, the reference is then 0.8 and
// the threshold 0.4, so 0.35 goes too and 0.8 and 0.9 remain.
DocumentList ReActBrainSearchTool::applyRelevanceCutoffs(const DocumentList& results, double relativeThreshold)
{
    DocumentList absolute;
    for (const Document& document : results) {
        // This bound is strict, unlike the relative one: a chunk scoring exactly 0.3f is dropped.
        if (document.absoluteScore > 0.3f) {
            absolute << document;
        }
    }
    // The next step takes the first element, which an empty list does not have.
    if (absolute.isEmpty()) {
        return absolute;
    }
    // The first chunk is the reference, not the best one: the search's own order leads.
    const float reference = absolute.first().absoluteScore;
    // In the scores' own precision, so that a chunk at exactly the threshold stays.
    const float threshold = float(relativeThreshold) * reference;
    DocumentList kept;
    for (const Document& document : absolute) {
        if (document.absoluteScore >= threshold) {
            kept << document;
        }
    }
    if (kept.size() < absolute.size()) {
        print(u"Filtered out "_s + QString::number(absolute.size() - kept.size()) + u" low-relevance results (below "_s
            + QString::number(int(relativeThreshold * 100)) + u"% of top score "_s
            + QString::number(double(reference), 'f', 2) + u")"_s);
    }
    return kept;
}

// Builds the model's text: the heading with the query, one numbered entry for each chunk in the
// order given, and at the end, when one file stands out, a hint that the file reader could fetch
// it whole. Names are taken from the table so that no path is printed on the source lines.
QString ReActBrainSearchTool::formatBrainResults(
    const DocumentList& results, const QString& query, const QString& brainName, ModelFileNames& names)
{
    QString out = resultsHeading(brainName) + query + u"'\n\n"_s;
    QHash<QString, int> strongCounts;
    QStringList veryStrongSources;
    for (const Document& document : results) {
        const QString& source = document.content.metadata.source;
        // Scores are gathered per source in two grades. A chunk of 0.85 counts in both, one of
        // 0.65 only among the strong ones.
        if (document.absoluteScore >= 0.6f) {
            ++strongCounts[source];
        }
        if (document.absoluteScore >= 0.8f && !veryStrongSources.contains(source)) {
            veryStrongSources << source;
        }
    }
    int number = 0;
    for (const Document& document : results) {
        out += u"Result "_s + QString::number(++number) + u" (Relevance: "_s
            + QString::number(double(document.absoluteScore), 'f', 2) + u"):\n"_s;
        const QString context = document.content.metadata.context.value_or(QString());
        if (!context.isEmpty()) {
            out += u"Title: "_s + context + u"\n"_s;
        }
        out += u"Source: "_s + names.nameOf(document.content.metadata.source) + u"\n"_s;
        out += u"Content: "_s + document.content.page_content + u"\n\n"_s;
    }
    QString bestSource;
    int bestCount = 0;
    for (auto it = strongCounts.constBegin(); it != strongCounts.constEnd(); ++it) {
        if (it.value() > bestCount) {
            bestCount = it.value();
            bestSource = it.key();
        }
    }
    // The hint needs two strong chunks from the leading source and at least one of them very
    // strong: scores of 0.85 and 0.65 from one file bring it, two of 0.65 do not.
    if (bestCount >= 2 && veryStrongSources.contains(bestSource)) {
        out += u"\n📌 Note: Found "_s + QString::number(bestCount) + u" high-relevance chunks (similarity >0.6) from '"_s
            + names.nameOf(bestSource)
            + u"'. If only user is asking for a comprehensive summary, consider using BrainFileReader to get the complete file content, else just use BrainSearch results.\n"_s;
    }
    return out;
}

// Runs the search in a fixed order: settle the brain, report the status, find the brain's record,
// classify the query if needed, fill the request, retrieve, cut and format. The record must come
// before the classification, which uses its safe name and id for the redaction scope.
QCoro::Task<Result<ReActToolResult>> ReActBrainSearchTool::execute(BrainSearchInput input, StatusSink* status)
{
    const QString brain = namedOrActive(input.brainName, m_services.activeBrain);
    const QString askedClass = input.queryType.value_or(QString()).toLower();
    // classNamed gives the "unknown" row both for the word itself and for anything unrecognised,
    // so this separate test is needed to tell them apart. A model that sends "unknown" has
    // answered and no classifier runs; a missing or misspelt class leaves the choice to the
    // classifier.
    const bool knownClass = std::any_of(std::begin(queryClasses), std::end(queryClasses),
        [&](const QueryClassName& known) { return askedClass == QStringView(known.raw); });
    const QueryClassName* queryClass = &classNamed(askedClass);
    // Reached when the model names no brain and the conversation has none, or when the name sent
    // is empty text.
    if (brain.isEmpty()) {
        co_return ReActToolResult { noBrainText, std::nullopt };
    }
    {
        const QString statusText
            = toolStatusText(update::CurrentAction { std::nullopt, 0, 0, u"Searching brain '"_s + brain + u"'"_s });
        auto reporting = sendToolStatus(status, statusText);
        co_await std::move(reporting);
    }
    const QString safeName = BrainItemHub::removeSpecialCharsFromString(brain);
    if (!m_services.brains) {
        co_return ReActToolResult { u"Error searching brain: The brain store is not available."_s, std::nullopt };
    }
    auto finding = brainNamed(m_services.brains, m_services.activeBrain, brain);
    Result<std::optional<BrainSnapshot>> found = co_await std::move(finding);
    if (!found.ok()) {
        co_return ReActToolResult { u"Error searching brain: "_s + found.error().message(), std::nullopt };
    }
    if (!found->has_value()) {
        co_return ReActToolResult { notFoundText(brain, m_services.activeBrain), std::nullopt };
    }
    const BrainSnapshot& record = **found;
    // Without a classify function the query keeps the "unknown" row chosen above.
    if (!knownClass && m_services.classify) {
        // The question is about this brain: it leaves under the brain's own redaction, found by its id.
        auto classifying = m_services.classify(input.query, resolvedChatModelPreference(),
            redactionScopeOf(record.safeName.value_or(safeName), record.brainId), m_services.redactionContextId);
        const QueryType classified = co_await std::move(classifying);
        queryClass = &classOf(classified);
    }
    RetrievalRequest request = brainSearchRequest(record, safeName, input.query);
    const bool keywordOnly = modelPreference::isBM25Only(request.modelPreference);
    const qint64 maxContexts = chunkCount(input.maxContexts, 30);
    // A filter may be a name the model was told or a path. What the table cannot resolve is passed
    // on exactly as the model wrote it.
    for (const QString& file : input.filterFiles.value_or(QStringList())) {
        request.filterFilePaths << m_services.fileNames->resolve(cleanToolPath(file)).value_or(file);
    }
    request.useBM25 = true;
    request.allowedTokens = 0;
    request.chatModelPref = resolvedChatModelPreference();
    request.queryType = queryClass->analyzed;
    request.redactionContextId = m_services.redactionContextId;
    if (keywordOnly) {
        print(u"🔍 Using BM25-only search for brain"_s);
        // The minimum is taken in 64 bits before the cast, so a request for 5000000000 becomes
        // 10000 and does not overflow an int.
        request.top_k = int(std::min<qint64>(maxContexts, 10000));
    } else {
        print(u"🔍 Using hybrid vector+BM25 search for brain"_s);
        // The vector search never asks for more than a hundred neighbours.
        request.top_k = int(std::min<qint64>(maxContexts, 100));
        // The model's similarityThreshold has an effect only on this branch; a keyword-only search
        // does not read it.
        request.distanceThreshold = float(input.similarityThreshold.value_or(5.0));
    }
    DocumentList raw;
    // With no retrieve function or no index folder the list stays empty, and the model is told
    // that nothing was found.
    if (m_services.retrieve && !request.folder.isEmpty()) {
        auto retrieving = m_services.retrieve(request);
        raw = co_await std::move(retrieving);
    }
    // Keyword-only results skip both score cutoffs, so weak matches reach the model there; in a
    // hybrid search a list whose scores are all 0.3 or lower ends as no results.
    const DocumentList answer = keywordOnly ? raw : applyRelevanceCutoffs(raw);
    if (answer.isEmpty()) {
        co_return ReActToolResult { noResultsHeading(brain) + input.query + u"'"_s, std::nullopt,
            { noResultsHeading(brain) } };
    }
    QSet<QString> files;
    qsizetype characters = 0;
    for (const Document& document : answer) {
        files.insert(fileNameOf(document.content.metadata.source));
        characters += document.content.page_content.size();
    }
    // Counts only: the question, the file names and the chunks are the user's own.
    print(u"📊 [BrainSearch] Results: "_s + QString::number(answer.size()) + u" chunks from "_s
        + QString::number(files.size()) + u" files (filtered from "_s + QString::number(raw.size()) + u" raw)"_s);
    // Four characters to a token is a rough estimate for the log alone: 2000 characters are shown
    // as about 500 tokens.
    print(u"📊 [BrainSearch] Context size: "_s + QString::number(characters) + u" chars (~"_s
        + QString::number(characters / 4) + u" tokens)"_s);
    print(u"📊 [BrainSearch] queryType: "_s + QString::fromUtf16(queryClass->raw));
    QVariantMap artifacts;
    // The artifact is held to the number of chunks asked for, or 30 by default, while the text
    // below is made from the whole answer.
    artifacts.insert(brainContextArtifact, QVariant::fromValue(answer.mid(0, maxContexts)));
    artifacts.insert(u"queryType"_s, QString::fromUtf16(queryClass->raw));
    co_return ReActToolResult { formatBrainResults(answer, input.query, brain, *m_services.fileNames), artifacts,
        { resultsHeading(brain) } };
}

// ---------------------------------------------------------------------------------------------
// BrainFileReader

QString BrainFileReaderInput::schema()
{
    // The limit of three files told to the model here is enforced in execute, so the two have to
    // change together.
    return u"{\n"
           u"    \"brainName\": \"Name of the brain - use the 'safeName' from BrainList tool results (string, required "
           u"when in default chat - uses active brain if not specified and not in default chat)\",\n"
           u"    \"filePaths\": \"Array of file paths to read from the brain, should use the absolute paths of the "
           u"files from previous BrainSearch results (array of strings, MAXIMUM 3 files)\",\n"
           u"    \"maxContexts\": \"Maximum number of contexts per file (optional, default: 30)\"\n"
           u"}\n"
           u"Example: {\"brainName\": \"PersonalNotes\", \"filePaths\": [\"/path/to/file1.pdf\", "
           u"\"/path/to/file2.txt\"], \"maxContexts\": 50}\n"
           u"\n"
           u"CRITICAL LIMIT:\n"
           u"- filePaths array MUST contain 3 or fewer file paths\n"
           u"- If you have more than 3 files, do NOT split into subsets and call this tool multiple times\n"
           u"- Instead, use BrainSearch with focused topic queries to get information across all files\n"
           u"\n"
           u"IMPORTANT:\n"
           u"- When in default chat mode, you MUST specify brainName using the exact 'safeName' from BrainList "
           u"results\n"
           u"- Only use file paths from previous BrainSearch results, do NOT guess file paths"_s;
}

// Being an object is checked first, so that input of another kind gets its own error and is not
// reported as lacking filePaths.
Result<BrainFileReaderInput> BrainFileReaderInput::decode(const Json& object)
{
    if (!object.is_object()) {
        return AppError(jsonErrorDomain, int(JsonError::NotAnObject), u"The input is not an object."_s);
    }
    auto paths = optionalStringList(object, "filePaths");
    if (!paths.ok()) {
        return paths.error();
    }
    // Both an absent filePaths and a null one end here as missing. An empty array passes, and
    // execute answers it with advice to search first.
    if (!paths->has_value()) {
        return AppError(jsonErrorDomain, int(JsonError::Missing), u"The member \"filePaths\" is missing."_s);
    }
    auto brainName = optionalString(object, u"brainName"_s);
    if (!brainName.ok()) {
        return brainName.error();
    }
    auto maxContexts = optionalInteger(object, u"maxContexts"_s);
    if (!maxContexts.ok()) {
        return maxContexts.error();
    }
    return BrainFileReaderInput { *brainName, **paths, *maxContexts };
}

ReActBrainFileReaderTool::ReActBrainFileReaderTool(BrainToolServices services)
    : m_services(std::move(services))
{
    // As in the search tool, the table must exist before execute uses it. A fresh one knows no
    // names handed out elsewhere, so paths or bare names in the index are then what the model can
    // use.
    if (!m_services.fileNames) {
        m_services.fileNames = std::make_shared<ModelFileNames>();
    }
}

QString ReActBrainFileReaderTool::name() const
{
    return u"BrainFileReader"_s;
}

QString ReActBrainFileReaderTool::description() const
{
    return u"Reads complete files from a brain's indexed content. LIMIT: Maximum 3 files per call. CRITICAL: Use ONLY when user EXPLICITLY requests full file content, such as 'summarize this file', 'read the complete document', or 'give me the full content of X'. DO NOT use for general queries like 'what cases do we have' or 'find information about Y' - BrainSearch chunks already contain sufficient information to answer these. If BrainSearch returned relevant results, answer directly without calling BrainFileReader unless user specifically asked for complete file content. When in default chat mode, specify brainName using 'safeName' from BrainList results."_s;
}

// Reads the chunks of the named files in one background load, then goes through them file by file,
// adding text and reporting progress until the chunk budget is spent. The cheap checks on brain
// and file count come first, so that a refused call reports no status and touches no store.
QCoro::Task<Result<ReActToolResult>> ReActBrainFileReaderTool::execute(BrainFileReaderInput input, StatusSink* status)
{
    const QString brain = namedOrActive(input.brainName, m_services.activeBrain);
    if (brain.isEmpty()) {
        co_return ReActToolResult { noBrainText, std::nullopt };
    }
    if (input.filePaths.isEmpty()) {
        co_return ReActToolResult { u"Error: No file paths specified. Use BrainSearch first to find relevant files."_s,
            std::nullopt };
    }
    const int total = int(input.filePaths.size());
    // The count is taken before duplicates are removed, so four mentions of one file are refused
    // as well.
    if (total >= 4) {
        co_return ReActToolResult { u"Error: Cannot read "_s + QString::number(total)
                + u" files - exceeds 3 file limit due to token constraints. DO NOT split into subsets and retry with BrainFileReader again. Instead, you MUST:\n1. Use BrainSearch with focused topic queries to get relevant information across all files (recommended)\n2. OR inform user you can only summarize 3 files at a time and ask them to specify which 3 files they want\n\nDo not attempt to read files in batches as this will fail repeatedly."_s,
            std::nullopt };
    }
    // The model names each file by the name it was told, or by its path; the chunk store knows
    // only paths, and the model only ever reads names back.
    QStringList paths;
    QHash<QString, QString> shownNames;
    for (const QString& asked : std::as_const(input.filePaths)) {
        const QString clean = cleanToolPath(asked);
        // An entry the table does not know is used in its cleaned form, which may be a path or a
        // bare name from an earlier turn; the load below deals with the latter.
        const QString path = m_services.fileNames->resolve(clean).value_or(clean);
        // A file asked for both by name and by path resolves to one path and is read once, under
        // the label of its first mention.
        if (!paths.contains(path)) {
            paths << path;
            // When the entry was already the path, or did not resolve, the label comes from the
            // table; otherwise the model used a name and sees that same name again. "report.pdf"
            // resolving to "/docs/report.pdf" is therefore shown as "report.pdf".
            shownNames.insert(path, path == clean ? m_services.fileNames->nameOf(path) : clean);
        }
    }
    {
        const QString statusText = toolStatusText(update::CurrentAction {
            shownNames.value(paths.first()), 1, total, u"Reading "_s + QString::number(total) + u" file(s)"_s });
        auto reporting = sendToolStatus(status, statusText);
        co_await std::move(reporting);
    }
    if (!m_services.brains) {
        co_return ReActToolResult { u"Error reading brain files: The brain store is not available."_s, std::nullopt };
    }
    auto finding = brainNamed(m_services.brains, m_services.activeBrain, brain);
    Result<std::optional<BrainSnapshot>> found = co_await std::move(finding);
    if (!found.ok() || !found->has_value()) {
        co_return ReActToolResult { notFoundText(brain, m_services.activeBrain), std::nullopt };
    }
    // The budget counts chunks, not characters, and is shared by all files of the call rather than
    // applied to each.
    const qint64 budget = input.maxContexts.value_or(1500);
    const QString indexPath = QDir((*found)->indexFolder).filePath(DocumentManager::fileName);
    // A brain's chunk store can be tens of megabytes: it is read off the GUI thread.
    // A bare name the model read in an earlier turn is no name of this run: it stands for the
    // brain's one file of that name, and for nothing when the brain holds several.
    auto loading = offload([indexPath, paths] {
        // The store is opened inside the task and the path and list are captured by value, so the
        // worker thread touches nothing that belongs to the coroutine.
        const DocumentManager store(indexPath);
        QMap<QString, DocumentList> found = store.getDocuments(paths);
        for (const QString& path : paths) {
            // An entry with a slash is a full path and gets no second try, and neither does one
            // whose chunks were found. The costly reading of all documents is thus left to bare
            // names that matched nothing.
            if (path.contains(u'/') || !found.value(path).isEmpty()) {
                continue;
            }
            QStringList named;
            const QMap<QString, DocumentList> all = store.getAllDocuments();
            for (auto it = all.constBegin(); it != all.constEnd(); ++it) {
                if (toolPathFileName(it.key()) == path) {
                    named << it.key();
                }
            }
            if (named.size() == 1) {
                // The chunks are stored under the bare name and not the real path, because the
                // loop that builds the answer looks them up by the entries of paths.
                found.insert(path, store.getDocuments(named).value(named.first()));
            }
        }
        return found;
    });
    const QMap<QString, DocumentList> chunks = co_await loading;

    QString text = u"Brain File Reader Results:\n\n"_s;
    qint64 running = 0;
    int fileNumber = 0;
    DocumentList returned;
    // The order the model gave, so that the answer reads the files in the order asked for.
    for (const QString& path : paths) {
        // Once the budget is spent the remaining files are left out entirely, without a heading or
        // a status.
        if (running >= budget) {
            break;
        }
        ++fileNumber;
        const QString fileName = shownNames.value(path);
        {
            const QString statusText
                = toolStatusText(update::CurrentAction { fileName, fileNumber, total, u"Reviewing "_s + fileName });
            auto reporting = sendToolStatus(status, statusText);
            co_await std::move(reporting);
        }
        text += u"Content from "_s + fileName + u":\n\n"_s;
        // A path the index does not hold gives an empty list, so its heading appears with no
        // content beneath it.
        const DocumentList fileChunks = chunks.value(path);
        qint64 taken = 0;
        bool tookAll = true;
        for (const Document& chunk : fileChunks) {
            // With a budget of 30, a first file of 20 chunks sets running to 20. A second of 15
            // adds 10, and its eleventh chunk stops the loop with running set to 30, so a third
            // file is not started.
            if (running + taken >= budget) {
                running = budget;
                tookAll = false;
                break;
            }
            text += chunk.content.page_content + u"\n"_s;
            returned << chunk;
            ++taken;
        }
        // A file that was cut short has already set running to the full budget; adding its chunks
        // again would count them twice.
        if (tookAll) {
            running += taken;
        }
        text += u"\n"_s;
        {
            const QString statusText = toolStatusText(update::FileReadComplete { fileName, true });
            auto reporting = sendToolStatus(status, statusText);
            co_await std::move(reporting);
        }
    }
    print(u"BrainFileReader artifacts: "_s + QString::number(returned.size()) + u" documents collected"_s);
    QVariantMap artifacts;
    // With no chunks the artifact key is left out, so a reader of the map finds no entry rather
    // than an empty list.
    if (!returned.isEmpty()) {
        artifacts.insert(brainContextArtifact, QVariant::fromValue(returned));
    }
    co_return ReActToolResult { text, artifacts };
}

} // namespace corvane::agent
