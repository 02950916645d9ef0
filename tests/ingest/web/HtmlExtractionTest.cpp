/*
 * Checks how web pages are reduced to readable text, Markdown, links and metadata.
 * ContentExtractor picks the part of the page that scores best, or the whole body when nothing
 * scores enough, drops the furniture around it and writes the rest as blocks. HtmlPageParser does
 * its work through static methods and has output rules of its own, for instance for the page
 * title. The pages are inline strings, so no network is involved, and many checks look for a
 * marker word that must survive or vanish.
 */
#include "ingest/web/ContentExtractor.h"
#include "ingest/web/HtmlPageParser.h"

#include <gtest/gtest.h>

namespace corvane {
namespace {

// Joins the copies with single spaces, so 40 times "story" gives 40 * 5 + 39 = 239 characters.
// That is enough text to make a wrapper count as content in the test that uses it.
QString repeated(const char* word, int times)
{
    QStringList words;
    for (int i = 0; i < times; ++i) {
        words.append(QString::fromLatin1(word));
    }
    return words.join(u' ');
}

// Uses EXPECT because GoogleTest's ASSERT macros need a function that returns void. After a
// failure the caller goes on with an empty string, so a check that a word is absent would still
// pass; the failure recorded here is what marks the test.
QString plain(const QString& html)
{
    Result<QString> text = ContentExtractor().extract(html);
    EXPECT_TRUE(text.ok());
    return text ? *text : QString();
}

TEST(ContentExtractorTest, TheArticleWinsOverALongerBody)
{
    // The body holds 5,000 characters and scores 500; the article holds 4,800 and, with its
    // class, scores 515.
    const QString article = QString(4799, u'a');
    // At a tenth of a point per character the article gets 480 from its length, so the other 35 of
    // its 515 must come from the tag and class. Without them the body's 500 would win and the b's
    // would be in the text.
    const QString html = QStringLiteral("<body><p>") + QString(199, u'b')
        + QStringLiteral("</p><article class='post-body'><p>") + article + QStringLiteral("</p></article></body>");
    const QString text = plain(html);
    EXPECT_TRUE(text.contains(article));
    EXPECT_FALSE(text.contains(u'b'));
}

TEST(ContentExtractorTest, BelowTheThresholdTheWholeBodyIsTaken)
{
    // 1,990 characters score 199: not enough, so the sibling paragraph stays.
    const QString html
        = QStringLiteral("<body><p>outside</p><div>") + QString(1990, u'x') + QStringLiteral("</div></body>");
    EXPECT_TRUE(plain(html).contains(QStringLiteral("outside")));
}

TEST(ContentExtractorTest, FurnitureIsRemovedByTagClassIdAndRole)
{
    // Names are compared by their parts and in any letter case: "site-header" and "Page-Footer"
    // go, while "unavailable-note" stays although the letters "nav" occur in it. A role must match
    // as a whole, so "Navigation" is removed and "main navigation" is not.
    const QString html = QStringLiteral(
        "<body><nav>NAV</nav><div class='site-header'>HEAD</div><div id='Page-Footer'>FOOT</div>"
        "<div role='Navigation'>ROLE</div><div role='main navigation'>KEPT-ROLE</div>"
        "<div class='unavailable-note'>KEPT-CLASS</div><form><label>FORM</label><input></form><p>Body text</p></body>");
    const QString text = plain(html);
    EXPECT_FALSE(text.contains(QStringLiteral("NAV")));
    EXPECT_FALSE(text.contains(QStringLiteral("HEAD")));
    EXPECT_FALSE(text.contains(QStringLiteral("FOOT")));
    EXPECT_FALSE(text.contains(QStringLiteral("FORM")));
    // The line break is part of the search because the kept "KEPT-ROLE" also contains "ROLE". A
    // div that wrongly survived would start on a new line.
    EXPECT_FALSE(text.contains(QStringLiteral("\nROLE")));
    EXPECT_TRUE(text.contains(QStringLiteral("KEPT-ROLE")));
    EXPECT_TRUE(text.contains(QStringLiteral("KEPT-CLASS")));
    EXPECT_TRUE(text.contains(QStringLiteral("Body text")));
}

// A wrapper named like furniture that carries the page is the page: removing it emptied whole sites.
TEST(ContentExtractorTest, AWrapperThatHoldsTheContentIsKeptWhateverItsClass)
{
    // Both divs have "menu" in their class. What sets them apart is what they hold: one a
    // paragraph of 239 characters, the other the ten characters of "Home About".
    const QString html = QStringLiteral("<body><div class='menu-open-wrapper'><p>") + repeated("story", 40)
        + QStringLiteral("</p></div><div class='menu'>Home About</div></body>");
    const QString text = plain(html);
    EXPECT_TRUE(text.contains(QStringLiteral("story story")));
    EXPECT_FALSE(text.contains(QStringLiteral("Home About")));
}

TEST(ContentExtractorTest, FlattenedBlocksKeepTheirSeparation)
{
    // Exactly one blank line is expected between paragraphs inside a div. Paragraphs directly
    // under the body are separated by four line breaks instead, as the Markdown test counts.
    const QString text = plain(QStringLiteral("<body><div><p>First para.</p><p>Second para.</p></div></body>"));
    EXPECT_TRUE(text.contains(QStringLiteral("First para.\n\nSecond para."))) << text.toStdString();
}

TEST(ContentExtractorTest, InlinePiecesJoinWithOneSpaceAndEntitiesAreDecoded)
{
    // The comparison covers the whole string: the breaks before and after the block are not
    // trimmed, and the spaces around the bold word are not doubled.
    EXPECT_EQ(plain(QStringLiteral("<body><p>Hello <b>world</b> &amp; more</p></body>")),
        QStringLiteral("\n\nHello world & more\n\n"));
}

TEST(ContentExtractorTest, ListsGiveOneBlockPerItemAndLinksOnlyTheirText)
{
    const QString text
        = plain(QStringLiteral("<body><ul><li>one</li><li><a href='https://x.test/'>two</a></li></ul></body>"));
    EXPECT_TRUE(text.contains(QStringLiteral("one\n\n")));
    EXPECT_TRUE(text.contains(QStringLiteral("two")));
    EXPECT_FALSE(text.contains(QStringLiteral("x.test")));
}

TEST(ContentExtractorTest, MarkdownCollapsesBreaksAndMarksHeadingsOnlyWhereTheyRemain)
{
    const QString html = QStringLiteral("<body><p>a</p><p>b</p><h2>Title</h2></body>");
    Result<QString> markdown = ContentExtractor().extractAsMarkdown(html);
    ASSERT_TRUE(markdown.ok());
    EXPECT_FALSE(markdown->contains(QStringLiteral("\n\n\n")));
    // With the default options headings are renamed before writing, so they come out as blocks.
    EXPECT_FALSE(markdown->contains(u'#'));
    // Turning off preserveLinks also affects headings: they keep their tags until the text is
    // written, and so get their "##" marks.
    ExtractionOptions noLinks;
    noLinks.preserveLinks = false;
    Result<QString> marked = ContentExtractor().extractAsMarkdown(html, noLinks);
    ASSERT_TRUE(marked.ok());
    EXPECT_TRUE(marked->contains(QStringLiteral("## Title")));
    // Plain text leaves the breaks uncollapsed. The two breaks that end one block meet the two
    // that start the next, once between a and b and once before Title. QString::count also counts
    // overlapping matches, so a longer run would raise the number.
    EXPECT_EQ(plain(html).count(QStringLiteral("\n\n\n\n")), 2);
}

TEST(ContentExtractorTest, APageWithoutBodyIsAnError)
{
    // An HTML parser supplies a missing body by itself for almost any input. A frameset takes the
    // place of the body, which makes it a way to get a document without one.
    Result<QString> text = ContentExtractor().extract(QStringLiteral("<frameset><frame src='a'></frameset>"));
    ASSERT_FALSE(text.ok());
    EXPECT_EQ(text.error().domain(), contentExtractorErrorDomain);
    EXPECT_EQ(text.error().message(), QStringLiteral("No body element in HTML"));
}

TEST(HtmlPageParserTest, ExtractDocumentDropsFurnitureAndAddsTheTitle)
{
    const QString page = QStringLiteral(
        "<html><head><title>My Page</title><script>var x;</script></head><body>"
        "<header>Site</header><nav>Menu</nav><form><label>Search</label><input></form><div class='sidebar'>Side</div>"
        "<h2>Section</h2><p>Text &amp; more</p><img src='a.png'><button>Buy</button></body></html>");
    const QString markdown = HtmlPageParser::extractDocument(page);
    EXPECT_TRUE(markdown.startsWith(QStringLiteral("# My Page\n\n")));
    EXPECT_TRUE(markdown.contains(QStringLiteral("\n## Section\n\n")));
    EXPECT_TRUE(markdown.contains(QStringLiteral("Text & more")));
    // The search is case-sensitive, so the markers cannot be confused with tag or class names in
    // lower case. "var x" shows that script text is dropped too.
    for (const char* gone : { "Site", "Menu", "Search", "Side", "Buy", "var x" }) {
        EXPECT_FALSE(markdown.contains(QString::fromLatin1(gone))) << gone;
    }
    // A page with its own h1 does not get its title added as a second top heading. With neither a
    // title nor a heading, no "#" is written at all.
    EXPECT_FALSE(HtmlPageParser::extractDocument(QStringLiteral("<title>T</title><h1>Own</h1>"))
                     .contains(QStringLiteral("# T")));
    EXPECT_FALSE(HtmlPageParser::extractDocument(QStringLiteral("<p>x</p>")).contains(u'#'));
}

TEST(HtmlPageParserTest, OlderReadableTextPassesPlainTextThrough)
{
    // Input without markup has to come back unchanged, since this method may be handed text that
    // is not HTML. For real HTML the result is trimmed, unlike that of ContentExtractor.
    EXPECT_EQ(HtmlPageParser::extractDocumentOLD(QStringLiteral("Text of a PDF")), QStringLiteral("Text of a PDF"));
    EXPECT_EQ(HtmlPageParser::extractDocumentOLD(QStringLiteral("<body><header>h</header><p>a</p></body>")),
        QStringLiteral("a"));
}

TEST(HtmlPageParserTest, SameSiteLinks)
{
    const QString html = QStringLiteral(
        "<a href='/about'>1</a><a href='guide.html'>2</a><a href='/file.pdf'>3</a><a href='/x.php'>4</a>"
        "<a href='/old.htm'>5</a><a href='https://other.test/?u=site.test'>6</a><a href='#part'>7</a>"
        "<a href='#'>8</a><a href='https://docs.site.test/a'>9</a><a href='mailto:a@site.test'>10</a>"
        "<a href='javascript:void(0)'>11</a><a href='file:///etc/passwd'>12</a><a href='/about'>13</a>");
    const QStringList links = HtmlPageParser::findUrls(html, QStringLiteral("https://www.site.test/docs/"));
    EXPECT_EQ(links,
        QStringList(
            { QStringLiteral("https://www.site.test/about"), QStringLiteral("https://www.site.test/docs/guide.html"),
                QStringLiteral("https://www.site.test/docs/#part"), QStringLiteral("https://www.site.test/docs/"),
                QStringLiteral("https://docs.site.test/a"), QStringLiteral("https://www.site.test/about") }));
}

TEST(HtmlPageParserTest, PageMeta)
{
    // The og:image:width tag stands first on purpose: matching og:image as a mere prefix would
    // return "600" as the picture's address.
    const WebPageMeta meta = HtmlPageParser::findMeta(QStringLiteral(
        "<head><title>T</title><meta property='og:image:width' content='600'>"
        "<meta property='og:image' content='https://site.test/i.png'>"
        "<meta property='og:description' content='og'><meta name='twitter:description' content='tw'></head>"));
    EXPECT_EQ(meta.title, QStringLiteral("T"));
    EXPECT_EQ(meta.description, QStringLiteral("og"));
    EXPECT_EQ(meta.imageAddress, QStringLiteral("https://site.test/i.png"));
    const WebPageMeta bare = HtmlPageParser::findMeta(QStringLiteral("<p>x</p>"));
    // A page without a description yields an empty string, not an absent value. Callers cannot use
    // has_value() to tell whether the page had one.
    ASSERT_TRUE(bare.description.has_value());
    EXPECT_EQ(*bare.description, QString());
    EXPECT_TRUE(bare.imageAddress.isEmpty());
}

} // namespace
} // namespace corvane
