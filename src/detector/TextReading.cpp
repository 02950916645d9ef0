#include "detector/TextReading.h"
#include "platform/WordDictionary.h"

#include <QRegularExpression>
#include <algorithm>

namespace corvane::detector {
/// `scratch`: the split of an earlier tagger (`takeSplit`), whose buffers this one reuses.
TextReading::TextReading(const QString& text, const QString& language, Split&& scratch)
    : m_text(text)
{
    // Without a language from the identifier, the text's own function words pick one.
    std::optional<Language> chosen = knownLanguage(language);
    if (!chosen) {
        Split provisional = words(text, profiles()[english], std::move(scratch));
        chosen = guessLanguage(text, provisional.words);
        if (*chosen == english && !provisional.words.isEmpty()) {
            m_language = english;
            m_profile = &profiles()[english];
            m_split = std::move(provisional);
            m_words = WordView(m_split.words);
            indexWords();
            return;
        }
        // The English split now holds the lent buffers; the split in the chosen language reuses them.
        scratch = std::move(provisional);
    }
    m_language = *chosen;
    m_profile = &profiles()[*chosen];
    m_split = words(text, *m_profile, std::move(scratch));
    m_words = WordView(m_split.words);
    indexWords();
}

void TextReading::indexWords()
{
    const std::size_t stretches = (std::size_t(m_text.size()) >> wordAtShift) + 2;
    m_firstWordAt.resize(stretches);
    qsizetype k = 0;
    for (std::size_t s = 0; s < stretches; ++s) {
        const qsizetype at = qsizetype(s << wordAtShift);
        while (k < m_words.size() && m_words[k].start < at) {
            ++k;
        }
        m_firstWordAt[s] = k;
    }
    m_nextCapital.resize(std::size_t(m_words.size()));
    for (qsizetype k = m_words.size() - 1, next = m_words.size(); k >= 0; --k) {
        if (m_words[k].capitalised) {
            next = k;
        }
        m_nextCapital[std::size_t(k)] = next;
    }
}

/// "Rota Builder", "Goods In", "Ledger Cloud": two words read as someone's name where no list of given names or
/// surnames holds either of them and the second is a common word of the language name a product, a feature or a
/// place in a building; someone whose names no list knows is named with words no dictionary holds.
bool TextReading::namedByNoOnesNames(const NameToken& t) const
{
    if (t.hypotheses.isEmpty() || t.hypotheses.first().tag != NameTag::personalName || m_language != english) {
        return false;
    }
    const qsizetype k = wordAt(t.start);
    if (k + 1 >= m_words.size() || m_words[k].start != t.start || m_words[k + 1].end != t.end) {
        return false;
    }
    const Lexicon& l = m_lexicon;
    const Word& first = m_words[k];
    const Word& second = m_words[k + 1];
    const auto someonesName = [&](const Word& w) {
        return l.given.contains(key(w)) || l.family.contains(key(w)) || w.initial || w.possessive || isTitle(w);
    };
    // "Thanks, Eithne Rudd" closing a letter: a writer signs with their name, whose surname is a word as often as
    // not ("Askew", "Baker"), where a product's first word is one too.
    const qsizetype after = second.writtenEnd;
    static const WordSet desks = wordList(u"reading.desks");
    const bool signsLetter = k >= 1 && commaBefore(k) && noWords(k, k + 1) && !namesATeam(k, k + 2)
        && !desks.contains(key(second)) && !isHeadWord(second) && !isSuffix(second)
        && (m_profile->greetings.contains(key(m_words[k - 1])) || afterSignOff(k))
        && (after == m_text.size() || m_text[after] == u'\n'
            || (m_text[after] == u'.' && (after + 1 == m_text.size() || m_text[after + 1] == u'\n')));
    return !someonesName(first) && !someonesName(second) && (spellingsOf(second) & englishWord) != 0 && !signsLetter;
}

bool TextReading::capitalInside(const NameToken& t) const
{
    static const QStringList prefixes = { u"Mc"_qs, u"Mac"_qs, u"De"_qs, u"Di"_qs, u"Da"_qs, u"Du"_qs, u"Le"_qs,
        u"La"_qs, u"Van"_qs, u"Von"_qs, u"Fitz"_qs };
    const QStringView name = QStringView(m_text).sliced(t.start, t.end - t.start);
    qsizetype wordStart = 0;
    for (qsizetype k = 1; k < name.size(); ++k) {
        if (!name[k - 1].isLetter()) {
            wordStart = k;
        } else if (name[k].isUpper() && name[k - 1].isLower()
            && !prefixes.contains(name.sliced(wordStart, k - wordStart)) && !irishPrefix(name, wordStart, k)) {
            // "JoAnne", "DeShawn": a given name written with a capital inside is still the name.
            qsizetype wordEnd = k;
            while (wordEnd < name.size() && name[wordEnd].isLetter()) {
                ++wordEnd;
            }
            if (!m_lexicon.given.contains(wordKey(name.sliced(wordStart, wordEnd - wordStart).toString().toLower()))) {
                return true;
            }
        }
    }
    return false;
}

bool TextReading::endsInLetters(const NameToken& t) const
{
    const QStringView name = QStringView(m_text).sliced(t.start, t.end - t.start);
    const qsizetype blank = name.lastIndexOf(u' ');
    if (blank < 1) {
        return false;
    }
    const QStringView letters = name.sliced(blank + 1);
    static const QStringList numerals = { u"II"_qs, u"III"_qs, u"IV"_qs, u"VI"_qs, u"VII"_qs, u"VIII"_qs, u"IX"_qs,
        u"XI"_qs, u"XII"_qs, u"JR"_qs, u"SR"_qs };
    return letters.size() >= 2 && letters.size() <= 4
        && std::all_of(letters.begin(), letters.end(), [](QChar c) { return c >= u'A' && c <= u'Z'; })
        && !numerals.contains(letters);
}

/// Whether word `k` is one end of "from … to …" between two capitalised names, in any of the four languages.
bool TextReading::movedBetween(qsizetype k) const
{
    static const WordSet fromWords = wordList(u"reading.fromWordsOfAMove");
    static const WordSet toWords = wordList(u"reading.toWordsOfAMove");
    const auto capitalisedAt = [this](qsizetype at) {
        return at >= 0 && at < m_words.size() && m_words[at].capitalised && !m_words[at].sentenceStart;
    };
    const auto wordIn = [this](qsizetype at, const WordSet& set) {
        return at >= 0 && at < m_words.size() && !m_words[at].capitalised && set.contains(key(m_words[at]));
    };
    return (wordIn(k - 1, fromWords) && wordIn(k + 1, toWords) && capitalisedAt(k + 2))
        || (wordIn(k - 1, toWords) && capitalisedAt(k - 2) && wordIn(k - 3, fromWords));
}

void TextReading::appendHashes(std::vector<quint64>& hashes, const WordSet& cues)
{
    for (const QString& cue : cues) {
        hashes.push_back(hashWord(cue));
    }
}

bool TextReading::mayWriteAnyOf(const std::vector<quint64>& cues) const
{
    // The top bits of a word's hash pick its bit: the sets' own bits are its lower ones.
    if (m_writtenBits.empty()) {
        m_writtenBits.assign(std::size_t(1) << (64 - writtenBitsShift - 6), 0);
        for (const Word& w : m_words) {
            const quint64 bit = w.lower.hash >> writtenBitsShift;
            m_writtenBits[bit >> 6] |= quint64(1) << (bit & 63);
        }
    }
    return std::any_of(cues.begin(), cues.end(), [this](quint64 h) {
        const quint64 bit = h >> writtenBitsShift;
        return (m_writtenBits[bit >> 6] >> (bit & 63) & 1) != 0;
    });
}

/// Whether the kind at word `k`, heading a line that its name at word `from` closes with nothing after it, is
/// the letter-head's and not the name's ("Hausverwaltung Mainblick", "Praxis für Logopädie Sprachkiste",
/// "Atelier de céramique Terre Brute"). German writes its trade before the name it goes by; French and Spanish
/// shops carry theirs on their sign ("Boulangerie Le Fournil", "Estudio Girasol") unless what they do stands
/// between, and a school is named by its kind and its street or town ("Grundschule Lindenhof"). A German name
/// no dictionary holds any part of is the owner's, which the sign carries with the trade ("Bäckerei Strobel").
bool TextReading::headsALineAlone(qsizetype k, qsizetype from, qsizetype to) const
{
    if (from == k + 1) {
        static const Endings schools { u"schule"_qs, u"gymnasium"_qs, u"kolleg"_qs };
        static const Endings surnameEnds { u"mann"_qs, u"müller"_qs, u"meier"_qs, u"maier"_qs, u"mayer"_qs, u"meyer"_qs,
            u"brock"_qs, u"beck"_qs, u"schmidt"_qs, u"schmitt"_qs, u"weber"_qs, u"bauer"_qs, u"huber"_qs, u"hofer"_qs };
        const WordDictionary& d = WordDictionary::shipped();
        // "Orthopädie Am Rosentor", "Physiotherapie Im Hof": a name opened by a capitalised preposition is where
        // the firm is, made its name.
        static const WordSet where = wordList(u"reading.germanPrepositionsOfWhere");
        if (to - from >= 2 && where.contains(key(m_words[from])) && m_words[from + 1].capitalised) {
            return m_language == german && !schools.any(lower(m_words[k]), 3);
        }
        const auto worded = [&](const Word& w) {
            const QStringView word = lower(w);
            if (!w.capitalised) {
                return true;
            }
            if (m_lexicon.family.contains(key(w)) || m_lexicon.given.contains(key(w)) || surnameEnds.any(word, 2)) {
                return false;
            }
            if ((dictionarySpellings(w) & (germanNoun | germanWord)) != 0) {
                return true;
            }
            // "Elbblick", "Wurzelwerk": a compound ending in a word the dictionary holds.
            for (qsizetype cut = 3; word.size() - cut >= 4; ++cut) {
                if ((d.spellings(word.sliced(cut)) & (germanNoun | germanWord)) != 0) {
                    return true;
                }
            }
            return false;
        };
        return m_language == german && !schools.any(lower(m_words[k]), 3)
            && std::all_of(m_words.begin() + from, m_words.begin() + to, worded);
    }
    // Only what the firm does between, after "für" or "de": a lower-case word there is where it is ("am Markt").
    // French and Spanish may say it with an adjective ("Consultorio dental Sonrisas").
    const QStringView of = lower(m_words[k + 1]);
    if (m_words[k + 1].capitalised) {
        return false;
    }
    if (from == k + 2) {
        static const WordSet small = wordList(u"reading.smallWordsOfNames");
        return m_language != german && !small.contains(key(m_words[k + 1]))
            && (spellingsOf(m_words[k + 1]) & (frenchWord | spanishWord)) != 0;
    }
    return from == k + 3 && (of == u"für" || of == u"de" || (m_language == french && of == u"d"));
}

/// Drops a reading of the words `begin` to `finish` as someone or a place that no list holds, which a rule guessed
/// from the words' shape alone, where what stands around them says a firm: "habla con Caixa Ponent", "la sede de
/// Fruits del Segrià". A given name the lists know opening them stays someone's ("la oficina de Jordi Puig").
void TextReading::replaceGuessedReading(QList<NameToken>& out, qsizetype begin, qsizetype finish) const
{
    const Lexicon& l = m_lexicon;
    const qsizetype from = wordAt(begin);
    if (from >= m_words.size() || l.given.contains(key(m_words[from]))) {
        return;
    }
    const QString name = m_text.sliced(begin, finish - begin).toLower();
    if (l.places.contains(wordKey(name)) || l.worldPlaces.contains(wordKey(name))) {
        return;
    }
    out.removeIf([&](const NameToken& o) {
        return o.start == begin && o.end == finish && !o.hypotheses.isEmpty()
            && (o.hypotheses.first().tag == NameTag::personalName || o.hypotheses.first().tag == NameTag::placeName);
    });
}

/// Whether word `w` follows a clock time alone at its line's start: "[07:02] ", "08:15 ", "[19:04:33] ".
bool TextReading::afterClockStamp(const Word& w) const
{
    const qsizetype from = std::max<qsizetype>(0, w.start - 12);
    QStringView before = QStringView(m_text).sliced(from, w.start - from);
    const qsizetype newline = before.lastIndexOf(u'\n');
    if (newline < 0 && from > 0) {
        return false;
    }
    before = trim(before.sliced(newline + 1));
    if (before.startsWith(u'[') && before.endsWith(u']')) {
        before = before.sliced(1, before.size() - 2);
    }
    // Hours of one or two digits, then one or two groups of a colon and two digits.
    const qsizetype colon = indexOfChar(before, u':');
    if (colon < 1 || colon > 2 || (before.size() - colon) % 3 != 0 || before.size() - colon > 6) {
        return false;
    }
    for (qsizetype i = 0; i < before.size(); ++i) {
        const bool colonPlace = i >= colon && (i - colon) % 3 == 0;
        if (colonPlace ? before[i] != u':' : !before[i].isDigit()) {
            return false;
        }
    }
    return true;
}

/// `text` without its accents: a mailbox's name is mostly written in plain letters ("jose.garcia" for José García).
QString TextReading::plainLetters(const QString& text)
{
    // Plain ASCII has no accents to take off and is its own decomposition.
    if (std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x80; })) {
        return text;
    }
    QString plain;
    plain.reserve(text.size());
    for (const QChar c : text.normalized(QString::NormalizationForm_D)) {
        if (c.category() != QChar::Mark_NonSpacing) {
            plain += c;
        }
    }
    return plain;
}

