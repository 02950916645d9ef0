/*
 * Keeps the embedding error message current by asking the given check again, on a timer or through
 * retry(). Both paths take a number from one shared generation counter and write their verdict
 * only if that number is still the newest when the answer arrives. The timer runs only between a
 * start and a stop, and gives up after a set number of ticks.
 */
#include "brain/EmbeddingHealthMonitor.h"

#include "foundation/Tasks.h"

#include <QPointer>
#include <QTimer>

namespace corvane {

EmbeddingHealthMonitor::EmbeddingHealthMonitor(Check check, bool retiredModel, Timing timing, QObject* parent)
    : ObservableObject(parent)
    , m_check(std::move(check))
    , m_retiredModel(retiredModel)
    , m_timing(timing)
    , m_timer(new QTimer(this))
{
    m_timer->setInterval(m_timing.interval);
    connect(m_timer, &QTimer::timeout, this, &EmbeddingHealthMonitor::tick);
}

EmbeddingHealthMonitor::~EmbeddingHealthMonitor() = default;

// Clearing the flag starts nothing by itself; the next non-empty setMessage() or appeared() does.
void EmbeddingHealthMonitor::setRetiredModel(bool retired)
{
    m_retiredModel = retired;
    if (retired) {
        stopAutoRefresh();
    }
}

bool EmbeddingHealthMonitor::isAutoRefreshing() const
{
    return m_timer->isActive();
}

void EmbeddingHealthMonitor::setMessage(const QString& message)
{
    errorMessage.set(message);
    if (message.isEmpty()) {
        stopAutoRefresh();
    } else {
        startAutoRefresh();
    }
}

void EmbeddingHealthMonitor::appeared()
{
    if (!errorMessage.get().isEmpty()) {
        startAutoRefresh();
    }
}

void EmbeddingHealthMonitor::disappeared()
{
    stopAutoRefresh();
}

void EmbeddingHealthMonitor::startAutoRefresh()
{
    if (m_retiredModel || m_timer->isActive()) {
        return;
    }
    // Reached only when the timer is idle, so a new message during re-checking does not renew the
    // count.
    m_attempts = 0;
    m_timer->start();
}

void EmbeddingHealthMonitor::stopAutoRefresh()
{
    m_timer->stop();
}

void EmbeddingHealthMonitor::close()
{
    // Moving the number on keeps a check still waiting from bringing the message back.
    ++m_generation;
    stopAutoRefresh();
    errorMessage.set(QString());
}

QCoro::Task<void> EmbeddingHealthMonitor::retry()
{
    if (isRefreshing.get() || m_retiredModel || !m_check) {
        co_return;
    }
    // The monitor can be destroyed while the check is awaited, so it is tested before any member
    // is touched.
    QPointer<EmbeddingHealthMonitor> self(this);
    isRefreshing.set(true);
    const quint64 generation = ++m_generation;
    auto checking = m_check();
    const std::optional<QString> verdict = co_await std::move(checking);
    if (!self) {
        co_return;
    }
    if (generation == m_generation) {
        const QString text = verdict.value_or(QString());
        // The same verdict leaves the re-checks as they are, even when they have given up.
        if (text == errorMessage.get()) {
            errorMessage.set(text);
        } else {
            setMessage(text);
        }
    }
    // Runs even when the verdict was overtaken; otherwise the flag would stay set and block later
    // retries and ticks.
    QTimer::singleShot(m_timing.settle, this, [this] { isRefreshing.set(false); });
}

void EmbeddingHealthMonitor::tick()
{
    ++m_attempts;
    // With the defaults, the last check starts at tick 29, after 290 seconds, and tick 30 only
    // stops the timer. Ticks passed over during a Retry count too.
    if (m_attempts >= m_timing.maxAttempts) {
        stopAutoRefresh();
        return;
    }
    if (isRefreshing.get() || !m_check) {
        return;
    }
    detach(runTick(++m_generation), QStringLiteral("Embedding re-check"));
}

QCoro::Task<void> EmbeddingHealthMonitor::runTick(quint64 generation)
{
    QPointer<EmbeddingHealthMonitor> self(this);
    auto checking = m_check();
    const std::optional<QString> verdict = co_await std::move(checking);
    if (!self || generation != m_generation) {
        co_return;
    }
    const QString text = verdict.value_or(QString());
    if (text != errorMessage.get()) {
        // Written directly, not through setMessage(), so an answer arriving after disappeared()
        // does not start the timer again.
        errorMessage.set(text);
        if (text.isEmpty()) {
            stopAutoRefresh();
        }
    }
}

} // namespace corvane

#include "moc_EmbeddingHealthMonitor.cpp"
