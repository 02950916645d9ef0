// What the words of a found name are: which are titles, which may stand for the person alone, and which shorter forms
// a text may name them again by. The redactor joins every later mention of a person by these answers, so a wrong one
// either sends a name in clear ("Whitaker" no form of "Rose Whitaker") or hides a word ("Region" a person's).
#include "detector/NameFormReadings.h"

#include <gtest/gtest.h>

using namespace corvane;
using namespace corvane::detector;

namespace detector_name_form_readings_test {

struct WordCase
{
    const char16_t* word;
    bool title;
    bool titleAlone;
    bool nameFormAlone;
};

// "Don" and "Lord" are titles that are given names too; "M." is a title, "M" an initial.
TEST(NameFormReadings, ATitleNeverAGivenNameIsNoFormOfAPersonAndAnOrdinaryWordIsTheWord)
{
    const WordCase cases[] = {
        { u"Frau", true, true, false },
        { u"Herrn", true, true, false },
        { u"Mme", true, true, false },
        { u"Sra.", true, true, false },
        { u"M.", true, true, false },
        { u"M", false, false, true },
        { u"Don", true, false, true },
        { u"Rose", false, false, true },
        { u"West", false, false, true },
        { u"Okafor", false, false, true },
        { u"Region", false, false, false },
        { u"Hause", false, false, false },
    };
    for (const WordCase& c : cases) {
        const QString word = QString::fromUtf16(c.word);
        EXPECT_EQ(NameFormReadings::isTitle(word), c.title) << qPrintable(word);
        EXPECT_EQ(NameFormReadings::isTitleAlone(word), c.titleAlone) << qPrintable(word);
        EXPECT_EQ(NameFormReadings::isNameFormAlone(word), c.nameFormAlone) << qPrintable(word);
    }
}

TEST(NameFormReadings, AGenitiveIsAListedNameWithItsSButNotANameThatEndsSo)
{
    for (const QString& word : { u"Brandts"_qs, u"Hannelores"_qs, u"Rose's"_qs }) {
        EXPECT_TRUE(NameFormReadings::isGenitiveOfAName(word)) << qPrintable(word);
    }
    for (const QString& word : { u"Hannes"_qs, u"Bericht"_qs, u"Ros"_qs }) {
        EXPECT_FALSE(NameFormReadings::isGenitiveOfAName(word)) << qPrintable(word);
    }
    EXPECT_TRUE(NameFormReadings::takesAGenitiveS(u"Hannelore Brandt"_qs));
    EXPECT_FALSE(NameFormReadings::takesAGenitiveS(u"Hannes"_qs));
    EXPECT_FALSE(NameFormReadings::takesAGenitiveS(u"JÜRGEN"_qs));
}

TEST(NameFormReadings, AFullNameIsNamedAgainByItsPartsItsInitialsAndItsSurnameWithTheParticles)
{
    struct Case
    {
        const char16_t* name;
        QStringList forms;
    };
    const Case cases[] = {
        { u"Rose Whitaker", { u"Rose Whitaker"_qs, u"Rose"_qs, u"Whitaker"_qs, u"R. Whitaker"_qs, u"Rose W."_qs } },
        { u"Frau Hannelore Brandt",
            { u"Hannelore Brandt"_qs, u"Hannelore"_qs, u"Brandt"_qs, u"H. Brandt"_qs, u"Hannelore B."_qs } },
        { u"Jan van der Berg",
            { u"Jan van der Berg"_qs, u"Jan"_qs, u"van der Berg"_qs, u"Berg"_qs, u"J. van der Berg"_qs,
                u"J. Berg"_qs } },
        // The surname after a given name is a form however ordinary a word; the given name "Don" is not the title.
        { u"Don Draper", { u"Don Draper"_qs, u"Don"_qs, u"Draper"_qs, u"D. Draper"_qs, u"Don D."_qs } },
        { u"kwame osei", { u"Kwame Osei"_qs, u"Kwame"_qs, u"Osei"_qs, u"K. Osei"_qs, u"Kwame O."_qs } },
        { u"Okafor", { u"Okafor"_qs } },
        // Every given name by its initial, a hyphenated one by each part's.
        { u"Jean-Baptiste Moreau",
            { u"Jean-Baptiste Moreau"_qs, u"Jean-Baptiste"_qs, u"Moreau"_qs, u"J. Moreau"_qs, u"J.-B. Moreau"_qs,
                u"Jean-Baptiste M."_qs } },
        { u"José Luis Peña Ortiz",
            { u"José Luis Peña Ortiz"_qs, u"José"_qs, u"José Luis"_qs, u"José Luis Peña"_qs, u"Luis"_qs,
                u"Luis Peña"_qs, u"Luis Peña Ortiz"_qs, u"Peña Ortiz"_qs, u"Ortiz"_qs, u"José L."_qs,
                u"J. Luis Peña Ortiz"_qs, u"J. Peña Ortiz"_qs, u"J. Ortiz"_qs, u"J. L. Peña"_qs, u"J.L. Peña"_qs,
                u"J. L. Peña Ortiz"_qs, u"J.L. Peña Ortiz"_qs, u"J. L. P. Ortiz"_qs, u"J.L.P. Ortiz"_qs } },
    };
    for (const Case& c : cases) {
        QStringList forms = NameFormReadings::shorterFormsOf(QString::fromUtf16(c.name));
        QStringList wanted = c.forms;
        // Each accented form is a form in plain letters too (shown on their own below).
        for (const QString& form : c.forms) {
            if (QString plain = QString(form).replace(u'é', u'e').replace(u'ñ', u'n'); plain != form) {
                wanted.append(plain);
            }
        }
        forms.sort();
        wanted.sort();
        EXPECT_EQ(forms, wanted) << qPrintable(QString::fromUtf16(c.name));
    }
    EXPECT_EQ(NameFormReadings::familyNameOf(u"Mr. Frank Osei"_qs), u"Osei"_qs);
    EXPECT_EQ(NameFormReadings::surnameOf(u"Amparo García López"_qs), u"García López"_qs);
    EXPECT_EQ(NameFormReadings::bareName(u"Mrs. Whitaker's"), u"Whitaker"_qs);
    EXPECT_EQ(NameFormReadings::bareName(u"Don Draper", true), u"Don Draper"_qs);
}

// A name met with its accents is written again without them, and a German umlaut as two letters; a plain name has
// no such forms, and a "ß" is left as written.
TEST(NameFormReadings, ANameMetWithItsAccentsIsNamedAgainWithoutThem)
{
    struct Case
    {
        const char16_t* name;
        QStringList forms;
    };
    const Case cases[] = {
        { u"Rivière", { u"Rivière"_qs, u"Riviere"_qs } },
        { u"Jürgen Müller",
            { u"Jürgen Müller"_qs, u"Jürgen"_qs, u"Müller"_qs, u"J. Müller"_qs, u"Jürgen M."_qs, u"Jurgen Muller"_qs,
                u"Juergen Mueller"_qs, u"Jurgen"_qs, u"Juergen"_qs, u"Muller"_qs, u"Mueller"_qs, u"J. Muller"_qs,
                u"J. Mueller"_qs, u"Jurgen M."_qs, u"Juergen M."_qs } },
        { u"Frau Müller-Lüdenscheidt",
            { u"Müller-Lüdenscheidt"_qs, u"Muller-Ludenscheidt"_qs, u"Mueller-Luedenscheidt"_qs } },
        { u"Strauß", { u"Strauß"_qs } },
        { u"Frank Osei", { u"Frank Osei"_qs, u"Frank"_qs, u"Osei"_qs, u"F. Osei"_qs, u"Frank O."_qs } },
    };
    for (const Case& c : cases) {
        QStringList forms = NameFormReadings::shorterFormsOf(QString::fromUtf16(c.name));
        QStringList wanted = c.forms;
        forms.sort();
        wanted.sort();
        EXPECT_EQ(forms, wanted) << qPrintable(QString::fromUtf16(c.name));
    }
}

TEST(NameFormReadings, TheNameInAFoundValueLeavesOutTitlesANounInFrontAndTheNounAGenitiveOwns)
{
    struct Case
    {
        const char16_t* text;
        const char16_t* found;
        const char16_t* name;
    };
    const Case cases[] = {
        { u"Bonjour M. Jean Dupont.", u"M. Jean Dupont", u"Jean Dupont" },
        { u"Ich schreibe Frau Brandt.", u"Frau Brandt", u"Brandt" },
        { u"Ein Gruß aus dem Hause Schneider.", u"Hause Schneider", u"Schneider" },
        // After a title, the noun is the given name.
        { u"Liebe Frau Sonne Albers,", u"Frau Sonne Albers", u"Sonne Albers" },
        { u"Ein Anruf von Frau Sonne Albers.", u"Sonne Albers", u"Sonne Albers" },
        { u"Don Draper called.", u"Don Draper", u"Don Draper" },
    };
    for (const Case& c : cases) {
        const QString text = QString::fromUtf16(c.text);
        const QString found = QString::fromUtf16(c.found);
        const qsizetype at = text.indexOf(found);
        ASSERT_GE(at, 0) << qPrintable(text);
        EXPECT_EQ(NameFormReadings::nameAfterItsTitles(text, at, at + found.size(), found), QString::fromUtf16(c.name))
            << qPrintable(text);
    }
    const QString particles = u"Yes, van der Berg asked; the Berg"_qs;
    EXPECT_EQ(NameFormReadings::particlesBefore(particles, particles.indexOf(u"Berg")), particles.indexOf(u"van"));
    EXPECT_EQ(
        NameFormReadings::particlesBefore(particles, particles.lastIndexOf(u"Berg")), particles.lastIndexOf(u"Berg"));
    EXPECT_EQ(NameFormReadings::nameLengthIn(u"Johannes Brandts Bericht"_qs), u"Johannes Brandts"_qs.size());
    EXPECT_EQ(NameFormReadings::nameLengthIn(u"Johannes Brandt"_qs), u"Johannes Brandt"_qs.size());
    // A given name after the owner is a second person's, not the owned noun.
    EXPECT_EQ(NameFormReadings::nameLengthIn(u"Brandts Rose"_qs), u"Brandts Rose"_qs.size());
}

TEST(NameFormReadings, AWordOpeningTheSentenceIsNoPartOfTheNameUnlessTheListsGiveItAsAGivenName)
{
    for (const QString& head : { u"Según"_qs, u"Laut"_qs, u"Selon"_qs }) {
        EXPECT_TRUE(NameFormReadings::isNoPartOfTheName(head)) << qPrintable(head);
    }
    for (const QString& head : { u"Pablo"_qs, u"Rose"_qs, u"Okafor"_qs }) {
        EXPECT_FALSE(NameFormReadings::isNoPartOfTheName(head)) << qPrintable(head);
    }
}

// Where a word of someone met stands as that person: before a German helper verb whose clause ends in what people do,
// and after a "to" that made it a town only because no list knows it; a listed town, a season and "nach" stay.
TEST(NameFormReadings, AWordBeforeAHelperVerbOrOnlyAfterAToStandsWhereSomeoneDoes)
{
    struct Case
    {
        const char16_t* text;
        const char16_t* word;
        bool standsAsSomeone;
        bool aPlaceOnlyByItsPreposition;
    };
    const Case cases[] = {
        { u"Florence wird die Folien morgen schicken.", u"Florence", true, false },
        { u"Brandt kann uns den Vertrag bis Freitag schicken, sagt sie.", u"Brandt", true, false },
        { u"Winter wird dieses Jahr lang werden.", u"Winter", false, false },
        { u"Florence wird im Sommer voll sein.", u"Florence", false, false },
        { u"Can you send the contract to Whitcombe please?", u"Whitcombe", false, true },
        { u"Schick den Vertrag bitte an Whitcombe.", u"Whitcombe", false, true },
        { u"Et un café avec Whitcombe jeudi ?", u"Whitcombe", false, true },
        { u"The trip to Florence is on Friday.", u"Florence", false, false },
        { u"We drove to Leeds on Monday.", u"Leeds", false, false },
        { u"Die Reise nach Whitcombe dauert lange.", u"Whitcombe", false, false },
    };
    for (const Case& c : cases) {
        const QString text = QString::fromUtf16(c.text);
        const QString word = QString::fromUtf16(c.word);
        const qsizetype start = text.indexOf(word);
        ASSERT_GE(start, 0) << qPrintable(text);
        const qsizetype end = start + word.size();
        EXPECT_EQ(NameFormReadings::standsWhereAPersonStands(text, start, end), c.standsAsSomeone) << qPrintable(text);
        EXPECT_EQ(NameFormReadings::isAPlaceOnlyByItsPreposition(text, start, end), c.aPlaceOnlyByItsPreposition)
            << qPrintable(text);
    }
}

} // namespace detector_name_form_readings_test
