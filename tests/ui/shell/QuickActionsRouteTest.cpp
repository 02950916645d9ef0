// The quick action bar, the overlay's palette commands and the palette's page commands in the
// program as main() composes it: the desktop (accessibility, windows, synthetic keys, a browser that
// takes scripts) played by doubles, the AI service by a local scripted server.
#include "program/Program.h"
#include "ui/shell/PaletteOpening.h"
#include "ui/shell/QuickActionWiring.h"
#include "ui/shell/StatusBarController.h"

#include "ProgramDesk.h"
#include "ProgramOverHome.h"

#include "ai/factory/FeatureModelStorage.h"
#include "ai/provider/ProviderMetaManager.h"
#include "app/AppDelegate.h"
#include "chat/ChatThreads.h"
#include "desktop/FrontApplicationTracker.h"
#include "inplace/QuickActionContent.h"
#include "overlay/OverlayTracker.h"
#include "palette/SuperCommandVM.h"
#include "platform/AccessibilityDouble.h"
#include "platform/Automation.h"
#include "platform/GlobalHotKeys.h"
#include "platform/GlobalInput.h"
#include "platform/InMemoryClipboard.h"
#include "platform/LocalNotifications.h"
#include "platform/SyntheticKeys.h"
#include "store/Entities.h"
#include "store/ObjectStore.h"
#include "store/StoreSchemas.h"
#include "testing/AsyncTestSupport.h"
#include "testing/HeldAccessibilityRead.h"
#include "testing/ScriptedServer.h"
#include "testing/TracedLog.h"
#include "testing/ViewChecks.h"
#include "ui/floater/DiffFloater.h"
#include "ui/floater/FloaterPanelWindows.h"
#include "ui/kit/TextFields.h"
#include "ui/overlay/OverlayActionPopup.h"
#include "ui/overlay/OverlayPanels.h"
#include "ui/overlay/QuickActionBarBinding.h"
#include "ui/overlay/TamselQuickActionBar.h"
#include "ui/palette/SuperCommandNewView.h"
#include "ui/prefs/PreferencesRoute.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <QApplication>
#include <QCheckBox>
#include <QDeadlineTimer>
#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

namespace corvane::ui::quick_actions_route_test {

using async_test::processEventsUntil;
using test::lastMessageOf;

const QString answer = QStringLiteral("The quick brown fox");
const QString selection = QStringLiteral("teh quick brwon fox");

/// The user's own OpenAI-compatible server: every chat request gets `answer`, whole or streamed.
void serveAnswer(test::ScriptedServer& server)
{
    server.on("GET", QStringLiteral("/v1/models"),
        test::ScriptedResponse::json(R"({"object":"list","data":[{"id":"local-model","object":"model"}]})"));
    server.respond("POST", QStringLiteral("/v1/chat/completions"), [](const test::RecordedRequest& request) {
        const nlohmann::json body = nlohmann::json::parse(request.body.toStdString(), nullptr, false);
        if (!(body.is_object() && body.value("stream", false))) {
            const nlohmann::json reply = { { "id", "x" }, { "object", "chat.completion" },
                { "choices",
                    { { { "index", 0 }, { "finish_reason", "stop" },
                        { "message", { { "role", "assistant" }, { "content", answer.toStdString() } } } } } } };
            return test::ScriptedResponse::json(QByteArray::fromStdString(reply.dump()));
        }
        const nlohmann::json delta = { { "id", "x" }, { "object", "chat.completion.chunk" },
            { "choices", { { { "index", 0 }, { "delta", { { "content", answer.toStdString() } } } } } } };
        std::vector<QByteArray> chunks { "data: " + QByteArray::fromStdString(delta.dump()) + "\n\n",
            "data: [DONE]\n\n" };
        return test::ScriptedResponse::eventStream(std::move(chunks), std::chrono::milliseconds(10));
    });
}

QString artifactPath(const QString& name)
{
    const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/artifacts/quick-actions");
    QDir().mkpath(folder);
    return folder + u'/' + name;
}

class QuickActionsRoute : public ::testing::Test
{
protected:
    void SetUp() override
    {
        serveAnswer(server);
        AppEnvironment::Machine machine = program_over_home::machine(home, doubles.services, server.baseUrl());
        if (seeded) {
            ObjectStore seed(mainStoreDefinition(), mainStoreProfile(), machine.storeFolder);
            ASSERT_TRUE(seed.isLoaded());
            SnippetItem snippet;
            snippet.title = QStringLiteral("Sign-off");
            snippet.instruction = QStringLiteral("Add my sign-off");
            seed.viewContext().insert(snippet);
            ASSERT_TRUE(seed.viewContext().save());
        }
        // An earlier user, so no onboarding window takes the front, and no main window opens by itself.
        machine.defaults->setValue(QStringLiteral("alreadyInstalled"), true);
        machine.launchWindowDelay = std::chrono::hours(1);
        machine.defaults->setValue(
            QStringLiteral("dynamicAIModelCatalogueURL"), server.url(QStringLiteral("/catalogue.json")));
        if (seeded) {
            inplace::saveQuery(*machine.defaults, QStringLiteral("Make it formal"), true);
        }
        machine.accessibility = desktop;
        machine.windowSystem = windows;
        machine.syntheticKeys = keys;
        machine.inputMonitor = input;
        machine.automation = browserScripts;
        if (traced) {
            machine.defaults->setValue(AppDelegate::traceSwitchKey, QStringLiteral("1"));
        }
        AppEnvironment environment = AppEnvironment::compose(std::move(machine));
        ProviderMetaManager connections(
            ProviderMetaManager::defaultKey, environment.platform.secrets.get(), environment.synced.get());
        ASSERT_TRUE(async_test::awaitResult(
            connections.saveSelection(ProviderMeta { server.baseUrl().toString(), QStringLiteral("local-key") },
                aiProvider::rawValue(AIProviderEnum::lmStudio))));
        FeatureModelStorage models(*environment.synced, environment.defaults.get(), false);
        for (const char* feature : { "accuracyContent", "accuracyContinue", "accuracyGrammar", "accuracyRewrite",
                 "accuracySmart", "accuracySnippet", "accuracySuperCommand", "accuracyTranslate", "accuracyUtility",
                 "accuracyZazedEdod" }) {
            models.saveSelection(
                ModelPreference { aiProvider::rawValue(AIProviderEnum::lmStudio), QStringLiteral("local-model") },
                QString::fromLatin1(feature));
        }
        auto* application = qobject_cast<QApplication*>(QCoreApplication::instance());
        ASSERT_NE(application, nullptr);
        shell = std::make_unique<Program>(*application, std::move(environment));
        QSignalSpy launched(&shell->delegate(), &AppDelegate::didFinishLaunching);
        shell->shell().start();
        ASSERT_TRUE(processEventsUntil([&] { return launched.count() > 0 && shell->shell().statusBar(); }));
    }

