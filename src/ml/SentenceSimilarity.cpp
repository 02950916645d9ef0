/*
 * Ranks groups of sentences by how close their meaning is to a search text. `findSimilarSentences`
 * identifies the language of the search text, asks the embedding source for a model, splits each
 * content into groups and scores a group by its closest sentence. The source built by
 * `runtimeSentenceEmbeddings` finds a downloaded model on first need and keeps its engine for
 * later calls. Scores are cosine distances, so smaller is better throughout.
 */
#include "ml/SentenceSimilarity.h"

#include "ai/offline/OfflineModelCatalogue.h"
#include "ai/offline/RuntimePlugin.h"
#include "foundation/DebugLog.h"
#include "foundation/Graphemes.h"
#include "platform/LanguageIdentifier.h"

#include <QTextBoundaryFinder>

#include <algorithm>
#include <cmath>
#include <limits>
#include <mutex>

namespace corvane {

namespace sentence_similarity_detail {

// Cuts at the Unicode sentence boundaries Qt finds. The pieces cover the content without gaps, so
// white space after a sentence stays with it. The finder returns -1 when it runs out, which ends
// the loop; empty content gives an empty list.
QStringList sentencesOf(const QString& content)
{
    QStringList sentences;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Sentence, content);
    qsizetype start = 0;
    for (qsizetype end = finder.toNextBoundary(); end > 0; end = finder.toNextBoundary()) {
        sentences << content.mid(start, end - start);
        start = end;
    }
    return sentences;
}

} // namespace sentence_similarity_detail

using namespace sentence_similarity_detail;

RuntimeSentenceEmbedding::RuntimeSentenceEmbedding(std::shared_ptr<RuntimeEngineBridge> bridge)
    : m_bridge(std::move(bridge))
{ }

// Cosine distance: 0 for vectors of the same direction, 1 for perpendicular ones, 2 for opposite
// ones. For (1, 0) and (0, 1) the dot product is 0 and the result 1. Returns nothing when either
// embedding fails or the two cannot be compared.
std::optional<double> RuntimeSentenceEmbedding::distance(const QString& a, const QString& b) const
{
    const Result<std::vector<float>> first = m_bridge->embedNow(a);
    // If the first text failed, its error is copied and the second text is not embedded at all.
    const Result<std::vector<float>> second = first ? m_bridge->embedNow(b) : first;
    if (!first || !second || first->size() != second->size() || first->empty()) {
        print("Sentence embedding failed on the on-device runtime");
        return std::nullopt;
    }
    double dot = 0;
    double left = 0;
    double right = 0;
    for (std::size_t i = 0; i < first->size(); ++i) {
        dot += double((*first)[i]) * (*second)[i];
        left += double((*first)[i]) * (*first)[i];
        right += double((*second)[i]) * (*second)[i];
    }
    // A vector of zeros has no direction, and the division below would be by zero.
    if (left <= 0 || right <= 0) {
        return std::nullopt;
    }
    return 1.0 - dot / std::sqrt(left * right);
}

// The returned function keeps references to `runtime` and `catalogue`, so both must outlive it and
// its copies. It ignores the language it is given, since it accepts only multilingual models.
SentenceEmbeddingSource runtimeSentenceEmbeddings(RuntimeInterop& runtime, const OfflineModelCatalogue& catalogue)
{
    struct Kept
    {
        std::mutex mutex;
        std::shared_ptr<const SentenceEmbedding> embedding;
    };
    // Held by shared pointer because `std::function` copies its captures; this way all copies use
    // one mutex and one engine.
    auto kept = std::make_shared<Kept>();
    return [&runtime, &catalogue, kept](const QString&) -> std::shared_ptr<const SentenceEmbedding> {
        // Held while the engine is created, so callers arriving together do not each create one.
        std::lock_guard lock(kept->mutex);
        if (kept->embedding) {
            return kept->embedding;
        }
        for (const OfflineModel& model : catalogue.models(OfflineModelType::embedding)) {
            if (!model.isMLXModel || !model.supportsMultilingual || !catalogue.isDownloaded(model)) {
                continue;
            }
            std::shared_ptr<RuntimeEngineBridge> bridge = runtime.createEngine(
                model.id, catalogue.localModelPath(model), model.maxSequenceLength.value_or(512), 0);
            if (bridge) {
                kept->embedding = std::make_shared<RuntimeSentenceEmbedding>(std::move(bridge));
            }
            // Only the first suitable model is tried. If its engine could not be created, this
            // returns null and nothing is remembered, so the next call tries again.
            return kept->embedding;
        }
        return nullptr;
    };
}

