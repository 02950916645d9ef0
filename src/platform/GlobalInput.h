#pragma once

#include <QObject>
#include <QPointF>

namespace corvane {

/// Watches the whole desktop's pointer and keyboard for the ends of text selections: a drag with
/// the left button, its release, and the Shift key going down or up. Signals are delivered on the
/// thread that owns the monitor. GUI thread.
class GlobalInputMonitor : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;
    ~GlobalInputMonitor() override;

    /// Starts watching; false when the desktop does not allow it (Wayland, no display).
    virtual bool start() = 0;
    virtual void stop() = 0;
    virtual bool isRunning() const = 0;

Q_SIGNALS:
    void leftMouseDragged();
    /// `point`: the pointer in global screen coordinates (top-left origin).
    void leftMouseUp(QPointF point);
    void shiftChanged(bool down);
};

/// Where global watching is not possible.
class UnavailableInputMonitor final : public GlobalInputMonitor
{
    Q_OBJECT
public:
    using GlobalInputMonitor::GlobalInputMonitor;
    bool start() override { return false; }
    void stop() override { }
    bool isRunning() const override { return false; }
};

/// Test double: the test sends the events.
class ScriptedInputMonitor final : public GlobalInputMonitor
{
    Q_OBJECT
public:
    using GlobalInputMonitor::GlobalInputMonitor;
    bool start() override
    {
        m_running = true;
        return true;
    }
    void stop() override { m_running = false; }
    bool isRunning() const override { return m_running; }

    void drag()
    {
        if (m_running)
            Q_EMIT leftMouseDragged();
    }
    void release(QPointF point)
    {
        if (m_running)
            Q_EMIT leftMouseUp(point);
    }
    void shift(bool down)
    {
        if (m_running)
            Q_EMIT shiftChanged(down);
    }

private:
    bool m_running = false;
};

} // namespace corvane
