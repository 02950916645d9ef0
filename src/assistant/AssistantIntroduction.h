#pragma once

#include "assistant/AssistantPromptStore.h"

#include <optional>

namespace corvane {

class KeyValueStore;

namespace chat {
class ChatThreads;
class ViewModel;
} // namespace chat

/// Posts the assistant's introduction when one is pending and the chat is on the quick chat (or
/// no brain): a new thread, selected, holding one assistant reply with a "create a brain" card.
/// The pending flag goes before the thread is made, so a failure never posts it twice. True when
/// it posted.
bool injectAssistantIntroductionIfPending(chat::ChatThreads& threads, chat::ViewModel& session, KeyValueStore& defaults,
    bool supportsIntegrations, const std::optional<assistant::AssistantPromptStore::WelcomeCopy>& stored);

} // namespace corvane
