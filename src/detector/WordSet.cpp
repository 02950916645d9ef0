/*
 * Builds a set from a null-terminated UTF-16 list, split at blanks, repeats dropped.
 */
#include "detector/WordSet.h"

namespace corvane::gazetteer {

WordSet wordSet(const char16_t* list)
{
    WordSet set;
    for (const QString& w : QString::fromUtf16(list).split(u' ', Qt::SkipEmptyParts)) {
        set.insert(w);
    }
    return set;
}

} // namespace corvane::gazetteer
