#pragma once

#include "platform/InMemorySecretStore.h"
#include "testing/AsyncTestSupport.h"

namespace corvane::test {

/// Keychain reads started in a test's last turns end while the stores they read still exist (a test
/// takes its stores down with it): waits until a few turns pass with no new operation.
inline void waitForQuietSecrets(const InMemorySecretStore& secrets)
{
    int quietTurns = 0;
    int seen = secrets.operationCount();
    async_test::processEventsUntil([&] {
        const int now = secrets.operationCount();
        quietTurns = now == seen ? quietTurns + 1 : 0;
        seen = now;
        return quietTurns >= 3;
    });
}

} // namespace corvane::test
