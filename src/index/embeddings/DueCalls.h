#pragma once

#include <QtGlobal>

#include <chrono>
#include <functional>
#include <map>
#include <optional>
#include <unordered_map>
#include <utility>

namespace corvane {

/// Callbacks by the time they fall due, each with a ticket that drops it before then. Not
/// synchronised: a scheduler holds it under its own lock.
class DueCalls
{
public:
    using TimePoint = std::chrono::steady_clock::time_point;

    quint64 add(TimePoint due, std::function<void()> fn)
    {
        const quint64 ticket = ++m_lastTicket;
        m_byTicket.emplace(ticket, m_due.emplace(due, Call { ticket, std::move(fn) }));
        return ticket;
    }
    /// Drops the call if it is still waiting (harmless once it was taken or dropped) and hands it
    /// back, for the caller to let go of outside its lock: what the call holds may reach back into
    /// the scheduler as it goes.
    std::function<void()> cancel(quint64 ticket)
    {
        const auto found = m_byTicket.find(ticket);
        if (found == m_byTicket.end()) {
            return {};
        }
        std::function<void()> fn = std::move(found->second->second.fn);
        m_due.erase(found->second);
        m_byTicket.erase(found);
        return fn;
    }
    bool empty() const { return m_due.empty(); }
    size_t size() const { return m_due.size(); }
    /// When the earliest call falls due; only when not empty.
    TimePoint next() const { return m_due.begin()->first; }
    /// Removes the earliest call and hands it over.
    std::function<void()> takeNext()
    {
        auto first = m_due.begin();
        std::function<void()> fn = std::move(first->second.fn);
        m_byTicket.erase(first->second.ticket);
        m_due.erase(first);
        return fn;
    }

private:
    struct Call
    {
        quint64 ticket;
        std::function<void()> fn;
    };
    using Due = std::multimap<TimePoint, Call>;

    Due m_due;
    std::unordered_map<quint64, Due::iterator> m_byTicket;
    quint64 m_lastTicket = 0;
};

} // namespace corvane
