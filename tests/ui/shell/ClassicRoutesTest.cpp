/*
 * Runs the whole program against test doubles and a scripted HTTP server, then works its classic
 * windows by mouse, keyboard and menu. The fixture builds the program over a temporary home and
 * starts it. A test then opens a window through the status menu or an opener, finds it by its slot
 * name, looks up the views inside it by type, and compares what they show with the session, the
 * stores, the settings and the requests the server recorded. Work that ends in a later event-loop
 * turn is waited for with processEventsUntil; a check made straight after a click requires the
 * effect to be synchronous. The fixture's doubles must outlive the program, and the launch must be
 * over before a test begins. One test at the end of the key tests needs no program and calls a
 * static text function directly.
 */
#include "program/Program.h"
#include "ui/shell/StatusBarController.h"
#include "ui/shell/WindowSlots.h"

#include "ProgramOverHome.h"
#include "StatusMenuSteps.h"

#include "ai/engine/AIEngine.h"
#include "ai/engine/AIEntries.h"
#include "ai/factory/AIProviderFactory.h"
#include "ai/factory/FeatureModelStorage.h"
#include "ai/provider/ProviderMetaManager.h"
#include "ai/settings/LaunchSettings.h"
#include "ai/settings/LegacyKeyMigration.h"
#include "app/AppDelegate.h"
#include "app/ChatScreenWiring.h"
#include "brain/BrainViewModel.h"
#include "brain/IndexingTestSupport.h"
#include "chat/ChatThreadOps.h"
#include "chat/ChatThreadStore.h"
#include "chat/ChatThreads.h"
#include "chat/SavedSystemMessages.h"
#include "chat/ViewModel.h"
#include "chat/render/ChatRenderModel.h"
#include "chat/screen/ChatScreenModel.h"
#include "desktop/ShellWritingHost.h"
#include "desktop/ShortcutNames.h"
#include "foundation/UserDefaults.h"
#include "onboarding/video/VideoService.h"
#include "platform/AlertService.h"
#include "platform/Analytics.h"
#include "platform/DesktopSearchIndex.h"
#include "platform/GlobalHotKeys.h"
#include "platform/InMemoryClipboard.h"
#include "platform/InMemorySecretStore.h"
#include "prefs/PresetEditing.h"
#include "process/AppState.h"
#include "process/DynamicMenus.h"
#include "redaction/ProgramText.h"
#include "redaction/RedactionSettings.h"
#include "store/StoreStacks.h"
#include "testing/AsyncTestSupport.h"
#include "testing/ScriptedServer.h"
#include "testing/SymbolChecks.h"
#include "testing/ViewChecks.h"
#include "ui/chat/ClassicThreadViews.h"
#include "ui/chat/screen/ChatMessageLumenoView.h"
#include "ui/chat/screen/ChatTitleBar.h"
#include "ui/chat/screen/RightSideBarContexts.h"
#include "ui/classic/BrainFilesView.h"
#include "ui/classic/BrainManager.h"
#include "ui/classic/CorvaneTryView.h"
#include "ui/classic/ErrorWindows.h"
#include "ui/classic/HotKeysManagement.h"
#include "ui/classic/PresetManager.h"
#include "ui/classic/SettingsView.h"
#include "ui/classic/SetupSteps.h"
#include "ui/classic/ToneView.h"
#include "ui/classic/Tutorial.h"
#include "ui/engagement/TipAttachment.h"
#include "ui/kit/CorvaneText.h"
#include "ui/kit/CustomPopover.h"
#include "ui/kit/SubmitButtonView.h"
#include "ui/kit/TextFields.h"
#include "ui/main/BrainSidebarLumenoView.h"
#include "ui/main/LumenoErrorView.h"
#include "ui/main/LumenoMainView.h"
#include "ui/main/SidebarItemView.h"
#include "ui/onboarding/classic/ClassicOnboardingViews.h"
#include "ui/prefs/ShortcutsPane.h"
#include "ui/prefs/SnippetsPane.h"
#include "ui/prefs/classic/ClassicPanes.h"
#include "ui/prefs/classic/ClassicPreferenceControls.h"
#include "ui/prefs/classic/ClassicPreferenceRows.h"
#include "ui/prefs/classic/ClassicPreferencesPane.h"
#include "ui/shell/OnboardingWindowOpening.h"
#include "ui/theme/NamedColors.h"
#include "ui/theme/ThemeStyle.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>

#include <nlohmann/json.hpp>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDesktopServices>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPointer>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QUrlQuery>

namespace corvane::ui::classic_routes_test {

using namespace Qt::StringLiterals;
using async_test::processEventsUntil;
namespace symbol_checks = corvane::test::symbol_checks;

// Catches the addresses the program hands to the desktop, so nothing leaves the test.
class UrlCatcher : public QObject
{
    Q_OBJECT
public:
    // Registers this object for three URL schemes by slot name. Qt finds "open" through the
    // meta-object, so the slot must keep that name and take a single QUrl, and the class needs
    // Q_OBJECT with the moc output included at the end of the file. An address of another scheme
    // is not caught and would go to the desktop.
    UrlCatcher()
    {
        for (const char* scheme : { "mailto", "https", "http" }) {
            QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), this, "open");
        }
    }
    // The handler table belongs to the process and not to the test, so the entries are taken out
    // before this object goes. Unsetting goes by scheme, not by receiver: it also clears a handler
    // that a test has put in the place of this one, as the tests with no browser do for https.
    ~UrlCatcher() override
    {
        for (const char* scheme : { "mailto", "https", "http" }) {
            QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));
        }
    }
    // Addresses in the order they were opened. Each test has a fresh fixture, so the list starts
    // empty and a count of 1 proves that a click opened exactly one address.
    QList<QUrl> opened;

public Q_SLOTS:
    void open(const QUrl& url) { opened.append(url); }
};

// The program as `main()` composes it: the classic windows are reached from its menus and
// from the engine's road for failures.
class ClassicRoutesTest : public ::testing::Test
{
protected:
    // The order matters here. The doubles come first because the environment is built from their
    // services; the setting for the menu is written before the program exists, so the program
    // starts with it; and the spies are attached before start(), so signals sent during the call
    // are counted too.
    void SetUp() override
    {
        doubles = makeTestPlatformServices();
        alerts = doubles.alerts;
        auto* application = qobject_cast<QApplication*>(QCoreApplication::instance());
        // The program keeps its files under the temporary home, talks to the doubles in place of
        // the machine's services, and gets the scripted server's address. The server and home
        // members are already constructed when this runs.
        AppEnvironment environment = program_over_home::environment(home, doubles.services, server.baseUrl());
        // The classic status menu: the one with the presets' entries.
        environment.defaults->setValue(QStringLiteral("Modern"), false);
        // The environment is moved into the program, so the local one must not be used after this
        // line. Tests reach it through shell->delegate().environment().
        shell = std::make_unique<Program>(*application, std::move(environment));
        QSignalSpy launched(&shell->delegate(), &AppDelegate::didFinishLaunching);
        QSignalSpy jobs(&shell->delegate(), &AppDelegate::launchJobsFinished);
        shell->shell().start();
        // The launch's own reads end before the test does.
        ASSERT_TRUE(processEventsUntil([&] { return launched.count() > 0 && jobs.count() > 0; }));
        // triggerMenu dereferences the status bar without a check of its own, so a launch that
        // brought up no status bar has to stop the test here.
        ASSERT_NE(shell->shell().statusBar(), nullptr);
    }

    /// Keychain reads the program started in its last turns end while it still runs (their store
    /// goes with the program): a few turns pass with no new one.
    void TearDown() override
    {
        program_over_home::waitForQuietSecrets(*doubles.secrets);
        // The program is destroyed while the doubles, the server and the home are still there,
        // since those are fixture members and go only after TearDown. Runs after a failed
        // assertion too, as gtest calls TearDown in that case as well.
        shell.reset();
    }

    // Reads the list through whichever program `shell` holds at the moment, so after a restart
    // within a test it gives the new program's list. The result is a copy; call it again to see a
    // later change.
    QStringList savedSystemMessages() const { return shell->delegate().environment().systemMessages->list(); }

    /// Triggers the entry at `path` of the status menu.
    void triggerMenu(const QStringList& path) { status_menu_steps::trigger(*shell->shell().statusBar(), path); }

    /// Opens the classic settings from the status menu and clicks the tab of that label; null
    /// (with the failure recorded) when the window or the tab is not there.
    SettingsView* openClassicSettingsTab(const QString& label)
    {
        // Going through the menu each time means this works both for a closed window and for one
        // that is already open. A test can therefore call it twice to move from one tab to
        // another.
        triggerMenu({ QStringLiteral("Classic Settings") });
        QWidget* window = shell->shell().windows().window(QStringLiteral("preferencesWindow"));
        // ASSERT macros return without a value and can't be used in a function that returns a
        // pointer. Problems are recorded with EXPECT and ADD_FAILURE, and the null result lets the
        // caller stop with its own ASSERT_NE.
        EXPECT_TRUE(window && QTest::qWaitForWindowExposed(window));
        auto* settings = window ? window->findChild<SettingsView*>() : nullptr;
        if (!settings) {
            ADD_FAILURE() << "no classic settings";
            return nullptr;
        }
        QTabBar* bar = settings->tabBar();
        for (int index = 0; index < bar->count(); ++index) {
            // The label is compared with the tab's raw text, in which Qt writes a literal
            // ampersand as two. A caller must pass "Hotkeys && Floater", not the single ampersand
            // the user sees.
            if (bar->tabText(index) == label) {
                // The rectangle is in the tab bar's own coordinates, which is what mouseClick on
                // the bar expects. A real click takes the same way as a user's, so the settings
                // view hears of the change as it does in use.
                QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(index).center());
                return settings;
            }
        }
        ADD_FAILURE() << "no tab " << label.toStdString();
        return nullptr;
    }

    // Members are destroyed in reverse order of declaration, so `shell` goes first and the
    // temporary home last. Keep the program declared after the things it was built on; otherwise
    // it would outlive them when a test ends without the reset in TearDown.
    QTemporaryDir home;
    test::ScriptedServer server;
    UrlCatcher urls;
    TestPlatformServices doubles;
    // The same object as doubles.alerts. A test sets the next answer before the click that asks
    // the question, and afterwards reads the titles that were asked from questions().
    std::shared_ptr<ScriptedAlertService> alerts;
    std::unique_ptr<Program> shell;
};

// Opens the window by the menu and then asks for it again by the opener with another tab number.
// The same pointer coming back shows that the open window is reused rather than doubled.
TEST_F(ClassicRoutesTest, TheStatusMenuOpensTheClassicSettingsWithTheProgramsTabs)
{
    triggerMenu({ QStringLiteral("Classic Settings") });
    QWidget* window = shell->shell().windows().window(QStringLiteral("preferencesWindow"));
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    auto* settings = window->findChild<SettingsView*>();
    ASSERT_NE(settings, nullptr);
    // Tab numbers start at 1 here, unlike the index of QTabBar. With eight tabs the valid numbers
    // are 1 to 8: a new window reports 1, and the Brains tab is asked for elsewhere as
    // openSettingsWindow(8).
    EXPECT_EQ(settings->count(), 8);
    EXPECT_EQ(settings->tabSelection(), 1);
    EXPECT_NE(settings->findChild<ProfileSettingsView*>(), nullptr);
    EXPECT_NE(settings->findChild<CostView*>(), nullptr);
    EXPECT_NE(settings->findChild<AdvancedView*>(), nullptr);
    EXPECT_NE(settings->findChild<PrivacySettingsView*>(), nullptr);

    EXPECT_EQ(shell->shell().openers().openSettingsWindow(3), window) << "the open window goes to the tab";
    EXPECT_EQ(settings->tabSelection(), 3);
    auto* support = settings->findChild<SupportSettingsView*>();
    ASSERT_NE(support, nullptr);
    // click() runs the button's handler before it returns and the catcher's slot is called
    // directly, so the opened address can be checked on the next line without waiting. The support
    // tab was brought to the front just before.
    support->button(QStringLiteral("joinDiscord"))->click();
    ASSERT_FALSE(urls.opened.isEmpty());
    EXPECT_EQ(urls.opened.last().scheme(), u"https");
}

// Minimising the classic settings is not leaving them: the tab the user chose and the tone being
// edited are there on restore. Closing and reopening from the menu starts over, the edit dropped.
TEST_F(ClassicRoutesTest, MinimisingTheClassicSettingsKeepsTheTabAndTheToneBeingEdited)
{
    // The steps make an edit that exists only in the widgets: a new tone with a title and one
    // sample, never saved. Both pieces of text are checked after the restore, because either could
    // be lost by a view that loads its data again when it is shown.
    SettingsView* settings = openClassicSettingsTab(QStringLiteral("Tones"));
    ASSERT_NE(settings, nullptr);
    QWidget* window = settings->window();
    ASSERT_EQ(settings->tabSelection(), 6);
    auto* tones = settings->findChild<ToneView*>();
    ASSERT_NE(tones, nullptr);
    ASSERT_TRUE(tones->isVisible());
    QTest::mouseClick(tones->addButton(), Qt::LeftButton);
    // The title field already holds a title for a new tone. Selecting it first makes the typed
    // text replace it, so the exact comparison below holds.
    tones->titleField()->selectAll();
    QTest::keyClicks(tones->titleField(), QStringLiteral("Harbour letters"));
    tones->exampleEditors().at(0)->editor()->setPlainText(QStringLiteral("Dear harbour master, the boat is in."));

    // The events are worked off after each state change, so whatever the window does on being
    // hidden or shown has happened before the checks. Without that the test could look at the
    // fields before a reset had run.
    window->showMinimized();
    QCoreApplication::processEvents();
    window->showNormal();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    QCoreApplication::processEvents();
    EXPECT_EQ(settings->tabSelection(), 6) << "restoring went back to another tab";
    EXPECT_EQ(tones->titleField()->text(), u"Harbour letters");
    EXPECT_EQ(tones->exampleEditors().at(0)->editor()->toPlainText(), u"Dear harbour master, the boat is in.");

    // After the close the earlier `settings` and `tones` pointers are not used again. The window
    // and its views are looked up anew, since closing may have destroyed them.
    window->close();
    QCoreApplication::processEvents();
    triggerMenu({ QStringLiteral("Classic Settings") });
    QWidget* reopened = shell->shell().windows().window(QStringLiteral("preferencesWindow"));
    ASSERT_NE(reopened, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(reopened));
    auto* again = reopened->findChild<SettingsView*>();
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->tabSelection(), 1) << "a reopened window starts at its first tab";
    // Asks the store itself rather than the new window, so a tone that was written but not listed
    // would be found too. An unreadable store stops the test, as an empty result from a failed
    // fetch would otherwise look like success.
    const Result<QList<ToneItem>> stored = shell->delegate().stores().main().viewContext().fetch<ToneItem>();
    ASSERT_TRUE(stored.ok());
    for (const ToneItem& tone : *stored) {
        EXPECT_NE(tone.title, u"Harbour letters") << "the unsaved tone outlived the window";
    }
}

