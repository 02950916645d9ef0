/*
 * Runs the share and pick-file actions against a fake sharing layer, a scripted file chooser and a
 * brain store made for the test. The fixture fills two sets of services, and each test builds its
 * action from them and executes it with slots as a routed message would supply them. Tests then
 * look at three places: the outcome shown to the user, the calls recorded by the fakes and the
 * brain as stored. The timeouts are cut to milliseconds so that the stalled cases end quickly.
 */
#include "BrainStoreTestSupport.h"

#include "assistant/actions/ShareAndPickActions.h"
#include "foundation/UserDefaults.h"
#include "platform/FileChooser.h"
#include "testing/AsyncTestSupport.h"

#include <QCoro/QCoroTimer>

#include <gtest/gtest.h>

namespace corvane::assistant_test {

using namespace corvane::assistant;

namespace shareandpick_test_detail {

/// A sharing layer whose link comes at once, never (until cancelled), or not at all.
class FakeSharing : public BrainSharing
{
public:
    enum class Link
    {
        immediate,
        stalls,
    };
    Link link = Link::immediate;
    bool service = true;
    bool account = true;
    // Whether a link is up from the layer's side. The action's own record is the brain's
    // iSharedWithOthers flag, and tests compare the two.
    bool live = false;
    // Gets one token for each link request, so an empty list means that no link was asked for.
    QList<CancelToken> tokens;
    int stopCalls = 0;
    // While this is set, stopSharing reports it and leaves live unchanged, as when a link can't be
    // withdrawn.
    std::optional<AppError> stopFailure;

    bool availableOnThisComputer() const override { return service; }
    bool accountAvailable() const override { return account; }
    QCoro::Task<std::optional<QUrl>> createShareLink(BrainItemNew, CancelToken token) override
    {
        tokens.append(token);
        if (link == Link::immediate) {
            live = true;
            co_return QUrl(QStringLiteral("https://share.example/b/1"));
        }
        // Nothing but the token ends this loop, so an action that gave up without cancelling would
        // leave the request running.
        while (!token.isCancelled()) {
            auto tick = QCoro::sleepFor(std::chrono::milliseconds(5));
            co_await std::move(tick);
        }
        // A layer that finished its work anyway: the action must take it down again.
        live = true;
        co_return std::nullopt;
    }
    QCoro::Task<Result<void>> stopSharing(BrainItemNew) override
    {
        ++stopCalls;
        if (stopFailure) {
            co_return *stopFailure;
        }
        live = false;
        co_return Result<void>();
    }
};

// Builds slots from key and value pairs; if a key is repeated, the last value wins.
ActionSlots slotsWith(std::initializer_list<std::pair<const char*, QString>> values)
{
    QMap<QString, QString> map;
    for (const auto& [key, value] : values) {
        map.insert(QString::fromUtf8(key), value);
    }
    return ActionSlots(map);
}

// Executes the action and waits for its outcome, with a presenter that does nothing.
ActionOutcome runAction(const AssistantAction& action, const ActionSlots& slots)
{
    return async_test::awaitResult(action.execute(slots, std::make_shared<NoopActionPresenter>(), nullptr));
}

} // namespace shareandpick_test_detail
using namespace shareandpick_test_detail;

class ShareAndPickActionsTest : public BrainStoreFixture
{
protected:
    void SetUp() override
    {
        auto values = std::make_shared<AssistantActionServices>();
        values->brains = std::make_shared<BrainLookup>(lookup());
        // A store of its own for each test, so the "brainStorage" switch starts out unset and a
        // test that needs it has to turn it on.
        values->userDefaults = std::shared_ptr<KeyValueStore>(UserDefaults::createTemporary());
        // How long an action waits for indexing to report a start; it limits the stalled case of
        // the pick test.
        values->indexingStartWait = std::chrono::milliseconds(50);
        services = values;
        platform.sharing = sharing;
        // The chooser and the store are passed as plain pointers to objects of the fixture, so an
        // action made from platform must not outlive the test.
        platform.chooser = &chooser;
        platform.store = &main;
        // Longer than the fake's 5 ms polling step, so a stalled request is really waiting when
        // the time runs out.
        platform.linkTimeout = std::chrono::milliseconds(60);
    }

    // Stores a brain with a single file. Sharing refuses a brain without files, so tests of the
    // later steps need one like this.
    BrainItemNew brainWithFile(const QString& name)
    {
        const BrainItemNew record = brain(name);
        BrainFileGraph graph;
        const QUuid file = leaf(graph, QStringLiteral("/s/a.txt"));
        storeFiles(record, graph, { file });
        return record;
    }

