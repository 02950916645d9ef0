#include "platform/TerminationSignals.h"

#include "testing/AsyncTestSupport.h"

#include <QSignalSpy>

#include <csignal>
#include <cstdlib>
#include <ostream>

#include <gtest/gtest.h>

namespace corvane {
namespace {

using async_test::processEventsUntil;

struct NamedSignal
{
    const char* name;
    int number;
};

void PrintTo(const NamedSignal& signal, std::ostream* out)
{
    *out << signal.name;
}

sighandler_t handlerOf(int signalNumber)
{
    struct sigaction now
    {
    };
    ::sigaction(signalNumber, nullptr, &now);
    return now.sa_handler;
}

class TerminationSignalsDelivery : public ::testing::TestWithParam<NamedSignal>
{
};

// Each signal reaches the main thread as one request naming it, and the process keeps the actions it
// had before once the object goes.
TEST_P(TerminationSignalsDelivery, TheSignalBecomesOneQuitRequestOnTheMainThread)
{
    const int number = GetParam().number;
    const sighandler_t before = handlerOf(number);
    {
        TerminationSignals signals;
        ASSERT_TRUE(signals.isInstalled());
        QSignalSpy requests(&signals, &TerminationSignals::quitRequested);
        ASSERT_EQ(::raise(number), 0);
        ASSERT_TRUE(processEventsUntil([&] { return requests.count() > 0; })) << "no quit request";
        QCoreApplication::processEvents();
        ASSERT_EQ(requests.count(), 1);
        EXPECT_EQ(requests.first().first().toInt(), number);
    }
    EXPECT_EQ(handlerOf(number), before) << "the earlier action was not put back";
}

INSTANTIATE_TEST_SUITE_P(Signals, TerminationSignalsDelivery,
    ::testing::Values(NamedSignal { "Term", SIGTERM }, NamedSignal { "Int", SIGINT }, NamedSignal { "Hup", SIGHUP }),
    [](const ::testing::TestParamInfo<NamedSignal>& info) { return std::string(info.param.name); });

// A process started with a signal ignored (nohup, a background job) keeps ignoring it: only the
// signals it would have died of become requests.
TEST(TerminationSignals, ASignalIgnoredAtTheStartStaysIgnored)
{
    struct sigaction ignore
    {
    };
    ignore.sa_handler = SIG_IGN;
    struct sigaction earlier
    {
    };
    ASSERT_EQ(::sigaction(SIGHUP, &ignore, &earlier), 0);
    {
        TerminationSignals signals;
        QSignalSpy requests(&signals, &TerminationSignals::quitRequested);
        EXPECT_EQ(handlerOf(SIGHUP), SIG_IGN);
        ASSERT_EQ(::raise(SIGHUP), 0);
        ASSERT_EQ(::raise(SIGTERM), 0);
        // Signals are read in the order they came, so a caught SIGHUP would be the request.
        ASSERT_TRUE(processEventsUntil([&] { return requests.count() > 0; }));
        EXPECT_EQ(requests.first().first().toInt(), SIGTERM);
    }
    ::sigaction(SIGHUP, &earlier, nullptr);
}

TEST(TerminationSignals, OnlyTheFirstObjectOfTheProcessInstalls)
{
    TerminationSignals first;
    TerminationSignals second;
    EXPECT_TRUE(first.isInstalled());
    EXPECT_FALSE(second.isInstalled());
}

/// A second signal that comes while the program quits, and whether it came before the main thread
/// had read the first.
struct SecondSignal
{
    const char* name;
    int first;
    int second;
    bool beforeTheRequestIsRead;
};

void PrintTo(const SecondSignal& signal, std::ostream* out)
{
    *out << signal.name;
}

class TerminationSignalsWhileQuitting : public ::testing::TestWithParam<SecondSignal>
{
protected:
    void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
};

// A quit that hangs must still be ended by the user or the session: the second signal has the
// action it would have had without the program's handler, whenever it comes. The child exits
// normally only if it survived the second signal.
TEST_P(TerminationSignalsWhileQuitting, TheSecondSignalEndsTheProcess)
{
    const SecondSignal signal = GetParam();
    const auto quitTwice = [signal] {
        TerminationSignals signals;
        QSignalSpy requests(&signals, &TerminationSignals::quitRequested);
        ::raise(signal.first);
        if (signal.beforeTheRequestIsRead) {
            ::raise(signal.second);
            processEventsUntil([&] { return requests.count() > 0; });
            std::_Exit(2);
        }
        if (!processEventsUntil([&] { return requests.count() > 0; })) {
            std::_Exit(3);
        }
        ::raise(signal.second);
        // Had a handler caught it, its byte is in the pair already: one turn reads it.
        QCoreApplication::processEvents();
        std::_Exit(0);
    };
    EXPECT_EXIT(quitTwice(), ::testing::KilledBySignal(signal.second), "");
}

INSTANTIATE_TEST_SUITE_P(Signals, TerminationSignalsWhileQuitting,
    ::testing::Values(SecondSignal { "SameAfterTheRequest", SIGTERM, SIGTERM, false },
        SecondSignal { "OtherAfterTheRequest", SIGTERM, SIGINT, false },
        SecondSignal { "SameBeforeTheRequestIsRead", SIGINT, SIGINT, true },
        SecondSignal { "OtherBeforeTheRequestIsRead", SIGTERM, SIGHUP, true }),
    [](const ::testing::TestParamInfo<SecondSignal>& info) { return std::string(info.param.name); });

} // namespace
} // namespace corvane
