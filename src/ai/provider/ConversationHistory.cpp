/*
 * Keeps a conversation's messages behind one mutex, which every method takes for its whole body.
 * Readers get copies, so they can work on them after the lock is released. Clearing and replacing
 * raise the generation, while appending, prepending and merging leave it as it is. A caller can
 * take `oldest`, wait, and then apply its result through `editIfGeneration`, which refuses once
 * the generation has moved.
 */
#include "ai/provider/ConversationHistory.h"

#include <algorithm>

namespace corvane {

using wire::ContentBlock;
using wire::Message;

std::shared_ptr<ConversationHistory> ConversationHistory::plainCopyOf(const ConversationHistory& other)
{
    auto copy = std::make_shared<ConversationHistory>();
    other.read([&copy](const std::vector<Message>& source) {
        for (const Message& message : source) {
            // Only the source is locked; the copy is not yet shared with anyone.
            copy->m_messages.emplace_back(message.role, message.content);
        }
        return 0;
    });
    return copy;
}

std::vector<Message> ConversationHistory::messages() const
{
    std::lock_guard lock(m_mutex);
    return m_messages;
}

std::size_t ConversationHistory::size() const
{
    std::lock_guard lock(m_mutex);
    return m_messages.size();
}

quint64 ConversationHistory::generation() const
{
    std::lock_guard lock(m_mutex);
    return m_generation;
}

void ConversationHistory::clear()
{
    std::lock_guard lock(m_mutex);
    m_messages.clear();
    // Raised under the same lock as the change, so no reader can pair the old generation with the
    // new messages.
    ++m_generation;
}

void ConversationHistory::replace(std::vector<Message> messages)
{
    std::lock_guard lock(m_mutex);
    m_messages = std::move(messages);
    ++m_generation;
}

void ConversationHistory::push(Message message)
{
    std::lock_guard lock(m_mutex);
    m_messages.push_back(std::move(message));
}

void ConversationHistory::pushExchange(Message question, Message answer)
{
    // One lock for both messages: a reader never sees the question without its answer.
    std::lock_guard lock(m_mutex);
    m_messages.push_back(std::move(question));
    m_messages.push_back(std::move(answer));
}

void ConversationHistory::prepend(Message message)
{
    std::lock_guard lock(m_mutex);
    m_messages.insert(m_messages.begin(), std::move(message));
}

void ConversationHistory::mergeWithLastMessage(const QString& role, const QString& content, bool padWithFiller)
{
    std::lock_guard lock(m_mutex);
    // Searches from the newest back, so the match need not be the last message: merging "C" as
    // user into user "A", assistant "B" gives "A\nC", "B".
    for (auto it = m_messages.rbegin(); it != m_messages.rend(); ++it) {
        if (it->role != role) {
            continue;
        }
        it->content += QStringLiteral("\n") + content;
        // The encoder sends the blocks, not `content`: the merged text must reach them too.
        if (it->contentChildren) {
            auto lastText = std::find_if(it->contentChildren->rbegin(), it->contentChildren->rend(),
                [](const ContentBlock& block) { return block.text.has_value(); });
            if (lastText != it->contentChildren->rend()) {
                *lastText->text += QStringLiteral("\n") + content;
            } else {
                // Blocks without any text get a text block of their own at the end.
                it->contentChildren->emplace_back(QStringLiteral("text"), content);
            }
        }
        return;
    }
    m_messages.emplace_back(role, content);
    if (padWithFiller) {
        m_messages.emplace_back(role == u"assistant" ? QStringLiteral("user") : QStringLiteral("assistant"),
            QStringLiteral("Empty message"));
    }
}

std::pair<std::vector<Message>, quint64> ConversationHistory::oldest(std::size_t count) const
{
    std::lock_guard lock(m_mutex);
    // Clamped so the range stays inside the vector: asking for 10 of 3 messages gives 3.
    const std::size_t n = std::min(m_messages.size(), count);
    return { std::vector<Message>(m_messages.begin(), m_messages.begin() + std::ptrdiff_t(n)), m_generation };
}

} // namespace corvane
