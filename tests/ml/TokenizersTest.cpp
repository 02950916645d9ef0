#include "ml/WordPieceBertTokenizer.h"
#include "ml/XLMRSentencePieceTokenizer.h"

#include <QFile>
#include <QTemporaryDir>

#include <sentencepiece_trainer.h>

#include <gtest/gtest.h>

namespace corvane {
namespace {

QHash<QString, qint32> bertVocabulary()
{
    const QStringList tokens { QStringLiteral("[PAD]"), QStringLiteral("[UNK]"), QStringLiteral("[CLS]"),
        QStringLiteral("[SEP]"), QStringLiteral("hello"), QStringLiteral("world"), QStringLiteral(","),
        QStringLiteral("!"), QStringLiteral("25°c"), QStringLiteral("un"), QStringLiteral("##aff"),
        QStringLiteral("##able"), QStringLiteral("cls"), QStringLiteral("a"), QStringLiteral("##a") };
    QHash<QString, qint32> vocab;
    for (qint32 i = 0; i < tokens.size(); ++i) {
        vocab.insert(tokens[i], i);
    }
    return vocab;
}

TEST(WordPieceTokenizer, TextBecomesMarkedPaddedPiecesByTheVocabulary)
{
    const WordPieceBertTokenizer tokenizer(bertVocabulary(), 10);
    struct Case
    {
        const char* text;
        std::vector<qint32> ids;
    };
    // [PAD] 0, [UNK] 1, [CLS] 2, [SEP] 3.
    const std::vector<Case> cases {
        { "", { 2, 3, 0, 0, 0, 0, 0, 0, 0, 0 } },
        { "Héllo, Wörld!", { 2, 4, 6, 5, 7, 3, 0, 0, 0, 0 } },
        { "25°C", { 2, 8, 3, 0, 0, 0, 0, 0, 0, 0 } },
        { "[CLS] [cls]", { 2, 2, 1, 12, 1, 3, 0, 0, 0, 0 } },
        { "hello\nworld\thello", { 2, 4, 5, 4, 3, 0, 0, 0, 0, 0 } },
        { "unaffable unaffx", { 2, 9, 10, 11, 1, 3, 0, 0, 0, 0 } },
        { "hello world hello world hello world hello world hello", { 2, 4, 5, 4, 5, 4, 5, 4, 5, 3 } },
    };
    for (const Case& c : cases) {
        Result<EncodedText> encoded = tokenizer.encode(QString::fromUtf8(c.text));
        ASSERT_TRUE(encoded);
        EXPECT_EQ(encoded->ids, c.ids) << c.text;
        ASSERT_EQ(encoded->mask.size(), 10u);
    }
}

TEST(WordPieceTokenizer, TheMaskFollowsPositionsNotIds)
{
    const WordPieceBertTokenizer tokenizer(bertVocabulary(), 6);
    // "[PAD]" typed in the text is text: it keeps mask 1 though its id is the pad id.
    Result<EncodedText> encoded = tokenizer.encode(QStringLiteral("hello [PAD]"));
    EXPECT_EQ(encoded->ids, (std::vector<qint32> { 2, 4, 0, 3, 0, 0 }));
    EXPECT_EQ(encoded->mask, (std::vector<qint32> { 1, 1, 1, 1, 0, 0 }));

    // A text cut to the length still ends with its marker, all of it unmasked.
    Result<EncodedText> cut = tokenizer.encode(QStringLiteral("hello world hello world hello"));
    EXPECT_EQ(cut->ids.back(), 3);
    EXPECT_EQ(cut->mask, std::vector<qint32>(6, 1));

    for (int tiny : { 0, 1, 2 }) {
        Result<EncodedText> markers = WordPieceBertTokenizer(bertVocabulary(), tiny).encode(QStringLiteral("hello"));
        EXPECT_EQ(markers->ids, (std::vector<qint32> { 2, 3 })) << tiny;
        EXPECT_EQ(markers->mask, (std::vector<qint32> { 1, 1 })) << tiny;
    }
}

TEST(WordPieceTokenizer, LongWordsAndMissingSpecialsFallBack)
{
    const WordPieceBertTokenizer tokenizer(bertVocabulary(), 128);
    Result<EncodedText> hundred = tokenizer.encode(QString(100, u'a'));
    EXPECT_EQ(hundred->ids[1], 13);
    EXPECT_EQ(hundred->ids[2], 14);
    Result<EncodedText> tooLong = tokenizer.encode(QString(101, u'a'));
    EXPECT_EQ(tooLong->ids[1], 1);
    EXPECT_EQ(tooLong->ids[2], 3);

    const WordPieceBertTokenizer bare(QHash<QString, qint32> { { QStringLiteral("hello"), 0 } }, 5);
    EXPECT_EQ(bare.padId(), 0);
    EXPECT_EQ(bare.bosId(), 101);
    EXPECT_EQ(bare.eosId(), 102);
    EXPECT_EQ(bare.encode(QStringLiteral("bye"))->ids, (std::vector<qint32> { 101, 100, 102, 0, 0 }));
}

TEST(WordPieceTokenizer, TheVocabularyFileNumbersItsNonEmptyLines)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("vocab.txt"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("[PAD]\n\n[CLS]\n[SEP]\nhello\nhello\n");
    file.close();
    Result<std::shared_ptr<WordPieceBertTokenizer>> tokenizer = WordPieceBertTokenizer::create(path, 5);
    ASSERT_TRUE(tokenizer);
    EXPECT_EQ((*tokenizer)->bosId(), 1);
    // The last of two equal lines wins.
    EXPECT_EQ((*tokenizer)->encode(QStringLiteral("hello"))->ids, (std::vector<qint32> { 1, 4, 2, 0, 0 }));
    EXPECT_FALSE(WordPieceBertTokenizer::create(dir.filePath(QStringLiteral("missing.txt"))));
}

/// A SentencePiece model trained on a few sentences, once for the suite.
class SentencePieceModel : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        folder = new QTemporaryDir;
        const QString corpus = folder->filePath(QStringLiteral("corpus.txt"));
        QFile file(corpus);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        for (int i = 0; i < 50; ++i) {
            file.write("the quick brown fox jumps over the lazy dog\nhello world of notes and brains\n");
        }
        file.close();
        const std::string args = "--input=" + corpus.toStdString()
            + " --model_prefix=" + folder->filePath(QStringLiteral("sp")).toStdString()
            + " --vocab_size=40 --hard_vocab_limit=false --model_type=unigram --minloglevel=2";
        ASSERT_TRUE(sentencepiece::SentencePieceTrainer::Train(args).ok());
        modelPath = folder->filePath(QStringLiteral("sp.model"));
    }
    static void TearDownTestSuite() { delete folder; }

