/*
 * Turns wheel steps, new messages, growing replies and stream changes into scroll signals for the
 * list. Handlers start timers or change the pause state; those that want a scroll go through
 * requestScroll, which queues performScroll, the one place that applies the throttle and the pause
 * and emits scrollToBottom. The handlers share the pause flag, the toast flag and the wheel count,
 * and delayed callbacks look at the state as it is when they fire.
 */
#include "chat/screen/ChatAutoScroll.h"

#include "foundation/DebugLog.h"

namespace corvane::chat {

ChatAutoScroll::ChatAutoScroll(Probes probes, Clock clock, QObject* parent)
    : QObject(parent)
    , m_probes(std::move(probes))
    , m_clock(std::move(clock))
{
    m_debounce.setSingleShot(true);
    m_debounce.setInterval(200);
    connect(&m_debounce, &QTimer::timeout, this, &ChatAutoScroll::requestScroll);
}

std::chrono::steady_clock::time_point ChatAutoScroll::now() const
{
    return m_clock ? m_clock() : std::chrono::steady_clock::now();
}

void ChatAutoScroll::requestScroll()
{
    // Queued, so a turn that was just added has been laid out when the list scrolls to it.
    QTimer::singleShot(0, this, &ChatAutoScroll::performScroll);
}

void ChatAutoScroll::performScroll()
{
    if (m_probes.hasMessages && !m_probes.hasMessages()) {
        return;
    }
    const auto at = now();
    // A request inside the window is dropped, not postponed: 60 ms after a scroll nothing happens,
    // at 100 ms the list scrolls. m_hasScrolled lets the first scroll through whatever value the
    // clock starts from.
    if (m_hasScrolled && at - m_lastScroll < std::chrono::milliseconds(100)) {
        return;
    }
    // Tested before the scroll time is stored, so a request refused by the pause does not use up
    // the throttle window.
    if (m_disabled) {
        return;
    }
    m_hasScrolled = true;
    m_lastScroll = at;
    Q_EMIT scrollToBottom();
}

void ChatAutoScroll::messageCountChanged()
{
    QTimer::singleShot(50, this, &ChatAutoScroll::requestScroll);
}

void ChatAutoScroll::lastReplyChanged()
{
    // A running timer is left alone; restarting it at each growth would hold the scroll back until
    // the reply paused.
    if (!m_debounce.isActive()) {
        m_debounce.start();
    }
}

void ChatAutoScroll::wheelScrolled(bool towardsTop)
{
    if (!towardsTop || !m_probes.currentThreadStreaming || !m_probes.currentThreadStreaming()) {
        return;
    }
    QTimer::singleShot(10, this, [this] {
        ++m_count;
        // With a threshold of 2, the first step leaves the list following and the second pauses
        // it.
        if (m_count < m_threshold || m_disabled) {
            return;
        }
        print(QStringLiteral("User scrolled up ") + QString::number(m_count)
            + QStringLiteral(" times during streaming - disabling auto-scroll"));
        setPaused(true);
    });
}

void ChatAutoScroll::streamingChanged()
{
    if (m_probes.currentThreadStreaming && m_probes.currentThreadStreaming()) {
        m_count = 0;
        return;
    }
    QTimer::singleShot(300, this, [this] {
        // Another answer may have started during the 300 ms; the pause and the count then stay as
        // they are.
        if (m_probes.currentThreadStreaming && m_probes.currentThreadStreaming()) {
            return;
        }
        if (m_disabled) {
            print(QStringLiteral("Current thread streaming completed - re-enabling auto-scroll"));
        }
        setPaused(false);
        m_count = 0;
        requestScroll();
    });
}

void ChatAutoScroll::messageSent()
{
    setPaused(false);
    m_count = 0;
    requestScroll();
}

void ChatAutoScroll::threadChanged()
{
    setPaused(false);
    m_count = 0;
}

void ChatAutoScroll::toastDismissed()
{
    if (m_showToast) {
        m_showToast = false;
        Q_EMIT stateChanged();
    }
}

void ChatAutoScroll::setPaused(bool paused)
{
    // Both flags are compared because a dismissed toast leaves them unequal: paused, but with no
    // toast.
    if (m_disabled == paused && m_showToast == paused) {
        return;
    }
    m_disabled = paused;
    m_showToast = paused;
    Q_EMIT stateChanged();
}

} // namespace corvane::chat

#include "moc_ChatAutoScroll.cpp"
