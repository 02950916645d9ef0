/*
 * Checks where the writing host takes the user's selected text from and what it does with an
 * answer. A capture reads the clipboard's selection when there is one that belongs to the front
 * window and was not answered yet; otherwise it asks the reader set by setSelectionReader(), and
 * the ordinary clipboard text is not used in its place. Answers go to the clipboard, and the user
 * is told through banners. The host therefore carries state between calls: the front window, and
 * whether the selection has been answered.
 */
#include "app/ShellWritingHost.h"

#include "platform/AlertService.h"
#include "platform/InMemoryClipboard.h"
#include "support/AsyncTestSupport.h"

#include <gtest/gtest.h>

using namespace corvane;

TEST(ShellWritingHostTest, TheSelectionIsReadAndAnswersWaitOnTheClipboard)
{
    TestPlatformServices platform = makeTestPlatformServices();
    ShellWritingHost host(platform.services);
    // The two clipboard modes hold different words, so the captured text shows which of them was
    // read.
    ASSERT_TRUE(platform.clipboard->setText(QStringLiteral("selected words"), ClipboardMode::Selection));
    ASSERT_TRUE(platform.clipboard->setText(QStringLiteral("copied earlier")));
    EXPECT_EQ(async_test::awaitResult(host.captureSelection()), u"selected words");

    host.pasteIntoSource(QStringLiteral("The answer"));
    EXPECT_EQ(platform.clipboard->text(), u"The answer");
    host.openErrorWindow(QStringLiteral("Backend Error"), QStringLiteral("down"), QStringLiteral("OpenAIPayment"));
    // The error's banner is the second, at index 1; one was already raised by the calls before it.
    ASSERT_EQ(platform.alerts->banners().size(), 2);
    EXPECT_EQ(platform.alerts->banners()[1].kind, BannerKind::Error);
    EXPECT_EQ(platform.alerts->banners()[1].title, u"Backend Error");
}

// Stands in for a synthetic Copy. The answer is taken by value, so it lives in the coroutine's own
// frame after the lambda that called this has returned.
QCoro::Task<std::optional<QString>> copiedSelection(std::optional<QString> answer)
{
    co_return answer;
}

TEST(ShellWritingHostTest, TheEarlierClipboardIsNeverTakenForTheSelection)
{
    // A desktop that keeps a selection, with nothing selected.
    TestPlatformServices platform = makeTestPlatformServices();
    ShellWritingHost withSelection(platform.services);
    ASSERT_TRUE(platform.clipboard->setText(QStringLiteral("copied earlier")));
    EXPECT_TRUE(async_test::awaitResult(withSelection.captureSelection()).isEmpty());
    ASSERT_EQ(platform.alerts->banners().size(), 1);
    EXPECT_EQ(platform.alerts->banners()[0].title, u"No text selected");

    // A desktop that keeps none: the synthetic Copy is asked, never the clipboard.
    auto clipboard = std::make_shared<InMemoryClipboard>(false);
    // The clipboard is replaced before the second host is built, as that host is made from these
    // services.
    platform.services.clipboard = clipboard;
    ASSERT_TRUE(clipboard->setText(QStringLiteral("copied earlier")));
    ShellWritingHost withoutSelection(platform.services);
    EXPECT_TRUE(async_test::awaitResult(withoutSelection.captureSelection()).isEmpty());
    EXPECT_EQ(platform.alerts->banners().back().title, u"Can't read the selection");
    withoutSelection.setSelectionReader([] { return copiedSelection(QStringLiteral("picked words")); });
    EXPECT_EQ(async_test::awaitResult(withoutSelection.captureSelection()), u"picked words");
    // A Copy that brings nothing gives an empty capture, although "copied earlier" is still on the
    // clipboard.
    withoutSelection.setSelectionReader([] { return copiedSelection(std::nullopt); });
    EXPECT_TRUE(async_test::awaitResult(withoutSelection.captureSelection()).isEmpty());
}

TEST(ShellWritingHostTest, ASelectionMadeInAnotherWindowOrAlreadyAnsweredIsNotTaken)
{
    TestPlatformServices platform = makeTestPlatformServices();
    ShellWritingHost host(platform.services);
    // Counts how often the host falls back to a Copy: 0 while the selection counts, then one more
    // for each capture that passes it over.
    int copies = 0;
    host.setSelectionReader([&copies] {
        ++copies;
        return copiedSelection(std::nullopt);
    });
    // The front window is named before the selection is made, which ties the selection to that
    // window.
    host.setFrontApplication(QStringLiteral("org.gnome.TextEditor"), QStringLiteral("notes.txt"));
    ASSERT_TRUE(platform.clipboard->setText(QStringLiteral("words in the editor"), ClipboardMode::Selection));
    EXPECT_EQ(async_test::awaitResult(host.captureSelection()), u"words in the editor");
    EXPECT_EQ(copies, 0);

    // The same window again, under the same title, keeps its selection.
    host.setFrontApplication(QStringLiteral("org.gnome.TextEditor"), QStringLiteral("notes.txt"));
    EXPECT_EQ(async_test::awaitResult(host.captureSelection()), u"words in the editor");

    // The user moved to a chat window: the editor's selection is not theirs to send from here.
    host.setFrontApplication(QStringLiteral("org.example.Chat"), QStringLiteral("Team"));
    EXPECT_TRUE(async_test::awaitResult(host.captureSelection()).isEmpty());
    EXPECT_EQ(copies, 1) << "the front window is asked by a Copy instead";

    // A selection made there counts until the answer replaces it.
    ASSERT_TRUE(platform.clipboard->setText(QStringLiteral("a message"), ClipboardMode::Selection));
    EXPECT_EQ(async_test::awaitResult(host.captureSelection()), u"a message");
    // "A message" is still in the selection here, but the paste marks it as answered, so the next
    // capture goes to the reader and the count moves from 1 to 2.
    host.pasteIntoSource(QStringLiteral("A better message"));
    EXPECT_TRUE(async_test::awaitResult(host.captureSelection()).isEmpty());
    EXPECT_EQ(copies, 2);
}
