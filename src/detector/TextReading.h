#pragma once

#include "detector/LanguageReading.h"
#include "detector/Lexicon.h"
#include "platform/LanguageTagger.h"

#include <optional>
#include <vector>

namespace corvane::detector {

/// The words of one text as every rule reads them: split once, with the lexicon and the language's profile, and what a
/// word is remembered on it. No rule writes it; the answers it remembers are its own.
class TextReading
{
public:
    TextReading(const QString& text, const QString& language, Split&& scratch);
    TextReading(const TextReading&) = delete;
    TextReading& operator=(const TextReading&) = delete;
    /// The reading's split, for the next text to reuse; this reading is done with.
    Split takeSplit()
    {
        m_words = {};
        return std::move(m_split);
    }

    /// Whether only blanks, one or more, stand between words `a` and `b`: no punctuation parts them.
    bool onlyBlanksBetween(qsizetype a, qsizetype b) const
    {
        const QStringView gap
            = QStringView(m_text).sliced(m_words[a].writtenEnd, m_words[b].start - m_words[a].writtenEnd);
        return !gap.isEmpty() && std::all_of(gap.begin(), gap.end(), [](QChar c) { return c == u' '; });
    }
    bool namedByNoOnesNames(const NameToken& t) const;
    bool capitalInside(const NameToken& t) const;
    bool endsInLetters(const NameToken& t) const;
    bool movedBetween(qsizetype k) const;
    /// The first word at or after `start`, by the words' order. The rules ask it of nearly every name they read,
    /// so the table of `indexWords` gives the first word of `start`'s stretch of characters and the few words
    /// that may open in that stretch are stepped over.
    qsizetype wordAt(qsizetype start) const
    {
        if (start <= 0) {
            return 0;
        }
        const std::size_t stretch = std::size_t(start) >> wordAtShift;
        if (stretch >= m_firstWordAt.size()) {
            return m_words.size();
        }
        qsizetype k = m_firstWordAt[stretch];
        while (k < m_words.size() && m_words[k].start < start) {
            ++k;
        }
        return k;
    }
    /// The first capitalised word at or after word `from`, or `from` where no word is there. Most rules read only
    /// what a capitalised word opens: stepping from one to the next spares them the other words and a guess at
    /// every word's capital.
    qsizetype nextCapital(qsizetype from) const
    {
        return from < m_words.size() ? m_nextCapital[std::size_t(from)] : from;
    }
    /// Whether word `k` opens the text or a line of it. Asked of every capitalised word by several passes, of a gap
    /// of a character or two: read here, where a call and a search cost more than the gap.
    bool opensTextLine(qsizetype k) const
    {
        if (k == 0) {
            return true;
        }
        const QChar* text = m_text.constData();
        for (qsizetype at = m_words[k - 1].writtenEnd; at < m_words[k].start; ++at) {
            if (text[at] == u'\n') {
                return true;
            }
        }
        return false;
    }
    /// The hashes of the words of the sets `cues`, which `mayWriteAnyOf` looks for: kept beside each pass's static
    /// lists.
    template<typename... Sets> static std::vector<quint64> hashesOf(const Sets&... cues)
    {
        std::vector<quint64> hashes;
        (appendHashes(hashes, cues), ...);
        return hashes;
    }
    static void appendHashes(std::vector<quint64>& hashes, const WordSet& cues);
    /// Whether the text may write one of the words whose hashes are `cues`: a pass whose every reading needs a
    /// cue word of its own is let go in a text that writes none, where it would walk all the words in vain.
    bool mayWriteAnyOf(const std::vector<quint64>& cues) const;
    bool headsALineAlone(qsizetype k, qsizetype from, qsizetype to) const;
    void replaceGuessedReading(QList<NameToken>& out, qsizetype begin, qsizetype finish) const;
    bool afterClockStamp(const Word& w) const;
    /// What the text holds between word `at` and the next word, or the text's end.
    QStringView gapAfter(qsizetype at) const
    {
        const qsizetype end = at + 1 < m_words.size() ? m_words[at + 1].start : m_text.size();
        return QStringView(m_text).sliced(m_words[at].writtenEnd, end - m_words[at].writtenEnd);
    }
    static QString plainLetters(const QString& text);
    /// The conjunctions that join a list's last item.
    static const WordSet& listConjunctions()
    {
        static const WordSet set = wordList(u"reading.listConjunctions");
        return set;
    }
    QStringView lower(const Word& w) const { return w.lower.text; }
    const WordKey& key(const Word& w) const { return w.lower; }
    QStringView written(const Word& w) const { return w.text; }
    // What a word is, read once and remembered on it: the rules ask it of the same words hundreds of thousands of
    // times a text, so the remembered answer is read here and only the first reading is a call.
    bool isStop(const Word& w) const { return w.stop < 0 ? readStop(w) : w.stop == 1; }
    bool readStop(const Word& w) const;
    bool opensASentenceOfItsOwnLanguage(const Word& w) const;
    bool isKnownWord(const Word& w) const { return w.listedAsName < 0 ? readKnownWord(w) : w.listedAsName == 1; }
    bool readKnownWord(const Word& w) const;
    bool isKnown(const WordKey& lower) const
    {
        const Lexicon& l = m_lexicon;
        return (l.given.contains(lower) && !l.abroad.contains(lower)) || l.family.contains(lower)
            || l.places.contains(lower) || l.organizations.contains(lower);
    }
    bool isKnown(QStringView lower) const { return isKnown(wordKey(lower)); }
    /// Whether word `k` joins the name the words before it are. Nearly every run's next word is in lower case, which
    /// joins it only as a surname after its Arabic article: that is asked here, the rest in the call.
    bool continues(qsizetype k) const
    {
        return (m_words[k].capitalised || arabicArticleSurname(m_words[k])) && continuesCapitalised(k);
    }
    bool continuesCapitalised(qsizetype k) const;
    bool commonWordInPossessiveNames(qsizetype k) const;
    Phrase phrase(qsizetype from, qsizetype to) const;
    bool isKnownRun(qsizetype from, qsizetype to) const;
    /// Whether the words `from` to `to` are a listed place or a listed firm: the words are joined once for both.
    bool listedPlaceOrFirm(qsizetype from, qsizetype to) const
    {
        if (to <= from) {
            return false;
        }
        const Phrase words = phrase(from, to);
        return m_lexicon.places.contains(words) || m_lexicon.organizations.contains(words);
    }
    /// Whether the lower-case words `from` to `to` are one conjunction ("und" in "Schmidt und Partner").
    bool particlesOnlyConjunction(qsizetype from, qsizetype to) const
    {
        static const WordSet conjunctions = wordList(u"reading.conjunctionsInFirmNames");
        return to - from == 1 && conjunctions.contains(key(m_words[from]));
    }
    /// The spellings the dictionaries give word `w`'s lower case, remembered on the word: the rules of a run ask
    /// them of the same words many times.
    quint8 dictionarySpellings(const Word& w) const
    {
        if (w.spellings < 0) {
            w.spellings = WordDictionary::shipped().spellings(key(w).hash);
        }
        return quint8(w.spellings);
    }
    /// Whether the dictionaries hold word `w` only as an English proper name, with its capital, and as no common word
    /// of any language.
    bool properNameOnly(const Word& w) const
    {
        return dictionarySpellings(w) == englishProperName && !spanishForm(lower(w));
    }
    /// The spellings the dictionaries give a word (`WordSpelling`), and for Spanish, whose list holds only the plain
    /// forms, those of the word a plural, a participle or a gerund comes from.
    quint8 spellingsOf(const Word& w) const
    {
        const quint8 spellings = dictionarySpellings(w);
        return spellings == 0 && m_language == spanish && spanishForm(lower(w)) ? quint8(spanishWord) : spellings;
    }
    /// Whether the run closes with a legal form written short ("S.A.", "GmbH", "SARL").
    bool legalFormCloses(qsizetype from, qsizetype to) const
    {
        static const WordSet forms = wordList(u"reading.legalFormsWrittenShort");
        return to > from && forms.contains(m_words[to - 1].text);
    }
    bool commonWordsOnly(qsizetype from, qsizetype to) const;
    bool noWords(qsizetype from, qsizetype to) const;
    /// Whether the English dictionaries hold word `w` as no common word: a name no list knows may still be another
    /// language's word ("Juno" is Spanish), which an English sentence does not use.
    bool noEnglishWord(const Word& w) const
    {
        return (dictionarySpellings(w) & englishWord) == 0 && std::none_of(w.text.begin(), w.text.end(), isApostrophe);
    }
    bool orderedByName(qsizetype k) const;
    /// Whether punctuation or the text's end follows word `w`.
    bool closesClause(const Word& w) const
    {
        const qsizetype end = w.writtenEnd;
        return end >= m_text.size() || m_text[end] == u'.' || m_text[end] == u',' || m_text[end] == u'!'
            || m_text[end] == u'?' || m_text[end] == u';';
    }
    /// A short word all in capitals ("RH", "RRHH", "NYC").
    static bool isAcronym(const Word& w)
    {
        return w.text.size() >= 2 && w.text.size() <= 5
            && std::all_of(w.text.begin(), w.text.end(), [](QChar c) { return c.isUpper(); });
    }
    /// "NaN", "PoC", "DoS": a short word with a capital inside is an abbreviation, written as its letters are read,
    /// though a given name may be spelt the same in lower case ("Nan").
    static bool shortWithInnerCapital(const Word& w)
    {
        return w.text.size() <= 4 && std::any_of(w.text.begin() + 1, w.text.end(), [](QChar c) { return c.isUpper(); });
    }
    /// Whether the line of word `k`, within a few clauses of it, speaks of what a meeting room holds: its screen,
    /// its projector, its whiteboard.
    bool roomKitNearby(qsizetype k) const
    {
        static const WordSet kit = wordList(u"reading.roomKit");
        // A text that writes no word of a room's kit has none near any word: its lines are not read for one.
        static const std::vector<quint64> kitCues = hashesOf(kit);
        return mayWriteAnyOf(kitCues) && saidNearOnItsLine(k, kit);
    }
    bool oneClause(qsizetype from, qsizetype to) const;
    bool hyphenedCommonWords(const Word& w) const;
    /// Whether the text between two words is only a semicolon or a colon, which opens another clause of the same
    /// sentence.
    bool semicolonOrColonBetween(qsizetype from, qsizetype to) const
    {
        const QStringView between = trim(QStringView(m_text).sliced(from, to - from));
        return between == u";" || between == u":";
    }
    static bool coinedFromWords(const Word& w);
    bool noCommonWords(qsizetype from, qsizetype to) const;
    /// "de", "d", "du": after them a capitalised word says whose or which, not where.
    static const WordSet& ofWords()
    {
        static const WordSet set = wordList(u"reading.ofWords");
        return set;
    }
    /// Seas and lakes that a town is "an der" or "am" without being named after ("Kühlungsborn an der Ostsee").
    static const WordSet& seas()
    {
        static const WordSet set = wordList(u"reading.seas");
        return set;
    }
    /// The words that open the names of English villages told from their neighbours ("Little Wittenham").
    static const WordSet& villagePrefixes()
    {
        static const WordSet set = wordList(u"reading.villagePrefixes");
        return set;
    }
    bool opensLine(qsizetype from) const;
    bool headsWhatFollows(qsizetype k) const;
    bool opensDateline(qsizetype k) const
    {
        static const QRegularExpression date(QStringLiteral(R"(\G, (?:den |le |el |am |a )?\d{1,2}(?:\.|er)? ?\p{L})"));
        // Most lines' first words have no comma and blank after them: the match is not tried there.
        const qsizetype at = m_words[k].writtenEnd;
        return at + 1 < m_text.size() && m_text[at] == u',' && m_text[at + 1] == u' ' && matchAt(date, at).hasMatch();
    }
    QRegularExpressionMatch matchAt(const QRegularExpression& pattern, qsizetype offset) const;
    /// Whether a genitive article follows word `k` with only a blank between ("Abschluss des Studiums").
    bool followedByGenitive(qsizetype k) const
    {
        static const WordSet articles = wordList(u"reading.genitiveArticles");
        return k + 1 < m_words.size() && m_words[k + 1].start - m_words[k].writtenEnd == 1
            && articles.contains(lowerAfter(k));
    }
    /// The lower-case word after word `k`, if any.
    const WordKey& lowerAfter(qsizetype k) const
    {
        static const WordKey none = wordKey(QStringView());
        return k + 1 < m_words.size() && !m_words[k + 1].capitalised ? key(m_words[k + 1]) : none;
    }
    /// "gearbeitet", "gekauft", "angefangen": German past participles.
    static bool looksLikeParticiple(QStringView word)
    {
        const qsizetype ge = word.indexOf(u"ge"_qs);
        return word.size() >= 6 && ge >= 0 && ge <= 4 && (word.endsWith(u't') || endsIn(word, u"en"_qs));
    }
    /// The lower case of word `at` where it is written in lower case a blank after the word before it, as the words
    /// of a clause's verb are; empty otherwise.
    WordKey lowerWordAt(qsizetype at) const
    {
        return at < m_words.size() && !m_words[at].capitalised && m_words[at].start - m_words[at - 1].writtenEnd == 1
            ? key(m_words[at])
            : wordKey(QStringView());
    }
    bool articleBeforeName(qsizetype k) const;
    /// Whether a food's word in lower case follows word `to - 1` with only a blank between: "Lancashire hotpot".
    bool foodFollows(qsizetype to) const
    {
        const Word& last = m_words[to - 1];
        return to < m_words.size() && !m_words[to].capitalised && !last.possessive
            && m_words[to].start - last.writtenEnd == 1 && foods().contains(key(m_words[to]));
    }
    /// "— famille Lemoine", "— familia Sarmiento": whether word `from` follows the lower-case word for a household,
    /// which goes by its surname.
    bool afterHousehold(qsizetype from) const
    {
        static const WordSet households = wordList(u"reading.households");
        return from >= 1 && !m_words[from - 1].capitalised && m_words[from].start - m_words[from - 1].writtenEnd == 1
            && households.contains(key(m_words[from - 1]));
    }
    /// Whether just ", " stands between word `k` and the word before it; asked of every run, so the one character
    /// that most gaps lack first.
    bool commaBefore(qsizetype k) const
    {
        const qsizetype start = m_words[k].start;
        return k >= 1 && start >= 2 && m_text[start - 2] == u',' && m_text[start - 1] == u' '
            && m_words[k - 1].writtenEnd == start - 2;
    }
    /// The conjunctions that list people: "Anna and Kasia", "Kasia or Wojtek", "Yannick et Aïcha".
    static const WordSet& orWords()
    {
        static const WordSet set = wordList(u"reading.orWords");
        return set;
    }
    static const WordSet& definiteArticles()
    {
        static const WordSet set = wordList(u"reading.definiteArticles");
        return set;
    }
    static const WordSet& articles()
    {
        static const WordSet set = wordList(u"reading.articles");
        return set;
    }
    /// The words that say where someone is from: "from accounts", "aus dem Vertrieb", "de Contabilidad".
    static const WordSet& fromWords()
    {
        static const WordSet set = wordList(u"reading.fromWords");
        return set;
    }
    bool startsClause(qsizetype k) const;
    bool joinsTwoEnglishWords(const Word& w) const;
    /// Whether the word after word `k`, with only a blank between, is one of `peoplesActs`.
    bool followedByAct(qsizetype k) const
    {
        return k + 1 < m_words.size() && m_words[k + 1].start - m_words[k].writtenEnd == 1
            && !m_words[k + 1].capitalised && peoplesActs().contains(key(m_words[k + 1]));
    }
    /// Whether a full stop, a question mark, a new line or the text's end closes word `k`.
    bool closesSentence(qsizetype k) const
    {
        const qsizetype after = m_words[k].writtenEnd;
        return after >= m_text.size() || m_text[after] == u'.' || m_text[after] == u'?' || m_text[after] == u'\n';
    }
    bool nextIsComma(qsizetype k) const
    {
        const qsizetype after = m_words[k].end;
        return after < m_text.size() && (m_text[after] == u',' || m_text[after] == u'!');
    }
    bool writtenLowerOnItsLine(qsizetype k) const;
    bool aloneInItsWords(qsizetype k) const;
    std::pair<qsizetype, qsizetype> lineAround(qsizetype at) const;
    bool isSuffix(const Word& w) const { return w.suffix < 0 ? readSuffix(w) : w.suffix == 1; }
    bool readSuffix(const Word& w) const;
    static bool spanishForm(QStringView word);
    bool saidNearOnItsLine(qsizetype k, const WordSet& words) const;
    static const WordSet& peoplesActs();
    static bool irishPrefix(QStringView name, qsizetype wordStart, qsizetype capital);
    bool isTitle(const Word& w) const { return w.title < 0 ? readTitle(w) : w.title == 1; }
    bool readTitle(const Word& w) const;
    bool relativeWordAsName(qsizetype k) const;
    bool listed(const WordSet& set, qsizetype from, qsizetype to) const;
    /// Whether `mark`, a character no word holds, may stand in the text (`Marks::mayHold`).
    bool mayHoldMark(char16_t mark) const { return m_split.marks.mayHold(mark); }
    bool afterSignOff(qsizetype k) const;
    static bool arabicArticleSurname(const Word& w);
    bool isHeadWord(const Word& w) const { return w.organizationHead < 0 ? readHeadWord(w) : w.organizationHead == 1; }
    bool readHeadWord(const Word& w) const;
    static const WordSet& departments();
    static const WordSet& foods();
    static const WordSet& monthsAndDays();
    static const WordSet& holidays();
    bool namesATeam(qsizetype from, qsizetype to) const;
    /// "Kestrel Ridge IT", "Power BI", "Lieferschein LS": a name of several words that ends in capital letters ends in
    /// what a firm does or in a product's or a code's letters, as no one's name does; a king's or a son's numeral
    /// ends someone's ("Henry VIII").
    /// "ping DevOps", "ask HubSpot": a word with a capital inside, after a lower-case letter, is a product's, a tool's
    /// or a team's, as names of people write none but after their prefix ("McAuley", "MacInnes", "DeShawn",
    /// "LeBlanc", "DiMaggio", "VanDyke").
    /// The particles an Irish surname opens with ("Ó", "Ní", "Nic").
    static const QStringList& irishParticles()
    {
        static const QStringList particles = { u"Ó"_qs, u"Ní"_qs, u"Nic"_qs, u"Uí"_qs, u"Mhic"_qs };
        return particles;
    }
    /// The capitalised words of a kind of place that a name in the possessive opens, in English ("Bishop's Castle").
    static const WordSet& possessedPlaces()
    {
        static const WordSet set = wordList(u"reading.possessedPlaces");
        return set;
    }
    static bool hasEnglishTownEnding(const Word& w);