namespace {
/// A Spanish command with its pronoun joined on ("Pregúntale a la Sra. Robles") keeps the stress of the bare command,
/// written on the vowel two before the last, where a name ending so carries none; it is a verb, never a name's first
/// word.
bool isSpanishCommandWithItsPronoun(QStringView word)
{
    constexpr qsizetype shortest = 6;
    if (word.size() < shortest || !(word.endsWith(u"le") || word.endsWith(u"les"))) {
        return false;
    }
    static constexpr QStringView accented = u"áéíóú";
    static constexpr QStringView plain = u"aeiou";
    const auto stressed = std::find_if(word.begin() + 1, word.end(), [](QChar c) { return accented.contains(c); });
    if (stressed == word.end()) {
        return false;
    }
    return std::count_if(stressed + 1, word.end(), [](QChar c) { return plain.contains(c); }) == 2;
}
} // namespace

bool TextReading::readStop(const Word& w) const
{
    w.stop = m_profile->stopWords.contains(key(w)) || opensASentenceOfItsOwnLanguage(w)
            || (w.sentenceStart && isSpanishCommandWithItsPronoun(w.text))
        ? 1
        : 0;
    return w.stop == 1;
}

/// "Im Sommer ist es heiß." in an English mail: a sentence of another language opens with that language's stop word,
/// which the text's language does not know, and which is no name's first word. Only where the sentence's function
/// words speak for that language more than for the text's.
bool TextReading::opensASentenceOfItsOwnLanguage(const Word& w) const
{
    // A title of any language opens a name ("Madame Dupont a écrit…" in an English mail).
    if (!w.sentenceStart || !w.capitalised || m_words.isEmpty() || &w < m_words.begin() || &w >= m_words.end()
        || isTitle(w)) {
        return false;
    }
    const auto& all = profiles();
    quint8 languages = 0;
    for (int l = 0; l < languageCount; ++l) {
        if (all[std::size_t(l)].titles.contains(key(w))) {
            return false;
        }
        if (l != m_language && all[std::size_t(l)].stopWords.contains(key(w))) {
            languages |= quint8(1u << l);
        }
    }
    if (languages == 0) {
        return false;
    }
    const std::array<WordSet, languageCount>& evidence = languageEvidenceWords();
    std::array<int, languageCount> counts {};
    for (qsizetype k = &w - m_words.begin(); k < m_words.size(); ++k) {
        for (int l = 0; l < languageCount; ++l) {
            counts[std::size_t(l)] += evidence[std::size_t(l)].contains(key(m_words[k])) ? 1 : 0;
        }
        if (closesSentence(k)) {
            break;
        }
    }
    for (int l = 0; l < languageCount; ++l) {
        if (((languages >> l) & 1) && counts[std::size_t(l)] > counts[std::size_t(m_language)]
            && counts[std::size_t(l)] >= 2) {
            return true;
        }
    }
    return false;
}

