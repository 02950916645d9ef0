#include "platform/EventMonitor.h"

#include "foundation/DebugLog.h"
#include "platform/GlobalInput.h"

namespace corvane {

EventMonitor::EventMonitor(GlobalInputMonitor* source, quint64 mask, Handler handler)
    : m_source(source)
    , m_mask(mask)
    , m_handler(std::move(handler))
{ }

EventMonitor::~EventMonitor()
{
    stop();
}

bool EventMonitor::start()
{
    // A second start would otherwise leave the first connections behind, delivering twice.
    stop();
    if (!m_source || !m_source->start()) {
        return false;
    }
    GlobalInputMonitor* source = m_source.data();
    m_connections.append(
        QObject::connect(source, &GlobalInputMonitor::mouseDown, source, [this](Qt::MouseButton button, QPointF point) {
            deliver({ button == Qt::RightButton ? InputEventType::rightMouseDown : InputEventType::leftMouseDown, point,
                false });
        }));
    m_connections.append(QObject::connect(source, &GlobalInputMonitor::leftMouseDragged, source, [this] {
        deliver({ InputEventType::leftMouseDragged, QPointF(), false });
    }));
    m_connections.append(QObject::connect(source, &GlobalInputMonitor::leftMouseUp, source, [this](QPointF point) {
        deliver({ InputEventType::leftMouseUp, point, false });
    }));
    m_connections.append(QObject::connect(source, &GlobalInputMonitor::shiftChanged, source, [this](bool down) {
        deliver({ InputEventType::flagsChanged, QPointF(), down });
    }));
    print("Monitoring");
    return true;
}

void EventMonitor::stop()
{
    for (const QMetaObject::Connection& connection : std::as_const(m_connections)) {
        QObject::disconnect(connection);
    }
    m_connections.clear();
}

void EventMonitor::deliver(const InputEvent& event) const
{
    if ((m_mask & inputEventMask::bit(event.type)) && m_handler) {
        m_handler(event);
    }
}

} // namespace corvane
