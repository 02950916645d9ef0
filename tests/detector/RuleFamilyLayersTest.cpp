// Each family of the name tagger's rules built over the text's reading and the cues below it alone, without the
// tagger or any family above: a family that came to need one above would no longer build here. What each is asked
// is a sentence a rule of it decides, and its neighbour that it must decide the other way.
#include "detector/AddressRules.h"
#include "detector/LookAlikeRules.h"
#include "detector/OrganisationCues.h"
#include "detector/PersonContexts.h"
#include "detector/PersonVerbs.h"
#include "detector/PlaceCues.h"
#include "detector/PlaceRules.h"
#include "detector/TextReading.h"
#include "detector/WordForms.h"

#include <gtest/gtest.h>

#include <functional>

using namespace corvane;
using namespace corvane::detector;

namespace detector_rule_family_layers_test {

/// The text's reading and the cues, each over those below it, in the order the layers stand.
struct Cues
{
    Cues(const QString& written, const QString& language)
        : text(written)
        , reading(text, language, {})
    { }

    /// The number of the word that starts where `word` first stands in the text.
    qsizetype wordOf(const QString& word) const
    {
        const qsizetype at = text.indexOf(word);
        EXPECT_GE(at, 0) << qPrintable(word);
        return reading.wordAt(at);
    }

