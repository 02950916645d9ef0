#pragma once

#include "chat/ChatSessionHost.h"

#include "assistant/AssistantAction.h"
#include "vocabulary/ModelPreference.h"

#include <QList>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace corvane::support {
class SupportChatAPI;
}

namespace corvane {

class BrainContextService;
class BrainViewModel;
class CrossBrainSearchService;
class ProviderRedactor;
class FileChooser;
class HttpClient;
class IndexingHub;
class StoreStacks;
class UserDefaults;

/// What the brain, search and support actions are built over in the program.
struct AssistantActionsWiring
{
    StoreStacks* stores = nullptr;
    /// The program's brain controller; read at each operation, so it may be made later.
    std::function<BrainViewModel*()> controller;
    std::shared_ptr<IndexingHub> hub;
    std::shared_ptr<BrainContextService> retrieval;
    std::shared_ptr<HttpClient> http;
    std::shared_ptr<UserDefaults> defaults;
    QString brainsDirectory;
    bool tovalo = false;
    /// The open chat's model and the windows outside the chat; outlives the actions.
    chat::ChatSessionHost* host = nullptr;
    /// The desktop's picker for "pick a file".
    std::shared_ptr<FileChooser> chooser;
    /// The one client of the support service; without it a ticket names the support address.
    std::shared_ptr<support::SupportChatAPI> supportAPI;
    /// The search across brains the actions use; made from the fields above when absent.
    std::shared_ptr<CrossBrainSearchService> crossBrainSearch;
    /// The program's redaction, which decides the brains the search across brains may use.
    const ProviderRedactor* redaction = nullptr;
};

/// The search across all brains, over the main store and the program's retrieval; the brain the
/// indexing lock names is the one being rewritten, and the program's redaction decides which brains
/// the chat without a brain may use.
std::shared_ptr<CrossBrainSearchService> makeCrossBrainSearch(StoreStacks* stores, std::shared_ptr<IndexingHub> hub,
    std::shared_ptr<BrainContextService> retrieval, QString brainsDirectory, const ProviderRedactor* redaction);

/// A brain's own instructions as stored now, found by the name a user types; none when the brain
/// is unknown or has none. The open chat reloads them after an instructions action.
std::function<std::optional<QString>(const QString& brainName)> makeBrainInstructionsReader(StoreStacks* stores);

/// The brain, search and support actions, ready for the registry.
QList<assistant::AssistantActionPtr> makeBrainAssistantActions(AssistantActionsWiring wiring);

} // namespace corvane
