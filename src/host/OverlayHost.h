#pragma once

#include "host/HostServices.h"

#include <QString>

#include <memory>
#include <optional>

namespace corvane {

class AIEntries;
class Accessibility;
class AppState;
class DynamicMenus;
class FrontApplicationTracker;
class GlobalInputMonitor;
class LanguageIdentifier;
class ScriptRunner;
class ShellWritingHost;
class StoreStacks;
class SyntheticKeys;
class WindowSystem;
namespace chat {
class ChatThreads;
} // namespace chat

/// What the windows over other applications' text ask of the composition: the selection followers
/// and the floater, the text-field overlay, the quick actions, the smart reply.
class OverlayHost : public virtual HostServices
{
public:
    virtual ~OverlayHost() = default;

    /// The writing features' entry points: snippets, tones, completions.
    virtual std::shared_ptr<AIEntries> aiEntries() const = 0;

    /// The program's object stores, the main and chat stores open once the host is made.
    virtual std::shared_ptr<StoreStacks> storeStacks() const = 0;

    /// Reads other applications' fields; null on a desktop without it.
    virtual std::shared_ptr<Accessibility> accessibility() const = 0;

    /// Watches the desktop's keyboard and pointer for the selection followers; null on a desktop
    /// without it.
    virtual std::shared_ptr<GlobalInputMonitor> inputMonitor() const = 0;

    virtual std::shared_ptr<const LanguageIdentifier> languageId() const = 0;

    /// Places and finds windows of other applications; null on a desktop without it.
    virtual std::shared_ptr<WindowSystem> windowSystem() const = 0;

    /// Types keys into the application in front; null on a desktop without it.
    virtual std::shared_ptr<SyntheticKeys> syntheticKeys() const = 0;

    /// Runs scripts in other applications' pages (a page's text for the palette).
    virtual std::shared_ptr<ScriptRunner> scripts() const = 0;

    /// Reads the selection of the application in front and pastes text back into it.
    virtual std::shared_ptr<ShellWritingHost> writingHost() const = 0;

    /// The application in front and its window; null where the desktop does not tell.
    virtual FrontApplicationTracker* frontApplications() const = 0;

    /// The interface state shared with the windows, and the values one action leaves for the next.
    virtual AppState& state() = 0;

    /// The tone, snippet, preset and brain lists the menus show; null until the main store opened.
    virtual DynamicMenus* dynamicMenus() const = 0;

    /// The chat session's threads over the chat store.
    virtual chat::ChatThreads& chatThreads() = 0;

    /// Runs the built-in writing action titled `title` on `text`, or on the selection of the
    /// application in front when there is no text.
    virtual void runWritingAction(const QString& title, const std::optional<QString>& text) = 0;

    /// Keeps text captured from another application as a note of the brain and asks for its
    /// indexing; a missing brain or one shared by someone else tells the user.
    virtual void addTextToBrain(const QString& brainName, const QString& text, const QString& appId, const QString& url,
        const QString& windowTitle)
        = 0;

    /// A desktop notification with this title and body.
    virtual void showCustomNotification(const QString& title, const QString& body) = 0;

protected:
    OverlayHost() = default;
    OverlayHost(const OverlayHost&) = default;
    OverlayHost& operator=(const OverlayHost&) = default;
};

} // namespace corvane
