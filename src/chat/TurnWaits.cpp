#include "chat/TurnWaits.h"
#include "foundation/CountText.h"

#include "ai/provider/BaseAIProvider.h"
#include "chat/ChatBannerBoard.h"
#include "platform/Clock.h"
#include "rag/RAGProgress.h"

#include <QThread>
#include <QTimer>

#include <algorithm>

namespace corvane::chat {

namespace {

/// "5 minutes", "30 seconds": a limit as the user reads it.
QString durationWords(std::chrono::milliseconds limit)
{
    const qint64 seconds = std::max<qint64>(1, std::chrono::duration_cast<std::chrono::seconds>(limit).count());
    if (seconds >= 120 && seconds % 60 == 0) {
        return countText(seconds / 60, QStringLiteral("minute"));
    }
    return countText(seconds, QStringLiteral("second"));
}

/// The service's host, as the turn's words name it; "the AI service" when it has none.
QString serviceOf(const AnswerRun& run)
{
    const QString server = run.provider ? run.provider->serverName() : QString();
    return server.isEmpty() ? QStringLiteral("the AI service") : server;
}

/// Hands a search's progress on to the delegate that shows it, and tells the turn's watch when the
/// search waits for the service.
class WatchedSearch : public RAGProgressDelegate
{
public:
    WatchedSearch(std::shared_ptr<RAGProgressDelegate> shown, std::function<void(bool)> waits)
        : m_shown(std::move(shown))
        , m_waits(std::move(waits))
    { }
    void ragPipelineDidStart(const QString& brainName) override
    {
        if (m_shown) {
            m_shown->ragPipelineDidStart(brainName);
        }
    }
    void ragPipelineStepStarted(RAGStepType step) override
    {
        if (m_shown) {
            m_shown->ragPipelineStepStarted(step);
        }
    }
    void ragPipelineStepCompleted(RAGStepType step, const std::optional<RAGStepDetails>& details) override
    {
        if (m_shown) {
            m_shown->ragPipelineStepCompleted(step, details);
        }
    }
    void ragPipelineStepSkipped(RAGStepType step, const QString& reason) override
    {
        if (m_shown) {
            m_shown->ragPipelineStepSkipped(step, reason);
        }
    }
    void ragPipelineDidComplete() override
    {
        if (m_shown) {
            m_shown->ragPipelineDidComplete();
        }
    }
    void ragPipelineDidFail(const QString& reason) override
    {
        if (m_shown) {
            m_shown->ragPipelineDidFail(reason);
        }
    }
    void ragPipelineWaitsForService(bool waiting) override
    {
        if (m_shown) {
            m_shown->ragPipelineWaitsForService(waiting);
        }
        m_waits(waiting);
    }

private:
    std::shared_ptr<RAGProgressDelegate> m_shown;
    std::function<void(bool)> m_waits;
};

} // namespace

TurnWaits::TurnWaits(
    QObject* context, ChatBannerBoard& banners, std::shared_ptr<const Clock> clock, Limits limits, FailTurn fail)
    : m_context(context)
    , m_banners(banners)
    , m_clock(std::move(clock))
    , m_limits(limits)
    , m_fail(std::move(fail))
{ }

std::chrono::steady_clock::time_point TurnWaits::now() const
{
    return m_clock->monotonicNow();
}

void TurnWaits::heardFrom(AnswerRun& run)
{
    run.lastPiece = now();
    // The waiting banner goes as the service speaks; a wait it asked for keeps its own until over.
    m_banners.clearWaiting(run.runId);
}

void TurnWaits::endUnanswered(const std::shared_ptr<AnswerRun>& run)
{
    // Nothing came for as long as a send waits: the turn ends here with that said, rather than
    // send its next request to a service that answers nothing.
    run->silenceExceeded = true;
    if (run->silenceTimer) {
        run->silenceTimer->stop();
    }
    m_fail(run,
        AppError(QStringLiteral("chat"), 3,
            QStringLiteral("%1 did not answer for %2, so the answer was ended. Try again later, or choose another "
                           "model.")
                .arg(serviceOf(*run), durationWords(m_limits.firstAnswer))));
    run->cancel.cancel();
}

void TurnWaits::start(const std::shared_ptr<AnswerRun>& run)
{
    run->lastPiece = now();
    const std::chrono::milliseconds notice
        = std::min<std::chrono::milliseconds>(std::chrono::seconds(10), m_limits.firstAnswer / 10);
    // The run may be let go last on a worker a send awaited; a timer is stopped and destroyed
    // only on its own thread, or it stays registered there and fires into freed memory.
    std::shared_ptr<QTimer> timer(new QTimer, [](QTimer* done) {
        if (done->thread() == QThread::currentThread()) {
            delete done;
        } else {
            done->deleteLater();
        }
    });
    timer->setInterval(std::clamp<std::chrono::milliseconds>(
        std::min(notice, m_limits.answerSilence / 4) / 2, std::chrono::milliseconds(10), std::chrono::seconds(1)));
    std::weak_ptr<AnswerRun> weak = run;
    QObject::connect(timer.get(), &QTimer::timeout, m_context, [this, weak, notice] {
        if (std::shared_ptr<AnswerRun> r = weak.lock()) {
            tick(r, notice);
        }
    });
    run->silenceTimer = timer;
    timer->start();
}

void TurnWaits::tick(const std::shared_ptr<AnswerRun>& run, std::chrono::milliseconds notice)
{
    if (run->ended) {
        return;
    }
    if (run->localWork) {
        // The program's own work (files, a brain's search) is no silence of the service.
        run->lastPiece = now();
        return;
    }
    const auto silent = now() - run->lastPiece;
    if (run->answerBegun) {
        if (silent >= m_limits.answerSilence) {
            run->silenceExceeded = true;
            run->silenceTimer->stop();
            run->cancel.cancel();
        }
        return;
    }
    if (silent >= m_limits.firstAnswer) {
        endUnanswered(run);
        return;
    }
    if (silent >= notice && !m_banners.isWaitShown(run->runId)) {
        m_banners.showWaiting(run->runId,
            QStringLiteral("Waiting for %1 to answer… Stop ends the wait; with no answer it ends after %2.")
                .arg(serviceOf(*run), durationWords(m_limits.firstAnswer)));
    }
}

void TurnWaits::watchProvider(const std::shared_ptr<AnswerRun>& run, const std::shared_ptr<BaseAIProvider>& watched)
{
    if (!watched) {
        return;
    }
    QPointer<QObject> alive = m_context;
    std::weak_ptr<AnswerRun> weak = run;
    watched->setRateLimitNotice([this, alive, weak](const RateLimitWait& wait) {
        std::shared_ptr<AnswerRun> waiting = weak.lock();
        if (alive && waiting && !waiting->ended) {
            // A refusal with a time to come back is an answer: the silence starts afresh after it.
            heardFrom(*waiting);
            waiting->lastPiece += wait.delay;
            m_banners.showServiceWait(waiting->runId, wait);
        }
    });
    // A helper's send that heard nothing for a whole time-out ends the turn: its next request would
    // wait as long again on a service that is silent.
    watched->setSilenceNotice([this, alive, weak] {
        std::shared_ptr<AnswerRun> waiting = weak.lock();
        if (alive && waiting && !waiting->ended && !waiting->answerBegun) {
            endUnanswered(waiting);
        }
    });
    // A stop pressed while the service makes the answer wait (or says nothing at all) ends the
    // wait, not only the stream that comes after it.
    std::weak_ptr<BaseAIProvider> provider = watched;
    run->cancel.onCancel(m_context, [provider] {
        if (std::shared_ptr<BaseAIProvider> p = provider.lock()) {
            p->stopStream();
        }
    });
}

std::shared_ptr<RAGProgressDelegate> TurnWaits::watchSearch(
    const std::shared_ptr<AnswerRun>& run, std::shared_ptr<RAGProgressDelegate> shown)
{
    QPointer<QObject> alive = m_context;
    std::weak_ptr<AnswerRun> weak = run;
    return std::make_shared<WatchedSearch>(std::move(shown), [this, alive, weak](bool waiting) {
        std::shared_ptr<AnswerRun> searching = weak.lock();
        if (!alive || !searching || searching->ended) {
            return;
        }
        // The silence is counted from the request on; once it is answered the search is the
        // program's own work again.
        searching->localWork = !waiting;
        if (waiting) {
            searching->lastPiece = now();
        } else {
            heardFrom(*searching);
        }
    });
}

void TurnWaits::release(const AnswerRun& run)
{
    if (run.silenceTimer) {
        run.silenceTimer->stop();
    }
    m_banners.clearWaiting(run.runId);
}

} // namespace corvane::chat
