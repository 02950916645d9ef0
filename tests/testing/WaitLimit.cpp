#include "testing/AsyncTestSupport.h"

namespace corvane::async_test {

std::chrono::milliseconds waitLimit()
{
    // A quarter of a test's CTest timeout leaves room for a few waits in one test, and for the
    // failure the test reports after the one that gave up.
    return std::chrono::seconds(CORVANE_TEST_TIMEOUT_SECONDS) / 4;
}

} // namespace corvane::async_test
