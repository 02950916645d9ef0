// The usage read-back: the maker's statistics endpoints and event query proxy on the scripted
// server, and this computer's own usage-event file.
#include "dashboard/DashboardEvents.h"

#include "foundation/HttpClient.h"
#include "foundation/StrictJson.h"
#include "foundation/UserDefaults.h"
#include "platform/Clock.h"
#include "testing/AsyncTestSupport.h"
#include "testing/ScriptedServer.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace corvane::dashboard {

namespace {

using async_test::awaitResult;

// Runs the activity sources against a scripted server with a manual clock and a stored id. Test
// and identity share one UserDefaults, so a key changed through defaults takes effect in a source
// that already exists.
class DashboardEventsTest : public ::testing::Test
{
protected:
    DashboardEventsTest() { defaults->setValue(AnalyticsIdentity::idKey, QStringLiteral("user-1")); }

    // Statistics paths hang off baseUrl, while the query endpoint is given whole. The zone decides
    // which calendar day counts as today.
    RemoteActivitySource remote(QTimeZone zone = QTimeZone::utc())
    {
        RemoteAnalyticsSettings settings;
        settings.baseUrl = server.baseUrl();
        settings.queryEndpoint = server.url(QStringLiteral("/analytics/query"));
        settings.proxyKey = "proxy-key-1";
        return RemoteActivitySource(http, identity, settings, clock, zone);
    }

    Json bodyOf(const test::RecordedRequest& request) { return *parseJson(request.body); }

    test::ScriptedServer server;
    std::shared_ptr<HttpClient> http = std::make_shared<HttpClient>();
    // Must stay above identity, whose initialiser uses it; members are initialised in the order of
    // their declaration.
    std::shared_ptr<UserDefaults> defaults { UserDefaults::createTemporary() };
    std::shared_ptr<AnalyticsIdentity> identity = std::make_shared<AnalyticsIdentity>(defaults);
    // Tuesday 3 March 2026, 12:00 UTC.
    std::shared_ptr<ManualClock> clock
        = std::make_shared<ManualClock>(QDateTime(QDate(2026, 3, 3), QTime(12, 0), Qt::UTC));
};

} // namespace

TEST_F(DashboardEventsTest, StatisticsRequestsCarryExactlyTheirKeysAndDecodeStrictly)
{
    server.on("POST", QStringLiteral("/api/analytics/user-stats"),
        test::ScriptedResponse::json(R"({"super_command_count": 4, "top_events": []})"));
    server.on("POST", QStringLiteral("/api/analytics/top-events"),
        test::ScriptedResponse::json(R"({"events": [{"event": "SuperCommand.Enter", "count": 3}]})"));
    RemoteActivitySource source = remote();
    Result<UserAnalytics> stats = awaitResult(source.fetchUserStats());
    ASSERT_TRUE(stats.ok());
    EXPECT_EQ(stats->superCommandCount, 4);
    Result<QList<EventCount>> top = awaitResult(source.fetchTopEvents(7));
    ASSERT_TRUE(top.ok());
    EXPECT_EQ(*top, (QList<EventCount> { { QStringLiteral("SuperCommand.Enter"), 3 } }));

    // Whole objects are compared, so an extra key in the request fails just as a missing one does.
    // The id is the one stored by the fixture, and 7 is the argument given to fetchTopEvents.
    const Json statsBody = bodyOf(server.requestsTo("POST", QStringLiteral("/api/analytics/user-stats")).at(0));
    EXPECT_EQ(
        statsBody, Json::parse(R"({"user_id": "user-1", "events": ["SuperCommand.Enter"], "time_range": "30d"})"));
    const Json topBody = bodyOf(server.requestsTo("POST", QStringLiteral("/api/analytics/top-events")).at(0));
    EXPECT_EQ(topBody, Json::parse(R"({"user_id": "user-1", "days": 7, "limit": 10})"));
}

