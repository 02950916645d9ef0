// The hand-written Markdown scanners against the regular-expression conversion they replaced, on
// generated documents dense with every marker, line break and space kind the rules look at.
#include "ReferenceMarkdown.h"

#include "text/Markdown.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace corvane::markdown_equality_test {

QString generatedDocument(std::mt19937& random)
{
    static const QStringList pieces {
        // Line starts.
        QStringLiteral("# "),
        QStringLiteral("## "),
        QStringLiteral("###### "),
        QStringLiteral("####### "),
        QStringLiteral("#"),
        QStringLiteral("#\t"),
        QStringLiteral("#  "),
        QStringLiteral("- "),
        QStringLiteral("* "),
        QStringLiteral("+ "),
        QStringLiteral("  - "),
        QStringLiteral("-"),
        QStringLiteral("1. "),
        QStringLiteral("42.  "),
        QStringLiteral("\u0663. "),
        QStringLiteral("\U0001D7D9. "),
        QStringLiteral("3."),
        QStringLiteral("> "),
        QStringLiteral(">"),
        QStringLiteral("---"),
        QStringLiteral("* * *"),
        QStringLiteral("___ "),
        QStringLiteral("-_*-"),
        QStringLiteral("--"),
        // Inline markers.
        QStringLiteral("```"),
        QStringLiteral("```cpp\n"),
        QStringLiteral("```\u00e9\u0301x\n"),
        QStringLiteral("```a\u200db\n"),
        QStringLiteral("```\U00010400\n"),
        QStringLiteral("```a-b\n"),
        QStringLiteral("`"),
        QStringLiteral("``"),
        QStringLiteral("**"),
        QStringLiteral("***"),
        QStringLiteral("__"),
        QStringLiteral("*"),
        QStringLiteral("_"),
        QStringLiteral("~~"),
        QStringLiteral("~"),
        QStringLiteral("!["),
        QStringLiteral("["),
        QStringLiteral("]"),
        QStringLiteral("]("),
        QStringLiteral(")"),
        QStringLiteral("(https://example.com/a?b=1&c=2)"),
        QStringLiteral("(javascript:alert(1))"),
        QStringLiteral("(relative/path.png)"),
        QStringLiteral("(mailto:me@example.com)"),
        QStringLiteral("(data:image/png;base64,AAAA)"),
        QStringLiteral("(//evil.example)"),
        QStringLiteral("<li>"),
        QStringLiteral("</li>"),
        QStringLiteral("<br>"),
        QStringLiteral("&nbsp;"),
        // Text, escapes and spaces.
        QStringLiteral("word"),
        QStringLiteral("two words"),
        QStringLiteral("&"),
        QStringLiteral("<"),
        QStringLiteral(">"),
        QStringLiteral("\""),
        QStringLiteral("'"),
        QStringLiteral("\t"),
        QStringLiteral("\u00a0"),
        QStringLiteral("\u3000"),
        QStringLiteral("\u2003"),
        QStringLiteral("  "),
        QStringLiteral("7"),
        QStringLiteral("\U0001F600"),
        QString(QChar(0xD83D)),
        QString(QChar(0xDE00)),
        QStringLiteral("\u0301"),
        QStringLiteral("\u65e5\u672c"),
        // Line breaks of every kind.
        QStringLiteral("\n"),
        QStringLiteral("\n"),
        QStringLiteral("\n"),
        QStringLiteral("\n\n"),
        QStringLiteral("\n\n\n\n"),
        QStringLiteral("  \n"),
        QStringLiteral("\r\n"),
        QStringLiteral("\r"),
        QStringLiteral("\u2028"),
        QStringLiteral("\u2029"),
        QStringLiteral("\u0085"),
        QStringLiteral("\v"),
        QStringLiteral("\f"),
    };
    QString document;
    const int count = int(random() % 120);
    for (int i = 0; i < count; ++i) {
        document += pieces[random() % pieces.size()];
    }
    return document;
}

