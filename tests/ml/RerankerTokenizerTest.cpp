#include "ml/BGERerankerTokenizer.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace corvane {
namespace {

std::shared_ptr<BGERerankerTokenizer> tokenizer()
{
    const QString mark = BGERerankerTokenizer::wordBoundaryPrefix;
    return BGERerankerTokenizer::create(
        QHash<QString, qint64> { { QStringLiteral("<s>"), 0 }, { QStringLiteral("<pad>"), 1 },
            { QStringLiteral("</s>"), 2 }, { QStringLiteral("<unk>"), 3 }, { mark + QStringLiteral("hello"), 4 },
            { mark + QStringLiteral("world"), 5 }, { QStringLiteral(","), 7 }, { mark + QStringLiteral("un"), 8 },
            { QStringLiteral("believ"), 9 }, { QStringLiteral("able"), 10 }, { mark + QStringLiteral("a"), 11 } })
        .value();
}

TEST(RerankerTokenizer, WordsAreFoundWholeLowerCasedOrInPieces)
{
    struct Case
    {
        const char* query;
        std::vector<qint64> ids;
    };
    const std::vector<Case> cases {
        { "hello World", { 4, 5 } },
        { "Hello, world!", { 4, 7, 5, 3 } },
        { "unbelievable", { 8, 9, 10 } },
        { "xunbelievable", { 3 } },
        { "a z", { 11, 3 } },
    };
    for (const Case& c : cases) {
        const BGERerankerTokenizer::Pair pair = tokenizer()->tokenize(QString::fromUtf8(c.query), QString(), 16);
        std::vector<qint64> expected { 0 };
        expected.insert(expected.end(), c.ids.begin(), c.ids.end());
        expected.insert(expected.end(), { 2, 2, 2 });
        const std::vector<qint64> got(pair.inputIds.begin(), pair.inputIds.begin() + std::ptrdiff_t(expected.size()));
        EXPECT_EQ(got, expected) << c.query;
        EXPECT_EQ(pair.inputIds.size(), 16u);
    }
}

TEST(RerankerTokenizer, PairsArePaddedOrCutKeepingTheLastSeparator)
{
    const BGERerankerTokenizer::Pair empty = tokenizer()->tokenize(QString(), QString());
    ASSERT_EQ(empty.inputIds.size(), 256u);
    EXPECT_EQ(std::vector<qint64>(empty.inputIds.begin(), empty.inputIds.begin() + 5),
        (std::vector<qint64> { 0, 2, 2, 2, 1 }));
    EXPECT_EQ(std::count(empty.attentionMask.begin(), empty.attentionMask.end(), 1), 4);
    EXPECT_EQ(empty.attentionMask[4], 0);

    const QString longText = QStringLiteral("hello ").repeated(150);
    const BGERerankerTokenizer::Pair cut = tokenizer()->tokenize(longText, longText);
    ASSERT_EQ(cut.inputIds.size(), 256u);
    EXPECT_EQ(cut.inputIds.back(), 2);
    EXPECT_EQ(cut.inputIds[254], 4);
    EXPECT_EQ(std::count(cut.attentionMask.begin(), cut.attentionMask.end(), 1), 256);

    EXPECT_TRUE(tokenizer()->tokenize(longText, longText, 0).inputIds.empty());
    EXPECT_TRUE(tokenizer()->tokenize(longText, longText, -3).attentionMask.empty());
}

TEST(RerankerTokenizer, VocabulariesLoadWithFallbacksAndRefuseWhatCannotBeRead)
{
    std::shared_ptr<BGERerankerTokenizer> bare
        = BGERerankerTokenizer::create(QHash<QString, qint64> { { QStringLiteral("word"), 9 } }).value();
    EXPECT_EQ(bare->clsTokenId(), 0);
    EXPECT_EQ(bare->sepTokenId(), 2);
    EXPECT_EQ(bare->padTokenId(), 1);
    EXPECT_EQ(bare->unkTokenId(), 3);
    // No piece carries the word mark: words still tokenize by the same rules.
    EXPECT_EQ(bare->tokenize(QStringLiteral("word"), QString(), 5).inputIds, (std::vector<qint64> { 0, 3, 2, 2, 2 }));

    EXPECT_EQ(
        BGERerankerTokenizer::create(QHash<QString, qint64> { { QStringLiteral("a"), 1 }, { QStringLiteral("b"), 1 } })
            .error()
            .code(),
        int(BGERerankerTokenizer::TokenizerError::invalidVocabulary));

    QTemporaryDir dir;
    const auto write = [&](const char* name, const QByteArray& bytes) {
        QFile file(dir.filePath(QString::fromUtf8(name)));
        file.open(QIODevice::WriteOnly);
        file.write(bytes);
        return file.fileName();
    };
    Result<std::shared_ptr<BGERerankerTokenizer>> loaded
        = BGERerankerTokenizer::create(write("good.json", "{\"<s>\": 5, \"\xe2\x96\x81hi\": 6}"));
    ASSERT_TRUE(loaded);
    EXPECT_EQ((*loaded)->tokenize(QStringLiteral("hi"), QString(), 3).inputIds, (std::vector<qint64> { 5, 6, 2 }));
    for (const QString& path : { write("list.json", "[1, 2]"), write("text.json", "{\"a\": \"b\"}"),
             dir.filePath(QStringLiteral("missing.json")) }) {
        EXPECT_EQ(BGERerankerTokenizer::create(path).error().code(),
            int(BGERerankerTokenizer::TokenizerError::vocabularyNotFound))
            << path.toStdString();
    }
}

} // namespace
} // namespace corvane
