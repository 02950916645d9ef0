#include "process/LaunchAtLogin.h"

#include "foundation/DebugLog.h"
#include "foundation/KeyValueStore.h"
#include "foundation/UsageLog.h"
#include "platform/LoginItem.h"

namespace corvane {

void updateLanuchAtLogin(KeyValueStore& defaults, LoginItem& loginItem)
{
    static const QString key = QStringLiteral("lanuchAtLogin");
    // Off until the user turns it on: nothing starts with their session unasked.
    const bool wish = defaults.contains(key) && defaults.boolValue(key);
    print("*** Lanuch at login ", wish ? "true" : "false", " ***");
    if (wish == loginItem.isRegistered()) {
        return;
    }
    const Result<void> done = wish ? loginItem.registerAtLogin() : loginItem.unregisterAtLogin();
    if (!done) {
        print("Launch at login not changed:", done.error().domain(), done.error().code());
        // The message names the autostart file; the event keeps the failure's kind.
        trackLog(QStringLiteral("App.Launcher.Error"),
            { { QStringLiteral("domain"), done.error().domain() }, { QStringLiteral("code"), done.error().code() } });
    }
}

} // namespace corvane