TEST_F(DashboardEventsTest, StatisticsFailuresAreTypedAndOffMeansNoRequest)
{
    // Two answers on one path are served in the order they were added: the first call meets the
    // 401, the second a body that lacks top_events.
    server.on("POST", QStringLiteral("/api/analytics/user-stats"), test::ScriptedResponse::json("{}", 401));
    server.on("POST", QStringLiteral("/api/analytics/user-stats"),
        test::ScriptedResponse::json(R"({"super_command_count": 4})"));
    RemoteActivitySource source = remote();
    Result<UserAnalytics> refused = awaitResult(source.fetchUserStats());
    ASSERT_FALSE(refused.ok());
    EXPECT_EQ(refused.error().code(), int(AnalyticsErrorCode::serverError));
    EXPECT_EQ(refused.error().message(), QStringLiteral("Server error: 401"));

    Result<UserAnalytics> missing = awaitResult(source.fetchUserStats());
    ASSERT_FALSE(missing.ok());
    // The missing list is not taken as empty, so a changed answer format shows up as an error
    // instead of as zeros.
    EXPECT_EQ(missing.error().code(), int(AnalyticsErrorCode::decodingError));

    // Taken before the switch, so that the last line proves the four calls sent nothing. Being
    // switched off is a success with empty data, not an error, and the daily result then has no
    // days at all instead of a week of zeros.
    const std::size_t before = server.requests().size();
    defaults->setValue(AnalyticsIdentity::allowedKey, false);
    EXPECT_EQ(awaitResult(source.fetchUserStats())->superCommandCount, 0);
    EXPECT_TRUE(awaitResult(source.fetchTopEvents(7))->isEmpty());
    EXPECT_TRUE(awaitResult(source.fetchEventTotals(30))->isEmpty());
    EXPECT_TRUE(awaitResult(source.fetchDailyActivity(7))->days.isEmpty());
    EXPECT_EQ(server.requests().size(), before);
}

TEST_F(DashboardEventsTest, TopEventsNeverMakeAnIdWhileStatisticsDo)
{
    // Undoes the id set by the fixture. Without one, fetchTopEvents returns an empty list and
    // sends nothing, while fetchUserStats makes and stores an id. The order of the two calls
    // therefore matters: after the statistics call an id would exist.
    defaults->remove(AnalyticsIdentity::idKey);
    server.on("POST", QStringLiteral("/api/analytics/user-stats"),
        test::ScriptedResponse::json(R"({"super_command_count": 0, "top_events": []})"));
    RemoteActivitySource source = remote();
    EXPECT_TRUE(awaitResult(source.fetchTopEvents(7))->isEmpty());
    EXPECT_TRUE(server.requests().empty());
    EXPECT_TRUE(identity->storedId().isEmpty());
    EXPECT_TRUE(awaitResult(source.fetchUserStats()).ok());
    EXPECT_FALSE(identity->storedId().isEmpty());
    EXPECT_EQ(server.requests().size(), 1U);
}

TEST_F(DashboardEventsTest, DisplayNamesAreTheFirstPieceWithItsCamelCaseSplit)
{
    // Empty pieces between the dots are skipped, so .Enter gives Enter, and ChatOpened gets a
    // blank before its inner capital. Three dots leave no piece at all, and the event's own text
    // is shown.
    const std::pair<const char*, const char*> cases[] = {
        { "SuperCommand.Enter", "Zudav Adiduda" },
        { "Chat.Response.Completed", "Chat" },
        { "ChatOpened", "Chat Opened" },
        { ".Enter", "Enter" },
        { "", "" },
        { "...", "..." },
    };
    for (const auto& [event, shown] : cases) {
        SCOPED_TRACE(event);
        EXPECT_EQ((EventCount { QString::fromLatin1(event), 1 }.displayName()), QString::fromLatin1(shown));
    }
}

TEST_F(DashboardEventsTest, TheIdAndZoneTravelAsQueryValuesNeverInTheQueryText)
{
    // The quotes would end a string literal early if the id were pasted into the query, so the
    // test can tell a bound value from a joined one.
    const QString hostile = QStringLiteral("x' or '1'='1");
    defaults->setValue(AnalyticsIdentity::idKey, hostile);
    // Two of the four rows are usable: [1, 2] has no text for a name and ["x"] has no count. Such
    // rows are dropped without failing the whole answer.
    server.on("POST", QStringLiteral("/analytics/query"),
        test::ScriptedResponse::json(
            R"({"results": [["SuperCommand.Enter", 12], ["Chat.Response.Completed", 5], [1, 2], ["x"]]})"));
    RemoteActivitySource source = remote(QTimeZone(QByteArrayLiteral("America/Los_Angeles")));
    Result<QList<EventCount>> totals = awaitResult(source.fetchEventTotals(30));
    ASSERT_TRUE(totals.ok());
    EXPECT_EQ(*totals,
        (QList<EventCount> {
            { QStringLiteral("SuperCommand.Enter"), 12 }, { QStringLiteral("Chat.Response.Completed"), 5 } }));

    const test::RecordedRequest request = server.requestsTo("POST", QStringLiteral("/analytics/query")).at(0);
    EXPECT_EQ(request.header("x-api-key"), QByteArray("proxy-key-1"));
    const Json body = bodyOf(request);
    ASSERT_EQ(body.size(), 1U);
    const Json& query = body.at("query");
    EXPECT_EQ(query.at("kind"), "HogQLQuery");
    const QString text = QString::fromStdString(query.at("query").get<std::string>());
    // The query text holds the placeholder {id}, and the value sits beside it under values, where
    // its quotes are plain data. The zone travels the same way, by its name.
    EXPECT_FALSE(text.contains(hostile));
    EXPECT_TRUE(text.contains(QStringLiteral("distinct_id = {id}")));
    EXPECT_EQ(query.at("values").at("id"), hostile.toStdString());
    EXPECT_EQ(query.at("values").at("tz"), "America/Los_Angeles");
}

