#include "desktop/ShellWritingHost.h"

#include "foundation/Tasks.h"
#include "foundation/UserDefaults.h"
#include "platform/AccessibilityDouble.h"
#include "platform/AlertService.h"
#include "platform/InMemoryClipboard.h"
#include "platform/SyntheticKeys.h"
#include "testing/AsyncTestSupport.h"
#include "testing/HeldAccessibilityRead.h"

#include <gtest/gtest.h>

using namespace corvane;
using namespace std::chrono_literals;

namespace {

class ShellWritingHostTest : public ::testing::Test
{
protected:
    ShellWritingHostTest() { settings->setValue(QStringLiteral("browserURLReadingEnabled"), true); }

    std::unique_ptr<ShellWritingHost> make(std::shared_ptr<SyntheticKeys> keys)
    {
        return std::make_unique<ShellWritingHost>(platform.services,
            SelectionCapture::Services { platform.clipboard, std::move(keys), nullptr, platform.alerts, 1ms, 1ms },
            settings);
    }
    QString capture(ShellWritingHost& host) { return async_test::awaitResult(host.captureSelection()); }
    QString url(ShellWritingHost& host) { return async_test::awaitResult(host.readActiveUrl()); }

    TestPlatformServices platform = makeTestPlatformServices();
    std::shared_ptr<UserDefaults> settings = UserDefaults::createTemporary();
    std::shared_ptr<ScriptedFrontApplication> front = std::make_shared<ScriptedFrontApplication>(platform.clipboard);
};

TEST_F(ShellWritingHostTest, TheAnswerIsPastedIntoTheSourceAndTheUsersClipboardComesBack)
{
    std::unique_ptr<ShellWritingHost> host = make(front);
    ASSERT_TRUE(platform.clipboard->setText(QStringLiteral("selected words"), ClipboardMode::Selection));
    ASSERT_TRUE(platform.clipboard->setText(QStringLiteral("copied earlier")));
    EXPECT_EQ(capture(*host), u"selected words");
    EXPECT_EQ(host->capturedTextType(), PasteType::Plain);

    host->pasteIntoSource(QStringLiteral("The answer"));
    ASSERT_EQ(front->pasted.size(), 1);
    EXPECT_EQ(front->pasted[0].plainText, u"The answer");
    EXPECT_TRUE(async_test::processEventsUntil([&] { return platform.clipboard->text() == u"copied earlier"; }))
        << platform.clipboard->text().toStdString();
    EXPECT_TRUE(platform.alerts->banners().empty()) << "a pasted answer needs no word";

    // Another window: its selection is taken by a Copy, and a rich one goes back in its form.
    host->setFrontApplication(QStringLiteral("org.example.Writer"), QStringLiteral("Letter"));
    front->selection
        = ClipboardContent { QStringLiteral("Plan for Q3"), QStringLiteral("<p><b>Plan</b> for Q3</p>"), {} };
    EXPECT_TRUE(capture(*host).contains(u"**Plan**"));
    EXPECT_EQ(host->capturedTextType(), PasteType::Html);
    host->pasteIntoSource(QStringLiteral("**Done** for Q3"));
    ASSERT_EQ(front->pasted.size(), 2);
    EXPECT_TRUE(front->pasted[1].html.contains(u"Done"));
    EXPECT_TRUE(async_test::processEventsUntil([&] { return platform.clipboard->text() == u"copied earlier"; }));
}

TEST_F(ShellWritingHostTest, WithoutSyntheticKeysTheAnswerStaysOnTheClipboardAndTheUserIsTold)
{
    std::unique_ptr<ShellWritingHost> host = make(std::make_shared<UnavailableSyntheticKeys>());
    ASSERT_TRUE(platform.clipboard->setText(QStringLiteral("copied earlier")));
    EXPECT_TRUE(capture(*host).isEmpty()) << "the earlier clipboard is never taken for the selection";
    ASSERT_EQ(platform.alerts->banners().size(), 1);
    EXPECT_EQ(platform.alerts->banners()[0].title, u"Can't read the selection");

    host->pasteIntoSource(QStringLiteral("The answer"));
    EXPECT_EQ(platform.clipboard->text(), u"The answer");
    ASSERT_EQ(platform.alerts->banners().size(), 2);
    EXPECT_EQ(platform.alerts->banners()[1].title, u"The answer is on the clipboard");
    EXPECT_TRUE(platform.alerts->banners()[1].message.contains(u"does not let Corvane paste"));

    host->openErrorWindow(QStringLiteral("Backend Error"), QStringLiteral("down"), QStringLiteral("OpenAIPayment"));
    ASSERT_EQ(platform.alerts->banners().size(), 3);
    EXPECT_EQ(platform.alerts->banners()[2].kind, BannerKind::Error);
    EXPECT_EQ(platform.alerts->banners()[2].title, u"Backend Error");
}

TEST_F(ShellWritingHostTest, ASelectionMadeInAnotherWindowOrAlreadyAnsweredIsTakenByACopyInstead)
{
    std::unique_ptr<ShellWritingHost> host = make(front);
    host->setFrontApplication(QStringLiteral("org.gnome.TextEditor"), QStringLiteral("notes.txt"));
    ASSERT_TRUE(platform.clipboard->setText(QStringLiteral("words in the editor"), ClipboardMode::Selection));
    EXPECT_EQ(capture(*host), u"words in the editor");
    EXPECT_EQ(front->copies, 0);

    // The same window again, under the same title, keeps its selection.
    host->setFrontApplication(QStringLiteral("org.gnome.TextEditor"), QStringLiteral("notes.txt"));
    EXPECT_EQ(capture(*host), u"words in the editor");

    // The user moved to a chat window: the editor's selection is not theirs to send from here.
    host->setFrontApplication(QStringLiteral("org.example.Chat"), QStringLiteral("Team"));
    EXPECT_TRUE(capture(*host).isEmpty());
    EXPECT_EQ(front->copies, 1) << "the front window is asked by a Copy instead";
    EXPECT_EQ(platform.alerts->banners().back().title, u"No text selected");
    front->selection = ClipboardContent { QStringLiteral("a message copied"), {}, {} };
    EXPECT_EQ(capture(*host), u"a message copied");

    // A selection made there counts until the answer replaces it.
    front->selection.reset();
    ASSERT_TRUE(platform.clipboard->setText(QStringLiteral("a message"), ClipboardMode::Selection));
    EXPECT_EQ(capture(*host), u"a message");
    host->pasteIntoSource(QStringLiteral("A better message"));
    EXPECT_TRUE(capture(*host).isEmpty());
    EXPECT_EQ(front->copies, 3);
}

// The instruction the user selects in the palette's or the quick action bar's own field becomes
// the desktop's selection too; the application in front is still asked for its own.
TEST_F(ShellWritingHostTest, TextSelectedInTheProgramsOwnFieldsIsNeverTakenForTheSelection)
{
    std::unique_ptr<ShellWritingHost> host = make(front);
    host->setFrontApplication(QStringLiteral("org.gnome.TextEditor"), QStringLiteral("notes.txt"));
    ASSERT_TRUE(platform.clipboard->setText(QStringLiteral("words in the editor"), ClipboardMode::Selection));
    platform.clipboard->simulateOwnSelection(QStringLiteral("make it formal"));
    front->selection = ClipboardContent { QStringLiteral("words in the editor"), {}, {} };
    EXPECT_EQ(capture(*host), u"words in the editor");
    EXPECT_EQ(front->copies, 1);

    // A selection the user makes in front afterwards counts again without a Copy.
    ASSERT_TRUE(platform.clipboard->setText(QStringLiteral("other words"), ClipboardMode::Selection));
    EXPECT_EQ(capture(*host), u"other words");
    EXPECT_EQ(front->copies, 1);
}

// The page in front is the document the focused element sits in, as the browser tells it; a
// password field tells nothing, not even its page.
TEST_F(ShellWritingHostTest, ThePageInFrontIsTheFocusedElementsDocumentExceptForAPasswordField)
{
    auto desktop = std::make_shared<ScriptedAccessibility>();
    ShellWritingHost host(platform.services,
        SelectionCapture::Services { platform.clipboard, front, desktop, platform.alerts, 1ms, 1ms }, settings);
    EXPECT_TRUE(url(host).isEmpty()) << "nothing focused";
    auto page = std::make_shared<ScriptedElement>();
    page->texts.insert(AXAttribute::Role, AXRole::webArea);
    page->texts.insert(AXAttribute::DocumentAddress, QStringLiteral("https://example.org/tides"));
    std::shared_ptr<ScriptedElement> field = page->addChild()->addChild();
    field->texts.insert(AXAttribute::Role, AXRole::textField);
    desktop->focused = field;
    EXPECT_EQ(url(host), u"https://example.org/tides");
    field->texts.insert(AXAttribute::Role, AXRole::secureTextField);
    field->contentReads = 0;
    EXPECT_TRUE(url(host).isEmpty());
    EXPECT_EQ(field->contentReads, 0);
    desktop->trusted = false;
    field->texts.insert(AXAttribute::Role, AXRole::textField);
    EXPECT_TRUE(url(host).isEmpty()) << "no accessibility, no address";
}

// The user's switch decides for every reader of the page in front: off, the desktop is not asked
// at all, neither for the address nor on the way to a selection.
TEST_F(ShellWritingHostTest, WithBrowserAddressReadingOffNoPageIsReadForAnyCommand)
{
    auto desktop = std::make_shared<ScriptedAccessibility>();
    ShellWritingHost host(platform.services,
        SelectionCapture::Services { platform.clipboard, front, desktop, platform.alerts, 1ms, 1ms }, settings);
    auto page = std::make_shared<ScriptedElement>();
    page->texts.insert(AXAttribute::Role, AXRole::webArea);
    page->texts.insert(AXAttribute::DocumentAddress, QStringLiteral("https://example.org/tides"));
    std::shared_ptr<ScriptedElement> field = page->addChild();
    field->texts.insert(AXAttribute::Role, AXRole::textField);
    desktop->focused = field;
    ASSERT_EQ(url(host), u"https://example.org/tides");

    settings->setValue(QStringLiteral("browserURLReadingEnabled"), false);
    const int asked = desktop->focusedAsked.load();
    EXPECT_TRUE(url(host).isEmpty());
    EXPECT_EQ(desktop->focusedAsked.load(), asked) << "the desktop was asked for the page";

    // Without the user's settings the choice is unknown: nothing is read either.
    ShellWritingHost unsettled(platform.services,
        SelectionCapture::Services { platform.clipboard, front, desktop, platform.alerts, 1ms, 1ms }, nullptr);
    EXPECT_TRUE(url(unsettled).isEmpty());
    settings->setValue(QStringLiteral("browserURLReadingEnabled"), true);
    EXPECT_EQ(url(host), u"https://example.org/tides") << "switched back on, the page is read again";
}

// The desktop's service reads on a thread of its own; the double given one stands in for it.
class ShellWritingHostThreadTest : public ShellWritingHostTest
{
protected:
    ShellWritingHostThreadTest()
    {
        page->texts.insert(AXAttribute::Role, AXRole::webArea);
        page->texts.insert(AXAttribute::DocumentAddress, QStringLiteral("https://example.org/tides"));
        field = page->addChild();
        field->texts.insert(AXAttribute::Role, AXRole::textField);
        field->range = TextRange { 0, 5 };
        desktop->focused = field;
        reads.hold(*field);
    }

