/*
 * Runs the composed program against a scripted local HTTP server and checks it from the user's
 * side. The fixture writes its settings into a composed environment over a temporary home, moves
 * that environment into the program and waits for launch to finish. Tests then script the server's
 * answer first, trigger a request through a menu, a writing command, a hot key, the palette or a
 * direct service call, and pump the event loop until the result shows. They compare three places:
 * what the window displays, what body the server received, and what sits on the clipboard.
 */
#include "program/Program.h"
#include "ui/shell/StatusBarController.h"
#include "ui/shell/WindowOpeners.h"
#include "ui/shell/WindowSlots.h"

#include "ProgramOverHome.h"
#include "StatusMenuSteps.h"

#include "ai/completions/CompletionsClient.h"
#include "ai/engine/AIEngine.h"
#include "ai/engine/AIEntries.h"
#include "ai/engine/WritingHost.h"
#include "ai/factory/AIProviderFactory.h"
#include "ai/factory/FeatureModelStorage.h"
#include "ai/provider/ProviderMetaManager.h"
#include "app/AppDelegate.h"
#include "app/WorkflowWiring.h"
#include "app/WritingCommands.h"
#include "brain/BrainFileGraph.h"
#include "brain/BrainViewModel.h"
#include "brain/indexing/IndexingHub.h"
#include "desktop/ShellWritingHost.h"
#include "platform/GlobalHotKeys.h"
#include "platform/InMemoryClipboard.h"
#include "platform/LocalNotifications.h"
#include "process/AppState.h"
#include "redaction/BrainDirectory.h"
#include "redaction/RedactionSettings.h"
#include "store/Entities.h"
#include "store/ObjectStore.h"
#include "store/StoreStacks.h"
#include "templates/ShortFormModels.h"
#include "templates/WriterModels.h"
#include "testing/AppearanceReading.h"
#include "testing/AsyncTestSupport.h"
#include "testing/ScriptedServer.h"
#include "testing/ViewChecks.h"
#include "ui/classic/ErrorWindows.h"
#include "ui/kit/CorvaneText.h"
#include "ui/kit/IconButtons.h"
#include "ui/kit/SubmitButtonView.h"
#include "ui/kit/TextFields.h"
#include "ui/overlay/SmartReplyWindow.h"
#include "ui/palette/SuperCommandNewView.h"
#include "ui/shell/PaletteOpening.h"
#include "ui/shell/SmartReplyWiring.h"
#include "ui/templates/ShortFormViews.h"
#include "ui/templates/TemplateControls.h"
#include "ui/templates/TemplateFormParts.h"
#include "ui/templates/WriterViews.h"
#include "ui/theme/ThemeStyle.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <nlohmann/json.hpp>

namespace corvane::ui::template_routes_test {

using async_test::processEventsUntil;

// The program as `main()` composes it: the writing-template windows are reached from its status
// menu and its writing commands, each in its own slot.
class TemplateRoutesTest : public ::testing::Test
{
protected:
    // The order here matters. Settings, connection and model choices are written through the
    // environment while this function still owns it, then it is moved into the program, and only
    // then is the shell started. A fatal assertion at the end makes googletest skip the test body,
    // so tests may use the status bar without checking it again.
    void SetUp() override
    {
        // The doubles come first because the machine is built from their services. They stay in
        // the fixture so that tests can later read the clipboard and notifications, or press hot
        // keys, behind the program's back.
        doubles = makeTestPlatformServices();
        auto* application = qobject_cast<QApplication*>(QCoreApplication::instance());
        AppEnvironment::Machine machine = program_over_home::machine(home, doubles.services, server.baseUrl());
        // The maker's backend, which answers the completion-style models.
        machine.defaults->setValue(completionsBackendSetting, server.url(QStringLiteral("/backend")).toString());
        // The machine is moved from here on, so later settings go through the environment's own
        // defaults and synced stores.
        AppEnvironment environment = AppEnvironment::compose(std::move(machine));
        // The classic status menu, with the content and utility entries.
        environment.defaults->setValue(QStringLiteral("Modern"), false);
        environment.defaults->setValue(
            QStringLiteral("dynamicAIModelCatalogueURL"), server.url(QStringLiteral("/catalogue.json")));
        // The user's own server answers the template features.
        ProviderMetaManager connections(
            ProviderMetaManager::defaultKey, environment.platform.secrets.get(), environment.synced.get());
        // Saving the connection is asynchronous and its outcome is awaited, so the local server's
        // address and key are stored before the program is built. The base URL is the scripted
        // server's, which is why chat requests in the tests arrive at its /v1/chat/completions
        // path.
        EXPECT_TRUE(async_test::awaitResult(
            connections.saveSelection(ProviderMeta { server.baseUrl().toString(), QStringLiteral("local-key") },
                aiProvider::rawValue(AIProviderEnum::lmStudio))));
        // Both features point at the same local model, so utility windows such as the book form
        // and content windows such as the e-mail form reach the same scripted chat route.
        FeatureModelStorage models(*environment.synced, environment.defaults.get(), false);
        const ModelPreference custom { aiProvider::rawValue(AIProviderEnum::lmStudio), QStringLiteral("local-model") };
        for (const QString& feature : { QStringLiteral("accuracyUtility"), QStringLiteral("accuracyContent") }) {
            models.saveSelection(custom, feature);
        }
        // Scripted before start, so that a request for the model list made during launch already
        // finds an answer containing "local-model", the name saved in the preference above.
        server.on("GET", QStringLiteral("/v1/models"),
            test::ScriptedResponse::json(R"({"object":"list","data":[{"id":"local-model","object":"model"}]})"));
        // The environment is moved into the program and must not be used through this local
        // afterwards. Tests reach it through the delegate instead.
        shell = std::make_unique<Program>(*application, std::move(environment));
        // Both spies are attached before start(), since QSignalSpy records only emissions made
        // after its construction; a signal sent during start() would otherwise be missed and the
        // wait below would time out.
        QSignalSpy launched(&shell->delegate(), &AppDelegate::didFinishLaunching);
        QSignalSpy jobs(&shell->delegate(), &AppDelegate::launchJobsFinished);
        shell->shell().start();
        // Both signals are required, in whichever order they come, so that a test does not begin
        // while launch jobs are still running.
        ASSERT_TRUE(processEventsUntil([&] { return launched.count() > 0 && jobs.count() > 0; }));
        ASSERT_NE(shell->shell().statusBar(), nullptr);
    }

