#pragma once

#include "vocabulary/ModelPreference.h"

#include <QCoro/QCoroTask>

#include <memory>

namespace corvane {
class BaseAIProvider;
}

namespace corvane::chat {

/// Where a chat session's models come from: the provider made for a model, the chat feature's
/// default, and the program's model choice that the session's own choice goes through.
class ChatModelSource
{
public:
    virtual ~ChatModelSource() = default;
    /// The session's provider for a model, when the session has none yet (made at the first send);
    /// none when it cannot be made, and the next message asks again.
    virtual std::shared_ptr<BaseAIProvider> providerFor(const ModelPreference& model) = 0;
    /// Ends once the services still being set up at launch have made the model's provider, or have
    /// found it has none to make.
    virtual QCoro::Task<void> providerArrival(ModelPreference model) = 0;
    /// Moves the chat to a model (the chat's model choice): a new adapter when it differs from the
    /// one in use, and the choice becomes the chat's model.
    virtual void applyModel(const ModelPreference& model) = 0;
    /// The chat feature's default model.
    virtual ModelPreference defaultChatModel() const = 0;
    /// The user is sending a message: an on-device model the last message was refused loading is
    /// asked for again, once, by this one.
    virtual void messageSending() = 0;
};

} // namespace corvane::chat
