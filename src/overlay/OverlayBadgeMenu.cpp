/*
 * Builds the badge's context menu, whose switch-off entries carry a readable application name but
 * are stored under a key made from the full identifier.
 */
#include "overlay/OverlayBadgeMenu.h"

#include "overlay/OverlayTracker.h"

namespace corvane::overlay {

QString overlayDisplayName(const QString& appId)
{
    const QStringList parts = appId.split(u'.');
    if (appId.isEmpty() || parts.size() < 2) {
        return appId;
    }
    QString last = parts.last();
    // An identifier ending in a dot leaves an empty last part, which has no first letter to raise.
    if (!last.isEmpty()) {
        last[0] = last[0].toUpper();
    }
    return last;
}

QList<inplace::FloaterMenuEntry> overlayBadgeMenu(const QString& appId)
{
    QList<inplace::FloaterMenuEntry> menu;
    // Without an identifier there is nothing to switch off, so only the settings entry remains.
    if (!appId.isEmpty()) {
        menu = inplace::switchOffEntries(
            QStringLiteral("Turn off in ") + overlayDisplayName(appId), OverlayTracker::switchOffKey(appId));
    }
    inplace::FloaterMenuEntry settings;
    settings.title = QStringLiteral("Settings ");
    settings.command
        = inplace::FloaterCommand { inplace::FloaterCommand::Kind::Settings, QStringLiteral("General"), 0 };
    menu.append(settings);
    return menu;
}

} // namespace corvane::overlay
