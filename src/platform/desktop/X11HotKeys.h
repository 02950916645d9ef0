#pragma once

#include "platform/GlobalHotKeys.h"
#include "platform/desktop/AutomationX11.h"

#include <memory>

class QSocketNotifier;

namespace corvane {

/// Global keys through passive grabs on the X root window (XGrabKey), read from a connection of
/// their own whose events arrive through the event loop. Each combination is grabbed with and
/// without Caps Lock and Num Lock, which would otherwise make it miss.
class X11HotKeys final : public GlobalHotKeys
{
    Q_OBJECT
public:
    explicit X11HotKeys(x11::DisplayPtr display, QObject* parent = nullptr);
    ~X11HotKeys() override;

    bool isAvailable() const override { return m_display != nullptr; }
    bool grab(const QString& name, QKeyCombination combination) override;
    void release(const QString& name) override;

private:
    struct Grab
    {
        unsigned int keycode = 0;
        unsigned int modifiers = 0;
    };
    void readEvents();
    void ungrab(const Grab& grab);

    x11::DisplayPtr m_display;
    std::unique_ptr<QSocketNotifier> m_notifier;
    QHash<QString, Grab> m_grabs;
    QString m_pressed;
    unsigned int m_pressedKeycode = 0;
};

/// The X11 keys where an X11 display answers; otherwise keys that say unavailable.
std::unique_ptr<GlobalHotKeys> createGlobalHotKeys(QObject* parent = nullptr);

} // namespace corvane
