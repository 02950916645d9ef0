#include "text/StringHelpers.h"

#include "foundation/DebugLog.h"
#include "platform/Clock.h"
#include "text/AttributedTextOps.h"
#include "text/Markdown.h"

#include <QCryptographicHash>
#include <QDebug>
#include <QRandomGenerator>
#include <QTextBoundaryFinder>
#include <QUrl>

#include <sys/utsname.h>

#include <cmath>

namespace corvane {

namespace strings_detail {

// Grapheme cluster boundaries, so that an emoji with its modifiers or a letter with its accents
// counts as one character.
std::vector<qsizetype> graphemeBoundaries(const QString& text)
{
    std::vector<qsizetype> boundaries;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    boundaries.push_back(0);
    while (finder.toNextBoundary() > 0) {
        boundaries.push_back(finder.position());
    }
    if (boundaries.back() != text.size()) {
        boundaries.push_back(text.size());
    }
    return boundaries;
}

} // namespace strings_detail

QString trimTrailingSpaces(const QString& text)
{
    qsizetype end = text.size();
    while (end > 0 && isHorizontalSpace(text[end - 1])) {
        --end;
    }
    return text.left(end);
}

QString trimLeadingSpaces(const QString& text)
{
    qsizetype start = 0;
    while (start < text.size() && text[start].isSpace()) {
        ++start;
    }
    return text.mid(start);
}

QString trimming(const QString& text, const QString& substring)
{
    QString result = text;
    if (!substring.isEmpty() && result.startsWith(substring)) {
        result.remove(0, substring.size());
    }
    if (!substring.isEmpty() && result.endsWith(substring)) {
        result.chop(substring.size());
    }
    return result;
}

QString truncated(const QString& text, int limit)
{
    const auto boundaries = strings_detail::graphemeBoundaries(text);
    const auto characters = static_cast<int>(boundaries.size()) - 1;
    if (characters <= limit || limit < 0) {
        return text;
    }
    return text.left(boundaries[limit]) + u"...";
}

QString characterAt(const QString& text, int offset)
{
    const auto boundaries = strings_detail::graphemeBoundaries(text);
    if (offset < 0 || offset + 1 >= static_cast<int>(boundaries.size())) {
        return {};
    }
    return text.mid(boundaries[offset], boundaries[offset + 1] - boundaries[offset]);
}

bool isOnlyNewlinesAndSpaces(const QString& text)
{
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c.isSpace(); });
}

QStringList splitIntoChunks(const QString& text, int length)
{
    QStringList chunks;
    if (length < 1 || text.isEmpty()) {
        return chunks;
    }
    const auto boundaries = strings_detail::graphemeBoundaries(text);
    for (size_t i = 0; i + 1 < boundaries.size(); i += static_cast<size_t>(length)) {
        const size_t end = std::min(i + static_cast<size_t>(length), boundaries.size() - 1);
        chunks.append(text.mid(boundaries[i], boundaries[end] - boundaries[i]));
    }
    return chunks;
}

QString md5(const QString& text)
{
    return QString::fromLatin1(QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Md5).toHex());
}

QString escapeSpecialCharacters(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (QChar c : text) {
        switch (c.unicode()) {
        case u'\n':
            out += u"\\n";
            break;
        case u'\r':
            out += u"\\r";
            break;
        case u'\t':
            out += u"\\t";
            break;
        case u'\0':
            out += u"\\0";
            break;
        case u'"':
            out += u"\\\"";
            break;
        default:
            out += c;
        }
    }
    return out;
}

QString extractHostName(const QString& text)
{
    const QUrl url(text, QUrl::StrictMode);
    return url.isValid() ? url.host() : QString();
}

QString numberInKsOrMillions(qint64 count, const QLocale& locale)
{
    if (count < 1000) {
        return QString::number(count);
    }
    const bool thousands = count < 1000000;
    const double value = static_cast<double>(count) / (thousands ? 1000.0 : 1000000.0);
    QLocale plain = locale;
    plain.setNumberOptions(QLocale::OmitGroupSeparator);
    QString number = plain.toString(value, 'f', 2);
    const QString decimal = plain.decimalPoint();
    if (number.contains(decimal)) {
        while (number.endsWith(u'0')) {
            number.chop(1);
        }
        if (number.endsWith(decimal)) {
            number.chop(decimal.size());
        }
    }
    return number + (thousands ? u"K" : u"M");
}

QString formatNumber(double value, const QLocale& locale)
{
    if (!std::isfinite(value)) {
        return {};
    }
    // 1.1 * 100 is 110.00000000000001 in binary; without snapping to the nearest hundredth first,
    // the ceiling would show 1.11 for 1.10.
    double hundredths = value * 100.0;
    const double nearest = std::round(hundredths);
    if (std::fabs(hundredths - nearest) <= 1e-9 * std::max(1.0, std::fabs(nearest))) {
        hundredths = nearest;
    }
    return locale.toString(std::ceil(hundredths) / 100.0, 'f', 2);
}

QString formatNumber(qint64 value, const QLocale& locale)
{
    return locale.toString(value);
}

QString msToDate(qint64 timestampMillis, const QLocale& locale, const QTimeZone& zone)
{
    const QDateTime instant = QDateTime::fromMSecsSinceEpoch(timestampMillis, zone);
    QString timeFormat = locale.timeFormat(QLocale::LongFormat);
    timeFormat.remove(QStringLiteral(" t")).remove(u't');
    return locale.toString(instant.date(), QLocale::ShortFormat) + u", "
        + locale.toString(instant.time(), timeFormat.trimmed()) + u" (Local time)";
}

