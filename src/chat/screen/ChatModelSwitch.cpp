#include "chat/screen/ChatModelSwitch.h"

#include "ai/provider/BaseAIProvider.h"
#include "chat/ViewModel.h"
#include "foundation/DebugLog.h"

namespace corvane::chat {

namespace model_switch_detail {
const QString tovaloProvider = QStringLiteral("Tovalo");
const QString corvaneProvider = QStringLiteral("Corvane");
const double newAdapterTemperature = 0.5;

bool belongsToOtherEdition(const ModelPreference& value, bool tovaloEdition)
{
    return tovaloEdition ? value.provider == corvaneProvider : value.provider == tovaloProvider;
}
} // namespace model_switch_detail

void applyChatModelChoice(ViewModel& session, const ModelPreference& value, const ChatModelSwitchServices& services)
{
    using namespace model_switch_detail;
    ChatSessionState& state = session.session();
    if (belongsToOtherEdition(value, services.tovaloEdition)) {
        session.sendWillChange();
        state.currentModel = services.defaultChatModel ? services.defaultChatModel() : ModelPreference();
        return;
    }
    const ModelPreference current = session.api() ? session.api()->getModelPreference() : ModelPreference();
    const bool needsNewAPI = current.provider != value.provider || current.model != value.model;
    print(QStringLiteral("🔍 onTapModelSettings - current: %1/%2, new: %3/%4, needsNewAPI: %5")
              .arg(current.provider, current.model, value.provider, value.model,
                  needsNewAPI ? QStringLiteral("true") : QStringLiteral("false")));
    if (needsNewAPI) {
        print(QStringLiteral("🔍 Creating new API provider for model: %1/%2").arg(value.provider, value.model));
        std::shared_ptr<BaseAIProvider> adapter = services.providerFor ? services.providerFor(value) : nullptr;
        if (adapter) {
            adapter->updateSystemMsg(state.currentSystemMessage);
            adapter->setTemperature(newAdapterTemperature);
        } else {
            print(QStringLiteral("No adapter for the chosen model; the next message asks again"), value.provider);
        }
        session.updateChatViewModel(std::move(adapter));
    }
    session.sendWillChange();
    state.currentModel = value;
    print(QStringLiteral("Selected Model: %1/%2").arg(value.provider, value.model));
}

} // namespace corvane::chat
