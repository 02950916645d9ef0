/*
 * Checks how windows are opened, reused, replaced and closed, from the pure rules for requests and
 * geometry up to real windows on the screen. The WindowOpeners tests share a fixture that joins
 * the openers to temporary settings, an application state and callbacks that record what they are
 * given, so a test can read back which links were opened and which replies were asked for. The
 * later tests drive the loading panel, progress loader, floating panel, custom window and status
 * bar icon directly. Several tests save a screenshot to a folder beside the test program.
 */
#include "ui/shell/WindowOpeners.h"

#include "ai/settings/LaunchSettings.h"
#include "process/AppState.h"
#include "templates/ShortFormModels.h"
#include "ui/classic/ClassicViews.h"
#include "ui/classic/CorvaneTryView.h"
#include "ui/classic/ErrorWindows.h"
#include "ui/kit/TextFields.h"
#include "ui/shell/FloatingPanel.h"
#include "ui/shell/GenericView.h"
#include "ui/shell/MyLoadingPanel.h"
#include "ui/shell/StatusBarController.h"
#include "ui/shell/WindowSlots.h"
#include "ui/templates/ShortFormViews.h"
#include "ui/templates/TemplateViews.h"

#include "testing/AsyncTestSupport.h"
#include "testing/ScriptedTemplateServices.h"
#include "testing/ViewChecks.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QTest>
#include <QTextCursor>
#include <QUrlQuery>
#include <QVBoxLayout>

