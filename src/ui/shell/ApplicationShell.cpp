#include "ui/shell/ApplicationShell.h"

#include <QApplication>
#include <QTimer>

namespace corvane::ui {

ApplicationShell::ApplicationShell(QApplication& application, AppEnvironment environment)
    : m_application(application)
    , m_delegate(std::make_unique<AppDelegate>(std::move(environment)))
{
    // A menu-bar application keeps running when its last window closes.
    QApplication::setQuitOnLastWindowClosed(false);
    connect(&m_application, &QCoreApplication::aboutToQuit, m_delegate.get(), &AppDelegate::applicationWillTerminate);
}

ApplicationShell::~ApplicationShell() = default;

void ApplicationShell::start()
{
    QTimer::singleShot(0, m_delegate.get(), &AppDelegate::applicationDidFinishLaunching);
}

} // namespace corvane::ui

#include "moc_ApplicationShell.cpp"
