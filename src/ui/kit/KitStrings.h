#pragma once

#include <QString>

namespace corvane::ui {

/// The displayed text of a key of the program's string table ("Localized_Skip_Text" → "Skip");
/// a key the table does not hold is shown as it is.
QString localizedString(QStringView key);

} // namespace corvane::ui