namespace corvane::ui {
namespace ui_shell_window_openers_test {

// Creates the folder on demand; mkpath also succeeds when it already exists, so each test can call
// this without regard to order.
QString artifacts()
{
    const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/artifacts");
    QDir().mkpath(folder);
    return folder;
}

TEST(MainWindowRequestTest, RawValuesResolveExactlyWithTheirFallbacks)
{
    struct Case
    {
        const char* segment;
        const char* sourceTab;
        const char* content;
        SegmentIcon expectedSegment;
        SourceCategory expectedTab;
        const char* expectedContent;
    };
    // The last two rows exercise the fallbacks: "nowhere" names no segment and gives chat, an
    // empty tab gives all, and "pdf" gives file. The value expected for a known name is its own,
    // as "support" and "Web" show.
    const Case cases[] = {
        { "support", "Web", "webURL", SegmentIcon::support, SourceCategory::web, "webURL" },
        { "Chat", "all", "file", SegmentIcon::chat, SourceCategory::all, "file" },
        { "nowhere", "Apps", "Notes Captured", SegmentIcon::chat, SourceCategory::apps, "Notes Captured" },
        { "workFlow", "", "pdf", SegmentIcon::workFlow, SourceCategory::all, "file" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.segment);
        MainWindowRequest request;
        request.segmentIcon = QString::fromUtf8(c.segment);
        request.initialSourceTab = QString::fromUtf8(c.sourceTab);
        request.selectedContent = QString::fromUtf8(c.content);
        const ResolvedMainWindow resolved = windowOpening::resolve(request);
        EXPECT_EQ(resolved.segment, c.expectedSegment);
        EXPECT_EQ(resolved.sourceTab, c.expectedTab);
        EXPECT_EQ(resolved.selectedContent, QString::fromUtf8(c.expectedContent));
        EXPECT_EQ(resolved.preference, u"General");
    }
}

TEST(MainWindowRequestTest, OnlyHomeOrSupportWithNothingElseMayReuse)
{
    // Takes the request by value and resolves it first, since needsRebuild judges the raw request
    // together with its resolved form.
    auto rebuilds = [](MainWindowRequest request) {
        return windowOpening::needsRebuild(request, windowOpening::resolve(request));
    };
    MainWindowRequest home;
    home.segmentIcon = QStringLiteral("home");
    EXPECT_FALSE(rebuilds(home));
    home.currentTitle = QStringLiteral("ignored");
    home.isFromSnippetPreview = true;
    EXPECT_FALSE(rebuilds(home)) << "the title and the snippet preview change nothing";
    // Each variant starts as a copy of the reusable home request and changes one field, so a
    // rebuild can be put down to that field alone.
    MainWindowRequest withThread = home;
    withThread.currentID = QUuid::createUuid();
    EXPECT_TRUE(rebuilds(withThread));
    MainWindowRequest withQuestion = home;
    withQuestion.question = QStringLiteral("Why?");
    EXPECT_TRUE(rebuilds(withQuestion));
    MainWindowRequest withPane = home;
    withPane.preferenceLeftSideTypeRawValue = QStringLiteral("Snippets");
    EXPECT_TRUE(rebuilds(withPane));
    EXPECT_TRUE(rebuilds(MainWindowRequest {})) << "the default dashboard route always rebuilds";
}

TEST(WindowGeometryTest, ReplyKindsPanelPlaceAndTemplateHeights)
{
    // The kind changes to "Email" only when both parts match: "Gmail" in exactly that spelling and
    // one of the listed browsers in front. Lower-case "gmail" passes through unchanged even in a
    // listed browser.
    EXPECT_EQ(windowOpening::replyKind(QStringLiteral("Gmail"), QStringLiteral("com.brave.Browser")), u"Email");
    EXPECT_EQ(
        windowOpening::replyKind(QStringLiteral("Gmail"), QStringLiteral("company.thebrowser.Browser")), u"Email");
    EXPECT_EQ(windowOpening::replyKind(QStringLiteral("Gmail"), QStringLiteral("com.apple.Safari")), u"Gmail");
    EXPECT_EQ(windowOpening::replyKind(QStringLiteral("gmail"), QStringLiteral("com.google.Chrome")), u"gmail");
    EXPECT_EQ(windowOpening::replyKind(QStringLiteral("Gmail"), QStringLiteral("com.mighty.app")), u"Email");

    // For a 1440x900 screen the left edge is 1440 - 5000 = -3560 and the top is 900 / 4 = 225,
    // with the panel as tall as the screen. Without a screen both sizes count as 0, which leaves
    // -5000, 0 and no height.
    EXPECT_EQ(windowOpening::replyPanelRect(QSize(1440, 900)), QRect(-3560, 225, 500, 900));
    EXPECT_EQ(windowOpening::replyPanelRect(std::nullopt), QRect(-5000, 0, 500, 0));

    const windowOpening::TemplateHeights tall = windowOpening::templateHeights(800);
    // With 800 to share, the four heights all differ; with 500 the last three meet at 460 and the
    // blog height drops to 400, so every window stays lower than the height given.
    EXPECT_EQ((std::array { tall.blog, tall.emailCreated, tall.emailContent, tall.copy }),
        (std::array { 560, 600, 500, 650 }));
    const windowOpening::TemplateHeights low = windowOpening::templateHeights(500);
    EXPECT_EQ(
        (std::array { low.blog, low.emailCreated, low.emailContent, low.copy }), (std::array { 400, 460, 460, 460 }));
}

// The classic windows over the fixture's state and settings, no AI engine.
class FixtureClassicViews final : public ClassicViews
{
public:
    // Keeps references only, so the state, settings and link list must outlive this object and the
    // views it makes.
    FixtureClassicViews(AppState& state, KeyValueStore& defaults, QList<QUrl>& opened)
        : m_state(state)
        , m_defaults(defaults)
        , m_opened(opened)
    { }
    ErrorView* makeErrorView(const QString& imageName, const QString& metaData) override
    {
        return new ErrorView(m_state, m_defaults, false, opener(), imageName, metaData);
    }
    ExplainView* makeExplainView(const QString& instruction) override
    {
        return new ExplainView(m_state, nullptr, instruction);
    }
    // A plain label stands for the preset manager, as for the settings view below; these tests
    // look at the window around it, not at its content.
    QWidget* makePresetManager() override { return new QLabel(QStringLiteral("presets")); }
    CorvaneTryView* makeTryView() override
    {
        return new CorvaneTryView(opener(), QUrl(tryIt::defaultComposePage), QStringLiteral("help@corvane.example"),
            QStringLiteral("Ctrl + Alt + Space"), false);
    }
    QWidget* makeSettingsView(int) override { return new QLabel(QStringLiteral("settings")); }

private:
    UrlOpener opener()
    {
        // The returned function captures the list's address and not this object, so it depends
        // only on the list staying alive. Returning true reports the link as opened.
        QList<QUrl>* opened = &m_opened;
        return [opened](const QUrl& url) {
            opened->append(url);
            return true;
        };
    }
    AppState& m_state;
    KeyValueStore& m_defaults;
    QList<QUrl>& m_opened;
};

// Members are built in the order declared and destroyed in reverse. The classic views take
// references to the state, settings and link list, so those come before them, and the openers come
// last so that they go first.
class WindowOpenersTest : public ::testing::Test
{
protected:
    WindowOpenersTest()
    {
        WindowOpeners::Services services;
        services.windows = &slots;
        services.state = &state;
        services.defaults = defaults;
        // Read through the fixture at call time, so a test can set activeApp after the openers are
        // built and still have it take effect.
        services.activeApp = [this] {
            return activeApp;
        };
        // A fixed process number, which the reply panel test expects to find again in the state as
        // the previous application.
        services.frontmostPid = [] {
            return qint64(4242);
        };
        services.openUrl = [this](const QUrl& url) {
            opened.append(url);
            return true;
        };
        services.makeSmartReplyView = [this](const QString& kind, const QString& message) -> QWidget* {
            // Kind and message are joined as "Email|Hello Ann", so one comparison checks both the
            // kind chosen and the text passed on.
            replies.append(kind + u'|' + message);
            auto* content = new QLabel(message);
            content->setObjectName(QStringLiteral("smartReplyContent"));
            return content;
        };
        // Runs in the constructor's body, after every member exists, because the services hold
        // pointers to the slots and the state.
        openers = std::make_unique<WindowOpeners>(std::move(services), classicViews, templateViews);
    }

