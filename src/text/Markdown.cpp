#include "text/Markdown.h"

#include "foundation/DebugLog.h"
#include "text/AttributedTextOps.h"
#include "text/HtmlEscape.h"
#include "text/MarkdownRenderer.h"
#include "text/ModelReplyText.h"
#include "text/RichTextFormats.h"

#include <unicode/uchar.h>

#include <sys/mman.h>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <algorithm>
#include <array>
#include <cstddef>
#include <utility>

namespace corvane {

namespace markdown_detail {

// The conversion is a fixed series of passes over the text: rules for single lines, then inline
// rules over the whole text, each reading the output of the one before. Each pass is a small
// hand-written scanner that finds exactly the matches (and the same leftmost-first,
// non-overlapping order) of the regular expression named above it, as ICU finds them (the
// expressions ran at a few megabytes a second).

/// ICU's \s: the White_Space property.
bool isRegexSpace(char32_t c)
{
    return u_hasBinaryProperty(UChar32(c), UCHAR_WHITE_SPACE);
}

/// ICU's \w: [\p{Alphabetic}\p{M}\p{Nd}\p{Pc}\u200c\u200d].
bool isRegexWord(char32_t c)
{
    if (c == 0x200C || c == 0x200D || u_hasBinaryProperty(UChar32(c), UCHAR_ALPHABETIC)) {
        return true;
    }
    switch (u_charType(UChar32(c))) {
    case U_NON_SPACING_MARK:
    case U_ENCLOSING_MARK:
    case U_COMBINING_SPACING_MARK:
    case U_DECIMAL_DIGIT_NUMBER:
    case U_CONNECTOR_PUNCTUATION:
        return true;
    default:
        return false;
    }
}

/// The code point at `i` and its length in UTF-16 units (a lone surrogate is a code point of its own).
std::pair<char32_t, qsizetype> codePointAt(QStringView text, qsizetype i)
{
    const char16_t unit = text[i].unicode();
    if (QChar::isHighSurrogate(unit) && i + 1 < text.size() && QChar::isLowSurrogate(text[i + 1].unicode())) {
        return { QChar::surrogateToUcs4(unit, text[i + 1].unicode()), 2 };
    }
    return { unit, 1 };
}

qsizetype skipSpaces(QStringView line, qsizetype i)
{
    while (i < line.size() && isRegexSpace(line[i].unicode())) {
        ++i;
    }
    return i;
}

/// `\s+(.+)$` from `from` to the end of the line: the capture's start, or -1. The spaces are
/// greedy; when nothing but spaces follows, they give their last one back to the capture.
qsizetype spacesThenRest(QStringView line, qsizetype from)
{
    const qsizetype rest = skipSpaces(line, from);
    if (rest == from) {
        return -1;
    }
    if (rest < line.size()) {
        return rest;
    }
    return rest - from >= 2 ? line.size() - 1 : -1;
}

/// The line rules in their order; the first that matches rewrites the line (its result starts
/// with "<", which no later rule matches):
///   ^#{6}\s+(.+)$ … ^#{1}\s+(.+)$        → <h6>$1</h6> … <h1>$1</h1>
///   ^[\s]*[-\*\+]\s+(.+)$                 → <li>$1</li>
///   ^[\s]*\d+\.\s+(.+)$                   → <li>$1</li>
///   ^&gt;\s+(.+)$                         → <blockquote>$1</blockquote>
///   ^[\s]*[-\*_]{3,}[\s]*$               → <hr>
/// The escaped line is the end of `out`, from `lineStart`; it is rewritten in place.
void applyLineRules(QString& out, qsizetype lineStart)
{
    const QStringView line = QStringView(out).mid(lineStart);
    // What replaces the line's start up to the capture, and what follows the capture.
    auto rewrite = [&](qsizetype captureStart, QStringView open, QStringView close) {
        out.replace(lineStart, captureStart, open.data(), open.size());
        out.append(close);
    };
    qsizetype hashes = 0;
    while (hashes < line.size() && line[hashes] == u'#') {
        ++hashes;
    }
    if (hashes >= 1 && hashes <= 6) {
        static constexpr char16_t open[6][5] = { u"<h1>", u"<h2>", u"<h3>", u"<h4>", u"<h5>", u"<h6>" };
        static constexpr char16_t close[6][6] = { u"</h1>", u"</h2>", u"</h3>", u"</h4>", u"</h5>", u"</h6>" };
        if (const qsizetype rest = spacesThenRest(line, hashes); rest >= 0) {
            return rewrite(rest, QStringView(open[hashes - 1], 4), QStringView(close[hashes - 1], 5));
        }
    }
    const qsizetype lead = skipSpaces(line, 0);
    if (lead < line.size() && (line[lead] == u'-' || line[lead] == u'*' || line[lead] == u'+')) {
        if (const qsizetype rest = spacesThenRest(line, lead + 1); rest >= 0) {
            return rewrite(rest, u"<li>", u"</li>");
        }
    }
    qsizetype digits = lead;
    while (digits < line.size()) {
        const auto [c, length] = codePointAt(line, digits);
        if (u_charType(UChar32(c)) != U_DECIMAL_DIGIT_NUMBER) {
            break;
        }
        digits += length;
    }
    if (digits > lead && digits < line.size() && line[digits] == u'.') {
        if (const qsizetype rest = spacesThenRest(line, digits + 1); rest >= 0) {
            return rewrite(rest, u"<li>", u"</li>");
        }
    }
    if (line.startsWith(u"&gt;")) {
        if (const qsizetype rest = spacesThenRest(line, 4); rest >= 0) {
            return rewrite(rest, u"<blockquote>", u"</blockquote>");
        }
    }
    qsizetype marks = lead;
    while (marks < line.size() && (line[marks] == u'-' || line[marks] == u'*' || line[marks] == u'_')) {
        ++marks;
    }
    if (marks - lead >= 3 && skipSpaces(line, marks) == line.size()) {
        out.resize(lineStart);
        out.append(u"<hr>");
    }
}

/// A literal's view with its length known when compiling: Qt measures a literal given as an array
/// at run time, a call per piece that the passes write thousands of times.
template<std::size_t N> constexpr QStringView literal(const char16_t (&text)[N])
{
    return QStringView(text, qsizetype(N - 1));
}

constexpr QStringView literal(QStringView text)
{
    return text;
}

/// Collects a pass's output in a buffer the passes take turns with, so that a series of passes over
/// a long text allocates its memory once: the text between matches is copied once, and a pass
/// without a match leaves the buffer alone and reports no change.
class PassOutput
{
public:
    PassOutput(const QString& input, QString& buffer)
        : m_input(input)
        , m_out(buffer)
    { }

