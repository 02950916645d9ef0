#pragma once

#include "ml/AnyTokenizer.h"

#include <QHash>
#include <QStringList>

#include <memory>

namespace corvane {

/// A BERT-style tokenizer over a plain-text vocabulary (one token per non-empty line, its id the
/// line's position among them): words split at blanks and punctuation, lower-cased and stripped
/// of diacritics, then cut into the vocabulary's longest pieces.
class WordPieceBertTokenizer : public AnyTokenizer
{
public:
    /// Splits text into words: blanks (line breaks and tabs included) separate, punctuation and
    /// symbols stand alone, the special tokens stay whole.
    class BasicTokenizer
    {
    public:
        QStringList tokenize(const QString& text) const;
        const QStringList neverSplit { QStringLiteral("[UNK]"), QStringLiteral("[SEP]"), QStringLiteral("[PAD]"),
            QStringLiteral("[CLS]"), QStringLiteral("[MASK]") };
    };

    /// Greedy longest-match pieces of one word, "##" marking pieces inside it.
    class WordpieceTokenizer
    {
    public:
        explicit WordpieceTokenizer(std::shared_ptr<const QHash<QString, qint32>> vocab);
        QStringList tokenize(const QString& word) const;
        const QString unkToken = QStringLiteral("[UNK]");
        const int maxInputCharsPerWord = 100;

    private:
        std::shared_ptr<const QHash<QString, qint32>> m_vocab;
    };

    /// Fails when the vocabulary file cannot be read.
    static Result<std::shared_ptr<WordPieceBertTokenizer>> create(const QString& vocabPath, int maxLen = 512);
    explicit WordPieceBertTokenizer(QHash<QString, qint32> vocab, int maxLen = 512);

    qint32 padId() const override { return m_padId; }
    qint32 bosId() const override { return m_bosId; }
    qint32 eosId() const override { return m_eosId; }
    int maxLen() const override { return m_maxLen; }
    Result<EncodedText> encode(const QString& text) const override;

    const QString padToken = QStringLiteral("[PAD]");
    const QString clsToken = QStringLiteral("[CLS]");
    const QString sepToken = QStringLiteral("[SEP]");
    const QString unkToken = QStringLiteral("[UNK]");

private:
    std::shared_ptr<const QHash<QString, qint32>> m_vocab;
    qint32 m_padId;
    qint32 m_bosId;
    qint32 m_eosId;
    int m_maxLen;
    BasicTokenizer m_basic;
    WordpieceTokenizer m_wordpiece;
};

} // namespace corvane
