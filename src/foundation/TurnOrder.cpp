#include "foundation/TurnOrder.h"

#include "foundation/CallbackAwaitable.h"

#include <vector>

namespace corvane {

TurnOrder::Place::Place(std::shared_ptr<TurnOrder> line, quint64 number)
    : m_line(std::move(line))
    , m_number(number)
{ }

TurnOrder::Place::~Place()
{
    giveBack();
}

void TurnOrder::Place::giveBack()
{
    if (!m_givenBack) {
        m_givenBack = true;
        m_line->release(m_number);
    }
}

QCoro::Task<void> TurnOrder::Place::reached()
{
    if (m_givenBack || m_line->isReached(m_number)) {
        co_return;
    }
    // The line is held by this place, which its awaiting holder keeps alive.
    auto waiting = awaitCallback<void>(
        [line = m_line.get(), number = m_number](Completion<void> done) { line->wait(number, std::move(done)); });
    co_await std::move(waiting);
}

std::shared_ptr<TurnOrder::Place> TurnOrder::take()
{
    return std::make_shared<Place>(shared_from_this(), m_taken++);
}

void TurnOrder::wait(quint64 number, std::function<void()> reached)
{
    if (isReached(number)) {
        reached();
        return;
    }
    m_waiting.emplace(number, std::move(reached));
}

void TurnOrder::release(quint64 number)
{
    if (number != m_front) {
        m_back.insert(number);
        return;
    }
    ++m_front;
    while (!m_back.empty() && *m_back.begin() == m_front) {
        m_back.erase(m_back.begin());
        ++m_front;
    }
    // Taken out before they are called: a waiter may give its own place back at once.
    std::vector<std::function<void()>> ready;
    while (!m_waiting.empty() && m_waiting.begin()->first <= m_front) {
        ready.push_back(std::move(m_waiting.begin()->second));
        m_waiting.erase(m_waiting.begin());
    }
    for (std::function<void()>& call : ready) {
        call();
    }
}

} // namespace corvane
