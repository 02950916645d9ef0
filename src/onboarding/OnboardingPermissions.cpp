#include "onboarding/OnboardingPermissions.h"

#include "foundation/DebugLog.h"
#include "foundation/KeyValueStore.h"
#include "onboarding/OnboardingHost.h"

namespace corvane::onboarding {

bool OnboardingPermissions::isAppTrusted() const
{
    return m_host.isAccessibilityTrusted();
}

bool OnboardingPermissions::requestAccess()
{
    print(QStringLiteral("please allow accessibility API access to this app."));
    return m_host.requestAccessibilityAccess();
}

bool OnboardingPermissions::canReadBrowserAddresses() const
{
    return m_host.canReadBrowserAddresses();
}

QStringList OnboardingPermissions::paletteKeys() const
{
    return m_host.paletteKeys();
}

bool OnboardingPermissions::browserURLReadingEnabled() const
{
    const KeyValueStore& defaults = m_defaults;
    return !defaults.contains(browserURLReadingKey) || defaults.boolValue(browserURLReadingKey);
}

void OnboardingPermissions::saveBrowserURLReadingEnabled(bool enabled)
{
    // Where no address can be read, a switch the user cannot use must not change what a later
    // desktop that can would do.
    if (!canReadBrowserAddresses()) {
        return;
    }
    m_defaults.setValue(browserURLReadingKey, enabled);
}

} // namespace corvane::onboarding
