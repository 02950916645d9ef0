/*
 * Decides whether a candidate string can really be the kind of number or code it was taken for.
 * The usual path strips the candidate to its digits or to upper-case letters and digits, tests
 * length and variety, and then works out check digits where the scheme has them. A few checks also
 * read the candidate as written, because its separators are evidence, and isPrecededByLegalPrefix
 * reads the text before a match instead. The functions share no changing state: their static
 * tables are filled once and then only read.
 */
#include "redaction/DetectionValidators.h"

#include <QSet>
#include <QTextBoundaryFinder>

#include <arpa/inet.h>

#include <array>
#include <optional>

namespace corvane::pii {

namespace detail {

// Accepts all Unicode numbers, including ones like "½" that have no digit value. A character that
// passes here can therefore still give -1 from decimalValue, which is why callers test for
// negative values.
bool isNumeric(char32_t c)
{
    return QChar::isNumber(c);
}

bool isLetter(char32_t c)
{
    return QChar::isLetter(c);
}

// Walks whole code points, so a character stored as a surrogate pair is judged once and kept or
// dropped as a unit.
template<typename Keep> QString keepCodePoints(const QString& text, Keep keep)
{
    QString out;
    out.reserve(text.size());
    for (char32_t c : text.toUcs4()) {
        if (keep(c)) {
            // Appended in place: a string made for each code point cost an allocation for each of a number's
            // characters, and the checks read every candidate number of a long text so.
            out.append(QStringView(QChar::fromUcs4(c)));
        }
    }
    return out;
}

bool containsWhere(const QString& text, bool (*predicate)(char32_t))
{
    const auto codePoints = text.toUcs4();
    return std::any_of(codePoints.begin(), codePoints.end(), predicate);
}

// Counts code points, where QString::size() would count a character beyond the basic plane as two.
qsizetype codePointCount(const QString& text)
{
    return text.toUcs4().size();
}

// Identifiers like MRNs, passports and licences share one shape test: a length window, more than one
// distinct character (no "111111"), and at least one digit.
bool isPlausibleIdentifier(const QString& normalized, qsizetype minLength, qsizetype maxLength)
{
    const qsizetype length = codePointCount(normalized);
    return length >= minLength && length <= maxLength && distinctCount(normalized) >= 2
        && containsWhere(normalized, isNumeric);
}

int decimalValue(char32_t c)
{
    return QChar::digitValue(c);
}

// The caller must pass at least nine code points, since the loop reads nine without checking. A
// number without a digit value counts as 0.
std::array<int, 9> nineDigitValues(const QString& digits)
{
    std::array<int, 9> values {};
    const auto codePoints = digits.toUcs4();
    for (int i = 0; i < 9; ++i) {
        values[i] = std::max(0, decimalValue(codePoints[i]));
    }
    return values;
}

} // namespace detail

// Upper-casing comes first, so later checks compare capitals only: "gb82 west" becomes "GB82WEST".
// Upper-casing can also change the length, as "ß" becomes "SS", so lengths are to be measured on
// the result.
QString normalizeAlphaNumeric(const QString& text)
{
    return detail::keepCodePoints(
        text.toUpper(), [](char32_t c) { return detail::isLetter(c) || detail::isNumeric(c); });
}

QString digitsOf(const QString& text)
{
    return detail::keepCodePoints(text, detail::isNumeric);
}

// Used to turn away filler such as "111111", which has one distinct character. Separators would
// count too, so callers strip them first or make sure there are none.
int distinctCount(const QString& text)
{
    const auto codePoints = text.toUcs4();
    return int(QSet<char32_t>(codePoints.begin(), codePoints.end()).size());
}

// Tells a reference such as "Section 1234567890" from a number in its own right by looking at the
// last word before the match. The comparison is with whole words, so "subpart" does not count as
// "part".
bool isPrecededByLegalPrefix(const QString& text, qsizetype matchStart)
{
    static const QSet<QString> legalPrefixes = {
        QStringLiteral("section"),
        QStringLiteral("rule"),
        QStringLiteral("article"),
        QStringLiteral("clause"),
        QStringLiteral("paragraph"),
        QStringLiteral("chapter"),
        QStringLiteral("part"),
        QStringLiteral("title"),
        QStringLiteral("subsection"),
        QStringLiteral("§"),
    };
    // Keeps a start outside the text from leading to reads beyond either end.
    matchStart = std::clamp<qsizetype>(matchStart, 0, text.size());
    // The window is 20 user-visible characters, so step back by grapheme clusters rather than code units.
    // A boundary finder reads all of its text when made: it is given only the text from a boundary that
    // nothing before it can move (two ASCII characters other than CR LF) up to the match, so a long
    // text with many numbers is not read again for each. Only when the clusters reach back past that
    // point is the whole text read.
    const auto startOfWindow = [&](qsizetype from) -> std::optional<qsizetype> {
        // The finder sees only the slice from `from` to the match, so its positions count from the
        // slice's start and `from` is added back below.
        QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text.constData() + from, matchStart - from);
        finder.setPosition(matchStart - from);
        qsizetype start = matchStart;
        for (int steps = 0; steps < 20; ++steps) {
            const qsizetype previous = finder.toPreviousBoundary();
            if (previous < 0) {
                // The slice ran out before twenty clusters were counted. With text still in front
                // of it the answer is unknown, which the caller settles by reading from 0; at the
                // real start of the text, 0 is the answer.
                if (from > 0) {
                    return std::nullopt;
                }
                return 0;
            }
            start = from + previous;
        }
        return start;
    };
    const auto isAscii = [&text](qsizetype k) {
        return text[k].unicode() < 0x80;
    };
    // Begins 128 units back, normally ample for twenty clusters, and then moves at most 1024
    // further to find a fixed boundary. The limit keeps long stretches without ASCII pairs from
    // being searched to their beginning for each match.
    qsizetype from = std::max<qsizetype>(0, matchStart - 128);
    const qsizetype farthest = std::max<qsizetype>(0, from - 1024);
    while (
        from > farthest && !(isAscii(from - 1) && isAscii(from) && !(text[from - 1] == u'\r' && text[from] == u'\n'))) {
        --from;
    }
    // The loop may also have stopped at its limit, so the boundary is tested again before it is
    // relied on.
    const bool safeFrom = from == 0
        || (from < matchStart && isAscii(from - 1) && isAscii(from)
            && !(text[from - 1] == u'\r' && text[from] == u'\n'));
    std::optional<qsizetype> found = safeFrom ? startOfWindow(from) : std::nullopt;
    if (!found) {
        found = startOfWindow(0);
    }
    const qsizetype windowStart = found.value_or(0);
    const QString window = text.mid(windowStart, matchStart - windowStart).toLower().trimmed();
    // Empty pieces are skipped, so several blanks before the number do not hide the word. A match
    // at the very start of the text gives no pieces and the answer is false.
    const QStringList pieces = window.split(u' ', Qt::SkipEmptyParts);
    return !pieces.isEmpty() && legalPrefixes.contains(pieces.last());
}