    std::shared_ptr<ScriptedAccessibility> desktop = std::make_shared<ScriptedAccessibility>();
    test::HeldAccessibilityRead reads { *desktop };
    ShellWritingHost host { platform.services,
        SelectionCapture::Services { platform.clipboard, front, desktop, platform.alerts, 1ms, 1ms }, settings };
    std::shared_ptr<ScriptedElement> page = std::make_shared<ScriptedElement>();
    std::shared_ptr<ScriptedElement> field;
};

// The page's address and whether the field reports a selection are both read there before the
// Copy goes out; this thread runs its events meanwhile.
TEST_F(ShellWritingHostThreadTest, ACaptureReadsTheFieldOnTheAccessibilityThreadWhileThisOneRunsItsEvents)
{
    front->selection = ClipboardContent { QStringLiteral("tides"), {}, {} };
    std::optional<QString> captured;
    auto capturing = [](ShellWritingHost* host, std::optional<QString>* out) -> QCoro::Task<void> {
        auto task = host->captureSelection();
        *out = co_await std::move(task);
    };
    detach(capturing(&host, &captured), QStringLiteral("test capture"));
    ASSERT_TRUE(reads.waitUntilHeld());
    EXPECT_TRUE(async_test::twoTimersFire());
    EXPECT_EQ(reads.readerName(), QStringLiteral("accessibility"));
    EXPECT_EQ(front->copies, 0) << "no Copy before the reads are back";

    reads.release();
    ASSERT_TRUE(async_test::processEventsUntil([&] { return captured.has_value(); }));
    EXPECT_EQ(*captured, u"tides");
    EXPECT_EQ(front->copies, 1);
    EXPECT_EQ(platform.clipboard->text(), QString()) << "the user's empty clipboard is given back";
}

// Two captures of the front application's selection, begun one after the other by the writing
// features: the older one's first read of the desktop (the page's address) answers only when the
// test lets it go, the newer one's reads at once, as they may on a desktop that is slow to answer.
class OvertakenCaptureTest : public ShellWritingHostTest
{
protected:
    OvertakenCaptureTest()
    {
        EXPECT_TRUE(platform.clipboard->setText(QStringLiteral("the user's own note")));
        host.setFrontApplication(QStringLiteral("org.gnome.TextEditor"), QStringLiteral("notes.txt"));
    }

