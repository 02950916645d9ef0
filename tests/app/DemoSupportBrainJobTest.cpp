/*
 * Checks how the job that creates the example brain, and the onboarding's own brain backend,
 * behave on a program that has been composed but not launched. The fixture builds that program
 * over a temporary home and shares its defaults, scripted server and delegate with the tests. Each
 * test saves or creates a brain first, then starts the work and reads the outcome back from the
 * brain store, the defaults, the files on disk or the returned counts. The already-made case is
 * checked straight after the call, while creation has to be waited for through a signal.
 */
#include "app/DemoSupportBrainJob.h"
#include "app/AppDelegate.h"
#include "app/BrainWiring.h"

#include "brain/BrainItemHub.h"
#include "brain/BrainViewModel.h"
#include "brain/DemoSupportBrain.h"
#include "brain/indexing/FilePathHub.h"
#include "foundation/UserDefaults.h"
#include "onboarding/OnboardingBrainBackend.h"
#include "platform/desktop/PlatformServices.h"
#include "store/ObjectStore.h"
#include "store/StoreStacks.h"
#include "vocabulary/ModelPreference.h"

#include "testing/AsyncTestSupport.h"
#include "testing/MachineOverHome.h"
#include "testing/ScriptedServer.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>

using namespace Qt::StringLiterals;

namespace corvane {
namespace demo_support_brain_job_test {

/// The program before its launch, over a temporary home, every service on a scripted server that
/// answers nothing: the example brain's job is asked for as the onboarding asks for it.
class DemoSupportBrainJobTest : public ::testing::Test
{
protected:
    DemoSupportBrainJobTest()
    {
        AppEnvironment::Machine machine = test::machineOverHome(home, doubles.services, server.baseUrl());
        // Taken before the machine is moved into the delegate on the next line; the tests read the
        // created flag through this pointer.
        defaults = machine.defaults;
        delegate = std::make_unique<AppDelegate>(test::composeOffline(std::move(machine)));
    }

    // A failed fetch is recorded and gives an empty list, so the caller's comparison fails too. A
    // brain without a name adds an empty string, which keeps the list as long as the store's.
    QStringList brainNames()
    {
        QStringList names;
        Result<QList<BrainItemNew>> brains = BrainItemHub::getBrainItems(delegate->stores().main().viewContext());
        EXPECT_TRUE(brains);
        for (const BrainItemNew& brain : brains ? *brains : QList<BrainItemNew>()) {
            names << brain.name.value_or(QString());
        }
        return names;
    }

