#pragma once

#include "app/AppEnvironment.h"
#include "foundation/LogShapes.h"
#include "platform/desktop/Appearance.h"
#include "ui/shell/ApplicationShell.h"

#include <memory>

class QApplication;

namespace corvane {

class AppDelegate;

/// The whole program over one environment: its composition (the delegate) and the windows wired
/// to it (the application shell), made in that order and undone in the reverse one. `main()`
/// composes through it; so do the tests that follow a user's road from window to store.
class Program
{
public:
    /// Gives `environment` the window layer's file dialogs unless it brings its own chooser (a
    /// test's scripted one). Throws `AppException` naming a required service `environment` lacks.
    Program(QApplication& application, AppEnvironment environment, std::unique_ptr<Appearance> appearance = nullptr);
    ~Program();
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    ui::ApplicationShell& shell() { return *m_shell; }
    /// The composition itself, for a caller that reaches its parts (tests reach the chat this way).
    AppDelegate& delegate() { return *m_delegate; }

    /// Gives `machine` what only the window layer can make: web pages of sources read with their
    /// scripts run, in the web engine. `main()` composes this machine; so may a test of that road.
    static void addWindowServices(AppEnvironment::Machine& machine);

private:
    // First, so the toolkit's messages are scrubbed from the program's first step to its last.
    ScopedMessageScrubber m_messageScrubber;
    std::unique_ptr<AppDelegate> m_delegate;
    // After the delegate, so the windows go before the services they are wired to.
    std::unique_ptr<ui::ApplicationShell> m_shell;
};

} // namespace corvane
