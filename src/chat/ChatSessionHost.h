#pragma once

#include "chat/ChatThreadsHost.h"
#include "vocabulary/ModelPreference.h"

#include <QString>
#include <QUrl>
#include <QUuid>

#include <memory>

namespace corvane {
class BaseAIProvider;
}

namespace corvane::chat {

/// What the chat session, its assistant actions and its routes ask of the program that hosts
/// them: the open chat's model and the windows and lists outside the chat.
///
/// Contract: called on the GUI thread only, and only while the session lives; the host outlives
/// the session and everything made with it (its threads ask it as their `ChatThreadsHost`), so no caller holds it
/// weakly. No call waits for the user: a window is asked for and the call returns. A call the host cannot carry out
/// does nothing and, where it answers, says so (`openUrl` false, an empty model, no provider).
class ChatSessionHost : public ChatThreadsHost
{
public:
    virtual ~ChatSessionHost() = default;
    /// The model the open chat answers with; empty before the session has one.
    virtual ModelPreference openChatModel() const = 0;
    /// The open chat's own copy of its provider; none before the session has one.
    virtual std::shared_ptr<BaseAIProvider> openChatProvider() const = 0;
    /// Stores `model` of `provider` as the chat feature's choice, then applies it as `applyModel`.
    virtual void switchChatModel(const QString& provider, const QString& model) = 0;
    /// The open chat writes in `tone` ("default" for none) and keeps it with its thread.
    virtual void setOpenChatTone(const QString& tone) = 0;
    /// Opens `url` in the user's browser; false when it could not.
    virtual bool openUrl(const QUrl& url) = 0;
    /// Brings up the main window on the settings of the brain of this identifier.
    virtual void openBrainSettings(const QUuid& brainId) = 0;
    /// Opens the preferences on the pane of this title.
    virtual void openPreferences(const QString& pane) = 0;
    /// The stored snippets changed: whatever lists them is rebuilt.
    virtual void snippetsChanged() = 0;
};

} // namespace corvane::chat
