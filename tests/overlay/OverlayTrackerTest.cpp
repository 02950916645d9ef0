#include "overlay/OverlayTracker.h"

#include "desktop/WindowAutomation.h"
#include "foundation/UserDefaults.h"
#include "overlay/FieldGeometry.h"
#include "platform/AccessibilityDouble.h"
#include "platform/Clock.h"
#include "platform/InMemoryClipboard.h"
#include "platform/LanguageIdDouble.h"
#include "platform/SyntheticKeys.h"
#include "redaction/ProgramText.h"
#include "testing/AsyncTestSupport.h"
#include "text/ExpiringFlags.h"

#include <QTest>

#include <gtest/gtest.h>

#include <atomic>

#include <QCoreApplication>
#include <QSemaphore>
#include <QThread>
#include <QTimer>

namespace corvane::overlay {
namespace {

using namespace std::chrono_literals;
using A = OverlayActionType;

class RecordingPresenter final : public OverlayPresenter
{
public:
    bool isBadgeVisible() const override { return visible; }
    void showBadge(const OverlayBadgeRequest& request) override
    {
        visible = true;
        shown.append(request);
    }
    void closeBadge() override
    {
        visible = false;
        ++closes;
    }
    int screenHeight() const override { return 1080; }

    bool visible = false;
    int closes = 0;
    QList<OverlayBadgeRequest> shown;
};

void runTimersDueWithin(std::chrono::milliseconds delay)
{
    bool fired = false;
    QTimer::singleShot(delay, QCoreApplication::instance(), [&fired] { fired = true; });
    ASSERT_TRUE(async_test::processEventsUntil([&fired] { return fired; }));
}

class OverlayTrackerTest : public ::testing::Test
{
protected:
    void SetUp() override { tracker.setDwell(10ms); }

    // An editable field at (100, 200) of 400 × 100 holding `text` in a child, as toolkits give it.
    void focus(const QString& text, const QString& role = AXRole::textArea, QRectF frame = QRectF(100, 200, 400, 100))
    {
        desktop.focused = std::make_shared<ScriptedElement>();
        desktop.focused->texts.insert(AXAttribute::Role, role);
        desktop.focused->ownFrame = frame;
        auto line = desktop.focused->addChild();
        line->texts.insert(AXAttribute::Value, text);
        line->texts.insert(AXAttribute::Role, AXRole::staticText);
        children.push_back(line);
    }

    std::unique_ptr<UserDefaults> settings = UserDefaults::createTemporary();
    ManualClock clock;
    ExpiringFlags paused { *settings, clock };
    ScriptedAccessibility desktop;
    RecordingPresenter presenter;
    LanguageIdDouble english { QStringLiteral("en") };
    std::vector<std::shared_ptr<ScriptedElement>> children;
    OverlayTracker tracker { OverlayTracker::Services { desktop, paused, presenter, english, *settings } };