    /// Begins the older capture, held in its first read; `copySent` as the palette hands it in.
    void beginOlder(std::function<void()> copySent = {})
    {
        desktop->holdRead();
        auto capturing = [](ShellWritingHost* host, std::optional<CapturedSelection>* out,
                             std::function<void()> sent) -> QCoro::Task<void> {
            auto task = host->captureSelectionOrFiles(std::move(sent));
            *out = co_await std::move(task);
        };
        detach(capturing(&host, &older, std::move(copySent)), QStringLiteral("older capture"));
    }

    std::shared_ptr<ScriptedAccessibility> desktop = std::make_shared<ScriptedAccessibility>();
    ShellWritingHost host { platform.services,
        SelectionCapture::Services { platform.clipboard, front, desktop, platform.alerts, 1ms, 1ms }, settings };
    std::optional<CapturedSelection> older;
};

// However late the older capture's read answers, the newer one alone takes the selection: the
// older sends no Copy (the window that has the keyboard by then may be one of this program's),
// gives nothing to its caller and tells the user nothing; the user's clipboard is theirs.
TEST_F(OvertakenCaptureTest, AnOlderCaptureWhoseReadAnswersLateSendsNoCopy)
{
    const struct
    {
        const char* name;
        /// The newer capture takes the desktop's selection, made in front since, instead of a Copy.
        bool fromDesktopSelection;
        int copies;
    } cases[] = {
        { "the newer capture copies", false, 1 },
        { "the newer capture takes the desktop's selection", true, 0 },
    };
    int window = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        host.setFrontApplication(QStringLiteral("org.gnome.TextEditor"), QStringLiteral("notes %1.txt").arg(++window));
        front->copies = 0;
        front->selection = ClipboardContent { QStringLiteral("the first words"), {}, {} };
        older.reset();
        beginOlder();
        ASSERT_TRUE(desktop->holdsRead());
        EXPECT_EQ(front->copies, 0);

        const QString newer = QStringLiteral("the words selected since");
        front->selection = ClipboardContent { newer, {}, {} };
        if (c.fromDesktopSelection) {
            ASSERT_TRUE(platform.clipboard->setText(newer, ClipboardMode::Selection));
        }
        EXPECT_EQ(capture(host), newer);
        EXPECT_EQ(front->copies, c.copies);

        desktop->letHeldReadGo();
        ASSERT_TRUE(async_test::processEventsUntil([&] { return older.has_value(); }));
        EXPECT_TRUE(async_test::twoTimersFire());
        EXPECT_EQ(older->text, QString());
        EXPECT_TRUE(older->files.isEmpty());
        EXPECT_EQ(front->copies, c.copies) << "the older capture sent a Copy of its own";
        for (const Banner& banner : platform.alerts->banners()) {
            ADD_FAILURE() << "the user was told: " << banner.title.toStdString();
        }
        EXPECT_EQ(platform.clipboard->text(), u"the user's own note");
    }
}

