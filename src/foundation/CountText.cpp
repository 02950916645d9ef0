/*
 * Words a count with its noun; only exactly 1 takes the singular, so -1 with "file" gives "-1
 * files".
 */
#include "foundation/CountText.h"

namespace corvane {

QString countNoun(qint64 count, const QString& singular, const QString& plural)
{
    if (count == 1) {
        return singular;
    }
    return plural.isEmpty() ? singular + u's' : plural;
}

QString countText(qint64 count, const QString& singular, const QString& plural)
{
    return QString::number(count) + u' ' + countNoun(count, singular, plural);
}

} // namespace corvane
