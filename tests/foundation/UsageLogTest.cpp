/*
 * Exercises event recording from the call down to the delivery function: consent is asked, then
 * the event's name and properties land in a list that the tests inspect, while a recorder captures
 * what goes to the debug log. Tests call a log directly or install it for the free function
 * trackLog(). The installed log refers back to the fixture, so it must be removed before the
 * fixture dies. Other tests pin down how values become properties and that a secret's text shows
 * up in neither log.
 */
#include "foundation/UsageLog.h"
#include "foundation/DebugLog.h"
#include "testing/DebugLogRecorder.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QUrl>

#include <atomic>
#include <stdexcept>
#include <string>
#include <thread>

namespace corvane {

// GoogleTest finds this by argument-dependent lookup, so it must stay outside the anonymous
// namespace below; inside it, a failed comparison would not print the value's text.
void PrintTo(const UsageValue& value, std::ostream* out)
{
    *out << value.toString().toStdString();
}

namespace {

// These stop the build, not a test run, if a SecretString converts to a property directly.
// Wrapping it in a QVariant still compiles, so that path is covered at run time by
// ASecretNeverReachesEitherLog.
static_assert(!std::is_constructible_v<UsageValue, SecretString>, "a secret must not become an event property");
static_assert(!std::is_constructible_v<UsageValue, const SecretString&>);
static_assert(!std::is_convertible_v<SecretString, UsageProperties::mapped_type>);

struct DeliveredEvent
{
    QString name;
    UsageProperties properties;
};

// A usage log whose consent answer the test sets, delivering into a list.
class UsageLogTest : public testing::Test
{
protected:
    void SetUp() override { setTraceAllowed(QStringLiteral("on")); }
    // Runs before the fixture's members are destroyed. An installed log left behind would keep
    // callbacks with a dangling pointer to this fixture, and the next test would not start without
    // a log.
    void TearDown() override
    {
        setTraceAllowed(QString());
        installUsageLog(nullptr);
    }

    std::shared_ptr<UsageLog> makeLog()
    {
        // Consent is read at each call rather than captured, so a test can flip it between two
        // events on the same log.
        return std::make_shared<UsageLog>([this] { return allowed.load(); },
            [this](const QString& name, const UsageProperties& properties) {
                // record() may run on several threads at once, and push_back on a shared vector
                // without the lock would be a data race.
                std::lock_guard lock(mutex);
                delivered.push_back({ name, properties });
            });
    }