// Follows one preset from the manager into the menu's titles, twice: once as created and once as
// renamed. The titles are compared as a complete list, so a leftover "NEW" beside the new name
// would fail.
TEST_F(ClassicRoutesTest, PresetsMadeInTheManagerReachTheProgramsPresetMenu)
{
    triggerMenu({ QStringLiteral("Content"), QStringLiteral("Presets"), QStringLiteral("Add or Manage") });
    QWidget* window = shell->shell().windows().window(QStringLiteral("presetWindow"));
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    auto* manager = window->findChild<PresetManager*>();
    ASSERT_NE(manager, nullptr);
    QTest::mouseClick(manager->createButton(), Qt::LeftButton);
    ASSERT_EQ(manager->list()->count(), 1);
    // No event is processed between the click and this check. Creating a preset must therefore
    // store it and refresh the menu within the click itself, before it has been given a name.
    EXPECT_EQ(shell->delegate().dynamicMenus()->presetTitles(), QStringList { QStringLiteral("NEW") });

    // Ctrl+A selects the current title, so typing replaces "NEW" instead of adding to it.
    QTest::keyClick(manager->titleField(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(manager->titleField(), QStringLiteral("Weekly update"));
    QTest::mouseClick(manager->saveButton(), Qt::LeftButton);
    EXPECT_EQ(shell->delegate().dynamicMenus()->presetTitles(), QStringList { QStringLiteral("Weekly update") });
    EXPECT_FALSE(manager->fillButton()->isActionDisabled()) << "the program's engine can fill formats";
}

// The presets the launch offers to the desktop's search, and one chosen there: the presets window
// goes and the preset's text goes where the user types (here the clipboard, with no keys to send).
TEST_F(ClassicRoutesTest, APresetChosenInTheDesktopsSearchClosesThePresetsWindowAndIsPasted)
{
    // The entries were handed over by the launch's jobs, which SetUp waited for. A reference is
    // enough here, as it is used only for the search below and before anything else is done to the
    // program.
    const QList<SearchIndexEntry>& offered = doubles.searchIndex->entries;
    const auto decline = std::find_if(offered.cbegin(), offered.cend(),
        [](const SearchIndexEntry& entry) { return entry.identifier == QStringLiteral("Polite decline"); });
    ASSERT_NE(decline, offered.cend());
    EXPECT_EQ(decline->description, QStringLiteral("Declining a request kindly"));

    triggerMenu({ QStringLiteral("Content"), QStringLiteral("Presets"), QStringLiteral("Add or Manage") });
    QWidget* window = shell->shell().windows().window(QStringLiteral("presetWindow"));
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    // Stands for the user picking the entry in the desktop's search. The window has to be hidden
    // by the time the call returns, while the text may reach the clipboard in a later turn and is
    // waited for.
    doubles.searchIndex->choose(QStringLiteral("Polite decline"));
    EXPECT_FALSE(window->isVisible());
    const QString text = QStringLiteral("Thank you for thinking of me. Unfortunately I am not able to take this on at "
                                        "the moment, but I hope we can work together another time.");
    EXPECT_TRUE(processEventsUntil([&] { return doubles.clipboard->text() == text; }));

    // The usage events name a built-in preset, never a title the user wrote.
    triggerMenu({ QStringLiteral("Content"), QStringLiteral("Presets"), QStringLiteral("Add or Manage") });
    // The window and the manager are looked up again after the reopening, because the choice above
    // put the first window away.
    window = shell->shell().windows().window(QStringLiteral("presetWindow"));
    ASSERT_TRUE(window && QTest::qWaitForWindowExposed(window));
    auto* manager = window->findChild<PresetManager*>();
    ASSERT_NE(manager, nullptr);
    QTest::mouseClick(manager->createButton(), Qt::LeftButton);
    QTest::keyClick(manager->titleField(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(manager->titleField(), QStringLiteral("Notes for Jane"));
    QTest::mouseClick(manager->saveButton(), Qt::LeftButton);
    // The identifier of a user's preset is its title. Its text is whatever a newly created preset
    // starts with, as only the title was changed, so checking the beginning is enough to tell it
    // from the built-in text pasted before.
    doubles.searchIndex->choose(QStringLiteral("Notes for Jane"));
    EXPECT_TRUE(
        processEventsUntil([&] { return doubles.clipboard->text().startsWith(u"Write a blog post on TITLE"); }));
    // Collects the properties of each choice in the order they happened: the built-in preset
    // first, the user's own second. Both events must be sent, but the second carries no properties
    // at all, which rules out the title under another key as well.
    QList<UsageProperties> chosen;
    for (const RecordingAnalytics::Event& event : doubles.analytics->events()) {
        if (event.name == u"spotLight") {
            chosen << event.properties;
        }
    }
    ASSERT_EQ(chosen.size(), 2);
    ASSERT_TRUE(chosen[0].contains(QStringLiteral("title")));
    EXPECT_EQ(chosen[0].constFind(QStringLiteral("title"))->toString(), QStringLiteral("Polite decline"));
    EXPECT_TRUE(chosen[1].isEmpty());
}

// "Fill it for me" sends the program's examples of formats, placeholders in capitals and all, as
// they are written, with the user's instruction after them redacted; the format filled in names the
// people again.
TEST_F(ClassicRoutesTest, FillingAPresetsFormatSendsTheProgramsExamplesAsWrittenAndOnlyTheInstructionRedacted)
{
    // The server answers with the placeholder it finds in the request, so the reply depends on
    // what was sent. With "for PERSON_1 (EMAIL_1)" in the body it returns "## Update for PERSON_1
    // ##", which the program then has to turn back into the name. If the body has no placeholder
    // the reply holds "?" and the last comparison fails.
    server.respond("POST", QStringLiteral("/v1/chat/completions"), [](const test::RecordedRequest& request) {
        const QRegularExpression person(QStringLiteral("for (PERSON_\\d+)"));
        const QRegularExpressionMatch found = person.match(QString::fromUtf8(request.body));
        return test::ScriptedResponse::chatAnswer(request,
            "## Update for " + (found.hasMatch() ? found.captured(1).toStdString() : std::string("?")) + " ##");
    });
    server.on("GET", QStringLiteral("/v1/models"),
        test::ScriptedResponse::json(R"({"object":"list","data":[{"id":"local-model","object":"model"}]})"));
    // The user's own server, saved as "Custom AI" and chosen for the chat.
    const AppEnvironment& environment = shell->delegate().environment();
    // The raw value of the provider is used both for the saved connection and for the model chosen
    // below. The two must agree, or the chosen model would belong to a provider with no address.
    const QString own = aiProvider::rawValue(AIProviderEnum::lmStudio);
    ProviderMetaManager connections(
        ProviderMetaManager::defaultKey, environment.platform.secrets.get(), environment.synced.get());
    // The save is asynchronous and goes through the secret store, so it is awaited. Going on
    // earlier could let the fill start before the connection can be found.
    ASSERT_TRUE(async_test::awaitResult(
        connections.saveSelection(ProviderMeta { server.baseUrl().toString(), QStringLiteral("local-key") }, own)));
    // Records which provider and model the feature under this key uses. It goes into the same
    // stores the running program reads, so no restart is needed for it to count.
    FeatureModelStorage(*environment.synced, environment.defaults.get(), false)
        .saveSelection({ own, QStringLiteral("local-model") }, QStringLiteral("accuracyZazedEdod"));
    // Redaction is switched on before the request is made; the placeholders expected further down
    // are there only because of it.
    shell->delegate().environment().redactionSettings->setEnabled(true);
    triggerMenu({ QStringLiteral("Content"), QStringLiteral("Presets"), QStringLiteral("Add or Manage") });
    QWidget* window = shell->shell().windows().window(QStringLiteral("presetWindow"));
    ASSERT_NE(window, nullptr);
    auto* manager = window->findChild<PresetManager*>();
    ASSERT_NE(manager, nullptr);
    QTest::mouseClick(manager->createButton(), Qt::LeftButton);
    const QString instruction = QStringLiteral("Write a weekly update for Margaret Holloway (mholloway@example.org)");
    // Replaces the whole instruction at once and keeps it in a variable, because the expected
    // message is later made by swapping exactly this text inside the full prompt.
    manager->instructionEditor()->editor()->setPlainText(instruction);
    QTest::mouseClick(manager->fillButton(), Qt::LeftButton);
    // Relies on the click having raised the filling flag before it returned. If the flag rose only
    // in a later turn, this wait would end at once and the checks below would run before the
    // request was sent.
    ASSERT_TRUE(processEventsUntil([&] { return !manager->isFilling(); }));
    EXPECT_EQ(manager->failureText().toStdString(), "");

    const std::vector<test::RecordedRequest> sent = server.requestsTo("POST", QStringLiteral("/v1/chat/completions"));
    ASSERT_EQ(sent.size(), 1);
    // The last argument turns exceptions off: a body that is not JSON gives a discarded value,
    // is_object() is then false, and the assertion prints the raw body instead of ending the test
    // with an exception.
    const nlohmann::json body = nlohmann::json::parse(sent.front().body.toStdString(), nullptr, false);
    ASSERT_TRUE(body.is_object() && body.contains("messages")) << sent.front().body.toStdString();
    // The prompt is the last message of the request; messages before it, if there are some, are
    // not part of this comparison.
    const QString message = QString::fromStdString(body["messages"].back()["content"].get<std::string>());
    // The expectation starts from the same prompt function the program has, with the plain
    // instruction in it, and then exchanges the instruction alone. A placeholder in the examples
    // that had been redacted or altered on the way would make the whole message differ.
    QString expected = programText::unmarked(presetRules::fillPrompt(instruction));
    expected.replace(instruction, QStringLiteral("Write a weekly update for PERSON_1 (EMAIL_1)"));
    EXPECT_EQ(message.toStdString(), expected.toStdString());
    EXPECT_EQ(manager->formatEditor()->string(), u"## Update for Margaret Holloway ##");
}

// The classic settings' Brains tab edits the program's brains: a brain saved there is the
// controller's, and its data tiles hand what the user picks to the controller, whose outcome ends
// the busy state.
TEST_F(ClassicRoutesTest, TheClassicBrainManagerAddsDataThroughTheProgramsBrains)
{
    // The embedding route must be in place before a file is loaded, since indexing asks the server
    // for the vectors of each text.
    indexingtest::serveEmbeddings(server);
    triggerMenu({ QStringLiteral("Classic Settings") });
    QWidget* window = shell->shell().windows().window(QStringLiteral("preferencesWindow"));
    ASSERT_NE(window, nullptr);
    // Eight is the last tab. The window is already open, so the opener only turns the page and
    // returns the same window.
    EXPECT_EQ(shell->shell().openers().openSettingsWindow(8), window);
    auto* manager = window->findChild<BrainManager*>();
    ASSERT_NE(manager, nullptr);
    QTest::mouseClick(manager->addButton(), Qt::LeftButton);
    manager->nameField()->selectAll();
    QTest::keyClicks(manager->nameField(), QStringLiteral("Field notes"));
    QTest::mouseClick(manager->saveButton(), Qt::LeftButton);
    // The result is read straight after the click, so the save has to finish within it. The
    // controller's list is then checked for the same brain, which shows that the tab doesn't keep
    // brains of its own.
    ASSERT_EQ(manager->saveResult(), u"Success");
    const QList<BrainItemNew> brains = shell->delegate().brains()->brain.get();
    ASSERT_EQ(brains.size(), 1);
    EXPECT_EQ(brains.first().name, u"Field notes");
    ASSERT_TRUE(manager->sourcesBlock()->isEnabled()) << "a stored brain with its folder takes data";

    QTemporaryDir files;
    // The inner block closes the file before the folder is loaded. The text would otherwise
    // possibly still sit in the buffer and the program would read an empty file.
    const QString note = files.filePath(QStringLiteral("note.txt"));
    {
        QFile file(note);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("Tides turn twice a day.");
    }
    // The answer is set before the click, because the file chooser is asked as part of it. One
    // choice serves one request, so it is set anew before each of the later loads.
    doubles.fileChooser->setNextChoice({ files.path() });
    QTest::mouseClick(manager->tile(QStringLiteral("Load Obsidian")), Qt::LeftButton);
    // Two waits are needed. The busy state may begin a few turns after the click, and waiting only
    // for its end would succeed before the run had started and then read the result of an earlier
    // run.
    ASSERT_TRUE(processEventsUntil([&] { return manager->isAdding(); }));
    ASSERT_TRUE(processEventsUntil([&] { return !manager->isAdding(); }));
    EXPECT_EQ(manager->addResult(), u"Added 1 source(s) to the brain.");
    EXPECT_TRUE(processEventsUntil([&] { return !manager->filesView()->files().isEmpty(); }))
        << "the loaded data lists what the brain now holds";
    // Adding data makes the brain the selected one in the shared controller, not just in the tab.
    // Identity is compared, as names need not be unique.
    EXPECT_EQ(shell->delegate().brains()->selectedBrain.get()->objectId, brains.first().objectId);

    // A run that starts but indexes nothing says so: an empty file has no text to add.
    QTemporaryDir unreadable;
    {
        QFile empty(unreadable.filePath(QStringLiteral("empty.txt")));
        ASSERT_TRUE(empty.open(QIODevice::WriteOnly));
    }
    // The folder holds a single file of zero bytes, so the run starts, finds one file and gets no
    // text from it: none added, one that could not be indexed. The message has to give that count
    // instead of reporting success.
    doubles.fileChooser->setNextChoice({ unreadable.path() });
    QTest::mouseClick(manager->tile(QStringLiteral("Load Obsidian")), Qt::LeftButton);
    ASSERT_TRUE(processEventsUntil([&] { return manager->isAdding(); }));
    ASSERT_TRUE(processEventsUntil([&] { return !manager->isAdding(); }));
    EXPECT_EQ(manager->addResult(), u"Nothing was added: 1 file could not be indexed.");
    // The run's result reaches the editor's handler, which opens the error window.
    QWidget* errorWindow = nullptr;
    // The window is opened by a handler after the result is known, perhaps some turns later. The
    // pointer is fetched again in each round, since the slot can be empty at first or hold a
    // hidden window.
    ASSERT_TRUE(processEventsUntil([&] {
        errorWindow = shell->shell().windows().window(QStringLiteral("errorWindow"));
        return errorWindow && errorWindow->isVisible();
    }));
    auto* errorView = errorWindow->findChild<ErrorView*>();
    ASSERT_NE(errorView, nullptr);
    EXPECT_EQ(errorView->titleText(), u"Brain update failed");
    EXPECT_EQ(errorView->messageText(), u"Nothing was added: 1 file could not be indexed.");
    // Put away so that it doesn't stay over the settings window during the steps that follow.
    errorWindow->close();

    // Nor is a note whose every embedding the service refused.
    server.on("POST", QStringLiteral("/v1/embeddings"),
        test::ScriptedResponse::json(R"({"error":{"message":"quota","type":"invalid"}})", 400));
    // From here the embeddings route answers with status 400 in place of the vectors served so
    // far. The note does have text this time, so a failure can come only from the service and not
    // from reading the file.
    QTemporaryDir refused;
    {
        QFile file(refused.filePath(QStringLiteral("tides.txt")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("The harbour closes at dusk.");
    }
    doubles.fileChooser->setNextChoice({ refused.path() });
    QTest::mouseClick(manager->tile(QStringLiteral("Load Obsidian")), Qt::LeftButton);
    ASSERT_TRUE(processEventsUntil([&] { return manager->isAdding(); }));
    ASSERT_TRUE(processEventsUntil([&] { return !manager->isAdding(); }));
    // Only the beginning is fixed; what follows gives the reason and depends on the service's
    // answer. The full text is printed when the check fails.
    EXPECT_TRUE(manager->addResult().startsWith(u"Nothing was added: ")) << manager->addResult().toStdString();

    // "Watch demo" opens the onboarding videos at the brains' video.
    QTest::mouseClick(manager->demoLink(), Qt::LeftButton);
    QWidget* videos = nullptr;
    ASSERT_TRUE(processEventsUntil([&] {
        videos = shell->shell().windows().window(onboardingVideosWindowSlot);
        return videos && videos->isVisible();
    }));
    auto* caller = videos->findChild<onboarding::classic::OnboardingDemoVideoViewCaller*>();
    ASSERT_NE(caller, nullptr);
    // The window shows a series of videos, so it is not enough that it opened: the number of the
    // current one tells that it was opened at the right place.
    EXPECT_EQ(caller->vm().currentVideo.get(), 6);
}

// A failure reported on the writing features' road shows in the error window; a second one while
// it is open replaces the text, and "Contact support" mails the support address.
TEST_F(ClassicRoutesTest, FailuresOnTheWritingRoadShowInTheErrorWindow)
{
    // The host is called directly, as the features that report failures do, so no request has to
    // fail first. The window itself is the program's own and is found by its slot.
    ShellWritingHost* host = shell->delegate().environment().writingHost.get();
    ASSERT_NE(host, nullptr);
    host->openErrorWindow(QStringLiteral("Backend Error"), QStringLiteral("The service refused the key."), QString());
    QWidget* window = shell->shell().windows().window(QStringLiteral("errorWindow"));
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    auto* view = window->findChild<ErrorView*>();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->messageText(), u"The service refused the key.");
    host->openErrorWindow(QStringLiteral("Brain error"), QStringLiteral("Second failure"), QString());
    // The slot still gives the same window after the second failure, and the old `view` pointer is
    // read again below. The texts are therefore changed in place and no second window is stacked
    // up.
    EXPECT_EQ(shell->shell().windows().window(QStringLiteral("errorWindow")), window);
    EXPECT_EQ(view->titleText(), u"Brain error");
    EXPECT_EQ(view->messageText(), u"Second failure");
    QTest::mouseClick(view->contactButton(), Qt::LeftButton);
    // Exactly one address, so the click neither did nothing nor opened twice. For a mailto URL,
    // path() is the recipient without subject and body, which are in the query.
    ASSERT_EQ(urls.opened.size(), 1);
    EXPECT_EQ(urls.opened.first().scheme(), u"mailto");
    EXPECT_EQ(urls.opened.first().path(), u"support@corvane.app");
}

// A writing command whose provider failed keeps its text: the error window says what the service
// said and offers what mends it, the AI providers' settings and a Retry that sends the same text
// again and places the answer.
TEST_F(ClassicRoutesTest, AFailedWritingCommandOffersRetryAndTheProvidersSettings)
{
    const AppEnvironment& environment = shell->delegate().environment();
    ProviderMetaManager connections(
        ProviderMetaManager::defaultKey, environment.platform.secrets.get(), environment.synced.get());
    // The address saved here ends in /v1, the way a user would enter it. The route scripted below
    // has to be the one the program makes from it; a doubled or missing /v1 would reach no answer.
    ASSERT_TRUE(async_test::awaitResult(connections.saveSelection(
        ProviderMeta { server.url(QStringLiteral("/v1")).toString(), QStringLiteral("local-key") },
        QStringLiteral("Custom AI"))));
    // The first request is refused as a busy server refuses; the next one is answered.
    auto refused = std::make_shared<std::atomic<bool>>(false);
    // exchange(true) returns the value before it: false for the first request, which gets the 503,
    // and true from then on, so later requests are answered. The flag is atomic and shared because
    // the handler belongs to the server, which outlives this test's local variables and may call
    // it from another thread.
    server.respond("POST", QStringLiteral("/v1/chat/completions"), [refused](const test::RecordedRequest& request) {
        if (!refused->exchange(true)) {
            return test::ScriptedResponse::json(R"({"error":{"message":"The model is busy, try again shortly"}})", 503);
        }
        return test::ScriptedResponse::chatAnswer(request, "Fixed.");
    });
    AIEngine& engine = environment.aiEntries->engine();
    const ModelPreference custom { QStringLiteral("Custom AI"), QStringLiteral("local-model") };
    // The command as the palette hands it over, with its action and the model picked there.
    WritingAction action { QStringLiteral("Fix grammar") };
    // The misspelt text and this prompt both travel in the request. The misspelling serves as a
    // mark further down, where the body of the retry is searched for it.
    action.prompt = QStringLiteral("Fix the grammar of this text:");
    // The command is meant to fail, so its outcome is awaited and not examined. When this returns
    // the failure has been reported and the error window is expected in its slot already.
    async_test::waitForOutcome(
        engine.getCompletion(QStringLiteral("Fix grammar"), QStringLiteral("Teh users own sentense"), action, custom));

    QWidget* window = shell->shell().windows().window(QStringLiteral("errorWindow"));
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    auto* view = window->findChild<ErrorView*>();
    ASSERT_NE(view, nullptr);
    // The window keeps its title; the view says what failed in words, then the service's own.
    EXPECT_EQ(window->windowTitle(), u"Backend Error");
    // The status is turned into a sentence for the heading, while the window's own title stays
    // general. The service's words go to the message below, so none of the three repeats another.
    EXPECT_EQ(view->titleText(), u"The AI service is unavailable right now");
    // The server that failed is named beside its status, by its host and port only.
    EXPECT_EQ(view->captionText(),
        QStringLiteral("HTTP status 503 from %1:%2").arg(server.baseUrl().host()).arg(server.baseUrl().port()));
    EXPECT_FALSE(view->messageText().contains(u"Server:")) << view->messageText().toStdString();
    // Collected only for the failure output: it lists the requests that were made, which tells a
    // wrong address from a wrong text.
    std::string asked;
    for (const test::RecordedRequest& request : server.requests()) {
        asked += request.method.toStdString() + " " + request.path.toStdString() + "; ";
    }
    EXPECT_TRUE(view->messageText().contains(u"The model is busy, try again shortly"))
        << view->messageText().toStdString() << " after " << asked;
    EXPECT_FALSE(view->messageText().contains(u"Bad Response")) << view->messageText().toStdString();
    ASSERT_TRUE(view->retryButton()->isVisible());
    ASSERT_TRUE(view->providersButton()->isVisible());
    // Read as a dialog: heading, status and words together at the top, the mends in the bottom
    // row, Retry last; what room is left stands above the buttons, not between the lines.
    const auto box = [&](const char* name) {
        const QWidget* part = view->findChild<QWidget*>(QString::fromLatin1(name));
        return part ? QRect(part->mapTo(window, QPoint(0, 0)), part->size()) : QRect();
    };
    const QRect heading = box("errorTitle");
    const QRect caption = box("errorCaption");
    const QRect words = box("errorMessage");
    const QRect retry = box("retryCommand");
    const QRect providers = box("openProviders");
    const QRect contact = box("contactSupport");
    EXPECT_LE(heading.top(), 40) << "the heading starts at the top";
    // QRect::bottom() is the last row inside the rectangle, so two parts that touch differ by 1
    // and not 0. A heading with top 20 and height 24 ends at 43; the caption may then start at 55
    // at the latest.
    EXPECT_LE(caption.top() - heading.bottom(), 12);
    EXPECT_LE(words.top() - caption.bottom(), 16) << "no gap between the failure and the service's words";
    EXPECT_LT(words.bottom(), retry.top());
    EXPECT_EQ(retry.top(), providers.top());
    EXPECT_LT(providers.right(), retry.left()) << "Retry is the last button";
    EXPECT_LT(contact.right(), providers.left());
    // The lower and upper bounds together keep the buttons in the bottom row. In a window 300
    // high, a button with top 252 and height 32 has its bottom at 283 and leaves 17, within 8 to
    // 30.
    EXPECT_GE(window->height() - retry.bottom(), 8);
    EXPECT_LE(window->height() - retry.bottom(), 30) << "the buttons sit at the bottom";
    test::view_checks::checkedShot(
        window, QCoreApplication::applicationDirPath() + u"/artifacts/writing-command-failed.png"_s);

    // Opening the providers' settings must leave the failure's window and view in place, because
    // the same view's Retry is clicked next. This is the order a user needs: mend the connection,
    // then send again.
    QTest::mouseClick(view->providersButton(), Qt::LeftButton);
    ASSERT_TRUE(processEventsUntil([&] {
        QWidget* main = shell->shell().windows().window(WindowSlots::mainWindow);
        return main && main->isVisible();
    })) << "the AI providers' settings did not open";

    QTest::mouseClick(view->retryButton(), Qt::LeftButton);
    // Two requests in total: the refused one and the retry. The server keeps them in order, so
    // sent[0] is the original and sent[1] the repetition.
    ASSERT_TRUE(processEventsUntil(
        [&] { return server.requestsTo("POST", QStringLiteral("/v1/chat/completions")).size() == 2; }));
    const std::vector<test::RecordedRequest> sent = server.requestsTo("POST", QStringLiteral("/v1/chat/completions"));
    EXPECT_TRUE(sent[1].body.contains("sentense")) << "the retry sent another text";
    // Byte for byte the same body, which covers the prompt, the model and the text at once. A
    // retry that built its request from other values would be noticed here.
    EXPECT_EQ(sent[0].body, sent[1].body);
    // The request has arrived but its answer may still be on the way. The engine gives up the
    // failed command and the window is hidden only after the answer, so both checks wait for the
    // engine to be idle.
    EXPECT_TRUE(processEventsUntil([&] { return !engine.isBusy(); }));
    EXPECT_FALSE(engine.canRetryLastFailed()) << "the retry answered";
    EXPECT_FALSE(window->isVisible()) << "the failure's window stays over the answer";
}

// "Need help?" on a desktop where no browser takes the address: the program says so and shows the
// address, selectable, to copy into a browser.
TEST_F(ClassicRoutesTest, NeedHelpWithoutABrowserShowsTheAddressToCopy)
{
    // A handler that cannot take the address, as on a desktop with no browser to answer.
    QObject nobody;
    QDesktopServices::setUrlHandler(QStringLiteral("https"), &nobody, "noBrowserHere");
    triggerMenu({ QStringLiteral("Need help?") });
    QWidget* window = shell->shell().windows().window(QStringLiteral("errorWindow"));
    ASSERT_NE(window, nullptr) << "nothing visible happened";
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    auto* view = window->findChild<ErrorView*>();
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(view->titleText().contains(u"No Browser"_s)) << view->titleText().toStdString();
    // The address is taken from the same settings the menu entry uses, so the test doesn't depend
    // on a particular site. Only its host is looked for in the message, whose other wording may
    // change.
    const QString address = launchSettings::supportSiteAddress(*shell->delegate().environment().defaults);
    ASSERT_FALSE(address.isEmpty());
    EXPECT_TRUE(view->messageText().contains(QUrl(address).host())) << view->messageText().toStdString();
    EXPECT_FALSE(view->retryButton()->isVisible()) << "nothing to run again";
    test::view_checks::checkedShot(
        window, QCoreApplication::applicationDirPath() + u"/artifacts/help-no-browser.png"_s);
}

// Escape puts away the windows the status menu opens without a way back of their own: the window
// that gives the help page's address where no browser takes it, and the older preferences. The key
// comes as the window system delivers it to the window in front, with no click inside it first.
TEST_F(ClassicRoutesTest, EscapePutsAwayTheHelpAddressAndTheOlderPreferencesOpenedFromTheMenu)
{
    QObject nobody;
    QDesktopServices::setUrlHandler(QStringLiteral("https"), &nobody, "noBrowserHere");
    // Each row gives the menu entry, the slot its window appears under and the title it must have.
    // The first needs the failing https handler set above, as its window opens only when no
    // browser answers.
    const struct
    {
        QString entry;
        QString slot;
        QString title;
    } windows[] = {
        { u"Need help?"_s, u"errorWindow"_s, u"No Browser Opened the Help Page"_s },
        { u"Older Preferences"_s, u"olderPreferencesWindow"_s, u"Corvane Preferences"_s },
    };
    for (const auto& opened : windows) {
        SCOPED_TRACE(opened.entry.toStdString());
        triggerMenu({ opened.entry });
        // Closing may delete the window instead of hiding it. The QPointer then becomes null, and
        // the wait at the end accepts either outcome without touching a deleted object.
        QPointer<QWidget> window = shell->shell().windows().window(opened.slot);
        ASSERT_NE(window, nullptr) << "nothing visible happened";
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
        EXPECT_EQ(window->windowTitle(), opened.title);
        // A key goes to the widget with the focus in the active window, so the window must be
        // active before the key is sent. The second window is opened after the first was put away,
        // which makes this needed in each round.
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window));
        ASSERT_NE(window->windowHandle(), nullptr);
        // The key is sent to the QWindow, not to a widget. Qt then looks up the receiver itself as
        // it does for real input; sending it to a widget picked by the test would pass even if the
        // focus were in a place that swallows the key.
        QTest::keyClick(window->windowHandle(), Qt::Key_Escape);
        EXPECT_TRUE(processEventsUntil([&] { return !window || !window->isVisible(); })) << "Escape left it open";
    }
}

// A brain's error banner over the chat offers "Contact support", which mails the support address
// with the error and the installation, as the error window does.
TEST_F(ClassicRoutesTest, ContactSupportOnABrainErrorBannerMailsTheSupportAddress)
{
    shell->shell().showMainWindow();
    LumenoMainView* main = nullptr;
    // In a fresh home the main window asks for a role first. `main` stays null until the window is
    // visible, so the condition can't read the sheet of a window that isn't shown yet.
    ASSERT_TRUE(processEventsUntil([&] {
        QWidget* window = shell->shell().windows().window(WindowSlots::mainWindow);
        main = window && window->isVisible() ? window->findChild<LumenoMainView*>() : nullptr;
        return main && main->roleSheet() && main->roleSheet()->isVisible();
    }));
    // The sheet covers the main view until a role is chosen and saved. The next line of the route,
    // the sidebar, is used only after the sheet is gone.
    QTest::mouseClick(main->roleSheet()->roleCards().first(), Qt::LeftButton);
    QTest::mouseClick(main->roleSheet()->saveButton(), Qt::LeftButton);
    ASSERT_TRUE(processEventsUntil([&] { return !main->roleSheet(); }));
    QTest::mouseClick(main->sidebar()->defaultChatRow(), Qt::LeftButton);
    // A thread of its own, as the new-chat button makes: the banners sit over an open thread.
    ASSERT_TRUE(shell->delegate().chatThreads().ops().startNewChat().ok());
    ASSERT_TRUE(processEventsUntil([&] { return main->findChild<ContentRightSideCallerView*>() != nullptr; }));

    // The error is put straight into the list the banners are made from, so no brain has to fail.
    // The list is replaced as a whole, which leaves one error and so one banner to look for.
    shell->delegate().brains()->errorListView.set({ LumenoErrorItem { QUuid::createUuid(),
        QStringLiteral("The embedding key was refused."), LumenoErrorType::error, std::nullopt } });
    QPushButton* contact = nullptr;
    // findChildren also returns cards that are hidden, and a card need not offer a contact button.
    // Both are checked before a button is taken; if more than one card fits, the last one found is
    // used.
    ASSERT_TRUE(processEventsUntil([&] {
        for (LumenoErrorItemView* card : main->findChildren<LumenoErrorItemView*>()) {
            if (card->isVisible() && card->contactSupportButton()) {
                contact = card->contactSupportButton();
            }
        }
        return contact != nullptr;
    }));
    QTest::mouseClick(contact, Qt::LeftButton);
    ASSERT_EQ(urls.opened.size(), 1);
    EXPECT_EQ(urls.opened.first().scheme(), u"mailto");
    EXPECT_EQ(urls.opened.first().path(), u"support@corvane.app");
    // The text is percent-encoded inside the mailto address. Full decoding is asked for, so the
    // sentence can be compared with its spaces and its full stop.
    const QString body = QUrlQuery(urls.opened.first()).queryItemValue(QStringLiteral("body"), QUrl::FullyDecoded);
    EXPECT_TRUE(body.contains(u"The embedding key was refused.")) << body.toStdString();
}

// The classic preferences window, from the status menu: its tab bar reaches the classic general pane,
// whose key box keeps a typed key when editing ends and whose engine row moves the window to the
// providers; the other tabs hold the classic hot-key, privacy, about and mobile panes.
TEST_F(ClassicRoutesTest, TheStatusMenuOpensTheClassicPreferencesOnTheirTabs)
{
    triggerMenu({ QStringLiteral("Older Preferences") });
    QWidget* window = shell->shell().windows().window(QStringLiteral("olderPreferencesWindow"));
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    auto* classicPane = window->findChild<ClassicPreferencesPane*>();
    ASSERT_NE(classicPane, nullptr);
    // Button positions count from 0 here: 1 is the hot keys, 3 the tones, 4 the snippets, 5
    // privacy, 6 about and 7 the mobile pane. They differ from the numbers of the classic settings
    // window, which start at 1.
    ASSERT_EQ(classicPane->tabBar()->buttons().size(), 8);
    EXPECT_EQ(window->size(), QSize(952, 640));
    auto* general = classicPane->rows()->findChild<GeneralPreferncesCallerView*>();
    ASSERT_NE(general, nullptr);
    EXPECT_EQ(general->rows().size(), 23);
    // Words true here: no dock to keep an icon in, and a start at log-in rather than the other
    // system's restart.
    EXPECT_EQ(general->row(QStringLiteral("Dock Icon")), nullptr);
    EXPECT_NE(general->row(QStringLiteral("Launch at Login")), nullptr);
    QStringList shownTexts;
    // Reads the text through the property system, so labels, buttons and fields are covered
    // without naming their types. A widget without a text property gives an empty string, which
    // contains none of the words looked for.
    for (QWidget* text : window->findChildren<QWidget*>()) {
        const QString shown = text->property("text").toString();
        shownTexts << shown;
        for (const QString& other : { u"Mac"_s, u"Dock"_s, u"iCloud"_s, u"Finder"_s }) {
            EXPECT_FALSE(shown.contains(other)) << shown.toStdString();
        }
    }
    // The brain storage row names the folder this computer would use.
    EXPECT_TRUE(shownTexts.contains(
        u"Store Brain data in the cloud folder (access from other devices needs a folder they share)"_s));
    // The Hotkeys tab shows a keyboard, not the other system's command-key glyph.
    QToolButton* hotkeys = classicPane->tabBar()->buttons().at(1);
    ASSERT_EQ(hotkeys->text(), u"Hotkeys"_s);
    const QColor unselected = KitColor::unSelectedtabBarColor().current();
    // Icons carry no name to compare, so the drawn symbol is recognised at 16 pixels in the colour
    // of a tab that isn't selected. The second check, for the other symbol, makes sure that the
    // recognition can tell the two apart.
    EXPECT_TRUE(symbol_checks::iconShowsSymbol(hotkeys->icon(), 16, u"keyboard"_s, unselected));
    EXPECT_FALSE(symbol_checks::iconShowsSymbol(hotkeys->icon(), 16, u"command"_s, unselected));
    PreferncesCenterView* engine = general->row(QStringLiteral("AI Engine"));
    ASSERT_NE(engine, nullptr);
    auto* box = engine->findChild<textBoxView*>();
    ASSERT_NE(box, nullptr);

    const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/artifacts");
    QDir().mkpath(folder);
    auto& application = *qobject_cast<QApplication*>(QCoreApplication::instance());
    // The theme applies to the whole application, so the window is pictured twice without being
    // rebuilt. The events are processed first, so that the change of style has reached the widgets
    // before the picture is taken.
    for (bool dark : { false, true }) {
        applyCorvaneTheme(application, dark);
        QCoreApplication::processEvents();
        corvane::test::view_checks::checkedShot(window,
            folder
                + (dark ? QStringLiteral("/classic-preferences-dark.png")
                        : QStringLiteral("/classic-preferences-light.png")));
    }
    // Back to the light theme, because the application object is shared with the tests that run
    // after this one in the same process.
    applyCorvaneTheme(application, false);

    // Leaving the box untouched, or with only the prefix, keeps the key in use; a typed key with
    // a pasted line break is kept without it once editing ends.
    box->field()->setFocus();
    // The signal is sent by hand, so the end of editing doesn't depend on the focus really leaving
    // the field. The key is saved on this signal, not while the user types.
    Q_EMIT box->field()->editingFinished();
    box->field()->selectAll();
    QTest::keyClicks(box->field(), QStringLiteral("sk-"));
    Q_EMIT box->field()->editingFinished();
    QCoreApplication::processEvents();
    // A read that failed turns into "?", which differs from the expected value. The check
    // therefore can't pass just because the key could not be read.
    EXPECT_EQ(async_test::awaitResult(shell->delegate().state().openApiKey()).valueOr(QStringLiteral("?")), QString());
    box->field()->selectAll();
    QTest::keyClicks(box->field(), QStringLiteral("sk-typed-key"));
    // The field receives a text with a line break at its end, as after a paste, while its content
    // stays as typed. The box must notice the break and still hold the text without it when
    // editing ends.
    Q_EMIT box->field()->textEdited(box->field()->text() + QStringLiteral("\n"));
    EXPECT_TRUE(box->isNewlineDetected());
    EXPECT_EQ(box->field()->text(), QStringLiteral("sk-typed-key"));
    Q_EMIT box->field()->editingFinished();
    // Saving the key ends in a later turn. Each round asks the program's state anew, so the loop
    // ends as soon as the stored key is the typed one.
    ASSERT_TRUE(processEventsUntil([&] {
        return async_test::awaitResult(shell->delegate().state().openApiKey()).valueOr(QString())
            == QStringLiteral("sk-typed-key");
    })) << "the typed key was not kept";

    QTest::mouseClick(engine->findChild<AiEngineOptionView*>(), Qt::LeftButton);
    EnginePreferncesCallerView* engines = nullptr;
    // The pane for the engines is built when its page is shown, so it is looked for until it
    // exists. The assignment inside the condition keeps the pointer for the steps below.
    ASSERT_TRUE(processEventsUntil(
        [&] { return (engines = classicPane->rows()->findChild<EnginePreferncesCallerView*>()) != nullptr; }));
    // The providers' page has number 9, beyond the eight buttons of the tab bar. It is reached
    // through the engine row and not by a tab, which is why the test clicks the row.
    EXPECT_EQ(classicPane->preferences().tabCount.get(), 9);
    EXPECT_EQ(window->size(), QSize(960, 400)) << "the window takes the providers tab's size";
    EXPECT_EQ(engines->header()->text(), QStringLiteral("Enter OpenAI Key"));
    EXPECT_EQ(engines->linkTitles(), QStringList { QStringLiteral("How to get your OpenAI key?") });
    EXPECT_TRUE(engines->urlField()->isHidden());

    // Custom AI: the address is stored when editing it ends, and checked against the server.
    server.on("GET", QStringLiteral("/v1/models"),
        test::ScriptedResponse::json(R"({"object":"list","data":[{"id":"local-model","object":"model"}]})"));
    QTest::mouseClick(engines->rows()[3], Qt::LeftButton);
    EXPECT_EQ(engines->header()->text(), QStringLiteral("Enter the base URL"));
    EXPECT_FALSE(engines->urlField()->isHidden());
    EXPECT_EQ(engines->linkTitles(), QStringList { QStringLiteral("Learn to run Corvane offline") });
    // Made from the running server's address, so the check of the connection finds the model list
    // scripted above. The pane is expected to store it unchanged, as the comparison below is
    // exact.
    const QString address = server.baseUrl().toString() + QStringLiteral("/v1");
    engines->urlField()->setFocus();
    QTest::keyClicks(engines->urlField(), address);
    Q_EMIT engines->urlField()->editingFinished();
    const std::shared_ptr<AIProviderFactory> factory = shell->delegate().environment().providerFactory;
    ASSERT_TRUE(processEventsUntil([&] {
        const std::optional<ProviderMeta> meta
            = async_test::awaitResult(factory->getProviderMeta(AIProviderEnum::lmStudio));
        return meta && meta->chatURL == address;
    })) << engines->errorText().toStdString();
    EXPECT_TRUE(engines->errorText().isEmpty());
    // The pane reads the saved connection in the background, and that read can end after the user
    // has typed. The field must then keep the typed address.
    EXPECT_EQ(engines->urlField()->text(), address) << "the saved connection, read late, kept what was typed";
    for (bool dark : { false, true }) {
        applyCorvaneTheme(application, dark);
        QCoreApplication::processEvents();
        corvane::test::view_checks::checkedShot(window,
            folder
                + (dark ? QStringLiteral("/classic-preferences-engines-dark.png")
                        : QStringLiteral("/classic-preferences-engines-light.png")));
    }
    applyCorvaneTheme(application, false);

    // A key bound for plain http to another computer is never stored, and the pane says why.
    engines->urlField()->selectAll();
    QTest::keyClicks(engines->urlField(), QStringLiteral("http://192.0.2.7:1234"));
    QTest::keyClicks(engines->keyField(), QStringLiteral("remote-secret"));
    Q_EMIT engines->keyField()->editingFinished();
    ASSERT_TRUE(processEventsUntil([&] { return !engines->errorText().isEmpty(); }));
    EXPECT_TRUE(engines->errorText().contains(QStringLiteral("https")));
    // The refusal has to leave the earlier connection as it was. Comparing the stored address
    // shows that neither the new address nor a half-changed pair was written.
    EXPECT_EQ(async_test::awaitResult(factory->getProviderMeta(AIProviderEnum::lmStudio))->chatURL, address);

    // Joins a button position with a test for the pane that belongs there. Each pane is its own
    // type, so a function is needed instead of a value to compare.
    struct Tab
    {
        int index;
        std::function<bool(QWidget*)> shows;
    };
    const QList<Tab> tabs {
        { 1,
            [](QWidget* rows) {
                return rows->findChild<HotkeyPreferncesCallerView*>() != nullptr;
            } },
        { 5,
            [](QWidget* rows) {
                return rows->findChild<PrivacyPreferencesCallerView*>() != nullptr;
            } },
        { 6,
            [](QWidget* rows) {
                return rows->findChild<AboutPreferncesCallerView*>() != nullptr;
            } },
        { 7,
            [](QWidget* rows) {
                return rows->findChild<iOSPreferencesCallerView*>() != nullptr;
            } },
    };
    for (const Tab& tab : tabs) {
        QTest::mouseClick(classicPane->tabBar()->buttons()[tab.index], Qt::LeftButton);
        // The container returned by rows() is asked in each round, as its content is exchanged
        // when another tab is chosen. The button's text in the output tells which tab did not
        // change.
        EXPECT_TRUE(processEventsUntil([&] { return tab.shows(classicPane->rows()); }))
            << classicPane->tabBar()->buttons()[tab.index]->text().toStdString();
    }

    // The tones tab: a new tone is a draft until Save Tone, which says why it refuses.
    QTest::mouseClick(classicPane->tabBar()->buttons()[3], Qt::LeftButton);
    TonesPreferncesCallerView* tones = nullptr;
    ASSERT_TRUE(processEventsUntil(
        [&] { return (tones = classicPane->rows()->findChild<TonesPreferncesCallerView*>()) != nullptr; }));
    EXPECT_EQ(tones->editor(), nullptr) << "with no tone chosen the hint shows";
    // The titles before anything is created. They serve twice: as an exact list after the refused
    // save, and as a number of rows after the deletion.
    QStringList before;
    for (QPushButton* row : tones->rows()) {
        before << row->text();
    }
    QTest::mouseClick(tones->createButton(), Qt::LeftButton);
    ASSERT_NE(tones->editor(), nullptr);
    EXPECT_TRUE(tones->titleField()->text().startsWith(QStringLiteral("New Tone")));
    tones->titleField()->selectAll();
    QTest::keyClicks(tones->titleField(), QStringLiteral("Warm"));
    // The button may be disabled while the samples are too short, and click() does nothing on a
    // disabled button. It is enabled by hand, so that the refusal in the save itself is tested and
    // not just the state of the button.
    tones->saveButton()->setEnabled(true);
    tones->saveButton()->click();
    EXPECT_FALSE(tones->refusal().isEmpty()) << "samples too short are refused";
    QStringList listed;
    for (QPushButton* row : tones->rows()) {
        listed << row->text();
    }
    EXPECT_EQ(listed, before) << "nothing is listed before a save goes through";
    // Long enough for the check that refused the tone before. The same sample goes into each
    // field, since one short field would be reason enough to refuse.
    const QString sample = QString(200, u'a');
    for (QPlainTextEdit* field : tones->sampleFields()) {
        field->setPlainText(sample);
    }
    // Here the button must become enabled by itself. This differs from the step above, where the
    // test forced it.
    ASSERT_TRUE(processEventsUntil([&] { return tones->saveButton()->isEnabled(); }));
    tones->saveButton()->click();
    QPushButton* warm = nullptr;
    // Goes through the rows until one is titled "Warm". If the save is refused instead, the wait
    // runs out and the pane's own reason is printed.
    ASSERT_TRUE(processEventsUntil([&] {
        for (QPushButton* row : tones->rows()) {
            warm = row->text() == QStringLiteral("Warm") ? row : warm;
        }
        return warm != nullptr;
    })) << tones->refusal().toStdString();
    QTest::mouseClick(warm, Qt::LeftButton);
    // The button to remove a tone exists only while one is chosen, so it is awaited after the
    // click on the row.
    ASSERT_TRUE(processEventsUntil([&] { return tones->removeButton() != nullptr; }));
    for (bool dark : { false, true }) {
        applyCorvaneTheme(application, dark);
        QCoreApplication::processEvents();
        corvane::test::view_checks::checkedShot(window,
            folder
                + (dark ? QStringLiteral("/classic-preferences-tones-dark.png")
                        : QStringLiteral("/classic-preferences-tones-light.png")));
    }
    applyCorvaneTheme(application, false);
    // The answer is prepared first, because the question is asked while the click on the button is
    // being handled. The question's title is read afterwards from the list of questions asked.
    alerts->setNextAnswer(QStringLiteral("Yes"));
    QTest::mouseClick(tones->removeButton(), Qt::LeftButton);
    ASSERT_TRUE(processEventsUntil([&] { return qsizetype(tones->rows().size()) == before.size(); }));
    EXPECT_EQ(alerts->questions().last().title, QStringLiteral("Delete the selected Tone ?"));

    // The snippets tab: the classic list over the snippet drafts.
    QTest::mouseClick(classicPane->tabBar()->buttons()[4], Qt::LeftButton);
    LeftSinppetsView* snippets = nullptr;
    ASSERT_TRUE(processEventsUntil(
        [&] { return (snippets = classicPane->rows()->findChild<LeftSinppetsView*>()) != nullptr; }));
    QTest::mouseClick(snippets->createButton(), Qt::LeftButton);
    ASSERT_NE(snippets->editor(), nullptr);
    // Closing the sheet without saving must leave no trace, so the list is checked after the
    // pending events. An entry added late would show up there.
    snippets->editor()->reject();
    QCoreApplication::processEvents();
    EXPECT_TRUE(snippets->rows().isEmpty()) << "a closed sheet keeps nothing";
    QTest::mouseClick(snippets->createButton(), Qt::LeftButton);
    ASSERT_NE(snippets->editor(), nullptr);
    QTest::keyClicks(snippets->editor()->nameField(), QStringLiteral("Sign-off"));
    QTest::keyClicks(snippets->editor()->instructionField(), QStringLiteral("End with kind regards"));
    // Called directly, and its result says whether the snippet was accepted. An empty name or
    // instruction could be refused, so both fields are filled before.
    ASSERT_TRUE(snippets->editor()->save());
    ASSERT_TRUE(processEventsUntil([&] { return snippets->rows().size() == 1; }));
    EXPECT_EQ(snippets->removeButton(), nullptr) << "no row is picked yet";
    QTest::mouseClick(snippets->rows().first(), Qt::LeftButton);
    // A click on a row opens the editor and also picks the row. Rejecting the editor keeps the row
    // picked, and that is what brings up the button to remove it.
    ASSERT_NE(snippets->editor(), nullptr);
    snippets->editor()->reject();
    ASSERT_TRUE(processEventsUntil([&] { return snippets->removeButton() != nullptr; }));
    for (bool dark : { false, true }) {
        applyCorvaneTheme(application, dark);
        QCoreApplication::processEvents();
        corvane::test::view_checks::checkedShot(window,
            folder
                + (dark ? QStringLiteral("/classic-preferences-snippets-dark.png")
                        : QStringLiteral("/classic-preferences-snippets-light.png")));
    }
    applyCorvaneTheme(application, false);
    // Both answers are tried on the same snippet. After "No" the events are processed before the
    // count, so a deletion that came late would still be seen; after "Yes" the list must become
    // empty.
    alerts->setNextAnswer(QStringLiteral("No"));
    QTest::mouseClick(snippets->removeButton(), Qt::LeftButton);
    QCoreApplication::processEvents();
    EXPECT_EQ(alerts->questions().last().title, QStringLiteral("Do you really want to delete the selected snippet?"));
    EXPECT_EQ(snippets->rows().size(), 1);
    alerts->setNextAnswer(QStringLiteral("Yes"));
    QTest::mouseClick(snippets->removeButton(), Qt::LeftButton);
    ASSERT_TRUE(processEventsUntil([&] { return snippets->rows().isEmpty(); }));

    // The about tab's "Onboarding Videos" opens the video series.
    QTest::mouseClick(classicPane->tabBar()->buttons()[6], Qt::LeftButton);
    ASSERT_TRUE(
        processEventsUntil([&] { return classicPane->rows()->findChild<AboutPreferncesCallerView*>() != nullptr; }));
    PreferncesButtonView* videos = nullptr;
    // The buttons share one type, so the right one is found by its text. The loop keeps the
    // pointer found earlier when a later button doesn't match.
    for (PreferncesButtonView* button : classicPane->rows()->findChildren<PreferncesButtonView*>()) {
        videos = button->text() == QStringLiteral("Onboarding Videos") ? button : videos;
    }
    ASSERT_NE(videos, nullptr);
    videos->click();
    QWidget* series = shell->shell().windows().window(QStringLiteral("onboardingVideosWindow"));
    ASSERT_NE(series, nullptr) << "the onboarding videos did not open";
    EXPECT_TRUE(series->isVisible());
}

// The keys recorded in the classic settings' hot-keys tab are the keys the program takes: each new
// combination reaches its handler, the one it replaced runs nothing, and a cleared or switched-off
// shortcut is given back to the other applications.
// The test drive that follows the onboarding mails a sample whose tips name the keys the palette is
// bound to on this computer, a combination the user recorded instead, or where to set one when the
// shortcut is off; the sample speaks of this system.
// Both classic preference windows say what is true of a program that asks the AI provider the user
// chose: no cost of one vendor's, no engine the program does not always use, a privacy sentence
// read to its end, and their rows' words spelt right.
TEST_F(ClassicRoutesTest, TheClassicPreferencesSayWhatIsTrueOfTheProviderInWholeSentences)
{
    // Gathers the texts of labels and buttons, including those on pages that are not visible at
    // the moment, because findChildren doesn't look at visibility. Wrong words on a page already
    // built are therefore found without opening it.
    const auto shownTexts = [](QWidget* window) {
        QStringList texts;
        for (QLabel* label : window->findChildren<QLabel*>()) {
            texts << label->text();
        }
        for (QAbstractButton* button : window->findChildren<QAbstractButton*>()) {
            texts << button->text();
        }
        return texts;
    };
    const auto expectTrue = [](const QStringList& texts) {
        for (const QString& text : texts) {
            for (const QString& untrue : { u"Apperance"_s, u"OpenAl"_s, u"OpenAI cost"_s, u"uses the OpenAI"_s }) {
                EXPECT_FALSE(text.contains(untrue)) << text.toStdString();
            }
        }
    };
    // An ASSERT inside a lambda leaves only the lambda. The calls are wrapped in
    // ASSERT_NO_FATAL_FAILURE, so that a missing label ends the whole test.
    const auto readWhole = [](QLabel* label) {
        ASSERT_NE(label, nullptr);
        processEventsUntil([&] { return label->isVisible(); });
        EXPECT_TRUE(label->isVisible());
        // heightForWidth gives the height the wrapped text needs at the label's present width. If
        // 400 pixels of width need 48 in height and the label has 32, the last line is cut and the
        // check fails.
        EXPECT_GE(label->height(), label->heightForWidth(label->width())) << "cut: " << label->text().toStdString();
    };
    // Returns the first label that contains the words, visible or not, or null. The return type is
    // written out because the two return statements, a QLabel pointer and nullptr, would not give
    // one deduced type.
    const auto labelSaying = [](QWidget* window, const QString& words) -> QLabel* {
        for (QLabel* label : window->findChildren<QLabel*>()) {
            if (label->text().contains(words)) {
                return label;
            }
        }
        return nullptr;
    };

    triggerMenu({ QStringLiteral("Older Preferences") });
    QWidget* older = shell->shell().windows().window(QStringLiteral("olderPreferencesWindow"));
    ASSERT_NE(older, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(older));
    const QStringList general = shownTexts(older);
    EXPECT_TRUE(general.contains(u"Appearance"_s));
    EXPECT_TRUE(general.contains(
        u"Choose the accuracy level for each feature. Lower the accuracy, lower the cost of each request."_s));
    expectTrue(general);
    auto* pane = older->findChild<ClassicPreferencesPane*>();
    ASSERT_NE(pane, nullptr);
    QToolButton* privacyTab = nullptr;
    for (QToolButton* tab : pane->tabBar()->buttons()) {
        privacyTab = tab->text() == u"Privacy" ? tab : privacyTab;
    }
    ASSERT_NE(privacyTab, nullptr);
    QTest::mouseClick(privacyTab, Qt::LeftButton);
    QLabel* notice = nullptr;
    // The notice is searched until it exists, since the page may be built after the click. The
    // assigned pointer is also the condition: null means not yet.
    ASSERT_TRUE(processEventsUntil([&] { return (notice = labelSaying(older, u"AI provider you chose"_s)); }));
    ASSERT_NO_FATAL_FAILURE(readWhole(notice));
    expectTrue(shownTexts(older));
    test::view_checks::checkedShot(older, test::view_checks::artifactPath(u"older-preferences-privacy.png"_s));

    ASSERT_NE(openClassicSettingsTab(u"Privacy"_s), nullptr);
    QWidget* classic = shell->shell().windows().window(QStringLiteral("preferencesWindow"));
    QLabel* statement = nullptr;
    ASSERT_TRUE(processEventsUntil([&] { return (statement = labelSaying(classic, u"AI provider you chose"_s)); }));
    ASSERT_NO_FATAL_FAILURE(readWhole(statement));
    // The settings window is still open from the privacy check, so this call only changes its tab.
    // The doubled ampersand is the raw text of the tab.
    ASSERT_NE(openClassicSettingsTab(u"Cost && Accuracy"_s), nullptr);
    ASSERT_TRUE(processEventsUntil([&] { return labelSaying(classic, u"lower the cost of each request"_s); }));
    expectTrue(shownTexts(classic));
}

// Mails the sample three times over the same settings: with the default keys, with a recorded
// combination and with the shortcut cleared. The tests compare the words in the mail, so the keys
// are checked as the reader sees them.
TEST_F(ClassicRoutesTest, TheTestDriveSampleNamesTheKeysThePaletteIsBoundTo)
{
    UserDefaults& defaults = *shell->delegate().environment().defaults;
    // Opens the window, mails the sample, closes the window and returns the body. On a problem it
    // records a failure and returns an empty text. Each call opens the window again, so the sample
    // is made from the settings as they are at that time.
    const auto mailedSample = [&]() -> QString {
        QWidget* window = shell->shell().openers().openCorvaneTryView();
        auto* view = window ? window->findChild<CorvaneTryView*>() : nullptr;
        if (!view) {
            ADD_FAILURE() << "no test drive";
            return {};
        }
        // Addresses pile up over the three calls, so the number is taken before the click and must
        // grow by exactly one. Otherwise the body of an earlier mail could be read as the new one.
        const qsizetype before = urls.opened.size();
        QTest::mouseClick(view->gmailButton(), Qt::LeftButton);
        if (urls.opened.size() != before + 1) {
            ADD_FAILURE() << "Gmail opened nothing";
            return {};
        }
        const QString body = QUrlQuery(urls.opened.last()).queryItemValue(u"body"_s, QUrl::FullyDecoded);
        // Skip closes it; the next opening builds the window anew.
        QTest::mouseClick(view->skipButton(), Qt::LeftButton);
        EXPECT_TRUE(processEventsUntil([&] { return !window->isVisible(); }));
        return body;
    };

    const QString bound = mailedSample();
    EXPECT_TRUE(bound.contains(u"floating Corvane icon or press (Ctrl + Alt + Space)."_s)) << bound.toStdString();
    EXPECT_TRUE(bound.contains(u"Type Ctrl + Alt + Space to open the Zudav Adiduda bar."_s));
    EXPECT_TRUE(bound.contains(u"AI Write Assistant for Linux."_s));
    EXPECT_FALSE(bound.contains(u"Mac"_s));
    // "Ctrl + Alt + Space" does not contain this text, since "Alt" stands between the two. The
    // check therefore finds a fixed pair of keys without rejecting the correct combination.
    EXPECT_FALSE(bound.contains(u"Ctrl + Space"_s));

    // The combination is written to the settings directly, without the recorder. The next sample
    // must show Ctrl + Shift + K and no "Alt", which would be left over from the default.
    shortcuts::superCmdShortcut.record(defaults, QKeyCombination(Qt::ControlModifier | Qt::ShiftModifier, Qt::Key_K));
    const QString recorded = mailedSample();
    EXPECT_TRUE(recorded.contains(u"press (Ctrl + Shift + K)."_s)) << recorded.toStdString();
    EXPECT_FALSE(recorded.contains(u"Alt"_s));

    // No value clears the shortcut. With no keys to name, the text has to send the reader to the
    // place where a shortcut is set.
    shortcuts::superCmdShortcut.record(defaults, std::nullopt);
    EXPECT_TRUE(mailedSample().contains(u"Type the shortcut you set in Preferences → Shortcuts to open"_s));
}

// Records a new combination for three shortcuts in turn and presses both the old and the new keys
// on the double. Then it clears one and switches another off and on, to see that the grabs follow.
TEST_F(ClassicRoutesTest, KeysRecordedInTheClassicSettingsReachTheirHandlers)
{
    SettingsView* settings = openClassicSettingsTab(QStringLiteral("Hotkeys && Floater"));
    ASSERT_NE(settings, nullptr);
    ASSERT_EQ(settings->tabSelection(), 5);
    auto* tab = settings->findChild<HotKeysManagement*>();
    ASSERT_NE(tab, nullptr);
    ASSERT_TRUE(tab->isVisible());

    RecordingHotKeys& keys = *doubles.hotKeys;
    // The spies watch the signals the handlers send, so a press is followed to its end and not
    // just to the grab. Two of the three shortcuts lead to the palette and share a spy.
    QSignalSpy palette(&shell->delegate(), &AppDelegate::commandPaletteRequested);
    QSignalSpy main(&shell->delegate(), &AppDelegate::mainWindowRequested);
    // One shortcut with the default it has at launch, the key recorded in its place, and the spy
    // that must count the press. The new combination is always Ctrl+Alt with that key.
    struct Case
    {
        QString name;
        QKeyCombination old;
        Qt::Key key;
        QSignalSpy* reached;
    };
    const Qt::KeyboardModifiers chord = Qt::ControlModifier | Qt::AltModifier;
    const QList<Case> cases {
        { QStringLiteral("floaterCmdShortcut"), QKeyCombination(Qt::ControlModifier, Qt::Key_Slash), Qt::Key_J,
            &palette },
        { QStringLiteral("superCmdShortcut"), QKeyCombination(chord, Qt::Key_Space), Qt::Key_K, &palette },
        { QStringLiteral("zazedEdodShortcut"), QKeyCombination(Qt::ControlModifier | Qt::MetaModifier, Qt::Key_T),
            Qt::Key_L, &main },
    };
    for (const Case& shortcut : cases) {
        SCOPED_TRACE(shortcut.name.toStdString());
        NamedShortcutRecorder* recorder = tab->recorder(shortcut.name);
        ASSERT_NE(recorder, nullptr);
        ASSERT_EQ(keys.grabs().value(shortcut.name), shortcut.old) << "the default is taken at launch";
        // The recorder takes keys only through its editor, which therefore needs the focus before
        // the keys are sent.
        recorder->editor()->setFocus();
        QTest::keyClick(recorder->editor(), shortcut.key, chord);
        const QKeyCombination typed(chord, shortcut.key);
        // The editor takes the combination when the keys have been let go a moment.
        ASSERT_TRUE(processEventsUntil([&] { return keys.grabs().value(shortcut.name) == typed; }));
        // Counted before each press because the palette's spy is shared: the first shortcut takes
        // it from 0 to 1, the second from 1 to 2. A fixed number would be wrong for one of them.
        const qsizetype before = shortcut.reached->size();
        // The double tells whether a combination is grabbed by someone. False for the old keys
        // shows that they were given back and not just added to.
        EXPECT_FALSE(keys.press(shortcut.old)) << "the replaced keys run nothing";
        EXPECT_TRUE(keys.press(typed));
        EXPECT_EQ(shortcut.reached->size(), before + 1);
    }
    ASSERT_EQ(main.size(), 1);
    EXPECT_EQ(main.front().at(0).toString(), QStringLiteral("chat"));

    // Clearing removes the grab at once, without a wait. The second check presses the recorded
    // keys, not the default, because those were the ones in force.
    QTest::mouseClick(tab->recorder(QStringLiteral("superCmdShortcut"))->clearButton(), Qt::LeftButton);
    EXPECT_FALSE(keys.isGrabbed(QStringLiteral("superCmdShortcut")));
    EXPECT_FALSE(keys.press(QKeyCombination(chord, Qt::Key_K)));
    tab->floaterHotkey()->click();
    EXPECT_FALSE(keys.isGrabbed(QStringLiteral("floaterCmdShortcut"))) << "the floater hotkey is switched off";
    EXPECT_FALSE(tab->recorder(QStringLiteral("floaterCmdShortcut"))->isEnabled());
    // Switching on again must bring back the recorded Ctrl+Alt+J and not the default with the
    // slash. The combination therefore stays stored while the shortcut is off.
    tab->floaterHotkey()->click();
    EXPECT_EQ(keys.grabs().value(QStringLiteral("floaterCmdShortcut")), QKeyCombination(chord, Qt::Key_J));
}

// Escape closes the classic settings as their close button does, from any tab; a key recorder that
// has the keyboard keeps the key for itself.
TEST_F(ClassicRoutesTest, EscapeClosesTheClassicSettingsUnlessAKeyRecorderTakesIt)
{
    SettingsView* settings = openClassicSettingsTab(QStringLiteral("Hotkeys && Floater"));
    ASSERT_NE(settings, nullptr);
    QWidget* window = settings->window();
    auto* tab = settings->findChild<HotKeysManagement*>();
    ASSERT_NE(tab, nullptr);
    NamedShortcutRecorder* recorder = tab->recorder(QStringLiteral("superCmdShortcut"));
    ASSERT_NE(recorder, nullptr);
    // The focus decides who gets the key. With the recorder's editor focused, Escape belongs to
    // the recording and must not travel on to the window.
    recorder->editor()->setFocus();
    QTest::keyClick(recorder->editor(), Qt::Key_Escape);
    // The window might close in a later turn, so the pending events are worked off before it is
    // checked to be still visible.
    QCoreApplication::processEvents();
    EXPECT_TRUE(window->isVisible()) << "Escape meant for the recorder closed the window";

    // Moving the focus to the tab bar takes the keyboard from the recorder. The same key now has
    // to reach the window's own handling and close it.
    settings->tabBar()->setFocus();
    QTest::keyClick(settings->tabBar(), Qt::Key_Escape);
    EXPECT_TRUE(processEventsUntil([&] { return !window->isVisible(); })) << "Escape left the classic settings open";
    EXPECT_FALSE(shell->shell().windows().isWindowVisible(QStringLiteral("preferencesWindow")));
}

// The classic settings' support tab shows the tutorial in a dialog over the window: the video loops
// while the dialog is open and stops when it closes.
TEST_F(ClassicRoutesTest, TheSupportTabShowsTheTutorialWhichStopsWhenClosed)
{
    SettingsView* settings = openClassicSettingsTab(QStringLiteral("Support"));
    ASSERT_NE(settings, nullptr);
    auto* support = settings->findChild<SupportSettingsView*>();
    ASSERT_NE(support, nullptr);
    ASSERT_TRUE(support->isVisible());
    QAbstractButton* link = support->button(QStringLiteral("tutorial"));
    ASSERT_NE(link, nullptr);
    QTest::mouseClick(link, Qt::LeftButton);
    // The dialog is deleted some time after it closes, so it and the tutorial inside are held by
    // QPointers. These turn null on deletion, which is what the end of the test waits for.
    QPointer<QDialog> dialog = support->tutorialDialog();
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog));
    EXPECT_EQ(dialog->windowModality(), Qt::WindowModal);
    QPointer<Tutorial> tutorial = dialog->findChild<Tutorial*>();
    ASSERT_NE(tutorial, nullptr);
    EXPECT_EQ(tutorial->title(), u"2 Mins Tutorial");
    EXPECT_TRUE(tutorial->isLooping());
    EXPECT_EQ(tutorial->player().source().path(), u"/Onboard-latest.mp4");
    // The program's player plays here or offers the video as a link: one of the two is shown.
    EXPECT_NE(tutorial->playButton() != nullptr, tutorial->watchLink() != nullptr);
    QTest::mouseClick(link, Qt::LeftButton);
    // Two clicks on the link give one dialog. Otherwise two videos would run, and closing one
    // would leave the other playing.
    EXPECT_EQ(support->tutorialDialog(), dialog.data()) << "a second click raises the open dialog";

    const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/artifacts");
    QDir().mkpath(folder);
    auto& application = *qobject_cast<QApplication*>(QCoreApplication::instance());
    for (bool dark : { false, true }) {
        applyCorvaneTheme(application, dark);
        QCoreApplication::processEvents();
        corvane::test::view_checks::checkedShot(
            dialog, folder + (dark ? QStringLiteral("/tutorial-dark.png") : QStringLiteral("/tutorial-light.png")));
    }
    applyCorvaneTheme(application, false);

    // Right after reject() the tutorial must still exist, as the deletion comes in a later turn.
    // That makes it possible to ask it whether the loop has stopped, so the stop is due to the
    // closing and not to the object being gone.
    dialog->reject();
    ASSERT_FALSE(tutorial.isNull());
    EXPECT_FALSE(tutorial->isLooping());
    ASSERT_TRUE(processEventsUntil([&] { return dialog.isNull(); }));
}

// The keys tab offers the key step in a dialog over the window: the key typed there is the one the
// secret store keeps, and the tab shows it once the dialog closes, so its "Save" keeps it too.
TEST_F(ClassicRoutesTest, TheKeysTabOffersTheKeyStepWhoseKeyTheTabThenShows)
{
    triggerMenu({ QStringLiteral("Classic Settings") });
    QWidget* window = shell->shell().windows().window(QStringLiteral("preferencesWindow"));
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    // The pane is on the first tab, so no tab has to be clicked. It reads its keys in the
    // background, and the step is opened only after that read is over.
    auto* keys = window->findChild<ProfileSettingsView*>();
    ASSERT_NE(keys, nullptr);
    ASSERT_TRUE(keys->isVisible());
    ASSERT_TRUE(processEventsUntil([&] { return keys->isLoaded(); }));
    ASSERT_NE(keys->keyStepLink(), nullptr);
    QTest::mouseClick(keys->keyStepLink(), Qt::LeftButton);
    QPointer<QDialog> dialog = keys->keyStepDialog();
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog));
    EXPECT_EQ(dialog->windowModality(), Qt::WindowModal);
    auto* step = dialog->findChild<OpenAIKeys*>();
    ASSERT_NE(step, nullptr);
    // The step loads the stored key in the background too. Typing waits for that, so that a value
    // arriving late can't take the place of the typed text.
    ASSERT_TRUE(processEventsUntil([&] { return step->isLoaded(); }));
    QTest::keyClicks(step->keyField(), QStringLiteral("sk-typed-in-the-step"));
    // Looks into the secret store's double directly and not through a view, so it tells what was
    // really kept. A missing entry gives an empty text, which the wait below treats as not yet
    // stored.
    const auto stored = [&]() -> QString {
        const std::optional<SecretString> key
            = doubles.secrets->storedValue(LegacyKeyMigration::secretService, QStringLiteral("openAIKey"));
        return key ? key->reveal() : QString();
    };
    // Nothing has been clicked to save: the step stores the key by itself while or shortly after
    // it is typed.
    ASSERT_TRUE(processEventsUntil([&] { return stored() == u"sk-typed-in-the-step"; }));

    const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/artifacts");
    QDir().mkpath(folder);
    auto& application = *qobject_cast<QApplication*>(QCoreApplication::instance());
    for (bool dark : { false, true }) {
        applyCorvaneTheme(application, dark);
        QCoreApplication::processEvents();
        corvane::test::view_checks::checkedShot(
            dialog, folder + (dark ? QStringLiteral("/key-step-dark.png") : QStringLiteral("/key-step-light.png")));
    }
    applyCorvaneTheme(application, false);

    dialog->reject();
    ASSERT_TRUE(processEventsUntil([&] { return keys->keyField()->text() == u"sk-typed-in-the-step"; }));
    // Saving the tab writes what its own field shows. If the field still held the value from
    // before the dialog, this click would overwrite the new key, which is why the test waits for
    // the field first and compares the stored key again at the end.
    QTest::mouseClick(keys->saveButton(), Qt::LeftButton);
    ASSERT_TRUE(processEventsUntil([&] { return dialog.isNull(); }));
    EXPECT_EQ(stored(), u"sk-typed-in-the-step");
}