// Digits written without any of the marks below are accepted only when there are exactly ten:
// "2125550123" passes, while "12125550123" is left to isBareLongPhoneNumber.
bool isValidPhoneCandidate(const QString& candidate)
{
    const QString digits = digitsOf(candidate);
    const qsizetype count = detail::codePointCount(digits);
    if (count < 10 || count > 15 || distinctCount(digits) < 2) {
        return false;
    }
    // A German area code is parted from the number by a slash as often as by a blank ("0171/1234567").
    for (QChar mark : { u'+', u' ', u'-', u'(', u'/' }) {
        if (candidate.contains(mark)) {
            return true;
        }
    }
    return count == 10;
}

// Allows nine digits and asks for no separator, unlike isValidPhoneCandidate, but wants three
// distinct digits instead of two.
bool isValidLabelledPhoneNumber(const QString& candidate)
{
    const QString digits = digitsOf(candidate);
    const qsizetype count = detail::codePointCount(digits);
    return count >= 9 && count <= 15 && distinctCount(digits) >= 3;
}

bool isBareLongPhoneNumber(const QString& candidate)
{
    const qsizetype n = candidate.size();
    // The length test must come first, because the lines below index up to the fifth character.
    // Only ASCII digits pass, so a candidate with separators is refused here.
    if (n < 11 || n > 12 || distinctCount(candidate) < 3
        || !std::all_of(candidate.begin(), candidate.end(), [](QChar c) { return c >= u'0' && c <= u'9'; })) {
        return false;
    }
    // Without separators the prefix has to identify the number: "07" and a third digit other than
    // 0 with 11 digits in all, or "015" to "017" with 11 or 12.
    const bool uk = n == 11 && candidate.startsWith(u"07") && candidate[2] != u'0';
    const bool german = candidate.startsWith(u"01") && candidate[2] >= u'5' && candidate[2] <= u'7';
    // Area codes and exchanges never start with 0 or 1.
    const bool northAmerican = n == 11 && candidate[0] == u'1' && candidate[1] >= u'2' && candidate[4] >= u'2';
    return uk || german || northAmerican;
}

