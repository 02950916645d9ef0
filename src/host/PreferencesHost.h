#pragma once

#include "host/HostServices.h"

#include <QString>

#include <memory>

namespace corvane {

class AIProviderFactory;
class Accessibility;
class AppState;
class BrainViewModel;
class DynamicMenus;
class FilePathHub;
class HttpClient;
class IndexingHub;
class OfflineRuntime;
class RedactionSettings;
class SharedProviders;
class SpeechModelCatalogue;
class StoreStacks;
class VisibleModelStore;

/// What the preferences window asks of the composition: what its panes show, and the commands its
/// settings ask of the program.
class PreferencesHost : public virtual HostServices
{
public:
    virtual ~PreferencesHost() = default;

    /// The program's object stores, the main and chat stores open once the host is made.
    virtual std::shared_ptr<StoreStacks> storeStacks() const = 0;

    /// The program's one HTTP client; null in a program composed without one.
    virtual std::shared_ptr<HttpClient> http() const = 0;

    /// Reads other applications' fields; null on a desktop without it.
    virtual std::shared_ptr<Accessibility> accessibility() const = 0;

    /// The interface state shared with the windows, and the values one action leaves for the next.
    virtual AppState& state() = 0;

    /// The tone, snippet, preset and brain lists the menus show; null until the main store opened.
    virtual DynamicMenus* dynamicMenus() const = 0;

    /// The brain controller over the main and chat stores; null until the main store opened.
    virtual BrainViewModel* brains() const = 0;

    /// Where brains and the program's own files live.
    virtual std::shared_ptr<FilePathHub> brainPaths() const = 0;

    virtual std::shared_ptr<SpeechModelCatalogue> speechModels() const = 0;

    /// The redaction switch and its lists, as the user set them.
    virtual std::shared_ptr<RedactionSettings> redactionSettings() const = 0;

    /// Makes a provider for a model choice.
    virtual std::shared_ptr<AIProviderFactory> providerFactory() const = 0;

    /// The providers the features share, kept in step with the keys.
    virtual std::shared_ptr<SharedProviders> sharedProviders() const = 0;

    /// Where indexing runs queue and which files they leave out.
    virtual std::shared_ptr<IndexingHub> indexingHub() const = 0;

    /// The on-device runtime and this device's description; null where it is not built in.
    virtual std::shared_ptr<OfflineRuntime> offline() const = 0;

    /// The models the user left unticked per provider.
    virtual VisibleModelStore& visibleModels() = 0;

    /// Stores `key` as the OpenAI key and rebuilds what uses it.
    virtual void changeOpenAIKey(const QString& key) = 0;

    /// Registers or removes the login item as the setting now says.
    virtual void updateLaunchAtLogin() = 0;

    /// Rebuilds the snippet menus and shortcuts from the stored snippets.
    virtual void refreshSnippets() = 0;

    /// Keeps the user's profile as the preferences left it.
    virtual void saveUserProfile() = 0;

    /// The notifications were switched on: the desktop is asked whether they may show.
    virtual void askNotificationPermission() = 0;

protected:
    PreferencesHost() = default;
    PreferencesHost(const PreferencesHost&) = default;
    PreferencesHost& operator=(const PreferencesHost&) = default;
};

} // namespace corvane