    const QString text;
    TextReading reading;
    WordForms wordForms { reading };
    PersonVerbs personVerbs { reading, wordForms };
    PersonContexts personContexts { reading, personVerbs, wordForms };
    PlaceCues placeCues { reading, personContexts, personVerbs, wordForms };
    OrganisationCues organisationCues { reading, personContexts, personVerbs, placeCues, wordForms };
};

/// A sentence, the language it is read in, the word asked about, and the answer wanted.
struct Case
{
    const char16_t* sentence;
    const char16_t* language;
    const char16_t* word;
    bool answer;
};

void expectAnswers(const std::function<bool(const Cues&, qsizetype)>& asked, std::initializer_list<Case> cases)
{
    for (const Case& c : cases) {
        const Cues cues(QString::fromUtf16(c.sentence), QString::fromUtf16(c.language));
        EXPECT_EQ(asked(cues, cues.wordOf(QString::fromUtf16(c.word))), c.answer)
            << qPrintable(QString::fromUtf16(c.sentence)) << " at " << qPrintable(QString::fromUtf16(c.word));
    }
}

TEST(RuleFamilyLayers, WordFormsReadWhatClosesAFirmsName)
{
    expectAnswers([](const Cues& cues, qsizetype k) { return cues.wordForms.endsWithSuffix(k, k + 2); },
        {
            { u"We ordered from Harrow Ltd last week.", u"en", u"Harrow", true },
            // A given name before one word of a small firm's kind is someone's name.
            { u"We asked Anna Care about it.", u"en", u"Anna", false },
        });
    EXPECT_TRUE(WordForms::namesAKindOfGoods(u"regalsystem"));
    EXPECT_FALSE(WordForms::namesAKindOfGoods(u"system"));
}

TEST(RuleFamilyLayers, PersonVerbsReadWhatPeopleDo)
{
    expectAnswers([](const Cues& cues, qsizetype k) { return cues.personVerbs.followedByPresentOfSomeoneAndWhat(k); },
        {
            { u"Hazel runs the book club.", u"en", u"Hazel", true },
            { u"Time runs out.", u"en", u"Time", false },
        });
    expectAnswers([](const Cues& cues, qsizetype k) { return cues.personVerbs.addedToAGroup(k); },
        {
            { u"can someone add Babatunde to the channel?", u"en", u"Babatunde", true },
            { u"please add Stripe to the checkout", u"en", u"Stripe", false },
        });
}

TEST(RuleFamilyLayers, PersonContextsReadWhoSomeoneIsBesideTheirName)
{
    expectAnswers([](const Cues& cues, qsizetype k) { return cues.personContexts.fromAFirm(k); },
        {
            { u"Fraser from Ellwood Brandt Recruitment called.", u"en", u"Fraser", true },
            { u"Fraser from Leeds called.", u"en", u"Fraser", false },
        });
}

TEST(RuleFamilyLayers, PlaceCuesTellAFeastFromATown)
{
    expectAnswers([](const Cues& cues, qsizetype k) { return cues.placeCues.namesAFeast(k); },
        {
            { u"Nos vemos en la verbena de San Juan.", u"es", u"San", true },
            { u"Nos vemos en San Juan.", u"es", u"San", false },
        });
}

TEST(RuleFamilyLayers, OrganisationCuesReadHowFarAVenuesNameReaches)
{
    const Cues cues(u"The Residents' Association of Millbrook meets today."_qs, u"en"_qs);
    EXPECT_EQ(cues.organisationCues.venueNameEnd(cues.wordOf(u"The"_qs)), cues.wordOf(u"meets"_qs));
    // A lower-case word ends it.
    EXPECT_EQ(cues.organisationCues.venueNameEnd(cues.wordOf(u"meets"_qs)), cues.wordOf(u"meets"_qs));
}

/// The names `tokens` (each "kind:text", the kind's first letter: "p" person, "l" place, "o" organisation) that a
/// rule of the family made over `cues` leaves, written the same way.
template<typename Rule> QStringList leftByRule(const Cues& cues, const Rule& rule, const QStringList& tokens)
{
    QList<NameToken> out;
    qsizetype from = 0;
    for (const QString& token : tokens) {
        const QString name = token.mid(2);
        const qsizetype at = cues.text.indexOf(name, from);
        EXPECT_GE(at, 0) << qPrintable(name);
        from = at + name.size();
        const NameTag tag = token[0] == u'p' ? NameTag::personalName
            : token[0] == u'l'               ? NameTag::placeName
                                             : NameTag::organizationName;
        out.append({ at, at + name.size(), { { tag, 0.9 } } });
    }
    rule(out);
    QStringList left;
    for (const NameToken& t : out) {
        const NameTag tag = t.hypotheses.first().tag;
        left << QString(tag == NameTag::personalName ? u'p'
                        : tag == NameTag::placeName  ? u'l'
                                                     : u'o')
                + u':' + cues.text.mid(t.start, t.end - t.start);
    }
    return left;
}

TEST(RuleFamilyLayers, LookAlikeRulesDropWhatIsNoOneOverTheCuesAlone)
{
    struct Row
    {
        const char16_t* sentence;
        QStringList found;
        QStringList left;
    };
    const Row rows[] = {
        // A language one writes or translates into is no town and no firm.
        { u"the leaflets are in Polish and Irish", { u"l:Polish and Irish"_qs }, {} },
        { u"please translate it into Ukrainian", { u"l:Ukrainian"_qs }, {} },
        { u"Welsh sent the leaflets", { u"p:Welsh"_qs }, { u"p:Welsh"_qs } },
        // A weekday cut short beside another day is a day of a rota; alone it may be someone.
        { u"we are open Tue and Sat", { u"p:Tue"_qs, u"p:Sat"_qs }, {} },
        { u"Thu is off sick today", { u"p:Thu"_qs }, { u"p:Thu"_qs } },
    };
    for (const Row& row : rows) {
        const Cues cues(QString::fromUtf16(row.sentence), u"en"_qs);
        const LookAlikeRules rules { cues.reading, cues.personContexts, cues.personVerbs, cues.wordForms };
        EXPECT_EQ(leftByRule(
                      cues,
                      [&rules](QList<NameToken>& out) {
                          rules.dropLanguagesSpokenOrWritten(out);
                          rules.dropShortDaysListedWithDays(out);
                      },
                      row.found),
            row.left)
            << qPrintable(QString::fromUtf16(row.sentence));
    }
}

TEST(RuleFamilyLayers, AddressRulesTellAStreetFromAFirmNamedAfterItOverTheCuesAlone)
{
    struct Row
    {
        const char16_t* sentence;
        QStringList found;
        QStringList left;
    };
    const Row rows[] = {
        { u"Deliver it to 14 College Road, Ludlow.", { u"o:College Road"_qs }, {} },
        { u"We bought bread at Mill Lane Bakery.", { u"o:Mill Lane Bakery"_qs }, { u"o:Mill Lane Bakery"_qs } },
    };
    for (const Row& row : rows) {
        const Cues cues(QString::fromUtf16(row.sentence), u"en"_qs);
        const AddressRules rules { cues.reading, cues.personContexts, cues.placeCues, cues.wordForms };
        EXPECT_EQ(leftByRule(
                      cues, [&rules](QList<NameToken>& out) { rules.dropStreetsReadAsFirms(out); }, row.found),
            row.left)
            << qPrintable(QString::fromUtf16(row.sentence));
    }
}

TEST(RuleFamilyLayers, ARuleOfPlacesJoinsAPlaceToTheNameAfterItsSlashOverTheCuesAlone)
{
    const Cues cues(u"flights from Dallas/Fort Worth today, and Leeds / Bradford tomorrow"_qs, u"en"_qs);
    const PlaceRules rules { cues.reading, cues.organisationCues, cues.placeCues };
    const auto place = [&cues](const QString& name) {
        const qsizetype at = cues.text.indexOf(name);
        return NameToken { at, at + name.size(), { { NameTag::placeName, 0.9 } } };
    };
    QList<NameToken> out { place(u"Dallas"_qs), place(u"Fort"_qs), place(u"Leeds"_qs) };
    rules.joinPlacesBySlash(out);
    QStringList read;
    for (const NameToken& t : out) {
        read << cues.text.mid(t.start, t.end - t.start);
    }
    // Only a slash with no blank around it joins two names into one place.
    EXPECT_EQ(read, (QStringList { u"Dallas/Fort"_qs, u"Leeds"_qs }));
}

} // namespace detector_rule_family_layers_test
