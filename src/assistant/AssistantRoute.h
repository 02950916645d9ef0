#pragma once

#include "ai/factory/ModelLists.h"
#include "assistant/AssistantChatRoute.h"

#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

namespace corvane {

class SharedProviders;
class StoreStacks;

/// The assistant actions the program offers; the registry keeps those of the running edition.
QList<assistant::AssistantActionPtr> assistantActionList();

/// The chat session's route into the assistant actions, reading brains from the main store and
/// the chat models from the services' adapters. `trace` is the program's one developer trace.
/// `modelLists` gives the chat models the assistant may switch to, as the program's pickers list
/// them (the user's unticked models left out). `actions` join the registry beside
/// `assistantActionList()`.
std::shared_ptr<assistant::AssistantChatRoute> makeAssistantRoute(StoreStacks* stores,
    std::shared_ptr<SharedProviders> providers, std::shared_ptr<assistant::AssistantTraceLog> trace,
    std::function<ModelListSources()> modelLists, QList<assistant::AssistantActionPtr> actions = {});

} // namespace corvane
