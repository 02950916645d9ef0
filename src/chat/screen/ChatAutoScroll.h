#pragma once

#include <QObject>
#include <QTimer>

#include <chrono>
#include <functional>

namespace corvane::chat {

/// Whether the chat list follows its newest turn. It follows until the user scrolls up
/// (`scrollEventThreshold` wheel steps towards the top) while the thread on screen is streaming;
/// then it stays put, with a toast, until that stream ends, a message is sent or another thread
/// opens. Every automatic scroll goes through `requestScroll`, which drops requests that come
/// less than 0.1 s after the last scroll. GUI thread only; the delays run on timers of this object.
class ChatAutoScroll : public QObject
{
    Q_OBJECT
public:
    using Clock = std::function<std::chrono::steady_clock::time_point()>;
    struct Probes
    {
        /// The thread on screen has an answer running.
        std::function<bool()> currentThreadStreaming;
        /// The thread on screen has turns to scroll to.
        std::function<bool()> hasMessages;
    };

    explicit ChatAutoScroll(Probes probes, Clock clock = {}, QObject* parent = nullptr);

    bool isScrollMessageDisabled() const { return m_disabled; }
    bool showScrollDisabledMessage() const { return m_showToast; }
    int scrollEventCount() const { return m_count; }
    int scrollEventThreshold() const { return m_threshold; }

    /// The list asks to show its newest turn.
    void requestScroll();
    /// The number of turns changed: a scroll 0.05 s later.
    void messageCountChanged();
    /// The last turn's reply grew: at most one scroll per 0.2 s window.
    void lastReplyChanged();
    /// One wheel step of the user; `towardsTop` when it moves the list up.
    void wheelScrolled(bool towardsTop);
    /// The set of streaming threads changed.
    void streamingChanged();
    /// A message left the composer: following resumes and the list scrolls.
    void messageSent();
    /// Another thread became current: following resumes without a scroll.
    void threadChanged();
    /// The toast went away (its two seconds passed or it was clicked).
    void toastDismissed();

Q_SIGNALS:
    /// Scroll the list to its last turn now.
    void scrollToBottom();
    /// `isScrollMessageDisabled` or `showScrollDisabledMessage` changed.
    void stateChanged();

private:
    void performScroll();
    void setPaused(bool paused);
    std::chrono::steady_clock::time_point now() const;

    Probes m_probes;
    Clock m_clock;
    bool m_disabled = false;
    bool m_showToast = false;
    int m_count = 0;
    int m_threshold = 2;
    std::chrono::steady_clock::time_point m_lastScroll {};
    bool m_hasScrolled = false;
    QTimer m_debounce;
};

} // namespace corvane::chat