// The older capture's Copy is out when the newer one takes the desktop's selection: no later
// capture reads the clipboard after it, so the older one gives the user's clipboard back itself
// once its Copy had the time to land, and still passes on nothing.
TEST_F(OvertakenCaptureTest, AnOlderCaptureOvertakenAfterItsCopyGivesTheUsersClipboardBack)
{
    front->selection = ClipboardContent { QStringLiteral("the first words"), {}, {} };
    const QString newer = QStringLiteral("the words selected since");
    std::optional<QString> taken;
    beginOlder([&] {
        // The user selected other words in front meanwhile, and the hot key went again.
        EXPECT_TRUE(platform.clipboard->setText(newer, ClipboardMode::Selection));
        auto capturing = [](ShellWritingHost* host, std::optional<QString>* out) -> QCoro::Task<void> {
            auto task = host->captureSelection();
            *out = co_await std::move(task);
        };
        detach(capturing(&host, &taken), QStringLiteral("newer capture"));
    });
    desktop->letHeldReadGo();
    ASSERT_TRUE(async_test::processEventsUntil([&] { return older.has_value() && taken.has_value(); }));
    EXPECT_EQ(*taken, newer);
    EXPECT_EQ(older->text, QString());
    EXPECT_EQ(front->copies, 1);
    EXPECT_TRUE(platform.alerts->banners().isEmpty());
    EXPECT_EQ(platform.clipboard->text(), u"the user's own note");
}

} // namespace
