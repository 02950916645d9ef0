#include "app/PreferenceCommands.h"
#include "app/AppEnvironment.h"
#include "app/BrainWiring.h"
#include "app/WritingCommands.h"

#include "ai/factory/FeatureModelStorage.h"
#include "brain/BrainViewModel.h"
#include "engagement/EngagementNotifications.h"
#include "foundation/DebugLog.h"
#include "foundation/Tasks.h"
#include "platform/Analytics.h"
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
    const AppEnvironment& environment, BrainWiring& brains, WritingCommands& writing, UpdateChecks& updates)
    : m_env(environment)
    , m_brains(brains)
    , m_writing(writing)
    , m_updates(updates)
{ }

void PreferenceCommands::showCustomNotification(const QString& title, const QString& body)
{
    corvane::showCustomNotification(*m_env.platform.notifications, title, body);
}

void PreferenceCommands::updateLanuchAtLogin()
{
    corvane::updateLanuchAtLogin(*m_env.defaults, *m_env.platform.loginItem);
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
    detach(m_updates.checkOpenAI(key), QStringLiteral("Key check"));
}

void PreferenceCommands::clearICloudKeyValueStore()
{
    detach(dataMaintenance::clearICloudKeyValueStore(m_env.synced, m_env.platform.alerts),
        QStringLiteral("Clearing the synced store"));
}

void PreferenceCommands::deleteAllData()
{
    QPointer<BrainViewModel> brains(m_brains.brains());
    std::function<Result<int>()> removeBrains = [brains]() -> Result<int> {
        if (!brains) {
            return 0;
        }
        return brains->deleteAllBrains();
    };
    detach(dataMaintenance::deleteAllData(&m_env.stores->main(), m_env.platform.alerts, std::move(removeBrains)),
        QStringLiteral("Deleting all data"));
}

QString PreferenceCommands::getLastFailedActionAndModel()
{
    return delegateServices::getLastFailedActionAndModel(*m_env.defaults);
}

void PreferenceCommands::scheduleAutoSync()
{
    if (!delegateServices::autoSyncAllowed(*m_env.defaults)) {
        return;
    }
    if (!m_autoSync) {
        m_autoSync = new QTimer(this);
        m_autoSync->setInterval(std::chrono::seconds(delegateServices::autoSyncIntervalSeconds));
        connect(m_autoSync, &QTimer::timeout, this, [this] {
            print("SCHEDULE");
            Q_EMIT autoSyncDue();
        });
    }
    m_autoSync->start();
}

bool PreferenceCommands::isAutoSyncScheduled() const
{
    return m_autoSync && m_autoSync->isActive();
}

void PreferenceCommands::saveUserProfile()
{
    FeatureModelStorage models(*m_env.synced, m_env.defaults.get(), isTovalo());
    // The stores have no cloud account on this desktop, so the account identity stays empty.
    const analyticsProfile::ProfileInputs inputs { QCoreApplication::applicationVersion(),
        analyticsProfile::selectedAiEngineName(*m_env.defaults, isTovalo()), isTovalo(), QString() };
    const UsageProperties profile = analyticsProfile::userProfile(inputs, *m_env.defaults, models);
    // The switch is read at every call: a profile built while analytics is off is dropped.
    if (launchJobs::usageEventsAllowed(*m_env.defaults)) {
        identifyInstallation(profile);
        m_env.platform.analytics->send(QStringLiteral("$set"), profile);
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
    if (m_identified || !launchJobs::usageEventsAllowed(*m_env.defaults)) {
        return;
    }
    const QString anonymousId = m_env.defaults->stringValue(anonymousIdKey);
    if (anonymousId.isEmpty()) {
        return;
    }
    m_identified = true;
    m_env.platform.analytics->identify(anonymousId, userProperties);
}

} // namespace corvane