    /// Replaces [from, to) of the input.
    template<typename... Parts> void replace(qsizetype from, qsizetype to, const Parts&... parts)
    {
        if (!m_started) {
            m_started = true;
            const qsizetype room = m_input.size() + m_input.size() / 4 + 64;
            if (m_out.capacity() < room || !m_out.isDetached()) {
                // A fresh block: growing the old one would copy what is about to be overwritten.
                m_out = QString();
                m_out.reserve(room + m_input.size() / 2);
            }
            // Written through a pointer: a call to append per piece costs more than the copy.
            m_out.resize(m_out.capacity());
            m_write = m_out.data();
            m_end = m_write + m_out.size();
        }
        put(QStringView(m_input.constData() + m_copied, from - m_copied));
        (put(literal(parts)), ...);
        m_copied = to;
    }

    /// What is written so far, the input up to `at` included; a pass that looks back at its own
    /// output (not at its input) reads it here.
    QStringView writtenUpTo(qsizetype at)
    {
        replace(at, at);
        return QStringView(m_out.data(), m_write - m_out.data());
    }

    /// Takes back the last `count` characters written.
    void unwrite(qsizetype count) { m_write -= count; }

    /// Whether the pass changed anything; its output is then in the buffer.
    bool finish()
    {
        if (m_started) {
            put(QStringView(m_input.constData() + m_copied, m_input.size() - m_copied));
            m_out.resize(m_write - m_out.data());
        }
        return m_started;
    }

private:
    void put(QStringView piece)
    {
        const qsizetype size = piece.size();
        if (m_end - m_write < size) {
            const qsizetype written = m_write - m_out.data();
            m_out.resize(std::max(written + size, m_out.size() * 2));
            m_write = m_out.data() + written;
            m_end = m_out.data() + m_out.size();
        }
        std::copy_n(piece.data(), size, m_write);
        m_write += size;
    }

    const QString& m_input;
    QString& m_out;
    qsizetype m_copied = 0;
    bool m_started = false;
    QChar* m_write = nullptr;
    QChar* m_end = nullptr;
};

/// The text being converted and the spare buffer each pass writes into; the two swap after a pass
/// that changed the text. The buffers outlive the conversion: the next one on the same thread
/// writes into them again (see `keptBuffers`).
struct Passes
{
    /// Both buffers get room for the text to grow to two and a half times its size (the styled
    /// HTML of dense Markdown) before any pass runs, so that the passes write into memory already
    /// taken; untouched room costs no memory.
    explicit Passes(qsizetype textSize)
    {
        std::array<QString, 2>& kept = keptBuffers();
        current = std::exchange(kept[0], QString());
        spare = std::exchange(kept[1], QString());
        reserveLarge(current, textSize * 5 / 2 + 64);
        reserveLarge(spare, textSize * 5 / 2 + 64);
    }

    ~Passes()
    {
        std::array<QString, 2>& kept = keptBuffers();
        keep(kept[0], current);
        keep(kept[1], spare);
    }

    Passes(const Passes&) = delete;
    Passes& operator=(const Passes&) = delete;

