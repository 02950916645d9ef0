#pragma once

#include "detector/RuleFamily.h"

namespace corvane::detector {

class PersonContexts;
class PersonVerbs;
class WordForms;

/// Places: the words around a town, landmark or journey.
class PlaceCues : RuleFamily
{
public:
    PlaceCues(const TextReading& reading, const PersonContexts& personContexts, const PersonVerbs& personVerbs,
        const WordForms& wordForms)
        : RuleFamily(reading)
        , m_personContexts(personContexts)
        , m_personVerbs(personVerbs)
        , m_wordForms(wordForms)
    { }

    static const QHash<QString, qsizetype>& townsWithParticlesOpenings();
    static const WordSet& townsWithParticlesOpeningWords();
    bool wordsAcrossParticles(qsizetype from, qsizetype to) const;
    bool townJoinedByParticle(const Word& w) const;
    bool commonWordsNamingNoTown(qsizetype from, qsizetype to) const;
    bool outdoorsAt(qsizetype k) const;
    bool atAnEvent(qsizetype from) const;
    /// The words that end the English names of landforms.
    /// The words that end the English names of a town's open grounds, its parks and its piers.
    static const WordSet& openGrounds()
    {
        static const WordSet set = wordList(u"reading.openGrounds");
        return set;
    }
    /// The grounds' words that also close a kind of place named with common words ("Business Park", "Village Green").
    static const WordSet& parksAndPiers()
    {
        static const WordSet set = wordList(u"reading.parksAndPiers");
        return set;
    }
    static const WordSet& landforms()
    {
        static const WordSet set = wordList(u"reading.landforms");
        return set;
    }
    static bool hasGaelicTownOpening(const Word& w);
    bool opensWithAKindOfPlace(qsizetype from, qsizetype to) const;
    static const WordSet& kindsOfPlace();
    static const WordSet& townNouns();
    bool townIsWhatAClauseSpeaksOf(qsizetype to) const;
    /// The countries, regions and cities written in capitals the way people write them ("in NYC", "por EEUU").
    static const WordSet& placeAcronyms()
    {
        static const WordSet set = wordList(u"reading.placeAcronyms");
        return set;
    }
    NameTag placeTheClauseUndoes(qsizetype from, qsizetype to, bool afterPlaceCue) const;
    bool whereARideGoes(qsizetype from) const;
    bool whereOneLeavesFrom(qsizetype from, qsizetype to) const;
    bool prepositionSaysNoPlace(qsizetype from) const;
    qsizetype townAfterName(qsizetype from, qsizetype to) const;
    qsizetype nameAfterTown(qsizetype from, qsizetype to) const;
    bool startsJourney(qsizetype from, qsizetype to) const;
    static const WordSet& travelWords();
    bool endsJourney(qsizetype from, const QList<NameToken>& out) const;
    bool followsPlaceInList(qsizetype from, const QList<NameToken>& out) const;
    bool isPlaceCue(const WordKey& lower) const;
    bool townAfterFirm(qsizetype from, const QList<NameToken>& out) const;
    static const WordSet& townSpots();
    bool namesALandmark(qsizetype k) const;
    bool mountainFollowsPreposition(qsizetype k) const;
    bool isTownDistrict(const Word& w) const;
    bool lakeFollowsPreposition(qsizetype k) const;
    bool regionFollowsPreposition(qsizetype k) const;
    bool namesALandscape(qsizetype k) const;
    /// Words that open the names of German towns.
    static const WordSet& germanPlacePrefixes()
    {
        static const WordSet set = wordList(u"reading.germanPlacePrefixes");
        return set;
    }
    bool afterPlaceLabel(qsizetype from) const;
    bool describesTown(qsizetype from) const;
    bool afterTravelVerb(qsizetype from) const;
    /// German prepositions after which a person's name alone makes no sense ("wohnen in Achim").
    static const WordSet& germanTownOnlyPrepositions()
    {
        static const WordSet set = wordList(u"reading.germanTownOnlyPrepositions");
        return set;
    }
    static const WordSet& germanArticleParticles()
    {
        static const WordSet set = wordList(u"reading.germanArticleParticles");
        return set;
    }
    bool mayBeGermanTown(qsizetype k) const;
    bool germanTownAfterPreposition(qsizetype from, qsizetype to) const;
    bool originBetweenCommas(qsizetype from, qsizetype to) const;
    bool comesFrom(qsizetype from) const;
    bool germanFirmAfterBei(qsizetype from, qsizetype to) const;
    /// German prepositions that take a town without an article ("im", "am" and "zum" carry one).
    static const WordSet& placeWordsBefore()
    {
        static const WordSet set = wordList(u"reading.germanTownPrepositions");
        return set;
    }
    bool looksLikeGermanPlace(const Word& w) const;
    /// Surnames that are also the English words for a kind of place, which close a park's, a green's or a hall's name.
    static const WordSet& placeKindSurnames()
    {
        static const WordSet set = wordList(u"reading.placeKindSurnames");
        return set;
    }
    bool parishOfSaint(qsizetype k) const;
    bool atSomeonesHome(qsizetype k) const;
    bool hasTownEnding(qsizetype k, bool onlyTowns = false) const;
    bool afterTownVerb(qsizetype k) const;
    /// German nouns that are spelt like towns: "das Porto" is postage, "der Kiel" a keel, "der Hof" a yard.
    static const WordSet& germanNounsLikeTowns()
    {
        static const WordSet set = wordList(u"reading.germanNounsLikeTowns");
        return set;
    }

    bool isStreetName(const Word& w) const;
    bool namesAFeast(qsizetype from) const;

private:
    bool townDespiteNounEnding(qsizetype k) const;
    bool townAfterMovingVerb(qsizetype k) const;
    bool isGermanTownShape(qsizetype k) const;
    bool nearTownAfterBei(qsizetype from) const;
    bool hasGermanPlaceEnding(const Word& w) const;
    const PersonContexts& m_personContexts;
    const PersonVerbs& m_personVerbs;
    const WordForms& m_wordForms;
};

} // namespace corvane::detector