    void TearDown() override
    {
        shell.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Brings a window of `app` to the front and lets the program look.
    void bringToFront(const QString& app, qint64 windowId)
    {
        program_desk::bringToFront(shell->delegate(), *windows, app, windowId);
    }

    // The user selects text in the window in front.
    void selectInFront(const QString& text) { ASSERT_TRUE(doubles.clipboard->setText(text, ClipboardMode::Selection)); }

    // Opens the bar from the status menu's entry, the road a user takes.
    QuickActionBarWindow* openBar()
    {
        QAction* entry = nullptr;
        for (QAction* item : shell->shell().statusBar()->statusBarMenu().actions()) {
            entry = item->text() == QLatin1String("Quick Actions") ? item : entry;
        }
        EXPECT_NE(entry, nullptr);
        if (!entry) {
            return nullptr;
        }
        entry->trigger();
        TamselQuickActionBar& bar = shell->shell().quickActions().quickActionBar();
        EXPECT_TRUE(processEventsUntil([&] { return bar.window() && bar.window()->isVisible(); }));
        QuickActionBarWindow* window = bar.window();
        // Its first search, for the empty text, lists everything.
        EXPECT_TRUE(processEventsUntil([&] { return window && !window->isSearching(); }));
        return window;
    }

    std::vector<test::RecordedRequest> chatRequests() const
    {
        return server.requestsTo("POST", QStringLiteral("/v1/chat/completions"));
    }
    // The first request to the AI service some text of which (a message, a prompt) holds every fragment.
    std::optional<nlohmann::json> requestWith(const QStringList& fragments) const
    {
        for (const test::RecordedRequest& request : chatRequests()) {
            const nlohmann::json body = nlohmann::json::parse(request.body.toStdString(), nullptr, false);
            if (std::all_of(fragments.begin(), fragments.end(),
                    [&](const QString& fragment) { return holds(body, fragment); })) {
                return body;
            }
        }
        return std::nullopt;
    }
    bool asked(const QStringList& fragments) const { return requestWith(fragments).has_value(); }

    // The user stays on `focused` in a window of `app` until the badge shows, opens it and picks `action`.
    void chooseOverlayAction(
        const std::shared_ptr<ScriptedElement>& focused, const QString& app, qint64 windowId, const QString& action)
    {
        OverlayPanels* panels = shell->shell().overlayPanels();
        ASSERT_NE(panels, nullptr);
        desktop->focused = focused;
        bringToFront(app, windowId);
        ASSERT_TRUE(processEventsUntil([&] { return panels->isBadgeVisible(); }));
        MyOverlayAppkit* badge = panels->badge();
        ASSERT_NE(badge, nullptr);
        QTest::mouseClick(badge->button(), Qt::LeftButton);
        ASSERT_NE(badge->popover(), nullptr);
        QListWidget* list = badge->popover()->list();
        const QList<QListWidgetItem*> found = list->findItems(action, Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(found.first()).center());
    }
    bool asked(const QString& fragment) const { return asked(QStringList { fragment }); }

    // The last request's body, for the message of a failed check.
    std::string lastAsked() const
    {
        const std::vector<test::RecordedRequest> all = chatRequests();
        return all.empty() ? std::string("(nothing asked)") : all.back().body.toStdString();
    }
    static bool holds(const nlohmann::json& value, const QString& fragment)
    {
        if (value.is_string()) {
            return QString::fromStdString(value.get<std::string>()).contains(fragment);
        }
        if (value.is_structured()) {
            for (const nlohmann::json& part : value) {
                if (holds(part, fragment)) {
                    return true;
                }
            }
        }
        return false;
    }

    QTemporaryDir home;
    test::ScriptedServer server;
    TestPlatformServices doubles = makeTestPlatformServices();
    std::shared_ptr<ScriptedAccessibility> desktop = std::make_shared<ScriptedAccessibility>();
    std::shared_ptr<ScriptedWindowSystem> windows = std::make_shared<ScriptedWindowSystem>();
    std::shared_ptr<RecordingSyntheticKeys> keys = std::make_shared<RecordingSyntheticKeys>();
    std::shared_ptr<ScriptedInputMonitor> input = std::make_shared<ScriptedInputMonitor>();
    /// Answers nothing until a test scripts a page: the readers then fall back as on Linux.
    std::shared_ptr<ScriptedAutomation> browserScripts = std::make_shared<ScriptedAutomation>();
    std::unique_ptr<Program> shell;
    /// Launches with the tracing switch on.
    bool traced = false;
    /// The home holds a snippet and a saved instruction; none: a fresh home.
    bool seeded = true;
};

/// The bars on a home where nothing was made yet: no snippet, no instruction run.
class QuickActionsOnAFreshHome : public QuickActionsRoute
{
protected:
    QuickActionsOnAFreshHome() { seeded = false; }