    /// The converted text as the caller's own string; the next conversion takes a fresh buffer in
    /// its place (copying the text out instead cost more than that buffer's pages).
    QString take() { return std::exchange(current, QString()); }

    /// A converted text of several megabytes is as many fresh pages again in each of the two
    /// buffers, and the kernel hands them out slowly when memory is short (a page fault each, huge
    /// pages found by reclaiming): a fifth of a long conversion's time, and most of its spread
    /// from run to run. Buffers up to `keptUnits` stay with the thread for its next conversion
    /// (at most 16 MiB, only on a thread that converted a long text); larger ones go back at once.
    static std::array<QString, 2>& keptBuffers()
    {
        thread_local std::array<QString, 2> buffers;
        return buffers;
    }

    /// 8 MiB a buffer: Markdown of up to about 1.6 million characters.
    static constexpr qsizetype keptUnits = qsizetype(4) << 20;

    static void keep(QString& slot, QString& buffer)
    {
        if (slot.isNull() && buffer.isDetached() && buffer.capacity() <= keptUnits) {
            slot = std::move(buffer);
        }
    }

    /// A long text's buffers are megabytes that every conversion touches from scratch: huge pages
    /// take one fault per 2 MiB instead of one per 4 KiB, which otherwise cost as much as a pass.
    static void reserveLarge(QString& buffer, qsizetype units)
    {
        if (buffer.capacity() >= units && buffer.isDetached()) {
            return;
        }
        // A fresh block: growing the old one would copy what is about to be overwritten.
        buffer = QString();
        buffer.reserve(units);
        constexpr uintptr_t huge = uintptr_t(2) << 20;
        const size_t bytes = size_t(buffer.capacity()) * sizeof(char16_t);
        if (bytes < 2 * huge) {
            return;
        }
        const auto start = reinterpret_cast<uintptr_t>(buffer.data());
        const uintptr_t first = (start + huge - 1) & ~(huge - 1);
        const uintptr_t last = (start + bytes) & ~(huge - 1);
        if (last > first) {
            ::madvise(reinterpret_cast<void*>(first), last - first, MADV_HUGEPAGE);
        }
    }

    QString current;
    QString spare;

    template<typename Pass, typename... Arguments> void run(Pass pass, const Arguments&... arguments)
    {
        if (pass(current, spare, arguments...)) {
            current.swap(spare);
        }
    }
};

/// Whether `text` holds `part` at `at` (false when `at` is outside the text).
template<typename Part> inline bool startsWithAt(QStringView text, qsizetype at, const Part& wanted)
{
    const QStringView part = literal(wanted);
    return at >= 0 && at + part.size() <= text.size() && std::equal(part.begin(), part.end(), text.begin() + at);
}

/// Needles are a few characters long: a plain loop beats a call to memcmp.
inline bool sameUnits(const char16_t* a, const char16_t* b, qsizetype count)
{
    for (qsizetype i = 0; i < count; ++i) {
        if (a[i] != b[i]) {
            return false;
        }
    }
    return true;
}

/// How often a character turns up in the texts these passes read (HTML tags, prose): the search
/// below looks for the needle's least common one.
int commonness(char16_t c)
{
    switch (c) {
    case u'\n':
        return 0;
    case u' ':
        return 9;
    case u'<':
    case u'>':
        return 8;
    case u'/':
        return 6;
    case u'e':
    case u't':
    case u'a':
    case u'o':
    case u'i':
    case u'n':
    case u's':
    case u'r':
    case u'l':
        return 5;
    default:
        return 3;
    }
}

/// QStringView::indexOf(needle, from): Qt's own search for several characters costs a call per
/// occurrence of the first character, and HTML has a "<" every few characters. This one compares
/// eight characters at a time with the needle's least common character and checks the whole
/// needle in place.
qsizetype find(QStringView text, QStringView needle, qsizetype from)
{
    const char16_t* data = text.utf16();
    const char16_t* wantedText = needle.utf16();
    const qsizetype size = needle.size();
    qsizetype anchor = 0;
    for (qsizetype i = 1; i < size; ++i) {
        if (commonness(wantedText[i]) < commonness(wantedText[anchor])) {
            anchor = i;
        }
    }
    const qsizetype last = text.size() - size; // the last possible start
    from = std::max<qsizetype>(from, 0);
    if (from > last) {
        return -1;
    }
    // Positions of the anchor character: from + anchor … last + anchor.
    qsizetype at = from + anchor;
    const qsizetype lastAnchor = last + anchor;
#if defined(__SSE2__)
    const __m128i wanted = _mm_set1_epi16(short(wantedText[anchor]));
    for (; at + 8 <= lastAnchor + 1; at += 8) {
        unsigned mask = unsigned(
            _mm_movemask_epi8(_mm_cmpeq_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(data + at)), wanted)));
        while (mask != 0) {
            const int bit = __builtin_ctz(mask);
            const qsizetype start = at + bit / 2 - anchor;
            if (sameUnits(wantedText, data + start, size)) {
                return start;
            }
            mask &= ~(3u << bit);
        }
    }
#endif
    for (; at <= lastAnchor; ++at) {
        if (data[at] == wantedText[anchor] && sameUnits(wantedText, data + at - anchor, size)) {
            return at - anchor;
        }
    }
    return -1;
}

