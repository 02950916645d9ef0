#include "text/Edition.h"

#include "foundation/DebugLog.h"

#include <QCoreApplication>
#include <QVariant>

namespace corvane {

Edition editionOf(const QString& applicationIdentifier)
{
    if (applicationIdentifier.contains(u"-tovalo")) {
        return Edition::Tovalo;
    }
    if (applicationIdentifier.contains(u"-appstore")) {
        return Edition::AppStore;
    }
    return Edition::Direct;
}

QString applicationIdentifier()
{
    const QCoreApplication* app = QCoreApplication::instance();
    return app ? app->property("bundleIdentifier").toString() : QString();
}

bool isTovalo()
{
    const QString identifier = applicationIdentifier();
    if (identifier.isEmpty()) {
        print("No bundle identifier found");
        return false;
    }
    return editionOf(identifier) == Edition::Tovalo;
}

bool isAppStore()
{
    return editionOf(applicationIdentifier()) == Edition::AppStore;
}

} // namespace corvane
