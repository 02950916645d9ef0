#pragma once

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
/// `unselectedModels` reads the models the user unticked, which the catalogue leaves out.
/// `actions` join the registry beside `assistantActionList()`.
std::shared_ptr<assistant::AssistantChatRoute> makeAssistantRoute(StoreStacks* stores,
    std::shared_ptr<SharedProviders> providers, std::shared_ptr<assistant::AssistantTraceLog> trace,
    std::function<std::optional<QStringList>(const QString&)> unselectedModels,
    QList<assistant::AssistantActionPtr> actions = {});

} // namespace corvane
