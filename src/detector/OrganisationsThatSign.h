/*
 * Declares passes over one text that edit a list of name tokens in place, beside a few yes-or-no
 * questions about word positions. A pass returns nothing, so its result reaches the caller through
 * `out`, and a later pass handed the same list sees what an earlier one left there. The cues and
 * word forms it consults are borrowed for the object's whole life.
 */
#pragma once

#include "detector/RuleFamily.h"

namespace corvane::detector {

class OrganisationCues;
class PersonContexts;
class WordForms;

/// Organisations that sign: letterheads, signature lines and replies.
class OrganisationsThatSign : RuleFamily
{
public:
    OrganisationsThatSign(const TextReading& reading, const OrganisationCues& organisationCues,
        const PersonContexts& personContexts, const WordForms& wordForms)
        : RuleFamily(reading)
        , m_organisationCues(organisationCues)
        , m_personContexts(personContexts)
        , m_wordForms(wordForms)
    { }

    void dropLetterheadKinds(QList<NameToken>& out) const;
    void addFirmsOfLetterheadsBeforeADash(QList<NameToken>& out) const;
    void readLetterheadPracticesAsTheirDoctor(QList<NameToken>& out) const;
    void addFirmsThatReplyToReviews(QList<NameToken>& out) const;
    void addFirmsADocumentOpensWith(QList<NameToken>& out) const;
    void addFirmsOfSignatureLines(QList<NameToken>& out) const;
    void addSignersFirms(QList<NameToken>& out) const;
    void addFirmsSignedAfterARole(QList<NameToken>& out) const;
    void addFirmsThatSign(QList<NameToken>& out) const;
    void addFirmsSigningAsTheirTeam(QList<NameToken>& out) const;
    static const WordSet& signingOffices();
    bool thanked(qsizetype from) const;
    bool documentOfAFirm(qsizetype from, qsizetype to) const;
    bool signedForAFirm(qsizetype from, qsizetype to, const QList<NameToken>& out) const;

private:
    void addFirmsHeadingTheirPapers(QList<NameToken>& out, QList<NameToken>& more) const;
    // Bound by the constructor and not owned, so these three objects must outlive this one.
    const OrganisationCues& m_organisationCues;
    const PersonContexts& m_personContexts;
    const WordForms& m_wordForms;
};

} // namespace corvane::detector
