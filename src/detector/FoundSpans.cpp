/*
 * Keeps half-open spans sorted beside a running maximum of their ends, so that one binary search
 * tells whether a stretch is taken. The constructors fill the spans and then call `index()`; `add`
 * keeps the two vectors in step, entry for entry, which both queries rely on.
 */
#include "detector/FoundSpans.h"

#include <algorithm>

namespace corvane::detector {

FoundSpans::FoundSpans(const QList<Finding>& found)
{
    m_spans.reserve(std::size_t(found.size()));
    for (const Finding& e : found) {
        m_spans.emplace_back(e.start, e.end);
    }
    index();
}

FoundSpans::FoundSpans(const QList<NameToken>& tokens)
    : FoundSpans(tokens, [](const NameToken&) { return true; })
{ }

void FoundSpans::index()
{
    std::sort(m_spans.begin(), m_spans.end());
    m_maxEnds.reserve(m_spans.size());
    qsizetype maxEnd = -1;
    for (const auto& span : m_spans) {
        maxEnd = std::max(maxEnd, span.second);
        m_maxEnds.push_back(maxEnd);
    }
}

bool FoundSpans::overlaps(qsizetype start, qsizetype end) const
{
    const auto before
        = std::partition_point(m_spans.begin(), m_spans.end(), [end](const auto& span) { return span.first < end; });
    const auto count = before - m_spans.begin();
    // The spans counted all open before `end`, so one overlaps if the furthest of their ends
    // passes `start`. With (0, 20) and (5, 8), asking for [10, 12) finds 20 > 10, although the
    // nearer span stops at 8.
    return count > 0 && m_maxEnds[std::size_t(count - 1)] > start;
}

bool FoundSpans::overlapsOtherThanItself(qsizetype start, qsizetype end) const
{
    const auto before
        = std::partition_point(m_spans.begin(), m_spans.end(), [end](const auto& span) { return span.first < end; });
    // Back from the last span opening before `end`, as long as a span up to there reaches past `start`.
    for (auto i = std::size_t(before - m_spans.begin()); i > 0 && m_maxEnds[i - 1] > start; --i) {
        const auto& span = m_spans[i - 1];
        // Duplicates of the asked span are passed over too, and the walk goes on behind them.
        if (span.second > start && (span.first != start || span.second != end)) {
            return true;
        }
    }
    return false;
}

void FoundSpans::add(qsizetype start, qsizetype end)
{
    const auto at = std::upper_bound(m_spans.begin(), m_spans.end(), std::pair { start, end });
    const auto index = std::size_t(at - m_spans.begin());
    m_spans.insert(at, { start, end });
    m_maxEnds.insert(m_maxEnds.begin() + qsizetype(index), index > 0 ? m_maxEnds[index - 1] : -1);
    // The new end may raise each maximum from here on; the value inserted above only makes room.
    for (std::size_t i = index; i < m_spans.size(); ++i) {
        m_maxEnds[i] = std::max(i > 0 ? m_maxEnds[i - 1] : qsizetype(-1), m_spans[i].second);
    }
}

} // namespace corvane::detector
