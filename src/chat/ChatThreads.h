#pragma once

#include "chat/ChatThreadOps.h"
#include "chat/ThreadListController.h"

#include <memory>

namespace corvane::chat {

/// What the chat session owns of its threads: its state, the chat store's records, the thread
/// list model, the thread operations and the list logic of the thread list screen. Built once
/// over the opened chat store; GUI thread only.
class ChatThreads
{
public:
    ChatThreads(ObjectStore& chatStore, ChatThreadServices services);
    ~ChatThreads();

    ChatSessionState& session() { return m_session; }
    ChatThreadStore& store() { return m_store; }
    ChatListModel& list() { return *m_list; }
    ChatThreadOps& ops() { return *m_ops; }
    ThreadListController& listController() { return *m_controller; }

private:
    ChatSessionState m_session;
    ChatThreadStore m_store;
    std::unique_ptr<ChatListModel> m_list;
    std::unique_ptr<ChatThreadOps> m_ops;
    std::unique_ptr<ThreadListController> m_controller;
};

} // namespace corvane::chat
