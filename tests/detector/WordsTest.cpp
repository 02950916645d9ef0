#include "detector/Words.h"
#include "detector/Profile.h"
#include "detector/WordSet.h"

#include <gtest/gtest.h>

using namespace corvane::detector;

// The rules skip their search for a mark that the split says stands nowhere: a mark the text holds between its words
// must never be reported missing, whatever stands beside it.
TEST(WordsTest, TheMarksBetweenTheWordsAreEachReportedAndAbsentOnesAreNot)
{
    const Profile& profile = profiles()[english];
    struct Case
    {
        QString text;
        std::u16string held;
    };
    const Case cases[] = {
        { u"Anna Schmidt | Brandt Logistik — Kassel\n"_qs, u" |—\n" },
        { u"Mo · 2 × Brompton, 3 × Tern @ 12:30; ok?"_qs, u"·×,@:;? " },
        { u"\u2013Ende\u2013"_qs, u"\u2013" },
        { u"…«Straße»"_qs, u"…«»" },
        { u""_qs, u"" },
    };
    for (const Case& c : cases) {
        const Split split = words(c.text, profile);
        for (const char16_t mark : c.held) {
            EXPECT_TRUE(split.marks.mayHold(mark)) << c.text.toStdString() << " holds U+" << std::hex << int(mark);
        }
        for (const char16_t mark : std::u16string(u"|—–·×@:\n\t")) {
            if (c.held.find(mark) == std::u16string::npos) {
                EXPECT_FALSE(split.marks.mayHold(mark)) << c.text.toStdString() << " lacks U+" << std::hex << int(mark);
            }
        }
    }
}

// A text is read as one language, and a short letter often names someone by another's title: the title's full stop
// ends no sentence there either, so the name after it is read as one, not as a sentence's first word.
TEST(WordsTest, AnAbbreviatedTitleOfAnyLanguageKeepsItsFullStopAndEndsNoSentence)
{
    struct Case
    {
        Language language;
        QString text;
        QString title;
    };
    const Case cases[] = {
        { german, u"Frau Sommer und Sra. Blanco kommen."_qs, u"Sra."_qs },
        { spanish, u"Hola, Mrs. Whitaker y Sr. Ortega vienen."_qs, u"Mrs."_qs },
        { english, u"Please email Sra. Blanco today."_qs, u"Sra."_qs },
    };
    for (const Case& c : cases) {
        const Split split = words(c.text, profiles()[c.language]);
        const auto title = std::find_if(split.words.begin(), split.words.end(),
            [&](const Word& w) { return w.text.startsWith(c.title.chopped(1)); });
        ASSERT_NE(title, split.words.end()) << c.text.toStdString();
        EXPECT_EQ(title->text.toString(), c.title) << c.text.toStdString();
        ASSERT_NE(title + 1, split.words.end()) << c.text.toStdString();
        EXPECT_FALSE((title + 1)->sentenceStart) << c.text.toStdString();
    }
}

// A word lowered on the stack must read exactly as the library lowers it, or a name would miss its word list in one
// road and not another: Latin-1 beside the letters that lower to another length or beyond it, and words too long for
// the stack.
TEST(WordsTest, AWordInLowerCaseReadsAsTheLibraryLowersIt)
{
    const QString cases[] = {
        u"Calloway"_qs,
        u"ÀÉÎÕÜÝÞ×÷ßÿµ"_qs,
        u"RIVIÈRE-GÈRE"_qs,
        u"İstanbul"_qs,
        u"ŁÓDŹ"_qs,
        u"ΣΟΦΙΑ"_qs,
        QString(70, u'Ä'),
        QString(),
    };
    for (const QString& word : cases) {
        EXPECT_EQ(inLowerCase(word, [](QStringView lower) { return lower.toString(); }), word.toLower())
            << qPrintable(word);
    }
}