    void TearDown() override
    {
        // The wait on the secrets double happens while the program still exists; reversing these
        // two lines would destroy the program first. The explicit reset then ends the program
        // before any fixture member goes away.
        program_over_home::waitForQuietSecrets(*doubles.secrets);
        shell.reset();
    }

    /// Triggers the entry at `path` of the status menu.
    void triggerMenu(const QStringList& path) { status_menu_steps::trigger(*shell->shell().statusBar(), path); }

    /// The view of type `View` in the slot's window once it is on screen.
    template<typename View> View* shown(const QString& slot)
    {
        // Looked up afresh on each poll, so a window that is created late, or replaced, is still
        // found, and a hidden one counts as absent. Only descendants of the slot's window are
        // searched, not the window itself. On a timeout the failure recorded is non-fatal and null
        // is returned, so callers assert on the result before dereferencing it.
        View* view = nullptr;
        const bool appeared = processEventsUntil([&] {
            QWidget* window = shell->shell().windows().window(slot);
            view = window && window->isVisible() ? window->findChild<View*>() : nullptr;
            return view != nullptr;
        });
        EXPECT_TRUE(appeared) << slot.toStdString();
        return view;
    }

    // Members are destroyed in reverse order of declaration, so the program goes first, then the
    // doubles, the server and the temporary home it was built on. Keep the program last in this
    // list.
    QTemporaryDir home;
    test::ScriptedServer server;
    TestPlatformServices doubles;
    std::unique_ptr<Program> shell;
};

// Covers both ways in: the forms reached from the status menu, and those a writing command opens
// with text. Finding a view of the expected type in the expected slot shows that each route leads
// to its own form and not merely to some window.
TEST_F(TemplateRoutesTest, EachTemplateEntryOpensItsForm)
{
    triggerMenu({ QStringLiteral("Content"), QStringLiteral("Write an email") });
    EmailView* email = shown<EmailView>(QStringLiteral("emailWindow"));
    ASSERT_NE(email, nullptr);
    EXPECT_EQ(email->window()->windowTitle(), u"Corvane - Email");
    triggerMenu({ QStringLiteral("Content"), QStringLiteral("Write a blog") });
    ASSERT_NE(shown<BlogView>(QStringLiteral("blogWindow")), nullptr);
    triggerMenu({ QStringLiteral("Content"), QStringLiteral("Write a headline") });
    ASSERT_NE(shown<CopyView>(QStringLiteral("copyWindow")), nullptr);
    triggerMenu({ QStringLiteral("Utils"), QStringLiteral("Read a book") });
    BookView* book = shown<BookView>(QStringLiteral("bookWindow"));
    ASSERT_NE(book, nullptr);
    EXPECT_EQ(book->window()->windowTitle(), u"Corvane - Read a book");

    // The input has three lines, "Short", the sentence and "ok", and the model ends up with the
    // sentence alone. The two brief lines make the cleaning visible: text passed through untouched
    // would still contain them.
    shell->delegate().writing().runWritingAction(
        QStringLiteral("Repurpose"), QStringLiteral("Short\nThe launch moved to March third.\nok"));
    RepurposeView* repurpose = shown<RepurposeView>(QStringLiteral("repurposeWindow"));
    ASSERT_NE(repurpose, nullptr);
    EXPECT_EQ(repurpose->model().input(), u"The launch moved to March third.") << "cleaned once, on the way in";
    shell->delegate().writing().runWritingAction(
        QStringLiteral("Smart reply"), QStringLiteral("Can we meet on Tuesday?"));
    ASSERT_NE(shown<SmartReplyWindow>(QStringLiteral("replyEmailWindow")), nullptr);
    shell->delegate().writing().runWritingAction(QStringLiteral("Create a presentation"), QStringLiteral("Orion"));
    PresentationView* deck = shown<PresentationView>(QStringLiteral("presentWindow"));
    ASSERT_NE(deck, nullptr);

    // A window already on screen comes forward as it is, with what the user typed.
    QTest::keyClicks(email->purposeField(), QStringLiteral("Launch"));
    // The opener is called directly while the form is on screen. Getting the same window pointer
    // back shows that no second window was made, and the field still reading "Launch" shows that
    // the form was not reset on the way.
    EXPECT_EQ(shell->shell().openers().openEmailTemplate(), email->window());
    EXPECT_EQ(email->purposeField()->text(), u"Launch");
}

// The headline window's "Copy To Clipboard" reads beside its output in either look.
TEST_F(TemplateRoutesTest, TheCopyButtonOfATemplateWindowReadsInEitherAppearance)
{
    triggerMenu({ QStringLiteral("Content"), QStringLiteral("Write a headline") });
    CopyView* copy = shown<CopyView>(QStringLiteral("copyWindow"));
    ASSERT_NE(copy, nullptr);
    CopyToClipboardButton* button = copy->copyButton();
    // The button must be laid out as well as visible, because a widget with an empty rectangle has
    // no pixels from which a contrast could be read.
    ASSERT_TRUE(processEventsUntil([&] { return button->isVisible() && !button->rect().isEmpty(); }));
    auto* app = qobject_cast<QApplication*>(QCoreApplication::instance());
    // The theme is applied to the one application object the whole process shares. Light comes
    // last, so that is the look left in force when the loop ends.
    for (const bool dark : { true, false }) {
        SCOPED_TRACE(dark ? "dark" : "light");
        applyCorvaneTheme(*app, dark);
        // Lets the style change and the repaints it queues be handled before the button is read;
        // without it the measurement could still see the previous look.
        QCoreApplication::processEvents();
        const appearance_reading::Seen seen = appearance_reading::seenIn(button);
        EXPECT_GE(seen.contrast, 4.5) << seen.describe();
        // Contrast alone would also pass for a button stuck in the other look, for instance dark
        // ink on a light patch inside a dark window. Requiring lighter ink exactly when the look
        // is dark rules that out.
        EXPECT_EQ(seen.inkIsLighter, dark) << seen.describe();
        corvane::test::view_checks::checkedShot(copy->window(),
            appearance_reading::artifact(dark ? QStringLiteral("template-copy-route-dark.png")
                                              : QStringLiteral("template-copy-route-light.png")));
    }
}

/// One answer of the local server: streamed when the request asks for a stream.
test::ScriptedResponse answer(const test::RecordedRequest& request, const std::string& text)
{
    // Exceptions are turned off for the parse, so a body that is not valid JSON gives a discarded
    // value. That is not an object, and the request then gets the plain, unstreamed reply below.
    const nlohmann::json body = nlohmann::json::parse(request.body.toStdString(), nullptr, false);
    if (body.is_object() && body.value("stream", false)) {
        // The additional brace level around the choice makes "choices" an array holding one
        // object. The whole text travels in a single delta, so a streamed answer arrives in one
        // piece.
        nlohmann::json delta = { { "id", "x" }, { "object", "chat.completion.chunk" },
            { "choices", { { { "index", 0 }, { "delta", { { "content", text } } } } } } };
        // Each server-sent event is a "data:" line closed by a blank line, and "[DONE]" ends the
        // stream. Because dump() escapes line breaks, an answer such as "Launch day\nWe are live."
        // stays on one data line; a raw line break would cut the JSON in two.
        return test::ScriptedResponse::eventStream(
            { "data: " + QByteArray::fromStdString(delta.dump()) + "\n\n", QByteArray("data: [DONE]\n\n") },
            std::chrono::milliseconds(5));
    }
    // The unstreamed shape carries the text under "message" rather than "delta", with a finish
    // reason, so the same helper serves callers that want the reply in one response.
    nlohmann::json reply = { { "id", "x" }, { "object", "chat.completion" },
        { "choices",
            { { { "index", 0 }, { "finish_reason", "stop" },
                { "message", { { "role", "assistant" }, { "content", text } } } } } } };
    return test::ScriptedResponse::json(QByteArray::fromStdString(reply.dump()));
}

// Two template windows ask the program's model: each answer lands in the window that asked, and
// opening one window cleared nothing in the other.
TEST_F(TemplateRoutesTest, EachAnswerLandsInTheWindowThatAsked)
{
    // One handler serves both windows and tells them apart by the prompt: a body containing "email
    // for" gets the two-line e-mail, anything else gets the book answer. A request from the wrong
    // form would therefore bring back the wrong text.
    server.respond("POST", QStringLiteral("/v1/chat/completions"), [](const test::RecordedRequest& request) {
        return answer(request, request.body.contains("email for") ? "Launch day\nWe are live." : "1. Spice");
    });
    triggerMenu({ QStringLiteral("Utils"), QStringLiteral("Read a book") });
    BookView* book = shown<BookView>(QStringLiteral("bookWindow"));
    ASSERT_NE(book, nullptr);
    QTest::keyClicks(book->titleField(), QStringLiteral("Dune"));
    QTest::mouseClick(book->submitRow()->button(), Qt::LeftButton);
    // This wait relies on the click marking the model busy before mouseClick returns. If busy were
    // set only later, the condition would hold at once and the output would be read before the
    // answer came.
    ASSERT_TRUE(processEventsUntil([&] { return !book->model().isBusy(); }));
    EXPECT_EQ(book->model().output(), u"1. Spice");

    triggerMenu({ QStringLiteral("Content"), QStringLiteral("Write an email") });
    EmailView* email = shown<EmailView>(QStringLiteral("emailWindow"));
    ASSERT_NE(email, nullptr);
    QTest::keyClicks(email->purposeField(), QStringLiteral("Launch"));
    QTest::mouseClick(email->submitRow()->button(), Qt::LeftButton);
    ASSERT_TRUE(processEventsUntil([&] { return !email->model().isBusy(); }));
    // The answer is split at its line break: "Launch day" becomes the subject and "We are live."
    // the body.
    EXPECT_EQ(email->subjectField()->text(), u"Launch day");
    EXPECT_EQ(email->model().body(), u"We are live.");
    EXPECT_EQ(book->model().output(), u"1. Spice") << "the e-mail answer stayed in its window";
}

// The explain window's "Tell me more" asks again with the run's instruction and the text as the
// user left it, and the new answer takes its place.
TEST_F(TemplateRoutesTest, TheExplainWindowsTellMeMoreReplacesTheExplanation)
{
    // The follow-up question in the body selects the new answer. A request without it would get
    // "It sums." back, the text already shown, and the replacement check below would fail.
    server.respond("POST", QStringLiteral("/v1/chat/completions"), [](const test::RecordedRequest& request) {
        return answer(request, request.body.contains("How does it do that?") ? "It walks the list once." : "It sums.");
    });
    // The window opens on a finished explanation together with the instruction that produced it,
    // and opening it sends nothing. The request count of exactly one further down depends on that.
    shell->shell().openers().openExplainWindow(QStringLiteral("Corvane - Code Explanation"), QStringLiteral("It sums."),
        QStringLiteral("Explain the following code,\n"));
    ExplainView* view = shown<ExplainView>(QStringLiteral("explainWindow"));
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->window()->windowTitle(), u"Corvane - Code Explanation");
    EXPECT_EQ(view->editor()->string(), u"It sums.");

