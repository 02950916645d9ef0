/*
 * Judges whether a run of words names a firm, so that the rules which add or drop name tokens can
 * share these tests. Callers pass indices into the word list, not text offsets, and look up the
 * offsets themselves. Each object works on one reading, handed to the base class, and on four
 * helpers it keeps by reference.
 */
#pragma once

#include "detector/RuleFamily.h"

namespace corvane::detector {

class PersonContexts;
class PersonVerbs;
class PlaceCues;
class WordForms;

/// Organisations: the words around a firm, a club or a public body that say it is one.
class OrganisationCues : RuleFamily
{
public:
    OrganisationCues(const TextReading& reading, const PersonContexts& personContexts, const PersonVerbs& personVerbs,
        const PlaceCues& placeCues, const WordForms& wordForms)
        : RuleFamily(reading)
        , m_personContexts(personContexts)
        , m_personVerbs(personVerbs)
        , m_placeCues(placeCues)
        , m_wordForms(wordForms)
    { }

    std::pair<qsizetype, qsizetype> bodyNamedByItsLine(qsizetype i) const;
    // The range is half-open: a single name at word 7 is asked about as 7 and 8.
    bool namedWithCommonWords(qsizetype from, qsizetype to) const;
    bool namedInCapitalisedWords(qsizetype from, qsizetype to) const;
    bool worksFor(qsizetype from, qsizetype to, qsizetype at) const;
    bool firmByItsRole(qsizetype from, qsizetype to) const;
    bool actsAsAFirm(qsizetype from, qsizetype to) const;
    bool articleOpensFirm(qsizetype k) const;
    bool ampersandJoinsNoPeople(qsizetype from, qsizetype to) const;
    bool commonNounsJoined(qsizetype from, qsizetype to) const;
    /// The prepositions after which a German name with no article is mostly a firm's ("bei", "von", "mit").
    static const WordSet& germanFirmPrepositions()
    {
        // Built on the first call and shared by later ones, so the returned reference outlives any
        // single object.
        static const WordSet set = wordList(u"reading.germanFirmPrepositions");
        return set;
    }
    bool coinedGermanName(qsizetype from, qsizetype to) const;
    bool shippedBy(qsizetype from) const;
    bool headsSomething(qsizetype from) const;
    bool sentToDepartment(qsizetype from) const;
    bool deliversGoods(qsizetype from, qsizetype to) const;
    bool dealtWithAsAFirm(qsizetype from, qsizetype to) const;
    bool supplierBeforeItsGoods(qsizetype from, qsizetype to) const;
    bool firmsSupport(qsizetype from, qsizetype to) const;

    bool kindDescribedBefore(qsizetype k) const;

    // Gives the index one past the name's last word: from 4, a result of 6 covers words 4 and 5.
    // It can equal the word count, so check before reading the word there.
    qsizetype venueNameEnd(qsizetype from) const;

    static const WordSet& tradeKinds();

    bool joinedByAmpersand(qsizetype from, qsizetype to) const;
    bool movesPremises(qsizetype from, qsizetype to, bool endsInCommonWord) const;

    int candidateKind(qsizetype k) const;
    bool namesAKindOfFirm(const Word& w) const;

private:
    bool afterFirmLabel(qsizetype from) const;
    bool theOpensName(qsizetype k) const;
    // These helpers are borrowed and must outlive this object.
    const PersonContexts& m_personContexts;
    const PersonVerbs& m_personVerbs;
    const PlaceCues& m_placeCues;
    const WordForms& m_wordForms;
};

} // namespace corvane::detector
