#pragma once

#include "assistant/AssistantAction.h"
#include "assistant/actions/AssistantActionServices.h"

#include <QList>

namespace corvane::assistant {

/// The brain, search and support actions over `services`, for the registry.
QList<AssistantActionPtr> brainAndSupportActions(AssistantActionServicesPtr services);

} // namespace corvane::assistant
