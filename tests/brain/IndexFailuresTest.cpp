/*
 * Checks how raw failure text is sorted into a kind with a message for the user, and how the
 * embedding service is labelled. Both are plain lookups from strings, so each test is a table of
 * inputs and expected results.
 */
#include "brain/indexing/IndexFailures.h"

#include <gtest/gtest.h>

namespace corvane::index_failures_test {

TEST(IndexFailuresTest, TheLastRecognisedMarkerNamesTheKind)
{
    struct Case
    {
        const char* detail;
        const char* kind;
    };
    for (const Case& c : {
             // The second text holds both a quota marker and a later encryption marker, and the
             // later one decides. A path alone matches nothing, and neither does empty text.
             Case { "Error code: 429 - You exceeded your current quota, please check your plan", "quota" },
             Case { "You exceeded your current quota ... PyCryptodome is required for AES algorithm", "encryptedPdf" },
             Case { "Stream has ended unexpectedly while reading /home/ann/a.pdf", "brokenFile" },
             Case { "/home/ann/Private/letter.docx could not be read", "unknown" },
             Case { "", "unknown" },
         }) {
        EXPECT_EQ(indexing::indexFailureKind(QString::fromUtf8(c.detail)), QString::fromUtf8(c.kind)) << c.detail;
    }
    const indexing::IndexFailure* quota
        = indexing::recogniseIndexFailure(QStringLiteral("You exceeded your current quota"));
    // Text without a known marker may give null, so the test stops here before reading through the
    // pointer.
    ASSERT_NE(quota, nullptr);
    EXPECT_TRUE(quota->text.startsWith(u"Your OpenAI account needs a credit card"));
}

TEST(IndexFailures, TheEmbeddingServiceIsNamedByALabelOfOneLength)
{
    struct Case
    {
        const char* provider;
        bool tovalo;
        const char* label;
    };
    // The provider is matched with its case, so "openai" falls to the default label. The flag
    // changes nothing for "OpenAI".
    for (const Case& c : {
             Case { "OpenAI", false, "openAI-Embedding " },
             Case { "OpenAI", true, "openAI-Embedding " },
             Case { "Tovalo", true, "Tovalo-Embedding " },
             Case { "Tovalo", false, "Corvane-Embedding" },
             Case { "openai", false, "Corvane-Embedding" },
             Case { "", false, "Corvane-Embedding" },
         }) {
        const QString label = indexing::embeddingServiceLabel(QString::fromUtf8(c.provider), c.tovalo);
        EXPECT_EQ(label, QString::fromUtf8(c.label)) << c.provider << c.tovalo;
        // The shorter names are padded with a space: 16 characters and one space match the 17 of
        // the default label.
        EXPECT_EQ(label.size(), 17);
    }
}

} // namespace corvane::index_failures_test
