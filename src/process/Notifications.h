#pragma once

#include <QObject>
#include <QString>

#include <functional>

namespace corvane {

class LocalNotifications;

namespace notificationIds {
inline const QString custom = QStringLiteral("corvane-user-custom");
inline const QString customCategory = QStringLiteral("customCorvane");
inline const QString customAction = QStringLiteral("corvaneCustomAction");
inline const QString onboarding = QStringLiteral("corvane-user-onboarding");
/// The engagement and indexing notifications own every request id with this prefix.
inline const QString engagementPrefix = QStringLiteral("zarideruz-");
} // namespace notificationIds

/// Posts a notification at once with the user-facing title and body; a second post replaces the
/// first. Its category is added to the registered ones, never in place of them.
void showCustomNotification(LocalNotifications& notifications, const QString& title, const QString& body);
/// The reminder to watch the onboarding videos.
void showOnboardingReminder(LocalNotifications& notifications, const QString& title, const QString& body);

/// What a click on a notification leads to.
class NotificationResponder : public QObject
{
    Q_OBJECT
public:
    /// Offered every response first; returns whether it was its own.
    using EngagementHandler = std::function<bool(const QString& requestId, const QString& actionId)>;

    explicit NotificationResponder(LocalNotifications* notifications, QObject* parent = nullptr);
    void setEngagementHandler(EngagementHandler handler) { m_engagement = std::move(handler); }

    void handleResponse(const QString& requestId, const QString& actionId);

Q_SIGNALS:
    /// The onboarding video series is due (from its first video).
    void onboardingSeriesRequested(int index);

private:
    EngagementHandler m_engagement;
};

} // namespace corvane