// Needs no program, as badgeText is a static function of two texts. The limit applies to the model
// alone and counts characters as a reader sees them, not the units of the string.
TEST(ChatTitleBarBadgeTest, TheModelIsCutToThirtyCharactersAndTheProviderNever)
{
    struct Case
    {
        QString provider;
        QString model;
        QString badge;
    };
    // The second model has 36 characters and is cut after 30: the 26 letters and "0123". In the
    // third, "model-" and 24 letters make 30, so the emoji is dropped as a whole. In the fourth
    // they make 29, so the emoji is the 30th and stays whole with its skin tone, although it takes
    // several units, while "tail" goes.
    const QList<Case> cases {
        { QStringLiteral("OpenAI"), QStringLiteral("gpt-4o"), QStringLiteral("OpenAI - gpt-4o") },
        { QStringLiteral("Offline AI with a long provider name"),
            QStringLiteral("abcdefghijklmnopqrstuvwxyz0123456789"),
            QStringLiteral("Offline AI with a long provider name - abcdefghijklmnopqrstuvwxyz0123") },
        { QStringLiteral("Custom AI"), QStringLiteral("model-") + QString(24, u'x') + QStringLiteral("👍🏽tail"),
            QStringLiteral("Custom AI - model-") + QString(24, u'x') },
        { QStringLiteral("Custom AI"), QStringLiteral("model-") + QString(23, u'x') + QStringLiteral("👍🏽tail"),
            QStringLiteral("Custom AI - model-") + QString(23, u'x') + QStringLiteral("👍🏽") },
    };
    for (const Case& row : cases) {
        EXPECT_EQ(ChatTitleBar::badgeText(row.provider, row.model), row.badge) << row.model.toStdString();
    }
}

