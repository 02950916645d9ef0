#pragma once

#include <QString>

#include <functional>

namespace corvane {

/// Counts the tokens a text costs in a model's context.
using TokenEstimator = std::function<qint64(const QString&)>;

/// Characters divided by a characters-per-token ratio, rounded up; 0 for an empty text. The ratio
/// follows the dominant script of the first 500 characters: 1.5 for Chinese, Japanese and Korean,
/// 2 for Arabic, Hebrew, Thai and Devanagari, 4 for Latin script, 3 for any other.
qint64 scriptTokenEstimate(const QString& text);

} // namespace corvane