// Works from the right, doubling every second digit: "59" gives 9, then 5 doubled is 10, less 9 is
// 1, total 10, which passes. An empty string sums to 0 and passes too, so callers test the length
// first.
bool passesLuhn(const QString& digits)
{
    const auto codePoints = digits.toUcs4();
    if (!std::all_of(codePoints.begin(), codePoints.end(), detail::isNumeric)) {
        return false;
    }
    int sum = 0;
    int position = 0;
    for (auto it = codePoints.rbegin(); it != codePoints.rend(); ++it) {
        int value = detail::decimalValue(*it);
        // A number character without a digit value is passed over and does not advance the
        // position, so the doubling of the remaining digits stays in step.
        if (value < 0) {
            continue;
        }
        if (position % 2 == 1) {
            value *= 2;
            if (value > 9) {
                value -= 9;
            }
        }
        sum += value;
        ++position;
    }
    return sum % 10 == 0;
}

// The length window and the demand for two distinct digits are needed beside the checksum, as
// sixteen zeros would satisfy Luhn by themselves.
bool isValidCreditCard(const QString& candidate)
{
    const QString digits = digitsOf(candidate);
    const qsizetype count = detail::codePointCount(digits);
    return count >= 13 && count <= 19 && distinctCount(digits) >= 2 && passesLuhn(digits);
}

namespace {

const QHash<QString, int>& ibanLengths()
{
    static const QHash<QString, int> lengths = {
        { QStringLiteral("AT"), 20 },
        { QStringLiteral("BE"), 16 },
        { QStringLiteral("BG"), 22 },
        { QStringLiteral("CH"), 21 },
        { QStringLiteral("CY"), 28 },
        { QStringLiteral("CZ"), 24 },
        { QStringLiteral("DE"), 22 },
        { QStringLiteral("DK"), 18 },
        { QStringLiteral("EE"), 20 },
        { QStringLiteral("ES"), 24 },
        { QStringLiteral("FI"), 18 },
        { QStringLiteral("FR"), 27 },
        { QStringLiteral("GB"), 22 },
        { QStringLiteral("GI"), 23 },
        { QStringLiteral("GR"), 27 },
        { QStringLiteral("HR"), 21 },
        { QStringLiteral("HU"), 28 },
        { QStringLiteral("IE"), 22 },
        { QStringLiteral("IS"), 26 },
        { QStringLiteral("IT"), 27 },
        { QStringLiteral("LI"), 21 },
        { QStringLiteral("LT"), 20 },
        { QStringLiteral("LU"), 20 },
        { QStringLiteral("LV"), 21 },
        { QStringLiteral("MT"), 31 },
        { QStringLiteral("NL"), 18 },
        { QStringLiteral("NO"), 15 },
        { QStringLiteral("PL"), 28 },
        { QStringLiteral("PT"), 25 },
        { QStringLiteral("RO"), 24 },
        { QStringLiteral("SE"), 24 },
        { QStringLiteral("SI"), 19 },
        { QStringLiteral("SK"), 24 },
    };
    return lengths;
}

/// The length the code's country gives its IBANs, or -1 for no IBAN country.
int ibanLengthOf(const QList<uint>& codePoints)
{
    // Fifteen is the shortest length in the table. The test also guarantees the two code points
    // read below and the four that passesIBANCheck moves.
    if (codePoints.size() < 15) {
        return -1;
    }
    return ibanLengths().value(QString::fromUcs4(reinterpret_cast<const char32_t*>(codePoints.constData()), 2), -1);
}

// Computes the IBAN remainder modulo 97 one decimal digit at a time, so the full number, far too
// long for an integer, is never built. The remainder stays below 97, which keeps each step under
// 970.
bool passesIBANCheck(const QList<uint>& codePoints)
{
    // The country code and check digits go to the end, as the standard prescribes; in their
    // original place the remainder would be a different one.
    const auto moved = codePoints.mid(4) + codePoints.mid(0, 4);
    int remainder = 0;
    for (uint c : moved) {
        const int digit = detail::decimalValue(c);
        if (digit >= 0) {
            remainder = (remainder * 10 + digit) % 97;
            continue;
        }
        // A letter stands for two digits, A for 10 up to Z for 35. With a remainder of 5, "G" is
        // 71 - 55 = 16: first 51, then 516 % 97 = 31.
        for (QChar d : QString::number(qint64(c) - 55)) {
            if (d.isDigit()) {
                remainder = (remainder * 10 + d.digitValue()) % 97;
            }
        }
    }
    return remainder == 1;
}

} // namespace

