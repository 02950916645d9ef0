/*
 * Wraps ICU's regular expressions so that callers deal only in QString and its indices. Compiling
 * yields a shared, constant ICU pattern; a search then builds a short-lived matcher over a view of
 * the text, runs it, and copies the offsets into a RegexMatch that no longer needs the matcher.
 * Since the pattern is the only state that searches share, and each makes its own matcher, they do
 * not disturb one another. An engine error ends a search and is logged, and the matches found
 * before it are still returned.
 */
#include "foundation/Regex.h"

#include "foundation/DebugLog.h"

#include <algorithm>

#include <unicode/regex.h>
#include <unicode/unistr.h>

namespace corvane {

namespace regex_detail {

// A read-only ICU view of the QString's UTF-16 buffer: no copy, and ICU offsets are QString
// indices. The caller keeps `text` alive and unchanged for as long as the view is used.
icu::UnicodeString view(const QString& text)
{
    return icu::UnicodeString(false, reinterpret_cast<const UChar*>(text.utf16()), static_cast<int32_t>(text.size()));
}

// Copies the characters, so the result stays valid once the ICU string is gone.
QString toQString(const icu::UnicodeString& text)
{
    return QString(reinterpret_cast<const QChar*>(text.getBuffer()), text.length());
}

uint32_t icuFlags(RegexOptions options)
{
    uint32_t flags = 0;
    if (options.testFlag(RegexOption::CaseInsensitive)) {
        flags |= UREGEX_CASE_INSENSITIVE;
    }
    if (options.testFlag(RegexOption::Multiline)) {
        flags |= UREGEX_MULTILINE;
    }
    if (options.testFlag(RegexOption::DotMatchesAll)) {
        flags |= UREGEX_DOTALL;
    }
    if (options.testFlag(RegexOption::Comments)) {
        flags |= UREGEX_COMMENTS;
    }
    if (options.testFlag(RegexOption::UnicodeWords)) {
        flags |= UREGEX_UWORD;
    }
    return flags;
}

} // namespace regex_detail

// Group 0 is the whole match. An index outside the stored spans, such as the -1 that groupIndex
// gives for an unknown name, reads as a group that took no part.
int RegexMatch::start(int group) const
{
    return group >= 0 && group < m_spans.size() ? m_spans[group].start : -1;
}

int RegexMatch::end(int group) const
{
    return group >= 0 && group < m_spans.size() ? m_spans[group].end : -1;
}

int RegexMatch::length(int group) const
{
    return hasCaptured(group) ? end(group) - start(group) : 0;
}

// Tests the start and not the length: a group that matched nothing at offset 4 has start 4 and
// length 0 and did capture, while one that took no part has start -1 and also length 0.
bool RegexMatch::hasCaptured(int group) const
{
    return start(group) >= 0;
}

QString RegexMatch::captured(int group) const
{
    return hasCaptured(group) ? m_subject.mid(start(group), length(group)) : QString();
}

// Names are looked up in the pattern itself, which the match shares with its Regex; a
// default-constructed match has no pattern and so knows no names.
int RegexMatch::groupIndex(const QString& name) const
{
    if (!m_pattern) {
        return -1;
    }
    UErrorCode status = U_ZERO_ERROR;
    const int32_t index = m_pattern->groupNumberFromName(regex_detail::view(name), status);
    return U_SUCCESS(status) ? index : -1;
}

int RegexMatch::start(const QString& name) const
{
    return start(groupIndex(name));
}

QString RegexMatch::captured(const QString& name) const
{
    return captured(groupIndex(name));
}

Result<Regex> Regex::compile(const QString& pattern, RegexOptions options)
{
    UParseError parseError {};
    UErrorCode status = U_ZERO_ERROR;
    std::shared_ptr<const icu::RegexPattern> compiled(
        icu::RegexPattern::compile(regex_detail::view(pattern), regex_detail::icuFlags(options), parseError, status));
    if (U_FAILURE(status) || !compiled) {
        return Failure(regexErrorDomain, static_cast<int>(RegexError::BadPattern),
            QStringLiteral("invalid pattern (%1) at offset %2")
                .arg(QString::fromUtf8(u_errorName(status)))
                .arg(parseError.offset));
    }
    // Filled in only after compiling has succeeded: the other methods dereference m_pattern
    // without testing it.
    Regex regex;
    regex.m_source = pattern;
    regex.m_options = options;
    regex.m_pattern = std::move(compiled);
    return regex;
}

int Regex::groupCount() const
{
    UErrorCode status = U_ZERO_ERROR;
    // This matcher has no input text; it exists only to be asked for its group count.
    std::unique_ptr<icu::RegexMatcher> matcher(m_pattern->matcher(status));
    return U_SUCCESS(status) ? matcher->groupCount() : 0;
}

namespace regex_detail {

// A matcher over a view of the caller's text, for one call.
class Matching
{
public:
    // The text is held as a member, but the pattern is only referred to and must outlive this
    // object. If ICU cannot make a matcher the pointer is left null, so every user tests matcher()
    // before the first call.
    Matching(const icu::RegexPattern& pattern, const QString& text)
        : m_text(text)
        , m_input(view(m_text))
    {
        UErrorCode status = U_ZERO_ERROR;
        m_matcher.reset(pattern.matcher(m_input, status));
        if (U_FAILURE(status)) {
            m_matcher.reset();
        }
    }