    QTest::mouseClick(view->tellMeMoreButton(), Qt::LeftButton);
    // The failure text is checked before the editor, so that a request that went wrong is reported
    // as such and not only as an unchanged explanation.
    ASSERT_TRUE(processEventsUntil([&] { return !view->isAsking(); }));
    EXPECT_EQ(view->failureText(), QString());
    EXPECT_EQ(view->editor()->string(), u"It walks the list once.");
    const std::vector<test::RecordedRequest> asked = server.requestsTo("POST", QStringLiteral("/v1/chat/completions"));
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_TRUE(asked.back().body.contains("Explain the following code,"));
    // The raw JSON body is searched, where a line break is written as a backslash followed by "n";
    // hence the doubled backslashes. The match shows that the editor's text comes first, then a
    // blank line, then the question.
    EXPECT_TRUE(asked.back().body.contains("It sums.\\n\\nHow does it do that?"));
}

// A failed request shows in the window that asked; nothing lands as content.
TEST_F(TemplateRoutesTest, AFailedRequestShowsInTheWindowThatAsked)
{
    // Status 500 with an error object makes the request fail at the HTTP level while still
    // carrying a message.
    server.on("POST", QStringLiteral("/v1/chat/completions"),
        test::ScriptedResponse::json(QByteArrayLiteral(R"({"error":{"message":"down"}})"), 500));
    triggerMenu({ QStringLiteral("Content"), QStringLiteral("Write a headline") });
    CopyView* copy = shown<CopyView>(QStringLiteral("copyWindow"));
    ASSERT_NE(copy, nullptr);
    copy->model().setDescription(QStringLiteral("A sleep tracker"));
    QTest::mouseClick(copy->submitRow()->button(), Qt::LeftButton);
    ASSERT_TRUE(processEventsUntil([&] { return !copy->model().isBusy(); }));
    // isVisibleTo asks whether the line would show if its window did, so the check does not depend
    // on how the window is currently exposed on the desktop.
    EXPECT_TRUE(copy->submitRow()->errorLine()->isVisibleTo(copy));
    // After the failure the output holds a single line break, not an empty string, so the
    // comparison names exactly that value. The slot lookup that follows shows that no separate
    // error window was opened for the same failure.
    EXPECT_EQ(copy->model().output(), u"\n") << "the error is not the answer";
    EXPECT_EQ(shell->shell().windows().window(QStringLiteral("errorWindow")), nullptr);
}

