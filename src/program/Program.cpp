#include "program/Program.h"

#include "app/AppDelegate.h"
#include "ui/shell/WindowPlatform.h"

namespace corvane {

namespace {

AppEnvironment withFileDialogs(AppEnvironment environment)
{
    if (!environment.platform.fileChooser) {
        environment.platform.fileChooser = ui::makeDialogFileChooser();
    }
    return environment;
}

} // namespace

Program::Program(QApplication& application, AppEnvironment environment, std::unique_ptr<Appearance> appearance)
    : m_delegate(std::make_unique<AppDelegate>(withFileDialogs(std::move(environment))))
    , m_shell(
          std::make_unique<ui::ApplicationShell>(application, WindowHosts::over(*m_delegate), std::move(appearance)))
{ }

Program::~Program() = default;

void Program::addWindowServices(AppEnvironment::Machine& machine)
{
    machine.pages = ui::makeRenderedPageFetcher();
}

} // namespace corvane
