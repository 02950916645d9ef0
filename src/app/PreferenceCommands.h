#pragma once

#include "foundation/Required.h"
#include "foundation/UsageLog.h"

#include <QObject>
#include <QString>
#include <QTimer>

namespace corvane {

class AlertService;
class Analytics;
class BrainWiring;
class LocalNotifications;
class LoginItem;
class StoreStacks;
class SyncedKeyValueStore;
class UpdateChecks;
class UserDefaults;
class WritingCommands;

/// The services the commands act on.
struct PreferenceServices
{
    Required<UserDefaults> defaults;
    Required<SyncedKeyValueStore> synced;
    Required<StoreStacks> stores;
    Required<AlertService> alerts;
    Required<Analytics> analytics;
    Required<LoginItem> loginItem;
    Required<LocalNotifications> notifications;
};

/// What the settings windows and the maintenance menu ask of the program: notifications, the
/// launch-at-login item, the snippets, the key checks, the data maintenance, the auto-sync schedule
/// and the analytics profile.
class PreferenceCommands : public QObject
{
    Q_OBJECT
public:
    /// `brains` holds the snippets, the brain controller and the brain notices, `writing` the
    /// menus the snippets show in, `updates` the key checks.
    PreferenceCommands(
        PreferenceServices services, BrainWiring& brains, WritingCommands& writing, UpdateChecks& updates);

    /// Posts a notification at once (a later one replaces it).
    void showCustomNotification(const QString& title, const QString& body);
    /// The launch-at-login preference changed (or the launch applies it).
    void updateLanuchAtLogin();
    /// The stored snippets changed: the snippet cache is dropped and the menus and shortcuts rebuilt.
    void refreshSnippets();
    /// The user changed the OpenAI key: checked at once against the service.
    void changeOpenAIKey(const QString& key);
    /// Maintenance commands: each asks first and reports what it did.
    void clearICloudKeyValueStore();
    void deleteAllData();
    /// The failed AI action kept for the support e-mail, taken once.
    QString getLastFailedActionAndModel();
    /// Brain auto-sync every four hours unless the global switch is off.
    void scheduleAutoSync();
    bool isAutoSyncScheduled() const;
    /// Tells the analytics service the user's profile, when the user allows analytics.
    void saveUserProfile();
    /// Names the installation to the analytics by its anonymous id, once per run while the user
    /// allows analytics.
    void identifyInstallation(const UsageProperties& userProperties = {});
    /// The Preferences switch turned notifications on: asks the desktop when it was not asked yet.
    void askNotificationPermissionFromPreferences();

Q_SIGNALS:
    /// The auto-sync schedule is due: the brains' folder sync runs.
    void autoSyncDue();

private:
    PreferenceServices m_services;
    BrainWiring& m_brains;
    WritingCommands& m_writing;
    UpdateChecks& m_updates;
    bool m_identified = false;
    QTimer* m_autoSync = nullptr;
};

} // namespace corvane
