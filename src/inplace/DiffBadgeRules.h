#pragma once

#include <QSize>

#include <optional>

namespace corvane::inplace {

/// The seconds a diff badge stays: the whole seconds of the "diffTimeout" setting, held to 0–10;
/// 3 when the setting is missing or not a finite number.
int diffBadgeSeconds(std::optional<double> setting);

/// The diff window's size for an old text of `characters`: wider and taller as the text grows,
/// 250 × 150 below 50 up to 900 × 500 from 500 on. Every count has a tier (50, 100 and 200 open the
/// next one).
QSize diffWindowSize(qsizetype characters);

} // namespace corvane::inplace
