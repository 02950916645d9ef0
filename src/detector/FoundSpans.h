#pragma once

#include "detector/Finding.h"

#include <QList>

#include <utility>
#include <vector>

namespace corvane::detector {

/// The spans found so far, asked whether a stretch of the text overlaps one in logarithmic time: the readings that add
/// a name where nothing else took the text ask it once per candidate, and a long text has thousands of both.
class FoundSpans
{
public:
    explicit FoundSpans(const QList<Finding>& found);

    /// Whether `[start, end)` shares a character with a span.
    bool overlaps(qsizetype start, qsizetype end) const;
    void add(qsizetype start, qsizetype end);

private:
    /// Sorted by start, then end.
    std::vector<std::pair<qsizetype, qsizetype>> m_spans;
    /// The furthest end among the spans up to each one, which answers an overlap from one search.
    std::vector<qsizetype> m_maxEnds;
};

} // namespace corvane::detector
