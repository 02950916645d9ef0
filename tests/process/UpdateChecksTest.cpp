/*
 * Drives the release check and the API key check over HTTP against scripted servers, with a clock
 * moved by hand and a usage log kept in memory. A release check reads the feed address from the
 * settings, fetches the feed, compares its version with the running one, and sets the flag,
 * signals and throttle from the outcome. Tests steer it by changing that address, the scripted
 * reply or the clock. The key check is separate: it asks the base URL given in the services and
 * leaves a verdict of valid, invalid or undecided.
 */
#include "process/UpdateChecks.h"

#include "foundation/HttpClient.h"
#include "foundation/UsageLog.h"
#include "foundation/UserDefaults.h"
#include "platform/Clock.h"
#include "testing/AsyncTestSupport.h"
#include "testing/ScriptedServer.h"

#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTemporaryDir>

#include <mutex>

using namespace corvane;
using async_test::awaitResult;
using namespace std::chrono_literals;

namespace update_checks_test {

// Makes a feed whose first item has version 1.0 and whose last has the given one, so taking the
// first item would be noticed. The blanks around the version have to be trimmed by the reader: "
// 4.2 " must come out as "4.2".
QByteArray feed(const QString& version)
{
    return QStringLiteral(R"(<?xml version="1.0"?>
<rss xmlns:sparkle="http://www.andymatuschak.org/xml-namespaces/sparkle" version="2.0"><channel>
<item><title>Old</title><sparkle:version>1.0</sparkle:version></item>
<item><title>New</title><sparkle:version> %1 </sparkle:version></item>
</channel></rss>)")
        .arg(version)
        .toUtf8();
}

// The status can be set apart from the body, so that a well-formed feed can arrive with a failing
// status.
test::ScriptedResponse xml(QByteArray body, int status = 200)
{
    test::ScriptedResponse response;
    response.status = status;
    response.headers = { { "Content-Type", "application/xml" } };
    response.body = std::move(body);
    return response;
}

// Events may be logged from a thread other than the test's, so the list is read and written under
// the mutex.
struct RecordedEvents
{
    std::mutex mutex;
    QList<std::pair<QString, UsageProperties>> events;
};

// Gives a test a server, settings that point to its feed, a clock and a recorded usage log. The
// tests decide what the server answers before they start a check.
class UpdateChecksTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        defaults->setValue(releaseFeed::addressKey, server.url(QStringLiteral("/appcast.xml")).toString());
        // The callback holds its own shared pointer to the list instead of capturing the fixture,
        // so an event logged late still has a valid place to go.
        auto recorded = events;
        installUsageLog(std::make_shared<UsageLog>([] { return true; },
            [recorded](const QString& name, const UsageProperties& properties) {
                std::lock_guard lock(recorded->mutex);
                recorded->events.append({ name, properties });
            }));
    }
    // The log is installed for the whole process. Taking it out here keeps events of later tests
    // from landing in this test's list.
    void TearDown() override { installUsageLog(nullptr); }

    // The services are filled by position, so their order matters: client, settings, clock,
    // running version, edition flag and base URL. The running version is what the feed's version
    // is measured against.
    std::unique_ptr<UpdateChecks> make(QString running, bool tovalo = false)
    {
        return std::make_unique<UpdateChecks>(
            UpdateChecks::Services { http, defaults, clock, std::move(running), tovalo, server.baseUrl() });
    }
    // Copies the names under the lock, so the caller can search the result without holding it. It
    // must not be called while the same thread already holds the mutex.
    QStringList eventNames()
    {
        std::lock_guard lock(events->mutex);
        QStringList names;
        for (const auto& [name, properties] : events->events) {
            names.append(name);
        }
        return names;
    }

    test::ScriptedServer server;
    std::shared_ptr<HttpClient> http = std::make_shared<HttpClient>();
    std::shared_ptr<UserDefaults> defaults = UserDefaults::createTemporary();
    std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>();
    std::shared_ptr<RecordedEvents> events = std::make_shared<RecordedEvents>();
};

} // namespace update_checks_test

