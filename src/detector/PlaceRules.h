/*
 * Declares passes that edit one list of found names in place: each takes `out`, the names found so
 * far, and leaves the object itself unchanged. Text, words and lexicon come from the RuleFamily
 * base, which is inherited privately, so callers see the passes alone.
 */
#pragma once

#include "detector/RuleFamily.h"

namespace corvane::detector {

class OrganisationCues;
class PlaceCues;

/// Places: the rules that add, join or drop towns.
class PlaceRules : RuleFamily
{
public:
    PlaceRules(const TextReading& reading, const OrganisationCues& organisationCues, const PlaceCues& placeCues)
        : RuleFamily(reading)
        , m_organisationCues(organisationCues)
        , m_placeCues(placeCues)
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
    // Borrowed, not owned: both cue objects must outlive these rules.
    const OrganisationCues& m_organisationCues;
    const PlaceCues& m_placeCues;
};

} // namespace corvane::detector