/// ```(\w+)?\n([\s\S]*?)```  → <pre><code class="language-$1">$2</code></pre>
bool replaceFences(const QString& input, QString& output)
{
    const QStringView text(input);
    PassOutput out(input, output);
    qsizetype from = 0;
    while (true) {
        const qsizetype start = find(text, literal(u"```"), from);
        if (start < 0) {
            break;
        }
        qsizetype word = start + 3;
        while (word < text.size()) {
            const auto [c, length] = codePointAt(text, word);
            if (!isRegexWord(c)) {
                break;
            }
            word += length;
        }
        if (word >= text.size() || text[word] != u'\n') {
            from = start + 1;
            continue;
        }
        const qsizetype close = find(text, literal(u"```"), word + 1);
        if (close < 0) {
            break; // no later start has a closing fence either
        }
        out.replace(start, close + 3, u"<pre><code class=\"language-", text.mid(start + 3, word - start - 3), u"\">",
            text.mid(word + 1, close - word - 1), u"</code></pre>");
        from = close + 3;
    }
    return out.finish();
}

/// `([^`\n]+)`  → <code>$1</code>
bool replaceInlineCode(const QString& input, QString& output)
{
    const QStringView text(input);
    PassOutput out(input, output);
    qsizetype from = 0;
    while (true) {
        const qsizetype start = text.indexOf(u'`', from);
        if (start < 0) {
            break;
        }
        qsizetype end = start + 1;
        while (end < text.size() && text[end] != u'`' && text[end] != u'\n') {
            ++end;
        }
        if (end < text.size() && text[end] == u'`') {
            if (end == start + 1) {
                from = start + 1;
                continue;
            }
            out.replace(start, end + 1, u"<code>", text.mid(start + 1, end - start - 1), u"</code>");
            from = end + 1;
        } else {
            from = end; // no backtick before the line break or the end
        }
    }
    return out.finish();
}

/// MM([^M\n]+)MM  → open $1 close, for a doubled marker M ("**", "__", "~~").
bool replacePaired(const QString& input, QString& output, char16_t marker, QStringView open, QStringView close)
{
    const QStringView text(input);
    const char16_t pair[] = { marker, marker };
    const QStringView doubled(pair, 2);
    PassOutput out(input, output);
    qsizetype from = 0;
    while (true) {
        const qsizetype start = find(text, doubled, from);
        if (start < 0) {
            break;
        }
        qsizetype end = start + 2;
        while (end < text.size() && text[end] != marker && text[end] != u'\n') {
            ++end;
        }
        if (end > start + 2 && end + 1 < text.size() && text[end] == marker && text[end + 1] == marker) {
            out.replace(start, end + 2, open, text.mid(start + 2, end - start - 2), close);
            from = end + 2;
        } else {
            from = start + 1;
        }
    }
    return out.finish();
}

/// (?<!M)M([^M\n]+)M(?!M)  → <em>$1</em>, for a single marker M ("*", "_").
bool replaceEmphasis(const QString& input, QString& output, char16_t marker)
{
    const QStringView text(input);
    PassOutput out(input, output);
    qsizetype from = 0;
    while (true) {
        const qsizetype start = text.indexOf(QChar(marker), from);
        if (start < 0) {
            break;
        }
        if (start > 0 && text[start - 1] == marker) {
            from = start + 1;
            continue;
        }
        qsizetype end = start + 1;
        while (end < text.size() && text[end] != marker && text[end] != u'\n') {
            ++end;
        }
        if (end > start + 1 && end < text.size() && text[end] == marker
            && !(end + 1 < text.size() && text[end + 1] == marker)) {
            out.replace(start, end + 1, u"<em>", text.mid(start + 1, end - start - 1), u"</em>");
            from = end + 1;
        } else {
            from = start + 1;
        }
    }
    return out.finish();
}

QString htmlUnescaped(QString text)
{
    if (!text.contains(u'&')) {
        return text;
    }
    text.replace(QStringLiteral("&quot;"), QStringLiteral("\""));
    text.replace(QStringLiteral("&lt;"), QStringLiteral("<"));
    text.replace(QStringLiteral("&gt;"), QStringLiteral(">"));
    text.replace(QStringLiteral("&amp;"), QStringLiteral("&"));
    return text;
}