    std::shared_ptr<UserDefaults> defaults = UserDefaults::createTemporary();
    WindowSlots slots { defaults };
    AppState state;
    QString activeApp;
    QList<QUrl> opened;
    QStringList replies;
    FixtureClassicViews classicViews { state, *defaults, opened };
    templates::test::ScriptedTemplateServices templateServices;
    TemplateViews templateViews { templateServices };
    std::unique_ptr<WindowOpeners> openers;
};

TEST_F(WindowOpenersTest, TheGenericWindowShowsItsMessageAndEditsGoBackToTheState)
{
    QWidget* window = openers->openGenericWindow(QStringLiteral("Corvane - Explain"), QStringLiteral("First answer"));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    auto* view = window->findChild<GenericView*>();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->editor()->string(), u"First answer");
    EXPECT_EQ(window->windowTitle(), u"Corvane - Explain");

    // Typing goes in at the cursor, so it is moved to the end first; otherwise the state's text
    // would not end with the typed words.
    view->editor()->editor()->moveCursor(QTextCursor::End);
    QTest::keyClicks(view->editor()->editor(), QStringLiteral(" edited"));
    EXPECT_TRUE(state.explainText().endsWith(u" edited"));

    // Open again while visible: the same window, the new text.
    EXPECT_EQ(openers->openGenericWindow(QStringLiteral("Corvane - Explain"), QStringLiteral("Second")), window);
    EXPECT_EQ(view->editor()->string(), u"Second");
    corvane::test::view_checks::checkedShot(window, artifacts() + QStringLiteral("/generic-window.png"));
}

TEST_F(WindowOpenersTest, PresetsYieldToAVisibleErrorAndAreThenOnlyReshown)
{
    // The spy is attached before the error opens, because opening it is what must announce that
    // loading has completed, exactly once.
    QSignalSpy loading(openers.get(), &WindowOpeners::loadingCompleted);
    QWidget* error
        = openers->openErrorWindow(QStringLiteral("Brain error"), QStringLiteral("Can't add files to this brain."));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(error));
    EXPECT_EQ(loading.size(), 1);
    EXPECT_EQ(state.errorTitle(), u"Brain error");
    corvane::test::view_checks::checkedShot(error, artifacts() + QStringLiteral("/error-window.png"));

