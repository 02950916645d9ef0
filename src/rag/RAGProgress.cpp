#include "rag/RAGProgress.h"

namespace corvane {

RAGDocumentPreview RAGDocumentPreview::from(const Document& document)
{
    RAGDocumentPreview preview;
    preview.id = document.id;
    preview.fileName = document.source();
    preview.score = document.relevanceScore;
    QString text = document.text().left(100);
    // A cut between the halves of a surrogate pair would leave invalid text in the panel.
    if (!text.isEmpty() && text.back().isHighSurrogate()) {
        text.chop(1);
    }
    preview.preview = text;
    return preview;
}

QList<RAGDocumentPreview> previewsOf(const DocumentList& documents, qsizetype limit)
{
    QList<RAGDocumentPreview> previews;
    for (qsizetype i = 0; i < documents.size() && i < limit; ++i) {
        previews.append(RAGDocumentPreview::from(documents[i]));
    }
    return previews;
}

RAGStepDetails RAGStepDetails::queryClassification(QString queryType, int targetChunks)
{
    RAGStepDetails details;
    details.queryType = std::move(queryType);
    details.targetChunks = targetChunks;
    return details;
}

RAGStepDetails RAGStepDetails::queryExpansion(QString original, QStringList expanded)
{
    RAGStepDetails details;
    details.originalQuery = std::move(original);
    details.expandedQueries = std::move(expanded);
    return details;
}

RAGStepDetails RAGStepDetails::hybridSearch(
    int totalChunks, int queriesUsed, std::optional<QList<RAGDocumentPreview>> documents)
{
    RAGStepDetails details;
    details.totalChunks = totalChunks;
    details.searchQueriesUsed = queriesUsed;
    details.documentsFound = std::move(documents);
    return details;
}

RAGStepDetails RAGStepDetails::deduplication(int beforeCount, int afterCount)
{
    Q_UNUSED(beforeCount);
    RAGStepDetails details;
    details.totalChunks = afterCount;
    return details;
}

RAGStepDetails RAGStepDetails::reranking(
    QList<RAGDocumentPreview> before, QList<RAGDocumentPreview> after, QString model)
{
    RAGStepDetails details;
    details.beforeRanking = std::move(before);
    details.afterRanking = std::move(after);
    details.rerankModel = std::move(model);
    return details;
}

RAGStepDetails RAGStepDetails::finalSelection(int chunkCount, std::optional<double> duration)
{
    RAGStepDetails details;
    details.finalChunkCount = chunkCount;
    details.totalDuration = duration;
    return details;
}

} // namespace corvane
