// Entry point of every test binary: a headless application whose home and data folders live in a
// temporary directory, so that no test ever reads or writes the user's own files.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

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

#include <cstdlib>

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
    return RUN_ALL_TESTS();
}
