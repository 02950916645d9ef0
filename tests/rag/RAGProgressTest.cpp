/*
 * Pins down the JSON form of the progress records and the names of the steps. Steps translate to
 * raw strings and back by exact match, and details and previews go to JSON objects and back
 * through Result, which carries the failure when a value has the wrong type. Optional fields that
 * are unset leave no key behind, and a null reads like a missing key. The last test builds a
 * preview from an indexed chunk and checks where its text is cut.
 */
#include "rag/RAGProgress.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <gtest/gtest.h>

namespace corvane {

TEST(RAGStepTypeNames, OnlyAnExactRawValueNamesAStep)
{
    const QList<RAGStepType>& all = ragStepType::allCases();
    ASSERT_EQ(all.size(), 8);
    EXPECT_EQ(all.first(), RAGStepType::queryClassification);
    EXPECT_EQ(all.last(), RAGStepType::complete);
    for (RAGStepType type : all) {
        EXPECT_EQ(ragStepType::fromRawValue(ragStepType::rawValue(type)), type);
        EXPECT_EQ(ragStepType::fromJson(ragStepType::toJson(type)).value(), type);
    }
    EXPECT_EQ(ragStepType::fromRawValue(QStringLiteral("hybrid_search")), RAGStepType::hybridSearch);
    EXPECT_EQ(ragStepType::displayName(RAGStepType::rse), QStringLiteral("Weighing best sources"));
    EXPECT_EQ(ragStepType::icon(RAGStepType::aiGeneration), QStringLiteral("sparkles"));
    // Near misses in case, separator or naming style are refused; `hybridSearch` is the
    // enumerator's spelling, not the raw value.
    for (const QString& wrong : { QStringLiteral("Hybrid_search"), QStringLiteral("hybrid search"), QString(),
             QStringLiteral("hybridSearch") }) {
        EXPECT_FALSE(ragStepType::fromRawValue(wrong)) << wrong.toStdString();
        EXPECT_FALSE(ragStepType::fromJson(QJsonValue(wrong)).ok());
    }
    EXPECT_FALSE(ragStepType::fromJson(QJsonValue(3)).ok());
}

TEST(RAGStepDetailsJson, EmptyDetailsAreAnEmptyObjectAndBack)
{
    EXPECT_TRUE(RAGStepDetails().toJson().isEmpty());
    Result<RAGStepDetails> decoded = RAGStepDetails::fromJson(QJsonObject());
    ASSERT_TRUE(decoded.ok());
    EXPECT_EQ(decoded.value(), RAGStepDetails());
}

TEST(RAGStepDetailsJson, EveryFieldRoundTripsUnderItsOwnKey)
{
    // The scores 0.75 and 0.5 and the duration 1.25 have exact binary forms, so the comparison
    // after the trip through text can ask for equality.
    const RAGDocumentPreview first { QStringLiteral("c1"), QStringLiteral("notes.md"), QStringLiteral("p. 3"), 0.75f,
        QStringLiteral("The beginning") };
    const RAGDocumentPreview second { QStringLiteral("c2"), QStringLiteral("plan.pdf"), std::nullopt, 0.5f,
        std::nullopt };
    RAGStepDetails details;
    details.queryType = QStringLiteral("Factual");
    details.targetChunks = 8;
    details.originalQuery = QStringLiteral("what is due");
    details.expandedQueries = QStringList { QStringLiteral("deadline"), QStringLiteral("due date") };
    details.documentsFound = QList { first, second };
    details.totalChunks = 12;
    details.searchQueriesUsed = 3;
    // The opposite order to afterRanking, so a mix-up of the two keys in reading or in writing
    // would show.
    details.beforeRanking = QList { second, first };
    details.afterRanking = QList { first, second };
    details.rerankModel = QStringLiteral("rerank-2.5");
    details.finalChunkCount = 2;
    details.totalDuration = 1.25;

    const QJsonObject object = details.toJson();
    // Twelve fields are set above, and each has to bring a key of its own.
    EXPECT_EQ(object.size(), 12);
    EXPECT_EQ(object.value(QStringLiteral("targetChunks")).toInt(), 8);
    // The second preview has no page and no text, so just three keys remain; QJsonObject returns
    // them in sorted order.
    EXPECT_EQ(object.value(QStringLiteral("documentsFound")).toArray().at(1).toObject().keys(),
        (QStringList { QStringLiteral("fileName"), QStringLiteral("id"), QStringLiteral("score") }));
    // Through text, as the records are stored.
    const QJsonDocument text = QJsonDocument::fromJson(QJsonDocument(object).toJson());
    Result<RAGStepDetails> decoded = RAGStepDetails::fromJson(text.object());
    ASSERT_TRUE(decoded.ok()) << decoded.error().message().toStdString();
    EXPECT_EQ(decoded.value(), details);
}

TEST(RAGStepDetailsJson, NullIsAbsentAndAWrongTypeFailsTheRecord)
{
    Result<RAGStepDetails> nulls = RAGStepDetails::fromJson(QJsonObject {
        { QStringLiteral("queryType"), QJsonValue::Null }, { QStringLiteral("totalChunks"), QJsonValue::Null } });
    ASSERT_TRUE(nulls.ok());
    EXPECT_EQ(nulls.value(), RAGStepDetails());

    // Each object has one bad value: 2.5 isn't a whole number, one number spoils the list of
    // strings, and a preview lacking its file name and score fails the details that hold it.
    const QJsonObject wrong[] = {
        { { QStringLiteral("queryType"), 4 } },
        { { QStringLiteral("targetChunks"), QStringLiteral("8") } },
        { { QStringLiteral("targetChunks"), 2.5 } },
        { { QStringLiteral("expandedQueries"), QJsonArray { QStringLiteral("a"), 1 } } },
        { { QStringLiteral("documentsFound"),
            QJsonArray { QJsonObject { { QStringLiteral("id"), QStringLiteral("x") } } } } },
        { { QStringLiteral("totalDuration"), true } },
    };
    for (const QJsonObject& object : wrong) {
        EXPECT_FALSE(RAGStepDetails::fromJson(object).ok()) << QJsonDocument(object).toJson().toStdString();
    }
    EXPECT_FALSE(RAGStepDetails::fromJson(QJsonValue(QJsonArray())).ok());
}

TEST(RAGDocumentPreviewJson, ScoreIsRequiredAndThePreviewIsNot)
{
    const QJsonObject withoutScore { { QStringLiteral("id"), QStringLiteral("c1") },
        { QStringLiteral("fileName"), QStringLiteral("a.md") } };
    EXPECT_FALSE(RAGDocumentPreview::fromJson(withoutScore).ok());

    // Adding the score is enough to make the record readable: the null page and the missing text
    // both read as unset.
    QJsonObject withoutPreview = withoutScore;
    withoutPreview.insert(QStringLiteral("score"), 0.5);
    withoutPreview.insert(QStringLiteral("pageOrChunk"), QJsonValue::Null);
    Result<RAGDocumentPreview> preview = RAGDocumentPreview::fromJson(withoutPreview);
    ASSERT_TRUE(preview.ok());
    EXPECT_FALSE(preview->preview);
    EXPECT_FALSE(preview->pageOrChunk);
    EXPECT_FLOAT_EQ(preview->score, 0.5f);
}

TEST(RAGDocumentPreview, FromAChunkKeepsTheFirstHundredCharacters)
{
    Document longChunk;
    longChunk.id = QStringLiteral("c1");
    longChunk.content.page_content = QString(250, u'x');
    Document shortChunk;
    shortChunk.content.page_content = QString(40, u'y');
    // 250 characters are cut to 100, while the 40 below stay whole.
    EXPECT_EQ(RAGDocumentPreview::from(longChunk).preview->size(), 100);
    EXPECT_EQ(RAGDocumentPreview::from(shortChunk).preview, QString(40, u'y'));
    EXPECT_FALSE(RAGDocumentPreview::from(longChunk).pageOrChunk);
}

} // namespace corvane
