#pragma once

#include "foundation/Regex.h"
#include "redaction/PIIEntityType.h"

#include <QList>
#include <QString>

// The passes the detector runs over what the names, patterns and labels found, in the order it runs them: each reads
// the text again where what was found, taken together, says more than each finding alone.
namespace corvane::detail {

/// Patterns are fixed texts of the detector's passes, so one that does not compile is a programming error.
Regex compilePiiPattern(const char16_t* pattern, bool caseInsensitive);

// The detector's readings of firms and addresses, in the order they build on each other, over what the names,
// patterns and labels found, and then which of a name and a date or a record it meets keeps the words.
void readWhatWasFound(const QString& text, QList<DetectedPIIEntity>& found);

} // namespace corvane::detail
