/*
 * Carries out what the settings and menus ask for, mostly by passing the request to the part that
 * owns the work. Longer jobs are detached, so their callers return without waiting for the
 * outcome. Two pieces of state live here: the repeating timer that announces when an automatic
 * sync is due, and the flag that lets the installation be identified only once.
 */
#include "app/PreferenceCommands.h"
#include "app/BrainWiring.h"
#include "app/WritingCommands.h"

#include "ai/factory/FeatureModelStorage.h"
#include "brain/BrainViewModel.h"
#include "engagement/EngagementNotifications.h"
#include "foundation/DebugLog.h"
#include "foundation/SyncedKeyValueStore.h"
#include "foundation/Tasks.h"
#include "foundation/UserDefaults.h"
#include "platform/AlertService.h"
#include "platform/Analytics.h"
#include "platform/LocalNotifications.h"
#include "platform/LoginItem.h"
#include "process/DelegateServices.h"
#include "process/DynamicMenus.h"
#include "process/InstallationIds.h"
#include "process/LaunchAtLogin.h"
#include "process/LaunchJobs.h"
#include "process/Notifications.h"
#include "process/UpdateChecks.h"
#include "store/DataMaintenance.h"
#include "store/SnippetsManager.h"
#include "store/StoreStacks.h"
#include "text/Edition.h"

#include <QCoreApplication>
#include <QPointer>
#include <QTimer>

namespace corvane {

PreferenceCommands::PreferenceCommands(
    PreferenceServices services, BrainWiring& brains, WritingCommands& writing, UpdateChecks& updates)
    : m_services(std::move(services))
    , m_brains(brains)
    , m_writing(writing)
    , m_updates(updates)
{ }

void PreferenceCommands::showCustomNotification(const QString& title, const QString& body)
{
    // The namespace is spelled out because the plain name would find this member, which hides the
    // free function.
    corvane::showCustomNotification(*m_services.notifications, title, body);
}

void PreferenceCommands::updateLanuchAtLogin()
{
    corvane::updateLanuchAtLogin(*m_services.defaults, *m_services.loginItem);
}

void PreferenceCommands::refreshSnippets()
{
    // Both are made with the launch jobs over a main store that opened.
    if (m_brains.snippets()) {
        m_brains.snippets()->reset();
    }
    if (m_writing.dynamicMenus()) {
        m_writing.dynamicMenus()->buildCustomSnippetsMenu();
    }
}

void PreferenceCommands::changeOpenAIKey(const QString& key)
{
    print(QStringLiteral("KEY updated"));
    // The key is handed to the check and not stored here; the log line leaves it out.
    detach(m_updates.checkOpenAI(key), QStringLiteral("Key check"));
}

void PreferenceCommands::clearICloudKeyValueStore()
{
    detach(dataMaintenance::clearICloudKeyValueStore(m_services.synced, m_services.alerts),
        QStringLiteral("Clearing the synced store"));
}

void PreferenceCommands::deleteAllData()
{
    // The deletion is detached and may call back after the view model is gone. The QPointer is
    // null by then, and also when there was no model to begin with, and the callable answers 0
    // instead of touching a dead object.
    QPointer<BrainViewModel> brains(m_brains.brains());
    std::function<Result<int>()> removeBrains = [brains]() -> Result<int> {
        if (!brains) {
            return 0;
        }
        return brains->deleteAllBrains();
    };
    detach(dataMaintenance::deleteAllData(&m_services.stores->main(), m_services.alerts, std::move(removeBrains)),
        QStringLiteral("Deleting all data"));
}

QString PreferenceCommands::getLastFailedActionAndModel()
{
    return delegateServices::getLastFailedActionAndModel(*m_services.defaults);
}

void PreferenceCommands::scheduleAutoSync()
{
    if (!delegateServices::autoSyncAllowed(*m_services.defaults)) {
        return;
    }
    // The timer is made once and then reused, so its timeout is connected a single time however
    // often this is called.
    if (!m_autoSync) {
        m_autoSync = new QTimer(this);
        m_autoSync->setInterval(std::chrono::seconds(delegateServices::autoSyncIntervalSeconds));
        connect(m_autoSync, &QTimer::timeout, this, [this] {
            print("SCHEDULE");
            Q_EMIT autoSyncDue();
        });
    }
    // Starting a running timer begins its interval again: a call ten seconds before the next sync
    // puts that sync a full interval away.
    m_autoSync->start();
}

bool PreferenceCommands::isAutoSyncScheduled() const
{
    // There is no timer before the first permitted scheduling, which counts as not scheduled.
    return m_autoSync && m_autoSync->isActive();
}

void PreferenceCommands::saveUserProfile()
{
    FeatureModelStorage models(*m_services.synced, m_services.defaults.get(), isTovalo());
    // The stores have no cloud account on this desktop, so the account identity stays empty.
    const analyticsProfile::ProfileInputs inputs { QCoreApplication::applicationVersion(),
        analyticsProfile::selectedAiEngineName(*m_services.defaults, isTovalo()), isTovalo(), QString() };
    const UsageProperties profile = analyticsProfile::userProfile(inputs, *m_services.defaults, models);
    // The switch is read at every call: a profile built while analytics is off is dropped.
    if (launchJobs::usageEventsAllowed(*m_services.defaults)) {
        // The first successful call sends the profile twice, with the identification and as
        // "$set". Later calls return early from identifyInstallation, so "$set" is what carries
        // changed values.
        identifyInstallation(profile);
        m_services.analytics->send(QStringLiteral("$set"), profile);
    }
}

void PreferenceCommands::askNotificationPermissionFromPreferences()
{
    // The notices are made at launch; the Preferences window opens after it.
    if (m_brains.brainNotices()) {
        detach(m_brains.brainNotices()->requestPermissionFromPreferences(), QStringLiteral("Notification permission"));
    }
}

void PreferenceCommands::identifyInstallation(const UsageProperties& userProperties)
{
    // Leaving here or at the empty identifier does not set the flag, so a later call can still
    // identify the installation once analytics is on and an identifier exists.
    if (m_identified || !launchJobs::usageEventsAllowed(*m_services.defaults)) {
        return;
    }
    // ensureInstallationIds creates this identifier in the defaults; nothing is sent under an
    // empty one.
    const QString anonymousId = m_services.defaults->stringValue(anonymousIdKey);
    if (anonymousId.isEmpty()) {
        return;
    }
    m_identified = true;
    m_services.analytics->identify(anonymousId, userProperties);
}

} // namespace corvane
