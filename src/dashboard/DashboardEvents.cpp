#include "dashboard/DashboardEvents.h"

#include "foundation/NetworkAddress.h"

#include "foundation/DebugLog.h"
#include "foundation/HttpClient.h"
#include "foundation/KeyValueStore.h"
#include "foundation/StrictJson.h"
#include "foundation/Tasks.h"
#include "platform/Clock.h"

#include <QFile>
#include <QRegularExpression>

#include <algorithm>
#include <chrono>

namespace corvane::dashboard {

namespace {

using namespace std::chrono_literals;

/// Replies of the read-back services are small; anything larger is not theirs.
constexpr qint64 maxReplyBytes = 2 * 1024 * 1024;
/// Both generations of the usage-event file stay near 1 MB each; more is not that file.
constexpr qint64 maxEventFileBytes = 8 * 1024 * 1024;

Failure analyticsFailure(AnalyticsErrorCode code, int status = 0)
{
    switch (code) {
    case AnalyticsErrorCode::serverError:
        return Failure(analyticsErrorDomain, int(code), QStringLiteral("Server error: %1").arg(status));
    case AnalyticsErrorCode::invalidURL:
        return Failure(analyticsErrorDomain, int(code), QStringLiteral("Invalid analytics URL"));
    case AnalyticsErrorCode::invalidResponse:
        return Failure(analyticsErrorDomain, int(code), QStringLiteral("Invalid response from analytics server"));
    case AnalyticsErrorCode::decodingError:
        return Failure(analyticsErrorDomain, int(code), QStringLiteral("Failed to decode analytics response"));
    case AnalyticsErrorCode::encodingError:
        return Failure(analyticsErrorDomain, int(code), QStringLiteral("Failed to encode analytics query"));
    }
    return Failure(analyticsErrorDomain, int(code), QString());
}

std::string utf8(const QString& text)
{
    return text.toStdString();
}

Result<QList<EventCount>> eventCountsOf(const Json& array)
{
    if (!array.is_array()) {
        return analyticsFailure(AnalyticsErrorCode::decodingError);
    }
    QList<EventCount> counts;
    for (const Json& item : array) {
        Result<QString> event = requiredString(item, QStringLiteral("event"));
        Result<qint64> count = requiredInteger(item, QStringLiteral("count"));
        if (!event || !count) {
            return analyticsFailure(AnalyticsErrorCode::decodingError);
        }
        counts.append({ *event, *count });
    }
    return counts;
}

QVariant cellOf(const Json& cell)
{
    if (cell.is_string()) {
        return QString::fromStdString(cell.get<std::string>());
    }
    if (cell.is_number_integer()) {
        return QVariant::fromValue(cell.get<qint64>());
    }
    return {};
}

bool isInteger(const QVariant& value)
{
    return value.typeId() == QMetaType::LongLong;
}

QList<EventCount> totalsFromRows(const QList<QList<QVariant>>& rows)
{
    QList<EventCount> totals;
    for (const QList<QVariant>& row : rows) {
        if (row.size() >= 2 && row.at(0).typeId() == QMetaType::QString && isInteger(row.at(1))) {
            totals.append({ row.at(0).toString(), row.at(1).toLongLong() });
        }
    }
    return totals;
}

QList<DayEventRow> dayRowsFrom(const QList<QList<QVariant>>& rows)
{
    QList<DayEventRow> parsed;
    for (const QList<QVariant>& row : rows) {
        if (row.size() < 3 || row.at(0).typeId() != QMetaType::QString || row.at(1).typeId() != QMetaType::QString
            || !isInteger(row.at(2))) {
            continue;
        }
        const QDate day = QDate::fromString(row.at(0).toString(), QStringLiteral("yyyy-MM-dd"));
        if (day.isValid()) {
            parsed.append({ day, row.at(1).toString(), row.at(2).toLongLong() });
        }
    }
    return parsed;
}

QList<EventCount> sortedCounts(const QHash<QString, qint64>& counts, int limit)
{
    QList<EventCount> list;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        list.append({ it.key(), it.value() });
    }
    std::sort(list.begin(), list.end(), [](const EventCount& a, const EventCount& b) {
        return a.count != b.count ? a.count > b.count : a.event < b.event;
    });
    if (limit > 0 && list.size() > limit) {
        list.resize(limit);
    }
    return list;
}

/// One statistics request: the JSON body posted, the reply's JSON when the status is 200.
QCoro::Task<Result<Json>> postStatistics(std::shared_ptr<HttpClient> http, QUrl url, Json body)
{
    HttpRequest request = HttpRequest::post(url, QByteArray::fromStdString(body.dump()));
    request.timeout = 10s;
    request.maxResponseBytes = maxReplyBytes;
    auto sending = http->send(std::move(request));
    Result<HttpResponse> reply = co_await std::move(sending);
    if (!reply) {
        co_return reply.error();
    }
    if (reply->status != 200) {
        co_return analyticsFailure(AnalyticsErrorCode::serverError, reply->status);
    }
    Result<Json> parsed = parseJson(reply->body);
    if (!parsed) {
        co_return analyticsFailure(AnalyticsErrorCode::decodingError);
    }
    co_return parsed;
}

/// How often each event happened since a moment.
QHash<QString, qint64> countsSince(const QList<LocalActivitySource::Event>& events, const QDateTime& since)
{
    QHash<QString, qint64> counts;
    for (const LocalActivitySource::Event& event : events) {
        if (event.time >= since) {
            counts[event.name] += 1;
        }
    }
    return counts;
}

} // namespace