// "Smart reply" opens the smart reply window on the message: Generate asks the content model with
// the message redacted, the reply comes back restored into the window and onto the clipboard, and
// a failure is shown there and copies nothing.
TEST_F(TemplateRoutesTest, SmartReplyWritesARedactedRequestAndShowsTheRestoredReply)
{
    // Keeps the raw body of the latest request, filled in by the handler, so the test can inspect
    // what really left the program.
    QString sent;
    server.respond("POST", QStringLiteral("/v1/chat/completions"), [&sent](const test::RecordedRequest& request) {
        sent = QString::fromUtf8(request.body);
        const QRegularExpression placeholder(QStringLiteral("EMAIL_[0-9]+"));
        const QRegularExpressionMatch found = placeholder.match(sent);
        return answer(request, "I will write to " + found.captured().toStdString() + " today.");
    });
    shell->delegate().writing().runWritingAction(
        QStringLiteral("Smart reply"), QStringLiteral("Please confirm with ann.lee@example.com by Friday."));
    SmartReplyWindow* reply = shown<SmartReplyWindow>(QStringLiteral("replyEmailWindow"));
    ASSERT_NE(reply, nullptr);
    // The program's own state keeps the message with its real address; only the outgoing request
    // is redacted.
    EXPECT_EQ(shell->delegate().state().inputText(), u"Please confirm with ann.lee@example.com by Friday.");
    QTest::keyClicks(reply->hintEditor(), QStringLiteral("say yes"));
    QTest::mouseClick(reply->generateButton(), Qt::LeftButton);
    ASSERT_TRUE(processEventsUntil([&] { return !reply->replyEditor()->toPlainText().isEmpty(); }));
    EXPECT_FALSE(sent.contains(QLatin1String("ann.lee@example.com"))) << sent.toStdString();
    EXPECT_TRUE(sent.contains(QLatin1String("say yes")));
    // The window and the clipboard are checked separately, since a reply restored in one could
    // still carry the placeholder in the other.
    EXPECT_EQ(reply->replyEditor()->toPlainText(), u"I will write to ann.lee@example.com today.");
    EXPECT_EQ(doubles.clipboard->text(), u"I will write to ann.lee@example.com today.");
    EXPECT_FALSE(reply->errorLabel()->isVisibleTo(reply));
    auto* app = qobject_cast<QApplication*>(QCoreApplication::instance());
    const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/artifacts");
    // The folder is made before the first shot is written into it. mkpath also succeeds when the
    // folder is already there, so repeated runs are fine.
    QDir().mkpath(folder);
    // The window takes a switch of appearance while it is shown: its texts, the reply's and the
    // "Re-generate" button's, stand out from the window's ground in either look.
    for (bool dark : { false, true }) {
        // Light goes first and dark second, the reverse of the copy button's test. The error check
        // further down expects light ink and depends on the dark look still being in force when
        // this loop ends.
        SCOPED_TRACE(dark ? "dark" : "light");
        applyCorvaneTheme(*app, dark);
        QCoreApplication::processEvents();
        // The unreadable labels are joined into one string and compared with the empty one, so a
        // failure prints all of them at once.
        EXPECT_EQ(appearance_reading::unreadableLabels(reply, dark).join(QStringLiteral(" | ")).toStdString(), "");
        // For the reply editor the viewport is measured, because a scrolling text editor paints
        // its text there and not on its outer frame.
        for (QWidget* part :
            std::initializer_list<QWidget*> { reply->replyEditor()->viewport(), reply->regenerateButton() }) {
            const appearance_reading::Seen seen = appearance_reading::seenIn(part);
            EXPECT_GE(seen.contrast, 4.5) << part->objectName().toStdString() << ": " << seen.describe();
            EXPECT_EQ(seen.inkIsLighter, dark) << seen.describe();
        }
        corvane::test::view_checks::checkedShot(reply->window(),
            folder
                + (dark ? QStringLiteral("/smart-reply-route-dark.png")
                        : QStringLiteral("/smart-reply-route-light.png")));
    }

    // A marker replaces the earlier reply on the clipboard. Without it, a failed run that copied
    // the old reply again could not be told from one that copied nothing.
    ASSERT_TRUE(doubles.clipboard->setText(QStringLiteral("kept")));
    server.on("POST", QStringLiteral("/v1/chat/completions"),
        test::ScriptedResponse::json(QByteArrayLiteral(R"({"error":{"message":"down"}})"), 500));
    ASSERT_FALSE(reply->generateButton()->isVisibleTo(reply)) << "with a reply shown it is generated again";
    ASSERT_TRUE(reply->regenerateButton()->isVisibleTo(reply));
    QTest::mouseClick(reply->regenerateButton(), Qt::LeftButton);
    ASSERT_TRUE(processEventsUntil([&] { return reply->errorLabel()->isVisibleTo(reply); }));
    EXPECT_EQ(doubles.clipboard->text(), u"kept") << "an error is never the reply";
    // The reply from the first run stays in the editor when regenerating fails, so the user does
    // not lose it to an error.
    EXPECT_EQ(reply->replyEditor()->toPlainText(), u"I will write to ann.lee@example.com today.");
    // The error shown in the dark look is read in its colour, on the dark window.
    const appearance_reading::Seen error = appearance_reading::seenIn(reply->errorLabel());
    EXPECT_GE(error.contrast, 4.5) << error.describe();
    EXPECT_TRUE(error.inkIsLighter) << error.describe();
    corvane::test::view_checks::checkedShot(
        reply->window(), folder + QStringLiteral("/smart-reply-route-error-dark.png"));
    // The error label is still on screen when the look changes, so its ink has to turn dark
    // without a new failure being shown. This also hands the shared application back in the light
    // look.
    applyCorvaneTheme(*app, false);
    QCoreApplication::processEvents();
    EXPECT_FALSE(appearance_reading::seenIn(reply->errorLabel()).inkIsLighter);
}

