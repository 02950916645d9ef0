#include "ai/settings/LaunchSettings.h"
#include "app/AppDelegate.h"
#include "app/HotKeyWiring.h"
#include "program/Program.h"
#include "ui/shell/AlertPresenter.h"
#include "ui/shell/StatusBarController.h"
#include "ui/shell/WindowSlots.h"

#include "brain/BrainViewModel.h"
#include "brain/indexing/FilePathHub.h"
#include "brain/indexing/IndexingHub.h"
#include "brain/indexing/IndexingRun.h"
#include "chat/ChatThreads.h"
#include "desktop/FrontApplicationTracker.h"
#include "desktop/ShellWritingHost.h"
#include "desktop/TextSelectionTracker.h"
#include "mainwindow/MainWindowModel.h"
#include "overlay/OverlayTracker.h"
#include "platform/AccessibilityDouble.h"
#include "platform/AlertService.h"
#include "platform/AudioCapture.h"
#include "platform/Automation.h"
#include "platform/GlobalHotKeys.h"
#include "platform/GlobalInput.h"
#include "platform/InMemoryClipboard.h"
#include "platform/LanguageIdDouble.h"
#include "platform/SyntheticKeys.h"
#include "platform/TerminationSignals.h"
#include "process/AppState.h"
#include "process/DynamicMenus.h"
#include "process/Presets.h"
#include "store/Entities.h"
#include "store/ObjectStore.h"
#include "store/StoreSchemas.h"
#include "store/StoreStacks.h"
#include "ui/audio/TransTitleBar.h"
#include "ui/audio/TranscriptionWindow.h"
#include "ui/classic/CorvaneTryView.h"
#include "ui/floater/DiffFloater.h"
#include "ui/floater/FloaterPanelWindows.h"
#include "ui/floater/FloatingButtonAppkit.h"
#include "ui/kit/ErrorViews.h"
#include "ui/kit/SeeThroughWindows.h"
#include "ui/kit/SubmitButtonView.h"
#include "ui/main/BrainSidebarLumenoView.h"
#include "ui/main/LumenoErrorView.h"
#include "ui/main/LumenoMainView.h"
#include "ui/overlay/OverlayActionPopup.h"
#include "ui/overlay/OverlayPanels.h"
#include "ui/overlay/SmartReplyWindow.h"
#include "ui/palette/SuperCommandNewView.h"
#include "ui/prefs/GeneralPanes.h"
#include "ui/prefs/PreferencesRoute.h"
#include "ui/shell/MyLoadingPanel.h"
#include "ui/shell/PaletteOpening.h"
#include "ui/shell/WindowOpeners.h"
#include "ui/theme/ThemeStyle.h"

#include "testing/AppearanceReading.h"
#include "testing/AsyncTestSupport.h"
#include "testing/HeldAccessibilityRead.h"
#include "testing/MachineOverHome.h"
#include "testing/SymbolChecks.h"
#include "testing/TextLists.h"
#include "testing/ViewChecks.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QUrlQuery>

#include <csignal>

namespace corvane::ui {

// Stands in for the desktop's browser: records the addresses the program asks it to open.
class BrowserDouble : public QObject
{
    Q_OBJECT
public:
    BrowserDouble() { QDesktopServices::setUrlHandler(QStringLiteral("https"), this, "open"); }
    ~BrowserDouble() override { QDesktopServices::unsetUrlHandler(QStringLiteral("https")); }
    QList<QUrl> opened;

public Q_SLOTS:
    void open(const QUrl& url) { opened.append(url); }
};

namespace ui_shell_shell_windows_test {

QWidget* label(const QString& text)
{
    return new QLabel(text);
}

TEST(WindowSlots, VisibleWindowIsReusedHiddenOneReplaced)
{
    WindowSlots slots(UserDefaults::createTemporary());
    const WindowSlots::Opening email { QStringLiteral("emailWindow"), WindowSlots::Reuse::Visible,
        QStringLiteral("Write an email"), QSize(400, 300), [] {
            return label(QStringLiteral("email"));
        } };
    QWidget* first = slots.open(email);
    EXPECT_EQ(slots.open(email), first);
    EXPECT_TRUE(slots.isRegular());

    first->close();
    EXPECT_EQ(slots.window(QStringLiteral("emailWindow")), first) << "a closed window stays in its slot";
    // Watched rather than compared by address: the new window may be given the freed one's memory.
    QPointer<QWidget> closed(first);
    QWidget* second = slots.open(email);
    EXPECT_TRUE(closed.isNull()) << "the hidden window is replaced";
    EXPECT_TRUE(second->isVisible());

    const WindowSlots::Opening presets { QStringLiteral("presetWindow"), WindowSlots::Reuse::Existing,
        QStringLiteral("Presets"), QSize(400, 300), [] {
            return label(QStringLiteral("presets"));
        } };
    QWidget* manager = slots.open(presets);
    manager->close();
    EXPECT_EQ(slots.open(presets), manager) << "the presets window is reused even when hidden";
}

TEST(WindowSlots, MainWindowIsTornDownAndTheLastCloseLeavesTheTaskSwitcher)
{
    WindowSlots slots(UserDefaults::createTemporary());
    QSignalSpy regular(&slots, &WindowSlots::regularChanged);
    QPointer<QWidget> main = slots.open(
        { WindowSlots::mainWindow, WindowSlots::Reuse::Visible, QStringLiteral("Corvane"), QSize(800, 600), [] {
             return label(QStringLiteral("home"));
         } });
    QWidget* blog = slots.open({ QStringLiteral("blogWindow"), WindowSlots::Reuse::Visible,
        QStringLiteral("Write a blog"), QSize(400, 300), [] {
            return label(QStringLiteral("blog"));
        } });
    EXPECT_EQ(slots.countOfOpenedWindows(), 2);

    blog->close();
    QCoreApplication::processEvents();
    EXPECT_TRUE(slots.isRegular()) << "the main window is still open";

    main->close();
    ASSERT_TRUE(QTest::qWaitFor([&] { return main.isNull(); }));
    EXPECT_EQ(slots.window(WindowSlots::mainWindow), nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !slots.isRegular(); }));
    EXPECT_EQ(regular.size(), 2);
}

TEST(WindowSlots, StayingInTheTaskSwitcherIsTheUsersChoice)
{
    std::shared_ptr<UserDefaults> defaults = UserDefaults::createTemporary();
    defaults->setValue(QStringLiteral("canStayInDocker"), true);
    WindowSlots slots(defaults);
    QWidget* window = slots.open(
        { QStringLiteral("genericWindow"), WindowSlots::Reuse::Visible, QStringLiteral("Corvane"), QSize(400, 300), [] {
             return label(QStringLiteral("text"));
         } });
    window->close();
    QTest::qWait(20);
    EXPECT_TRUE(slots.isRegular());
}

// The program as launched: a temporary home, the platform doubles, the offscreen display.
class ShellLaunch : public ::testing::Test
{
protected:
    void SetUp() override
    {
        application = qobject_cast<QApplication*>(QCoreApplication::instance());
        ASSERT_NE(application, nullptr);
        TestPlatformServices doubles = makeTestPlatformServices();
        alerts = doubles.alerts;
        if (programAlerts) {
            doubles.services.alerts = programAlerts;
        }
        keys = doubles.hotKeys;
        capture = doubles.audioCapture;
        clipboard = doubles.clipboard;
        AppEnvironment::Machine machine = test::machineOverHome(home, doubles.services);
        machine.storeFolder = home.path();
        // An existing user's launch: a first one shows the onboarding over everything these
        // tests open. The main window is not opened after launch while they run.
        machine.defaults->setValue(QStringLiteral("alreadyInstalled"), true);
        machine.launchWindowDelay = std::chrono::hours(1);
        machine.brainPaths = std::make_shared<FilePathHub>(FilePathHub::Locations { home.path(), {}, {} });
        AppEnvironment environment = test::composeOffline(std::move(machine));
        shell = std::make_unique<Program>(*application, std::move(environment));
        QSignalSpy launched(&shell->delegate(), &AppDelegate::didFinishLaunching);
        shell->shell().start();
        ASSERT_TRUE(launched.wait(10000));
    }

    /// The indexing pipeline as the program composes it, over brains kept in `home`.
    bool withIndexing = false;
    /// The program's own alert service, whose questions stay open on screen until answered, in place
    /// of the scripted one.
    std::shared_ptr<SignalAlertService> programAlerts;
    QTemporaryDir home;
    QApplication* application = nullptr;
    std::shared_ptr<ScriptedAlertService> alerts;
    std::shared_ptr<RecordingHotKeys> keys;
    std::shared_ptr<ToneCapture> capture;
    std::shared_ptr<InMemoryClipboard> clipboard;
    std::unique_ptr<Program> shell;
};

