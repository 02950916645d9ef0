/*
 * Tests the step that turns a message with fenced code blocks into rich text, together with the
 * tokenizer and the colour builder beneath it. Prose passes through without style, while each
 * block goes to a highlighter, and a fallback call follows if the language is not known. A
 * recording highlighter stands between the two, so the tests can see which calls were made and
 * with what, and still get real colours back. The last tests call the tokenizer and the builder
 * directly.
 */
#include "text/CodeHighlighter.h"

#include <gtest/gtest.h>

#include "TextTestSupport.h"

namespace corvane {
namespace {

// Records what it was asked, answering "undefined" for languages it is told not to know.
class RecordingHighlighter final : public CodeHighlighter
{
public:
    bool setTheme(const QString& name) override
    {
        theme = name;
        return real.setTheme(name);
    }
    std::optional<AttributedText> highlight(
        const QString& code, const std::optional<QString>& language, bool fast) override
    {
        calls.push_back({ code, language, fast });
        // The answer an unknown language gives is fixed here, so the fallback test does not depend
        // on which labels the real highlighter accepts.
        if (language && *language == u"klingon") {
            return AttributedText(QStringLiteral("undefined"));
        }
        return real.highlight(code, language, fast);
    }

    struct Call
    {
        QString code;
        std::optional<QString> language;
        bool fast;
    };
    std::vector<Call> calls;
    QString theme;
    // Gets each theme change too, so the colours it returns match the name recorded above.
    TokenCodeHighlighter real;
};

TEST(CodeHighlighterTest, ProseOnlyIsOnePlainRun)
{
    RecordingHighlighter highlighter;
    const AttributedText text = highlightCode(QStringLiteral("a\n\nb\n\n\nc"), 14, &highlighter);
    // Each pair of newlines becomes one, working from the left. Two therefore shrink to one, while
    // three become two: one from the pair and one left over.
    EXPECT_EQ(text.text(), QStringLiteral("a\nb\n\nc"));
    ASSERT_EQ(text.runs().size(), 1u);
    EXPECT_TRUE(text.runs()[0].attributes.isPlain());
    EXPECT_TRUE(highlighter.calls.empty());
    // The theme is set even when there is no block to highlight.
    EXPECT_EQ(highlighter.theme, QStringLiteral("qtcreator-dark"));
    EXPECT_TRUE(highlightCode(QString(), 14, &highlighter).isEmpty());
}

TEST(CodeHighlighterTest, BlockKeepsItsFencesAndGetsFonts)
{
    RecordingHighlighter highlighter;
    const AttributedText text = highlightCode(QStringLiteral("a```sql\nselect 1\n```b"), 16, &highlighter);
    EXPECT_EQ(text.text(), QStringLiteral("a```sql\nselect 1\n```b"));
    ASSERT_EQ(highlighter.calls.size(), 1u);
    EXPECT_EQ(highlighter.calls[0].language, QStringLiteral("sql"));
    EXPECT_FALSE(highlighter.calls[0].fast);
    // The opening fence and the language label are passed along as part of the code. The closing
    // fence is not; it is added back afterwards without style.
    EXPECT_EQ(highlighter.calls[0].code, QStringLiteral("```sql\nselect 1\n"));

    const int select = static_cast<int>(text.text().indexOf(u"select"));
    const TextAttributes keyword = text.attributesAt(select);
    ASSERT_TRUE(keyword.font.has_value());
    EXPECT_EQ(keyword.font->pointSize, 16);
    EXPECT_EQ(keyword.foreground, (TextColor { 0xFF, 0xFF, 0x55, 255 }));
    // The theme's plain-text colour becomes the adaptive primary colour.
    EXPECT_EQ(text.attributesAt(select - 1).foreground, primaryTextColor);
    EXPECT_TRUE(text.attributesAt(0).isPlain());
    EXPECT_TRUE(text.attributesAt(text.length() - 1).isPlain());
    EXPECT_TRUE(text.attributesAt(text.length() - 2).isPlain()) << "closing fence has no attributes";
}

TEST(CodeHighlighterTest, UnknownOrMissingLanguageFallsBackToDetection)
{
    RecordingHighlighter highlighter;
    highlightCode(QStringLiteral("```klingon\nqapla'\n```"), 14, &highlighter);
    // The first call carries the label and gets "undefined" back. That answer triggers the second
    // call, without a language and with fast set, so the word never reaches the reader.
    ASSERT_EQ(highlighter.calls.size(), 2u);
    EXPECT_EQ(highlighter.calls[1].language, std::nullopt);
    EXPECT_TRUE(highlighter.calls[1].fast);

    highlighter.calls.clear();
    const AttributedText unterminated = highlightCode(QStringLiteral("x```\nint main()"), 14, &highlighter);
    // Without a label there is nothing to try first, so a single call is enough. The block that
    // was never closed gets its closing fence added to the text.
    ASSERT_EQ(highlighter.calls.size(), 1u);
    EXPECT_EQ(highlighter.calls[0].language, std::nullopt);
    EXPECT_TRUE(unterminated.text().endsWith(u"int main()```"));
}

TEST(CodeHighlighterTest, WithoutAHighlighterBlocksStayPlain)
{
    const AttributedText text = highlightCode(QStringLiteral("```py\nx = 1\n\n\ny\n```"), 14, nullptr);
    // Newline pairs shrink inside code as well, so the three after "x = 1" become two even with no
    // highlighter.
    EXPECT_EQ(text.text(), QStringLiteral("```py\nx = 1\n\ny\n```"));
    EXPECT_EQ(text.runs().size(), 1u);
}

TEST(CodeHighlighterTest, TokenizerKinds)
{
    const auto pieces
        = CodeTokenizer::tokenize(QStringLiteral("#include <x>\nint f(\"s\") // c\nFoo.bar 42"), QStringLiteral("c++"));
    QStringList described;
    for (const CodePiece& piece : pieces) {
        if (piece.role == CodePiece::Role::Token) {
            described.append(piece.type.key() + u'=' + piece.text);
        }
    }
    // The whole list is compared, so order and extra tokens count here. Context decides the kind
    // of a name: f is a call because a parenthesis follows, and bar is a property because of the
    // dot before it.
    EXPECT_EQ(described,
        (QStringList { QStringLiteral("preprocessing=#include <x>"), QStringLiteral("keyword=int"),
            QStringLiteral("call=f"), QStringLiteral("string=\"s\""), QStringLiteral("comment=// c"),
            QStringLiteral("type=Foo"), QStringLiteral("property=bar"), QStringLiteral("number=42") }));
    EXPECT_EQ(CodeTokenizer::detectLanguage(QStringLiteral("def f(self):\n    return None")), QStringLiteral("python"));
    EXPECT_EQ(CodeTokenizer::canonicalLanguage(QStringLiteral("TypeScript")), QStringLiteral("typescript"));
    EXPECT_EQ(CodeTokenizer::canonicalLanguage(QStringLiteral("klingon")), std::nullopt);
}

TEST(TextOutputFormatTest, BuilderColours)
{
    HighlightTheme theme;
    theme.plainTextColor = { 1, 2, 3, 255 };
    // Only keywords get a colour, which leaves numbers without an entry, so "42" must fall back to
    // the plain text colour. The space at position 2 gets no colour at all.
    theme.tokenColors.insert(QStringLiteral("keyword"), { 9, 9, 9, 255 });
    TextOutputFormat::Builder builder = TextOutputFormat(theme).makeBuilder();
    builder.addToken(QStringLiteral("if"), { TokenKind::Keyword, {} });
    builder.addWhitespace(QStringLiteral(" "));
    builder.addToken(QStringLiteral("42"), { TokenKind::Number, {} });
    builder.addPlainText(QStringLiteral(";"));
    const AttributedText text = builder.build();
    EXPECT_EQ(text.text(), QStringLiteral("if 42;"));
    EXPECT_EQ(text.attributesAt(0).foreground, (TextColor { 9, 9, 9, 255 }));
    EXPECT_TRUE(text.attributesAt(2).isPlain());
    EXPECT_EQ(text.attributesAt(3).foreground, theme.plainTextColor);
    EXPECT_EQ(text.attributesAt(5).foreground, theme.plainTextColor);
    EXPECT_FALSE(text.attributesAt(0).font.has_value());
    EXPECT_TRUE(TextOutputFormat(theme).makeBuilder().build().isEmpty());
}

} // namespace
} // namespace corvane
