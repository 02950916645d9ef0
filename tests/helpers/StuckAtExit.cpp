// A test binary whose tests pass and whose process then never ends: a global's destructor waits
// for a thread that never finishes, as a library's shutdown can. The shared entry point must end it
// as a failure, in words, well inside CTest's time-out.
#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>
#include <thread>

namespace {

struct WaitsForeverAtExit
{
    std::mutex mutex;
    std::condition_variable never;
    std::thread worker { [this] {
        std::unique_lock lock(mutex);
        never.wait(lock, [] { return false; });
    } };

    ~WaitsForeverAtExit() { worker.join(); }
};

WaitsForeverAtExit stuck;

TEST(StuckAtExit, PassesAndLeavesAThreadTheExitWaitsFor)
{
    SUCCEED();
}

} // namespace