/// `isKnown` of a word's lower case, remembered on the word: a run's rules ask it of the same words many times.
bool TextReading::readKnownWord(const Word& w) const
{
    w.listedAsName = isKnown(key(w)) ? 1 : 0;
    return w.listedAsName == 1;
}

/// Whether word `k` may continue a name that word `k - 1` belongs to.
/// The rest of `continues`, for a word with its capital or a surname after its Arabic article ("Khalid al-Rashid").
bool TextReading::continuesCapitalised(qsizetype k) const
{
    const Word& previous = m_words[k - 1];
    const Word& w = m_words[k];
    // "Ltd." or "S.A." may end a sentence: nothing after them joins the name, except a title inside a
    // firm's name ("Zahnarztpraxis Dr. Lindner"), a legal form after another ("GmbH & Co. KG") and
    // an abbreviated kind of firm ("Gebr. Heinemann").
    if (written(previous).endsWith(u'.') && !previous.initial && !isPlaceAbbreviation(key(previous))) {
        const bool titleInFirm
            = isTitle(previous) && k >= 2 && m_words[k - 2].capitalised && isHeadWord(m_words[k - 2]);
        const bool formAfterForm
            = w.capitalised && isSuffix(previous) && isSuffix(w) && joinable(m_text, previous.writtenEnd, w.start);
        if (!titleInFirm && !formAfterForm && !organizationHeads().contains(key(previous))) {
            return false;
        }
    }
    if (w.capitalised && isTitle(w) && previous.capitalised && isHeadWord(previous)
        && joinable(m_text, previous.writtenEnd, w.start) && k + 1 < m_words.size() && m_words[k + 1].capitalised) {
        return true;
    }
    // "Wilhelmina Mon, Ebuka Tue": a rota's day, written short, is no one's surname.
    static const WordSet days = wordList(u"reading.shortDaysInRuns");
    // Each day's lower case is asked first: a word's lower case comes with its hash, where the word as written
    // would be hashed anew for every word that follows a capital. A day as written is one of these in lower case.
    static const WordSet lowerDays = [] {
        WordSet set;
        for (const QString& day : days) {
            set.insert(day.toLower());
        }
        return set;
    }();
    if (lowerDays.contains(key(w)) && days.contains(w.text) && previous.capitalised && !days.contains(previous.text)) {
        return false;
    }
    if (!w.capitalised && previous.capitalised && !previous.possessive && arabicArticleSurname(w)
        && w.start - previous.writtenEnd == 1 && m_text[previous.writtenEnd] == u' ') {
        return true;
    }
    if (!w.capitalised || (isTitle(w) && !relativeWordAsName(k)) || !joinable(m_text, previous.writtenEnd, w.start)) {
        return previous.initial && w.capitalised && w.start - previous.writtenEnd == 1;
    }
    // "Howard's flight" ends at the possessive; "St Mary's Hospital" goes on, and so does a name its legal form
    // closes ("Tenby Men's Shed CIO").
    const auto legalFormNext = [&] {
        return k + 1 < m_words.size() && m_words[k + 1].capitalised && isSuffix(m_words[k + 1])
            && m_words[k + 1].start == w.writtenEnd + 1;
    };
    return !previous.possessive || isHeadWord(w) || isSuffix(w) || commonWordInPossessiveNames(k) || legalFormNext();
}

/// "at The Drover's Rest", "The Heron's Reach is booked": English names a pub, a house or a venue with its article,
/// a common noun in the possessive and the capitalised word it owns; someone's possessive is their name alone
/// ("Anna's Report"), and a day of the calendar ("The Queen's Birthday"), a heading ("The Chair's Report") or a
/// place ("Bishop's Castle") is read as such. Without the article the possessive is as often a heading's or a
/// day's.
bool TextReading::commonWordInPossessiveNames(qsizetype k) const
{
    const Word& owner = m_words[k - 1];
    const Word& w = m_words[k];
    if (m_language != english || !w.capitalised || w.possessive || owner.initial || k < 2 || !m_words[k - 2].capitalised
        || lower(m_words[k - 2]) != u"the" || !joinable(m_text, m_words[k - 2].writtenEnd, owner.start)) {
        return false;
    }
    static const WordSet ownedByTheCalendar = wordList(u"reading.ownedByTheCalendar");
    const Lexicon& l = m_lexicon;
    const WordKey& base = key(owner);
    return (spellingsOf(owner) & englishWord) != 0 && (spellingsOf(w) & englishWord) != 0 && !l.given.contains(base)
        && !l.family.contains(base) && !l.places.contains(base) && !isTitle(owner) && !isStop(w)
        && !l.given.contains(key(w)) && !monthsAndDays().contains(key(w)) && !holidays().contains(key(w))
        && !possessedPlaces().contains(key(w)) && !ownedByTheCalendar.contains(key(w));
}

