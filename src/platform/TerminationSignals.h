#pragma once

#include <QObject>

#include <array>
#include <csignal>

class QSocketNotifier;

namespace corvane {

/// Lets a write that would pass the file-size limit (`ulimit -f`) fail with its error, "File too
/// large", which a save turns into words for the user, instead of ending the process with SIGXFSZ
/// and not a word. For the whole process; the program's main calls it before anything writes.
void letOversizedWritesFail();

/// Turns the signals that end a desktop session (SIGTERM from the session manager or `kill`, SIGINT
/// from Ctrl+C in a terminal, SIGHUP when the terminal or session goes) into one quit request on
/// the main thread, so the program ends through its own quit path instead of being cut off.
///
/// The handler only writes the signal's number to a socket pair; the reading end is watched on the
/// thread that made this object, which emits `quitRequested` there once. From that request on the
/// three signals have their default action again: a second one while the program quits ends the
/// process as it would have without this object, including one that came before the first was read.
/// A signal the process was started ignoring (`nohup`, a background job) stays ignored.
///
/// One at a time per process: a second object installs nothing while the first lives
/// (`isInstalled()` is false). The destructor puts back the actions found at construction.
class TerminationSignals : public QObject
{
    Q_OBJECT
public:
    explicit TerminationSignals(QObject* parent = nullptr);
    ~TerminationSignals() override;

    TerminationSignals(const TerminationSignals&) = delete;
    TerminationSignals& operator=(const TerminationSignals&) = delete;

    bool isInstalled() const { return m_installed; }

    static constexpr std::array<int, 3> handled { SIGTERM, SIGINT, SIGHUP };

Q_SIGNALS:
    /// Emitted once, for the first of the signals to arrive.
    void quitRequested(int signalNumber);

private:
    void readPending();
    void restoreDefaults();

    int m_readEnd = -1;
    int m_writeEnd = -1;
    bool m_installed = false;
    bool m_requested = false;
    std::array<struct sigaction, handled.size()> m_previous {};
    std::array<bool, handled.size()> m_replaced {};
    QSocketNotifier* m_notifier = nullptr;
};

} // namespace corvane
