/*
 * Puts the digit-aware comparison behind one predicate, which the list sort applies to its own
 * by-value copy.
 */
#include "prefs/TitleOrder.h"

#include "foundation/Numbers.h"

#include <algorithm>

namespace corvane {

bool titleLess(const QString& a, const QString& b)
{
    return compareDigitRunsByValue(a, b, Qt::CaseInsensitive) < 0;
}

QStringList sortedTitles(QStringList titles)
{
    std::stable_sort(titles.begin(), titles.end(), titleLess);
    return titles;
}

} // namespace corvane
