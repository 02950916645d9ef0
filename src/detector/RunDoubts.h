#pragma once

#include "detector/RuleFamily.h"
#include "detector/Run.h"

namespace corvane::gazetteer {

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

} // namespace corvane::gazetteer