QString EventCount::displayName() const
{
    const QStringList pieces = event.split(u'.', Qt::SkipEmptyParts);
    if (pieces.isEmpty()) {
        return event;
    }
    static const QRegularExpression camel(QStringLiteral("([a-z])([A-Z])"));
    QString first = pieces.constFirst();
    first.replace(camel, QStringLiteral("\\1 \\2"));
    // The palette's events keep its code name; people know it by its product name.
    return first == QLatin1String("Super Command") ? QStringLiteral("Zudav Adiduda") : first;
}

AnalyticsIdentity::AnalyticsIdentity(std::shared_ptr<KeyValueStore> defaults)
    : m_defaults(std::move(defaults))
{ }

bool AnalyticsIdentity::isAllowed() const
{
    return m_defaults->read<bool>(allowedKey).valueOr(true);
}

QString AnalyticsIdentity::distinctId()
{
    QString id = storedId();
    if (id.isEmpty()) {
        id = QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
        m_defaults->setValue(idKey, id);
    }
    return id;
}

QString AnalyticsIdentity::storedId() const
{
    return m_defaults->stringValue(idKey);
}

ActivitySource::~ActivitySource() = default;

DailyActivityData dailyActivityFrom(const QList<DayEventRow>& rows, int days, QDate today)
{
    DailyActivityData data;
    for (int offset = days - 1; offset >= 0; --offset) {
        data.days.append(DayActivity::empty(today.addDays(-offset)));
    }
    for (const DayEventRow& row : rows) {
        const std::optional<ActivityCategory> category = activityCategory::from(row.event);
        if (!category) {
            continue;
        }
        for (DayActivity& day : data.days) {
            if (day.date == row.day) {
                day.counts[*category] += row.count;
            }
        }
    }
    for (ActivityCategory category : activityCategory::allCases()) {
        qint64 total = 0;
        for (const DayActivity& day : data.days) {
            total += day.count(category);
        }
        data.totals[category] = total;
    }
    data.dayStreak = DailyActivityData::streakOf(data.days);
    return data;
}

RemoteActivitySource::RemoteActivitySource(std::shared_ptr<HttpClient> http,
    std::shared_ptr<AnalyticsIdentity> identity, RemoteAnalyticsSettings settings, std::shared_ptr<const Clock> clock,
    QTimeZone zone)
    : m_http(std::move(http))
    , m_identity(std::move(identity))
    , m_settings(std::move(settings))
    , m_clock(std::move(clock))
    , m_zone(std::move(zone))
{ }

QString RemoteActivitySource::eventTotalsQuery(int days)
{
    return QStringLiteral("select event, count() as total from events where distinct_id = {id} and timestamp >= "
                          "now() - interval %1 day group by event order by total desc")
        .arg(days);
}

QString RemoteActivitySource::dailyActivityQuery(int days)
{
    QStringList quoted;
    for (const QString& name : activityCategory::allEventNames()) {
        quoted.append(u'\'' + name + u'\'');
    }
    return QStringLiteral("SELECT\n    toDate(toTimeZone(timestamp, {tz})) as day,\n    event,\n    count() as total\n"
                          "FROM events\nWHERE distinct_id = {id}\n    AND timestamp >= now() - interval %1 day\n"
                          "    AND event IN (%2)\nGROUP BY day, event\nORDER BY day ASC")
        .arg(days)
        .arg(quoted.join(QStringLiteral(", ")));
}

