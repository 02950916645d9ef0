#include "ui/shell/ApplicationShell.h"
#include "ui/shell/StatusBarController.h"
#include "ui/shell/WindowOpeners.h"
#include "ui/shell/WindowSlots.h"

#include "ProgramOverHome.h"
#include "StatusMenuSteps.h"

#include "ai/factory/FeatureModelStorage.h"
#include "ai/provider/ProviderMetaManager.h"
#include "app/AppDelegate.h"
#include "app/templates/ShortFormModels.h"
#include "app/templates/WriterModels.h"
#include "platform/GlobalHotKeys.h"
#include "support/AsyncTestSupport.h"
#include "support/ScriptedServer.h"
#include "ui/firstgen/ErrorWindows.h"
#include "ui/kit/CorvaneText.h"
#include "ui/kit/SubmitButtonView.h"
#include "ui/kit/TextFields.h"
#include "ui/templates/ShortFormViews.h"
#include "ui/templates/TemplateControls.h"
#include "ui/templates/TemplateFormParts.h"
#include "ui/templates/WriterViews.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMenu>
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
    void SetUp() override
    {
        doubles = makeTestPlatformServices();
        auto* application = qobject_cast<QApplication*>(QCoreApplication::instance());
        AppEnvironment environment = program_over_home::environment(home, doubles.services, server.baseUrl());
        // The classic status menu, with the content and utility entries.
        environment.defaults->setValue(QStringLiteral("Modern"), false);
        environment.defaults->setValue(
            QStringLiteral("dynamicAIModelCatalogueURL"), server.url(QStringLiteral("/catalogue.json")));
        // The user's own server answers the template features.
        ProviderMetaManager connections(
            ProviderMetaManager::defaultKey, environment.platform.secrets.get(), environment.synced.get());
        EXPECT_TRUE(async_test::awaitResult(
            connections.saveSelection(ProviderMeta { server.baseUrl().toString(), QStringLiteral("local-key") },
                aiProvider::rawValue(AIProviderEnum::lmStudio))));
        FeatureModelStorage models(*environment.synced, environment.defaults.get(), false);
        const ModelPreference custom { aiProvider::rawValue(AIProviderEnum::lmStudio), QStringLiteral("local-model") };
        for (const QString& feature : { QStringLiteral("accuracyUtility"), QStringLiteral("accuracyContent") }) {
            models.saveSelection(custom, feature);
        }
        server.on("GET", QStringLiteral("/v1/models"),
            test::ScriptedResponse::json(R"({"object":"list","data":[{"id":"local-model","object":"model"}]})"));
        shell = std::make_unique<ApplicationShell>(*application, std::move(environment));
        QSignalSpy launched(&shell->delegate(), &AppDelegate::didFinishLaunching);
        QSignalSpy jobs(&shell->delegate(), &AppDelegate::launchJobsFinished);
        shell->start();
        ASSERT_TRUE(processEventsUntil([&] { return launched.count() > 0 && jobs.count() > 0; }));
        ASSERT_NE(shell->statusBar(), nullptr);
    }

    void TearDown() override
    {
        program_over_home::waitForQuietSecrets(*doubles.secrets);
        shell.reset();
    }

    /// Triggers the entry at `path` of the status menu.
    void triggerMenu(const QStringList& path) { status_menu_steps::trigger(*shell->statusBar(), path); }

    /// The view of type `View` in the slot's window once it is on screen.
    template<typename View> View* shown(const QString& slot)
    {
        View* view = nullptr;
        const bool appeared = processEventsUntil([&] {
            QWidget* window = shell->windows().window(slot);
            view = window && window->isVisible() ? window->findChild<View*>() : nullptr;
            return view != nullptr;
        });
        EXPECT_TRUE(appeared) << slot.toStdString();
        return view;
    }

    QTemporaryDir home;
    test::ScriptedServer server;
    TestPlatformServices doubles;
    std::unique_ptr<ApplicationShell> shell;
};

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

    shell->delegate().runWritingAction(
        QStringLiteral("Repurpose"), QStringLiteral("Short\nThe launch moved to March third.\nok"));
    RepurposeView* repurpose = shown<RepurposeView>(QStringLiteral("repurposeWindow"));
    ASSERT_NE(repurpose, nullptr);
    EXPECT_EQ(repurpose->model().input(), u"The launch moved to March third.") << "cleaned once, on the way in";
    shell->delegate().runWritingAction(QStringLiteral("Smart reply"), QStringLiteral("Can we meet on Tuesday?"));
    ReplyEmailView* reply = shown<ReplyEmailView>(QStringLiteral("replyEmailWindow"));
    ASSERT_NE(reply, nullptr);
    EXPECT_EQ(reply->model().incoming(), u"Can we meet on Tuesday?");
    shell->delegate().runWritingAction(QStringLiteral("Create a presentation"), QStringLiteral("Orion"));
    PresentationView* deck = shown<PresentationView>(QStringLiteral("presentWindow"));
    ASSERT_NE(deck, nullptr);

    // A window already on screen comes forward as it is, with what the user typed.
    QTest::keyClicks(email->purposeField(), QStringLiteral("Launch"));
    EXPECT_EQ(shell->openers().openEmailTemplate(), email->window());
    EXPECT_EQ(email->purposeField()->text(), u"Launch");
}

