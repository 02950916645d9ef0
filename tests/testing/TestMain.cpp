// Entry point of every test binary: a headless application whose home and data folders live in a
// temporary directory, so that no test ever reads or writes the user's own files.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "testing/AsyncTestSupport.h"

#include <QEvent>
#include <QStandardPaths>
#include <QTemporaryDir>

#ifdef CORVANE_TEST_UI
#include <QApplication>
using TestApplication = QApplication;
#else
#include <QCoreApplication>
using TestApplication = QCoreApplication;
#endif

#include <cstdio>
#include <cstdlib>
#include <thread>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

namespace corvane::test_main {

/// Work a test left queued (a reply resumed on the next turn, a keychain answer due at once, a
/// deferred delete) runs out before the next test starts. A late resumption that touches what the
/// test tore down then fails in that test rather than in whichever test runs next, and frames that
/// would have ended on the next turn are freed rather than reported as leaks when the process ends.
/// Only turns that are already due run: nothing waits for time to pass.
class QueuedWorkDrain : public ::testing::EmptyTestEventListener
{
public:
    void OnTestEnd(const ::testing::TestInfo&) override
    {
        // Each turn may queue the next step of a chain; a bounded count ends a test that loops forever.
        for (int turn = 0; turn < 200; ++turn) {
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            QCoreApplication::processEvents(QEventLoop::AllEvents);
        }
    }
};

/// Once the last test has ended, all the process has left to do is end. One stuck there (a thread
/// joined at exit, a library's global waiting in its destructor) would keep CTest waiting out the
/// test's whole time-out without a word of where; after twice the tests' wait limit it is ended as a
/// failure, every thread's stack on the error output when a debugger is installed.
void watchTheProcessEnd()
{
    std::thread([] {
        const auto limit = corvane::async_test::waitLimit() * 2;
        std::this_thread::sleep_for(limit);
        std::fprintf(stderr, "the test process did not end within %lld s of its last test\n",
            static_cast<long long>(std::chrono::duration_cast<std::chrono::seconds>(limit).count()));
        std::fflush(stderr);
        const char* debugger = "/usr/bin/gdb";
        if (::access(debugger, X_OK) == 0) {
            // Everything the child needs is made before the fork: after it only exec may run.
            char process[32];
            std::snprintf(process, sizeof process, "%d", static_cast<int>(::getpid()));
            const int nothing = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
            const pid_t child = ::fork();
            if (child == 0) {
                ::dup2(nothing, STDIN_FILENO);
                ::dup2(STDERR_FILENO, STDOUT_FILENO);
                ::execl(debugger, debugger, "-batch", "-nx", "-p", process, "-ex", "thread apply all bt 40",
                    static_cast<char*>(nullptr));
                ::_exit(127);
            }
            // The debugger gets a minute to read the threads; a debugger that hangs too is ended.
            for (int tick = 0; child > 0 && tick < 600; ++tick) {
                if (::waitpid(child, nullptr, WNOHANG) == child) {
                    break;
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
                if (tick == 599) {
                    ::kill(child, SIGKILL);
                    ::waitpid(child, nullptr, 0);
                }
            }
            if (nothing >= 0) {
                ::close(nothing);
            }
        }
        std::_Exit(3);
    }).detach();
}

} // namespace corvane::test_main

int main(int argc, char** argv)
{
    QTemporaryDir home(QDir::tempPath() + QStringLiteral("/corvane-test-XXXXXX"));
    if (!home.isValid()) {
        std::fprintf(stderr, "cannot create a temporary home folder\n");
        return 2;
    }
    const QByteArray root = home.path().toUtf8();
    auto setFolder = [&root](const char* variable, const char* sub) {
        QByteArray path = root + sub;
        QDir().mkpath(QString::fromUtf8(path));
        ::setenv(variable, path.constData(), 1);
    };
    setFolder("HOME", "");
    setFolder("XDG_CONFIG_HOME", "/.config");
    setFolder("XDG_DATA_HOME", "/.local/share");
    setFolder("XDG_CACHE_HOME", "/.cache");
    setFolder("XDG_STATE_HOME", "/.local/state");
    setFolder("XDG_RUNTIME_DIR", "/runtime");
    // A death test's child runs this binary again and ends without unwinding, so whatever it made
    // in the temporary folder would stay there; inside this home it goes when the parent ends.
    setFolder("TMPDIR", "/tmp");
    QFile::setPermissions(
        QString::fromUtf8(root + "/runtime"), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    if (!std::getenv("QT_QPA_PLATFORM")) {
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    }
    ::setenv("CORVANE_TESTING", "1", 1);
    QStandardPaths::setTestModeEnabled(true);

    ::testing::InitGoogleMock(&argc, argv);
    TestApplication app(argc, argv);
    TestApplication::setOrganizationName(QStringLiteral("Corvane"));
    TestApplication::setApplicationName(QStringLiteral("CorvaneTests"));
    ::testing::UnitTest::GetInstance()->listeners().Append(new corvane::test_main::QueuedWorkDrain);
    const int result = RUN_ALL_TESTS();
    corvane::test_main::watchTheProcessEnd();
    return result;
}