    QAction* statusEntry(const QString& text)
    {
        QAction* entry = nullptr;
        for (QAction* item : shell->shell().statusBar()->statusBarMenu().actions()) {
            entry = item->text() == text ? item : entry;
        }
        return entry;
    }
};

// Both bars open on an empty list that says how entries come to be, and their one button leads to
// the pane where snippets are made; typed text that finds nothing hides the line, as it says nothing
// about what is typed.
TEST_F(QuickActionsOnAFreshHome, TheEmptyListsSayHowToAddOneAndLeadToTheSnippetsPane)
{
    struct Case
    {
        const char* entry;
        QString hint;
        std::function<QuickActionBarWindow*()> open;
    };
    QuickActionBarBinding& finder = shell->shell().snippetFinder().binding();
    const Case cases[] = {
        { "Quick Actions", ShellQuickActions::emptyHintText,
            [this] {
                return openBar();
            } },
        { "Find a Snippet", ShellSnippetFinder::emptyHintText,
            [&]() -> QuickActionBarWindow* {
                QAction* entry = statusEntry(QStringLiteral("Find a Snippet"));
                EXPECT_NE(entry, nullptr);
                if (!entry) {
                    return nullptr;
                }
                entry->trigger();
                EXPECT_TRUE(processEventsUntil([&] { return finder.quickActionBar().window(); }));
                QuickActionBarWindow* window = finder.quickActionBar().window();
                EXPECT_TRUE(processEventsUntil([&] { return window && !window->isSearching(); }));
                return window;
            } },
    };
    for (const Case& step : cases) {
        SCOPED_TRACE(step.entry);
        bringToFront(QStringLiteral("org.gnome.TextEditor"), 31);
        QuickActionBarWindow* bar = step.open();
        ASSERT_NE(bar, nullptr);
        QPointer<QuickActionBarWindow> shown(bar);
        EXPECT_EQ(bar->results()->count(), 0);
        ASSERT_TRUE(bar->emptyHintLabel()->isVisible()) << "the empty list says nothing";
        EXPECT_EQ(bar->emptyHintLabel()->text(), step.hint);
        ASSERT_TRUE(bar->emptyHintButton()->isVisible());
        EXPECT_EQ(bar->emptyHintButton()->text(), QStringLiteral("Add Snippet"));
        const QStringList faults = corvane::test::view_checks::layoutFaults(bar);
        EXPECT_TRUE(faults.isEmpty()) << faults.join(u'\n').toStdString();
        corvane::test::view_checks::checkedShot(bar,
            artifactPath(QStringLiteral("empty-") + QString::fromLatin1(step.entry).toLower().replace(u' ', u'-')
                + QStringLiteral(".png")));

        QTest::keyClicks(bar->field(), QStringLiteral("zzz"));
        ASSERT_TRUE(processEventsUntil([&] { return bar->currentSearchText() == u"zzz" && !bar->isSearching(); }));
        EXPECT_FALSE(bar->emptyHintLabel()->isVisible()) << "a search that finds nothing is not an empty home";
        for (int typed = 0; typed < 3; ++typed) {
            QTest::keyClick(bar->field(), Qt::Key_Backspace);
        }
        ASSERT_TRUE(processEventsUntil([&] { return bar->currentSearchText().isEmpty() && !bar->isSearching(); }));
        ASSERT_TRUE(bar->emptyHintButton()->isVisible());

        QTest::mouseClick(bar->emptyHintButton(), Qt::LeftButton);
        EXPECT_TRUE(processEventsUntil([&] { return !shown || !shown->isVisible(); })) << "the bar gives way";
        PreferenceLumenoView* preferences = nullptr;
        ASSERT_TRUE(processEventsUntil(
            [&] { return (preferences = program_over_home::findVisibleAnywhere<PreferenceLumenoView>()); }));
        EXPECT_EQ(preferences->shownPane(), PreferenceLeftSideType::snippets);
        EXPECT_TRUE(chatRequests().empty()) << "nothing ran";
        preferences->window()->close();
        ASSERT_TRUE(
            processEventsUntil([&] { return !program_over_home::findVisibleAnywhere<PreferenceLumenoView>(); }));
    }
}

// The bar lists the user's snippets and saved instructions, and what the user picks or types runs
// on the selection of the window that was in front, in place or in a new chat as the check box says.
TEST_F(QuickActionsRoute, WhatIsPickedOrTypedRunsOnTheSelectionOfTheWindowInFront)
{
    bringToFront(QStringLiteral("org.gnome.TextEditor"), 31);
    QuickActionBarWindow* bar = openBar();
    ASSERT_NE(bar, nullptr);
    ASSERT_EQ(bar->results()->count(), 2);
    EXPECT_EQ(bar->results()->item(0)->text(), QStringLiteral("Snippets > Sign-off"));
    EXPECT_EQ(bar->results()->item(1)->text(), QStringLiteral("Make it formal"));
    EXPECT_FALSE(bar->emptyHintLabel()->isVisible()) << "a list with entries says nothing of adding one";
    EXPECT_EQ(bar->field()->placeholderText(), QStringLiteral("Quick Actions"));
    EXPECT_TRUE(bar->openWindowBox()->isChecked()) << "no choice stored yet: open in a window";
    corvane::test::view_checks::checkedShot(bar, artifactPath(QStringLiteral("quick-action-bar.png")));
    bar->close();

    struct Case
    {
        const char* name;
        /// Typed and confirmed with Return; empty: the row reading `row` is double-clicked instead.
        QString typed;
        QString row;
        bool openWindow;
        /// What the request to the AI service carries.
        QString asked;
        /// The answer replaces the selection.
        bool pasted;
    };
    // The in-place answer is pasted back later: the next case starts only once it is, since a paste
    // ends the selection it replaced.
    const QList<Case> cases {
        { "a saved instruction, in a chat", QString(), QStringLiteral("Make it formal"), true,
            QStringLiteral("Make it formal\n") + selection, false },
        { "typed, in place", QStringLiteral("Fix the spelling"), QString(), false,
            QStringLiteral("Fix the spelling\n\nInput:\n") + selection + QStringLiteral("\n\nOutput:"), true },
        { "a snippet", QString(), QStringLiteral("Snippets > Sign-off"), true, QStringLiteral("Add my sign-off"),
            false },
    };
    qint64 window = 40;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        bringToFront(QStringLiteral("org.gnome.TextEditor"), ++window);
        selectInFront(selection);
        bar = openBar();
        ASSERT_NE(bar, nullptr);
        if (bar->openWindowBox()->isChecked() != c.openWindow) {
            QTest::mouseClick(bar->openWindowBox(), Qt::LeftButton);
        }
        windows->activated.clear();
        if (!c.typed.isEmpty()) {
            // Return right after the last key, before its search: the field's text counts.
            QTest::keyClicks(bar->field(), c.typed);
            QTest::keyClick(bar->field(), Qt::Key_Return);
        } else {
            QListWidget* list = bar->results();
            const QList<QListWidgetItem*> rows = list->findItems(c.row, Qt::MatchExactly);
            ASSERT_EQ(rows.size(), 1);
            const QPoint centre = list->visualItemRect(rows.first()).center();
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, centre);
            EXPECT_TRUE(shell->shell().quickActions().quickActionBar().isPresenting()) << "one click only selects";
            QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, centre);
        }
        EXPECT_TRUE(processEventsUntil([&] { return !shell->shell().quickActions().quickActionBar().isPresenting(); }));
        EXPECT_TRUE(processEventsUntil([&] { return asked(c.asked); })) << lastAsked();
        EXPECT_EQ(windows->activated, QList<qint64> { window }) << "the window in front comes back first";
        if (c.pasted) {
            EXPECT_TRUE(processEventsUntil([&] { return keys->sent.contains(QStringLiteral("paste")); }));
        }
    }
    // The typed instruction is remembered, newest first, with its choice; Return stored that choice.
    const QList<inplace::SearchQuery> saved = inplace::getSearchHistory(*shell->delegate().environment().defaults);
    ASSERT_GE(saved.size(), 2);
    EXPECT_EQ(saved.first(), (inplace::SearchQuery { QStringLiteral("Fix the spelling"), false }));
    EXPECT_TRUE(saved.contains(inplace::SearchQuery { QStringLiteral("Make it formal"), true }));
    EXPECT_FALSE(shell->delegate().environment().defaults->boolValue(ShellQuickActions::openWindowKey, true));
}

