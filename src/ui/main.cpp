#include "ui/shell/ApplicationShell.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Corvane"));
    QApplication::setApplicationName(QStringLiteral("Corvane"));
    QApplication::setApplicationVersion(QStringLiteral(CORVANE_VERSION));

    corvane::ui::ApplicationShell shell(application, corvane::AppEnvironment::makeDefault());
    shell.start();
    return application.exec();
}
