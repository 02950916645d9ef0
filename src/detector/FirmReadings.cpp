#include "detector/FirmReadings.h"

#include "detector/FoundSpans.h"
#include "detector/WordListFile.h"
#include "foundation/Graphemes.h"
#include "platform/WordDictionary.h"

#include <QHash>
#include <QSet>

#include <algorithm>

namespace corvane::detector {

namespace firm_readings_detail {

// Where the word at `at` ends: its letters, digits and hyphens, not the punctuation or the possessive after it.
qsizetype wordRunEnd(QStringView text, qsizetype at)
{
    while (at < text.size() && (text[at].isLetterOrNumber() || text[at] == u'-')) {
        ++at;
    }
    return at;
}

constexpr quint8 commonWordSpellings = englishWord | germanWord | frenchWord | spanishWord | germanNoun;

} // namespace firm_readings_detail

using namespace firm_readings_detail;

const FirmReadings& FirmReadings::shipped()
{
    static const FirmReadings readings(WordListFile(u":/detector/firms.txt"_qs));
    return readings;
}

FirmReadings::FirmReadings(const WordListFile& lists)
    : m_legalForms(lists.section(u"firms.legalFormsAfterComma"_qs))
    , m_nameJoiners(lists.wordSet(u"firms.nameJoiners"_qs))
    , m_venueNameJoiners(lists.wordSet(u"firms.venueNameJoiners"_qs))
    , m_venueArticles(lists.wordSet(u"firms.venueArticles"_qs))
    , m_buildingWords(lists.wordSet(u"firms.buildingWords"_qs))
    , m_fieldLabels(lists.section(u"firms.fieldLabels"_qs))
    , m_determiners(lists.wordSet(u"firms.determiners"_qs))
{
    std::stable_sort(m_legalForms.begin(), m_legalForms.end(),
        [](const QString& a, const QString& b) { return a.size() > b.size(); });
    for (const QString& form : std::as_const(m_legalForms)) {
        if (form.isEmpty()) {
            m_emptyLegalForm = true;
        } else {
            m_legalFormOpenings[form.front().unicode()] = true;
        }
    }
}

// A firm whose legal form follows its name after a comma: the capitalised words before the comma, and any name found
// over them, become one organisation that ends with the form. The merge that follows keeps it over the pieces.
void FirmReadings::addWithLegalFormAfterComma(const QString& text, QList<Finding>& found) const
{
    constexpr int maxWords = 4;
    for (qsizetype comma = text.indexOf(u','); comma > 0; comma = text.indexOf(u',', comma + 1)) {
        if (comma + 2 >= text.size() || text[comma + 1] != u' ') {
            continue;
        }
        const QStringView rest = QStringView(text).mid(comma + 2);
        if (!m_emptyLegalForm && !m_legalFormOpenings[rest.front().unicode()]) {
            continue;
        }
        qsizetype end = -1;
        for (const QString& form : m_legalForms) {
            if (rest.startsWith(form) && (rest.size() == form.size() || !rest[form.size()].isLetterOrNumber())) {
                end = comma + 2 + form.size();
                break;
            }
        }
        if (end < 0) {
            continue;
        }
        // Back over the name's words: capitalised ones, and the joiners between them.
        qsizetype start = -1;
        qsizetype at = comma;
        int words = 0;
        while (at > 0 && words < maxWords) {
            qsizetype wordStart = at;
            while (wordStart > 0 && !text[wordStart - 1].isSpace() && text[wordStart - 1] != u',') {
                --wordStart;
            }
            const QStringView word = QStringView(text).mid(wordStart, at - wordStart);
            if (word.isEmpty()) {
                break;
            }
            if (word.front().isUpper()) {
                start = wordStart;
                ++words;
            } else if (!m_nameJoiners.contains(word) || start < 0) {
                break;
            }
            if (wordStart == 0 || text[wordStart - 1] != u' ') {
                break;
            }
            at = wordStart - 1;
        }
        if (start < 0) {
            continue;
        }
        // A name found over the first word may begin earlier ("Kanzlei Weidner Brauer Partner, GmbH").
        for (const Finding& e : std::as_const(found)) {
            if (isNameKind(e.kind) && e.start < start && e.end > start && e.end <= comma) {
                start = e.start;
            }
        }
        found.append({ text.mid(start, end - start), start, end, FindingKind::organization, 0.9 });
    }
}

// A name written directly before an address and set off from it by a comma or a dot ("Morrow Guest House, 14
// Esplanade", "Huellitas · Calle Hortaleza 58") is whose address it is: a letter-head's, a booking's, a review's
// venue. A person or a town there is found by its own pass already, so only what no pass took becomes the firm.
void FirmReadings::addBeforeTheirAddress(const QString& text, QList<Finding>& found) const
{
    constexpr int maxWords = 5;
    QList<Finding> added;
    const FoundSpans taken(found);
    for (const Finding& address : std::as_const(found)) {
        if (address.kind != FindingKind::address || address.start < 3) {
            continue;
        }
        qsizetype end = address.start;
        while (end > 0 && text[end - 1] == u' ') {
            --end;
        }
        if (end == 0 || (text[end - 1] != u',' && text[end - 1] != u'\u00b7')) {
            continue;
        }
        --end;
        while (end > 0 && text[end - 1] == u' ') {
            --end;
        }
        // Back over the name's words to what opens it: a word in lower case, the text's start, a label's colon, a
        // dash. A comma before it makes it one more part of the address ("Alte Feuerwache, Wiesenstraße 3"), a full
        // stop an abbreviation's or a floor's ("Dra. Arrieta", "3. OG").
        qsizetype start = end;
        int words = 0;
        bool opened = false;
        qsizetype article = -1;
        while (start > 0 && words <= maxWords) {
            qsizetype wordStart = start;
            while (wordStart > 0 && !text[wordStart - 1].isSpace()) {
                --wordStart;
            }
            const QStringView word = QStringView(text).mid(wordStart, start - wordStart);
            const QChar last = word.isEmpty() ? QChar() : word.back();
            if (word.isEmpty() || last == u':' || last == u'\u2014' || last == u'\u2013' || last == u'(' || last == u'|'
                || last == u'\u00b7') {
                opened = true;
                break;
            }
            if (last == u',' || last == u';' || last == u'.' || last == u'!' || last == u'?') {
                break;
            }
            if (!word.front().isUpper() && !isVenueNameJoiner(word)) {
                opened = true;
                break;
            }
            if (word.front().isUpper() && m_venueArticles.contains(word)) {
                article = wordStart;
            }
            ++words;
            start = wordStart;
            if (wordStart == 0) {
                opened = true;
                break;
            }
            --start;
        }
        if (!opened || words == 0 || words > maxWords) {
            continue;
        }
        while (start < end && text[start].isSpace()) {
            ++start;
        }
        // Joiners read back over belong to the clause before the name ("goes to the Saltbox" keeps "the" out).
        while (start < end && !text[start].isUpper()) {
            while (start < end && !text[start].isSpace()) {
                ++start;
            }
            while (start < end && text[start].isSpace()) {
                ++start;
            }
        }
        // A building or an estate named before the address is a part of it ("Immeuble Le Forum", "Polígono La
        // Isla"); any other kind written before the name's own article is no part of the name: "Coworking La Colmena".
        const QString head = QStringView(text).mid(start).split(u' ').front().toString().toLower();
        if (m_buildingWords.contains(head)) {
            continue;
        }
        if (article > start) {
            start = article;
        }
        if (start >= end || !text[end - 1].isLetter() || graphemeCount(text.mid(start, end - start)) < 3) {
            continue;
        }
        // A door, a stair or a floor is named by a letter or a number ("Escalera B"), and a run of words every list
        // holds names a part of a building or a desk there ("Reception", "Accounts Payable"), not whose address it is.
        const QString name = text.mid(start, end - start);
        bool numbered = false;
        int common = 0;
        int capitalisedWords = 0;
        for (const QStringView word : QStringView(name).split(u' ', Qt::SkipEmptyParts)) {
            numbered = (word.size() == 1 && word.front().isLetter())
                || std::all_of(word.begin(), word.end(), [](QChar c) { return c.isDigit(); });
            if (word.front().isUpper()) {
                ++capitalisedWords;
                common += (WordDictionary::shipped().spellings(word.toString().toLower()) & commonWordSpellings) != 0;
            }
        }
        if (numbered) {
            continue;
        }
        if (capitalisedWords == 1 && common == 1) {
            continue;
        }
        if (!taken.overlaps(start, end)) {
            added.append({ name, start, end, FindingKind::organization, 0.8 });
        }
    }
    found += added;
}

// What a firm's field holds up to its first comma, dot or bracket is the firm's name ("Bill to: Realign, Suite 2"),
// however common its words; a person there is found by the person pass first, and a number makes it an address.
void FirmReadings::addInTheirField(const QString& text, QList<Finding>& found) const
{
    constexpr int maxWords = 6;
    QList<Finding> added;
    const FoundSpans taken(found);
    for (qsizetype colon = text.indexOf(u':'); colon > 0; colon = text.indexOf(u':', colon + 1)) {
        qsizetype labelEnd = colon;
        while (labelEnd > 0 && text[labelEnd - 1] == u' ') {
            --labelEnd;
        }
        const QStringView before = QStringView(text).left(labelEnd);
        const auto label = std::find_if(m_fieldLabels.begin(), m_fieldLabels.end(), [before](const QString& l) {
            if (!before.endsWith(l, Qt::CaseInsensitive)) {
                return false;
            }
            const qsizetype at = before.size() - l.size();
            return at == 0 || !before[at - 1].isLetterOrNumber();
        });
        if (label == m_fieldLabels.end()) {
            continue;
        }
        qsizetype start = colon + 1;
        while (start < text.size() && text[start] == u' ') {
            ++start;
        }
        if (start >= text.size() || !text[start].isUpper()) {
            continue;
        }
        qsizetype end = start;
        int words = 0;
        bool numbered = false;
        while (end < text.size()) {
            qsizetype wordEnd = end;
            while (wordEnd < text.size() && !text[wordEnd].isSpace() && text[wordEnd] != u',' && text[wordEnd] != u';'
                && text[wordEnd] != u'(' && text[wordEnd] != u'\u00b7' && text[wordEnd] != u'|') {
                ++wordEnd;
            }
            QStringView word = QStringView(text).mid(end, wordEnd - end);
            const bool closes = word.endsWith(u'.') && word.size() > 1;
            if (closes) {
                word.chop(1);
            }
            if (word.isEmpty() || (!word.front().isUpper() && !isVenueNameJoiner(word))) {
                break;
            }
            numbered = numbered || std::any_of(word.begin(), word.end(), [](QChar c) { return c.isDigit(); });
            ++words;
            end += word.size();
            if (closes || end >= text.size() || text[end] != u' ') {
                break;
            }
            ++end;
        }
        while (end > start && !text[end - 1].isLetterOrNumber()) {
            --end;
        }
        // A field that opens a sentence ("Venue: The hall is booked") holds no name but its article.
        const QString name = text.mid(start, end - start);
        const bool onlyArticle = !name.contains(u' ') && m_venueArticles.contains(name);
        if (words == 0 || words > maxWords || numbered || onlyArticle || graphemeCount(name) < 3) {
            continue;
        }
        if (!taken.overlaps(start, end)) {
            added.append({ name, start, end, FindingKind::organization, 0.8 });
        }
    }
    found += added;
}

// A firm found once is the same firm where its name stands again in the same text ("Printcraft quoted £1.95,
// Bagsworth £2.40. Going with Printcraft."), though the second mention has none of the first one's cues. Its name's
// words alone are not, nor its name after an article: a firm's product or app is often named with them.
void FirmReadings::addNamedAgain(const QString& text, QList<Finding>& found) const
{
    QSet<QString> names;
    for (const Finding& firm : std::as_const(found)) {
        if (firm.kind != FindingKind::organization || graphemeCount(firm.text) < 3 || names.contains(firm.text)) {
            continue;
        }
        // A name the word lists hold, a brand's among them, is read where it stands: "Oracle licences" are goods
        // though "Oracle engineers" work for the firm.
        const auto split = QStringView(firm.text).split(u' ', Qt::SkipEmptyParts);
        if (std::all_of(split.begin(), split.end(),
                [](QStringView word) { return WordDictionary::shipped().spellings(word.toString().toLower()) != 0; })) {
            continue;
        }
        names.insert(firm.text);
    }
    if (names.isEmpty()) {
        return;
    }
    // Where each name's first word stands, read once: a long text names many firms.
    QHash<QStringView, QList<qsizetype>> wordStarts;
    for (qsizetype at = 0; at < text.size();) {
        if (!text[at].isUpper() || (at > 0 && text[at - 1].isLetterOrNumber())) {
            ++at;
            continue;
        }
        const qsizetype end = wordRunEnd(text, at);
        wordStarts[QStringView(text).mid(at, end - at)].append(at);
        at = end;
    }
    QHash<qsizetype, qsizetype> persons;
    for (qsizetype i = 0; i < found.size(); ++i) {
        if (found[i].kind == FindingKind::person) {
            persons.insert(found[i].start, i);
        }
    }
    FoundSpans taken(found);
    QList<Finding> added;
    for (const QString& name : std::as_const(names)) {
        const QStringView first = QStringView(name).left(wordRunEnd(name, 0));
        for (const qsizetype at : wordStarts.value(first)) {
            const qsizetype end = at + name.size();
            if (QStringView(text).mid(at, name.size()) != name || (end < text.size() && text[end].isLetterOrNumber())) {
                continue;
            }
            // After an article or a possessive the name is the firm's thing: "The Tesla in the visitor bay".
            if (followsDeterminer(text, at)) {
                continue;
            }
            // The same word read as someone where it stands again is the firm too ("ask Printloom for more").
            const auto person = persons.constFind(at);
            if (person != persons.cend() && found[*person].end == end) {
                found[*person].kind = FindingKind::organization;
            }
            if (!taken.overlaps(at, end)) {
                added.append({ name, at, end, FindingKind::organization, 0.8 });
                taken.add(at, end);
            }
        }
    }
    found += added;
}

// Whether the word at `at` follows an article or a possessive, in the four languages.
bool FirmReadings::followsDeterminer(const QString& text, qsizetype at) const
{
    qsizetype end = at;
    while (end > 0 && text[end - 1] == u' ') {
        --end;
    }
    qsizetype start = end;
    while (start > 0 && text[start - 1].isLetter()) {
        --start;
    }
    if (start == end || end == at) {
        return false;
    }
    return m_determiners.contains(text.mid(start, end - start).toLower());
}

} // namespace corvane::detector
