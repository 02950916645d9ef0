#include "app/AppDelegate.h"
#include "app/ChatWiring.h"
#include "app/WorkflowWiring.h"
#include "chat/ViewModel.h"

#include "chat/ChatThreads.h"
#include "chat/composer/ChatInputModel.h"
#include "foundation/UserDefaults.h"
#include "platform/AlertService.h"
#include "platform/Analytics.h"
#include "store/Entities.h"
#include "store/StoreStacks.h"

#include "testing/MachineOverHome.h"

#include "testing/AsyncTestSupport.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <sys/stat.h>

namespace corvane {
namespace app_launch_stores_test {

bool processUntil(const std::function<bool()>& done)
{
    QDeadlineTimer deadline(10000);
    while (!done()) {
        if (deadline.hasExpired()) {
            return false;
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
}

// Answers each question with what the test decides at that moment.
class AnsweringAlerts : public AlertService
{
public:
    std::function<int(const AlertQuestion&)> answer;
    QList<AlertQuestion> questions;

    void showBanner(Banner) override { }
    QCoro::Task<AlertAnswer> ask(AlertQuestion question) override
    {
        questions.append(question);
        co_return AlertAnswer { answer(question) };
    }
};

// A main store that cannot be opened does not stop the launch: the user is told once for the stores
// of that folder, they stay closed with nothing moved, and "Try Again" opens them once the cause
// is gone.
TEST(LaunchStoresTest, ClosedMainStoreIsReportedAndTheLaunchGoesOn)
{
    QTemporaryDir dir;
    // A file where the store folder should be: nothing can be opened there.
    const QString folder = dir.filePath(QStringLiteral("stores"));
    {
        QFile blocker(folder);
        ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
        blocker.write("mine");
    }
    auto alerts = std::make_shared<AnsweringAlerts>();
    QByteArray blockerWhileAsked;
    alerts->answer = [&](const AlertQuestion&) {
        if (alerts->questions.size() == 1) {
            QFile blocker(folder);
            if (blocker.open(QIODevice::ReadOnly)) {
                blockerWhileAsked = blocker.readAll();
            }
            return 0; // "Try Again" while the cause is still there
        }
        QFile::remove(folder);
        return 0; // and again once it is gone
    };
    PlatformServices platform = makeTestPlatformServices().services;
    platform.alerts = alerts;
    AppEnvironment::Machine machine = test::machineOverHome(dir, std::move(platform));
    machine.storeFolder = folder;
    AppDelegate delegate(test::composeOffline(std::move(machine)));
    QSignalSpy launched(&delegate, &AppDelegate::didFinishLaunching);

    delegate.applicationDidFinishLaunching();
    EXPECT_EQ(launched.count(), 1);
    ObjectStore& main = delegate.stores().main();
    EXPECT_EQ(main.state(), ObjectStore::State::Closed);
    BrainItemNew refused;
    main.viewContext().insert(refused);
    EXPECT_FALSE(main.save()) << "a closed store refuses saves";
    EXPECT_FALSE(main.viewContext().hasChanges()) << "and the refused change does not wait for a later save";

    ASSERT_TRUE(processUntil([&] { return main.state() == ObjectStore::State::Loaded; }));
    ASSERT_EQ(alerts->questions.size(), 2) << "asked again after the first try failed, not after the second";
    EXPECT_EQ(alerts->questions.at(0).title, QStringLiteral("Database Not Available"));
    EXPECT_EQ(alerts->questions.at(0).buttons, (QStringList { QStringLiteral("Try Again"), QStringLiteral("OK") }));
    EXPECT_EQ(blockerWhileAsked, QByteArray("mine")) << "nothing was moved or removed while the store was closed";
    EXPECT_EQ(main.viewContext().count<BrainItemNew>().valueOr(-1), 0);
    EXPECT_TRUE(delegate.stores().chat().isLoaded()) << "the chat store, closed by the same cause, opened with it";
}

// The launch opens the chat store beside the main one; threads written through the session's
// operations are in it.
TEST(LaunchStoresTest, LaunchOpensTheChatStoreForTheSessionsThreads)
{
    QTemporaryDir dir;
    AppEnvironment::Machine machine = test::machineOverHome(dir, makeTestPlatformServices().services);
    machine.storeFolder = dir.path();
    AppEnvironment environment = test::composeOffline(std::move(machine));
    AppDelegate delegate(std::move(environment));
    delegate.applicationDidFinishLaunching();

    EXPECT_TRUE(delegate.stores().chat().isLoaded());
    EXPECT_TRUE(QFile::exists(dir.filePath(QStringLiteral("BrainMessages.sqlite"))));
    chat::ChatThreads& threads = delegate.chatThreads();
    const QUuid id = QUuid::createUuid();
    ASSERT_TRUE(threads.ops().createThreads(QStringLiteral("No Name"), id, {}, {}).ok());
    EXPECT_EQ(threads.list().savedThreadCount(), 1);
    EXPECT_EQ(delegate.stores().chat().viewContext().count<BrainMessages>().valueOr(-1), 1);
}

// The chat is made with the program, before its launch and before anything asks for it: the stores
// are open, the session works over the one set of threads, and the composer shares its state.
TEST(LaunchStoresTest, TheChatIsMadeWithTheProgramOverItsOpenStores)
{
    QTemporaryDir dir;
    AppDelegate delegate(test::composeOffline(test::machineOverHome(dir, makeTestPlatformServices().services)));
    EXPECT_FALSE(delegate.hasFinishedLaunching());
    EXPECT_TRUE(delegate.stores().main().isLoaded());
    EXPECT_TRUE(delegate.stores().chat().isLoaded());
    chat::ViewModel& session = delegate.chatSession();
    EXPECT_EQ(&session.session(), &delegate.chatThreads().session());
    EXPECT_EQ(&delegate.chatSession(), &session) << "one session for the program's life";
    EXPECT_EQ(delegate.chat().composerServices(chat::ChatInputMode::chatListNewConversation).session, &session);
    ASSERT_NE(delegate.workflowWiring().workflowStorage(), nullptr) << "the workflows of the open main store";
}

// The launch makes the chat session over those threads. A message sent at once waits for the
// services' set-up, and where no service answers it still lands in a stored thread, with a
// readable error beside it.
TEST(LaunchStoresTest, LaunchMakesTheChatSessionOverTheThreads)
{
    QTemporaryDir dir;
    AppEnvironment::Machine machine = test::machineOverHome(dir, makeTestPlatformServices().services);
    machine.storeFolder = dir.path();
    AppEnvironment environment = test::composeOffline(std::move(machine));
    AppDelegate delegate(std::move(environment));
    delegate.applicationDidFinishLaunching();

    chat::ViewModel& session = delegate.chatSession();
    QCoro::waitFor(session.send({ .text = QStringLiteral("Hello") }));
    EXPECT_TRUE(async_test::processEventsUntil([&] {
        return !session.messages().isEmpty() && !session.isThreadStreaming(session.currentUUID())
            && session.messages().last().responseError.has_value();
    }));

    ASSERT_EQ(session.messages().size(), 1);
    EXPECT_TRUE(session.messages().last().responseError.has_value());
    EXPECT_FALSE(session.isThreadStreaming(session.currentUUID()));
    EXPECT_EQ(&session.session(), &delegate.chatThreads().session());
    EXPECT_EQ(delegate.stores().chat().viewContext().count<BrainMessages>().valueOr(-1), 1);
}

// What the program writes in the user's data folders (the stores, their journals, the settings, the
// usage log) and the folders it makes for them are the user's alone: no other account on the
// computer may read the typed questions or the presets.
TEST(LaunchStoresTest, EveryFileAndFolderTheProgramWritesInItsDataFoldersIsTheUsersAlone)
{
    QTemporaryDir dir;
    const QString data = dir.filePath(QStringLiteral("Support/Corvane"));
    PlatformServices platform = makeTestPlatformServices().services;
    platform.analytics = std::make_shared<FileAnalytics>(data + QStringLiteral("/usage-events.jsonl"), platform.clock);
    AppEnvironment::Machine machine = test::machineOverHome(dir, std::move(platform));
    AppDelegate delegate(test::composeOffline(std::move(machine)));
    delegate.applicationDidFinishLaunching();
    chat::ViewModel& session = delegate.chatSession();
    QCoro::waitFor(session.send({ .text = QStringLiteral("Hello") }));
    ASSERT_TRUE(async_test::processEventsUntil(
        [&] { return !session.messages().isEmpty() && !session.isThreadStreaming(session.currentUUID()); }));

    QStringList open;
    QStringList written;
    QDirIterator it(dir.path(), QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
        QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        struct stat status
        {
        };
        ASSERT_EQ(::lstat(QFile::encodeName(path).constData(), &status), 0);
        const QString name = QDir(dir.path()).relativeFilePath(path);
        written.append(name);
        if ((status.st_mode & 077) != 0) {
            open.append(name + QStringLiteral(" %1").arg(status.st_mode & 0777, 0, 8));
        }
    }
    for (const QString& expected :
        { QStringLiteral("stores/BrainMessages.sqlite"), QStringLiteral("stores/CorvanePresets.sqlite"),
            QStringLiteral("stores/CustomPrompt.sqlite"), QStringLiteral("Support/Corvane/usage-events.jsonl") }) {
        EXPECT_TRUE(written.contains(expected))
            << expected.toStdString() << " among " << written.join(u' ').toStdString();
    }
    EXPECT_TRUE(open.isEmpty()) << "open to other users: " << open.join(QStringLiteral(", ")).toStdString();
}

} // namespace app_launch_stores_test
} // namespace corvane