using namespace update_checks_test;

TEST(ReleaseFeed, VersionsCompareAsDottedNumbers)
{
    struct Case
    {
        const char* left;
        const char* right;
        std::optional<int> order;
    };
    // Parts are compared as numbers: in 11.3 against 11.25 the 3 is less than 25, where a text
    // comparison would say the opposite. Missing parts count as zero, so 3.1 equals 3.1.0.0. An
    // empty part or one with letters gives no order at all, which callers must tell apart from
    // equal.
    const Case cases[] = {
        { "11.3", "11.25", -1 },
        { "11.25", "11.3", 1 },
        { "2.0", "2", 0 },
        { "2.0.1", "2.0", 1 },
        { "10.0", "9.9.9", 1 },
        { "3.1", "3.1.0.0", 0 },
        { "2.0b1", "2.0", std::nullopt },
        { "", "1.0", std::nullopt },
        { "1..2", "1.2", std::nullopt },
    };
    for (const Case& c : cases) {
        const std::optional<int> order
            = releaseFeed::compareVersions(QString::fromUtf8(c.left), QString::fromUtf8(c.right));
        ASSERT_EQ(order.has_value(), c.order.has_value()) << c.left << " vs " << c.right;
        if (order) {
            // Reduces the result to its sign, as a comparison may return any negative or positive
            // number.
            EXPECT_EQ(*order < 0 ? -1 : (*order > 0 ? 1 : 0), *c.order) << c.left << " vs " << c.right;
        }
    }
}

TEST(ReleaseFeed, TheLastPublishedVersionWinsAndBrokenXmlFails)
{
    EXPECT_EQ(releaseFeed::publishedVersion(feed(QStringLiteral("4.2"))).value(), QStringLiteral("4.2"));
    // Here the version is an attribute of the enclosure and not an element, and the prefix is not
    // declared. Both forms must be read.
    EXPECT_EQ(
        releaseFeed::publishedVersion(R"(<rss><item><enclosure sparkle:version="5.1" url="x"/></item></rss>)").value(),
        QStringLiteral("5.1"));
    // A readable feed without a version succeeds with an empty string, whereas the unclosed
    // document below is an error. The checks treat the two differently.
    EXPECT_EQ(releaseFeed::publishedVersion("<rss><item><title>none</title></item></rss>").value(), QString());
    EXPECT_FALSE(releaseFeed::publishedVersion("<rss><item>").ok());
}

TEST_F(UpdateChecksTest, ANewerReleaseIsFoundOnceAndAnEqualOneClearsTheFlag)
{
    server.on("GET", QStringLiteral("/appcast.xml"), xml(feed(QStringLiteral("11.25"))));
    auto checks = make(QStringLiteral("11.3"));
    QSignalSpy found(checks.get(), &UpdateChecks::updateFound);

    // The answer has three values: true for a newer release, false for a completed check without
    // one, and std::nullopt when no check ran. 11.25 is newer than 11.3, so the numeric comparison
    // is tested through the whole path.
    EXPECT_EQ(awaitResult(checks->checkLastVersionFromXML()), std::optional<bool>(true));
    EXPECT_TRUE(checks->updateAvailable());
    EXPECT_EQ(found.count(), 1);

    auto same = make(QStringLiteral("11.25"));
    EXPECT_EQ(awaitResult(same->checkLastVersionFromXML()), std::optional<bool>(false));
    EXPECT_FALSE(same->updateAvailable());
}

