#pragma once

#include "foundation/Result.h"

#include <QString>

#include <memory>
#include <vector>

namespace sentencepiece {
class SentencePieceProcessor;
}

namespace corvane {

inline const QString sentencepieceErrorDomain = QStringLiteral("SentencepieceTokenizer.Error");

/// One SentencePiece processor; every id it hands out is raised by `tokenOffset` and every id
/// handed to it lowered by it.
class SentencepieceTokenizer
{
public:
    enum class Error
    {
        failedToCreateProcessor = 1,
        failedToLoadModel,
        failedToProcess,
    };

    static Result<std::shared_ptr<SentencepieceTokenizer>> create(const QString& modelPath, int tokenOffset = 0);
    ~SentencepieceTokenizer();

    Result<std::vector<int>> encode(const QString& text) const;
    /// Ids below the offset name no piece and are refused.
    Result<QString> decode(const std::vector<int>& ids) const;
    Result<QString> normalize(const QString& text) const;
    Result<QString> idToToken(int id) const;
    int tokenToId(const QString& token) const;
    int unkTokenId() const;
    int bosTokenId() const;
    int eosTokenId() const;
    int padTokenId() const;
    void setEncodeExtraOptions(const QString& options);
    void setDecodeExtraOptions(const QString& options);
    int tokenOffset() const { return m_tokenOffset; }

private:
    SentencepieceTokenizer(std::unique_ptr<sentencepiece::SentencePieceProcessor> processor, int tokenOffset);
    std::unique_ptr<sentencepiece::SentencePieceProcessor> m_processor;
    int m_tokenOffset;
};

AppError sentencepieceError(SentencepieceTokenizer::Error error);

} // namespace corvane
