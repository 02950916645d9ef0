#include "foundation/DebugLog.h"
#include "platform/SyntheticKeys.h"
#include "platform/desktop/AutomationX11.h"

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

namespace corvane {

namespace x11_keys {

class XTestSyntheticKeys final : public SyntheticKeys
{
public:
    explicit XTestSyntheticKeys(x11::DisplayPtr display)
        : m_display(std::move(display))
    { }
    bool isAvailable() const override { return true; }
    bool sendPaste() override { return chord(XK_Control_L, XK_v); }
    bool sendCopy() override { return chord(XK_Control_L, XK_c); }
    bool selectToLineStart() override { return chord(XK_Shift_L, XK_Home); }
    bool deleteBackward() override { return chord(0, XK_BackSpace); }

private:
    // The key codes come from the current layout, so the chord types the key wherever the layout
    // puts it. A modifier of 0 sends the key alone.
    bool chord(KeySym modifier, KeySym keySym)
    {
        Display* display = m_display.get();
        const KeyCode held = modifier ? XKeysymToKeycode(display, modifier) : 0;
        const KeyCode key = XKeysymToKeycode(display, keySym);
        if ((modifier && held == 0) || key == 0) {
            return false;
        }
        if (held) {
            XTestFakeKeyEvent(display, held, True, CurrentTime);
        }
        XTestFakeKeyEvent(display, key, True, CurrentTime);
        XTestFakeKeyEvent(display, key, False, CurrentTime);
        if (held) {
            XTestFakeKeyEvent(display, held, False, CurrentTime);
        }
        XFlush(display);
        return true;
    }

    x11::DisplayPtr m_display;
};

} // namespace x11_keys

std::unique_ptr<SyntheticKeys> createSyntheticKeys()
{
    if (auto display = x11::openDisplay()) {
        int event = 0;
        int error = 0;
        int major = 0;
        int minor = 0;
        if (XTestQueryExtension(display.get(), &event, &error, &major, &minor)) {
            return std::make_unique<x11_keys::XTestSyntheticKeys>(std::move(display));
        }
    }
    print("Synthetic keys unavailable: no X11 display with XTest");
    return std::make_unique<UnavailableSyntheticKeys>();
}

} // namespace corvane