SentenceSimilarity::SentenceSimilarity(const LanguageIdentifier& identifier, SentenceEmbeddingSource embeddings)
    : m_identifier(identifier)
    , m_embeddings(std::move(embeddings))
{ }

// Joins every `groupingSize` sentences into one text and lets the last group be shorter: five
// sentences in twos give groups of 2, 2 and 1. With a size of zero or less the count never
// matches, and everything ends up in one group.
QStringList SentenceSimilarity::splitIntoSentences(const QString& content, int groupingSize)
{
    QStringList groups;
    QStringList current;
    for (const QString& sentence : sentencesOf(content)) {
        current << sentence;
        if (current.size() == groupingSize) {
            groups << current.join(u' ');
            current.clear();
        }
    }
    if (!current.isEmpty()) {
        groups << current.join(u' ');
    }
    return groups;
}

// Returns one record per group that has a score, closest first, or an empty list when no language
// or no embedding is found. Items that lack "source" or "content" are skipped.
QList<QVariantMap> SentenceSimilarity::findSimilarSentences(
    const QList<QVariantMap>& inputArray, const QString& searchKey, int groupingSize) const
{
    // The texts are the user's: their words stay out of the log.
    print("searchKey", QStringLiteral("(%1 characters)").arg(searchKey.size()));
    const std::optional<QString> language = m_identifier.dominantLanguage(searchKey);
    if (!language) {
        return {};
    }
    const std::shared_ptr<const SentenceEmbedding> embedding = m_embeddings ? m_embeddings(*language) : nullptr;
    if (!embedding) {
        return {};
    }
    print("dominantLanguage", *language);

    QList<QVariantMap> records;
    for (const QVariantMap& item : inputArray) {
        if (item.isEmpty() || !item.contains(QStringLiteral("source")) || !item.contains(QStringLiteral("content"))) {
            continue;
        }
        const QString source = item.value(QStringLiteral("source")).toString();
        for (const QString& group :
            splitIntoSentences(item.value(QStringLiteral("content")).toString(), groupingSize)) {
            // Infinity stands for "nothing measured yet". It remains when every sentence is too
            // short or fails to embed, and the group is then left out.
            double best = std::numeric_limits<double>::infinity();
            // The group is split again so that one close sentence is enough to lift it: distances
            // of 0.7 and 0.2 give the group 0.2. The record still carries the whole group as its
            // text.
            for (const QString& sentence : sentencesOf(group)) {
                if (graphemeCount(sentence) < minimumSentenceLength) {
                    continue;
                }
                const std::optional<double> distance = embedding->distance(searchKey, sentence);
                if (distance && *distance < best) {
                    best = *distance;
                }
            }
            if (best < std::numeric_limits<double>::infinity()) {
                records.append(QVariantMap { { QStringLiteral("sentence"), group },
                    { QStringLiteral("source"), source }, { QStringLiteral("score"), best } });
            }
        }
    }
    // Ascending, because the score is a distance; groups with equal scores keep the order of the
    // input.
    std::stable_sort(records.begin(), records.end(), [](const QVariantMap& a, const QVariantMap& b) {
        return a.value(QStringLiteral("score")).toDouble() < b.value(QStringLiteral("score")).toDouble();
    });
    print("resultArray", QStringLiteral("%1 groups").arg(records.size()));
    return records;
}

} // namespace corvane
