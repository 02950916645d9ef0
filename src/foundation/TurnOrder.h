#pragma once

#include <QCoro/QCoroTask>

#include <QtGlobal>

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <vector>

namespace corvane {

/// Lets pieces of work that run side by side take one step in the order they started: each takes
/// a place in line when it starts, may wait at that step until every earlier place has been given
/// back, and gives its own back when it is done. A place given back out of order waits for no one
/// and holds no one up once the places before it are back. One thread.
///
/// A line may also keep steps inside the work (numbered from 0): a place waiting at step s goes
/// once every earlier place has given back step s, or itself entirely, so the earlier pieces need
/// not have ended for a later one to take that step. A step the line does not keep is reached at
/// once.
class TurnOrder : public std::enable_shared_from_this<TurnOrder>
{
public:
    explicit TurnOrder(int steps = 0);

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
        /// Resolves once every earlier place has given back `step`.
        QCoro::Task<void> reached(int step);
        /// Whether this place could take `step` now (it came, or the line does not keep it).
        bool hasReached(int step) const;
        /// Lets the later places go ahead, at every step. Harmless when repeated.
        void giveBack();
        /// Lets the later places take `step`. Harmless when repeated.
        void giveBack(int step);
        /// From now on the later places take a step only once this one is given back as a whole:
        /// for a place that several pieces of work share, none of which may let a later place past
        /// a step before all of them are.
        void holdStepsToTheEnd() { m_holdsSteps = true; }

    private:
        QCoro::Task<void> reachedIn(size_t queue);
        void giveBackIn(size_t queue);

        std::shared_ptr<TurnOrder> m_line;
        quint64 m_number;
        /// Per queue of the line (its steps, then the whole place).
        std::vector<bool> m_givenBack;
        bool m_holdsSteps = false;
    };

    /// The next place in line.
    std::shared_ptr<Place> take();
    /// Places taken and not given back yet.
    int held() const;

private:
    /// The places of one step (or of the whole work): which have been given back.
    struct Queue
    {
        /// Every place before it is back.
        quint64 front = 0;
        /// Given back while an earlier place was still held.
        std::set<quint64> back;
        std::multimap<quint64, std::function<void()>> waiting;
    };

    size_t wholeQueue() const { return m_queues.size() - 1; }
    bool isReached(size_t queue, quint64 number) const { return number <= m_queues[queue].front; }
    void release(size_t queue, quint64 number);
    void wait(size_t queue, quint64 number, std::function<void()> reached);

    quint64 m_taken = 0;
    std::vector<Queue> m_queues;
};

} // namespace corvane