TEST_F(DashboardEventsTest, DailyRowsFillAWeekThatEndsWithTheUsersToday)
{
    // 04:00 UTC on 4 March is 20:00 on 3 March at UTC-8: the evening's events are today's.
    clock->advance(std::chrono::hours(16));
    // The two writing events of 3 March add up to 3 + 2 = 5 under textContent. 24 February lies
    // one day before the week, the date with slashes is not accepted, and Settings.Opened falls in
    // no category, so these three rows count for nothing.
    server.on("POST", QStringLiteral("/analytics/query"), test::ScriptedResponse::json(R"({"results": [
        ["2026-03-03", "SuperCommand.Brain.SmartWrite", 3],
        ["2026-03-03", "SuperCommand.Brain.Rewrite", 2],
        ["2026-03-02", "Chat.Response.Completed", 1],
        ["2026-02-24", "Chat.Response.Completed", 9],
        ["2026/03/01", "Chat.Response.Completed", 4],
        ["2026-03-01", "Settings.Opened", 4]
    ]})"));
    RemoteActivitySource source = remote(QTimeZone(-8 * 3600));
    Result<DailyActivityData> daily = awaitResult(source.fetchDailyActivity(7));
    ASSERT_TRUE(daily.ok());
    // Days without rows are filled in, oldest first: index 0 is 25 February, index 5 is 2 March
    // and index 6 is today.
    ASSERT_EQ(daily->days.size(), 7);
    EXPECT_EQ(daily->days.first().date, QDate(2026, 2, 25));
    EXPECT_EQ(daily->days.last().date, QDate(2026, 3, 3));
    EXPECT_EQ(daily->days.last().count(ActivityCategory::textContent), 5);
    EXPECT_EQ(daily->days.at(5).count(ActivityCategory::chats), 1);
    EXPECT_EQ(daily->totals.at(ActivityCategory::chats), 1);
    EXPECT_EQ(daily->totals.at(ActivityCategory::summaries), 0);
    // Counted back from today: 3 and 2 March have activity, 1 March has none that counts, so the
    // run stops at 2.
    EXPECT_EQ(daily->dayStreak, 2);
    const Json body = bodyOf(server.requestsTo("POST", QStringLiteral("/analytics/query")).at(0));
    // The server must cut the days in the user's zone as well, or its dates would not line up with
    // the week built here.
    EXPECT_TRUE(QString::fromStdString(body.at("query").at("query").get<std::string>())
                    .contains(QStringLiteral("toDate(toTimeZone(timestamp, {tz}))")));
}

TEST_F(DashboardEventsTest, AQueryAddressThatWouldCarryTheKeyInClearIsRefused)
{
    server.on("POST", QStringLiteral("/analytics/query"), test::ScriptedResponse::json(R"({"results": []})"));
    RemoteAnalyticsSettings settings;
    settings.baseUrl = server.baseUrl();
    settings.proxyKey = "proxy-key-1";
    // Plain http to another computer, so the call ends as invalidURL before the key is sent. That
    // code also tells the refusal from a failed connection.
    settings.queryEndpoint = QUrl(QStringLiteral("http://192.0.2.1/analytics/query"));
    RemoteActivitySource inClear(http, identity, settings, clock, QTimeZone::utc());
    Result<DailyActivityData> refused = awaitResult(inClear.fetchDailyActivity(7));
    ASSERT_FALSE(refused.ok());
    EXPECT_EQ(refused.error().code(), int(AnalyticsErrorCode::invalidURL));
    EXPECT_TRUE(server.requests().empty());
    // This computer over http may carry it.
    EXPECT_TRUE(awaitResult(remote().fetchDailyActivity(7)).ok());
    EXPECT_EQ(server.requestsTo("POST", QStringLiteral("/analytics/query")).size(), 1u);
}

