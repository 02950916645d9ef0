/*
 * Works over one text's reading: two methods edit the caller's token list, and only for English,
 * while the others answer a question about a word index and change nothing.
 */
#pragma once

#include "detector/RuleFamily.h"

namespace corvane::detector {

class PersonContexts;
class PlaceCues;
class WordForms;

/// Addresses: streets, postcodes and premises, and the firms that sit at them.
class AddressRules : RuleFamily
{
public:
    AddressRules(const TextReading& reading, const PersonContexts& personContexts, const PlaceCues& placeCues,
        const WordForms& wordForms)
        : RuleFamily(reading)
        , m_personContexts(personContexts)
        , m_placeCues(placeCues)
        , m_wordForms(wordForms)
    { }

    void addFirmsAtTheirAddress(QList<NameToken>& out) const;
    void dropStreetsReadAsFirms(QList<NameToken>& out) const;
    qsizetype listedPlaceEnd(qsizetype i) const;
    bool streetFollowsPreposition(qsizetype k) const;
    bool namesAStreet(qsizetype k) const;
    bool afterPostalCode(qsizetype from) const;
    bool premisesOfATown(qsizetype from) const;

private:
    bool addressOpensAt(qsizetype k) const;
    // These three are held by reference, so the objects given to the constructor must outlive the
    // rules.
    const PersonContexts& m_personContexts;
    const PlaceCues& m_placeCues;
    const WordForms& m_wordForms;
};

} // namespace corvane::detector
