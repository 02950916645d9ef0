/*
 * Fills one services bundle for the classic windows in two ways. State, settings, stores and
 * platform services are read from the delegate once, at the call, while whatever may appear later
 * or vanish first is wrapped in a callback that looks it up at each use. Those callbacks share one
 * guarded pointer to the delegate.
 */
#include "ui/shell/ClassicWiring.h"

#include "host/ClassicHost.h"
#include "host/HostPointer.h"
#include "host/WindowRequests.h"
#include "platform/Automation.h"
#include "platform/desktop/PlatformServices.h"
#include "process/DynamicMenus.h"
#include "ui/shell/SettingsToneShortcuts.h"

#include <QPointer>

namespace corvane::ui {

ClassicServices classicServicesOver(ClassicHost& delegate)
{
    const PlatformServices& platform = delegate.platform();
    ClassicServices services;
    services.state = &delegate.state();
    services.defaults = delegate.defaults();
    services.synced = delegate.synced();
    services.aiEntries = delegate.aiEntries();
    services.stores = delegate.storeStacks();
    services.alerts = platform.alerts;
    services.secrets = platform.secrets;
    services.fileChooser = platform.fileChooser;
    services.accessibility = delegate.accessibility();
    services.searchIndex = platform.searchIndex;
    // The settings are dereferenced here at once, so the delegate must already have them when this
    // function is called.
    services.toneShortcuts = std::make_shared<SettingsToneShortcuts>(*delegate.defaults(), platform.hotKeys);
    // The windows may outlive the delegate on the way out; the delegate's own parts are asked for
    // when used, since the brain controller and the menus come after the shell is built.
    HostPointer<ClassicHost> guarded = &delegate;
    services.hotKeysAvailable = [guarded] {
        return guarded && guarded->hotKeysAvailable();
    };
    // Availability is asked of a newly created automation object at each call, so no earlier
    // answer is kept.
    services.applicationsScriptable = [] {
        return createAppAutomation()->isAvailable();
    };
    services.brains = [guarded]() -> BrainViewModel* {
        return guarded ? guarded->brains() : nullptr;
    };
    // Both the delegate and its menus are checked, so a rebuild asked for before the menus exist
    // does nothing.
    services.rebuildPresetsMenu = [guarded] {
        if (guarded && guarded->dynamicMenus()) {
            guarded->dynamicMenus()->buildCustomPresetsMenu();
        }
    };
    services.rebuildTonesMenu = [guarded] {
        if (guarded && guarded->dynamicMenus()) {
            guarded->dynamicMenus()->buildTones();
        }
    };
    services.changeOpenAIKey = [guarded](const QString& key) {
        if (guarded) {
            guarded->changeOpenAIKey(key);
        }
    };
    services.openDashboard = [guarded] {
        if (guarded) {
            Q_EMIT guarded->windowRequests().mainWindowRequested(QStringLiteral("dashboard"));
        }
    };
    return services;
}

} // namespace corvane::ui