// The classic chat window, from the status menu: the session's chat under the classic
// title bar. Its popup applies a system message to the thread, the provider and the saved list
// without touching the title; the picker it leads to sets the system message too; the font menu
// uses the size picked.
TEST_F(ClassicRoutesTest, TheClassicChatsTitleBarEditsTheSystemMessageAndTheFontSize)
{
    // The chat is started before the window opens, so the title bar has a thread to show and the
    // list beside it holds one row.
    ASSERT_TRUE(shell->delegate().chatThreads().ops().startNewChat().ok());
    triggerMenu({ QStringLiteral("Classic Chat") });
    QWidget* window = shell->shell().windows().window(QStringLiteral("classicChatWindow"));
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    auto* bar = window->findChild<ChatTitleBar*>();
    ASSERT_NE(bar, nullptr);
    auto* host = window->findChild<ChatMessageLumenoView*>();
    ASSERT_NE(host, nullptr);
    // A reference to the live session, so the checks below read the present state each time. The
    // title is copied a few lines down for the opposite reason: it is compared after the changes.
    chat::ChatSessionState& session = shell->delegate().chatSession().session();
    // The thread list beside the chat lists the session's thread.
    auto* threadList = window->findChild<LeftSidebarChatTitles*>();
    ASSERT_NE(threadList, nullptr);
    ASSERT_NE(window->findChild<ThreadHeaderView*>(), nullptr);
    ASSERT_TRUE(processEventsUntil([&] { return threadList->rows().size() == 1; }));
    const QString title = session.currentTitle;
    EXPECT_EQ(bar->titleText(), title);
    EXPECT_EQ(bar->badge(), ChatTitleBar::badgeText(session.currentModel.provider, session.currentModel.model));

    EXPECT_EQ(attachedTip(bar->systemMessageButton()), chat::InAppTip::SystemMessageViewTip);

    // Save applies the typed message; the title stays.
    QTest::mouseClick(bar->systemMessageButton(), Qt::LeftButton);
    // The popup deletes itself after closing. A QPointer shows this by becoming null, and the test
    // waits for it before it opens the next one.
    QPointer<SystemMessagePopup> popup = bar->popup();
    ASSERT_NE(popup, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(popup));
    EXPECT_EQ(popup->editor()->string(), session.currentSystemMessage);
    EXPECT_LE(popup->recentRows().size(), ChatTitleBar::recentCount);
    // The text holds HTML tags, an ampersand and a Markdown link. It has to arrive unchanged in
    // the session, and the title bar must show its signs instead of formatting them.
    const QString typed = QStringLiteral("Answer as a <b>ship's</b> & [captain](https://x.example).");
    popup->editor()->setString(typed);

    const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/artifacts");
    QDir().mkpath(folder);
    auto& application = *qobject_cast<QApplication*>(QCoreApplication::instance());
    for (bool dark : { false, true }) {
        applyCorvaneTheme(application, dark);
        QCoreApplication::processEvents();
        corvane::test::view_checks::checkedShot(popup,
            folder
                + (dark ? QStringLiteral("/system-message-popup-dark.png")
                        : QStringLiteral("/system-message-popup-light.png")));
    }
    applyCorvaneTheme(application, false);
    QTest::mouseClick(popup->saveButton(), Qt::LeftButton);
    ASSERT_TRUE(processEventsUntil([&] { return popup.isNull(); }));
    EXPECT_EQ(session.currentSystemMessage, typed);
    EXPECT_EQ(session.currentTitle, title);
    ASSERT_TRUE(processEventsUntil([&] { return savedSystemMessages().contains(typed); }))
        << "an applied message is saved";
    ASSERT_TRUE(processEventsUntil([&] {
        return bar->systemMessageText().startsWith(u"Answer as a <b>ship's</b> & [");
    })) << "shown as plain text";

    // Edits closed without Save change nothing.
    window->activateWindow();
    // The shortcut Ctrl+E works only in the active window, so the window is activated and awaited
    // before the key is sent.
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    QTest::keyClick(window, Qt::Key_E, Qt::ControlModifier);
    ASSERT_TRUE(processEventsUntil([&] { return bar->popup() != nullptr; }));
    popup = bar->popup();
    ASSERT_FALSE(popup->recentRows().isEmpty());
    popup->editor()->setString(QStringLiteral("discarded"));
    QTest::mouseClick(popup->closeButton(), Qt::LeftButton);
    ASSERT_TRUE(processEventsUntil([&] { return popup.isNull(); }));
    EXPECT_EQ(session.currentSystemMessage, typed);

    // "Pick existing" closes the popup and opens the picker; the entry used is the system message.
    QTest::mouseClick(bar->systemMessageButton(), Qt::LeftButton);
    popup = bar->popup();
    ASSERT_NE(popup, nullptr);
    QTest::mouseClick(popup->pickExistingButton(), Qt::LeftButton);
    // Both conditions belong together: the popup has to be gone and the picker has to be there.
    // Waiting for the picker alone could leave two windows open.
    ASSERT_TRUE(processEventsUntil([&] { return popup.isNull() && bar->picker() != nullptr; }));
    SystemMessagePickerView* picker = bar->picker();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(picker));
    const QStringList saved = savedSystemMessages();
    // Chooses an entry that differs from the message in force: index 1 if the typed message stands
    // first, index 0 if it doesn't. With the same message the session would look right even if the
    // picker did nothing.
    const qsizetype other = saved.indexOf(typed) == 0 ? 1 : 0;
    ASSERT_GT(saved.size(), other);
    // The list starts with its first row selected, so pressing Down `other` times reaches that
    // index. The assertion after the loop confirms it before the entry is used.
    for (qsizetype step = 0; step < other; ++step) {
        QTest::keyClick(picker->listView(), Qt::Key_Down);
    }
    ASSERT_EQ(picker->listView()->selectedString(), saved[other]);
    picker->use();
    EXPECT_EQ(session.currentSystemMessage, saved[other]);
    EXPECT_EQ(session.currentTitle, title) << "the picker sets the system message, not the title";

    // The references button shows and hides the side bar; its badge counts the reply's passages.
    EXPECT_EQ(bar->referencesCount(), 0);
    // The passages are put into the render model directly, so no reply has to be fetched. The
    // history limit is then set to the value it already has, which leaves the session unchanged
    // before the bar's count is awaited.
    host->model().renderModel().contentList = { QStringLiteral("First passage"), QStringLiteral("Second passage") };
    host->model().setChatHistoryLimit(session.chatHistoryLimit);
    ASSERT_TRUE(processEventsUntil([&] { return bar->referencesCount() == 2; }));
    // Measured before the side bar opens, to compare with the width while it is open. An equal
    // width proves that the side bar lies over the chat and takes no room from it.
    const int chatWidth = host->content()->width();
    QTest::mouseClick(bar->referencesButton(), Qt::LeftButton);
    ASSERT_TRUE(processEventsUntil([&] { return host->referencesPanel() != nullptr; }));
    // The side bar is drawn in the popover card laid over the chat's right edge; the chat keeps its width.
    QWidget* card = host->referencesCard();
    ASSERT_NE(card, nullptr);
    EXPECT_NE(qobject_cast<CustomPopover*>(card), nullptr);
    EXPECT_TRUE(card->isAncestorOf(host->referencesPanel()));
    ASSERT_TRUE(processEventsUntil([&] { return card->isVisible() && host->referencesPanel()->isVisible(); }));
    const QRect cardArea = card->geometry();
    EXPECT_TRUE(host->rect().contains(cardArea));
    // QRect::right() is the last column inside. In a chat 900 wide the card's right edge must be
    // beyond 880, so a margin of up to about 20 pixels is allowed.
    EXPECT_GT(cardArea.right(), host->width() - 20) << "the card stands at the chat's right edge";
    EXPECT_LE(cardArea.width(), 400);
    EXPECT_EQ(host->content()->width(), chatWidth) << "the chat is covered, not narrowed";
    // childAt returns the topmost child at that point, so this checks the stacking order and not
    // only the position. A card hidden behind the chat would have the same geometry but would not
    // be found here.
    QWidget* atCentre = host->childAt(cardArea.center());
    EXPECT_TRUE(atCentre && (atCentre == card || card->isAncestorOf(atCentre))) << "the card stands over the chat";
    corvane::test::view_checks::checkedShot(window, folder + QStringLiteral("/classic-chat-references-card.png"));
    QTest::mouseClick(bar->referencesButton(), Qt::LeftButton);
    ASSERT_TRUE(processEventsUntil([&] { return host->referencesPanel() == nullptr; }));
    EXPECT_EQ(host->referencesCard(), nullptr) << "the card goes with the side bar";

    // The settings menu as the user opens it: its pickers under their own titles.
    Q_EMIT bar->settingsMenu()->aboutToShow();
    QStringList entries;
    for (QAction* entry : bar->settingsMenu()->actions()) {
        entries.append(entry->text());
    }
    EXPECT_EQ(
        entries, (QStringList { u"Model"_s, u"Tone"_s, u"Font"_s, u"History Inclusion"_s, QString(), u"Clear All"_s }));
    QMenu* history = bar->settingsMenu()->findChild<QMenu*>(QStringLiteral("historyMenu"));
    ASSERT_NE(history, nullptr);
    ASSERT_EQ(history->actions().size(), 18);
    EXPECT_EQ(history->actions()[0]->text(), u"0 messages"_s);
    EXPECT_EQ(history->actions()[1]->text(), u"1 message"_s);
    EXPECT_EQ(history->actions()[2]->text(), u"2 messages"_s);
    // Compares each entry with the session's limit in both directions. With a limit of 2, "2
    // messages" must be checked and each of the others must not be.
    for (QAction* entry : history->actions()) {
        EXPECT_EQ(entry->isChecked(), entry->text() == QString::number(session.chatHistoryLimit) + u" messages"_s)
            << entry->text().toStdString() << " with a limit of " << session.chatHistoryLimit;
    }
    history->actions()[1]->trigger();
    EXPECT_EQ(session.chatHistoryLimit, 1);
    // The entries show the new limit only after the menu has been prepared again. The submenu is
    // looked up anew, as the old pointer may belong to a menu that was replaced.
    Q_EMIT bar->settingsMenu()->aboutToShow();
    history = bar->settingsMenu()->findChild<QMenu*>(QStringLiteral("historyMenu"));
    ASSERT_NE(history, nullptr);
    EXPECT_TRUE(history->actions()[1]->isChecked()) << "the menu shows the limit chosen";
    // popup() returns at once, whereas exec() would block the test until the menu closes. It is
    // placed at the lower left corner of the title bar, in screen coordinates.
    history->popup(bar->mapToGlobal(bar->rect().bottomLeft()));
    ASSERT_TRUE(processEventsUntil([&] { return history->isVisible(); }));
    corvane::test::view_checks::checkedShot(history, folder + QStringLiteral("/classic-chat-history-menu.png"));
    history->close();

    // The font menu's "12 pt" is the size used and stored.
    Q_EMIT bar->settingsMenu()->aboutToShow();
    QMenu* fonts = bar->settingsMenu()->findChild<QMenu*>(QStringLiteral("fontMenu"));
    ASSERT_NE(fonts, nullptr);
    QAction* twelve = nullptr;
    for (QAction* entry : fonts->actions()) {
        twelve = entry->text() == u"12 pt" ? entry : twelve;
    }
    ASSERT_NE(twelve, nullptr);
    // The size picked must reach two places: the model of the open chat, checked next, and the
    // settings, checked after the tone, so that it lasts beyond this window.
    twelve->trigger();
    EXPECT_EQ(host->model().fontSize.get(), 12);
    // The tone menu offers "default" and the user's tones; a pick is the session's tone.
    Q_EMIT bar->settingsMenu()->aboutToShow();
    QMenu* tones = bar->settingsMenu()->findChild<QMenu*>(QStringLiteral("toneMenu"));
    ASSERT_NE(tones, nullptr);
    ASSERT_FALSE(tones->actions().isEmpty());
    EXPECT_EQ(tones->actions().first()->text(), u"default");
    // The last entry is one of the user's tones if there are some, and otherwise "default" itself.
    // The session keeps the tone by the text of its entry.
    QAction* lastTone = tones->actions().last();
    lastTone->trigger();
    EXPECT_EQ(session.currentTone, lastTone->text());
    EXPECT_EQ(shell->delegate().environment().defaults->value(QStringLiteral("fontSizeKey")), QVariant(12));

    for (bool dark : { false, true }) {
        applyCorvaneTheme(application, dark);
        QCoreApplication::processEvents();
        corvane::test::view_checks::checkedShot(window,
            folder + (dark ? QStringLiteral("/classic-chat-dark.png") : QStringLiteral("/classic-chat-light.png")));
    }
    applyCorvaneTheme(application, false);
}

