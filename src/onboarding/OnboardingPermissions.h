#pragma once

#include <QString>
#include <QStringList>

namespace corvane {
class KeyValueStore;
} // namespace corvane

namespace corvane::onboarding {

class OnboardingHost;

/// What the permission pages ask of the desktop: access to other applications' text, the
/// browser's address, and the keys that open the palette. GUI thread only.
class OnboardingPermissions
{
public:
    OnboardingPermissions(OnboardingHost& host, KeyValueStore& defaults)
        : m_host(host)
        , m_defaults(defaults)
    { }

    /// Whether the program may read other applications' text; asks without prompting.
    bool isAppTrusted() const;
    /// Lets the desktop ask and opens its settings; false when this desktop can do neither.
    bool requestAccess();
    /// Whether this desktop can read the browser's address at all.
    bool canReadBrowserAddresses() const;
    /// The keys that open the command palette, as the program binds them.
    QStringList paletteKeys() const;
    /// The stored choice ("browserURLReadingEnabled", on unless the user turned it off).
    bool browserURLReadingEnabled() const;
    /// Stores the choice; where the address cannot be read the stored value is left as it is.
    void saveBrowserURLReadingEnabled(bool enabled);

    static inline const QString browserURLReadingKey = QStringLiteral("browserURLReadingEnabled");

private:
    OnboardingHost& m_host;
    KeyValueStore& m_defaults;
};

} // namespace corvane::onboarding