/// The route with the tracing switch on and every area's log enabled, from before the launch.
class QuickActionsTraced : public QuickActionsRoute
{
protected:
    QuickActionsTraced() { traced = true; }
    test::TracedLog log;
};

// A writing instruction typed in the bar and run in place on a selection that names a person: the
// log follows the run without the selection, the instruction or the answer.
TEST_F(QuickActionsTraced, TheLogHoldsNeitherTheSelectionNorTheInstructionNorTheAnswer)
{
    const QString privateSelection
        = QStringLiteral("Anna Kowalski (anna.kowalski@example.org) earns 81,000 a year at Rua Augusta 27.");
    bringToFront(QStringLiteral("org.gnome.TextEditor"), 51);
    selectInFront(privateSelection);
    QuickActionBarWindow* bar = openBar();
    ASSERT_NE(bar, nullptr);
    if (bar->openWindowBox()->isChecked()) {
        QTest::mouseClick(bar->openWindowBox(), Qt::LeftButton);
    }
    QTest::keyClicks(bar->field(), QStringLiteral("Rewrite it for the Szymborska review"));
    QTest::keyClick(bar->field(), Qt::Key_Return);
    ASSERT_TRUE(processEventsUntil([&] { return asked(QStringLiteral("Szymborska")); })) << lastAsked();
    ASSERT_TRUE(processEventsUntil([&] { return keys->sent.contains(QStringLiteral("paste")); }));
    ASSERT_GT(log.lines().size(), 10);
    log.expectNoLineHolds({ QStringLiteral("Kowalski"), QStringLiteral("example.org"), QStringLiteral("81,000"),
        QStringLiteral("Rua Augusta"), QStringLiteral("Szymborska"), answer, QStringLiteral("local-key"),
        server.baseUrl().authority(), home.path() });
}

// The desktop's service reads on a thread of its own; the double given one stands in for it.
class QuickActionsReadingOnTheAccessibilityThread : public QuickActionsRoute
{
protected:
    test::HeldAccessibilityRead reads { *desktop };
};

// An instruction run in place on a spreadsheet page keeps the sheet's format: the page is read
// where the desktop's service reads, and the program goes on meanwhile.
TEST_F(QuickActionsReadingOnTheAccessibilityThread, ASpreadsheetPageIsReadWithoutHoldingUpTheProgram)
{
    auto page = std::make_shared<ScriptedElement>();
    page->texts.insert(AXAttribute::Role, AXRole::webArea);
    page->texts.insert(AXAttribute::DocumentAddress, QStringLiteral("https://docs.google.com/spreadsheets/d/7"));
    std::shared_ptr<ScriptedElement> cell = page->addChild();
    cell->texts.insert(AXAttribute::Role, AXRole::textField);
    desktop->focused = cell;
    bringToFront(QStringLiteral("firefox"), 31);
    selectInFront(selection);
    QuickActionBarWindow* bar = openBar();
    ASSERT_NE(bar, nullptr);
    if (bar->openWindowBox()->isChecked()) {
        QTest::mouseClick(bar->openWindowBox(), Qt::LeftButton);
    }
    ASSERT_TRUE(reads.drain());
    reads.hold(*cell);
    QTest::keyClicks(bar->field(), QStringLiteral("Fix the spelling"));
    QTest::keyClick(bar->field(), Qt::Key_Return);
    ASSERT_TRUE(reads.waitUntilHeld());
    EXPECT_TRUE(async_test::twoTimersFire());
    EXPECT_FALSE(shell->shell().quickActions().quickActionBar().isPresenting());
    EXPECT_TRUE(chatRequests().empty()) << "nothing is asked before the page is known";

    reads.release();
    EXPECT_TRUE(processEventsUntil([&] {
        return asked(QStringLiteral("Fix the spelling\n\nInput:\n") + selection
            + QStringLiteral("\n\nOutput:(in the same format)"));
    })) << lastAsked();
    EXPECT_TRUE(processEventsUntil([&] { return keys->sent.contains(QStringLiteral("paste")); }));
}

