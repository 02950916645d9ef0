#include "detector/OrdinaryWordReadings.h"

#include "detector/Lexicon.h"
#include "detector/PersonRoleCues.h"
#include "platform/WordDictionary.h"

#include <algorithm>

namespace corvane::detector {

namespace {

quint8 spellingsInLowerCase(QStringView word)
{
    return inLowerCase(word, [](QStringView lower) { return WordDictionary::shipped().spellings(lower); });
}

// "the real reason" after "Mr. Real", "will do" after "Will": a name met again all in lower case, where
// every word of it is a common word the dictionaries spell in lower case, is the user's word, not the name.
bool isCommonWordWrittenForAName(QStringView spot, const QString& original)
{
    const auto upper = [](QChar c) {
        return c.isUpper();
    };
    if (std::any_of(spot.begin(), spot.end(), upper) || std::none_of(original.begin(), original.end(), upper)) {
        return false;
    }
    constexpr quint8 lowerCaseSpellings = englishWord | germanWord | frenchWord | spanishWord;
    bool anyWord = false;
    for (const QStringView word : spot.split(u' ', Qt::SkipEmptyParts)) {
        if ((WordDictionary::shipped().spellings(word) & lowerCaseSpellings) == 0) {
            return false;
        }
        anyWord = true;
    }
    return anyWord;
}

// A home folder named "mark" or "will" makes its account a person's value, but the same word in the user's prose
// ("mark it done", "will send") is no one: a name only ever seen in lower case counts again only as a folder.
bool isLowerCaseNameSeenOutsideAFolder(const QString& text, qsizetype at, qsizetype end, const QString& original)
{
    const auto upper = [](QChar c) {
        return c.isUpper();
    };
    if (std::any_of(original.begin(), original.end(), upper)) {
        return false;
    }
    const QStringView spot = QStringView(text).mid(at, end - at);
    if (std::any_of(spot.begin(), spot.end(), upper) || (at > 0 && (text[at - 1] == u'/' || text[at - 1] == u'\\'))) {
        return false;
    }
    constexpr quint8 lowerCaseSpellings = englishWord | germanWord | frenchWord | spanishWord;
    return std::all_of(spot.begin(), spot.end(), [](QChar c) { return c.isLetter(); })
        && (WordDictionary::shipped().spellings(spot) & lowerCaseSpellings) != 0;
}

// A word the dictionaries know in lower case and not as a name ("Según", "Laut", "Selon").
bool isCommonWord(QStringView word)
{
    constexpr quint8 lowerCaseSpellings = englishWord | germanWord | frenchWord | spanishWord;
    const quint8 spellings = spellingsInLowerCase(word);
    return (spellings & lowerCaseSpellings) != 0 && (spellings & englishProperName) == 0;
}

// "Will you send it?" after "Will Turner", "Can we…" after a "Can Bill" the detector took for one name: a
// sentence starts with a capital whatever the word, so there a single-word person that is a common word
// counts only when the dictionaries also know it as a name ("Rose", "Hope"), never for "Can" or "Now", and
// not even then where the next word makes it the word ("Will you", "Hope this helps").
bool isCommonWordOpeningASentence(
    const PersonRoleCues& cues, const QString& text, qsizetype at, qsizetype end, bool familyNameOfAKnownPerson)
{
    const QStringView spot = QStringView(text).mid(at, end - at);
    if (std::find(spot.begin(), spot.end(), u' ') != spot.end()) {
        return false;
    }
    qsizetype before = at;
    while (before > 0
        && (text[before - 1].isSpace() || text[before - 1] == u'"' || text[before - 1] == u'\u201c'
            || text[before - 1] == u'(' || text[before - 1] == u'\u00bf' || text[before - 1] == u'\u00a1')) {
        if (text[before - 1] == u'\n') {
            break;
        }
        --before;
    }
    const auto closing = [](QChar c) {
        return c == u'.' || c == u'!' || c == u'?' || c == u':' || c == u'\n';
    };
    const bool opens = before == 0 || closing(text[before - 1]);
    // Written in small letters the word says what it is without a capital to doubt; and a sentence that goes on
    // with what a person does ("Paz dice que…", "Petit a confirmé") opens with the person.
    if (!opens || !spot.front().isUpper() || cues.givesAPersonsPart(text, at, end)) {
        return false;
    }
    if (!familyNameOfAKnownPerson && isCommonWord(spot)) {
        return true;
    }
    constexpr quint8 lowerCaseSpellings = englishWord | germanWord | frenchWord | spanishWord;
    if ((spellingsInLowerCase(spot) & lowerCaseSpellings) == 0) {
        return false;
    }
    qsizetype next = end;
    while (next < text.size() && text[next] == u' ') {
        ++next;
    }
    qsizetype nextEnd = next;
    while (nextEnd < text.size() && text[nextEnd].isLetter()) {
        ++nextEnd;
    }
    return next > end && cues.makesOpeningAWord(QStringView(text).mid(next, nextEnd - next));
}

// "the Bill of Materials" after "Bill Okafor", "der Region" after a "Region West" taken for a person: a name that is
// also a common word is the word after a determiner or before "of" and a capitalised word.
bool isCommonWordInAPhrase(const PersonRoleCues& cues, const QString& text, qsizetype at, qsizetype end)
{
    const QStringView spot = QStringView(text).mid(at, end - at);
    if (std::find(spot.begin(), spot.end(), u' ') != spot.end()) {
        return false;
    }
    constexpr quint8 ordinary = englishWord | germanWord | frenchWord | spanishWord | germanNoun;
    return (spellingsInLowerCase(spot) & ordinary) != 0 && cues.makesTheWord(text, at, end);
}

// Where a shorter form of a known person stands for someone else or for a word: written in lower case ("the
// rose garden", "anna schmidtke") it is the word, and before another name ("Rose Miller", "JÜRGEN ÖZTÜRKx")
// it opens the name of someone the conversation has not met. A capitalised common word after it (a German
// noun, a title's next word) leaves it the person's.
bool isShortFormWrittenForAnother(
    const PersonRoleCues& cues, const QString& text, qsizetype at, qsizetype end, bool familyName)
{
    if (!text[at].isUpper()) {
        // "osei s draft", "whitfield: budget ok": chat writes names in lower case too, and a form no dictionary has
        // is still the person, unless another such word follows and opens someone else's name. A form that is a word
        // is the person only where the sentence gives it a person's part ("tell iris", "iris wants").
        constexpr quint8 lowerCaseSpellings = englishWord | germanWord | frenchWord | spanishWord;
        if ((spellingsInLowerCase(QStringView(text).mid(at, end - at)) & lowerCaseSpellings) != 0) {
            return !cues.givesSomeoneMetTheirPart(text, at, end)
                && !(familyName && cues.namesSomeoneByTheirFamilyName(text, at, end));
        }
        if (end + 1 >= text.size() || text[end] != u' ' || !text[end + 1].isLower()) {
            return false;
        }
        qsizetype wordEnd = end + 1;
        while (wordEnd < text.size() && text[wordEnd].isLetter()) {
            ++wordEnd;
        }
        const QString next = text.mid(end + 1, wordEnd - end - 1);
        return next.size() >= 3 && (WordDictionary::shipped().spellings(next) & lowerCaseSpellings) == 0;
    }
    if (end + 1 >= text.size() || text[end] != u' ' || !text[end + 1].isUpper()) {
        return false;
    }
    qsizetype wordEnd = end + 1;
    while (wordEnd < text.size() && text[wordEnd].isLetter()) {
        ++wordEnd;
    }
    constexpr quint8 wordSpellings = englishWord | germanWord | frenchWord | spanishWord | germanNoun;
    const quint8 spellings = spellingsInLowerCase(QStringView(text).mid(end + 1, wordEnd - end - 1));
    return (spellings & (englishProperName | otherCapitalised)) != 0 || (spellings & wordSpellings) == 0;
}

} // namespace

const OrdinaryWordReadings& OrdinaryWordReadings::shipped()
{
    static const OrdinaryWordReadings readings;
    return readings;
}

OrdinaryWordReadings::OrdinaryWordReadings()
    : m_cues(PersonRoleCues::shipped())
{ }

namespace {

// "Noted: carmen.", "cc: claire": a word with nothing but marks around it in its clause is no adjective or noun of a
// sentence, and names whoever the conversation met by it.
bool standsAloneBetweenMarks(const QString& text, qsizetype at, qsizetype end)
{
    qsizetype before = at;
    while (before > 0 && text[before - 1] == u' ') {
        --before;
    }
    qsizetype after = end;
    while (after < text.size() && text[after] == u' ') {
        ++after;
    }
    const auto mark = [](QChar c) {
        return c == u':' || c == u',' || c == u';' || c == u'.' || c == u'!' || c == u'?' || c == u'(' || c == u')'
            || c == u'\n';
    };
    return (before == 0 || mark(text[before - 1])) && (after == text.size() || mark(text[after]));
}

// "@frank can you check?", "cc @rose": a chat's mention is someone's handle, never the word it spells, while the "@"
// of a mailbox ("info@frank.de") has its name before it.
bool isAMention(const QString& text, qsizetype at)
{
    return at > 0 && text[at - 1] == u'@' && (at == 1 || !text[at - 2].isLetterOrNumber());
}

} // namespace

bool OrdinaryWordReadings::writtenAsTheWord(
    const QString& text, qsizetype at, qsizetype end, const QString& original, bool aPerson, bool familyName) const
{
    if (aPerson && isAMention(text, at)) {
        return false;
    }
    // What makes a word someone met is what a person is given in a sentence: a place or a firm met before is asked
    // only for the part any name has.
    const auto givenTheirPart = [&] {
        return aPerson ? m_cues.givesSomeoneMetTheirPart(text, at, end)
                || (familyName && m_cues.namesSomeoneByTheirFamilyName(text, at, end))
                       : m_cues.givesAPersonsPart(text, at, end);
    };
    return (isCommonWordWrittenForAName(QStringView(text).mid(at, end - at), original) && !givenTheirPart())
        || (isLowerCaseNameSeenOutsideAFolder(text, at, end, original)
            && !(aPerson && (standsAloneBetweenMarks(text, at, end) || givenTheirPart())));
}

bool OrdinaryWordReadings::meansTheWordHere(
    const QString& text, qsizetype at, qsizetype end, bool familyNameOfAKnownPerson) const
{
    if (isAMention(text, at)) {
        return false;
    }
    return isCommonWordOpeningASentence(m_cues, text, at, end, familyNameOfAKnownPerson)
        || isCommonWordInAPhrase(m_cues, text, at, end) || m_cues.listsTheWordsOfAKind(text, at, end);
}

bool OrdinaryWordReadings::standsForAnother(const QString& text, qsizetype at, qsizetype end, bool familyName) const
{
    return !isAMention(text, at) && isShortFormWrittenForAnother(m_cues, text, at, end, familyName);
}

bool OrdinaryWordReadings::isCommonWord(QStringView word) const
{
    return detector::isCommonWord(word);
}

bool OrdinaryWordReadings::isOpenerBeforeAName(QStringView word) const
{
    return m_cues.isOpenerBeforeAName(word);
}

bool OrdinaryWordReadings::isBareGermanNoun(QStringView word) const
{
    return inLowerCase(word, [](QStringView lower) { return lexicon().bareNounsGerman.contains(lower); });
}

bool OrdinaryWordReadings::namesAFileOrAKey(QStringView value) const
{
    static const WordSet& words = wordList(u"reading.wordsOfFilesAndKeys");
    return inLowerCase(value, [](QStringView lower) { return words.contains(lower); });
}

} // namespace corvane::detector
