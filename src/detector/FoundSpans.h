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
    /// The tagger's tokens, or those of them `keep` takes.
    explicit FoundSpans(const QList<NameToken>& tokens);
    template<typename Keep> FoundSpans(const QList<NameToken>& tokens, Keep&& keep)
    {
        for (const NameToken& t : tokens) {
            if (keep(t)) {
                m_spans.emplace_back(t.start, t.end);
            }
        }
        index();
    }

    /// Whether `[start, end)` shares a character with a span.
    bool overlaps(qsizetype start, qsizetype end) const;
    /// Whether `[start, end)` shares a character with a span other than one of exactly `[start, end)`.
    bool overlapsOtherThanItself(qsizetype start, qsizetype end) const;
    void add(qsizetype start, qsizetype end);

private:
    void index();

    /// Sorted by start, then end.
    std::vector<std::pair<qsizetype, qsizetype>> m_spans;
    /// The furthest end among the spans up to each one, which answers an overlap from one search.
    std::vector<qsizetype> m_maxEnds;
};

} // namespace corvane::detector
