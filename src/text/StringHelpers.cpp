/*
 * Small text utilities: trimming, cutting, escaping, hashing and turning loosely typed values into
 * text. The functions share no state and leave their arguments unchanged. Those that count
 * characters get their offsets from graphemeBoundaries, so they do not cut through a cluster,
 * while the trimming and escaping ones work on single UTF-16 units.
 */
#include "text/StringHelpers.h"

#include "foundation/DebugLog.h"
#include "text/AttributedTextOps.h"

#include <QCryptographicHash>
#include <QDebug>
#include <QTextBoundaryFinder>
#include <QUrl>

namespace corvane {

namespace strings_detail {

// Grapheme cluster boundaries, so that an emoji with its modifiers or a letter with its accents
// counts as one character.
std::vector<qsizetype> graphemeBoundaries(const QString& text)
{
    // The list starts with 0 and ends with the text size, so n characters give n + 1 entries: "ab"
    // gives 0, 1, 2, and the empty text gives just 0.
    std::vector<qsizetype> boundaries;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    boundaries.push_back(0);
    while (finder.toNextBoundary() > 0) {
        boundaries.push_back(finder.position());
    }
    // Callers subtract neighbouring entries, so the end of the text has to be in the list even if
    // the finder stopped earlier.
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
    // Tested on the already shortened text, so the prefix and suffix cannot overlap: trimming "a"
    // from "a" leaves nothing for this step, and from "aba" it leaves "b".
    if (!substring.isEmpty() && result.endsWith(substring)) {
        result.chop(substring.size());
    }
    return result;
}

QString truncated(const QString& text, int limit)
{
    const auto boundaries = strings_detail::graphemeBoundaries(text);
    const auto characters = static_cast<int>(boundaries.size()) - 1;
    // A negative limit means no limit. Past this test `limit` is also a valid index into the
    // boundaries. For "hello" and 3 the result is "hel...", so the dots come on top of the limit.
    if (characters <= limit || limit < 0) {
        return text;
    }
    return text.left(boundaries[limit]) + u"...";
}

QString characterAt(const QString& text, int offset)
{
    const auto boundaries = strings_detail::graphemeBoundaries(text);
    // The last boundary is the end of the text and starts no character: in "ab" offset 1 spans 1
    // to 2, and offset 2 is refused.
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
    // A length of 0 would keep the loop below from advancing.
    if (length < 1 || text.isEmpty()) {
        return chunks;
    }
    const auto boundaries = strings_detail::graphemeBoundaries(text);
    for (size_t i = 0; i + 1 < boundaries.size(); i += static_cast<size_t>(length)) {
        // Clamped to the last boundary: "abcde" in pieces of 2 starts at 0, 2 and 4, and the last
        // end is 5 instead of 6.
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
    // A bare host name without a scheme parses as a relative path, so it gives the empty string
    // too.
    const QUrl url(text, QUrl::StrictMode);
    return url.isValid() ? url.host() : QString();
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
        // A decoder object is used because it records invalid bytes. Decoding happens on
        // conversion to QString, so the error must be queried after that.
        QStringDecoder decoder(QStringDecoder::Utf8);
        const QString text = decoder(bytes);
        return decoder.hasError() ? QString() : text;
    }
    case QMetaType::QDateTime:
        // The offset in the format is fixed text, so the conversion to UTC has to come first.
        return value.toDateTime().toUTC().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss +0000"));
    case QMetaType::QUrl:
        return value.toUrl().toString(QUrl::FullyEncoded);
    case QMetaType::QVariantList: {
        QStringList parts;
        for (const QVariant& item : value.toList()) {
            // Nested lists flatten into one line: 1 and the list 2, 3 give "1, 2, 3". An invalid
            // item shows as "nil".
            parts.append(anyToString(item));
        }
        return parts.join(QStringLiteral(", "));
    }
    case QMetaType::QStringList:
        return value.toStringList().join(QStringLiteral(", "));
    default: {
        QString text;
        // The temporary QDebug is destroyed at the end of this statement, so its output is in
        // `text` before the return.
        QDebug(&text).noquote().nospace() << value;
        return text;
    }
    }
}

} // namespace corvane
