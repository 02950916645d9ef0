#include "redaction/DetectionPrescan.h"

#include "foundation/WordTrie.h"

#include <algorithm>
#include <array>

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

/// Whether the unit at `i` may be a letter of a code under case-insensitive matching: an ASCII letter, or any
/// unit beyond ASCII ("ſ" and the Kelvin sign fold to ASCII letters).
bool mayBeCodeLetter(const QString& text, qsizetype i)
{
    const char16_t u = text[i].unicode();
    return u >= 0x80 || isAsciiLetter(u);
}

/// Whether the run of digits that starts at `i` can belong to a code that mixes letters and digits: one
/// whose letters come right before its digits ("GB82…", "AB123456C", "ABCDE1234F"), one whose two-letter
/// word comes a blank before them ("AB 12 34 56 C"), or one whose letters follow two digits ("27ABCDE…").
/// Phone numbers, cards and amounts, mere digits after a word, open no code.
bool mayStartCode(const QString& text, qsizetype i)
{
    const qsizetype size = text.size();
    if (i >= 1 && mayBeCodeLetter(text, i - 1)) {
        return true;
    }
    if (i >= 3 && text[i - 1] == u' ' && mayBeCodeLetter(text, i - 2) && mayBeCodeLetter(text, i - 3)) {
        const char16_t before = i >= 4 ? text[i - 4].unicode() : u' ';
        if (!(isAsciiAlnum(before) || before == u'_')) {
            return true;
        }
    }
    if (i + 2 < size) {
        const char16_t next = text[i + 1].unicode();
        const bool digitNext = next >= 0x80 || (next >= u'0' && next <= u'9');
        if (digitNext && mayBeCodeLetter(text, i + 2)) {
            return true;
        }
    }
    // A digit beyond ASCII may be the first of a pair whose second unit is a surrogate.
    return text[i].unicode() >= 0x80;
}

std::pair<qsizetype, qsizetype> clamped(const QString& text, qsizetype start, qsizetype end)
{
    return { std::max<qsizetype>(0, start), std::min(text.size(), end) };
}

} // namespace

DetectionPrescan::DetectionPrescan(const QString& text, const QSet<QString>& labelWords)
    : DetectionPrescan(text, std::make_unique<const LabelWords>(labelWords), Owning {})
{ }

DetectionPrescan::DetectionPrescan(const QString& text, std::unique_ptr<const LabelWords> labels, Owning)
    : DetectionPrescan(text, *labels)
{
    m_ownLabels = std::move(labels);
}