TEST_F(QuickActionsRoute, ABlankInstructionRunsNothingAndSaysWhy)
{
    bringToFront(QStringLiteral("org.gnome.TextEditor"), 31);
    selectInFront(selection);
    QuickActionBarWindow* bar = openBar();
    ASSERT_NE(bar, nullptr);
    QTest::mouseClick(bar->openWindowBox(), Qt::LeftButton);
    QTest::keyClicks(bar->field(), QStringLiteral("   "));
    QTest::keyClick(bar->field(), Qt::Key_Return);
    ASSERT_TRUE(processEventsUntil([&] {
        const QList<LocalNotification>& shown = doubles.notifications->shown();
        return !shown.isEmpty() && shown.last().title == QStringLiteral("Quick Actions");
    }));
    EXPECT_TRUE(chatRequests().empty());
    EXPECT_TRUE(keys->sent.isEmpty()) << "nothing was copied or pasted";
    const QList<inplace::SearchQuery> saved = inplace::getSearchHistory(*shell->delegate().environment().defaults);
    EXPECT_EQ(saved, QList<inplace::SearchQuery> { (inplace::SearchQuery { QStringLiteral("Make it formal"), true }) });
}

// Selecting the typed instruction to type it again makes it the desktop's selection: the words to
// work on are still those of the window in front, asked for by a Copy.
TEST_F(QuickActionsRoute, TextSelectedInTheBarIsNotTakenForTheSelectionInFront)
{
    bringToFront(QStringLiteral("org.gnome.TextEditor"), 31);
    selectInFront(selection);
    QuickActionBarWindow* bar = openBar();
    ASSERT_NE(bar, nullptr);
    QTest::mouseClick(bar->openWindowBox(), Qt::LeftButton);
    ASSERT_FALSE(bar->openWindowBox()->isChecked());
    QTest::keyClicks(bar->field(), QStringLiteral("gram"));
    bar->field()->selectAll();
    doubles.clipboard->simulateOwnSelection(QStringLiteral("gram"));
    QTest::keyClicks(bar->field(), QStringLiteral("Make it kind"));
    QTest::keyClick(bar->field(), Qt::Key_Return);
    EXPECT_TRUE(processEventsUntil([&] { return keys->sent.contains(QStringLiteral("copy")); }))
        << keys->sent.join(u' ').toStdString();
    EXPECT_FALSE(asked(QStringLiteral("Input:\ngram"))) << lastAsked();
    // The reading puts the clipboard back a second after its Copy; it is let finish here, so that it
    // does not outlive the program the test built.
    const QDeadlineTimer settled(1500);
    EXPECT_TRUE(processEventsUntil([&] { return settled.hasExpired(); }));
}

// A grammar fix replaces the selection and then shows how many words it changed, for the three
// seconds a new user's settings hold.
TEST_F(QuickActionsRoute, AGrammarFixShowsItsWordDifferencesWithTheSettingsANewUserHas)
{
    bringToFront(QStringLiteral("org.gnome.TextEditor"), 31);
    selectInFront(selection);
    ASSERT_TRUE(doubles.hotKeys->press(QKeyCombination(Qt::ControlModifier | Qt::MetaModifier, Qt::Key_G)));
    ASSERT_TRUE(processEventsUntil([&] { return keys->sent.contains(QStringLiteral("paste")); }))
        << keys->sent.join(u' ').toStdString();
    FloaterPanelWindows* panels = shell->shell().floaterPanels();
    ASSERT_NE(panels, nullptr);
    ASSERT_TRUE(processEventsUntil([&] { return panels->diffPanel().isVisible(); }));
    DiffFloater* floater = nullptr;
    ASSERT_TRUE(processEventsUntil([&] {
        floater = panels->diffFloater();
        return floater && !floater->isWaiting();
    }));
    EXPECT_EQ(floater->oldText(), selection);
    EXPECT_EQ(shell->delegate().environment().defaults->doubleValue(QStringLiteral("diffTimeout")), 3.0);
}

TEST_F(QuickActionsRoute, EscapeClosesTheBarAndRunsNothing)
{
    bringToFront(QStringLiteral("org.gnome.TextEditor"), 31);
    QuickActionBarWindow* bar = openBar();
    ASSERT_NE(bar, nullptr);
    QTest::keyClicks(bar->field(), QStringLiteral("formal"));
    ASSERT_TRUE(processEventsUntil([&] {
        return bar->currentSearchText() == QStringLiteral("formal") && !bar->isSearching()
            && bar->results()->count() == 1;
    }));
    EXPECT_EQ(bar->results()->item(0)->text(), QStringLiteral("Make it formal"));
    QTest::keyClick(bar->field(), Qt::Key_Escape);
    EXPECT_FALSE(shell->shell().quickActions().quickActionBar().isPresenting());
    EXPECT_TRUE(windows->activated.isEmpty());
    EXPECT_TRUE(chatRequests().empty());
}

// "Find a Snippet" searches the snippets alone; the one picked runs on the selection, typed text
// without a pick runs nothing.
TEST_F(QuickActionsRoute, FindASnippetRunsThePickedSnippetOnTheSelection)
{
    QuickActionBarBinding& finder = shell->shell().snippetFinder().binding();
    QAction* entry = nullptr;
    for (QAction* item : shell->shell().statusBar()->statusBarMenu().actions()) {
        entry = item->text() == QLatin1String("Find a Snippet") ? item : entry;
    }
    ASSERT_NE(entry, nullptr);

    bringToFront(QStringLiteral("org.gnome.TextEditor"), 51);
    entry->trigger();
    ASSERT_TRUE(processEventsUntil([&] { return finder.quickActionBar().window(); }));
    QuickActionBarWindow* bar = finder.quickActionBar().window();
    ASSERT_TRUE(processEventsUntil([&] { return bar->results()->count() == 1; }));
    EXPECT_EQ(bar->results()->item(0)->text(), QStringLiteral("Snippets > Sign-off")) << "no saved instructions here";
    EXPECT_EQ(bar->field()->placeholderText(), QStringLiteral("Find a Snippet"));
    QTest::keyClicks(bar->field(), QStringLiteral("zzz"));
    QTest::keyClick(bar->field(), Qt::Key_Return);
    EXPECT_FALSE(finder.isVisible());
    EXPECT_TRUE(windows->activated.isEmpty());

    selectInFront(selection);
    entry->trigger();
    ASSERT_TRUE(processEventsUntil([&] { return finder.quickActionBar().window(); }));
    bar = finder.quickActionBar().window();
    QTest::keyClicks(bar->field(), QStringLiteral("sign"));
    ASSERT_TRUE(processEventsUntil([&] {
        return bar->currentSearchText() == QStringLiteral("sign") && !bar->isSearching()
            && bar->results()->count() == 1;
    }));
    QTest::keyClick(bar->field(), Qt::Key_Return);
    EXPECT_FALSE(finder.isVisible());
    ASSERT_TRUE(finder.selectedItem().has_value());
    EXPECT_EQ(finder.selectedItem()->name, QStringLiteral("Sign-off"));
    EXPECT_EQ(windows->activated, QList<qint64> { 51 });
    EXPECT_TRUE(processEventsUntil([&] {
        return asked({ QStringLiteral("Add my sign-off"), selection });
    })) << lastAsked();
    EXPECT_TRUE(chatRequests().size() == 1) << "the typed text ran nothing";
}

