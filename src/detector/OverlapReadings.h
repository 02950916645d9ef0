#pragma once

#include "detector/Finding.h"

#include <QList>
#include <QString>

namespace corvane::detector {

/// Which of a name and a date or a record's number found over the same words keeps them: the patterns find dates and
/// records by their shape, the tagger names by their words, and where the two meet the words belong to one of them.
/// Stateless but for its list, read once, so safe from any thread.
class OverlapReadings
{
public:
    /// A name read on over the weekday a date opens with ("Stand-up Dienstag, 19. Mai") would win the merge over the
    /// date by its length and leave the day in clear: the weekday is the date's, and the name ends before it; a name
    /// left shorter than two characters is none.
    static void endNamesBeforeDates(QList<Finding>& found);
    /// The capitals that name a record's issuer before its number's word ("Patient NHS number 943 476 5919", "CHI no.
    /// 1203661234") are the label of the record found after it, never a name, whatever the words before them make of
    /// it.
    static void dropNamesLabellingTheirRecord(const QString& text, QList<Finding>& found);
};

} // namespace corvane::detector
