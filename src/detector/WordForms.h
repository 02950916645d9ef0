#pragma once

#include "detector/RuleFamily.h"

namespace corvane::detector {

/// The forms of common words in each language: plurals, noun endings, German compounds, and the words that head or
/// close a firm's name; the cue every other one reads.
class WordForms : RuleFamily
{
public:
    explicit WordForms(const TextReading& reading)
        : RuleFamily(reading)
    { }

    bool englishNounOfWhatHappens(const Word& w) const;
    bool endsWithSuffix(qsizetype from, qsizetype to) const;
    bool nounBeforeArticle(qsizetype k) const;
    bool looksLikeCommonNoun(const Word& w) const;
    static bool germanFeminine(QStringView word);
    static bool germanNounForm(QStringView part);
    /// "Elternabend", "Vorstandssitzung", "Sommerfest": German joins a meeting or a feast to whom it gathers or when,
    /// which no dictionary holds whole and every German noun capitalises, so it stands beside a club or after its
    /// label the way a firm's coined name does.
    bool namesAGermanMeeting(const Word& w) const
    {
        static const Endings meetings { u"sitzung"_qs, u"versammlung"_qs, u"besprechung"_qs, u"abend"_qs, u"treffen"_qs,
            u"konferenz"_qs, u"tagung"_qs, u"fest"_qs, u"feier"_qs };
        return m_language == german && w.capitalised && meetings.any(m_reading.lower(w), 3);
    }
    static bool joinsTwoNouns(QStringView word);
    static bool nounAfterAWordsStem(QStringView word);
    static bool hasAbstractEnding(const Word& w);
    bool looksLikeAdjective(const Word& w) const;
    bool afterGermanContraction(qsizetype k) const;
    bool looksLikeNoun(const Word& w) const;
    /// Prepositions that open a German sentence and take a town without an article ("Nahe Dornweiler wurde…",
    /// "Ab Pettenhofen fährt…"), which a sentence's capital joins to the town's name.
    static const WordSet& germanOpeningPrepositions()
    {
        static const WordSet set = wordList(u"reading.germanOpeningPrepositions");
        return set;
    }
    bool isBareGermanNoun(QStringView word) const;
    /// Capitalised German words for stretches of time: "drei Jahre bei Quandtwerk" is where, not near what.
    static const WordSet& germanTimeNouns()
    {
        static const WordSet set = wordList(u"reading.germanTimeNouns");
        return set;
    }
    bool reachedInGerman(qsizetype k) const;
    bool joinsTwoGermanWords(const Word& w) const;
    /// Whether a capitalised word follows word `k` with only a blank between.
    bool followedByNoun(qsizetype k) const;

    bool commonWordsOfAnyLanguage(qsizetype from, qsizetype to) const;

    bool closesSmallFirm(qsizetype from, qsizetype to) const;
    bool halledKind(qsizetype k) const;
    static const WordSet& smallFirmKinds();
    static const WordSet& firmOnlyKinds();
    bool hasOrganizationHead(qsizetype from, qsizetype to) const;

    /// Whether " & " stands between words `k` and `k + 1`.
    bool ampersandBetween(qsizetype k, qsizetype next) const
    {
        const QStringView gap
            = QStringView(m_text).sliced(m_words[k].writtenEnd, m_words[next].start - m_words[k].writtenEnd);
        return gap == u" & ";
    }
    bool commonWordsJoinedByHyphens(const Word& w) const;
    bool ownsNothing(qsizetype k) const;
    static bool namesAKindOfGoods(QStringView word);

private:
    bool readOrganizationHead(qsizetype from, qsizetype to) const;
    // The last run `hasOrganizationHead` was asked about, and its answer: the readings of one run ask it again and
    // again.
    mutable qsizetype m_headRunFrom = -1;
    mutable qsizetype m_headRunTo = -1;
    mutable bool m_headRun = false;
};

} // namespace corvane::detector
