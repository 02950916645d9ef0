// Entry point of every test binary: a headless application whose home and data folders live in a
// temporary directory, so that no test ever reads or writes the user's own files.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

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

// The order matters: the environment must be in place before the application object exists, since
// Qt reads it from then on. The temporary folder is declared before the application, so it is
// removed after the application is gone.
int main(int argc, char** argv)
{
    QTemporaryDir home(QDir::tempPath() + QStringLiteral("/corvane-test-XXXXXX"));
    // Stops here, because going on would run the tests against the real home folder.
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
    // The empty suffix makes the temporary folder itself the home; the others lie below it.
    setFolder("HOME", "");
    setFolder("XDG_CONFIG_HOME", "/.config");
    setFolder("XDG_DATA_HOME", "/.local/share");
    setFolder("XDG_CACHE_HOME", "/.cache");
    setFolder("XDG_STATE_HOME", "/.local/state");
    setFolder("XDG_RUNTIME_DIR", "/runtime");
    // The runtime folder must be open to its owner only, as the XDG rules demand.
    QFile::setPermissions(
        QString::fromUtf8(root + "/runtime"), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    // A platform chosen by the caller is kept.
    if (!std::getenv("QT_QPA_PLATFORM")) {
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    }
    ::setenv("CORVANE_TESTING", "1", 1);
    QStandardPaths::setTestModeEnabled(true);

    ::testing::InitGoogleMock(&argc, argv);
    TestApplication app(argc, argv);
    TestApplication::setOrganizationName(QStringLiteral("Corvane"));
    TestApplication::setApplicationName(QStringLiteral("CorvaneTests"));
    return RUN_ALL_TESTS();
}