// Needs the exact length of the country. An unknown country gives -1, which no size equals, so it
// is refused before the check digits are computed.
bool isValidIBAN(const QString& candidate)
{
    const auto codePoints = normalizeAlphaNumeric(candidate).toUcs4();
    return ibanLengthOf(codePoints) == codePoints.size() && passesIBANCheck(codePoints);
}

// Looser than isValidIBAN: the country must be in the table, but any length from 15 to 34 is
// accepted, so the check digits alone vouch for the number.
bool hasValidIBANCheckDigits(const QString& candidate)
{
    const auto codePoints = normalizeAlphaNumeric(candidate).toUcs4();
    return ibanLengthOf(codePoints) > 0 && codePoints.size() <= 34 && passesIBANCheck(codePoints);
}

// Applies the Verhoeff scheme: p permutes a digit according to its position and d combines it with
// the running value. The combination depends on order, which is how swapped neighbours are
// noticed.
bool isValidAadhaar(const QString& candidate)
{
    static constexpr int d[10][10] = {
        { 0, 1, 2, 3, 4, 5, 6, 7, 8, 9 },
        { 1, 2, 3, 4, 0, 6, 7, 8, 9, 5 },
        { 2, 3, 4, 0, 1, 7, 8, 9, 5, 6 },
        { 3, 4, 0, 1, 2, 8, 9, 5, 6, 7 },
        { 4, 0, 1, 2, 3, 9, 5, 6, 7, 8 },
        { 5, 9, 8, 7, 6, 0, 4, 3, 2, 1 },
        { 6, 5, 9, 8, 7, 1, 0, 4, 3, 2 },
        { 7, 6, 5, 9, 8, 2, 1, 0, 4, 3 },
        { 8, 7, 6, 5, 9, 3, 2, 1, 0, 4 },
        { 9, 8, 7, 6, 5, 4, 3, 2, 1, 0 },
    };
    static constexpr int p[8][10] = {
        { 0, 1, 2, 3, 4, 5, 6, 7, 8, 9 },
        { 1, 5, 7, 6, 2, 8, 3, 0, 9, 4 },
        { 5, 8, 0, 3, 7, 9, 6, 1, 4, 2 },
        { 8, 9, 1, 6, 0, 4, 3, 5, 2, 7 },
        { 9, 4, 5, 3, 1, 2, 6, 8, 7, 0 },
        { 4, 2, 8, 6, 5, 7, 3, 9, 0, 1 },
        { 2, 7, 9, 3, 8, 0, 6, 4, 1, 5 },
        { 7, 0, 4, 6, 9, 1, 3, 2, 5, 8 },
    };
    const auto digits = digitsOf(candidate).toUcs4();
    // No Aadhaar number starts with 0 or 1, where many phone numbers of twelve digits do ("0171 52846398").
    if (digits.size() != 12 || digits.front() == U'0' || digits.front() == U'1') {
        return false;
    }
    int c = 0;
    int position = 0;
    // Read from the right, so the check digit is at position 0, where p leaves it unchanged. The
    // rows of p repeat after eight positions, and a valid number brings c back to 0.
    for (auto it = digits.rbegin(); it != digits.rend(); ++it, ++position) {
        const int digit = detail::decimalValue(*it);
        if (digit < 0) {
            return false;
        }
        c = d[c][p[position % 8][digit]];
    }
    return c == 0;
}