// The popup lists the six newest saved messages; a click on one applies it at once, over what was
// typed, and a message already saved is not saved a second time.
TEST_F(ClassicRoutesTest, TheClassicChatsPopupAppliesARecentMessageAtOnce)
{
    chat::ChatThreadOps& ops = shell->delegate().chatThreads().ops();
    // Seven threads give seven messages of their own, one more than the popup shows. The cut to
    // the newest ones can be seen only with more messages than rows.
    for (int thread = 1; thread <= 7; ++thread) {
        ASSERT_TRUE(ops.startNewChat().ok());
        const std::optional<QUuid> current = ops.session().currentUUID;
        ASSERT_TRUE(current.has_value());
        ops.updateSystemMsg(*current, QStringLiteral("Saved message %1").arg(thread));
    }
    // Threads that carry messages of their own (as threads saved before the list had a place of its
    // own do): the next chat window lists them.
    adoptThreadSystemMessages(shell->delegate().environment().systemMessages, shell->delegate().stores());
    ASSERT_TRUE(savedSystemMessages().contains(QStringLiteral("Saved message 7")));
    const QStringList saved = savedSystemMessages();
    // The premise of the test: without more saved messages than rows, the check for the exact
    // number of rows would say nothing about the limit.
    ASSERT_GT(saved.size(), ChatTitleBar::recentCount);

    triggerMenu({ QStringLiteral("Classic Chat") });
    QWidget* window = shell->shell().windows().window(QStringLiteral("classicChatWindow"));
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    auto* bar = window->findChild<ChatTitleBar*>();
    ASSERT_NE(bar, nullptr);
    QTest::mouseClick(bar->systemMessageButton(), Qt::LeftButton);
    QPointer<SystemMessagePopup> popup = bar->popup();
    ASSERT_NE(popup, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(popup));
    ASSERT_EQ(popup->recentRows().size(), ChatTitleBar::recentCount);
    popup->editor()->setString(QStringLiteral("typed, then replaced"));
    // The third row stands for saved[2], so the popup must keep the order of the saved list. The
    // text typed before has to be dropped, as the click applies the row and closes the popup
    // without Save.
    QTest::mouseClick(popup->recentRows()[2], Qt::LeftButton);
    ASSERT_TRUE(processEventsUntil([&] { return popup.isNull(); }));
    chat::ChatSessionState& session = shell->delegate().chatSession().session();
    EXPECT_EQ(session.currentSystemMessage, saved[2]);
    // The messages of the threads are taken over a second time, now that a thread may carry a
    // message that is already in the list. The count must stay at one.
    adoptThreadSystemMessages(shell->delegate().environment().systemMessages, shell->delegate().stores());
    EXPECT_EQ(savedSystemMessages().count(saved[2]), 1) << "a saved message is not listed twice";
}

