#pragma once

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
    /// The open chat's model.
    std::function<ModelPreference()> openChatModel;
    bool tovalo = false;
    std::function<bool(const QUrl&)> openUrl;
    /// The desktop's picker for "pick a file".
    std::shared_ptr<FileChooser> chooser;
    /// Brings up the main window on a brain's settings sheet (by the brain's identifier).
    std::function<void(const QUuid&)> openBrainSettings;
    /// Opens the preferences on the pane of this title.
    std::function<void(const QString&)> openPreferences;
    /// Stores the chat feature's model and switches the open chat to it.
    std::function<void(const QString& provider, const QString& model)> switchChatModel;
    /// Rebuilds whatever lists the snippets.
    std::function<void()> snippetsChanged;
    /// Switches the open chat to a tone ("default" for none).
    std::function<void(const QString& tone)> setOpenChatTone;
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