// The overlay's palette commands run in the palette as if the user had chosen them there: a page
// read in the browser is summarised, explained or translated, and the answer asked for at once.
TEST_F(QuickActionsRoute, TheOverlaysPaletteCommandsRunInThePalette)
{
    overlay::OverlayTracker* tracker = shell->shell().overlayTracker();
    OverlayPanels* panels = shell->shell().overlayPanels();
    ASSERT_NE(tracker, nullptr);
    ASSERT_NE(panels, nullptr);
    tracker->setDwell(std::chrono::milliseconds(10));
    const QString article = QString(QStringLiteral("Rivers carry silt from the mountains to the sea. ")).repeated(6);
    const QString german = QString(QStringLiteral("Die Flüsse tragen den Schlamm bis hinunter ins Meer. ")).repeated(5);
    struct Case
    {
        const char* name;
        QString text;
        QString action;
        /// All in one request to the AI service.
        QStringList asked;
    };
    const QList<Case> cases {
        { "Summarize", article, QStringLiteral("Summarize"),
            { QStringLiteral("Summarize the following web page content parsed from a web page, in the same language.")
                + article.trimmed() } },
        { "ELIF", article, QStringLiteral("ELIF"),
            { QStringLiteral("Explain Like I am Five, the following content, in the same language.")
                + article.trimmed() } },
        { "Translate", german, QStringLiteral("Translate"),
            { QStringLiteral("Translate it to language 'en'"), german.trimmed() } },
    };
    qint64 window = 60;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto page = std::make_shared<ScriptedElement>();
        page->texts.insert(AXAttribute::Role, AXRole::webArea);
        page->texts.insert(AXAttribute::DocumentAddress, QStringLiteral("https://example.org/rivers"));
        std::shared_ptr<ScriptedElement> field = page->addChild();
        field->texts.insert(AXAttribute::Role, AXRole::staticText);
        field->ownFrame = QRectF(100, 200, 400, 100);
        field->addChild()->texts.insert(AXAttribute::Value, c.text);
        chooseOverlayAction(field, QStringLiteral("firefox"), ++window, c.action);
        ASSERT_TRUE(processEventsUntil(
            [&] { return shell->shell().palette().window() && shell->shell().palette().window()->isVisible(); }));
        EXPECT_TRUE(processEventsUntil([&] { return asked(c.asked); }))
            << "the command ran, not only the palette: " << lastAsked();
        shell->shell().palette().window()->hide();
        bringToFront(QStringLiteral("org.gnome.TextEditor"), ++window);
    }
    EXPECT_TRUE(browserScripts->scripts.isEmpty()) << "the field's text is worked on; the page is not read";
}

// Continue writing asks the content feature's model, and Chat with content opens a new thread
// titled after the page, with the chat feature's model and the user's system message, and asks
// about the whole page the field sits in, not only the field.
TEST_F(QuickActionsRoute, TheOverlaysWritingAndChatTakeTheirFeaturesModels)
{
    overlay::OverlayTracker* tracker = shell->shell().overlayTracker();
    OverlayPanels* panels = shell->shell().overlayPanels();
    ASSERT_NE(tracker, nullptr);
    ASSERT_NE(panels, nullptr);
    tracker->setDwell(std::chrono::milliseconds(10));
    const AppEnvironment& environment = shell->delegate().environment();
    FeatureModelStorage models(*environment.synced, environment.defaults.get(), false);
    models.saveSelection(
        ModelPreference { aiProvider::rawValue(AIProviderEnum::lmStudio), QStringLiteral("content-model") },
        QStringLiteral("accuracyContent"));
    models.saveSelection(
        ModelPreference { aiProvider::rawValue(AIProviderEnum::lmStudio), QStringLiteral("chat-model") },
        QStringLiteral("accuracyZazedEdod"));
    environment.defaults->setValue(QStringLiteral("systemMessageDefault"), QStringLiteral("Answer as a sailor."));
    qint64 window = 80;
    const QString draft = QStringLiteral("Dear team, the launch moves to");
    auto note = std::make_shared<ScriptedElement>();
    note->texts.insert(AXAttribute::Role, AXRole::textArea);
    note->ownFrame = QRectF(100, 200, 400, 100);
    note->addChild()->texts.insert(AXAttribute::Value, draft);
    chooseOverlayAction(note, QStringLiteral("org.gnome.TextEditor"), ++window, QStringLiteral("Continue writing"));
    std::optional<nlohmann::json> writing;
    ASSERT_TRUE(processEventsUntil([&] {
        writing = requestWith({ QStringLiteral("Assist me by completing the text, in "), draft });
        return writing.has_value();
    })) << lastAsked();
    EXPECT_EQ(writing->value("model", ""), "content-model");
    EXPECT_FALSE(writing->dump().find("{language}") != std::string::npos) << "the language is filled in";

    const QString heading = QStringLiteral("   Tides of the North Sea and what drives them");
    const QString paragraph = QStringLiteral("The moon pulls the water twice a day.");
    auto page = std::make_shared<ScriptedElement>();
    page->texts.insert(AXAttribute::Role, AXRole::webArea);
    page->texts.insert(AXAttribute::DocumentAddress, QStringLiteral("https://example.org/tides"));
    page->addChild()->texts.insert(AXAttribute::Value, heading);
    std::shared_ptr<ScriptedElement> field = page->addChild();
    field->texts.insert(AXAttribute::Role, AXRole::staticText);
    field->ownFrame = QRectF(100, 200, 400, 100);
    field->addChild()->texts.insert(AXAttribute::Value, paragraph);
    const qsizetype before = chatRequests().size();
    chooseOverlayAction(field, QStringLiteral("firefox"), ++window, QStringLiteral("Chat with content"));
    std::optional<nlohmann::json> chat;
    ASSERT_TRUE(processEventsUntil([&] {
        chat = requestWith({ heading.trimmed(), paragraph, QStringLiteral("Answer as a sailor.") });
        return chat.has_value() && chatRequests().size() > static_cast<std::size_t>(before);
    })) << lastAsked();
    EXPECT_EQ(chat->value("model", ""), "chat-model");
    const Result<QList<BrainMessages>> threads = shell->delegate().chatThreads().store().fetchThreads({});
    ASSERT_TRUE(threads.ok());
    const auto titled = std::find_if(threads->begin(), threads->end(),
        [](const BrainMessages& thread) { return thread.title == QStringLiteral("Tides of the North Sea an"); });
    ASSERT_NE(titled, threads->end()) << "the thread is titled with the page's first 25 characters";
    EXPECT_EQ(titled->systemMsg.value_or(QString()), QStringLiteral("Answer as a sailor."));
    ASSERT_TRUE(titled->modelPreference.has_value());
    EXPECT_EQ(titled->modelPreference->model, QStringLiteral("chat-model"));
}