// A reply drawn on a brain carries that brain's passages: the program's smart reply services send it
// under the brain's own setting, found by its id, so a brain called "default" set to "Always On"
// sends no address while redaction is off elsewhere; a reply drawn on no brain keeps the general one.
TEST_F(TemplateRoutesTest, ASmartReplyDrawnOnABrainIsRedactedUnderThatBrainsSetting)
{
    // Compares one prompt sent twice with the general redaction off: first on the brain, then on
    // none. The only redaction that can occur comes from the brain's own setting.
    BrainViewModel* brains = shell->delegate().brains();
    ASSERT_NE(brains, nullptr);
    brains->addNewBrain();
    // addNewBrain leaves a brain selected, and this takes a copy of it. Edits to the copy count
    // only once saveBrain has accepted them.
    BrainItemNew draft = *brains->selectedBrain.get();
    draft.name = QStringLiteral("default");
    draft.smartRedactionModeRaw = qint16(BrainSmartRedactionMode::alwaysEnable);
    ASSERT_TRUE(brains->saveBrain(draft).ok());
    // Read after the save, because the id and not the name is what the service is given to find
    // the brain's setting.
    const QUuid brain = brains->selectedBrain.get()->objectId;
    shell->delegate().environment().redactionSettings->setEnabled(false);
    server.respond("POST", QStringLiteral("/v1/chat/completions"), [](const test::RecordedRequest& request) {
        const QRegularExpressionMatch found
            = QRegularExpression(QStringLiteral("EMAIL_[0-9]+")).match(QString::fromUtf8(request.body));
        // When redaction ran, the placeholder is echoed and must come back as the address. When it
        // did not, the body holds no placeholder and the answer is simply "Write to Ann".
        return answer(
            request, "Write to " + (found.hasMatch() ? found.captured() : QStringLiteral("Ann")).toStdString());
    });
    ProgramSmartReplyServices services(ProgramSmartReplyServices::over(shell->delegate()));
    const QString prompt = QStringLiteral("<Context>Ann is at ann.lee@example.com</Context> Reply to Ann.");

    // Each call is awaited before the next one starts. That fixes the order of the recorded
    // requests: index 0 is the one drawn on the brain, index 1 the one without.
    const Result<QString> drawn = async_test::awaitResult(services.complete(prompt, brain, QStringLiteral("one")));
    const Result<QString> plain
        = async_test::awaitResult(services.complete(prompt, std::nullopt, QStringLiteral("two")));

    QStringList sent;
    for (const test::RecordedRequest& request : server.requestsTo("POST", QStringLiteral("/v1/chat/completions"))) {
        sent << QString::fromUtf8(request.body);
    }
    // A fatal check, because the lines below index into the list.
    ASSERT_EQ(sent.size(), 2);
    EXPECT_FALSE(sent[0].contains(QLatin1String("ann.lee@example.com"))) << sent[0].toStdString();
    ASSERT_TRUE(drawn.ok());
    EXPECT_EQ(*drawn, u"Write to ann.lee@example.com");
    EXPECT_TRUE(sent[1].contains(QLatin1String("ann.lee@example.com")));
    ASSERT_TRUE(plain.ok());
}

