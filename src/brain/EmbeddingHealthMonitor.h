#pragma once

#include "foundation/Observable.h"

#include <QString>

#include <QCoro/QCoroTask>

#include <chrono>
#include <functional>
#include <optional>

class QTimer;

namespace corvane {

/// The state behind the banner that says a brain's embedding provider cannot be used: the message,
/// a Retry that asks the provider again, and re-checks on their own every `interval` for a
/// limited number of ticks while the message stands.
///
/// Only the newest check writes: a check overtaken by a later one, or still running when the
/// banner was closed, leaves the message as it is. In the Tovalo edition a brain on the retired
/// Ada model cannot be repaired by a re-check: the banner offers a new brain and never re-checks.
/// GUI thread.
class EmbeddingHealthMonitor : public ObservableObject
{
    Q_OBJECT
public:
    /// The forced embedding check of the brain's provider and model: nothing when usable.
    using Check = std::function<QCoro::Task<std::optional<QString>>()>;

    struct Timing
    {
        std::chrono::milliseconds interval { std::chrono::seconds(10) };
        /// The tick at which re-checking on its own stops (ticks 1 to 29 check).
        int maxAttempts = 30;
        /// How long Retry stays disabled after its answer.
        std::chrono::milliseconds settle { std::chrono::seconds(1) };
    };

    EmbeddingHealthMonitor(Check check, bool retiredModel, Timing timing, QObject* parent = nullptr);
    ~EmbeddingHealthMonitor() override;

    /// The message shown; empty: no banner.
    Published<QString> errorMessage { this };
    /// A Retry is under way, or answered less than `settle` ago.
    Published<bool> isRefreshing { this, false };

    /// "Create New Brain" instead of Retry, and no re-checks.
    bool offersNewBrain() const { return m_retiredModel; }
    /// The brain's model changed; a retired one stops the re-checks.
    void setRetiredModel(bool retired);
    bool isAutoRefreshing() const;
    int attemptCount() const { return m_attempts; }

    /// A new message from the caller: a non-empty one starts re-checking when none runs, an
    /// empty one stops it.
    void setMessage(const QString& message);
    /// The banner appeared or went away.
    void appeared();
    void disappeared();
    /// Asks the provider again at once; nothing while a Retry runs.
    QCoro::Task<void> retry();
    /// The user closed the banner: the message empties, re-checking stops and checks still
    /// running write nothing.
    void close();

private:
    void startAutoRefresh();
    void stopAutoRefresh();
    void tick();
    QCoro::Task<void> runTick(quint64 generation);

    Check m_check;
    bool m_retiredModel;
    Timing m_timing;
    QTimer* m_timer = nullptr;
    int m_attempts = 0;
    /// Each check takes the next number; only the newest may write, and closing moves it on.
    quint64 m_generation = 0;
};

} // namespace corvane
