/*
 * Turns typed text into numbers and back for the builder's fields, keeping the last readable
 * number while the text does not read.
 */
#include "workflow/builder/BuilderNumbers.h"

#include "foundation/Numbers.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace corvane {

std::optional<qint64> readCountText(const QString& text)
{
    const std::optional<qint64> value = parseInt64(text);
    // The tools take a leading part of this length; a negative one has no meaning there.
    if (!value || *value < 0) {
        return std::nullopt;
    }
    return value;
}

std::optional<float> readDecimalText(const QString& text)
{
    const std::optional<double> value = parseDouble(text);
    if (!value) {
        return std::nullopt;
    }
    // Checked before the cast, because converting a double beyond float's range is undefined.
    if (std::fabs(*value) > double(std::numeric_limits<float>::max())) {
        return std::nullopt;
    }
    return float(*value);
}

QString decimalText(float value)
{
    char buffer[64];
    const auto written = std::to_chars(buffer, buffer + sizeof buffer, value);
    // to_chars writes no terminating zero, so the length comes from its end pointer.
    return QString::fromLatin1(buffer, written.ptr - buffer);
}

// Deleting "12" key by key leaves the text empty and the value 1, from the last text that read.
void CountMirror::edit(const QString& typed)
{
    text = typed;
    if (const auto read = readCountText(typed)) {
        value = *read;
    }
}

void DecimalMirror::edit(const QString& typed)
{
    text = typed;
    if (const auto read = readDecimalText(typed)) {
        value = *read;
    }
}

} // namespace corvane