// Continue writing and Expand on a draft in a mail window that names people: what leaves names nobody
// in clear and keeps the program's instruction as written, the name of the draft's language in it
// too, whatever the detector makes of that name elsewhere; what is pasted back into the field names
// the people again.
TEST_F(QuickActionsRoute, TheOverlaysWritingOnADraftLeavesRedactedAndPastesTheNamesBack)
{
    overlay::OverlayTracker* tracker = shell->shell().overlayTracker();
    ASSERT_NE(tracker, nullptr);
    tracker->setDwell(std::chrono::milliseconds(10));
    // The model writes on with the two people the draft names, in the order the request names them.
    server.respond("POST", QStringLiteral("/v1/chat/completions"), [](const test::RecordedRequest& request) {
        static const QRegularExpression placeholder(QStringLiteral("PERSON_\\d+"));
        QStringList named;
        for (const QRegularExpressionMatch& found : placeholder.globalMatch(lastMessageOf(request))) {
            named << found.captured(0);
        }
        const QString text
            = named.size() == 2 ? u"Thursday, so "_qs + named[1] + u" should call "_qs + named[0] + u'.' : u"nobody"_qs;
        return test::ScriptedResponse::chatAnswer(request, text.toStdString());
    });
    QStringList pasted;
    QObject receiver;
    QObject::connect(doubles.clipboard.get(), &Clipboard::changed, &receiver, [&](ClipboardMode mode) {
        if (mode == ClipboardMode::Clipboard) {
            pasted.append(doubles.clipboard->text());
        }
    });
    const QString written = QStringLiteral("Thursday, so Daniel Okafor should call Margaret Holloway.");
    const QString expanding
        = QStringLiteral("Assist me by expanding the given text to an email, in the same language. Do not include "
                         "subject or signature, only the email content. \n\n:Here is the user short-hand input to "
                         "expand based on the context above:\n\n");
    struct Case
    {
        const char* name;
        QString action;
        QString draft;
        /// The program's words the request carries as written, just before the draft.
        QString instruction;
        /// Continue writing pastes after the draft's last word.
        QString pasted;
    };
    const QString english = QStringLiteral("Margaret Holloway asked me to tell Daniel Okafor that the survey moves to");
    const QList<Case> cases {
        { "continue writing", QStringLiteral("Continue writing"), english,
            QStringLiteral("Assist me by completing the text, in English:"), u' ' + written },
        { "continue writing in Swedish", QStringLiteral("Continue writing"),
            u"Margaret Holloway bad mig säga till Daniel Okafor att vi har flyttat mötet till torsdag eftersom hela "
            u"avdelningen är på mässan på onsdag. Kan du bekräfta att tiden passar"_qs,
            QStringLiteral("Assist me by completing the text, in Swedish:"), u' ' + written },
        { "continue writing in Danish", QStringLiteral("Continue writing"),
            u"Margaret Holloway bad mig fortælle Daniel Okafor, at vi desværre har været nødt til at flytte mødet til "
            u"torsdag, fordi der ikke er nogen ledige lokaler om onsdagen. Skriv venligst tilbage"_qs,
            QStringLiteral("Assist me by completing the text, in Danish:"), u' ' + written },
        { "continue writing in German", QStringLiteral("Continue writing"),
            u"Margaret Holloway hat mich gebeten, Daniel Okafor zu sagen, dass wir das Treffen auf Donnerstag "
            u"verschoben haben, weil die ganze Abteilung am Mittwoch auf der Messe ist"_qs,
            QStringLiteral("Assist me by completing the text, in German:"), u' ' + written },
        { "continue writing in Turkish", QStringLiteral("Continue writing"),
            u"Margaret Holloway, Daniel Okafor için toplantıyı perşembe gününe aldığımızı söylememi istedi çünkü "
            u"çarşamba günü bütün ekip fuarda olacak. Lütfen bu saatin size uygun"_qs,
            QStringLiteral("Assist me by completing the text, in Turkish:"), u' ' + written },
        { "expand", QStringLiteral("Expand"), english, expanding, written },
    };
    qint64 window = 120;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto field = std::make_shared<ScriptedElement>();
        field->texts.insert(AXAttribute::Role, AXRole::textArea);
        field->ownFrame = QRectF(100, 200, 400, 100);
        field->addChild()->texts.insert(AXAttribute::Value, c.draft);
        const std::size_t before = chatRequests().size();
        pasted.clear();
        chooseOverlayAction(field, QStringLiteral("thunderbird"), ++window, c.action);
        ASSERT_TRUE(processEventsUntil([&] { return !pasted.isEmpty(); })) << lastAsked();
        const std::vector<test::RecordedRequest> all = chatRequests();
        ASSERT_GT(all.size(), before);
        const QString sent = lastMessageOf(all.back());
        EXPECT_TRUE(sent.startsWith(c.instruction + u"PERSON_"_qs)) << sent.toStdString();
        for (std::size_t i = before; i < all.size(); ++i) {
            for (const char* personal : { "Holloway", "Okafor" }) {
                EXPECT_FALSE(all[i].body.contains(personal)) << personal << ": " << all[i].body.toStdString();
            }
        }
        EXPECT_EQ(pasted.first().toStdString(), c.pasted.toStdString());
    }
}

