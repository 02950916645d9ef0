#pragma once

#include <QString>

namespace corvane {

/// A count with its noun, which agrees with it: "1 file", "0 files", "2 files". `plural` is the
/// singular with "s" when empty. Every count the program shows is worded through here, so no view
/// says "1 files" or "0 file".
QString countText(qint64 count, const QString& singular, const QString& plural = {});
/// The noun alone, for a text that shows the count its own way ("1.2K files") or elsewhere in
/// the sentence.
QString countNoun(qint64 count, const QString& singular, const QString& plural = {});

} // namespace corvane
