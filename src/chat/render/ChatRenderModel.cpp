/*
 * Holds the turns the chat views draw, with a hash from turn id to list position so that a
 * streamed piece finds its row without a search. Changes to one turn keep its position and emit
 * messageChanged, while anything that shifts positions goes through setMessages, which rebuilds
 * the hash and emits messagesReset.
 */
#include "chat/render/ChatRenderModel.h"

#include "chat/render/ReplyFooterRules.h"
#include "rag/RAGProgressState.h"

namespace corvane::chat {

const MessageRow* ChatRenderModel::message(const QUuid& id) const
{
    const int index = indexOf(id);
    return index < 0 ? nullptr : &m_messages[index];
}

int ChatRenderModel::indexOf(const QUuid& id) const
{
    return m_positions.value(id, -1);
}

void ChatRenderModel::setMessages(QList<MessageRow> messages)
{
    m_messages = std::move(messages);
    m_positions.clear();
    for (int i = 0; i < m_messages.size(); ++i) {
        // If two turns shared an id, the later position would replace the earlier one in the hash.
        m_positions.insert(m_messages[i].id, i);
    }
    Q_EMIT messagesReset();
}

void ChatRenderModel::updateMessage(const MessageRow& message)
{
    const int index = indexOf(message.id);
    if (index < 0) {
        return;
    }
    m_messages[index] = message;
    Q_EMIT messageChanged(message.id);
}

void ChatRenderModel::appendToReply(const QUuid& id, const QString& piece)
{
    const int index = indexOf(id);
    if (index < 0) {
        return;
    }
    m_messages[index].responseText += piece;
    Q_EMIT messageChanged(id);
}

void ChatRenderModel::removeMessage(const QUuid& id)
{
    const int index = indexOf(id);
    if (index < 0) {
        return;
    }
    // Removing a row shifts those after it: without row 1 of three, row 2 becomes row 1. Going
    // through setMessages renumbers them all.
    QList<MessageRow> rest = m_messages;
    rest.removeAt(index);
    setMessages(std::move(rest));
}

void ChatRenderModel::setFontSize(int points)
{
    if (points != m_fontSize) {
        m_fontSize = points;
        Q_EMIT fontSizeChanged();
    }
}

void ChatRenderModel::setSelectedBrain(const QString& name)
{
    if (name != m_selectedBrain) {
        m_selectedBrain = name;
        Q_EMIT selectedBrainChanged();
    }
}

void ChatRenderModel::setGeneralChat(bool general)
{
    if (general != m_generalChat) {
        m_generalChat = general;
        // Shares the signal of the brain's name, so a view listening to it must reread both
        // values.
        Q_EMIT selectedBrainChanged();
    }
}

void ChatRenderModel::setOfflineModel(bool offline)
{
    // Emits no signal, so views see the new value when they next read it.
    m_offlineModel = offline;
}

void ChatRenderModel::setThreadStreaming(bool streaming)
{
    if (streaming != m_threadStreaming) {
        m_threadStreaming = streaming;
        Q_EMIT streamingChanged();
    }
}

void ChatRenderModel::setInteracting(bool interacting)
{
    m_interacting = interacting;
}

RAGProgressState* ChatRenderModel::ragProgressState() const
{
    // The state is not owned here; the QPointer yields null once that object is destroyed.
    return m_ragProgress.data();
}

void ChatRenderModel::setRagProgressState(RAGProgressState* state)
{
    m_ragProgress = state;
    Q_EMIT ragProgressStateChanged();
}

void ChatRenderModel::setInstructionOnlyBrain(bool instructionOnly)
{
    m_instructionOnlyBrain = instructionOnly;
}

void ChatRenderModel::openContextSidebar(const QUuid& messageId, int contextIndex)
{
    const MessageRow* turn = message(messageId);
    if (!turn) {
        return;
    }
    // The turn also keeps the whole context block it sent, for a later question to reuse: that
    // is no passage of its own, so the panel lists the passages only, and the picked one is
    // counted among them.
    QStringList passages;
    std::optional<int> picked;
    for (int k = 0; k < turn->contexts.size(); ++k) {
        if (turn->contexts.at(k).startsWith(cachedContextPrefix)) {
            continue;
        }
        if (k == contextIndex) {
            // With contexts of cached block, A, B and `contextIndex` 2, B is picked at position 1,
            // since just A has been listed before it.
            picked = int(passages.size());
        }
        passages << turn->contexts.at(k);
    }
    contentList = passages;
    scrollToContextIndex = picked.value_or(contextIndex);
    contextDisplayIndices = buildContextDisplayIndices(passages);
    showRightSidebar = true;
    // Sent once, after all four fields are set, so a listener reads a consistent side bar. An
    // unknown turn returns earlier and changes nothing.
    Q_EMIT sidebarChanged();
}

} // namespace corvane::chat

#include "moc_ChatRenderModel.cpp"
