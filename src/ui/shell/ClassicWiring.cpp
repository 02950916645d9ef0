#include "ui/shell/ClassicWiring.h"

#include "app/AppDelegate.h"
#include "app/PreferenceCommands.h"
#include "desktop/HotKeys.h"
#include "platform/Automation.h"
#include "process/DynamicMenus.h"
#include "ui/shell/SettingsToneShortcuts.h"

#include <QPointer>

namespace corvane::ui {

ClassicServices classicServicesOver(AppDelegate& delegate)
{
    const AppEnvironment& environment = delegate.environment();
    ClassicServices services;
    services.state = &delegate.state();
    services.defaults = environment.defaults;
    services.synced = environment.synced;
    services.aiEntries = environment.aiEntries;
    services.stores = environment.stores;
    services.alerts = environment.platform.alerts;
    services.secrets = environment.platform.secrets;
    services.fileChooser = environment.platform.fileChooser;
    services.accessibility = environment.accessibility;
    services.toneShortcuts
        = std::make_shared<SettingsToneShortcuts>(*environment.defaults, environment.platform.hotKeys);
    // The windows may outlive the delegate on the way out; the delegate's own parts are asked for
    // when used, since the brain controller and the menus come after the shell is built.
    QPointer<AppDelegate> guarded = &delegate;
    services.hotKeysAvailable = [guarded] {
        return guarded && guarded->hotKeys().isAvailable();
    };
    services.applicationsScriptable = [] {
        return createAppAutomation()->isAvailable();
    };
    services.brains = [guarded]() -> BrainViewModel* {
        return guarded ? guarded->brains() : nullptr;
    };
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
            guarded->preferences().changeOpenAIKey(key);
        }
    };
    services.openDashboard = [guarded] {
        if (guarded) {
            Q_EMIT guarded->mainWindowRequested(QStringLiteral("dashboard"));
        }
    };
    return services;
}

} // namespace corvane::ui
