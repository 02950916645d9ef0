#include "text/Markdown.h"
#include "text/AttributedTextOps.h"
#include "text/MarkdownRenderer.h"
#include "text/RichTextFormats.h"

#include "TextTestSupport.h"

#include <gtest/gtest.h>

namespace corvane {
namespace {

struct HtmlCase
{
    const char* name;
    QString markdown;
    QString html;
};

TEST(MarkdownTest, ContainsMarkdownFindsAnySingleMarker)
{
    EXPECT_FALSE(containsMarkdown(QStringLiteral("plain text")));
    EXPECT_TRUE(containsMarkdown(QStringLiteral("file_name")));
    EXPECT_TRUE(containsMarkdown(QStringLiteral("2 * 3")));
    EXPECT_TRUE(containsMarkdown(QStringLiteral("see [x](y)")));
}

TEST(MarkdownTest, ParagraphModeConversion)
{
    const HtmlCase cases[] = {
        { "single item gets its list", QStringLiteral("- a"), QStringLiteral("<ul>\n<li>a</li></ul>") },
        { "several items share one list", QStringLiteral("- a\n- b"),
            QStringLiteral("<ul>\n<li>a</li>\n<li>b</li></ul>") },
        { "two lists stay two", QStringLiteral("- a\n\ntext\n\n1. b"),
            QStringLiteral("<ul>\n<li>a</li></ul>\n<p>text</p>\n<ul>\n<li>b</li></ul>") },
        { "paragraphs", QStringLiteral("Line one\n\nLine two"), QStringLiteral("<p>Line one</p>\n<p>Line two</p>") },
        { "heading levels", QStringLiteral("### Three"), QStringLiteral("<h3>Three</h3>") },
        { "image", QStringLiteral("![logo](x.png)"), QStringLiteral("<img src=\"x.png\" alt=\"logo\" />") },
        { "link", QStringLiteral("[site](u)"), QStringLiteral("<a href=\"u\">site</a>") },
        { "fence without language", QStringLiteral("```\ncode\n```"),
            QStringLiteral("<pre><code class=\"language-\">code\n</code></pre>") },
        { "fence with language", QStringLiteral("```swift\nlet x\n```"),
            QStringLiteral("<pre><code class=\"language-swift\">let x\n</code></pre>") },
        { "quote", QStringLiteral("> wise"), QStringLiteral("<blockquote>wise</blockquote>") },
        { "rule", QStringLiteral("---"), QStringLiteral("<hr>") },
        { "emphasis kinds", QStringLiteral("**b** *i* ~~d~~ `c`"),
            QStringLiteral("<strong>b</strong> <em>i</em> <del>d</del> <code>c</code>") },
    };
    for (const HtmlCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(BasicMarkdownParser::convertToHTML(c.markdown), c.html);
    }
}

TEST(MarkdownTest, HostileTextIsEscapedAndUnsafeTargetsDropped)
{
    const HtmlCase cases[] = {
        { "script tag", QStringLiteral("<script>alert(1)</script> & more"),
            QStringLiteral("<p>&lt;script&gt;alert(1)&lt;/script&gt; &amp; more</p>") },
        { "javascript link keeps its text", QStringLiteral("[click](JavaScript:void0)"),
            QStringLiteral("<p>click</p>") },
        { "scheme hidden by a tab", QStringLiteral("[x](java\tscript:evil)"), QStringLiteral("<p>x</p>") },
        { "data image", QStringLiteral("![pic](data:image/png;base64,AAA)"), QStringLiteral("<p>pic</p>") },
        { "remote image over ftp", QStringLiteral("![pic](ftp://host/x.png)"), QStringLiteral("<p>pic</p>") },
        { "protocol-relative image", QStringLiteral("![pic](//evil.example/x.png)"), QStringLiteral("<p>pic</p>") },
        { "mailto link passes", QStringLiteral("[mail](mailto:a@b.c)"),
            QStringLiteral("<a href=\"mailto:a@b.c\">mail</a>") },
        { "https image passes", QStringLiteral("![p](https://h/x.png)"),
            QStringLiteral("<img src=\"https://h/x.png\" alt=\"p\" />") },
        { "quote in target cannot end the attribute", QStringLiteral("[a](http://h/\"onclick=\"x)"),
            QStringLiteral("<a href=\"http://h/&quot;onclick=&quot;x\">a</a>") },
        { "code keeps markup literal", QStringLiteral("`<b>`"), QStringLiteral("<code>&lt;b&gt;</code>") },
    };
    for (const HtmlCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(BasicMarkdownParser::convertToHTML(c.markdown), c.html);
    }
}

TEST(MarkdownTest, TargetsAreJudgedByTheirSchemeWhateverItsCaseOrDisguise)
{
    struct TargetCase
    {
        QString target;
        bool link;
        bool image;
    };
    const TargetCase cases[] = {
        { QStringLiteral("https://example.com/page"), true, true },
        { QStringLiteral("HtTpS://example.com"), true, true },
        { QStringLiteral("MAILTO:a@b.c"), true, false },
        { QStringLiteral("notes/today.md"), true, true },
        { QStringLiteral("docs/a:b"), true, true },
        { QStringLiteral("?q=a:b"), true, true },
        { QStringLiteral(":start"), true, true },
        { QStringLiteral("javascript:alert(1)"), false, false },
        { QStringLiteral(" java\tscript:alert(1)"), false, false },
        { QStringLiteral("ht tp://spaced.example"), true, true },
        { QStringLiteral("//evil.example/x"), false, false },
        { QStringLiteral("\\\\host\\share"), false, false },
        { QStringLiteral("/\\evil.example"), false, false },
        { QStringLiteral("httpsx://example.com"), false, false },
        { QStringLiteral("http:"), true, true },
        // Lowered as Unicode lowers it: a dotted capital I is no "i", a long s no "s".
        { QStringLiteral("\u0130ttps://example.com"), false, false },
        { QStringLiteral("http\u017F://example.com"), false, false },
        { QStringLiteral("\u00E9crit:x"), false, false },
    };
    for (const TargetCase& c : cases) {
        SCOPED_TRACE(c.target.toStdString());
        EXPECT_EQ(isSafeLinkTarget(c.target), c.link);
        EXPECT_EQ(isSafeImageSource(c.target), c.image);
    }
}

TEST(MarkdownTest, HardBreaksTurnEveryLineBreakIntoABreak)
{
    EXPECT_EQ(BasicMarkdownParser::convertToHTML(QStringLiteral("a  \nb"), MarkdownRenderOption::HardBreaks),
        QStringLiteral("a<br><br>\nb"));
}

TEST(MarkdownTest, PasteHtmlUsesTheCapturedFontSizeOnce)
{
    CaptureFormat capture;
    capture.textType = PasteType::Html;
    EXPECT_EQ(convertMarkdown(QStringLiteral("Hello **world**"), capture),
        QStringLiteral("<div style='font-size:12.0pt'>Hello <strong>world</strong></div>"));
    EXPECT_TRUE(capture.currentFontSize.isEmpty());
    EXPECT_EQ(
        convertMarkdown(QStringLiteral("Hello **world**"), capture), QStringLiteral("Hello <strong>world</strong>"));
    EXPECT_EQ(capture.textType, PasteType::Html);
}

TEST(MarkdownTest, PasteHtmlTable)
{
    const HtmlCase cases[] = {
        { "italic span", QStringLiteral("*a*"), QStringLiteral("<span style='font-style:italic'>a</span>") },
        { "heading then body", QStringLiteral("# Title\nBody"), QStringLiteral("<h1>Title</h1><br><br>Body") },
        { "list items without breaks between them", QStringLiteral("- a\n- b"),
            QStringLiteral("<ul style='margin:0;'><li>a</li><li>b</li></ul>") },
        { "heading and list", QStringLiteral("## Plan\n- one\n- two"),
            QStringLiteral("<h2>Plan</h2><br><ul style='margin:0;'><li>one</li><li>two</li></ul>") },
        { "markup in the text is escaped", QStringLiteral("**a** <img src=x onerror=alert(1)>"),
            QStringLiteral("<strong>a</strong> &lt;img src=x onerror=alert(1)&gt;") },
    };
    for (const HtmlCase& c : cases) {
        SCOPED_TRACE(c.name);
        CaptureFormat capture { PasteType::Html, QString() };
        EXPECT_EQ(convertMarkdown(c.markdown, capture), c.html);
    }
}

/// Replies as models write them, with look-alikes of the markers inside code and targets: the
/// pasted and the copied HTML, byte for byte as the conversion has always given them.
TEST(MarkdownTest, TrickyRepliesConvertToTheirKnownHtml)
{
    struct Case
    {
        const char* name;
        QString markdown;
        QString pasted;
        QString copied;
    };
    const Case cases[] = {
        { "fence holding markers", QStringLiteral("Run:\n```bash\nls *.md | grep __init__ > out\n```\nDone."),
            QStringLiteral("Run:<br><br><pre><code class=\"language-bash\">ls *.md | grep <strong>init</strong> &gt; "
                           "out<br><br></code></pre><br><br>Done."),
            QStringLiteral("<p>Run:\n<pre><code class=\"language-bash\">ls *.md | grep <strong>init</strong> &gt; "
                           "out\n</code></pre>\nDone.</p>") },
        { "table", QStringLiteral("| a | *b* |\n|---|---|\n| 1 | `x|y` |\n"),
            QStringLiteral(
                "| a | <span style='font-style:italic'>b</span> |<br><br>|---|---|<br><br>| 1 | <code>x|y</code> |"),
            QStringLiteral("<p>| a | <em>b</em> |\n|---|---|\n| 1 | <code>x|y</code> |</p>") },
        { "nested lists", QStringLiteral("- one\n  - inner **bold**\n    1. deep\n- two\n\nAfter"),
            QStringLiteral("<ul style='margin:0;'><li>one</li><li>inner "
                           "<strong>bold</strong></li><li>deep</li><li>two</li></ul><br><br><br><br>After"),
            QStringLiteral("<ul>\n<li>one</li>\n<li>inner "
                           "<strong>bold</strong></li>\n<li>deep</li>\n<li>two</li></ul>\n<p>After</p>") },
        { "escapes", QStringLiteral("**a** < b && \"c\" > d &amp; <br> </li>"),
            QStringLiteral(
                "<strong>a</strong> &lt; b &amp;&amp; &quot;c&quot; &gt; d &amp;amp; &lt;br&gt; &lt;/li&gt;"),
            QStringLiteral(
                "<p><strong>a</strong> &lt; b &amp;&amp; &quot;c&quot; &gt; d &amp;amp; &lt;br&gt; &lt;/li&gt;</p>") },
        { "links and images",
            QStringLiteral(
                "[q](https://x.example/a?b=1&c=\"2\") ![i](http://x.example/p.png) [bad](javascript:x) [](e)"),
            QStringLiteral("<a href=\"https://x.example/a?b=1&amp;c=&quot;2&quot;\">q</a> <img "
                           "src=\"http://x.example/p.png\" alt=\"i\" /> bad [](e)"),
            QStringLiteral("<p><a href=\"https://x.example/a?b=1&amp;c=&quot;2&quot;\">q</a> <img "
                           "src=\"http://x.example/p.png\" alt=\"i\" /> bad [](e)</p>") },
        { "non-ASCII",
            QStringLiteral("# \u00c9t\u00e9 \U0001F600\n*\u65e5\u672c* __\u00fcber__ ~~\u0444~~\r\n- \u00e0\u2028b"),
            QStringLiteral("<h1>\u00c9t\u00e9 \U0001f600</h1><br><br><span "
                           "style='font-style:italic'>\u65e5\u672c</span> <strong>\u00fcber</strong> "
                           "<del>\u0444</del><br><br><br><ul style='margin:0;'><li>\u00e0</li></ul><br><br>b"),
            QStringLiteral("<h1>\u00c9t\u00e9 \U0001f600</h1>\n<em>\u65e5\u672c</em> <strong>\u00fcber</strong> "
                           "<del>\u0444</del>\n<p><ul>\n<li>\u00e0</li></ul>\nb</p>") },
        { "hard breaks and blank runs", QStringLiteral("line  \nnext\n\n\n\n- a\n- b\n\n\nend  "),
            QStringLiteral(
                "line<br><br><br>next<br><br><br><ul style='margin:0;'><li>a</li><li>b</li></ul><br><br><br><br>end  "),
            QStringLiteral("<p>line  \nnext</p>\n<ul>\n<li>a</li>\n<li>b</li></ul>\n<p>end</p>") },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CaptureFormat capture { PasteType::Html, QString() };
        EXPECT_EQ(convertMarkdown(c.markdown, capture), c.pasted);
        EXPECT_EQ(BasicMarkdownParser::convertToHTML(c.markdown), c.copied);
    }
}

TEST(MarkdownTest, PasteOfPlainTextSwitchesToPlain)
{
    CaptureFormat capture { PasteType::Html, QStringLiteral("14px") };
    EXPECT_EQ(convertMarkdown(QStringLiteral("plain text"), capture), QStringLiteral("plain text"));
    EXPECT_EQ(capture.textType, PasteType::Plain);
    EXPECT_EQ(capture.currentFontSize, QStringLiteral("14px"));
}

TEST(MarkdownTest, AttributedRenderingIsBlackAndTrimmed)
{
    const AttributedText bold = convertMarkdownToNS(QStringLiteral("\n\n**x**\n\n"));
    ASSERT_EQ(bold.text(), QStringLiteral("x"));
    const TextAttributes a = bold.attributesAt(0);
    ASSERT_TRUE(a.font && a.foreground);
    EXPECT_TRUE(a.font->bold);
    EXPECT_EQ(*a.foreground, (TextColor { 0, 0, 0, 255 }));

    const AttributedText blank = convertMarkdownToNS(QStringLiteral("   "));
    EXPECT_TRUE(blank.text().trimmed().isEmpty());
    for (const AttributedRun& run : blank.runs()) {
        EXPECT_TRUE(run.attributes.isPlain());
    }
}

TEST(MarkdownTest, AttributedRenderingDropsThinkingAndUnsafeLinks)
{
    const AttributedText text = convertMarkdownToNS(
        QStringLiteral("<Thinking>secret plan</Thinking>See [here](https://a.example) and [there](javascript:x)"));
    EXPECT_EQ(text.text(), QStringLiteral("See here and there"));
    EXPECT_EQ(text.attributesAt(text.text().indexOf(u"here")).link, QStringLiteral("https://a.example"));
    EXPECT_FALSE(text.attributesAt(text.text().indexOf(u"there")).link.has_value());
}

TEST(MarkdownTest, InterRenderingStylesHeadingsAndLinks)
{
    const AttributedText text = convertMarkdownToNSNew(QStringLiteral("# Big\n\n*it* [l](https://x.example)"));
    ASSERT_TRUE(text.text().startsWith(u"Big\n"));
    const TextAttributes heading = text.attributesAt(0);
    EXPECT_EQ(heading.font->family, QStringLiteral("Inter"));
    EXPECT_EQ(heading.font->pointSize, 18);
    EXPECT_TRUE(heading.font->bold);
    EXPECT_TRUE(text.attributesAt(text.text().indexOf(u"it")).font->italic);
    EXPECT_EQ(text.attributesAt(text.text().indexOf(u'l', 5)).foreground, checkMarkColor);
}

TEST(MarkdownTest, RtfOfPlainTextReadsBackAsThatText)
{
    const QString rtf = convertMarkdownToRTF(QStringLiteral("plain"));
    EXPECT_TRUE(rtf.startsWith(u"{\\rtf1"));
    EXPECT_EQ(rtfToAttributedText(rtf).text(), QStringLiteral("plain"));
}

TEST(MarkdownTest, RtfRoundTripKeepsTextAndStyles)
{
    AttributedText text;
    text.append(QStringLiteral("Grüße {x} \\ 😀\n"), { TextFont { QString(), 12, false, false }, {}, {}, false });
    text.append(
        QStringLiteral("bold"), { TextFont { QString(), 18, true, false }, TextColor { 200, 10, 20, 255 }, {}, false });
    text.append(QStringLiteral(" link"),
        { TextFont { QString(), 12, false, true }, {}, QStringLiteral("https://a.example"), false });

    const AttributedText back = rtfToAttributedText(attributedTextToRtf(text));
    EXPECT_EQ(back.text(), text.text());
    const TextAttributes bold = back.attributesAt(back.text().indexOf(u"bold"));
    EXPECT_TRUE(bold.font->bold);
    EXPECT_EQ(bold.font->pointSize, 18);
    EXPECT_EQ(bold.foreground, (TextColor { 200, 10, 20, 255 }));
    const TextAttributes link = back.attributesAt(back.text().indexOf(u"link"));
    EXPECT_TRUE(link.font->italic);
    EXPECT_EQ(link.link, QStringLiteral("https://a.example"));
}

TEST(MarkdownTest, RtfReaderSkipsTablesAndDecodesEscapes)
{
    const QString rtf = QStringLiteral(
        "{\\rtf1\\ansi\\ansicpg1252{\\fonttbl\\f0\\fswiss Helvetica;}{\\colortbl;\\red255\\green0\\blue0;}"
        "{\\*\\expandedcolortbl;;}{\\*\\unknowngroup hidden}\\f0\\fs24 caf\\'e9 \\u8364?5\\par\\cf1 red\\tab end}");
    const AttributedText text = rtfToAttributedText(rtf);
    EXPECT_EQ(text.text(), QStringLiteral("café €5\nred\tend"));
    EXPECT_EQ(text.attributesAt(text.text().indexOf(u"red")).foreground, (TextColor { 255, 0, 0, 255 }));
    EXPECT_TRUE(rtfToAttributedText(QStringLiteral("not rtf at all")).isEmpty());
}

} // namespace
} // namespace corvane
