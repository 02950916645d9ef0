#include "ui/shell/ApplicationShell.h"

#include "ui/shell/AlertPresenter.h"
#include "ui/theme/ThemeStyle.h"
#include "vocabulary/UserDefaultsKey.h"

#include <QApplication>
#include <QTimer>

namespace corvane::ui {

ApplicationShell::ApplicationShell(
    QApplication& application, AppEnvironment environment, std::unique_ptr<Appearance> appearance)
    : m_application(application)
    , m_appearance(appearance ? std::move(appearance) : Appearance::makeDesktop())
    , m_delegate(std::make_unique<AppDelegate>(std::move(environment)))
{
    // A menu-bar application keeps running when its last window closes.
    QApplication::setQuitOnLastWindowClosed(false);
    connect(&m_application, &QCoreApplication::aboutToQuit, m_delegate.get(), &AppDelegate::applicationWillTerminate);

    if (auto* alerts = qobject_cast<SignalAlertService*>(m_delegate->environment().platform.alerts.get())) {
        m_alerts = std::make_unique<AlertPresenter>(*alerts);
    }
    followAppearanceSetting();
    applyCorvaneTheme(m_application, m_appearance->isDark());
    connect(m_appearance.get(), &Appearance::darkChanged, this,
        [this](bool dark) { applyCorvaneTheme(m_application, dark); });
}

void ApplicationShell::followAppearanceSetting()
{
    const std::shared_ptr<UserDefaults>& defaults = m_delegate->environment().defaults;
    if (!defaults) {
        return;
    }
    const QString key = userDefaultsKey::rawValue(UserDefaultsKey::colorCode);
    auto apply = [this, defaults, key] {
        // Appearance codes: 1 light, 2 dark, anything else follows the desktop.
        const int code = defaults->intValue(key, 0);
        m_appearance->setSetting(code == 1 ? AppAppearance::light
                : code == 2                ? AppAppearance::dark
                                           : AppAppearance::system);
    };
    apply();
    connect(defaults.get(), &KeyValueStore::changed, this, [apply, key](const QString& changed) {
        if (changed == key) {
            apply();
        }
    });
}

ApplicationShell::~ApplicationShell() = default;

void ApplicationShell::start()
{
    QTimer::singleShot(0, m_delegate.get(), &AppDelegate::applicationDidFinishLaunching);
}

} // namespace corvane::ui

#include "moc_ApplicationShell.cpp"
