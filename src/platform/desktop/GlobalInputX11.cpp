#include "platform/desktop/GlobalInputX11.h"

#include "foundation/DebugLog.h"
#include "platform/desktop/AutomationX11.h"

#include <QMetaObject>
#include <QPointer>

#include <poll.h>
#include <unistd.h>

#include <X11/Xlib.h>
#include <X11/extensions/XInput2.h>
#include <X11/keysym.h>

namespace corvane {

namespace x11_input {

bool hasXInput2(Display* display, int* opcode)
{
    int event = 0;
    int error = 0;
    if (!XQueryExtension(display, "XInputExtension", opcode, &event, &error)) {
        return false;
    }
    int major = 2;
    int minor = 0;
    return XIQueryVersion(display, &major, &minor) == Success;
}

} // namespace x11_input

X11InputMonitor::~X11InputMonitor()
{
    stop();
}

bool X11InputMonitor::start()
{
    if (isRunning()) {
        return true;
    }
    // Probe on this thread so that "unavailable" is answered at once.
    x11::DisplayPtr probe = x11::openDisplay();
    int opcode = 0;
    if (!probe || !x11_input::hasXInput2(probe.get(), &opcode)) {
        print("Global input watching unavailable: no X11 display with XInput2");
        return false;
    }
    probe.reset();
    if (pipe(m_stopPipe) != 0) {
        return false;
    }
    m_thread = std::thread([this, fd = m_stopPipe[0]] { run(fd); });
    return true;
}

void X11InputMonitor::stop()
{
    if (!m_thread.joinable()) {
        return;
    }
    const char byte = 1;
    [[maybe_unused]] const auto written = write(m_stopPipe[1], &byte, 1);
    m_thread.join();
    close(m_stopPipe[0]);
    close(m_stopPipe[1]);
    m_stopPipe[0] = m_stopPipe[1] = -1;
}

void X11InputMonitor::run(int stopFd)
{
    x11::DisplayPtr connection = x11::openDisplay();
    int opcode = 0;
    if (!connection || !x11_input::hasXInput2(connection.get(), &opcode)) {
        return;
    }
    Display* display = connection.get();
    unsigned char maskBits[XIMaskLen(XI_LASTEVENT)] = {};
    XISetMask(maskBits, XI_RawButtonPress);
    XISetMask(maskBits, XI_RawButtonRelease);
    XISetMask(maskBits, XI_RawMotion);
    XISetMask(maskBits, XI_RawKeyPress);
    XISetMask(maskBits, XI_RawKeyRelease);
    XIEventMask mask { XIAllMasterDevices, static_cast<int>(sizeof(maskBits)), maskBits };
    XISelectEvents(display, DefaultRootWindow(display), &mask, 1);
    XFlush(display);

    const KeyCode shiftLeft = XKeysymToKeycode(display, XK_Shift_L);
    const KeyCode shiftRight = XKeysymToKeycode(display, XK_Shift_R);
    QPointer<X11InputMonitor> self(this);
    bool leftDown = false;
    pollfd fds[2] = { { ConnectionNumber(display), POLLIN, 0 }, { stopFd, POLLIN, 0 } };
    for (;;) {
        while (XPending(display) > 0) {
            XEvent event;
            XNextEvent(display, &event);
            XGenericEventCookie* cookie = &event.xcookie;
            if (cookie->type != GenericEvent || cookie->extension != opcode || !XGetEventData(display, cookie)) {
                continue;
            }
            const auto* raw = static_cast<const XIRawEvent*>(cookie->data);
            switch (cookie->evtype) {
            case XI_RawButtonPress:
                leftDown = leftDown || raw->detail == 1;
                break;
            case XI_RawMotion:
                if (leftDown) {
                    QMetaObject::invokeMethod(
                        this,
                        [self] {
                            if (self)
                                Q_EMIT self->leftMouseDragged();
                        },
                        Qt::QueuedConnection);
                }
                break;
            case XI_RawButtonRelease:
                if (raw->detail == 1) {
                    leftDown = false;
                    Window rootReturn = 0;
                    Window child = 0;
                    int rootX = 0;
                    int rootY = 0;
                    int winX = 0;
                    int winY = 0;
                    unsigned int buttons = 0;
                    XQueryPointer(display, DefaultRootWindow(display), &rootReturn, &child, &rootX, &rootY, &winX,
                        &winY, &buttons);
                    const QPointF point(rootX, rootY);
                    QMetaObject::invokeMethod(
                        this,
                        [self, point] {
                            if (self)
                                Q_EMIT self->leftMouseUp(point);
                        },
                        Qt::QueuedConnection);
                }
                break;
            case XI_RawKeyPress:
            case XI_RawKeyRelease:
                if (raw->detail == shiftLeft || raw->detail == shiftRight) {
                    const bool down = cookie->evtype == XI_RawKeyPress;
                    QMetaObject::invokeMethod(
                        this,
                        [self, down] {
                            if (self)
                                Q_EMIT self->shiftChanged(down);
                        },
                        Qt::QueuedConnection);
                }
                break;
            default:
                break;
            }
            XFreeEventData(display, cookie);
        }
        if (poll(fds, 2, -1) < 0 || (fds[1].revents & POLLIN)) {
            return;
        }
    }
}

std::unique_ptr<GlobalInputMonitor> createGlobalInputMonitor(QObject* parent)
{
    if (x11::openDisplay()) {
        return std::make_unique<X11InputMonitor>(parent);
    }
    return std::make_unique<UnavailableInputMonitor>(parent);
}

} // namespace corvane

#include "moc_GlobalInputX11.cpp"
