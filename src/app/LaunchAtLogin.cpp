/*
 * Works out the wished state first, then changes the login item only if it differs.
 */
#include "app/LaunchAtLogin.h"

#include "foundation/DebugLog.h"
#include "foundation/KeyValueStore.h"
#include "foundation/UsageLog.h"
#include "platform/LoginItem.h"

namespace corvane {

void updateLanuchAtLogin(KeyValueStore& defaults, LoginItem& loginItem, bool tovaloEdition)
{
    static const QString key = QStringLiteral("lanuchAtLogin");
    bool wish = false;
    // Presence is tested first, so a stored false is not mistaken for an absent setting.
    if (defaults.contains(key)) {
        wish = defaults.boolValue(key);
    } else if (!tovaloEdition) {
        // Storing the default makes later calls take the branch above. In the other edition the
        // wish stays false, so an existing entry is removed.
        defaults.setValue(key, true);
        wish = true;
    }
    print("*** Lanuch at login ", wish ? "true" : "false", " ***");
    if (wish == loginItem.isRegistered()) {
        return;
    }
    const Result<void> done = wish ? loginItem.registerAtLogin() : loginItem.unregisterAtLogin();
    if (!done) {
        print(done.error().message());
        trackLog(QStringLiteral("App.Launcher.Error"), { { QStringLiteral("info"), done.error().message() } });
    }
}

} // namespace corvane
