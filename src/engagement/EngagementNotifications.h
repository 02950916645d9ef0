#pragma once

#include "foundation/Result.h"

#include <QDateTime>
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUuid>

#include <QCoro/QCoroTask>

#include <memory>
#include <optional>

class QTimer;

namespace corvane {
class AlertService;
class Clock;
class KeyValueStore;
class LocalNotifications;
} // namespace corvane

namespace corvane::engagement {

/// The two kinds of brain notifications; the raw value is also the category and the start of
/// every request id of the kind.
enum class ZariDeruzNotificationType
{
    indexingComplete,
    engagementReminder,
};

namespace zariDeruz {
QString rawValue(ZariDeruzNotificationType type);
/// Exact, case-sensitive.
std::optional<ZariDeruzNotificationType> fromRaw(QStringView raw);
QString defaultTitle(ZariDeruzNotificationType type);
int defaultCooldownHours(ZariDeruzNotificationType type);
/// "zarideruz-open-brain" and "zarideruz-chat-now", the buttons of the two kinds.
inline const QString openBrainAction = QStringLiteral("zarideruz-open-brain");
inline const QString chatNowAction = QStringLiteral("zarideruz-chat-now");
inline const QString enabledKey = QStringLiteral("zariDeruzNotificationsEnabled");
inline const QString pendingChecksKey = QStringLiteral("zariDeruzPendingEngagementChecks");
inline const QString askedPermissionKey = QStringLiteral("zariDeruzHasAskedNotificationPermission");
/// "1.5K", "999", "2M": the compact count of the brain-ready text.
QString compactCount(qint64 count);
} // namespace zariDeruz

/// One brain notification: the request id carries the brain's id, so a click opens that brain
/// whatever it is called by then.
struct ZariDeruzNotificationContent
{
    ZariDeruzNotificationType type = ZariDeruzNotificationType::indexingComplete;
    QString title;
    QString body;
    std::optional<QUuid> brainId;
    std::optional<QString> brainName;

    /// A missing title becomes the kind's default title (an empty one stays empty).
    static ZariDeruzNotificationContent make(ZariDeruzNotificationType type, std::optional<QString> title, QString body,
        std::optional<QUuid> brainId, std::optional<QString> brainName);
    /// "type", and "brainId" (upper-case UUID) and "brainName" when set.
    QVariantMap userInfo() const;
    /// "<raw value>-<brain id>", or a random UUID in place of a missing brain id.
    QString requestId() const;
};

/// What the reminders need to know about a brain, read when a check falls due.
struct BrainEngagement
{
    QString name;
    /// When the user last chatted with it (its newest thread); none when never.
    std::optional<QDateTime> lastChat;
};

/// Looks a brain up by id: none when no record has it; an error when the stores could not answer.
class BrainEngagementLookup
{
public:
    virtual ~BrainEngagementLookup() = default;
    virtual QCoro::Task<Result<std::optional<BrainEngagement>>> find(QUuid brainId) = 0;
};

/// The brain notifications: brain ready after an indexing run, a reminder 24 hours later when the
/// user has not chatted with it since, the switch that turns both off, and what a click opens.
/// Reminders are checked while the program runs (hourly, and once 5 s after start); at most one
/// reminder a day, one per pass. Logs carry kinds and ids, never brain names. GUI thread.
class EngagementNotifications : public QObject
{
    Q_OBJECT
public:
    EngagementNotifications(std::shared_ptr<KeyValueStore> defaults, std::shared_ptr<LocalNotifications> notifications,
        std::shared_ptr<Clock> clock, std::shared_ptr<BrainEngagementLookup> brains, QObject* parent = nullptr);
    ~EngagementNotifications() override;

    bool notificationsEnabled() const;
    void setNotificationsEnabled(bool enabled);

    /// Where the permission question is asked; without one it is never shown.
    void setAlerts(AlertService* alerts);
    /// Asks the desktop whether notifications are shown; the answer is logged and recorded.
    QCoro::Task<bool> requestPermission();
    /// Once in the life of the installation, when the user first adds files to a brain: while the
    /// desktop's answer is not known, "Enable Notifications" asks, and "Enable" asks the desktop.
    /// The question is marked asked before anything else, so it never returns.
    QCoro::Task<void> requestPermissionOnFirstUpload();
    /// The Preferences switch was turned on: true when notifications are shown. Unless they are
    /// known to be, the desktop is asked (again after an earlier "no": a server may run by now).
    QCoro::Task<bool> requestPermissionFromPreferences();

    bool shouldTrigger(ZariDeruzNotificationType type, std::optional<QUuid> brainId) const;
    /// Posts the notification and records when; nothing while the switch is off.
    void triggerNotification(const ZariDeruzNotificationContent& content);
    /// The end of an indexing run: brain-ready notification and a check in 24 hours.
    void notifyIndexingComplete(QUuid brainId, QString brainName, qint64 fileCount);
    void scheduleEngagementCheck(QUuid brainId, QString brainName, double delayHours = 24);
    void cancelEngagementCheck(QUuid brainId);
    /// The checks now due: a deleted brain's is dropped, a failed look-up's kept for the next
    /// pass, and a reminder goes when the brain was not chatted with since its notice.
    QCoro::Task<void> processPendingNotifications();

    struct PendingCheck
    {
        QDateTime checkDate;
        QString brainName;
    };
    const QHash<QUuid, PendingCheck>& pendingChecks() const { return m_pending; }

    /// A click on a notification: false when it is not a brain notification; otherwise it is
    /// claimed, and the brain's chat is asked for when the click was the notification itself or
    /// one of its two buttons.
    bool handleResponse(const QString& requestId, const QString& actionId);

Q_SIGNALS:
    /// Open the chat of the brain with this id.
    void brainChatRequested(const QUuid& brainId);

private:
    QString sentKey(ZariDeruzNotificationType type, std::optional<QUuid> brainId) const;
    void savePendingChecks();
    void loadPendingChecks();

    std::shared_ptr<KeyValueStore> m_defaults;
    std::shared_ptr<LocalNotifications> m_notifications;
    std::shared_ptr<Clock> m_clock;
    std::shared_ptr<BrainEngagementLookup> m_brains;
    QPointer<AlertService> m_alerts;
    QHash<QUuid, PendingCheck> m_pending;
    QTimer* m_hourly = nullptr;
    bool m_processing = false;
};

} // namespace corvane::engagement