DetectionPrescan::DetectionPrescan(const QString& text, const LabelWords& labelWords)
    : m_text(text)
    , m_labels(&labelWords)
{
    const WordTrie& labels = m_labels->trie();

    // One pass, with the common ASCII characters classified by table.
    enum : quint8
    {
        digit = 1,
        blank = 2,
        numberSign = 4,
        hex = 8,
        letter = 16,
        /// "M" and "S", with which the honorifics of firms begin.
        honorificStart = 32,
    };
    static const std::array<quint8, 128> ascii = [] {
        std::array<quint8, 128> t {};
        for (char16_t c = 0; c < 128; ++c) {
            quint8 f = 0;
            f |= (c >= u'0' && c <= u'9') ? digit | hex : 0;
            f |= (c == u' ' || (c >= 0x09 && c <= 0x0d)) ? blank : 0;
            f |= isNumberPunctuation(c) ? numberSign : 0;
            f |= ((c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F')) ? hex : 0;
            f |= isAsciiLetter(c) ? letter : 0;
            f |= (c == u'M' || c == u'S') ? honorificStart : 0;
            t[c] = f;
        }
        return t;
    }();
    const QChar* const units = text.constData();
    const qsizetype size = text.size();
    // The classes of the character at `at`, and how many units it takes.
    const auto classify = [&](qsizetype at, qsizetype& width) -> quint8 {
        const char16_t unit = units[at].unicode();
        width = 1;
        if (unit < 0x80) {
            return ascii[unit];
        }
        const char32_t c = codePointAt(text, at);
        width = widthAt(text, at);
        quint8 flags = 0;
        flags |= isNumeric(c) ? digit : 0;
        flags |= isBlank(c) ? blank : 0;
        flags |= QChar::isLetter(c) ? letter : 0;
        return flags;
    };

    qsizetype numberStart = -1;
    bool numberTriggered = false;
    const auto endNumber = [&](qsizetype at) {
        if (numberStart >= 0 && numberTriggered) {
            m_numbers.append({ numberStart, at });
        }
        numberStart = -1;
    };
    bool previousDigit = false;
    bool previousAsciiDigit = false;
    qsizetype i = 0;
    while (i < size) {
        qsizetype width = 1;
        const quint8 flags = classify(i, width);
        if (flags & letter) {
            // Words are most of a text and only end written numbers, open honorifics and may be labels:
            // they are passed over whole.
            endNumber(i);
            const qsizetype wordStart = i;
            qsizetype end = i;
            quint8 after = 0;
            while (true) {
                // ASCII letters, one unit each, on one table look-up. The run is read again for honorifics
                // only when it holds an "M" or "S": a call inside the loop would keep its index in memory.
                const qsizetype runStart = end;
                quint8 seen = 0;
                for (char16_t u; end < size && (u = units[end].unicode()) < 0x80 && (ascii[u] & letter); ++end) {
                    seen |= ascii[u];
                }
                for (qsizetype k = runStart; (seen & honorificStart) && k < end; ++k) {
                    if (ascii[units[k].unicode()] & honorificStart) {
                        addHonorific(k);
                    }
                }
                if (end >= size) {
                    after = 0;
                    break;
                }
                after = classify(end, width);
                if (!(after & letter)) {
                    break;
                }
                end += width;
            }
            // Words made of letters: candidates for a label's first word. Labels need no boundary after
            // them ("MRN12345678" is a label and its value), so a word counts when it starts with a label
            // word. One-letter labels ("a/c", "n°") must be the whole word: any word would otherwise start
            // with them. A one-letter label is always followed by its sign ("a/c", "n°"); English "a" and
            // French "n'" are not labels.
            const QStringView word = QStringView(text).mid(wordStart, end - wordStart);
            const bool signFollows
                = end < size && !(after & (digit | blank)) && units[end] != u'\'' && units[end] != u'’';
            labels.forEachPrefix(word, [&](int id, qsizetype length) {
                if (length > 1 || (word.size() == 1 && signFollows)) {
                    m_labelWords.append({ wordStart, id });
                }
            });
            previousDigit = false;
            previousAsciiDigit = false;
            i = end;
            continue;
        }
        const char16_t unit = units[i].unicode();

        // Written numbers.
        if (flags & (digit | blank | numberSign)) {
            if (numberStart < 0) {
                numberStart = i;
                numberTriggered = false;
            }
            numberTriggered = numberTriggered || (flags & digit) || unit == u'$';
        } else {
            endNumber(i);
        }
        if ((flags & digit) && !previousAsciiDigit && mayStartCode(text, i)) {
            // Letters before the digits are single code units in every code pattern.
            m_codes.append(clamped(text, i - 6, i + 72));
        }
        if (unit == u':' && previousDigit) {
            m_clockColons.append(clamped(text, i - 4, i + 32));
        }
        if (unit == u'@') {
            addAtSign(i);
        }
        previousDigit = flags & digit;
        previousAsciiDigit = unit >= u'0' && unit <= u'9';
        i += width;
    }
    endNumber(size);

    // IPv6 addresses: the runs of hexadecimal digits and colons around each colon, which few texts hold.
    const auto hexOrColon = [&](qsizetype at) {
        const char16_t unit = units[at].unicode();
        return unit < 0x80 && ((ascii[unit] & hex) || unit == u':');
    };
    qsizetype hexRunEnd = -1;
    for (qsizetype colon = text.indexOf(u':'); colon >= 0; colon = text.indexOf(u':', colon + 1)) {
        if (colon < hexRunEnd) {
            continue;
        }
        qsizetype from = colon;
        while (from > 0 && hexOrColon(from - 1)) {
            --from;
        }
        hexRunEnd = colon + 1;
        while (hexRunEnd < size && hexOrColon(hexRunEnd)) {
            ++hexRunEnd;
        }
        m_hexColonRuns.append({ from, hexRunEnd });
    }

    m_codes = mergedStretches(std::move(m_codes));
    m_clockColons = mergedStretches(std::move(m_clockColons));
    m_atSigns = mergedStretches(std::move(m_atSigns));
    m_honorifics = mergedStretches(std::move(m_honorifics));
}

void DetectionPrescan::addAtSign(qsizetype at)
{
    qsizetype from = at;
    while (from > 0) {
        const QChar d = m_text[from - 1];
        if (!(isAsciiAlnum(d.unicode()) || d.isLetterOrNumber() || d == u'.' || d == u'_' || d == u'%' || d == u'+'
                || d == u'-')) {
            break;
        }
        --from;
    }
    qsizetype to = at + 1;
    while (to < m_text.size()) {
        const QChar d = m_text[to];
        if (!(isAsciiAlnum(d.unicode()) || d.isLetterOrNumber() || d == u'.' || d == u'-')) {
            break;
        }
        ++to;
    }
    m_atSigns.append({ from, to });
}

void DetectionPrescan::addHonorific(qsizetype at)
{
    const QStringView rest = QStringView(m_text).mid(at);
    qsizetype length = 0;
    static constexpr QStringView honorifics[] = { u"M/", u"Messrs", u"Sri", u"Smt", u"Shri" };
    for (const QStringView h : honorifics) {
        if (rest.startsWith(h)) {
            length = h.size();
            break;
        }
    }
    if (length == 0) {
        return;
    }
    qsizetype end = at + length;
    while (end < m_text.size()) {
        const QChar d = m_text[end];
        const bool belongs = isAsciiLetter(d.unicode()) || d == u'.' || d == u'-' || d == u'&' || d == u',' || d == u'/'
            || isBlank(codePointAt(m_text, end));
        if (!belongs) {
            break;
        }
        end += widthAt(m_text, end);
    }
    m_honorifics.append({ at, end });
}

QList<qsizetype> DetectionPrescan::wordStarts(const QSet<QString>& firstWords) const
{
    QList<qsizetype> starts;
    for (const LabelWord& w : m_labelWords) {
        // A word that starts with several label words is listed once.
        if ((starts.isEmpty() || starts.back() != w.start) && firstWords.contains(m_labels->folded(w.label))) {
            starts.append(w.start);
        }
    }
    return starts;
}

TextStretches DetectionPrescan::afterWords(const QSet<QString>& firstWords, int reach) const
{
    TextStretches found;
    for (const LabelWord& w : m_labelWords) {
        if (!firstWords.contains(m_labels->folded(w.label))) {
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
    return mergedStretches(std::move(found));
}

} // namespace corvane