/// Images, then links; targets are judged as the writer typed them, before escaping:
///   !\[([^\]]*)\]\(([^)]+)\)  → <img src="$2" alt="$1" /> (or just $1)
///   \[([^\]]+)\]\(([^)]+)\)   → <a href="$2">$1</a> (or just $1)
bool replaceBracketed(const QString& input, QString& output, bool images)
{
    const QStringView text(input);
    PassOutput out(input, output);
    const qsizetype openLength = images ? 2 : 1;
    qsizetype from = 0;
    while (true) {
        const qsizetype start = images ? find(text, literal(u"!["), from) : text.indexOf(u'[', from);
        if (start < 0) {
            break;
        }
        const qsizetype labelStart = start + openLength;
        const qsizetype labelEnd = text.indexOf(u']', labelStart);
        if (labelEnd < 0) {
            break; // no later start has a closing bracket either
        }
        if ((!images && labelEnd == labelStart) || labelEnd + 1 >= text.size() || text[labelEnd + 1] != u'(') {
            from = start + 1;
            continue;
        }
        const qsizetype targetEnd = text.indexOf(u')', labelEnd + 2);
        if (targetEnd < 0) {
            break;
        }
        if (targetEnd == labelEnd + 2) {
            from = start + 1;
            continue;
        }
        const QStringView label = text.mid(labelStart, labelEnd - labelStart);
        const QStringView target = text.mid(labelEnd + 2, targetEnd - labelEnd - 2);
        const QString unescaped = target.contains(u'&') ? htmlUnescaped(target.toString()) : QString();
        const QStringView typed = unescaped.isNull() ? target : QStringView(unescaped);
        if (images ? !isSafeImageSource(typed) : !isSafeLinkTarget(typed)) {
            out.replace(start, targetEnd + 1, label);
        } else if (images) {
            out.replace(start, targetEnd + 1, u"<img src=\"", target, u"\" alt=\"", label, u"\" />");
        } else {
            out.replace(start, targetEnd + 1, u"<a href=\"", target, u"\">", label, u"</a>");
        }
        from = targetEnd + 1;
    }
    return out.finish();
}

/// Every run of list-item lines becomes one list, a lone item and longer lists alike:
/// (?:^<li>.*</li>$\n?)+ (multi-line)  → <ul>\n, the run without its last line break, </ul>\n.
bool wrapListItems(const QString& input, QString& output)
{
    const QStringView text(input);
    PassOutput out(input, output);
    auto isItem = [](QStringView line) {
        return line.size() >= 9 && line.startsWith(literal(u"<li>")) && line.endsWith(literal(u"</li>"));
    };
    qsizetype lineStart = 0;
    while (lineStart < text.size()) {
        const qsizetype found = find(text, literal(u"<li>"), lineStart);
        if (found < 0) {
            break;
        }
        // The start of the line holding the candidate.
        const qsizetype candidate = found == 0 ? 0 : text.lastIndexOf(u'\n', found - 1) + 1;
        if (candidate != found) {
            const qsizetype next = text.indexOf(u'\n', found);
            if (next < 0) {
                break;
            }
            lineStart = next + 1;
            continue;
        }
        qsizetype runEnd = candidate; // just after the run's last line, before its line break
        qsizetype consumed = candidate; // the match's end, its last line break included
        qsizetype line = candidate;
        while (line < text.size()) {
            const qsizetype breakAt = text.indexOf(u'\n', line);
            const qsizetype end = breakAt < 0 ? text.size() : breakAt;
            if (!isItem(text.mid(line, end - line))) {
                break;
            }
            runEnd = end;
            consumed = breakAt < 0 ? end : end + 1;
            line = consumed;
            if (breakAt < 0) {
                break;
            }
        }
        if (runEnd == candidate) {
            const qsizetype next = text.indexOf(u'\n', candidate);
            if (next < 0) {
                break;
            }
            lineStart = next + 1;
            continue;
        }
        out.replace(candidate, consumed, u"<ul>\n", text.mid(candidate, runEnd - candidate), u"</ul>\n");
        lineStart = consumed;
    }
    return out.finish();
}

/// \n{3,} → \n\n
bool reduceBlankRuns(const QString& input, QString& output)
{
    const QStringView text(input);
    PassOutput out(input, output);
    qsizetype from = 0;
    while (true) {
        const qsizetype start = find(text, literal(u"\n\n\n"), from);
        if (start < 0) {
            break;
        }
        qsizetype end = start + 3;
        while (end < text.size() && text[end] == u'\n') {
            ++end;
        }
        out.replace(start, end, u"\n\n");
        from = end;
    }
    return out.finish();
}

