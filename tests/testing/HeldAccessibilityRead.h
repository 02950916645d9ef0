#pragma once

#include "platform/AccessibilityDouble.h"
#include "testing/AccessibilityReads.h"
#include "testing/AsyncTestSupport.h"
#include "testing/EventLoopChecks.h"

#include <QSemaphore>
#include <QThread>

#include <atomic>

namespace corvane::test {

/// Gives the accessibility double a thread of its own, as the desktop's service has, and holds
/// the first text read of an element there until let go: where a test shows what the caller's
/// thread does while a read of another application is out. Lets go and waits for every read
/// handed over when it ends, so no read outlives the test's doubles.
class HeldAccessibilityRead
{
public:
    explicit HeldAccessibilityRead(ScriptedAccessibility& desktop)
        : m_desktop(desktop)
    {
        desktop.readOnOwnThread();
    }
    ~HeldAccessibilityRead()
    {
        release();
        drain();
    }
    HeldAccessibilityRead(const HeldAccessibilityRead&) = delete;
    HeldAccessibilityRead& operator=(const HeldAccessibilityRead&) = delete;

    /// Holds the next text read of `element` (its role counts) and notes which thread made it.
    void hold(ScriptedElement& element)
    {
        m_held.tryAcquire(m_held.available());
        m_reads = 0;
        element.beforeTextRead = [this] {
            m_readOn = QThread::currentThread();
            if (m_reads++ == 0) {
                // Bounded, so a failing test still ends.
                m_held.tryAcquire(1, 5000);
            }
        };
    }
    /// Runs this thread's events until the held read began.
    bool waitUntilHeld()
    {
        return async_test::processEventsUntil([this] { return m_reads.load() > 0; });
    }
    void release() { m_held.release(); }
    /// Whether everything handed over so far has run and answered its caller.
    bool drain() { return async_test::readsAreBack(m_desktop); }

    /// The name of the thread that made the held read; empty before it.
    QString readerName() const
    {
        QThread* reader = m_readOn.load();
        return reader ? reader->objectName() : QString();
    }
    bool readOnThisThread() const { return m_readOn.load() == QThread::currentThread(); }

private:
    ScriptedAccessibility& m_desktop;
    QSemaphore m_held;
    std::atomic<QThread*> m_readOn { nullptr };
    std::atomic<int> m_reads { 0 };
};

} // namespace corvane::test
