#pragma once

#include "vocabulary/ModelPreference.h"

#include <functional>
#include <memory>

namespace corvane {
class BaseAIProvider;
}

namespace corvane::chat {

class ViewModel;

/// What a model choice of the chat needs besides the session.
struct ChatModelSwitchServices
{
    /// A new adapter for the model; none when the service cannot be set up.
    std::function<std::shared_ptr<BaseAIProvider>(const ModelPreference&)> providerFor;
    /// The program is the Tovalo store edition.
    bool tovaloEdition = false;
    /// The chat's default model: the selected brain's own (found by id), else the chat feature's.
    std::function<ModelPreference()> defaultChatModel;
};

/// Applies a model chosen for the chat: the session talks to a new adapter when the provider or
/// the model differs from the one in use (made with the chat's system message and temperature
/// 0.5, and given the open thread's turns), and the choice becomes the chat's model. A model of
/// the other edition's service is never applied: the chat's default model is applied in its
/// place, the same way; when there is no usable default the chat keeps its adapter and names
/// that adapter's model.
///
/// When no adapter can be made for the choice, the session is left without one, so the next
/// message asks for it again and reports the failure, rather than answering from the previous
/// model while the screen names the new one.
void applyChatModelChoice(ViewModel& session, const ModelPreference& value, const ChatModelSwitchServices& services);

} // namespace corvane::chat
