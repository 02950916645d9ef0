#include "assistant/actions/StandardActions.h"

#include "assistant/actions/BrainActions.h"
#include "assistant/actions/BrainChangeActions.h"
#include "assistant/actions/BrainManageActions.h"
#include "assistant/actions/PreferenceActions.h"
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
        std::make_shared<AddFilesToBrainAction>(services),
        std::make_shared<AutoFileContentAction>(services),
        std::make_shared<ListBrainsAction>(services),
        std::make_shared<GetBrainStatusAction>(services),
        std::make_shared<ReindexBrainAction>(services),
        std::make_shared<ConnectSourceAction>(services),
        std::make_shared<OpenBrainSettingsAction>(services),
        std::make_shared<SetBrainAutoSyncAction>(services),
        std::make_shared<SetBrainInstructionsAction>(services),
        std::make_shared<FindFilesAction>(services),
        std::make_shared<SwitchThemeAction>(services),
        std::make_shared<SwitchChatModelAction>(services),
        std::make_shared<SetChatToneAction>(services),
        std::make_shared<OpenPreferencesAction>(services),
        std::make_shared<CreateSnippetAction>(services),
    };
}

} // namespace corvane::assistant
