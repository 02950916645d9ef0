#pragma once

#include "dashboard/DashboardRecords.h"
#include "foundation/Result.h"

#include <QByteArray>
#include <QCoro/QCoroTask>
#include <QList>
#include <QString>
#include <QTimeZone>
#include <QUrl>

#include <memory>

namespace corvane {
class Clock;
class HttpClient;
class KeyValueStore;
} // namespace corvane

namespace corvane::dashboard {

/// Failures of the usage read-back ("analytics" domain); their messages are the readable texts.
inline const QString analyticsErrorDomain = QStringLiteral("analytics");
enum class AnalyticsErrorCode
{
    serverError = 1,
    invalidURL,
    invalidResponse,
    decodingError,
    encodingError,
};

/// One event name with how often it happened.
struct EventCount
{
    QString event;
    qint64 count = 0;
    /// The first dot-separated piece with its camel case split ("ChatOpened" → "Chat Opened"); the
    /// name unchanged when it has no piece.
    QString displayName() const;
    bool operator==(const EventCount&) const = default;
};

struct UserAnalytics
{
    qint64 superCommandCount = 0;
    QList<EventCount> topEvents;
};

/// The user's consent to usage events and the anonymous id they are kept under. Reads the user
/// defaults on every call; GUI thread.
class AnalyticsIdentity
{
public:
    inline static const QString allowedKey = QStringLiteral("privacyTrackingAllowed");
    inline static const QString idKey = QStringLiteral("anonymousId");

    explicit AnalyticsIdentity(std::shared_ptr<KeyValueStore> defaults);
    /// On unless the user switched anonymous events off (a stored false).
    bool isAllowed() const;
    /// The stored id; a new one is made and stored when none is.
    QString distinctId();
    /// The stored id, or empty; never makes one.
    QString storedId() const;

private:
    std::shared_ptr<KeyValueStore> m_defaults;
};

/// Where the dashboard reads the user's own usage back from. While anonymous events are off every
/// operation answers empty at once. GUI thread; the operations may overlap.
class ActivitySource
{
public:
    virtual ~ActivitySource();
    /// The palette's "SuperCommand.Enter" count over 30 days and the top events.
    virtual QCoro::Task<Result<UserAnalytics>> fetchUserStats() = 0;
    /// Up to 10 events of the last `days`, largest count first.
    virtual QCoro::Task<Result<QList<EventCount>>> fetchTopEvents(int days) = 0;
    /// Every event name's count over the last `days`, largest first.
    virtual QCoro::Task<Result<QList<EventCount>>> fetchEventTotals(int days) = 0;
    /// The last `days` calendar days of the user's zone, today last, with the category counts.
    virtual QCoro::Task<Result<DailyActivityData>> fetchDailyActivity(int days) = 0;
};

/// The window of `days` days ending with `today`, filled from (day, event, count) rows; rows of
/// other days or events without a category are ignored; totals for every category; the streak.
struct DayEventRow
{
    QDate day;
    QString event;
    qint64 count = 0;
};
DailyActivityData dailyActivityFrom(const QList<DayEventRow>& rows, int days, QDate today);

/// The maker's read-back services: the user-statistics and top-events endpoints under `baseUrl`
/// and the event query proxy at `queryEndpoint` with its key. The anonymous id and the time zone
/// travel as query values, never inside the query text; neither the id nor a reply is logged.
struct RemoteAnalyticsSettings
{
    QUrl baseUrl;
    QUrl queryEndpoint;
    QByteArray proxyKey;
};

class RemoteActivitySource final : public ActivitySource
{
public:
    RemoteActivitySource(std::shared_ptr<HttpClient> http, std::shared_ptr<AnalyticsIdentity> identity,
        RemoteAnalyticsSettings settings, std::shared_ptr<const Clock> clock, QTimeZone zone);

    QCoro::Task<Result<UserAnalytics>> fetchUserStats() override;
    QCoro::Task<Result<QList<EventCount>>> fetchTopEvents(int days) override;
    QCoro::Task<Result<QList<EventCount>>> fetchEventTotals(int days) override;
    QCoro::Task<Result<DailyActivityData>> fetchDailyActivity(int days) override;

    static QString eventTotalsQuery(int days);
    static QString dailyActivityQuery(int days);

private:
    QCoro::Task<Result<QList<QList<QVariant>>>> runQuery(QString query, QString distinctId);

    std::shared_ptr<HttpClient> m_http;
    std::shared_ptr<AnalyticsIdentity> m_identity;
    RemoteAnalyticsSettings m_settings;
    std::shared_ptr<const Clock> m_clock;
    QTimeZone m_zone;
};

/// This computer's own record of usage events (the usage-event file, one JSON object a line, and
/// its previous generation "<file>.1"), read on a worker; it answers the same questions as the
/// maker's services, so the charts show what this computer recorded.
class LocalActivitySource final : public ActivitySource
{
public:
    LocalActivitySource(QString eventFile, std::shared_ptr<AnalyticsIdentity> identity,
        std::shared_ptr<const Clock> clock, QTimeZone zone);

    QCoro::Task<Result<UserAnalytics>> fetchUserStats() override;
    QCoro::Task<Result<QList<EventCount>>> fetchTopEvents(int days) override;
    QCoro::Task<Result<QList<EventCount>>> fetchEventTotals(int days) override;
    QCoro::Task<Result<DailyActivityData>> fetchDailyActivity(int days) override;

    struct Event
    {
        QDateTime time;
        QString name;
    };
    /// The events of both generations of the file; unreadable lines are skipped. Any thread.
    static QList<Event> readEvents(const QString& eventFile);

private:
    QCoro::Task<QList<Event>> events() const;

    QString m_file;
    std::shared_ptr<AnalyticsIdentity> m_identity;
    std::shared_ptr<const Clock> m_clock;
    QTimeZone m_zone;
};

} // namespace corvane::dashboard