    // Members are destroyed in reverse order, so the delegate goes first, while the server and the
    // home folder it works over still exist.
    QTemporaryDir home;
    test::ScriptedServer server;
    TestPlatformServices doubles = makeTestPlatformServices();
    std::shared_ptr<UserDefaults> defaults;
    std::unique_ptr<AppDelegate> delegate;
};

TEST_F(DemoSupportBrainJobTest, ABrainTheChatTakesForTheExampleBrainCountsAsMade)
{
    // Each spelling is one the chat and its suggested questions treat as the example brain.
    const QString spellings[] = {
        DemoSupportBrain::name(),
        QStringLiteral("corvane support (demo)"),
        QStringLiteral("CORVANE SUPPORT (DEMO)"),
        QStringLiteral("Corvane Support Demo"),
        QStringLiteral("Corvane-Support-Demo!"),
    };
    for (const QString& spelling : spellings) {
        SCOPED_TRACE(spelling.toStdString());
        ASSERT_TRUE(DemoSupportBrain::isDemoBrain(spelling));
        // A fresh home and program for each spelling: in a shared one, the flag or brain left by
        // the first spelling would decide the later ones.
        QTemporaryDir caseHome;
        AppEnvironment::Machine machine = test::machineOverHome(caseHome, makeTestPlatformServices().services);
        std::shared_ptr<UserDefaults> caseDefaults = machine.defaults;
        AppDelegate program(test::composeOffline(std::move(machine)));
        ASSERT_NE(program.brains(), nullptr);
        ASSERT_TRUE(program.brains()->saveBrain(BrainItemHub::getNewBrain(
            spelling, ModelPreference { QStringLiteral("Corvane"), modelPreference::bm25ModelId })));

        program.demoSupportBrain().createDemoSupportBrainIfNeeded();

        // No events are processed after the call, so the existing brain must be recognised and the
        // flag set before the call returns.
        Result<QList<BrainItemNew>> brains = BrainItemHub::getBrainItems(program.stores().main().viewContext());
        ASSERT_TRUE(brains);
        ASSERT_EQ(brains->size(), 1) << "no second example brain";
        EXPECT_EQ(brains->first().name, spelling);
        EXPECT_TRUE(caseDefaults->boolValue(AppDelegate::demoSupportBrainCreatedKey));
    }
}

TEST_F(DemoSupportBrainJobTest, TheExampleBrainIsMadeBesideABrainOfAnotherName)
{
    // A name the chat does not take for the example brain.
    ASSERT_TRUE(delegate->brains()->saveBrain(BrainItemHub::getNewBrain(QStringLiteral("Corvane Support"),
        ModelPreference { QStringLiteral("Corvane"), modelPreference::bm25ModelId })));
    // The spy is connected before the job starts, so a signal emitted during the call itself is
    // counted too.
    QSignalSpy finished(delegate.get(), &AppDelegate::demoSupportBrainFinished);

    delegate->demoSupportBrain().createDemoSupportBrainIfNeeded();

    ASSERT_TRUE(async_test::processEventsUntil([&] { return finished.count() > 0; }));
    EXPECT_TRUE(finished.first().first().toBool());
    EXPECT_TRUE(defaults->boolValue(AppDelegate::demoSupportBrainCreatedKey));
    QStringList names = brainNames();
    // Sorting makes the check independent of the store's order. The expected list is written in
    // sorted order, so the example brain's name has to sort after "Corvane Support".
    names.sort();
    EXPECT_EQ(names, (QStringList { QStringLiteral("Corvane Support"), DemoSupportBrain::name() }));
    // Its pages are the articles the program ships, as files with their words; no service was asked.
    const QDir folder(
        QDir(delegate->environment().brainPaths->getAppDirectory()).filePath(u"example_brain_articles"_s));
    // The whole listing is compared, so an extra file fails the test just as a missing one does.
    EXPECT_EQ(folder.entryList(QDir::Files, QDir::Name),
        (QStringList { u"Adding Files to a Brain.md"_s, u"Connecting Apple Notes.md"_s,
            u"Connecting Obsidian and DEVONthink.md"_s }));
    QFile appleNotes(folder.filePath(u"Connecting Apple Notes.md"_s));
    ASSERT_TRUE(appleNotes.open(QIODevice::ReadOnly));
    EXPECT_TRUE(appleNotes.readAll().contains("Apple Notes is unavailable on this system"));
    // One failure is added per request, naming its method and path; with no requests the loop adds
    // none.
    for (const test::RecordedRequest& request : server.requests()) {
        ADD_FAILURE() << request.method.toStdString() << " " << request.path.toStdString();
    }
}

TEST_F(DemoSupportBrainJobTest, AnOnboardingBrainIndexesItsFileBeforeTheLaunchHasMadeTheBrainNotices)
{
    // The first upload asks for the notification permission through the brain notices, which the
    // launch makes; the onboarding's own controller may upload first.
    ASSERT_FALSE(delegate->hasFinishedLaunching());
    const QString file = home.filePath(QStringLiteral("welcome.txt"));
    QFile text(file);
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("Every answer cites its file.");
    // Closing flushes QFile's buffer, so the text is on disk before the indexer opens the file.
    text.close();
    std::unique_ptr<onboarding::OnboardingBrainBackend> backend = delegate->brainWiring().makeOnboardingBrain();
    const std::optional<onboarding::OnboardingBrainRecord> brain
        = backend->createBrain(QStringLiteral("Welcome"), QStringLiteral("brain"));
    ASSERT_TRUE(brain);

    const onboarding::IntakeRunOutcome outcome = async_test::awaitResult(backend->indexFiles(*brain, { file }));

    // One file goes in, so one indexed and none failed accounts for it; checking failures alone
    // would also pass if the file had been skipped.
    EXPECT_EQ(outcome.indexed, 1);
    EXPECT_EQ(outcome.failed, 0);
}

} // namespace demo_support_brain_job_test
} // namespace corvane
