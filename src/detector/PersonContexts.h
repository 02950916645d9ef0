#pragma once

#include "detector/RuleFamily.h"

namespace corvane::detector {

class PersonVerbs;
class WordForms;

/// Persons: the words around a name that say someone is meant: titles, greetings, roles.
class PersonContexts : RuleFamily
{
public:
    PersonContexts(const TextReading& reading, const PersonVerbs& personVerbs, const WordForms& wordForms)
        : RuleFamily(reading)
        , m_personVerbs(personVerbs)
        , m_wordForms(wordForms)
    { }

    bool listedBeside(qsizetype from, qsizetype to) const;
    bool namedAsSomeone(qsizetype from, qsizetype to) const;
    /// Whether a colon alone, and blanks, stand before word `k`.
    bool afterLabelColon(qsizetype k) const
    {
        const QStringView gap
            = QStringView(m_text).sliced(m_words[k - 1].writtenEnd, m_words[k].start - m_words[k - 1].writtenEnd);
        return trim(gap) == u":";
    }
    bool pluralOfAnyWord(const Word& w) const;
    bool pluralOfOwnWord(const Word& w) const;
    static bool speakersColon(QStringView gap);
    bool reportsOwnWork(qsizetype at) const;
    qsizetype nameAfterRole(qsizetype k) const;
    bool mayBeListed(qsizetype k) const;
    bool labelEndsAt(qsizetype k) const;
    /// Whether the text holds a colon anywhere: a label ends with one, and a text without any has no label to read.
    bool hasColon() const { return m_reading.mayHoldMark(u':'); }
    bool pluralOfCommonWord(const Word& w) const;
    bool pluralOfCommonWordClosing(qsizetype from, qsizetype to) const;
    bool givenNamesJoined(const Word& w) const;
    static const WordSet& exclamations();
    bool opensMessageAddressed(qsizetype k, bool nameNoListKnows = false) const;
    bool looksLikePerson(qsizetype from, qsizetype to) const
    {
        const Lexicon& l = m_lexicon;
        return to - from >= 2 && l.given.contains(m_reading.key(m_words[from]))
            && !l.givenWords.contains(m_reading.key(m_words[from])) && !m_reading.isSuffix(m_words[to - 1]);
    }
    static const WordSet& jobTitles();
    static const WordSet& jobRoles();
    bool sentBySomeone(qsizetype k) const;
    /// Whether a word is the plural of a weekday or a month, which stand among the stop words: "moves to Thursdays",
    /// "on Mondays".
    bool pluralOfADay(const Word& w) const
    {
        const QStringView word = m_reading.lower(w);
        return word.size() > 4 && word.endsWith(u's') && m_profile->stopWords.contains(wordKey(word.chopped(1)));
    }
    static const WordSet& kinAndRoles();
    bool labelsAPerson(qsizetype from, qsizetype to) const;
    bool inAttendanceList(qsizetype from, qsizetype to) const;
    int afterPersonLabel(qsizetype from) const;
    static const WordSet& germanRoles();
    static const WordSet& germanKin();
    bool listedWithSomeone(qsizetype k, bool after) const;
    bool lowerCaseName(qsizetype k, bool joinsTheOneBefore = true) const;
    bool lowerCaseFullName(qsizetype k) const;
    bool signsOffText(qsizetype k) const;
    bool subjectOfQuestion(qsizetype k, qsizetype last) const;
    /// The verb a question opens with before word `k`: whether there is one, whether it is German's, and whether the
    /// question asks what a person does (the word after the name in English, the last before the mark in German,
    /// which puts its verb there).
    struct QuestionsVerb
    {
        bool opens = false;
        bool german = false;
        bool act = false;
    };
    QuestionsVerb verbAQuestionOpensWithBefore(qsizetype k) const;
    qsizetype verbPastAnAdverbOfQuestions(qsizetype at) const;
    bool pairedWithSomeone(qsizetype k) const;
    bool signsAfterLastSentence(qsizetype from, qsizetype to) const;
    /// `inCapitals`: the name is written all in capitals, as a signature often is ("FRANK OSEI").
    bool aloneAfterSignOff(qsizetype from, qsizetype to, bool inCapitals = false) const;
    bool messageFrom(qsizetype from, qsizetype to) const;
    bool signsAfterDash(qsizetype from, qsizetype to) const;
    bool signsOffLine(qsizetype k) const;
    bool hyphenatedGiven(const Word& w) const;
    bool vietnameseOrder(qsizetype k) const;
    bool listedAfterPerson(qsizetype k, const QList<NameToken>& out) const;
    bool clauseLikeThePersonsBefore(qsizetype k, const QList<NameToken>& out) const;
    bool fromWhereSomeoneIs(qsizetype k) const;
    bool givenWordBeforeCommonWord(qsizetype from, qsizetype to, bool greeted) const;
    int personIsFrom(qsizetype from, qsizetype to, const QList<NameToken>& out) const;
    bool roleInBracketsCloses(qsizetype k) const;

    bool fromAFirm(qsizetype k) const;

private:
    const PersonVerbs& m_personVerbs;
    const WordForms& m_wordForms;
};

} // namespace corvane::detector
