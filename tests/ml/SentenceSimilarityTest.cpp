#include "ml/SentenceSimilarity.h"

#include "ai/offline/OfflineModelCatalogue.h"
#include "ai/offline/RuntimePlugin.h"
#include "ai/offline/TinyGgufModel.h"
#include "platform/LanguageIdDouble.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace corvane {
namespace {

/// Distance by a number written in the sentence: "[0.3]" is 0.3 away from any key.
class TaggedEmbedding : public SentenceEmbedding
{
public:
    std::optional<double> distance(const QString&, const QString& sentence) const override
    {
        ++compared;
        const qsizetype open = sentence.indexOf(u'[');
        return sentence.mid(open + 1, sentence.indexOf(u']') - open - 1).toDouble();
    }
    mutable int compared = 0;
};

QString longSentence(const char* tag)
{
    return QStringLiteral("This sentence is long enough to be compared with the search key, tagged ")
        + QString::fromUtf8(tag) + QStringLiteral(" and padded. ");
}

TEST(SentenceSimilarity, GroupsOfSentencesComeBackClosestFirst)
{
    QString seven;
    for (int i = 0; i < 7; ++i) {
        seven += QStringLiteral("Sentence %1. ").arg(i);
    }
    EXPECT_EQ(SentenceSimilarity::splitIntoSentences(seven, 3).size(), 3);
    EXPECT_EQ(SentenceSimilarity::splitIntoSentences(seven, 0).size(), 1);

    const LanguageIdDouble english(QStringLiteral("en"));
    auto embedding = std::make_shared<TaggedEmbedding>();
    const SentenceSimilarity similarity(
        english, [embedding](const QString& language) { return language == u"en" ? embedding : nullptr; });
    const auto item = [](const char* source, const QString& content) {
        QVariantMap map { { QStringLiteral("content"), content } };
        if (source) {
            map.insert(QStringLiteral("source"), QString::fromUtf8(source));
        }
        return map;
    };
    const QList<QVariantMap> items {
        item("a.txt", longSentence("[0.5]") + longSentence("[0.2]") + QStringLiteral("Short [0.0].")),
        item(nullptr, longSentence("[0.0]")),
        item("b.txt", longSentence("[0.2]") + QStringLiteral("Only short ones [0.0]. Here too.")),
        item("c.txt", longSentence("[0.1]"))
    };
    const QList<QVariantMap> found = similarity.findSimilarSentences(items, QStringLiteral("key"), 2);
    // c.txt is closest. a.txt's group of two long sentences scores its best, 0.2, and its short
    // tail is never compared; b.txt ties at 0.2 and keeps its place after a.txt. The item without
    // a source gives nothing.
    ASSERT_EQ(found.size(), 3);
    EXPECT_EQ(found[0].value(QStringLiteral("source")).toString(), QStringLiteral("c.txt"));
    EXPECT_DOUBLE_EQ(found[0].value(QStringLiteral("score")).toDouble(), 0.1);
    EXPECT_EQ(found[1].value(QStringLiteral("source")).toString(), QStringLiteral("a.txt"));
    EXPECT_DOUBLE_EQ(found[1].value(QStringLiteral("score")).toDouble(), 0.2);
    EXPECT_EQ(
        found[1].value(QStringLiteral("sentence")).toString(), longSentence("[0.5]") + u' ' + longSentence("[0.2]"));
    EXPECT_EQ(found[2].value(QStringLiteral("source")).toString(), QStringLiteral("b.txt"));
    EXPECT_EQ(found[0].keys(),
        (QStringList { QStringLiteral("score"), QStringLiteral("sentence"), QStringLiteral("source") }));
    EXPECT_EQ(embedding->compared, 4);
}

TEST(SentenceSimilarity, NoLanguageOrNoEmbeddingFindsNothing)
{
    const QList<QVariantMap> items { QVariantMap {
        { QStringLiteral("source"), QStringLiteral("a") }, { QStringLiteral("content"), longSentence("[0.1]") } } };
    auto embedding = std::make_shared<TaggedEmbedding>();
    const LanguageIdDouble unknown;
    EXPECT_TRUE(SentenceSimilarity(unknown, [embedding](const QString&) { return embedding; })
                    .findSimilarSentences(items, QString())
                    .isEmpty());
    const LanguageIdDouble german(QStringLiteral("de"));
    EXPECT_TRUE(SentenceSimilarity(german).findSimilarSentences(items, QStringLiteral("Schlüssel")).isEmpty());
    EXPECT_EQ(embedding->compared, 0);
}

// The runtime's multilingual embedding model serves every language once its file is here.
TEST(SentenceSimilarity, TheRuntimesEmbeddingModelComparesSentencesOnceItIsDownloaded)
{
    QTemporaryDir folder;
    OfflineModelCatalogue catalogue(folder.path());
    OfflineModel model;
    model.id = QStringLiteral("tiny-e5");
    model.name = model.id;
    model.type = OfflineModelType::embedding;
    model.modelFileName = QStringLiteral("tiny-e5.gguf");
    model.modelDownloadURL = QStringLiteral("https://models.example/tiny-e5.gguf");
    model.embeddingDimension = 384;
    model.maxSequenceLength = 256;
    model.supportsMultilingual = true;
    model.isMLXModel = true;
    catalogue.setModels({ model });
    catalogue.createLocalDirectories();
    RuntimeInterop runtime({ QStringLiteral(CORVANE_LLAMA_RUNTIME) });
    const SentenceEmbeddingSource source = runtimeSentenceEmbeddings(runtime, catalogue);
    const LanguageIdDouble german(QStringLiteral("de"));
    const QList<QVariantMap> items { QVariantMap { { QStringLiteral("source"), QStringLiteral("a.txt") },
        { QStringLiteral("content"), QString(longSentence("number one") + longSentence("number two")) } } };
    EXPECT_EQ(source(QStringLiteral("de")), nullptr);
    EXPECT_TRUE(SentenceSimilarity(german, source).findSimilarSentences(items, QStringLiteral("key")).isEmpty());

    ASSERT_TRUE(
        test::writeTinyChatModel(catalogue.localModelPath(model), test::TinyModelShape { 384, 2, 6, 256, 512 }));
    const std::shared_ptr<const SentenceEmbedding> embedding = source(QStringLiteral("de"));
    ASSERT_NE(embedding, nullptr);
    const std::optional<double> same
        = embedding->distance(QStringLiteral("the cat sat"), QStringLiteral("the cat sat"));
    const std::optional<double> other = embedding->distance(QStringLiteral("the cat sat"), QStringLiteral("zzz qqq"));
    ASSERT_TRUE(same && other);
    EXPECT_NEAR(*same, 0.0, 1e-5);
    EXPECT_GT(*other, 1e-3);
    const QList<QVariantMap> found
        = SentenceSimilarity(german, source).findSimilarSentences(items, QStringLiteral("key"), 1);
    // One group a sentence: both sentences come back, closest first.
    ASSERT_EQ(found.size(), 2);
    EXPECT_EQ(found[0].value(QStringLiteral("source")).toString(), QStringLiteral("a.txt"));
    EXPECT_LE(found[0].value(QStringLiteral("score")).toDouble(), found[1].value(QStringLiteral("score")).toDouble());
    EXPECT_NE(found[0].value(QStringLiteral("score")).toDouble(), found[1].value(QStringLiteral("score")).toDouble());
}

} // namespace
} // namespace corvane
