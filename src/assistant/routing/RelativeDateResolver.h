#pragma once

#include <QDateTime>
#include <QTimeZone>

#include <optional>
#include <utility>

namespace corvane::assistant {

/// Turns the date phrase of a file search ("today", "last week", "March 5th, 2024", "3/5") into a
/// closed range of instants; weeks start on Monday. Pure; any thread.
namespace RelativeDateResolver {
using Range = std::pair<QDateTime, QDateTime>;
/// The range, both ends inclusive (the end is the last whole second of the period), or none for a
/// phrase it cannot read. `zone` is the calendar's time zone.
std::optional<Range> resolve(
    const QString& phrase, const QDateTime& now, const QTimeZone& zone = QTimeZone::systemTimeZone());
} // namespace RelativeDateResolver

} // namespace corvane::assistant