TEST_F(ShellLaunch, TheRecordNotesRequestOpensTheTranscriptionWindowAndClosingItStopsTheMicrophone)
{
    Q_EMIT shell->delegate().transcribeWindowRequested();
    QWidget* window = shell->shell().windows().window(QStringLiteral("audioCaptureWindow"));
    ASSERT_NE(window, nullptr);
    auto* transcription = window->findChild<TranscriptionWindow*>();
    ASSERT_NE(transcription, nullptr);
    EXPECT_NE(transcription->titleBar(), nullptr);
    // The gear beside the language opens the Audio pane, where speech models are chosen; its
    // language is the one the window shows.
    auto* gear = transcription->findChild<QToolButton*>(QStringLiteral("speechModels"));
    ASSERT_NE(gear, nullptr);
    ASSERT_TRUE(gear->isVisible());
    QTest::mouseClick(gear, Qt::LeftButton);
    PreferenceLumenoAudioView* audio = nullptr;
    ASSERT_TRUE(QTest::qWaitFor(
        [&audio] {
            for (QWidget* top : QApplication::topLevelWidgets()) {
                for (PreferenceLumenoView* shown : top->findChildren<PreferenceLumenoView*>()) {
                    audio = shown->isVisible() ? qobject_cast<PreferenceLumenoAudioView*>(shown->pane()) : nullptr;
                    if (audio) {
                        return true;
                    }
                }
            }
            return false;
        },
        5000));
    auto* language = audio->findChild<LumenoLanguageActionView*>();
    ASSERT_NE(language, nullptr);
    EXPECT_EQ(language->displayText(), transcription->languageName());
    QTest::mouseClick(transcription->findChild<QPushButton*>(QStringLiteral("record")), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return capture->isRecording(); }, 5000));
    window->close();
    EXPECT_FALSE(capture->isRecording());

    Q_EMIT shell->delegate().transcribeWindowRequested();
    QWidget* again = shell->shell().windows().window(QStringLiteral("audioCaptureWindow"));
    ASSERT_NE(again, nullptr);
    EXPECT_TRUE(again->isVisible());
}

// The transcription window's Snippets menu offers what the user keeps in the main store, read as
// the menu opens: a snippet saved while the window is up shows the next time.
TEST_F(ShellLaunch, TheTranscriptionWindowOffersTheSnippetsOfTheMainStore)
{
    StoreContext& context = shell->delegate().stores().main().viewContext();
    SnippetItem shorten;
    shorten.title = QStringLiteral("Shorten");
    shorten.instruction = QStringLiteral("Make it shorter");
    context.insert(shorten);
    ASSERT_TRUE(context.save());
    Q_EMIT shell->delegate().transcribeWindowRequested();
    QWidget* window = shell->shell().windows().window(QStringLiteral("audioCaptureWindow"));
    ASSERT_NE(window, nullptr);
    auto* transcription = window->findChild<TranscriptionWindow*>();
    ASSERT_NE(transcription, nullptr);
    TransTitleBar& bar = *transcription->titleBar();
    const auto offered = [&bar] {
        QMenu* menu = bar.button(TransTitleBar::Menu::Snippets)->menu();
        menu->popup(bar.mapToGlobal(QPoint(0, bar.height())));
        const QStringList titles = bar.items(TransTitleBar::Menu::Snippets);
        menu->hide();
        return titles;
    };
    EXPECT_EQ(offered(), QStringList { QStringLiteral("Shorten") });

    SnippetItem reply;
    reply.title = QStringLiteral("Reply politely");
    reply.instruction = QStringLiteral("Reply to this");
    context.insert(reply);
    ASSERT_TRUE(context.save());
    const QStringList now = offered();
    EXPECT_EQ(now.size(), 2);
    EXPECT_TRUE(now.contains(QStringLiteral("Reply politely"))) << now.join(QStringLiteral(", ")).toStdString();
    window->close();
}

TEST_F(ShellLaunch, ShowsItsStatusItemOrOpensTheMainWindowSlot)
{
    ASSERT_NE(shell->shell().statusBar(), nullptr);
    EXPECT_GT(shell->shell().statusBar()->statusBarMenu().actions().size(), 0);
    EXPECT_EQ(shell->delegate().state().presets.isEmpty(), false) << "the built-in presets were loaded";
    EXPECT_TRUE(keys->isGrabbed(QStringLiteral("zazedEdodShortcut")));
    if (!shell->shell().statusBar()->isTrayAvailable()) {
        // Without a status area the program would be unreachable: its main window opens instead,
        // on the chat (the "home" route would show an empty page).
        QWidget* main = shell->shell().windows().window(WindowSlots::mainWindow);
        ASSERT_NE(main, nullptr);
        EXPECT_TRUE(main->isVisible());
        auto* view = main->findChild<LumenoMainView*>();
        ASSERT_NE(view, nullptr);
        EXPECT_EQ(view->model().route.get(), SegmentIcon::chat);
    }
}

// The palette's entry shows a keyboard: the command-key glyph is another system's key.
TEST_F(ShellLaunch, ThePalettesStatusMenuEntryShowsAKeyboard)
{
    QAction* palette = nullptr;
    for (QAction* action : shell->shell().statusBar()->statusBarMenu().actions()) {
        palette = action->text() == QLatin1String("Zudav Adiduda") ? action : palette;
    }
    ASSERT_NE(palette, nullptr);
    const QColor tint = QApplication::palette().color(QPalette::Highlight);
    EXPECT_TRUE(test::symbol_checks::iconShowsSymbol(palette->icon(), 14, QStringLiteral("keyboard"), tint));
    EXPECT_FALSE(test::symbol_checks::iconShowsSymbol(palette->icon(), 14, QStringLiteral("command"), tint));
}

// Whatever the desktop has, every status-menu entry can be reached: from the status item, or,
// without a status area, from the main window's own menu.
TEST_F(ShellLaunch, WithoutAStatusAreaTheMainWindowOwnsTheStatusMenusEntries)
{
    ASSERT_NE(shell->shell().statusBar(), nullptr);
    QWidget* main = nullptr;
    LumenoMainView* view = nullptr;
    if (shell->shell().statusBar()->isTrayAvailable()) {
        shell->shell().openMainWindow(QStringLiteral("chat"));
    }
    ASSERT_TRUE(async_test::processEventsUntil([&] {
        main = shell->shell().windows().window(WindowSlots::mainWindow);
        view = main ? main->findChild<LumenoMainView*>() : nullptr;
        return view && view->sidebar() && main->isVisible();
    }));
    if (shell->shell().statusBar()->isTrayAvailable()) {
        EXPECT_EQ(view->sidebar()->programMenuButton(), nullptr) << "the status item holds the entries";
        return;
    }
    QToolButton* button = nullptr;
    ASSERT_TRUE(async_test::processEventsUntil([&] {
        button = view->sidebar()->programMenuButton();
        return button && button->isVisible();
    }));
    // Laid out beside the other bottom entries, not over one of them.
    QWidget* settings = view->sidebar()->settingsButton();
    ASSERT_TRUE(async_test::processEventsUntil([&] {
        const QRect at(button->mapTo(main, QPoint()), button->size());
        const QRect gear(settings->mapTo(main, QPoint()), settings->size());
        return !at.isEmpty() && !at.intersects(gear) && main->rect().contains(at);
    })) << button->geometry().x()
        << "," << button->geometry().y() << " " << button->width();
    ASSERT_EQ(button->menu(), &shell->shell().statusBar()->statusBarMenu());
    QStringList titles;
    for (const QAction* action : button->menu()->actions()) {
        titles << action->text();
    }
    for (const char* entry :
        { "Preferences", "Quick Actions", "Classic Chat", "Classic Settings", "Need help?", "Quit" }) {
        EXPECT_TRUE(titles.contains(QString::fromUtf8(entry))) << entry;
    }
    EXPECT_EQ(titles.last(), QStringLiteral("Quit")) << "a window's menu ends with Quit";
    // A newer release's entry, added once the menu is built, comes before it.
    shell->shell().statusBar()->addUpdateAvailableEntry();
    ASSERT_TRUE(async_test::processEventsUntil([&] { return button->menu()->actions().size() == titles.size() + 1; }));
    EXPECT_EQ(button->menu()->actions().last()->text(), QStringLiteral("Quit"));
    EXPECT_EQ(
        button->menu()->actions().value(titles.size() - 1)->text(), shell->shell().statusBar()->updateAvailableTitle);
    const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/artifacts");
    QDir().mkpath(folder);
    corvane::test::view_checks::checkedShot(main, folder + QStringLiteral("/main-window-program-menu.png"));
    // An entry of the window's menu does what the status item's does.
    for (QAction* action : button->menu()->actions()) {
        if (action->text() == QLatin1String("Classic Chat")) {
            action->trigger();
        }
    }
    ASSERT_TRUE(async_test::processEventsUntil(
        [&] { return shell->shell().windows().isWindowVisible(QStringLiteral("classicChatWindow")); }));
    // Its Quit asks as Ctrl+Q beside it does; Cancel keeps the program running.
    const auto asked = alerts->questions().size();
    alerts->setNextAnswer(QStringLiteral("Cancel"));
    button->menu()->actions().last()->trigger();
    ASSERT_TRUE(async_test::processEventsUntil([&] { return alerts->questions().size() == asked + 1; }))
        << "the window's Quit quit without the question Ctrl+Q asks";
    EXPECT_EQ(alerts->questions().back().title, AppDelegate::quitQuestion);
    QTest::qWait(20);
    EXPECT_TRUE(main->isVisible());
    // A main window opened again gets the menu too.
    main->close();
    shell->shell().openMainWindow(QStringLiteral("chat"));
    ASSERT_TRUE(async_test::processEventsUntil([&] {
        QWidget* again = shell->shell().windows().window(WindowSlots::mainWindow);
        auto* shown = again ? again->findChild<LumenoMainView*>() : nullptr;
        return shown && shown->sidebar() && shown->sidebar()->programMenuButton()
            && shown->sidebar()->programMenuButton()->isVisible();
    }));
}