/// The pasted form's rewrites after the inline rules, in one pass over their output (whose "<" all
/// start tags those rules made, and whose line breaks are all "\n"). It gives what this series gave:
///   1. "  \n" → "<br><br>\n", then "\n" → "<br>\n" (the hard breaks);
///   2. "<em>" → "<span style='font-style:italic'>", "</li><br>" → "</li>", "\n<ul>" → "<ul>",
///      "<ul>" → "<ul style='margin:0;'>", "</em>" → "</span>";
///   3. line breaks at both ends trimmed, then every "\n" → "<br>";
///   4. (<ul style='margin:0;'>|</li>)(?:<br>)+(?=<li>|</ul>) → $1.
/// A line break thus becomes two breaks: one from step 1 (none right after "</li>", which step 2
/// takes it from) and one from step 3 (none at the very end, which step 3 trims; nothing else can be
/// trimmed, as every line break follows a "<br>" or a "</li>" after step 2). Step 4 looks back at
/// what was written whenever "<li>" or "</ul>" comes, as no other step makes or takes either.
bool pastedBreaksAndTags(const QString& input, QString& output)
{
    static constexpr QStringView listOpen = u"<ul style='margin:0;'>";
    const QStringView text(input);
    const char16_t* data = text.utf16();
    const qsizetype size = text.size();
    PassOutput out(input, output);
    qsizetype at = 0;
    while (true) {
#if defined(__SSE2__)
        const __m128i less = _mm_set1_epi16(short(u'<'));
        const __m128i lineFeed = _mm_set1_epi16(short(u'\n'));
        while (at + 8 <= size) {
            const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + at));
            if (_mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi16(block, less), _mm_cmpeq_epi16(block, lineFeed))) != 0) {
                break;
            }
            at += 8;
        }
#endif
        while (at < size && data[at] != u'<' && data[at] != u'\n') {
            ++at;
        }
        if (at == size) {
            break;
        }
        if (data[at] == u'\n') {
            const bool twoSpaces = at >= 2 && data[at - 1] == u' ' && data[at - 2] == u' ';
            const qsizetype lineEnd = twoSpaces ? at - 2 : at;
            const bool afterItem = startsWithAt(text, lineEnd - 5, u"</li>");
            const QStringView hardBreaks = twoSpaces ? (afterItem ? literal(u"<br>") : literal(u"<br><br>"))
                                                     : (afterItem ? literal(u"") : literal(u"<br>"));
            if (startsWithAt(text, at + 1, u"<ul>")) {
                out.replace(lineEnd, at + 5, hardBreaks, listOpen);
                at += 5;
            } else {
                out.replace(lineEnd, at + 1, hardBreaks, at + 1 == size ? literal(u"") : literal(u"<br>"));
                ++at;
            }
            continue;
        }
        const char16_t next = at + 1 < size ? data[at + 1] : 0;
        const char16_t third = at + 2 < size ? data[at + 2] : 0;
        if (next == u'u' && startsWithAt(text, at, u"<ul>")) {
            out.replace(at, at + 4, listOpen);
            at += 4;
            continue;
        }
        if (next == u'e' && startsWithAt(text, at, u"<em>")) {
            out.replace(at, at + 4, u"<span style='font-style:italic'>");
            at += 4;
            continue;
        }
        if (next == u'/' && third == u'e' && startsWithAt(text, at, u"</em>")) {
            out.replace(at, at + 5, u"</span>");
            at += 5;
            continue;
        }
        if ((next == u'l' && startsWithAt(text, at, u"<li>")) || (next == u'/' && startsWithAt(text, at, u"</ul>"))) {
            const QStringView written = out.writtenUpTo(at);
            qsizetype run = written.size();
            while (run >= 4 && written.sliced(run - 4, 4) == literal(u"<br>")) {
                run -= 4;
            }
            if (run < written.size()
                && (written.first(run).endsWith(literal(u"</li>")) || written.first(run).endsWith(listOpen))) {
                out.unwrite(written.size() - run);
            }
        }
        ++at;
    }
    return out.finish();
}

/// "  \n" → "<br>\n", then "\n" → "<br>\n", in one pass: a line break gets "<br>" before it, and
/// two spaces before it become one more.
bool hardBreaks(const QString& input, QString& output)
{
    const QStringView text(input);
    PassOutput out(input, output);
    qsizetype from = 0;
    while (true) {
        const qsizetype at = text.indexOf(u'\n', from);
        if (at < 0) {
            break;
        }
        if (at >= 2 && text[at - 1] == u' ' && text[at - 2] == u' ') {
            out.replace(at - 2, at + 1, u"<br><br>\n");
        } else {
            out.replace(at, at + 1, u"<br>\n");
        }
        from = at + 1;
    }
    return out.finish();
}

void addHardBreaks(Passes& passes)
{
    passes.run(hardBreaks);
}

/// The paragraphs: the text split at every "\n\n", each part trimmed of spaces and, unless it is
/// empty or starts with "<" and ends with ">", wrapped in <p> … </p>; the parts joined by "\n".
/// Written straight into the caller's string: splitting into a list cost a string per part.
QString wrappedParagraphs(QStringView text)
{
    QString html;
    html.reserve(text.size() + text.size() / 4 + 16);
    const QStringView separator = literal(u"\n\n");
    qsizetype start = 0;
    while (true) {
        const qsizetype found = find(text, separator, start);
        const qsizetype end = found < 0 ? text.size() : found;
        const QStringView block = text.sliced(start, end - start).trimmed();
        if (block.isEmpty() || (block.startsWith(u'<') && block.endsWith(u'>'))) {
            html.append(block);
        } else {
            html.append(literal(u"<p>")).append(block).append(literal(u"</p>"));
        }
        if (found < 0) {
            return html;
        }
        html.append(u'\n');
        start = found + separator.size();
    }
}