    // A field on the web page at `address`, as a browser's document holds it.
    std::shared_ptr<ScriptedElement> focusPage(const QString& address, const QString& text)
    {
        auto page = std::make_shared<ScriptedElement>();
        page->texts.insert(AXAttribute::Role, AXRole::webArea);
        page->texts.insert(AXAttribute::DocumentAddress, address);
        std::shared_ptr<ScriptedElement> field = page->addChild()->addChild();
        field->texts.insert(AXAttribute::Role, AXRole::staticText);
        field->ownFrame = QRectF(100, 200, 400, 100);
        field->addChild()->texts.insert(AXAttribute::Value, text);
        desktop.focused = field;
        pages.push_back(page);
        return page;
    }
    std::vector<std::shared_ptr<ScriptedElement>> pages;
};

// With page reading on, a browser is followed page by page: the look comes once the user stayed on
// one page for the dwell, is repeated while the badge is away, and a new page closes the badge and
// starts the count again.
TEST_F(OverlayTrackerTest, ABrowserIsLookedAtPageByPage)
{
    const QString article = QString(QStringLiteral("Rivers carry silt to the sea. ")).repeated(10);
    settings->setValue(QStringLiteral("browserURLReadingEnabled"), true);
    tracker.setDwell(100ms);
    tracker.setPagePoll(60ms);
    const std::shared_ptr<ScriptedElement> rivers = focusPage(QStringLiteral("https://example.org/rivers"), article);
    // The page is read once when the browser comes to the front and once at every tick: what was
    // shown when the second tick starts reading is what the first tick did, however late it came.
    int reads = 0;
    int perRead = 0;
    std::optional<qsizetype> shownAtSecondTick;
    rivers->beforeTextRead = [&] {
        ++reads;
        if (perRead > 0 && reads == 2 * perRead + 1) {
            shownAtSecondTick = presenter.shown.size();
        }
    };
    tracker.appChangeTracker(QStringLiteral("firefox"));
    perRead = reads;
    ASSERT_GT(perRead, 0) << "the browser's page was not read";
    EXPECT_TRUE(tracker.isPollingPage());
    EXPECT_EQ(tracker.currentInstance(), QStringLiteral("firefox||https://example.org/rivers"));
    ASSERT_TRUE(async_test::processEventsUntil([&] { return shownAtSecondTick.has_value(); }));
    EXPECT_EQ(*shownAtSecondTick, 0) << "one tick on the page is less than the dwell";
    ASSERT_TRUE(async_test::processEventsUntil([&] { return !presenter.shown.isEmpty(); }));
    EXPECT_EQ(presenter.shown.first().field.url, QStringLiteral("https://example.org/rivers"));

    // Another page in the same browser: the badge goes, and the new page is looked at after its own dwell.
    focusPage(QStringLiteral("https://example.org/tides"), article);
    ASSERT_TRUE(async_test::processEventsUntil([&] { return !presenter.visible; }));
    EXPECT_EQ(presenter.closes, 1);
    EXPECT_EQ(tracker.currentInstance(), QStringLiteral("firefox||https://example.org/tides"));
    ASSERT_TRUE(async_test::processEventsUntil([&] { return presenter.shown.size() == 2; }));
    EXPECT_EQ(presenter.shown.last().field.url, QStringLiteral("https://example.org/tides"));
    runTimersDueWithin(200ms);
    EXPECT_EQ(presenter.shown.size(), 2) << "no second badge while one shows";

    // A switch ends the poll.
    tracker.appChangeTracker(QStringLiteral("thunderbird"));
    EXPECT_FALSE(tracker.isPollingPage());
}

// The page a browser shows is read on the accessibility thread too: while that read is held, this
// thread's timers fire, and the page is followed once it is back.
TEST_F(OverlayTrackerTest, TheBrowsersPageIsReadOnTheAccessibilityThread)
{
    desktop.readOnOwnThread();
    settings->setValue(QStringLiteral("browserURLReadingEnabled"), true);
    tracker.setDwell(100ms);
    tracker.setPagePoll(30ms);
    const std::shared_ptr<ScriptedElement> page
        = focusPage(QStringLiteral("https://example.org/rivers"), QStringLiteral("Rivers carry silt to the sea."));
    QSemaphore held;
    std::atomic<QThread*> readOn { nullptr };
    std::atomic<int> reads { 0 };
    page->beforeTextRead = [&] {
        readOn = QThread::currentThread();
        if (reads++ == 0) {
            held.tryAcquire(1, 5000);
        }
    };
    tracker.appChangeTracker(QStringLiteral("firefox"));
    ASSERT_TRUE(async_test::processEventsUntil([&] { return reads.load() > 0; }));
    runTimersDueWithin(100ms);
    ASSERT_NE(readOn.load(), nullptr);
    EXPECT_EQ(readOn.load()->objectName(), QStringLiteral("accessibility"));
    EXPECT_EQ(tracker.currentInstance(), QStringLiteral("firefox||")) << "the page is not known yet";
    EXPECT_EQ(reads.load(), 1) << "one read at a time: the rest wait behind the held one";

    held.release();
    ASSERT_TRUE(async_test::processEventsUntil([&] { return !presenter.shown.isEmpty(); }));
    EXPECT_EQ(tracker.currentInstance(), QStringLiteral("firefox||https://example.org/rivers"));
    EXPECT_EQ(presenter.shown.first().field.url, QStringLiteral("https://example.org/rivers"));
    tracker.ownWindowsInFront();
    EXPECT_TRUE(async_test::awaitResult(readOffThread(desktop, [] { return true; })));
}

TEST_F(OverlayTrackerTest, WithPageReadingOffNoPageOfTheBrowserIsRead)
{
    settings->setValue(QStringLiteral("browserURLReadingEnabled"), false);
    tracker.setPagePoll(20ms);
    focusPage(
        QStringLiteral("https://example.org/rivers"), QString(QStringLiteral("Rivers carry silt. ")).repeated(20));
    tracker.appChangeTracker(QStringLiteral("firefox"));
    EXPECT_FALSE(tracker.isPollingPage());
    EXPECT_EQ(tracker.currentInstance(), QStringLiteral("firefox"));
    // Off means no page is read, not even in the look at the field: a browser field whose page is
    // unknown is offered nothing, and no poll follows.
    runTimersDueWithin(100ms);
    EXPECT_TRUE(async_test::awaitResult(readOffThread(desktop, [] { return true; })));
    runTimersDueWithin(100ms);
    EXPECT_TRUE(presenter.shown.isEmpty()) << "a page address was read while the switch is off";
    EXPECT_FALSE(tracker.isPollingPage());
    settings->setValue(QStringLiteral("browserURLReadingEnabled"), true);
    tracker.appChangeTracker(QStringLiteral("firefox"));
    ASSERT_TRUE(async_test::processEventsUntil([&] { return !presenter.shown.isEmpty(); }))
        << "switched on, the page is read and the field offered its actions";
    EXPECT_EQ(presenter.shown.first().field.url, QStringLiteral("https://example.org/rivers"));
}

// The program's own windows in front take the other application's badge away, and nothing is
// looked at until the user switches again.
TEST_F(OverlayTrackerTest, TheProgramsOwnWindowsInFrontCloseTheBadge)
{
    focus(QStringLiteral("short note"));
    tracker.appChangeTracker(QStringLiteral("thunderbird"));
    ASSERT_TRUE(async_test::processEventsUntil([&] { return presenter.visible; }));
    tracker.ownWindowsInFront();
    EXPECT_FALSE(presenter.visible);
    EXPECT_FALSE(tracker.isWaiting());
    EXPECT_TRUE(tracker.currentInstance().isEmpty());
    runTimersDueWithin(50ms);
    EXPECT_EQ(presenter.shown.size(), 1);
}

TEST_F(OverlayTrackerTest, AfterTheDwellTheBadgeShowsAtTheFieldsCornerWithItsActions)
{
    focus(QStringLiteral("short note"));
    tracker.appChangeTracker(QStringLiteral("thunderbird"));
    EXPECT_TRUE(presenter.shown.isEmpty()) << "nothing before the dwell";
    ASSERT_TRUE(async_test::processEventsUntil([&] { return !presenter.shown.isEmpty(); }));
    const OverlayBadgeRequest& badge = presenter.shown.first();
    EXPECT_EQ(badge.actions, QList<A>({ A::replyEmail, A::continueWriting, A::expandEmail }));
    EXPECT_EQ(badge.frame, badgeFrame(QPoint(500, 300), 1080, false, std::nullopt));
    EXPECT_EQ(badge.field.appId, QStringLiteral("thunderbird"));
    EXPECT_EQ(badge.field.content, QStringLiteral("short note"));
    EXPECT_TRUE(badge.editable);

    // A look while the badge shows adds no second one; a switch closes it.
    tracker.checkEligibility(QStringLiteral("thunderbird"));
    EXPECT_EQ(presenter.shown.size(), 1);
    tracker.appChangeTracker(QStringLiteral("corvane"));
    EXPECT_FALSE(presenter.visible);
    EXPECT_FALSE(tracker.isWaiting()) << "the program itself gets no badge";
}

// The desktop's service reads on a thread of its own; the double given one stands in for it.
class OverlayTrackerThreadTest : public OverlayTrackerTest
{
protected:
    void SetUp() override
    {
        OverlayTrackerTest::SetUp();
        desktop.readOnOwnThread();
        focus(QStringLiteral("a note long enough"));
        // Far more elements than one read visits.
        for (int i = 0; i < 1000; ++i) {
            auto word = desktop.focused->addChild();
            word->texts.insert(AXAttribute::Value, QStringLiteral("w"));
            children.push_back(word);
        }
        children.front()->beforeTextRead = [this] {
            readOn = QThread::currentThread();
            if (heldReads++ == 0) {
                // Bounded, so a failing test still ends.
                held.tryAcquire(1, 5000);
            }
        };
    }
    void TearDown() override
    {
        held.release();
        // The thread reads in order: once this no-op is back, no read of the held look is left.
        EXPECT_TRUE(async_test::awaitResult(readOffThread(desktop, [] { return true; })));
    }

