#pragma once

#include <QCoro/QCoroSignal>
#include <QCoro/QCoroTask>
#include <QObject>

namespace corvane::test {

/// Holds a scripted answer back until the test opens it. It waits on a signal of its own because
/// awaiting one of Qt's private signals (a timer's timeout, a name change) binds a reference to a
/// null argument, which the undefined-behaviour checker rightly stops at.
class TestGate : public QObject
{
    Q_OBJECT
public:
    /// Lets the waiters go on the next turn of the event loop, as a timer of no delay would.
    void open()
    {
        m_open = true;
        QMetaObject::invokeMethod(this, &TestGate::opened, Qt::QueuedConnection);
    }
    bool isOpen() const { return m_open; }
    /// Opens the gate and lets the waiters go before this returns: for a test that ends while a
    /// scripted answer is still held (or its opening still queued), whose waiters would otherwise
    /// stay suspended past the event loop's last turn and never free their frames.
    void release()
    {
        m_open = true;
        Q_EMIT opened();
    }

    /// Ends at once when the gate is open, else once it opens.
    QCoro::Task<void> wait()
    {
        if (!m_open) {
            co_await qCoro(this, &TestGate::opened);
        }
    }

Q_SIGNALS:
    void opened();

private:
    bool m_open = false;
};

} // namespace corvane::test