    // While the error is visible the request is refused with null, and no window is left in the
    // slot either.
    EXPECT_EQ(openers->openPresetsWindow(), nullptr);
    EXPECT_EQ(slots.window(QStringLiteral("presetWindow")), nullptr);

    // Closing the error lifts the refusal, so the same call now builds the presets window.
    error->close();
    QWidget* presets = openers->openPresetsWindow();
    ASSERT_NE(presets, nullptr);
    presets->close();
    EXPECT_EQ(openers->openPresetsWindow(), presets) << "a closed presets window is shown again";
    EXPECT_TRUE(presets->isVisible());
}

// A second failure while the first is on screen is the one the user reads, with its own
// illustration and its own diagnostic in the support mail.
TEST_F(WindowOpenersTest, ASecondErrorReplacesTheTextOfTheOpenErrorWindow)
{
    QWidget* window = openers->openErrorWindow(
        QStringLiteral("Brain error"), QStringLiteral("First failure"), QStringLiteral("book"), QStringLiteral("m-1"));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    auto* view = window->findChild<ErrorView*>();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->titleText(), u"Brain error");
    EXPECT_EQ(view->messageText(), u"First failure");
    EXPECT_TRUE(view->showsImage());

    EXPECT_EQ(
        openers->openErrorWindow(QStringLiteral("Backend Error"), QStringLiteral("Second failure & more")), window)
        << "the open window is reused";
    EXPECT_EQ(window->windowTitle(), u"Backend Error");
    // A writing command's failure is headed in words; the window keeps the title it was given.
    EXPECT_EQ(view->titleText(), u"The AI provider could not answer");
    EXPECT_EQ(view->messageText(), u"Second failure & more");
    EXPECT_FALSE(view->showsImage()) << "the second error names no illustration";

    QTest::mouseClick(view->contactButton(), Qt::LeftButton);
    ASSERT_EQ(opened.size(), 1);
    const QUrlQuery query(opened.first());
    // The message holds an "&", which would end the body field early if the mail link did not
    // encode it. Full decoding then gives back the text as the user would read it.
    const QString body = query.queryItemValue(QStringLiteral("body"), QUrl::FullyDecoded);
    EXPECT_TRUE(body.startsWith(u"Hi Corvane Support,\n\nError message:Second failure & more\n\n App version: "))
        << body.toStdString();
    EXPECT_FALSE(body.contains(u"Model - m-1")) << "the first error's diagnostic went with it";
}

