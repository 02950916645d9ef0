// Whether a form of someone already met, found again, is meant as the ordinary word it also is: the redactor asks
// this of every form it finds, so a wrong answer either sends a name in clear or hides the user's word.
#include "detector/OrdinaryWordReadings.h"

#include <gtest/gtest.h>

#include <functional>

using namespace corvane;
using namespace corvane::detector;

namespace detector_ordinary_word_readings_test {

/// A sentence with the form it asks about in brackets ("[Will] you send it?"), and the answer wanted.
struct Case
{
    const char16_t* marked;
    bool word;
};

using Question = std::function<bool(const QString& text, qsizetype at, qsizetype end)>;

void expectAnswers(const Question& asked, std::initializer_list<Case> cases)
{
    for (const Case& c : cases) {
        QString text = QString::fromUtf16(c.marked);
        const qsizetype at = text.indexOf(u'[');
        text.remove(at, 1);
        const qsizetype end = text.indexOf(u']');
        text.remove(end, 1);
        ASSERT_GE(at, 0) << qPrintable(text);
        EXPECT_EQ(asked(text, at, end), c.word) << qPrintable(QString::fromUtf16(c.marked));
    }
}

const OrdinaryWordReadings& readings()
{
    return OrdinaryWordReadings::shipped();
}

TEST(OrdinaryWordReadings, AFormMetCapitalisedIsTheWordInLowerCaseUnlessTheSentenceGivesItAPersonsPart)
{
    const auto asNamed = [](const QString& original) {
        return [original](const QString& text, qsizetype at, qsizetype end) {
            return readings().writtenAsTheWord(text, at, end, original);
        };
    };
    expectAnswers(asNamed(u"Will"_qs),
        {
            { u"I [will] do it tomorrow.", true },
            { u"[Will] said he would do it.", false },
        });
    expectAnswers(asNamed(u"Iris"_qs),
        {
            { u"the [iris] of the eye", true },
            { u"can you tell [iris] the figures", false },
            { u"[iris] wants the figures by noon", false },
            // Greeted before a comma, signing the line after a sign-off, or before a negation and the verb.
            { u"hi [iris], thanks for the numbers", false },
            { u"Can you check them? thx, [iris]", false },
            { u"[iris] no contestó todavía", false },
            { u"hello [iris] of the eye", true },
        });
    expectAnswers(asNamed(u"Will"_qs),
        {
            { u"Can you check them? thx, [will]", false },
            { u"Thanks, [will] do.", true },
        });
    // A name only ever seen as a home folder's ("mark") is the person's again only inside a path.
    expectAnswers(asNamed(u"mark"_qs),
        {
            { u"please [mark] it done", true },
            { u"saved under /home/[mark]/notes", false },
        });
    // A form no dictionary has stays the person whatever its case.
    expectAnswers(asNamed(u"Osei"_qs), { { u"[osei] s draft is late", false } });
}

TEST(OrdinaryWordReadings, WhereItStandsMakesAKnownFormTheWord)
{
    const auto given = [](const QString& text, qsizetype at, qsizetype end) {
        return readings().meansTheWordHere(text, at, end, false);
    };
    expectAnswers(given,
        {
            { u"[Will] you send it?", true },
            { u"Thanks. [Hope] this helps.", true },
            { u"Thanks. [Frank] feedback is welcome.", true },
            { u"[Rose] garden tours start at ten.", true },
            { u"Please check the [Bill] of Materials.", true },
            { u"I asked [Bill] about it.", false },
            { u"[Bill] sent the figures.", false },
            // A sentence that goes on with what a person does opens with the person, a helper verb or a negation
            // between them; in small letters the opening says nothing of its own.
            { u"Vale. [Paz] dice que el lunes empieza.", false },
            { u"Merci. [Petit] a confirmé l'hôtel.", false },
            { u"¿Y ahora? [Blanco] no contestó.", false },
            { u"[Blanco] es el color del logo.", true },
            { u"queremos calma. [paz] dice que vuelve.", false },
        });
    // A family name of someone met keeps them at a sentence's start, where a given name that is a word would not.
    const auto familyName = [](const QString& text, qsizetype at, qsizetype end) {
        return readings().meansTheWordHere(text, at, end, true);
    };
    expectAnswers(familyName,
        {
            { u"[Winter] hat zugesagt.", false },
            { u"[Marchand] peut-il relire le contrat ?", false },
        });
}

TEST(OrdinaryWordReadings, AShorterFormStandsForAnotherBeforeANewNameOrAsAWordInLowerCase)
{
    const auto another = [](const QString& text, qsizetype at, qsizetype end) {
        return readings().standsForAnother(text, at, end);
    };
    expectAnswers(another,
        {
            { u"we walked through the [rose] garden", true },
            { u"please tell [rose] the plan", false },
            { u"[Rose] Miller joined the call", true },
            { u"[Rose] sent the plan", false },
        });
}

TEST(OrdinaryWordReadings, OtherQuestionsOfTheRedactorReadTheDetectorsLists)
{
    EXPECT_TRUE(readings().isCommonWord(u"Yesterday"));
    // A word the dictionaries also spell as a name is not only the word.
    EXPECT_FALSE(readings().isCommonWord(u"Rose"));
    EXPECT_FALSE(readings().isCommonWord(u"Kowalczyk"));
    EXPECT_TRUE(readings().isOpenerBeforeAName(u"Según"));
    EXPECT_TRUE(readings().isOpenerBeforeAName(u"Laut"));
    EXPECT_FALSE(readings().isOpenerBeforeAName(u"Amparo"));
    EXPECT_TRUE(readings().isBareGermanNoun(u"Sonne"));
    EXPECT_FALSE(readings().isBareGermanNoun(u"Albers"));
    for (const char16_t* value : { u"Screenshot", u"ESC", u"Attachment" }) {
        EXPECT_TRUE(readings().namesAFileOrAKey(QString::fromUtf16(value))) << qPrintable(QString::fromUtf16(value));
    }
    EXPECT_FALSE(readings().namesAFileOrAKey(u"Iris"));
    EXPECT_FALSE(readings().namesAFileOrAKey(u"Screenshots of Iris"));
}

} // namespace detector_ordinary_word_readings_test
