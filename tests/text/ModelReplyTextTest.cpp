/*
 * These tests fix how raw model replies and prompts are taken apart: JSON is cut out of the prose
 * around it, the question and its context are separated, text is split at a pattern, and thinking
 * blocks are lifted out. The functions are tested one by one on plain strings and share no state.
 */
#include "text/ModelReplyText.h"

#include <gtest/gtest.h>

#include "TextTestSupport.h"

namespace corvane {
namespace {

TEST(ModelReplyTextTest, JsonRepairTable)
{
    // The cut runs from the first opening bracket to the last closing one, which is why "[1]
    // {\"b\":2}" stays whole. A "#" comment is removed only from an object that never closes; in
    // complete JSON it may be part of a value.
    const struct
    {
        const char* name;
        QString reply;
        QString json;
    } cases[] = {
        { "capital fence", QStringLiteral("```JSON\n{\"a\":1}\n```"), QStringLiteral("{\"a\":1}") },
        { "json word first", QStringLiteral("json\n[1,2]"), QStringLiteral("[1,2]") },
        { "prose around object", QStringLiteral("Here it is: {\"a\":1} Hope it helps."), QStringLiteral("{\"a\":1}") },
        { "array then object kept whole", QStringLiteral("[1] {\"b\":2}"), QStringLiteral("[1] {\"b\":2}") },
        { "no bracket is trimmed", QStringLiteral("  nothing here \n"), QStringLiteral("nothing here") },
        { "cut-off object loses its comment", QStringLiteral("{\"a\": 1, # note"), QStringLiteral("{\"a\": 1,") },
        { "hash inside complete json stays", QStringLiteral("{\"tag\":\"#1\"}"), QStringLiteral("{\"tag\":\"#1\"}") },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(cleanupJSONResult(c.reply), c.json);
    }
}

TEST(ModelReplyTextTest, QuestionAndContextOfAPrompt)
{
    const QString prompt = QStringLiteral("<Context>one</Context>\n<Context>two\nlines</Context>\nNow, what\nis it?  ");
    // The context blocks and the leading "Now, " are dropped and the end is trimmed, but the line
    // break inside the question stays.
    EXPECT_EQ(breakContextQuestionExtract(prompt), QStringLiteral("what\nis it?"));
    // Lines read as one keep their words apart: a follow-up is its selection, a line break and the instruction.
    EXPECT_EQ(breakContextQuestionExtract(QStringLiteral(" Now, a\nb\n\nc ")), QStringLiteral("a b c"));
    EXPECT_EQ(breakContextQuestionExtract(QStringLiteral("See you tuesday\nSay it kindly")),
        QStringLiteral("See you tuesday Say it kindly"));
    // The contents of several blocks are joined with nothing between them. A block that is never
    // closed adds nothing.
    EXPECT_EQ(getContentInsideContext(prompt), QStringLiteral("onetwo\nlines"));
    EXPECT_EQ(getContentInsideContext(QStringLiteral("<Context>unclosed")), QString());
}

TEST(ModelReplyTextTest, SplitByRegexGivesTheTextAfterEachMatch)
{
    // Text before the first match is dropped, and the pieces keep their own blanks and line
    // breaks.
    EXPECT_EQ(splitByRegex(QStringLiteral("Context 1: a\nContext 2: b"), QStringLiteral("Context \\d+\\:")),
        (QStringList { QStringLiteral(" a\n"), QStringLiteral(" b") }));
    EXPECT_EQ(splitByRegex(QStringLiteral("before Context 1:x"), QStringLiteral("Context \\d+\\:")),
        QStringList { QStringLiteral("x") });
    EXPECT_TRUE(splitByRegex(QStringLiteral("no match"), QStringLiteral("Context \\d+\\:")).isEmpty());
}

TEST(ModelReplyTextTest, ThinkingBlocksAreTakenOut)
{
    const ThinkingSplit split = extractThinkingContent(
        QStringLiteral("<Thinking>a</Thinking> answer <ThinkingJSON>{}</ThinkingJSON> <Thinking>open"));
    EXPECT_EQ(split.thoughts, (QStringList { QStringLiteral("a"), QStringLiteral("{}") }));
    // The blanks on both sides of a removed block remain, hence the two spaces. A block still open
    // stays in the text.
    EXPECT_EQ(split.remaining, QStringLiteral("answer  <Thinking>open"));
}

} // namespace
} // namespace corvane
