#pragma once

#include <QString>

namespace corvane {

/// The number of user-perceived characters (grapheme clusters): "é" written as e + accent is one,
/// and so is an emoji made of several code points.
qsizetype graphemeCount(const QString& text);

} // namespace corvane
