#include "platform/desktop/AutomationX11.h"

#include "foundation/DebugLog.h"
#include "platform/Automation.h"

#include <QByteArray>
#include <QFileInfo>

#include <mutex>
#include <set>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace corvane {

namespace x11 {

namespace {
std::mutex connectionsMutex;
std::set<Display*> ownConnections;
XErrorHandler previousErrorHandler = nullptr;

// Xlib's own handler ends the process on any error. On our connections an error is expected now
// and then (a window closes between listing it and reading its name) and the failing call
// already says so; errors of anyone else's connection go where they went before.
int onXError(Display* display, XErrorEvent* error)
{
    {
        const std::lock_guard lock(connectionsMutex);
        if (ownConnections.count(display) > 0) {
            return 0;
        }
    }
    return previousErrorHandler ? previousErrorHandler(display, error) : 0;
}
} // namespace

void DisplayCloser::operator()(_XDisplay* display) const
{
    if (display) {
        {
            const std::lock_guard lock(connectionsMutex);
            ownConnections.erase(display);
        }
        XCloseDisplay(display);
    }
}

DisplayPtr openDisplay()
{
    if (qgetenv("XDG_SESSION_TYPE") == "wayland" || qEnvironmentVariableIsEmpty("DISPLAY")) {
        return nullptr;
    }
    static std::once_flag handlerInstalled;
    std::call_once(handlerInstalled, [] { previousErrorHandler = XSetErrorHandler(&onXError); });
    Display* display = XOpenDisplay(nullptr);
    if (display) {
        const std::lock_guard lock(connectionsMutex);
        ownConnections.insert(display);
    }
    return DisplayPtr(display);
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

// The window's title: `_NET_WM_NAME` (UTF-8) when the window sets it; otherwise the older `WM_NAME`,
// which programs such as xterm set alone, in Latin-1 ("STRING"), UTF-8 or compound text.
QString windowTitle(Display* display, Window window)
{
    const Atom utf8 = XInternAtom(display, "UTF8_STRING", False);
    const auto name = property<char>(display, window, "_NET_WM_NAME", utf8);
    if (!name.empty()) {
        return QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size()));
    }
    XTextProperty text {};
    if (!XGetWMName(display, window, &text) || !text.value) {
        return {};
    }
    QString title;
    const auto* bytes = reinterpret_cast<const char*>(text.value);
    const auto length = static_cast<qsizetype>(text.nitems);
    if (text.format != 8) {
        // Not text in any encoding this program knows.
    } else if (text.encoding == XA_STRING) {
        title = QString::fromLatin1(bytes, length);
    } else if (text.encoding == utf8) {
        title = QString::fromUtf8(bytes, length);
    } else {
        char** list = nullptr;
        int count = 0;
        if (Xutf8TextPropertyToTextList(display, &text, &list, &count) >= Success && list) {
            for (int i = 0; i < count; ++i) {
                title += QString::fromUtf8(list[i]);
            }
            XFreeStringList(list);
        }
    }
    XFree(text.value);
    return title;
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

    bool composites() const override
    {
        // A compositing manager owns the selection named after the screen, as the desktop's
        // compositing convention asks.
        const QByteArray name = "_NET_WM_CM_S" + QByteArray::number(DefaultScreen(display()));
        const Atom selection = XInternAtom(display(), name.constData(), False);
        return XGetSelectionOwner(display(), selection) != None;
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
        window.title = windowTitle(display(), id);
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
