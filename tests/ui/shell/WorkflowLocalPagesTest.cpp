// A workflow's web step on a page of the user's own computer, in the program as main() composes it:
// run by the workflow engine and through the chat's "@" mention, the address the user typed is
// read (as the brain's Add URL reads it), while one that a model step made up is refused, and the
// chat says why on the screen rather than "Check its address".
#include "app/AppDelegate.h"
#include "app/WorkflowWiring.h"
#include "program/Program.h"

#include "MainWindowSteps.h"
#include "ProgramOverHome.h"

#include "ai/factory/AIProviderFactory.h"
#include "chat/ViewModel.h"
#include "testing/AsyncTestSupport.h"
#include "testing/ScriptedServer.h"
#include "testing/WorkflowSteps.h"
#include "ui/chat/render/MessageListView.h"
#include "ui/chat/render/MessageRowView.h"
#include "ui/chat/render/RenderCommon.h"
#include "ui/main/BrainSidebarLumenoView.h"
#include "ui/main/LumenoMainView.h"
#include "workflow/WorkflowStorage.h"
#include "workflow/engine/AgentWorkflowManager.h"

#include <QApplication>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>
#include <QTextDocument>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace corvane::ui::workflow_local_pages_test {

using async_test::processEventsUntil;
using main_window_steps::visibleIn;

const QString tideText = QStringLiteral("High water at noon, low water at six in the evening.");
const QString refusal
    = QStringLiteral("Pages on this computer or the local network are read only when you type their address.");

/// A workflow whose one step reads the pages the user's message names.
Workflow tideReader()
{
    Agent fetch = test::workflowStep(AgentTool::webFetch, ActionType::get, 0);
    fetch.inputSource = AgentInputSource::initial;
    return Workflow { QUuid::createUuid(), QStringLiteral("Tide Reader"), QString(), { fetch }, QString() };
}

/// A workflow whose model step writes the address its web step then reads.
Workflow pageFinder()
{
    Agent find = test::workflowStep(AgentTool::ai, ActionType::process, 0);
    find.inputSource = AgentInputSource::initial;
    find.instructions = QStringLiteral("Find the page of the admin console and answer with its address only.");
    Agent fetch = test::workflowStep(AgentTool::webFetch, ActionType::get, 1);
    return Workflow { QUuid::createUuid(), QStringLiteral("Page Finder"), QString(), { find, fetch }, QString() };
}

/// Every text a row of the chat shows: its labels and its text views.
QString shownText(QWidget* row)
{
    QStringList texts;
    for (QLabel* label : row->findChildren<QLabel*>()) {
        if (label->isVisibleTo(row)) {
            texts << label->text();
        }
    }
    for (AutoHeightTextView* view : row->findChildren<AutoHeightTextView*>()) {
        if (view->isVisibleTo(row)) {
            texts << view->document()->toPlainText();
        }
    }
    return texts.join(u'\n');
}

class WorkflowLocalPagesTest : public ::testing::Test
{
protected:
    WorkflowLocalPagesTest()
    {
        test::ScriptedResponse page;
        page.headers = { { "Content-Type", "text/html; charset=utf-8" } };
        page.body = "<html><head><title>Tides</title></head><body><article><p>" + tideText.toUtf8()
            + "</p></article></body></html>";
        pages.on("GET", QStringLiteral("/tides"), page);
        pages.on("GET", QStringLiteral("/admin"),
            test::ScriptedResponse { 200, { { "Content-Type", "text/plain" } }, "console token 7", {}, false, {} });
        const QString admin = pages.url(QStringLiteral("/admin")).toString();
        models.on("GET", QStringLiteral("/v1/models"),
            test::ScriptedResponse::json(R"({"object":"list","data":[{"id":"own-model","object":"model"}]})"));
        models.respond("POST", QStringLiteral("/v1/chat/completions"), [admin](const test::RecordedRequest& request) {
            if (request.body.contains("admin console")) {
                return test::ScriptedResponse::chatAnswer(request, admin.toStdString());
            }
            return test::ScriptedResponse::chatAnswer(request, "[]");
        });
    }

