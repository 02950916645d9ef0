/*
 * Exercises a board that holds the banners of chat runs and model preparations and announces
 * changes through its owner. Banners for a run are found by its id and those for a preparation by
 * its model, so a later report replaces the earlier one instead of stacking. Unrelated banners
 * must survive each replacement.
 */
#include "chat/ChatBannerBoard.h"
#include "foundation/Observable.h"

#include <gtest/gtest.h>

using namespace corvane;
using namespace corvane::chat;

namespace {

// Keeps the board's order, so one comparison checks the texts, their order and that no extra
// banner is left.
QStringList messagesOf(const ChatBannerBoard& board)
{
    QStringList texts;
    for (const ChatBanner& banner : board.banners()) {
        texts << banner.message;
    }
    return texts;
}

class ChatBannerBoardTest : public ::testing::Test
{
protected:
    ChatBannerBoardTest()
    {
        QObject::connect(&owner, &ObservableObject::objectWillChange, &owner, [this] { ++announced; });
    }

    // Declared before the board, which is constructed with it, and therefore destroyed after it.
    ObservableObject owner;
    ChatBannerBoard board { owner };
    int announced = 0;
};

TEST_F(ChatBannerBoardTest, TheServiceSpeakingTakesDownOnlyTheRunsOwnWaitingBanner)
{
    const QUuid quiet = QUuid::createUuid();
    const QUuid throttled = QUuid::createUuid();
    board.showWaiting(quiet, QStringLiteral("Waiting for the AI service to answer…"));
    board.showServiceWait(throttled, RateLimitWait { 1, 3, std::chrono::seconds(20) });
    ASSERT_TRUE(board.isWaitShown(quiet));
    ASSERT_TRUE(board.isWaitShown(throttled));

    // A wait the service asked for outlives the service speaking; it goes when the wait is over.
    board.clearWaiting(throttled);
    board.clearWaiting(quiet);
    EXPECT_FALSE(board.isWaitShown(quiet));
    EXPECT_TRUE(board.isWaitShown(throttled));
    ASSERT_EQ(board.banners().size(), 1);
    EXPECT_TRUE(board.banners().first().message.startsWith(QStringLiteral("The AI service asked to wait.")));
    EXPECT_GT(board.banners().first().autoDismissAfter, std::chrono::milliseconds(0));

    // clearWait also removes a wait the service asked for, which clearWaiting left standing above.
    board.clearWait(throttled);
    EXPECT_TRUE(board.banners().isEmpty());
    // Checks only that changes were announced, leaving the number of signals per change open.
    EXPECT_GT(announced, 0);
}

TEST_F(ChatBannerBoardTest, ASecondServiceWaitReplacesTheRunsFirst)
{
    const QUuid run = QUuid::createUuid();
    board.showWaiting(run, QStringLiteral("Waiting…"));
    board.showServiceWait(run, RateLimitWait { 1, 3, std::chrono::seconds(5) });
    board.showServiceWait(run, RateLimitWait { 2, 3, std::chrono::seconds(5) });
    // Three calls for one run leave one banner: the first service wait replaced the waiting text,
    // and the second, { 2, 3, 5 s }, replaced that and reads "2 of 3".
    ASSERT_EQ(board.banners().size(), 1);
    EXPECT_TRUE(board.banners().first().message.contains(QStringLiteral("2 of 3")));
}

TEST_F(ChatBannerBoardTest, AModelsPreparationKeepsOneBannerUntilItEnds)
{
    const QString model = QStringLiteral("Llama 3.2 3B");
    // Stays first in every expected list, which shows that a preparation replaces only its own
    // banner.
    board.post(ChatBanner { QUuid::createUuid(), QStringLiteral("unrelated"), true, std::chrono::seconds(5) });
    board.showPreparation(ModelPreparation { model, ModelPreparation::Step::downloading, 10, {} });
    board.showPreparation(ModelPreparation { model, ModelPreparation::Step::downloading, 60, {} });
    board.showPreparation(ModelPreparation { model, ModelPreparation::Step::starting, 0, {} });
    EXPECT_EQ(
        messagesOf(board), (QStringList { QStringLiteral("unrelated"), QStringLiteral("Starting Llama 3.2 3B...") }));

    // The ready text takes the place of the progress, and it is final: a later download of the
    // same model gets a new banner and does not reuse this one.
    board.showPreparation(ModelPreparation { model, ModelPreparation::Step::ready, 0, {} });
    EXPECT_EQ(
        messagesOf(board), (QStringList { QStringLiteral("unrelated"), QStringLiteral("Llama 3.2 3B is ready.") }));

    // A failure is told by its alert: the progress goes and nothing replaces it.
    board.showPreparation(ModelPreparation { model, ModelPreparation::Step::downloading, 5, {} });
    // Only the second download's progress disappears. The earlier ready banner stays, and "disk
    // full" does not reach the board.
    board.showPreparation(ModelPreparation { model, ModelPreparation::Step::failed, 0, QStringLiteral("disk full") });
    EXPECT_EQ(
        messagesOf(board), (QStringList { QStringLiteral("unrelated"), QStringLiteral("Llama 3.2 3B is ready.") }));
}

} // namespace
