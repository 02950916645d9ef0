#pragma once

#include "platform/GlobalInput.h"

#include <atomic>
#include <memory>
#include <thread>

namespace corvane {

/// The X11 monitor: XInput2 raw pointer and key events of the whole display, read on a thread of
/// its own with its own connection, delivered as queued signals on the monitor's thread.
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
