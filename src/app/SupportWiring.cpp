/*
 * Puts together the support chat and gathers the facts about this installation that go with it.
 * The chat's manager and its API share one settings object, and the HTTP client and redactor go to
 * the API alone. The facts are collected afresh on each call, so they follow changes in the
 * settings.
 */
#include "app/SupportWiring.h"

#include "ai/factory/FeatureModelStorage.h"
#include "ai/offline/DeviceInfo.h"
#include "foundation/SyncedKeyValueStore.h"
#include "foundation/UserDefaults.h"
#include "process/DelegateServices.h"
#include "process/InstallationIds.h"
#include "text/Edition.h"
#include "text/MachineInfo.h"

#include <QCoreApplication>
#include <QSysInfo>

using namespace Qt::StringLiterals;

namespace corvane {

std::shared_ptr<support::SupportChatManager> makeSupportChat(std::shared_ptr<HttpClient> http,
    std::shared_ptr<UserDefaults> defaults, std::shared_ptr<ProviderRedactor> redactor)
{
    // The settings are copied here and moved only on the next line; moving them already here would
    // leave the manager with a null pointer.
    auto api = std::make_shared<support::SupportChatAPI>(std::move(http), defaults, std::move(redactor));
    return std::make_shared<support::SupportChatManager>(std::move(defaults), std::move(api));
}

support::SupportSystemFacts supportSystemFacts(const UserDefaults& defaults, SyncedKeyValueStore* synced)
{
    support::SupportSystemFacts facts;
    // Without an application object, or without the property set on it, the build number is an
    // empty string.
    facts.appVersion = support::appVersionText(
        QCoreApplication::applicationVersion(), qApp ? qApp->property("buildNumber").toString() : QString());
    const Edition edition = editionOf(applicationIdentifier());
    // An edition that is neither Tovalo nor AppStore is named Corvane.
    facts.platform = edition == Edition::Tovalo ? u"Tovalo"_s
        : edition == Edition::AppStore          ? u"AppStore"_s
                                                : u"Corvane"_s;
    // What the features really use: the engine choice alone says "Corvane AI" when every feature
    // answers through the user's own server.
    if (synced) {
        FeatureModelStorage models(*synced, &defaults, edition == Edition::Tovalo);
        facts.aiEngine = analyticsProfile::aiEnginesInUse(defaults, models, edition == Edition::Tovalo);
    } else {
        // Without the synced store the choices per feature can't be read, so the engine selected
        // in the settings is named.
        facts.aiEngine = analyticsProfile::selectedAiEngineName(defaults, edition == Edition::Tovalo);
    }
    facts.anonymousId = defaults.stringValue(anonymousIdKey);
    facts.osVersion
        = QSysInfo::prettyProductName() + u" ("_s + QSysInfo::kernelType() + u' ' + QSysInfo::kernelVersion() + u')';
    facts.hardware = DeviceInfo().chipBrandString() + u" ("_s + getCPUArchitecture() + u')';
    return facts;
}

} // namespace corvane
