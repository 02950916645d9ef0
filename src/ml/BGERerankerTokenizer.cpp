/*
 * Turns a query and a passage into the fixed-length id and mask arrays that a cross-encoder reads.
 * The vocabulary comes from a JSON object of pieces and ids or from the token list inside a GGUF
 * model file; both routes end in the create overload that rejects duplicate ids and builds the
 * reverse map. tokenize then splits each text into words, looks every word up whole, and falls
 * back to the longest matching pieces. Lookups go through piece, which tells a missing entry apart
 * from id 0. The methods that work on a finished tokenizer are const and leave its maps unchanged.
 */
#include "ml/BGERerankerTokenizer.h"

#include "foundation/DebugLog.h"
#include "foundation/Graphemes.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTextBoundaryFinder>
#include <QtEndian>

namespace corvane {

namespace reranker_tokenizer_detail {

// The enum's number becomes the error code and its name the message, so renumbering the enum
// changes the codes callers see.
AppError tokenizerError(BGERerankerTokenizer::TokenizerError error)
{
    return AppError(rerankerTokenizerErrorDomain, int(error),
        error == BGERerankerTokenizer::TokenizerError::vocabularyNotFound ? QStringLiteral("vocabularyNotFound")
                                                                          : QStringLiteral("invalidVocabulary"));
}

/// The text's words in order: every segment between word boundaries that is not blank, so a
/// punctuation mark is a word of its own.
QStringList wordsOf(const QString& text)
{
    QStringList words;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Word, text);
    qsizetype start = 0;
    // The finder answers -1 past the last boundary, which ends the loop, at once for an empty
    // text. "Hi, you" gives "Hi", "," and "you"; the blank segment is dropped, but start still
    // moves past it.
    for (qsizetype end = finder.toNextBoundary(); end > 0; end = finder.toNextBoundary()) {
        const QString segment = text.mid(start, end - start);
        if (!segment.trimmed().isEmpty()) {
            words << segment;
        }
        start = end;
    }
    return words;
}

// Works on whole code points, so a character stored as a surrogate pair is judged as one. The
// empty check is needed because all_of is true for an empty range.
bool isPunctuation(const QString& character)
{
    const QList<uint> scalars = character.toUcs4();
    return !scalars.isEmpty()
        && std::all_of(scalars.begin(), scalars.end(), [](uint scalar) { return QChar::isPunct(char32_t(scalar)); });
}

} // namespace reranker_tokenizer_detail

using namespace reranker_tokenizer_detail;

namespace {

/// Reads the little-endian header of a GGUF file as far as its token list: a model file of the
/// runtime carries its own vocabulary, piece i having id i.
class GgufHeader
{
public:
    // Keeps a reference, so the file must outlive the reader. It has to stand at its first byte,
    // since tokens reads the magic itself.
    explicit GgufHeader(QFile& file)
        : m_file(file)
    { }

    std::optional<QStringList> tokens()
    {
        if (m_file.read(4) != "GGUF") {
            return std::nullopt;
        }
        const std::optional<quint32> version = number<quint32>();
        (void)number<quint64>(); // the tensors' count
        const std::optional<quint64> entries = number<quint64>();
        // The counts above are read as 64-bit numbers, the layout the format has from version 2
        // on; an older header would be read out of step.
        if (!version || *version < 2 || !entries) {
            return std::nullopt;
        }
        for (quint64 entry = 0; entry < *entries; ++entry) {
            const std::optional<QByteArray> key = text();
            const std::optional<quint32> type = number<quint32>();
            if (!key || !type) {
                return std::nullopt;
            }
            // Reading stops at the token list, so later entries are not looked at. The same key
            // with another type is skipped like any other entry.
            if (*key == "tokenizer.ggml.tokens" && *type == arrayType) {
                return stringArray();
            }
            // Entries carry no total length, so a value must be walked by its type to reach the
            // next key. A type that cannot be measured ends the search.
            if (!skip(*type)) {
                return std::nullopt;
            }
        }
        return std::nullopt;
    }

private:
    static constexpr quint32 stringType = 8;
    static constexpr quint32 arrayType = 9;
    // A header field longer than this is a damaged file, not a vocabulary.
    static constexpr quint64 longestText = 1 << 20;
    // Bounds the reserve in stringArray and the products in skip: 16777216 items of at most 8
    // bytes come to 134217728, far inside qint64.
    static constexpr quint64 mostItems = 1 << 24;

