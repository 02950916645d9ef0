#pragma once

#include <QCoro/QCoroTask>

#include <QtGlobal>

#include <functional>
#include <map>
#include <memory>
#include <set>

namespace corvane {

/// Lets pieces of work that run side by side take one step in the order they started: each takes
/// a place in line when it starts, may wait at that step until every earlier place has been given
/// back, and gives its own back when it is done. A place given back out of order waits for no one
/// and holds no one up once the places before it are back. One thread.
class TurnOrder : public std::enable_shared_from_this<TurnOrder>
{
public:
    class Place
    {
    public:
        Place(std::shared_ptr<TurnOrder> line, quint64 number);
        /// Gives the place back, if its holder has not.
        ~Place();
        Place(const Place&) = delete;
        Place& operator=(const Place&) = delete;

        /// Resolves once every earlier place has been given back; at once when this one was.
        QCoro::Task<void> reached();
        /// Lets the later places go ahead. Harmless when repeated.
        void giveBack();

    private:
        std::shared_ptr<TurnOrder> m_line;
        quint64 m_number;
        bool m_givenBack = false;
    };

    /// The next place in line.
    std::shared_ptr<Place> take();
    /// Places taken and not given back yet.
    int held() const { return int(m_taken - m_front) - int(m_back.size()); }

private:
    bool isReached(quint64 number) const { return number <= m_front; }
    void release(quint64 number);
    void wait(quint64 number, std::function<void()> reached);

    quint64 m_taken = 0;
    /// Every place before it is back.
    quint64 m_front = 0;
    /// Given back while an earlier place was still held.
    std::set<quint64> m_back;
    std::multimap<quint64, std::function<void()>> m_waiting;
};

} // namespace corvane
