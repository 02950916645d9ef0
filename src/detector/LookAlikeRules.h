/*
 * Declares a group of rules that share one text reading and edit a caller's list of name tokens in
 * place. The rules return nothing and are const, so the list carries their result from one call to
 * the next. The base is inherited privately, so outside callers can't use an object of this class
 * as a `RuleFamily`.
 */
#pragma once

#include "detector/RuleFamily.h"

namespace corvane::detector {

// Declarations are enough here, since the class holds only references to these types.
class PersonContexts;
class PersonVerbs;
class WordForms;

/// Look-alikes: the other things named like people, places or firms.
class LookAlikeRules : RuleFamily
{
public:
    // The three helpers are kept by reference, not copied, so they must outlive this object; a
    // temporary passed here would leave a dangling reference.
    LookAlikeRules(const TextReading& reading, const PersonContexts& personContexts, const PersonVerbs& personVerbs,
        const WordForms& wordForms)
        : RuleFamily(reading)
        , m_personContexts(personContexts)
        , m_personVerbs(personVerbs)
        , m_wordForms(wordForms)
    { }

    void dropWhatAnArticleCounts(QList<NameToken>& out) const;
    void dropAssistantsSpokenTo(QList<NameToken>& out) const;
    void dropCharactersAndNamesakes(QList<NameToken>& out) const;
    void dropClubsNamedByTheirActivity(QList<NameToken>& out) const;
    void dropPetsGivenTheirCare(QList<NameToken>& out) const;
    void dropPiecesBeingRehearsed(QList<NameToken>& out) const;
    void dropWorksOfAProgramme(QList<NameToken>& out) const;
    void dropLanguagesSpokenOrWritten(QList<NameToken>& out) const;
    void dropShortDaysListedWithDays(QList<NameToken>& out) const;
    void dropSaintsDays(QList<NameToken>& out) const;
    void dropWordsATitleJoinsByTo(QList<NameToken>& out) const;
    void dropColoursNamedAfterTowns(QList<NameToken>& out) const;
    void dropWhatParaAndPorLeadTo(QList<NameToken>& out) const;
    void dropWordsListedAsTheirKind(QList<NameToken>& out) const;
    bool namesACharacter(qsizetype from, qsizetype to) const;
    bool settingChangedTo(qsizetype from, qsizetype to) const;
    bool namesAPost(qsizetype k) const;

private:
    static const WordSet& languageNames();
    const PersonContexts& m_personContexts;
    const PersonVerbs& m_personVerbs;
    const WordForms& m_wordForms;
};

} // namespace corvane::detector