// A reply drawn on a brain, its hint naming another person than the message: the brain search's
// helper requests (which carry the message alone) and the reply's own request (which carries the
// passages and the hint too) are one conversation, so the message's person leaves as one
// placeholder in every request the reply sends.
TEST_F(TemplateRoutesTest, ASmartReplysBrainSearchAndAnswerGiveEachPersonOnePlaceholder)
{
    // Needs a brain with indexed content, so that generating a reply runs the brain search first.
    // The setup therefore saves the brain, adds a note to it and waits for the note to be indexed
    // before opening the window.
    BrainViewModel* brains = shell->delegate().brains();
    ASSERT_NE(brains, nullptr);
    brains->addNewBrain();
    BrainItemNew draft = *brains->selectedBrain.get();
    draft.name = QStringLiteral("Board");
    ASSERT_TRUE(brains->saveBrain(draft).ok());
    const BrainItemNew board = *brains->selectedBrain.get();
    IndexingHub& hub = *shell->delegate().environment().indexing->hub;
    // Starts the note only once the indexing hub is free, so that work already under way is not
    // mistaken for the note's own.
    ASSERT_TRUE(processEventsUntil([&] { return !hub.isAcquired(); }));
    ASSERT_TRUE(shell->delegate()
                    .workflowWiring()
                    .addWorkflowNote(board.objectId, QStringLiteral("Board"),
                        QStringLiteral("Margaret Holloway chairs the board. Daniel Okafor keeps the accounts."),
                        QStringLiteral("Members"))
                    .ok());
    // A free hub is not enough on its own, as it may also be free before work on the note has
    // begun. The wait therefore also asks for a stored note row marked as indexed. A fetch that
    // fails counts as "not yet" and is tried again on the next poll.
    ASSERT_TRUE(processEventsUntil([&] {
        const Result<QList<BrainFiles>> rows = shell->delegate().stores().main().viewContext().fetch<BrainFiles>();
        return !hub.isAcquired() && rows.ok() && std::any_of(rows->begin(), rows->end(), [](const BrainFiles& row) {
            return row.type == brainfile::typeNotes && row.isLoaded == brainfile::indexed;
        });
    })) << "the note was never indexed";
    // Helper requests and the final reply share this route and get the same text. The requests are
    // told apart afterwards by their bodies, not by their answers.
    server.respond("POST", QStringLiteral("/v1/chat/completions"),
        [](const test::RecordedRequest& request) { return answer(request, "Thanks, noted."); });

    shell->delegate().writing().runWritingAction(
        QStringLiteral("Smart reply"), QStringLiteral("Daniel Okafor asked to join the call."));
    SmartReplyWindow* reply = shown<SmartReplyWindow>(QStringLiteral("replyEmailWindow"));
    ASSERT_NE(reply, nullptr);
    // Pills are matched by their label, and the pointer stays null when none reads "Board". The
    // brain must be picked before Generate is clicked, or the reply would be drawn on no brain and
    // no search would run.
    QAbstractButton* brainPill = nullptr;
    for (QAbstractButton* pill : reply->pills(overlay::SmartReplyOptions::brain)) {
        if (pill->text() == u"Board"_qs) {
            brainPill = pill;
        }
    }
    ASSERT_NE(brainPill, nullptr) << "the window offers the brain";
    QTest::mouseClick(brainPill, Qt::LeftButton);
    // Only the reply's own request carries the hint, and with it a person the search never saw.
    QTest::keyClicks(reply->hintEditor(), QStringLiteral("say Margaret Holloway agrees"));
    QTest::mouseClick(reply->generateButton(), Qt::LeftButton);
    // Waits for the exact reply rather than for any text, and prints the window's error line on a
    // timeout, which tells a failed request from a slow one.
    ASSERT_TRUE(processEventsUntil([&] { return reply->replyEditor()->toPlainText() == u"Thanks, noted."_qs; }))
        << reply->errorLabel()->text().toStdString();

    // The message as each request carried it, read after its own words.
    const QRegularExpression asked(QStringLiteral("(PERSON_\\d+) asked to join"));
    QStringList placeholders;
    bool answerSent = false;
    for (const test::RecordedRequest& request : server.requestsTo("POST", QStringLiteral("/v1/chat/completions"))) {
        const QString body = QString::fromUtf8(request.body);
        // Both surnames are looked for in every body: Okafor comes from the message and the note,
        // Holloway from the note and the hint.
        EXPECT_FALSE(body.contains(u"Okafor"_qs) || body.contains(u"Holloway"_qs)) << request.body.toStdString();
        // The phrase "reply assistant" marks the request that writes the reply, which shows that
        // the loop saw it and not just the search's helpers.
        answerSent = answerSent || body.contains(u"reply assistant"_qs);
        // A request may quote the message more than once, so every occurrence adds its placeholder
        // to the list.
        QRegularExpressionMatchIterator found = asked.globalMatch(body);
        while (found.hasNext()) {
            const QRegularExpressionMatch match = found.next();
            placeholders << match.captured(1);
        }
    }
    EXPECT_TRUE(answerSent);
    // With fewer than two entries the comparison below would prove nothing, and on an empty list
    // first() would have no element to return.
    ASSERT_GE(placeholders.size(), 2) << "the answer and at least one helper of the search carry the message";
    // The first placeholder occurring as often as the list is long means that all entries are
    // equal; a single different number makes the two counts differ.
    EXPECT_EQ(placeholders.count(placeholders.first()), placeholders.size())
        << placeholders.join(u", "_qs).toStdString();
}

