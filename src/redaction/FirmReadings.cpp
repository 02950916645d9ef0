#include "foundation/Regex.h"
#include "platform/WordDictionary.h"
#include "redaction/DetectionPasses.h"
#include "redaction/TextRanges.h"

#include <QHash>
#include <QSet>

#include <algorithm>

namespace corvane::detail {

// Legal forms a firm's name may take after a comma ("Ortega y Asociados, S.L.", "Acme, Inc."). Bare "AG", "SA" and
// "Co." are left out: after a comma they as often name a canton, a country or a county.
const std::vector<QString>& legalFormsAfterComma()
{
    static const std::vector<QString> forms = [] {
        std::vector<QString> all;
        for (const char16_t* f : { u"Inc.", u"Inc", u"Ltd.", u"Ltd", u"LLC", u"LLP", u"L.L.C.", u"S.L.U.", u"S.L.L.",
                 u"S.L.", u"S.A.U.", u"S.A.S.", u"S.A.", u"SARL", u"S.à r.l.", u"GmbH", u"plc", u"PLC", u"Corp.",
                 u"N.V.", u"B.V.", u"S.p.A.", u"S.r.l." }) {
            all.push_back(QString::fromUtf16(f));
        }
        return all;
    }();
    return forms;
}

// Words that join the parts of a firm's name ("Ortega y Asociados", "Martin et Fils").
bool isFirmNameJoiner(QStringView word)
{
    for (const char16_t* w : { u"&", u"y", u"e", u"et", u"und", u"and", u"de", u"del", u"la", u"los", u"du", u"des" }) {
        if (word == QStringView(w)) {
            return true;
        }
    }
    return false;
}

// A firm whose legal form follows its name after a comma: the capitalised words before the comma, and any name found
// over them, become one organisation that ends with the form. The merge that follows keeps it over the pieces.
void addFirmsWithLegalFormAfterComma(const QString& text, QList<DetectedPIIEntity>& found)
{
    constexpr int maxWords = 4;
    for (qsizetype comma = text.indexOf(u','); comma > 0; comma = text.indexOf(u',', comma + 1)) {
        if (comma + 2 >= text.size() || text[comma + 1] != u' ') {
            continue;
        }
        const QStringView rest = QStringView(text).mid(comma + 2);
        qsizetype end = -1;
        for (const QString& form : legalFormsAfterComma()) {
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
            } else if (!isFirmNameJoiner(word) || start < 0) {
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
        for (const DetectedPIIEntity& e : std::as_const(found)) {
            if (isNameKind(e.type) && e.start < start && e.end > start && e.end <= comma) {
                start = e.start;
            }
        }
        found.append({ text.mid(start, end - start), start, end, PIIEntityType::organization, 0.9 });
    }
}

// The spans found so far, asked whether a stretch of the text overlaps one in logarithmic time: the passes that add a
// name where no other pass took the text ask it once per candidate, and a long text has thousands of both.
class FoundSpans
{
public:
    explicit FoundSpans(const QList<DetectedPIIEntity>& found)
    {
        m_spans.reserve(std::size_t(found.size()));
        for (const DetectedPIIEntity& e : found) {
            m_spans.emplace_back(e.start, e.end);
        }
        std::sort(m_spans.begin(), m_spans.end());
        m_maxEnds.reserve(m_spans.size());
        qsizetype maxEnd = -1;
        for (const auto& span : m_spans) {
            maxEnd = std::max(maxEnd, span.second);
            m_maxEnds.push_back(maxEnd);
        }
    }
    bool overlaps(qsizetype start, qsizetype end) const
    {
        const auto before = std::partition_point(
            m_spans.begin(), m_spans.end(), [end](const auto& span) { return span.first < end; });
        const auto count = before - m_spans.begin();
        return count > 0 && m_maxEnds[std::size_t(count - 1)] > start;
    }
    void add(qsizetype start, qsizetype end)
    {
        const auto at = std::upper_bound(m_spans.begin(), m_spans.end(), std::pair { start, end });
        const auto index = std::size_t(at - m_spans.begin());
        m_spans.insert(at, { start, end });
        m_maxEnds.insert(m_maxEnds.begin() + qsizetype(index), index > 0 ? m_maxEnds[index - 1] : -1);
        for (std::size_t i = index; i < m_spans.size(); ++i) {
            m_maxEnds[i] = std::max(i > 0 ? m_maxEnds[i - 1] : qsizetype(-1), m_spans[i].second);
        }
    }

private:
    std::vector<std::pair<qsizetype, qsizetype>> m_spans;
    std::vector<qsizetype> m_maxEnds;
};

// Words that may stand inside a firm's name between its capitalised words ("The Bell at Tanners", "Tabac de la Gare").
bool isVenueNameJoiner(QStringView word)
{
    for (const char16_t* w :
        { u"at", u"of", u"on", u"the", u"aux", u"au", u"d'", u"le", u"les", u"las", u"el", u"da" }) {
        if (word == QStringView(w)) {
            return true;
        }
    }
    return isFirmNameJoiner(word);
}

constexpr quint8 commonWordSpellings = englishWord | germanWord | frenchWord | spanishWord | germanNoun;

// The words that name a building, a block or an estate before its own name, in the four languages.
bool isBuildingWord(const QString& lower)
{
    static const QSet<QString> words { u"immeuble"_qs, u"bâtiment"_qs, u"résidence"_qs, u"tour"_qs, u"polígono"_qs,
        u"edificio"_qs, u"torre"_qs, u"urbanización"_qs, u"bloque"_qs, u"gebäude"_qs, u"gewerbehof"_qs,
        u"gewerbegebiet"_qs, u"gewerbepark"_qs, u"block"_qs, u"building"_qs, u"tower"_qs, u"estate"_qs, u"house"_qs,
        u"court"_qs, u"unit"_qs, u"parc"_qs, u"zone"_qs, u"zac"_qs, u"za"_qs };
    return words.contains(lower);
}

// The articles a venue's name may open with, written with a capital: "La Colmena", "The Bell at Tanners".
bool isVenueArticle(QStringView word)
{
    for (const char16_t* w : { u"The", u"La", u"Le", u"Les", u"El", u"Los", u"Las", u"Die", u"Der", u"Das" }) {
        if (word == QStringView(w)) {
            return true;
        }
    }
    return false;
}

// A name written directly before an address and set off from it by a comma or a dot ("Morrow Guest House, 14
// Esplanade", "Huellitas · Calle Hortaleza 58") is whose address it is: a letter-head's, a booking's, a review's
// venue. A person or a town there is found by its own pass already, so only what no pass took becomes the firm.
void addFirmsBeforeTheirAddress(const QString& text, QList<DetectedPIIEntity>& found)
{
    constexpr int maxWords = 5;
    QList<DetectedPIIEntity> added;
    const FoundSpans taken(found);
    for (const DetectedPIIEntity& address : std::as_const(found)) {
        if (address.type != PIIEntityType::address || address.start < 3) {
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
            if (word.front().isUpper() && isVenueArticle(word)) {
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
        if (isBuildingWord(head)) {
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
            added.append({ name, start, end, PIIEntityType::organization, 0.8 });
        }
    }
    found += added;
}

// The labels of an invoice's, an order's or a booking's field that hold the firm billed, supplying or hosting.
const QStringList& firmFieldLabels()
{
    static const QStringList labels { u"bill to"_qs, u"invoice to"_qs, u"sold to"_qs, u"supplier"_qs, u"vendor"_qs,
        u"customer"_qs, u"client"_qs, u"venue"_qs, u"employer"_qs, u"rechnung an"_qs, u"lieferant"_qs, u"kunde"_qs,
        u"auftraggeber"_qs, u"arbeitgeber"_qs, u"veranstaltungsort"_qs, u"facturer à"_qs, u"fournisseur"_qs,
        u"employeur"_qs, u"lieu"_qs, u"facturar a"_qs, u"proveedor"_qs, u"cliente"_qs, u"empresa"_qs, u"lugar"_qs };
    return labels;
}

// What a firm's field holds up to its first comma, dot or bracket is the firm's name ("Bill to: Realign, Suite 2"),
// however common its words; a person there is found by the person pass first, and a number makes it an address.
void addFirmsInTheirField(const QString& text, QList<DetectedPIIEntity>& found)
{
    constexpr int maxWords = 6;
    QList<DetectedPIIEntity> added;
    const FoundSpans taken(found);
    for (qsizetype colon = text.indexOf(u':'); colon > 0; colon = text.indexOf(u':', colon + 1)) {
        qsizetype labelEnd = colon;
        while (labelEnd > 0 && text[labelEnd - 1] == u' ') {
            --labelEnd;
        }
        const QStringView before = QStringView(text).left(labelEnd);
        const auto label = std::find_if(firmFieldLabels().begin(), firmFieldLabels().end(), [before](const QString& l) {
            if (!before.endsWith(l, Qt::CaseInsensitive)) {
                return false;
            }
            const qsizetype at = before.size() - l.size();
            return at == 0 || !before[at - 1].isLetterOrNumber();
        });
        if (label == firmFieldLabels().end()) {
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
        const bool onlyArticle = !name.contains(u' ') && isVenueArticle(name);
        if (words == 0 || words > maxWords || numbered || onlyArticle || graphemeCount(name) < 3) {
            continue;
        }
        if (!taken.overlaps(start, end)) {
            added.append({ name, start, end, PIIEntityType::organization, 0.8 });
        }
    }
    found += added;
}

// Where the word at `at` ends: its letters, digits and hyphens, not the punctuation or the possessive after it.
qsizetype wordRunEnd(QStringView text, qsizetype at)
{
    while (at < text.size() && (text[at].isLetterOrNumber() || text[at] == u'-')) {
        ++at;
    }
    return at;
}

// Whether the word at `at` follows an article or a possessive, in the four languages.
bool followsDeterminer(const QString& text, qsizetype at)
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
    static const QSet<QString> determiners { u"the"_qs, u"a"_qs, u"an"_qs, u"my"_qs, u"our"_qs, u"your"_qs, u"their"_qs,
        u"his"_qs, u"her"_qs, u"der"_qs, u"die"_qs, u"das"_qs, u"den"_qs, u"dem"_qs, u"ein"_qs, u"eine"_qs, u"einen"_qs,
        u"unser"_qs, u"unsere"_qs, u"le"_qs, u"la"_qs, u"les"_qs, u"un"_qs, u"une"_qs, u"mon"_qs, u"ma"_qs, u"notre"_qs,
        u"el"_qs, u"los"_qs, u"las"_qs, u"una"_qs, u"mi"_qs, u"nuestro"_qs, u"nuestra"_qs };
    return determiners.contains(text.mid(start, end - start).toLower());
}

// A firm found once is the same firm where its name stands again in the same text ("Printcraft quoted £1.95,
// Bagsworth £2.40. Going with Printcraft."), though the second mention has none of the first one's cues. Its name's
// words alone are not, nor its name after an article: a firm's product or app is often named with them.
void addFirmsNamedAgain(const QString& text, QList<DetectedPIIEntity>& found)
{
    QSet<QString> names;
    for (const DetectedPIIEntity& firm : std::as_const(found)) {
        if (firm.type != PIIEntityType::organization || graphemeCount(firm.text) < 3 || names.contains(firm.text)) {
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
        if (found[i].type == PIIEntityType::person) {
            persons.insert(found[i].start, i);
        }
    }
    FoundSpans taken(found);
    QList<DetectedPIIEntity> added;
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
                found[*person].type = PIIEntityType::organization;
            }
            if (!taken.overlaps(at, end)) {
                added.append({ name, at, end, PIIEntityType::organization, 0.8 });
                taken.add(at, end);
            }
        }
    }
    found += added;
}

} // namespace corvane::detail
