#include "app/AppDelegate.h"

#include "ai/completions/OpenAIWrapper.h"
#include "ai/factory/DynamicAIVM.h"
#include "ai/factory/FeatureModelStorage.h"
#include "ai/settings/LaunchSettings.h"
#include "foundation/DebugLog.h"
#include "foundation/HttpClient.h"
#include "foundation/SyncedKeyValueStore.h"
#include "foundation/Tasks.h"
#include "text/Edition.h"

namespace corvane {

AppDelegate::AppDelegate(AppEnvironment environment, QObject* parent)
    : QObject(parent)
    , m_environment(std::move(environment))
{ }

AppDelegate::~AppDelegate() = default;

void AppDelegate::applicationDidFinishLaunching()
{
    if (m_launched) {
        return;
    }
    m_launched = true;
    // The switch is decided once per launch; changing the setting takes effect at the next one.
    applyTraceSwitch(m_environment.defaults->stringValue(traceSwitchKey));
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
    Q_EMIT didFinishLaunching();
}

void AppDelegate::applicationWillTerminate()
{
    print("applicationWillTerminate");
}

} // namespace corvane

#include "moc_AppDelegate.cpp"
