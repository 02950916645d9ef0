/*
 * Compares two texts word by word and lists the edits between them. Both texts become lists of
 * attributed words, a table of edit distances is filled from the front, and a walk back from its
 * last cell collects the changes. Time and memory grow with the product of the two word counts.
 */
#include "text/WordDiff.h"

#include "foundation/DebugLog.h"
#include "text/AttributedTextOps.h"
#include "text/Markdown.h"

#include <algorithm>

namespace corvane {

QList<AttributedText> diffWords(const QString& text)
{
    return splitAttributedString(convertMarkdownToNS(trimmingLeadingAndTrailingSpaces(text)), QStringLiteral(" "));
}

std::vector<WordChange> getDiff(const QString& oldText, const QString& newText)
{
    const QList<AttributedText> from = diffWords(oldText);
    const QList<AttributedText> to = diffWords(newText);
    // One extra row and column stand for "no words yet", so empty lists need no special case.
    const size_t rows = static_cast<size_t>(from.size()) + 1;
    const size_t columns = static_cast<size_t>(to.size()) + 1;
    // Wagner–Fischer: distance[i][j] turns the first i old words into the first j new ones.
    std::vector<int> distance(rows * columns);
    auto at = [&](size_t i, size_t j) -> int& {
        return distance[i * columns + j];
    };
    // Reaching an empty list from i words costs i deletions; the next loop does the same for j
    // insertions.
    for (size_t i = 0; i < rows; ++i) {
        at(i, 0) = static_cast<int>(i);
    }
    for (size_t j = 0; j < columns; ++j) {
        at(0, j) = static_cast<int>(j);
    }
    for (size_t i = 1; i < rows; ++i) {
        for (size_t j = 1; j < columns; ++j) {
            if (from[i - 1] == to[j - 1]) {
                at(i, j) = at(i - 1, j - 1);
            } else {
                at(i, j) = 1 + std::min({ at(i - 1, j), at(i, j - 1), at(i - 1, j - 1) });
            }
        }
    }
    std::vector<WordChange> changes;
    size_t i = rows - 1;
    size_t j = columns - 1;
    // From "a b c" to "a x c" the walk skips c, records Replace at index 1 and skips a. On equal
    // cost a replacement wins over a deletion, and a deletion over an insertion.
    while (i > 0 || j > 0) {
        if (i > 0 && j > 0 && from[i - 1] == to[j - 1] && at(i, j) == at(i - 1, j - 1)) {
            --i;
            --j;
        } else if (i > 0 && j > 0 && at(i, j) == at(i - 1, j - 1) + 1) {
            changes.push_back({ WordChange::Kind::Replace, static_cast<int>(i - 1), to[j - 1], from[i - 1] });
            --i;
            --j;
        } else if (i > 0 && at(i, j) == at(i - 1, j) + 1) {
            changes.push_back({ WordChange::Kind::Delete, static_cast<int>(i - 1), from[i - 1], {} });
            --i;
        } else {
            changes.push_back({ WordChange::Kind::Insert, static_cast<int>(j - 1), to[j - 1], {} });
            --j;
        }
    }
    // The walk ran from the end to the start, and callers get text order.
    std::reverse(changes.begin(), changes.end());
    return changes;
}

} // namespace corvane
