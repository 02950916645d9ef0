#pragma once

#include "detector/RuleFamily.h"
#include "detector/Run.h"

namespace corvane::detector {

class AddressRules;
class LookAlikeProducts;
class LookAlikeRoomsAndItems;
class OrganisationCues;
class OrganisationsByKind;
class OrganisationsThatSign;
class PersonContexts;
class PersonRules;
class PersonVerbs;
class PlaceCues;
class WordForms;

/// The kinds a run's own words and the words around it say it is.
class RunKinds : RuleFamily
{
public:
    RunKinds(const TextReading& reading, const AddressRules& addressRules, const LookAlikeProducts& lookAlikeProducts,
        const LookAlikeRoomsAndItems& lookAlikeRoomsAndItems, const OrganisationCues& organisationCues,
        const OrganisationsByKind& organisationsByKind, const OrganisationsThatSign& organisationsThatSign,
        const PersonContexts& personContexts, const PersonRules& personRules, const PersonVerbs& personVerbs,
        const PlaceCues& placeCues, const WordForms& wordForms)
        : RuleFamily(reading)
        , m_addressRules(addressRules)
        , m_lookAlikeProducts(lookAlikeProducts)
        , m_lookAlikeRoomsAndItems(lookAlikeRoomsAndItems)
        , m_organisationCues(organisationCues)
        , m_organisationsByKind(organisationsByKind)
        , m_organisationsThatSign(organisationsThatSign)
        , m_personContexts(personContexts)
        , m_personRules(personRules)
        , m_personVerbs(personVerbs)
        , m_placeCues(placeCues)
        , m_wordForms(wordForms)
    { }

    QList<NameTagHypothesis> kindOfRun(Run& run, const QList<NameToken>& out) const;

private:
    // The steps of `kindOfRun`, each true where it read the run.
    /// A noun before the run that says what it names: a house, a parish, a firm, a town, a kind of place.
    bool readByTheNounBefore(Run& run, QList<NameTagHypothesis>& hypotheses) const;
    /// Where the run is written says whose it is: a form's field, a list of who came, a postcode, a mention, a
    /// message's sender or signature, a household, a chat's speaker.
    bool readByItsLineOrSignature(Run& run, QList<NameTagHypothesis>& hypotheses) const;
    /// A trade before a firm's name, someone from a firm, the thanks someone is given.
    bool readByWhoItIsWith(Run& run, QList<NameTagHypothesis>& hypotheses) const;
    /// What the lists hold the run's words as: a firm, a landform, a village, a town, the order of an East Asian name.
    bool readByTheLists(Run& run, QList<NameTagHypothesis>& hypotheses, const QList<NameToken>& out) const;
    /// What a title, an article or a hyphen before a name says of it.
    bool readAfterATitleOrAnArticle(Run& run, QList<NameTagHypothesis>& hypotheses) const;
    /// A given name the lists know, and what the words around it say against it.
    bool readAsAListedGivenName(Run& run, QList<NameTagHypothesis>& hypotheses) const;
    /// A name no list knows, read by what it does, says and is asked as only people are.
    bool readByWhatOnlyPeopleDo(Run& run, QList<NameTagHypothesis>& hypotheses, const QList<NameToken>& out) const;
    /// Someone addressed, greeted or signed off, and where one goes, works or is.
    bool readByAGreetingOrWhereItIs(Run& run, QList<NameTagHypothesis>& hypotheses) const;
    /// Unknown words read by where they stand: a name's two words, a German town after its preposition, a firm one
    /// works at, the plural of a common word.
    bool readUnknownWordsByTheirPlace(Run& run, QList<NameTagHypothesis>& hypotheses) const;
    const AddressRules& m_addressRules;
    const LookAlikeProducts& m_lookAlikeProducts;
    const LookAlikeRoomsAndItems& m_lookAlikeRoomsAndItems;
    const OrganisationCues& m_organisationCues;
    const OrganisationsByKind& m_organisationsByKind;
    const OrganisationsThatSign& m_organisationsThatSign;
    const PersonContexts& m_personContexts;
    const PersonRules& m_personRules;
    const PersonVerbs& m_personVerbs;
    const PlaceCues& m_placeCues;
    const WordForms& m_wordForms;
};

} // namespace corvane::detector
