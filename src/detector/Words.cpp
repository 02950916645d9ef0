#include "detector/Words.h"

#include <algorithm>

namespace corvane::detector {

const std::array<char16_t, 0x180>& plainLetterOf()
{
    static const std::array<char16_t, 0x180> table = [] {
        std::array<char16_t, 0x180> t {};
        for (std::size_t u = 0xC0; u < t.size(); ++u) {
            const QChar c { char16_t(u) };
            if (c.decompositionTag() == QChar::Canonical) {
                const QString parts = c.decomposition();
                if (!parts.isEmpty() && parts[0].unicode() < 0x80) {
                    t[u] = parts[0].unicode();
                }
            }
        }
        t[0xF8] = u'o';
        t[0x111] = u'd';
        t[0x142] = u'l';
        return t;
    }();
    return table;
}

const std::array<quint8, 256>& latin1Classes()
{
    static const std::array<quint8, 256> table = [] {
        std::array<quint8, 256> t {};
        for (std::size_t u = 0; u < t.size(); ++u) {
            t[u] = classify(QChar(char16_t(u)));
        }
        return t;
    }();
    return table;
}

Split words(const QString& text, const Profile& profile, Split&& reuse)
{
    Split split = std::move(reuse);
    split.words.clear();
    split.odd.clear();
    split.marks.clear();
    const qsizetype size = text.size();
    split.lower.resize(size);
    QChar* const lowered = split.lower.data();
    // The Latin-1 letters that fill most texts are lowered here at once, the others word by word below: the general
    // case mapping costs more than the rest of splitting a text into words.
    {
        const char16_t* from = reinterpret_cast<const char16_t*>(text.constData());
        char16_t* to = reinterpret_cast<char16_t*>(lowered);
        static const std::array<char16_t, 256> latin1Lower = [] {
            std::array<char16_t, 256> t {};
            for (std::size_t u = 0; u < t.size(); ++u) {
                const bool capital = (u >= u'A' && u <= u'Z') || (u >= 0xC0 && u <= 0xDE && u != 0xD7);
                t[u] = char16_t(capital ? u + 0x20 : u);
            }
            return t;
        }();
        const char16_t* table = latin1Lower.data();
        // Four ASCII units at a time, each lane's capital told by two sums whose top bits say whether the unit
        // lies at or above "A" and above "Z"; a group with any other unit goes through the table.
        constexpr quint64 lanes = 0x0001000100010001ull;
        qsizetype k = 0;
        for (; k + 4 <= size; k += 4) {
            quint64 v;
            std::memcpy(&v, from + k, sizeof v);
            if (v & (0xFF80 * lanes)) {
                for (qsizetype u = k; u < k + 4; ++u) {
                    to[u] = from[u] < 0x100 ? table[from[u]] : from[u];
                }
                continue;
            }
            const quint64 capital = (v + (0x80 - u'A') * lanes) & ~(v + (0x80 - u'Z' - 1) * lanes) & (0x80 * lanes);
            v |= capital >> 2;
            std::memcpy(to + k, &v, sizeof v);
        }
        for (; k < size; ++k) {
            const char16_t u = from[k];
            to[k] = u < 0x100 ? table[u] : u;
        }
    }
    const std::array<quint8, 256>& latin1 = latin1Classes();
    const auto classOf = [&latin1](QChar c) {
        return c.unicode() < 0x100 ? latin1[c.unicode()] : classify(c);
    };
    // `word.toLower()` at the word's own place in the copy.
    const auto lowerCase = [&text, &split, lowered](qsizetype from, qsizetype to, bool beyondLatin1) {
        for (qsizetype k = from; beyondLatin1 && k < to; ++k) {
            if (text[k].unicode() >= 0x100) {
                const QString whole = text.mid(from, to - from).toLower();
                if (whole.size() != to - from) {
                    split.odd.append(whole);
                    return QStringView(split.odd.constLast());
                }
                std::copy(whole.cbegin(), whole.cend(), lowered + from);
                break;
            }
        }
        return QStringView(lowered + from, to - from);
    };
    // The lower case of a word with the full stop at `dot` after it.
    const auto withDot = [&split, lowered](QStringView lower, qsizetype dot) {
        if (lower.data() + lower.size() == lowered + dot) {
            return QStringView(lower.data(), lower.size() + 1);
        }
        split.odd.append(lower.toString() + u'.');
        return QStringView(split.odd.constLast());
    };
    // A capitalised accented word's plain spelling, offered to the lists of names (see `NameSet`) unless either
    // spelling is a common word, whose folding would make a name of it ("Rosé", "Ángel" beside "angel").
    bool foldedSized = false;
    const auto offerPlainSpelling = [&](WordKey& lower) {
        const qsizetype at = lower.text.data() - lowered;
        if (at < 0 || at + lower.text.size() > size) {
            return;
        }
        const std::array<char16_t, 0x180>& plain = plainLetterOf();
        const char16_t* from = lower.text.utf16();
        const qsizetype n = lower.text.size();
        qsizetype k = 0;
        while (k < n && (from[k] >= plain.size() || plain[from[k]] == 0)) {
            ++k;
        }
        if (k == n) {
            return;
        }
        if (!foldedSized) {
            split.folded.resize(size);
            foldedSized = true;
        }
        char16_t* to = reinterpret_cast<char16_t*>(split.folded.data()) + at;
        for (qsizetype u = 0; u < n; ++u) {
            const char16_t c = from[u];
            to[u] = c < plain.size() && plain[c] != 0 ? plain[c] : c;
        }
        const QStringView folded(to, n);
        // The dictionaries hold names too ("Jose" as an English proper name), which are no common words.
        constexpr quint8 commonWord = englishWord | germanWord | frenchWord | spanishWord | germanNoun;
        const WordDictionary& dictionary = WordDictionary::shipped();
        // A word any list holds as written is read by that list alone: "Joaquín", a common given name, would else
        // be a rare one too as the list of rarer names spells it "joaquin".
        const Lexicon& l = lexicon();
        const auto listed = [&lower](const WordSet& set) {
            return set.WordSet::contains(lower);
        };
        if ((dictionary.spellings(lower.hash) & commonWord) == 0 && (dictionary.spellings(folded) & commonWord) == 0
            && !listed(l.given) && !listed(l.family) && !listed(l.places) && !listed(l.worldPlaces)
            && !listed(l.organizations)) {
            lower.folded = folded.data();
        }
    };
    WordList& out = split.words;
    out.reserve(text.size() / 4 + 1);
    bool sentenceStart = true;
    qsizetype i = 0;
    while (i < size) {
        const QChar c = text[i];
        const quint8 first = classOf(c);
        if (!(first & wordCharacter) || (c.unicode() >= 0x80 && (first & nonSpacingMark))) {
            split.marks.add(c.unicode());
            if (c == u'.' || c == u'!' || c == u'?' || c == u'\n' || c == u':' || c == u';' || c == u'"' || c == u'('
                || c == u'¡' || c == u'¿') {
                sentenceStart = true;
            }
            ++i;
            continue;
        }
        qsizetype j = i + 1;
        // The classes of the word's characters or'ed together.
        quint8 classes = first;
        // Every character of the word or'ed together: whether any lies beyond Latin-1, which only the general case
        // mapping lowers.
        char16_t letters = c.unicode();
        // The first apostrophe inside the word: no other rule puts one there.
        qsizetype innerApostrophe = -1;
        // Inner apostrophes and hyphens stay in the word ("O'Brien", "Saint-Louis").
        while (j < size) {
            // Latin-1 letters and digits, most of any word, in a loop of their own whose state stays in registers.
            {
                quint8 runClasses = 0;
                char16_t runLetters = 0;
                for (char16_t u; j < size && (u = text[j].unicode()) < 0x100 && (latin1[u] & wordCharacter); ++j) {
                    runClasses |= latin1[u];
                    runLetters |= u;
                }
                classes |= runClasses;
                letters |= runLetters;
            }
            if (j >= size) {
                break;
            }
            const QChar d = text[j];
            const quint8 inner = classOf(d);
            if (inner & wordCharacter) {
                classes |= inner;
                letters |= d.unicode();
                ++j;
            } else if ((isApostrophe(d) || d == u'-') && j + 1 < size && (classOf(text[j + 1]) & letter)) {
                if (innerApostrophe < 0 && isApostrophe(d)) {
                    innerApostrophe = j;
                }
                letters |= d.unicode() | text[j + 1].unicode();
                j += 2;
            } else {
                break;
            }
        }
        // Abbreviations made of letters and full stops are one word ("S.A.", "S.L.", "e.V.").
        while (j + 1 < size && text[j] == u'.' && (classOf(text[j + 1]) & letter)
            && (j + 2 == size || text[j + 2] == u'.' || !(classOf(text[j + 2]) & letter))) {
            letters |= text[j + 1].unicode();
            j += 2;
        }
        const bool beyondLatin1 = letters >= 0x100;
        const bool hasDigit = classes & digit;
        // An elided article or preposition is a word of its own ("l'Université", "d'Annecy").
        if (const qsizetype apostrophe
            = innerApostrophe >= 0 && innerApostrophe < std::min(j, i + 3) ? innerApostrophe : -1;
            apostrophe > 0 && apostrophe + 1 < j && text[apostrophe + 1].isLetter()
            && QStringList({ u"l"_qs, u"d"_qs, u"qu"_qs }).contains(text.mid(i, apostrophe - i).toLower())) {
            Word& elided = out.add();
            elided.start = i;
            elided.end = apostrophe;
            elided.writtenEnd = apostrophe;
            elided.text = QStringView(text).sliced(i, apostrophe - i);
            elided.lower = wordKey(lowerCase(i, apostrophe, beyondLatin1));
            elided.sentenceStart = sentenceStart;
            sentenceStart = false;
            i = apostrophe + 1;
            continue;
        }
        Word& w = out.add();
        w.start = i;
        w.end = j;
        w.writtenEnd = j;
        w.text = QStringView(text).sliced(i, j - i);
        w.sentenceStart = sentenceStart;
        // Most words are plain lower-case ones, which no rule asks about beyond their lower case.
        const bool plain
            = !(first & upper) && (j == size || text[j] != u'.') && !(j - i > 2 && isApostrophe(text[j - 2]));
        if (plain) {
            w.lower = wordKey(lowerCase(i, j, beyondLatin1));
            sentenceStart = false;
            i = j;
            continue;
        }
        // Codes such as "GB87" or "A1" are no names, whatever their capitals.
        w.capitalised = (first & upper) && !hasDigit;
        QStringView lower = lowerCase(i, j, beyondLatin1);
        w.lower = wordKey(lower);
        bool dotIsPartOfWord = false;
        if (j < text.size() && text[j] == u'.') {
            const bool abbreviation = indexOfChar(w.text, u'.') >= 0;
            const bool initial = w.text.size() == 1 && c.isUpper();
            bool known = false;
            std::optional<WordKey> dotted;
            if (mayBeAbbreviation(w.lower)) {
                dotted = wordKey(withDot(lower, j));
                known = profile.titles.contains(*dotted) || titlesOfAnyLanguage().contains(*dotted)
                    || organizationSuffixes().contains(QStringView(text).sliced(i, j + 1 - i))
                    || organizationHeads().contains(*dotted) || isPlaceAbbreviation(*dotted);
            }
            if (abbreviation || initial || known) {
                if (!dotted) {
                    dotted = wordKey(withDot(lower, j));
                }
                dotIsPartOfWord = true;
                w.initial = initial && !profile.titles.contains(*dotted);
                ++j;
                w.text = QStringView(text).sliced(i, j - i);
                lower = dotted->text;
                w.lower = *dotted;
                w.end = j;
            }
        }
        const qsizetype len = w.text.size();
        if (len > 2 && isApostrophe(w.text[len - 2]) && (w.text[len - 1] == u's' || w.text[len - 1] == u'S')) {
            w.possessive = true;
            w.end -= 2;
            w.text.chop(2);
            w.lower = wordKey(lower.chopped(2));
        } else if (len > 2 && w.capitalised && w.text[len - 1] == u's' && j + 2 < size && isApostrophe(text[j])
            && text[j + 1] == u' ' && text[j + 2].isUpper()) {
            // "the Masons' Arms", "Jones' Bakery": the plural's possessive, or that of a name ending in "s", writes
            // the apostrophe alone, and joins the next name as "'s" does.
            w.possessive = true;
            ++j;
        }
        w.writtenEnd = j;
        if (w.capitalised && (letters & 0xFF80) != 0) {
            offerPlainSpelling(w.lower);
        }
        const bool sentenceEnds = dotIsPartOfWord && !w.initial && !profile.titles.contains(w.lower)
            && !titlesOfAnyLanguage().contains(w.lower) && !organizationSuffixes().contains(w.text)
            && !organizationHeads().contains(w.lower) && !isPlaceAbbreviation(w.lower);
        // The full stop of a title or an initial ends no sentence; that of "Ltd." may, which a
        // capitalised word after it shows anyway.
        sentenceStart = false;
        if (sentenceEnds) {
            sentenceStart = true;
        }
        i = j;
    }
    return split;
}

bool hasSurrogate(QStringView text)
{
    const char16_t* p = text.utf16();
    const qsizetype n = text.size();
    constexpr quint64 lanes = 0x0001000100010001ull;
    qsizetype k = 0;
    for (; k + 4 <= n; k += 4) {
        quint64 v;
        std::memcpy(&v, p + k, sizeof v);
        // A lane is zero where its unit lies in D800..DFFF.
        const quint64 x = (v & (0xF800 * lanes)) ^ (0xD800 * lanes);
        if ((x - lanes) & ~x & (0x8000 * lanes)) {
            return true;
        }
    }
    for (; k < n; ++k) {
        if ((p[k] & 0xF800) == 0xD800) {
            return true;
        }
    }
    return false;
}

bool joinable(const QString& text, qsizetype from, qsizetype to)
{
    if (to - from < 1 || to - from > 3) {
        return false;
    }
    bool blank = false;
    bool other = false;
    for (qsizetype k = from; k < to; ++k) {
        if (text[k] == u' ') {
            blank = true;
        } else if (text[k] != u'&' && text[k] != u'-') {
            return false;
        } else {
            other = true;
        }
    }
    // "Mrs Ezeagwu   Head teacher: …": three blanks set a form's fields apart, where two are a slip ("Bad  Wildungen").
    return (blank && (other || to - from <= 2)) || to - from == 1;
}

bool mayCountItems(const Split& split, QStringView text)
{
    if (split.marks.mayHold(u'\u00d7') && text.indexOf(QChar(u'\u00d7')) >= 0) {
        return true;
    }
    return std::any_of(split.words.begin(), split.words.end(), [text](const Word& w) {
        return w.text.size() == 1 && (w.text[0] == u'x' || w.text[0] == u'X') && w.start > 0
            && text[w.start - 1] == u' ' && w.end < text.size() && text[w.end] == u' ';
    });
}

} // namespace corvane::detector