// Brackets at either end are dropped, so "[::1]" is tested as "::1". The parsing is left to
// inet_pton, which wants a complete address with nothing around it.
bool isValidIPAddress(const QString& candidate)
{
    qsizetype from = 0;
    qsizetype to = candidate.size();
    while (from < to && (candidate[from] == u'[' || candidate[from] == u']')) {
        ++from;
    }
    while (to > from && (candidate[to - 1] == u'[' || candidate[to - 1] == u']')) {
        --to;
    }
    const QByteArray address = candidate.mid(from, to - from).toUtf8();
    // Sized for an IPv6 address, the larger of the two results. The parsed bytes are not used;
    // only the return value matters.
    unsigned char buffer[sizeof(struct in6_addr)];
    return inet_pton(AF_INET, address.constData(), buffer) == 1
        || inet_pton(AF_INET6, address.constData(), buffer) == 1;
}

bool isValidCaseCandidate(const QString& candidate)
{
    static const QString marks = QStringLiteral("./:-");
    // Keeps the four marks along with letters and digits, since they tell a case number from a
    // plain one. "2:19-cv-01234" becomes "2:19-CV-01234", thirteen characters long, and passes
    // through its marks.
    const QString s = detail::keepCodePoints(candidate.toUpper(), [](char32_t c) {
        return detail::isLetter(c) || detail::isNumeric(c) || (c < 0x80 && marks.contains(QChar(c)));
    });
    const qsizetype length = detail::codePointCount(s);
    if (length < 4 || length > 24 || distinctCount(s) < 2 || !detail::containsWhere(s, detail::isNumeric)) {
        return false;
    }
    for (QChar mark : marks) {
        if (s.contains(mark)) {
            return true;
        }
    }
    // Without a mark, at least one letter is required, so "CV01234" passes and "1234567" does not.
    return detail::containsWhere(s, detail::isLetter);
}

// Letters count toward the length, so a label caught with the number makes it longer: "MRN 123"
// normalizes to six characters and is accepted.
bool isValidMedicalRecordNumber(const QString& candidate)
{
    return detail::isPlausibleIdentifier(normalizeAlphaNumeric(candidate), 6, 16);
}

bool isValidPolicyNumber(const QString& candidate)
{
    return detail::isPlausibleIdentifier(normalizeAlphaNumeric(candidate), 6, 20);
}

// The check digit is defined over the number with 80840 in front. Luhn counts from the right, so
// the prefix leaves the doubling of the ten digits as it was and adds a fixed amount.
bool isValidNPI(const QString& candidate)
{
    const QString digits = digitsOf(candidate);
    return detail::codePointCount(digits) == 10 && passesLuhn(QStringLiteral("80840") + digits);
}

bool isValidNHSNumber(const QString& candidate)
{
    const auto digits = digitsOf(candidate).toUcs4();
    if (digits.size() != 10) {
        return false;
    }
    int sum = 0;
    for (int i = 0; i < 9; ++i) {
        // The weights fall from 10 to 2: "9434765919" sums to 299, the remainder by 11 is 2, and
        // the check digit must be 11 - 2 = 9.
        sum += std::max(0, detail::decimalValue(digits[i])) * (10 - i);
    }
    const int r = sum % 11;
    const int check = detail::decimalValue(digits[9]);
    // Remainder 0 would call for 11, which is written as 0, and remainder 1 would call for 10,
    // which no single digit can show, so such numbers are refused.
    return (r == 0 && check == 0) || (r != 1 && check == 11 - r);
}