TEST_F(UpdateChecksTest, AnUnreadableRunningVersionCountsAsOneAndAFeedWithoutVersionOffersNothing)
{
    server.on("GET", QStringLiteral("/appcast.xml"), xml(feed(QStringLiteral("1.1"))));
    // A version that is not a dotted number is taken as 1, and 1.1 is above that, so the update is
    // offered. The temporary checker lives until the end of the statement, long enough for the
    // awaited result.
    EXPECT_EQ(awaitResult(make(QStringLiteral("dev-build"))->checkLastVersionFromXML()), std::optional<bool>(true));

    test::ScriptedServer empty;
    empty.on("GET", QStringLiteral("/appcast.xml"), xml("<rss><channel/></rss>"));
    // Points the settings at a second server whose feed has no version. Almost any release would
    // be newer than 0.1, so the false below comes from the missing version and not from the
    // comparison.
    defaults->setValue(releaseFeed::addressKey, empty.url(QStringLiteral("/appcast.xml")).toString());
    EXPECT_EQ(awaitResult(make(QStringLiteral("0.1"))->checkLastVersionFromXML()), std::optional<bool>(false));
}

TEST_F(UpdateChecksTest, FailedChecksAreRecordedAndLeaveTheFlagAndThrottleAlone)
{
    struct Case
    {
        const char* name;
        test::ScriptedResponse response;
    };
    // The second reply holds a valid feed with version 99.0, far above the running 1.0. If the
    // status were ignored, the flag would go up.
    const Case cases[] = {
        { "not xml", xml("<rss><channel>") },
        { "server error", xml(feed(QStringLiteral("99.0")), 500) },
    };
    for (const Case& c : cases) {
        test::ScriptedServer failing;
        failing.on("GET", QStringLiteral("/appcast.xml"), c.response);
        defaults->setValue(releaseFeed::addressKey, failing.url(QStringLiteral("/appcast.xml")).toString());
        auto checks = make(QStringLiteral("1.0"));
        QSignalSpy dialog(checks.get(), &UpdateChecks::updateDialogRequested);
        QCoro::waitFor(checks->callUpdate());
        EXPECT_FALSE(checks->updateAvailable()) << c.name;
        EXPECT_EQ(dialog.count(), 0) << c.name;
        // A failed check must not store the throttle date, or one network error would hold back
        // the next attempt for the whole waiting time.
        EXPECT_FALSE(defaults->contains(UpdateChecks::throttleKey + QStringLiteral("-appExpirationDate"))) << c.name;
    }
    // The list is read directly under the lock here, because eventNames would try to take the same
    // mutex again. One event is expected for each of the two failing cases.
    std::lock_guard lock(events->mutex);
    ASSERT_EQ(events->events.size(), 2);
    for (const auto& [name, properties] : events->events) {
        EXPECT_EQ(name, QStringLiteral("Version.Check.Error"));
        ASSERT_TRUE(properties.contains(QStringLiteral("type")));
        EXPECT_EQ(properties.constFind(QStringLiteral("type"))->toString(), QStringLiteral("checkLatestVersion1"));
    }
}

TEST_F(UpdateChecksTest, AnAnsweredCheckHoldsOffApplicationSwitchesFor48Hours)
{
    server.on("GET", QStringLiteral("/appcast.xml"), xml(feed(QStringLiteral("2.0"))));
    auto checks = make(QStringLiteral("1.0"));
    QSignalSpy dialog(checks.get(), &UpdateChecks::updateDialogRequested);
    const auto feedRequests = [this] {
        return server.requestsTo("GET", QStringLiteral("/appcast.xml")).size();
    };

    // The call returns before the feed has been fetched, so the event loop has to turn until the
    // dialog signal arrives.
    checks->checkForUpdate();
    ASSERT_TRUE(async_test::processEventsUntil([&] { return dialog.count() == 1; }));
    EXPECT_TRUE(eventNames().contains(QStringLiteral("UpdateAvailable")));

    // After 47 hours the wait is not over, and the request count must stay at one. Events are
    // processed before counting, to let a request started wrongly show itself.
    clock->advance(47h);
    checks->checkForUpdate();
    QCoreApplication::processEvents();
    EXPECT_EQ(feedRequests(), 1u);

    // The clock now stands at 47 + 2 = 49 hours, past the 48, so the next switch asks the feed
    // again and brings up the dialog a second time.
    clock->advance(2h);
    checks->checkForUpdate();
    ASSERT_TRUE(async_test::processEventsUntil([&] { return dialog.count() == 2; }));
    EXPECT_EQ(feedRequests(), 2u);
}