TEST_F(DashboardEventsTest, AQueryAnswerThatIsNotRowsFailsWhole)
{
    // A number for results, text that is not JSON, a row that is not an array, and no results
    // member. The 7 fails the whole answer although the row before it is good, whereas an array
    // with unusable cells is merely skipped, as the query test above shows.
    const char* answers[] = { R"({"results": 5})", "not json", R"({"results": [["a", 1], 7]})", R"({"rows": []})" };
    for (const char* answer : answers) {
        server.on("POST", QStringLiteral("/analytics/query"), test::ScriptedResponse::json(answer));
    }
    // Queued behind the four bad answers for the two calls after the loop; an extra request in
    // between would shift them.
    server.on("POST", QStringLiteral("/analytics/query"), test::ScriptedResponse::json("{}", 500));
    server.on("POST", QStringLiteral("/analytics/query"), test::ScriptedResponse::json(R"({"results": []})"));
    RemoteActivitySource source = remote();
    for (const char* answer : answers) {
        SCOPED_TRACE(answer);
        Result<QList<EventCount>> totals = awaitResult(source.fetchEventTotals(30));
        ASSERT_FALSE(totals.ok());
        EXPECT_EQ(totals.error().code(), int(AnalyticsErrorCode::decodingError));
    }
    Result<DailyActivityData> failed = awaitResult(source.fetchDailyActivity(7));
    ASSERT_FALSE(failed.ok());
    EXPECT_EQ(failed.error().code(), int(AnalyticsErrorCode::serverError));
    // No rows is a valid answer: the week still has its seven days, the streak is 0 and the four
    // categories are present.
    Result<DailyActivityData> empty = awaitResult(source.fetchDailyActivity(7));
    ASSERT_TRUE(empty.ok());
    EXPECT_EQ(empty->days.size(), 7);
    EXPECT_EQ(empty->dayStreak, 0);
    EXPECT_EQ(empty->totals.size(), 4U);
}

TEST_F(DashboardEventsTest, TheLocalEventFileAnswersTheSameQuestions)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("usage-events.jsonl"));
    // The source is given just the main path and finds the .1 file itself. The chat of 2 March
    // exists there alone, so the checks on that day prove it was read.
    QFile older(path + QStringLiteral(".1"));
    ASSERT_TRUE(older.open(QIODevice::WriteOnly));
    older.write(R"({"time":"2026-03-02T10:00:00.000Z","event":"Chat.Response.Completed","properties":{}})"
                "\n");
    older.close();
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The broken line is skipped and the lines after it still count. Of the three
    // SuperCommand.Enter events the one from December is too old, which leaves 2.
    // SuperCommand.Web.Summarize counts under summaries and not under superCommand.
    file.write(R"({"time":"2026-03-03T09:00:00.000Z","event":"SuperCommand.Enter","properties":{}})"
               "\n"
               "broken line\n"
               R"({"time":"2026-03-03T09:30:00.000Z","event":"SuperCommand.Enter","properties":{}})"
               "\n"
               R"({"time":"2026-03-03T09:45:00.000Z","event":"SuperCommand.Web.Summarize","properties":{}})"
               "\n"
               R"({"time":"2025-12-01T09:45:00.000Z","event":"SuperCommand.Enter","properties":{}})"
               "\n");
    file.close();
    LocalActivitySource source(path, identity, clock, QTimeZone::utc());
    Result<UserAnalytics> stats = awaitResult(source.fetchUserStats());
    ASSERT_TRUE(stats.ok());
    EXPECT_EQ(stats->superCommandCount, 2);
    Result<QList<EventCount>> totals = awaitResult(source.fetchEventTotals(30));
    ASSERT_TRUE(totals.ok());
    EXPECT_EQ(totals->first(), (EventCount { QStringLiteral("SuperCommand.Enter"), 2 }));
    Result<DailyActivityData> daily = awaitResult(source.fetchDailyActivity(7));
    ASSERT_TRUE(daily.ok());
    EXPECT_EQ(daily->days.last().count(ActivityCategory::superCommand), 2);
    EXPECT_EQ(daily->days.last().count(ActivityCategory::summaries), 1);
    EXPECT_EQ(daily->days.at(5).count(ActivityCategory::chats), 1);
    // One day comes from each file: 3 March from the main one, 2 March from the older one.
    EXPECT_EQ(daily->dayStreak, 2);

    // The switch empties the local source too, although its files are still there.
    defaults->setValue(AnalyticsIdentity::allowedKey, false);
    EXPECT_TRUE(awaitResult(source.fetchDailyActivity(7))->days.isEmpty());
}

} // namespace corvane::dashboard