    /// The particles of surnames: "van der Berg", "de la Fuente", "ap Gwyn", "bin Rashid".
    static const WordSet& surnameParticleWords()
    {
        static const WordSet set = wordList(u"reading.surnameParticleWords");
        return set;
    }
    static const WordSet& addressNouns();

    bool isCodeIdentifier(const Word& w) const;
    bool inHeading(qsizetype from, qsizetype to) const;

    bool nextIsNumber(qsizetype k) const;
    /// "Sydney from Sales", "Amber from accounts": whether a department follows word `k` and "from".
    bool fromATeam(qsizetype k) const;

    qsizetype listHead(qsizetype k) const;

private:
    friend struct RuleFamily;
    friend class NameTagger;

    void indexWords();

    const QString& m_text;
    const Lexicon& m_lexicon = lexicon();
    /// The language the rules read the text in, whose grammar words `m_profile` holds: the rules ask it often.
    Language m_language = english;
    const Profile* m_profile = nullptr;
    Split m_split;
    /// The words of `m_split`, once it holds them.
    WordView m_words;
    /// The first word that opens at or after each stretch of 2^`wordAtShift` characters, and one past the text's end.
    static constexpr int wordAtShift = 4;
    std::vector<qsizetype> m_firstWordAt;
    /// For each word, the first capitalised word at or after it, or the words' count.
    std::vector<qsizetype> m_nextCapital;
    // The last run of several words `isKnownRun` was asked about, and its answer.
    mutable qsizetype m_knownRunFrom = -1;
    mutable qsizetype m_knownRunTo = -1;
    mutable bool m_knownRun = false;
    /// Whether the text holds any surrogate (-1 until `matchAt` asks).
    mutable signed char m_surrogates = -1;
    /// Where the text's line breaks are, found once `lineAround` asks: the rules that read a line's label ask of
    /// every item, which a search back to each line's start would make grow with the square of a long line.
    mutable std::vector<qsizetype> m_lineBreaks;
    mutable bool m_lineBreaksFound = false;
    /// One bit for each word's hash, set once `mayWriteAnyOf` asks: a text writes few of the bits' words.
    static constexpr int writtenBitsShift = 49;
    mutable std::vector<quint64> m_writtenBits;
};

} // namespace corvane::detector
