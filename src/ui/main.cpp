#include "app/SingleInstance.h"
#include "ui/shell/ApplicationShell.h"

#include <QApplication>

#include <cstdio>

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Corvane"));
    QApplication::setApplicationName(QStringLiteral("Corvane"));
    QApplication::setApplicationVersion(QStringLiteral(CORVANE_VERSION));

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

    corvane::ui::ApplicationShell shell(application, corvane::AppEnvironment::makeDefault());
    QObject::connect(&instance, &corvane::SingleInstance::requestReceived, &shell,
        &corvane::ui::ApplicationShell::applicationShouldHandleReopen);
    shell.start();
    return application.exec();
}
