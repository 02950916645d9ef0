/*
 * These tests check the readable-page converter against stored pages and their expected Markdown,
 * then its order of calls and its options on small inputs. The last test covers the query
 * document, which selects elements by tag, class and descendant, either in the whole page or
 * inside one element.
 */
#include "text/HtmlQueryDocument.h"
#include "text/HtmlToMarkdown.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

using namespace corvane;

namespace {

QString readText(const QString& path)
{
    QFile file(path);
    // A file that can't be opened reads as empty text, so callers that must tell the two apart
    // check for the file first.
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

const QString goldenFolder = QStringLiteral(CORVANE_TEST_DATA_DIR "/text/readable-pages");

} // namespace

// Each "<name>.html" of the folder reads as "<name>.md". Set CORVANE_WRITE_GOLDEN=1 to write the
// expected files from the converter (then read them before committing).
TEST(ReadablePageGoldenTest, EveryPageReadsAsItsGoldenMarkdown)
{
    const bool write = qEnvironmentVariableIsSet("CORVANE_WRITE_GOLDEN");
    const QStringList pages = QDir(goldenFolder).entryList({ QStringLiteral("*.html") }, QDir::Files, QDir::Name);
    // With a wrong or empty folder the loop would run zero times and the test would pass, so a
    // minimum is required.
    ASSERT_GE(pages.size(), 5);
    for (const QString& page : pages) {
        SCOPED_TRACE(page.toStdString());
        const QString markdown = readablePageMarkdown(readText(goldenFolder + u'/' + page));
        // Five characters are the length of ".html": "news.html" becomes "news" and then
        // "news.md".
        const QString goldenPath = goldenFolder + u'/' + page.chopped(5) + QStringLiteral(".md");
        if (write) {
            QFile out(goldenPath);
            ASSERT_TRUE(out.open(QIODevice::WriteOnly));
            out.write(markdown.toUtf8());
            // A writing run compares nothing, so its success says nothing about the converter.
            continue;
        }
        // A missing expected file would otherwise read as empty and match a page that converts to
        // nothing.
        ASSERT_TRUE(QFile::exists(goldenPath));
        EXPECT_EQ(markdown, readText(goldenPath));
    }
}

TEST(ReadablePageTest, MarkdownBeforeParsingIsRefusedAndRawTextLeavesThePanelsOut)
{
    PageMarkdownConverter converter(QStringLiteral("<p>Kept <b>words</b></p><nav>menu</nav><script>x()</script>"));
    // Asking before parse() gives an error and not empty text, so a forgotten call can't pass for
    // an empty page.
    const Result<QString> early = converter.asMarkdown();
    ASSERT_FALSE(early);
    EXPECT_EQ(early.error().code(), int(HtmlConversionError::documentNotInitialized));
    ASSERT_TRUE(converter.parse());
    EXPECT_EQ(converter.rawText(), u"Kept words");
}

TEST(ReadablePageTest, PagesOfTheUsersOwnKeepTheirFurniture)
{
    PageMarkdownConverter converter(
        QStringLiteral("<div class=\"comment\">Said this</div>"), PageMarkdownConverter::Furniture::kept);
    // The result is dereferenced below, which is valid only after a successful parse.
    ASSERT_TRUE(converter.parse());
    EXPECT_EQ(*converter.asMarkdown(), u"Said this");
}

TEST(HtmlQueryTest, SelectsByClassTagAndDescendant)
{
    const HtmlQueryDocument document(
        QStringLiteral("<div class=\"results_links a\"><h2><a href=\"/one\">  First\n hit </a></h2><span "
                       "class=\"result__snippet\">S</span></div>"
                       "<div class=\"results_links\"><a href=\"/loose\">no heading</a></div>"
                       "<div class=\"other\"><h2><a href=\"/three\">Third</a></h2></div>"));
    const auto containers = document.select(QStringLiteral(".results_links"));
    ASSERT_EQ(containers.size(), 2);
    // The second argument limits the search to what is inside that container.
    const auto links = document.select(QStringLiteral("h2 a"), containers[0]);
    ASSERT_EQ(links.size(), 1);
    EXPECT_EQ(document.text(links[0]), u"First hit");
    EXPECT_EQ(document.attribute(links[0], "href"), u"/one");
    EXPECT_TRUE(document.select(QStringLiteral("h2 a"), containers[1]).isEmpty());
    EXPECT_EQ(document.select(QStringLiteral("h2 a")).size(), 2);
    EXPECT_EQ(document.select(QStringLiteral("div.results_links.a")).size(), 1);
    // The second container does hold a link as a direct child, so the empty list shows that ">" is
    // not matched as a child selector.
    EXPECT_TRUE(document.select(QStringLiteral("div > a")).isEmpty());
}