TEST(MarkdownEquality, GeneratedDocumentsConvertAsTheRegularExpressionsConvertedThem)
{
    std::mt19937 random(31337);
    int changed = 0;
    for (int round = 0; round < 6000; ++round) {
        const QString markdown = generatedDocument(random);
        for (const MarkdownRenderOptions options :
            { MarkdownRenderOptions(), MarkdownRenderOptions(MarkdownRenderOption::HardBreaks) }) {
            const QString expected = reference_markdown::convertToHTML(markdown, options);
            ASSERT_EQ(BasicMarkdownParser::convertToHTML(markdown, options), expected)
                << "round " << round << " options " << int(options) << "\n"
                << markdown.toStdString();
            changed += expected != markdown ? 1 : 0;
        }
        for (const QString& fontSize : { QString(), QStringLiteral("14px") }) {
            CaptureFormat expectedCapture { PasteType::Html, fontSize };
            CaptureFormat capture { PasteType::Html, fontSize };
            const QString expected = reference_markdown::convertMarkdown(markdown, expectedCapture);
            ASSERT_EQ(convertMarkdown(markdown, capture), expected) << "round " << round << "\n"
                                                                    << markdown.toStdString();
            EXPECT_EQ(capture.textType, expectedCapture.textType);
            EXPECT_EQ(capture.currentFontSize, expectedCapture.currentFontSize);
        }
    }
    EXPECT_GT(changed, 6000);
}

TEST(MarkdownEquality, ALongReplyConvertsAsBefore)
{
    const QString section = QStringLiteral(
        "## Section heading\n\n"
        "A paragraph with **bold words**, *some emphasis*, `inline code` and a [link](https://example.com/page).\n"
        "It continues on a second line with a few more words & symbols < > to escape.\n\n"
        "- first item\n- second item with __strong__ text\n- third item\n\n"
        "```cpp\nint main() { return 0; }\n```\n\n"
        "> A quoted remark.\n\n1. one\n2. two\n\n---\n![alt](https://example.com/i.png) ~~gone~~ _it_\n");
    const QString markdown = section.repeated(400);
    CaptureFormat expectedCapture { PasteType::Html, QString() };
    CaptureFormat capture { PasteType::Html, QString() };
    EXPECT_EQ(convertMarkdown(markdown, capture), reference_markdown::convertMarkdown(markdown, expectedCapture));
    EXPECT_EQ(BasicMarkdownParser::convertToHTML(markdown), reference_markdown::convertToHTML(markdown));
}

/// The work buffers stay with the thread from one conversion to the next: a short text after a
/// long one must not show any of the long one, and a result handed out earlier keeps its text.
TEST(MarkdownEquality, EachConversionGivesOnlyItsOwnTextWhateverCameBefore)
{
    const QString longReply
        = QStringLiteral("# Long\n\n- item **bold** and [link](https://x.example)\n\n```\ncode\n```\n").repeated(300);
    const QString texts[] = { longReply, QStringLiteral("*a*"), longReply.left(5000), QStringLiteral("- b\n"),
        QStringLiteral("x_y_"), longReply };
    std::vector<QString> pasted;
    for (const QString& markdown : texts) {
        SCOPED_TRACE(markdown.left(40).toStdString());
        CaptureFormat capture { PasteType::Html, QStringLiteral("14px") };
        CaptureFormat expectedCapture { PasteType::Html, QStringLiteral("14px") };
        pasted.push_back(convertMarkdown(markdown, capture));
        EXPECT_EQ(pasted.back(), reference_markdown::convertMarkdown(markdown, expectedCapture));
        EXPECT_EQ(BasicMarkdownParser::convertToHTML(markdown), reference_markdown::convertToHTML(markdown));
        EXPECT_EQ(BasicMarkdownParser::convertToHTML(markdown, MarkdownRenderOption::HardBreaks),
            reference_markdown::convertToHTML(markdown, MarkdownRenderOption::HardBreaks));
    }
    for (std::size_t i = 0; i < pasted.size(); ++i) {
        CaptureFormat capture { PasteType::Html, QStringLiteral("14px") };
        EXPECT_EQ(pasted[i], reference_markdown::convertMarkdown(texts[i], capture)) << "result " << i;
    }
}

} // namespace corvane::markdown_equality_test
