#include "detector/NameFormReadings.h"

#include "detector/Finding.h"
#include "detector/Lexicon.h"
#include "detector/OrdinaryWordReadings.h"
#include "detector/PersonRoleCues.h"
#include "detector/Words.h"
#include "platform/WordDictionary.h"

#include <QSet>
#include <QVarLengthArray>

#include <algorithm>

namespace corvane::detector {

namespace {

/// The titles, case-folded, read once from the list built into the program.
const QSet<QString>& titles()
{
    static const QSet<QString> read = [] {
        QSet<QString> found;
        for (const QString& line : titlesBeforeNames()) {
            found.insert(line.toCaseFolded());
        }
        return found;
    }();
    return read;
}

/// A word a name is known by: a capital and at least one more letter ("Rose", "Jean-Luc", "O'Neil"), not an initial
/// ("R.") and not a particle ("van", "de").
bool isNameWord(QStringView word)
{
    if (word.endsWith(u'.')) {
        word.chop(1);
    }
    if (word.size() < 2 || !word.front().isUpper()) {
        return false;
    }
    qsizetype letters = 0;
    for (const QChar c : word) {
        letters += c.isLetter() ? 1 : 0;
    }
    return letters >= 2 && !word.contains(u'.');
}

/// A lower-case word inside a name: "van", "de la", "von".
bool isParticle(QStringView word)
{
    return !word.isEmpty() && word.front().isLower()
        && std::all_of(word.begin(), word.end(), [](QChar c) { return c.isLetter(); });
}

/// Whether the surname starts with the particles at `at`: the first of them, right after a name word ("van der Berg"
/// of "Jan van der Berg", never "der Berg").
bool startsSurname(const QStringList& words, qsizetype at)
{
    return at > 0 && isParticle(words[at]) && isNameWord(words[at - 1]);
}

/// A given name by its initial, each part of a hyphenated one by its own ("J.-B." of "Jean-Baptiste").
QString initialsOf(const QString& word)
{
    QStringList parts;
    for (const QString& part : word.split(u'-', Qt::SkipEmptyParts)) {
        parts << part.left(1) + u'.';
    }
    return parts.join(u'-');
}

QString joined(const QStringList& words, qsizetype from, qsizetype to)
{
    return words.mid(from, to - from + 1).join(u' ');
}

/// `form` as people write it without its accents: in plain letters, and with a German umlaut as two letters; none
/// where it has no accent.
QStringList withoutAccents(const QString& form)
{
    const std::array<char16_t, 0x180>& plainLetter = plainLetterOf();
    QString plain = form;
    QString spelled;
    for (qsizetype k = 0; k < form.size(); ++k) {
        const char16_t u = form[k].unicode();
        if (u >= plainLetter.size() || plainLetter[u] == 0) {
            spelled += form[k];
            continue;
        }
        plain[k] = QChar(plainLetter[u]);
        spelled += plain[k];
        // Only the umlauts are written so; every other accent is dropped.
        if (u == u'ä' || u == u'ö' || u == u'ü' || u == u'Ä' || u == u'Ö' || u == u'Ü') {
            spelled += u'e';
        }
    }
    if (plain == form) {
        return {};
    }
    return spelled == plain ? QStringList { plain } : QStringList { plain, spelled };
}

/// The shorter forms of one name already without its titles.
QStringList shorterForms(const QString& bare)
{
    const QStringList words = bare.split(u' ', Qt::SkipEmptyParts);
    const qsizetype n = words.size();
    QStringList forms;
    if (n < 2) {
        return forms;
    }
    for (qsizetype i = 0; i < n; ++i) {
        for (qsizetype j = i; j < n; ++j) {
            if (i == 0 && j == n - 1) {
                continue;
            }
            const bool startsWell = isNameWord(words[i]) || (j == n - 1 && startsSurname(words, i));
            // After a given name, the last word is the surname, however ordinary a word it is too ("Don Draper").
            const bool surname = j == n - 1 && NameFormReadings::isNameFormAlone(words[0]);
            if (startsWell && isNameWord(words[j])
                && (i != j || surname || NameFormReadings::isNameFormAlone(words[i]))) {
                forms << joined(words, i, j);
            }
        }
    }
    if (isNameWord(words[0]) && isNameWord(words[n - 1])) {
        const QString initial = words[0].left(1) + u'.';
        const QString hyphenated = initialsOf(words[0]);
        for (qsizetype k = 1; k < n; ++k) {
            if (isNameWord(words[k]) || startsSurname(words, k)) {
                forms << initial + u' ' + joined(words, k, n - 1);
                if (hyphenated != initial) {
                    forms << hyphenated + u' ' + joined(words, k, n - 1);
                }
            }
        }
        if (isNameWord(words[1])) {
            forms << words[0] + u' ' + words[1].left(1) + u'.';
        }
        // "J. L. Peña", "J.L. Peña Ortiz", "M. A. Smith": every given name by its initial, before the surname whole
        // or its first part.
        QStringList initials { hyphenated };
        for (qsizetype k = 2; k < n && isNameWord(words[k - 1]); ++k) {
            initials << initialsOf(words[k - 1]);
            if (!isNameWord(words[k]) && !startsSurname(words, k)) {
                continue;
            }
            for (qsizetype j = k; j < n; ++j) {
                if (isNameWord(words[j])) {
                    forms << initials.join(u' ') + u' ' + joined(words, k, j);
                    forms << initials.join(QString()) + u' ' + joined(words, k, j);
                }
            }
        }
    }
    return forms;
}

} // namespace

bool NameFormReadings::isTitle(QStringView word)
{
    const bool stop = word.endsWith(u'.');
    if (stop) {
        word.chop(1);
    }
    // Alone, a single letter is an initial.
    if (word.isEmpty() || (word.size() == 1 && !stop)) {
        return false;
    }
    // Most words asked about are ASCII, whose folding is their lowering: done on the stack and looked up without a
    // copy.
    constexpr qsizetype longestAsked = 24;
    if (word.size() <= longestAsked
        && std::all_of(word.begin(), word.end(), [](QChar c) { return c.unicode() < 0x80; })) {
        char16_t folded[longestAsked] {};
        for (qsizetype k = 0; k < word.size(); ++k) {
            const char16_t u = word[k].unicode();
            folded[k] = u >= u'A' && u <= u'Z' ? char16_t(u + 0x20) : u;
        }
        return titles().contains(QString::fromRawData(reinterpret_cast<const QChar*>(folded), word.size()));
    }
    return titles().contains(word.toString().toCaseFolded());
}

bool NameFormReadings::isTitleAlone(QStringView word)
{
    if (!isTitle(word)) {
        return false;
    }
    if (word.endsWith(u'.')) {
        word.chop(1);
    }
    // "M.": a letter with its stop is an initial or a title, never a given name of its own.
    if (word.size() == 1) {
        return true;
    }
    const QString lower = word.toString().toLower();
    return (WordDictionary::shipped().spellings(lower) & englishProperName) == 0
        && !lexicon().given.contains(QStringView(lower));
}

bool NameFormReadings::isListedFamilyName(const QString& word)
{
    const QString lower = word.toLower();
    const Lexicon& names = lexicon();
    return names.family.contains(QStringView(lower)) || names.familyWords.contains(QStringView(lower));
}

bool NameFormReadings::isNameFormAlone(const QString& word)
{
    const QString lower = word.toLower();
    const Lexicon& names = lexicon();
    if (names.given.contains(QStringView(lower)) || names.family.contains(QStringView(lower))) {
        return true;
    }
    if (isTitleAlone(word)) {
        return false;
    }
    // The dictionaries spell a proper name with its capital ("Don", "Draper"), whatever else the word is.
    constexpr quint8 ordinary = englishWord | germanWord | frenchWord | spanishWord | germanNoun;
    const quint8 spellings = WordDictionary::shipped().spellings(lower);
    return (spellings & englishProperName) != 0 || (spellings & ordinary) == 0;
}

bool NameFormReadings::isGenitiveOfAName(const QString& word)
{
    const QString whole = word.toLower();
    QString stem = whole;
    if (stem.endsWith(u"'s") || stem.endsWith(u"\u2019s")) {
        stem.chop(2);
    } else if (stem.size() > 3 && stem.endsWith(u's')) {
        stem.chop(1);
    } else {
        return false;
    }
    const Lexicon& names = lexicon();
    return (names.given.contains(QStringView(stem)) || names.family.contains(QStringView(stem)))
        && !names.given.contains(QStringView(whole)) && !names.family.contains(QStringView(whole));
}

bool NameFormReadings::isGenitiveOfTheName(const QString& word, const QString& name)
{
    // "Holloways" of "Holloway", whichever list knows it; not "Carlos" of a "Carlo" met, a name of its own.
    const QString whole = word.toLower();
    const Lexicon& names = lexicon();
    return takesAGenitiveS(name) && word.size() == name.size() + 1 && word.back() == u's'
        && word.startsWith(name, Qt::CaseInsensitive) && !names.given.contains(QStringView(whole))
        && !names.family.contains(QStringView(whole));
}

std::optional<QString> NameFormReadings::genitiveStem(const QString& word)
{
    if (word.size() > 3 && word.endsWith(u's')) {
        return word.chopped(1);
    }
    return std::nullopt;
}

qsizetype NameFormReadings::particlesBefore(const QString& text, qsizetype start)
{
    static const WordSet& particles = wordList(u"reading.surnameParticleWords");
    qsizetype begin = start;
    for (;;) {
        if (begin < 2 || text[begin - 1] != u' ') {
            return begin;
        }
        qsizetype from = begin - 1;
        while (from > 0 && text[from - 1].isLetter()) {
            --from;
        }
        const QString word = text.mid(from, begin - 1 - from);
        if (word.isEmpty() || !word.front().isLower() || !particles.contains(QStringView(word))) {
            return begin;
        }
        begin = from;
    }
}

bool NameFormReadings::takesAGenitiveS(const QString& name)
{
    return !name.isEmpty() && name.back().isLower() && name.back() != u's';
}

bool NameFormReadings::isPluralBeforeItsVerb(const QString& text, qsizetype end)
{
    return PersonRoleCues::shipped().isPluralVerbAfter(text, end);
}

bool NameFormReadings::followsATitle(const QString& text, qsizetype start)
{
    qsizetype at = start;
    while (at > 0 && text[at - 1] == u' ') {
        --at;
    }
    qsizetype from = at;
    while (from > 0 && (text[from - 1].isLetter() || text[from - 1] == u'.')) {
        --from;
    }
    return at < start && from < at && isTitle(QStringView(text).mid(from, at - from));
}

bool NameFormReadings::endsWithATitle(QStringView before)
{
    qsizetype end = before.size();
    while (end > 0 && before[end - 1].isSpace()) {
        --end;
    }
    if (end == before.size()) {
        return false;
    }
    qsizetype start = end;
    while (start > 0 && (before[start - 1].isLetter() || before[start - 1] == u'.')) {
        --start;
    }
    QStringView word = before.sliced(start, end - start);
    while (word.endsWith(u'.')) {
        word.chop(1);
    }
    return !word.isEmpty() && isTitle(word);
}

QString NameFormReadings::bareName(QStringView name, bool keepTwoWords)
{
    // Asked several times for every name a text holds: its words are read in place, and only the result is a copy.
    QVarLengthArray<QStringView, 8> words;
    for (qsizetype at = 0; at < name.size();) {
        const qsizetype blank = name.indexOf(u' ', at);
        const qsizetype end = blank < 0 ? name.size() : blank;
        if (end > at) {
            words.append(name.sliced(at, end - at));
        }
        at = end + 1;
    }
    if (words.isEmpty()) {
        return {};
    }
    QStringView& last = words.last();
    for (const QStringView possessive : { QStringView(u"'s"), QStringView(u"\u2019s") }) {
        if (last.size() > possessive.size() && last.endsWith(possessive, Qt::CaseInsensitive)) {
            last.chop(possessive.size());
            break;
        }
    }
    if (last.size() > 1 && (last.endsWith(u'\'') || last.endsWith(u'\u2019'))) {
        last.chop(1);
    }
    const qsizetype keep = keepTwoWords ? 2 : 1;
    qsizetype first = 0;
    while (words.size() - first > 1
        && (words.size() - first > keep ? isTitle(words[first]) : isTitleAlone(words[first]))) {
        ++first;
    }
    qsizetype length = words.size() - first - 1;
    for (qsizetype k = first; k < words.size(); ++k) {
        length += words[k].size();
    }
    QString bare;
    bare.reserve(length);
    for (qsizetype k = first; k < words.size(); ++k) {
        if (k > first) {
            bare += u' ';
        }
        bare += words[k];
    }
    return bare;
}

QStringList NameFormReadings::shorterFormsOf(const QString& name)
{
    QString written = name;
    if (std::none_of(name.begin(), name.end(), [](QChar c) { return c.isUpper(); })) {
        for (qsizetype i = 0; i < written.size(); ++i) {
            if (written[i].isLetter() && (i == 0 || written[i - 1] == u' ')) {
                written[i] = written[i].toUpper();
            }
        }
    }
    const QString bare = bareName(written, true);
    QStringList forms = QStringList { bare } + shorterForms(bare);
    // People drop the accents of a name they met with them as they please ("Ibáñez", then "Ibanez"), and German writes
    // its umlauts as two letters where a keyboard has none ("Müller" as "Mueller").
    const qsizetype asMet = forms.size();
    for (qsizetype k = 0; k < asMet; ++k) {
        for (const QString& other : withoutAccents(forms[k])) {
            if (!forms.contains(other)) {
                forms.append(other);
            }
        }
    }
    return forms;
}

QStringList NameFormReadings::formsWhereAPersonStandsOf(const QString& name)
{
    const QStringList words = bareName(name, true).split(u' ', Qt::SkipEmptyParts);
    const qsizetype n = words.size();
    // A given name first, then the two family names: the first of them, where it is a word no list gives as a name,
    // is no form of its own (a form everywhere hid "peña" or "rosa" across whole mails).
    if (n < 3 || !isNameWord(words[0]) || !isNameFormAlone(words[0]) || !isNameWord(words[n - 2])
        || !isNameWord(words[n - 1]) || isNameFormAlone(words[n - 2]) || isTitle(words[n - 2])) {
        return {};
    }
    return { words[n - 2] };
}

bool NameFormReadings::standsWhereAPersonStands(const QString& text, qsizetype start, qsizetype end)
{
    const PersonRoleCues& cues = PersonRoleCues::shipped();
    return followsATitle(text, start)
        || (!cues.makesTheWord(text, start, end)
            && (cues.givesAPersonsPart(text, start, end) || cues.endsAQuestionAfterTo(text, start, end)));
}

bool NameFormReadings::isAPlaceOnlyByItsPreposition(const QString& text, qsizetype start, qsizetype end)
{
    static const WordSet prepositions = wordList(u"persons.beforeSomeoneOrAPlace");
    const QStringView before = letterWordBefore(text, start);
    if (before.isEmpty() || !prepositions.contains(before.toString().toLower())) {
        return false;
    }
    const Lexicon& l = lexicon();
    // The key only views its word, so the lowered word must outlive every look-up.
    const QString word = QStringView(text).sliced(start, end - start).toString().toLower();
    const WordKey key = wordKey(word);
    return !l.places.contains(key) && !l.worldPlaces.contains(key) && !l.placeWords.contains(key)
        && !l.townsNamedByWords.contains(key) && !l.townsNamedLikePeople.contains(key);
}

QString NameFormReadings::familyNameOf(const QString& name)
{
    const QString bare = bareName(name, true);
    return bare.mid(bare.lastIndexOf(u' ') + 1);
}

QString NameFormReadings::surnameOf(const QString& name)
{
    const QString bare = bareName(name, true);
    const qsizetype blank = bare.indexOf(u' ');
    return blank > 0 ? bare.mid(blank + 1) : bare;
}

QString NameFormReadings::nameAfterItsTitles(const QString& text, qsizetype start, qsizetype end, const QString& found)
{
    QString name = found;
    qsizetype at = start;
    const OrdinaryWordReadings& ordinary = OrdinaryWordReadings::shipped();
    for (;;) {
        const qsizetype blank = name.indexOf(u' ');
        if (blank <= 0) {
            break;
        }
        const QString rest = name.mid(blank + 1).trimmed();
        if (rest.isEmpty() || !rest.front().isLetter()) {
            break;
        }
        const QString first = name.left(blank);
        if (!isTitleAlone(first)
            && (rest.contains(u' ') || !ordinary.isBareGermanNoun(first) || !isNameFormAlone(rest)
                || followsATitle(text, at))) {
            break;
        }
        name = rest;
        at = end - rest.size();
    }
    return name;
}

qsizetype NameFormReadings::nameLengthIn(const QString& found)
{
    const qsizetype blank = found.lastIndexOf(u' ');
    const qsizetype ownerStart = blank > 0 ? found.lastIndexOf(u' ', blank - 1) + 1 : 0;
    if (blank > 1 && found[blank - 1] == u's' && isGenitiveOfAName(found.mid(ownerStart, blank - ownerStart))
        && !isNameFormAlone(found.mid(blank + 1))) {
        return blank;
    }
    return found.size();
}

bool NameFormReadings::isNoPartOfTheName(const QString& head)
{
    const OrdinaryWordReadings& ordinary = OrdinaryWordReadings::shipped();
    return (ordinary.isCommonWord(head) && !isNameFormAlone(head)) || ordinary.isOpenerBeforeAName(head);
}

} // namespace corvane::detector