    std::atomic<bool> allowed = true;
    std::mutex mutex;
    std::vector<DeliveredEvent> delivered;
};

TEST_F(UsageLogTest, DeliversOnlyWhileAllowedAndAsksAtEachEvent)
{
    const auto log = makeLog();
    test::DebugLogRecorder debugLog;
    log->record(
        QStringLiteral("Brain.AutoSync.Disabled"), { { QStringLiteral("reason"), QStringLiteral("globalSwitch") } });
    allowed = false;
    log->record(QStringLiteral("Chat.Error"));
    allowed = true;
    log->record(
        QStringLiteral("Workflow.Run.Error"), { { QStringLiteral("step"), 3 }, { QStringLiteral("retried"), true } });
    // Copied before the assertions, so it holds just what the three record() calls printed: one
    // refusal line for Chat.Error and nothing for the two delivered events.
    const std::string debugOutput = debugLog.text();

    ASSERT_EQ(delivered.size(), 2u);
    EXPECT_EQ(delivered[0].name, QStringLiteral("Brain.AutoSync.Disabled"));
    EXPECT_EQ(delivered[0].properties.value(QStringLiteral("reason"), UsageValue(QString())).toString(),
        QStringLiteral("globalSwitch"));
    EXPECT_EQ(delivered[1].name, QStringLiteral("Workflow.Run.Error"));
    EXPECT_EQ(delivered[1].properties.value(QStringLiteral("step"), UsageValue(0)), UsageValue(3));
    EXPECT_EQ(debugOutput, "Tracking not allowed\n") << "events themselves never go to the debug log";
}

TEST_F(UsageLogTest, TrackLogUsesTheInstalledLogAndDropsWithoutOne)
{
    // Nothing is installed at this point, so the event is dropped; it is not queued for the log
    // installed on the next line, as the final size of 1 shows.
    trackLog(QStringLiteral("Before.Launch.Event"));
    installUsageLog(makeLog());
    trackLog(QStringLiteral("After.Launch.Event"));
    installUsageLog(nullptr);
    trackLog(QStringLiteral("After.Removal.Event"));
    ASSERT_EQ(delivered.size(), 1u);
    EXPECT_EQ(delivered[0].name, QStringLiteral("After.Launch.Event"));
}

TEST_F(UsageLogTest, AFailingDeliveryNeverReachesTheCaller)
{
    // record() has to swallow the exception from the delivery and pass its message on to the debug
    // log, where the search below finds it.
    UsageLog log(
        [] { return true; }, [](const QString&, const UsageProperties&) { throw std::runtime_error("sink down"); });
    test::DebugLogRecorder debugLog;
    EXPECT_NO_THROW(log.record(QStringLiteral("Any.Event.Sent")));
    EXPECT_NE(debugLog.text().find("sink down"), std::string::npos);

    UsageLog throwingConsent([]() -> bool { throw std::runtime_error("settings unreadable"); }, nullptr);
    EXPECT_NO_THROW(throwingConsent.record(QStringLiteral("Any.Event.Sent")));
}

TEST_F(UsageLogTest, RecordsFromManyThreadsAtOnce)
{
    installUsageLog(makeLog());
    std::vector<std::thread> threads;
    // Four threads sending 50 events each must give 200 deliveries; a lost one would show as a
    // smaller count.
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([t] {
            for (int i = 0; i < 50; ++i) {
                trackLog(QStringLiteral("Load.Test.Event"), { { QStringLiteral("thread"), t } });
            }
        });
    }
    for (auto& thread : threads) {
        thread.join();
    }
    EXPECT_EQ(delivered.size(), 200u);
}

struct VariantCase
{
    const char* name;
    QVariant input;
    UsageValue expected;
};

TEST(UsageValue, ConvertsVariantsToTheirKindAndHidesWhatItCannotName)
{
    // Numbers and text keep their kind; 1 << 40 does not fit 32 bits, so narrowing would show. A
    // mixed list becomes a list of texts, here "1" and "x". A map is reduced to its entry count
    // and an unknown type to its type name, so their contents do not reach an event.
    const VariantCase cases[] = {
        { "Invalid", QVariant(), UsageValue(QString()) },
        { "Bool", QVariant(true), UsageValue(true) },
        { "Int", QVariant(-7), UsageValue(-7) },
        { "UnsignedLong", QVariant::fromValue(quint64(1) << 40), UsageValue(qint64(1) << 40) },
        { "Double", QVariant(2.5), UsageValue(2.5) },
        { "String", QVariant(QStringLiteral("pdf")), UsageValue(QStringLiteral("pdf")) },
        { "StringList", QVariant(QStringList { QStringLiteral("a"), QStringLiteral("b") }),
            UsageValue(QStringList { QStringLiteral("a"), QStringLiteral("b") }) },
        { "MixedList", QVariantList { 1, QStringLiteral("x") },
            UsageValue(QStringList { QStringLiteral("1"), QStringLiteral("x") }) },
        { "MapOnlyBySize", QVariantMap { { QStringLiteral("k"), QStringLiteral("private words") } },
            UsageValue(QStringLiteral("<1 entries>")) },
        { "UnknownTypeByName", QVariant::fromValue(std::pair<int, int>(1, 2)),
            UsageValue(QStringLiteral("<std::pair<int,int>>")) },
    };
    for (const VariantCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(UsageValue(c.input), c.expected) << UsageValue(c.input).toString().toStdString();
    }
}

TEST(UsageValue, LengthAndPresenceStandInForTheUsersTextAndSecrets)
{
    // Ten units for "Dear Sam, " and two for the emoji's surrogate pair make 12.
    EXPECT_EQ(UsageValue::lengthOf(QStringLiteral("Dear Sam, 👋")), UsageValue(12)) << "UTF-16 units, as QString counts";
    EXPECT_EQ(UsageValue::presenceOf(SecretString(QStringLiteral("sk-1"))), UsageValue(QStringLiteral("set")));
    EXPECT_EQ(UsageValue::presenceOf(SecretString()), UsageValue(QStringLiteral("empty")));
    EXPECT_EQ(UsageValue(QStringList { QStringLiteral("a"), QStringLiteral("b") }).toString(), QStringLiteral("a, b"));
    EXPECT_EQ(UsageValue(false).toString(), QStringLiteral("false"));
}

// Every way a secret might be handed to either log: none of them may let its text through.
struct SecretRoute
{
    const char* name;
    std::function<void(const SecretString&)> send;
};

TEST_F(UsageLogTest, ASecretNeverReachesEitherLog)
{
    const QString key = QStringLiteral("sk-proj-Zx81qQ");
    const SecretString secret(key);
    installUsageLog(makeLog());
    // The variant hides the type from the compile-time checks above, leaving it to the run-time
    // conversion to withhold the text.
    const auto asVariant = [](const SecretString& s) {
        return QVariant::fromValue(s);
    };
    const SecretRoute routes[] = {
        { "EventVariant",
            [&](const SecretString& s) {
                trackLog(QStringLiteral("Key.Saved"), { { QStringLiteral("key"), asVariant(s) } });
            } },
        { "EventVariantInList",
            [&](const SecretString& s) {
                trackLog(QStringLiteral("Key.Saved"),
                    { { QStringLiteral("keys"), QVariant(QVariantList { QStringLiteral("a"), asVariant(s) }) } });
            } },
        { "EventVariantInNestedList",
            [&](const SecretString& s) {
                trackLog(QStringLiteral("Key.Saved"),
                    { { QStringLiteral("keys"), QVariant(QVariantList { QVariantList { asVariant(s) } }) } });
            } },
        { "EventVariantInMap",
            [&](const SecretString& s) {
                trackLog(QStringLiteral("Key.Saved"),
                    { { QStringLiteral("m"), QVariant(QVariantMap { { QStringLiteral("k"), asVariant(s) } }) } });
            } },
        { "EventPresence",
            [](const SecretString& s) {
                trackLog(QStringLiteral("Key.Saved"), { { QStringLiteral("key"), UsageValue::presenceOf(s) } });
            } },
        { "DebugDirect",
            [](const SecretString& s) {
                print(QStringLiteral("key"), s);
            } },
        { "DebugVariant",
            [&](const SecretString& s) {
                print(asVariant(s));
            } },
        { "DebugVariantList",
            [&](const SecretString& s) {
                print(QVariantList { asVariant(s) });
            } },
        { "DebugWhileTrackingOff",
            [&](const SecretString& s) {
                // With consent withdrawn the event takes the refusal branch, which prints to the
                // debug log; consent is restored so that a route after this one would still
                // deliver.
                allowed = false;
                trackLog(QStringLiteral("Key.Saved"), { { QStringLiteral("key"), asVariant(s) } });
                allowed = true;
            } },
    };
    for (const SecretRoute& route : routes) {
        SCOPED_TRACE(route.name);
        // List and recorder start afresh for each route, so a leak is reported under the name of
        // the route that caused it.
        delivered.clear();
        test::DebugLogRecorder debugLog;
        route.send(secret);
        const QString debugOutput = QString::fromStdString(debugLog.text());
        EXPECT_FALSE(debugOutput.contains(key)) << debugOutput.toStdString();
        for (const DeliveredEvent& event : delivered) {
            for (auto it = event.properties.cbegin(); it != event.properties.cend(); ++it) {
                EXPECT_FALSE(it.value().toString().contains(key)) << it.value().toString().toStdString();
            }
        }
    }
}

} // namespace
} // namespace corvane