    AssistantActionServicesPtr services;
    std::shared_ptr<FakeSharing> sharing = std::make_shared<FakeSharing>();
    ScriptedFileChooser chooser;
    ShareAndPickServices platform;
};

// Giving up on a slow link isn't enough, because the layer may still finish its work. The action
// must cancel the request, withdraw whatever came of it and leave the brain private.
TEST_F(ShareAndPickActionsTest, ATimedOutShareIsCancelledAndTakenDown)
{
    brainWithFile(QStringLiteral("Recipes"));
    // Without this switch the action stops at the "stored locally" answer and never asks for a
    // link.
    services->userDefaults->setValue(QStringLiteral("brainStorage"), true);
    sharing->link = FakeSharing::Link::stalls;
    const ShareBrainAction action(services, platform);

    const ActionOutcome failed = runAction(
        action, slotsWith({ { "brain", QStringLiteral("Recipes") }, { "confirmation", QStringLiteral("yes") } }));
    EXPECT_EQ(failed.card->title, QStringLiteral("Sharing failed"));
    EXPECT_TRUE(failed.summary.contains(QStringLiteral("**Recipes** stays private")));
    ASSERT_EQ(sharing->tokens.size(), 1);
    EXPECT_TRUE(sharing->tokens.first().isCancelled());
    // The fake turns live on when its cancelled request ends, and only a successful stopSharing
    // turns it off again.
    EXPECT_FALSE(sharing->live);
    EXPECT_FALSE(lookup().findBrain(QStringLiteral("Recipes"))->iSharedWithOthers);
}

// Without a sharing service there is nothing to sign in to; with one, a missing account is what to mend.
TEST_F(ShareAndPickActionsTest, ShareSaysWhetherSharingIsMissingHereOrOnlySignedOut)
{
    brainWithFile(QStringLiteral("Recipes"));
    services->userDefaults->setValue(QStringLiteral("brainStorage"), true);
    const ShareBrainAction action(services, platform);
    const ActionSlots yes
        = slotsWith({ { "brain", QStringLiteral("Recipes") }, { "confirmation", QStringLiteral("yes") } });
    struct Case
    {
        bool service;
        bool account;
        QString says;
    };
    // The first two rows expect the same text: when the service is missing, the state of the
    // account must not matter, and the user isn't told to sign in to something that isn't there.
    const Case cases[] = {
        { false, false,
            QStringLiteral("Sharing brains is not available on this computer, so **Recipes** stays private.") },
        { false, true,
            QStringLiteral("Sharing brains is not available on this computer, so **Recipes** stays private.") },
        { true, false,
            QStringLiteral("Sharing isn't signed in on this computer - sign in to sharing, then ask me again.") },
    };
    for (const Case& c : cases) {
        // The action shares this object with the fixture, so one action sees the new values on
        // each run.
        sharing->service = c.service;
        sharing->account = c.account;
        const ActionOutcome outcome = runAction(action, yes);
        EXPECT_EQ(outcome.summary, c.says) << c.service << c.account;
        // Both refusals must come before any link request, even though the slots already carry a
        // confirmation.
        EXPECT_TRUE(sharing->tokens.isEmpty());
        EXPECT_FALSE(lookup().findBrain(QStringLiteral("Recipes"))->iSharedWithOthers);
    }
}

TEST_F(ShareAndPickActionsTest, ShareChecksComeFirstAndALinkIsShownAsCode)
{
    brainWithFile(QStringLiteral("Recipes"));
    const ShareBrainAction action(services, platform);
    const ActionSlots yes
        = slotsWith({ { "brain", QStringLiteral("Recipes") }, { "confirmation", QStringLiteral("yes") } });

    // "brainStorage" is still unset, so a confirmed request is refused before the sharing layer is
    // asked.
    const ActionOutcome local = runAction(action, yes);
    EXPECT_EQ(local.card->title, QStringLiteral("Brains are stored locally"));
    // The switch as the Privacy pane names it on this computer.
    EXPECT_TRUE(local.summary.contains(QStringLiteral("\"Store Brain in the cloud folder\" turned on")))
        << local.summary.toStdString();
    EXPECT_TRUE(sharing->tokens.isEmpty());

    services->userDefaults->setValue(QStringLiteral("brainStorage"), true);
    const ActionOutcome shared = runAction(action, yes);
    // The backticks make the link code, so it is shown exactly as it is.
    EXPECT_TRUE(shared.summary.contains(QStringLiteral("`https://share.example/b/1`")));
    EXPECT_EQ(shared.card->title, QStringLiteral("Share link \u00b7 Recipes"));
    EXPECT_TRUE(lookup().findBrain(QStringLiteral("Recipes"))->iSharedWithOthers);

    // A stop that fails never claims the link is dead.
    sharing->stopFailure = AppError(QStringLiteral("Sharing"), 1, QStringLiteral("offline"));
    // Stopping carries no confirmation slot and still runs at once.
    const ActionSlots stop = slotsWith({ { "brain", QStringLiteral("Recipes") }, { "stop", QStringLiteral("true") } });
    const ActionOutcome notStopped = runAction(action, stop);
    EXPECT_FALSE(notStopped.summary.contains(QStringLiteral("no longer works")));
    // The flag must stay set after a failed stop, since the link may still work and the user has
    // to be able to try again.
    EXPECT_TRUE(lookup().findBrain(QStringLiteral("Recipes"))->iSharedWithOthers);
    // With the failure removed, the same request succeeds and clears the flag.
    sharing->stopFailure.reset();
    EXPECT_EQ(
        runAction(action, stop).summary, QStringLiteral("Stopped sharing **Recipes** - the link no longer works."));
    EXPECT_FALSE(lookup().findBrain(QStringLiteral("Recipes"))->iSharedWithOthers);

    brain(QStringLiteral("Empty"));
    // No confirmation is given here, yet the answer is a refusal: the check for files comes before
    // any question to the user.
    EXPECT_EQ(runAction(action, slotsWith({ { "brain", QStringLiteral("Empty") } })).summary,
        QStringLiteral("**Empty** has no indexed files to share - instruction-only and empty brains can't be shared."));
}

TEST_F(ShareAndPickActionsTest, PickingNothingCreatesNothingAndAChoiceIsIndexed)
{
    const PickFileAction action(services, platform);
    // The brain slot holds a phrase, not a stored name: "new brain called Project X" asks for a
    // brain to be created with the name "Project X".
    const ActionSlots slots = slotsWith(
        { { "brain", QStringLiteral("new brain called Project X") }, { "dir", QStringLiteral("~/Downloads") } });
    // No choice has been scripted yet, so the chooser returns nothing, as when the user closes the
    // dialog.
    EXPECT_EQ(runAction(action, slots).summary,
        QStringLiteral("No file selected - you can also drag & drop files into this chat whenever you're ready."));
    // The brain may be created only after files are chosen; otherwise a closed dialog would leave
    // an empty "Project X" behind.
    EXPECT_FALSE(lookup().findBrain(QStringLiteral("Project X")));
    ASSERT_EQ(chooser.requests().size(), 1);
    // The chooser gets a full path: the "~" is replaced by the home directory before the request
    // is made.
    EXPECT_TRUE(chooser.requests().first().directory.endsWith(QStringLiteral("/Downloads")));
    EXPECT_FALSE(chooser.requests().first().directory.startsWith(QLatin1Char('~')));

    // From here on files are chosen, and the same slots now do create the brain.
    chooser.setNextChoice({ QStringLiteral("/tmp/a.pdf"), QStringLiteral("/tmp/b.pdf") });
    const ActionOutcome got = runAction(action, slots);
    EXPECT_EQ(got.summary,
        QStringLiteral("Created **Project X** and got 2 items - indexing now. Check progress anytime with \"status of "
                       "Project X\"."));
    EXPECT_EQ(got.indexingStartedBrain, QStringLiteral("Project X"));
    // Both paths reach indexing in one start, in the order in which they were chosen.
    EXPECT_EQ(
        operations->startedPaths.last(), QStringList({ QStringLiteral("/tmp/a.pdf"), QStringLiteral("/tmp/b.pdf") }));

    // The reason given here must appear word for word in the answer. The outcome also names no
    // started brain, because nothing is being indexed.
    operations->startReport = IndexingStartOutcome::nothingIndexable(QStringLiteral("Nothing there can be read."));
    chooser.setNextChoice({ QStringLiteral("/tmp/c.bin") });
    const ActionOutcome refused = runAction(action, slots);
    EXPECT_EQ(refused.summary, QStringLiteral("I couldn't add that to **Project X**: Nothing there can be read."));
    EXPECT_FALSE(refused.indexingStartedBrain);

    // Now no report arrives at all. After the 50 ms set in SetUp the action stops waiting and says
    // that indexing hasn't started yet, not that the file can't be read.
    operations->stalls = true;
    chooser.setNextChoice({ QStringLiteral("/tmp/d.pdf") });
    const ActionOutcome silent = runAction(action, slots);
    EXPECT_EQ(silent.summary,
        QStringLiteral("I couldn't add that to **Project X**: indexing didn't start yet - check again in a moment."));
    // A start that wasn't reported must not be announced as one.
    EXPECT_FALSE(silent.indexingStartedBrain);
}

} // namespace corvane::assistant_test
