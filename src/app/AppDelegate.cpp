#include "app/AppDelegate.h"

#include "ai/completions/OpenAIWrapper.h"
#include "ai/factory/DynamicAIVM.h"
#include "ai/factory/FeatureModelStorage.h"
#include "ai/offline/OfflineRuntime.h"
#include "ai/settings/LaunchSettings.h"
#include "foundation/DebugLog.h"
#include "foundation/HttpClient.h"
#include "foundation/SyncedKeyValueStore.h"
#include "foundation/Tasks.h"
#include "platform/AlertService.h"
#include "store/StoreStacks.h"
#include "text/Edition.h"

namespace corvane {

namespace {
QCoro::Task<void> showStoreAlert(QPointer<AlertService> alerts, QString message, QString informative)
{
    if (!alerts) {
        co_return;
    }
    auto asking = alerts->ask({ message, informative, { QStringLiteral("OK") }, AlertStyle::Informational });
    co_await std::move(asking);
}

// A store that stays closed offers to try again: the other program may have quit, or space been
// freed, while the alert was up.
QCoro::Task<void> showClosedStoreAlert(
    QPointer<AlertService> alerts, QString message, QString informative, std::function<void()> tryAgain)
{
    if (!alerts) {
        co_return;
    }
    auto asking = alerts->ask(
        { message, informative, { QStringLiteral("Try Again"), QStringLiteral("OK") }, AlertStyle::Warning });
    const AlertAnswer answer = co_await std::move(asking);
    if (answer.index == 0 && tryAgain) {
        tryAgain();
    }
}
} // namespace

AppDelegate::AppDelegate(AppEnvironment environment, QObject* parent)
    : QObject(parent)
    , m_environment(std::move(environment))
{
    StoreStacks::Options options;
    if (!m_environment.storeFolder.isEmpty()) {
        options.folder = m_environment.storeFolder;
    }
    QPointer<AlertService> alerts(m_environment.platform.alerts.get());
    options.services.alert = [alerts](const QString& message, const QString& informative) {
        detach(showStoreAlert(alerts, message, informative), QStringLiteral("store alert"));
    };
    options.services.closedAlert
        = [alerts](const QString& message, const QString& informative, std::function<void()> tryAgain) {
              detach(showClosedStoreAlert(alerts, message, informative, std::move(tryAgain)),
                  QStringLiteral("closed store alert"));
          };
    std::shared_ptr<UserDefaults> defaults = m_environment.defaults;
    options.brainStorage = [defaults] {
        return defaults && defaults->boolValue(QStringLiteral("brainStorage"));
    };
    m_stores = std::make_unique<StoreStacks>(std::move(options));
}

AppDelegate::~AppDelegate() = default;

void AppDelegate::applicationDidFinishLaunching()
{
    if (m_launched) {
        return;
    }
    m_launched = true;
    // The switch is decided once per launch; changing the setting takes effect at the next one.
    applyTraceSwitch(m_environment.defaults->stringValue(traceSwitchKey));
    openMainStore();
    // Keys that earlier versions kept in clear move into the secret store before anything asks for them.
    const ApiKeyStores keyStores { m_environment.platform.secrets, m_environment.defaults, m_environment.synced };
    detach(launchSettings::prepareAtLaunch(keyStores, isTovalo(), m_environment.platform.loginItem),
        QStringLiteral("Settings at launch"));
    if (m_environment.modelCatalogue && m_environment.http) {
        // The adapters of the model lists are set up again after every attempt, once they exist.
        detach(DynamicAIVM::fetchProviderDetails(m_environment.modelCatalogue, m_environment.http.get(),
                   DynamicAIVM::catalogueAddress(*m_environment.defaults), {}),
            QStringLiteral("Model catalogue"));
    }
    if (m_environment.synced) {
        FeatureModelStorage storage(*m_environment.synced, m_environment.defaults.get(), isTovalo());
        const modelMigrations::Stores stores { &storage, m_environment.defaults.get(), nullptr, isTovalo() };
        modelMigrations::runAtLaunch(stores);
        storage.validateAndResetIfNeeded();
        modelMigrations::intializeModels(stores);
    }
    if (m_environment.offline) {
        m_environment.offline->runAtLaunch();
    }
    Q_EMIT didFinishLaunching();
}

void AppDelegate::openMainStore()
{
    // A store that could not be opened has already told the user (its alert is on its way); the
    // launch goes on without it, and everything that reads it meets a store that is not loaded.
    const ObjectStore& main = m_stores->main();
    if (!main.isLoaded()) {
        print(QStringLiteral("The main store is not open at launch"));
    }
}

void AppDelegate::applicationWillTerminate()
{
    print("applicationWillTerminate");
}

} // namespace corvane

#include "moc_AppDelegate.cpp"