// The palette opened over a browser reads the page the browser shows: its summary asks about the
// page's text, redacted as any text of the user's; a question about the page asks with the page as
// its context, and a page with next to no text asks nothing and says why.
TEST_F(QuickActionsRoute, ThePalettesPageCommandsReadThePageInFront)
{
    const QString page = QStringLiteral("<h1>Tides</h1><p>The moon pulls the water twice a day. Write to "
                                        "jane.roe@example.org for the tide tables.</p>");
    struct Case
    {
        const char* name;
        QString html;
        QString entry;
        QString typed;
        /// All in one request; none when nothing may be asked.
        QStringList asked;
        QString preview;
    };
    const QList<Case> cases {
        { "summary", page, QStringLiteral("Summarize - Web Page"), QString(),
            { QStringLiteral("Summarize the following web page content parsed from a web page, in the same "
                             "language."),
                QStringLiteral("The moon pulls the water twice a day.") },
            answer },
        { "question", page, QStringLiteral("Ask a Question - Active Web Page"), QStringLiteral("When are the tides?"),
            { QStringLiteral("When are the tides?\nHere is the context to use (fetched from  "),
                QStringLiteral("The moon pulls the water twice a day.") },
            answer },
        { "question on an empty page", QStringLiteral("<p>Tides</p>"),
            QStringLiteral("Ask a Question - Active Web Page"), QStringLiteral("When are the tides?"), {},
            QStringLiteral("Could not fetch web page content.") },
    };
    qint64 window = 100;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        browserScripts->answers = { ScriptOutcome { c.html, std::nullopt } };
        browserScripts->scripts.clear();
        const std::size_t before = chatRequests().size();
        bringToFront(QStringLiteral("firefox"), ++window);
        Q_EMIT shell->delegate().commandPaletteRequested();
        SuperCommandNewView* palette = nullptr;
        ASSERT_TRUE(processEventsUntil([&] {
            palette = shell->shell().palette().window();
            return palette && palette->isVisible();
        }));
        if (!c.typed.isEmpty()) {
            QTest::keyClicks(palette->field(), c.typed);
        }
        QModelIndex row;
        ASSERT_TRUE(processEventsUntil([&] {
            const QAbstractItemModel* rows = palette->list()->model();
            for (int i = 0; i < rows->rowCount() && !row.isValid(); ++i) {
                row = rows->index(i, 0).data().toString() == c.entry ? rows->index(i, 0) : QModelIndex();
            }
            return row.isValid();
        })) << "offered over a browser that takes scripts";
        QTest::mouseClick(palette->list()->viewport(), Qt::LeftButton, {}, palette->list()->visualRect(row).center());
        palette::SuperCommandVM* model = shell->shell().palette().model();
        ASSERT_TRUE(processEventsUntil([&] {
            return model->commandRun().previewText.get() == c.preview && !model->commandRun().showLoader.get();
        })) << model->commandRun().previewText.get().toStdString();
        ASSERT_EQ(browserScripts->scripts.size(), 1);
        EXPECT_TRUE(browserScripts->scripts.first().contains(QStringLiteral("tell application id \"firefox\"")));
        if (c.asked.isEmpty()) {
            EXPECT_EQ(chatRequests().size(), before) << "nothing is asked about no page";
        } else {
            EXPECT_TRUE(asked(c.asked)) << lastAsked();
            EXPECT_EQ(lastAsked().find("jane.roe@example.org"), std::string::npos) << "the page leaves redacted";
            EXPECT_NE(lastAsked().find("EMAIL_"), std::string::npos) << lastAsked();
        }
        palette->hide();
        bringToFront(QStringLiteral("org.gnome.TextEditor"), ++window);
    }
    // Each opening reads the selection with a Copy and puts the clipboard back a second later; the
    // last reading is let finish here, so that it does not outlive the program the test built.
    const QDeadlineTimer settled(1500);
    EXPECT_TRUE(processEventsUntil([&] { return settled.hasExpired(); }));
}

// Chat with content on a browser field takes the page the browser gives when it takes scripts.
TEST_F(QuickActionsRoute, ChatOnABrowserFieldTakesThePageTheBrowserGives)
{
    overlay::OverlayTracker* tracker = shell->shell().overlayTracker();
    ASSERT_NE(tracker, nullptr);
    tracker->setDwell(std::chrono::milliseconds(10));
    browserScripts->answers
        = { ScriptOutcome { QStringLiteral("<h1>Harbour notices</h1><p>The quay closes at dusk.</p>"), std::nullopt } };
    auto page = std::make_shared<ScriptedElement>();
    page->texts.insert(AXAttribute::Role, AXRole::webArea);
    page->texts.insert(AXAttribute::DocumentAddress, QStringLiteral("https://example.org/harbour"));
    std::shared_ptr<ScriptedElement> field = page->addChild();
    field->texts.insert(AXAttribute::Role, AXRole::staticText);
    field->ownFrame = QRectF(100, 200, 400, 100);
    field->addChild()->texts.insert(AXAttribute::Value, QStringLiteral("Only what the field says"));
    chooseOverlayAction(field, QStringLiteral("firefox"), 90, QStringLiteral("Chat with content"));
    ASSERT_TRUE(processEventsUntil([&] { return asked(QStringLiteral("The quay closes at dusk.")); })) << lastAsked();
    EXPECT_FALSE(asked(QStringLiteral("Only what the field says"))) << "the page, not the accessible text";
    ASSERT_EQ(browserScripts->scripts.size(), 1);
    EXPECT_TRUE(browserScripts->scripts.first().contains(QStringLiteral("execute javascript")));
}

} // namespace corvane::ui::quick_actions_route_test
