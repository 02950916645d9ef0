#include "foundation/Numbers.h"

#include <charconv>
#include <limits>
#include <string>

namespace corvane {

namespace numbers_detail {

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// The text as ASCII bytes, or nothing when any character is outside ASCII (so full-width and
// other scripts' digits never pass as numbers).
std::optional<std::string> asciiText(const QString& text)
{
    if (text.isEmpty()) {
        return std::nullopt;
    }
    std::string ascii;
    ascii.reserve(text.size());
    for (QChar c : text) {
        if (c.unicode() > 0x7f) {
            return std::nullopt;
        }
        ascii.push_back(static_cast<char>(c.unicode()));
    }
    return ascii;
}

// Drops one leading sign; `from_chars` takes "-" but not "+".
std::optional<std::string> unsignedForm(std::string ascii, bool& negative)
{
    negative = false;
    if (!ascii.empty() && (ascii.front() == '+' || ascii.front() == '-')) {
        negative = ascii.front() == '-';
        ascii.erase(0, 1);
    }
    if (ascii.empty() || (!isDigit(ascii.front()) && ascii.front() != '.')) {
        return std::nullopt;
    }
    return ascii;
}

template<typename Int> std::optional<Int> parseInteger(const QString& text)
{
    auto ascii = asciiText(text);
    if (!ascii) {
        return std::nullopt;
    }
    bool negative = false;
    auto digits = unsignedForm(*ascii, negative);
    if (!digits || digits->front() == '.') {
        return std::nullopt;
    }
    // Parsed with the sign so that the most negative value fits.
    std::string signedDigits = negative ? '-' + *digits : *digits;
    Int value {};
    const char* end = signedDigits.data() + signedDigits.size();
    const auto [ptr, ec] = std::from_chars(signedDigits.data(), end, value, 10);
    if (ec != std::errc() || ptr != end) {
        return std::nullopt;
    }
    return value;
}

// True when the decimal text (already checked) names a value of magnitude 1 or more, so that a
// range error means overflow rather than underflow.
bool isLargeMagnitude(const std::string& digits)
{
    const auto exponentAt = digits.find_first_of("eE");
    const std::string mantissa = digits.substr(0, exponentAt);
    long long exponent = 0;
    if (exponentAt != std::string::npos) {
        std::string exp = digits.substr(exponentAt + 1);
        const bool negativeExp = !exp.empty() && exp.front() == '-';
        if (!exp.empty() && (exp.front() == '-' || exp.front() == '+')) {
            exp.erase(0, 1);
        }
        // Exponents beyond any double's range saturate; only their sign matters then.
        for (char c : exp) {
            exponent = std::min<long long>(exponent * 10 + (c - '0'), 1'000'000'000LL);
        }
        if (negativeExp) {
            exponent = -exponent;
        }
    }
    const auto point = mantissa.find('.');
    const std::string whole = mantissa.substr(0, point);
    const auto firstNonZero = whole.find_first_not_of('0');
    long long magnitude = 0;
    if (firstNonZero != std::string::npos) {
        magnitude = static_cast<long long>(whole.size() - firstNonZero);
    } else if (point != std::string::npos) {
        const std::string fraction = mantissa.substr(point + 1);
        const auto firstFractionDigit = fraction.find_first_not_of('0');
        magnitude = firstFractionDigit == std::string::npos ? 0 : -static_cast<long long>(firstFractionDigit);
    }
    return magnitude + exponent > 0;
}

// Decimal grammar: digits, optional "." with digits (at least one digit in all), optional
// exponent with at least one digit.
bool isDecimalNumber(const std::string& digits)
{
    size_t i = 0;
    size_t mantissaDigits = 0;
    while (i < digits.size() && isDigit(digits[i])) {
        ++i;
        ++mantissaDigits;
    }
    if (i < digits.size() && digits[i] == '.') {
        ++i;
        while (i < digits.size() && isDigit(digits[i])) {
            ++i;
            ++mantissaDigits;
        }
    }
    if (mantissaDigits == 0) {
        return false;
    }
    if (i < digits.size() && (digits[i] == 'e' || digits[i] == 'E')) {
        ++i;
        if (i < digits.size() && (digits[i] == '+' || digits[i] == '-')) {
            ++i;
        }
        const size_t exponentStart = i;
        while (i < digits.size() && isDigit(digits[i])) {
            ++i;
        }
        if (i == exponentStart) {
            return false;
        }
    }
    return i == digits.size();
}

} // namespace numbers_detail

std::optional<int> parseInt(const QString& text)
{
    return numbers_detail::parseInteger<int>(text);
}

std::optional<qint64> parseInt64(const QString& text)
{
    return numbers_detail::parseInteger<qint64>(text);
}

std::optional<double> parseDouble(const QString& text)
{
    auto ascii = numbers_detail::asciiText(text);
    if (!ascii) {
        return std::nullopt;
    }
    bool negative = false;
    auto digits = numbers_detail::unsignedForm(*ascii, negative);
    if (!digits || !numbers_detail::isDecimalNumber(*digits)) {
        return std::nullopt;
    }
    double value = 0;
    const char* end = digits->data() + digits->size();
    const auto [ptr, ec] = std::from_chars(digits->data(), end, value, std::chars_format::general);
    if (ec == std::errc::result_out_of_range) {
        if (numbers_detail::isLargeMagnitude(*digits)) {
            return std::nullopt;
        }
        value = 0.0;
    } else if (ec != std::errc() || ptr != end) {
        return std::nullopt;
    }
    return negative ? -value : value;
}

int compareDigitRunsByValue(QStringView a, QStringView b, Qt::CaseSensitivity sensitivity)
{
    qsizetype i = 0;
    qsizetype j = 0;
    while (i < a.size() && j < b.size()) {
        if (a[i].isDigit() && b[j].isDigit()) {
            qsizetype endA = i;
            qsizetype endB = j;
            while (endA < a.size() && a[endA].isDigit()) {
                ++endA;
            }
            while (endB < b.size() && b[endB].isDigit()) {
                ++endB;
            }
            // Compared as numbers without converting, so any length works: leading zeros dropped,
            // then the longer run is the larger, then digit by digit.
            QStringView runA = a.mid(i, endA - i);
            QStringView runB = b.mid(j, endB - j);
            while (runA.size() > 1 && runA.front() == u'0') {
                runA = runA.mid(1);
            }
            while (runB.size() > 1 && runB.front() == u'0') {
                runB = runB.mid(1);
            }
            if (runA.size() != runB.size()) {
                return runA.size() < runB.size() ? -1 : 1;
            }
            if (const int order = runA.compare(runB); order != 0) {
                return order < 0 ? -1 : 1;
            }
            i = endA;
            j = endB;
            continue;
        }
        const QChar left = sensitivity == Qt::CaseInsensitive ? a[i].toCaseFolded() : a[i];
        const QChar right = sensitivity == Qt::CaseInsensitive ? b[j].toCaseFolded() : b[j];
        if (left != right) {
            return left < right ? -1 : 1;
        }
        ++i;
        ++j;
    }
    const qsizetype restA = a.size() - i;
    const qsizetype restB = b.size() - j;
    return restA == restB ? 0 : (restA < restB ? -1 : 1);
}

} // namespace corvane