/// The pasted HTML without a break or a non-breaking space at either end.
QStringView pastedBody(QStringView html)
{
    if (html.startsWith(u"<br>")) {
        html = html.sliced(4);
    }
    if (html.endsWith(u"<br>")) {
        html.chop(4);
    }
    if (html.startsWith(u"&nbsp;")) {
        html = html.sliced(6);
    }
    if (html.endsWith(u"&nbsp;")) {
        html.chop(6);
    }
    return html;
}

inline bool isLineBreakChar(QChar c)
{
    const char16_t u = c.unicode();
    if (u > 0x0D && u < 0x85) {
        return false;
    }
    return u == u'\n' || u == u'\r' || u == 0x0B || u == 0x0C || u == 0x85 || u == 0x2028 || u == 0x2029;
}

} // namespace markdown_detail

bool containsMarkdown(const QString& text)
{
    static const QStringList markers {
        QStringLiteral("# "),
        QStringLiteral("## "),
        QStringLiteral("### "),
        QStringLiteral("#### "),
        QStringLiteral("##### "),
        QStringLiteral("###### "),
        QStringLiteral("**"),
        QStringLiteral("__"),
        QStringLiteral("*"),
        QStringLiteral("_"),
        QStringLiteral("]("),
        QStringLiteral("- "),
        QStringLiteral("* "),
    };
    for (const QString& marker : markers) {
        if (text.contains(marker)) {
            return true;
        }
    }
    return false;
}

namespace markdown_detail {

/// The line rules and the inline rules: everything but the paragraphs or hard breaks.
void convertLinesAndInlines(const QString& markdown, Passes& passes)
{
    // Line breaks of every kind become "\n", text is escaped, and a line that starts with the
    // character some line rule needs (most lines of prose do not) goes through the rules. The
    // text is searched eight characters at a time for the characters that need any of this.
    QString& html = passes.current;
    html.resize(0);
    const char16_t* data = reinterpret_cast<const char16_t*>(markdown.utf16());
    const qsizetype size = markdown.size();
    qsizetype lineStart = 0;
    qsizetype escapedLineStart = 0;
    qsizetype plain = 0; // the start of the text not yet copied
    auto endLine = [&](qsizetype lineEnd) {
        html.append(QStringView(data + plain, lineEnd - plain));
        qsizetype first = lineStart;
        while (first < lineEnd && QChar(data[first]).isSpace()) {
            ++first;
        }
        if (first == lineEnd) {
            return;
        }
        // The escaped line's first character: entities start with "&".
        const char16_t c = data[first];
        const QChar lead = c == u'&' || c == u'<' || c == u'>' || c == u'"' ? QChar(u'&') : QChar(c);
        if (lead == u'#' || lead == u'-' || lead == u'*' || lead == u'+' || lead == u'_' || lead == u'&'
            || lead.isDigit()) {
            applyLineRules(html, escapedLineStart);
        }
    };
#if defined(__SSE2__)
    const __m128i ampersand = _mm_set1_epi16(short(u'&'));
    const __m128i less = _mm_set1_epi16(short(u'<'));
    const __m128i greater = _mm_set1_epi16(short(u'>'));
    const __m128i quote = _mm_set1_epi16(short(u'"'));
    const __m128i lineFeed = _mm_set1_epi16(short(u'\n'));
    const __m128i three = _mm_set1_epi16(3);
    const __m128i nextLine = _mm_set1_epi16(short(0x85));
    const __m128i separators = _mm_set1_epi16(short(0x2028));
    const __m128i one = _mm_set1_epi16(1);
    const __m128i zero = _mm_setzero_si128();
#endif
    qsizetype at = 0;
    while (true) {
        // The next character to escape or line break (\n \v \f \r, U+0085, U+2028, U+2029).
#if defined(__SSE2__)
        while (at + 8 <= size) {
            const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + at));
            __m128i hits = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi16(block, ampersand), _mm_cmpeq_epi16(block, less)),
                _mm_or_si128(_mm_cmpeq_epi16(block, greater), _mm_cmpeq_epi16(block, quote)));
            hits = _mm_or_si128(hits, _mm_cmpeq_epi16(_mm_subs_epu16(_mm_sub_epi16(block, lineFeed), three), zero));
            hits = _mm_or_si128(hits, _mm_cmpeq_epi16(block, nextLine));
            hits = _mm_or_si128(hits, _mm_cmpeq_epi16(_mm_subs_epu16(_mm_sub_epi16(block, separators), one), zero));
            if (_mm_movemask_epi8(hits) != 0) {
                break;
            }
            at += 8;
        }