bool isValidFrenchSocialSecurityNumber(const QString& candidate)
{
    QString n = normalizeAlphaNumeric(candidate);
    if (n.size() != 15) {
        return false;
    }
    // Corsica's départements count as 19 and 18 in the key.
    if (n.mid(5, 2) == QLatin1String("2A") || n.mid(5, 2) == QLatin1String("2B")) {
        n.replace(5, 2, n[6] == u'A' ? QStringLiteral("19") : QStringLiteral("18"));
    }
    std::array<int, 15> d {};
    for (qsizetype i = 0; i < 15; ++i) {
        d[std::size_t(i)] = n[i] >= u'0' && n[i] <= u'9' ? n[i].unicode() - u'0' : -1;
        if (d[std::size_t(i)] < 0) {
            return false;
        }
    }
    qint64 value = 0;
    // Thirteen digits overflow 32 bits, hence the 64-bit value. The last two digits are the key
    // and stay out of it.
    for (std::size_t i = 0; i < 13; ++i) {
        value = value * 10 + d[i];
    }
    const int month = d[3] * 10 + d[4];
    const int key = d[13] * 10 + d[14];
    const bool knownMonth = (month >= 1 && month <= 12) || (month >= 20 && month <= 42) || month >= 50;
    // The key is 97 less the remainder, so it runs from 1 to 97: a remainder of 51 calls for key
    // 46.
    return (d[0] == 1 || d[0] == 2 || d[0] == 7 || d[0] == 8) && knownMonth && key == 97 - int(value % 97);
}

bool isValidGermanHealthInsuranceNumber(const QString& candidate)
{
    const QString n = normalizeAlphaNumeric(candidate);
    if (n.size() != 10 || n[0] < u'A' || n[0] > u'Z') {
        return false;
    }
    const int letter = n[0].unicode() - u'A' + 1;
    // The letter becomes two digits, A as 01 and Z as 26, so nine characters yield ten digits and
    // the rest shift one place to the right.
    std::array<int, 10> digits { letter / 10, letter % 10 };
    for (int i = 1; i < 9; ++i) {
        digits[std::size_t(i + 1)] = detail::decimalValue(n[i].unicode());
        if (digits[std::size_t(i + 1)] < 0) {
            return false;
        }
    }
    int sum = 0;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        // Weights alternate 1 and 2, and the digits of each product are added. "A123456780" gives
        // 0, 2, 1, 4, 3, 8, 5, 3, 7, 7, in all 40, so the check digit is 0.
        const int product = digits[i] * (i % 2 == 0 ? 1 : 2);
        sum += product / 10 + product % 10;
    }
    return detail::decimalValue(n[9].unicode()) == sum % 10;
}

bool isValidSpanishSocialSecurityNumber(const QString& candidate)
{
    const QString digits = digitsOf(candidate);
    if (digits.size() != 12) {
        return false;
    }
    qint64 province = 0;
    qint64 middle = 0;
    // Splits the first ten digits into two for the province and eight for the number; the last two
    // are the control.
    for (qsizetype i = 0; i < 10; ++i) {
        const int d = detail::decimalValue(digits[i].unicode());
        if (d < 0) {
            return false;
        }
        (i < 2 ? province : middle) = (i < 2 ? province : middle) * 10 + d;
    }
    const int control = detail::decimalValue(digits[10].unicode()) * 10 + detail::decimalValue(digits[11].unicode());
    // A number under ten million is joined to its province without its leading zero.
    const qint64 value = middle < 10000000 ? province * 10000000 + middle : province * 100000000 + middle;
    return province >= 1 && province <= 53 && control == int(value % 97) && distinctCount(digits) > 2;
}

// The letter at index 8 becomes two digits, so the eleven characters before the check digit fill
// the twelve weighted places. The birth date is then at indexes 2 to 7.
bool isValidGermanPensionInsuranceNumber(const QString& candidate)
{
    const QString n = normalizeAlphaNumeric(candidate);
    if (n.size() != 12 || n[8] < u'A' || n[8] > u'Z') {
        return false;
    }
    const int letter = n[8].unicode() - u'A' + 1;
    std::array<int, 12> digits {};
    for (qsizetype i = 0, at = 0; i < 11; ++i) {
        if (i == 8) {
            digits[std::size_t(at++)] = letter / 10;
            digits[std::size_t(at++)] = letter % 10;
            continue;
        }
        const int d = detail::decimalValue(n[i].unicode());
        if (d < 0) {
            return false;
        }
        digits[std::size_t(at++)] = d;
    }
    const int day = digits[2] * 10 + digits[3];
    const int month = digits[4] * 10 + digits[5];
    // A number given twice on one birth date counts its day on by fifty.
    if (day % 50 < 1 || day % 50 > 31 || month < 1 || month > 12) {
        return false;
    }
    static constexpr std::array<int, 12> weights { 2, 1, 2, 5, 7, 1, 2, 1, 2, 1, 2, 1 };
    int sum = 0;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        // For "15070649C103" the digits are 1 5 0 7 0 6 4 9 0 3 1 0. The digit sums of the
        // products add up to 43, which matches the final 3.
        const int product = digits[i] * weights[i];
        sum += product / 10 + product % 10;
    }
    return detail::decimalValue(n[11].unicode()) == sum % 10;
}

