/*
 * Carries out what the settings panes ask of the application delegate: notices, launch at login,
 * snippets, keys, data clearing, automatic sync and the usage profile. Most methods pass the parts
 * of `m_environment` they need to a free function, and long work is started through `detach`, so
 * the caller gets no result back. Parts that may not exist yet are tested before use, and the
 * request is then dropped. The sync timer and `m_identified` are the state kept between calls.
 */
#include "ui/shell/AppDelegate.h"

#include "ai/factory/FeatureModelStorage.h"
#include "brain/BrainViewModel.h"
#include "engagement/EngagementNotifications.h"
#include "foundation/DebugLog.h"
#include "foundation/Tasks.h"
#include "platform/Analytics.h"
#include "shell/DelegateServices.h"
#include "shell/DynamicMenus.h"
#include "shell/InstallationIds.h"
#include "shell/LaunchAtLogin.h"
#include "shell/LaunchJobs.h"
#include "shell/Notifications.h"
#include "shell/UpdateChecks.h"
#include "store/DataMaintenance.h"
#include "store/SnippetsManager.h"
#include "store/StoreStacks.h"
#include "text/Edition.h"

#include <QCoreApplication>
#include <QPointer>
#include <QTimer>

namespace corvane {

void AppDelegate::showCustomNotification(const QString& title, const QString& body)
{
    corvane::showCustomNotification(*m_environment.platform.notifications, title, body);
}

void AppDelegate::updateLanuchAtLogin()
{
    corvane::updateLanuchAtLogin(*m_environment.defaults, *m_environment.platform.loginItem);
}

void AppDelegate::refreshSnippets()
{
    // Both are made with the launch jobs over a main store that opened.
    if (m_snippets) {
        m_snippets->reset();
    }
    if (m_menus) {
        m_menus->buildCustomSnippetsMenu();
    }
}

void AppDelegate::changeOpenAIKey(const QString& key)
{
    print(QStringLiteral("KEY updated"));
    // The key goes straight into the check, which runs on after this method returns; its outcome
    // isn't reported to the caller.
    detach(m_updates->checkOpenAI(key), QStringLiteral("Key check"));
}

void AppDelegate::clearICloudKeyValueStore()
{
    detach(dataMaintenance::clearICloudKeyValueStore(m_environment.synced, m_environment.platform.alerts),
        QStringLiteral("Clearing the synced store"));
}

void AppDelegate::deleteAllData()
{
    QPointer<BrainViewModel> brains(m_brains.get());
    // The deletion runs detached and may call this after the brain model is gone. The `QPointer`
    // then reads null and the step counts as a success with 0 brains removed, so the rest can go
    // on.
    std::function<Result<int>()> removeBrains = [brains]() -> Result<int> {
        if (!brains) {
            return 0;
        }
        return brains->deleteAllBrains();
    };
    detach(dataMaintenance::deleteAllData(
               &m_environment.stores->main(), m_environment.platform.alerts, std::move(removeBrains)),
        QStringLiteral("Deleting all data"));
}

QString AppDelegate::getLastFailedActionAndModel()
{
    return delegateServices::getLastFailedActionAndModel(*m_environment.defaults);
}

void AppDelegate::scheduleAutoSync()
{
    if (!delegateServices::autoSyncAllowed(*m_environment.defaults)) {
        return;
    }
    // Made on the first permitted call and then reused. Connecting again on a later call would
    // emit `autoSyncDue` twice for each tick.
    if (!m_autoSync) {
        m_autoSync = new QTimer(this);
        m_autoSync->setInterval(std::chrono::seconds(delegateServices::autoSyncIntervalSeconds));
        connect(m_autoSync, &QTimer::timeout, this, [this] {
            print("SCHEDULE");
            Q_EMIT autoSyncDue();
        });
    }
    // Starting a running `QTimer` restarts its interval, so a repeated call puts the next tick a
    // full interval away.
    m_autoSync->start();
}

bool AppDelegate::isAutoSyncScheduled() const
{
    return m_autoSync && m_autoSync->isActive();
}

void AppDelegate::saveUserProfile()
{
    FeatureModelStorage models(*m_environment.synced, m_environment.defaults.get(), isTovalo());
    // The stores have no cloud account on this desktop, so the account identity stays empty.
    const analyticsProfile::ProfileInputs inputs { QCoreApplication::applicationVersion(),
        analyticsProfile::selectedAiEngineName(*m_environment.defaults, isTovalo()), isTovalo(), QString() };
    const UsageProperties profile = analyticsProfile::userProfile(inputs, *m_environment.defaults, models);
    // The switch is read at every call: a profile built while analytics is off is dropped.
    if (launchJobs::usageEventsAllowed(*m_environment.defaults)) {
        // The first profile that gets through is attached to the identity; later ones reach the
        // service through the `$set` below, because identifying happens once per run.
        identifyInstallation(profile);
        m_environment.platform.analytics->send(QStringLiteral("$set"), profile);
    }
}

void AppDelegate::askNotificationPermissionFromPreferences()
{
    // The notices are made at launch; the Preferences window opens after it.
    if (m_brainNotices) {
        detach(m_brainNotices->requestPermissionFromPreferences(), QStringLiteral("Notification permission"));
    }
}

void AppDelegate::identifyInstallation(const UsageProperties& userProperties)
{
    // The switch is tested here as well, since this method can be called without going through
    // `saveUserProfile`.
    if (m_identified || !launchJobs::usageEventsAllowed(*m_environment.defaults)) {
        return;
    }
    const QString anonymousId = m_environment.defaults->stringValue(anonymousIdKey);
    if (anonymousId.isEmpty()) {
        return;
    }
    // Set only once an identifier was found. A call that stopped earlier, with usage events off or
    // no identifier stored, leaves the flag clear so a later call can still identify.
    m_identified = true;
    m_environment.platform.analytics->identify(anonymousId, userProperties);
}

} // namespace corvane
