#pragma once

#include "detector/RuleFamily.h"

namespace corvane::detector {

class OrganisationRules;
class PersonContexts;
class WordForms;

/// Addresses: streets, postcodes and premises, and the firms that sit at them.
class AddressRules : RuleFamily
{
public:
    AddressRules(const TextReading& reading, const OrganisationRules& organisationRules,
        const PersonContexts& personContexts, const WordForms& wordForms)
        : RuleFamily(reading)
        , m_organisationRules(organisationRules)
        , m_personContexts(personContexts)
        , m_wordForms(wordForms)
    { }

    void addFirmsAtTheirAddress(QList<NameToken>& out) const;
    void dropStreetsReadAsFirms(QList<NameToken>& out) const;
    bool movesPremises(qsizetype from, qsizetype to, bool endsInCommonWord) const;
    static const WordSet& addressNouns();
    qsizetype listedPlaceEnd(qsizetype i) const;
    bool isStreetName(const Word& w) const;
    bool streetFollowsPreposition(qsizetype k) const;
    bool namesAStreet(qsizetype k) const;
    bool afterPostalCode(qsizetype from) const;
    bool premisesOfATown(qsizetype from) const;

private:
    bool addressOpensAt(qsizetype k) const;
    const OrganisationRules& m_organisationRules;
    const PersonContexts& m_personContexts;
    const WordForms& m_wordForms;
};

} // namespace corvane::detector
