#pragma once

#include "detector/RuleFamily.h"

namespace corvane::detector {

class LookAlikeRules;
class OrganisationCues;
class OrganisationsByKind;
class PersonContexts;
class WordForms;

/// Organisations that sign: letterheads, signature lines and replies.
class OrganisationsThatSign : RuleFamily
{
public:
    OrganisationsThatSign(const TextReading& reading, const LookAlikeRules& lookAlikeRules,
        const OrganisationCues& organisationCues, const OrganisationsByKind& organisationsByKind,
        const PersonContexts& personContexts, const WordForms& wordForms)
        : RuleFamily(reading)
        , m_lookAlikeRules(lookAlikeRules)
        , m_organisationCues(organisationCues)
        , m_organisationsByKind(organisationsByKind)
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
    /// "Sydney from Sales", "Amber from accounts": whether a department follows word `k` and "from".
    bool fromATeam(qsizetype k) const;
    bool thanked(qsizetype from) const;
    bool documentOfAFirm(qsizetype from, qsizetype to) const;
    bool signedForAFirm(qsizetype from, qsizetype to, const QList<NameToken>& out) const;

private:
    void addFirmsHeadingTheirPapers(QList<NameToken>& out, QList<NameToken>& more) const;
    const LookAlikeRules& m_lookAlikeRules;
    const OrganisationCues& m_organisationCues;
    const OrganisationsByKind& m_organisationsByKind;
    const PersonContexts& m_personContexts;
    const WordForms& m_wordForms;
};

} // namespace corvane::detector
