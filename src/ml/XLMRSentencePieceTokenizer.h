#pragma once

#include "ml/AnyTokenizer.h"
#include "ml/SentencepieceTokenizer.h"

namespace corvane {

/// The XLM-R layout over a SentencePiece model: "<s>" 0, "<pad>" 1, "</s>" 2, "<unk>" 3 and every
/// other piece at its SentencePiece id plus one.
class XLMRSentencePieceTokenizer : public AnyTokenizer
{
public:
    static Result<std::shared_ptr<XLMRSentencePieceTokenizer>> create(const QString& modelPath, int maxLen = 514);

    qint32 padId() const override { return 1; }
    qint32 bosId() const override { return 0; }
    qint32 eosId() const override { return 2; }
    int maxLen() const override { return m_maxLen; }
    Result<EncodedText> encode(const QString& text) const override;
    static constexpr qint32 unkId = 3;

private:
    XLMRSentencePieceTokenizer(std::shared_ptr<SentencepieceTokenizer> sp, int maxLen);
    std::shared_ptr<SentencepieceTokenizer> m_sp;
    int m_maxLen;
};

} // namespace corvane