    // A short read gives no value instead of a half-filled number. The bytes are converted from
    // little-endian, so the result is the same on any host.
    template<typename T> std::optional<T> number()
    {
        T value {};
        if (m_file.read(reinterpret_cast<char*>(&value), sizeof value) != qint64(sizeof value)) {
            return std::nullopt;
        }
        return qFromLittleEndian(value);
    }
    // A string is a 64-bit length followed by its bytes. The length is checked before reading, so
    // a damaged one cannot ask for a huge buffer, and a string cut off by the end of the file is
    // refused.
    std::optional<QByteArray> text()
    {
        const std::optional<quint64> length = number<quint64>();
        if (!length || *length > longestText) {
            return std::nullopt;
        }
        QByteArray bytes = m_file.read(qint64(*length));
        return bytes.size() == qint64(*length) ? std::optional<QByteArray>(std::move(bytes)) : std::nullopt;
    }
    std::optional<QStringList> stringArray()
    {
        const std::optional<quint32> type = number<quint32>();
        const std::optional<quint64> count = number<quint64>();
        if (!type || *type != stringType || !count || *count > mostItems) {
            return std::nullopt;
        }
        QStringList out;
        out.reserve(qsizetype(*count));
        for (quint64 i = 0; i < *count; ++i) {
            const std::optional<QByteArray> piece = text();
            // One unreadable piece fails the whole list: leaving it out would shift the id of
            // every piece after it.
            if (!piece) {
                return std::nullopt;
            }
            out << QString::fromUtf8(*piece);
        }
        return out;
    }
    // The table is indexed by type code. Strings (8) and arrays (9) have 0 because their size
    // varies, and codes past the table give -1; callers accept only sizes above 0.
    static qint64 sizeOf(quint32 type)
    {
        static constexpr qint64 sizes[] = { 1, 1, 2, 2, 4, 4, 4, 1, 0, 0, 8, 8, 8 };
        return type < std::size(sizes) ? sizes[type] : -1;
    }
    bool skip(quint32 type)
    {
        if (type == stringType) {
            return text().has_value();
        }
        if (type == arrayType) {
            const std::optional<quint32> itemType = number<quint32>();
            const std::optional<quint64> count = number<quint64>();
            if (!itemType || !count || *count > mostItems) {
                return false;
            }
            // Strings differ in length, so they are read one by one, while items of a fixed size
            // are passed over in one step: 100 items of 4 bytes skip 400. An array of arrays has
            // item size 0 and is refused.
            if (*itemType == stringType) {
                for (quint64 i = 0; i < *count; ++i) {
                    if (!text()) {
                        return false;
                    }
                }
                return true;
            }
            const qint64 each = sizeOf(*itemType);
            return each > 0 && m_file.skip(each * qint64(*count)) == each * qint64(*count);
        }
        const qint64 each = sizeOf(type);
        return each > 0 && m_file.skip(each) == each;
    }

    QFile& m_file;
};

} // namespace