QString getCurrentLocalTime(const Clock& clock, const QTimeZone& zone)
{
    return clock.now().toTimeZone(zone).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

QString anyToString(const QVariant& value)
{
    if (!value.isValid() || value.isNull()) {
        return QStringLiteral("nil");
    }
    switch (value.typeId()) {
    case QMetaType::QString:
        return value.toString();
    case QMetaType::Bool:
        return value.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
    case QMetaType::Long:
    case QMetaType::Short:
        return value.toString();
    case QMetaType::Double:
    case QMetaType::Float:
        return QString::number(value.toDouble(), 'g', QLocale::FloatingPointShortest);
    case QMetaType::QByteArray: {
        const QByteArray bytes = value.toByteArray();
        QStringDecoder decoder(QStringDecoder::Utf8);
        const QString text = decoder(bytes);
        return decoder.hasError() ? QString() : text;
    }
    case QMetaType::QDateTime:
        return value.toDateTime().toUTC().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss +0000"));
    case QMetaType::QUrl:
        return value.toUrl().toString(QUrl::FullyEncoded);
    case QMetaType::QVariantList: {
        QStringList parts;
        for (const QVariant& item : value.toList()) {
            parts.append(anyToString(item));
        }
        return parts.join(QStringLiteral(", "));
    }
    case QMetaType::QStringList:
        return value.toStringList().join(QStringLiteral(", "));
    default: {
        QString text;
        QDebug(&text).noquote().nospace() << value;
        return text;
    }
    }
}

std::vector<float> generateRandomVectors(int dimension, int size)
{
    std::vector<float> vectors;
    if (dimension < 1 || size < 1) {
        return vectors;
    }
    vectors.resize(static_cast<size_t>(dimension) * static_cast<size_t>(size));
    QRandomGenerator* random = QRandomGenerator::system();
    for (size_t i = 0; i < static_cast<size_t>(size); ++i) {
        for (size_t j = 0; j < static_cast<size_t>(dimension); ++j) {
            vectors[i * dimension + j] = static_cast<float>(random->generate() >> 8) / 16777216.0f;
        }
        vectors[i * dimension] += static_cast<float>(i) / 1000.0f;
    }
    return vectors;
}

std::vector<WordChange> getDiff(const QString& oldText, const QString& newText)
{
    const QList<AttributedText> from
        = splitAttributedString(convertMarkdownToNS(trimmingLeadingAndTrailingSpaces(oldText)), QStringLiteral(" "));
    const QList<AttributedText> to
        = splitAttributedString(convertMarkdownToNS(trimmingLeadingAndTrailingSpaces(newText)), QStringLiteral(" "));
    const size_t rows = static_cast<size_t>(from.size()) + 1;
    const size_t columns = static_cast<size_t>(to.size()) + 1;
    // Wagner–Fischer: distance[i][j] turns the first i old words into the first j new ones.
    std::vector<int> distance(rows * columns);
    auto at = [&](size_t i, size_t j) -> int& {
        return distance[i * columns + j];
    };
    for (size_t i = 0; i < rows; ++i) {
        at(i, 0) = static_cast<int>(i);
    }
    for (size_t j = 0; j < columns; ++j) {
        at(0, j) = static_cast<int>(j);
    }
    for (size_t i = 1; i < rows; ++i) {
        for (size_t j = 1; j < columns; ++j) {
            if (from[i - 1] == to[j - 1]) {
                at(i, j) = at(i - 1, j - 1);
            } else {
                at(i, j) = 1 + std::min({ at(i - 1, j), at(i, j - 1), at(i - 1, j - 1) });
            }
        }
    }
    std::vector<WordChange> changes;
    size_t i = rows - 1;
    size_t j = columns - 1;
    while (i > 0 || j > 0) {
        if (i > 0 && j > 0 && from[i - 1] == to[j - 1] && at(i, j) == at(i - 1, j - 1)) {
            --i;
            --j;
        } else if (i > 0 && j > 0 && at(i, j) == at(i - 1, j - 1) + 1) {
            changes.push_back({ WordChange::Kind::Replace, static_cast<int>(i - 1), to[j - 1], from[i - 1] });
            --i;
            --j;
        } else if (i > 0 && at(i, j) == at(i - 1, j) + 1) {
            changes.push_back({ WordChange::Kind::Delete, static_cast<int>(i - 1), from[i - 1], {} });
            --i;
        } else {
            changes.push_back({ WordChange::Kind::Insert, static_cast<int>(j - 1), to[j - 1], {} });
            --j;
        }
    }
    std::reverse(changes.begin(), changes.end());
    return changes;
}

QString getCPUArchitecture()
{
    utsname name {};
    if (uname(&name) != 0) {
        return {};
    }
    const QString machine = QString::fromLatin1(name.machine);
    return machine.section(u',', 0, 0);
}

QString encryptKeyXOR(const QString& text, const QString& saltKey)
{
    QByteArray bytes = text.toUtf8();
    const QByteArray salt = saltKey.toUtf8();
    if (!salt.isEmpty()) {
        for (qsizetype i = 0; i < bytes.size(); ++i) {
            bytes[i] = static_cast<char>(bytes[i] ^ salt[i % salt.size()]);
        }
    }
    return QString::fromLatin1(bytes.toBase64());
}

} // namespace corvane
