#include "text/HtmlToMarkdown.h"

#include <gtest/gtest.h>

#include "TextTestSupport.h"

namespace corvane {
namespace {

struct Case
{
    const char* name;
    QString html;
    QString markdown;
};

QString fromHtml(const QString& html, CaptureFormat& capture)
{
    capture.textType = PasteType::Html;
    return extractCoreFormatting(html, capture);
}

TEST(HtmlToMarkdownTest, ElementTable)
{
    const Case cases[] = {
        { "heading", QStringLiteral("<h2>Title</h2>"), QStringLiteral("\n## Title\n") },
        { "rule", QStringLiteral("<hr>"), QStringLiteral(" \n") },
        { "ordered bold items", QStringLiteral("<ol><li><b>a</b></li><li><b>b</b></li></ol>"),
            QStringLiteral("\n1. **a**\n2. **b**\n") },
        { "unordered items", QStringLiteral("<ul><li>a</li><li>b</li></ul>"), QStringLiteral("\n- a\n- b\n") },
        { "link", QStringLiteral("<a href='u'>site</a>"), QStringLiteral("[site](u)") },
        { "strong trims", QStringLiteral("<strong> x </strong>"), QStringLiteral("**x**") },
        { "italic keeps spaces", QStringLiteral("<i> x </i>"), QStringLiteral("* x *") },
        { "weight 700 and italic", QStringLiteral("<span style='font-weight:700;font-style:italic'>x</span>"),
            QStringLiteral("***x***") },
        { "weight 600 unmarked", QStringLiteral("<span style='font-weight:600'>x</span>"), QStringLiteral("x") },
        { "weight bold", QStringLiteral("<span style='font-weight:bold'>x</span>"), QStringLiteral("**x**") },
        { "word paragraph heading", QStringLiteral("<p data-ccp-parastyle='heading 1'>Intro</p>"),
            QStringLiteral("\n# Intro\n") },
        { "word character heading", QStringLiteral("<span data-ccp-charstyle='Heading 2 Char'>T</span>"),
            QStringLiteral("## T\n") },
        { "entities", QStringLiteral("a &amp; b&nbsp;c"), QStringLiteral("a &amp; b c") },
        { "line break", QStringLiteral("a<br>b"), QStringLiteral("a\nb") },
        { "scripts and comments add nothing", QStringLiteral("a<script>evil()</script><style>p{}</style><!-- c -->b"),
            QStringLiteral("ab") },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CaptureFormat capture;
        EXPECT_EQ(fromHtml(c.html, capture), c.markdown);
    }
}

TEST(HtmlToMarkdownTest, BoldWrapperKeepsEveryChild)
{
    CaptureFormat capture;
    EXPECT_EQ(fromHtml(QStringLiteral("<b style='font-weight:normal'><p>one</p><p>two</p></b><p>three</p>"), capture),
        QStringLiteral("\none\ntwo\nthree"));
    // Only a wrapper at the start is undone; a bold word later keeps its marker.
    EXPECT_EQ(fromHtml(QStringLiteral("<p>x</p><b>y</b>"), capture), QStringLiteral("\nx**y**"));
}

TEST(HtmlToMarkdownTest, FontSizeOfTheFirstStyledElementIsCaptured)
{
    CaptureFormat capture;
    fromHtml(QStringLiteral("<span style='font-size:14px'>a</span><span style='font-size:20px'>b</span>"), capture);
    EXPECT_EQ(capture.currentFontSize, QStringLiteral("14px"));

    capture.currentFontSize = QStringLiteral("kept");
    capture.textType = PasteType::Html;
    // "medium" stops the detection without being recorded; the conversion cleared the old value.
    extractCoreFormatting(
        QStringLiteral("<span style='font-size:medium'>a</span><span style='font-size:20px'>b</span>"), capture);
    EXPECT_EQ(capture.currentFontSize, QString());

    capture.currentFontSize = QStringLiteral("12pt");
    fromHtml(QStringLiteral("<span>plain</span>"), capture);
    EXPECT_TRUE(capture.currentFontSize.isEmpty());
}

TEST(HtmlToMarkdownTest, PlainCaptureComesBackUnchanged)
{
    CaptureFormat capture;
    capture.textType = PasteType::Plain;
    EXPECT_EQ(extractCoreFormatting(QStringLiteral("<b>x</b>"), capture), QStringLiteral("<b>x</b>"));
}

TEST(HtmlToMarkdownTest, RtfCaptureBecomesMarkdown)
{
    CaptureFormat capture;
    capture.textType = PasteType::Rtf;
    const QString rtf = QStringLiteral("{\\rtf1\\ansi{\\fonttbl\\f0 Helvetica;}\\f0\\fs28 Hello {\\b bold} "
                                       "{\\i it}\\par next & <tag>}");
    const QString markdown = extractCoreFormatting(rtf, capture);
    EXPECT_EQ(markdown, QStringLiteral("\nHello **bold** *it*\nnext &amp; &lt;tag&gt;"));
    EXPECT_EQ(capture.currentFontSize, QStringLiteral("14pt"));
}

TEST(HtmlToMarkdownTest, CssHelpers)
{
    EXPECT_EQ(extractAttr(QStringLiteral("color: red; font-weight: 700; font-style: normal")),
        QStringLiteral("font-weight: 700;"));
    EXPECT_EQ(getFontSize(QStringLiteral("font-size: 10pt; color: red; font-size: 12pt ")), QStringLiteral("12pt"));
    EXPECT_EQ(getFontSize(QStringLiteral("color: red")), QString());
    EXPECT_EQ(checkStyle(QStringLiteral("font-weight:800px")),
        (QStringList { QString(), QStringLiteral("b"), QStringLiteral("font-weight:800px;") }));
}

TEST(HtmlToMarkdownTest, ReadableTextOfAPage)
{
    EXPECT_EQ(htmlToReadableText(QStringLiteral("no markup here")), QStringLiteral("no markup here"));
    EXPECT_EQ(htmlToReadableText(QStringLiteral("<html><head><title>t</title></head><body><h1>Head</h1>"
                                                "<p>one   two</p><script>x()</script><div>three</div></body></html>")),
        QStringLiteral("Head\none two\nthree"));
}

} // namespace
} // namespace corvane