Result<std::shared_ptr<BGERerankerTokenizer>> BGERerankerTokenizer::create(const QString& vocabularyPath)
{
    QFile file(vocabularyPath);
    if (!file.open(QIODevice::ReadOnly)) {
        print(QStringLiteral("Failed to load vocabulary: ") + file.errorString());
        return tokenizerError(TokenizerError::vocabularyNotFound);
    }
    QHash<QString, qint64> vocabulary;
    // Peeking leaves the position at the start, which both the header reader and readAll below
    // depend on.
    if (file.peek(4) == "GGUF") {
        const std::optional<QStringList> pieces = GgufHeader(file).tokens();
        if (!pieces) {
            print("Failed to load vocabulary: the model file holds no token list");
            return tokenizerError(TokenizerError::vocabularyNotFound);
        }
        // The position in the list is the id. A text listed twice keeps the later id, as insert
        // replaces the earlier entry.
        for (qsizetype id = 0; id < pieces->size(); ++id) {
            vocabulary.insert(pieces->at(id), id);
        }
    } else {
        QJsonParseError parseError;
        const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &parseError);
        if (!document.isObject()) {
            print(QStringLiteral("Failed to load vocabulary: ") + parseError.errorString());
            return tokenizerError(TokenizerError::vocabularyNotFound);
        }
        const QJsonObject object = document.object();
        for (auto it = object.begin(); it != object.end(); ++it) {
            // JSON numbers arrive as doubles, and toInteger answers 0 for one that is not whole.
            // So 2.5 is compared with 0 and refused, while 3 equals 3 and passes.
            if (!it.value().isDouble() || it.value().toDouble() != double(it.value().toInteger())) {
                print(QStringLiteral("Failed to load vocabulary: the id of a piece is not an integer"));
                return tokenizerError(TokenizerError::vocabularyNotFound);
            }
            vocabulary.insert(it.key(), it.value().toInteger());
        }
    }
    Result<std::shared_ptr<BGERerankerTokenizer>> tokenizer = create(std::move(vocabulary));
    if (!tokenizer) {
        return tokenizer;
    }
    const BGERerankerTokenizer& made = **tokenizer;
    print(QStringLiteral("Loaded vocabulary with ") + QString::number(made.m_vocabulary.size())
        + QStringLiteral(" tokens"));
    print(QStringLiteral("Special token IDs: CLS=") + QString::number(made.m_cls) + QStringLiteral(", SEP=")
        + QString::number(made.m_sep) + QStringLiteral(", PAD=") + QString::number(made.m_pad)
        + QStringLiteral(", UNK=") + QString::number(made.m_unk));
    const auto pieces = made.m_vocabulary.keys();
    // Only a hint for the log: a vocabulary without prefixed pieces is still accepted, though
    // whole-word lookups then find nothing.
    if (std::any_of(
            pieces.begin(), pieces.end(), [](const QString& piece) { return piece.startsWith(wordBoundaryPrefix); })) {
        print(QStringLiteral("Detected SentencePiece-style tokens with '") + wordBoundaryPrefix
            + QStringLiteral("' prefix"));
    } else {
        print("Warning: No SentencePiece tokens found in vocabulary. Tokenization may not match the model's "
              "expectations.");
    }
    return tokenizer;
}

Result<std::shared_ptr<BGERerankerTokenizer>> BGERerankerTokenizer::create(QHash<QString, qint64> vocabulary)
{
    // Ids name one piece each; a vocabulary that gives one id twice cannot be read back.
    QHash<qint64, QString> reversed;
    for (auto it = vocabulary.cbegin(); it != vocabulary.cend(); ++it) {
        // With "a" and "b" both at 5, the second one met finds 5 taken and creation fails with
        // invalidVocabulary.
        if (reversed.contains(it.value())) {
            return tokenizerError(TokenizerError::invalidVocabulary);
        }
        reversed.insert(it.value(), it.key());
    }
    return std::shared_ptr<BGERerankerTokenizer>(new BGERerankerTokenizer(std::move(vocabulary), std::move(reversed)));
}

// The marker ids are looked up in the member, since the parameter has been moved from;
// m_vocabulary must therefore be initialised before them. A vocabulary without a marker gets the
// fixed id given beside it.
BGERerankerTokenizer::BGERerankerTokenizer(QHash<QString, qint64> vocabulary, QHash<qint64, QString> reversed)
    : m_vocabulary(std::move(vocabulary))
    , m_reversed(std::move(reversed))
    , m_cls(m_vocabulary.value(QStringLiteral("<s>"), 0))
    , m_sep(m_vocabulary.value(QStringLiteral("</s>"), 2))
    , m_pad(m_vocabulary.value(QStringLiteral("<pad>"), 1))
    , m_unk(m_vocabulary.value(QStringLiteral("<unk>"), 3))
{ }

std::optional<qint64> BGERerankerTokenizer::piece(const QString& text) const
{
    const auto it = m_vocabulary.constFind(text);
    return it == m_vocabulary.cend() ? std::nullopt : std::optional<qint64>(*it);
}

