#pragma once

#include "foundation/Result.h"
#include "index/document/Document.h"
#include "ml/BGERerankerTokenizer.h"

#include <QCoro/QCoroTask>

#include <functional>
#include <memory>
#include <optional>

namespace corvane {

class EmbeddingPredictor;
class ModelRunner;
class OfflineModelCatalogue;

/// Judges how well retrieved chunks answer a question with an on-device cross-encoder over the
/// model-runner layer, and turns the judged chunks into runs of relevant neighbours. The model and
/// its tokenizer are loaded once per process and shared by every engine made afterwards; without
/// a model runtime no engine is made.
class ReRankEngine : public std::enable_shared_from_this<ReRankEngine>
{
public:
    struct Options
    {
        QString modelPath;
        QString vocabularyPath;
        QString outputKey = QStringLiteral("var_1769");
    };
    using RunnerSource = std::function<std::shared_ptr<ModelRunner>()>;

    struct Segments
    {
        /// Position of the first chunk and one past the last, per segment, in the order chosen.
        QList<std::pair<qint64, qint64>> bestSegments;
        QList<float> scores;
    };

    /// Pairs sent to the model in one prediction.
    static constexpr int batchSize = 10;
    static constexpr int sequenceLength = 256;

    /// The reranker's settings as this computer has them: the ranking model of the on-device
    /// catalogue once its download is here (fetched whole and checked against its published
    /// SHA-256), its GGUF file carrying the vocabulary too; none before.
    static std::optional<Options> downloadedModel(const OfflineModelCatalogue& catalogue);

    /// Fails, and leaves the shared model as it was, when no runtime is installed or the model or
    /// its vocabulary cannot be loaded.
    static Result<std::shared_ptr<ReRankEngine>> create(const Options& options, const RunnerSource& runners);
    /// Forgets the shared model; engines already made keep theirs.
    static void unloadModel();

    /// The documents the model scored, best first, each with its `relevanceScore`; a document of a
    /// failed batch or without an output is left out. `maxDocs` does not cut the result.
    QCoro::Task<DocumentList> reRank(QString query, DocumentList documents, int maxDocs = 10);
    /// The blocking work behind `reRank`.
    DocumentList scoreDocuments(const QString& query, const DocumentList& documents) const;

    /// Blends the vector score (smaller is better) and the cross-encoder score (larger is better)
    /// into `absoluteScore`, best first.
    static DocumentList combineScores(DocumentList documents, double threshold = 0.2);
    /// The best runs of consecutive chunks by `absoluteScore`, none overlapping, together at most
    /// `overallMaxLength` chunks long.
    static Segments getBestSegments(const DocumentList& docs, int maxLength, int overallMaxLength, float minimumValue);

    struct Shared;

private:
    ReRankEngine(std::shared_ptr<Shared> shared, QString outputKey);

    std::shared_ptr<Shared> m_shared;
    QString m_outputKey;
};

} // namespace corvane
