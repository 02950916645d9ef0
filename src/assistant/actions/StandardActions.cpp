#include "assistant/actions/StandardActions.h"

#include "assistant/actions/BrainActions.h"
#include "assistant/actions/BrainChangeActions.h"
#include "assistant/actions/SupportActions.h"

namespace corvane::assistant {

QList<AssistantActionPtr> brainAndSupportActions(AssistantActionServicesPtr services)
{
    return {
        std::make_shared<UndoLastFilingAction>(services),
        std::make_shared<DeleteBrainAction>(services),
        std::make_shared<CrossBrainSearchAction>(services),
        std::make_shared<CreateSupportTicketAction>(services),
        std::make_shared<TellSupportIDAction>(services),
        std::make_shared<CreateBrainAction>(services),
        std::make_shared<RemoveFileFromBrainAction>(services),
        std::make_shared<AddURLToBrainAction>(services),
    };
}

} // namespace corvane::assistant