Phrase TextReading::phrase(qsizetype from, qsizetype to) const
{
    Phrase p;
    // Most runs are one word, whose lower case and hash are the word's.
    if (to - from == 1) {
        static_cast<WordKey&>(p) = key(m_words[from]);
        return p;
    }
    if (to <= from) {
        static_cast<WordKey&>(p) = wordKey(QStringView());
        return p;
    }
    const QChar* lowered = m_split.lower.constData();
    bool apart = true;
    for (qsizetype k = from; k < to && apart; ++k) {
        const Word& w = m_words[k];
        apart = w.lower.text.data() == lowered + w.start
            && (k + 1 == to || (m_words[k + 1].start == w.end + 1 && m_text[w.end] == u' '));
    }
    if (apart) {
        const qsizetype start = m_words[from].start;
        p.text = QStringView(lowered + start, m_words[to - 1].end - start);
    } else {
        qsizetype size = to - from - 1;
        for (qsizetype k = from; k < to; ++k) {
            size += lower(m_words[k]).size();
        }
        p.joined.reserve(size);
        for (qsizetype k = from; k < to; ++k) {
            if (k > from) {
                p.joined += u' ';
            }
            p.joined += lower(m_words[k]);
        }
        p.text = p.joined;
    }
    p.hash = hashWord(p.text);
    return p;
}

bool TextReading::isKnownRun(qsizetype from, qsizetype to) const
{
    if (to <= from) {
        return false;
    }
    if (to - from == 1) {
        return isKnownWord(m_words[from]);
    }
    // A run's rules ask about the same words again and again.
    if (from != m_knownRunFrom || to != m_knownRunTo) {
        m_knownRunFrom = from;
        m_knownRunTo = to;
        m_knownRun = isKnown(phrase(from, to));
    }
    return m_knownRun;
}

/// Whether every word of the run is a common word of the text's language that no name list knows: written in
/// lower case in the language's dictionary, or a German noun. The names that are also words ("Rose", "Mark") are
/// the lists', which their rules decide.
bool TextReading::commonWordsOnly(qsizetype from, qsizetype to) const
{
    static const std::array<quint8, languageCount> common
        = { englishWord, germanWord | germanNoun, frenchWord, spanishWord };
    const quint8 wanted = common[std::size_t(m_language)];
    for (qsizetype k = from; k < to; ++k) {
        const Word& w = m_words[k];
        if (isKnownWord(w) || w.text.size() < 3) {
            return false;
        }
        const quint8 spellings = spellingsOf(w);
        if (!(spellings & wanted)) {
            return false;
        }
    }
    return true;
}

/// Whether no word of the run is a word of any of the four languages in any spelling ("I've" included, which the
/// lists hold with its apostrophe only): products and headings are mostly named with words.
bool TextReading::noWords(qsizetype from, qsizetype to) const
{
    for (qsizetype k = from; k < to; ++k) {
        const Word& w = m_words[k];
        if (dictionarySpellings(w) != 0 || spanishForm(lower(w))
            || std::any_of(w.text.begin(), w.text.end(), isApostrophe)) {
            return false;
        }
    }
    return true;
}

/// Whether word `k`, after a name and its comma, tells the one named what to do: an English verb of what one asks
/// of a colleague ("Wiremu, delete the card once it's paid"), or a Spanish imperative carrying its pronoun,
/// accented as only the imperative is ("Nayeli, bórrala", "Urko, mándamelo").
bool TextReading::orderedByName(qsizetype k) const
{
    const Word& w = m_words[k];
    if (w.capitalised) {
        return false;
    }
    static const WordSet orders = wordList(u"reading.orders");
    if (orders.contains(key(w))) {
        return true;
    }
    static const Endings pronouns { u"la"_qs, u"lo"_qs, u"le"_qs, u"las"_qs, u"los"_qs, u"les"_qs, u"me"_qs, u"melo"_qs,
        u"mela"_qs, u"selo"_qs, u"sela"_qs };
    const QStringView word = lower(w);
    static const QStringView accented = u"áéíóú";
    return word.size() >= 5 && pronouns.any(word)
        && std::any_of(word.begin(), word.end(), [](QChar c) { return accented.contains(c); });
}

/// Whether the text between words `from` and `to` holds nothing that ends a clause.
bool TextReading::oneClause(qsizetype from, qsizetype to) const
{
    for (qsizetype k = from; k < to; ++k) {
        for (const QChar c : gapAfter(k)) {
            if (c == u',' || c == u'.' || c == u';' || c == u':' || c == u'!' || c == u'?' || c == u'\n') {
                return false;
            }
        }
    }
    return true;
}

bool TextReading::hyphenedCommonWords(const Word& w) const
{
    const QStringView word = lower(w);
    if (indexOfChar(word, u'-') < 0) {
        return false;
    }
    static const WordSet prefixes = wordList(u"reading.hyphenedPrefixes");
    static const WordSet saints = wordList(u"reading.saintsHyphened");
    const WordDictionary& d = WordDictionary::shipped();
    for (const QStringView part : word.tokenize(u'-')) {
        const QString piece = part.toString();
        const WordKey pieceKey = wordKey(piece);
        if (prefixes.contains(pieceKey)) {
            continue;
        }
        if (part.size() < 2 || (d.spellings(part) & englishWord) == 0 || (d.spellings(part) & englishProperName) != 0
            || m_lexicon.places.contains(pieceKey) || m_lexicon.given.contains(pieceKey) || saints.contains(pieceKey)) {
            return false;
        }
    }
    return true;
}

/// Whether a word no list holds is coined the way programs and services are named: two English words run together
/// ("Dealbook", "Salesnest", "Campfolio"), or one with a maker's ending ("Spendly", "Slotify", "Plannerio"). Towns
/// are run together from words too, but from the words of a landscape ("Bayswater", "Maidstone", "Portland") or
/// with an ending of their own ("Kingsbridge", "Ashford").
bool TextReading::coinedFromWords(const Word& w)
{
    // "BrightPath", "NovaTech": a capital inside marks a firm's name, which its own rules read.
    const QStringView word = w.lower.text;
    if (word.size() < 6 || word.size() > 16 || hasEnglishTownEnding(w)
        || std::any_of(w.text.begin() + 1, w.text.end(), [](QChar c) { return c.isUpper(); })
        || !std::all_of(word.begin(), word.end(), [](QChar c) { return c >= u'a' && c <= u'z'; })) {
        return false;
    }
    static const WordSet landscape = wordList(u"reading.landscapeWordsOfCoinedNames");
    static const WordSet heads = wordList(u"reading.wordsOpeningCoinedNames");
    static const std::array<QStringView, 3> makersEndings { u"ly", u"ify", u"io" };
    const WordDictionary& dictionary = WordDictionary::shipped();
    const auto english = [&dictionary](QStringView part) {
        return (dictionary.spellings(wordKey(part).hash) & englishWord) != 0;
    };
    bool coined = false;
    for (qsizetype cut = 3; cut + 2 <= word.size(); ++cut) {
        const QStringView head = word.first(cut);
        const QStringView tail = word.sliced(cut);
        // "Shoreditch" is "shored" and "itch" too: a landscape's word at any cut makes it a town's.
        if (landscape.contains(wordKey(tail))) {
            return false;
        }
        if (!english(head) || heads.contains(wordKey(head))) {
            continue;
        }
        coined = coined || std::find(makersEndings.begin(), makersEndings.end(), tail) != makersEndings.end()
            || (tail.size() >= 4 && english(tail));
    }
    return coined;
}

