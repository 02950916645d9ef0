#pragma once

#include "detector/RuleFamily.h"

namespace corvane::detector {

class WordForms;

/// Persons: what people do, say and are asked.
class PersonVerbs : RuleFamily
{
public:
    PersonVerbs(const TextReading& reading, const WordForms& wordForms)
        : RuleFamily(reading)
        , m_wordForms(wordForms)
    { }

    bool saidToBeFreeOrTaken(qsizetype k, bool listed) const;
    /// "Okafor: I can cover it", "Mensah: I'll take it", "Itziar: voy yo", "Nuria: ¿quién…?": whether word `at`,
    /// opening what a chat's line says, speaks in the first person or answers as people do; a notice or a heading
    /// speaks of what it heads ("Jira: build failed", "Status: done").
    bool speaksInTheFirstPerson(qsizetype at) const
    {
        static const WordSet firstPerson = wordList(u"reading.firstPerson");
        return firstPerson.contains(m_reading.key(m_words[at])) || repliesInChat(at);
    }
    bool ownedRelationBefore(qsizetype k) const;
    bool asksInChat(qsizetype k) const;
    bool followedByVerbLike(qsizetype k, bool stopWordsToo = false) const;
    static const WordSet& takingVerbs();
    static const WordSet& payingVerbs();
    bool verbNear(qsizetype at, const WordSet& verbs) const;
    bool followedByModal(qsizetype k) const;
    static const WordSet& pronouns();
    bool followedByPersonOnlyVerb(qsizetype k) const;
    bool referredToByPronoun(qsizetype k) const;
    bool thinksAsSomeone(qsizetype k) const;
    bool followedBySayingVerb(qsizetype k) const;
    bool afterEmploymentVerb(qsizetype from) const;
    bool actsAsSomeone(qsizetype k, bool wordLike) const;
    bool birthdayWish(qsizetype from, qsizetype to) const;
    bool personalVerbAfter(qsizetype k) const;
    bool pairActs(qsizetype k) const;
    bool followedByVerbOfSomeone(qsizetype k) const;
    bool afterLifeEvent(qsizetype from) const;
    bool introducesSelf(qsizetype from, qsizetype to) const;
    bool namesSelfHere(qsizetype from) const;
    bool metByChance(qsizetype from) const;
    bool takesAnAction(qsizetype from, qsizetype to) const;
    bool speaksInChat(qsizetype from) const;
    bool repliesInChat(qsizetype k) const;
    bool ownsAnAction(qsizetype from, qsizetype to) const;
    bool didWhatPeopleDo(qsizetype k) const;
    bool directedAtSomeone(qsizetype k) const;
    static const WordSet& doneBySomeone();
    bool askedByName(qsizetype k) const;
    /// Whether word `k` is whom a verb of writing or speaking is directed at across its preposition ("écrire à",
    /// "parler à", "write to", "escribir a"), or the second of two joined by the preposition said again after
    /// someone so asked ("demander à Whitaker et à Dupont").
    bool writtenToByName(qsizetype k) const;
    static const WordSet& askingVerbs();
    /// The articles, which stand before things and places and seldom before someone's name.
    /// The verbs a request to contact or pay a firm opens with.
    static const WordSet& requestVerbs()
    {
        static const WordSet set = wordList(u"reading.requestVerbs");
        return set;
    }
    bool followedByClitic(qsizetype k) const;
    bool ownedBySomeone(qsizetype k) const;
    bool followedByPastOfSomeone(qsizetype k, bool anyGap = false) const;
    bool followedByPresentOfSomeone(qsizetype k) const;
    /// `followedByPresentOfSomeone` with an object that is a thing someone has or looks after ("Hazel runs the
    /// book club", "Ivy keeps our list"), not a particle: "Time runs out", "Rose keeps up" are what words do.
    bool followedByPresentOfSomeoneAndWhat(qsizetype k) const
    {
        static const WordSet determiners = wordList(u"reading.englishDeterminers");
        return followedByPresentOfSomeone(k) && determiners.contains(m_reading.lowerWordAt(k + 2));
    }
    bool actsAsSomeoneInGerman(qsizetype k) const;
    bool followedByThirdPersonVerb(qsizetype k) const;
    bool followedByPersonVerb(qsizetype k) const;
    bool followedByFiniteVerb(qsizetype k) const;
    bool saidToBeSomeonesRole(qsizetype k) const;
    bool askedOrWith(qsizetype k) const;

    bool addedToAGroup(qsizetype k) const;
    bool modifiesNoun(qsizetype k) const;

    bool outOfWork(qsizetype k) const;
    static const WordSet& peoplesRoles();

    bool breaksDown(qsizetype at) const;

private:
    bool pronounLaterInSentence(qsizetype k) const;
    const WordForms& m_wordForms;
};

} // namespace corvane::detector
