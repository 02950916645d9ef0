#pragma once

#include "detector/RuleFamily.h"
#include "detector/Run.h"

namespace corvane::detector {

class LookAlikeProducts;
class LookAlikeRoomsAndItems;
class LookAlikeRules;
class OrganisationCues;
class OrganisationsByKind;
class OrganisationsThatSign;
class PersonContexts;
class PersonVerbs;
class PlaceCues;
class WordForms;

/// What the sentence around a run says against the kind its words gave it.
class RunDoubts : RuleFamily
{
public:
    RunDoubts(const TextReading& reading, const LookAlikeProducts& lookAlikeProducts,
        const LookAlikeRoomsAndItems& lookAlikeRoomsAndItems, const LookAlikeRules& lookAlikeRules,
        const OrganisationCues& organisationCues, const OrganisationsByKind& organisationsByKind,
        const OrganisationsThatSign& organisationsThatSign, const PersonContexts& personContexts,
        const PersonVerbs& personVerbs, const PlaceCues& placeCues, const WordForms& wordForms)
        : RuleFamily(reading)
        , m_lookAlikeProducts(lookAlikeProducts)
        , m_lookAlikeRoomsAndItems(lookAlikeRoomsAndItems)
        , m_lookAlikeRules(lookAlikeRules)
        , m_organisationCues(organisationCues)
        , m_organisationsByKind(organisationsByKind)
        , m_organisationsThatSign(organisationsThatSign)
        , m_personContexts(personContexts)
        , m_personVerbs(personVerbs)
        , m_placeCues(placeCues)
        , m_wordForms(wordForms)
    { }

    void reconsiderKind(Run& run, QList<NameTagHypothesis>& hypotheses, const QList<NameToken>& out) const;

private:
    // The steps of `reconsiderKind`, in the order it asks them.
    /// The readings the run's words left open or doubtful, which the words beside it settle: a German town in a list, a
    /// town hall's department, a town spelt like a common word, someone met or worked with, a firm's premises in a
    /// town.
    void readWhatTheWordsLeftOpen(Run& run, QList<NameTagHypothesis>& hypotheses, const QList<NameToken>& out) const;
    /// The readings that what the sentence says of the run takes back or changes: a product, a tool, a thing named like
    /// a firm or a town.
    void takeBackWhatTheSentenceDenies(Run& run, QList<NameTagHypothesis>& hypotheses) const;
    /// A saint's name in the possessive that owns nothing after it: the school, the church or the hospital named after
    /// the saint.
    void readSaintsInstitutions(Run& run, QList<NameTagHypothesis>& hypotheses) const;
    /// The towns that name a bank, a product, a setting or what else a clause says a town is not.
    void takeBackTownsThatNameSomethingElse(
        Run& run, QList<NameTagHypothesis>& hypotheses, const QList<NameToken>& out) const;
    /// Where one leaves from, rides to or is: a town after a place's preposition, however its name reads.
    void readWhereOneIsOrGoes(Run& run, QList<NameTagHypothesis>& hypotheses) const;
    const LookAlikeProducts& m_lookAlikeProducts;
    const LookAlikeRoomsAndItems& m_lookAlikeRoomsAndItems;
    const LookAlikeRules& m_lookAlikeRules;
    const OrganisationCues& m_organisationCues;
    const OrganisationsByKind& m_organisationsByKind;
    const OrganisationsThatSign& m_organisationsThatSign;
    const PersonContexts& m_personContexts;
    const PersonVerbs& m_personVerbs;
    const PlaceCues& m_placeCues;
    const WordForms& m_wordForms;
};

} // namespace corvane::detector
