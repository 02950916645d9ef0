/*
 * Finds addresses, links, dates and phone numbers with a table of bounded regular expressions. To
 * avoid running them over the whole text, numberRuns first locates the digits, and around widens
 * each run by the reach of the row in hand; links are located by their markers instead.
 * PatternDataDetector::matches then tries the kinds in a fixed order, and a match is kept only if
 * nothing found earlier overlaps it. The result is sorted by position at the end.
 */
#include "platform/DataDetectorPatterns.h"

#include "foundation/NumberLabels.h"
#include "foundation/Regex.h"

#include <QSet>

#include <algorithm>
#include <vector>

namespace corvane {

namespace datadetector {

using Stretches = QList<std::pair<qsizetype, qsizetype>>;

/// Every row but the link row matches text that holds a digit, and each reaches at most `before`
/// characters in front of the run of digits it holds and `after` characters behind it (every
/// repetition is bounded), so searching around the runs of digits finds all a row can find.
struct Row
{
    Regex pattern;
    DataDetector::ResultType type;
    qsizetype before;
    qsizetype after;
};

// The patterns are fixed in the program, so one that does not compile is a programming error and
// ends the process at once.
Regex compileRow(const QString& pattern)
{
    auto compiled = Regex::compile(pattern, RegexOption::CaseInsensitive);
    if (!compiled) {
        qFatal("data detector pattern does not compile: %s", qPrintable(compiled.error().message()));
    }
    return compiled.value();
}

// Built once, on the first call, and only read after that. The order is part of the contract:
// matches takes rows 0 to 3 as the addresses and runs them before links, and the rest after. A
// further address row needs those loop bounds changed too.
const std::vector<Row>& rows()
{
    using T = DataDetector::ResultType;
    static const std::vector<Row> table = [] {
        const QString months = QStringLiteral(
            "(?:jan(?:uary|uar|vier)?|feb(?:ruary|ruar)?|févr(?:ier)?|märz|mar(?:ch|s)?|apr(?:il)?|avr(?:il)?|may|mai|"
            "june?|juni|juin|july?|juli|juil(?:let)?|aug(?:ust)?|août|sep(?:t(?:ember|embre)?)?|oct(?:ober|obre)?|"
            "okt(?:ober)?|nov(?:ember|embre)?|dec(?:ember)?|dez(?:ember)?|déc(?:embre)?|enero|febrero|marzo|abril|mayo|"
            "junio|julio|agosto|septiembre|octubre|noviembre|diciembre)\\.?");
        // "Monday, 3 March", "Dienstag, 4. Februar", "lundi 10 mars", "martes, 11 de marzo".
        const QString weekday = QStringLiteral(
            "(?:(?:mon|tues|wednes|thurs|fri|satur|sun)day|montag|dienstag|mittwoch|donnerstag|freitag|samstag|"
            "sonntag|lundi|mardi|mercredi|jeudi|vendredi|samedi|dimanche|lunes|martes|miércoles|miercoles|jueves|"
            "viernes|sábado|sabado|domingo),?\\s{1,3}(?:(?:the|den|le|el)\\s{1,3})?");
        // Street and town names start with a capital even where the rest of the row ignores case.
        const QString streetWord = QStringLiteral("(?-i:[A-ZÄÖÜÉÈÁÍÓÚ])(?:[\\p{L}'’-]|\\.(?=\\p{L})){1,30}");
        // Optional part behind a street, such as ", Apt 4B".
        const QString unit
            = QStringLiteral("(?:,?\\s{1,3}(?:suite|ste\\.?|apt\\.?|apartment|unit|flat|#)\\s{0,3}[A-Z0-9-]{1,6}\\b)?");
        std::vector<Row> r;
        // Longer shapes first: an address that contains a number must not lose it to a phone row.
        r.push_back({ compileRow(QStringLiteral("\\b\\d{1,5}[a-z]?,?\\s{1,3}(?:") + streetWord
                          + QStringLiteral("\\s{1,3}){1,3}"
                                           "(?:street|st\\.?|avenue|ave\\.?|road|rd\\.?|boulevard|blvd\\.?|lane|ln\\.?|"
                                           "drive|dr\\.?|way|court|"
                                           "ct\\.?|place|pl\\.?|square|terrace|close)\\b")
                          + unit + QStringLiteral("(?:,\\s{0,3}(?:") + streetWord
                          + QStringLiteral(
                              "\\s?){1,3})?(?:,?\\s{0,3}(?:[A-Z]{2}\\s{1,3})?\\d{5}(?:-\\d{4})?)?(?:,?\\s{0,3}[A-Z]{1,"
                              "2}\\d[A-Z\\d]?\\s{0,3}\\d[A-Z]{2})?")),
            T::address, 0, 240 });
        // Name before number, as in "Hauptstraße 12, 10115 Berlin". Behind the house number come
        // at most a letter, a comma, 3 blanks, 5 digits, 3 blanks and a 31-character town, 44 in
        // all, which the 50 covers. Whoever lengthens a pattern must check its reach again, or
        // matches near the edge get lost.
        r.push_back(
            { compileRow(QStringLiteral("\\b[\\p{L}-]{0,40}(?:straße|strasse|str\\.|weg|platz|allee|gasse|ring|damm)"
                                        "\\s{1,3}\\d{1,4}[a-z]?(?:,\\s{0,3}\\d{5}\\s{1,3}")
                  + streetWord + QStringLiteral(")?")),
                T::address, 60, 50 });
        // Number first, as in "12 bis, rue de la Paix, 75002 Paris", so nothing needs to be
        // searched in front of the digits.
        r.push_back(
            { compileRow(QStringLiteral("\\b\\d{1,4}(?:\\s?(?:bis|ter))?,?\\s{1,3}(?:rue|avenue|boulevard|bd|place|"
                                        "chemin|allée|impasse|quai)\\s{1,3}(?:(?:de|du|des|la|le|l'|d')\\s{0,3}){0,3}")
                  + streetWord + QStringLiteral("(?:\\s{1,3}") + streetWord
                  + QStringLiteral("){0,4}(?:,\\s{0,3}\\d{5}\\s{1,3}") + streetWord + QStringLiteral(")?")),
                T::address, 0, 260 });
        // As in "Calle de Alcalá 42, 28014 Madrid". The street may run to five words before its
        // number, up to 205 characters in front of the digits, hence the long reach backwards.
        r.push_back(
            { compileRow(QStringLiteral("\\b(?:calle|c/|avenida|avda\\.|av\\.|plaza|paseo|carrera|camino)\\s{1,3}"
                                        "(?:(?:de|del|la|los|las)\\s{1,3}){0,3}")
                  + streetWord + QStringLiteral("(?:\\s{1,3}") + streetWord
                  + QStringLiteral("){0,4},?\\s{0,3}(?:n[ºo°]\\.?\\s{0,3})?\\d{1,4}(?:,\\s{0,3}\\d{5}\\s{1,3}")
                  + streetWord + QStringLiteral(")?")),
                T::address, 220, 50 });
        // Year first, as in "2025-03-04". The checks on both sides refuse a piece of a longer
        // chain such as "1-2025-03-04", yet a full stop at the end of a sentence does no harm,
        // because only a sign followed by a digit counts.
        r.push_back({ compileRow(QStringLiteral("\\b(?:") + weekday
                          + QStringLiteral(")?(?<!\\d[./-])\\d{4}-\\d{2}-\\d{2}\\b(?![./-]\\d)")),
            T::date, 40, 10 });
        // The year has four digits or two, as in "3/4/2025" or "3.4.25"; the closing word boundary
        // refuses three.
        r.push_back({ compileRow(QStringLiteral("\\b(?:") + weekday
                          + QStringLiteral(")?(?<!\\d[./-])\\d{1,2}[./]\\d{1,2}[./](?:\\d{4}|\\d{2})\\b(?![./-]\\d)")),
            T::date, 40, 10 });
        // Day, month and a four-digit year joined by hyphens ("7-11-2025"); two-digit years stay
        // phone-like and ambiguous.
        r.push_back({ compileRow(QStringLiteral("\\b(?:") + weekday
                          + QStringLiteral(")?(?<!\\d[./-])\\d{1,2}-\\d{1,2}-\\d{4}\\b(?![./-]\\d)")),
            T::date, 40, 10 });
        // Day before month, as in "3. März 2025" or "11 de marzo de 2025"; the year may be
        // missing.
        r.push_back({ compileRow(QStringLiteral("\\b(?:") + weekday
                          + QStringLiteral(")?\\d{1,2}(?:st|nd|rd|th|er|º)?\\.?\\s{1,3}(?:de\\s{1,3})?") + months
                          + QStringLiteral("(?:\\s{1,3}(?:de\\s{1,3})?\\d{4})?\\b")),
            T::date, 40, 40 });
        // Month before day, as in "March 3rd, 2025". Weekday and month both stand in front of the
        // first digit, which is why this row reaches back further than the other date rows.
        r.push_back({ compileRow(QStringLiteral("\\b(?:") + weekday + QStringLiteral(")?") + months
                          + QStringLiteral("\\s{1,3}\\d{1,2}(?:st|nd|rd|th)?(?:,?\\s{1,3}\\d{4})?\\b")),
            T::date, 60, 20 });
        // Needs at least two groups of digits with a blank, dot or hyphen between them, as in "+1
        // (555) 123-4567"; an unbroken row of digits does not match. The check in front keeps it
        // from starting inside a word or a longer number. The shape is loose, so matches filters
        // the candidates further.
        r.push_back(
            { compileRow(QStringLiteral("(?<![\\w+\\-./])(?:\\+\\d{1,3}[\\s.-]?)?(?:\\(\\d{1,5}\\)[\\s.-]?)?\\d{2,5}"
                                        "(?:[\\s.-]\\d{2,5}){1,4}(?!\\w)")),
                T::phoneNumber, 8, 40 });
        return r;
    }();
    return table;
}

const Regex& linkPattern()
{
    // Runs up to a blank, an angle bracket or a quote, and so may take in closing punctuation,
    // which matches cuts off.
    static const Regex pattern = compileRow(QStringLiteral("\\b(?:https?://|www\\.)[^\\s<>\"']+"));
    return pattern;
}

int digitCount(QStringView text)
{
    int n = 0;
    for (QChar c : text) {
        n += c.isDigit() ? 1 : 0;
    }
    return n;
}

// Sorts the stretches and joins those that overlap or touch, so no part of the text is searched
// twice: 0-5, 5-9 and 2-4 become 0-9.
Stretches merged(Stretches stretches)
{
    std::sort(stretches.begin(), stretches.end());
    Stretches out;
    for (const auto& s : stretches) {
        if (!out.isEmpty() && s.first <= out.last().second) {
            out.last().second = std::max(out.last().second, s.second);
        } else {
            out.append(s);
        }
    }
    return out;
}

/// Runs of digits, with the blanks and signs a written number is broken up by.
Stretches numberRuns(const QString& text)
{
    Stretches runs;
    qsizetype i = 0;
    while (i < text.size()) {
        // Digits outside the basic plane arrive as surrogate pairs, whose halves isDigit does not
        // recognise. Each surrogate therefore counts as a possible digit; an emoji only costs some
        // needless searching.
        if (!text[i].isDigit() && !text[i].isSurrogate()) {
            ++i;
            continue;
        }
        qsizetype end = i;
        qsizetype lastDigit = i;
        while (end < text.size()) {
            const QChar c = text[end];
            if (c.isDigit() || c.isSurrogate()) {
                lastDigit = end;
            } else if (!(c == u' ' || c == u'-' || c == u'.' || c == u'/' || c == u'(' || c == u')')) {
                break;
            }
            ++end;
        }
        // Ends behind the last digit, not behind the signs that follow: "Call 555-1234. Then"
        // gives 5 to 13.
        runs.append({ i, lastDigit + 1 });
        i = end;
    }
    return runs;
}

// Widens each run and cuts it to the text: the run 5 to 13 with reaches 8 and 40 in a text of 30
// characters becomes 0 to 30.
Stretches around(const Stretches& runs, qsizetype before, qsizetype after, qsizetype size)
{
    Stretches out;
    out.reserve(runs.size());
    for (const auto& [start, end] : runs) {
        out.append({ std::max<qsizetype>(0, start - before), std::min(size, end + after) });
    }
    return merged(std::move(out));
}

Stretches linkStarts(const QString& text)
{
    Stretches out;
    for (const QString& marker : { u"://"_qs, u"www."_qs }) {
        for (qsizetype at = text.indexOf(marker, 0, Qt::CaseInsensitive); at >= 0;
             at = text.indexOf(marker, at + 1, Qt::CaseInsensitive)) {
            // The stretch goes on to the next blank, since a link cannot contain one.
            qsizetype end = at;
            while (end < text.size() && !text[end].isSpace()) {
                ++end;
            }
            // Five characters back make room for "https" in front of "://". A link that has both
            // markers gives two stretches, which are joined afterwards.
            out.append({ std::max<qsizetype>(0, at - 5), end });
        }
    }
    return merged(std::move(out));
}

/// A ZIP+4 code ("90210-1234") has the digits of a phone number but is a postal code.
bool isZipPlusFour(QStringView candidate)
{
    // Its nine digits would otherwise pass the length check for phone numbers.
    if (candidate.size() != 10 || candidate[5] != u'-') {
        return false;
    }
    for (qsizetype i = 0; i < candidate.size(); ++i) {
        if (i != 5 && !candidate[i].isDigit()) {
            return false;
        }
    }
    return true;
}

} // namespace datadetector

QList<DataDetector::Match> PatternDataDetector::matches(const QString& text) const
{
    QList<Match> found;
    // Ends are exclusive, so matches that merely touch, such as 0-5 and 5-9, do not overlap.
    auto overlapsFound = [&found](qsizetype start, qsizetype end) {
        return std::any_of(found.begin(), found.end(), [&](const Match& m) { return m.start < end && start < m.end; });
    };
    const datadetector::Stretches runs = datadetector::numberRuns(text);
    // Decides on one candidate: trims links, filters phone numbers and refuses anything that
    // overlaps an earlier match. A refused candidate leaves no trace, so it does not block a later
    // one.
    auto take = [&](const RegexMatch& m, ResultType type) {
        const qsizetype start = m.start();
        qsizetype end = m.end();
        if (type == ResultType::link) {
            // Sentence punctuation after a link is not part of it.
            while (end > start && QStringLiteral(".,;:!?)]}").contains(text[end - 1])) {
                --end;
            }
        }
        if (type == ResultType::phoneNumber) {
            const QStringView candidate = QStringView(text).mid(start, end - start);
            const int digits = datadetector::digitCount(candidate);
            // The count covers digits only, not signs: "+1 (555) 123-4567" has 11 and passes, "12
            // 34" has 4 and is dropped.
            if (digits < 7 || digits > 15 || datadetector::isZipPlusFour(candidate) || isLabelledNumber(text, start)) {
                return;
            }
        }
        if (end <= start || overlapsFound(start, end)) {
            return;
        }
        Match match { start, end, type, std::nullopt };
        if (type == ResultType::link) {
            QString address = text.mid(start, end - start);
            // Only the address gets the scheme; start and end still describe the text as written.
            if (address.startsWith(u"www."_qs, Qt::CaseInsensitive)) {
                address.prepend(u"http://"_qs);
            }
            const QUrl url(address, QUrl::StrictMode);
            // A link that strict parsing rejects is still reported, but without an address.
            if (url.isValid()) {
                match.url = url;
            }
        }
        found.append(match);
    };
    const std::vector<datadetector::Row>& rows = datadetector::rows();
    // Addresses first, then links, then dates and phone numbers: the order decides overlaps.
    for (size_t r = 0; r < 4; ++r) {
        for (const RegexMatch& m : rows[r].pattern.findAllWithin(
                 text, datadetector::around(runs, rows[r].before, rows[r].after, text.size()))) {
            take(m, rows[r].type);
        }
    }
    for (const RegexMatch& m : datadetector::linkPattern().findAllWithin(text, datadetector::linkStarts(text))) {
        take(m, ResultType::link);
    }
    // Dates come before the phone row, which would also accept "2025-03-04" with its eight digits.
    for (size_t r = 4; r < rows.size(); ++r) {
        for (const RegexMatch& m : rows[r].pattern.findAllWithin(
                 text, datadetector::around(runs, rows[r].before, rows[r].after, text.size()))) {
            take(m, rows[r].type);
        }
    }
    // Found kind by kind, the matches still need ordering; as they never overlap, the start alone
    // decides.
    std::sort(found.begin(), found.end(), [](const Match& a, const Match& b) { return a.start < b.start; });
    return found;
}

} // namespace corvane