namespace {

// The Austrian number's digits, and whether they hold a serial and a birth date; their check is the caller's.
bool austrianDigits(const QString& candidate, std::array<int, 10>& digits)
{
    const QString n = normalizeAlphaNumeric(candidate);
    if (n.size() != 10) {
        return false;
    }
    for (std::size_t i = 0; i < digits.size(); ++i) {
        digits[i] = detail::decimalValue(n[qsizetype(i)].unicode());
        if (digits[i] < 0) {
            return false;
        }
    }
    // Three digits of the serial, the check, then the birth date as day, month and year.
    const int day = digits[4] * 10 + digits[5];
    // Months past twelve stand for a date the insurer could not learn.
    const int month = digits[6] * 10 + digits[7];
    // The digit at index 3 is left unjudged here, which lets hasAustrianSocialSecurityShape accept
    // numbers whose check fails.
    return digits[0] != 0 && day >= 1 && day <= 31 && month >= 1 && month <= 14;
}

} // namespace

bool isValidAustrianSocialSecurityNumber(const QString& candidate)
{
    std::array<int, 10> digits {};
    if (!austrianDigits(candidate, digits)) {
        return false;
    }
    // The weight 0 stands at the check digit's own place, so that digit does not affect the sum it
    // is compared with.
    static constexpr std::array<int, 10> weights { 3, 7, 9, 0, 5, 8, 4, 2, 1, 6 };
    int sum = 0;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        sum += digits[i] * weights[i];
    }
    // "1237010180" sums to 62, and 62 % 11 is 7, its fourth digit. A remainder of 10 equals no
    // digit, so such a number is refused.
    return sum % 11 == digits[3];
}

// Weaker than the full check: "1238010180" passes here although its check digit would have to be
// 7.
bool hasAustrianSocialSecurityShape(const QString& candidate)
{
    std::array<int, 10> digits {};
    return austrianDigits(candidate, digits);
}

bool isValidSwissSocialSecurityNumber(const QString& candidate)
{
    const QString n = normalizeAlphaNumeric(candidate);
    if (n.size() != 13 || !n.startsWith(u"756"_qs)) {
        return false;
    }
    int sum = 0;
    for (qsizetype i = 0; i < 12; ++i) {
        const int d = detail::decimalValue(n[i].unicode());
        if (d < 0) {
            return false;
        }
        sum += d * (i % 2 == 0 ? 1 : 3);
    }
    // "7569217076985" sums to 125, so the check digit is 10 - 5 = 5. The outer remainder turns 10
    // into 0 when the sum ends in 0.
    return detail::decimalValue(n[12].unicode()) == (10 - sum % 10) % 10;
}

// Accepts a number that satisfies any one of five national schemes. The German pension number and
// the bare Austrian shape are not among them.
bool isValidInsuredPersonNumber(const QString& candidate)
{
    return isValidFrenchSocialSecurityNumber(candidate) || isValidGermanHealthInsuranceNumber(candidate)
        || isValidSpanishSocialSecurityNumber(candidate) || isValidAustrianSocialSecurityNumber(candidate)
        || isValidSwissSocialSecurityNumber(candidate);
}

bool isValidSpanishIdentityNumber(const QString& candidate)
{
    static constexpr char16_t letters[] = u"TRWAGMYFPDXBNJZSQVHLCKE";
    QString n = normalizeAlphaNumeric(candidate);
    if (n.size() != 9) {
        return false;
    }
    // A NIE's leading letter stands for the digit it replaces, so one check covers both.
    if (const qsizetype lead = QStringView(u"XYZ").indexOf(n[0]); lead >= 0) {
        // X, Y and Z become 0, 1 and 2, so the loop below can read eight digits whichever form was
        // given.
        n[0] = QChar(char16_t(u'0' + lead));
    }
    int value = 0;
    for (qsizetype i = 0; i < 8; ++i) {
        const int d = detail::decimalValue(n[i].unicode());
        if (d < 0) {
            return false;
        }
        value = value * 10 + d;
    }
    // The remainder by 23 picks the letter: 12345678 leaves 14, which is Z. At least three
    // distinct digits are required, because 00000000 with its letter T would otherwise pass.
    return distinctCount(n.left(8)) > 2 && n[8] == QChar(letters[value % 23]);
}

