/*
 * Runs regular expression searches through one process-wide cache of compiled patterns. The search
 * functions get their regex from cachedRegex and treat a missing one as no match; originalSpan
 * tries a plain text search before it builds a pattern. The mutex guards the table only, while
 * searching works on a copy.
 */
#include "assistant/routing/Regexes.h"

#include "foundation/Regex.h"

#include <QHash>
#include <QMutex>

using namespace Qt::StringLiterals;

namespace corvane::assistant {

namespace routing_detail {

struct RegexCache
{
    QMutex lock;
    QHash<QString, Regex> compiled;
};

RegexCache& regexCache()
{
    static RegexCache cache;
    return cache;
}

// Returns a copy, so the lock is released before the caller searches. The pattern's text is enough
// as a key because each entry is compiled with the same option. A pattern that fails to compile is
// not stored and is compiled again on the next call.
std::optional<Regex> cachedRegex(const QString& pattern)
{
    auto& cache = regexCache();
    QMutexLocker locker(&cache.lock);
    const auto it = cache.compiled.constFind(pattern);
    if (it != cache.compiled.cend()) {
        return *it;
    }
    auto compiled = Regex::compile(pattern, RegexOption::CaseInsensitive);
    if (!compiled) {
        cache.compiled.remove(pattern);
        return std::nullopt;
    }
    cache.compiled.insert(pattern, *compiled);
    return *compiled;
}

} // namespace routing_detail

namespace Regexes {

bool matches(const QString& pattern, const QString& text)
{
    auto regex = routing_detail::cachedRegex(pattern);
    return regex && regex->contains(text);
}

std::optional<QStringList> captures(const QString& pattern, const QString& text)
{
    auto regex = routing_detail::cachedRegex(pattern);
    if (!regex) {
        return std::nullopt;
    }
    auto found = regex->search(text);
    if (!found) {
        return std::nullopt;
    }
    // Group n lands at index n - 1. A group that took no part must still fill its place, or the
    // later ones would shift.
    QStringList groups;
    for (int group = 1; group <= found->groupCount(); ++group) {
        groups.append(found->hasCaptured(group) ? found->captured(group) : QString(u""_s));
    }
    return groups;
}

int captureStart(const QString& pattern, const QString& text, int group)
{
    auto regex = routing_detail::cachedRegex(pattern);
    if (!regex) {
        return -1;
    }
    auto found = regex->search(text);
    if (!found || group > found->groupCount()) {
        return -1;
    }
    return found->start(group);
}

std::optional<QString> originalSpan(const QString& needle, const QString& original)
{
    const qsizetype at = original.indexOf(needle, 0, Qt::CaseInsensitive);
    if (at >= 0 && !needle.isEmpty()) {
        return original.mid(at, needle.size());
    }
    // Lets any run of whitespace stand between the words, so "tax notes" also finds "Tax   Notes".
    // Escaping keeps signs such as "+" literal. An empty needle has no words and ends with none.
    QStringList words;
    for (const QString& word : needle.split(u' ', Qt::SkipEmptyParts)) {
        words.append(Regex::escape(word));
    }
    if (words.isEmpty()) {
        return std::nullopt;
    }
    auto regex = routing_detail::cachedRegex(words.join(u"\\s+"_s));
    if (!regex) {
        return std::nullopt;
    }
    auto found = regex->search(original);
    if (!found) {
        return std::nullopt;
    }
    return found->captured(0);
}

} // namespace Regexes

} // namespace corvane::assistant
