#pragma once

#include <QString>

#include <optional>

namespace corvane::BrainInstructions {

/// The brain's own instructions: the stored text trimmed, or none when it is blank or the default.
std::optional<QString> custom(const std::optional<QString>& stored);

} // namespace corvane::BrainInstructions
