/*
 * Drives a MainWindowModel through its menus, notices, sheets and tour, and checks what reaches
 * the brain controller, the chat, the stored defaults and the window's visible state. make() wires
 * a new model to the fixture's fakes, so a test that calls it twice gets a second window over the
 * same brains, chat and defaults. Delayed work stands still until time.advance() is called, which
 * lets a delay be checked to the millisecond. Tests also change the brains behind the model's
 * back, and it has to follow through the brainsChanged signal or by asking again.
 */
#include "MainWindowFakes.h"

#include "desktop/ShortcutNames.h"
#include "foundation/NotificationCenter.h"
#include "foundation/UsageLog.h"
#include "foundation/UserDefaults.h"
#include "mainwindow/BrainSpotlightSteps.h"
#include "platform/AlertService.h"
#include "testing/AsyncTestSupport.h"

#include <gtest/gtest.h>

#include <tuple>

namespace corvane::mainwindow {
namespace {

using testing::FakeBrains;
using testing::FakeChat;
using testing::ManualScheduler;

/// A window model over fakes of the brain controller and the chat session, with time in hand.
class MainWindowModelTest : public ::testing::Test
{
protected:
    // The usage log is installed outside the fixture and its callback holds a pointer to it, so
    // the destructor has to take the log out again before the fixture goes.
    MainWindowModelTest()
    {
        // The role kinds the analytics hear.
        installUsageLog(std::make_shared<UsageLog>([] { return true; },
            [this](const QString& name, const UsageProperties& properties) {
                const auto role = properties.constFind(QStringLiteral("role"));
                // Other events, and a role event without a role property, are left out of
                // recordedRoles.
                if (name == onboarding::UserRolesViewModel::roleSelectedEvent && role != properties.constEnd()) {
                    recordedRoles.append(role->toString());
                }
            }));
    }
    ~MainWindowModelTest() override { installUsageLog(nullptr); }

    // The services point at the fixture's members, which outlive the model because each test keeps
    // it in a local variable. dialogOpen reads its field at every call, so a test can flip
    // dialogShown while the model is running.
    std::unique_ptr<MainWindowModel> make(MainWindowModel::Opening opening = {})
    {
        MainWindowModel::Services services;
        services.brains = &brains;
        services.chat = &chat;
        services.defaults = defaults;
        services.alerts = &alerts;
        services.notifications = &notifications;
        services.schedule = time.scheduler();
        services.loadRoles = [this]() -> Result<QList<UserRole>> {
            if (!rolesError.isEmpty()) {
                return AppError(QStringLiteral("roles"), 1, rolesError);
            }
            return roles;
        };
        services.indexDroppedFiles = [this](const QStringList& paths) {
            dropped = paths;
        };
        // The order matters to the tests below: index 1 is the step for adding files and index 2
        // the one for the model picker.
        services.fullTour
            = { QStringLiteral("createBrain"), QStringLiteral("addFiles"), QStringLiteral("modelPicker") };
        services.dialogOpen = [this] {
            return dialogShown;
        };
        return std::make_unique<MainWindowModel>(std::move(services), opening);
    }

