#include "ingest/PdfSectionSplitter.h"

#include "index/document/DocumentManager.h"

#include <gtest/gtest.h>

#include <QRegularExpression>

namespace corvane {
namespace {

struct Expected
{
    QString text;
    QString context;
    qint64 position;
};

void expectChunks(const DocumentList& chunks, const QList<Expected>& expected)
{
    ASSERT_EQ(chunks.size(), expected.size());
    for (qsizetype i = 0; i < chunks.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(chunks[i].text(), expected[i].text);
        EXPECT_EQ(chunks[i].contextText(), expected[i].context);
        EXPECT_EQ(chunks[i].position, expected[i].position);
    }
}

const PdfSplitSource notes { QStringLiteral("/docs/notes.pdf"), QStringLiteral("notes.pdf"), QStringLiteral("notes"),
    QStringLiteral("pdf") };

TEST(PdfSectionSplitterTest, WithoutHeadingsEachParagraphIsOneChunkOfAnyLength)
{
    const QString longParagraph = QString(2000, u'x');
    const QString text = QStringLiteral("First.\n\nSecond.\n\n") + longParagraph;
    expectChunks(splitPdfTextWithMetadata(text, notes),
        { { QStringLiteral("First."), QStringLiteral("[notes.pdf]"), 0 },
            { QStringLiteral("Second."), QStringLiteral("[notes.pdf]"), 1 },
            { longParagraph, QStringLiteral("[notes.pdf]"), 2 } });
    expectChunks(splitPdfText(text, QStringLiteral("key")),
        { { QStringLiteral("First."), QStringLiteral("Document"), 0 },
            { QStringLiteral("Second."), QStringLiteral("Document"), 1 },
            { longParagraph, QStringLiteral("Document"), 2 } });

    // The key-based entry keeps empty pieces; the metadata entry skips them but keeps their place.
    const QString gap = QStringLiteral("A\n\n\n\nB");
    expectChunks(splitPdfText(gap, QStringLiteral("key")),
        { { QStringLiteral("A"), QStringLiteral("Document"), 0 }, { QString(), QStringLiteral("Document"), 1 },
            { QStringLiteral("B"), QStringLiteral("Document"), 2 } });
    expectChunks(splitPdfTextWithMetadata(gap, notes),
        { { QStringLiteral("A"), QStringLiteral("[notes.pdf]"), 0 },
            { QStringLiteral("B"), QStringLiteral("[notes.pdf]"), 2 } });

    EXPECT_TRUE(splitPdfText(QString(), QStringLiteral("key")).isEmpty());
    EXPECT_TRUE(splitPdfTextWithMetadata(QString(), notes).isEmpty());
}

TEST(PdfSectionSplitterTest, ChunksFollowParagraphsUnderTheirHeadings)
{
    const struct
    {
        const char* name;
        QString text;
        QList<Expected> legacy;
    } cases[] = {
        { "two sections", QStringLiteral("Intro line\n# Title\nBody one\n\n## Part\nBody two"),
            { { QStringLiteral("Intro line"), QStringLiteral("Document"), 0 },
                { QStringLiteral("# Title\nBody one"), QStringLiteral("Title"), 1 },
                { QStringLiteral("## Part\nBody two"), QStringLiteral("Title > Part"), 2 } } },
        { "headings in a row join the next paragraph", QStringLiteral("x\n# A\n\n## B\nText"),
            { { QStringLiteral("x"), QStringLiteral("Document"), 0 },
                { QStringLiteral("# A\n## B\nText"), QStringLiteral("A > B"), 1 } } },
        { "a last heading is a chunk of its own", QStringLiteral("x\n# A\nText\n## End\n### Tail"),
            { { QStringLiteral("x"), QStringLiteral("Document"), 0 },
                { QStringLiteral("# A\nText"), QStringLiteral("A"), 1 },
                { QStringLiteral("## End\n### Tail"), QStringLiteral("A > End > Tail"), 2 } } },
        { "leaving a level forgets the deeper titles", QStringLiteral("x\n# A\n## B\n### C\nc\n## D\nd\n#### E\ne"),
            { { QStringLiteral("x"), QStringLiteral("Document"), 0 },
                { QStringLiteral("# A\n## B\n### C\nc"), QStringLiteral("A > B > C"), 1 },
                { QStringLiteral("## D\nd"), QStringLiteral("A > D"), 2 },
                { QStringLiteral("#### E\ne"), QStringLiteral("D > E"), 3 } } },
        { "marks without a title are text", QStringLiteral("x\n# A\n###\nbody"),
            { { QStringLiteral("x"), QStringLiteral("Document"), 0 },
                { QStringLiteral("# A\n###\nbody"), QStringLiteral("A"), 1 } } },
        { "level six keeps the three innermost titles",
            QStringLiteral("x\n# A\n## B\n### C\n#### D\n##### E\n###### F\nf"),
            { { QStringLiteral("x"), QStringLiteral("Document"), 0 },
                { QStringLiteral("# A\n## B\n### C\n#### D\n##### E\n###### F\nf"), QStringLiteral("D > E > F"),
                    1 } } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        expectChunks(splitPdfText(c.text, QStringLiteral("key")), c.legacy);
        QList<Expected> withSource = c.legacy;
        for (Expected& e : withSource) {
            e.context = e.context == u"Document" ? QStringLiteral("[notes.pdf]")
                                                 : QStringLiteral("[notes.pdf] > ") + e.context;
        }
        expectChunks(splitPdfTextWithMetadata(c.text, notes), withSource);
    }
}

TEST(PdfSectionSplitterTest, LongParagraphsUnderAHeadingAreCutAndKeepTheirContext)
{
    QStringList words;
    for (int i = 0; i < 400; ++i) {
        words.append(QStringLiteral("word%1").arg(i));
    }
    const QString text = QStringLiteral("lead\n# Methods\n") + words.join(u' ');
    const DocumentList chunks = splitPdfTextWithMetadata(text, notes);
    ASSERT_GT(chunks.size(), 3);
    for (qsizetype i = 0; i < chunks.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_LE(chunks[i].text().size(), 500);
        EXPECT_EQ(chunks[i].position, i);
        EXPECT_EQ(chunks[i].source(), notes.path);
        EXPECT_EQ(chunks[i].md5, chunkMd5(chunks[i].text()));
        EXPECT_EQ(chunks[i].id, chunks[i].id.toUpper());
        if (i > 0) {
            EXPECT_EQ(chunks[i].contextText(), QStringLiteral("[notes.pdf] > Methods"));
            EXPECT_NE(chunks[i].id, chunks[i - 1].id);
        }
    }
    // A heading the cut would leave on its own line stays with the run that follows it, even one
    // that no separator can cut.
    const QString headingThenRun = QStringLiteral("lead\n# Alone\n") + QString(600, u'y');
    const DocumentList cut = splitPdfText(headingThenRun, QStringLiteral("k"));
    ASSERT_EQ(cut.size(), 2);
    EXPECT_EQ(cut[1].text(), QStringLiteral("# Alone\n") + QString(600, u'y'));
    EXPECT_EQ(cut[1].contextText(), QStringLiteral("Alone"));
}

} // namespace
} // namespace corvane