    static inline QTemporaryDir* folder = nullptr;
    static inline QString modelPath;
};

TEST_F(SentencePieceModel, XlmrIdsAreShiftedPiecesBetweenItsOwnMarkers)
{
    Result<std::shared_ptr<SentencepieceTokenizer>> sp = SentencepieceTokenizer::create(modelPath);
    ASSERT_TRUE(sp);
    Result<std::vector<int>> pieces = (*sp)->encode(QStringLiteral("hello world"));
    ASSERT_TRUE(pieces);
    ASSERT_FALSE(pieces->empty());

    Result<std::shared_ptr<XLMRSentencePieceTokenizer>> xlmr = XLMRSentencePieceTokenizer::create(modelPath, 32);
    ASSERT_TRUE(xlmr);
    Result<EncodedText> encoded = (*xlmr)->encode(QStringLiteral("hello world"));
    ASSERT_TRUE(encoded);
    ASSERT_EQ(encoded->ids.size(), 32u);
    ASSERT_LT(pieces->size(), 30u);
    EXPECT_EQ(encoded->ids.front(), 0);
    for (std::size_t i = 0; i < pieces->size(); ++i) {
        EXPECT_EQ(encoded->ids[i + 1], (*pieces)[i] + 1);
    }
    EXPECT_EQ(encoded->ids[pieces->size() + 1], 2);
    EXPECT_EQ(encoded->ids.back(), 1);
    EXPECT_EQ(encoded->mask[pieces->size() + 1], 1);
    EXPECT_EQ(encoded->mask.back(), 0);

    // A character the model never saw is "<unk>" (3), not the pad id, and stays unmasked.
    Result<EncodedText> unknown = (*xlmr)->encode(QStringLiteral("☃"));
    ASSERT_TRUE(unknown);
    const auto at = std::find(unknown->ids.begin(), unknown->ids.end(), XLMRSentencePieceTokenizer::unkId);
    ASSERT_NE(at, unknown->ids.end());
    EXPECT_EQ(unknown->mask[std::size_t(at - unknown->ids.begin())], 1);
    EXPECT_EQ(std::count(unknown->ids.begin(), unknown->ids.end(), 1),
        std::count(unknown->mask.begin(), unknown->mask.end(), 0));
}

TEST_F(SentencePieceModel, TheOffsetAppliesBothWaysAndForeignIdsAreRefused)
{
    Result<std::shared_ptr<SentencepieceTokenizer>> plain = SentencepieceTokenizer::create(modelPath);
    Result<std::shared_ptr<SentencepieceTokenizer>> shifted = SentencepieceTokenizer::create(modelPath, 1);
    ASSERT_TRUE(plain && shifted);
    Result<std::vector<int>> ids = (*shifted)->encode(QStringLiteral("the lazy dog"));
    EXPECT_EQ((*shifted)->decode(*ids).valueOr(QString()), QStringLiteral("the lazy dog"));
    EXPECT_EQ((*shifted)->unkTokenId(), (*plain)->unkTokenId() + 1);
    EXPECT_EQ((*shifted)->tokenToId(QStringLiteral("▁the")), (*plain)->tokenToId(QStringLiteral("▁the")) + 1);
    EXPECT_EQ(*(*shifted)->idToToken((*ids)[0]), *(*plain)->idToToken((*ids)[0] - 1));

    EXPECT_EQ((*shifted)->idToToken(0).error().code(), int(SentencepieceTokenizer::Error::failedToProcess));
    EXPECT_FALSE((*shifted)->decode({ 0 }));
    EXPECT_FALSE((*shifted)->idToToken(1 << 30));

    QTemporaryDir dir;
    QFile junk(dir.filePath(QStringLiteral("junk.model")));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write("not a model");
    junk.close();
    EXPECT_EQ(SentencepieceTokenizer::create(junk.fileName()).error().code(),
        int(SentencepieceTokenizer::Error::failedToLoadModel));
    EXPECT_EQ(XLMRSentencePieceTokenizer::create(dir.filePath(QStringLiteral("none.model"))).error().code(),
        int(SentencepieceTokenizer::Error::failedToLoadModel));
}

} // namespace
} // namespace corvane