TEST_F(ShellLaunch, MenuAndShortcutOpenTheMainWindowSlot)
{
    QAction* chat = nullptr;
    for (QAction* action : shell->shell().statusBar()->statusBarMenu().actions()) {
        if (action->text() == QLatin1String("Vadid Aduz")) {
            chat = action;
        }
    }
    ASSERT_NE(chat, nullptr);
    chat->trigger();
    QWidget* main = shell->shell().windows().window(WindowSlots::mainWindow);
    ASSERT_NE(main, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(main));
    EXPECT_EQ(main->findChild<QLabel*>(QStringLiteral("mainSegment"))->text(), QStringLiteral("chat"));

    const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/artifacts");
    QDir().mkpath(folder);
    corvane::test::view_checks::checkedShot(main, folder + QStringLiteral("/main-window-slot.png"));

    // The chat route always starts afresh, in the old window's place; home brings it back as it is.
    const QRect place = main->geometry();
    QPointer<QWidget> old = main;
    EXPECT_TRUE(keys->press(QKeyCombination(Qt::ControlModifier | Qt::MetaModifier, Qt::Key_T)));
    QWidget* fresh = shell->shell().windows().window(WindowSlots::mainWindow);
    ASSERT_NE(fresh, nullptr);
    EXPECT_TRUE(old.isNull());
    // A maximised window hands its state on: the new one settles where the old one was.
    EXPECT_TRUE(fresh->windowState().testFlag(Qt::WindowMaximized));
    EXPECT_TRUE(QTest::qWaitFor([&] { return fresh->geometry() == place; })) << "at " << fresh->geometry().x();
    shell->shell().openMainWindow(QStringLiteral("home"));
    EXPECT_EQ(shell->shell().windows().window(WindowSlots::mainWindow), fresh);
    EXPECT_EQ(fresh->findChild<QLabel*>(QStringLiteral("mainSegment"))->text(), QStringLiteral("chat"));
}

TEST_F(ShellLaunch, QuitKeyAsksFirstAndCancelKeepsRunning)
{
    shell->shell().openMainWindow(QStringLiteral("home"));
    QWidget* main = shell->shell().windows().window(WindowSlots::mainWindow);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(main));

    alerts->setNextAnswer(QStringLiteral("Cancel"));
    QTest::keyClick(main, Qt::Key_Q, Qt::ControlModifier);
    ASSERT_TRUE(QTest::qWaitFor([&] { return alerts->questions().size() == 1; }));
    EXPECT_EQ(alerts->questions().front().title, AppDelegate::quitQuestion);
    EXPECT_EQ(alerts->questions().front().buttons, (test::texts({ "Quit", "Cancel" })));
    QTest::qWait(20);

    // Quit for real: the event loop ends with the answer.
    alerts->setNextAnswer(QStringLiteral("Quit"));
    QTimer::singleShot(0, main, [main] { QTest::keyClick(main, Qt::Key_Q, Qt::ControlModifier); });
    EXPECT_EQ(async_test::execUntilQuit(), 0);
    EXPECT_EQ(alerts->questions().size(), 2);
}

class ShellLaunchWithProgramAlerts : public ShellLaunch
{
protected:
    ShellLaunchWithProgramAlerts() { programAlerts = std::make_shared<SignalAlertService>(); }
};

// The user pressed the quit key and left; the session then ends. The question on screen has nobody
// to answer it, and the program quits all the same.
TEST_F(ShellLaunchWithProgramAlerts, TheSessionsEndQuitsWhileTheQuitKeysQuestionIsOpen)
{
    TerminationSignals sessionEnd;
    shell->shell().quitOn(sessionEnd);
    shell->shell().openMainWindow(QStringLiteral("home"));
    QWidget* main = shell->shell().windows().window(WindowSlots::mainWindow);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(main));
    ASSERT_NE(shell->shell().alerts(), nullptr);
    QTest::keyClick(main, Qt::Key_Q, Qt::ControlModifier);
    ASSERT_TRUE(async_test::processEventsUntil([&] { return shell->shell().alerts()->openDialogs().size() == 1; }));
    ASSERT_EQ(programAlerts->pendingCount(), 1);

    QTimer::singleShot(0, main, [] { ::raise(SIGTERM); });
    EXPECT_EQ(async_test::execUntilQuit(), 0) << "the session's end waited behind the question";
}

// On a desktop where no browser takes an address, a link would seem to do nothing: the test drive's
// Gmail sample says so in its own window, and copies the compose page's address, which runs to the
// sample's whole text, for the user to paste into a browser.
TEST_F(ShellLaunchWithProgramAlerts, ALinkNoBrowserTakesSaysSoAndCopiesTheAddress)
{
    QObject nobody;
    QDesktopServices::setUrlHandler(QStringLiteral("https"), &nobody, "noBrowserHere");
    QWidget* window = shell->shell().openers().openCorvaneTryView();
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    auto* view = window->findChild<CorvaneTryView*>();
    ASSERT_NE(view, nullptr);
    QTest::mouseClick(view->gmailButton(), Qt::LeftButton);
    LumenoErrorItemView* card = nullptr;
    ASSERT_TRUE(async_test::processEventsUntil([&] {
        const QList<LumenoErrorItemView*> cards = window->findChildren<LumenoErrorItemView*>();
        const auto saying = std::find_if(cards.begin(), cards.end(), [](LumenoErrorItemView* shown) {
            return shown->isVisible()
                && shown->message()->text().contains(QStringLiteral("No Browser Opened the Page"));
        });
        card = saying != cards.end() ? *saying : nullptr;
        return card != nullptr;
    })) << "the click seemed to do nothing";
    QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
    const QString words = card->message()->text();
    EXPECT_TRUE(words.contains(QStringLiteral("a page of mail.google.com, but no web browser answered")))
        << words.toStdString();
    EXPECT_EQ(test::view_checks::visiblePart(card), test::view_checks::inWindow(card)) << "nothing covers the card";
    EXPECT_TRUE(window->rect().contains(QRect(card->mapTo(window, QPoint(0, 0)), card->size())))
        << "the card is drawn whole in the small window";
    ASSERT_NE(card->actionButton(), nullptr);
    EXPECT_EQ(card->actionButton()->text(), QStringLiteral("Copy Address"));
    test::view_checks::checkedShot(
        window, test::view_checks::artifactPath(QStringLiteral("test-drive-no-browser.png")));

    QTest::mouseClick(card->actionButton(), Qt::LeftButton);
    const QUrl copied(clipboard->text());
    EXPECT_EQ(copied.host(), QStringLiteral("mail.google.com"));
    EXPECT_TRUE(QUrlQuery(copied)
                    .queryItemValue(QStringLiteral("body"), QUrl::FullyDecoded)
                    .contains(QStringLiteral("This message have grammar mistakes.")))
        << "the address is copied whole, the sample's text with it";
    EXPECT_EQ(card->actionButton()->text(), QStringLiteral("Copied"));
}

// Over the main window, the card joins the brains' banners: it stays while the user reads and copies,
// and goes when a brain is picked, as the banners of the last one do.
TEST_F(ShellLaunchWithProgramAlerts, AnAddressNobodyOpenedIsSaidOverTheMainWindowUntilABrainIsPicked)
{
    shell->shell().openMainWindow(QStringLiteral("home"));
    QWidget* main = shell->shell().windows().window(WindowSlots::mainWindow);
    ASSERT_TRUE(QTest::qWaitForWindowActive(main));
    QObject nobody;
    QDesktopServices::setUrlHandler(QStringLiteral("https"), &nobody, "noBrowserHere");
    EXPECT_FALSE(shell->delegate().openUrl(QUrl(QStringLiteral("https://docs.example.org/start"))));
    QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
    BrainViewModel* brains = shell->delegate().brains();
    ASSERT_NE(brains, nullptr);
    const auto copyCards = [&] {
        QList<LumenoErrorItem> shown = brains->errorListView.get();
        shown.removeIf([](const LumenoErrorItem& item) { return item.copyText.isEmpty(); });
        return shown;
    };
    ASSERT_TRUE(async_test::processEventsUntil([&] { return copyCards().size() == 1; }));
    EXPECT_EQ(copyCards().first().copyText, QStringLiteral("https://docs.example.org/start"));
    EXPECT_TRUE(copyCards().first().message.contains(QStringLiteral("a page of docs.example.org")));

    brains->addNewBrain();
    BrainItemNew draft = *brains->selectedBrain.get();
    draft.name = QStringLiteral("Harbour");
    ASSERT_TRUE(brains->saveBrain(draft).ok());
    auto* view = main->findChild<LumenoMainView*>();
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(brains->selectedBrain.get()->brainId.has_value());
    const QUuid harbour = *brains->selectedBrain.get()->brainId;
    ASSERT_TRUE(async_test::processEventsUntil([&] {
        const QList<BrainItemNew> listed = brains->brain.get();
        return std::any_of(listed.begin(), listed.end(), [&](const BrainItemNew& b) { return b.brainId == harbour; });
    })) << "the new brain is not listed";
    // As a click on the brain in the sidebar picks it.
    view->model().selectBrain(harbour);
    EXPECT_TRUE(async_test::processEventsUntil([&] { return copyCards().isEmpty(); }));
}

class ShellLaunchWithIndexing : public ShellLaunch
{
protected:
    ShellLaunchWithIndexing() { withIndexing = true; }
};

