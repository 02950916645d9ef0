#pragma once

#include "foundation/Result.h"

#include <QKeyCombination>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <memory>
#include <optional>

namespace corvane {

class AIProviderFactory;
class AlertService;
class Clock;
class FilePathHub;
class KeyValueStore;
class LocalNotifications;
class ObjectStore;
class RedactionSettings;
class SharedProviders;
class SyncedKeyValueStore;
class VisibleModelStore;
struct ModelListSources;
struct BrainItemNew;

/// What the running program does for the preferences: its windows, menus and trackers. One
/// implementation over the application shell; tests use a recording double.
class PreferencesShell
{
public:
    virtual ~PreferencesShell();
    /// The error window (an open one is brought forward and keeps its content).
    virtual void openErrorWindow(const QString& title, const QString& message, const QString& metaData) = 0;
    /// The onboarding videos at series `index`; -1 when none was named.
    virtual void openOnboardingSeries(int index) = 0;
    /// The main window on the dashboard, with the brain and chat model given.
    virtual void openChat(const QString& brainName, const QString& model) = 0;
    /// Makes the login item follow "lanuchAtLogin".
    virtual void updateLaunchAtLogin() = 0;
    /// Rebuilds the status menu from the settings ("Modern" changed).
    virtual void rebuildStatusMenu() = 0;
    /// Starts or stops following selections in other applications (the floating button).
    virtual void setSelectionTracking(bool on) = 0;
    /// Rebuilds the tone actions of the menus and of the command palette from the store.
    virtual void rebuildTones() = 0;
    /// Rebuilds the snippet menu, its shortcuts and the palette's snippets from the store.
    virtual void rebuildSnippets() = 0;
    /// Refreshes the analytics profile (chosen engine and provider among it).
    virtual void saveUserProfile() = 0;
    /// The user turned notifications on: the program asks whether the desktop shows them.
    virtual void notificationsSwitchedOn() = 0;
    /// Whether the browser's address can be read on this desktop ("Browser URL Reading").
    virtual bool canReadBrowserAddresses() const = 0;
    /// Whether the desktop shows the program's status item (and so its status menu).
    virtual bool hasStatusArea() const = 0;
    /// Keeps `key` as the OpenAI key of the classic entry points (in the secret store only) and
    /// makes it the key in use.
    virtual void saveOpenAIKey(const QString& key) = 0;
    /// The applications offered in the per-application shortcut list.
    virtual QStringList activeApps() const = 0;
    /// The brain's files changed while it is shared with others: its share is updated.
    virtual void refreshBrainShare(const BrainItemNew& brain) = 0;
    /// Ends the program (after the user asked for a restart).
    virtual void quit() = 0;
};

/// Opens addresses in the user's browser or mail program.
class UrlOpener
{
public:
    virtual ~UrlOpener();
    virtual bool open(const QUrl& url) = 0;
};

/// The system-wide shortcuts recorded per tone and per snippet, by name.
class ToneShortcuts
{
public:
    virtual ~ToneShortcuts();
    /// The combination recorded under `name`; none when there is none.
    virtual std::optional<QKeyCombination> recorded(const QString& name) const = 0;
    /// Records (or, with none, clears) the combination under `name`.
    virtual void record(const QString& name, std::optional<QKeyCombination> combination) = 0;
    /// Whether this desktop lets recorded shortcuts work (not on Wayland).
    virtual bool active() const = 0;
    /// Forgets the shortcut recorded under `name` (nothing when none is).
    virtual void reset(const QString& name) = 0;
    /// Moves what is recorded under `from` to `to`; `to`'s own recording is replaced.
    virtual void rename(const QString& from, const QString& to) = 0;
};

/// How far the indexing pipeline has got with a brain. Lives on the GUI thread.
class IndexingProgressSource : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;
    ~IndexingProgressSource() override;

Q_SIGNALS:
    /// The share of the brain's run done so far, 0 to 1.
    void progressed(const QString& brainId, double fraction);
    /// The brain's run ended, completed or failed.
    void finished(const QString& brainId, bool completed);
};

/// Keeps indexing away while brain folders move: a hold is granted only while no brain is being
/// indexed, and no run starts until it is released.
class IndexingExclusion
{
public:
    virtual ~IndexingExclusion();
    /// A hold (released when the last copy is dropped), or an error saying why not.
    virtual Result<std::shared_ptr<void>> hold() = 0;
};

/// Everything `NewPreferencesVM` works with. All are required and must outlive the objects made
/// over them; the composition builds each once.
struct PreferencesServices
{
    KeyValueStore& defaults;
    SyncedKeyValueStore& synced;
    std::shared_ptr<AIProviderFactory> factory;
    /// The model lists the pickers offer.
    const SharedProviders& providers;
    RedactionSettings& redaction;
    AlertService& alerts;
    LocalNotifications& notifications;
    PreferencesShell& shell;
    UrlOpener& urls;
    ToneShortcuts& shortcuts;
    /// The main store: tones and brains.
    ObjectStore& store;
    FilePathHub& paths;
    IndexingProgressSource& progress;
    IndexingExclusion& indexing;
    const Clock& clock;
    /// The models the user left unticked per provider.
    VisibleModelStore& visibleModels;
    bool tovaloEdition = false;
};

/// The sources of every model list the preferences offer, with the models the user left unticked.
ModelListSources visibleModelSources(const PreferencesServices& services);

} // namespace corvane
