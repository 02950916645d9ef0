#include "ui/shell/ApplicationShell.h"

#include "text/Edition.h"
#include "ui/kit/ErrorViews.h"
#include "ui/shell/AlertPresenter.h"
#include "ui/theme/ThemeStyle.h"
#include "vocabulary/UserDefaultsKey.h"

#include <QApplication>
#include <QDesktopServices>
#include <QLabel>
#include <QProgressBar>
#include <QTimer>
#include <QVBoxLayout>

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
    connect(
        m_delegate.get(), &AppDelegate::brainMigrationNoticeNeeded, this, &ApplicationShell::showBrainMigrationNotice);
    connect(m_delegate.get(), &AppDelegate::progressLoaderRequested, this, &ApplicationShell::openProgressLoader);
    connect(m_delegate.get(), &AppDelegate::progressLoaderClosed, this, &ApplicationShell::closeProgressLoader);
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

ApplicationShell::~ApplicationShell()
{
    delete m_migrationNotice.data();
    delete m_progressLoader.data();
}

void ApplicationShell::showBrainMigrationNotice()
{
    if (m_migrationNotice) {
        m_migrationNotice->raise();
        m_migrationNotice->activateWindow();
        return;
    }
    const std::shared_ptr<UserDefaults>& defaults = m_delegate->environment().defaults;
    OldVersionDownloads downloads;
    downloads.tovaloEdition = isTovalo();
    // The hosts of the old installers are deployment settings; the product site when unset.
    if (const QString asset = defaults->stringValue(QStringLiteral("oldVersionAssetHost")); !asset.isEmpty()) {
        downloads.assetHost = QUrl(asset);
    }
    if (const QString storage = defaults->stringValue(QStringLiteral("oldVersionStorageHost")); !storage.isEmpty()) {
        downloads.storageHost = QUrl(storage);
    }
    auto* notice = new MordernErrorView(downloads, [](const QUrl& url) { return QDesktopServices::openUrl(url); });
    notice->setAttribute(Qt::WA_DeleteOnClose);
    notice->setWindowTitle(QStringLiteral("Corvane"));
    notice->resize(480, 300);
    connect(notice, &MordernErrorView::skipRequested, notice, &QWidget::close);
    m_migrationNotice = notice;
    notice->show();
    notice->activateWindow();
}

void ApplicationShell::openProgressLoader(const QString& title)
{
    if (m_progressLoader && m_progressLoader->isVisible()) {
        m_progressLoader->raise();
        return;
    }
    auto* window = new QWidget;
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->resize(480, 300);
    auto* label = new QLabel(title, window);
    label->setObjectName(QStringLiteral("progressTitle"));
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignCenter);
    auto* bar = new QProgressBar(window);
    bar->setRange(0, 0);
    auto* layout = new QVBoxLayout(window);
    layout->setContentsMargins(40, 40, 40, 40);
    layout->addStretch(1);
    layout->addWidget(label);
    layout->addWidget(bar);
    layout->addStretch(1);
    m_progressLoader = window;
    window->show();
}

void ApplicationShell::closeProgressLoader()
{
    if (m_progressLoader) {
        m_progressLoader->close();
    }
}

void ApplicationShell::start()
{
    QTimer::singleShot(0, m_delegate.get(), &AppDelegate::applicationDidFinishLaunching);
}

} // namespace corvane::ui

#include "moc_ApplicationShell.cpp"