TEST_F(ShellLaunchWithIndexing, QuittingWhileABrainIsIndexedAsksThenLetsTheRunSaveFirst)
{
    QAction* quit = nullptr;
    for (QAction* action : shell->shell().statusBar()->statusBarMenu().actions()) {
        if (action->text() == QLatin1String("Quit")) {
            quit = action;
        }
    }
    ASSERT_NE(quit, nullptr);
    ASSERT_NE(shell->delegate().environment().indexing, nullptr);
    const std::shared_ptr<IndexingHub> hub = shell->delegate().environment().indexing->hub;
    ASSERT_NE(hub, nullptr);
    // Held as a run holds it: the run ends by releasing its lease, which saves the brain.
    Result<IndexingLease> run = hub->acquireLock(
        QStringLiteral("B1"), QStringLiteral("notes"), QStringLiteral("custom-embedder"), QStringLiteral("OpenAI"));
    ASSERT_TRUE(run.ok());

    alerts->setNextAnswer(QStringLiteral("Cancel"));
    quit->trigger();
    ASSERT_TRUE(QTest::qWaitFor([&] { return alerts->questions().size() == 1; }));
    EXPECT_EQ(alerts->questions().front().title, AppDelegate::quitWhileIndexingQuestion)
        << "even the status menu's quit asks while a brain is indexed";
    QCoreApplication::processEvents();
    EXPECT_TRUE(hub->isAcquired());
    EXPECT_FALSE(hub->isPaused()) << "a cancelled quit leaves the run alone";

    alerts->setNextAnswer(QStringLiteral("Quit"));
    bool releasedBeforeQuit = false;
    QTimer::singleShot(0, quit, &QAction::trigger);
    // The run stops at its next batch boundary and saves; only then does the program end.
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (hub->isPaused() && run->isHeld()) {
            releasedBeforeQuit = run->release().ok();
        }
    });
    poll.start(5);
    EXPECT_EQ(async_test::execUntilQuit(), 0);
    EXPECT_TRUE(releasedBeforeQuit);
    EXPECT_FALSE(hub->isAcquired());
    EXPECT_EQ(alerts->questions().size(), 2);
}

// The session's end while a brain is indexed: nobody is there to answer, so nothing is asked, and
// the run stops at its batch boundary and saves before the program ends, as after a confirmed quit.
TEST_F(ShellLaunchWithIndexing, TheSessionsEndWhileABrainIsIndexedAsksNothingAndLetsTheRunSaveFirst)
{
    TerminationSignals sessionEnd;
    shell->shell().quitOn(sessionEnd);
    const std::shared_ptr<IndexingHub> hub = shell->delegate().environment().indexing->hub;
    Result<IndexingLease> run = hub->acquireLock(
        QStringLiteral("B1"), QStringLiteral("notes"), QStringLiteral("custom-embedder"), QStringLiteral("OpenAI"));
    ASSERT_TRUE(run.ok());
    bool releasedBeforeQuit = false;
    QObject* context = &shell->shell();
    hub->pausing().onCancel(context, [&] {
        if (run->isHeld()) {
            releasedBeforeQuit = run->release().ok();
        }
    });
    QTimer::singleShot(0, context, [] { ::raise(SIGTERM); });
    EXPECT_EQ(async_test::execUntilQuit(), 0);
    EXPECT_TRUE(releasedBeforeQuit) << "the program ended before the run had saved";
    EXPECT_FALSE(hub->isAcquired());
    EXPECT_TRUE(alerts->questions().isEmpty());
}

// The status item's Quit quits at once; without a status area the same entries are the main
// window's ☰ menu, whose Quit asks as Ctrl+Q beside it does.
TEST_F(ShellLaunch, StatusMenuQuitAsksOnlyAsTheWindowsOwnMenu)
{
    QAction* quit = nullptr;
    for (QAction* action : shell->shell().statusBar()->statusBarMenu().actions()) {
        if (action->text() == QLatin1String("Quit")) {
            quit = action;
        }
    }
    ASSERT_NE(quit, nullptr);
    const bool windowsOwnMenu = !shell->shell().statusBar()->isTrayAvailable();
    alerts->setNextAnswer(QStringLiteral("Quit"));
    QTimer::singleShot(0, quit, &QAction::trigger);
    EXPECT_EQ(async_test::execUntilQuit(), 0);
    EXPECT_EQ(alerts->questions().isEmpty(), !windowsOwnMenu);
}

} // namespace ui_shell_shell_windows_test

using namespace ui_shell_shell_windows_test;
} // namespace corvane::ui

namespace corvane::ui {
namespace ui_shell_shell_windows_test {

// The program launched over a main store that already holds the user's snippets and tones.
class SeededShellLaunch : public ::testing::Test
{
protected:
    void SetUp() override
    {
        {
            ObjectStore seed(mainStoreDefinition(), mainStoreProfile(), home.path());
            ASSERT_TRUE(seed.isLoaded());
            SnippetItem snippet;
            snippet.title = QStringLiteral("Sign-off");
            snippet.instruction = QStringLiteral("Add my sign-off");
            seed.viewContext().insert(snippet);
            ToneItem tone;
            tone.title = QStringLiteral("Formal");
            tone.showAsRewrite = true;
            seed.viewContext().insert(tone);
            for (int brain = 0; brain < earlyBrains; ++brain) {
                BrainItem early;
                early.name = QStringLiteral("Early %1").arg(brain + 1);
                seed.viewContext().insert(early);
            }
            ASSERT_TRUE(seed.viewContext().save());
        }
        auto* application = qobject_cast<QApplication*>(QCoreApplication::instance());
        TestPlatformServices doubles = makeTestPlatformServices();
        clipboard = doubles.clipboard;
        AppEnvironment::Machine machine = test::machineOverHome(home, doubles.services);
        machine.storeFolder = home.path();
        // The classic menu: the one with the snippet and rewrite sub-menus.
        machine.defaults->setValue(QStringLiteral("Modern"), false);
        // Every launch here is an existing user's (a first one shows the onboarding over what these
        // tests open); only `existingUser` lets the main window open after launch while they run.
        machine.defaults->setValue(QStringLiteral("alreadyInstalled"), true);
        if (!launchWindowAtOnce) {
            machine.launchWindowDelay = existingUser ? std::chrono::milliseconds(1000) : std::chrono::hours(1);
        }
        machine.windowSystem = windows;
        machine.inputMonitor = input;
        if (hostReadsTheDesktop) {
            machine.accessibility = desktop;
        }
        // The writing host reads the selection from the clipboard double, without synthetic keys.
        AppEnvironment environment = test::composeOffline(std::move(machine));
        host = environment.writingHost;
        environment.accessibility = desktop;
        environment.syntheticKeys = std::make_shared<RecordingSyntheticKeys>();
        environment.languageId = std::make_shared<LanguageIdDouble>(QStringLiteral("en"));
        shell = std::make_unique<Program>(*application, std::move(environment));
        QObject::connect(
            &shell->delegate(), &AppDelegate::launchJobsFinished, &shell->delegate(), [this] { jobsEnded = true; });
        QObject::connect(&shell->delegate(), &AppDelegate::launchWindowDue, &shell->delegate(), [this] {
            ++dueCount;
            dueBeforeJobsEnded = dueBeforeJobsEnded || !jobsEnded;
        });
        QSignalSpy launched(&shell->delegate(), &AppDelegate::didFinishLaunching);
        shell->shell().start();
        ASSERT_TRUE(launched.wait(10000));
    }

    static QStringList titles(const QMenu& menu)
    {
        QStringList list;
        for (const QAction* item : menu.actions()) {
            list << (item->isSeparator() ? QStringLiteral("-") : item->text());
        }
        return list;
    }
    QMenu* submenu(const QString& title)
    {
        for (QAction* item : shell->shell().statusBar()->statusBarMenu().actions()) {
            if (item->text() == title) {
                return item->menu();
            }
        }
        return nullptr;
    }

    // Brings a window of `app` to the front and lets the program look.
    void bringToFront(const QString& app, qint64 pid)
    {
        DesktopWindow window;
        window.windowId = pid;
        window.pid = pid;
        window.appId = app;
        windows->active = window;
        ASSERT_NE(shell->delegate().hotKeyWiring().frontApplications(), nullptr);
        shell->delegate().hotKeyWiring().frontApplications()->poll();
    }

    // A text field of Notes in front, where the badge shows after a short dwell.
    void showBadgeOnANotesField()
    {
        ASSERT_NE(shell->shell().overlayTracker(), nullptr);
        ASSERT_NE(shell->shell().overlayPanels(), nullptr);
        shell->shell().overlayTracker()->setDwell(std::chrono::milliseconds(10));
        auto field = std::make_shared<ScriptedElement>();
        field->texts.insert(AXAttribute::Role, AXRole::textArea);
        field->ownFrame = QRectF(100, 200, 400, 100);
        field->addChild()->texts.insert(AXAttribute::Value, QStringLiteral("Notes worth keeping for later"));
        desktop->focused = field;
        bringToFront(QStringLiteral("org.gnome.Notes"), 12);
        ASSERT_TRUE(QTest::qWaitFor([&] { return shell->shell().overlayPanels()->isBadgeVisible(); }));
        ASSERT_NE(shell->shell().overlayPanels()->badge(), nullptr);
    }

    void select(const QString& text)
    {
        auto element = std::make_shared<ScriptedElement>();
        element->texts.insert(AXAttribute::SelectedText, text);
        element->texts.insert(AXAttribute::Role, AXRole::textArea);
        element->range = TextRange { 0, text.size() };
        desktop->focused = element;
    }
    void dragTo(QPointF point)
    {
        input->drag();
        input->release(point);
    }