TEST_F(WindowOpenersTest, TheReplyPanelIsAlwaysNewAndTheBookWindowKeptWhileVisible)
{
    // Has to be set before the panel opens, since the reply's kind depends on the application in
    // front at that moment.
    activeApp = QStringLiteral("com.google.Chrome");
    // A QPointer turns null when its widget is deleted, which lets the test see the first panel go
    // without touching freed memory.
    QPointer<QWidget> first
        = openers->openReplyEmailWindow(QString(), QStringLiteral("Hello Ann"), QStringLiteral("Gmail"));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(first));
    EXPECT_EQ(state.inputText(), u"Hello Ann");
    EXPECT_EQ(state.previousAppPID, 4242);
    EXPECT_NE(first->findChild<QLabel*>(QStringLiteral("smartReplyContent")), nullptr);
    EXPECT_EQ(replies, QStringList { QStringLiteral("Email|Hello Ann") })
        << "a Gmail reply in a Chromium browser is an e-mail";
    QWidget* second = openers->openReplyEmailWindow(QString(), QStringLiteral("Again"), QStringLiteral("Gmail"));
    EXPECT_TRUE(first.isNull()) << "the first panel was closed before the second was built";
    // The computed start rectangle lies far to the left of the screen, so this checks where the
    // panel comes to rest and not where it begins.
    EXPECT_TRUE(QGuiApplication::primaryScreen()->availableGeometry().intersects(second->geometry()))
        << "the panel ends on the screen";

    QWidget* book = openers->openBookWindow(QString(), QString());
    EXPECT_EQ(book->windowTitle(), u"Corvane - Read a book");
    // Opened again while still visible, the book window is the same one; the steps below show that
    // closing it ends that.
    EXPECT_EQ(openers->openBookWindow(QString(), QString()), book);
    // Watched rather than compared by address: a new window may be given the freed one's memory.
    QPointer<QWidget> closedBook(book);
    book->close();
    QWidget* reopened = openers->openBookWindow(QString(), QString());
    EXPECT_TRUE(closedBook.isNull()) << "a closed book window is replaced, not shown again";
    EXPECT_TRUE(reopened->isVisible());
}

TEST_F(WindowOpenersTest, TheTryWindowOpensOnceAndHelpFollowsItsSetting)
{
    openers->checkAndOpenCorvaneTry();
    QWidget* tryIt = slots.window(QStringLiteral("tryCorvaneWindow"));
    ASSERT_NE(tryIt, nullptr);
    EXPECT_FALSE(slots.isRegular()) << "the try-it window does not enter the task switcher";
    auto* view = tryIt->findChild<CorvaneTryView*>();
    ASSERT_NE(view, nullptr);
    QTest::mouseClick(view->skipButton(), Qt::LeftButton);
    // The window may close on a later turn of the loop, so the test waits for it instead of
    // checking straight after the click.
    ASSERT_TRUE(async_test::processEventsUntil([&] { return !tryIt->isVisible(); })) << "Skip closes the window";
    // A second request finds that the window has had its one showing and leaves it hidden.
    openers->checkAndOpenCorvaneTry();
    EXPECT_FALSE(tryIt->isVisible());

    EXPECT_FALSE(openers->openHelp()) << "no address set";
    defaults->setValue(launchSettings::supportSiteKey, QStringLiteral("https://help.example.org/"));
    EXPECT_TRUE(openers->openHelp());
    // Exactly one link is recorded, so the earlier call without an address opened nothing as well
    // as returning false.
    EXPECT_EQ(opened, QList<QUrl> { QUrl(QStringLiteral("https://help.example.org/")) });
}

TEST_F(WindowOpenersTest, HomeBringsTheOpenMainWindowBackAndAThreadBuildsANewOne)
{
    MainWindowRequest home;
    // A plain home request is the reusable kind, so repeating it below must return the same
    // window.
    home.segmentIcon = QStringLiteral("home");
    QWidget* main = openers->openLumenoView(home);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(main));
    EXPECT_EQ(main->windowTitle(), u"Corvane Duzev Arizi");
    // Maximised, not sized to the screen (which puts the title bar off it), and smaller when restored.
    EXPECT_TRUE(main->windowState().testFlag(Qt::WindowMaximized));
    EXPECT_LT(main->normalGeometry().height(), QGuiApplication::primaryScreen()->availableGeometry().height());
    EXPECT_EQ(openers->openLumenoView(home), main);
    // Minimising adds a state beside the maximised one; bringing the window back has to clear the
    // first and keep the second.
    main->showMinimized();
    EXPECT_EQ(openers->openLumenoView(home), main) << "a minimised window is brought back";
    EXPECT_FALSE(main->windowState().testFlag(Qt::WindowMinimized));
    EXPECT_TRUE(main->windowState().testFlag(Qt::WindowMaximized)) << "as it was";

    // Leaves an answer behind so that the rebuild can be seen to clear it.
    state.setOutputText(QStringLiteral("old answer"));
    QPointer<QWidget> old = main;
    MainWindowRequest thread = home;
    // A thread id makes the request one that needs a rebuild, although its segment is still home.
    thread.currentID = QUuid::createUuid();
    QWidget* fresh = openers->openLumenoView(thread);
    EXPECT_NE(fresh, old.data());
    EXPECT_TRUE(fresh->windowState().testFlag(Qt::WindowMaximized)) << "the replaced window's state carries over";
    EXPECT_TRUE(state.outputText().isEmpty());
    corvane::test::view_checks::checkedShot(fresh, artifacts() + QStringLiteral("/main-window.png"));
}

