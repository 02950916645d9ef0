/*
 * Gives the tests another application to work with and hands to work with it. Peer runs that
 * application as a child process and exchanges single lines with it over standard input and
 * output; it starts at the first call of instance() and is stopped by a global test environment.
 * The x11 functions use an Xlib connection of their own, shared by all of them, to fake input
 * through XTest and to read or set window properties. Peer uses them too, for its drag. Waiting in
 * waitUntil keeps this process's Qt events running, whereas waiting for a peer's answer does not.
 */
#include "DesktopSession.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QProcess>
#include <QThread>

#include <optional>

#include <gtest/gtest.h>

#include <X11/XKBlib.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

namespace corvane::desktop {

// The condition is tested before the deadline, so it is asked even with a time of 0, and once more
// after the deadline, since it may have come true during the last sleep. The deadline is looked at
// only between calls, so a slow condition can stretch the wait.
bool waitUntil(const std::function<bool()>& condition, int milliseconds)
{
    QDeadlineTimer deadline(milliseconds);
    while (!condition()) {
        if (deadline.hasExpired()) {
            return condition();
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(5);
    }
    return true;
}

struct Peer::Process
{
    QProcess process;

    // Waits for a whole line without running the event loop, so a peer that needs something from
    // this process meanwhile, such as its clipboard, gets no reply. A line already buffered is
    // returned even if the process has ended. Failure comes back as a text beginning with "error",
    // and trimming also drops spaces at both ends of an answer.
    QString readLine(int milliseconds)
    {
        QDeadlineTimer deadline(milliseconds);
        while (!process.canReadLine()) {
            if (deadline.hasExpired() || process.state() != QProcess::Running) {
                return QStringLiteral("error no answer");
            }
            process.waitForReadyRead(50);
        }
        return QString::fromUtf8(process.readLine()).trimmed();
    }
};

namespace {
// Stays null until the peer's constructor has returned; this lets the teardown see whether there
// is a peer without calling instance(), which would start one.
Peer* startedPeer = nullptr;

// Stops the peer when the suite ends, so that the session's wrapper finds nothing of ours running;
// a suite that never needed it does not start it only to stop it.
class PeerStopper : public ::testing::Environment
{
public:
    void TearDown() override
    {
        if (startedPeer) {
            startedPeer->stop();
        }
    }
};
// Runs during static initialisation, before the tests start. GoogleTest owns the environment and
// deletes it, so this pointer must not be deleted.
[[maybe_unused]] const auto* stopper = ::testing::AddGlobalTestEnvironment(new PeerStopper);
} // namespace

Peer::Peer()
    : m_process(std::make_unique<Process>())
{
    // The peer's error output goes straight to the test's own, so its messages never mix with the
    // answers read from standard output.
    m_process->process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_process->process.start(QStringLiteral(CORVANE_DESKTOP_PEER), {});
    m_process->process.waitForStarted(10000);
    const QString ready = m_process->readLine(20000);
    if (!ready.startsWith(QLatin1String("ready "))) {
        ADD_FAILURE() << "the peer application did not start: " << ready.toStdString();
        return;
    }
    // Skips the six characters of "ready ", so "ready 4194311" gives 4194311.
    m_windowId = ready.mid(6).toLongLong();
    // Once the window manager has put the window in front, its place on screen is settled.
    EXPECT_TRUE(focus(QStringLiteral("notes")));
}

Peer& Peer::instance()
{
    // Never destroyed: it outlives the application object, and the suite's end has stopped it.
    static Peer* peer = startedPeer = new Peer;
    return *peer;
}

// Only their order pairs answers with commands, so the peer has to answer every command with
// exactly one line.
QString Peer::ask(const QString& command)
{
    if (m_process->process.state() != QProcess::Running) {
        return QStringLiteral("error not running");
    }
    m_process->process.write(command.toUtf8() + '\n');
    m_process->process.waitForBytesWritten(1000);
    return m_process->readLine(10000);
}

bool Peer::focus(const QString& field)
{
    return ask(QStringLiteral("focus ") + field) == QLatin1String("ok");
}

QRect Peer::geometry(const QString& field)
{
    const QStringList numbers = ask(QStringLiteral("geometry ") + field).split(QLatin1Char(' '));
    // An answer other than x, y, width and height gives a null rectangle; "error no answer", for
    // one, splits into three parts.
    if (numbers.size() != 4) {
        return {};
    }
    return QRect(numbers[0].toInt(), numbers[1].toInt(), numbers[2].toInt(), numbers[3].toInt());
}

// Drags at mid height from 4 pixels inside the left edge to the middle. For a field at x 100 and
// 200 wide, the button goes down at 104, the pointer passes 114, 124 and so on to 194, and ends at
// 200.
QPoint Peer::dragAcross(const QString& field)
{
    const QRect frame = geometry(field);
    const QPoint from(frame.left() + 4, frame.center().y());
    const QPoint to(frame.left() + frame.width() / 2, frame.center().y());
    x11::movePointer(from);
    x11::leftButton(true);
    for (int x = from.x() + 10; x < to.x(); x += 10) {
        x11::movePointer(QPoint(x, from.y()));
    }
    x11::movePointer(to);
    // What the selection reads when the button goes up must not depend on how fast the peer is:
    // a peer still behind on the motion events has selected only part of the way, and would
    // stretch its selection after the test had read it.
    const QString endsAt = ask(QStringLiteral("positionAt %1 %2 %3").arg(field).arg(to.x()).arg(to.y()));
    const bool selected
        = waitUntil([this, &field, &endsAt] { return ask(QStringLiteral("selectionEnd ") + field) == endsAt; });
    // Released even when the selection never got there, since the server would otherwise keep the
    // button down for whatever runs next.
    x11::leftButton(false);
    EXPECT_TRUE(selected) << "the peer selected nothing in " << field.toStdString();
    return to;
}

qint64 Peer::processId() const
{
    return m_process->process.processId();
}

// Asks first and kills only after 3 seconds; the second wait collects the killed process. A peer
// that has already ended is left alone, so calling this again does no harm.
void Peer::stop()
{
    if (m_process->process.state() == QProcess::Running) {
        m_process->process.write("quit\n");
        if (!m_process->process.waitForFinished(3000)) {
            m_process->process.kill();
            m_process->process.waitForFinished(3000);
        }
    }
}

namespace x11 {

namespace {
// Opened at the first use and kept until the process ends. A failed open is not tried again: each
// later call reports the failure once more and returns null.
Display* connection()
{
    static Display* display = XOpenDisplay(nullptr);
    if (!display) {
        ADD_FAILURE() << "the desktop session has no X server";
    }
    return display;
}

Atom atom(const char* name)
{
    return XInternAtom(connection(), name, False);
}

/// A property of 32-bit items (Xlib hands them out as longs); empty when the window has none.
std::vector<long> longs(Window window, const char* name, Atom type, long most)
{
    Atom actual = 0;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    std::vector<long> values;
    // The length asked for is counted in 32-bit units. A property of another type reports its real
    // type but hands over no items, so the result is empty then too.
    if (XGetWindowProperty(
            connection(), window, atom(name), 0, most, False, type, &actual, &format, &count, &after, &data)
            == Success
        && data && format == 32) {
        const auto* items = reinterpret_cast<const long*>(data);
        values.assign(items, items + count);
    }
    if (data) {
        XFree(data);
    }
    return values;
}

QString utf8Property(Window window, const char* name)
{
    Atom actual = 0;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    QString text;
    // 1024 units of 32 bits are 4096 bytes, so a longer text is cut there. With format 8 the count
    // is in bytes.
    if (XGetWindowProperty(connection(), window, atom(name), 0, 1024, False, atom("UTF8_STRING"), &actual, &format,
            &count, &after, &data)
            == Success
        && data && format == 8) {
        text = QString::fromUtf8(reinterpret_cast<const char*>(data), int(count));
    }
    if (data) {
        XFree(data);
    }
    return text;
}
} // namespace

qint64 createWindow(const WindowNames& names)
{
    Display* display = connection();
    const Window window = XCreateSimpleWindow(
        display, DefaultRootWindow(display), 300, 300, 160, 90, 0, 0, WhitePixel(display, DefaultScreen(display)));
    // Null and empty differ: a null name leaves the property off the window, while an empty one
    // sets it to an empty text.
    if (!names.netWmName.isNull()) {
        XChangeProperty(display, window, atom("_NET_WM_NAME"), atom("UTF8_STRING"), 8, PropModeReplace,
            reinterpret_cast<const unsigned char*>(names.netWmName.constData()), int(names.netWmName.size()));
    }
    if (!names.wmName.isNull()) {
        // The caller's encoding name becomes the property's type, which tells a reader how to
        // decode the bytes.
        XChangeProperty(display, window, XA_WM_NAME, atom(names.wmNameEncoding.constData()), 8, PropModeReplace,
            reinterpret_cast<const unsigned char*>(names.wmName.constData()), int(names.wmName.size()));
    }
    // A user time of 0 asks the window manager not to take the focus from the peer.
    const long userTime = 0;
    // Has to be set before the window is mapped, because the window manager looks at it when it
    // handles the map request. Xlib takes items of format 32 from longs, hence the type of the
    // variable.
    XChangeProperty(display, window, atom("_NET_WM_USER_TIME"), XA_CARDINAL, 32, PropModeReplace,
        reinterpret_cast<const unsigned char*>(&userTime), 1);
    // A window manager may take over this request, so the window need not be on screen when the
    // function returns, even after the sync.
    XMapWindow(display, window);
    XSync(display, False);
    return qint64(window);
}

void destroyWindow(qint64 window)
{
    XDestroyWindow(connection(), Window(window));
    XSync(connection(), False);
}

// Takes root window coordinates; -1 means the screen the pointer is on. The sync makes sure the
// server has handled the motion, not that the application under the pointer has read it.
void movePointer(QPoint point)
{
    XTestFakeMotionEvent(connection(), -1, point.x(), point.y(), CurrentTime);
    XSync(connection(), False);
}

void leftButton(bool down)
{
    XTestFakeButtonEvent(connection(), 1, down ? True : False, CurrentTime);
    XSync(connection(), False);
}

void shiftKey(bool down)
{
    XTestFakeKeyEvent(connection(), XKeysymToKeycode(connection(), XK_Shift_L), down ? True : False, CurrentTime);
    XSync(connection(), False);
}

// Takes a keysym name without its XK_ prefix, such as Return or Control_L; upper and lower case
// matter.
void key(const char* keysymName, bool down)
{
    XTestFakeKeyEvent(
        connection(), XKeysymToKeycode(connection(), XStringToKeysym(keysymName)), down ? True : False, CurrentTime);
    XSync(connection(), False);
}

void click(QPoint point)
{
    movePointer(point);
    // A toolkit that sees the press with no motion before it may take it for the previous place.
    QThread::msleep(30);
    leftButton(true);
    QThread::msleep(30);
    leftButton(false);
}

void type(const QString& text)
{
    Display* display = connection();
    for (const QChar character : text) {
        // Latin-1 characters are their own keysyms; the few others a test types have names.
        const KeySym symbol = character == u'\n' ? XK_Return : KeySym(character.unicode());
        const KeyCode code = XKeysymToKeycode(display, symbol);
        if (code == 0) {
            ADD_FAILURE() << "the keymap has no key for " << QString(character).toStdString();
            continue;
        }
        // Compares with what the key gives unshifted in the first layout: "A" sits on the key that
        // gives "a", so Shift is held around it, while "a" matches and goes without.
        const bool shifted = XkbKeycodeToKeysym(display, code, 0, 0) != symbol;
        if (shifted) {
            shiftKey(true);
        }
        XTestFakeKeyEvent(display, code, True, CurrentTime);
        XTestFakeKeyEvent(display, code, False, CurrentTime);
        if (shifted) {
            shiftKey(false);
        }
        XSync(display, False);
        // Typed faster than a person, but never faster than a busy toolkit reads its keys.
        QThread::msleep(8);
    }
}

// Releases in reverse order, so modifiers named first stay down around the last key: Control_L,
// Shift_L, v goes up as v, Shift_L, Control_L.
void chord(std::initializer_list<const char*> keys)
{
    for (const char* name : keys) {
        key(name, true);
    }
    for (auto it = std::rbegin(keys); it != std::rend(keys); ++it) {
        key(*it, false);
    }
}

namespace {
// A window without the property gives nullopt, which equals no process id, so findIcon goes on to
// search inside such a window.
std::optional<long> windowProcess(Display*, Window window)
{
    const std::vector<long> pid = longs(window, "_NET_WM_PID", XA_CARDINAL, 1);
    return pid.size() == 1 ? std::optional<long>(pid.front()) : std::nullopt;
}

// Searches the window tree depth first and stops at the first hit. The flag is still false for the
// first two levels below the root, which are top-level windows and what a window manager's frames
// directly hold; it is true from the third level on. Windows that are not viewable are passed over
// with all they contain, and a window of the process itself is never searched inside.
QRect findIcon(Display* display, Window window, qint64 processId, bool docked)
{
    Window root = 0;
    Window parent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    if (!XQueryTree(display, window, &root, &parent, &children, &count)) {
        return {};
    }
    QRect found;
    for (unsigned int i = 0; i < count && found.isEmpty(); ++i) {
        XWindowAttributes attributes;
        if (!XGetWindowAttributes(display, children[i], &attributes) || attributes.map_state != IsViewable) {
            continue;
        }
        // A top-level window of the process is a window, not an icon; one inside another's is docked.
        if (docked && windowProcess(display, children[i]) == processId && attributes.width <= 64
            && attributes.height <= 64) {
            int x = 0;
            int y = 0;
            Window child = 0;
            // Window attributes give a position relative to the parent, so the window's own origin
            // is translated to the root to get its place on screen.
            XTranslateCoordinates(display, children[i], root, 0, 0, &x, &y, &child);
            found = QRect(x, y, attributes.width, attributes.height);
        } else if (windowProcess(display, children[i]) != processId) {
            found = findIcon(display, children[i], processId, docked || window != root);
        }
    }
    if (children) {
        XFree(children);
    }
    return found;
}
} // namespace

QRect statusIcon(qint64 processId)
{
    Display* display = connection();
    return findIcon(display, DefaultRootWindow(display), processId, false);
}

QImage grabScreen()
{
    Display* display = connection();
    const Window root = DefaultRootWindow(display);
    XWindowAttributes attributes;
    XGetWindowAttributes(display, root, &attributes);
    XImage* image = XGetImage(display, root, 0, 0, attributes.width, attributes.height, AllPlanes, ZPixmap);
    if (!image) {
        return {};
    }
    QImage shot(attributes.width, attributes.height, QImage::Format_RGB32);
    for (int y = 0; y < attributes.height; ++y) {
        auto* line = reinterpret_cast<QRgb*>(shot.scanLine(y));
        for (int x = 0; x < attributes.width; ++x) {
            // Sets the alpha byte to opaque: a pixel of 0x336699 becomes 0xff336699. The colours
            // come out right only where the screen's pixels hold red, green and blue in that
            // order, 8 bits each.
            line[x] = QRgb(XGetPixel(image, x, y)) | 0xff000000u;
        }
    }
    XDestroyImage(image);
    return shot;
}

// Writes only the property that activeWindow() reads; it neither raises the window nor gives it
// the keyboard focus. The window manager may overwrite it at its next change of focus.
void announceActiveWindow(qint64 window)
{
    const long id = long(window);
    XChangeProperty(connection(), DefaultRootWindow(connection()), atom("_NET_ACTIVE_WINDOW"), XA_WINDOW, 32,
        PropModeReplace, reinterpret_cast<const unsigned char*>(&id), 1);
    XSync(connection(), False);
}

QRect workArea()
{
    Display* display = connection();
    // The property holds four numbers for each virtual desktop, and only those of the first are
    // read. Without it the whole screen counts as free.
    const std::vector<long> area = longs(DefaultRootWindow(display), "_NET_WORKAREA", XA_CARDINAL, 4);
    if (area.size() == 4) {
        return QRect(int(area[0]), int(area[1]), int(area[2]), int(area[3]));
    }
    XWindowAttributes attributes;
    XGetWindowAttributes(display, DefaultRootWindow(display), &attributes);
    return QRect(0, 0, attributes.width, attributes.height);
}

std::vector<ManagedWindow> windowsOf(qint64 processId)
{
    Display* display = connection();
    const Window root = DefaultRootWindow(display);
    std::vector<ManagedWindow> found;
    for (const long client : longs(root, "_NET_CLIENT_LIST", XA_WINDOW, 1024)) {
        const Window window = Window(client);
        XWindowAttributes attributes;
        // Minimised windows stay in the client list but are not viewable, so they are left out
        // here.
        if (windowProcess(display, window) != processId || !XGetWindowAttributes(display, window, &attributes)
            || attributes.map_state != IsViewable) {
            continue;
        }
        int x = 0;
        int y = 0;
        Window child = 0;
        XTranslateCoordinates(display, window, root, 0, 0, &x, &y, &child);
        QRect frame(x, y, attributes.width, attributes.height);
        // Left, right, top, bottom: what the window manager draws around the window.
        const std::vector<long> extents = longs(window, "_NET_FRAME_EXTENTS", XA_CARDINAL, 4);
        if (extents.size() == 4) {
            // A window at 100,50 of 400x300 with extents 2, 2, 30, 2 gets the frame 98,20 of
            // 404x332. Without the property the frame is the bare window.
            frame.adjust(-int(extents[0]), -int(extents[2]), int(extents[1]), int(extents[3]));
        }
        found.push_back({ qint64(window), utf8Property(window, "_NET_WM_NAME"), frame });
    }
    return found;
}

// Gives 0 when the property is missing, and also when the window manager has put 0 there because
// no window is active.
qint64 activeWindow()
{
    const std::vector<long> active = longs(DefaultRootWindow(connection()), "_NET_ACTIVE_WINDOW", XA_WINDOW, 1);
    return active.empty() ? 0 : qint64(active.front());
}

} // namespace x11

} // namespace corvane::desktop
