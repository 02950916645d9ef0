#pragma once

#include "foundation/Result.h"

#include <QHash>
#include <QString>

#include <memory>
#include <vector>

namespace corvane {

inline const QString rerankerTokenizerErrorDomain = QStringLiteral("BGERerankerTokenizer.TokenizerError");

/// A question and a passage as the paired input of a cross-encoder: "<s>" question "</s></s>"
/// passage "</s>", padded or cut to a fixed length. Words are looked up whole in a vocabulary of
/// SentencePiece-style pieces ("▁" marks a word's start) or split by greedy longest match.
class BGERerankerTokenizer
{
public:
    enum class TokenizerError
    {
        vocabularyNotFound = 1,
        invalidVocabulary,
    };

    struct Pair
    {
        std::vector<qint64> inputIds;
        std::vector<qint64> attentionMask;
    };

    /// The vocabulary is a JSON object of piece to id, or the GGUF model file itself (its token
    /// list, piece i having id i). Fails with `vocabularyNotFound` for an unreadable file or one
    /// that is neither, and with `invalidVocabulary` when two pieces share an id.
    static Result<std::shared_ptr<BGERerankerTokenizer>> create(const QString& vocabularyPath);
    static Result<std::shared_ptr<BGERerankerTokenizer>> create(QHash<QString, qint64> vocabulary);

    /// Always `maxLength` long (0 for a negative length); a cut pair still ends with its separator.
    Pair tokenize(const QString& query, const QString& passage, int maxLength = 256) const;
    void printTokensForIds(const std::vector<qint64>& ids) const;

    qint64 clsTokenId() const { return m_cls; }
    qint64 sepTokenId() const { return m_sep; }
    qint64 padTokenId() const { return m_pad; }
    qint64 unkTokenId() const { return m_unk; }
    static inline const QString wordBoundaryPrefix = QStringLiteral("\u2581");

private:
    BGERerankerTokenizer(QHash<QString, qint64> vocabulary, QHash<qint64, QString> reversed);
    std::vector<qint64> tokenizeWords(const QString& text) const;
    std::vector<qint64> wordPieceTokenize(const QString& word) const;
    std::optional<qint64> piece(const QString& text) const;

    QHash<QString, qint64> m_vocabulary;
    QHash<qint64, QString> m_reversed;
    qint64 m_cls;
    qint64 m_sep;
    qint64 m_pad;
    qint64 m_unk;
};

} // namespace corvane
