#pragma once

#include "foundation/Result.h"

#include <QString>

#include <variant>
#include <vector>

namespace corvane {

/// Ids and attention mask of one text, each exactly the tokenizer's length.
struct EncodedText
{
    std::vector<qint32> ids;
    std::vector<qint32> mask;
};

/// A tokenizer of an on-device text model: the begin marker, the text's pieces and the end marker,
/// padded to `maxLen()`. The mask marks the positions that hold the text and its markers, whatever
/// ids the text produced.
class AnyTokenizer
{
public:
    virtual ~AnyTokenizer() = default;
    virtual qint32 padId() const = 0;
    virtual qint32 bosId() const = 0;
    virtual qint32 eosId() const = 0;
    virtual int maxLen() const = 0;
    virtual Result<EncodedText> encode(const QString& text) const = 0;
};

/// The two tokenizer configurations an embedding model can name.
struct TokenizerKind
{
    struct WordPiece
    {
        QString vocabPath;
        int maxLen = 512;
    };
    struct SentencePiece
    {
        QString spModelPath;
        int maxLen = 514;
    };
    std::variant<WordPiece, SentencePiece> kind;
};

namespace tokenizer_detail {

/// [bos] + the first max(0, maxLen - 2) ids + [eos], then `pad` up to maxLen; the mask is 1 over
/// the markers and the text and 0 over the padding.
EncodedText framed(const std::vector<qint32>& ids, qint32 bos, qint32 eos, qint32 pad, int maxLen);

} // namespace tokenizer_detail

} // namespace corvane
