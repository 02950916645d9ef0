#include "index/segments/RetrievalPatternDetector.h"

#include "foundation/DebugLog.h"

namespace corvane {

RetrievalPatternDetector::RetrievalPatternDetector(
    std::shared_ptr<ChatCompleter> completer, ModelPreference modelPreference, std::chrono::milliseconds timeout)
    : modelPreference(std::move(modelPreference))
    , m_completer(std::move(completer))
    , m_timeout(timeout)
{ }

QString RetrievalPatternDetector::buildPrompt(const QString& query)
{
    return QStringLiteral(
               "Our chunks in storage are small, around ~100 words each. Only factual queries can be answered "
               "with a single chunk.\nAnalyze this user query and determine which retrieval pattern it "
               "requires:\n\nQuery: \"")
        + query
        + QStringLiteral("\"\n\nSelect one of:\n1. MULTIPLE_SOURCES: Information needs to be gathered from different "
                         "documents\n2. CONTINUOUS_CHUNKS: Answer requires sequential chunks from the same "
                         "document\n3. SINGLE_CHUNK: Answer can likely be found in a single chunk\n\nAnswer only "
                         "with the pattern name, nothing else.");
}

RetrievalPatternDetector::RetrievalPattern RetrievalPatternDetector::classify(const QString& answer)
{
    if (answer.contains(u"MULTIPLE_SOURCES")) {
        return RetrievalPattern::multipleSources;
    }
    if (answer.contains(u"CONTINUOUS_CHUNKS")) {
        return RetrievalPattern::continuousChunks;
    }
    return RetrievalPattern::singleChunk;
}

QString RetrievalPatternDetector::patternName(RetrievalPattern pattern)
{
    switch (pattern) {
    case RetrievalPattern::multipleSources:
        return QStringLiteral("multipleSources");
    case RetrievalPattern::continuousChunks:
        return QStringLiteral("continuousChunks");
    case RetrievalPattern::singleChunk:
        break;
    }
    return QStringLiteral("singleChunk");
}

QCoro::Task<RetrievalPatternDetector::RetrievalPattern> RetrievalPatternDetector::detectPatternWithLLM(
    QString query, DocumentList documents, std::optional<QString> brainName, std::optional<QString> conversation)
{
    Q_UNUSED(documents);
    if (!m_completer) {
        co_return RetrievalPattern::singleChunk;
    }
    CompletionRequest request;
    request.model = modelPreference;
    request.systemPrompt
        = QStringLiteral("You are a helpful assistant that analyzes user queries and determines the most "
                         "appropriate retrieval pattern for the query, for a RAG tool");
    request.temperature = 0;
    request.prompt = buildPrompt(query);
    request.redactionBrainId = std::move(brainName);
    request.redactionContextId = std::move(conversation);
    try {
        auto completing = completeWithin(m_completer, std::move(request), m_timeout);
        const QString answer = co_await completing;
        const RetrievalPattern pattern = classify(answer);
        print(QStringLiteral("RAG Pattern in FN: ") + patternName(pattern));
        co_return pattern;
    } catch (const std::exception& error) {
        print(QStringLiteral("Error detecting RAG pattern: ") + QString::fromUtf8(error.what()));
    }
    co_return RetrievalPattern::singleChunk;
}

} // namespace corvane
