#pragma once

#include <QString>
#include <QVariantMap>

#include <functional>
#include <memory>
#include <optional>

namespace corvane {

class LanguageIdentifier;
class OfflineModelCatalogue;
class RuntimeEngineBridge;
class RuntimeInterop;

/// A sentence embedding of one language: how far apart two texts are in meaning.
class SentenceEmbedding
{
public:
    virtual ~SentenceEmbedding() = default;
    /// The cosine distance: 0 for the same meaning, larger for less alike.
    virtual std::optional<double> distance(const QString& a, const QString& b) const = 0;
};

/// The sentence embedding for an ISO 639-1 language, or none.
using SentenceEmbeddingSource = std::function<std::shared_ptr<const SentenceEmbedding>(const QString& language)>;

/// A sentence embedding by a text-embedding model of the on-device runtime: the cosine distance of
/// the two texts' vectors. Blocking, as sentence embeddings are; nothing when the runtime fails.
class RuntimeSentenceEmbedding : public SentenceEmbedding
{
public:
    explicit RuntimeSentenceEmbedding(std::shared_ptr<RuntimeEngineBridge> bridge);
    std::optional<double> distance(const QString& a, const QString& b) const override;

private:
    std::shared_ptr<RuntimeEngineBridge> m_bridge;
};

/// Sentence embeddings for every language by the catalogue's multilingual embedding model of the
/// runtime once its file is here; none before, or without a runtime.
SentenceEmbeddingSource runtimeSentenceEmbeddings(RuntimeInterop& runtime, const OfflineModelCatalogue& catalogue);

/// Finds the groups of a few consecutive sentences in some texts that say what a search key says,
/// closest first, by the sentence embedding of the search key's language. With no embedding for
/// that language (none ships on this platform) nothing is found.
class SentenceSimilarity
{
public:
    SentenceSimilarity(const LanguageIdentifier& identifier, SentenceEmbeddingSource embeddings = {});

    /// Items are read for "source" and "content"; records hold "sentence", "source" and "score".
    QList<QVariantMap> findSimilarSentences(
        const QList<QVariantMap>& inputArray, const QString& searchKey, int groupingSize = 3) const;
    /// The content's sentences joined a group at a time; the last group may be shorter.
    static QStringList splitIntoSentences(const QString& content, int groupingSize);
    /// Sentences shorter than this are never compared.
    static constexpr int minimumSentenceLength = 90;

private:
    const LanguageIdentifier& m_identifier;
    SentenceEmbeddingSource m_embeddings;
};

} // namespace corvane
