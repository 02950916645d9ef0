/*
 * These tests cover the HTML tree, with its selectors, removal and depth guard, and the Markdown
 * written from it in two styles. A table of shared rules runs each page through both styles and
 * expects one result, and a second table gives each style its own expected text. Odd pages, such
 * as a very deep one or one without a body, have tests of their own.
 */
#include "text/HtmlToMarkdown.h"
#include "text/HtmlTree.h"

#include <gtest/gtest.h>

namespace corvane {
namespace {

QString readable(const QString& html)
{
    // Each helper parses the page anew, so neither style sees a tree that the other has worked on.
    HtmlTree tree = HtmlTree::parse(html);
    return pageMarkdown(tree, PageMarkdownStyle::Readable);
}

QString headings(const QString& html)
{
    HtmlTree tree = HtmlTree::parse(html);
    return pageMarkdown(tree, PageMarkdownStyle::Headings);
}

TEST(HtmlTreeTest, SelectorsFindWhatTheyName)
{
    const HtmlTree tree = HtmlTree::parse(
        QStringLiteral("<html><head><title> The  Title </title>"
                       "<meta property='og:image:width' content='600'><meta property='og:image' content='/i.png'>"
                       "<meta name='description' content='d'></head><body>"
                       "<div class='ad box'>ad</div><div class='ads'>ads</div><p id='x' class='lead'>p</p>"
                       "<a href='/a'>a</a><a>no href</a><div class='pad'>padding</div></body></html>"));
    // The title is trimmed and its inner runs of blanks become one space.
    EXPECT_EQ(tree.title(), QStringLiteral("The Title"));
    struct Case
    {
        const char* selector;
        int count;
    };
    // Class names match as whole words, so ".ad" finds "ad box" but neither "ads" nor "pad". The
    // "~=" form matches inside the value here, so it also finds "og:image:width", where "=" finds
    // one element. "div p" finds nothing because the paragraph stands beside the divisions, not in
    // them. "*" counts html, head, title, three meta, body, three div, one p and two a: 13.
    const Case cases[] = {
        { "a[href]", 1 },
        { ".ad, .ads", 2 },
        { ".ad", 1 },
        { "p#x.lead", 1 },
        { "meta[name=description]", 1 },
        { "meta[property=og:image]", 1 },
        { "meta[property~=og:image]", 2 },
        { "meta[property='og:image']", 1 },
        { "div p", 0 },
        { "*", 13 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.selector);
        EXPECT_EQ(tree.select(QString::fromLatin1(c.selector)).size(), c.count);
    }
}

TEST(HtmlTreeTest, RemovingNestedMatchesKeepsTheRest)
{
    HtmlTree tree
        = HtmlTree::parse(QStringLiteral("<body><div class='x'>a<div class='x'>b</div></div><p>kept</p></body>"));
    // The inner match is counted although it leaves the tree together with the outer one.
    EXPECT_EQ(tree.remove(QStringLiteral(".x")), 2);
    EXPECT_EQ(tree.body()->textContent(), QStringLiteral("kept"));
}

// Nesting this deep once took the parser gigabytes and seconds; such a page is read as its text.
TEST(HtmlTreeTest, AHostilelyDeepPageIsReadAsText)
{
    QString html = QStringLiteral("<body>");
    for (int i = 0; i < 50000; ++i) {
        html += QStringLiteral("<div>");
    }
    html += QStringLiteral("deep &amp; text");
    const HtmlTree tree = HtmlTree::parse(html);
    // The next line dereferences the body, so a null one must end the test here.
    ASSERT_NE(tree.body(), nullptr);
    // The entity is still written out, which shows that the page took the plain text path; parsing
    // it as markup would have decoded it.
    EXPECT_EQ(tree.body()->textContent().trimmed(), QStringLiteral("deep &amp; text"));
    // An ordinary page with many unclosed list items and paragraphs is parsed as markup.
    QString list = QStringLiteral("<ul>");
    // Each new list item closes the one before it, so 3000 open tags make a wide tree and not a
    // deep one. A depth guard that merely counted unclosed tags would wrongly turn this page into
    // text.
    for (int i = 0; i < 3000; ++i) {
        list += QStringLiteral("<li><p>item");
    }
    EXPECT_EQ(HtmlTree::parse(list).select(QStringLiteral("li")).size(), 3000);
}

TEST(PageMarkdownTest, SharedRules)
{
    struct Case
    {
        const char* name;
        const char* html;
        const char* markdown;
    };
    // These results hold for both styles. The blank line belongs to the start of a later
    // paragraph, so text right after a closed paragraph joins it: "<p>a</p>b" gives "ab".
    // Divisions, list items and table rows end with a line break, which stays at the end of the
    // page. Preformatted text keeps its double blanks.
    const Case cases[] = {
        { "first paragraph unspaced, later ones spaced", "<p>One</p><p>Two</p>", "One\n\nTwo" },
        { "later line break", "<p>a</p>b<br>c", "ab\nc" },
        { "link without href", "<a>text</a>", "[text]()" },
        { "emphasis", "<strong>b</strong> <em>i</em> <code>c</code>", "**b** *i* `c`" },
        { "bold and italic tags stay plain", "<b>b</b><i>i</i>", "bi" },
        { "fenced code with language", "<pre><code class='language-cpp'>int  x;</code></pre>", "```cpp\nint  x;\n```" },
        { "fenced code without language", "<pre><code>x</code></pre>", "```\nx\n```" },
        { "preformatted without code", "<pre>a  b</pre>", "a  b" },
        { "entities decoded", "<p>Fish &amp; chips &lt;3&gt;</p>", "Fish & chips <3>" },
        { "footer, nav, aside gone", "<p>x</p><footer>f</footer><nav>n</nav><aside>s</aside>", "x" },
        { "divisions keep a line between them", "<div>One</div><div>Two</div>", "One\nTwo\n" },
        { "list items keep a line each", "<ul><li>a</li><li>b</li></ul>", "a\nb\n" },
        { "table cells keep a space", "<table><tr><td>a</td><td>b</td></tr></table>", "a b\n" },
        { "image gives nothing", "<img src='x.png'>", "" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString html = QString::fromUtf8(c.html);
        EXPECT_EQ(readable(html), QString::fromUtf8(c.markdown));
        EXPECT_EQ(headings(html), QString::fromUtf8(c.markdown));
    }
}

TEST(PageMarkdownTest, WhereTheTwoStylesDiffer)
{
    struct Case
    {
        const char* name;
        const char* html;
        const char* readable;
        const char* headings;
    };
    // Headings puts a line break before a heading even at the start of the page and drops the
    // header element. Readable keeps the header but drops blocks by class, ignoring letter case,
    // as "Sidebar" shows. "adage" stays in both because "ad" is only a part of the word.
    const Case cases[] = {
        { "heading", "text<h2>Title</h2>", "text\n## Title\n\n", "text\n## Title\n\n" },
        { "heading at the start", "<h1>T</h1>", "# T\n\n", "\n# T\n\n" },
        { "header element", "<header>Top</header><p>x</p>", "Top\nx", "x" },
        { "furniture class", "<div class='Sidebar'>side</div><p>x</p>", "x", "side\nx" },
        { "class with ad inside a word", "<div class='adage'>kept</div>", "kept\n", "kept\n" },
        { "heading group dropped", "<hgroup><h1>a</h1></hgroup><p>x</p>", "x", "x" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString html = QString::fromUtf8(c.html);
        EXPECT_EQ(readable(html), QString::fromUtf8(c.readable));
        EXPECT_EQ(headings(html), QString::fromUtf8(c.headings));
    }
}

// A site that puts "menu" or "nav" in its body's class once lost its whole page.
TEST(PageMarkdownTest, BodyClassNeverEmptiesThePage)
{
    // Both class names contain furniture words, and the same words on an inner block may remove
    // it; the body itself is exempt.
    EXPECT_EQ(
        readable(QStringLiteral("<body class='has-menu nav-open'><p>Content</p></body>")), QStringLiteral("Content"));
}

TEST(PageMarkdownTest, PageWithoutBody)
{
    // A frameset takes the place of the body. The converter then returns this message as its text,
    // so a caller gets no separate sign of failure.
    EXPECT_EQ(
        readable(QStringLiteral("<frameset><frame src='a'></frameset>")), QStringLiteral("Document Not Initialized"));
}

} // namespace
} // namespace corvane
