#include "ml/SentencepieceTokenizer.h"

#include <sentencepiece_processor.h>

#include <limits>

namespace corvane {

AppError sentencepieceError(SentencepieceTokenizer::Error error)
{
    switch (error) {
    case SentencepieceTokenizer::Error::failedToCreateProcessor:
        return AppError(sentencepieceErrorDomain, int(error), QStringLiteral("failedToCreateProcessor"));
    case SentencepieceTokenizer::Error::failedToLoadModel:
        return AppError(sentencepieceErrorDomain, int(error), QStringLiteral("failedToLoadModel"));
    case SentencepieceTokenizer::Error::failedToProcess:
        return AppError(sentencepieceErrorDomain, int(error), QStringLiteral("failedToProcess"));
    }
    return AppError(sentencepieceErrorDomain, int(error), QString());
}

Result<std::shared_ptr<SentencepieceTokenizer>> SentencepieceTokenizer::create(
    const QString& modelPath, int tokenOffset)
{
    auto processor = std::make_unique<sentencepiece::SentencePieceProcessor>();
    if (!processor) {
        return sentencepieceError(Error::failedToCreateProcessor);
    }
    if (!processor->Load(modelPath.toStdString()).ok()) {
        return sentencepieceError(Error::failedToLoadModel);
    }
    return std::shared_ptr<SentencepieceTokenizer>(new SentencepieceTokenizer(std::move(processor), tokenOffset));
}

SentencepieceTokenizer::SentencepieceTokenizer(
    std::unique_ptr<sentencepiece::SentencePieceProcessor> processor, int tokenOffset)
    : m_processor(std::move(processor))
    , m_tokenOffset(tokenOffset)
{ }

SentencepieceTokenizer::~SentencepieceTokenizer() = default;

Result<std::vector<int>> SentencepieceTokenizer::encode(const QString& text) const
{
    std::vector<int> ids;
    if (!m_processor->Encode(text.toStdString(), &ids).ok()) {
        return sentencepieceError(Error::failedToProcess);
    }
    for (int& id : ids) {
        id += m_tokenOffset;
    }
    return ids;
}

Result<QString> SentencepieceTokenizer::decode(const std::vector<int>& ids) const
{
    std::vector<int> lowered;
    for (int id : ids) {
        if (id < m_tokenOffset || id - m_tokenOffset >= m_processor->GetPieceSize()) {
            return sentencepieceError(Error::failedToProcess);
        }
        lowered.push_back(id - m_tokenOffset);
    }
    std::string text;
    if (!m_processor->Decode(lowered, &text).ok()) {
        return sentencepieceError(Error::failedToProcess);
    }
    return QString::fromStdString(text);
}

Result<QString> SentencepieceTokenizer::normalize(const QString& text) const
{
    // This library version has no normaliser call of its own: the pieces hold the normalised
    // text, with the word mark standing for each blank.
    std::vector<std::string> pieces;
    if (!m_processor->Encode(text.toStdString(), &pieces).ok()) {
        return sentencepieceError(Error::failedToProcess);
    }
    QString normalized;
    for (const std::string& piece : pieces) {
        normalized += QString::fromStdString(piece);
    }
    normalized.replace(QChar(0x2581), u' ');
    return normalized.startsWith(u' ') ? normalized.mid(1) : normalized;
}

Result<QString> SentencepieceTokenizer::idToToken(int id) const
{
    if (id < m_tokenOffset || id - m_tokenOffset >= m_processor->GetPieceSize()) {
        return sentencepieceError(Error::failedToProcess);
    }
    return QString::fromStdString(m_processor->IdToPiece(id - m_tokenOffset));
}

int SentencepieceTokenizer::tokenToId(const QString& token) const
{
    return m_processor->PieceToId(token.toStdString()) + m_tokenOffset;
}

int SentencepieceTokenizer::unkTokenId() const
{
    return m_processor->unk_id() + m_tokenOffset;
}

int SentencepieceTokenizer::bosTokenId() const
{
    return m_processor->bos_id() + m_tokenOffset;
}

int SentencepieceTokenizer::eosTokenId() const
{
    return m_processor->eos_id() + m_tokenOffset;
}

int SentencepieceTokenizer::padTokenId() const
{
    return m_processor->pad_id() + m_tokenOffset;
}

void SentencepieceTokenizer::setEncodeExtraOptions(const QString& options)
{
    (void)m_processor->SetEncodeExtraOptions(options.toStdString());
}

void SentencepieceTokenizer::setDecodeExtraOptions(const QString& options)
{
    (void)m_processor->SetDecodeExtraOptions(options.toStdString());
}

} // namespace corvane