#endif
        while (at < size) {
            const char16_t c = data[at];
            if (c == u'&' || c == u'<' || c == u'>' || c == u'"' || isLineBreakChar(QChar(c))) {
                break;
            }
            ++at;
        }
        if (at == size) {
            break;
        }
        const char16_t c = data[at];
        if (isLineBreakChar(QChar(c))) {
            endLine(at);
            html.append(u'\n');
            lineStart = at + 1;
            escapedLineStart = html.size();
        } else {
            html.append(QStringView(data + plain, at - plain));
            html.append(c == u'&' ? literal(u"&amp;")
                    : c == u'<'   ? literal(u"&lt;")
                    : c == u'>'   ? literal(u"&gt;")
                                  : literal(u"&quot;"));
        }
        plain = at + 1;
        ++at;
    }
    endLine(size);
    passes.run(replaceFences);
    passes.run(replaceInlineCode);
    passes.run(replacePaired, u'*', QStringView(u"<strong>"), QStringView(u"</strong>"));
    passes.run(replacePaired, u'_', QStringView(u"<strong>"), QStringView(u"</strong>"));
    passes.run(replaceEmphasis, u'*');
    passes.run(replaceEmphasis, u'_');
    passes.run(replacePaired, u'~', QStringView(u"<del>"), QStringView(u"</del>"));
    passes.run(replaceBracketed, true);
    passes.run(replaceBracketed, false);
    passes.run(wrapListItems);
    passes.run(reduceBlankRuns);
}

} // namespace markdown_detail

QString BasicMarkdownParser::convertToHTML(const QString& markdown, MarkdownRenderOptions options)
{
    using namespace markdown_detail;
    Passes passes(markdown.size());
    convertLinesAndInlines(markdown, passes);
    if (options.testFlag(MarkdownRenderOption::HardBreaks)) {
        addHardBreaks(passes);
        return passes.take();
    }
    return wrappedParagraphs(passes.current);
}

QString convertMarkdown(const QString& markdown, CaptureFormat& capture)
{
    using namespace markdown_detail;
    if (!containsMarkdown(markdown)) {
        print("No input markdown");
        capture.textType = PasteType::Plain;
        return markdown;
    }
    Passes passes(markdown.size());
    convertLinesAndInlines(markdown, passes);
    // The pasted form also rewrote "</p><br>", "<p>", "</li>\n" (twice) and "<ul>\n"; none can
    // occur here, so those passes are left out: the hard breaks put "<br>" before every line break
    // (and only "</p><br>" takes one away again, after a "</p>"), and the text has no paragraph
    // tags: with hard breaks there are none, and the writer's own "<" is escaped.
    passes.run(pastedBreaksAndTags);
    if (capture.currentFontSize.isEmpty()) {
        QString html = passes.take();
        const QStringView body = pastedBody(html);
        const qsizetype front = body.data() - html.constData();
        html.truncate(front + body.size());
        html.remove(0, front);
        return html;
    }
    // The division is written around the text as it is copied out of the work buffer.
    const QStringView html = pastedBody(passes.current);
    const QString fontSize = htmlEscaped(capture.currentFontSize);
    capture.currentFontSize.clear();
    QString wrapped;
    wrapped.reserve(html.size() + fontSize.size() + 32);
    wrapped.append(literal(u"<div style='font-size:"))
        .append(fontSize)
        .append(literal(u"'>"))
        .append(html)
        .append(literal(u"</div>"));
    return wrapped;
}

QString MarkdownDocument::toHTML(MarkdownRenderOptions options) const
{
    return BasicMarkdownParser::convertToHTML(m_markdown, options);
}

AttributedText MarkdownDocument::toAttributedString() const
{
    QString text = m_markdown;
    if (text.contains(u"<Thinking>")) {
        text = extractThinkingContent(text).remaining;
    }
    MarkdownStyle style;
    style.color = TextColor { 0, 0, 0, 255 };
    return renderMarkdown(text, style);
}

QString convertMarkdownToRTF(const QString& markdown)
{
    return attributedTextToRtf(MarkdownDocument(markdown).toAttributedString());
}

AttributedText convertMarkdownToNS(const QString& markdown, bool preserveNewlines)
{
    AttributedText rendered = MarkdownDocument(markdown).toAttributedString();
    return preserveNewlines ? rendered : trimmedAttributedString(rendered);
}

AttributedText convertMarkdownToNSNew(const QString& markdown)
{
    MarkdownStyle style;
    style.bodyFamily = QStringLiteral("Inter");
    style.headingFamilies.fill(QStringLiteral("Inter"));
    style.headingSizes = { 18, 16, 16, 13, 13, 13 };
    style.italicFamily = QStringLiteral("Inter");
    style.linkColor = checkMarkColor;
    return renderMarkdown(markdown, style);
}

} // namespace corvane
