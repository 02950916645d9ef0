#include "platform/FileManager.h"

#include "foundation/DebugLog.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QUrl>

namespace corvane {

bool revealInFileManager(const QString& path, QObject* context, std::function<void()> refused)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        return false;
    }
    QDBusMessage call = QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.FileManager1"),
        QStringLiteral("/org/freedesktop/FileManager1"), QStringLiteral("org.freedesktop.FileManager1"),
        QStringLiteral("ShowItems"));
    call << QStringList { QUrl::fromLocalFile(path).toString() } << QString();
    auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(call, 2000), context);
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, context,
        [watcher, refused = std::move(refused)](QDBusPendingCallWatcher*) {
            watcher->deleteLater();
            if (watcher->isError()) {
                print("The file manager did not show the file: ", watcher->error().name());
                if (refused) {
                    refused();
                }
            }
        });
    return true;
}

} // namespace corvane
