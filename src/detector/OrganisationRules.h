/*
 * Declares a set of const passes over one reading of a text, each taking the caller's list of name
 * tokens by reference and returning nothing. Results travel only through that list, so a pass
 * starts from what earlier ones left in it, and the order of calls can change the outcome. The
 * reading goes to the base class; the cues, contexts and word forms are shared by reference.
 */
#pragma once

#include "detector/RuleFamily.h"

namespace corvane::detector {

// Declarations are enough here, since the class only binds references to these types; code that
// calls their methods needs the full headers.
class OrganisationCues;
class PersonContexts;
class WordForms;

/// Organisations: the rules that add, join or drop firms by what is said of them.
class OrganisationRules : RuleFamily
{
public:
    OrganisationRules(const TextReading& reading, const OrganisationCues& organisationCues,
        const PersonContexts& personContexts, const WordForms& wordForms)
        : RuleFamily(reading)
        , m_organisationCues(organisationCues)
        , m_personContexts(personContexts)
        , m_wordForms(wordForms)
    { }

    void dropFirmsOwnedByTheWriter(QList<NameToken>& out) const;
    void addFirmsListedWithFirms(QList<NameToken>& out) const;
    void addFirmsCalledThey(QList<NameToken>& out) const;
    void addFirmsKnownAsTheirLot(QList<NameToken>& out) const;
    void addFirmsSpeakingForThemselves(QList<NameToken>& out) const;
    void addFirmsThatAreChased(QList<NameToken>& out) const;
    void addFirmsSaidToBeSomeones(QList<NameToken>& out) const;
    void addFirmsOfMeetingsAndParcels(QList<NameToken>& out) const;
    void addFirmsSomeoneIsFrom(QList<NameToken>& out) const;
    void addFirmsThingsComeFrom(QList<NameToken>& out) const;
    void joinFirmsReadAsATown(QList<NameToken>& out) const;
    void joinFirmsNamedWithEn(QList<NameToken>& out) const;
    void dropQuestionsVerb(QList<NameToken>& out) const;
    void addFirmsThatOrderOrBill(QList<NameToken>& out) const;
    void addFirmsDealtWithByTheirWords(QList<NameToken>& out) const;
    void addFirmsThatDealInCommonWords(QList<NameToken>& out) const;
    void addFirmsDeliveriesAreFor(QList<NameToken>& out) const;
    void addFirmsOfDeliveryNotes(QList<NameToken>& out) const;
    void addGermanFirmsDealingWithoutArticle(QList<NameToken>& out) const;
    void addFirmsOfWhatOnlyFirmsHave(QList<NameToken>& out) const;
    void addFirmsOfSomeoneNamed(QList<NameToken>& out) const;
    void splitFirmsOffSomeoneNamed(QList<NameToken>& out) const;

private:
    // References, not copies: the three objects must outlive this one, so a temporary must not be
    // passed to the constructor. They also rule out assigning one instance to another.
    const OrganisationCues& m_organisationCues;
    const PersonContexts& m_personContexts;
    const WordForms& m_wordForms;
};

} // namespace corvane::detector