// A conversation whose requests go to a chat model and then to a completion-style one (a smart
// reply whose content model is of the older kind): the person the first request named keeps its
// placeholder in the second, where a fresh numbering would give it to the person named after.
TEST_F(TemplateRoutesTest, ACompletionStyleRequestKeepsTheConversationsPlaceholders)
{
    server.respond("POST", QStringLiteral("/v1/chat/completions"),
        [](const test::RecordedRequest& request) { return answer(request, "Noted."); });
    // The path starts with /backend because the fixture points the completions backend setting
    // there. Keeping the two routes apart lets the test count and read each kind of request by
    // itself.
    server.on("POST", QStringLiteral("/backend/v1/completions"),
        test::ScriptedResponse::json(QByteArrayLiteral(
            R"({"id":"cmpl-1","object":"text_completion","created":1,"model":"gpt-3.5-turbo-instruct",)"
            R"("choices":[{"text":"Noted.","index":0,"finish_reason":"stop"}]})")));
    AIEngine& engine = shell->delegate().environment().aiEntries->engine();
    const ModelPreference chat { aiProvider::rawValue(AIProviderEnum::lmStudio), QStringLiteral("local-model") };
    const ModelPreference completionStyle { QStringLiteral("Corvane"), QStringLiteral("gpt-3.5-turbo-instruct") };
    // Guards the premise: if this model were treated as a chat model, its request would go to the
    // other route and the test would not cover the completion-style path at all.
    ASSERT_FALSE(AIProviderFactory::isChatModel(completionStyle));
    // The same identifier goes into both calls and is what joins them into one conversation; a new
    // one for each call would leave nothing to carry over.
    const QString conversation = QUuid::createUuid().toString(QUuid::WithoutBraces);

    // Awaited before the second call is made, so the first person already has a placeholder when
    // the second name turns up.
    ASSERT_TRUE(async_test::awaitResult(
        engine.getCompletionDataAsync(chat, QStringLiteral("Daniel Okafor asked to join the call."), 0.2, QString(),
            1000, QString(), std::nullopt, conversation))
                    .ok());
    // The prompt repeats the first sentence, so the same pattern finds the person in both bodies,
    // and then adds a second person who must get a placeholder of her own.
    const Result<QString> second = async_test::awaitResult(engine.getCompletionDataAsync(completionStyle,
        QStringLiteral("Daniel Okafor asked to join the call. Say Margaret Holloway agrees."), 0.2, QString(), 1000,
        QString(), std::nullopt, conversation));
    ASSERT_TRUE(second.ok()) << second.error().message().toStdString();

    const std::vector<test::RecordedRequest> chats = server.requestsTo("POST", QStringLiteral("/v1/chat/completions"));
    const std::vector<test::RecordedRequest> completions
        = server.requestsTo("POST", QStringLiteral("/backend/v1/completions"));
    ASSERT_EQ(chats.size(), 1U);
    ASSERT_EQ(completions.size(), 1U);
    const QRegularExpression asked(QStringLiteral("(PERSON_\\d+) asked to join"));
    const QRegularExpressionMatch first = asked.match(QString::fromUtf8(chats[0].body));
    const QRegularExpressionMatch then = asked.match(QString::fromUtf8(completions[0].body));
    // Both matches are asserted first, because captured(1) of a failed match is an empty string
    // and two empty strings would compare as equal.
    ASSERT_TRUE(first.hasMatch()) << chats[0].body.toStdString();
    ASSERT_TRUE(then.hasMatch()) << completions[0].body.toStdString();
    EXPECT_EQ(then.captured(1).toStdString(), first.captured(1).toStdString()) << completions[0].body.toStdString();
    EXPECT_FALSE(completions[0].body.contains("Okafor") || completions[0].body.contains("Holloway"))
        << completions[0].body.toStdString();
}

