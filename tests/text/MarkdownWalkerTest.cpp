/*
 * These tests check that Markdown text and link targets reach a reader with their entities
 * decoded. They work at three levels: decoding one entity, walking a document with a recording
 * subclass, and rendering a link to attributed text. The same ampersand in an address is followed
 * through the last two.
 */
#include "text/MarkdownWalker.h"

#include "text/Markdown.h"

#include <gtest/gtest.h>

#include <vector>

namespace corvane::markdown_walker_test {

TEST(MarkdownWalkerTest, EntitiesBecomeTheCharactersTheyName)
{
    struct Case
    {
        const char* entity;
        QString text;
    };
    // Decimal 233 and hexadecimal E9 are the same character. 1F600 lies above FFFF, so its text is
    // two QChars. D800 is half of a surrogate pair, and 1114112 is one past the last code point,
    // 10FFFF. An unknown name comes back unchanged.
    const Case cases[] = {
        { "&amp;", QStringLiteral("&") },
        { "&nbsp;", QString(QChar(0xA0)) },
        { "&hellip;", QString(QChar(0x2026)) },
        { "&#233;", QStringLiteral("é") },
        { "&#xE9;", QStringLiteral("é") },
        { "&#X1F600;", QStringLiteral("😀") },
        // Numbers that name no character are the replacement character, never a broken string.
        { "&#xD800;", QString(QChar(0xFFFD)) },
        { "&#1114112;", QString(QChar(0xFFFD)) },
        { "&#0;", QString(QChar(0xFFFD)) },
        { "&unknownname;", QStringLiteral("&unknownname;") },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entity);
        EXPECT_EQ(decodeMarkdownEntity(QString::fromLatin1(c.entity)), c.text);
    }
}

// Records what a walk hands over, so the test reads the texts as every reader of Markdown gets them.
class Recorder : public MarkdownWalker
{
public:
    std::vector<std::pair<MD_TEXTTYPE, QString>> texts;
    QStringList links;

protected:
    void enterSpan(MD_SPANTYPE type, void* detail) override
    {
        // The real type behind detail depends on the span type, so the cast is valid only after
        // this check.
        if (type == MD_SPAN_A) {
            links << markdownAttributeText(static_cast<MD_SPAN_A_DETAIL*>(detail)->href);
        }
    }
    void text(MD_TEXTTYPE type, const QString& text) override { texts.emplace_back(type, text); }
};

TEST(MarkdownWalkerTest, TextsAndLinkTargetsArriveDecoded)
{
    Recorder recorder;
    ASSERT_TRUE(recorder.walk(QStringLiteral("Caf&#233; & [x](https://a.test/?b=1&amp;c=2) `&amp;`")));
    QString seen;
    for (const auto& [type, text] : recorder.texts) {
        // Pieces are joined because an entity arrives as a piece of its own, apart from the text
        // around it.
        seen += text;
    }
    // Inside a code span an entity is what it says.
    EXPECT_EQ(seen, QStringLiteral("Café & x &amp;"));
    EXPECT_EQ(recorder.links, QStringList { QStringLiteral("https://a.test/?b=1&c=2") });
    const auto entity = std::find_if(recorder.texts.cbegin(), recorder.texts.cend(),
        [](const auto& piece) { return piece.first == MD_TEXT_ENTITY; });
    ASSERT_NE(entity, recorder.texts.cend());
    EXPECT_EQ(entity->second, QStringLiteral("é"));

    Recorder nul;
    // The explicit length of 3 keeps the view from ending at the embedded null character.
    ASSERT_TRUE(nul.walk(QStringView(u"a\0b", 3)));
    ASSERT_EQ(nul.texts.size(), 3u);
    EXPECT_EQ(nul.texts[1], std::make_pair(MD_TEXT_NULLCHAR, QString(QChar(0xFFFD))));
}

TEST(MarkdownWalkerTest, TheRenderedLinkOpensTheAddressItWasWritten)
{
    const AttributedText text = convertMarkdownToNS(QStringLiteral("[here](https://a.test/?b=1&amp;c=2)"), false);
    EXPECT_EQ(text.attributesAt(0).link, QStringLiteral("https://a.test/?b=1&c=2"));
}

} // namespace corvane::markdown_walker_test
