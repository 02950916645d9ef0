#pragma once

// What the desktop suite needs from the session its wrapper started: the peer application, a
// connection of its own to the X server for synthetic input and test windows, and waiting while
// the Qt event loop runs. No X11 header leaks from here (its macros clash with Qt and gtest).

#include <QByteArray>
#include <QImage>
#include <QPoint>
#include <QRect>
#include <QString>

#include <functional>
#include <initializer_list>
#include <memory>
#include <vector>

namespace corvane::desktop {

/// Runs the event loop until `condition` holds or 10 s pass; the condition's last answer.
bool waitUntil(const std::function<bool()>& condition, int milliseconds = 10000);

/// The peer application ("the other application"): a Qt window with the fields "notes" (plain
/// text), "password" (masked by its toolkit) and "unmasked" (a password field whose toolkit hands
/// out the clear text). Started on first use, stopped when the suite ends.
class Peer
{
public:
    static Peer& instance();

    /// The peer's answer to one command (see PeerWindow.cpp); "error ..." when it failed.
    QString ask(const QString& command);
    /// Brings the peer forward with `field` focused; false when the window manager would not.
    bool focus(const QString& field);
    QRect geometry(const QString& field);
    /// Drags across `field` with the left button from its start to its middle, releasing only once
    /// the peer has selected text; the point of release.
    QPoint dragAcross(const QString& field);
    qint64 windowId() const { return m_windowId; }
    qint64 processId() const;
    void stop();

    inline static const QString notesText = QStringLiteral("The quick brown fox jumps over the lazy dog");

private:
    Peer();
    struct Process;
    std::unique_ptr<Process> m_process;
    qint64 m_windowId = 0;
};

/// How a test window names itself.
struct WindowNames
{
    /// `_NET_WM_NAME` (UTF-8); absent when null.
    QByteArray netWmName;
    /// `WM_NAME`, in the encoding below; absent when null.
    QByteArray wmName;
    /// "STRING" (Latin-1), "UTF8_STRING" or "COMPOUND_TEXT".
    QByteArray wmNameEncoding = "STRING";
};

/// Synthetic input and plain X11 windows, through the test's own connection.
namespace x11 {
/// Creates and maps a top-level window named as given; its id.
qint64 createWindow(const WindowNames& names);
void destroyWindow(qint64 window);
void movePointer(QPoint point);
void leftButton(bool down);
void shiftKey(bool down);
/// Presses or releases the key of an X keysym name ("Control_L", "F9", "k"…).
void key(const char* keysymName, bool down);
/// Moves to `point` and clicks the left button there.
void click(QPoint point);
/// Types `text` key by key as a keyboard would (only characters the session's keymap has).
void type(const QString& text);
/// Presses the keys in order and releases them in reverse ("Control_L", "a").
void chord(std::initializer_list<const char*> keys);
/// Where the status area shows the icon of the process `processId` (a small window of that
/// process docked into another's); empty while it shows none.
QRect statusIcon(qint64 processId);
/// The whole screen as the X server shows it.
QImage grabScreen();
/// Writes the root window's `_NET_ACTIVE_WINDOW` as a window manager would (it may name any id).
void announceActiveWindow(qint64 window);

/// The part of the screen the window manager gives to windows (its work area): the screen less
/// the panels that reserve an edge, such as the status area's.
QRect workArea();

/// A window the window manager manages, as it stands on screen.
struct ManagedWindow
{
    qint64 id = 0;
    QString title;
    /// With the window manager's title bar and borders around it.
    QRect frame;
};

/// The mapped top-level windows of the process with that id, in the window manager's order.
std::vector<ManagedWindow> windowsOf(qint64 processId);

/// The window the window manager has made active (`_NET_ACTIVE_WINDOW`); 0 while none is.
qint64 activeWindow();
} // namespace x11

} // namespace corvane::desktop
