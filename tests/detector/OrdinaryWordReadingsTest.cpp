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

/// Whether a text's marked word, a form of someone met under `original` (their family name with `familyName`), is
/// written as the word.
auto asNamed(const QString& original, bool aPerson = true, bool familyName = false)
{
    return [original, aPerson, familyName](const QString& text, qsizetype at, qsizetype end) {
        return readings().writtenAsTheWord(text, at, end, original, aPerson, familyName);
    };
}

TEST(OrdinaryWordReadings, AFormMetCapitalisedIsTheWordInLowerCaseUnlessTheSentenceGivesItAPersonsPart)
{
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

// Chat writes everyone in small letters: a person met is that person wherever the sentence could not be using the
// word, and the word where it plainly is.
TEST(OrdinaryWordReadings, SomeoneMetWrittenInSmallLettersIsThemUnlessTheSentenceUsesTheWord)
{
    // A word of another language than its sentence's: French in German, French and Spanish in English.
    expectAnswers(asNamed(u"Marchand"_qs),
        {
            { u"ich glaube, dass [marchand] morgen kommt.", false },
            { u"le [marchand] de journaux passe à huit heures.", true },
        });
    expectAnswers(asNamed(u"Moreau"_qs),
        {
            { u"[moreau] flies, blanco waits.", false },
            // A noun opening a French sentence without its article, before the verb, alone or joined to another.
            { u"rivière et [moreau] doivent valider.", false },
            { u"[moreau] peut réserver la salle ?", false },
        });
    expectAnswers(asNamed(u"Rivière"_qs),
        {
            { u"[rivière] et moreau doivent valider.", false },
            { u"la [rivière] est haute.", true },
            { u"on longe la [rivière], puis la route.", true },
        });
    expectAnswers(asNamed(u"Sommer"_qs),
        {
            { u"[sommer] ist ab montag im urlaub.", false },
            { u"Now, [sommer] kann das prüfen.", false },
            { u"der [sommer] ist kurz.", true },
            { u"im [sommer] ist das büro zu.", true },
            // The subject a subordinator opens, before the clause's verb, which German puts last; the season it is.
            { u"ich glaube, dass [sommer] morgen kommt.", false },
            { u"ich hoffe, dass [sommer] bald ist.", true },
            { u"wenn [sommer] ist, fahren wir.", true },
        });
    expectAnswers(asNamed(u"Marchand"_qs),
        {
            { u"je pense que [marchand] viendra jeudi.", false },
            { u"je pense que le [marchand] viendra jeudi.", true },
        });
    // Asked a question, and owning what follows with or without the apostrophe; a determiner keeps the word, and a
    // plural before its own verb owns nothing.
    expectAnswers(asNamed(u"Grace"_qs),
        {
            { u"[grace] can you check the venue?", false },
            { u"ok, [grace] could you send it?", false },
            { u"the [grace] period is over.", true },
        });
    expectAnswers(asNamed(u"Brand"_qs),
        {
            { u"[brand]'s version is the newest.", false },
            { u"the [brand]'s logo stays.", true },
            { u"[brand]s invoice is late.", false },
            { u"our [brand]s sell well.", true },
            { u"[brand]s sell well in spring.", true },
            // English gives a noun no article as often as not.
            { u"[brand] matters more than price.", true },
        });
    // Talked to, and plainly the word after an article whatever the verb after it.
    expectAnswers(asNamed(u"Smith"_qs),
        {
            { u"i talked to [smith] about the budget.", false },
            { u"a [smith] works iron.", true },
            { u"the [smith] said the gate was fixed.", true },
            { u"dile a [smith] que llame.", false },
        });
    // A family name named bare by a preposition, where the word would need its article or go on to its object.
    expectAnswers(asNamed(u"Smith"_qs, true, true),
        {
            { u"got a note from [smith] yesterday.", false },
            { u"can you send this to [smith].", false },
            { u"i talked with baker and [smith], then left.", false },
            { u"[smith] and baker both agreed.", false },
            { u"ok, baker and [smith] signed it.", false },
            { u"[smith] and iron matter here.", true },
            { u"we need someone to [smith] the gate.", true },
            { u"from the [smith] down the road.", true },
        });
    expectAnswers(asNamed(u"Brand"_qs, true, false), { { u"got a note from [brand] yesterday.", true } });
    // A place met before is asked only what any name is asked.
    expectAnswers(asNamed(u"Blanco"_qs, false), { { u"[blanco] waits for the train.", true } });
    // Two letters are an abbreviation or a tag as often as a word.
    expectAnswers(asNamed(u"Fr"_qs), { { u"see the notes, [fr] version.", true } });
    // What only people feel, after the name of someone met that is a word.
    expectAnswers(asNamed(u"Hope"_qs),
        {
            { u"[hope] loves gardening.", false },
            { u"i [hope] sterling likes it.", true },
            { u"[hope] is all we have.", true },
        });
    // A name met in small letters only: standing alone between marks it is the person, as a sentence's adjective
    // the word.
    expectAnswers(asNamed(u"claire"_qs),
        {
            { u"Noted: [claire].", false },
            { u"la réponse est [claire].", true },
        });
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
            // A reported "that" opens a clause whose subject the form is, where its verb follows; a "that" before a
            // noun points at the thing.
            { u"Dana wrote that [Brand] will send the invoice.", false },
            { u"Please note that [Brand] needs the agenda.", false },
            { u"Note that [Brand] values matter more than price.", true },
            { u"I love that [Brand] voice.", true },
            // A list its sentence says is of a kind lists the words, whoever the conversation met by one of them.
            { u"Faith, [Hope] and Charity are the three virtues.", true },
            { u"Rose et [Violette] sont des fleurs.", true },
            { u"[Hope] and Tom sent the hymn list.", false },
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

/// Whether a text's marked word, a shorter form of someone met (their family name with `familyName`), stands for
/// someone else or for the word.
auto asAnother(bool familyName)
{
    return [familyName](const QString& text, qsizetype at, qsizetype end) {
        return readings().standsForAnother(text, at, end, familyName);
    };
}

TEST(OrdinaryWordReadings, AShorterFormStandsForAnotherBeforeANewNameOrAsAWordInLowerCase)
{
    expectAnswers(asAnother(false),
        {
            { u"we walked through the [rose] garden", true },
            { u"please tell [rose] the plan", false },
            { u"[Rose] Miller joined the call", true },
            { u"[Rose] sent the plan", false },
            { u"a bouquet with [rose] and lily", true },
        });
    // A family name a preposition names bare is the person's; the word goes on to its object or takes its article.
    expectAnswers(asAnother(true),
        {
            { u"got a note from [brand] yesterday.", false },
            { u"i sent it to [baker], and a note to smith.", false },
            { u"the counter is made from [brand].", true },
            { u"we need to [brand] the product.", true },
            { u"the [brand] guidelines are new.", true },
        });
}

// A chat's mention names the one met by it, in small letters or with its capital, and "@" only makes a handle where
// no mailbox's name stands before it.
TEST(OrdinaryWordReadings, AMentionIsSomeonesHandleNeverTheWord)
{
    expectAnswers(asNamed(u"Frank"_qs),
        {
            { u"@[frank] can you check the deploy?", false },
            { u"cc @rose and @[frank], thanks", false },
            { u"@[frank].osei the outage is over", false },
            { u"we want a [frank] answer", true },
            { u"write to info@[frank].de today", true },
        });
    const auto opening = [](const QString& text, qsizetype at, qsizetype end) {
        return readings().meansTheWordHere(text, at, end, false);
    };
    expectAnswers(opening,
        {
            { u"Thanks. @[Frank] feedback is welcome.", false },
            { u"Thanks. [Frank] feedback is welcome.", true },
        });
    expectAnswers(asAnother(false),
        {
            { u"ask @[rose] for the plan", false },
            { u"the [rose] garden", true },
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