/// One answer of the local server: streamed when the request asks for a stream.
test::ScriptedResponse answer(const test::RecordedRequest& request, const std::string& text)
{
    const nlohmann::json body = nlohmann::json::parse(request.body.toStdString(), nullptr, false);
    if (body.is_object() && body.value("stream", false)) {
        nlohmann::json delta = { { "id", "x" }, { "object", "chat.completion.chunk" },
            { "choices", { { { "index", 0 }, { "delta", { { "content", text } } } } } } };
        return test::ScriptedResponse::eventStream(
            { "data: " + QByteArray::fromStdString(delta.dump()) + "\n\n", QByteArray("data: [DONE]\n\n") },
            std::chrono::milliseconds(5));
    }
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
    server.respond("POST", QStringLiteral("/v1/chat/completions"), [](const test::RecordedRequest& request) {
        return answer(request, request.body.contains("email for") ? "Launch day\nWe are live." : "1. Spice");
    });
    triggerMenu({ QStringLiteral("Utils"), QStringLiteral("Read a book") });
    BookView* book = shown<BookView>(QStringLiteral("bookWindow"));
    ASSERT_NE(book, nullptr);
    QTest::keyClicks(book->titleField(), QStringLiteral("Dune"));
    QTest::mouseClick(book->submitRow()->button(), Qt::LeftButton);
    ASSERT_TRUE(processEventsUntil([&] { return !book->model().isBusy(); }));
    EXPECT_EQ(book->model().output(), u"1. Spice");

    triggerMenu({ QStringLiteral("Content"), QStringLiteral("Write an email") });
    EmailView* email = shown<EmailView>(QStringLiteral("emailWindow"));
    ASSERT_NE(email, nullptr);
    QTest::keyClicks(email->purposeField(), QStringLiteral("Launch"));
    QTest::mouseClick(email->submitRow()->button(), Qt::LeftButton);
    ASSERT_TRUE(processEventsUntil([&] { return !email->model().isBusy(); }));
    EXPECT_EQ(email->subjectField()->text(), u"Launch day");
    EXPECT_EQ(email->model().body(), u"We are live.");
    EXPECT_EQ(book->model().output(), u"1. Spice") << "the e-mail answer stayed in its window";

    // The writing command's reply window names the e-mail it answers as the prompt's role.
    shell->delegate().runWritingAction(QStringLiteral("Smart reply"), QStringLiteral("Can we meet on Tuesday?"));
    ReplyEmailView* reply = shown<ReplyEmailView>(QStringLiteral("replyEmailWindow"));
    ASSERT_NE(reply, nullptr);
    QTest::mouseClick(reply->positiveButton(), Qt::LeftButton);
    ASSERT_TRUE(processEventsUntil([&] { return !reply->model().isBusy(); }));
    const std::vector<test::RecordedRequest> asked = server.requestsTo("POST", QStringLiteral("/v1/chat/completions"));
    ASSERT_FALSE(asked.empty());
    EXPECT_TRUE(asked.back().body.contains("You are an email reply bot. Reply to the following content"))
        << asked.back().body.toStdString();
}