QCoro::Task<Result<UserAnalytics>> RemoteActivitySource::fetchUserStats()
{
    if (!m_identity->isAllowed()) {
        co_return UserAnalytics {};
    }
    const QString id = m_identity->distinctId();
    const QUrl url(m_settings.baseUrl.toString() + QStringLiteral("/api/analytics/user-stats"));
    if (id.isEmpty()) {
        co_return UserAnalytics {};
    }
    if (!url.isValid() || m_settings.baseUrl.isEmpty()) {
        co_return analyticsFailure(AnalyticsErrorCode::invalidURL);
    }
    Json body = Json::object();
    body["user_id"] = utf8(id);
    body["events"] = Json::array({ "SuperCommand.Enter" });
    body["time_range"] = "30d";
    auto posting = postStatistics(m_http, url, std::move(body));
    Result<Json> parsed = co_await std::move(posting);
    if (!parsed) {
        co_return parsed.error();
    }
    Result<qint64> count = requiredInteger(*parsed, QStringLiteral("super_command_count"));
    if (!count || !parsed->contains("top_events")) {
        co_return analyticsFailure(AnalyticsErrorCode::decodingError);
    }
    Result<QList<EventCount>> top = eventCountsOf(parsed->at("top_events"));
    if (!top) {
        co_return top.error();
    }
    co_return UserAnalytics { *count, *top };
}

QCoro::Task<Result<QList<EventCount>>> RemoteActivitySource::fetchTopEvents(int days)
{
    // Unlike the statistics, the top events never make an id: without one there is nothing to ask.
    const QString id = m_identity->storedId();
    if (!m_identity->isAllowed() || id.isEmpty()) {
        co_return QList<EventCount>();
    }
    const QUrl url(m_settings.baseUrl.toString() + QStringLiteral("/api/analytics/top-events"));
    if (!url.isValid() || m_settings.baseUrl.isEmpty()) {
        co_return analyticsFailure(AnalyticsErrorCode::invalidURL);
    }
    Json body = Json::object();
    body["user_id"] = utf8(id);
    body["days"] = days;
    body["limit"] = 10;
    auto posting = postStatistics(m_http, url, std::move(body));
    Result<Json> parsed = co_await std::move(posting);
    if (!parsed) {
        co_return parsed.error();
    }
    if (!parsed->is_object() || !parsed->contains("events")) {
        co_return analyticsFailure(AnalyticsErrorCode::decodingError);
    }
    co_return eventCountsOf(parsed->at("events"));
}

QCoro::Task<Result<QList<QList<QVariant>>>> RemoteActivitySource::runQuery(QString query, QString distinctId)
{
    // The proxy key goes with every query: an address that would carry it in clear to another
    // computer is refused before anything is sent.
    if (!m_settings.queryEndpoint.isValid() || m_settings.queryEndpoint.isEmpty()
        || !keyMayTravelTo(m_settings.queryEndpoint)) {
        co_return analyticsFailure(AnalyticsErrorCode::invalidURL);
    }
    Json inner = Json::object();
    inner["kind"] = "HogQLQuery";
    inner["query"] = utf8(query);
    // The id is the user's editable setting: it travels as a value, so no text of it can change
    // what the query does.
    inner["values"] = Json::object({ { "id", utf8(distinctId) }, { "tz", utf8(QString::fromUtf8(m_zone.id())) } });
    Json body = Json::object();
    body["query"] = std::move(inner);
    HttpRequest request = HttpRequest::post(m_settings.queryEndpoint, QByteArray::fromStdString(body.dump()));
    request.setHeader("x-api-key", m_settings.proxyKey);
    request.timeout = 5s;
    request.maxResponseBytes = maxReplyBytes;
    auto sending = m_http->send(std::move(request));
    Result<HttpResponse> reply = co_await std::move(sending);
    if (!reply) {
        co_return reply.error();
    }
    if (reply->status != 200) {
        print("[PostHog] Server error: ", reply->status);
        co_return analyticsFailure(AnalyticsErrorCode::serverError, reply->status);
    }
    print("[PostHog] Response of ", reply->body.size(), " bytes");
    Result<Json> parsed = parseJson(reply->body);
    if (!parsed || !parsed->is_object() || !parsed->contains("results") || !parsed->at("results").is_array()) {
        co_return analyticsFailure(AnalyticsErrorCode::decodingError);
    }
    QList<QList<QVariant>> rows;
    for (const Json& row : parsed->at("results")) {
        if (!row.is_array()) {
            co_return analyticsFailure(AnalyticsErrorCode::decodingError);
        }
        QList<QVariant> cells;
        for (const Json& cell : row) {
            cells.append(cellOf(cell));
        }
        rows.append(std::move(cells));
    }
    co_return rows;
}

