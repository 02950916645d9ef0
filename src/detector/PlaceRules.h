#pragma once

#include "detector/RuleFamily.h"

namespace corvane::detector {

class AddressRules;
class OrganisationCues;
class OrganisationsByKind;

/// Places: the rules that add, join or drop towns.
class PlaceRules : RuleFamily
{
public:
    PlaceRules(const TextReading& reading, const AddressRules& addressRules, const OrganisationCues& organisationCues,
        const OrganisationsByKind& organisationsByKind)
        : RuleFamily(reading)
        , m_addressRules(addressRules)
        , m_organisationCues(organisationCues)
        , m_organisationsByKind(organisationsByKind)
    { }

    void dropGermanPlacesInTitles(QList<NameToken>& out) const;
    void dropTownsGivenAsNames(QList<NameToken>& out) const;
    void dropSpanishTownsNoPrepositionLeadsTo(QList<NameToken>& out) const;
    void joinPlacesBySlash(QList<NameToken>& out) const;
    void addTownsNamedWithParticles(QList<NameToken>& out) const;
    void joinTownsByTheirCountry(QList<NameToken>& out) const;
    void dropGermanKindsDescribedWhere(QList<NameToken>& out) const;
    void readPlacesBesideAFirmsKind(QList<NameToken>& out) const;
    void addFriendsOfAPlace(QList<NameToken>& out) const;
    void retagPlacesListedWithFirms(QList<NameToken>& out) const;

private:
    const AddressRules& m_addressRules;
    const OrganisationCues& m_organisationCues;
    const OrganisationsByKind& m_organisationsByKind;
};

} // namespace corvane::detector
