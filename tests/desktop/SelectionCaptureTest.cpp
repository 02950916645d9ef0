#include "desktop/SelectionCapture.h"

#include "foundation/Tasks.h"
#include "platform/AccessibilityDouble.h"
#include "platform/AlertService.h"
#include "platform/InMemoryClipboard.h"
#include "platform/SyntheticKeys.h"
#include "testing/AsyncTestSupport.h"
#include "testing/HeldAccessibilityRead.h"

#include <gtest/gtest.h>

#include <QTimer>

#include <functional>

using namespace corvane;
using async_test::awaitResult;
using namespace std::chrono_literals;

namespace {

class SelectionCaptureTest : public ::testing::Test
{
protected:
    SelectionCaptureTest()
    {
        accessibility->focused = std::make_shared<ScriptedElement>();
        (void)clipboard->write({ QStringLiteral("the user's own secret note"), {}, {} });
    }
    SelectionCapture make() { return SelectionCapture({ clipboard, front, accessibility, alerts, 1ms, 1ms }); }

    std::shared_ptr<InMemoryClipboard> clipboard = std::make_shared<InMemoryClipboard>();
    std::shared_ptr<ScriptedFrontApplication> front = std::make_shared<ScriptedFrontApplication>(clipboard);
    std::shared_ptr<ScriptedAccessibility> accessibility = std::make_shared<ScriptedAccessibility>();
    std::shared_ptr<ScriptedAlertService> alerts = std::make_shared<ScriptedAlertService>();
};

} // namespace

TEST_F(SelectionCaptureTest, NothingSelectedTellsTheUserAndNeverPassesTheOldClipboardOn)
{
    SelectionCapture capture = make();
    const std::optional<QString> text = awaitResult(capture.getData(QStringLiteral("org.gnome.TextEditor"), {}));
    EXPECT_FALSE(text.has_value());
    ASSERT_EQ(alerts->banners().size(), 1);
    EXPECT_EQ(alerts->banners()[0].title, SelectionCapture::nothingSelectedTitle);
    EXPECT_EQ(clipboard->text(), QStringLiteral("the user's own secret note"));
}

TEST_F(SelectionCaptureTest, ASelectionEqualToTheOldClipboardStillCountsWhenTheCopyHappened)
{
    front->selection = ClipboardContent { QStringLiteral("the user's own secret note"), {}, {} };
    accessibility->focused->range = TextRange { 0, 26 };
    SelectionCapture capture = make();
    EXPECT_EQ(
        awaitResult(capture.getData({}, {})), std::optional<QString>(QStringLiteral("the user's own secret note")));
    EXPECT_TRUE(alerts->banners().isEmpty());
}

TEST_F(SelectionCaptureTest, RichSelectionsBecomeMarkdownAndTheClipboardIsGivenBack)
{
    front->selection
        = ClipboardContent { QStringLiteral("Plan for Q3"), QStringLiteral("<p><b>Plan</b> for Q3</p>"), {} };
    SelectionCapture capture = make();
    const std::optional<QString> text = awaitResult(capture.getData(QStringLiteral("org.mozilla.firefox"), {}));
    ASSERT_TRUE(text.has_value());
    EXPECT_TRUE(text->contains(QStringLiteral("**Plan**"))) << text->toStdString();
    EXPECT_EQ(capture.textType(), PasteType::Html);
    EXPECT_EQ(clipboard->text(), QStringLiteral("the user's own secret note"));

    ASSERT_TRUE(capture.pasteBack(QStringLiteral("**Done** for Q3")));
    ASSERT_EQ(front->pasted.size(), 1);
    EXPECT_TRUE(front->pasted[0].html.contains(QStringLiteral("Done")));
    // Once the paste is taken, the user's own clipboard comes back.
    EXPECT_TRUE(async_test::processEventsUntil(
        [&] { return clipboard->text() == QStringLiteral("the user's own secret note"); }));

    // What the user copies before that moment is theirs and stays.
    ASSERT_TRUE(capture.pasteBack(QStringLiteral("**Again**")));
    ASSERT_TRUE(clipboard->setText(QStringLiteral("copied just now")));
    // A timer started after the restore's fires after it.
    bool restoreDue = false;
    QTimer::singleShot(20ms, [&restoreDue] { restoreDue = true; });
    ASSERT_TRUE(async_test::processEventsUntil([&] { return restoreDue; }));
    EXPECT_EQ(clipboard->text(), QStringLiteral("copied just now"));
}