    QTemporaryDir home;
    std::shared_ptr<ScriptedWindowSystem> windows = std::make_shared<ScriptedWindowSystem>();
    std::shared_ptr<ScriptedInputMonitor> input = std::make_shared<ScriptedInputMonitor>();
    std::shared_ptr<ScriptedAccessibility> desktop = std::make_shared<ScriptedAccessibility>();
    std::shared_ptr<ShellWritingHost> host;
    std::shared_ptr<InMemoryClipboard> clipboard;
    /// Legacy brains, which only the old version migrates.
    int earlyBrains = 0;
    /// A launch of an installation that ran before.
    bool existingUser = false;
    /// The writing host reads the page in front from the accessibility double too.
    bool hostReadsTheDesktop = false;
    /// The launch as the program makes it: the main window's own timing, no test's delay.
    bool launchWindowAtOnce = false;
    bool jobsEnded = false;
    int dueCount = 0;
    /// The launch window was announced while launch jobs still ran.
    bool dueBeforeJobsEnded = false;
    std::unique_ptr<Program> shell;
};

TEST_F(SeededShellLaunch, TheStatusMenuListsTheStoresSnippetsAndTonesAndFollowsLaterChanges)
{
    ASSERT_NE(shell->shell().statusBar(), nullptr);
    QMenu* snippets = submenu(QStringLiteral("Snippets"));
    ASSERT_NE(snippets, nullptr);
    EXPECT_EQ(titles(*snippets),
        (QStringList { QStringLiteral("Add or Manage"), QStringLiteral("-"), QStringLiteral("Sign-off") }));
    QMenu* rewrite = submenu(QStringLiteral("Rewrite"));
    ASSERT_NE(rewrite, nullptr);
    EXPECT_TRUE(titles(*rewrite).contains(QStringLiteral("Formal")));
    EXPECT_EQ(shell->delegate().state().tonesState(), QStringList { QStringLiteral("Formal") });
    EXPECT_EQ(shell->delegate().state().brainsState(), QStringList { QStringLiteral("Web Search") });

    SnippetItem added;
    added.title = QStringLiteral("Apology");
    shell->delegate().stores().main().viewContext().insert(added);
    ASSERT_TRUE(shell->delegate().stores().main().viewContext().save());
    shell->delegate().dynamicMenus()->buildCustomSnippetsMenu();
    EXPECT_TRUE(titles(*submenu(QStringLiteral("Snippets"))).contains(QStringLiteral("Apology")));

    QMenu& menu = shell->shell().statusBar()->statusBarMenu();
    menu.popup(QPoint(0, 0));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&menu));
    QMenu* shown = submenu(QStringLiteral("Snippets"));
    shown->popup(QPoint(menu.width(), 0));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(shown));
    const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/artifacts");
    QDir().mkpath(folder);
    corvane::test::view_checks::checkedShot(shown, folder + QStringLiteral("/status-menu-snippets.png"));
    shown->hide();
    menu.hide();
}

TEST_F(SeededShellLaunch, AWritingRequestShowsTheLoadingMarkAndItsResultsOpenTheirWindows)
{
    host->setBusy(true);
    ASSERT_NE(shell->shell().statusBar(), nullptr);
    EXPECT_FALSE(shell->shell().statusBar()->loadingCompleted());
    EXPECT_TRUE(shell->shell().openers().loadingPanel().isVisible());
    host->setBusy(false);
    EXPECT_TRUE(shell->shell().statusBar()->loadingCompleted());
    EXPECT_FALSE(shell->shell().openers().loadingPanel().isVisible());

    host->openGenericWindow(QStringLiteral("Corvane - Explain"), QStringLiteral("The answer"));
    QWidget* generic = shell->shell().windows().window(QStringLiteral("genericWindow"));
    ASSERT_NE(generic, nullptr);
    EXPECT_EQ(shell->delegate().state().explainText(), u"The answer");
    host->openErrorWindow(QStringLiteral("Please wait"), QStringLiteral("Busy"), QString());
    EXPECT_NE(shell->shell().windows().window(QStringLiteral("errorWindow")), nullptr);
}

// An answer that replaced the user's text (a grammar fix, a rewrite) offers its word differences
// beside the text.
TEST_F(SeededShellLaunch, AnAnswerThatReplacedTheUsersTextOffersItsWordDifferences)
{
    host->offerDiff(QStringLiteral("helo wrld"), QStringLiteral("hello world"));
    ASSERT_NE(shell->shell().floaterPanels(), nullptr);
    EXPECT_TRUE(shell->shell().floaterPanels()->diffPanel().isVisible());
    DiffFloater* floater = nullptr;
    ASSERT_TRUE(QTest::qWaitFor([&] {
        floater = shell->shell().floaterPanels()->diffFloater();
        return floater && !floater->isWaiting();
    }));
    EXPECT_EQ(floater->oldText(), QStringLiteral("helo wrld"));
    EXPECT_EQ(floater->count(), 2);
}

// The smart reply panel shows its whole form on a small screen: every caption, and Generate
// inside the panel rather than under its edge.
TEST_F(SeededShellLaunch, TheSmartReplyPanelShowsItsWholeFormWithGenerateInReach)
{
    host->openReplyEmailWindow(QStringLiteral("Smart Reply"), QStringLiteral("Could we move Thursday's call?"));
    QWidget* panel = shell->shell().windows().window(QStringLiteral("replyEmailWindow"));
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(panel));
    auto* form = panel->findChild<SmartReplyWindow*>();
    ASSERT_NE(form, nullptr);
    const QRect screen = panel->screen()->availableGeometry();
    EXPECT_TRUE(screen.contains(panel->geometry())) << "the panel ends on the screen";

    const auto placed = [panel](const QWidget* widget) {
        return QRect(widget->mapTo(panel, QPoint(0, 0)), widget->size());
    };
    const QRect generate = placed(form->generateButton());
    EXPECT_TRUE(form->generateButton()->isVisible());
    EXPECT_TRUE(panel->rect().contains(generate)) << "Generate at y " << generate.top() << ".." << generate.bottom()
                                                  << " in a panel " << panel->height() << " high";

    const QList<QLabel*> captions = form->findChildren<QLabel*>(QStringLiteral("hintCaption"));
    ASSERT_EQ(captions.size(), 1);
    EXPECT_EQ(captions.first()->text(), QStringLiteral("Hint"));
    const QRect caption = placed(captions.first());
    const QRect hint = placed(form->hintEditor());
    const QRect lastBrain = placed(form->pills(overlay::SmartReplyOptions::brain).last());
    EXPECT_LE(lastBrain.bottom(), caption.top()) << "the caption comes after the brains";
    EXPECT_LE(caption.bottom(), hint.top()) << "and right above the hint it names";
}

TEST_F(SeededShellLaunch, TheLoadingMarkHidesInOtherApplicationsAndComesBackWhereItStarted)
{
    MyLoadingPanel& panel = shell->shell().openers().loadingPanel();
    bringToFront(QStringLiteral("xterm"), 10);
    host->setBusy(true);
    ASSERT_TRUE(panel.isVisible());
    EXPECT_EQ(panel.appActive(), QStringLiteral("xterm"));
    const QRect place = panel.geometry();

    bringToFront(QStringLiteral("firefox"), 11);
    EXPECT_FALSE(panel.isVisible());
    bringToFront(QStringLiteral("xterm"), 10);
    EXPECT_TRUE(panel.isVisible());
    EXPECT_EQ(panel.geometry(), place);

    host->setBusy(false);
    bringToFront(QStringLiteral("firefox"), 11);
    bringToFront(QStringLiteral("xterm"), 10);
    EXPECT_FALSE(panel.isVisible()) << "after the result, no switch brings the mark back";
    EXPECT_TRUE(panel.appActive().isEmpty());
}

// The writing host reads the page in front from the desktop double.
class ShellReadingThePage : public SeededShellLaunch
{
protected:
    ShellReadingThePage() { hostReadsTheDesktop = true; }

    std::shared_ptr<ScriptedElement> fieldOnPage(const QString& address)
    {
        auto page = std::make_shared<ScriptedElement>();
        page->texts.insert(AXAttribute::Role, AXRole::webArea);
        page->texts.insert(AXAttribute::DocumentAddress, address);
        std::shared_ptr<ScriptedElement> field = page->addChild();
        field->texts.insert(AXAttribute::Role, AXRole::textField);
        pages.append(page);
        return field;
    }
    QList<std::shared_ptr<ScriptedElement>> pages;
};