/// Whether no word of the run is a common word of any of the four languages: no word at all, or one the English
/// dictionaries hold only as a proper name ("Lyle", "Tammy"), which a town's or a firm's name may be too.
bool TextReading::noCommonWords(qsizetype from, qsizetype to) const
{
    constexpr quint8 common = englishWord | germanWord | frenchWord | spanishWord | germanNoun;
    return std::none_of(m_words.begin() + from, m_words.begin() + to, [this](const Word& w) {
        return (spellingsOf(w) & common) != 0 || std::any_of(w.text.begin(), w.text.end(), isApostrophe);
    });
}

/// Whether word `from` opens a line or follows a colon ("Ort und Datum: Kandern, 3. Mai").
bool TextReading::opensLine(qsizetype from) const
{
    if (from == 0) {
        return true;
    }
    const QStringView gap
        = QStringView(m_text).sliced(m_words[from - 1].writtenEnd, m_words[from].start - m_words[from - 1].writtenEnd);
    return indexOfChar(gap, u'\n') >= 0 || (indexOfChar(gap, u':') >= 0 && trim(gap) == u":");
}

/// Whether a letter's date follows word `k`: "Leisnig, den 3. März", "Vierzon, le 4 mai".
/// "Teamrunde, 12. Oktober:", "Retro, 3 mars :": whether the line ends in a colon right after the date that
/// follows word `k`, which heads the notes of a meeting below it; a letter's dateline closes no line so.
bool TextReading::headsWhatFollows(qsizetype k) const
{
    qsizetype end = indexOfChar(QStringView(m_text).sliced(m_words[k].writtenEnd), u'\n');
    end = end < 0 ? m_text.size() : m_words[k].writtenEnd + end;
    const QStringView rest = trim(QStringView(m_text).sliced(m_words[k].writtenEnd, end - m_words[k].writtenEnd));
    return rest.endsWith(u':') && rest.size() <= 24;
}

/// `pattern` matched at `offset` of the text. The regular expression library checks the UTF-16 of the whole
/// text from `offset` on before each match, which costs a stretch's length for a match that reads a few
/// characters: a text without surrogates cannot fail that check, so it is asked once instead.
QRegularExpressionMatch TextReading::matchAt(const QRegularExpression& pattern, qsizetype offset) const
{
    if (m_surrogates < 0) {
        m_surrogates = hasSurrogate(QStringView(m_text)) ? 1 : 0;
    }
    return pattern.match(m_text, offset, QRegularExpression::NormalMatch,
        m_surrogates == 0 ? QRegularExpression::DontCheckSubjectStringMatchOption : QRegularExpression::NoMatchOption);
}

/// Whether a French or Spanish definite article, or a preposition joined to one, stands right before word `k`.
bool TextReading::articleBeforeName(qsizetype k) const
{
    if ((m_language != french && m_language != spanish) || k < 1) {
        return false;
    }
    static const WordSet articles = wordList(u"reading.articlesBeforeNames");
    const Word& before = m_words[k - 1];
    if (before.capitalised && !before.sentenceStart) {
        return false;
    }
    return m_words[k].start - before.writtenEnd == 1 && articles.contains(key(before));
}

/// Whether word `k` opens a sentence or a clause: after punctuation or a conjunction that joins clauses.
bool TextReading::startsClause(qsizetype k) const
{
    static const WordSet clauses = wordList(u"reading.clauseOpeners");
    return m_words[k].sentenceStart
        || (k > 0
            && (closesClause(m_words[k - 1])
                || (!m_words[k - 1].capitalised && clauses.contains(key(m_words[k - 1])))));
}

/// Whether a word no dictionary holds is two English words written together ("Skyscanner", "Rootstock",
/// "Mailchimp"): the way products and firms are named, where people's names seldom split so.
bool TextReading::joinsTwoEnglishWords(const Word& w) const
{
    const QStringView word = lower(w);
    const WordDictionary& d = WordDictionary::shipped();
    const auto english = [&d](QStringView piece) {
        return (d.spellings(piece) & englishWord) != 0;
    };
    // "Standup", "Kickoff": the second word may be a particle of two letters.
    for (qsizetype cut = 3; cut + 2 <= word.size(); ++cut) {
        if (english(word.first(cut)) && english(word.sliced(cut))) {
            return true;
        }
    }
    return false;
}

/// Whether the line of word `k` writes the same word in lower case elsewhere, as a word of its own: an address's
/// or a site's letters ("events.kelso@…", "physiolane.ie") are lower case whatever they name. Asked last, of a
/// lone capitalised word every other sign has let through, so few words read their line.
bool TextReading::writtenLowerOnItsLine(qsizetype k) const
{
    const auto [start, end] = lineAround(m_words[k].start);
    const Word* it = m_words.begin() + wordAt(start);
    const WordKey& own = m_words[k].lower;
    const auto inAddress = [this](const Word& w) {
        const QChar before = w.start > 0 ? m_text[w.start - 1] : QChar();
        const QChar after = w.writtenEnd < m_text.size() ? m_text[w.writtenEnd] : QChar();
        return before == u'@' || before == u'.' || before == u'/' || after == u'@'
            || (after == u'.' && w.writtenEnd + 1 < m_text.size() && m_text[w.writtenEnd + 1].isLetter());
    };
    for (; it != m_words.end() && it->start < end; ++it) {
        if (!it->capitalised && it->lower.hash == own.hash && it->lower.text == own.text && !inAddress(*it)) {
            return true;
        }
    }
    return false;
}

/// Whether word `k` stands where someone's name may: outside any run of capitals, not after a name in the
/// possessive ("St Stephen's Day") nor after a capital and a joining word ("Food for Thought"); not in quotes or
/// after a menu's arrow, where a screen's or a button's label stands ("“Save” saves it", "Settings → Users").
bool TextReading::aloneInItsWords(qsizetype k) const
{
    if (k == 0) {
        return true;
    }
    const Word& before = m_words[k - 1];
    if (before.possessive || (before.capitalised && !startsClause(k - 1) && before.text.size() > 1)) {
        return false;
    }
    const QStringView gap = QStringView(m_text).sliced(before.writtenEnd, m_words[k].start - before.writtenEnd);
    if (std::any_of(gap.begin(), gap.end(), [](QChar c) {
            return c == u'→' || c == u'>' || c == u'/' || c == u'"' || c == u'“' || c == u'‘' || c == u'\''
                || c == u'«';
        })) {
        return false;
    }
    return !(k >= 2 && !before.capitalised && m_profile->connectors.contains(key(before)) && m_words[k - 2].capitalised
        && !m_words[k - 2].sentenceStart);
}

/// The start and the end of the line that holds position `at`.
std::pair<qsizetype, qsizetype> TextReading::lineAround(qsizetype at) const
{
    if (!m_lineBreaksFound) {
        for (qsizetype k = mayHoldMark(u'\n') ? indexOfChar(m_text, u'\n') : -1; k >= 0;
             k = indexOfChar(m_text, u'\n', k + 1)) {
            m_lineBreaks.push_back(k);
        }
        m_lineBreaksFound = true;
    }
    const auto next = std::lower_bound(m_lineBreaks.begin(), m_lineBreaks.end(), at);
    const qsizetype start = next == m_lineBreaks.begin() ? 0 : *(next - 1) + 1;
    return { start, next == m_lineBreaks.end() ? m_text.size() : *next };
}

/// The words of food and drink that follow a dish's or a maker's name ("hotpot", "cakes", "tarta").
const WordSet& TextReading::foods()
{
    static const WordSet set = wordList(u"lookAlikes.foods");
    return set;
}

