#include "ml/SentenceSimilarity.h"

#include "foundation/DebugLog.h"
#include "foundation/Graphemes.h"
#include "platform/LanguageId.h"

#include <QTextBoundaryFinder>

#include <algorithm>
#include <limits>

namespace corvane {

namespace sentence_similarity_detail {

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

SentenceSimilarity::SentenceSimilarity(const LanguageIdentifier& identifier, SentenceEmbeddingSource embeddings)
    : m_identifier(identifier)
    , m_embeddings(std::move(embeddings))
{ }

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
            double best = std::numeric_limits<double>::infinity();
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
    std::stable_sort(records.begin(), records.end(), [](const QVariantMap& a, const QVariantMap& b) {
        return a.value(QStringLiteral("score")).toDouble() < b.value(QStringLiteral("score")).toDouble();
    });
    print("resultArray", QStringLiteral("%1 groups").arg(records.size()));
    return records;
}

} // namespace corvane