    icu::RegexMatcher* matcher() { return m_matcher.get(); }

    // Does nothing on a success status, so callers can pass the status of a search that merely
    // found nothing.
    static void reportFailure(UErrorCode status)
    {
        if (U_FAILURE(status)) {
            print("Regex search abandoned", QString::fromUtf8(u_errorName(status)));
        }
    }

private:
    // The matcher reads the input in place: both stay alive together, text first.
    const QString m_text;
    const icu::UnicodeString m_input;
    std::unique_ptr<icu::RegexMatcher> m_matcher;
};

} // namespace regex_detail

// Valid only straight after a successful match, while the matcher still holds its offsets. Spans
// are stored by group number, with an empty Span for a group that took no part, so positions never
// shift: "(a)|(b)" on "b" gives [0,1), then -1/-1, then [0,1).
RegexMatch Regex::currentMatch(const QString& text, const icu::RegexMatcher& matcher) const
{
    RegexMatch result;
    result.m_subject = text;
    result.m_pattern = m_pattern;
    // Copied out so that the match outlives the matcher and its view of the text.
    for (int group = 0; group <= matcher.groupCount(); ++group) {
        UErrorCode status = U_ZERO_ERROR;
        const int32_t start = matcher.start(group, status);
        const int32_t end = matcher.end(group, status);
        result.m_spans.append(U_SUCCESS(status) && start >= 0 ? RegexMatch::Span { start, end } : RegexMatch::Span {});
    }
    return result;
}

std::optional<RegexMatch> Regex::match(const QString& text) const
{
    regex_detail::Matching matching(*m_pattern, text);
    auto* matcher = matching.matcher();
    if (!matcher) {
        return std::nullopt;
    }
    UErrorCode status = U_ZERO_ERROR;
    if (!matcher->matches(status) || U_FAILURE(status)) {
        regex_detail::Matching::reportFailure(status);
        return std::nullopt;
    }
    return currentMatch(text, *matcher);
}

std::optional<RegexMatch> Regex::search(const QString& text, int from) const
{
    // A start equal to the text's size is allowed, since an empty match, such as that of "$", can
    // still lie there.
    if (from < 0 || from > text.size()) {
        return std::nullopt;
    }
    regex_detail::Matching matching(*m_pattern, text);
    auto* matcher = matching.matcher();
    if (!matcher) {
        return std::nullopt;
    }
    UErrorCode status = U_ZERO_ERROR;
    if (!matcher->find(from, status) || U_FAILURE(status)) {
        regex_detail::Matching::reportFailure(status);
        return std::nullopt;
    }
    return currentMatch(text, *matcher);
}

QList<RegexMatch> Regex::findAll(const QString& text) const
{
    QList<RegexMatch> matches;
    regex_detail::Matching matching(*m_pattern, text);
    auto* matcher = matching.matcher();
    if (!matcher) {
        return matches;
    }
    UErrorCode status = U_ZERO_ERROR;
    // `find()` steps past empty matches by itself, so a pattern like "x*" cannot loop forever.
    while (matcher->find(status) && U_SUCCESS(status)) {
        matches.append(currentMatch(text, *matcher));
    }
    regex_detail::Matching::reportFailure(status);
    return matches;
}

TextStretches mergedStretches(TextStretches stretches)
{
    // Sorting by start means a stretch can only touch or overlap the last one kept, so one pass is
    // enough: (5,8), (0,3), (3,4) becomes (0,4), (5,8).
    std::sort(stretches.begin(), stretches.end());
    TextStretches out;
    for (const auto& s : stretches) {
        if (s.second <= s.first) {
            continue;
        }
        if (!out.isEmpty() && s.first <= out.last().second) {
            // The larger end wins because a stretch may lie wholly inside the one before: (0,9)
            // followed by (2,4) stays (0,9).
            out.last().second = std::max(out.last().second, s.second);
        } else {
            out.append(s);
        }
    }
    return out;
}

QList<RegexMatch> Regex::findAllWithin(const QString& text, const TextStretches& stretches) const
{
    QList<RegexMatch> matches;
    if (stretches.isEmpty()) {
        return matches;
    }
    regex_detail::Matching matching(*m_pattern, text);
    auto* matcher = matching.matcher();
    if (!matcher) {
        return matches;
    }
    // Transparent bounds let look-behind, look-ahead and \b read past the stretch; without anchoring
    // bounds "^" and "$" keep meaning the ends of the text.
    matcher->useTransparentBounds(true);
    // Both settings survive the region() calls below, so they are made once for all stretches.
    matcher->useAnchoringBounds(false);
    UErrorCode status = U_ZERO_ERROR;
    for (const auto& [start, end] : stretches) {
        const int32_t from = static_cast<int32_t>(std::clamp<qsizetype>(start, 0, text.size()));
        // Clamping the end to at least `from` keeps the region's limits in order: in a text of 10,
        // (7,20) becomes 7 to 10 and (12,15) becomes the empty region 10 to 10.
        const int32_t to = static_cast<int32_t>(std::clamp<qsizetype>(end, from, text.size()));
        // Setting the region also resets the matcher, so the next find() begins at `from` instead
        // of going on from the previous stretch's last match.
        matcher->region(from, to, status);
        while (U_SUCCESS(status) && matcher->find(status) && U_SUCCESS(status)) {
            matches.append(currentMatch(text, *matcher));
        }
        if (U_FAILURE(status)) {
            break;
        }
    }
    regex_detail::Matching::reportFailure(status);
    return matches;
}

QList<RegexMatch> Regex::findAllStartingAt(
    const QString& text, std::pair<qsizetype, qsizetype> stretch, const QList<qsizetype>& starts) const
{
    return findAllStartingAt(text, TextStretches { stretch }, starts);
}

QList<RegexMatch> Regex::findAllStartingAt(
    const QString& text, const TextStretches& stretches, const QList<qsizetype>& starts) const
{
    QList<RegexMatch> matches;
    if (starts.isEmpty() || stretches.isEmpty()) {
        return matches;
    }
    regex_detail::Matching matching(*m_pattern, text);
    auto* matcher = matching.matcher();
    if (!matcher) {
        return matches;
    }
    // The same bounds as `findAllWithin`: trying from a later start of the region changes nothing a
    // try sees but where it may begin.
    matcher->useTransparentBounds(true);
    matcher->useAnchoringBounds(false);
    UErrorCode status = U_ZERO_ERROR;
    // Kept across stretches and never moved back, so both lists are walked once; this is why both
    // must ascend.
    qsizetype k = 0;
    for (const auto& [start, end] : stretches) {
        const int32_t from = static_cast<int32_t>(std::clamp<qsizetype>(start, 0, text.size()));
        const int32_t to = static_cast<int32_t>(std::clamp<qsizetype>(end, from, text.size()));
        // As `find()` goes on after a match: from its end, or one further after an empty one.
        int32_t next = from;
        // A start beyond this stretch's end stays unconsumed for the next stretch. One exactly at
        // the end is still tried here, as an empty match can lie there.
        for (; k < starts.size() && starts[k] <= to; ++k) {
            // Passes over starts before the stretch and those inside the last match: with "aa" on
            // "aaaa" and starts 0, 1, 2, the match at 0 sets next to 2, so 1 is skipped and 2 is
            // tried.
            if (starts[k] < next) {
                continue;
            }
            // The region begins at the start itself because lookingAt() matches only from the
            // region's beginning, though it need not reach the end.
            matcher->region(static_cast<int32_t>(starts[k]), to, status);
            if (U_FAILURE(status) || !matcher->lookingAt(status) || U_FAILURE(status)) {
                if (U_FAILURE(status)) {
                    // Leaves only the inner loop; the same test after it ends the outer one.
                    break;
                }
                continue;
            }
            RegexMatch match = currentMatch(text, *matcher);
            next = match.end() > match.start() ? match.end() : match.end() + 1;
            matches.append(std::move(match));
        }
        if (U_FAILURE(status)) {
            break;
        }
    }
    regex_detail::Matching::reportFailure(status);
    return matches;
}

Result<QString> Regex::replace(const QString& text, const QString& replacement) const
{
    regex_detail::Matching matching(*m_pattern, text);
    auto* matcher = matching.matcher();
    if (!matcher) {
        return text;
    }
    UErrorCode status = U_ZERO_ERROR;
    // References are resolved as matches are substituted, so a bad one like "$9" goes unnoticed in
    // a text without a match.
    const icu::UnicodeString replaced = matcher->replaceAll(regex_detail::view(replacement), status);
    if (U_FAILURE(status)) {
        return Failure(regexErrorDomain, static_cast<int>(RegexError::BadReplacement),
            QStringLiteral("invalid replacement (%1)").arg(QString::fromUtf8(u_errorName(status))));
    }
    return regex_detail::toQString(replaced);
}

// All matches are found before the first call to `replacer`, and their offsets refer to the
// original text, so what it returns is neither searched again nor read for "$1". For digits in
// "a1b2" the result is "a", the reply for "1", "b", the reply for "2", then the empty rest.
QString Regex::replace(const QString& text, const std::function<QString(const RegexMatch&)>& replacer) const
{
    QString result;
    int copiedUpTo = 0;
    for (const RegexMatch& match : findAll(text)) {
        result += QStringView(text).mid(copiedUpTo, match.start() - copiedUpTo);
        result += replacer(match);
        copiedUpTo = match.end();
    }
    result += QStringView(text).mid(copiedUpTo);
    return result;
}

QString Regex::escape(const QString& text)
{
    QString escaped;
    // Each character yields at most two, so the string never has to grow.
    escaped.reserve(text.size() * 2);
    for (QChar c : text) {
        // A backslash before any ASCII character that is not a letter or digit is that character
        // itself; quoting blanks too keeps escaped text literal under the Comments option.
        const char16_t u = c.unicode();
        const bool asciiLetterOrDigit
            = (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z') || (u >= u'0' && u <= u'9');
        // Letters and digits stay bare because a backslash can give them a meaning, as in "\d";
        // "a+1" becomes "a\+1". Units from 0x80 up, surrogate halves included, pass through
        // unchanged.
        if (u < 0x80 && !asciiLetterOrDigit) {
            escaped += u'\\';
        }
        escaped += c;
    }
    return escaped;
}

} // namespace corvane
