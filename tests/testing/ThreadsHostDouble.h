#pragma once

#include "chat/ChatThreadsHost.h"

#include <functional>
#include <optional>

namespace corvane::test {

/// The session side of chat threads under test: the provider is read when asked, so a fixture may
/// make its session after its threads; a model choice is only recorded.
class ThreadsHostDouble final : public chat::ChatThreadsHost
{
public:
    std::function<chat::ConversationProvider*()> current;
    std::function<void(const ModelPreference&)> applied;
    std::optional<ModelPreference> defaultModel;

    chat::ConversationProvider* conversation() const override { return current ? current() : nullptr; }
    void applyModel(const ModelPreference& preference) override
    {
        if (applied) {
            applied(preference);
        }
    }
    std::optional<ModelPreference> defaultChatModel() override { return defaultModel; }
};

} // namespace corvane::test
