#pragma once

#include "detector/LanguageReading.h"
#include "detector/Lexicon.h"
#include "platform/LanguageTagger.h"

#include <optional>
#include <vector>

namespace corvane::gazetteer {

/// Reads one text's names: the words split once, then every rule in `tokens` adds, joins, retags or drops what
/// the runs of capitalised words were first read as. The rules are grouped by what they find, a file each.
class Tagger
{
public:
    Tagger(const QString& text, const QString& language, Split&& scratch = {});
    /// The tagger's split, for the next tagger to reuse; this one is done with.
    Split takeSplit()
    {
        m_words = {};
        return std::move(m_split);
    }
    QList<NameToken> tokens() const;

private:
    // Reading the words: the entry points, runs of capitalised words, the words around them (TaggerReading.cpp).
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
    void indexWords();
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
        static const WordSet set = wordList(u"listConjunctions.set");
        return set;
    }
    QStringView lower(const Word& w) const { return w.lower.text; }
    const WordKey& key(const Word& w) const { return w.lower; }
    QStringView written(const Word& w) const { return w.text; }
    // What a word is, read once and remembered on it: the rules ask it of the same words hundreds of thousands of
    // times a text, so the remembered answer is read here and only the first reading is a call.
    bool isStop(const Word& w) const { return w.stop < 0 ? readStop(w) : w.stop == 1; }
    bool readStop(const Word& w) const;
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
        static const WordSet conjunctions = wordList(u"particlesOnlyConjunction.conjunctions");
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
        static const WordSet forms = wordList(u"legalFormCloses.forms");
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
        static const WordSet kit = wordList(u"roomKitNearby.kit");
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
        static const WordSet set = wordList(u"ofWords.set");
        return set;
    }
    /// Seas and lakes that a town is "an der" or "am" without being named after ("Kühlungsborn an der Ostsee").
    static const WordSet& seas()
    {
        static const WordSet set = wordList(u"seas.set");
        return set;
    }
    /// The words that open the names of English villages told from their neighbours ("Little Wittenham").
    static const WordSet& villagePrefixes()
    {
        static const WordSet set = wordList(u"villagePrefixes.set");
        return set;
    }
    bool opensLine(qsizetype from) const;
    bool headsWhatFollows(qsizetype k) const;
    bool opensDateline(qsizetype k) const
    {
        static const QRegularExpression date(QStringLiteral(R"(\G, (?:den |le |el |am |a )?\d{1,2}(?:\.|er)? ?\p{L})"));
        return matchAt(date, m_words[k].writtenEnd).hasMatch();
    }
    QRegularExpressionMatch matchAt(const QRegularExpression& pattern, qsizetype offset) const;
    /// Whether a genitive article follows word `k` with only a blank between ("Abschluss des Studiums").
    bool followedByGenitive(qsizetype k) const
    {
        static const WordSet articles = wordList(u"followedByGenitive.articles");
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
        static const WordSet households = wordList(u"afterHousehold.households");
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
        static const WordSet set = wordList(u"orWords.set");
        return set;
    }
    static const WordSet& definiteArticles()
    {
        static const WordSet set = wordList(u"definiteArticles.set");
        return set;
    }
    static const WordSet& articles()
    {
        static const WordSet set = wordList(u"articles.set");
        return set;
    }
    /// The words that say where someone is from: "from accounts", "aus dem Vertrieb", "de Contabilidad".
    static const WordSet& fromWords()
    {
        static const WordSet set = wordList(u"fromWords.set");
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

    // The reading of one run of capitalised words: where it ends (TaggerRuns.cpp), the kind its words and the words
    // around it say it is (TaggerRunKinds.cpp), and what the sentence says against that kind (TaggerRunDoubts.cpp).
    /// A run whose ends are found, with what the rules that read its kind ask of the words around it.
    struct Run
    {
        qsizetype start;
        qsizetype from;
        qsizetype end;
        const Word& first;
        const Word& last;
        /// The run's lower case and hash: its one word's own, or its words' together.
        const WordKey& joined;
        bool afterTitle;
        bool afterGreeting;
        bool afterDeterminer;
        bool sentenceStart;
        bool afterPlaceCue;
        bool townWithParticle;
        bool articleFirm;
        bool afterPreposition;
        bool afterFirmPreposition;
        bool unknownWords;
        bool afterOrganizationCue;
        bool lowerBefore;
        bool lowerAfterRun;
        bool lowerNext;
        /// Whether the run's first word has a hyphen, which the readings of joined names and towns look for first.
        bool firstHyphened;
        /// Whether the word before the run is one of the few that the rules reading a cue word before it ask for.
        bool cueBefore;
        /// Whether what the run does, rather than its words, read it as someone: common words may name them then.
        bool readByWhatItDoes = false;
        /// Whether the run's possessive is its name's own: a saint's school, church or hospital ("St Aldhelm's").
        bool saintsInstitution = false;
    };
    qsizetype tagRunAt(qsizetype i, QList<NameToken>& out) const;
    QList<NameTagHypothesis> kindOfRun(Run& run, const QList<NameToken>& out) const;
    void reconsiderKind(Run& run, QList<NameTagHypothesis>& hypotheses, const QList<NameToken>& out) const;

    // The forms of common words in each language: plurals, noun endings, German compounds (WordForms.cpp).
    bool englishNounOfWhatHappens(const Word& w) const;
    bool isSuffix(const Word& w) const { return w.suffix < 0 ? readSuffix(w) : w.suffix == 1; }
    bool readSuffix(const Word& w) const;
    bool endsWithSuffix(qsizetype from, qsizetype to) const
    {
        return to - from >= 2 && (isSuffix(m_words[to - 1]) || closesSmallFirm(from, to));
    }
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
        return m_language == german && w.capitalised && meetings.any(lower(w), 3);
    }
    static bool joinsTwoNouns(QStringView word);
    static bool nounAfterAWordsStem(QStringView word);
    static bool spanishForm(QStringView word);
    static bool hasAbstractEnding(const Word& w);
    bool looksLikeAdjective(const Word& w) const;
    bool afterGermanContraction(qsizetype k) const;
    bool looksLikeNoun(const Word& w) const;
    /// Prepositions that open a German sentence and take a town without an article ("Nahe Dornweiler wurde…",
    /// "Ab Pettenhofen fährt…"), which a sentence's capital joins to the town's name.
    static const WordSet& germanOpeningPrepositions()
    {
        static const WordSet set = wordList(u"germanOpeningPrepositions.set");
        return set;
    }
    bool isBareGermanNoun(QStringView word) const;
    /// Capitalised German words for stretches of time: "drei Jahre bei Quandtwerk" is where, not near what.
    static const WordSet& germanTimeNouns()
    {
        static const WordSet set = wordList(u"germanTimeNouns.set");
        return set;
    }
    bool modifiesNoun(qsizetype k) const;
    bool reachedInGerman(qsizetype k) const;
    bool joinsTwoGermanWords(const Word& w) const;
    /// Whether a capitalised word follows word `k` with only a blank between.
    bool followedByNoun(qsizetype k) const
    {
        return k + 1 < m_words.size() && m_words[k + 1].capitalised
            && m_words[k + 1].start - m_words[k].writtenEnd == 1;
    }

    // Persons: the rules that add or drop them (PersonRules.cpp).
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
    void addPeopleOfATeamWhoAct(QList<NameToken>& out) const;
    void addPeoplePraisedFor(QList<NameToken>& out) const;
    void addPeopleAQuestionAsksAbout(QList<NameToken>& out) const;
    void addPeopleAfterHeaderLabels(QList<NameToken>& out) const;
    std::pair<qsizetype, qsizetype> addressedByArrow(qsizetype k) const;
    void splitCouples(QList<NameToken>& out) const;
    void addListedPeople(QList<NameToken>& out) const;
    bool addressedAtTheEnd(qsizetype k) const;
    bool addressedAfterAReply(qsizetype k) const;
    bool addressedByComma(qsizetype k) const;
    bool joinedToMe(qsizetype from) const;
    bool addedToAGroup(qsizetype k) const;
    bool addressedWithoutComma(qsizetype k) const;

    // Persons: what people do, say and are asked (PersonVerbs.cpp).
    bool saidToBeFreeOrTaken(qsizetype k, bool listed) const;
    /// "Okafor: I can cover it", "Mensah: I'll take it", "Itziar: voy yo", "Nuria: ¿quién…?": whether word `at`,
    /// opening what a chat's line says, speaks in the first person or answers as people do; a notice or a heading
    /// speaks of what it heads ("Jira: build failed", "Status: done").
    bool speaksInTheFirstPerson(qsizetype at) const
    {
        static const WordSet firstPerson = wordList(u"speaksInTheFirstPerson.firstPerson");
        return firstPerson.contains(key(m_words[at])) || repliesInChat(at);
    }
    bool ownedRelationBefore(qsizetype k) const;
    bool asksInChat(qsizetype k) const;
    bool followedByVerbLike(qsizetype k, bool stopWordsToo = false) const;
    static const WordSet& takingVerbs();
    static const WordSet& payingVerbs();
    bool verbNear(qsizetype at, const WordSet& verbs) const;
    bool saidNearOnItsLine(qsizetype k, const WordSet& words) const;
    bool followedByModal(qsizetype k) const;
    static const WordSet& pronouns();
    bool followedByPersonOnlyVerb(qsizetype k) const;
    bool referredToByPronoun(qsizetype k) const;
    bool thinksAsSomeone(qsizetype k) const;
    bool pronounLaterInSentence(qsizetype k) const;
    bool followedBySayingVerb(qsizetype k) const;
    bool afterEmploymentVerb(qsizetype from) const;
    static const WordSet& peoplesActs();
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
    static const WordSet& askingVerbs();
    /// The articles, which stand before things and places and seldom before someone's name.
    /// The verbs a request to contact or pay a firm opens with.
    static const WordSet& requestVerbs()
    {
        static const WordSet set = wordList(u"requestVerbs.set");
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
        static const WordSet determiners = wordList(u"followedByPresentOfSomeoneAndWhat.determiners");
        return followedByPresentOfSomeone(k) && determiners.contains(lowerWordAt(k + 2));
    }
    bool actsAsSomeoneInGerman(qsizetype k) const;
    bool followedByThirdPersonVerb(qsizetype k) const;
    bool followedByPersonVerb(qsizetype k) const
    {
        return k + 1 < m_words.size() && !m_words[k].possessive && m_words[k + 1].start - m_words[k].writtenEnd == 1
            && m_profile->personFollowers.contains(key(m_words[k + 1]));
    }
    bool followedByFiniteVerb(qsizetype k) const;
    bool saidToBeSomeonesRole(qsizetype k) const;
    bool askedOrWith(qsizetype k) const;

    // Persons: the titles, roles, labels and lists that name them (PersonContexts.cpp).
    bool listedBeside(qsizetype from, qsizetype to) const;
    static bool irishPrefix(QStringView name, qsizetype wordStart, qsizetype capital);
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
    static const WordSet& peoplesRoles();
    qsizetype nameAfterRole(qsizetype k) const;
    bool mayBeListed(qsizetype k) const;
    bool isTitle(const Word& w) const { return w.title < 0 ? readTitle(w) : w.title == 1; }
    bool readTitle(const Word& w) const;
    bool relativeWordAsName(qsizetype k) const;
    bool listed(const WordSet& set, qsizetype from, qsizetype to) const;
    bool labelEndsAt(qsizetype k) const;
    /// Whether the text holds a colon anywhere: a label ends with one, and a text without any has no label to read.
    bool hasColon() const { return mayHoldMark(u':'); }
    /// Whether `mark`, a character no word holds, may stand in the text (`Marks::mayHold`).
    bool mayHoldMark(char16_t mark) const { return m_split.marks.mayHold(mark); }
    bool pluralOfCommonWord(const Word& w) const;
    bool pluralOfCommonWordClosing(qsizetype from, qsizetype to) const;
    bool givenNamesJoined(const Word& w) const;
    static const WordSet& exclamations();
    bool opensMessageAddressed(qsizetype k, bool nameNoListKnows = false) const;
    bool looksLikePerson(qsizetype from, qsizetype to) const
    {
        const Lexicon& l = m_lexicon;
        return to - from >= 2 && l.given.contains(key(m_words[from])) && !l.givenWords.contains(key(m_words[from]))
            && !isSuffix(m_words[to - 1]);
    }
    static const WordSet& jobTitles();
    static const WordSet& jobRoles();
    bool sentBySomeone(qsizetype k) const;
    /// Whether a word is the plural of a weekday or a month, which stand among the stop words: "moves to Thursdays",
    /// "on Mondays".
    bool pluralOfADay(const Word& w) const
    {
        const QStringView word = lower(w);
        return word.size() > 4 && word.endsWith(u's') && m_profile->stopWords.contains(wordKey(word.chopped(1)));
    }
    static const WordSet& kinAndRoles();
    bool labelsAPerson(qsizetype from, qsizetype to) const;
    bool inAttendanceList(qsizetype from, qsizetype to) const;
    int afterPersonLabel(qsizetype from) const;
    static const WordSet& germanRoles();
    static const WordSet& germanKin();
    bool outOfWork(qsizetype k) const;
    bool afterSignOff(qsizetype k) const;
    bool listedWithSomeone(qsizetype k, bool after) const;
    bool lowerCaseName(qsizetype k) const;
    bool signsOffText(qsizetype k) const;
    bool subjectOfQuestion(qsizetype k) const;
    bool pairedWithSomeone(qsizetype k) const;
    bool signsAfterLastSentence(qsizetype from, qsizetype to) const;
    bool aloneAfterSignOff(qsizetype from, qsizetype to) const;
    bool messageFrom(qsizetype from, qsizetype to) const;
    bool signsAfterDash(qsizetype from, qsizetype to) const;
    bool signsOffLine(qsizetype k) const;
    bool hyphenatedGiven(const Word& w) const;
    bool vietnameseOrder(qsizetype k) const;
    static bool arabicArticleSurname(const Word& w);
    bool listedAfterPerson(qsizetype k, const QList<NameToken>& out) const;
    bool clauseLikeThePersonsBefore(qsizetype k, const QList<NameToken>& out) const;
    bool fromWhereSomeoneIs(qsizetype k) const;
    bool givenWordBeforeCommonWord(qsizetype from, qsizetype to, bool greeted) const;
    int personIsFrom(qsizetype from, qsizetype to, const QList<NameToken>& out) const;
    bool roleInBracketsCloses(qsizetype k) const;

    // Organisations: letterheads, signatures and what firms write (OrganisationsThatSign.cpp).
    void dropLetterheadKinds(QList<NameToken>& out) const;
    void addFirmsOfLetterheadsBeforeADash(QList<NameToken>& out) const;
    void readLetterheadPracticesAsTheirDoctor(QList<NameToken>& out) const;
    void addFirmsThatReplyToReviews(QList<NameToken>& out) const;
    void addFirmsADocumentOpensWith(QList<NameToken>& out) const;
    void addFirmsHeadingTheirPapers(QList<NameToken>& out, QList<NameToken>& more) const;
    void addFirmsOfSignatureLines(QList<NameToken>& out) const;
    void addSignersFirms(QList<NameToken>& out) const;
    void addFirmsSignedAfterARole(QList<NameToken>& out) const;
    void addFirmsThatSign(QList<NameToken>& out) const;
    void addFirmsSigningAsTheirTeam(QList<NameToken>& out) const;
    static const WordSet& signingOffices();
    /// "Sydney from Sales", "Amber from accounts": whether a department follows word `k` and "from".
    bool fromATeam(qsizetype k) const
    {
        return k + 2 < m_words.size() && !m_words[k + 1].capitalised && fromWords().contains(key(m_words[k + 1]))
            && m_words[k + 2].start - m_words[k + 1].writtenEnd == 1 && departments().contains(key(m_words[k + 2]));
    }
    bool thanked(qsizetype from) const;
    bool documentOfAFirm(qsizetype from, qsizetype to) const;
    bool signedForAFirm(qsizetype from, qsizetype to, const QList<NameToken>& out) const;

    // Organisations: named by their kind (shops, clubs, schools, venues) (OrganisationsByKind.cpp).
    qsizetype venueNameEnd(qsizetype from) const;
    void dropServiceKindsBeforeCoinedNames(QList<NameToken>& out) const;
    void dropKindsBeforeNamesOfTheirOwnKind(QList<NameToken>& out) const;
    void dropKindsNamedOnlyByAnAdjective(QList<NameToken>& out) const;
    void addKitchensOfMenus(QList<NameToken>& out) const;
    void addFirmsHeadedByTheirKind(QList<NameToken>& out) const;
    void addClientsOfAStudio(QList<NameToken>& out) const;
    void addFirmsAfterTheirKind(QList<NameToken>& out) const;
    void addShopsNamedInThePossessive(QList<NameToken>& out) const;
    void addInstitutionsNamedAfterSaints(QList<NameToken>& out) const;
    void addClientsByTheirAccount(QList<NameToken>& out) const;
    void addClientsNamedWithCommonWords(QList<NameToken>& out) const;
    void addBodiesOfTheirVolunteers(QList<NameToken>& out) const;
    void joinCompassPointsToBodies(QList<NameToken>& out) const;
    void addFirmsAfterKindLabels(QList<NameToken>& out) const;
    void addGermanClubsNamedByTheirKind(QList<NameToken>& out) const;
    void addGermanSchoolsNamedAfterSomeone(QList<NameToken>& out) const;
    void addBandsNamedWithTheirArticle(QList<NameToken>& out) const;
    void addCouncilsThatWrite(QList<NameToken>& out) const;
    void dropFeastsReadAsFirms(QList<NameToken>& out) const;
    void addVenuesNamedByTheirKind(QList<NameToken>& out) const;
    void addVenuesOfEvents(QList<NameToken>& out) const;
    void addAttractionsGroupsVisit(QList<NameToken>& out) const;
    void addShopsNamedAfterTheirKeeper(QList<NameToken>& out) const;
    int candidateKind(qsizetype k) const;
    qsizetype schoolNamedAfterSomeone(qsizetype i) const;
    bool kindBefore(qsizetype from) const;
    static const WordSet& tradeKinds();
    bool namesAKindOfFirm(const Word& w) const;
    bool kindDescribedBefore(qsizetype k) const;
    bool kindDescribed(qsizetype from, qsizetype to) const;
    bool namedAfterItsKind(qsizetype from, qsizetype to) const;
    static const WordSet& smallFirmKinds();
    static const WordSet& firmOnlyKinds();
    bool halledKind(qsizetype k) const;
    /// The kinds of French and Spanish agency whose name stands after them on its own; German writers count the
    /// kind that opens a name as the name's.
    static const WordSet& agencyKinds()
    {
        static const WordSet set = wordList(u"agencyKinds.set");
        return set;
    }
    bool kindInsideAClause(qsizetype k) const;
    bool shopWithGoods(qsizetype k) const;
    bool tradeBeforeName(qsizetype from, qsizetype to) const;

    // Organisations: the rules that add, join or split firms (OrganisationRules.cpp).
    void dropFirmsOwnedByTheWriter(QList<NameToken>& out) const;
    void addFirmsListedWithFirms(QList<NameToken>& out) const;
    void addFirmsCalledThey(QList<NameToken>& out) const;
    void addFirmsKnownAsTheirLot(QList<NameToken>& out) const;
    void addFirmsSpeakingForThemselves(QList<NameToken>& out) const;
    static void readAsFirm(QList<NameToken>& out, QList<NameToken>& more, qsizetype begin, qsizetype finish);
    void addFirmsThatAreChased(QList<NameToken>& out) const;
    void addFirmsSaidToBeSomeones(QList<NameToken>& out) const;
    void addFirmsOfMeetingsAndParcels(QList<NameToken>& out) const;
    void addFirmsSomeoneIsFrom(QList<NameToken>& out) const;
    void addFirmsThingsComeFrom(QList<NameToken>& out) const;
    void joinFirmsReadAsATown(QList<NameToken>& out) const;
    void joinFirmsNamedWithEn(QList<NameToken>& out) const;
    void dropQuestionsVerb(QList<NameToken>& out) const;
    static void addWhereNothingIs(QList<NameToken>& out, const QList<NameToken>& more);
    void addFirmsThatOrderOrBill(QList<NameToken>& out) const;
    void addSupportActs(QList<NameToken>& out) const;
    void addFirmsDealtWithByTheirWords(QList<NameToken>& out) const;
    void addFirmsThatDealInCommonWords(QList<NameToken>& out) const;
    void addFirmsDeliveriesAreFor(QList<NameToken>& out) const;
    void addFirmsOfDeliveryNotes(QList<NameToken>& out) const;
    void addGermanFirmsDealingWithoutArticle(QList<NameToken>& out) const;
    void addFirmsOfWhatOnlyFirmsHave(QList<NameToken>& out) const;
    void addFirmsOfSomeoneNamed(QList<NameToken>& out) const;
    void splitFirmsOffSomeoneNamed(QList<NameToken>& out) const;
    bool joinedByAmpersand(qsizetype from, qsizetype to) const;

    // Organisations: the words around a firm (OrganisationCues.cpp).
    bool afterFirmLabel(qsizetype from) const;
    std::pair<qsizetype, qsizetype> bodyNamedByItsLine(qsizetype i) const;
    bool namedWithCommonWords(qsizetype from, qsizetype to) const;
    bool namedInCapitalisedWords(qsizetype from, qsizetype to) const;
    bool isHeadWord(const Word& w) const { return w.organizationHead < 0 ? readHeadWord(w) : w.organizationHead == 1; }
    bool readHeadWord(const Word& w) const;
    bool hasOrganizationHead(qsizetype from, qsizetype to) const;
    bool readOrganizationHead(qsizetype from, qsizetype to) const;
    bool worksFor(qsizetype from, qsizetype to, qsizetype at) const;
    bool firmByItsRole(qsizetype from, qsizetype to) const;
    bool actsAsAFirm(qsizetype from, qsizetype to) const;
    bool articleOpensFirm(qsizetype k) const;
    bool theOpensName(qsizetype k) const;
    bool closesSmallFirm(qsizetype from, qsizetype to) const;
    /// Whether " & " stands between words `k` and `k + 1`.
    bool ampersandBetween(qsizetype k, qsizetype next) const
    {
        const QStringView gap
            = QStringView(m_text).sliced(m_words[k].writtenEnd, m_words[next].start - m_words[k].writtenEnd);
        return gap == u" & ";
    }
    bool ampersandJoinsNoPeople(qsizetype from, qsizetype to) const;
    bool commonNounsJoined(qsizetype from, qsizetype to) const;
    /// The prepositions after which a German name with no article is mostly a firm's ("bei", "von", "mit").
    static const WordSet& germanFirmPrepositions()
    {
        static const WordSet set = wordList(u"germanFirmPrepositions.set");
        return set;
    }
    bool coinedGermanName(qsizetype from, qsizetype to) const;
    bool commonWordsJoinedByHyphens(const Word& w) const;
    static const WordSet& departments();
    bool shippedBy(qsizetype from) const;
    bool headsSomething(qsizetype from) const;
    bool sentToDepartment(qsizetype from) const;
    bool ownsNothing(qsizetype k) const;
    bool fromAFirm(qsizetype k) const;
    bool deliversGoods(qsizetype from, qsizetype to) const;
    bool dealtWithAsAFirm(qsizetype from, qsizetype to) const;
    bool supplierBeforeItsGoods(qsizetype from, qsizetype to) const;
    bool firmsSupport(qsizetype from, qsizetype to) const;

    // Look-alikes: rooms, items of lists, dishes, courses and departments (LookAlikeRoomsAndItems.cpp).
    void dropRoomsALineOffers(QList<NameToken>& out) const;
    void dropRoomsHeldForAMeeting(QList<NameToken>& out) const;
    bool inTheRoomOfAFurnishing(qsizetype k) const;
    void dropRoomsListedUnderTheirLabel(QList<NameToken>& out) const;
    void dropNamesARoomIsGiven(QList<NameToken>& out) const;
    void dropItemsOfAPriceList(QList<NameToken>& out) const;
    void dropGoodsMeasuredOut(QList<NameToken>& out) const;
    void dropItemsOfTrackerLists(QList<NameToken>& out) const;
    void dropDishesOfMeals(QList<NameToken>& out) const;
    void dropDepartmentsSignedIn(QList<NameToken>& out) const;
    void dropDepartmentsOfAPublicBody(QList<NameToken>& out) const;
    void dropCoursesNamedByWhatTheyTeach(QList<NameToken>& out) const;
    void dropFeaturesThatFail(QList<NameToken>& out) const;
    static const WordSet& numberedThings();
    bool counted(qsizetype start) const;
    void dropRoomsNamedByTheirArticle(QList<NameToken>& out) const;
    void dropTrackersLabels(QList<NameToken>& out) const;
    bool saidToBeRooms(qsizetype k) const;
    bool onShoppingList(qsizetype k) const;
    bool countedItem(qsizetype k) const;
    bool goodsDescribed(qsizetype from, qsizetype to) const;
    bool madeWithGermanGoods(qsizetype from, qsizetype to) const;
    qsizetype listHead(qsizetype k) const;
    bool roomNamedNearby(qsizetype k) const;
    bool namesARoom(qsizetype from) const;
    static bool namesAKindOfGoods(QStringView word);
    static const WordSet& foods();
    bool dishesAround(qsizetype from, qsizetype to) const;
    bool namesADish(qsizetype from, qsizetype to) const;
    bool inMenuPath(qsizetype from, qsizetype to) const;
    bool numberedThing(qsizetype k, bool anywhere = false) const;
    bool nextIsNumber(qsizetype k) const;

    // Look-alikes: products, software, code and things named like people or firms (LookAlikeProducts.cpp).
    void dropNamesGivenToThings(QList<NameToken>& out) const;
    void dropAppsNamedByTheirApposition(QList<NameToken>& out) const;
    void dropCodeNamesOfProjects(QList<NameToken>& out) const;
    void dropTownsAThingIsNamedAfter(QList<NameToken>& out) const;
    void dropLegalFormsThatOpenCodes(QList<NameToken>& out) const;
    bool sentFromDevice(qsizetype k) const;
    bool hostedOn(qsizetype from) const;
    bool uploadedTo(qsizetype from, qsizetype to, NameTag tag) const;
    bool firmUsedAsProduct(qsizetype at) const;
    bool firmsThing(qsizetype k) const;
    bool breaksDown(qsizetype at) const;
    bool namesAThing(qsizetype from, qsizetype to) const;
    bool onScreen(qsizetype at) const;
    bool inTypography(qsizetype from, qsizetype to) const;
    bool isCodeIdentifier(const Word& w) const;
    bool toolOfCode(qsizetype at) const;
    bool inHeading(qsizetype from, qsizetype to) const;
    bool firmsProduct(qsizetype from, qsizetype to) const;
    bool reachedOnline(qsizetype from, qsizetype to) const;
    bool enteredInto(qsizetype from, qsizetype to) const;
    bool calledAnAppAfterward(qsizetype from, qsizetype to) const;
    bool productNamedAfterTown(qsizetype from, qsizetype to, bool afterPreposition) const;
    bool townClosesAThingsName(qsizetype from) const;
    bool namesAThingOfATown(qsizetype from, qsizetype to) const;
    bool amongProductsNamedAfterTowns(qsizetype from, qsizetype to) const;
    bool quotedAlone(qsizetype start, qsizetype end) const;
    bool besideProductInList(qsizetype at) const;
    bool runsAsAMachine(qsizetype k) const;
    bool programInSoftwareClause(qsizetype from, qsizetype to) const;
    bool speaksOfSoftware(qsizetype from, qsizetype to) const;

    // Look-alikes: the other things named like people, places or firms (LookAlikeRules.cpp).
    void dropWhatAnArticleCounts(QList<NameToken>& out) const;
    void dropAssistantsSpokenTo(QList<NameToken>& out) const;
    void dropCharactersAndNamesakes(QList<NameToken>& out) const;
    void dropClubsNamedByTheirActivity(QList<NameToken>& out) const;
    void dropPetsGivenTheirCare(QList<NameToken>& out) const;
    void dropPiecesBeingRehearsed(QList<NameToken>& out) const;
    void dropWorksOfAProgramme(QList<NameToken>& out) const;
    static const WordSet& languageNames();
    void dropLanguagesSpokenOrWritten(QList<NameToken>& out) const;
    void dropShortDaysListedWithDays(QList<NameToken>& out) const;
    void dropSaintsDays(QList<NameToken>& out) const;
    void dropWordsATitleJoinsByTo(QList<NameToken>& out) const;
    void dropColoursNamedAfterTowns(QList<NameToken>& out) const;
    void dropWhatParaAndPorLeadTo(QList<NameToken>& out) const;
    static const WordSet& monthsAndDays();
    bool namesACharacter(qsizetype from, qsizetype to) const;
    bool commonWordsOfAnyLanguage(qsizetype from, qsizetype to) const;
    bool namesAFeast(qsizetype from) const;
    static const WordSet& holidays();
    bool settingChangedTo(qsizetype from, qsizetype to) const;
    bool namesATeam(qsizetype from, qsizetype to) const;
    bool namesAPost(qsizetype k) const;

    // Places: the rules that add, join or drop towns (PlaceRules.cpp).
    void dropGermanPlacesInTitles(QList<NameToken>& out) const;
    void dropTownsGivenAsNames(QList<NameToken>& out) const;
    void dropSpanishTownsNoPrepositionLeadsTo(QList<NameToken>& out) const;
    void joinPlacesBySlash(QList<NameToken>& out) const;
    void addTownsNamedWithParticles(QList<NameToken>& out) const;
    void joinTownsByTheirCountry(QList<NameToken>& out) const;
    void dropGermanKindsDescribedWhere(QList<NameToken>& out) const;
    void readPlacesBesideAFirmsKind(QList<NameToken>& out) const;
    void addFriendsOfAPlace(QList<NameToken>& out) const;
    void retagPlacesListedWithFirms(QList<NameToken>& out) const;

    // Places: the words around a town, landmark or journey (PlaceCues.cpp).
    static const QHash<QString, qsizetype>& townsWithParticlesOpenings();
    static const WordSet& townsWithParticlesOpeningWords();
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
        static const WordSet set = wordList(u"possessedPlaces.set");
        return set;
    }
    bool wordsAcrossParticles(qsizetype from, qsizetype to) const;
    bool townJoinedByParticle(const Word& w) const;
    bool commonWordsNamingNoTown(qsizetype from, qsizetype to) const;
    bool outdoorsAt(qsizetype k) const;
    bool atAnEvent(qsizetype from) const;
    /// The words that end the English names of landforms.
    /// The words that end the English names of a town's open grounds, its parks and its piers.
    static const WordSet& openGrounds()
    {
        static const WordSet set = wordList(u"openGrounds.set");
        return set;
    }
    /// The grounds' words that also close a kind of place named with common words ("Business Park", "Village Green").
    static const WordSet& parksAndPiers()
    {
        static const WordSet set = wordList(u"parksAndPiers.set");
        return set;
    }
    static const WordSet& landforms()
    {
        static const WordSet set = wordList(u"landforms.set");
        return set;
    }
    static bool hasEnglishTownEnding(const Word& w);
    static bool hasGaelicTownOpening(const Word& w);
    bool opensWithAKindOfPlace(qsizetype from, qsizetype to) const;
    static const WordSet& kindsOfPlace();
    static const WordSet& townNouns();
    bool townIsWhatAClauseSpeaksOf(qsizetype to) const;
    /// The countries, regions and cities written in capitals the way people write them ("in NYC", "por EEUU").
    static const WordSet& placeAcronyms()
    {
        static const WordSet set = wordList(u"placeAcronyms.set");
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
        static const WordSet set = wordList(u"germanPlacePrefixes.set");
        return set;
    }
    bool afterPlaceLabel(qsizetype from) const;
    bool describesTown(qsizetype from) const;
    bool afterTravelVerb(qsizetype from) const;
    bool townDespiteNounEnding(qsizetype k) const;
    bool townAfterMovingVerb(qsizetype k) const;
    /// German prepositions after which a person's name alone makes no sense ("wohnen in Achim").
    static const WordSet& germanTownOnlyPrepositions()
    {
        static const WordSet set = wordList(u"germanTownOnlyPrepositions.set");
        return set;
    }
    static const WordSet& germanArticleParticles()
    {
        static const WordSet set = wordList(u"germanArticleParticles.set");
        return set;
    }
    bool mayBeGermanTown(qsizetype k) const;
    bool isGermanTownShape(qsizetype k) const;
    bool germanTownAfterPreposition(qsizetype from, qsizetype to) const;
    bool originBetweenCommas(qsizetype from, qsizetype to) const;
    bool comesFrom(qsizetype from) const;
    bool nearTownAfterBei(qsizetype from) const;
    bool germanFirmAfterBei(qsizetype from, qsizetype to) const;
    /// German prepositions that take a town without an article ("im", "am" and "zum" carry one).
    static const WordSet& placeWordsBefore()
    {
        static const WordSet set = wordList(u"placeWordsBefore.set");
        return set;
    }
    bool looksLikeGermanPlace(const Word& w) const;
    bool hasGermanPlaceEnding(const Word& w) const;
    /// Surnames that are also the English words for a kind of place, which close a park's, a green's or a hall's name.
    static const WordSet& placeKindSurnames()
    {
        static const WordSet set = wordList(u"placeKindSurnames.set");
        return set;
    }
    /// The particles of surnames: "van der Berg", "de la Fuente", "ap Gwyn", "bin Rashid".
    static const WordSet& surnameParticleWords()
    {
        static const WordSet set = wordList(u"surnameParticleWords.set");
        return set;
    }
    bool parishOfSaint(qsizetype k) const;
    bool atSomeonesHome(qsizetype k) const;
    bool hasTownEnding(qsizetype k, bool onlyTowns = false) const;
    bool afterTownVerb(qsizetype k) const;
    /// German nouns that are spelt like towns: "das Porto" is postage, "der Kiel" a keel, "der Hof" a yard.
    static const WordSet& germanNounsLikeTowns()
    {
        static const WordSet set = wordList(u"germanNounsLikeTowns.set");
        return set;
    }

    // Addresses: streets, postcodes and premises (AddressRules.cpp).
    bool addressOpensAt(qsizetype k) const;
    void addFirmsAtTheirAddress(QList<NameToken>& out) const;
    void dropStreetsReadAsFirms(QList<NameToken>& out) const;
    bool movesPremises(qsizetype from, qsizetype to, bool endsInCommonWord) const;
    static const WordSet& addressNouns();
    qsizetype listedPlaceEnd(qsizetype i) const;
    bool isStreetName(const Word& w) const;
    bool streetFollowsPreposition(qsizetype k) const;
    bool namesAStreet(qsizetype k) const;
    bool afterPostalCode(qsizetype from) const;
    bool premisesOfATown(qsizetype from) const;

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
    mutable qsizetype m_headRunFrom = -1;
    mutable qsizetype m_headRunTo = -1;
    mutable bool m_headRun = false;
    /// Whether the text holds any surrogate (-1 until `matchAt` asks).
    mutable signed char m_surrogates = -1;
    /// Whether the text may count goods at all ("2 × …", "1 x …"), -1 until `countedItem` asks: once, not of every
    /// name.
    mutable signed char m_mayCountItems = -1;
    /// Where the text's line breaks are, found once `lineAround` asks: the rules that read a line's label ask of
    /// every item, which a search back to each line's start would make grow with the square of a long line.
    mutable std::vector<qsizetype> m_lineBreaks;
    mutable bool m_lineBreaksFound = false;
    /// One bit for each word's hash, set once `mayWriteAnyOf` asks: a text writes few of the bits' words.
    static constexpr int writtenBitsShift = 49;
    mutable std::vector<quint64> m_writtenBits;
};

} // namespace corvane::gazetteer