/// The months, the days of the week and the feasts English names when something happens.
const WordSet& TextReading::monthsAndDays()
{
    static const WordSet set = wordList(u"lookAlikes.monthsAndDays");
    return set;
}

/// The days a calendar names, in the four languages, one word or several.
const WordSet& TextReading::holidays()
{
    static const WordSet set = [] {
        WordSet s = wordList(u"lookAlikes.holidays");
        for (const char16_t* phrase :
            { u"boxing day", u"new year", u"new year's", u"new year's eve", u"christmas eve", u"christmas day",
                u"black friday", u"cyber monday", u"good friday", u"easter monday", u"easter sunday", u"labour day",
                u"labor day", u"memorial day", u"independence day", u"st patrick's day", u"mardi gras", u"nouvel an",
                u"semana santa", u"año nuevo", u"día de reyes", u"tag der arbeit",
                // The other days a calendar of the four countries marks, bank holidays among them.
                u"bank holiday", u"bank holidays", u"may day", u"spring bank holiday", u"summer bank holiday",
                u"august bank holiday", u"early may bank holiday", u"remembrance day", u"remembrance sunday",
                u"mother's day", u"father's day", u"mothering sunday", u"valentine's day", u"bonfire night",
                u"burns night", u"shrove tuesday", u"pancake day", u"ash wednesday", u"palm sunday", u"holy saturday",
                u"whit monday", u"st andrew's day", u"st david's day", u"st george's day", u"reyes magos",
                u"jueves santo", u"viernes santo", u"lunes de pascua", u"fête nationale", u"fête du travail",
                u"lundi de pâques", u"vendredi saint", u"tag der deutschen einheit", u"rosenmontag", u"karfreitag",
                u"ostermontag", u"pfingstmontag", u"nikolaustag", u"todos los santos", u"día de todos los santos",
                u"all saints", u"all saints' day", u"armistice day", u"fête de la musique", u"día de la hispanidad" }) {
            s.insert(QString::fromUtf16(phrase));
        }
        // The national and regional days of the countries that write the four languages: "Santiago Apóstol",
        // "Eid al-Adha", "Día de la Independencia".
        s.unite(readList(u"holidays.txt"_qs));
        return s;
    }();
    return set;
}

/// "Saludos, Recursos Humanos", "Best regards, Customer Service": a letter signed by a team.
bool TextReading::namesATeam(qsizetype from, qsizetype to) const
{
    static const WordSet teams = wordList(u"lookAlikes.teams");
    return std::any_of(m_words.begin() + from, m_words.begin() + to,
        [this](const Word& w) { return teams.contains(key(w)) || departments().contains(key(w)); });
}

/// `isOrganizationHead` of a word's lower case, remembered on the word.
bool TextReading::readHeadWord(const Word& w) const
{
    // The letters a sports club's name opens with, as written ("TSV Eintracht Wolfhagen", "CD Atlético
    // Quintanar", "US Morteau Rugby"): in lower case most are words.
    static const WordSet clubs = wordList(u"organisations.germanClubAbbreviations");
    // Their lower case is asked first: a word's lower case comes with its hash, where the word as written would be
    // hashed anew for every word read. Letters as written are one of these in lower case.
    static const WordSet lowerClubs = [] {
        WordSet set;
        for (const QString& club : clubs) {
            set.insert(club.toLower());
        }
        return set;
    }();
    // French and Spanish put the club before its name ("Club Balonmano Guadalajara"), as English puts it
    // after ("Holloway Tennis Club").
    const bool clubFirst = (m_language == french || m_language == spanish) && (w.text == u"Club" || w.text == u"Bar");
    // The trades Spanish opens a shop's name with, before its word or its owner ("Imprenta Tinta Roja",
    // "Cerámica Triana", "Quesos Pastor").
    static const WordSet spanishTrades = wordList(u"organisations.spanishTrades");
    const bool tradeFirst = m_language == spanish && spanishTrades.contains(key(w));
    w.organizationHead = isOrganizationHead(key(w), !m_profile->capitalsMarkNames)
            || (lowerClubs.contains(key(w)) && clubs.contains(w.text)) || clubFirst || tradeFirst
        ? 1
        : 0;
    return w.organizationHead == 1;
}

/// The departments a firm is split into, which office text names like people ("ask Legal", "cc Finance").
const WordSet& TextReading::departments()
{
    static const WordSet set = wordList(u"organisations.departments");
    return set;
}

/// Whether the word of `name` from `wordStart`, whose capital is at `capital`, is an Irish surname after its
/// particle with the "h" or the "n" put before its vowel ("Ó hAodha", "Uí nDónaill").
bool TextReading::irishPrefix(QStringView name, qsizetype wordStart, qsizetype capital)
{
    if (capital - wordStart != 1 || (name[wordStart] != u'h' && name[wordStart] != u'n') || wordStart < 2
        || name[wordStart - 1] != u' ') {
        return false;
    }
    const QStringView before = name.first(wordStart - 1);
    return std::any_of(irishParticles().begin(), irishParticles().end(), [&](const QString& particle) {
        return before.endsWith(particle)
            && (before.size() == particle.size() || before[before.size() - particle.size() - 1] == u' ');
    });
}

bool TextReading::readTitle(const Word& w) const
{
    // The abbreviated titles of the four languages, and the written-out ones no other language uses as a word
    // ("Frau", "Señora"), are titles whatever the language the text is taken for: a short letter is often read as
    // another language ("Sr. Radulescu, le comunicamos…"), and an English mail writes "Frau Brand". Family words stand
    // before a relative's given name as a title does ("Mamie Jeanine", "Tante Hedwig", "Auntie Grace").
    w.title = m_profile->titles.contains(key(w)) || titlesOfAnyLanguage().contains(key(w)) ? 1 : 0;
    return w.title == 1;
}

/// Whether word `k`, a word for a relative that stands as a title does ("Nana", "Tante"), follows a title and so
/// is a given name: "Mr Nana Asamoah", "Frau Tante" is no one's way of writing.
bool TextReading::relativeWordAsName(qsizetype k) const
{
    static const WordSet relatives = wordList(u"persons.familyWordsAsNames");
    return k >= 1 && relatives.contains(key(m_words[k])) && !relatives.contains(key(m_words[k - 1]))
        && isTitle(m_words[k - 1]) && m_words[k].start - m_words[k - 1].writtenEnd == 1;
}

/// Whether `phrase(from, to)` is in `set`.
bool TextReading::listed(const WordSet& set, qsizetype from, qsizetype to) const
{
    // An empty run joins to "", which no list holds.
    if (to <= from) {
        return false;
    }
    return set.contains(phrase(from, to));
}

