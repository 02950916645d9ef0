#include "detector/AddressReadings.h"

#include "detector/WordListFile.h"
#include "foundation/NumberLabels.h"
#include "foundation/Regex.h"

#include <QHash>

#include <algorithm>
#include <array>
#include <optional>

namespace corvane::detector {

namespace address_readings_detail {

/// The readings' patterns are fixed texts, so one that does not compile is a programming error.
Regex readingPattern(const QString& pattern)
{
    auto compiled = Regex::compile(pattern);
    if (!compiled) {
        qFatal("address reading pattern does not compile: %s", qPrintable(compiled.error().message()));
    }
    return std::move(compiled.value());
}

// Where a UK postcode starts `at` ("NE46 1AZ", "SW1A 2AA"), the end of it; -1 where none does.
qsizetype ukPostcodeEnd(const QString& text, qsizetype at)
{
    const qsizetype size = text.size();
    const auto upper = [&](qsizetype k) {
        return k < size && text[k] >= u'A' && text[k] <= u'Z';
    };
    const auto digit = [&](qsizetype k) {
        return k < size && text[k] >= u'0' && text[k] <= u'9';
    };
    qsizetype k = at;
    if (!upper(k)) {
        return -1;
    }
    k += upper(k + 1) ? 2 : 1;
    if (!digit(k)) {
        return -1;
    }
    ++k;
    if (upper(k) || digit(k)) {
        ++k;
    }
    const qsizetype blanks = k;
    while (k < size && k - blanks < 3 && text[k] == u' ') {
        ++k;
    }
    if (k == blanks || !digit(k) || !upper(k + 1) || !upper(k + 2)) {
        return -1;
    }
    k += 3;
    return k < size && text[k].isLetterOrNumber() ? -1 : k;
}

// The address now starts at `start`, taking in the name written there.
void openAddressAt(const QString& text, Finding& address, qsizetype start)
{
    address.start = start;
    address.text = text.mid(start, address.end - start);
}

// Drops the detections an address took in, as `joined` marks them by their index.
void dropJoined(QList<Finding>& found, const std::vector<bool>& joined)
{
    qsizetype index = 0;
    found.removeIf([&](const Finding&) { return joined[std::size_t(index++)]; });
}

Regex readingPattern(const char16_t* pattern)
{
    return readingPattern(QString::fromUtf16(pattern));
}

/// The words of a list as a pattern's alternatives, each matched as written.
QString alternatives(const QStringList& words)
{
    QStringList quoted;
    for (const QString& word : words) {
        QString literal;
        for (const QChar c : word) {
            if (QStringView(u"\\^$.|?*+()[]{}").contains(c)) {
                literal += u'\\';
            }
            literal += c;
        }
        quoted.append(literal);
    }
    return quoted.join(u'|');
}

} // namespace address_readings_detail

using namespace address_readings_detail;

const AddressReadings& AddressReadings::shipped()
{
    static const AddressReadings readings(WordListFile(u":/detector/address-readings.txt"_qs));
    return readings;
}

AddressReadings::AddressReadings(const WordListFile& lists)
    : m_postcodeOpenings(lists.wordSet(u"addresses.postcodeOpenings"_qs))
    , m_postcodeCountries(lists.wordSet(u"addresses.postcodeCountries"_qs))
    , m_departments(lists.wordSet(u"addresses.departments"_qs))
    , m_beingAt(lists.wordSet(u"addresses.beingAt"_qs))
    , m_goingTo(lists.wordSet(u"addresses.goingTo"_qs))
    , m_streetKindsNoOneIsNamed(lists.wordSet(u"addresses.streetKindsNoOneIsNamed"_qs))
    , m_germanStreetName(readingPattern(u"^(?:\\p{Lu}[\\p{L}-]*(?:"_qs
          + alternatives(WordListFile::wordsOf(lists.section(u"addresses.germanStreetEndings"_qs)))
          + u")|\\p{Lu}\\p{L}+e[rn]? (?:"_qs
          + alternatives(WordListFile::wordsOf(lists.section(u"addresses.germanStreetWords"_qs))) + u"))$"_qs))
    , m_germanDwelling(readingPattern(u"\\b(?:"_qs
          + alternatives(WordListFile::wordsOf(lists.section(u"addresses.germanDwellingVerbs"_qs))) + u")\\b"_qs))
    , m_germanConjunction(readingPattern(u"^.*\\b(?:"_qs
          + alternatives(WordListFile::wordsOf(lists.section(u"addresses.germanConjunctions"_qs))) + u")\\s"_qs))
    , m_houseName(readingPattern(u"^[ \\t]*(?:The Old(?: \\p{Lu}[\\p{L}'’-]+){1,2}|(?:\\p{Lu}[\\p{L}'’-]+ ){1,2}(?:"_qs
          + alternatives(WordListFile::wordsOf(lists.section(u"addresses.houseKinds"_qs))) + u"))[ \\t]*$"_qs))
    , m_germanStreetEnds(WordListFile::wordsOf(lists.section(u"addresses.germanStreetEndings"_qs))
          + WordListFile::wordsOf(lists.section(u"addresses.germanStreetWords"_qs)))
{
    // Asked before every place found, so written with the blank after the word once here.
    for (const QString& opening : WordListFile::wordsOf(lists.section(u"addresses.countyOpenings"_qs))) {
        m_countyOpenings.append(opening + u' ');
    }
}

// Whether what stands before `at` lets a postcode start there: the text's or a line's start, a comma or a colon, or a
// word that says where ("in 20457 Hamburg", "à 75011 Paris"). After any other word the digits count something
// ("12000 Leeds fans").
bool AddressReadings::opensPostalPart(const QString& text, qsizetype at) const
{
    qsizetype end = at;
    while (end > 0 && (text[end - 1] == u' ' || text[end - 1] == u'\t')) {
        --end;
    }
    if (end == 0 || text[end - 1] == u'\n' || text[end - 1] == u',' || text[end - 1] == u':') {
        return true;
    }
    qsizetype begin = end;
    while (begin > 0 && text[begin - 1].isLetter()) {
        --begin;
    }
    const QStringView word = QStringView(text).mid(begin, end - begin);
    return m_postcodeOpenings.contains(word.toString().toCaseFolded());
}

// A town the names pass found beside its postcode is an address's part, not a place a sentence speaks of: "Hexham
// NE46 1AZ", "bis 20457 Hamburg". Read as a place, the postcode beside it would leave the text; a firm's or a
// street's name before the town stays the reading it has.
void AddressReadings::addTownsBesideTheirPostcode(const QString& text, QList<Finding>& found) const
{
    if (std::none_of(found.begin(), found.end(), [](const Finding& e) { return e.kind == FindingKind::place; })) {
        return;
    }
    // Which characters an address or a name covers: a letter holds thousands of places and addresses, each looked up
    // over the few characters around it rather than against all the others.
    constexpr char uncovered = 0;
    constexpr char inAddress = 1;
    constexpr char inName = 2;
    std::vector<char> covered(std::size_t(text.size()), uncovered);
    for (const Finding& e : std::as_const(found)) {
        const char mark = e.kind == FindingKind::address                           ? inAddress
            : e.kind == FindingKind::person || e.kind == FindingKind::organization ? inName
                                                                                   : uncovered;
        for (qsizetype k = std::max<qsizetype>(0, e.start); mark != uncovered && k < std::min(e.end, text.size());
             ++k) {
            covered[std::size_t(k)] = char(covered[std::size_t(k)] | mark);
        }
    }
    const auto covers = [&covered](qsizetype from, qsizetype to, char mark) {
        for (qsizetype k = from; k < to; ++k) {
            if (covered[std::size_t(k)] & mark) {
                return true;
            }
        }
        return false;
    };
    QList<Finding> addresses;
    for (const Finding& town : std::as_const(found)) {
        if (town.kind != FindingKind::place || covers(town.start, town.end, inAddress)) {
            continue;
        }
        qsizetype start = town.start;
        qsizetype end = town.end;
        qsizetype after = end;
        if (after < text.size() && text[after] == u',') {
            ++after;
        }
        const qsizetype blanksAfter = after;
        while (after < text.size() && after - blanksAfter < 3 && text[after] == u' ') {
            ++after;
        }
        if (after > blanksAfter) {
            if (const qsizetype postcodeEnd = ukPostcodeEnd(text, after); postcodeEnd > 0) {
                end = postcodeEnd;
            }
        }
        // A continental postcode of five digits before the town, or of four or five behind its country's letter
        // ("CH-8001 Zürich"); a number in a longer one, an amount or a count's separators make none. Four digits
        // alone are Austria's, Switzerland's, Belgium's, Denmark's or Norway's before a town the names pass knows
        // ("0155 Oslo", "1620 København"), but a year's before any ("in 2024 Berlin"), and a Swedish one is parted
        // after its third ("111 51 Stockholm").
        qsizetype before = start;
        while (before > 0 && start - before < 3 && text[before - 1] == u' ') {
            --before;
        }
        if (before < start) {
            qsizetype digits = before;
            while (digits > 0 && text[digits - 1] >= u'0' && text[digits - 1] <= u'9') {
                --digits;
            }
            qsizetype length = before - digits;
            qsizetype postcodeStart = digits;
            const QStringView run = QStringView(text).mid(digits, length);
            const bool yearLike = length == 4 && (run.startsWith(u"19") || run.startsWith(u"20"));
            if (length == 2 && digits >= 4 && text[digits - 1] == u' ' && text[digits - 2].isDigit()
                && text[digits - 3].isDigit() && text[digits - 4].isDigit()
                && (digits == 4 || !text[digits - 5].isLetterOrNumber())) {
                postcodeStart = digits - 4;
                length = 5;
            }
            if (digits >= 2 && text[digits - 1] == u'-' && (length == 4 || length == 5)) {
                qsizetype letters = digits - 1;
                while (letters > 0 && text[letters - 1] >= u'A' && text[letters - 1] <= u'Z') {
                    --letters;
                }
                const QStringView country = QStringView(text).mid(letters, digits - 1 - letters);
                if (m_postcodeCountries.contains(country)) {
                    postcodeStart = letters;
                }
            }
            const bool prefixed = postcodeStart < digits;
            const bool bounded = postcodeStart == 0
                || !(text[postcodeStart - 1].isLetterOrNumber()
                    || QStringView(u".,-/€$£").contains(text[postcodeStart - 1]));
            if ((length == 5 || (length == 4 && (prefixed || !yearLike))) && bounded
                && opensPostalPart(text, postcodeStart)) {
                start = postcodeStart;
            }
        }
        if (start == town.start && end == town.end) {
            continue;
        }
        // The parts of the address written before, each after a comma: a street of no kind, a district, a house
        // ("Cheapside, Liverpool L2 2DY", "Speicherstadt, Brooktorkai 20, 20457 Hamburg"). A name found there is a
        // firm's or someone's, written before the address, and ends it.
        for (int parts = 0; parts < 3 && start >= 3 && text[start - 1] == u' ' && text[start - 2] == u','; ++parts) {
            qsizetype partStart = start - 2;
            int words = 0;
            while (partStart > 0 && words < 4) {
                qsizetype wordStart = partStart;
                while (wordStart > 0 && text[wordStart - 1] != u' ' && text[wordStart - 1] != u',') {
                    --wordStart;
                }
                const QStringView word = QStringView(text).mid(wordStart, partStart - wordStart);
                if (word.isEmpty() || word.back() == u':'
                    || !(word.front().isUpper() || word.front().isDigit() || word == u"&")) {
                    break;
                }
                ++words;
                partStart = wordStart;
                if (partStart == 0 || text[partStart - 1] != u' ' || (partStart >= 2 && text[partStart - 2] == u',')) {
                    break;
                }
                --partStart;
            }
            if (text[partStart] == u' ') {
                ++partStart;
            }
            if (words == 0 || partStart >= start - 2) {
                break;
            }
            const bool named = covers(partStart, start - 2, inName);
            const bool opensSentence = partStart > 0 && text[partStart - 1] != u' ';
            // A number its label makes an order's or a ticket's is no house's ("Ticket 4711, 8010 Graz").
            qsizetype lastWord = start - 2;
            while (lastWord > partStart && text[lastWord - 1] != u' ') {
                --lastWord;
            }
            const bool labelled = text[lastWord].isDigit() && isLabelledNumber(text, lastWord);
            if (named || opensSentence || labelled) {
                break;
            }
            start = partStart;
        }
        addresses.append({ text.mid(start, end - start), start, end, FindingKind::address, 0.9 });
    }
    found += addresses;
}

// A town or a province the names pass knows, after an address's comma where the clause ends, is the address's last
// part ("Calle Feria 31, Sevilla?", "…, 10470 Villanueva de la Vera, Cáceres."): read as a place, it would part the
// address the post is sent to. A place the sentence goes on about after the address keeps its reading ("… 12 Mill
// Lane, Leeds and York").
void AddressReadings::addPlacesClosingTheirAddress(const QString& text, QList<Finding>& found) const
{
    // A letter holds thousands of places and addresses: each address looks up the place after it by where it starts.
    QHash<qsizetype, qsizetype> placeAt;
    for (qsizetype k = 0; k < found.size(); ++k) {
        if (found[k].kind == FindingKind::place) {
            placeAt.insert(found[k].start, k);
        }
    }
    if (placeAt.isEmpty()) {
        return;
    }
    std::vector<bool> joined(std::size_t(found.size()), false);
    for (Finding& address : found) {
        const qsizetype after = address.end;
        if (address.kind != FindingKind::address || after + 2 >= text.size() || text[after] != u','
            || text[after + 1] != u' ') {
            continue;
        }
        const auto place = placeAt.constFind(after + 2);
        if (place == placeAt.constEnd() || joined[std::size_t(*place)]) {
            continue;
        }
        const qsizetype end = found[*place].end;
        // After a house's number, which no town has closed yet, a comma and a lower-case word part the place from the
        // rest of the sentence as a full stop does ("… Pasaje Gálvez 25, Valparaíso, con vista a la bahía"); a capital
        // after it may be the next of a list of towns.
        const bool closesClause = end == text.size() || QStringView(u".;?!)").contains(text[end])
            || (end + 1 < text.size() && text[end] == u' ' && QStringView(u"—–").contains(text[end + 1]))
            || (text[after - 1].isDigit() && end + 2 < text.size() && text[end] == u',' && text[end + 1] == u' '
                && text[end + 2].isLower());
        if (!closesClause) {
            continue;
        }
        address.end = end;
        address.text = text.mid(address.start, end - address.start);
        joined[std::size_t(*place)] = true;
    }
    dropJoined(found, joined);
}

// A name between a firm and the address after it is the firm's building, where the post goes ("Mill Race Studios, The
// Engine Shed, Riverside, Totnes TQ9 5JB", "Werkbank, Gebäude B, …"): it opens the address, whatever the names pass
// read it as. After someone's name the name before the address is their firm's ("Gaspard, Atelier Copeaux, 14 rue
// des Tanneurs, …").
void AddressReadings::addBuildingsAfterTheirFirm(const QString& text, QList<Finding>& found) const
{
    // A firm's department is no building ("Oakhurst Borough Council, Parking Services, Town Hall, …").
    const auto namesDepartment = [this](const QString& text, qsizetype end) {
        qsizetype begin = end;
        while (begin > 0 && text[begin - 1].isLetter()) {
            --begin;
        }
        const QStringView word = QStringView(text).mid(begin, end - begin);
        return m_departments.contains(word);
    };
    QHash<qsizetype, qsizetype> endingAt;
    for (qsizetype k = 0; k < found.size(); ++k) {
        if (found[k].kind != FindingKind::address) {
            endingAt.insert(found[k].end, k);
        }
    }
    std::vector<bool> joined(std::size_t(found.size()), false);
    for (Finding& address : found) {
        const qsizetype at = address.start;
        if (address.kind != FindingKind::address || at < 6 || text[at - 1] != u' ' || text[at - 2] != u',') {
            continue;
        }
        // The building's name: a detection ending at the comma, or capitalised words back to the firm's comma.
        qsizetype nameStart = at - 2;
        const auto named = endingAt.constFind(at - 2);
        if (named != endingAt.constEnd()) {
            if (!isNameKind(found[*named].kind)) {
                continue;
            }
            nameStart = found[*named].start;
        } else {
            while (nameStart > 0 && text[nameStart - 1] != u',' && at - nameStart < 40) {
                --nameStart;
            }
            while (nameStart < at - 2 && text[nameStart] == u' ') {
                ++nameStart;
            }
            if (nameStart == at - 2 || !text[nameStart].isUpper()) {
                continue;
            }
        }
        if (nameStart < 3 || text[nameStart - 1] != u' ' || text[nameStart - 2] != u','
            || namesDepartment(text, at - 2)) {
            continue;
        }
        auto firm = endingAt.constFind(nameStart - 2);
        // "Fernhill District Council, Waste Services, Civic Offices, …": the body's department, which is no firm of
        // its own, may stand between the body and its building.
        if (firm == endingAt.constEnd() && namesDepartment(text, nameStart - 2)) {
            const qsizetype comma = text.lastIndexOf(u',', nameStart - 3);
            if (comma > 0 && nameStart - comma < 40) {
                firm = endingAt.constFind(comma);
            }
        }
        if (firm == endingAt.constEnd() || found[*firm].kind != FindingKind::organization) {
            continue;
        }
        if (named != endingAt.constEnd()) {
            joined[std::size_t(*named)] = true;
        }
        openAddressAt(text, address, nameStart);
    }
    dropJoined(found, joined);
}

// Where a clause says where something is or where the post arrives ("Their taproom is at The Maltings, 9 Crown Road,
// …", "Post for members arrives at Bench & Bloom, 2 Cornmarket, …"), the name after "at" or "to" is the place the
// address is that of, and its first part, whatever the names pass read it as. After a booking's, a stay's or a
// check-in's "at" the name stays the firm's ("Booking confirmed at The Old Ropeworks, Rope Walk, …"), and someone's
// name stays theirs.
void AddressReadings::addPlacesWhereSomethingIs(const QString& text, QList<Finding>& found) const
{
    constexpr int maxWords = 5;
    QHash<qsizetype, qsizetype> endingAt;
    for (qsizetype k = 0; k < found.size(); ++k) {
        if (found[k].kind != FindingKind::address) {
            endingAt.insert(found[k].end, k);
        }
    }
    const auto wordBefore = [&text](qsizetype end) {
        while (end > 0 && text[end - 1] == u' ') {
            --end;
        }
        qsizetype begin = end;
        while (begin > 0 && text[begin - 1].isLetter()) {
            --begin;
        }
        return std::pair { begin, QStringView(text).mid(begin, end - begin) };
    };
    std::vector<bool> joined(std::size_t(found.size()), false);
    for (Finding& address : found) {
        const qsizetype at = address.start;
        if (address.kind != FindingKind::address || at < 12 || text[at - 1] != u' ' || text[at - 2] != u',') {
            continue;
        }
        const qsizetype nameEnd = at - 2;
        qsizetype nameStart = nameEnd;
        const auto named = endingAt.constFind(nameEnd);
        if (named != endingAt.constEnd()) {
            if (found[*named].kind != FindingKind::organization && found[*named].kind != FindingKind::place) {
                continue;
            }
            nameStart = found[*named].start;
        } else {
            // Back over the name's capitalised words, and the "&" joining them, to the blank before them.
            for (int words = 0; words < maxWords; ++words) {
                qsizetype wordStart = nameStart;
                while (wordStart > 0 && text[wordStart - 1] != u' ') {
                    --wordStart;
                }
                const QStringView word = QStringView(text).mid(wordStart, nameStart - wordStart);
                if (word.isEmpty() || !(word.front().isUpper() || word == u"&") || !word.back().isLetterOrNumber()) {
                    break;
                }
                nameStart = wordStart;
                if (nameStart == 0) {
                    break;
                }
                --nameStart;
            }
            while (nameStart < nameEnd && text[nameStart] == u' ') {
                ++nameStart;
            }
            if (nameStart >= nameEnd || !text[nameStart].isUpper()) {
                continue;
            }
        }
        const auto [prepositionStart, preposition] = wordBefore(nameStart);
        if (prepositionStart == nameStart || (preposition != u"at" && preposition != u"to")) {
            continue;
        }
        const QStringView verb = wordBefore(prepositionStart).second;
        const bool says = preposition == u"at" ? m_beingAt.contains(verb) : m_goingTo.contains(verb);
        if (!says) {
            continue;
        }
        if (named != endingAt.constEnd()) {
            joined[std::size_t(*named)] = true;
        }
        openAddressAt(text, address, nameStart);
    }
    dropJoined(found, joined);
}

// A German or an Austrian address may name the town's district before its street ("Ottensen, Bahrenfelder Straße 73,
// 22765 Hamburg", "Prenzlauer Berg, Kastanienallee 12, 10435 Berlin"): a place the names pass knows there, directly
// before a street written first and closed by its postcode and a town of another name, is the address's first part.
// The town itself written before ("in Hamburg, Bahrenfelder Straße 73, 22765 Hamburg") stays the place it is.
void AddressReadings::addDistrictsBeforeTheirStreet(const QString& text, QList<Finding>& found) const
{
    QHash<qsizetype, qsizetype> placeEndingAt;
    for (qsizetype k = 0; k < found.size(); ++k) {
        if (found[k].kind == FindingKind::place) {
            placeEndingAt.insert(found[k].end, k);
        }
    }
    if (placeEndingAt.isEmpty()) {
        return;
    }
    // The first word of the town after the address's postcode of four or five digits, or none.
    const auto townAfterPostcode = [](QStringView address) {
        for (qsizetype k = 0; k < address.size(); ++k) {
            if (!address[k].isDigit() || (k > 0 && !address[k - 1].isSpace())) {
                continue;
            }
            qsizetype digits = k;
            while (digits < address.size() && address[digits].isDigit()) {
                ++digits;
            }
            if (digits - k >= 4 && digits - k <= 5 && digits + 1 < address.size() && address[digits] == u' '
                && address[digits + 1].isUpper()) {
                qsizetype end = digits + 1;
                while (end < address.size() && address[end].isLetter()) {
                    ++end;
                }
                return address.mid(digits + 1, end - digits - 1);
            }
            k = digits;
        }
        return QStringView();
    };
    std::vector<bool> joined(std::size_t(found.size()), false);
    for (Finding& address : found) {
        const qsizetype at = address.start;
        if (address.kind != FindingKind::address || at < 4 || text[at - 1] != u' ' || text[at - 2] != u','
            || !address.text.front().isUpper()) {
            continue;
        }
        const auto district = placeEndingAt.constFind(at - 2);
        if (district == placeEndingAt.constEnd() || joined[std::size_t(*district)]) {
            continue;
        }
        const QStringView town = townAfterPostcode(address.text);
        if (town.isEmpty() || found[*district].text.startsWith(town)) {
            continue;
        }
        joined[std::size_t(*district)] = true;
        openAddressAt(text, address, found[*district].start);
    }
    dropJoined(found, joined);
}

// A house known by its name alone heads the address's lines in a letter ("The Old Dairy", "Ivy Cottage", "4 Saddlers
// Yard", …): such a name filling its line is the address's where a line beside it holds the address, or where the
// text is that one line. Only the names houses are given are read so, "The Old …" and a cottage's, a farm's, a
// barn's or a lodge's, since a line of capitalised words alone is as often a heading.
void AddressReadings::addHouseLinesOfTheirAddress(const QString& text, QList<Finding>& found) const
{
    const Regex& houseName = m_houseName;
    const auto lineAt = [&text](qsizetype at) {
        const qsizetype start = at > 0 ? text.lastIndexOf(u'\n', at - 1) + 1 : 0;
        const qsizetype newline = text.indexOf(u'\n', at);
        return std::pair { start, newline < 0 ? text.size() : newline };
    };
    // The lines to look at: the text's one line, or those beside each address.
    std::vector<std::pair<qsizetype, qsizetype>> lines;
    if (!text.contains(u'\n')) {
        lines.emplace_back(0, text.size());
    } else {
        for (const Finding& e : std::as_const(found)) {
            if (e.kind != FindingKind::address) {
                continue;
            }
            const qsizetype before = lineAt(e.start).first;
            if (before > 0) {
                lines.push_back(lineAt(before - 1));
            }
            const qsizetype after = lineAt(std::max(e.start, e.end - 1)).second;
            if (after < text.size()) {
                lines.push_back(lineAt(after + 1));
            }
        }
        std::sort(lines.begin(), lines.end());
        lines.erase(std::unique(lines.begin(), lines.end()), lines.end());
    }
    constexpr qsizetype longestName = 60;
    QList<Finding> added;
    for (const auto& [start, end] : lines) {
        if (end - start > longestName) {
            continue;
        }
        const QString line = text.mid(start, end - start);
        const auto match = houseName.search(line);
        if (!match.has_value()) {
            continue;
        }
        qsizetype from = start;
        qsizetype to = end;
        while (from < to && text[from].isSpace()) {
            ++from;
        }
        while (to > from && text[to - 1].isSpace()) {
            --to;
        }
        const bool taken = std::any_of(found.begin(), found.end(),
            [&](const Finding& e) { return e.start < to && from < e.end && e.kind == FindingKind::address; });
        if (!taken) {
            added.append({ text.mid(from, to - from), from, to, FindingKind::address, 0.9 });
        }
    }
    found += added;
}

// A letter's head puts the town of its address on a line of its own ("Flat 7", "18 Sycamore Grove", "Cheltenham",
// "GL50 2QS"): a town the names pass knows that fills its line is that address's part where a line beside it holds
// the address's other parts, or where the text is that one line, as a head's line copied alone is. A town written
// in a sentence, or on a line beside no address, stays the place it is.
void AddressReadings::addTownLinesOfTheirAddress(const QString& text, QList<Finding>& found) const
{
    // A letter's head is a few short lines: a line beside the town is looked at only so far, so that a long text
    // without breaks is not read again for each town in it.
    constexpr qsizetype lineReach = 160;
    const auto isInLineBlank = [](QChar c) {
        return c == u' ' || c == u'\t';
    };
    std::vector<std::pair<qsizetype, qsizetype>> addresses;
    for (const Finding& e : std::as_const(found)) {
        if (e.kind == FindingKind::address) {
            addresses.emplace_back(e.start, e.end);
        }
    }
    std::sort(addresses.begin(), addresses.end());
    // The addresses by where they start; one reaching into a line starts at most a few lines before it.
    constexpr qsizetype addressReach = 400;
    const auto holdsAddress = [&addresses](qsizetype from, qsizetype to) {
        for (auto a = std::lower_bound(addresses.begin(), addresses.end(), std::pair { to, qsizetype(0) });
             a != addresses.begin();) {
            --a;
            if (a->second > from) {
                return true;
            }
            if (a->first < from - addressReach) {
                return false;
            }
        }
        return false;
    };
    for (Finding& town : found) {
        if (town.kind != FindingKind::place) {
            continue;
        }
        // An Irish county's line opens with its word, and a city's may close with its district ("Co. Wexford",
        // "Dublin 8").
        qsizetype start = town.start;
        for (const QString& county : m_countyOpenings) {
            if (start >= county.size() && QStringView(text).sliced(start - county.size(), county.size()) == county) {
                start -= county.size();
                break;
            }
        }
        qsizetype end = town.end;
        if (end + 1 < text.size() && text[end] == u' ' && text[end + 1].isDigit()) {
            qsizetype digits = end + 1;
            while (digits < text.size() && text[digits].isDigit() && digits - end <= 2) {
                ++digits;
            }
            if (digits - end <= 3 && (digits == text.size() || !text[digits].isLetterOrNumber())) {
                end = digits;
            }
        }
        qsizetype from = start;
        while (from > 0 && isInLineBlank(text[from - 1])) {
            --from;
        }
        qsizetype to = end;
        while (to < text.size() && isInLineBlank(text[to])) {
            ++to;
        }
        if ((from > 0 && text[from - 1] != u'\n') || (to < text.size() && text[to] != u'\n')) {
            continue;
        }
        const bool alone = from == 0 && to == text.size();
        bool besideAddress = false;
        if (from > 0) {
            const qsizetype lineEnd = from - 1;
            qsizetype lineStart = lineEnd;
            while (lineStart > 0 && text[lineStart - 1] != u'\n' && lineEnd - lineStart < lineReach) {
                --lineStart;
            }
            besideAddress = holdsAddress(lineStart, lineEnd);
        }
        if (!besideAddress && to < text.size()) {
            const qsizetype lineStart = to + 1;
            qsizetype lineEnd = lineStart;
            while (lineEnd < text.size() && text[lineEnd] != u'\n' && lineEnd - lineStart < lineReach) {
                ++lineEnd;
            }
            besideAddress = holdsAddress(lineStart, lineEnd);
        }
        if (alone || besideAddress) {
            town.kind = FindingKind::address;
            town.start = start;
            town.end = end;
            town.text = text.mid(start, end - start);
        }
    }
}

// A PDF's text breaks a street's name over two lines ("14 Kingsley\nRoad, Harrogate HG1 5JT"), where the street rows
// read it without the number before it: the house's number on the line before joins the address, unless its label
// makes it another's ("Order 4521 Oak\nStreet").
void AddressReadings::addNumbersBeforeBrokenStreets(const QString& text, QList<Finding>& found) const
{
    for (Finding& address : found) {
        const qsizetype at = address.start;
        if (address.kind != FindingKind::address || at < 2 || !text[at].isUpper() || text[at - 1] != u' '
            || !address.text.contains(u'\n')) {
            continue;
        }
        qsizetype number = at - 1;
        if (number > 0 && text[number - 1].isLower()) {
            --number;
        }
        const qsizetype letter = number;
        while (number > 0 && text[number - 1].isDigit() && letter - number < 5) {
            --number;
        }
        const bool bounded
            = number == 0 || !(text[number - 1].isLetterOrNumber() || QStringView(u".,/-").contains(text[number - 1]));
        if (number == letter || !bounded || isLabelledNumber(text, number)) {
            continue;
        }
        address.start = number;
        address.text = text.mid(number, address.end - number);
    }
}

// A name whose last word is a street's kind is the street ("resurfacing Spencer Place", "doing Nelson Road again"):
// the names pass reads a given name and a word after it as someone, but nobody is called Place or Street. The kinds
// that are also family names ("Lane", "Close", "Hill") stay the person the names pass read.
void AddressReadings::readStreetsNamedLikePersons(QList<Finding>& found) const
{
    for (Finding& e : found) {
        const qsizetype blank = e.text.lastIndexOf(u' ');
        if (e.kind != FindingKind::person || blank <= 0 || e.text.indexOf(u' ') != blank) {
            continue;
        }
        const QStringView last = QStringView(e.text).sliced(blank + 1);
        if (m_streetKindsNoOneIsNamed.contains(last)) {
            e.kind = FindingKind::address;
        }
    }
}

// A German street named alone after the preposition that puts a thing on it is that thing's address ("die Ausgabe in
// der Mühlenstraße", "Trattoria Lupo in der Bergmannstraße", "die Hecke am Fasanenweg", "gesperrt zwischen Ludgeriplatz
// und Geiststraße"), however the names pass read the name. Where the clause says someone lives or something is there
// ("sie wohnt in der Gartenstraße", "das Büro ist am Lindenplatz"), or opens with the street ("In der Goethestraße
// gibt es …"), the street is where the sentence is, and the names pass's place stands.
void AddressReadings::readGermanStreetsThingsAreOn(const QString& text, QList<Finding>& found) const
{
    const Regex& streetName = m_germanStreetName;
    // The clause before the street, ending in the preposition, with something named before the preposition.
    static const Regex thingOnIt = readingPattern(
        uR"((?:^|[,;:.!?\n(])(?<clause>[^,;:.!?\n(]*\p{L}[^,;:.!?\n(]*)\s(?:in der|im|am|an der|auf der|in die|über die|zwischen|(?<between>zwischen(?:\s\p{Lu}[\p{L}-]*){1,3}\sund))\s$)");
    const Regex& dwelling = m_germanDwelling;
    // A verb before a conjunction is another clause's: "Jodok ist krank und die Kantine in der Römerstraße wartet"
    // puts the canteen on the street, as "ist montags im Büro in der Almsstraße" puts someone's office there.
    const auto lastClause = [this](const QString& clause) {
        const std::optional<RegexMatch> opening = m_germanConjunction.search(clause);
        return opening ? clause.mid(opening->end()) : clause;
    };
    // A street's name ends in one of the pattern's words, before the line end its "$" allows: most places found end
    // in none, and are told so without the pattern.
    const auto mayNameAStreet = [this](QStringView name) {
        if (name.endsWith(u"\r\n")) {
            name.chop(2);
        } else if (!name.isEmpty() && QStringView(u"\n\v\f\r\u0085\u2028\u2029").contains(name.back())) {
            name.chop(1);
        }
        return std::any_of(m_germanStreetEnds.begin(), m_germanStreetEnds.end(),
            [name](QStringView end) { return name.endsWith(end); });
    };
    for (Finding& e : found) {
        if (e.kind != FindingKind::place || !mayNameAStreet(e.text) || !streetName.search(e.text)) {
            continue;
        }
        const qsizetype from = std::max<qsizetype>(0, e.start - 80);
        const std::optional<RegexMatch> before = thingOnIt.search(text.mid(from, e.start - from));
        if (before && !dwelling.search(lastClause(before->captured(u"clause"_qs)))) {
            e.kind = FindingKind::address;
        }
    }
}

// A comma before a UK postcode or an Eircode writes the address as the lines of a label run together ("38 Great
// Western Road, Glasgow, G4 9HJ", "Fitzwilliam Court, Dublin 2, D02 XK75"): each line is a part of its own, the street
// with what comes before it, the town, the postcode, as the label's reader sees them. Written without that comma the
// postcode closes its town's line and the address is one ("38 Great Western Road, Glasgow G4 9HJ").
void AddressReadings::splitWrittenAsLabelLines(QList<Finding>& found) const
{
    static const Regex postcodeLine = [] {
        // A UK postcode, or an Eircode ("H91 C9V0").
        auto compiled = Regex::compile(QStringLiteral(",\\s((?-i:[A-Z]{1,2}\\d[A-Z\\d]?\\s?\\d[A-Z]{2}|(?:[AC-FHKNPRTV-"
                                                      "Y]\\d{2}|D6W)\\s?[AC-FHKNPRTV-Y0-9]{4}))$"));
        if (!compiled) {
            qFatal("address line pattern does not compile");
        }
        return compiled.value();
    }();
    QList<Finding> parts;
    for (Finding& e : found) {
        if (e.kind != FindingKind::address || !e.text.contains(u',')) {
            continue;
        }
        const std::optional<RegexMatch> postcode = postcodeLine.search(e.text);
        if (!postcode) {
            continue;
        }
        const qsizetype postcodeAt = postcode->start(1);
        qsizetype streetEnd = postcode->start();
        // The town's line: capitalised words without a digit between the last two commas.
        const qsizetype townComma = e.text.lastIndexOf(u", ", streetEnd - 1);
        if (townComma > 0) {
            const QStringView town = QStringView(e.text).sliced(townComma + 2, streetEnd - townComma - 2);
            // A city's district may follow its name ("Dublin 2").
            QStringView name = town;
            while (!name.isEmpty() && name.back().isDigit()) {
                name.chop(1);
            }
            if (name.size() < town.size() && (town.size() - name.size() > 2 || !name.endsWith(u' '))) {
                name = town;
            }
            const bool isTown = !name.isEmpty() && name.front().isUpper()
                && std::none_of(name.begin(), name.end(), [](QChar c) { return c.isDigit(); });
            if (isTown) {
                parts.append({ town.toString(), e.start + townComma + 2, e.start + streetEnd, FindingKind::address,
                    e.confidence });
                streetEnd = townComma;
            }
        }
        parts.append({ e.text.sliced(postcodeAt), e.start + postcodeAt, e.end, FindingKind::address, e.confidence });
        e.text.truncate(streetEnd);
        e.end = e.start + streetEnd;
    }
    found += parts;
}

// A parcel's label in French or Spanish names its addressee and then the lines of the address, which a writer runs
// together with commas ("Colis pour Atelier Brume au 9 rue des Carmes, 14000 Caen", "Envío para Café Lumbre: Calle
// Mayor 12, bajo, 28013 Madrid"): the street's line, with its unit, and the town's line are parts of their own, as on
// the label. A sentence that only speaks of a delivery writes the address as one ("Livraison au 9 rue des Carmes,
// 14000 Caen", "Livraison pour la coopérative : …"): the label opens its sentence and gives the addressee by name right
// after its "pour" or "para", or after "Dirección de envío:".
void AddressReadings::splitOnParcelLabels(const QString& text, QList<Finding>& found) const
{
    static const Regex label = readingPattern(
        uR"(^\s*(?:(?:Livraison|Colis|Envío|Envio)\b.*\b(?:pour|para)\s+\p{Lu}|Direcci[óo]n\s+de\s+env[íi]o\s*:))");
    // The town's line: a postcode and its town, or the town alone.
    static const Regex townLine = readingPattern(uR"(^(?:(?:(?:B|CH|L|F|E)-)?\d{4,5}\s+)?\p{Lu}[\p{L}'’ .()-]{1,40}$)");
    QList<Finding> parts;
    for (Finding& e : found) {
        const qsizetype comma = e.text.lastIndexOf(u", ");
        if (e.kind != FindingKind::address || comma <= 0) {
            continue;
        }
        const QStringView street = QStringView(e.text).first(comma);
        const QString town = e.text.sliced(comma + 2);
        if (std::none_of(street.begin(), street.end(), [](QChar c) { return c.isDigit(); }) || !townLine.search(town)) {
            continue;
        }
        qsizetype sentence = e.start;
        while (sentence > 0 && e.start - sentence < 160 && text[sentence - 1] != u'\n'
            && !(sentence >= 2 && text[sentence - 1] == u' ' && QStringView(u".!?").contains(text[sentence - 2]))) {
            --sentence;
        }
        if (!label.search(text.mid(sentence, e.start - sentence))) {
            continue;
        }
        parts.append({ town, e.start + comma + 2, e.end, FindingKind::address, e.confidence });
        e.text.truncate(comma);
        e.end = e.start + comma;
    }
    found += parts;
}

} // namespace corvane::detector
