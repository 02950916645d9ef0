/*
 * Applies a chosen model to the chat session: a choice of the other edition is replaced first,
 * then the adapter is renewed if provider or model differs, and last the model's name is recorded.
 * The model in use is read from the session's adapter where there is one, not from
 * state.currentModel, since the two can disagree. A new adapter is set up before it is handed
 * over, and the open thread is replayed only once the session holds it.
 */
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

void applyChatModelChoice(ViewModel& session, const ModelPreference& choice, const ChatModelSwitchServices& services)
{
    using namespace model_switch_detail;
    ChatSessionState& state = session.session();
    ModelPreference value = choice;
    if (belongsToOtherEdition(value, services.tovaloEdition)) {
        // The default goes the normal way, so the chat names the model that answers.
        value = services.defaultChatModel ? services.defaultChatModel() : ModelPreference();
        // The default is tested as the choice was: with no provider, or one of the other edition
        // again, the adapter is left untouched.
        if (value.provider.isEmpty() || belongsToOtherEdition(value, services.tovaloEdition)) {
            const ModelPreference used = session.api() ? session.api()->getModelPreference() : state.currentModel;
            if (state.currentModel != used) {
                session.sendWillChange();
                state.currentModel = used;
            }
            return;
        }
    }
    // Without an adapter the comparison is with a default-constructed preference, so a model whose
    // adapter could not be made is tried again when it is chosen again.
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
        // Noted here because the pointer is given away on the next line and cannot be tested
        // afterwards.
        const bool made = adapter != nullptr;
        session.updateChatViewModel(std::move(adapter));
        if (made) {
            session.replayOpenThread();
        }
    }
    // Announced before the write, and reached also when the adapter was kept or none could be
    // made.
    session.sendWillChange();
    state.currentModel = value;
    print(QStringLiteral("Selected Model: %1/%2").arg(value.provider, value.model));
}

} // namespace corvane::chat
