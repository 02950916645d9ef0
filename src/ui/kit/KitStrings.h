#pragma once

#include <QString>

class QFont;

namespace corvane::ui {

/// The displayed text of a key of the program's string table ("Localized_Skip_Text" → "Skip");
/// a key the table does not hold is shown as it is.
QString localizedString(QStringView key);

/// At most `lines` lines of `text` wrapped at `width` in `font`, the last one ending in "…" when
/// text remains.
QString firstLines(const QString& text, const QFont& font, int width, int lines);

} // namespace corvane::ui
