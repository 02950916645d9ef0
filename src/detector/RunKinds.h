#pragma once

#include "detector/RuleFamily.h"
#include "detector/Run.h"

namespace corvane::gazetteer {

class AddressRules;
class LookAlikeProducts;
class LookAlikeRoomsAndItems;
class LookAlikeRules;
class OrganisationCues;
class OrganisationRules;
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
        const LookAlikeRoomsAndItems& lookAlikeRoomsAndItems, const LookAlikeRules& lookAlikeRules,
        const OrganisationCues& organisationCues, const OrganisationRules& organisationRules,
        const OrganisationsByKind& organisationsByKind, const OrganisationsThatSign& organisationsThatSign,
        const PersonContexts& personContexts, const PersonRules& personRules, const PersonVerbs& personVerbs,
        const PlaceCues& placeCues, const WordForms& wordForms)
        : RuleFamily(reading)
        , m_addressRules(addressRules)
        , m_lookAlikeProducts(lookAlikeProducts)
        , m_lookAlikeRoomsAndItems(lookAlikeRoomsAndItems)
        , m_lookAlikeRules(lookAlikeRules)
        , m_organisationCues(organisationCues)
        , m_organisationRules(organisationRules)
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
    const AddressRules& m_addressRules;
    const LookAlikeProducts& m_lookAlikeProducts;
    const LookAlikeRoomsAndItems& m_lookAlikeRoomsAndItems;
    const LookAlikeRules& m_lookAlikeRules;
    const OrganisationCues& m_organisationCues;
    const OrganisationRules& m_organisationRules;
    const OrganisationsByKind& m_organisationsByKind;
    const OrganisationsThatSign& m_organisationsThatSign;
    const PersonContexts& m_personContexts;
    const PersonRules& m_personRules;
    const PersonVerbs& m_personVerbs;
    const PlaceCues& m_placeCues;
    const WordForms& m_wordForms;
};

} // namespace corvane::gazetteer
