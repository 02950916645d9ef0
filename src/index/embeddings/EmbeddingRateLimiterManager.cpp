#include "index/embeddings/EmbeddingRateLimiterManager.h"

#include "foundation/CallbackAwaitable.h"
#include "foundation/DebugLog.h"
#include "foundation/Numbers.h"

#include <atomic>
#include <future>

namespace corvane {

EmbeddingRateLimiterManager::EmbeddingRateLimiterManager(Options options)
    : m_options(std::move(options))
    , m_gate(std::make_shared<AsyncSemaphore>(m_options.concurrentRequests))
{
    if (!m_options.scheduler) {
        m_options.scheduler = std::make_shared<ThreadPacingScheduler>();
    }
}

QString EmbeddingRateLimiterManager::limiterKey(const ModelPreference& modelPreference)
{
    return modelPreference.provider + u'-' + modelPreference.model;
}

int EmbeddingRateLimiterManager::defaultRPM(const ModelPreference& modelPreference)
{
    if (modelPreference::isCorvane(modelPreference)) {
        return modelPreference::isContextual(modelPreference) ? 200 : 400;
    }
    if (modelPreference::isCorvaneOffline(modelPreference)) {
        return 600;
    }
    if (modelPreference::isOpenAI(modelPreference)) {
        return 100;
    }
    if (modelPreference::isCustomAI(modelPreference)) {
        return 50;
    }
    if (modelPreference::isTovalo(modelPreference)) {
        return 60;
    }
    return 100;
}

std::shared_ptr<SlidingWindowLimiter> EmbeddingRateLimiterManager::limiter(const ModelPreference& modelPreference)
{
    const QString key = limiterKey(modelPreference);
    std::lock_guard lock(m_mutex);
    std::shared_ptr<SlidingWindowLimiter>& slot = m_limiters[key];
    if (!slot) {
        slot = std::make_shared<SlidingWindowLimiter>(defaultRPM(modelPreference), m_options.scheduler);
    }
    return slot;
}

std::optional<int> EmbeddingRateLimiterManager::limitFor(const ModelPreference& modelPreference) const
{
    const QString key = limiterKey(modelPreference);
    std::lock_guard lock(m_mutex);
    const auto found = m_limiters.constFind(key);
    if (found == m_limiters.constEnd() || m_unpaced.contains(key)) {
        return std::nullopt;
    }
    return (*found)->maxPerMinute();
}

bool EmbeddingRateLimiterManager::isPacedByTheMinute(const ModelPreference& modelPreference) const
{
    std::lock_guard lock(m_mutex);
    return !m_unpaced.contains(limiterKey(modelPreference));
}

int EmbeddingRateLimiterManager::freeGateSlots() const
{
    return m_gate->available();
}

int EmbeddingRateLimiterManager::waitingAtGate() const
{
    return m_gate->waiting();
}

void EmbeddingRateLimiterManager::waitForEmbeddingRequest(
    const ModelPreference& modelPreference, std::function<void(bool admitted)> done)
{
    const QString key = limiterKey(modelPreference);
    print(QStringLiteral("🔄 Acquiring rate limit slot for ") + key);
    // Whichever comes first, the admission or the time-out, answers; the other finds it answered.
    auto answered = std::make_shared<std::atomic<bool>>(false);
    auto answer = std::make_shared<std::function<void(bool)>>(std::move(done));
    const quint64 timeOut = m_options.scheduler->after(m_options.waitTimeout, [answered, answer, key] {
        if (!answered->exchange(true)) {
            print(QStringLiteral("⚠️ Warning: waitForEmbeddingRequest timed out for ") + key);
            (*answer)(false);
        }
    });
    // Weakly: the scheduler holds the limiter's sleepers, and a sleeper holds this wait.
    auto atTheGate = [gate = m_gate, answered, answer, scheduler = std::weak_ptr(m_options.scheduler), timeOut] {
        print("🔄 Acquiring concurrency slot (max 4 concurrent requests)");
        gate->acquire([answered, answer, scheduler, timeOut] {
            if (!answered->exchange(true)) {
                // Left waiting, the time-out would keep this wait's state for its whole ten minutes: a
                // run against a quick server would hold every request it made in that time.
                if (const std::shared_ptr<PacingScheduler> held = scheduler.lock()) {
                    held->cancel(timeOut);
                }
                print("✅ Ready to make embedding request");
                (*answer)(true);
            }
        });
    };
    if (!isPacedByTheMinute(modelPreference)) {
        atTheGate();
        return;
    }
    limiter(modelPreference)->acquire(std::move(atTheGate));
}

QCoro::Task<bool> EmbeddingRateLimiterManager::waitForEmbeddingRequest(ModelPreference modelPreference)
{
    auto waiting = awaitCallback<bool>(
        [this, modelPreference](Completion<bool> done) { waitForEmbeddingRequest(modelPreference, std::move(done)); });
    co_return co_await waiting;
}

void EmbeddingRateLimiterManager::finishEmbeddingRequest()
{
    m_gate->release();
    print("✅ Released concurrency slot");
}

void EmbeddingRateLimiterManager::waitForEmbeddingRequestSync(const ModelPreference& modelPreference)
{
    auto signal = std::make_shared<std::promise<void>>();
    std::future<void> raised = signal->get_future();
    waitForEmbeddingRequest(modelPreference, [signal](bool) { signal->set_value(); });
    // The time-out of the wait answers through the scheduler, so this never waits longer than it.
    raised.wait();
}

void EmbeddingRateLimiterManager::finishEmbeddingRequestSync()
{
    finishEmbeddingRequest();
}

void EmbeddingRateLimiterManager::updateRateLimitFromHeaders(
    const ModelPreference& modelPreference, const QMap<QString, QString>& headers, bool fromThisComputer)
{
    const QString key = limiterKey(modelPreference);
    print(QStringLiteral("updateRateLimitFromHeaders called with modelPreference: ") + key);
    std::optional<int> limit;
    for (auto it = headers.cbegin(); it != headers.cend(); ++it) {
        if (it.key().toLower() == u"x-ratelimit-limit-requests") {
            limit = parseInt(it.value());
        }
    }
    bool lifted = false;
    {
        std::lock_guard lock(m_mutex);
        lifted = m_unpaced.contains(key);
        if (limit || !fromThisComputer) {
            m_unpaced.remove(key);
        } else {
            m_unpaced.insert(key);
        }
    }
    if (limit) {
        limiter(modelPreference)->update(*limit);
    } else if (fromThisComputer) {
        print(QStringLiteral("Embedding requests to a server on this computer are not paced by the minute: ") + key);
    } else if (lifted) {
        limiter(modelPreference)->update(defaultRPM(modelPreference));
    }
}

} // namespace corvane