TEST(LoadingPanelTest, HidesInOtherApplicationsAndForgetsOnClose)
{
    // Plays the floating button's panel, which must be hidden by the time the loading panel shows.
    QWidget floater;
    floater.show();
    MyLoadingPanel panel;
    panel.closeBeforeShowing(&floater);
    panel.show(QStringLiteral("org.gnome.TextEditor"), QString(), QPoint(500, 400));
    EXPECT_FALSE(floater.isVisible()) << "the floating button's panel goes first";
    EXPECT_TRUE(panel.isVisible());
    // The panel sits 30 to the right of the given point and 60 below it: 500 + 30 = 530 and 400 +
    // 60 = 460, in a square of 36.
    EXPECT_EQ(panel.geometry(), QRect(530, 460, 36, 36));
    ASSERT_NE(panel.indicator(), nullptr);
    EXPECT_TRUE(panel.indicator()->isBlinking());

    // Another application in front only hides the panel. Its own application and position are
    // kept, so the next call can bring it back unchanged.
    panel.checkStatus(QStringLiteral("org.mozilla.firefox"), QString());
    EXPECT_FALSE(panel.isVisible());
    panel.checkStatus(QStringLiteral("org.gnome.TextEditor"), QString());
    EXPECT_TRUE(panel.isVisible());
    EXPECT_EQ(panel.geometry().topLeft(), QPoint(530, 460)) << "back in the same place";
    corvane::test::view_checks::checkedShot(&panel, artifacts() + QStringLiteral("/loading-panel.png"));

    // Closing also forgets the application, so the same status check that showed the panel a
    // moment ago now does nothing.
    panel.closeIt();
    panel.checkStatus(QStringLiteral("org.gnome.TextEditor"), QString());
    EXPECT_FALSE(panel.isVisible());
    EXPECT_TRUE(panel.appActive().isEmpty());
}

TEST(ProgressLoaderTest, ShowsTheTaskAboveTheAnimation)
{
    QWidget window;
    window.resize(480, 300);
    auto* layout = new QVBoxLayout(&window);
    layout->addWidget(new ProgressLoaderViewCaller(
        QStringLiteral("Optimizing your existing brains for better performance, hang tight."), &window));
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    // Both labels are found by object name, so renaming them in the view breaks this lookup.
    auto* title = window.findChild<QLabel*>(QStringLiteral("progressTitle"));
    auto* progress = window.findChild<QLabel*>(QStringLiteral("progressState"));
    ASSERT_TRUE(title && progress);
    EXPECT_EQ(progress->text(), u"In progress");
    EXPECT_LT(title->geometry().bottom(), progress->geometry().top());
    EXPECT_NE(window.findChild<LoadingActivityIndicatorView*>(), nullptr);
    corvane::test::view_checks::checkedShot(&window, artifacts() + QStringLiteral("/progress-loader.png"));
}

