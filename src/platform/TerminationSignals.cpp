#include "platform/TerminationSignals.h"

#include "foundation/DebugLog.h"

#include <QSocketNotifier>

#include <atomic>
#include <cerrno>

#include <sys/socket.h>
#include <unistd.h>

namespace corvane {

namespace {

/// The end the handler writes to; -1 while no object is installed. A handler may only touch a
/// lock-free atomic, never a mutex or the object itself.
std::atomic<int> wakeEnd { -1 };
static_assert(std::atomic<int>::is_always_lock_free);

extern "C" void noteTerminationSignal(int signalNumber)
{
    const int savedErrno = errno;
    const int end = wakeEnd.load(std::memory_order_relaxed);
    if (end >= 0) {
        const char number = static_cast<char>(signalNumber);
        // A full pair already holds a request: losing this byte loses nothing.
        [[maybe_unused]] const ssize_t written = ::write(end, &number, 1);
    }
    errno = savedErrno;
}

} // namespace

void letOversizedWritesFail()
{
    struct sigaction ignore
    {
    };
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    ::sigaction(SIGXFSZ, &ignore, nullptr);
}

TerminationSignals::TerminationSignals(QObject* parent)
    : QObject(parent)
{
    int ends[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0, ends) != 0) {
        print(QStringLiteral("Quit signals: no socket pair (errno %1); signals keep their default action").arg(errno));
        return;
    }
    int expected = -1;
    if (!wakeEnd.compare_exchange_strong(expected, ends[1])) {
        ::close(ends[0]);
        ::close(ends[1]);
        print("Quit signals: already installed in this process");
        return;
    }
    m_readEnd = ends[0];
    m_writeEnd = ends[1];
    m_notifier = new QSocketNotifier(m_readEnd, QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &TerminationSignals::readPending);

    for (size_t i = 0; i < handled.size(); ++i) {
        struct sigaction found
        {
        };
        ::sigaction(handled[i], nullptr, &found);
        m_previous[i] = found;
        if (found.sa_handler == SIG_IGN) {
            continue;
        }
        struct sigaction ours
        {
        };
        ours.sa_handler = noteTerminationSignal;
        sigemptyset(&ours.sa_mask);
        // The handler resets itself on entry, so the same signal again ends the process even while
        // the main thread is too busy to read the first.
        ours.sa_flags = SA_RESTART | SA_RESETHAND;
        m_replaced[i] = ::sigaction(handled[i], &ours, nullptr) == 0;
    }
    m_installed = true;
}

TerminationSignals::~TerminationSignals()
{
    if (!m_installed) {
        return;
    }
    for (size_t i = 0; i < handled.size(); ++i) {
        if (m_replaced[i]) {
            ::sigaction(handled[i], &m_previous[i], nullptr);
        }
    }
    wakeEnd.store(-1);
    ::close(m_readEnd);
    ::close(m_writeEnd);
}

void TerminationSignals::restoreDefaults()
{
    for (size_t i = 0; i < handled.size(); ++i) {
        if (m_replaced[i]) {
            struct sigaction fallback
            {
            };
            fallback.sa_handler = SIG_DFL;
            sigemptyset(&fallback.sa_mask);
            ::sigaction(handled[i], &fallback, nullptr);
        }
    }
}

void TerminationSignals::readPending()
{
    int first = 0;
    char number = 0;
    while (::read(m_readEnd, &number, 1) == 1) {
        if (!m_requested) {
            m_requested = true;
            first = number;
            restoreDefaults();
            continue;
        }
        // A later signal caught before the defaults were back: it gets the default action now,
        // as it would have had the program been quitting on its own.
        print(QStringLiteral("Quit signals: signal %1 while quitting").arg(int(number)));
        ::raise(number);
    }
    if (first != 0) {
        print(QStringLiteral("Quit signals: signal %1, quitting").arg(first));
        Q_EMIT quitRequested(first);
    }
}

} // namespace corvane

#include "moc_TerminationSignals.cpp"
