#pragma once

#include "index/embeddings/EmbeddingRateLimiter.h"
#include "vocabulary/ModelPreference.h"

#include <QCoro/QCoroTask>

#include <QHash>
#include <QMap>
#include <QSet>
#include <QString>

#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>

namespace corvane {

/// Paces embedding requests for the whole process: a requests-per-minute window per provider and
/// model, then a gate of 4 requests in flight across all providers. Every wait is to be matched by
/// exactly one finish, whether the request succeeded or not (the on-device runtime is not paced:
/// neither wait nor finish). Pacing never stops a request: a wait that takes longer than
/// `waitTimeout` lets the request go ahead unpaced, and the slot it was waiting for is still taken
/// later, which that request's finish balances.
///
/// Thread-safe. The blocking forms must not be called on the GUI thread, nor from the scheduler's
/// own thread.
class EmbeddingRateLimiterManager
{
public:
    struct Options
    {
        std::shared_ptr<PacingScheduler> scheduler;
        std::chrono::milliseconds waitTimeout = std::chrono::seconds(600);
        int concurrentRequests = 4;
    };

    explicit EmbeddingRateLimiterManager(Options options);

    /// Calls `done` once the request may start (`true`), or when the wait gave up (`false`); from
    /// the calling thread or the scheduler's.
    void waitForEmbeddingRequest(const ModelPreference& modelPreference, std::function<void(bool admitted)> done);
    /// The same, resuming the awaiting coroutine on its own thread; never blocks a thread.
    QCoro::Task<bool> waitForEmbeddingRequest(ModelPreference modelPreference);
    /// Gives back the request's place at the gate. Never blocks beyond a short lock.
    void finishEmbeddingRequest();

    /// Blocks the calling thread until the request may start or the wait gives up.
    void waitForEmbeddingRequestSync(const ModelPreference& modelPreference);
    /// The release takes only a short lock, so this never comes near its 5-second bound.
    void finishEmbeddingRequestSync();

    /// Reads "x-ratelimit-limit-requests" (names in any letter case) of a service's reply: a whole
    /// decimal number becomes that model's limit, clamped to 1 … 5,000. A server on this computer
    /// that tells no limit has no quota to keep, so its requests are not paced by the minute (the
    /// gate still holds them to 4 at a time); a server elsewhere that tells none keeps the limit it
    /// had, or the preference's default where a server on this computer had lifted it.
    void updateRateLimitFromHeaders(
        const ModelPreference& modelPreference, const QMap<QString, QString>& headers, bool fromThisComputer = false);

    /// Requests per minute of a new limiter for the preference.
    static int defaultRPM(const ModelPreference& modelPreference);
    /// "<provider>-<model>".
    static QString limiterKey(const ModelPreference& modelPreference);

    /// The current limit of the preference's limiter; nothing when none was made yet, or when its
    /// requests are not paced by the minute.
    std::optional<int> limitFor(const ModelPreference& modelPreference) const;
    /// Whether the preference's requests wait for room in a requests-per-minute window.
    bool isPacedByTheMinute(const ModelPreference& modelPreference) const;
    /// Free places at the gate (more than 4 after a finish without a wait).
    int freeGateSlots() const;
    /// Requests admitted by their window and waiting at the gate.
    int waitingAtGate() const;

private:
    std::shared_ptr<SlidingWindowLimiter> limiter(const ModelPreference& modelPreference);

    Options m_options;
    // Shared with the admissions under way: a window's sleeper may admit its request on the
    // scheduler's thread while the manager is being destroyed.
    std::shared_ptr<AsyncSemaphore> m_gate;
    mutable std::mutex m_mutex;
    QHash<QString, std::shared_ptr<SlidingWindowLimiter>> m_limiters;
    QSet<QString> m_unpaced;
};

} // namespace corvane