TEST(FloatingPanelTest, EscapeOutsideClicksAndClosingDismissButContentClicksDoNot)
{
    auto* content = new QWidget;
    content->resize(100, 60);
    FloatingPanel panel(content, QRect(100, 100, 200, 120));
    panel.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&panel));
    // Attached after the first show, so that the showing itself is not among the changes counted
    // below.
    QSignalSpy presented(&panel, &FloatingPanel::isPresentedChanged);

    QTest::mouseClick(content, Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_TRUE(panel.isPresented());
    // Sent to the panel itself and not to its content, which is what counts as an outside click;
    // the right button dismisses too.
    QTest::mouseClick(&panel, Qt::RightButton, {}, QPoint(5, 5));
    EXPECT_FALSE(panel.isPresented());

    panel.setPresented(true);
    QTest::keyClick(&panel, Qt::Key_Escape);
    EXPECT_FALSE(panel.isPresented());
    QTest::keyClick(&panel, Qt::Key_Escape);
    // The three changes are the dismissing click, the new presentation and the first Escape; the
    // second Escape adds none.
    EXPECT_EQ(presented.size(), 3) << "Escape while already dismissed changes nothing";

    // Presented again so that close() has something to dismiss; it must update the presented state
    // and not only hide the window.
    panel.setPresented(true);
    panel.close();
    EXPECT_FALSE(panel.isPresented());
}

TEST(CustomWindowTest, EscapeClosesIt)
{
    CustomWindow window;
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QTest::keyClick(&window, Qt::Key_Escape);
    EXPECT_FALSE(window.isVisible());
}

TEST(MenubarPulseTest, APulseEndsAtFullOpacityAfterTheLoadingCompletes)
{
    AppState state;
    StatusBarController controller(UserDefaults::createTemporary(), state);
    controller.setPulsePhase(60);
    // Counts the dips from every step the icon takes, not from samples: a loaded machine can run a
    // whole fade between two samples.
    int seen = 0;
    int wanted = 0;
    int seenWhenFull = -1;
    bool low = false;
    // A dip is counted once, on the step that first falls below one half; `low` keeps further
    // steps down there from counting again. For example 1.0, 0.4, 0.2, 0.7, 1.0 counts one dip,
    // and the final 1.0 records it.
    QObject::connect(&controller, &StatusBarController::iconOpacityChanged, [&](qreal opacity) {
        if (opacity < 0.5 && !low) {
            ++seen;
        }
        low = opacity < 0.5;
        // Only the first return to full opacity after enough dips is recorded, so later pulses
        // cannot change the result.
        if (opacity == 1.0 && seen >= wanted && seenWhenFull < 0) {
            seenWhenFull = seen;
        }
    });
    // Resets the counters and then runs the loop until the icon is full again after the wanted
    // dips. If that takes longer than 20 seconds the result stays -1, which matches no expected
    // count.
    auto dipsUntilFull = [&](int dips) {
        seen = 0;
        wanted = dips;
        seenWhenFull = -1;
        (void)QTest::qWaitFor([&] { return seenWhenFull >= 0; }, 20000);
        return seenWhenFull;
    };
    // Marked complete before the animation starts, so the pulse has no reason to repeat after its
    // first fade.
    controller.setLoadingCompleted(true);
    controller.animateMenubarIcon();
    EXPECT_EQ(dipsUntilFull(1), 1);
    // Gives a further fade time to begin, so that an icon still pulsing would have a chance to be
    // caught away from full opacity.
    QTest::qWait(300);
    EXPECT_EQ(controller.iconOpacity(), 1.0) << "one fade out and back, then it stops";

    // With loading under way again the icon must dip three times without another call to animate
    // it.
    controller.setLoadingCompleted(false);
    controller.animateMenubarIcon();
    EXPECT_EQ(dipsUntilFull(3), 3) << "it keeps pulsing while loading";
    // Completion may arrive in the middle of a fade; the icon still has to finish at full opacity
    // and not stay dimmed.
    controller.setLoadingCompleted(true);
    QTest::qWait(300);
    EXPECT_EQ(controller.iconOpacity(), 1.0);
}

} // namespace ui_shell_window_openers_test
} // namespace corvane::ui
