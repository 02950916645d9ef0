/*
 * Separates a brain's own instructions from the generic system message, comparing both trimmed so
 * that outer white space does not make the default look custom.
 */
#include "assistant/queries/BrainInstructions.h"

#include "brain/BrainItemHub.h"

namespace corvane::BrainInstructions {

std::optional<QString> custom(const std::optional<QString>& stored)
{
    if (!stored) {
        return std::nullopt;
    }
    const QString trimmed = stored->trimmed();
    if (trimmed.isEmpty() || trimmed == BrainItemHub::genericSystemMessage().trimmed()) {
        return std::nullopt;
    }
    return trimmed;
}

} // namespace corvane::BrainInstructions