TEST_F(UpdateChecksTest, TheOtherEditionNeverAsksAndADeferredRunDoesNothing)
{
    // The feed offers a newer version than the running 1.0, so a request that slipped through
    // would also have something to report.
    server.on("GET", QStringLiteral("/appcast.xml"), xml(feed(QStringLiteral("2.0"))));
    auto tovalo = make(QStringLiteral("1.0"), true);
    QSignalSpy ran(tovalo.get(), &UpdateChecks::scheduledTaskFinished);
    tovalo->checkForUpdate();
    QCoro::waitFor(tovalo->callUpdate());
    // The other edition skips the release check, but its scheduled task still runs to the end and
    // emits the signal.
    tovalo->yourScheduledTask();
    EXPECT_EQ(ran.count(), 1);

    auto checks = make(QStringLiteral("1.0"));
    QSignalSpy deferredRan(checks.get(), &UpdateChecks::scheduledTaskFinished);
    // The argument defers the run: the task returns without a finished signal and without a
    // request.
    checks->yourScheduledTask(true);
    EXPECT_EQ(deferredRan.count(), 0);
    QCoreApplication::processEvents();
    EXPECT_TRUE(server.requests().empty());
}

TEST_F(UpdateChecksTest, WithoutAFeedNoCheckRunsFailsOrIsRecorded)
{
    // Takes away the address that SetUp stored. Having no feed is a normal state and not a
    // failure, so it must not log an error event, unlike a feed that cannot be read.
    defaults->remove(releaseFeed::addressKey);
    auto checks = make(QStringLiteral("1.0"));
    QSignalSpy ran(checks.get(), &UpdateChecks::scheduledTaskFinished);
    for (int appSwitch = 0; appSwitch < 3; ++appSwitch) {
        checks->checkForUpdate();
    }
    QCoro::waitFor(checks->callUpdate());
    // No value, as opposed to false, says that no check took place.
    EXPECT_EQ(QCoro::waitFor(checks->checkLastVersionFromXML()), std::nullopt);
    checks->yourScheduledTask();
    QCoreApplication::processEvents();
    EXPECT_EQ(ran.count(), 1) << "the rest of the schedule still runs";
    EXPECT_TRUE(server.requests().empty());
    EXPECT_TRUE(eventNames().isEmpty()) << eventNames().join(u',').toStdString();
}

TEST_F(UpdateChecksTest, TheScheduleRunsTheReleaseCheck)
{
    server.on("GET", QStringLiteral("/appcast.xml"), xml(feed(QStringLiteral("2.0"))));
    auto checks = make(QStringLiteral("1.0"));
    QSignalSpy found(checks.get(), &UpdateChecks::updateFound);
    // The interval is shortened to 10 ms so the test does not wait. The schedule may fire again
    // before the loop looks, hence at least one signal is asked for and not exactly one.
    checks->startSchedule(10ms);
    ASSERT_TRUE(async_test::processEventsUntil([&] { return found.count() >= 1; }));
}

