/*
 * Gives preferences tests a full set of services: stores in a temporary folder, and doubles that
 * write down what they were asked instead of acting. PrefsFixture holds these as members, makes
 * the provider factory in its constructor, and passes the set to a view model through services()
 * and makeVM(). A test drives the view model, then reads the doubles' public lists, or sets their
 * flags beforehand to choose an answer. Member order matters, because later members are built on
 * earlier ones. processUntil() turns the Qt event loop for work that finishes later.
 */
#pragma once

#include "ai/factory/AIProviderFactory.h"
#include "ai/factory/SharedProviders.h"
#include "ai/provider/ProviderEnvironment.h"
#include "ai/provider/ProviderRedactor.h"
#include "brain/indexing/FilePathHub.h"
#include "foundation/BoolReadRules.h"
#include "foundation/SyncedKeyValueStore.h"
#include "foundation/UserDefaults.h"
#include "platform/AlertService.h"
#include "platform/Clock.h"
#include "platform/InMemorySecretStore.h"
#include "platform/LocalNotifications.h"
#include "prefs/NewPreferencesVM.h"
#include "redaction/BrainDirectory.h"
#include "redaction/RedactionSettings.h"
#include "store/ObjectStore.h"
#include "store/StoreSchemas.h"
#include "store/StoreStacks.h"
#include "store/VisibleModelStore.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace corvane::test {

/// Records what the preferences asked of the running program.
class RecordingPreferencesShell : public PreferencesShell
{
public:
    struct ErrorWindow
    {
        QString title;
        QString message;
        QString metaData;
    };
    void openErrorWindow(const QString& title, const QString& message, const QString& metaData) override
    {
        errorWindows.push_back({ title, message, metaData });
    }
    void openOnboardingSeries(int index) override { onboarding.push_back(index); }
    void openChat(const QString& brainName, const QString& model) override { chats.push_back({ brainName, model }); }
    void updateLaunchAtLogin() override { calls << QStringLiteral("loginItem"); }
    void rebuildStatusMenu() override { calls << QStringLiteral("statusMenu"); }
    void setSelectionTracking(bool on) override { calls << (on ? QStringLiteral("track") : QStringLiteral("untrack")); }
    void rebuildTones() override { calls << QStringLiteral("tones"); }
    void rebuildSnippets() override { calls << QStringLiteral("snippets"); }
    void saveUserProfile() override { calls << QStringLiteral("profile"); }
    void notificationsSwitchedOn() override { calls << QStringLiteral("notifications"); }
    bool canReadBrowserAddresses() const override { return browserAddressesReadable; }
    bool hasStatusArea() const override { return statusArea; }
    void saveOpenAIKey(const QString& key) override { openAIKeys << key; }
    QStringList activeApps() const override { return apps; }
    void refreshBrainShare(const BrainItemNew& brain) override { shared.push_back(brain.objectId); }
    void quit() override { calls << QStringLiteral("quit"); }

    // Answers given to the preferences. Both start as yes, so a test of the missing case sets them
    // to false before the code under test asks.
    bool browserAddressesReadable = true;
    bool statusArea = true;
    std::vector<ErrorWindow> errorWindows;
    std::vector<int> onboarding;
    std::vector<std::pair<QString, QString>> chats;
    // Calls without arguments share this list, so their order can be compared;
    // setSelectionTracking() joins them by writing "track" or "untrack". Calls kept in the typed
    // lists leave no line here, so the order between openChat() and quit(), for example, is not
    // recorded.
    QStringList calls;
    QStringList openAIKeys;
    QStringList apps;
    std::vector<QUuid> shared;
};

class RecordingUrlOpener : public UrlOpener
{
public:
    bool open(const QUrl& url) override
    {
        opened.push_back(url);
        return true;
    }
    std::vector<QUrl> opened;
};

class RecordingToneShortcuts : public ToneShortcuts
{
public:
    std::optional<QKeyCombination> recorded(const QString& name) const override
    {
        auto found = combinations.find(name);
        return found == combinations.end() ? std::nullopt : std::optional<QKeyCombination>(found->second);
    }
    // An empty combination clears the entry, so recorded() then answers nullopt, just as for a
    // name that never had one. The call is logged in both cases.
    void record(const QString& name, std::optional<QKeyCombination> combination) override
    {
        calls << QStringLiteral("record ") + name;
        if (combination) {
            combinations[name] = *combination;
        } else {
            combinations.erase(name);
        }
    }
    bool active() const override { return isActive; }
    std::map<QString, QKeyCombination> combinations;
    bool isActive = true;
    // reset() and rename() leave a line in calls and do not touch combinations: after rename("a",
    // "b") a shortcut stored under "a" is still found there.
    void reset(const QString& name) override { calls << QStringLiteral("reset ") + name; }
    void rename(const QString& from, const QString& to) override
    {
        calls << QStringLiteral("rename ") + from + u'>' + to;
    }
    QStringList calls;
};