// A mark that began on a browser page hides while the user is elsewhere and comes back on that
// page once it is read again; on another page of the browser it stays away. With page reading
// switched off the browser is one application like any other.
TEST_F(ShellReadingThePage, TheLoadingMarkOfABrowserPageComesBackOnThatPage)
{
    MyLoadingPanel& panel = shell->shell().openers().loadingPanel();
    const std::shared_ptr<ScriptedElement> tides = fieldOnPage(QStringLiteral("https://example.org/tides"));
    const std::shared_ptr<ScriptedElement> moon = fieldOnPage(QStringLiteral("https://example.org/moon"));
    desktop->focused = tides;
    bringToFront(QStringLiteral("firefox"), 11);
    host->setBusy(true);
    ASSERT_TRUE(async_test::processEventsUntil([&] { return panel.isVisible(); }));
    EXPECT_EQ(panel.appUrl(), QStringLiteral("https://example.org/tides"));

    desktop->focused = nullptr;
    bringToFront(QStringLiteral("xterm"), 10);
    EXPECT_FALSE(panel.isVisible());
    desktop->focused = tides;
    bringToFront(QStringLiteral("firefox"), 11);
    EXPECT_TRUE(async_test::processEventsUntil([&] { return panel.isVisible(); }))
        << "back on the page the request started on";

    bringToFront(QStringLiteral("xterm"), 10);
    desktop->focused = moon;
    bringToFront(QStringLiteral("firefox"), 11);
    EXPECT_TRUE(async_test::twoTimersFire());
    EXPECT_FALSE(panel.isVisible()) << "another page of the browser";
    host->setBusy(false);

    shell->delegate().environment().defaults->setValue(QStringLiteral("browserURLReadingEnabled"), false);
    desktop->focused = tides;
    host->setBusy(true);
    ASSERT_TRUE(async_test::processEventsUntil([&] { return panel.isVisible(); }));
    EXPECT_TRUE(panel.appUrl().isEmpty()) << "no page is read while the user has switched it off";
    bringToFront(QStringLiteral("xterm"), 10);
    EXPECT_FALSE(panel.isVisible());
    desktop->focused = moon;
    bringToFront(QStringLiteral("firefox"), 11);
    EXPECT_TRUE(async_test::processEventsUntil([&] { return panel.isVisible(); }));
    host->setBusy(false);
}

// The desktop's service reads on a thread of its own; the double given one stands in for it.
class ShellReadingOnTheAccessibilityThread : public SeededShellLaunch
{
protected:
    ShellReadingOnTheAccessibilityThread() { hostReadsTheDesktop = true; }
    test::HeldAccessibilityRead reads { *desktop };
};

// The mark belongs to the page the request started on: it shows once that page's address is
// read, which this thread does not wait for; a request that ended meanwhile shows none.
TEST_F(ShellReadingOnTheAccessibilityThread, TheLoadingMarkWaitsForThePageReadWithoutHoldingUpTheProgram)
{
    MyLoadingPanel& panel = shell->shell().openers().loadingPanel();
    auto page = std::make_shared<ScriptedElement>();
    page->texts.insert(AXAttribute::Role, AXRole::webArea);
    page->texts.insert(AXAttribute::DocumentAddress, QStringLiteral("https://example.org/tides"));
    std::shared_ptr<ScriptedElement> field = page->addChild();
    field->texts.insert(AXAttribute::Role, AXRole::textField);
    desktop->focused = field;
    bringToFront(QStringLiteral("xterm"), 10);
    ASSERT_TRUE(reads.drain());

    reads.hold(*field);
    host->setBusy(true);
    ASSERT_TRUE(reads.waitUntilHeld());
    EXPECT_TRUE(async_test::twoTimersFire());
    EXPECT_FALSE(panel.isVisible()) << "no mark before the page is known";
    EXPECT_FALSE(shell->shell().statusBar()->loadingCompleted()) << "the status item shows the request at once";
    reads.release();
    ASSERT_TRUE(async_test::processEventsUntil([&] { return panel.isVisible(); }));
    EXPECT_EQ(panel.appActive(), QStringLiteral("xterm"));
    EXPECT_EQ(panel.appUrl(), QStringLiteral("https://example.org/tides"));
    host->setBusy(false);
    EXPECT_FALSE(panel.isVisible());

    reads.hold(*field);
    host->setBusy(true);
    ASSERT_TRUE(reads.waitUntilHeld());
    host->setBusy(false);
    reads.release();
    ASSERT_TRUE(reads.drain());
    EXPECT_TRUE(async_test::twoTimersFire());
    EXPECT_FALSE(panel.isVisible()) << "the request ended before its page was read";
    EXPECT_TRUE(panel.appActive().isEmpty());
}

TEST_F(SeededShellLaunch, SelectionsShowTheFloaterWhileItIsSwitchedOnAndOtherApplicationsCloseIt)
{
    TextSelectionTracker* tracker = shell->shell().selectionTracker();
    FloaterPanelWindows* panels = shell->shell().floaterPanels();
    ASSERT_NE(tracker, nullptr);
    ASSERT_NE(panels, nullptr);
    EXPECT_EQ(shell->delegate().state().selectionTracker(), tracker);
    EXPECT_FALSE(tracker->isTracking()) << "the floater is off until the user switches it on";
    const std::shared_ptr<UserDefaults>& defaults = shell->delegate().environment().defaults;

    bringToFront(QStringLiteral("xterm"), 10);
    select(QStringLiteral("a selection long enough"));
    dragTo(QPointF(200, 200));
    EXPECT_FALSE(panels->isFloaterVisible());

    defaults->setValue(QStringLiteral("floaterStatus"), true);
    ASSERT_TRUE(tracker->isTracking());
    dragTo(QPointF(200, 200));
    ASSERT_TRUE(panels->isFloaterVisible());
    bringToFront(QStringLiteral("corvane"), QCoreApplication::applicationPid());
    EXPECT_TRUE(panels->isFloaterVisible()) << "the program's own windows leave it";
    bringToFront(QStringLiteral("firefox"), 11);
    EXPECT_FALSE(panels->isFloaterVisible());

    // The loading mark never shows with the floater under it.
    dragTo(QPointF(220, 220));
    ASSERT_TRUE(panels->isFloaterVisible());
    host->setBusy(true);
    EXPECT_FALSE(panels->isFloaterVisible());
    host->setBusy(false);

    defaults->setValue(QStringLiteral("floaterStatus"), false);
    EXPECT_FALSE(tracker->isTracking());
    dragTo(QPointF(240, 240));
    EXPECT_FALSE(panels->isFloaterVisible());
}

// The floater's icon hands over to the command palette; its right-click menu reaches the snippets
// preferences; both are what the running program opens.
TEST_F(SeededShellLaunch, TheFloatersIconOpensThePaletteAndItsSettingsEntryThePreferences)
{
    FloaterPanelWindows* panels = shell->shell().floaterPanels();
    ASSERT_NE(panels, nullptr);
    shell->delegate().environment().defaults->setValue(QStringLiteral("floaterStatus"), true);
    bringToFront(QStringLiteral("xterm"), 10);
    select(QStringLiteral("a selection long enough"));
    dragTo(QPointF(200, 200));
    ASSERT_TRUE(panels->isFloaterVisible());
    QTest::mouseClick(panels->floaterButton()->button(), Qt::LeftButton);
    EXPECT_FALSE(panels->isFloaterVisible());
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return shell->shell().palette().window() && shell->shell().palette().window()->isVisible(); }));
    shell->shell().palette().window()->hide();

    dragTo(QPointF(200, 200));
    ASSERT_TRUE(panels->isFloaterVisible());
    FloatingButtonAppkit* view = panels->floaterButton();
    view->showSwitchOffMenu(QPoint(200, 200));
    QList<QAction*> entries = view->switchOffMenu()->actions();
    ASSERT_FALSE(entries.isEmpty());
    EXPECT_TRUE(entries.first()->text().startsWith(u"Turn off Corvane in ")) << entries.first()->text().toStdString();
    entries.last()->trigger();
    QWidget* main = shell->shell().windows().window(WindowSlots::mainWindow);
    ASSERT_NE(main, nullptr);
    auto* mainView = main->findChild<LumenoMainView*>();
    ASSERT_NE(mainView, nullptr);
    EXPECT_EQ(mainView->model().route.get(), SegmentIcon::preference);
    EXPECT_EQ(mainView->model().selectedPreference.get(), PreferenceLeftSideType::snippets);
}

// A desktop drawn without a compositor shows see-through window parts black: the program asks its
// window system once, and its floating windows (here the palette and the floater) paint their
// background instead.
class UncompositedShellLaunch : public SeededShellLaunch
{
protected:
    UncompositedShellLaunch() { windows->compositing = false; }
    ~UncompositedShellLaunch() override { setDesktopComposites(true); }
};

TEST_F(UncompositedShellLaunch, FloatingWindowsPaintTheirBackgroundWhereNothingShowsThrough)
{
    EXPECT_FALSE(desktopComposites());
    FloaterPanelWindows* panels = shell->shell().floaterPanels();
    ASSERT_NE(panels, nullptr);
    shell->delegate().environment().defaults->setValue(QStringLiteral("floaterStatus"), true);
    bringToFront(QStringLiteral("xterm"), 10);
    select(QStringLiteral("a selection long enough"));
    dragTo(QPointF(200, 200));
    ASSERT_TRUE(panels->isFloaterVisible());
    QWidget* floater = panels->floaterButton()->window();
    EXPECT_FALSE(floater->testAttribute(Qt::WA_TranslucentBackground));
    EXPECT_TRUE(floater->autoFillBackground());
    QTest::mouseClick(panels->floaterButton()->button(), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return shell->shell().palette().window() && shell->shell().palette().window()->isVisible(); }));
    EXPECT_FALSE(shell->shell().palette().window()->testAttribute(Qt::WA_TranslucentBackground));
    EXPECT_TRUE(shell->shell().palette().window()->autoFillBackground());
    shell->shell().palette().window()->hide();
}

