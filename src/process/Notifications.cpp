/*
 * Posts the program's own notifications under fixed request ids and routes the responses to them.
 * A response goes to the engagement handler first, and what that handler does not claim is matched
 * against the onboarding reminder's id.
 */
#include "process/Notifications.h"

#include "foundation/DebugLog.h"
#include "foundation/UsageLog.h"
#include "platform/LocalNotifications.h"

namespace corvane {

void showCustomNotification(LocalNotifications& notifications, const QString& title, const QString& body)
{
    trackLog(QStringLiteral("showNotification"), { { QStringLiteral("title"), title } });
    notifications.registerCategory(
        { QStringLiteral("corvaneCustomNotification"), { { notificationIds::customAction, title } } });
    notifications.post({ notificationIds::custom, title, body, notificationIds::customCategory, true });
}

void showOnboardingReminder(LocalNotifications& notifications, const QString& title, const QString& body)
{
    trackLog(QStringLiteral("Onboarding notification triggered"));
    notifications.post({ notificationIds::onboarding, title, body, QString(), true });
}

NotificationResponder::NotificationResponder(LocalNotifications* notifications, QObject* parent)
    : QObject(parent)
{
    if (notifications) {
        // With a null `notifications` nothing is connected, and `handleResponse` runs just when
        // called directly.
        connect(notifications, &LocalNotifications::responded, this, &NotificationResponder::handleResponse);
    }
}

void NotificationResponder::handleResponse(const QString& requestId, const QString& actionId)
{
    print("Notification response ", actionId, " for ", requestId);
    // With no handler set, the response goes straight on to the check below. A handler that
    // returns true for the onboarding id keeps the series from being requested.
    if (m_engagement && m_engagement(requestId, actionId)) {
        return;
    }
    if (requestId == notificationIds::onboarding) {
        Q_EMIT onboardingSeriesRequested(-1);
    }
}

} // namespace corvane

#include "moc_Notifications.cpp"