/// Whether a letter's sign-off of several words and its comma stand right before word `k`: "Bien à vous,", "Un
/// saludo,", "Take care,", "Bis bald,".
bool TextReading::afterSignOff(qsizetype k) const
{
    // A letter is signed off in its writer's language whatever a short text is taken for.
    static const WordSet signOffs = wordList(u"persons.signOffs");
    if (k >= 1 && commaBefore(k) && signOffs.contains(key(m_words[k - 1]))) {
        return true;
    }
    if (k < 2 || !commaBefore(k)) {
        return false;
    }
    const QStringView last = lower(m_words[k - 1]);
    const QStringView before = lower(m_words[k - 2]);
    // "Happy birthday, Covadonga!", "Feliz cumpleaños, Íñigo": wishes a name follows.
    static const WordSet birthdays = wordList(u"persons.birthdaysSignedOff");
    static const WordSet wishing = wordList(u"persons.wishesSignedOff");
    if (birthdays.contains(key(m_words[k - 1])) && wishing.contains(key(m_words[k - 2]))) {
        return true;
    }
    // "Thanks a million, Bláthnaid", "Thank you so much, Efua", "Thanks again, Ros": thanks made stronger.
    static const WordSet thanks = wordList(u"persons.thanks");
    static const WordSet stronger = wordList(u"persons.strongerThanks");
    if (stronger.contains(key(m_words[k - 1])) && !departments().contains(key(m_words[k]))
        && (thanks.contains(key(m_words[k - 2])) || (k >= 3 && thanks.contains(key(m_words[k - 3])))
            || (k >= 4 && thanks.contains(key(m_words[k - 4])) && lower(m_words[k - 3]) == u"you"))) {
        return true;
    }
    // "Thank you, Eithne Rudd": the thanks of a letter's last line, written out in full.
    if (last == u"you" && before == u"thank" && !departments().contains(key(m_words[k]))) {
        return true;
    }
    return (last == u"vous" && before == u"à" && k >= 3 && lower(m_words[k - 3]) == u"bien")
        || (last == u"bientôt" && before == u"à") || ((last == u"saludo" || last == u"abrazo") && before == u"un")
        || (last == u"care" && before == u"take") || (last == u"bald" && before == u"bis");
}

/// "al-Hashimi", "el-Sayed", "ud-Din": a surname written with the Arabic article in lower case and its hyphen,
/// which goes on the name before it as a particle does.
bool TextReading::arabicArticleSurname(const Word& w)
{
    static const std::array<QStringView, 12> articles
        = { u"al-", u"el-", u"ul-", u"ud-", u"ad-", u"ar-", u"as-", u"ash-", u"at-", u"az-", u"an-", u"adh-" };
    // Every run's next word is asked this: the article's first letter turns nearly all of them away at once.
    if (w.text.size() < 5 || (w.text[0] != u'a' && w.text[0] != u'e' && w.text[0] != u'u')) {
        return false;
    }
    return std::any_of(articles.begin(), articles.end(), [&w](QStringView article) {
        return w.text.size() > article.size() + 2 && w.text.startsWith(article) && w.text[article.size()].isUpper()
            && w.text[article.size() + 1].isLower();
    });
}

/// Whether one of `words` stands on the line of word `k`, within a few clauses of it.
bool TextReading::saidNearOnItsLine(qsizetype k, const WordSet& words) const
{
    const auto sameLine = [this](qsizetype a, qsizetype b) {
        return indexOfChar(
                   QStringView(m_text).sliced(m_words[a].writtenEnd, m_words[b].start - m_words[a].writtenEnd), u'\n')
            < 0;
    };
    for (qsizetype r = k - 1; r >= 0 && k - r <= 24 && sameLine(r, r + 1); --r) {
        if (words.contains(key(m_words[r]))) {
            return true;
        }
    }
    for (qsizetype r = k + 1; r < m_words.size() && r - k <= 24 && sameLine(r - 1, r); ++r) {
        if (words.contains(key(m_words[r]))) {
            return true;
        }
    }
    return false;
}

/// The word after word `k` is one of the verbs that people do, with only a blank between.
/// Whether the words after the lone name at word `k` say a person acts: a verb only people do, a verb of
/// being with where someone is or what they are doing ("is in Leeds", "ist heute im Büro", "is covering"), or
/// the team someone is from ("from accounts"). A name that is also a word needs the team: "Ivy covers the wall"
/// and "Grace is needed" are words.
/// What people do at work that nothing else does: ask, want, draft, check, take something on.
const WordSet& TextReading::peoplesActs()
{
    static const WordSet set = wordList(u"persons.peoplesActs");
    return set;
}

/// The endings English towns' names have ("Kettering", "Grimsby", "Bury", "Ludlow"), which programs' names
/// seldom have.
bool TextReading::hasEnglishTownEnding(const Word& w)
{
    // Asked of most runs in every language: the endings by their last letters, not one after another.
    static const Endings endings { u"ton"_qs, u"ham"_qs, u"by"_qs, u"ford"_qs, u"field"_qs, u"bury"_qs, u"ley"_qs,
        u"worth"_qs, u"wick"_qs, u"caster"_qs, u"chester"_qs, u"mouth"_qs, u"borough"_qs, u"stead"_qs, u"well"_qs,
        u"ing"_qs, u"pool"_qs, u"port"_qs, u"minster"_qs, u"bridge"_qs, u"dale"_qs, u"combe"_qs, u"thorpe"_qs,
        u"don"_qs, u"burgh"_qs, u"shire"_qs, u"sey"_qs, u"mere"_qs, u"low"_qs, u"gate"_qs, u"hurst"_qs, u"stow"_qs,
        u"town"_qs };
    return endings.any(w.lower.text);
}

/// `organizationSuffixes` of a word as written, remembered on the word.
bool TextReading::readSuffix(const Word& w) const
{
    // Trades and services that close firms' names ("Pitcairn Packaging", "Fairlight Dental Practice"), which
    // German borrows as nouns ("die Kosten für Catering").
    static const WordSet trades = wordList(u"reading.tradesClosingFirms");
    // The legal forms' lower case is asked first: a word's lower case comes with its hash, where the word as
    // written is hashed anew, and a legal form as written is one of these in lower case.
    static const WordSet lowerForms = [] {
        WordSet set;
        for (const QString& form : organizationSuffixes()) {
            set.insert(form.toLower());
        }
        return set;
    }();
    w.suffix = (lowerForms.contains(key(w)) && organizationSuffixes().contains(w.text))
            || (m_profile->capitalsMarkNames && trades.contains(w.text))
        ? 1
        : 0;
    return w.suffix == 1;
}

/// Whether a Spanish word is a plural, a participle or a gerund of a word the dictionary lists ("recursos",
/// "recibido", "trabajando"): the Spanish list holds each word once, in its plain form.
bool TextReading::spanishForm(QStringView word)
{
    const WordDictionary& d = WordDictionary::shipped();
    QString stem;
    const auto listed = [&d, &stem](QStringView w, QStringView ending = {}) {
        stem = w.toString() + ending;
        return (d.spellings(QStringView(stem)) & spanishWord) != 0;
    };
    if (word.size() < 4) {
        return false;
    }
    if (word.endsWith(u's') && (listed(word.chopped(1)) || (word.endsWith(u"es") && listed(word.chopped(2))))) {
        return true;
    }
    // "¿Pedimos vino?", "Compramos pan": what we do, the infinitive's stem with its ending, no dictionary lists.
    static const std::array<std::pair<QStringView, QStringView>, 3> ours = { {
        { u"amos", u"ar" },
        { u"emos", u"er" },
        { u"imos", u"ir" },
    } };
    if (std::any_of(ours.begin(), ours.end(), [&](const auto& form) {
            return word.size() > form.first.size() + 1 && word.endsWith(form.first)
                && listed(word.chopped(form.first.size()), form.second);
        })) {
        return true;
    }
    const QStringView w = word.endsWith(u's') ? word.chopped(1) : word;
    static const std::array<std::pair<QStringView, QStringView>, 9> forms = { {
        { u"ado", u"ar" },
        { u"ada", u"ar" },
        { u"ando", u"ar" },
        { u"ido", u"er" },
        { u"ido", u"ir" },
        { u"ida", u"er" },
        { u"ida", u"ir" },
        { u"iendo", u"er" },
        { u"iendo", u"ir" },
    } };
    return std::any_of(forms.begin(), forms.end(), [&](const auto& form) {
        return w.size() > form.first.size() + 1 && w.endsWith(form.first)
            && listed(w.chopped(form.first.size()), form.second);
    });
}