TEST_F(SelectionCaptureTest, PlainTextApplicationsAndPagesGetPlainText)
{
    struct Case
    {
        QString app;
        QString url;
    };
    const Case cases[] = {
        { QStringLiteral("com.microsoft.VSCode"), {} },
        { QStringLiteral("org.libreoffice.calc"), {} },
        { QStringLiteral("org.mozilla.firefox"), QStringLiteral("https://docs.google.com/spreadsheets/d/1") },
    };
    for (const Case& c : cases) {
        front->selection
            = ClipboardContent { QStringLiteral("a\tb"), QStringLiteral("<table><tr><td>a</td></tr></table>"), {} };
        SelectionCapture capture = make();
        EXPECT_EQ(awaitResult(capture.getData(c.app, c.url)), std::optional<QString>(QStringLiteral("a\tb")));
        EXPECT_EQ(capture.textType(), PasteType::Plain) << c.app.toStdString();
        ASSERT_TRUE(capture.pasteBack(QStringLiteral("**x**")));
        EXPECT_EQ(front->pasted.last(), (ClipboardContent { QStringLiteral("**x**"), {}, {} }));
    }
}

TEST_F(SelectionCaptureTest, WithoutSyntheticKeysTheUserIsToldAndNothingIsRead)
{
    SelectionCapture capture({ clipboard, std::make_shared<UnavailableSyntheticKeys>(), accessibility, alerts, 1ms });
    EXPECT_FALSE(awaitResult(capture.getData({}, {})).has_value());
    ASSERT_EQ(alerts->banners().size(), 1);
    EXPECT_EQ(alerts->banners()[0].kind, BannerKind::Error);
}

namespace {

// The desktop's service reads on a thread of its own; the double given one stands in for it.
class SelectionCaptureThreadTest : public SelectionCaptureTest
{
protected:
    SelectionCaptureThreadTest()
    {
        accessibility->focused->range = TextRange { 0, 11 };
        front->selection = ClipboardContent { QStringLiteral("Plan for Q3"), {}, {} };
        reads.hold(*accessibility->focused);
    }

    static QCoro::Task<void> captureInto(SelectionCapture* capture, std::optional<QString>* out, bool* ended)
    {
        auto task = capture->getData(QStringLiteral("org.gnome.TextEditor"), QString());
        *out = co_await std::move(task);
        *ended = true;
    }

    /// A first capture of `capture`, then a second once `overtakeWhen` holds; both ended.
    void captureTwice(SelectionCapture& capture, const std::function<bool()>& overtakeWhen)
    {
        detach(captureInto(&capture, &first, &firstEnded), QStringLiteral("test capture"));
        ASSERT_TRUE(reads.waitUntilHeld());
        ASSERT_TRUE(async_test::processEventsUntil(overtakeWhen));
        detach(captureInto(&capture, &second, &secondEnded), QStringLiteral("test capture"));
        reads.release();
        ASSERT_TRUE(async_test::processEventsUntil([&] { return firstEnded && secondEnded; }));
    }

    std::optional<QString> first;
    std::optional<QString> second;
    bool firstEnded = false;
    bool secondEnded = false;

    test::HeldAccessibilityRead reads { *accessibility };
};

} // namespace

