#include "ingest/MarkdownSplitter.h"

#include <gtest/gtest.h>

namespace corvane::markdown_splitter_test {

const QString para50 = QStringLiteral("This paragraph has exactly fifty characters in it.");

TEST(MarkdownSplitterTest, HeadingsAboveAParagraphBelongToItsChunkAndContext)
{
    const QString text = QStringLiteral("# A\n\n# B\n\n") + para50 + QStringLiteral("\n\n## Sub\n") + para50
        + QStringLiteral("\n\n### Deep\n#### Deeper\n") + para50;
    const QList<MarkdownChunk> chunks = splitMarkdown(text, QStringLiteral("/notes/guide.md"));
    ASSERT_EQ(chunks.size(), 3);
    EXPECT_EQ(chunks[0].text,
        QStringLiteral("# A\n\n# B\n\n").replace(QStringLiteral("\n\n"), QStringLiteral("\n")) + para50);
    EXPECT_EQ(chunks[0].context, QStringLiteral("[guide.md] > B"));
    EXPECT_EQ(chunks[1].context, QStringLiteral("[guide.md] > B > Sub"));
    EXPECT_EQ(chunks[2].context, QStringLiteral("[guide.md] > B > Sub > Deep")) << "levels past 3 are left out";
    EXPECT_EQ(chunks[2].position, 2);
}

TEST(MarkdownSplitterTest, ModesLengthsAndLineEnds)
{
    const QString short49 = para50.left(49);
    struct Case
    {
        const char* name;
        QString text;
        qsizetype chunks;
    };
    const Case cases[] = {
        { "C# in prose selects sections", QStringLiteral("We write C# daily.\n\n") + para50, 1 },
        { "49 characters dropped beside a kept one", short49 + QStringLiteral("\n\n") + para50, 1 },
        { "two paragraphs of 50", para50 + QStringLiteral("\n\n") + para50, 2 },
        { "a long paragraph is cut", QString(para50 + u' ').repeated(60), 7 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(splitMarkdown(c.text, QStringLiteral("/a.md")).size(), c.chunks);
    }
    const QString lf = QStringLiteral("# T\n") + para50 + QStringLiteral("\n\nmore ") + para50;
    QString crlf = lf;
    crlf.replace(u'\n', QStringLiteral("\r\n"));
    EXPECT_EQ(splitMarkdown(lf, QStringLiteral("/a.md")).size(), splitMarkdown(crlf, QStringLiteral("/a.md")).size());
    EXPECT_EQ(splitMarkdown(lf, QStringLiteral("/a.md"))[1].text, splitMarkdown(crlf, QStringLiteral("/a.md"))[1].text);
}

TEST(MarkdownSplitterTest, AShortNoteIsStillOneChunk)
{
    const QList<MarkdownChunk> chunks = splitMarkdown(QStringLiteral("Door code 4711"), QStringLiteral("/n.md"));
    ASSERT_EQ(chunks.size(), 1);
    EXPECT_EQ(chunks[0].text, QStringLiteral("Door code 4711"));
    EXPECT_TRUE(splitMarkdown(QStringLiteral("  \n "), QStringLiteral("/n.md")).isEmpty());
}

TEST(MarkdownSplitterTest, SourceIdentifiers)
{
    struct Case
    {
        const char* source;
        const char* expected;
    };
    const Case cases[] = {
        { "x-coredata://ABC/Note/p1", "" },
        { "https://www.example.com/docs/intro.html", "example.com/docs" },
        { "https://example.com/a/b/c", "example.com" },
        { "/tmp/temp_report.md", "report.md" },
        { "https://www.notion.so/page", "notion.so/page" },
        { "notion.so-page-id", "Notion" },
        { "k123456789012345678901234567890123456789012345678901234567890",
            "k1234567890123456789012345678901234567890123456..." },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.source);
        EXPECT_EQ(sourceIdentifier(QString::fromUtf8(c.source)), QString::fromUtf8(c.expected));
    }
}

} // namespace corvane::markdown_splitter_test
