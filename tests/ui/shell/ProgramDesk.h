#pragma once

#include "app/AppDelegate.h"
#include "app/HotKeyWiring.h"
#include "brain/BrainItemHub.h"
#include "brain/indexing/FilePathHub.h"
#include "desktop/FrontApplicationTracker.h"
#include "index/vector/VectorStore.h"
#include "platform/Automation.h"
#include "platform/SyntheticKeys.h"
#include "store/ObjectStore.h"
#include "store/StoreStacks.h"

#include <QGuiApplication>
#include <QString>
#include <QUuid>
#include <QWindow>

namespace corvane::ui::program_desk {

namespace detail {
/// The application in front holds the keyboard from when its window was brought to the front
/// until a window of this program takes it (the palette opening, a window activated).
inline bool& keyboardInFront()
{
    static bool inFront = [] {
        QObject::connect(qGuiApp, &QGuiApplication::focusWindowChanged, qGuiApp, [](QWindow* focused) {
            if (focused) {
                keyboardInFront() = false;
            }
        });
        return QGuiApplication::focusWindow() == nullptr;
    }();
    return inFront;
}
} // namespace detail

/// Brings a window of `app` to the front of the scripted desktop, with the keyboard, and lets the
/// program look.
inline void bringToFront(AppDelegate& delegate, ScriptedWindowSystem& windows, const QString& app, qint64 windowId)
{
    DesktopWindow window;
    window.windowId = windowId;
    window.pid = 4000 + windowId;
    window.appId = app;
    windows.active = window;
    detail::keyboardInFront() = true;
    delegate.hotKeyWiring().frontApplications()->poll();
}

/// Whether the application in front has the keyboard, as on a desktop: keys the program sends
/// reach it only then, not while a window of the program has taken the keyboard.
inline bool frontHasKeyboard()
{
    return detail::keyboardInFront();
}

/// Keys sent to `front` reach it only while it has the keyboard.
inline void keysFollowTheKeyboard(ScriptedFrontApplication& front)
{
    front.hasKeyboard = frontHasKeyboard;
}

/// The text of the chunks of the brain with this record id, as retrieval reads them.
inline QString indexedText(AppDelegate& delegate, const QUuid& brainRecord)
{
    const std::optional<BrainItemNew> stored
        = delegate.stores().main().viewContext().fetchObject<BrainItemNew>(brainRecord).value();
    VectorStore::Options options;
    options.preference = { stored->provider.value_or(QString()), stored->model.value_or(QString()) };
    auto store = VectorStore::open(
        *BrainItemHub::indexFolder(*stored, delegate.environment().brainPaths->getBrainsDirectory()), options);
    QString text;
    for (const Document& chunk : store->documents()) {
        text += chunk.text() + u'\n';
    }
    return text;
}

} // namespace corvane::ui::program_desk
