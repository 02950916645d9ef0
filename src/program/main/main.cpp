#include "app/AppEnvironment.h"
#include "foundation/ProgramVersion.h"
#include "platform/TerminationSignals.h"
#include "process/SingleInstance.h"
#include "program/Program.h"
#include "ui/kit/WebEngineGraphics.h"

#include <QApplication>

#include <cstdio>
#include <memory>

int main(int argc, char** argv)
{
    // Before anything writes: a file-size limit then fails a write, and the save that made it says so.
    corvane::letOversizedWritesFail();
    corvane::ui::deferWebEngineGraphics();
    QApplication application(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Corvane"));
    QApplication::setApplicationName(QStringLiteral("Corvane"));
    QApplication::setApplicationVersion(corvane::programVersion());

    // Two processes must never open the same stores: a later launch hands its request over and
    // leaves before touching anything.
    corvane::SingleInstance instance(corvane::SingleInstance::defaultFolder(), QStringLiteral("corvane"));
    if (!instance.claim()) {
        if (instance.handOver(QApplication::arguments().mid(1).join(QChar(0)).toUtf8())) {
            return 0;
        }
        std::fputs("Corvane is already running but did not answer.\n", stderr);
        return 1;
    }

    // The session's end (a logout, the user session's stop, `kill`, Ctrl+C) quits through the quit
    // path, so the answer arriving and the turns waiting to be written are kept as a Quit keeps
    // them. Installed before composing: a signal that comes while the program starts waits for the
    // event loop instead of ending the process in the middle of opening its stores.
    corvane::TerminationSignals sessionEnd;

    // A program composed without a service it needs says which and does not start, rather than
    // running with that feature quietly missing.
    std::unique_ptr<corvane::Program> program;
    try {
        corvane::AppEnvironment::Machine machine = corvane::AppEnvironment::thisMachine();
        corvane::Program::addWindowServices(machine);
        program = std::make_unique<corvane::Program>(application, corvane::AppEnvironment::compose(std::move(machine)));
    } catch (const corvane::AppException& failure) {
        std::fprintf(stderr, "Corvane cannot start: %s\n", qPrintable(failure.error().message()));
        return 1;
    }
    corvane::ui::ApplicationShell& shell = program->shell();
    QObject::connect(&instance, &corvane::SingleInstance::requestReceived, &shell,
        &corvane::ui::ApplicationShell::applicationShouldHandleReopen);
    shell.quitOn(sessionEnd);
    shell.start();
    return application.exec();
}