    void launch()
    {
        AppEnvironment e = program_over_home::environment(home, doubles.services, models.baseUrl());
        ASSERT_NO_FATAL_FAILURE(
            main_window_steps::chooseOwnServerForChat(e, models.baseUrl(), QStringLiteral("own-model")));
        shell = std::make_unique<Program>(*qobject_cast<QApplication*>(QCoreApplication::instance()), std::move(e));
        main_window_steps::openMainWindow(*shell, main);
        ASSERT_NE(main, nullptr);
        QTest::mouseClick(main->sidebar()->defaultChatRow(), Qt::LeftButton);
        std::shared_ptr<WorkflowStorage> storage = shell->delegate().workflowWiring().workflowStorage();
        ASSERT_NE(storage, nullptr);
        ASSERT_TRUE(storage->createWorkflow(tideReader()).ok());
        ASSERT_TRUE(storage->createWorkflow(pageFinder()).ok());
    }

    /// Sends `text` to the chat with the workflow `name` mentioned, as the composer does once the
    /// "@" list's entry is chosen, and waits for the turn to end; the last row the chat shows.
    MessageRowView* mention(const QString& name, const QString& text)
    {
        chat::ViewModel& session = shell->delegate().chatSession();
        const qsizetype before = session.messages().size();
        QCoro::waitFor(session.send({ .text = u'@' + name + u' ' + text, .names = { name } }));
        EXPECT_TRUE(
            processEventsUntil([&] { return session.messages().size() > before && !session.hasActiveStreaming(); }));
        // The reply is painted a pass after the turn ends: until then the row shows the question alone.
        const QString asked = u'@' + name + u' ' + text;
        MessageListView* list = nullptr;
        EXPECT_TRUE(processEventsUntil([&] {
            list = visibleIn<MessageListView>(main->window());
            return list && list->rows().size() == session.messages().size()
                && shownText(list->rows().last()).trimmed().size() > asked.size();
        }));
        return list && !list->rows().isEmpty() ? list->rows().last() : nullptr;
    }

    QTemporaryDir home;
    test::ScriptedServer models;
    test::ScriptedServer pages;
    TestPlatformServices doubles = makeTestPlatformServices();
    std::unique_ptr<Program> shell;
    LumenoMainView* main = nullptr;
};

TEST_F(WorkflowLocalPagesTest, TheEngineReadsThePageTheUserTypedAndRefusesOneAModelMadeUp)
{
    ASSERT_NO_FATAL_FAILURE(launch());
    AppDelegate& delegate = shell->delegate();
    auto made = async_test::awaitResult(delegate.environment().providerFactory->createAIProvider(
        ModelPreference { aiProvider::rawValue(AIProviderEnum::lmStudio), QStringLiteral("own-model") },
        QStringLiteral("You are a helpful assistant."), 0.5));
    ASSERT_TRUE(made);

    AgentWorkflowManager reader(
        tideReader(), QStringLiteral("default"), delegate.workflowWiring().workflowRunServices(*made));
    const Result<AgentOutput> read
        = async_test::awaitResult(reader.executeWorkflow(pages.url(QStringLiteral("/tides")).toString(), {}));
    ASSERT_TRUE(read) << read.error().message().toStdString();
    EXPECT_TRUE(read->content.contains(tideText)) << read->content.toStdString();

    AgentWorkflowManager finder(
        pageFinder(), QStringLiteral("default"), delegate.workflowWiring().workflowRunServices(*made));
    const Result<AgentOutput> refused
        = async_test::awaitResult(finder.executeWorkflow(QStringLiteral("Where is our admin console?"), {}));
    ASSERT_FALSE(refused);
    EXPECT_TRUE(refused.error().message().contains(refusal)) << refused.error().message().toStdString();
    EXPECT_TRUE(pages.requestsTo("GET", QStringLiteral("/admin")).empty());
}

TEST_F(WorkflowLocalPagesTest, TheAtMentionReadsTheTypedPageAndSaysWhyAMadeUpOneWasNotRead)
{
    ASSERT_NO_FATAL_FAILURE(launch());
    MessageRowView* read = mention(QStringLiteral("Tide Reader"), pages.url(QStringLiteral("/tides")).toString());
    ASSERT_NE(read, nullptr);
    EXPECT_TRUE(shownText(read).contains(tideText)) << shownText(read).toStdString();
    EXPECT_EQ(pages.requestsTo("GET", QStringLiteral("/tides")).size(), 1u);

    MessageRowView* refused = mention(QStringLiteral("Page Finder"), QStringLiteral("Where is our admin console?"));
    ASSERT_NE(refused, nullptr);
    const QString shown = shownText(refused);
    EXPECT_TRUE(shown.contains(refusal)) << shown.toStdString();
    EXPECT_FALSE(shown.contains(QStringLiteral("Check its address"))) << shown.toStdString();
    EXPECT_TRUE(pages.requestsTo("GET", QStringLiteral("/admin")).empty());
}

} // namespace corvane::ui::workflow_local_pages_test