TEST_F(UpdateChecksTest, TheKeyCheckHonoursTheStatusAndTheBody)
{
    struct Case
    {
        const char* name;
        test::ScriptedResponse response;
        std::optional<bool> verdict;
    };
    // A verdict needs an answer that speaks about the key. A 401 rejects it, and so does a success
    // status with an error object or unreadable text. 503 and 429 tell nothing about the key, so
    // the verdict stays undecided, even where the failing reply contains a data list.
    const Case cases[] = {
        { "models listed", test::ScriptedResponse::json(R"({"data":[{"id":"gpt-4o"},{"id":"gpt-4.1-mini"}]})"), true },
        { "rejected key", test::ScriptedResponse::json(R"({"error":{"message":"Incorrect API key"}})", 401), false },
        { "error object with success status", test::ScriptedResponse::json(R"({"error":{}})"), false },
        { "not json", test::ScriptedResponse::json("<html>", 200), false },
        { "data in a failing reply", test::ScriptedResponse::json(R"({"data":[]})", 503), std::nullopt },
        { "rate limited", test::ScriptedResponse::json(R"({"error":{}})", 429), std::nullopt },
    };
    for (const Case& c : cases) {
        test::ScriptedServer api;
        api.on("GET", QStringLiteral("/v1/models"), c.response);
        // Built by hand because make would pass the fixture's server as base URL, while the key
        // check has to reach this case's own.
        auto checks = std::make_unique<UpdateChecks>(
            UpdateChecks::Services { http, defaults, clock, QStringLiteral("1.0"), false, api.baseUrl() });
        QSignalSpy changed(checks.get(), &UpdateChecks::activeOpenKeyChanged);
        QCoro::waitFor(checks->checkOpenAI(QStringLiteral("sk-test")));
        EXPECT_EQ(checks->activeOpenKey(), c.verdict) << c.name;
        const auto sent = api.requestsTo("GET", QStringLiteral("/v1/models"));
        ASSERT_EQ(sent.size(), 1u) << c.name;
        EXPECT_EQ(sent[0].header("Authorization"), "Bearer sk-test");
        // The signal's second argument carries the model ids in the order of the reply, which is
        // examined for the accepted key.
        if (c.verdict == std::optional<bool>(true)) {
            ASSERT_EQ(changed.count(), 1);
            EXPECT_EQ(changed[0][1].toStringList(),
                QStringList({ QStringLiteral("gpt-4o"), QStringLiteral("gpt-4.1-mini") }));
        }
    }
}

// Keys typed one after the other are checked one after the other; the verdict is the last key's,
// even when an earlier key's answer comes later.
TEST_F(UpdateChecksTest, OnlyTheLatestKeyCheckSetsTheVerdict)
{
    test::ScriptedServer api;
    api.respond("GET", QStringLiteral("/v1/models"), [](const test::RecordedRequest& request) {
        if (request.header("Authorization") == "Bearer sk-old") {
            test::ScriptedResponse late = test::ScriptedResponse::json(R"({"data":[{"id":"gpt-4o"}]})");
            // The delay makes the old key's good answer arrive after the new key's refusal, so
            // start order and answer order are reversed.
            late.delay = std::chrono::milliseconds(300);
            return late;
        }
        return test::ScriptedResponse::json(R"({"error":{"message":"Incorrect API key"}})", 401);
    });
    auto checks = std::make_unique<UpdateChecks>(
        UpdateChecks::Services { http, defaults, clock, QStringLiteral("1.0"), false, api.baseUrl() });
    // Both checks are started before either is awaited, otherwise they would not overlap. Waiting
    // for the older one last makes sure its answer has come in before the verdict is read again.
    auto older = checks->checkOpenAI(QStringLiteral("sk-old"));
    auto newer = checks->checkOpenAI(QStringLiteral("sk-new"));
    QCoro::waitFor(std::move(newer));
    EXPECT_EQ(checks->activeOpenKey(), std::optional<bool>(false));
    QCoro::waitFor(std::move(older));
    EXPECT_EQ(checks->activeOpenKey(), std::optional<bool>(false)) << "the older key's late answer is ignored";
}

TEST_F(UpdateChecksTest, AnEmptyKeyIsInvalidWithoutARequest)
{
    auto checks = make(QStringLiteral("1.0"));
    // Two blanks count as an empty key, so the text is trimmed first. The verdict is invalid and
    // not undecided, and the fixture's server would have recorded a request had one been sent.
    QCoro::waitFor(checks->checkOpenAI(QStringLiteral("  ")));
    EXPECT_EQ(checks->activeOpenKey(), std::optional<bool>(false));
    EXPECT_TRUE(server.requests().empty());
}
