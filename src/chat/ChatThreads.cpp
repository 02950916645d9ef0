#include "chat/ChatThreads.h"

namespace corvane::chat {

ChatThreads::ChatThreads(ObjectStore& chatStore, ChatThreadServices services)
    : m_store(chatStore)
    , m_list(std::make_unique<ChatListModel>(m_store))
    , m_ops(std::make_unique<ChatThreadOps>(m_store, *m_list, m_session, std::move(services)))
    , m_controller(std::make_unique<ThreadListController>(*m_ops))
{ }

// The list logic and the operations hold on to the list model: they go first.
ChatThreads::~ChatThreads()
{
    m_controller.reset();
    m_ops.reset();
    m_list.reset();
}

} // namespace corvane::chat
