#pragma once

#include "chat/MessageRow.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QUuid>

#include <optional>

namespace corvane {
class RAGProgressState;
}

namespace corvane::chat {

/// What the message views read of a chat session: the turns of the shown thread and the few
/// session values that change how they are drawn. The session fills it; views observe it. A
/// change to one turn is announced with that turn's id, so a streaming reply redraws one row.
/// Main thread only.
class ChatRenderModel : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    const QList<MessageRow>& messages() const { return m_messages; }
    /// The turn with this id, or none.
    const MessageRow* message(const QUuid& id) const;
    /// Position of the turn, or -1.
    int indexOf(const QUuid& id) const;

    void setMessages(QList<MessageRow> messages);
    /// Replaces the turn with the same id; nothing when there is none.
    void updateMessage(const MessageRow& message);
    /// Appends text to a turn's reply (a streamed piece).
    void appendToReply(const QUuid& id, const QString& piece);
    void removeMessage(const QUuid& id);

    int fontSize() const { return m_fontSize; }
    void setFontSize(int points);
    QString selectedBrain() const { return m_selectedBrain; }
    void setSelectedBrain(const QString& name);
    /// The chat has no brain: told by the session's brain id, so a brain named "default" is a brain.
    bool isGeneralChat() const { return m_generalChat; }
    void setGeneralChat(bool general);
    /// The current model is served by the offline local server or the on-device runtime.
    bool isOfflineModel() const { return m_offlineModel; }
    void setOfflineModel(bool offline);
    /// The current thread's reply is being produced.
    bool isThreadStreaming() const { return m_threadStreaming; }
    void setThreadStreaming(bool streaming);
    /// Some answer of the session is running.
    bool isInteracting() const { return m_interacting; }
    void setInteracting(bool interacting);
    RAGProgressState* ragProgressState() const;
    void setRagProgressState(RAGProgressState* state);
    bool isInstructionOnlyBrain() const { return m_instructionOnlyBrain; }
    void setInstructionOnlyBrain(bool instructionOnly);

    // The side bar's fields that a context card fills.
    QStringList contentList;
    std::optional<int> scrollToContextIndex;
    QHash<int, int> contextDisplayIndices;
    bool showRightSidebar = false;
    /// Fills the side bar with the turn's passages, scrolled to one of them, and opens it.
    void openContextSidebar(const QUuid& messageId, int contextIndex);

Q_SIGNALS:
    /// One turn changed (its reply grew, its cards arrived …).
    void messageChanged(const QUuid& id);
    /// The list itself changed: turns added, removed or replaced.
    void messagesReset();
    void fontSizeChanged();
    void streamingChanged();
    void selectedBrainChanged();
    void ragProgressStateChanged();
    void sidebarChanged();
    /// A chip or an action card option asks to send this text as the user's next message.
    void commandRequested(const QString& text);
    /// The user asked to set up an AI model (a reply found none).
    void setupRequested();
    /// The user asked for the download of the on-device model a reply found missing.
    void downloadRequested();
    /// The user asked for a failed or stopped turn's answer again.
    void retryRequested(const QUuid& id);
    /// The user asked to delete a turn; `fromReply` when from the reply's actions.
    void deleteRequested(const QUuid& id, bool fromReply);

private:
    QList<MessageRow> m_messages;
    QHash<QUuid, int> m_positions;
    int m_fontSize = 14;
    QString m_selectedBrain = QStringLiteral("default");
    bool m_generalChat = true;
    bool m_offlineModel = false;
    bool m_threadStreaming = false;
    bool m_interacting = false;
    bool m_instructionOnlyBrain = false;
    QPointer<RAGProgressState> m_ragProgress;
};

} // namespace corvane::chat