const WordSet& TextReading::addressNouns()
{
    static const WordSet set = wordList(u"addresses.addressNouns");
    return set;
}

/// "UserService", "MarkdownRenderer", "NullPointerException": a word made of several capitalised words, the
/// last of them what code is made of, or of three and more. Firms are named that way too ("BlackRock",
/// "BrightPath"), and so are surnames ("McDonald", "DeLuca") and given names ("MaryBeth").
bool TextReading::isCodeIdentifier(const Word& w) const
{
    static const WordSet parts = wordList(u"lookAlikes.partsOfCodeNames");
    static const WordSet openings = wordList(u"lookAlikes.surnamePrefixes");
    qsizetype humps = 0;
    qsizetype first = -1;
    qsizetype last = -1;
    for (qsizetype k = 1; k < w.text.size(); ++k) {
        if (w.text[k].isUpper() && w.text[k - 1].isLower()) {
            ++humps;
            first = first < 0 ? k : first;
            last = k;
        }
    }
    if (humps == 0) {
        return false;
    }
    const QStringView opening = lower(w).left(first);
    if (m_lexicon.given.contains(opening) || openings.contains(opening)) {
        return false;
    }
    return humps >= 2 || parts.contains(lower(w).sliced(last));
}

/// "Grace Period Policy", "Next Steps and Open Questions": a line whose every word has its capital, but for
/// short joining words and what stands in brackets, is a heading, where the capitals mark no names. A
/// person there needs a surname the lists know or a word that brings someone in ("Call With Mark"). Greetings
/// and sign-offs ("Hi Tom,", "Best, Anna") have their comma, sentences their full stop.
bool TextReading::inHeading(qsizetype from, qsizetype to) const
{
    if (!m_profile->capitalsMarkNames) {
        return false;
    }
    // A heading is short: the walk along its words stops at a dozen, so long text without line breaks costs
    // nothing more.
    constexpr qsizetype longest = 12;
    const auto gapBefore = [this](qsizetype k) {
        const qsizetype start = k > 0 ? m_words[k - 1].writtenEnd : 0;
        return QStringView(m_text).sliced(start, m_words[k].start - start);
    };
    const auto breaksLine = [](QStringView gap) {
        return gap.contains(u'\n');
    };
    const auto endsSentence = [](QStringView gap) {
        return std::any_of(
            gap.begin(), gap.end(), [](QChar c) { return c == u',' || c == u'.' || c == u'!' || c == u'?'; });
    };
    // A heading's lower-case words only join its capitalised ones; "Yevgenia left a note:" has a verb, and is a
    // sentence whose colon brings in what the note says.
    static const WordSet joiners = wordList(u"lookAlikes.smallWordsOfHeadings");
    const auto shortOrCapital = [this](qsizetype k) {
        const Word& w = m_words[k];
        return w.capitalised || (w.text.size() <= 4 && joiners.contains(key(w)))
            || (w.start > 0 && m_text[w.start - 1] == u'(');
    };
    qsizetype begin = from;
    while (begin > 0 && !breaksLine(gapBefore(begin))) {
        if (endsSentence(gapBefore(begin)) || !shortOrCapital(begin - 1) || to - begin >= longest) {
            return false;
        }
        --begin;
    }
    qsizetype end = to;
    for (;; ++end) {
        const qsizetype gapStart = m_words[end - 1].writtenEnd;
        const qsizetype gapEnd = end < m_words.size() ? m_words[end].start : m_text.size();
        const QStringView gap = QStringView(m_text).sliced(gapStart, gapEnd - gapStart);
        // "Summer Party Planning: Budget, Venue": a heading may end at a colon, with its list after.
        const qsizetype colon = gap.indexOf(u':');
        const qsizetype lineBreak = colon >= 0 ? colon : gap.indexOf(u'\n');
        if (endsSentence(lineBreak < 0 ? gap : gap.left(lineBreak))) {
            return false;
        }
        if (lineBreak >= 0 || end == m_words.size()) {
            break;
        }
        if (!shortOrCapital(end) || end - begin >= longest) {
            return false;
        }
    }
    if (end - begin < 3) {
        return false;
    }
    // A surname's particle ("Rhys ap Gwyn", "Liesbeth van der Berg") stands in no heading.
    for (qsizetype k = from; k < to; ++k) {
        if (m_lexicon.family.contains(key(m_words[k])) || m_words[k].initial
            || (!m_words[k].capitalised && TextReading::surnameParticleWords().contains(key(m_words[k])))) {
            return false;
        }
    }
    // "Next Steps and Open Questions": a conjunction joins headings' words as well as people.
    static const WordSet conjunctions = wordList(u"lookAlikes.andOrOfHeadings");
    return from == begin || !m_profile->personCues.contains(key(m_words[from - 1]))
        || conjunctions.contains(key(m_words[from - 1]));
}

bool TextReading::nextIsNumber(qsizetype k) const
{
    qsizetype after = m_words[k].writtenEnd;
    while (after < m_text.size() && m_text[after] == u' ') {
        ++after;
    }
    return after < m_text.size() && m_text[after].isDigit();
}

bool TextReading::fromATeam(qsizetype k) const
{
    return k + 2 < m_words.size() && !m_words[k + 1].capitalised
        && TextReading::fromWords().contains(key(m_words[k + 1]))
        && m_words[k + 2].start - m_words[k + 1].writtenEnd == 1
        && TextReading::departments().contains(key(m_words[k + 2]));
}

/// The first word of the list of single capitalised words that word `k` belongs to ("Sage" for "Ivory" in
/// "in Sage, Olive and Ivory"); `k` when it stands alone.
qsizetype TextReading::listHead(qsizetype k) const
{
    static const WordSet conjunctions = wordList(u"lookAlikes.andOrOfListHeads");
    for (int members = 0; members < 6 && k >= 2; ++members) {
        const qsizetype before = conjunctions.contains(key(m_words[k - 1])) ? k - 2 : k - 1;
        const QStringView gap = trim(QStringView(m_text).sliced(
            m_words[before].writtenEnd, m_words[before + 1].start - m_words[before].writtenEnd));
        const bool listed = before == k - 2 ? gap.isEmpty() || gap == u"," : gap == u",";
        // A member is one word: "in New Sage" is no list.
        if (!listed || !m_words[before].capitalised || m_words[before].possessive || before == 0
            || (m_words[before - 1].capitalised
                && joinable(m_text, m_words[before - 1].writtenEnd, m_words[before].start))) {
            break;
        }
        k = before;
    }
    return k;
}

} // namespace corvane::detector