// The word-differences badge is round: where nothing shows through, its window is cut to its
// circle, so no square of background is painted around it, and the circle itself is drawn whole.
TEST_F(UncompositedShellLaunch, TheDiffBadgeIsCutToItsCircle)
{
    host->offerDiff(QStringLiteral("helo wrld"), QStringLiteral("hello world"));
    ASSERT_NE(shell->shell().floaterPanels(), nullptr);
    DiffFloater* floater = nullptr;
    ASSERT_TRUE(QTest::qWaitFor([&] {
        floater = shell->shell().floaterPanels()->diffFloater();
        return floater && !floater->isWaiting() && floater->isVisible();
    }));
    QWidget& panel = shell->shell().floaterPanels()->diffPanel();
    ASSERT_TRUE(panel.isVisible());
    const QRect badge = panel.rect();
    const QRegion cut = panel.mask();
    ASSERT_FALSE(cut.isEmpty()) << "the window keeps its square";
    EXPECT_TRUE(cut.contains(badge.center()));
    for (const QPoint& point : { QPoint(badge.width() / 2, 1), QPoint(1, badge.height() / 2),
             QPoint(badge.width() - 2, badge.height() / 2), QPoint(badge.width() / 2, badge.height() - 2) }) {
        EXPECT_TRUE(cut.contains(point)) << "the circle reaches its edge at " << point.x() << "," << point.y();
    }
    for (const QPoint& corner :
        { QPoint(0, 0), QPoint(badge.width() - 1, 0), QPoint(0, badge.height() - 1), badge.bottomRight() }) {
        EXPECT_FALSE(cut.contains(corner)) << "corner " << corner.x() << "," << corner.y();
    }
    // Inside the circle the badge's white face is painted, not the window's background.
    const QImage shot = panel.grab().toImage();
    const QColor face = shot.pixelColor(QPoint(6, badge.height() / 2) * shot.devicePixelRatio());
    EXPECT_GT(face.lightness(), 200) << face.name().toStdString();
}

// The running program places the overlay badge on a text field of another application after the
// user stays there, and a chosen action reaches the palette.
TEST_F(SeededShellLaunch, TheOverlayBadgeShowsOnAFieldAndItsActionsReachThePalette)
{
    showBadgeOnANotesField();
    if (HasFatalFailure()) {
        return;
    }
    overlay::OverlayTracker* tracker = shell->shell().overlayTracker();
    OverlayPanels* panels = shell->shell().overlayPanels();
    MyOverlayAppkit* badge = panels->badge();
    QTest::mouseClick(badge->button(), Qt::LeftButton);
    ASSERT_NE(badge->popover(), nullptr);
    QListWidget* list = badge->popover()->list();
    ASSERT_EQ(list->item(1)->text(), QStringLiteral("Add to Brain"));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(1)).center());
    EXPECT_FALSE(panels->isBadgeVisible());
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return shell->shell().palette().window() && shell->shell().palette().window()->isVisible(); }));
    shell->shell().palette().window()->hide();

    // A password field in front gets no badge.
    auto secret = std::make_shared<ScriptedElement>();
    secret->texts.insert(AXAttribute::Role, AXRole::secureTextField);
    secret->ownFrame = QRectF(100, 200, 400, 100);
    desktop->focused = secret;
    bringToFront(QStringLiteral("firefox"), 13);
    bringToFront(QStringLiteral("org.gnome.Notes"), 12);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !tracker->isWaiting(); }));
    EXPECT_FALSE(panels->isBadgeVisible());
    EXPECT_EQ(secret->contentReads, 0);
}

// The program's first badge tells how to customise it, and remembers that it did.
TEST_F(SeededShellLaunch, TheFirstBadgeOfTheProgramOffersItsHelp)
{
    ASSERT_FALSE(shell->delegate().environment().defaults->boolValue(QStringLiteral("floaterHelpTooltipShown")));
    showBadgeOnANotesField();
    if (HasFatalFailure()) {
        return;
    }
    MyOverlayAppkit* badge = shell->shell().overlayPanels()->badge();
    ASSERT_TRUE(QTest::qWaitFor([&] { return badge->helpBubble() && badge->helpBubble()->isVisible(); }, 3000));
    EXPECT_EQ(badge->helpBubble()->text(), QStringLiteral("Customized this by right-clicking on it"));
    EXPECT_TRUE(shell->delegate().environment().defaults->boolValue(QStringLiteral("floaterHelpTooltipShown")));
    shell->shell().overlayPanels()->closeBadge();
    EXPECT_FALSE(badge->helpBubble() && badge->helpBubble()->isVisible()) << "the help goes with the badge";
}

// The badge belongs to the other application's field: the program's own window coming to the
// front takes it away (it would lie over that window), while the badge's own list leaves it be.
TEST_F(SeededShellLaunch, TheProgramsOwnWindowInFrontTakesTheBadgeAway)
{
    showBadgeOnANotesField();
    if (HasFatalFailure()) {
        return;
    }
    OverlayPanels* panels = shell->shell().overlayPanels();

    // The badge's list is the program's too: with it in front the badge stays.
    MyOverlayAppkit* badge = panels->badge();
    ASSERT_NE(badge, nullptr);
    QTest::mouseClick(badge->button(), Qt::LeftButton);
    ASSERT_NE(badge->popover(), nullptr);
    QApplication::setActiveWindow(badge->popover()->window());
    const qint64 own = QCoreApplication::applicationPid();
    bringToFront(QStringLiteral("corvane"), own);
    EXPECT_TRUE(panels->isBadgeVisible()) << "the badge's own list leaves it where it is";
    badge->popover()->window()->close();

    shell->shell().showMainWindow();
    QWidget* main = nullptr;
    ASSERT_TRUE(QTest::qWaitFor([&] {
        main = shell->shell().windows().window(WindowSlots::mainWindow);
        return main && main->isVisible();
    }));
    bringToFront(QStringLiteral("org.gnome.Notes"), 12);
    ASSERT_TRUE(QTest::qWaitFor([&] { return panels->isBadgeVisible(); }));
    // The user clicks the main window.
    QApplication::setActiveWindow(main);
    bringToFront(QStringLiteral("corvane"), own);
    EXPECT_FALSE(panels->isBadgeVisible()) << "the main window in front takes the badge away";
    QTest::qWait(50);
    EXPECT_FALSE(panels->isBadgeVisible()) << "and no badge comes back over it";
}

// The badge's list of actions reads in either appearance, and takes the new one while it is open.
TEST_F(SeededShellLaunch, TheOverlayBadgesActionsFollowTheAppearanceWhileOpen)
{
    showBadgeOnANotesField();
    if (HasFatalFailure()) {
        return;
    }
    OverlayPanels* panels = shell->shell().overlayPanels();
    MyOverlayAppkit* badge = panels->badge();
    ASSERT_NE(badge, nullptr);
    QTest::mouseClick(badge->button(), Qt::LeftButton);
    ASSERT_NE(badge->popover(), nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return badge->popover()->isVisible(); }));
    QListWidget* list = badge->popover()->list();
    auto* application = qobject_cast<QApplication*>(QCoreApplication::instance());
    const QPalette before = QApplication::palette();
    for (const bool dark : { false, true, false }) {
        SCOPED_TRACE(dark ? "dark" : "light");
        applyCorvaneTheme(*application, dark);
        QCoreApplication::processEvents();
        for (int row = 0; row + 1 < list->count(); ++row) {
            const appearance_reading::Seen seen
                = appearance_reading::seenIn(list->viewport(), list->visualItemRect(list->item(row)));
            EXPECT_GE(seen.contrast, 4.5) << list->item(row)->text().toStdString() << ": " << seen.describe();
            EXPECT_EQ(seen.ground.lightnessF() < 0.5, dark) << seen.describe();
        }
        corvane::test::view_checks::checkedShot(badge->popover(),
            appearance_reading::artifact(
                dark ? QStringLiteral("overlay-actions-dark.png") : QStringLiteral("overlay-actions-light.png")));
    }
    panels->closeBadge();
    QApplication::setPalette(before);
}

TEST_F(SeededShellLaunch, ASecondLaunchOpensTheChatOnlyWhenNoWindowIsOpen)
{
    const bool trayless = !shell->shell().statusBar()->isTrayAvailable();
    if (trayless) {
        // Without a status area the main window is already open: a second launch changes nothing.
        QWidget* main = shell->shell().windows().window(WindowSlots::mainWindow);
        shell->shell().applicationShouldHandleReopen();
        EXPECT_EQ(shell->shell().windows().window(WindowSlots::mainWindow), main);
        main->close();
        QTest::qWait(20);
    }
    shell->shell().applicationShouldHandleReopen();
    QWidget* main = shell->shell().windows().window(WindowSlots::mainWindow);
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(main->findChild<QLabel*>(QStringLiteral("mainSegment"))->text(), u"chat");
    shell->shell().applicationShouldHandleReopen();
    EXPECT_EQ(shell->shell().windows().window(WindowSlots::mainWindow), main);
}