bool isValidGermanTaxId(const QString& candidate)
{
    const QString digits = digitsOf(candidate);
    // Comparing both normalized lengths refuses candidates that contain letters, which digitsOf
    // alone would silently drop.
    if (digits.size() != 11 || normalizeAlphaNumeric(candidate).size() != 11 || digits[0] == u'0') {
        return false;
    }
    std::array<int, 10> counts {};
    int product = 10;
    int run = 0;
    for (qsizetype i = 0; i < 10; ++i) {
        const int d = detail::decimalValue(digits[i].unicode());
        counts[std::size_t(d)] += 1;
        run = i > 0 && digits[i] == digits[i - 1] ? run + 1 : 1;
        if (run == 3) {
            return false;
        }
        int sum = (d + product) % 10;
        // Zero is replaced by 10, which keeps product between 1 and 10 throughout; a product of 0
        // would wipe out what earlier digits contributed.
        if (sum == 0) {
            sum = 10;
        }
        product = sum * 2 % 11;
    }
    const int repeated = int(std::count_if(counts.begin(), counts.end(), [](int c) { return c >= 2; }));
    // Among the first ten digits exactly one value may repeat, two or three times, and the loop
    // has already refused three in a row. "86095742719" repeats only the 7 there and ends with
    // product 2, so its check digit is 9.
    const bool spreadAsIssued = repeated == 1 && *std::max_element(counts.begin(), counts.end()) <= 3;
    const int check = (11 - product) % 10;
    return spreadAsIssued && detail::decimalValue(digits[10].unicode()) == check;
}

// Weights 3, 7 and 1 repeat over the nine digits: "123456780" gives 36 + 105 + 9 = 150, a multiple
// of ten.
bool isValidRoutingNumber(const QString& candidate)
{
    const QString digits = digitsOf(candidate);
    if (detail::codePointCount(digits) != 9) {
        return false;
    }
    const auto v = detail::nineDigitValues(digits);
    const int sum = 3 * (v[0] + v[3] + v[6]) + 7 * (v[1] + v[4] + v[7]) + (v[2] + v[5] + v[8]);
    return sum % 10 == 0;
}

// Tests only length and variety, with no check digit, so passing says little without other
// evidence such as a label.
bool isValidAccountNumber(const QString& candidate)
{
    const QString digits = digitsOf(candidate);
    const qsizetype count = detail::codePointCount(digits);
    return count >= 6 && count <= 17 && distinctCount(digits) >= 2;
}

// A test of shape: six letters, two letters or digits, and optionally three more characters, which
// normalization has already limited to letters and digits. An ordinary eight-letter word passes as
// well.
bool isValidSwiftBic(const QString& candidate)
{
    const auto n = normalizeAlphaNumeric(candidate).toUcs4();
    if (n.size() != 8 && n.size() != 11) {
        return false;
    }
    for (int i = 0; i < 6; ++i) {
        if (!detail::isLetter(n[i])) {
            return false;
        }
    }
    return (detail::isLetter(n[6]) || detail::isNumeric(n[6])) && (detail::isLetter(n[7]) || detail::isNumeric(n[7]));
}

// Shares the identifier test with records and policies, but within a narrow window of seven to
// nine characters.
bool isValidPassportNumber(const QString& candidate)
{
    return detail::isPlausibleIdentifier(normalizeAlphaNumeric(candidate), 7, 9);
}

bool isValidLicenseNumber(const QString& candidate)
{
    const QString n = normalizeAlphaNumeric(candidate);
    if (!detail::isPlausibleIdentifier(n, 6, 16)) {
        return false;
    }
    if (detail::containsWhere(n, detail::isLetter)) {
        return true;
    }
    // A number made of digits alone needs a separator, looked for in the original candidate
    // because normalization removed it: "12-345678" passes and "12345678" does not.
    for (QChar mark : { u'.', u'/', u':', u'-' }) {
        if (candidate.contains(mark)) {
            return true;
        }
    }
    return false;
}

} // namespace corvane::pii
