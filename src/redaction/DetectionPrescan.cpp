#include "redaction/DetectionPrescan.h"

#include <algorithm>

#include <unicode/unistr.h>

namespace corvane {

namespace {

char32_t codePointAt(const QString& text, qsizetype i)
{
    const QChar c = text[i];
    if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
        return QChar::surrogateToUcs4(c, text[i + 1]);
    }
    return c.unicode();
}

qsizetype widthAt(const QString& text, qsizetype i)
{
    return text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate() ? 2 : 1;
}

// Wider than the patterns' "\d" (any numeric character) and "\s" (any separator or control blank), so
// that no stretch ever comes out narrower than a pattern's reach.
bool isNumeric(char32_t c)
{
    return c < 0x80 ? (c >= u'0' && c <= u'9') : QChar::isNumber(c);
}

bool isBlank(char32_t c)
{
    return c < 0x80 ? (c == u' ' || (c >= 0x09 && c <= 0x0d)) : QChar::isSpace(c);
}

bool isAsciiLetter(char32_t c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

bool isAsciiAlnum(char32_t c)
{
    return isAsciiLetter(c) || (c >= u'0' && c <= u'9');
}

bool isHex(char32_t c)
{
    return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
}

bool isNumberPunctuation(char32_t c)
{
    switch (c) {
    case u'(':
    case u')':
    case u'+':
    case u'-':
    case u'.':
    case u'/':
    case u',':
    case u'$':
        return true;
    default:
        return false;
    }
}

/// Maximal runs of `member` characters holding at least one `trigger` character.
template<typename Member, typename Trigger> TextStretches runs(const QString& text, Member member, Trigger trigger)
{
    TextStretches found;
    qsizetype runStart = -1;
    bool triggered = false;
    for (qsizetype i = 0; i < text.size();) {
        const char32_t c = codePointAt(text, i);
        if (member(c)) {
            if (runStart < 0) {
                runStart = i;
                triggered = false;
            }
            triggered = triggered || trigger(c);
        } else if (runStart >= 0) {
            if (triggered) {
                found.append({ runStart, i });
            }
            runStart = -1;
        }
        i += widthAt(text, i);
    }
    if (runStart >= 0 && triggered) {
        found.append({ runStart, text.size() });
    }
    return found;
}

// The patterns match labels case-insensitively with full case folding ("PAẞPORT" is "passport"), which
// Qt's own folding does not do.
QString fullCaseFold(QStringView word)
{
    bool ascii = true;
    for (QChar c : word) {
        ascii = ascii && c.unicode() < 0x80;
    }
    if (ascii) {
        return word.toString().toLower();
    }
    icu::UnicodeString folded(false, reinterpret_cast<const UChar*>(word.utf16()), int32_t(word.size()));
    folded.foldCase();
    return QString(reinterpret_cast<const QChar*>(folded.getBuffer()), folded.length());
}

std::pair<qsizetype, qsizetype> clamped(const QString& text, qsizetype start, qsizetype end)
{
    return { std::max<qsizetype>(0, start), std::min(text.size(), end) };
}

} // namespace

DetectionPrescan::DetectionPrescan(const QString& text, const QSet<QString>& labelWords)
    : m_text(text)
{
    m_numbers = runs(
        text, [](char32_t c) { return isNumeric(c) || isBlank(c) || isNumberPunctuation(c); },
        [](char32_t c) { return isNumeric(c) || c == u'$'; });
    m_hexColonRuns = runs(
        text, [](char32_t c) { return isHex(c) || c == u':'; }, [](char32_t c) { return c == u':'; });

    qsizetype maxLabel = 0;
    QSet<QChar> labelInitials;
    QSet<qsizetype> lengths;
    for (const QString& w : labelWords) {
        maxLabel = std::max(maxLabel, w.size());
        if (!w.isEmpty()) {
            labelInitials.insert(w[0]);
            lengths.insert(w.size());
        }
    }
    const QList<qsizetype> labelLengths(lengths.begin(), lengths.end());

    char32_t previous = 0;
    qsizetype wordStart = -1;
    for (qsizetype i = 0; i <= text.size();) {
        const char32_t c = i < text.size() ? codePointAt(text, i) : 0;
        const qsizetype width = i < text.size() ? widthAt(text, i) : 1;
        if (i < text.size() && isNumeric(c) && !(previous >= u'0' && previous <= u'9')) {
            // Letters before the digits are single code units in every code pattern.
            m_codes.append(clamped(text, i - 6, i + 72));
        }
        if (c == u':' && isNumeric(previous)) {
            m_clockColons.append(clamped(text, i - 4, i + 32));
        }
        if (c == u'@') {
            qsizetype from = i;
            while (from > 0) {
                const QChar d = text[from - 1];
                if (!(isAsciiAlnum(d.unicode()) || d == u'.' || d == u'_' || d == u'%' || d == u'+' || d == u'-')) {
                    break;
                }
                --from;
            }
            qsizetype to = i + 1;
            while (to < text.size()) {
                const QChar d = text[to];
                if (!(isAsciiAlnum(d.unicode()) || d == u'.' || d == u'-')) {
                    break;
                }
                ++to;
            }
            m_atSigns.append({ from, to });
        }
        // Words made of letters: candidates for a label's first word.
        const bool letter = i < text.size() && QChar::isLetter(c);
        if (letter && wordStart < 0) {
            wordStart = i;
        } else if (!letter && wordStart >= 0) {
            // Labels need no boundary after them ("MRN12345678" is a label and its value), so a word
            // counts when it starts with a label word. One-letter labels ("a/c", "n°") are followed by a
            // sign, so they must be the whole word: any word would otherwise start with them.
            const QChar initial = text[wordStart];
            if (initial.unicode() >= 0x80 || labelInitials.contains(initial.toLower())) {
                const QString folded
                    = fullCaseFold(QStringView(text).mid(wordStart, std::min(i - wordStart, maxLabel)));
                for (qsizetype length : labelLengths) {
                    if (folded.size() < length || (length == 1 && i - wordStart != 1)) {
                        continue;
                    }
                    if (const QString head = folded.left(length); labelWords.contains(head)) {
                        m_labelWords.append({ wordStart, head });
                    }
                }
            }
            wordStart = -1;
        }
        previous = c;
        i += width;
    }

    for (const QString& honorific : { u"M/"_qs, u"Messrs"_qs, u"Sri"_qs, u"Smt"_qs, u"Shri"_qs }) {
        for (qsizetype at = text.indexOf(honorific); at >= 0; at = text.indexOf(honorific, at + 1)) {
            qsizetype end = at + honorific.size();
            while (end < text.size()) {
                const QChar d = text[end];
                const bool belongs = isAsciiLetter(d.unicode()) || d == u'.' || d == u'-' || d == u'&' || d == u','
                    || d == u'/' || isBlank(codePointAt(text, end));
                if (!belongs) {
                    break;
                }
                end += widthAt(text, end);
            }
            m_honorifics.append({ at, end });
        }
    }

    m_codes = merged(std::move(m_codes));
    m_clockColons = merged(std::move(m_clockColons));
    m_atSigns = merged(std::move(m_atSigns));
    m_honorifics = merged(std::move(m_honorifics));
}

TextStretches DetectionPrescan::afterWords(const QSet<QString>& firstWords, int reach) const
{
    TextStretches found;
    for (const LabelWord& w : m_labelWords) {
        if (!firstWords.contains(w.folded)) {
            continue;
        }
        qsizetype end = w.start;
        int counted = 0;
        while (end < m_text.size() && counted < reach) {
            const char32_t c = codePointAt(m_text, end);
            counted += isBlank(c) ? 0 : 1;
            end += widthAt(m_text, end);
        }
        found.append({ w.start, end });
    }
    return merged(std::move(found));
}

TextStretches DetectionPrescan::merged(TextStretches stretches)
{
    std::sort(stretches.begin(), stretches.end());
    TextStretches out;
    for (const auto& s : stretches) {
        if (s.second <= s.first) {
            continue;
        }
        if (!out.isEmpty() && s.first <= out.last().second) {
            out.last().second = std::max(out.last().second, s.second);
        } else {
            out.append(s);
        }
    }
    return out;
}

} // namespace corvane