    FakeBrains brains;
    FakeChat chat;
    std::shared_ptr<UserDefaults> defaults = UserDefaults::createTemporary();
    ScriptedAlertService alerts;
    NotificationCenter notifications;
    ManualScheduler time;
    bool dialogShown = false;
    QList<UserRole> roles { { QStringLiteral("writer"), QStringLiteral("Writer"), {} },
        { QStringLiteral("other"), QStringLiteral("Other"), {} } };
    QString rolesError;
    QStringList recordedRoles;
    QStringList dropped;
};

TEST_F(MainWindowModelTest, DefaultChatDropsTheBrainAndLandsOnAFreshChatRoute)
{
    const BrainItemNew work = brains.add(QStringLiteral("Work"));
    brains.selectBrain(*work.brainId);
    // Opened on another route than the chat, so the last check shows a move and not the starting
    // state.
    auto model = make({ SegmentIcon::dashboard });
    model->defaultChat();
    EXPECT_FALSE(brains.selected);
    EXPECT_EQ(chat.resets, 1);
    EXPECT_EQ(chat.brainName, QStringLiteral("default"));
    EXPECT_EQ(model->route.get(), SegmentIcon::chat);
}

TEST_F(MainWindowModelTest, SelectingABrainBindsTheChatToItOnAFreshThread)
{
    const BrainItemNew work = brains.add(QStringLiteral("Work"));
    // A brain with content is not offered its sources, which is why the sheet is expected to stay
    // closed at the end.
    brains.hasContent = true;
    auto model = make({ SegmentIcon::dashboard });
    model->selectBrain(*work.brainId);
    EXPECT_EQ(brains.selectedBrainId(), work.brainId);
    EXPECT_EQ(model->route.get(), SegmentIcon::chat);
    EXPECT_EQ(chat.brainName, QStringLiteral("Work"));
    EXPECT_EQ(chat.freshThreads, 1);
    EXPECT_FALSE(model->shouldShowAddSourcesSheet.get());
}

TEST_F(MainWindowModelTest, AnEmptyBrainOffersItsSourcesOnlyWhenTheUserOwnsItAndKeepsTheGenericInstruction)
{
    struct Case
    {
        const char* name;
        bool sharedByOther;
        QString headline;
        bool offered;
    };
    for (const Case& c : { Case { "owned, generic", false, {}, true }, Case { "shared by another", true, {}, false },
             Case { "own instruction", false, QStringLiteral("Answer in French"), false } }) {
        SCOPED_TRACE(c.name);
        brains.list.clear();
        // sharedByOther has to be set on the entry in list before selectBrain(), which copies the
        // entry into the selection. hasContent stays false throughout, so only the owner and the
        // headline decide the outcome.
        BrainItemNew& brain = brains.add(QStringLiteral("Empty"), c.headline);
        brain.sharedByOther = c.sharedByOther;
        auto model = make();
        model->selectBrain(*brain.brainId);
        EXPECT_EQ(model->isKnowledgeBaseVisible.get(), c.offered);
        EXPECT_EQ(model->shouldShowAddSourcesSheet.get(), c.offered);
    }
}

TEST_F(MainWindowModelTest, AnUnknownBrainIdLeavesSelectionAndChatAlone)
{
    const BrainItemNew work = brains.add(QStringLiteral("Work"));
    brains.selectBrain(*work.brainId);
    chat.brainName = QStringLiteral("Work");
    auto model = make({ SegmentIcon::dashboard });
    const QUuid unknown = QUuid::createUuid();
    // Each of these entry points gets an id that no brain has, and must stop at the failed lookup:
    // no new thread, no new chat, no settings sheet and no change of route.
    model->selectBrain(unknown);
    model->menuNewChat(unknown);
    model->menuSettings(unknown);
    model->openBrainSettings(QVariantMap { { QStringLiteral("brainID"), unknown } });
    EXPECT_EQ(brains.selectedBrainId(), work.brainId);
    EXPECT_EQ(chat.freshThreads, 0);
    EXPECT_TRUE(chat.newChats.isEmpty());
    EXPECT_FALSE(model->showBrainCreationView.get());
    EXPECT_EQ(model->route.get(), SegmentIcon::dashboard);
}

TEST_F(MainWindowModelTest, DeleteAsksAboutTheRowsBrainByNameAndRemovesThatBrainById)
{
    const BrainItemNew work = brains.add(QStringLiteral("Work"));
    const BrainItemNew notes = brains.add(QStringLiteral("Private notes"));
    brains.selectBrain(*work.brainId);
    auto model = make({ SegmentIcon::dashboard });
    // The scripted answer has to be in place before menuDelete() asks, since nothing else replies
    // while the test waits for the outcome.
    alerts.setNextAnswer(QStringLiteral("Delete"));
    EXPECT_FALSE(async_test::waitForOutcome(model->menuDelete(*notes.brainId)).failed());
    ASSERT_EQ(alerts.questions().size(), 1);
    EXPECT_EQ(alerts.questions().first().title, MainWindowModel::deleteAlertTitle);
    EXPECT_TRUE(alerts.questions().first().message.contains(QStringLiteral("Private notes")));
    EXPECT_EQ(alerts.questions().first().buttons, (QStringList { QStringLiteral("Delete"), QStringLiteral("No") }));
    EXPECT_EQ(brains.removed, QList<QUuid> { *notes.brainId });
    EXPECT_TRUE(brains.brainWithId(*work.brainId));
    // Another brain than the one in hand went: the window stays where it was, on the same brain.
    EXPECT_EQ(model->route.get(), SegmentIcon::dashboard);
    EXPECT_EQ(brains.selectedBrainId(), work.brainId);
    EXPECT_EQ(chat.resets, 0);

    // The brain in hand goes, and the window with it to the general chat.
    alerts.setNextAnswer(QStringLiteral("Delete"));
    EXPECT_FALSE(async_test::waitForOutcome(model->menuDelete(*work.brainId)).failed());
    EXPECT_EQ(brains.removed, (QList<QUuid> { *notes.brainId, *work.brainId }));
    EXPECT_EQ(model->route.get(), SegmentIcon::chat);
    // FakeBrains::removeBrain() leaves the selection in place, so an empty one here means that the
    // model cleared it.
    EXPECT_FALSE(brains.selectedBrainId());
    EXPECT_EQ(chat.resets, 1);
}

TEST_F(MainWindowModelTest, DeleteDoesNothingOnNoOrForABrainThatIsGone)
{
    const BrainItemNew work = brains.add(QStringLiteral("Work"));
    auto model = make();
    alerts.setNextAnswer(QStringLiteral("No"));
    EXPECT_FALSE(async_test::waitForOutcome(model->menuDelete(*work.brainId)).failed());
    EXPECT_FALSE(async_test::waitForOutcome(model->menuDelete(QUuid::createUuid())).failed());
    // One question for two calls: the unknown id ends before anything is asked. Neither a "No" nor
    // a missing brain is reported as a failure.
    EXPECT_EQ(alerts.questions().size(), 1);
    EXPECT_TRUE(brains.removed.isEmpty());
    EXPECT_EQ(chat.resets, 0);
}

TEST_F(MainWindowModelTest, ShareOpensTheSheetOverTheBrainItNamesAndAnUnknownBrainOpensNothing)
{
    const BrainItemNew work = brains.add(QStringLiteral("Work"));
    const BrainItemNew notes = brains.add(QStringLiteral("Notes"));
    brains.selectBrain(*work.brainId);
    auto model = make();
    model->menuShare(QUuid::createUuid());
    EXPECT_FALSE(model->share.get().open);
    EXPECT_EQ(brains.selectedBrainId(), work.brainId);

    // Sharing also selects the brain, so the sheet and the window behind it are about the same
    // one. coveredBySheet() follows the sheet as it opens and closes.
    model->menuShare(*notes.brainId);
    EXPECT_TRUE(model->share.get().open);
    EXPECT_EQ(brains.selectedBrainId(), notes.brainId);
    EXPECT_TRUE(model->coveredBySheet());
    model->closeShareSheet();
    EXPECT_FALSE(model->coveredBySheet());
}

TEST_F(MainWindowModelTest, TheRoleQuestionComesOnlyWithoutAStoredRoleAndHoldsTheReleaseNotes)
{
    // An absent value, an empty string and one of blanks and a line break all count as no role.
    for (const QVariant& stored : { QVariant(), QVariant(QString()), QVariant(QStringLiteral("  \n")) }) {
        SCOPED_TRACE(stored.toString().toStdString());
        if (stored.isValid()) {
            defaults->setValue(keys::userRole, stored);
        } else {
            defaults->remove(keys::userRole);
        }
        auto model = make();
        model->appear();
        EXPECT_TRUE(model->showRoleSheet.get());
        // The delay of the release notes runs out here with the role question still up, so they
        // have to stay back.
        time.advance(MainWindowModel::whatsNewDelayMs);
        EXPECT_FALSE(model->showWhatsNew.get());
        // Asked once per window, however often the content appears.
        model->showRoleSheet.set(false);
        model->appear();
        EXPECT_FALSE(model->showRoleSheet.get());
    }

    defaults->setValue(keys::userRole, QStringLiteral("Writer"));
    auto model = make();
    model->appear();
    EXPECT_FALSE(model->showRoleSheet.get());
    // One millisecond short of the delay and then exactly on it, to pin the moment. The delay
    // counts from appear(), wherever the clock stood after the loop above.
    time.advance(MainWindowModel::whatsNewDelayMs - 1);
    EXPECT_FALSE(model->showWhatsNew.get());
    time.advance(1);
    EXPECT_TRUE(model->showWhatsNew.get());
}

TEST_F(MainWindowModelTest, ARoleListThatFailsToLoadNeverBlocksTheWindow)
{
    for (bool empty : { false, true }) {
        // The first pass makes loadRoles return an error, the second an empty list. No role is
        // stored in either, yet with nothing to choose from the question is skipped and the
        // release notes come as usual.
        rolesError = empty ? QString() : QStringLiteral("UserRoles.json not found");
        roles = {};
        auto model = make();
        model->appear();
        EXPECT_FALSE(model->showRoleSheet.get());
        time.advance(MainWindowModel::whatsNewDelayMs);
        EXPECT_TRUE(model->showWhatsNew.get());
    }
}

TEST_F(MainWindowModelTest, ACustomRoleIsStoredAsTypedButOnlyItsKindReachesTheAnalytics)
{
    auto model = make();
    model->appear();
    // roles.at(1) is "other", the role that needs typed text: saving stays disabled until
    // customRole holds more than whitespace.
    model->roles()->handleRoleSelection(roles.at(1));
    EXPECT_TRUE(model->isSaveRoleDisabled());
    model->roles()->customRole.set(QStringLiteral("   "));
    EXPECT_TRUE(model->isSaveRoleDisabled());
    model->roles()->customRole.set(QStringLiteral("  Beekeeper at Hive & Co  "));
    ASSERT_FALSE(model->isSaveRoleDisabled());
    model->saveRole();
    // Three forms of one answer: the defaults keep the outer spaces, the chat gets the trimmed
    // text, and the usage log gets the role's id in place of the typed words.
    EXPECT_EQ(defaults->stringValue(keys::userRole), QStringLiteral("  Beekeeper at Hive & Co  "));
    EXPECT_EQ(chat.role, QStringLiteral("Beekeeper at Hive & Co"));
    EXPECT_EQ(recordedRoles, QStringList { QStringLiteral("other") });
    EXPECT_FALSE(model->showRoleSheet.get());
    // No time was advanced: saving the role brings up the release notes at once.
    EXPECT_TRUE(model->showWhatsNew.get());

    // Another role after typing one saves that role's title; the typed text is not kept.
    auto second = make();
    second->roles()->handleRoleSelection(roles.at(1));
    second->roles()->customRole.set(QStringLiteral("Typed"));
    second->roles()->handleRoleSelection(roles.at(0));
    second->saveRole();
    EXPECT_EQ(defaults->stringValue(keys::userRole), QStringLiteral("Writer"));
    EXPECT_EQ(recordedRoles.last(), QStringLiteral("writer"));
}

TEST_F(MainWindowModelTest, NoticesWithTheWrongPayloadAreIgnored)
{
    auto model = make({ SegmentIcon::dashboard });
    const QUuid thread = QUuid::createUuid();
    // The thread must arrive as a QUuid in the variant. Its string form is refused although it
    // spells the same id, and so is the next payload, which has no thread.
    notifications.post(notices::indexingRunDone,
        QVariantMap { { QStringLiteral("thread"), thread.toString() }, { QStringLiteral("text"), QStringLiteral("x") },
            { QStringLiteral("brain"), QStringLiteral("Work") } });
    notifications.post(notices::indexingRunDone, QVariantMap { { QStringLiteral("text"), QStringLiteral("x") } });
    EXPECT_TRUE(chat.notes.isEmpty());
    notifications.post(notices::indexingRunDone,
        QVariantMap { { QStringLiteral("thread"), thread }, { QStringLiteral("text"), QStringLiteral("Done") },
            { QStringLiteral("brain"), QStringLiteral("Work") } });
    // FakeChat joins text, brain and thread with bars, so this also checks that the fields were
    // not swapped on the way.
    EXPECT_EQ(chat.notes, QStringList { QStringLiteral("Done|Work|") + thread.toString() });

    notifications.post(notices::newChatShortcut);
    EXPECT_EQ(model->route.get(), SegmentIcon::chat);
    EXPECT_EQ(chat.newChats.size(), 1);

    notifications.post(notices::openNewBrainCreation);
    EXPECT_TRUE(model->showBrainCreationView.get());
    EXPECT_TRUE(brains.newlyAdded);
}

TEST_F(MainWindowModelTest, TheTourStartsOnceForTheBrainStillSelectedAfterTheDelay)
{
    const BrainItemNew first = brains.add(QStringLiteral("First"));
    const BrainItemNew second = brains.add(QStringLiteral("Second"));
    auto model = make();
    model->route.set(SegmentIcon::chat);
    brains.selectBrain(*first.brainId);
    // The first brain's start falls due while the second is selected and must do nothing. The
    // second gets a full delay of its own: chosen at 100, it starts the tour at 100 + tourDelayMs
    // and not a millisecond sooner.
    time.advance(100);
    brains.selectBrain(*second.brainId);
    time.advance(MainWindowModel::tourDelayMs - 1);
    EXPECT_TRUE(model->currentTourAnchor().isEmpty());
    time.advance(1);
    EXPECT_EQ(model->currentTourAnchor(), QStringLiteral("createBrain"));
    EXPECT_TRUE(defaults->boolValue(keys::tourSeen));

    // endTour() answers whether there was a tour to end, so the second call gives false.
    EXPECT_TRUE(model->endTour());
    EXPECT_FALSE(model->endTour());
    // tourSeen is set by now, so choosing a brain no longer starts the tour by itself.
    brains.selectBrain(*first.brainId);
    time.advance(1000);
    EXPECT_TRUE(model->currentTourAnchor().isEmpty());
    // The chord starts it again whatever the flag says.
    model->startTour();
    EXPECT_EQ(model->currentTourAnchor(), QStringLiteral("createBrain"));
}

// The tour explains a stored brain's chat: a brain still being named in its sheet, or one chosen
// while another page shows, starts it only once its chat is on screen.
TEST_F(MainWindowModelTest, TheTourWaitsForAStoredBrainsChatOnScreen)
{
    auto model = make();
    model->route.set(SegmentIcon::chat);
    model->createBrain();
    ASSERT_TRUE(brains.newlyAdded);
    time.advance(1000);
    EXPECT_TRUE(model->currentTourAnchor().isEmpty()) << "the brain's sheet is still up";
    EXPECT_FALSE(defaults->boolValue(keys::tourSeen));
    model->showBrainCreationView.set(false);

    // Choosing a route drops the brain in hand, so the selection that follows is a fresh one made
    // while the dashboard shows.
    model->chooseRoute(SegmentIcon::dashboard);
    const BrainItemNew stored = brains.add(QStringLiteral("Research"));
    brains.selectBrain(*stored.brainId);
    time.advance(1000);
    EXPECT_TRUE(model->currentTourAnchor().isEmpty()) << "the dashboard is still on screen";
    EXPECT_FALSE(model->showsBrainScreen());

    // Coming to the chat starts the wait anew: the 1000 ms spent on the dashboard do not count,
    // and the full delay has to pass from here.
    model->route.set(SegmentIcon::chat);
    EXPECT_TRUE(model->showsBrainScreen());
    time.advance(MainWindowModel::tourDelayMs - 1);
    EXPECT_TRUE(model->currentTourAnchor().isEmpty());
    time.advance(1);
    EXPECT_FALSE(model->currentTourAnchor().isEmpty());
    EXPECT_TRUE(defaults->boolValue(keys::tourSeen));

    // The general chat is no brain's screen.
    model->chooseDefaultChat();
    EXPECT_FALSE(model->showsBrainScreen());
}

// A brand-new brain is offered its sources in a sheet, and the sheet hands over to the file
// chooser: the tour would close the panel the user is filling and point at controls under them.
// The chosen files then index, and the tour would dim the rows the user watches fill.
TEST_F(MainWindowModelTest, TheTourWaitsForTheSheetsDialogsAndRunOverTheWindow)
{
    const BrainItemNew stored = brains.add(QStringLiteral("Home notes"));
    auto model = make();
    model->route.set(SegmentIcon::chat);
    model->isKnowledgeBaseVisible.set(true);
    model->shouldShowAddSourcesSheet.set(true);
    brains.selectBrain(*stored.brainId);
    // A start that finds the window covered schedules another try, and one advance() also runs the
    // tries that fall due within it, so this covers the repeats and not just the first attempt.
    time.advance(5000);
    EXPECT_TRUE(model->currentTourAnchor().isEmpty()) << "behind the add-sources sheet";
    EXPECT_FALSE(defaults->boolValue(keys::tourSeen)) << "a tour not shown is not seen";
    EXPECT_TRUE(model->isKnowledgeBaseVisible.get());

    // The sheet closes as the chooser opens.
    dialogShown = true;
    model->shouldShowAddSourcesSheet.set(false);
    time.advance(5000);
    EXPECT_TRUE(model->currentTourAnchor().isEmpty()) << "behind the file chooser";
    EXPECT_TRUE(model->isKnowledgeBaseVisible.get());

    dialogShown = false;
    // Neither dialogShown nor indexing sends a signal when the test sets it, so the model can find
    // out only by asking again at its next try.
    brains.indexing = true;
    time.advance(5000);
    EXPECT_TRUE(model->currentTourAnchor().isEmpty()) << "while the chosen files index";
    EXPECT_FALSE(defaults->boolValue(keys::tourSeen));

    brains.indexing = false;
    // After an indexing run one delay is not enough: the tour holds off through the first and
    // starts within the second.
    time.advance(MainWindowModel::tourDelayMs);
    EXPECT_TRUE(model->currentTourAnchor().isEmpty()) << "the run's report shows a while before the tour";
    time.advance(MainWindowModel::tourDelayMs);
    EXPECT_EQ(model->currentTourStep(), 1);
    EXPECT_TRUE(defaults->boolValue(keys::tourSeen));
    EXPECT_EQ(time.pending(), 0u) << "no start is left waiting once the tour runs";
}

TEST_F(MainWindowModelTest, TheTourWaitingBehindASheetGivesUpWhenAnotherBrainIsChosen)
{
    const BrainItemNew first = brains.add(QStringLiteral("First"));
    const BrainItemNew second = brains.add(QStringLiteral("Second"));
    auto model = make();
    model->route.set(SegmentIcon::chat);
    model->showBrainCreationView.set(true);
    brains.selectBrain(*first.brainId);
    time.advance(2000);
    // The start that waits for the first brain has to lapse, or two of them would wait side by
    // side. The zero pending jobs at the end show that none is left over.
    brains.selectBrain(*second.brainId);
    // This sheet opens before the other one closes, so at no moment is the window free, and the
    // tour still may not start.
    model->share.set({ .open = true });
    time.advance(2000);
    model->showBrainCreationView.set(false);
    time.advance(2000);
    EXPECT_TRUE(model->currentTourAnchor().isEmpty()) << "behind the share sheet";
    model->share.set({});
    time.advance(MainWindowModel::tourDelayMs);
    EXPECT_EQ(model->currentTourStep(), 1);
    EXPECT_EQ(time.pending(), 0u);
}

TEST_F(MainWindowModelTest, TheTourCountsItsStepsAndEndsAfterTheLast)
{
    auto model = make();
    EXPECT_EQ((std::tuple { model->currentTourStep(), model->totalTourSteps(), model->isLastTourStep() }),
        (std::tuple { 0, 0, false }));
    model->nextTourStep();
    EXPECT_TRUE(model->currentTourAnchor().isEmpty()) << "next while idle starts nothing";
    model->startTour();
    // The total is read from the queue rather than written as a number, so the loop holds for a
    // tour of another length. At least two steps are needed to see both answers of
    // isLastTourStep().
    const int total = int(model->tourQueue.get().size());
    ASSERT_GE(total, 2);
    for (int step = 1; step <= total; ++step) {
        SCOPED_TRACE(step);
        EXPECT_EQ(model->currentTourStep(), step);
        EXPECT_EQ(model->totalTourSteps(), total);
        EXPECT_EQ(model->isLastTourStep(), step == total);
        model->nextTourStep();
    }
    EXPECT_TRUE(model->currentTourAnchor().isEmpty());
    // The last nextTourStep() has ended the tour by itself: step and index are back at 0, and
    // endTour() finds nothing to end.
    EXPECT_EQ(model->currentTourStep(), 0);
    EXPECT_EQ(model->tourIndex.get(), 0);
    EXPECT_FALSE(model->endTour());
}

TEST(TourRestartKey, IsNoGlobalHotKeysDefault)
{
    // A global hot key with the same combination could take the key press before the window saw
    // it, so the restart chord has to differ from each default.
    for (const ShortcutName& shortcut : shortcuts::all()) {
        SCOPED_TRACE(shortcut.name.toStdString());
        EXPECT_NE(shortcut.defaultCombination, tourRestartKey());
    }
    EXPECT_FALSE(tourRestartKey().keyboardModifiers().testFlag(Qt::MetaModifier));
}

TEST_F(MainWindowModelTest, EachTourStepOpensThePanelThatHoldsItsControl)
{
    auto model = make();
    model->startTour();
    // The index is set directly instead of going through nextTourStep(), and tourStepChanged()
    // then applies the step. Index 1 needs the knowledge base open; index 2 needs the right panel,
    // with the knowledge base closed again.
    model->tourIndex.set(1);
    model->tourStepChanged();
    EXPECT_TRUE(model->isKnowledgeBaseVisible.get());
    EXPECT_FALSE(model->isRightToggleOn.get());
    model->tourIndex.set(2);
    model->tourStepChanged();
    EXPECT_FALSE(model->isKnowledgeBaseVisible.get());
    EXPECT_TRUE(model->isRightToggleOn.get());
}

TEST_F(MainWindowModelTest, TheSidebarRemembersItsLayout)
{
    auto model = make();
    // With nothing stored the sidebar opens expanded at its full width, and the stored flag reads
    // true afterwards.
    model->sidebarAppear();
    EXPECT_EQ(model->sidebarWidth.get(), MainWindowModel::maxWidth);
    EXPECT_TRUE(defaults->boolValue(keys::sidebarExpanded));
    model->toggleSidebar();
    EXPECT_FALSE(model->isExpanded.get());
    EXPECT_EQ(model->sidebarWidth.get(), MainWindowModel::minWidth);

    // A second model over the same defaults stands for the next launch. The collapsed state can
    // reach it only through them, as the sidebar's own properties belong to each model.
    auto next = make();
    next->sidebarAppear();
    EXPECT_FALSE(next->isExpanded.get());
    EXPECT_EQ(next->sidebarWidth.get(), MainWindowModel::minWidth);
}

TEST_F(MainWindowModelTest, RouteEntriesClearTheBrainAndTheChatTitle)
{
    const BrainItemNew work = brains.add(QStringLiteral("Work"));
    brains.selectBrain(*work.brainId);
    chat.title = QStringLiteral("Budget");
    auto model = make();
    // The title ends up empty here, not "No Name", which is what FakeChat sets for a fresh thread.
    model->chooseRoute(SegmentIcon::dashboard);
    EXPECT_EQ(model->route.get(), SegmentIcon::dashboard);
    EXPECT_FALSE(brains.selected);
    EXPECT_TRUE(chat.title.isEmpty());
}

TEST_F(MainWindowModelTest, AddFilesSelectsTheBrainThenOpensItsSourcesShortlyAfter)
{
    const BrainItemNew work = brains.add(QStringLiteral("Work"));
    // With content present, selecting the brain does not open the sheet by itself, so its
    // appearance after the delay comes from menuAddFiles().
    brains.hasContent = true;
    auto model = make({ SegmentIcon::dashboard });
    model->menuAddFiles(*work.brainId);
    EXPECT_EQ(model->route.get(), SegmentIcon::chat);
    EXPECT_FALSE(model->shouldShowAddSourcesSheet.get());
    time.advance(MainWindowModel::addSourcesDelayMs);
    EXPECT_TRUE(model->isKnowledgeBaseVisible.get());
    EXPECT_TRUE(model->shouldShowAddSourcesSheet.get());
}

TEST_F(MainWindowModelTest, OpeningRestoresTheChatsBrainByName)
{
    const BrainItemNew work = brains.add(QStringLiteral("Work"));
    // Only the name is set and the chat's brainId stays empty, so the brain has to be found by
    // name. A name without a match, "Gone" below, leaves nothing selected.
    chat.brainName = QStringLiteral("Work");
    defaults->setValue(keys::userRole, QStringLiteral("Writer"));
    auto model = make();
    model->appear();
    EXPECT_EQ(brains.selectedBrainId(), work.brainId);
    EXPECT_EQ(brains.refreshes, 1);

    brains.clearSelection();
    chat.brainName = QStringLiteral("Gone");
    auto other = make();
    other->appear();
    EXPECT_FALSE(brains.selected);
}

TEST_F(MainWindowModelTest, ABrainCalledDefaultIsABrainAndTheGeneralChatIsTheOneWithoutAnId)
{
    const BrainItemNew named = brains.add(QStringLiteral("default"));
    defaults->setValue(keys::userRole, QStringLiteral("Writer"));
    // The chat talks to the brain called "default": opening restores that brain.
    chat.setSelectedBrain(QStringLiteral("default"), named.brainId);
    auto model = make();
    model->appear();
    EXPECT_EQ(brains.selectedBrainId(), named.brainId);

    // The general chat has the same name and no id: no brain is taken for it.
    brains.clearSelection();
    // A lookup by name would find the brain called "default" here, so the missing id has to settle
    // the matter first. "default" without an id is the general chat, while "Work" without one, in
    // the test above, is still looked up.
    chat.setSelectedBrain(QStringLiteral("default"), std::nullopt);
    auto general = make();
    general->appear();
    EXPECT_FALSE(brains.selected);

    // Showing the brain's sources points the chat at it by its id, not only its name.
    chat.setSelectedBrain(QStringLiteral("default"), std::nullopt);
    general->showSources(*named.brainId);
    EXPECT_EQ(chat.brainName, QStringLiteral("default"));
    EXPECT_EQ(chat.brainId, named.brainId);
}

TEST_F(MainWindowModelTest, DroppedFilesResetTheFilterAndGoToIndexing)
{
    auto model = make();
    // The filter starts on indexed, under which newly dropped files, not yet indexed, would stay
    // out of sight.
    model->currentFilter.set(FilterBrainFileStatus::indexed);
    model->filesDropped({ QStringLiteral("/tmp/a.pdf") });
    EXPECT_EQ(model->currentFilter.get(), FilterBrainFileStatus::allFiles);
    EXPECT_EQ(dropped, QStringList { QStringLiteral("/tmp/a.pdf") });
}

TEST_F(MainWindowModelTest, TheThemeDecidesTheBackdrop)
{
    // An unset theme counts as solid, and a stored one is compared with its case: "solid" is not
    // "Solid".
    EXPECT_TRUE(make()->solidBackdrop());
    defaults->setValue(keys::interfaceTheme, QStringLiteral("solid"));
    EXPECT_FALSE(make()->solidBackdrop());
    defaults->setValue(keys::interfaceTheme, QStringLiteral("Solid"));
    EXPECT_TRUE(make()->solidBackdrop());
}

} // namespace
} // namespace corvane::mainwindow
