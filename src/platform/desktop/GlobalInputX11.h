#pragma once

#include "platform/GlobalInput.h"

#include <atomic>
#include <functional>
#include <memory>
#include <thread>

namespace corvane {

/// The left button's part in a selection gesture, followed from raw press, motion and release
/// events. A release the monitor never saw (events lost, the device gone mid-drag) is noticed at
/// the next motion, when the X server says the button is up; the gesture ends there, so later
/// plain moves never count as a drag.
class LeftButtonGesture
{
public:
    enum class Step
    {
        Nothing,
        Dragged,
        Released,
    };

    Step press(int button);
    /// `held` is asked only while the button is down: whether the X server still has it down.
    Step motion(const std::function<bool()>& held);
    Step release(int button);
    bool isDown() const { return m_down; }

private:
    bool m_down = false;
};

/// The X11 monitor: XInput2 raw pointer and key events of the whole display, read on a thread of
/// its own with its own connection, delivered as queued signals on the monitor's thread. It speaks
/// XInput 2.2: from 2.1 on the server sends raw events while another client holds a grab, and every
/// click starts one (the implicit grab of the window pressed), so a drag that selects text in
/// another application is seen only this way.
class X11InputMonitor final : public GlobalInputMonitor
{
    Q_OBJECT
public:
    using GlobalInputMonitor::GlobalInputMonitor;
    ~X11InputMonitor() override;

    bool start() override;
    void stop() override;
    bool isRunning() const override { return m_thread.joinable(); }

private:
    void run(int stopFd);

    std::thread m_thread;
    int m_stopPipe[2] = { -1, -1 };
};

/// The X11 monitor where an X11 display with XInput2 answers; otherwise one that says unavailable.
std::unique_ptr<GlobalInputMonitor> createGlobalInputMonitor(QObject* parent = nullptr);

} // namespace corvane