// A message applied while no thread is open is saved like any other: the classic chat's picker
// lists it, and so does the picker of the program started again over the same settings.
TEST_F(ClassicRoutesTest, AMessageAppliedWithNoThreadIsSavedAndOfferedAfterARestart)
{
    const QString typed = QStringLiteral("Answer like a lighthouse keeper.");
    // Goes the user's way to the picker and returns what it lists: window, popup, "Pick existing".
    // It leaves the picker without choosing and closes the window, so that it changes nothing and
    // can be run again on the restarted program. On a failure the list comes back empty.
    const auto pickerList = [&]() -> QStringList {
        triggerMenu({ QStringLiteral("Classic Chat") });
        QWidget* window = shell->shell().windows().window(QStringLiteral("classicChatWindow"));
        EXPECT_NE(window, nullptr);
        if (!window || !QTest::qWaitForWindowExposed(window)) {
            return {};
        }
        auto* bar = window->findChild<ChatTitleBar*>();
        EXPECT_NE(bar, nullptr);
        QTest::mouseClick(bar->systemMessageButton(), Qt::LeftButton);
        QPointer<SystemMessagePopup> popup = bar->popup();
        EXPECT_NE(popup, nullptr);
        if (!popup) {
            return {};
        }
        QTest::mouseClick(popup->pickExistingButton(), Qt::LeftButton);
        EXPECT_TRUE(processEventsUntil([&] { return popup.isNull() && bar->picker() != nullptr; }));
        SystemMessagePickerView* picker = bar->picker();
        const QStringList listed = picker ? picker->listView()->list() : QStringList();
        if (picker) {
            picker->reject();
        }
        window->close();
        return listed;
    };

    triggerMenu({ QStringLiteral("Classic Chat") });
    QWidget* window = shell->shell().windows().window(QStringLiteral("classicChatWindow"));
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    // The premise of the test. With a thread open the message could be found again through that
    // thread, and the list itself would not be tested.
    ASSERT_FALSE(shell->delegate().chatSession().session().currentUUID.has_value()) << "a thread is open";
    auto* bar = window->findChild<ChatTitleBar*>();
    ASSERT_NE(bar, nullptr);
    QTest::mouseClick(bar->systemMessageButton(), Qt::LeftButton);
    QPointer<SystemMessagePopup> popup = bar->popup();
    ASSERT_NE(popup, nullptr);
    popup->editor()->setString(typed);
    QTest::mouseClick(popup->saveButton(), Qt::LeftButton);
    ASSERT_TRUE(processEventsUntil([&] { return popup.isNull(); }));
    EXPECT_EQ(shell->delegate().chatSession().session().currentSystemMessage, typed);
    window->close();
    QStringList listed = pickerList();
    ASSERT_FALSE(listed.isEmpty());
    // The newest message stands first. The count after it makes sure that the standard message is
    // still offered, and offered once, beside the new one.
    EXPECT_EQ(listed.first(), typed) << listed.join(u" | ").toStdString();
    EXPECT_EQ(listed.count(QStringLiteral("You are a helpful assistant.")), 1);

    // The program again, over the same settings.
    const std::shared_ptr<UserDefaults> settings = shell->delegate().environment().defaults;
    // The same order as in TearDown: reads from the secret store have to be over before the
    // program that started them goes.
    program_over_home::waitForQuietSecrets(*doubles.secrets);
    shell.reset();
    // Built over the same home, doubles and server as the first start, with the settings exchanged
    // for the earlier ones before it is composed. The machine is moved into compose() and is not
    // used after that.
    AppEnvironment::Machine machine = program_over_home::machine(home, doubles.services, server.baseUrl());
    machine.defaults = settings;
    shell = std::make_unique<Program>(
        *qobject_cast<QApplication*>(QCoreApplication::instance()), AppEnvironment::compose(std::move(machine)));
    // The spies belong to the new program's delegate, so the second launch is waited for just as
    // in SetUp. The new program is in the fixture's member, and TearDown ends it like the first.
    QSignalSpy launched(&shell->delegate(), &AppDelegate::didFinishLaunching);
    QSignalSpy jobs(&shell->delegate(), &AppDelegate::launchJobsFinished);
    shell->shell().start();
    ASSERT_TRUE(processEventsUntil([&] { return launched.count() > 0 && jobs.count() > 0; }));
    ASSERT_NE(shell->shell().statusBar(), nullptr);
    listed = pickerList();
    ASSERT_FALSE(listed.isEmpty());
    EXPECT_EQ(listed.first(), typed) << listed.join(u" | ").toStdString();
}

