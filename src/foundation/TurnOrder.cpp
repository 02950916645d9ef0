#include "foundation/TurnOrder.h"

#include "foundation/CallbackAwaitable.h"

#include <algorithm>

namespace corvane {

TurnOrder::TurnOrder(int steps)
    : m_queues(size_t(std::max(0, steps)) + 1)
{ }

TurnOrder::Place::Place(std::shared_ptr<TurnOrder> line, quint64 number)
    : m_line(std::move(line))
    , m_number(number)
    , m_givenBack(m_line->m_queues.size(), false)
{ }

TurnOrder::Place::~Place()
{
    giveBack();
}

void TurnOrder::Place::giveBack()
{
    // The steps first: a later place waiting at a step goes on before one waiting for the whole.
    for (size_t queue = 0; queue < m_givenBack.size(); ++queue) {
        giveBackIn(queue);
    }
}

void TurnOrder::Place::giveBack(int step)
{
    if (!m_holdsSteps && step >= 0 && size_t(step) < m_line->wholeQueue()) {
        giveBackIn(size_t(step));
    }
}

void TurnOrder::Place::giveBackIn(size_t queue)
{
    if (!m_givenBack[queue]) {
        m_givenBack[queue] = true;
        m_line->release(queue, m_number);
    }
}

QCoro::Task<void> TurnOrder::Place::reached()
{
    return reachedIn(m_line->wholeQueue());
}

QCoro::Task<void> TurnOrder::Place::reached(int step)
{
    if (step < 0 || size_t(step) >= m_line->wholeQueue()) {
        return reachedIn(m_line->wholeQueue() + 1);
    }
    return reachedIn(size_t(step));
}

bool TurnOrder::Place::hasReached(int step) const
{
    if (step < 0 || size_t(step) >= m_line->wholeQueue()) {
        return true;
    }
    return m_givenBack[size_t(step)] || m_line->isReached(size_t(step), m_number);
}

QCoro::Task<void> TurnOrder::Place::reachedIn(size_t queue)
{
    // Past the last queue: a step the line does not keep.
    if (queue >= m_givenBack.size() || m_givenBack[queue] || m_line->isReached(queue, m_number)) {
        co_return;
    }
    // The line is held by this place, which its awaiting holder keeps alive.
    auto waiting = awaitCallback<void>([line = m_line.get(), queue, number = m_number](
                                           Completion<void> done) { line->wait(queue, number, std::move(done)); });
    co_await std::move(waiting);
}

std::shared_ptr<TurnOrder::Place> TurnOrder::take()
{
    return std::make_shared<Place>(shared_from_this(), m_taken++);
}

int TurnOrder::held() const
{
    const Queue& whole = m_queues[wholeQueue()];
    return int(m_taken - whole.front) - int(whole.back.size());
}

void TurnOrder::wait(size_t queue, quint64 number, std::function<void()> reached)
{
    if (isReached(queue, number)) {
        reached();
        return;
    }
    m_queues[queue].waiting.emplace(number, std::move(reached));
}

void TurnOrder::release(size_t queue, quint64 number)
{
    Queue& line = m_queues[queue];
    if (number != line.front) {
        line.back.insert(number);
        return;
    }
    ++line.front;
    while (!line.back.empty() && *line.back.begin() == line.front) {
        line.back.erase(line.back.begin());
        ++line.front;
    }
    // Taken out before they are called: a waiter may give its own place back at once.
    std::vector<std::function<void()>> ready;
    while (!line.waiting.empty() && line.waiting.begin()->first <= line.front) {
        ready.push_back(std::move(line.waiting.begin()->second));
        line.waiting.erase(line.waiting.begin());
    }
    for (std::function<void()>& call : ready) {
        call();
    }
}

} // namespace corvane
