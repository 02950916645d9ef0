#include "ingest/MarkdownSplitter.h"

#include <gtest/gtest.h>

// Readable QString values in GoogleTest messages.
inline void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}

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
        { "49 characters joined to the next paragraph", short49 + QStringLiteral("\n\n") + para50, 1 },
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

// Short facts are what notes are made of: none is dropped, each joins a neighbour under the same
// headings, and a piece never outgrows 500 characters by it.
TEST(MarkdownSplitterTest, ShortPiecesJoinANeighbourAndNothingIsDropped)
{
    const QString longLine = QString(para50 + u' ').repeated(9) + QStringLiteral("and some more."); // 473 characters
    struct Case
    {
        const char* name;
        QString text;
        QStringList texts;
        QStringList contexts;
    };
    const Case cases[] = {
        { "short paragraphs without headings join",
            QStringLiteral("The door code is 4711.\n\nCall Ann: 0171 555 0199.\n\n") + para50,
            { QStringLiteral("The door code is 4711.\n\nCall Ann: 0171 555 0199.\n\n") + para50 },
            { QStringLiteral("[n.md]") } },
        { "a short line under a heading joins the paragraph before it",
            QStringLiteral("# Office\n") + para50 + QStringLiteral("\n\nThe door code is 4711."),
            { QStringLiteral("# Office\n") + para50 + QStringLiteral("\n\nThe door code is 4711.") },
            { QStringLiteral("[n.md] > Office") } },
        { "a short section does not join the section before it",
            QStringLiteral("# Office\n") + para50 + QStringLiteral("\n\n## Phone\n0171 555 0199"),
            { QStringLiteral("# Office\n") + para50, QStringLiteral("## Phone\n0171 555 0199") },
            { QStringLiteral("[n.md] > Office"), QStringLiteral("[n.md] > Office > Phone") } },
        { "a short section takes the text that follows under it",
            QStringLiteral("## Phone\n0171 555 0199\n\n") + para50,
            { QStringLiteral("## Phone\n0171 555 0199\n\n") + para50 }, { QStringLiteral("[n.md] > Phone") } },
        { "no join past 500 characters",
            QStringLiteral("# Notes\n") + longLine + QStringLiteral("\n\nThe door code is 4711."),
            { QStringLiteral("# Notes\n") + longLine, QStringLiteral("The door code is 4711.") },
            { QStringLiteral("[n.md] > Notes"), QStringLiteral("[n.md] > Notes") } },
        { "a heading before a line of 500 characters stays with it",
            QStringLiteral("# Alone\n") + QString(para50 + u' ').repeated(12), {}, {} },
        { "two headings at the end stay together", para50 + QStringLiteral("\n\n# A\n# B"),
            { para50, QStringLiteral("# A\n# B") }, { QStringLiteral("[n.md]"), QStringLiteral("[n.md] > B") } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QList<MarkdownChunk> chunks = splitMarkdown(c.text, QStringLiteral("/notes/n.md"));
        QStringList texts;
        QStringList contexts;
        QString words;
        for (qsizetype i = 0; i < chunks.size(); ++i) {
            EXPECT_LE(chunks[i].text.size(), 500);
            texts.append(chunks[i].text);
            contexts.append(chunks[i].context);
            words += chunks[i].text + u' ';
        }
        if (!c.texts.isEmpty()) {
            EXPECT_EQ(texts, c.texts);
            EXPECT_EQ(contexts, c.contexts);
        } else {
            EXPECT_TRUE(chunks.value(0).text.startsWith(QStringLiteral("# Alone\nThis paragraph")));
        }
        EXPECT_EQ(words.simplified(), QString(c.text).replace(u'\n', u' ').simplified());
    }
    // Positions number the chunks in order once short pieces are joined.
    const QList<MarkdownChunk> sections
        = splitMarkdown(QStringLiteral("# A\nx\n\ny\n\n# B\nz"), QStringLiteral("/n.md"));
    ASSERT_EQ(sections.size(), 2);
    EXPECT_EQ(sections[0].text, QStringLiteral("# A\nx\n\ny"));
    EXPECT_EQ(sections[1].position, 1);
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
