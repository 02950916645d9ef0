#pragma once

#include "app/AppDelegate.h"
#include "brain/BrainItemHub.h"
#include "desktop/FrontApplicationTracker.h"
#include "index/vector/VectorStore.h"
#include "platform/Automation.h"
#include "store/ObjectStore.h"
#include "store/StoreStacks.h"

#include <QString>
#include <QUuid>

namespace corvane::ui::program_desk {

/// Brings a window of `app` to the front of the scripted desktop and lets the program look.
inline void bringToFront(AppDelegate& delegate, ScriptedWindowSystem& windows, const QString& app, qint64 windowId)
{
    DesktopWindow window;
    window.windowId = windowId;
    window.pid = 4000 + windowId;
    window.appId = app;
    windows.active = window;
    delegate.frontApplications()->poll();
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
