#include "chat/ChatThreads.h"

#include "foundation/DebugLog.h"

namespace corvane::chat {

namespace {
/// New Chat stores its thread at once (the chat shows a thread only while it is stored), so each
/// one the user opened and left adds a card. Such threads go while nothing shows them yet: after
/// this, the list holds conversations.
ChatThreadStore& withoutUnusedThreads(ChatThreadStore& store)
{
    if (!store.store().isLoaded()) {
        return store;
    }
    if (Result<int> removed = store.removeUnusedThreads(); !removed) {
        print(QStringLiteral("The chats left empty could not be removed: ") + removed.error().message());
    } else if (*removed > 0) {
        print(QStringLiteral("Chats left empty removed"), QString::number(*removed));
    }
    return store;
}
} // namespace

ChatThreads::ChatThreads(ObjectStore& chatStore, ChatThreadServices services)
    : m_store(chatStore)
    , m_list(std::make_unique<ChatListModel>(withoutUnusedThreads(m_store)))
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