// "Clear All" empties the open thread's conversation and its stored turns; the thread stays.
TEST_F(ClassicRoutesTest, TheClassicChatsClearAllEmptiesTheThreadButKeepsIt)
{
    chat::ChatThreads& threads = shell->delegate().chatThreads();
    ASSERT_TRUE(threads.ops().startNewChat().ok());
    const std::optional<QUuid> current = threads.ops().session().currentUUID;
    ASSERT_TRUE(current.has_value());
    // Reads the thread from the store and not from the session, so it tells what would be there
    // after a restart. A failed read and a missing thread both give no value.
    const auto storedThread = [&]() -> std::optional<BrainMessages> {
        Result<QList<BrainMessages>> listed = threads.store().threadsOfBrain(QStringLiteral("default"), std::nullopt);
        if (listed.ok()) {
            for (const BrainMessages& thread : *listed) {
                if (thread.id == current) {
                    return thread;
                }
            }
        }
        return std::nullopt;
    };
    // Returns -1 for a missing thread or a failed read and the number of turns otherwise. The
    // difference matters below: waiting for 0 can't succeed when the thread itself was deleted.
    const auto storedTurns = [&]() -> qsizetype {
        const std::optional<BrainMessages> thread = storedThread();
        if (!thread) {
            return -1;
        }
        Result<QList<MessageRowCD>> turns = threads.store().messages(*thread);
        return turns.ok() ? turns->size() : -1;
    };
    chat::MessageRow turn;
    turn.sendText = QStringLiteral("Where do tides come from?");
    turn.responseText = QStringLiteral("The moon.");
    // Puts one question with its answer into the thread without asking a model. It reaches the
    // store later, so the test waits for one stored turn; clearing an empty thread would prove
    // nothing.
    threads.ops().updateThread(turn, *current, threads.ops().session().currentModel, false);
    ASSERT_TRUE(processEventsUntil([&] { return storedTurns() == 1; }));

    triggerMenu({ QStringLiteral("Classic Chat") });
    QWidget* window = shell->shell().windows().window(QStringLiteral("classicChatWindow"));
    ASSERT_NE(window, nullptr);
    auto* bar = window->findChild<ChatTitleBar*>();
    ASSERT_NE(bar, nullptr);
    // The menu is prepared as if it were being opened, and the action is then found by its object
    // name and not by its position.
    Q_EMIT bar->settingsMenu()->aboutToShow();
    QAction* clear = bar->settingsMenu()->findChild<QAction*>(QStringLiteral("clearAll"));
    ASSERT_NE(clear, nullptr);
    clear->trigger();
    ASSERT_TRUE(processEventsUntil([&] { return storedTurns() == 0; }));
    EXPECT_TRUE(storedThread().has_value());
    EXPECT_TRUE(shell->delegate().chatSession().messages().isEmpty());
    // Clearing must not move the session to another thread either, so the same identifier is still
    // the current one.
    EXPECT_EQ(threads.ops().session().currentUUID, current);

    // The thread list beside it starts another chat and opens the first one again.
    auto* header = window->findChild<ThreadHeaderView*>();
    auto* list = window->findChild<LeftSidebarChatTitles*>();
    ASSERT_NE(header, nullptr);
    ASSERT_NE(list, nullptr);
    QTest::mouseClick(header->newChatButton(), Qt::LeftButton);
    // A new chat has an identifier of its own, so the change of the current one shows that it has
    // started. The first thread must stay in the list, which then has two rows.
    ASSERT_TRUE(processEventsUntil([&] { return threads.ops().session().currentUUID != current; }));
    ASSERT_TRUE(processEventsUntil([&] { return list->rows().size() == 2; }));
    ThreadView* first = nullptr;
    // The row of the first thread is found by its identifier. Neither its position nor its title
    // is reliable, since a new chat was added and the first one is empty now.
    for (ThreadView* row : list->rows()) {
        first = row->row().origID == current ? row : first;
    }
    ASSERT_NE(first, nullptr);
    QTest::mouseClick(first, Qt::LeftButton);
    EXPECT_TRUE(processEventsUntil([&] { return threads.ops().session().currentUUID == current; }));
}

// In a fresh home no conversation has chosen a model yet: the classic chat's badge names the model
// the first message goes to, as the chat's model picker does, not an empty pair.
TEST_F(ClassicRoutesTest, TheClassicChatsBadgeNamesTheModelTheFirstMessageGoesTo)
{
    // The session is left untouched, with no chat started, because starting one could already
    // settle a model. The check on the next line guards this premise.
    chat::ViewModel& chat = shell->delegate().chatSession();
    ASSERT_TRUE(chat.session().currentModel.model.isEmpty()) << "no conversation has chosen a model";
    // The expected pair comes from the same function that gives a new chat its model, so the test
    // names no model of its own. It must not be empty, or an empty badge would pass the
    // comparison.
    const ModelPreference first = chat.getDefaultChatModel();
    ASSERT_FALSE(first.model.isEmpty());
    triggerMenu({ QStringLiteral("Classic Chat") });
    QWidget* window = shell->shell().windows().window(QStringLiteral("classicChatWindow"));
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    auto* bar = window->findChild<ChatTitleBar*>();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->badge(), ChatTitleBar::badgeText(first.provider, first.model));
}

} // namespace corvane::ui::classic_routes_test

#include "ClassicRoutesTest.moc"
#include "testing/ViewChecks.h"
