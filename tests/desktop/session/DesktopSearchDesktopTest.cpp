// The presets in the desktop's search, on the session's own bus: asked as GNOME Shell and KDE's
// runner ask, and chosen there, through the program as main() composes it.
#include "DesktopSession.h"

#include "app/AppDelegate.h"
#include "platform/AlertService.h"
#include "platform/Analytics.h"
#include "platform/Automation.h"
#include "platform/Clipboard.h"
#include "platform/DesktopSearchProvider.h"
#include "platform/SyntheticKeys.h"
#include "platform/desktop/AccessibilityAtspi.h"
#include "platform/desktop/SystemClipboard.h"
#include "program/Program.h"
#include "ui/shell/ProgramOverHome.h"
#include "ui/shell/WindowSlots.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDBusArgument>
#include <QDBusInterface>
#include <QDBusReply>
#include <QProcess>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>

namespace corvane::desktop {
namespace {

const QString shellInterface = QStringLiteral("org.gnome.Shell.SearchProvider2");
const QString runnerInterface = QStringLiteral("org.kde.krunner1");
const QString declineTitle = QStringLiteral("Polite decline");
const QString declineText = QStringLiteral("Thank you for thinking of me. Unfortunately I am not able to take this on "
                                           "at the moment, but I hope we can work together another time.");

/// One runner match as it comes over the bus: id, text, icon, kind, relevance, properties.
struct Match
{
    QString id;
    QString text;
    QString icon;
    QVariantMap properties;
};

QList<Match> runnerMatches(QDBusInterface& runner, const QString& query)
{
    const QDBusMessage reply = runner.call(QStringLiteral("Match"), query);
    EXPECT_EQ(reply.type(), QDBusMessage::ReplyMessage) << reply.errorMessage().toStdString();
    EXPECT_EQ(reply.signature(), QStringLiteral("a(sssida{sv})"));
    QList<Match> matches;
    if (reply.arguments().isEmpty()) {
        return matches;
    }
    const auto array = reply.arguments().constFirst().value<QDBusArgument>();
    array.beginArray();
    while (!array.atEnd()) {
        Match match;
        int type = 0;
        double relevance = 0;
        array.beginStructure();
        array >> match.id >> match.text >> match.icon >> type >> relevance >> match.properties;
        array.endStructure();
        matches << match;
    }
    array.endArray();
    return matches;
}

QList<QVariantMap> resultMetas(QDBusInterface& shell, const QStringList& ids)
{
    const QDBusMessage reply = shell.call(QStringLiteral("GetResultMetas"), ids);
    EXPECT_EQ(reply.signature(), QStringLiteral("aa{sv}")) << reply.errorMessage().toStdString();
    QList<QVariantMap> metas;
    if (reply.arguments().isEmpty()) {
        return metas;
    }
    const auto array = reply.arguments().constFirst().value<QDBusArgument>();
    array.beginArray();
    while (!array.atEnd()) {
        QVariantMap meta;
        array >> meta;
        metas << meta;
    }
    array.endArray();
    return metas;
}

// The program on the session's desktop (its clipboard, synthetic keys and windows) with the desktop
// search on the session bus; the rest of the platform as doubles.
TEST(DesktopSearch, TheShellsFindTheBuiltInPresetsAndChoosingOnePastesItWhereTheUserTypes)
{
    Peer& peer = Peer::instance();
    test::ScriptedServer server;
    QTemporaryDir home;
    TestPlatformServices doubles = makeTestPlatformServices();
    PlatformServices platform = doubles.services;
    auto clipboard = std::make_shared<SystemClipboard>();
    platform.clipboard = clipboard;
    platform.searchIndex = std::make_shared<DesktopSearchProvider>();
    AppEnvironment::Machine machine = ui::program_over_home::machine(home, platform, server.baseUrl());
    machine.syntheticKeys = createSyntheticKeys();
    machine.accessibility = createDesktopAccessibility(clipboard.get());
    machine.windowSystem = createWindowSystem();
    machine.defaults->setValue(QStringLiteral("alreadyInstalled"), true);
    auto* application = qobject_cast<QApplication*>(QCoreApplication::instance());
    Program program(*application, AppEnvironment::compose(std::move(machine)));
    QSignalSpy launched(&program.delegate(), &AppDelegate::didFinishLaunching);
    QSignalSpy jobs(&program.delegate(), &AppDelegate::launchJobsFinished);
    program.shell().start();
    ASSERT_TRUE(waitUntil([&] { return launched.count() > 0 && jobs.count() > 0 && program.shell().statusBar(); }));
    ASSERT_TRUE(platform.searchIndex->isAvailable()) << "the program does not answer on the session bus";

    QDBusInterface shell(DesktopSearchProvider::serviceName, DesktopSearchProvider::objectPath, shellInterface);
    QDBusInterface runner(DesktopSearchProvider::serviceName, DesktopSearchProvider::objectPath, runnerInterface);
    ASSERT_TRUE(shell.isValid()) << shell.lastError().message().toStdString();
    ASSERT_TRUE(runner.isValid()) << runner.lastError().message().toStdString();

    // GNOME Shell: each term narrows; the description and the icon come with the name.
    const QDBusReply<QStringList> initial
        = shell.call(QStringLiteral("GetInitialResultSet"), QStringList { QStringLiteral("POLITE") });
    ASSERT_TRUE(initial.isValid()) << initial.error().message().toStdString();
    EXPECT_EQ(initial.value(), QStringList { declineTitle });
    const QDBusReply<QStringList> narrowed = shell.call(QStringLiteral("GetSubsearchResultSet"), initial.value(),
        QStringList { QStringLiteral("polite"), QStringLiteral("kindly") });
    EXPECT_EQ(narrowed.value(), QStringList { declineTitle }) << "the instruction reads \"Declining a request kindly\"";
    const QDBusReply<QStringList> none = shell.call(
        QStringLiteral("GetSubsearchResultSet"), initial.value(), QStringList { QStringLiteral("meeting") });
    EXPECT_TRUE(none.value().isEmpty());
    const QList<QVariantMap> metas = resultMetas(shell, { declineTitle, QStringLiteral("No such preset") });
    ASSERT_EQ(metas.size(), 1) << "an identifier no longer kept has no meta";
    EXPECT_EQ(metas[0].value(QStringLiteral("id")).toString(), declineTitle);
    EXPECT_EQ(metas[0].value(QStringLiteral("name")).toString(), declineTitle);
    EXPECT_EQ(metas[0].value(QStringLiteral("description")).toString(), QStringLiteral("Declining a request kindly"));
    EXPECT_EQ(metas[0].value(QStringLiteral("gicon")).toString(), QStringLiteral("edit-paste"));

    // KDE's runner: the typed text whole, the exact title first.
    const QList<Match> matches = runnerMatches(runner, QStringLiteral("bug report"));
    ASSERT_FALSE(matches.isEmpty());
    EXPECT_EQ(matches[0].id, QStringLiteral("Bug report"));
    EXPECT_EQ(matches[0].text, QStringLiteral("Bug report"));
    EXPECT_EQ(matches[0].icon, QStringLiteral("edit-paste"));
    EXPECT_EQ(
        matches[0].properties.value(QStringLiteral("subtext")).toString(), QStringLiteral("A structured bug report"));
    EXPECT_TRUE(runnerMatches(runner, QStringLiteral("   ")).isEmpty()) << "nothing typed finds nothing";

    // Chosen in the shell's search: the preset goes in where the user was typing, and the user's
    // clipboard comes back. The other application reads this process's clipboard while this
    // process runs its event loop, so it is asked only once the paste is over.
    const QString ownWords = QStringLiteral("The user's own words");
    ASSERT_TRUE(clipboard->setText(ownWords));
    QStringList onClipboard;
    QObject receiver;
    QObject::connect(clipboard.get(), &Clipboard::changed, &receiver, [&](ClipboardMode mode) {
        if (mode == ClipboardMode::Clipboard) {
            onClipboard.append(clipboard->text());
        }
    });
    const auto pasted = [&] {
        const bool over
            = waitUntil([&] { return onClipboard.contains(declineText) && clipboard->text() == ownWords; }, 20000);
        onClipboard.clear();
        return over;
    };
    // Without a status area the launch opens the main window; the user leaves it for the other
    // application once it is up.
    QWidget* mainWindow = program.shell().windows().window(ui::WindowSlots::mainWindow);
    ASSERT_NE(mainWindow, nullptr);
    ASSERT_TRUE(waitUntil([&] { return mainWindow->isActiveWindow(); }));
    waitUntil([] { return false; }, 500);
    ASSERT_EQ(peer.ask(QStringLiteral("setText notes ") + Peer::notesText), QStringLiteral("ok"));
    ASSERT_TRUE(peer.focus(QStringLiteral("notes")));
    // The caret at the end of the field, nothing selected.
    ASSERT_EQ(peer.ask(QStringLiteral("select notes %1 0").arg(Peer::notesText.size())), QStringLiteral("ok"));
    const QDBusMessage activated
        = shell.call(QStringLiteral("ActivateResult"), declineTitle, QStringList { QStringLiteral("polite") }, 0u);
    EXPECT_EQ(activated.type(), QDBusMessage::ReplyMessage) << activated.errorMessage().toStdString();
    ASSERT_TRUE(pasted()) << onClipboard.join(u'|').toStdString();
    EXPECT_EQ(
        peer.ask(QStringLiteral("text notes")).toStdString(), QString(Peer::notesText + declineText).toStdString());

    // Run from KDE's runner, the same road; an entry that is gone runs nothing.
    runner.call(QStringLiteral("Run"), QStringLiteral("No such preset"), QString());
    runner.call(QStringLiteral("Run"), declineTitle, QString());
    ASSERT_TRUE(pasted());
    EXPECT_EQ(peer.ask(QStringLiteral("text notes")).toStdString(),
        QString(Peer::notesText + declineText + declineText).toStdString());
    EXPECT_TRUE(doubles.alerts->banners().isEmpty()) << "the paste went in: nothing to tell";
}

// The install step puts the registration files where the shells read them, naming the bus name and
// the object the program answers on and an application entry it installs too.
TEST(DesktopSearch, TheInstallStepRegistersTheProgramWithBothShells)
{
    QTemporaryDir prefix;
    QProcess install;
    install.start(QStringLiteral(CORVANE_CMAKE),
        { QStringLiteral("--install"), QStringLiteral(CORVANE_BUILD_DIR), QStringLiteral("--component"),
            QStringLiteral("desktop-search"), QStringLiteral("--prefix"), prefix.path() });
    ASSERT_TRUE(install.waitForFinished(60000));
    ASSERT_EQ(install.exitCode(), 0) << install.readAllStandardError().toStdString();

    QSettings gnome(prefix.filePath(QStringLiteral("share/gnome-shell/search-providers/"
                                                   "com.vostan.corvane.SearchProvider.ini")),
        QSettings::IniFormat);
    gnome.beginGroup(QStringLiteral("Shell Search Provider"));
    EXPECT_EQ(gnome.value(QStringLiteral("BusName")).toString(), DesktopSearchProvider::serviceName);
    EXPECT_EQ(gnome.value(QStringLiteral("ObjectPath")).toString(), DesktopSearchProvider::objectPath);
    EXPECT_EQ(gnome.value(QStringLiteral("Version")).toString(), QStringLiteral("2"));
    const QString entry = gnome.value(QStringLiteral("DesktopId")).toString();
    EXPECT_TRUE(QFileInfo::exists(prefix.filePath(QStringLiteral("share/applications/") + entry)))
        << entry.toStdString();

    QSettings kde(
        prefix.filePath(QStringLiteral("share/krunner/dbusplugins/corvane-presets.desktop")), QSettings::IniFormat);
    kde.beginGroup(QStringLiteral("Desktop Entry"));
    EXPECT_EQ(kde.value(QStringLiteral("X-Plasma-API")).toString(), QStringLiteral("DBus"));
    EXPECT_EQ(kde.value(QStringLiteral("X-Plasma-DBusRunner-Service")).toString(), DesktopSearchProvider::serviceName);
    EXPECT_EQ(kde.value(QStringLiteral("X-Plasma-DBusRunner-Path")).toString(), DesktopSearchProvider::objectPath);
}

} // namespace
} // namespace corvane::desktop
