#include "redaction/TextRanges.h"

#include <QTextBoundaryFinder>

namespace corvane {

namespace detail {
bool splitsSurrogatePair(const QString& text, qsizetype at)
{
    return at > 0 && at < text.size() && text[at].isLowSurrogate() && text[at - 1].isHighSurrogate();
}

namespace {
// The word characters among ASCII units; no ASCII unit is a surrogate or a mark.
bool isAsciiWordUnit(char16_t u)
{
    return (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z') || (u >= u'0' && u <= u'9') || u == u'_';
}
} // namespace

bool isWordCharacterAt(const QString& text, qsizetype at, bool before)
{
    // Most text is ASCII, which needs none of the character tables below.
    if (before ? at > 0 && text[at - 1].unicode() < 0x80 : at < text.size() && text[at].unicode() < 0x80) {
        return isAsciiWordUnit(text[before ? at - 1 : at].unicode());
    }
    if (before) {
        if (at <= 0) {
            return false;
        }
        if (at >= 2 && text[at - 1].isLowSurrogate() && text[at - 2].isHighSurrogate()) {
            const char32_t c = QChar::surrogateToUcs4(text[at - 2], text[at - 1]);
            return QChar::isLetterOrNumber(c) || QChar::category(c) == QChar::Mark_NonSpacing;
        }
        const QChar c = text[at - 1];
        return c.isLetterOrNumber() || c == u'_' || c.category() == QChar::Mark_NonSpacing;
    }
    if (at >= text.size()) {
        return false;
    }
    if (at + 1 < text.size() && text[at].isHighSurrogate() && text[at + 1].isLowSurrogate()) {
        const char32_t c = QChar::surrogateToUcs4(text[at], text[at + 1]);
        return QChar::isLetterOrNumber(c) || QChar::category(c) == QChar::Mark_NonSpacing;
    }
    const QChar c = text[at];
    return c.isLetterOrNumber() || c == u'_' || c.category() == QChar::Mark_NonSpacing;
}
} // namespace detail

bool isCharacterRange(const QString& text, qsizetype start, qsizetype end)
{
    return start >= 0 && start <= end && end <= text.size() && !detail::splitsSurrogatePair(text, start)
        && !detail::splitsSurrogatePair(text, end);
}

bool isInsideWord(const QString& text, qsizetype at)
{
    return detail::isWordCharacterAt(text, at, true) && detail::isWordCharacterAt(text, at, false);
}

} // namespace corvane