// "Explain code" answers in the explain window; "Tell me more" asks again with that run's
// instruction and the text as the user left it, and the new answer takes its place.
TEST_F(TemplateRoutesTest, AnExplanationOpensTheExplainWindowAndTellMeMoreReplacesIt)
{
    server.respond("POST", QStringLiteral("/v1/chat/completions"), [](const test::RecordedRequest& request) {
        return answer(request, request.body.contains("How does it do that?") ? "It walks the list once." : "It sums.");
    });
    shell->delegate().runWritingAction(QStringLiteral("Explain code"), QStringLiteral("total = sum(values)"));
    ExplainView* view = shown<ExplainView>(QStringLiteral("explainWindow"));
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->window()->windowTitle(), u"Corvane - Code Explanation");
    EXPECT_EQ(view->editor()->string(), u"It sums.");

    QTest::mouseClick(view->tellMeMoreButton(), Qt::LeftButton);
    ASSERT_TRUE(processEventsUntil([&] { return !view->isAsking(); }));
    EXPECT_EQ(view->failureText(), QString());
    EXPECT_EQ(view->editor()->string(), u"It walks the list once.");
    const std::vector<test::RecordedRequest> asked = server.requestsTo("POST", QStringLiteral("/v1/chat/completions"));
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_TRUE(asked.back().body.contains("Explain the following code,"));
    EXPECT_TRUE(asked.back().body.contains("It sums.\\n\\nHow does it do that?"));
}

// A failed request shows in the window that asked; nothing lands as content.
TEST_F(TemplateRoutesTest, AFailedRequestShowsInTheWindowThatAsked)
{
    server.on("POST", QStringLiteral("/v1/chat/completions"),
        test::ScriptedResponse::json(QByteArrayLiteral(R"({"error":{"message":"down"}})"), 500));
    triggerMenu({ QStringLiteral("Content"), QStringLiteral("Write a headline") });
    CopyView* copy = shown<CopyView>(QStringLiteral("copyWindow"));
    ASSERT_NE(copy, nullptr);
    copy->model().setDescription(QStringLiteral("A sleep tracker"));
    QTest::mouseClick(copy->submitRow()->button(), Qt::LeftButton);
    ASSERT_TRUE(processEventsUntil([&] { return !copy->model().isBusy(); }));
    EXPECT_TRUE(copy->submitRow()->errorLine()->isVisibleTo(copy));
    EXPECT_EQ(copy->model().output(), u"\n") << "the error is not the answer";
    EXPECT_EQ(shell->windows().window(QStringLiteral("errorWindow")), nullptr);
}

// The e-mail and blog keys, pressed in any application, open their forms.
TEST_F(TemplateRoutesTest, TheEmailAndBlogKeysOpenTheirForms)
{
    ASSERT_TRUE(doubles.hotKeys->press(QKeyCombination(Qt::ControlModifier | Qt::MetaModifier, Qt::Key_E)));
    EXPECT_NE(shown<EmailView>(QStringLiteral("emailWindow")), nullptr);
    ASSERT_TRUE(doubles.hotKeys->press(QKeyCombination(Qt::ControlModifier | Qt::ShiftModifier, Qt::Key_B)));
    EXPECT_NE(shown<BlogView>(QStringLiteral("blogWindow")), nullptr);
}

} // namespace corvane::ui::template_routes_test
