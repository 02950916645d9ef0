/*
 * Gathers rules that edit a caller's list of name tokens in place, for one reading of a text. The
 * list rules are const and return nothing, so what one of them finds reaches the next through the
 * list, and the order in which a caller runs them can change the result. The remaining queries
 * take positions and hand back an answer without seeing that list.
 */
#pragma once

#include "detector/RuleFamily.h"

namespace corvane::detector {

// Forward declarations are enough here because the class holds these types by reference; code that
// calls into them has to include their headers itself.
class OrganisationCues;
class PersonContexts;
class PlaceCues;
class WordForms;

/// Organisations named by their kind: venues, shops, clubs, schools, councils.
class OrganisationsByKind : RuleFamily
{
public:
    // The four helpers are bound, not copied, so they must outlive this object, and a temporary
    // passed here would dangle once the full expression ends. The base is private by default, so
    // outside code can't use this object as a RuleFamily.
    OrganisationsByKind(const TextReading& reading, const OrganisationCues& organisationCues,
        const PersonContexts& personContexts, const PlaceCues& placeCues, const WordForms& wordForms)
        : RuleFamily(reading)
        , m_organisationCues(organisationCues)
        , m_personContexts(personContexts)
        , m_placeCues(placeCues)
        , m_wordForms(wordForms)
    { }

    void dropServiceKindsBeforeCoinedNames(QList<NameToken>& out) const;
    void dropKindsBeforeNamesOfTheirOwnKind(QList<NameToken>& out) const;
    void dropKindsNamedOnlyByAnAdjective(QList<NameToken>& out) const;
    void addKitchensOfMenus(QList<NameToken>& out) const;
    void addFirmsHeadedByTheirKind(QList<NameToken>& out) const;
    void addClientsOfAStudio(QList<NameToken>& out) const;
    void addFirmsAfterTheirKind(QList<NameToken>& out) const;
    void addShopsNamedInThePossessive(QList<NameToken>& out) const;
    void addInstitutionsNamedAfterSaints(QList<NameToken>& out) const;
    void addClientsNamedWithCommonWords(QList<NameToken>& out) const;
    void addBodiesOfTheirVolunteers(QList<NameToken>& out) const;
    void joinCompassPointsToBodies(QList<NameToken>& out) const;
    void dropAreasNamedByTheirPoint(QList<NameToken>& out) const;
    void addFirmsAfterKindLabels(QList<NameToken>& out) const;
    void addGermanClubsNamedByTheirKind(QList<NameToken>& out) const;
    void addGermanSchoolsNamedAfterSomeone(QList<NameToken>& out) const;
    void addBandsNamedWithTheirArticle(QList<NameToken>& out) const;
    void addCouncilsThatWrite(QList<NameToken>& out) const;
    void dropFeastsReadAsFirms(QList<NameToken>& out) const;
    void addVenuesNamedByTheirKind(QList<NameToken>& out) const;
    void addVenuesOfEvents(QList<NameToken>& out) const;
    void addAttractionsGroupsVisit(QList<NameToken>& out) const;
    void addShopsNamedAfterTheirKeeper(QList<NameToken>& out) const;
    qsizetype schoolNamedAfterSomeone(qsizetype i) const;
    bool kindBefore(qsizetype from) const;
    bool kindDescribed(qsizetype from, qsizetype to) const;
    bool namedAfterItsKind(qsizetype from, qsizetype to) const;
    /// The kinds of French and Spanish agency whose name stands after them on its own; German writers count the
    /// kind that opens a name as the name's.
    static const WordSet& agencyKinds()
    {
        // Built on the first call, once even if several threads arrive together, then shared by
        // all instances.
        static const WordSet set = wordList(u"reading.agencyKinds");
        return set;
    }
    bool kindInsideAClause(qsizetype k) const;
    bool shopWithGoods(qsizetype k) const;
    bool tradeBeforeName(qsizetype from, qsizetype to) const;

    void addSupportActs(QList<NameToken>& out) const;

private:
    // Being private, it can run only as a step of another member.
    void addClientsByTheirAccount(QList<NameToken>& out) const;
    // References can't be reseated, so objects of this class can't be assigned to one another.
    const OrganisationCues& m_organisationCues;
    const PersonContexts& m_personContexts;
    const PlaceCues& m_placeCues;
    const WordForms& m_wordForms;
};

} // namespace corvane::detector