// The palette's "Smart Reply" entry shows the smart reply inside the palette, on the text the
// palette opened with, and its reply comes from the same services as the window's.
TEST_F(TemplateRoutesTest, ThePalettesSmartReplyEntryShowsTheReplyInsideThePalette)
{
    server.respond("POST", QStringLiteral("/v1/chat/completions"),
        [](const test::RecordedRequest& request) { return answer(request, "Yes, Tuesday works."); });
    shell->delegate().environment().writingHost->openSuperCommand(
        QStringLiteral("Can we meet on Tuesday?"), QStringLiteral("Smart Reply"), PaletteSnippetItem { QString() });
    SuperCommandNewView* palette = nullptr;
    // The palette is fetched again on each poll, as the pointer may be null until the window has
    // been made.
    ASSERT_TRUE(processEventsUntil([&] {
        palette = shell->shell().palette().window();
        return palette && palette->isVisible();
    }));
    int row = -1;
    // The rows are read again on each poll, since the list may still be filling after the palette
    // has become visible. The row stays at -1 until an entry with this exact text is found.
    const bool listed = processEventsUntil([&] {
        const QAbstractItemModel* rows = palette->list()->model();
        for (int i = 0; i < rows->rowCount(); ++i) {
            if (rows->index(i, 0).data().toString() == QStringLiteral("Smart Reply")) {
                row = i;
            }
        }
        return row >= 0;
    });
    // Gathered whether or not the entry was found, so that a failure shows what the palette listed
    // instead.
    QStringList names;
    for (int i = 0; i < palette->list()->model()->rowCount(); ++i) {
        names << palette->list()->model()->index(i, 0).data().toString();
    }
    ASSERT_TRUE(listed) << names.join(u'|').toStdString();
    const QModelIndex entry = palette->list()->model()->index(row, 0);
    // Item views receive mouse events on their viewport, and visualRect gives its rectangle in the
    // viewport's coordinates, so the click has to go there and not to the list widget.
    QTest::mouseClick(palette->list()->viewport(), Qt::LeftButton, {}, palette->list()->visualRect(entry).center());
    SmartReplyWindow* reply = nullptr;
    ASSERT_TRUE(processEventsUntil([&] {
        // The cast gives null while nothing is embedded or while the embedded view is of another
        // type, so the wait ends only on the smart reply itself.
        reply = qobject_cast<SmartReplyWindow*>(palette->embeddedView());
        return reply && reply->isVisible();
    }));
    EXPECT_TRUE(palette->statusLine()->text().isEmpty());
    const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/artifacts");
    QDir().mkpath(folder);
    corvane::test::view_checks::checkedShot(palette, folder + QStringLiteral("/palette-smart-reply.png"));
    QTest::mouseClick(reply->generateButton(), Qt::LeftButton);
    ASSERT_TRUE(processEventsUntil([&] { return reply->replyEditor()->toPlainText() == u"Yes, Tuesday works."; }));
    // Asserted before back() is called below, which is undefined on an empty vector.
    ASSERT_FALSE(server.requestsTo("POST", QStringLiteral("/v1/chat/completions")).empty());
    EXPECT_TRUE(QString::fromUtf8(server.requestsTo("POST", QStringLiteral("/v1/chat/completions")).back().body)
                    .contains(QLatin1String("Can we meet on Tuesday?")));
    EXPECT_EQ(doubles.clipboard->text(), u"Yes, Tuesday works.");

    // The close button closes the palette, and the next opening shows the list again.
    Q_EMIT reply->closeRequested();
    ASSERT_TRUE(processEventsUntil([&] { return !palette->isVisible(); }));
    // Reopening goes through the program's own signal. The palette must come back without an
    // embedded view; one left over would show the earlier reply where the list belongs.
    Q_EMIT shell->delegate().commandPaletteRequested();
    ASSERT_TRUE(processEventsUntil([&] { return palette->isVisible(); }));
    ASSERT_TRUE(processEventsUntil([&] { return palette->embeddedView() == nullptr; }));
}

// This composition has no window system that lets a badge sit over other applications: the
// program says once that the overlay is off, instead of leaving the user to wonder.
TEST_F(TemplateRoutesTest, ADesktopWithoutOverlayWindowsSaysSoOnce)
{
    // Takes no action of its own: the notice belongs to launch, which the fixture has already
    // waited for, so the test only reads what is left behind.
    EXPECT_EQ(shell->shell().overlayTracker(), nullptr);
    // Counts by title, so other notifications shown at launch do not disturb the result, while a
    // second copy of this one would raise the count to 2 and fail.
    qsizetype said = 0;
    for (const LocalNotification& shown : doubles.notifications->shown()) {
        said += shown.title == u"Text-field overlay is off" ? 1 : 0;
    }
    EXPECT_EQ(said, 1);
    EXPECT_TRUE(shell->delegate().environment().defaults->boolValue(QStringLiteral("overlayUnavailableNoticeShown")))
        << "the next launch stays quiet";
}

// The e-mail and blog keys, pressed in any application, open their forms.
TEST_F(TemplateRoutesTest, TheEmailAndBlogKeysOpenTheirForms)
{
    // The keys are pressed through the hot key double, so no window of the program needs the
    // focus. On macOS, Qt's ControlModifier stands for the Command key and MetaModifier for
    // Control.
    ASSERT_TRUE(doubles.hotKeys->press(QKeyCombination(Qt::ControlModifier | Qt::MetaModifier, Qt::Key_E)));
    EXPECT_NE(shown<EmailView>(QStringLiteral("emailWindow")), nullptr);
    ASSERT_TRUE(doubles.hotKeys->press(QKeyCombination(Qt::ControlModifier | Qt::ShiftModifier, Qt::Key_B)));
    EXPECT_NE(shown<BlogView>(QStringLiteral("blogWindow")), nullptr);
}

} // namespace corvane::ui::template_routes_test