/// One hold at a time, as the indexing pipeline's lock grants it.
class SingleHoldExclusion : public IndexingExclusion
{
public:
    // The caller's pointer is the hold. While a copy of it lives, m_held can be locked and a
    // second hold() gets the Busy error; when the last copy goes, the weak pointer expires and the
    // next call succeeds.
    Result<std::shared_ptr<void>> hold() override
    {
        if (std::shared_ptr<int> held = m_held.lock()) {
            return AppError(QStringLiteral("indexing"), 1, QStringLiteral("Busy"));
        }
        auto held = std::make_shared<int>(0);
        m_held = held;
        return std::shared_ptr<void>(held);
    }

private:
    // A shared pointer here would keep the hold alive after the caller dropped it, and later calls
    // would stay Busy.
    std::weak_ptr<int> m_held;
};

class NoRedactor : public ProviderRedactor
{
public:
    RedactionPolicy effectivePolicy(const std::optional<QString>&) const override
    {
        return { false, QStringLiteral("off") };
    }
    // The text comes back unchanged along with the caller's context id, so deAnonymize() has
    // nothing to restore.
    RedactionOutcome redact(const QString& text, const QString&, const QString& contextId) override
    {
        return RedactionOutcome { text, 0, {}, contextId };
    }
    QString deAnonymize(const QString& response, const QString&) const override { return response; }
};

/// Runs the event loop until `done` holds; false when it did not within the limit.
template<typename Predicate> bool processUntil(Predicate done, int limitMs = 10000)
{
    QDeadlineTimer deadline(limitMs);
    while (!done()) {
        // The limit is tested after the predicate, so a condition met in the last round still
        // counts, and one that already holds returns true even with a limit of 0.
        if (deadline.hasExpired()) {
            return false;
        }
        // Returns as soon as nothing is pending, so the loop polls and the predicate may run many
        // times; keep it cheap and free of side effects.
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
}

/// Every service of the preferences over temporary stores and recording doubles.
class PrefsFixture : public ::testing::Test
{
protected:
    PrefsFixture()
        : synced(dir.filePath(QStringLiteral("synced.json")))
        , redaction(*defaults, synced, std::make_shared<BrainDirectorySnapshot>())
        , store(mainStoreDefinition(), mainStoreProfile(), dir.filePath(QStringLiteral("store")), StoreServices())
        , paths(FilePathHub::Locations { dir.filePath(QStringLiteral("app")),
              [this]() -> std::optional<QString> {
                  // The flag is read when the hub asks, not when it is built, so a test can switch
                  // cloudAvailable off midway.
                  return cloudAvailable ? std::optional<QString>(cloudFolder()) : std::nullopt;
              },
              [this] {
                  return plainBoolValue(*defaults, QStringLiteral("brainStorage"));
              } })
    {
        // The body runs after all members exist, so the factory can take the addresses of secrets
        // and synced.
        auto environment = std::make_shared<ProviderEnvironment>(redactor);
        factory = std::make_shared<AIProviderFactory>(
            ProviderFactoryServices { environment, ProviderConnectionStores { &secrets, &synced }, {} });
        providers = std::make_unique<SharedProviders>(factory, false);
    }

    // providers is dereferenced here, so a derived fixture that swaps the factory has to rebuild
    // providers as well, and do both before makeVM().
    PreferencesServices services()
    {
        return PreferencesServices { *defaults, synced, factory, *providers, redaction, alerts, notifications, shell,
            urls, shortcuts, store, paths, progress, exclusion, clock, visibleModels, tovaloEdition };
    }

    std::unique_ptr<NewPreferencesVM> makeVM() { return std::make_unique<NewPreferencesVM>(services()); }

    QString cloudFolder() const { return dir.filePath(QStringLiteral("cloud/brains")); }
    QString localFolder() const { return paths.getLocalDocsURLString(); }

    // Declared first, so the folder is there before the stores open in it and is removed after
    // they are gone.
    QTemporaryDir dir;
    std::unique_ptr<UserDefaults> defaults = UserDefaults::createTemporary();
    SyncedKeyValueStore synced;
    RedactionSettings redaction;
    ObjectStore store;
    /// The prompt store the visible models live in.
    StoreStacks stacks { StoreStacks::Options { .folder = dir.filePath(QStringLiteral("stacks")) } };
    VisibleModelStore visibleModels { stacks };
    bool cloudAvailable = true;
    FilePathHub paths;
    std::shared_ptr<NoRedactor> redactor = std::make_shared<NoRedactor>();
    InMemorySecretStore secrets;
    std::shared_ptr<AIProviderFactory> factory;
    std::unique_ptr<SharedProviders> providers;
    ScriptedAlertService alerts;
    RecordingNotifications notifications;
    RecordingPreferencesShell shell;
    RecordingUrlOpener urls;
    RecordingToneShortcuts shortcuts;
    IndexingProgressSource progress;
    SingleHoldExclusion exclusion;
    ManualClock clock;
    bool tovaloEdition = false;
};

} // namespace corvane::test
