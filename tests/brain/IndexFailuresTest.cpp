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
    ASSERT_NE(quota, nullptr);
    EXPECT_TRUE(quota->text.startsWith(u"Your OpenAI account needs a credit card"));
}

} // namespace corvane::index_failures_test
