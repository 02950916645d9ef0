#pragma once

#include "vocabulary/ModelPreference.h"

#include <optional>

namespace corvane::chat {

class ConversationProvider;

/// What the chat threads ask of the session they serve: the provider a thread's turns are replayed
/// into, the model a thread brings along and the model a new chat starts with.
///
/// Contract: called on the GUI thread only; the host outlives the threads made with it, which hold
/// it by plain pointer. No call waits for the user or the network.
class ChatThreadsHost
{
public:
    virtual ~ChatThreadsHost() = default;
    /// The session's current provider; null when it has none (nothing is replayed then). The
    /// session keeps ownership.
    virtual ConversationProvider* conversation() const = 0;
    /// The open chat answers with `preference` from its next message, its thread replayed into it:
    /// may replace the provider `conversation` gives.
    virtual void applyModel(const ModelPreference& preference) = 0;
    /// The chat feature's default model (a new chat starts with it); none keeps the session's model.
    virtual std::optional<ModelPreference> defaultChatModel() = 0;
};

} // namespace corvane::chat
