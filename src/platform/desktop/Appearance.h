#pragma once

#include <QDBusVariant>
#include <QObject>
#include <QVariant>

#include <functional>
#include <memory>

namespace corvane {

/// The desktop's colour-scheme preference.
enum class DesktopColorScheme
{
    noPreference,
    dark,
    light,
};

/// The app's own appearance setting: follow the desktop, or always light or dark.
enum class AppAppearance
{
    system,
    light,
    dark,
};

/// Where the desktop's preference comes from. `scheme()` may change at any time; `changed` says so.
/// Lives on the GUI thread.
class DesktopAppearanceSource : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;
    virtual DesktopColorScheme scheme() const = 0;

Q_SIGNALS:
    void changed();
};

/// The scheme of the desktop portal's "color-scheme" value (1 dark, 2 light, anything else none),
/// unwrapping the variants and D-Bus arguments the portal's Read and SettingChanged carry.
DesktopColorScheme colorSchemeFromPortalValue(const QVariant& value);

/// Light or dark for the program: the app's own setting wins; else the desktop's preference; else
/// whether the desktop's palette (taken before the program puts its own on) is dark.
class Appearance : public QObject
{
    Q_OBJECT
public:
    Appearance(std::unique_ptr<DesktopAppearanceSource> source, std::function<bool()> desktopPaletteIsDark,
        QObject* parent = nullptr);
    ~Appearance() override;

    bool isDark() const;
    /// Whether the desktop itself is dark, whatever the app's own setting: the desktop's panels,
    /// the status area among them, keep the desktop's look.
    bool isDesktopDark() const;
    AppAppearance setting() const { return m_setting; }
    void setSetting(AppAppearance setting);
    DesktopAppearanceSource& source() { return *m_source; }

    /// The Linux appearance: the freedesktop settings portal over the session bus, falling back to
    /// the palette the application starts with.
    static std::unique_ptr<Appearance> makeDesktop(QObject* parent = nullptr);

Q_SIGNALS:
    /// Emitted once for each change of `isDark()`.
    void darkChanged(bool dark);
    /// Emitted once for each change of `isDesktopDark()`.
    void desktopDarkChanged(bool dark);

private:
    void reevaluate();

    std::unique_ptr<DesktopAppearanceSource> m_source;
    std::function<bool()> m_desktopPaletteIsDark;
    AppAppearance m_setting = AppAppearance::system;
    bool m_dark = false;
    bool m_desktopDark = false;
};

/// The desktop settings portal ("org.freedesktop.appearance" / "color-scheme"). Asks once without
/// blocking and follows the portal's change signal; answers "no preference" until the portal
/// replies, and for good when no portal is on the bus.
class PortalAppearanceSource : public DesktopAppearanceSource
{
    Q_OBJECT
public:
    explicit PortalAppearanceSource(QObject* parent = nullptr);
    DesktopColorScheme scheme() const override { return m_scheme; }

private Q_SLOTS:
    void onSettingChanged(const QString& group, const QString& key, const QDBusVariant& value);

private:
    void setScheme(DesktopColorScheme scheme);

    DesktopColorScheme m_scheme = DesktopColorScheme::noPreference;
};

/// The test double: a desktop whose preference the test sets.
class AppearanceSourceDouble : public DesktopAppearanceSource
{
    Q_OBJECT
public:
    using DesktopAppearanceSource::DesktopAppearanceSource;
    DesktopColorScheme scheme() const override { return m_scheme; }
    void setScheme(DesktopColorScheme scheme)
    {
        if (scheme != m_scheme) {
            m_scheme = scheme;
            Q_EMIT changed();
        }
    }

private:
    DesktopColorScheme m_scheme = DesktopColorScheme::noPreference;
};

} // namespace corvane
