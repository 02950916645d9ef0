#pragma once

#include <QObject>
#include <QPointF>

namespace corvane {

/// Watches the whole desktop's pointer and keyboard: presses of the left and right buttons, a drag
/// with the left button and its release (the ends of text selections), and the Shift key going
/// down or up. Signals are delivered on the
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
    /// `button`: Qt::LeftButton or Qt::RightButton; `point` in global screen coordinates.
    void mouseDown(Qt::MouseButton button, QPointF point);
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

    void press(Qt::MouseButton button, QPointF point)
    {
        if (m_running)
            Q_EMIT mouseDown(button, point);
    }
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
