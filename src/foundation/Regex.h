#pragma once

#include "foundation/Result.h"

#include <QFlags>
#include <QList>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

#include <unicode/uversion.h>

// ICU's namespace is versioned; its own macros declare into the right one.
U_NAMESPACE_BEGIN
class RegexPattern;
class RegexMatcher;
U_NAMESPACE_END

namespace corvane {

enum class RegexOption
{
    None = 0,
    CaseInsensitive = 0x1, ///< Unicode case folding ("ÄPFEL" matches "äpfel")
    Multiline = 0x2, ///< "^" and "$" also match at line breaks
    DotMatchesAll = 0x4, ///< "." also matches line breaks
    Comments = 0x8, ///< white space and "#" comments in the pattern are ignored
    UnicodeWords = 0x10, ///< "\b" follows Unicode word boundaries
};
Q_DECLARE_FLAGS(RegexOptions, RegexOption)
Q_DECLARE_OPERATORS_FOR_FLAGS(RegexOptions)

/// Error codes of the "regex" domain.
enum class RegexError
{
    BadPattern = 1,
    BadReplacement,
};

inline const QString regexErrorDomain = QStringLiteral("regex");

class Regex;

/// Stretches of a text, UTF-16 `[start, end)`; `Regex::findAllWithin` wants them ascending and disjoint.
using TextStretches = QList<std::pair<qsizetype, qsizetype>>;

/// The stretches sorted, empty ones dropped and those that overlap or touch joined into one.
TextStretches mergedStretches(TextStretches stretches);

/// One match. Offsets and lengths are `QString` indices (UTF-16 code units) into the subject,
/// which the match keeps, so captured texts stay valid after the caller's string is gone.
/// A group that took no part in the match has start -1 and an empty, null text.
class RegexMatch
{
public:
    int start(int group = 0) const;
    int end(int group = 0) const;
    int length(int group = 0) const;
    QString captured(int group = 0) const;
    bool hasCaptured(int group) const;

    /// By name (`(?<name>…)`); an unknown name behaves as a group that did not take part.
    int start(const QString& name) const;
    QString captured(const QString& name) const;

    /// Groups of the pattern, not counting the whole match.
    int groupCount() const { return static_cast<int>(m_spans.size()) - 1; }
    const QString& subject() const { return m_subject; }

private:
    friend class Regex;
    struct Span
    {
        int start = -1;
        int end = -1;
    };
    int groupIndex(const QString& name) const;

    QString m_subject;
    QList<Span> m_spans;
    std::shared_ptr<const icu::RegexPattern> m_pattern;
};

/// A compiled pattern in ICU's dialect (the dialect of the program's patterns). Compile once and
/// share: a `Regex` is immutable, cheap to copy, and may be used from several threads at once;
/// each call runs its own matcher.
class Regex
{
public:
    /// Compiles `pattern`; a bad pattern gives `RegexError::BadPattern` with the offset of the fault.
    static Result<Regex> compile(const QString& pattern, RegexOptions options = RegexOption::None);

    const QString& pattern() const { return m_source; }
    RegexOptions options() const { return m_options; }
    int groupCount() const;

    /// Searches that the engine abandons (its backtracking stack is capped) count as no match.

    /// Whether the whole text matches.
    std::optional<RegexMatch> match(const QString& text) const;
    /// The first match that starts at or after `from`; look-behind and anchors still see the text
    /// before `from`.
    std::optional<RegexMatch> search(const QString& text, int from = 0) const;
    bool contains(const QString& text) const { return search(text).has_value(); }
    /// Every non-overlapping match, left to right.
    QList<RegexMatch> findAll(const QString& text) const;
    /// The matches of `findAll` that lie within the given stretches of `text` (UTF-16 `[start, end)`,
    /// ascending and disjoint), searching only there. Look-around and word boundaries still see the
    /// text on either side of a stretch, so when every possible match lies wholly inside one stretch
    /// the result equals `findAll`'s; a caller that knows where a pattern can match saves the scan of
    /// everything else.
    QList<RegexMatch> findAllWithin(const QString& text, const TextStretches& stretches) const;
    /// The matches of `findAllWithin(text, { stretch })` for a caller that knows every position where one
    /// can start: `starts`, ascending, are the only positions tried. A pattern whose every try is costly
    /// runs a handful of times instead of at every position of the stretch.
    QList<RegexMatch> findAllStartingAt(
        const QString& text, std::pair<qsizetype, qsizetype> stretch, const QList<qsizetype>& starts) const;
    /// The same over several stretches at once (ascending and disjoint, as for `findAllWithin`): each start is tried
    /// within the stretch that holds it, and starts outside every stretch are passed over.
    QList<RegexMatch> findAllStartingAt(
        const QString& text, const TextStretches& stretches, const QList<qsizetype>& starts) const;

    /// Replaces every match. `replacement` uses "$1" and "${name}" for groups and "\" to quote
    /// ("\$"); when there is a match, a reference to a group that does not exist gives
    /// `RegexError::BadReplacement` (text without a match comes back unchanged).
    Result<QString> replace(const QString& text, const QString& replacement) const;
    /// Replaces every match with what `replacer` returns for it; the result is used as is.
    QString replace(const QString& text, const std::function<QString(const RegexMatch&)>& replacer) const;

    /// `text` with every character that has a meaning in patterns quoted.
    static QString escape(const QString& text);

private:
    Regex() = default;
    RegexMatch currentMatch(const QString& text, const icu::RegexMatcher& matcher) const;

    QString m_source;
    RegexOptions m_options;
    std::shared_ptr<const icu::RegexPattern> m_pattern;
};

} // namespace corvane