TEST_F(SelectionCaptureThreadTest, TheSelectionCheckRunsOnTheAccessibilityThreadWhileThisOneRunsItsEvents)
{
    SelectionCapture capture = make();
    std::optional<QString> text;
    bool ended = false;
    detach(captureInto(&capture, &text, &ended), QStringLiteral("test capture"));
    ASSERT_TRUE(reads.waitUntilHeld());
    EXPECT_TRUE(async_test::twoTimersFire());
    EXPECT_EQ(reads.readerName(), QStringLiteral("accessibility"));
    EXPECT_EQ(front->copies, 0) << "no Copy before the read is back";

    reads.release();
    ASSERT_TRUE(async_test::processEventsUntil([&] { return ended; }));
    EXPECT_EQ(text, std::optional<QString>(QStringLiteral("Plan for Q3")));
    EXPECT_EQ(front->copies, 1);
    EXPECT_TRUE(alerts->banners().isEmpty());
    EXPECT_EQ(clipboard->text(), QStringLiteral("the user's own secret note"));
}

// A second capture begun while the first one's read is out takes over: the first sends no Copy
// and tells the user nothing, and the clipboard is the user's again after the second.
TEST_F(SelectionCaptureThreadTest, ACaptureOvertakenDuringItsReadEndsWithNothing)
{
    SelectionCapture capture = make();
    // The first read is still held.
    ASSERT_NO_FATAL_FAILURE(captureTwice(capture, [] { return true; }));
    EXPECT_FALSE(first.has_value());
    EXPECT_EQ(second, std::optional<QString>(QStringLiteral("Plan for Q3")));
    EXPECT_EQ(front->copies, 1) << "only the capture that took over copies";
    EXPECT_TRUE(alerts->banners().isEmpty());
    EXPECT_EQ(clipboard->text(), QStringLiteral("the user's own secret note"));
}

// A second capture begun while the first one waits for its Copy takes over: the first ends with
// nothing, the second reads the selection, and the clipboard is the user's own again after it,
// never the selection the first Copy put there, nor taken for the selection itself.
TEST_F(SelectionCaptureThreadTest, ACaptureOvertakenDuringItsCopyWaitEndsWithNothing)
{
    SelectionCapture capture({ clipboard, front, accessibility, alerts, 200ms, 1ms });
    // The first read is let go; the second capture begins once the first sent its Copy.
    ASSERT_NO_FATAL_FAILURE(captureTwice(capture, [this] {
        reads.release();
        return front->copies == 1;
    }));
    EXPECT_FALSE(first.has_value());
    EXPECT_EQ(second, std::optional<QString>(QStringLiteral("Plan for Q3")));
    EXPECT_EQ(front->copies, 2);
    EXPECT_TRUE(alerts->banners().isEmpty());
    EXPECT_EQ(clipboard->text(), QStringLiteral("the user's own secret note"));
}

// A capture in its Copy wait holds whatever its host holds: when the program quits, closing ends
// it on the next turn with the user's clipboard given back, and a capture begun later sends no Copy.
TEST_F(SelectionCaptureTest, ClosingEndsACaptureInItsCopyWaitAndEveryLaterOne)
{
    front->selection = ClipboardContent { QStringLiteral("Plan for Q3"), {}, {} };
    accessibility->focused->range = TextRange { 0, 11 };
    SelectionCapture capture({ clipboard, front, accessibility, alerts, std::chrono::hours(1), 1ms });
    auto waiting = capture.getData(QStringLiteral("org.gnome.TextEditor"), {});
    ASSERT_TRUE(async_test::processEventsUntil([&] { return front->copies == 1; }));
    capture.close();
    EXPECT_FALSE(waiting.isReady()) << "the callers resume on the next turn, not inside close";
    EXPECT_FALSE(awaitResult(std::move(waiting)).has_value());
    EXPECT_EQ(clipboard->text(), QStringLiteral("the user's own secret note"));

    EXPECT_FALSE(awaitResult(capture.getData({}, {})).has_value());
    EXPECT_EQ(front->copies, 1);
    EXPECT_TRUE(alerts->banners().isEmpty());
}