QCoro::Task<Result<QList<EventCount>>> RemoteActivitySource::fetchEventTotals(int days)
{
    print("[PostHog] fetchPostHogEvents called");
    if (!m_identity->isAllowed()) {
        print("[PostHog] privacyTrackingAllowed is false - returning empty without network call");
        co_return QList<EventCount>();
    }
    const QString id = m_identity->distinctId();
    if (id.isEmpty()) {
        co_return QList<EventCount>();
    }
    auto querying = runQuery(eventTotalsQuery(days), id);
    Result<QList<QList<QVariant>>> rows = co_await std::move(querying);
    if (!rows) {
        co_return rows.error();
    }
    co_return totalsFromRows(*rows);
}

QCoro::Task<Result<DailyActivityData>> RemoteActivitySource::fetchDailyActivity(int days)
{
    print("[PostHog] fetchDailyActivityEvents called");
    if (!m_identity->isAllowed()) {
        print("[PostHog] privacyTrackingAllowed is false - returning empty without network call");
        co_return DailyActivityData {};
    }
    const QString id = m_identity->distinctId();
    if (id.isEmpty()) {
        co_return DailyActivityData {};
    }
    auto querying = runQuery(dailyActivityQuery(days), id);
    Result<QList<QList<QVariant>>> rows = co_await std::move(querying);
    if (!rows) {
        co_return rows.error();
    }
    // The service buckets days in the zone sent with the query, so "today" is the user's today.
    co_return dailyActivityFrom(dayRowsFrom(*rows), days, m_clock->now().toTimeZone(m_zone).date());
}

LocalActivitySource::LocalActivitySource(
    QString eventFile, std::shared_ptr<AnalyticsIdentity> identity, std::shared_ptr<const Clock> clock, QTimeZone zone)
    : m_file(std::move(eventFile))
    , m_identity(std::move(identity))
    , m_clock(std::move(clock))
    , m_zone(std::move(zone))
{ }

QList<LocalActivitySource::Event> LocalActivitySource::readEvents(const QString& eventFile)
{
    QList<Event> events;
    for (const QString& path : QStringList { eventFile + QStringLiteral(".1"), eventFile }) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly) || file.size() > maxEventFileBytes) {
            continue;
        }
        const QByteArray content = file.readAll();
        for (const QByteArray& line : content.split('\n')) {
            if (line.trimmed().isEmpty()) {
                continue;
            }
            Result<Json> record = parseJson(line);
            if (!record || !record->is_object()) {
                continue;
            }
            Result<QString> time = requiredString(*record, QStringLiteral("time"));
            Result<QString> name = requiredString(*record, QStringLiteral("event"));
            if (!time || !name) {
                continue;
            }
            const QDateTime when = QDateTime::fromString(*time, Qt::ISODateWithMs);
            if (when.isValid()) {
                events.append({ when, *name });
            }
        }
    }
    return events;
}

QCoro::Task<QList<LocalActivitySource::Event>> LocalActivitySource::events() const
{
    if (!m_identity->isAllowed()) {
        co_return QList<Event>();
    }
    auto reading = offload([file = m_file] { return readEvents(file); });
    co_return co_await std::move(reading);
}

QCoro::Task<Result<UserAnalytics>> LocalActivitySource::fetchUserStats()
{
    auto reading = events();
    const QList<Event> all = co_await std::move(reading);
    UserAnalytics stats;
    const QHash<QString, qint64> counts = countsSince(all, m_clock->now().addDays(-30));
    stats.superCommandCount = counts.value(QStringLiteral("SuperCommand.Enter"));
    stats.topEvents = sortedCounts(counts, 10);
    co_return stats;
}

QCoro::Task<Result<QList<EventCount>>> LocalActivitySource::fetchTopEvents(int days)
{
    auto reading = events();
    const QList<Event> all = co_await std::move(reading);
    co_return sortedCounts(countsSince(all, m_clock->now().addDays(-days)), 10);
}

QCoro::Task<Result<QList<EventCount>>> LocalActivitySource::fetchEventTotals(int days)
{
    auto reading = events();
    const QList<Event> all = co_await std::move(reading);
    co_return sortedCounts(countsSince(all, m_clock->now().addDays(-days)), 0);
}

QCoro::Task<Result<DailyActivityData>> LocalActivitySource::fetchDailyActivity(int days)
{
    if (!m_identity->isAllowed()) {
        co_return DailyActivityData {};
    }
    auto reading = events();
    const QList<Event> all = co_await std::move(reading);
    QList<DayEventRow> rows;
    for (const Event& event : all) {
        rows.append({ event.time.toTimeZone(m_zone).date(), event.name, 1 });
    }
    co_return dailyActivityFrom(rows, days, m_clock->now().toTimeZone(m_zone).date());
}

} // namespace corvane::dashboard
