#include "ml/WordPieceBertTokenizer.h"

#include "foundation/Graphemes.h"

#include <QFile>
#include <QRegularExpression>

namespace corvane {

namespace tokenizer_detail {

EncodedText framed(const std::vector<qint32>& ids, qint32 bos, qint32 eos, qint32 pad, int maxLen)
{
    EncodedText out;
    const std::size_t kept = std::min(ids.size(), std::size_t(std::max(0, maxLen - 2)));
    out.ids.push_back(bos);
    out.ids.insert(out.ids.end(), ids.begin(), ids.begin() + std::ptrdiff_t(kept));
    out.ids.push_back(eos);
    out.mask.assign(out.ids.size(), 1);
    while (out.ids.size() < std::size_t(std::max(maxLen, 0))) {
        out.ids.push_back(pad);
        out.mask.push_back(0);
    }
    return out;
}

QString withoutDiacritics(const QString& text)
{
    const QString decomposed = text.normalized(QString::NormalizationForm_D);
    QString kept;
    kept.reserve(decomposed.size());
    for (const QChar c : decomposed) {
        if (c.category() != QChar::Mark_NonSpacing) {
            kept += c;
        }
    }
    return kept.normalized(QString::NormalizationForm_C);
}

bool isWordCharacter(const QString& grapheme)
{
    const char32_t first = grapheme.toUcs4().value(0);
    return QChar::isLetterOrNumber(first) || first == U'°';
}

} // namespace tokenizer_detail

using namespace tokenizer_detail;

QStringList WordPieceBertTokenizer::BasicTokenizer::tokenize(const QString& text) const
{
    QStringList tokens;
    // Every blank separates, line breaks and tabs included: a line break is layout, not a word.
    for (const QString& piece :
        withoutDiacritics(text).split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts)) {
        if (neverSplit.contains(piece)) {
            tokens << piece;
            continue;
        }
        QString word;
        for (const QString& character : graphemes(piece.toLower())) {
            if (isWordCharacter(character)) {
                word += character;
                continue;
            }
            if (!word.isEmpty()) {
                tokens << word;
                word.clear();
            }
            tokens << character;
        }
        if (!word.isEmpty()) {
            tokens << word;
        }
    }
    return tokens;
}

WordPieceBertTokenizer::WordpieceTokenizer::WordpieceTokenizer(std::shared_ptr<const QHash<QString, qint32>> vocab)
    : m_vocab(std::move(vocab))
{ }

QStringList WordPieceBertTokenizer::WordpieceTokenizer::tokenize(const QString& word) const
{
    const QStringList characters = graphemes(word);
    if (characters.isEmpty()) {
        return {};
    }
    if (characters.size() > maxInputCharsPerWord) {
        return { unkToken };
    }
    QStringList pieces;
    qsizetype start = 0;
    while (start < characters.size()) {
        std::optional<QString> found;
        qsizetype end = characters.size();
        for (; end > start; --end) {
            QString candidate = characters.mid(start, end - start).join(QString());
            if (start > 0) {
                candidate.prepend(QStringLiteral("##"));
            }
            if (m_vocab->contains(candidate)) {
                found = candidate;
                break;
            }
        }
        if (!found) {
            return { unkToken };
        }
        pieces << *found;
        start = end;
    }
    return pieces;
}

Result<std::shared_ptr<WordPieceBertTokenizer>> WordPieceBertTokenizer::create(const QString& vocabPath, int maxLen)
{
    QFile file(vocabPath);
    if (!file.open(QIODevice::ReadOnly)) {
        return AppError(QStringLiteral("WordPieceBertTokenizer"), 1,
            QStringLiteral("The vocabulary could not be read: ") + file.errorString());
    }
    QHash<QString, qint32> vocab;
    qint32 id = 0;
    for (const QString& line : QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts)) {
        vocab.insert(line, id++);
    }
    return std::make_shared<WordPieceBertTokenizer>(std::move(vocab), maxLen);
}

WordPieceBertTokenizer::WordPieceBertTokenizer(QHash<QString, qint32> vocab, int maxLen)
    : m_vocab(std::make_shared<const QHash<QString, qint32>>(std::move(vocab)))
    , m_padId(m_vocab->value(padToken, 0))
    , m_bosId(m_vocab->value(clsToken, 101))
    , m_eosId(m_vocab->value(sepToken, 102))
    , m_maxLen(maxLen)
    , m_wordpiece(m_vocab)
{ }

Result<EncodedText> WordPieceBertTokenizer::encode(const QString& text) const
{
    const qint32 fallback = m_vocab->value(unkToken, 100);
    std::vector<qint32> ids;
    for (const QString& token : m_basic.tokenize(text)) {
        for (const QString& piece : m_wordpiece.tokenize(token)) {
            ids.push_back(m_vocab->value(piece, fallback));
        }
    }
    return framed(ids, m_bosId, m_eosId, m_padId, m_maxLen);
}

} // namespace corvane
