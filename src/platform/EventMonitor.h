#pragma once

#include <QList>
#include <QMetaObject>
#include <QPointF>
#include <QPointer>

#include <functional>
#include <optional>

namespace corvane {

class GlobalInputMonitor;

/// The kinds of desktop-wide input an `EventMonitor` can ask for. A mask is the OR of `1 << kind`.
enum class InputEventType
{
    leftMouseDown = 1,
    leftMouseUp = 2,
    rightMouseDown = 3,
    leftMouseDragged = 6,
    flagsChanged = 12,
};

namespace inputEventMask {
constexpr quint64 bit(InputEventType type)
{
    return quint64(1) << static_cast<int>(type);
}
/// Clicks anywhere (the status item's menu closes on them).
inline constexpr quint64 mouseDowns = bit(InputEventType::leftMouseDown) | bit(InputEventType::rightMouseDown);
/// The ends of text selections.
inline constexpr quint64 selectionEnds
    = bit(InputEventType::leftMouseUp) | bit(InputEventType::leftMouseDragged) | bit(InputEventType::flagsChanged);
} // namespace inputEventMask

/// One desktop-wide input event as a monitor's handler receives it.
struct InputEvent
{
    InputEventType type = InputEventType::leftMouseUp;
    /// Global screen coordinates; the origin for events that carry no position.
    QPointF location;
    /// For `flagsChanged`: whether Shift is down now.
    bool shiftDown = false;
};

/// One handler for the desktop-wide input events of `mask`, delivered while other applications are
/// in front, that can be started, stopped and dropped safely: dropping a started monitor stops it,
/// and starting a running one replaces its handler's connections rather than doubling them.
/// The source is shared and may go first (nothing is delivered then); a monitor never stops it,
/// since other monitors may be listening. GUI thread.
class EventMonitor
{
public:
    using Handler = std::function<void(std::optional<InputEvent>)>;

    EventMonitor(GlobalInputMonitor* source, quint64 mask, Handler handler);
    ~EventMonitor();
    EventMonitor(const EventMonitor&) = delete;
    EventMonitor& operator=(const EventMonitor&) = delete;

    /// False when the desktop allows no global watching (Wayland, no display): nothing is delivered.
    bool start();
    void stop();
    bool isMonitoring() const { return !m_connections.isEmpty(); }
    quint64 mask() const { return m_mask; }

private:
    void deliver(const InputEvent& event) const;

    QPointer<GlobalInputMonitor> m_source;
    quint64 m_mask;
    Handler m_handler;
    QList<QMetaObject::Connection> m_connections;
};

} // namespace corvane
