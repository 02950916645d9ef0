/*
 * Scores documents against a query with a cross-encoder and picks runs of good neighbouring chunks
 * from the result. `create` loads the model, tokenizer and predictor into one process-wide cache
 * guarded by a mutex, and the engines hold that bundle by shared pointer. `reRank` moves
 * `scoreDocuments` off the calling coroutine; there the query is paired with each document,
 * predicted in batches and sorted by raw score. `combineScores` then needs the `relevanceScore`
 * written by that step, and `getBestSegments` needs the `absoluteScore` written by
 * `combineScores`. These last two are static and touch neither the model nor the cache.
 */
#include "ml/ReRankEngine.h"

#include "ai/offline/LocalChatEngine.h"
#include "ai/offline/OfflineModelCatalogue.h"
#include "foundation/DebugLog.h"
#include "foundation/Tasks.h"
#include "ml/LocalEmbeddingEngine.h"

#include <QElapsedTimer>
#include <QHash>

#include <algorithm>
#include <mutex>

namespace corvane {

// The bundle that the cache and the engines own together; it lives until the last of them lets go.
// The predictor is built on the same runner as `model`.
struct ReRankEngine::Shared
{
    std::shared_ptr<ModelRunner> model;
    std::shared_ptr<BGERerankerTokenizer> tokenizer;
    /// Every prediction on the shared model goes through here, one batch at a time: the runner
    /// promises nothing about calls made at the same time, and each batch holds its ten inputs of
    /// 256 tokens in memory while it waits.
    std::shared_ptr<EmbeddingPredictor> predictor;
};

namespace rerank_detail {

const QString domain = QStringLiteral("ReRankEngine");

AppError rerankFailure(const QString& message)
{
    return AppError(domain, 1, message);
}

// Holds at most one loaded bundle. `shared` is read and written only with `mutex` held; null means
// that nothing is loaded.
struct Cache
{
    std::mutex mutex;
    std::shared_ptr<ReRankEngine::Shared> shared;
};

Cache& cache()
{
    // A function-local static is built on first use, and the language makes that safe when several
    // threads get here at once.
    static Cache instance;
    return instance;
}

QString seconds(const QElapsedTimer& timer)
{
    return QString::asprintf("%.2f", double(timer.nsecsElapsed()) / 1e9);
}

// Builds the bundle in steps and returns at the first failure, so a caller gets either a complete
// bundle or an error. It leaves the cache alone; `create` stores the result.
Result<std::shared_ptr<ReRankEngine::Shared>> loadShared(
    const ReRankEngine::Options& options, const ReRankEngine::RunnerSource& runners)
{
    // Calling an empty `std::function` would throw, so an unset source is treated like one that
    // returns no runner.
    std::shared_ptr<ModelRunner> runner = runners ? runners() : nullptr;
    if (!runner) {
        return rerankFailure(QStringLiteral("On-device reranking is unavailable: no model runtime is installed."));
    }
    Result<QString> compiled = runner->compileModel(options.modelPath);
    if (!compiled) {
        return compiled.error();
    }
    if (Result<void> loaded = runner->load(*compiled); !loaded) {
        return loaded.error();
    }
    Result<std::shared_ptr<BGERerankerTokenizer>> tokenizer = BGERerankerTokenizer::create(options.vocabularyPath);
    if (!tokenizer) {
        // The model is already loaded at this point, so it is released before the tokenizer's
        // error goes back.
        runner->unload();
        return tokenizer.error();
    }
    auto shared = std::make_shared<ReRankEngine::Shared>();
    shared->model = runner;
    shared->tokenizer = *tokenizer;
    shared->predictor = std::make_shared<EmbeddingPredictor>(runner);
    return shared;
}

// Turns one tokenized pair into the model's two named inputs. Each is an int32 array of shape 1 by
// token count, so a pair of 256 tokens gives two 1 x 256 arrays.
Result<FeatureProvider> pairProvider(const BGERerankerTokenizer::Pair& pair)
{
    FeatureProvider provider;
    for (const auto& [name, values] : { std::pair { QStringLiteral("input_ids"), &pair.inputIds },
             std::pair { QStringLiteral("attention_mask"), &pair.attentionMask } }) {
        Result<MultiArray> array = MultiArray::create({ 1, qint64(values->size()) }, MultiArrayDataType::int32);
        if (!array) {
            return array.error();
        }
        for (qint64 j = 0; j < qint64(values->size()); ++j) {
            array->set({ 0, j }, double((*values)[std::size_t(j)]));
        }
        provider.add(name, FeatureValue::ofMultiArray(std::move(array).value()));
    }
    return provider;
}

using ScorePair = std::pair<QString, double>;

QString describePairs(const std::vector<ScorePair>& pairs)
{
    QStringList parts;
    for (const auto& [id, score] : pairs) {
        parts << QStringLiteral("(id: \"%1\", score: %2)").arg(id).arg(score);
    }
    return QLatin1Char('[') + parts.join(QStringLiteral(", ")) + QLatin1Char(']');
}

} // namespace rerank_detail

using namespace rerank_detail;

// Takes the first reranker in catalogue order that is downloaded. One file serves as both model
// and vocabulary, hence the same path twice; `outputKey` keeps its default.
std::optional<ReRankEngine::Options> ReRankEngine::downloadedModel(const OfflineModelCatalogue& catalogue)
{
    for (const OfflineModel& model : catalogue.models(OfflineModelType::reranker)) {
        // A file is only ever at its place once the pinned download checked it.
        if (model.hasDownload() && catalogue.isDownloaded(model)) {
            const QString path = catalogue.localModelPath(model);
            return Options { path, path };
        }
    }
    return std::nullopt;
}

Result<std::shared_ptr<ReRankEngine>> ReRankEngine::create(const Options& options, const RunnerSource& runners)
{
    Cache& state = cache();
    // Held through the whole load, so a second caller arriving meanwhile waits and then finds the
    // cache filled instead of loading the model again.
    std::lock_guard lock(state.mutex);
    // The cache has no key: once it is filled, the paths in `options` are not looked at, and only
    // `outputKey` still differs from engine to engine. Another model needs `unloadModel` first.
    if (state.shared) {
        print("Using shared model and tokenizer cache");
        return std::shared_ptr<ReRankEngine>(new ReRankEngine(state.shared, options.outputKey));
    }
    QElapsedTimer timer;
    timer.start();
    Result<std::shared_ptr<Shared>> loaded = loadShared(options, runners);
    // Nothing has been stored yet, so after a failure the cache stays empty and the next call
    // tries the load again.
    if (!loaded) {
        print("Failed to load model: ", loaded.error());
        return loaded.error();
    }
    state.shared = *loaded;
    print(QStringLiteral("Model load took ") + seconds(timer) + QStringLiteral(" seconds"));
    // The constructor is private, which `std::make_shared` cannot reach, so the object is created
    // with `new`. It must be owned by a `shared_ptr`, because `reRank` calls `shared_from_this`.
    return std::shared_ptr<ReRankEngine>(new ReRankEngine(state.shared, options.outputKey));
}

void ReRankEngine::unloadModel()
{
    Cache& state = cache();
    // The same mutex as in `create`, so this waits for a load in progress and then drops its
    // result.
    std::lock_guard lock(state.mutex);
    state.shared.reset();
}

ReRankEngine::ReRankEngine(std::shared_ptr<Shared> shared, QString outputKey)
    : m_shared(std::move(shared))
    , m_outputKey(std::move(outputKey))
{ }

QCoro::Task<DocumentList> ReRankEngine::reRank(QString query, DocumentList documents, int maxDocs)
{
    Q_UNUSED(maxDocs)
    if (documents.isEmpty()) {
        co_return DocumentList {};
    }
    // Holds the engine and its model: unloading elsewhere does not pull the model from under this call.
    auto scoring
        = offload([self = shared_from_this(), query, documents] { return self->scoreDocuments(query, documents); });
    co_return co_await std::move(scoring);
}

// Works in three stages: tokenize all pairs, predict them batch by batch into (id, score) entries,
// then join the scores back to the documents by id. The documents' order must hold throughout,
// because outputs are matched to documents by index.
DocumentList ReRankEngine::scoreDocuments(const QString& query, const DocumentList& documents) const
{
    const auto n = documents.size();
    if (n == 0) {
        return {};
    }
    QElapsedTimer timer;
    timer.start();
    print("Starting tokens");
    std::vector<BGERerankerTokenizer::Pair> pairs;
    pairs.reserve(std::size_t(n));
    for (const Document& document : documents) {
        pairs.push_back(m_shared->tokenizer->tokenize(query, document.content.page_content, sequenceLength));
    }
    print(QStringLiteral("Tokenization took ") + seconds(timer) + QStringLiteral(" seconds"));
    QElapsedTimer batchTimer;
    batchTimer.start();

    std::vector<ScorePair> scores;
    // With 23 documents the batches are 0 to 10, 10 to 20 and 20 to 23; `end` is exclusive.
    for (qsizetype start = 0; start < n; start += batchSize) {
        const qsizetype end = std::min(n, start + batchSize);
        print("Startting batchStart: ", start);
        std::vector<FeatureProvider> inputs;
        std::optional<AppError> failed;
        // Stops at the first pair that cannot be converted. The whole batch is then given up
        // without calling the model, as leaving out one input would shift the outputs against
        // `documents[start + k]`.
        for (qsizetype i = start; i < end && !failed; ++i) {
            Result<FeatureProvider> provider = pairProvider(pairs[std::size_t(i)]);
            if (!provider) {
                failed = provider.error();
            } else {
                inputs.push_back(std::move(provider).value());
            }
        }
        Result<std::vector<FeatureProvider>> outputs
            = failed ? Result<std::vector<FeatureProvider>>(*failed) : m_shared->predictor->predict(inputs);
        if (!outputs) {
            print("Error in batch processing: ", outputs.error());
            print("Error processing batch: ", outputs.error());
            // Only this batch is lost; the later ones still run, and documents without a score
            // drop out at the join below.
            continue;
        }
        std::vector<ScorePair> batch;
        // Bounded by both sizes, since the model may return fewer outputs than it was given
        // inputs.
        for (qsizetype k = 0; k < end - start && k < qsizetype(outputs->size()); ++k) {
            const FeatureValue* value = (*outputs)[std::size_t(k)].featureValue(m_outputKey);
            if (!value || value->type != FeatureType::multiArray || !value->multiArrayValue
                || value->multiArrayValue->count() == 0) {
                continue;
            }
            // The model's raw logit is the score; only the order matters to the caller.
            batch.emplace_back(documents[start + k].id, value->multiArrayValue->at(qint64(0)));
        }
        print("Batch results: ", describePairs(batch));
        scores.insert(scores.end(), batch.begin(), batch.end());
    }
    print(QStringLiteral("Batch processing took ") + seconds(batchTimer) + QStringLiteral(" seconds"));

    // Descending order matters beyond the log: the join below keeps the first score it meets for
    // an id, which is therefore the highest.
    std::stable_sort(
        scores.begin(), scores.end(), [](const ScorePair& a, const ScorePair& b) { return a.second > b.second; });
    print("First 10 results after rerank:");
    for (std::size_t i = 0; i < std::min<std::size_t>(10, scores.size()); ++i) {
        print(QStringLiteral("Document: ") + scores[i].first + QStringLiteral(", Score: ")
            + QString::number(scores[i].second));
    }

    QHash<QString, double> best;
    for (const auto& [id, score] : scores) {
        if (!best.contains(id)) {
            best.insert(id, score);
        }
    }
    DocumentList result;
    // Walks the input rather than the scores, so equal scores keep the input order after the
    // stable sort. Documents sharing an id all stay and all get that id's best score.
    for (const Document& document : documents) {
        if (const auto found = best.constFind(document.id); found != best.cend()) {
            Document scored = document;
            scored.relevanceScore = float(*found);
            result.append(std::move(scored));
        }
    }
    // Compares the scores as doubles from `best`; `relevanceScore` is a float, in which two close
    // scores could become equal.
    std::stable_sort(result.begin(), result.end(),
        [&best](const Document& a, const Document& b) { return best.value(a.id) > best.value(b.id); });
    return result;
}

// Scales both scores to 0..1 within this list, flips the similarity because smaller is better
// there, and weighs them 0.3 to 0.7. A document with both the smallest similarity score and the
// highest relevance gets 0.3 + 0.7 - 0.2 = 0.8 at the default threshold. The results are relative
// to the list, so values from different calls do not compare.
DocumentList ReRankEngine::combineScores(DocumentList documents, double threshold)
{
    if (documents.isEmpty()) {
        return documents;
    }
    const auto narrowThreshold = float(threshold);
    const auto [minSimIt, maxSimIt] = std::minmax_element(documents.cbegin(), documents.cend(),
        [](const Document& a, const Document& b) { return a.similarityScore < b.similarityScore; });
    const auto [minRelIt, maxRelIt] = std::minmax_element(documents.cbegin(), documents.cend(),
        [](const Document& a, const Document& b) { return a.relevanceScore < b.relevanceScore; });
    const float minSim = minSimIt->similarityScore;
    const float maxSim = maxSimIt->similarityScore;
    const float minRel = minRelIt->relevanceScore;
    const float maxRel = maxRelIt->relevanceScore;
    print("Similarity range: ", minSim, " to ", maxSim);
    print("Relevance range: ", minRel, " to ", maxRel);
    float simRange = maxSim - minSim;
    float relRange = maxRel - minRel;
    // When all values are equal the range is zero; dividing by 1 instead gives each document the
    // same share (0.3 for similarity, 0 for relevance) rather than NaN.
    if (simRange == 0.0f) {
        simRange = 1.0f;
    }
    if (relRange == 0.0f) {
        relRange = 1.0f;
    }
    for (Document& document : documents) {
        const float simPart = (1.0f - (document.similarityScore - minSim) / simRange) * 0.3f;
        const float relPart = (document.relevanceScore - minRel) / relRange * 0.7f;
        document.absoluteScore = simPart + relPart - narrowThreshold;
        // A negative raw score costs a further 0.1 however well the document ranks within the
        // list. Unlike the threshold, which shifts all alike, this can change the order.
        if (document.relevanceScore < 0.0f) {
            document.absoluteScore -= 0.1f;
        }
    }
    std::stable_sort(documents.begin(), documents.end(),
        [](const Document& a, const Document& b) { return a.absoluteScore > b.absoluteScore; });
    print("First 10 results after combining scores:");
    for (qsizetype i = 0; i < std::min<qsizetype>(10, documents.size()); ++i) {
        const Document& document = documents[i];
        print(QStringLiteral("ID: ") + document.id + QStringLiteral(", absoluteScore: ")
            + QString::number(document.absoluteScore) + QStringLiteral(", original relevance: ")
            + QString::number(document.relevanceScore));
    }
    return documents;
}

// Greedy search: each round tries every allowed run, takes the one with the highest sum, and
// repeats among what is left. Runs are made of list neighbours, so `docs` must be in position
// order; the score order that `combineScores` returns has to be sorted back first.
ReRankEngine::Segments ReRankEngine::getBestSegments(
    const DocumentList& docs, int maxLength, int overallMaxLength, float minimumValue)
{
    Segments out;
    if (overallMaxLength <= 0) {
        return out;
    }
    const auto count = docs.size();
    std::vector<float> value(static_cast<std::size_t>(count));
    for (qsizetype k = 0; k < count; ++k) {
        // Shifts the scores so that weak chunks count against a run. Scores of 0.5, 0.1 and 0.6
        // become 0.3, -0.1 and 0.4: the run of all three sums to 0.6 and beats the last chunk
        // alone, so a weak chunk can be bridged.
        value[std::size_t(k)] = docs[k].absoluteScore - 0.2f;
    }
    std::vector<std::pair<qsizetype, qsizetype>> chosen;
    qsizetype total = 0;
    while (true) {
        float best = -9999.0f;
        std::optional<std::pair<qsizetype, qsizetype>> bounds;
        for (qsizetype i = 0; i < count; ++i) {
            // A run may neither begin nor end on a negative chunk, as dropping that chunk would
            // raise the sum.
            if (value[std::size_t(i)] < 0) {
                continue;
            }
            for (qsizetype j = i + 1; j <= std::min<qsizetype>(i + maxLength, count); ++j) {
                if (value[std::size_t(j - 1)] < 0) {
                    continue;
                }
                // Runs are half-open, so 2 to 5 and 5 to 7 touch without overlapping.
                const bool overlaps = std::any_of(chosen.cbegin(), chosen.cend(),
                    [&](const auto& segment) { return segment.first < j && i < segment.second; });
                if (overlaps || (j - i) + total > overallMaxLength) {
                    continue;
                }
                float sum = 0;
                for (qsizetype k = i; k < j; ++k) {
                    sum += value[std::size_t(k)];
                }
                // Strictly greater, so of equal sums the earliest start wins, and then the
                // shortest run.
                if (sum > best) {
                    best = sum;
                    bounds = std::pair { i, j };
                }
            }
        }
        // Later rounds choose from fewer candidates and cannot do better, so the search ends at
        // the first best run below the minimum. Each round that goes on adds at least one chunk to
        // `total`, so the loop ends.
        if (!bounds || best < minimumValue) {
            break;
        }
        chosen.push_back(*bounds);
        // The indices become document positions here. One is added to the last chunk's position to
        // keep the end exclusive.
        out.bestSegments.append({ docs[bounds->first].position, docs[bounds->second - 1].position + 1 });
        out.scores.append(best);
        total += bounds->second - bounds->first;
        if (total >= overallMaxLength) {
            break;
        }
    }
    return out;
}

} // namespace corvane
