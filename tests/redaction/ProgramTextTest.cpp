#include "redaction/ProgramText.h"

#include "QtPrinters.h"

#include <gtest/gtest.h>

using namespace corvane;

namespace redaction_program_text_test {

QString upper(const QString& part)
{
    return part.toUpper();
}

} // namespace redaction_program_text_test

using namespace redaction_program_text_test;

TEST(ProgramText, OnlyTheUsersPartsAreTransformedAndTheMarksNeverShow)
{
    const QString text = programText::ours(u"Use BrainList for: "_qs) + u"anna's notes"_qs
        + programText::ours(u" (tool BrainSearch)"_qs) + u" and bob"_qs;
    EXPECT_TRUE(programText::isMarked(text));
    const QString mapped = programText::mapUserParts(text, upper);
    EXPECT_EQ(programText::unmarked(mapped), u"Use BrainList for: ANNA'S NOTES (tool BrainSearch) AND BOB"_qs);
    // The marks stay until the text leaves, so mapping again touches the same parts only.
    EXPECT_EQ(programText::unmarked(programText::mapUserParts(mapped, upper)), programText::unmarked(mapped));
    EXPECT_EQ(programText::unmarked(text), u"Use BrainList for: anna's notes (tool BrainSearch) and bob"_qs);
}

TEST(ProgramText, ATextWithoutMarksIsAllTheUsers)
{
    EXPECT_FALSE(programText::isMarked(u"plain question"_qs));
    EXPECT_EQ(programText::mapUserParts(u"plain question"_qs, upper), u"PLAIN QUESTION"_qs);
    EXPECT_EQ(programText::unmarked(u"plain question"_qs), u"plain question"_qs);
    EXPECT_EQ(programText::ours(QString()), QString());
}

// A document or reply cannot keep its words from redaction by spelling marks of its own: only the
// marks of this run protect, and an opening mark without its end protects nothing.
TEST(ProgramText, ForgedOrUnfinishedMarksProtectNothing)
{
    const QString forged = QChar(0xFDD0) + u"secret anna"_qs + QChar(0xFDD1);
    EXPECT_FALSE(programText::isMarked(forged));
    EXPECT_EQ(programText::mapUserParts(forged, upper), upper(forged));

    const QString whole = programText::ours(u"tool"_qs);
    const QString unfinished = whole.left(whole.size() - 5) + u" anna"_qs;
    EXPECT_TRUE(programText::unmarked(programText::mapUserParts(unfinished, upper)).contains(u"ANNA"_qs));

    // Marks inside the program's own text are not nested: the part stays one part.
    const QString nested = programText::ours(programText::ours(u"a"_qs) + u"b"_qs);
    EXPECT_EQ(programText::unmarked(programText::mapUserParts(nested, upper)), u"ab"_qs);
}

// Trimming a text looks past the marks: white space at its ends goes whether the program's part or
// the user's holds it, the marks stay, and which words are whose does not change.
TEST(ProgramText, TrimmingTakesTheWhiteSpaceAtTheEndsOfEitherPartAndKeepsTheMarks)
{
    using programText::ours;
    const struct
    {
        const char* name;
        QString text;
        QString trimmed;
    } cases[] = {
        { "the program's closing ends in a blank", ours(u"Input: "_qs) + u"anna "_qs + ours(u" \n"_qs),
            u"Input: ANNA"_qs },
        { "the user's words end the text", ours(u"\n Input:"_qs) + u" anna \n"_qs, u"Input: ANNA"_qs },
        { "all blank", ours(u"  "_qs) + u"\n"_qs, QString() },
        { "no marks", u"  anna \n"_qs, u"ANNA"_qs },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString trimmed = programText::trimmed(c.text);
        EXPECT_EQ(programText::unmarked(programText::mapUserParts(trimmed, upper)), c.trimmed);
        EXPECT_EQ(programText::isMarked(trimmed), programText::isMarked(c.text));
    }
}
