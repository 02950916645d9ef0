#include "platform/desktop/X11HotKeys.h"

#include "foundation/DebugLog.h"

#include <QSocketNotifier>

#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/keysym.h>

namespace corvane {

namespace {

KeySym keySymFor(Qt::Key key)
{
    if ((key >= Qt::Key_A && key <= Qt::Key_Z)) {
        return XK_a + (key - Qt::Key_A);
    }
    if (key >= Qt::Key_0 && key <= Qt::Key_9) {
        return XK_0 + (key - Qt::Key_0);
    }
    if (key >= Qt::Key_F1 && key <= Qt::Key_F24) {
        return XK_F1 + (key - Qt::Key_F1);
    }
    switch (key) {
    case Qt::Key_Space:
        return XK_space;
    case Qt::Key_Slash:
        return XK_slash;
    case Qt::Key_Comma:
        return XK_comma;
    case Qt::Key_Period:
        return XK_period;
    case Qt::Key_Minus:
        return XK_minus;
    case Qt::Key_Equal:
        return XK_equal;
    case Qt::Key_Semicolon:
        return XK_semicolon;
    case Qt::Key_Apostrophe:
        return XK_apostrophe;
    case Qt::Key_BracketLeft:
        return XK_bracketleft;
    case Qt::Key_BracketRight:
        return XK_bracketright;
    case Qt::Key_Backslash:
        return XK_backslash;
    case Qt::Key_Return:
        return XK_Return;
    case Qt::Key_Enter:
        return XK_KP_Enter;
    case Qt::Key_Tab:
        return XK_Tab;
    case Qt::Key_Escape:
        return XK_Escape;
    case Qt::Key_Backspace:
        return XK_BackSpace;
    case Qt::Key_Delete:
        return XK_Delete;
    case Qt::Key_Up:
        return XK_Up;
    case Qt::Key_Down:
        return XK_Down;
    case Qt::Key_Left:
        return XK_Left;
    case Qt::Key_Right:
        return XK_Right;
    case Qt::Key_Home:
        return XK_Home;
    case Qt::Key_End:
        return XK_End;
    case Qt::Key_PageUp:
        return XK_Page_Up;
    case Qt::Key_PageDown:
        return XK_Page_Down;
    default:
        return NoSymbol;
    }
}

// The modifier bit a key sets under the current keyboard map (Alt and Super move between Mod1–Mod5
// from one map to another); `fallback` when the key is not a modifier there.
unsigned int modifierBit(Display* display, KeySym symbol, unsigned int fallback)
{
    const KeyCode code = XKeysymToKeycode(display, symbol);
    XModifierKeymap* map = XGetModifierMapping(display);
    if (!map || code == 0) {
        if (map) {
            XFreeModifiermap(map);
        }
        return fallback;
    }
    unsigned int bit = fallback;
    for (int modifier = 0; modifier < 8; ++modifier) {
        for (int i = 0; i < map->max_keypermod; ++i) {
            if (map->modifiermap[modifier * map->max_keypermod + i] == code) {
                bit = 1u << modifier;
            }
        }
    }
    XFreeModifiermap(map);
    return bit;
}

unsigned int maskFor(Display* display, Qt::KeyboardModifiers modifiers)
{
    unsigned int mask = 0;
    if (modifiers & Qt::ShiftModifier) {
        mask |= ShiftMask;
    }
    if (modifiers & Qt::ControlModifier) {
        mask |= ControlMask;
    }
    if (modifiers & Qt::AltModifier) {
        mask |= modifierBit(display, XK_Alt_L, Mod1Mask);
    }
    if (modifiers & Qt::MetaModifier) {
        mask |= modifierBit(display, XK_Super_L, Mod4Mask);
    }
    return mask;
}

// Caps Lock and Num Lock change the state of every key event; a grab without them would miss
// whenever either is on.
constexpr unsigned int lockVariants[] = { 0, LockMask, Mod2Mask, LockMask | Mod2Mask };

// Grab failures (another client holds the combination) come back as BadAccess errors, which the
// display's error handler would only log; this one records them for the grab in progress.
bool grabFailed = false;
int recordGrabError(Display*, XErrorEvent* event)
{
    if (event->error_code == BadAccess) {
        grabFailed = true;
    }
    return 0;
}

} // namespace

X11HotKeys::X11HotKeys(x11::DisplayPtr display, QObject* parent)
    : GlobalHotKeys(parent)
    , m_display(std::move(display))
{
    if (!m_display) {
        return;
    }
    // Without this a held key repeats as release-press pairs, and each release would fire.
    Bool supported = False;
    XkbSetDetectableAutoRepeat(m_display.get(), True, &supported);
    XSelectInput(m_display.get(), DefaultRootWindow(m_display.get()), KeyPressMask | KeyReleaseMask);
    m_notifier = std::make_unique<QSocketNotifier>(ConnectionNumber(m_display.get()), QSocketNotifier::Read);
    connect(m_notifier.get(), &QSocketNotifier::activated, this, &X11HotKeys::readEvents);
    XFlush(m_display.get());
}

X11HotKeys::~X11HotKeys()
{
    for (const Grab& grab : std::as_const(m_grabs)) {
        ungrab(grab);
    }
    if (m_display) {
        XFlush(m_display.get());
    }
}

bool X11HotKeys::grab(const QString& name, QKeyCombination combination)
{
    release(name);
    if (!m_display) {
        return false;
    }
    const KeySym symbol = keySymFor(combination.key());
    const KeyCode keycode = symbol == NoSymbol ? 0 : XKeysymToKeycode(m_display.get(), symbol);
    if (keycode == 0) {
        print(QStringLiteral("No key on this keyboard for the shortcut "), name);
        return false;
    }
    const Grab grab { keycode, maskFor(m_display.get(), combination.keyboardModifiers()) };
    Display* display = m_display.get();
    XSync(display, False);
    grabFailed = false;
    XErrorHandler previous = XSetErrorHandler(&recordGrabError);
    for (unsigned int variant : lockVariants) {
        XGrabKey(display, grab.keycode, grab.modifiers | variant, DefaultRootWindow(display), False, GrabModeAsync,
            GrabModeAsync);
    }
    XSync(display, False);
    XSetErrorHandler(previous);
    if (grabFailed) {
        print(QStringLiteral("Another program holds the shortcut "), name);
        ungrab(grab);
        XFlush(display);
        return false;
    }
    m_grabs.insert(name, grab);
    return true;
}

void X11HotKeys::ungrab(const Grab& grab)
{
    for (unsigned int variant : lockVariants) {
        XUngrabKey(m_display.get(), grab.keycode, grab.modifiers | variant, DefaultRootWindow(m_display.get()));
    }
}

void X11HotKeys::release(const QString& name)
{
    const auto found = m_grabs.constFind(name);
    if (found == m_grabs.cend() || !m_display) {
        return;
    }
    ungrab(found.value());
    m_grabs.erase(found);
    // A flush only sends the request; the round trip makes the key free for other programs by the
    // time this returns, so one that grabs it next is not refused.
    XSync(m_display.get(), False);
}

void X11HotKeys::readEvents()
{
    Display* display = m_display.get();
    while (XPending(display) > 0) {
        XEvent event;
        XNextEvent(display, &event);
        // The press picks the grab; the release fires it, whatever modifiers were let go first.
        if (event.type == KeyPress) {
            // Lock bits (Caps, Num) are grabbed in every combination; the rest must match.
            const unsigned int state = event.xkey.state & ~(LockMask | Mod2Mask) & 0xFF;
            m_pressed.clear();
            for (auto it = m_grabs.cbegin(); it != m_grabs.cend(); ++it) {
                if (it->keycode == event.xkey.keycode && it->modifiers == state) {
                    m_pressed = it.key();
                    m_pressedKeycode = event.xkey.keycode;
                    break;
                }
            }
        } else if (event.type == KeyRelease && !m_pressed.isEmpty() && event.xkey.keycode == m_pressedKeycode) {
            const QString name = std::exchange(m_pressed, QString());
            if (m_grabs.contains(name)) {
                Q_EMIT released(name);
            }
        }
    }
}

std::unique_ptr<GlobalHotKeys> createGlobalHotKeys(QObject* parent)
{
    x11::DisplayPtr display = x11::openDisplay();
    if (!display) {
        return std::make_unique<UnavailableHotKeys>(parent);
    }
    return std::make_unique<X11HotKeys>(std::move(display), parent);
}

} // namespace corvane

#include "moc_X11HotKeys.cpp"
