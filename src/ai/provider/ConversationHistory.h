#pragma once

#include "ai/wire/ChatRecords.h"

#include <QtGlobal>

#include <memory>
#include <mutex>
#include <utility>
#include <vector>

namespace corvane {

/// One conversation's messages, oldest first. Guarded by its own mutex so that copies and counts
/// taken elsewhere see whole exchanges; the mutex is never held across an await. The generation
/// changes whenever the history is cleared or replaced, so work that read it before an await can
/// tell whether it still describes the same conversation.
///
/// Held by `std::shared_ptr` where a coroutine works on it, so the history outlives that work.
class ConversationHistory
{
public:
    ConversationHistory() = default;
    /// A history of the same messages as role and content only: content blocks, and with them the
    /// prompt-cache markers, are left behind.
    static std::shared_ptr<ConversationHistory> plainCopyOf(const ConversationHistory& other);

    ConversationHistory(const ConversationHistory&) = delete;
    ConversationHistory& operator=(const ConversationHistory&) = delete;

    std::vector<wire::Message> messages() const;
    std::size_t size() const;
    quint64 generation() const;

    void clear();
    void replace(std::vector<wire::Message> messages);
    void push(wire::Message message);
    void pushExchange(wire::Message question, wire::Message answer);
    void prepend(wire::Message message);
    /// Adds `content` on a new line to the newest message of `role`. With none, starts one; then,
    /// where the service wants roles to alternate (`padWithFiller`), a filler of the other role.
    void mergeWithLastMessage(const QString& role, const QString& content, bool padWithFiller);

    /// The oldest `count` messages (fewer when the history is shorter) with the generation they
    /// belong to.
    std::pair<std::vector<wire::Message>, quint64> oldest(std::size_t count) const;

    /// Runs `fn` on the messages under the lock. The lock is not recursive: `fn` must not call
    /// back into this history.
    template<typename Fn> auto read(Fn&& fn) const
    {
        std::lock_guard lock(m_mutex);
        return fn(std::as_const(m_messages));
    }
    template<typename Fn> auto edit(Fn&& fn)
    {
        std::lock_guard lock(m_mutex);
        return fn(m_messages);
    }
    /// `edit`, but only while the history is still of `generation`; false when it is not or when
    /// `fn` says so.
    template<typename Fn> bool editIfGeneration(quint64 generation, Fn&& fn)
    {
        std::lock_guard lock(m_mutex);
        return m_generation == generation && fn(m_messages);
    }

private:
    mutable std::mutex m_mutex;
    std::vector<wire::Message> m_messages;
    quint64 m_generation = 0;
};

} // namespace corvane
