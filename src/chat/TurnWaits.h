#pragma once

#include "chat/AnswerRun.h"
#include "foundation/AppError.h"

#include <QPointer>
#include <QString>

#include <chrono>
#include <functional>
#include <memory>

class QObject;

namespace corvane {
class BaseAIProvider;
class Clock;
class RAGProgressDelegate;
} // namespace corvane

namespace corvane::chat {

class ChatBannerBoard;

/// Watches each turn from its sending on: says that it waits for the service, ends it when the
/// service stays silent past its limit (before the answer begins, or in the middle), and shows the
/// waits the service asks for.
class TurnWaits
{
public:
    struct Limits
    {
        /// How long an answer may stay silent once it has begun.
        std::chrono::milliseconds answerSilence;
        /// How long a turn may wait for the answer to begin.
        std::chrono::milliseconds firstAnswer;
    };
    /// Ends a turn as failed; the watch's own endings go through it.
    using FailTurn = std::function<void(const std::shared_ptr<AnswerRun>&, const AppError&)>;

    /// `context` owns the watch: timers and callbacks stop with it. `banners` outlives the watch.
    TurnWaits(
        QObject* context, ChatBannerBoard& banners, std::shared_ptr<const Clock> clock, Limits limits, FailTurn fail);

    /// Starts the run's silence timer.
    void start(const std::shared_ptr<AnswerRun>& run);
    /// The service (or the program's own step) just answered the turn: the wait starts afresh.
    void heardFrom(AnswerRun& run);
    /// Ends a turn the service left unanswered for as long as a send waits, saying so.
    void endUnanswered(const std::shared_ptr<AnswerRun>& run);
    /// The turn's provider (or a helper's copy of it) tells its waits as banners, and the turn's
    /// stop reaches it at once.
    void watchProvider(const std::shared_ptr<AnswerRun>& run, const std::shared_ptr<BaseAIProvider>& provider);
    /// The progress of the turn's brain search, shown by `shown`, with the search's waits for the
    /// service told as the turn's: the program's own work is no silence of the service, but a helper
    /// request of the search that hears nothing is.
    std::shared_ptr<RAGProgressDelegate> watchSearch(
        const std::shared_ptr<AnswerRun>& run, std::shared_ptr<RAGProgressDelegate> shown);
    /// The run ended: its timer stops and the banner saying it waits goes.
    void release(const AnswerRun& run);

    std::chrono::steady_clock::time_point now() const;

private:
    void tick(const std::shared_ptr<AnswerRun>& run, std::chrono::milliseconds notice);

    QPointer<QObject> m_context;
    ChatBannerBoard& m_banners;
    std::shared_ptr<const Clock> m_clock;
    Limits m_limits;
    FailTurn m_fail;
};

} // namespace corvane::chat