    QSemaphore held;
    std::atomic<QThread*> readOn { nullptr };
    std::atomic<int> heldReads { 0 };
};

TEST_F(OverlayTrackerThreadTest, TheTextReadOfALargeTreeRunsOnTheAccessibilityThreadWhileThisOneRunsItsEvents)
{
    tracker.checkEligibility(QStringLiteral("thunderbird"));
    ASSERT_TRUE(async_test::processEventsUntil([&] { return heldReads.load() > 0; }));
    // The read is held on the field's first line; this thread's timers still fire.
    runTimersDueWithin(50ms);
    runTimersDueWithin(50ms);
    ASSERT_NE(readOn.load(), nullptr);
    EXPECT_NE(readOn.load(), QThread::currentThread());
    EXPECT_EQ(readOn.load()->objectName(), QStringLiteral("accessibility"));
    EXPECT_TRUE(presenter.shown.isEmpty()) << "no badge before the read is back";

    held.release();
    ASSERT_TRUE(async_test::processEventsUntil([&] { return !presenter.shown.isEmpty(); }));
    const OverlayBadgeRequest& badge = presenter.shown.first();
    // The read stops at its element cap there too: the field, its first line and 398 more.
    EXPECT_EQ(badge.field.content, QStringLiteral("a note long enough") + QString(398, u'w'));
    EXPECT_EQ(badge.frame, badgeFrame(QPoint(500, 300), 1080, false, std::nullopt));
    EXPECT_TRUE(badge.editable);
}

// What the user left while its read was out shows nothing when the read comes back.
TEST_F(OverlayTrackerThreadTest, LeavingTheApplicationDuringTheReadDropsItsAnswer)
{
    const std::vector<std::pair<const char*, std::function<void()>>> leaves {
        { "another switch",
            [this] {
                tracker.appChangeTracker(QStringLiteral("corvane"));
            } },
        { "the program's own windows",
            [this] {
                tracker.ownWindowsInFront();
            } },
    };
    for (const auto& [name, leave] : leaves) {
        SCOPED_TRACE(name);
        heldReads = 0;
        tracker.checkEligibility(QStringLiteral("thunderbird"));
        ASSERT_TRUE(async_test::processEventsUntil([&] { return heldReads.load() > 0; }));
        leave();
        held.release();
        EXPECT_TRUE(async_test::awaitResult(readOffThread(desktop, [] { return true; })));
        runTimersDueWithin(20ms);
        EXPECT_TRUE(presenter.shown.isEmpty());
    }
}

TEST_F(OverlayTrackerTest, OnlyTheLastOfTwoQuickSwitchesIsLookedAt)
{
    focus(QStringLiteral("a note long enough"));
    tracker.setDwell(200ms);
    tracker.appChangeTracker(QStringLiteral("thunderbird"));
    tracker.appChangeTracker(QStringLiteral("org.gnome.Notes"));
    ASSERT_TRUE(async_test::processEventsUntil([&] { return !presenter.shown.isEmpty(); }));
    runTimersDueWithin(300ms);
    ASSERT_EQ(presenter.shown.size(), 1);
    EXPECT_EQ(presenter.shown.first().field.appId, QStringLiteral("org.gnome.Notes"));
    EXPECT_EQ(presenter.shown.first().actions, QList<A>({ A::continueWriting, A::addToBrain }));
}

TEST_F(OverlayTrackerTest, APasswordFieldIsNeverRead)
{
    focus(QStringLiteral("hunter2hunter2"), AXRole::secureTextField);
    desktop.focused->contentReads = 0;
    children.back()->contentReads = 0;
    tracker.checkEligibility(QStringLiteral("thunderbird"));
    EXPECT_TRUE(presenter.shown.isEmpty());
    EXPECT_EQ(desktop.focused->contentReads, 0);
    EXPECT_EQ(children.back()->contentReads, 0) << "not even through its children";
}

// A browser tells the page's address on the web document that holds the field; the strategies
// decide by it, and a page whose address cannot be read gets no badge.
TEST_F(OverlayTrackerTest, ABrowserFieldIsJudgedByTheAddressOfItsPage)
{
    const QString article = QString(QStringLiteral("Rivers carry silt to the sea. ")).repeated(10);
    const QString gmailMessage
        = QStringLiteral("https://mail.google.com/mail/u/0/#inbox/FMfcgzQXJWDsKqGmSbBHpRHNLvZwrQTx?compose=new");
    struct Case
    {
        const char* name;
        QString app;
        QString address;
        QString role;
        QString text;
        std::optional<QList<A>> actions;
    };
    const QList<Case> cases {
        { "an article", QStringLiteral("firefox"), QStringLiteral("https://example.org/rivers"), AXRole::staticText,
            article, QList<A> { A::summary, A::elif, A::addToBrain, A::qa, A::chat } },
        { "a login page", QStringLiteral("chromium"), QStringLiteral("https://example.org/account/login"),
            AXRole::staticText, article, std::nullopt },
        { "no address told", QStringLiteral("firefox"), QString(), AXRole::staticText, article, std::nullopt },
        { "a local file", QStringLiteral("google-chrome"), QStringLiteral("file:///tmp/rivers.html"),
            AXRole::staticText, article, std::nullopt },
        { "the web-mail inbox", QStringLiteral("firefox"), QStringLiteral("https://mail.google.com/mail/u/0/#inbox"),
            AXRole::textArea, QStringLiteral("Thanks, see you"), std::nullopt },
        { "a web-mail reply", QStringLiteral("firefox"), gmailMessage, AXRole::textArea,
            QStringLiteral("Thanks, see you"), QList<A> { A::replyEmail, A::continueWriting, A::expandEmail } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        presenter.visible = false;
        presenter.shown.clear();
        auto page = std::make_shared<ScriptedElement>();
        page->texts.insert(AXAttribute::Role, AXRole::webArea);
        if (!c.address.isEmpty()) {
            page->texts.insert(AXAttribute::DocumentAddress, c.address);
        }
        auto section = page->addChild();
        std::shared_ptr<ScriptedElement> field = section->addChild();
        field->texts.insert(AXAttribute::Role, c.role);
        field->ownFrame = QRectF(100, 200, 400, 100);
        field->addChild()->texts.insert(AXAttribute::Value, c.text);
        desktop.focused = field;
        tracker.checkEligibility(c.app);
        if (!c.actions) {
            EXPECT_TRUE(presenter.shown.isEmpty());
            continue;
        }
        ASSERT_EQ(presenter.shown.size(), 1);
        EXPECT_EQ(presenter.shown.first().actions, *c.actions);
        EXPECT_EQ(presenter.shown.first().field.url, c.address) << "the handlers get the page too";
    }
}

TEST_F(OverlayTrackerTest, NoBadgeWhileSwitchedOffOrFarOffScreen)
{
    focus(QStringLiteral("a note long enough"));
    paused.setBoolean(true, 1800, OverlayTracker::switchOffKey(QStringLiteral("thunderbird")));
    tracker.checkEligibility(QStringLiteral("thunderbird"));
    EXPECT_TRUE(presenter.shown.isEmpty());
    clock.advance(1801s);
    tracker.checkEligibility(QStringLiteral("thunderbird"));
    EXPECT_EQ(presenter.shown.size(), 1);

    presenter.visible = false;
    presenter.shown.clear();
    focus(QStringLiteral("a note long enough"), AXRole::textArea, QRectF(100, 9900, 400, 101));
    tracker.checkEligibility(QStringLiteral("thunderbird"));
    EXPECT_TRUE(presenter.shown.isEmpty()) << "a corner at y 10001";
    focus(QStringLiteral("a note long enough"), AXRole::textArea, QRectF(100, 9900, 400, 100));
    tracker.checkEligibility(QStringLiteral("thunderbird"));
    EXPECT_EQ(presenter.shown.size(), 1) << "a corner at y 10000";
}

class RecordingRoutes final : public OverlayRoutes
{
public:
    void runPaletteCommand(const OverlayPaletteCommand& command) override { commands.append(command); }
    void openPalette(const QString& text, const QString& filter) override { opened.append({ text, filter }); }
    void openPaletteAndEnter(const QString& text, const QString& hint) override { entered.append({ text, hint }); }
    void openChat(const QString& title, const QString& content) override { chats.append({ title, content }); }
    void runWritingCommand(const WritingAction& action, const QString& text) override
    {
        // The prompt as it leaves, the program's marks taken out.
        writings.append({ programText::unmarked(action.prompt), text });
    }
    QCoro::Task<Result<QString>> writeOnly(WritingAction action, QString text) override
    {
        asked.append({ programText::unmarked(action.prompt), text });
        if (whileWaiting) {
            whileWaiting();
        }
        co_return answer;
    }
    QString firstToneExamples() override { return QString(); }

    QList<OverlayPaletteCommand> commands;
    QList<QStringList> opened, entered, chats, writings, asked;
    Result<QString> answer = QStringLiteral("Dear Ann, thank you for the invitation.");
    std::function<void()> whileWaiting;
};

class OverlayHandlersTest : public ::testing::Test
{
protected:
    OverlayField field(const QString& appId, const QString& content)
    {
        return OverlayField { appId, QString(), content, desktop.focused };
    }

    ScriptedAccessibility desktop;
    RecordingRoutes routes;
    RecordingSyntheticKeys keys;
    InMemoryClipboard clipboard;
    /// As on every Linux desktop: no browser takes scripts.
    UnavailableAutomation automation;
    ScriptRunner scripts { automation, nullptr };
    OverlayActionHandler handler { OverlayServices { routes, desktop, keys, clipboard, scripts } };
};

TEST_F(OverlayHandlersTest, EachActionTakesItsRoad)
{
    const QString content = QStringLiteral("  The text of the field, long enough to be cut into a title  ");
    handler.handleAction(A::summary, field(QStringLiteral("firefox"), content));
    handler.handleAction(A::replyEmail, field(QStringLiteral("thunderbird"), content));
    handler.handleAction(A::translate, field(QStringLiteral("firefox"), content));
    handler.handleAction(A::addToBrain, field(QStringLiteral("firefox"), content));
    handler.handleAction(A::qa, field(QStringLiteral("firefox"), content));
    handler.handleAction(A::chat, field(QStringLiteral("firefox"), content));
    handler.handleAction(A::continueWriting, field(QStringLiteral("org.gnome.Notes"), content));

    ASSERT_EQ(routes.commands.size(), 2);
    EXPECT_EQ(routes.commands[0].name, QStringLiteral("Summarize - Web Page"));
    EXPECT_EQ(routes.commands[0].content, content);
    EXPECT_EQ(routes.commands[1].name, QStringLiteral("Reply - Email Thread"));
    EXPECT_FALSE(routes.commands[1].content.has_value()) << "the reply reads the thread itself";
    EXPECT_EQ(routes.entered, QList<QStringList>({ { content, QStringLiteral("Translate it to language 'en':") } }));
    EXPECT_EQ(
        routes.opened, QList<QStringList>({ { content, QStringLiteral("Add to Brain") }, { content, QString() } }));
    EXPECT_EQ(routes.chats, QList<QStringList>({ { QStringLiteral("The text of the field, lo"), content } }));
    EXPECT_EQ(routes.writings,
        QList<QStringList>({ { QStringLiteral("Assist me by completing the text, in {language}:"), content } }));
}

TEST_F(OverlayHandlersTest, ABrowsersChatReadsThePageBodyOnTheAccessibilityThread)
{
    desktop.readOnOwnThread();
    auto page = std::make_shared<ScriptedElement>();
    page->texts.insert(AXAttribute::Role, AXRole::webArea);
    const QString article = QStringLiteral("Rivers carry silt to the sea.");
    std::shared_ptr<ScriptedElement> body = page->addChild();
    body->texts.insert(AXAttribute::Value, article);
    std::atomic<QThread*> readOn { nullptr };
    body->beforeTextRead = [&readOn] {
        readOn = QThread::currentThread();
    };
    desktop.focused = page->addChild();
    desktop.focused->texts.insert(AXAttribute::Role, AXRole::textField);

    handler.handleAction(A::chat, field(QStringLiteral("firefox"), QStringLiteral("typed words")));
    ASSERT_TRUE(async_test::processEventsUntil([&] { return !routes.chats.isEmpty(); }));
    EXPECT_EQ(routes.chats, QList<QStringList>({ { QStringLiteral("Rivers carry silt to the "), article } }));
    ASSERT_NE(readOn.load(), nullptr);
    EXPECT_EQ(readOn.load()->objectName(), QStringLiteral("accessibility"));
}

TEST(OverlayPrompts, ContinueAndExpand)
{
    using programText::unmarked;
    EXPECT_EQ(
        unmarked(continueWritingPrompt(QString())), QStringLiteral("Assist me by completing the text, in {language}:"));
    EXPECT_TRUE(unmarked(continueWritingPrompt(QStringLiteral("old mail"))).contains(u"<Context>old mail</Context>\n"));
    EXPECT_EQ(unmarked(expandPrompt(QStringLiteral("EX"), QString())),
        QStringLiteral("Assist me by expanding the given text to an email, in the same language. Do not include "
                       "subject or signature, only the email content. \nEX\n:Here is the user short-hand input to "
                       "expand based on the context above:\n\n"));
    // Only the thread and the tone's examples are the user's, and redaction reads them alone.
    const auto users = [](const QString& prompt) {
        return unmarked(programText::mapUserParts(prompt, [](const QString& part) { return part.toUpper(); }));
    };
    EXPECT_EQ(users(continueWritingPrompt(QStringLiteral("old mail"))),
        unmarked(continueWritingPrompt(QStringLiteral("OLD MAIL"))));
    EXPECT_EQ(users(expandPrompt(QStringLiteral("ex"), QStringLiteral("old mail"))),
        unmarked(expandPrompt(QStringLiteral("EX"), QStringLiteral("OLD MAIL"))));
    EXPECT_EQ(expandAction(QString(), QString()).temperature, 0.3);
    EXPECT_EQ(expandAction(QString(), QString()).title, QStringLiteral("Expand"));
}

// The same-field check reads on the accessibility thread, and its answer still decides.
TEST_F(OverlayHandlersTest, ExpandChecksTheFieldThroughTheAccessibilityThread)
{
    desktop.readOnOwnThread();
    handler.clipboardRestoreDelay = std::chrono::milliseconds(0);
    for (const bool moved : { false, true }) {
        SCOPED_TRACE(moved ? "focus moved" : "same field");
        desktop.focused = std::make_shared<ScriptedElement>();
        keys.sent.clear();
        routes.whileWaiting = moved
            ? std::function<void()>([this] { desktop.focused = std::make_shared<ScriptedElement>(); })
            : nullptr;
        EXPECT_EQ(async_test::awaitResult(handler.expand(field(QStringLiteral("thunderbird"), QStringLiteral("thx")))),
            moved ? ExpandOutcome::FocusMoved : ExpandOutcome::Pasted);
        EXPECT_EQ(keys.sent.size(), moved ? 0 : 3);
    }
}

TEST_F(OverlayHandlersTest, ExpandReplacesTheShortHandOnlyOnceTheExpansionExistsInTheSameField)
{
    desktop.focused = std::make_shared<ScriptedElement>();
    handler.clipboardRestoreDelay = std::chrono::milliseconds(50);
    const ClipboardContent own { QStringLiteral("the user's own"), QStringLiteral("<b>the user's own</b>"), {} };
    ASSERT_TRUE(clipboard.write(own).ok());
    EXPECT_EQ(async_test::awaitResult(handler.expand(field(QStringLiteral("thunderbird"), QStringLiteral("thx, yes")))),
        ExpandOutcome::Pasted);
    EXPECT_EQ(keys.sent,
        QStringList(
            { QStringLiteral("selectToLineStart"), QStringLiteral("deleteBackward"), QStringLiteral("paste") }));
    EXPECT_EQ(clipboard.text(), QStringLiteral("Dear Ann, thank you for the invitation.")) << "the field pastes it";
    // Once the field took the paste, what the user had copied comes back, in every form.
    EXPECT_TRUE(async_test::processEventsUntil([&] { return clipboard.read() == own; }));

    // Something the user copies before that moment stays.
    (void)clipboard.setText(QStringLiteral("older"));
    EXPECT_EQ(async_test::awaitResult(handler.expand(field(QStringLiteral("thunderbird"), QStringLiteral("thx, yes")))),
        ExpandOutcome::Pasted);
    (void)clipboard.setText(QStringLiteral("copied meanwhile"));
    QTest::qWait(150);
    EXPECT_EQ(clipboard.text(), QStringLiteral("copied meanwhile"));

    // The user moved to another field while the expansion was written: nothing is deleted there.
    keys.sent.clear();
    const OverlayField shortHand = field(QStringLiteral("thunderbird"), QStringLiteral("thx, yes"));
    routes.whileWaiting = [this] {
        desktop.focused = std::make_shared<ScriptedElement>();
    };
    EXPECT_EQ(async_test::awaitResult(handler.expand(shortHand)), ExpandOutcome::FocusMoved);
    EXPECT_TRUE(keys.sent.isEmpty());

    // A failed expansion leaves the short-hand and the clipboard alone.
    routes.whileWaiting = nullptr;
    (void)clipboard.setText(QStringLiteral("kept"));
    routes.answer = Failure(QStringLiteral("AI"), 1, QStringLiteral("The service is down"));
    EXPECT_EQ(async_test::awaitResult(handler.expand(field(QStringLiteral("thunderbird"), QStringLiteral("thx")))),
        ExpandOutcome::Failed);
    EXPECT_TRUE(keys.sent.isEmpty());
    EXPECT_EQ(clipboard.text(), QStringLiteral("kept"));
}

} // namespace
} // namespace corvane::overlay
