#include "platform/desktop/AutomationX11.h"

#include "foundation/DebugLog.h"
#include "platform/Automation.h"

#include <QByteArray>
#include <QFileInfo>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace corvane {

namespace x11 {

void DisplayCloser::operator()(_XDisplay* display) const
{
    if (display) {
        XCloseDisplay(display);
    }
}

DisplayPtr openDisplay()
{
    if (qgetenv("XDG_SESSION_TYPE") == "wayland" || qEnvironmentVariableIsEmpty("DISPLAY")) {
        return nullptr;
    }
    return DisplayPtr(XOpenDisplay(nullptr));
}

} // namespace x11

namespace x11_windows {

// A window property as raw items; empty when absent.
template<typename T> std::vector<T> property(Display* display, Window window, const char* name, Atom type)
{
    const Atom atom = XInternAtom(display, name, True);
    std::vector<T> items;
    if (atom == 0) {
        return items;
    }
    Atom actualType = 0;
    int format = 0;
    unsigned long count = 0;
    unsigned long remaining = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(
            display, window, atom, 0, 1 << 16, False, type, &actualType, &format, &count, &remaining, &data)
            == Success
        && data) {
        if (format == 32) {
            // Xlib hands 32-bit items as longs.
            const auto* longs = reinterpret_cast<const unsigned long*>(data);
            for (unsigned long i = 0; i < count; ++i) {
                items.push_back(static_cast<T>(longs[i]));
            }
        } else if (format == 8) {
            for (unsigned long i = 0; i < count; ++i) {
                items.push_back(static_cast<T>(data[i]));
            }
        }
        XFree(data);
    }
    return items;
}

class X11WindowSystem final : public WindowSystem
{
public:
    explicit X11WindowSystem(x11::DisplayPtr display)
        : m_display(std::move(display))
    { }

    bool isAvailable() const override { return true; }

    std::optional<DesktopWindow> activeWindow() override
    {
        const auto active = property<unsigned long>(display(), root(), "_NET_ACTIVE_WINDOW", XA_WINDOW);
        if (active.empty() || active.front() == 0) {
            return std::nullopt;
        }
        return describe(active.front());
    }

    QList<DesktopWindow> windows() override
    {
        const auto stacking = property<unsigned long>(display(), root(), "_NET_CLIENT_LIST_STACKING", XA_WINDOW);
        QList<DesktopWindow> list;
        for (auto it = stacking.rbegin(); it != stacking.rend(); ++it) {
            if (auto window = describe(*it)) {
                list.append(*window);
            }
        }
        return list;
    }

    bool activate(qint64 windowId) override
    {
        const Atom activeAtom = XInternAtom(display(), "_NET_ACTIVE_WINDOW", False);
        XEvent event {};
        event.xclient.type = ClientMessage;
        event.xclient.window = static_cast<Window>(windowId);
        event.xclient.message_type = activeAtom;
        event.xclient.format = 32;
        event.xclient.data.l[0] = 2; // from a pager-like tool: the user asked for it
        event.xclient.data.l[1] = CurrentTime;
        const Status sent
            = XSendEvent(display(), root(), False, SubstructureRedirectMask | SubstructureNotifyMask, &event);
        XFlush(display());
        return sent != 0;
    }

private:
    Display* display() const { return m_display.get(); }
    Window root() const { return DefaultRootWindow(m_display.get()); }

    std::optional<DesktopWindow> describe(unsigned long id)
    {
        XWindowAttributes attributes {};
        if (!XGetWindowAttributes(display(), id, &attributes)) {
            return std::nullopt;
        }
        DesktopWindow window;
        window.windowId = static_cast<qint64>(id);
        const auto pid = property<unsigned long>(display(), id, "_NET_WM_PID", XA_CARDINAL);
        window.pid = pid.empty() ? 0 : static_cast<qint64>(pid.front());
        const Atom utf8 = XInternAtom(display(), "UTF8_STRING", False);
        const auto name = property<char>(display(), id, "_NET_WM_NAME", utf8);
        window.title = QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size()));
        XClassHint hint {};
        if (XGetClassHint(display(), id, &hint)) {
            window.appId = QString::fromLocal8Bit(hint.res_class ? hint.res_class : "");
            XFree(hint.res_name);
            XFree(hint.res_class);
        }
        int x = 0;
        int y = 0;
        Window child = 0;
        XTranslateCoordinates(display(), id, root(), 0, 0, &x, &y, &child);
        window.position = QPointF(x, y);
        const Atom normal = XInternAtom(display(), "_NET_WM_WINDOW_TYPE_NORMAL", False);
        const auto types = property<unsigned long>(display(), id, "_NET_WM_WINDOW_TYPE", XA_ATOM);
        window.layer = types.empty() || types.front() == normal ? 0 : 1;
        return window;
    }

    x11::DisplayPtr m_display;
};

} // namespace x11_windows

std::unique_ptr<WindowSystem> createWindowSystem()
{
    if (auto display = x11::openDisplay()) {
        return std::make_unique<x11_windows::X11WindowSystem>(std::move(display));
    }
    print("Window list unavailable: no X11 display");
    return std::make_unique<UnavailableWindowSystem>();
}

std::unique_ptr<AppAutomation> createAppAutomation()
{
    // Linux applications have no scripting interface shared by browsers and mail programs.
    return std::make_unique<UnavailableAutomation>();
}

} // namespace corvane
