/*
 * Folds batches of thinking updates into a ThinkingViewState and checks the resulting steps, read
 * files, action, progress and status. One test sends a mixed batch and then resets; the other
 * sends one batch twice and then a single update, so replaying a batch and adding to it are told
 * apart.
 */
#include "chat/ThinkingViewState.h"

#include <gtest/gtest.h>

namespace corvane::chat::test {

TEST(ThinkingViewState, FoldsStepsFilesAndActions)
{
    ThinkingViewState state;
    // An empty batch leaves the state inactive.
    state.processUpdates({});
    EXPECT_FALSE(state.isActive.get());

    state.processUpdates({
        ThinkingUpdate::stepStarted(QStringLiteral("A"), QStringLiteral("Search")),
        ThinkingUpdate::stepCompleted(QStringLiteral("A"), QStringLiteral("ignored"), QStringLiteral("3 hits")),
        ThinkingUpdate::stepCompleted(QStringLiteral("B"), QStringLiteral("Read"), std::nullopt),
        ThinkingUpdate::stepStarted(QStringLiteral("A"), QStringLiteral("again")),
        ThinkingUpdate::fileReadComplete(QStringLiteral("a.pdf")),
        ThinkingUpdate::fileReadComplete(QStringLiteral("a.pdf")),
        ThinkingUpdate::fileReadComplete(QStringLiteral("b.pdf"), false),
        ThinkingUpdate::currentAction(QStringLiteral("c.txt"), 2, 5, QStringLiteral("Reading")),
        ThinkingUpdate::status(QStringLiteral("whatever"), false),
    });

    // A is started, completed and started again, so it is open once more but keeps its first
    // message and its "3 hits". B completes without a start and still gets a step, which makes
    // two.
    ASSERT_EQ(state.steps.get().size(), 2);
    const ThinkingStep& a = state.steps.get()[0];
    EXPECT_EQ(a.message, QStringLiteral("Search"));
    EXPECT_FALSE(a.isCompleted);
    EXPECT_EQ(a.details, QStringLiteral("3 hits"));
    EXPECT_TRUE(state.steps.get()[1].isCompleted);
    // a.pdf is reported twice but listed once; b.pdf was reported with false and is left out.
    EXPECT_EQ(state.readFiles.get(), QStringList { QStringLiteral("a.pdf") });
    EXPECT_EQ(state.currentAction.get(), QStringLiteral("Reading"));
    EXPECT_EQ(state.currentProgress.get(), (ThinkingProgress { 2, 5 }));
    // The update said "whatever" with false, yet the status reads "Done".
    EXPECT_EQ(state.status.get(), QStringLiteral("Done"));
    EXPECT_TRUE(state.isActive.get());

    state.reset();
    EXPECT_TRUE(state.steps.get().isEmpty());
    EXPECT_EQ(state.status.get(), QStringLiteral("Working"));
    EXPECT_FALSE(state.isActive.get());
}

TEST(ThinkingViewState, ReplayingTheSameUpdatesChangesNothing)
{
    // One error and one started step make two; if each pass appended its error, the second would
    // give three.
    const QList<ThinkingUpdate> updates { ThinkingUpdate::header(
                                              QStringLiteral("Acme"), 4, std::nullopt, QStringLiteral("Searching")),
        ThinkingUpdate::error(QStringLiteral("Timed out")), ThinkingUpdate::stepStarted(QStringLiteral("A"), {}) };
    ThinkingViewState state;
    state.processUpdates(updates);
    state.processUpdates(updates);

    // The panel replays the whole list on every streamed piece: error steps must not pile up.
    EXPECT_EQ(state.steps.get().size(), 2);
    EXPECT_EQ(state.status.get(), QStringLiteral("Error"));
    EXPECT_EQ(state.brainName.get(), QStringLiteral("Acme"));
    EXPECT_EQ(state.documentCount.get(), 4);

    // A second error update is a new error.
    state.processUpdate(ThinkingUpdate::error(QStringLiteral("Again")));
    EXPECT_EQ(state.steps.get().size(), 3);
}

} // namespace corvane::chat::test
