#pragma once

#include <QString>

#include <optional>

namespace corvane {

/// Strict number parsing for text that must be exactly one number: ASCII digits with an optional
/// leading "-" or "+", nothing around it (no blanks, no trailing text), no thousands separators,
/// no locale. Values that do not fit the type are refused rather than clamped.
std::optional<int> parseInt(const QString& text);
std::optional<qint64> parseInt64(const QString& text);

/// Decimal notation with optional fraction and exponent ("1", "-0.5", ".5", "2.", "1e-3").
/// "nan", "inf", hexadecimal forms and overflow to infinity are refused; a value too small to
/// represent becomes zero (or the nearest subnormal), as a decimal reading would round it.
std::optional<double> parseDouble(const QString& text);

/// Orders texts with runs of digits compared by value ("v2" before "v10", any length, leading
/// zeros ignored) and other characters by their code, or case-folded; no locale, so the order is
/// the same on every machine. Returns -1, 0 or 1; texts alike by value ("07", "7") give 0.
int compareDigitRunsByValue(QStringView a, QStringView b, Qt::CaseSensitivity sensitivity);

} // namespace corvane