// The layout is CLS, query, SEP, SEP, passage, SEP. Two query ids and three passage ids make 9;
// with maxLength 12, three PAD ids follow and the mask is nine 1s and three 0s. With maxLength 6
// the cut leaves CLS, two query ids, SEP, SEP and one passage id, which is then overwritten by
// SEP.
BGERerankerTokenizer::Pair BGERerankerTokenizer::tokenize(
    const QString& query, const QString& passage, int maxLength) const
{
    // A negative length becomes 0 before the unsigned cast, which would otherwise wrap to a huge
    // size. Length 0 gives two empty arrays.
    const std::size_t length = std::size_t(std::max(maxLength, 0));
    std::vector<qint64> ids { m_cls };
    const std::vector<qint64> question = tokenizeWords(query);
    ids.insert(ids.end(), question.begin(), question.end());
    ids.push_back(m_sep);
    ids.push_back(m_sep);
    const std::vector<qint64> candidate = tokenizeWords(passage);
    ids.insert(ids.end(), candidate.begin(), candidate.end());
    ids.push_back(m_sep);
    if (ids.size() > length) {
        // The cross-encoder reads the pair as closed only with its last separator.
        ids.resize(length);
        if (!ids.empty()) {
            ids.back() = m_sep;
        }
    }
    Pair pair;
    // The mask takes its size while ids still holds the unpadded sequence; after the move and the
    // padding that length is gone.
    pair.attentionMask.assign(ids.size(), 1);
    pair.inputIds = std::move(ids);
    pair.inputIds.resize(length, m_pad);
    pair.attentionMask.resize(length, 0);
    return pair;
}

// Tries the cheapest match first: the prefixed word as written, then in lower case, then as a lone
// punctuation mark, and last in pieces. A word that matches nowhere still leaves an unknown id, so
// it is not silently lost.
std::vector<qint64> BGERerankerTokenizer::tokenizeWords(const QString& text) const
{
    std::vector<qint64> ids;
    for (const QString& word : wordsOf(text)) {
        if (const auto whole = piece(wordBoundaryPrefix + word)) {
            ids.push_back(*whole);
        } else if (const auto lower = piece(wordBoundaryPrefix + word.toLower())) {
            ids.push_back(*lower);
        } else if (graphemes(word).size() == 1 && isPunctuation(word)) {
            // Reached when the mark has no prefixed entry; it is now looked up bare.
            ids.push_back(piece(word).value_or(m_unk));
        } else {
            const std::vector<qint64> pieces = wordPieceTokenize(word);
            if (pieces.empty()) {
                ids.push_back(m_unk);
            } else {
                ids.insert(ids.end(), pieces.begin(), pieces.end());
            }
        }
    }
    return ids;
}

std::vector<qint64> BGERerankerTokenizer::wordPieceTokenize(const QString& word) const
{
    if (word.isEmpty()) {
        return {};
    }
    if (const auto whole = piece(wordBoundaryPrefix + word)) {
        return { *whole };
    }
    if (const auto lower = piece(wordBoundaryPrefix + word.toLower())) {
        return { *lower };
    }
    // Cutting between graphemes keeps a letter and its combining marks in the same piece.
    const QStringList characters = graphemes(word);
    std::vector<qint64> ids;
    qsizetype start = 0;
    while (start < characters.size()) {
        std::optional<qint64> found;
        qsizetype end = characters.size();
        // Takes the longest piece first and shortens from the right. If the longest matches for
        // "rerankers" are the prefixed "rerank" and then "ers", the first round stops at end 6 and
        // the second covers 6 to 9.
        for (; end > start; --end) {
            // Only the piece that opens the word carries the prefix; later ones are looked up
            // bare, as they continue it.
            const QString marker = start == 0 ? wordBoundaryPrefix : QString();
            const QString text = characters.mid(start, end - start).join(QString());
            found = piece(marker + text);
            if (!found) {
                // Lower case is tried at each length before shortening, so a long lower-case match
                // beats a shorter one in the original case.
                found = piece(marker + text.toLower());
            }
            if (found) {
                break;
            }
        }
        // One part without a match discards the ids gathered so far, and the whole word becomes a
        // single unknown id.
        if (!found) {
            return { m_unk };
        }
        ids.push_back(*found);
        // The break left end at the close of the matched piece, so start moves forward by at least
        // one grapheme and the loop ends.
        start = end;
    }
    return ids;
}

void BGERerankerTokenizer::printTokensForIds(const std::vector<qint64>& ids) const
{
    for (qint64 id : ids) {
        // The token's text is a piece of what the user or a file wrote: its length stands for it.
        print(QString::number(id) + QStringLiteral(": ")
            + (m_reversed.contains(id) ? LoggedText(m_reversed.value(id)).describe() : QStringLiteral("[UNKNOWN_ID]")));
    }
}

} // namespace corvane