// The status menu's preset, snippet and "Learn more" entries each do what they offer.
TEST_F(SeededShellLaunch, TheStatusMenusPresetSnippetAndArticleEntriesReachTheirHandlers)
{
    BrowserDouble browser;
    shell->delegate().environment().defaults->setValue(
        launchSettings::supportSiteKey, QStringLiteral("https://help.example.org/"));
    QMenu* content = submenu(QStringLiteral("Content"));
    ASSERT_NE(content, nullptr);
    QMenu* presets = nullptr;
    for (QAction* item : content->actions()) {
        presets = item->text() == QLatin1String("Presets") ? item->menu() : presets;
    }
    ASSERT_NE(presets, nullptr);
    ASSERT_FALSE(shell->delegate().state().presets.isEmpty());
    const Preset preset = shell->delegate().state().presets.first();
    const QList<QAction*> items = presets->actions();
    const auto applied
        = std::find_if(items.begin(), items.end(), [&](QAction* item) { return item->text() == preset.title; });
    ASSERT_NE(applied, items.end());
    (*applied)->trigger();
    // Without synthetic keys on this desktop the preset waits on the clipboard.
    EXPECT_EQ(clipboard->text(), preset.prompt);

    struct Case
    {
        QString menu;
        QString item;
        QString path;
    };
    const Case articles[] = {
        { QStringLiteral("Rewrite"), QStringLiteral("Learn more"), helpArticles::rewrite },
        { QStringLiteral("Content"), QStringLiteral("Learn more"), helpArticles::content },
        { QStringLiteral("Utils"), QStringLiteral("Learn more"), helpArticles::utils },
        { QStringLiteral("Utils"), QStringLiteral("Create a presentation"), helpArticles::presentation },
    };
    for (const Case& c : articles) {
        QMenu* menu = submenu(c.menu);
        ASSERT_NE(menu, nullptr);
        QAction* entry = nullptr;
        for (QAction* item : menu->actions()) {
            entry = item->text() == c.item ? item : entry;
        }
        ASSERT_NE(entry, nullptr) << c.item.toStdString();
        entry->trigger();
        ASSERT_FALSE(browser.opened.isEmpty());
        EXPECT_EQ(browser.opened.last(), QUrl(QStringLiteral("https://help.example.org") + c.path));
    }
    QAction* learnPresets = presets->actions().last();
    EXPECT_EQ(learnPresets->text(), QStringLiteral("Learn more"));
    learnPresets->trigger();
    EXPECT_EQ(browser.opened.last(), QUrl(QStringLiteral("https://help.example.org") + helpArticles::presets));
    EXPECT_EQ(clipboard->text(), preset.prompt) << "the presentation entry explains, it generates nothing";

    QAction* manage = submenu(QStringLiteral("Snippets"))->actions().first();
    ASSERT_EQ(manage->text(), QStringLiteral("Add or Manage"));
    manage->trigger();
    QWidget* main = shell->shell().windows().window(WindowSlots::mainWindow);
    ASSERT_NE(main, nullptr);
    auto* view = main->findChild<LumenoMainView*>();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->model().route.get(), SegmentIcon::preference);
    EXPECT_EQ(view->model().selectedPreference.get(), PreferenceLeftSideType::snippets);
}

// A new user's "Need help?" and "Learn more" open the maker's support site: its address is a setting
// with that site as its default.
TEST_F(SeededShellLaunch, HelpAndLearnMoreOpenTheSupportSiteWithoutASettingOfTheUsers)
{
    BrowserDouble browser;
    EXPECT_FALSE(shell->delegate().environment().defaults->contains(launchSettings::supportSiteKey));
    const auto trigger = [](QMenu* menu, const QString& text) {
        ASSERT_NE(menu, nullptr);
        QAction* entry = nullptr;
        for (QAction* item : menu->actions()) {
            entry = item->text() == text ? item : entry;
        }
        ASSERT_NE(entry, nullptr) << text.toStdString();
        entry->trigger();
    };
    trigger(&shell->shell().statusBar()->statusBarMenu(), QStringLiteral("Need help?"));
    ASSERT_EQ(browser.opened.size(), 1);
    EXPECT_EQ(browser.opened.last(), QUrl(QStringLiteral("https://help.corvane.app")));
    trigger(submenu(QStringLiteral("Content")), QStringLiteral("Learn more"));
    ASSERT_EQ(browser.opened.size(), 2);
    EXPECT_EQ(browser.opened.last(), QUrl(QStringLiteral("https://help.corvane.app") + helpArticles::content));
}

// Ctrl+N starts a new chat wherever the focus is in the main window, not only in the composer;
// with another modifier held the key is left alone.
TEST_F(SeededShellLaunch, CtrlNStartsANewChatAnywhereInTheMainWindow)
{
    shell->shell().showMainWindow();
    LumenoMainView* view = nullptr;
    ASSERT_TRUE(QTest::qWaitFor([&] {
        QWidget* window = shell->shell().windows().window(WindowSlots::mainWindow);
        view = window && window->isVisible() ? window->findChild<LumenoMainView*>() : nullptr;
        return view != nullptr;
    }));
    if (RoleSelectionSheetView* roles = view->roleSheet()) {
        QTest::mouseClick(roles->roleCards().first(), Qt::LeftButton);
        QTest::mouseClick(roles->saveButton(), Qt::LeftButton);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !view->roleSheet(); }));
    }
    view->model().chooseRoute(SegmentIcon::dashboard);
    ASSERT_TRUE(QTest::qWaitFor([&] { return view->sidebar() && view->sidebar()->isVisible(); }));
    chat::ChatSessionState& session = shell->delegate().chatThreads().session();
    const std::optional<QUuid> before = session.currentUUID;

    QTest::keyClick(view->sidebar(), Qt::Key_N, Qt::ControlModifier | Qt::ShiftModifier);
    QCoreApplication::processEvents();
    EXPECT_EQ(view->model().route.get(), SegmentIcon::dashboard) << "Ctrl+Shift+N is not the new-chat key";

    QTest::keyClick(view->sidebar(), Qt::Key_N, Qt::ControlModifier);
    EXPECT_TRUE(QTest::qWaitFor([&] { return view->model().route.get() == SegmentIcon::chat; }));
    EXPECT_TRUE(QTest::qWaitFor([&] { return session.currentUUID && session.currentUUID != before; }))
        << "a new thread is the current one";
}

class ExistingUserShellLaunch : public SeededShellLaunch
{
protected:
    ExistingUserShellLaunch() { existingUser = true; }
};

// An existing user's launch opens the main window on the chat a few seconds later, unless one is
// open by then or the user switched that off.
TEST_F(ExistingUserShellLaunch, TheMainWindowOpensOnTheChatAfterLaunchWhenNoneIsOpen)
{
    QSignalSpy due(&shell->delegate(), &AppDelegate::launchWindowDue);
    if (QWidget* open = shell->shell().windows().window(WindowSlots::mainWindow)) {
        open->close();
    }
    ASSERT_TRUE(due.wait(10000));
    QWidget* main = shell->shell().windows().window(WindowSlots::mainWindow);
    ASSERT_NE(main, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(main));
    EXPECT_EQ(main->findChild<QLabel*>(QStringLiteral("mainSegment"))->text(), QStringLiteral("chat"));
}

class EarlyBrainsShellLaunch : public SeededShellLaunch
{
protected:
    EarlyBrainsShellLaunch() { earlyBrains = 2; }
};

// Brains only the old version migrates: the notice says where that can happen, offers no installer
// of the other system, and its skip goes on to the chat.
TEST_F(EarlyBrainsShellLaunch, TheMigrationNoticeSaysWhereTheOldVersionRunsAndSkipOpensTheChat)
{
    MordernErrorView* notice = nullptr;
    ASSERT_TRUE(async_test::processEventsUntil([&] {
        notice = nullptr;
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (auto* shown = qobject_cast<MordernErrorView*>(window); shown && shown->isVisible()) {
                notice = shown;
            }
        }
        return notice != nullptr;
    }));
    EXPECT_EQ(notice->message(),
        QStringLiteral("To have your Duzev Arizis migrated, first open them once in the 9.36 version on the "
                       "computer that made them: that version cannot be installed on this computer."));
    QStringList buttons;
    for (const QAbstractButton* button : notice->findChildren<QAbstractButton*>()) {
        buttons << button->text();
    }
    EXPECT_EQ(buttons, QStringList { QStringLiteral("Skip") });
    ASSERT_TRUE(QTest::qWaitForWindowExposed(notice));
    corvane::test::view_checks::checkedShot(
        notice, corvane::test::view_checks::artifactPath(QStringLiteral("migration-notice-launch.png")));

    const QPointer<MordernErrorView> shown(notice);
    ASSERT_TRUE(corvane::test::view_checks::click(notice->skipButton()));
    ASSERT_TRUE(async_test::processEventsUntil([&] {
        QWidget* main = shell->shell().windows().window(WindowSlots::mainWindow);
        return main && main->isVisible() && (!shown || !shown->isVisible());
    }));
    QWidget* main = shell->shell().windows().window(WindowSlots::mainWindow);
    EXPECT_EQ(main->findChild<QLabel*>(QStringLiteral("mainSegment"))->text(), QStringLiteral("chat"));
}

class RelaunchShellLaunch : public SeededShellLaunch
{
protected:
    RelaunchShellLaunch()
    {
        existingUser = true;
        launchWindowAtOnce = true;
    }
};

// A relaunch shows the main window as soon as the stores are open: before the launch's own jobs
// have all ended, not after a fixed wait.
TEST_F(RelaunchShellLaunch, TheMainWindowOpensAsSoonAsTheStoresAreOpen)
{
    EXPECT_TRUE(shell->delegate().stores().main().isLoaded());
    ASSERT_TRUE(async_test::processEventsUntil([&] { return jobsEnded; }));
    EXPECT_EQ(dueCount, 1);
    EXPECT_TRUE(dueBeforeJobsEnded) << "the window waited for something after the stores had opened";
    QWidget* main = shell->shell().windows().window(WindowSlots::mainWindow);
    ASSERT_NE(main, nullptr);
    EXPECT_TRUE(main->isVisible());
    EXPECT_EQ(main->findChild<QLabel*>(QStringLiteral("mainSegment"))->text(), QStringLiteral("chat"));
}

} // namespace ui_shell_shell_windows_test

using namespace ui_shell_shell_windows_test;
} // namespace corvane::ui

#include "ShellWindowsTest.moc"
