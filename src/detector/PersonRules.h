/*
 * Declares rules that edit a caller's list of name tokens in place, beside yes-or-no checks that
 * take a word's position and no list. Every method is const and the rules return nothing, so a
 * rule's outcome reaches the caller, and the next rule given the same list, through that list.
 */
#pragma once

#include "detector/RuleFamily.h"

namespace corvane::detector {

// Declared by name only, as references need no more; code that calls into these four classes has
// to include their headers.
class OrganisationCues;
class PersonContexts;
class PersonVerbs;
class WordForms;

/// Persons: the rules that add or drop them.
class PersonRules : RuleFamily
{
public:
    // The last four arguments are kept by reference, not copied, so they must outlive this object;
    // a temporary passed here would leave a dangling reference.
    PersonRules(const TextReading& reading, const OrganisationCues& organisationCues,
        const PersonContexts& personContexts, const PersonVerbs& personVerbs, const WordForms& wordForms)
        : RuleFamily(reading)
        , m_organisationCues(organisationCues)
        , m_personContexts(personContexts)
        , m_personVerbs(personVerbs)
        , m_wordForms(wordForms)
    { }

    void addAccountHolders(QList<NameToken>& out) const;
    void dropPeopleAfterAnArticle(QList<NameToken>& out) const;
    void dropPeopleNamedLikeServices(QList<NameToken>& out) const;
    void dropSpanishCourtesyInitials(QList<NameToken>& out) const;
    void joinVietnameseFamilies(QList<NameToken>& out) const;
    void joinCatalanSurnames(QList<NameToken>& out) const;
    void joinIrishSurnames(QList<NameToken>& out) const;
    void addPeopleNamedInFull(QList<NameToken>& out) const;
    void addSpeakersMentionsAndMailboxes(QList<NameToken>& out) const;
    void addPeopleSaidToBeThemselves(QList<NameToken>& out) const;
    void addPeopleARoleIsGivenTo(QList<NameToken>& out) const;
    void addPeopleByTheirJobAfterAComma(QList<NameToken>& out) const;
    void addPeopleWhoIntroduceThemselves(QList<NameToken>& out) const;
    void addOwnersOfPersonalThings(QList<NameToken>& out) const;
    void addFamilyNamesGivenAPersonsPart(QList<NameToken>& out) const;
    void addPeopleOfATeamWhoAct(QList<NameToken>& out) const;
    void addPeoplePraisedFor(QList<NameToken>& out) const;
    void addPeopleAQuestionAsksAbout(QList<NameToken>& out) const;
    void addPeopleAfterHeaderLabels(QList<NameToken>& out) const;
    void addListedPeople(QList<NameToken>& out) const;
    bool addressedAtTheEnd(qsizetype k) const;
    bool addressedAfterAReply(qsizetype k) const;
    bool addressedByComma(qsizetype k) const;
    bool joinedToMe(qsizetype from) const;
    bool addressedWithoutComma(qsizetype k) const;

private:
    // Unlike the public checks on a position, this one answers with a pair of positions, not a
    // bool.
    std::pair<qsizetype, qsizetype> addressedByArrow(qsizetype k) const;
    void splitCouples(QList<NameToken>& out) const;
    // Reference members are bound once, in the constructor, so an object of this class can't be
    // assigned to.
    const OrganisationCues& m_organisationCues;
    const PersonContexts& m_personContexts;
    const PersonVerbs& m_personVerbs;
    const WordForms& m_wordForms;
};

} // namespace corvane::detector
