#include "ml/XLMRSentencePieceTokenizer.h"

namespace corvane {

Result<std::shared_ptr<XLMRSentencePieceTokenizer>> XLMRSentencePieceTokenizer::create(
    const QString& modelPath, int maxLen)
{
    Result<std::shared_ptr<SentencepieceTokenizer>> sp = SentencepieceTokenizer::create(modelPath, 1);
    if (!sp) {
        return sp.error();
    }
    return std::shared_ptr<XLMRSentencePieceTokenizer>(new XLMRSentencePieceTokenizer(*sp, maxLen));
}

XLMRSentencePieceTokenizer::XLMRSentencePieceTokenizer(std::shared_ptr<SentencepieceTokenizer> sp, int maxLen)
    : m_sp(std::move(sp))
    , m_maxLen(maxLen)
{ }

Result<EncodedText> XLMRSentencePieceTokenizer::encode(const QString& text) const
{
    Result<std::vector<int>> pieces = m_sp->encode(text);
    if (!pieces) {
        return pieces.error();
    }
    // SentencePiece's own unknown piece would land on the pad id after the shift; the model
    // knows it as "<unk>".
    const int unknown = m_sp->unkTokenId();
    std::vector<qint32> ids;
    ids.reserve(pieces->size());
    for (int id : *pieces) {
        ids.push_back(id == unknown ? unkId : qint32(id));
    }
    return tokenizer_detail::framed(ids, bosId(), eosId(), padId(), m_maxLen);
}

} // namespace corvane
