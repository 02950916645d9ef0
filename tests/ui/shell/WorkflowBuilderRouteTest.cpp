// The workflow builder reached as a user reaches it: the program composed as `main()` composes it,
// the main window's "Open Workflows" button, then sheets, agents, references, a reorder, an export
// and its re-import, all read back from the program's own workflow store.
#include "program/Program.h"
#include "ui/shell/WindowSlots.h"

#include "MainWindowSteps.h"
#include "ProgramOverHome.h"

#include "app/AppDelegate.h"
#include "app/WorkflowWiring.h"
#include "brain/BrainViewModel.h"
#include "brain/indexing/IndexingHub.h"
#include "platform/AlertService.h"
#include "platform/InMemoryClipboard.h"
#include "store/ObjectStore.h"
#include "store/StoreStacks.h"
#include "testing/AsyncTestSupport.h"
#include "testing/ScriptedServer.h"
#include "testing/ViewChecks.h"
#include "testing/WorkflowSteps.h"
#include "ui/engagement/TipBubble.h"
#include "ui/kit/LumenoMainButton.h"
#include "ui/main/BrainSidebarLumenoView.h"
#include "ui/main/LumenoMainView.h"
#include "ui/workflow/builder/AgentTestPanel.h"
#include "ui/workflow/builder/AgentWorkflowLibrary.h"
#include "ui/workflow/builder/BuilderControls.h"
#include "ui/workflow/builder/WorkflowBuilderView.h"
#include "workflow/WorkflowCodec.h"
#include "workflow/WorkflowStorage.h"
#include "workflow/builder/WorkflowLibraryCatalogue.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QScrollBar>
#include <QSet>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>
#include <QTextCursor>
#include <QTextDocument>
#include <QToolButton>

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>

namespace corvane::ui::workflow_route_test {

using async_test::processEventsUntil;

template<typename T> T* visibleIn(const QWidget* root)
{
    for (T* found : root->findChildren<T*>()) {
        if (found->isVisible()) {
            return found;
        }
    }
    return nullptr;
}

Agent storedAgent(WorkflowStorage& storage, const QUuid& workflowId, const QString& name)
{
    Result<Workflow> workflow = storage.getWorkflow(workflowId);
    EXPECT_TRUE(workflow.ok());
    for (const Agent& agent : workflow ? workflow->agents : QList<Agent>()) {
        if (agent.name == name) {
            return agent;
        }
    }
    ADD_FAILURE() << "no stored agent " << name.toStdString();
    return {};
}

/// The tip card standing beside `host` once it shows, or null.
TipBubble* shownTip(QWidget* host)
{
    TipBubble* bubble = nullptr;
    processEventsUntil([&] {
        TipAnchor* anchor = TipPresenter::anchorOf(host);
        bubble = anchor ? anchor->bubble() : nullptr;
        return bubble && bubble->isVisible();
    });
    return bubble && bubble->isVisible() ? bubble : nullptr;
}

/// Starts the program, opens its main window as a new user does and clicks the sidebar's workflows
/// button; `builder` is the builder shown, on its empty view.
void openBuilder(Program& shell, WorkflowBuilderView*& builder)
{
    LumenoMainView* main = nullptr;
    main_window_steps::openMainWindow(shell, main);
    ASSERT_FALSE(::testing::Test::HasFatalFailure());
    QWidget* window = main->window();
    QTest::mouseClick(main->sidebar()->workflowsButton(), Qt::LeftButton);
    ASSERT_TRUE(processEventsUntil([&] { return (builder = visibleIn<WorkflowBuilderView>(window)); }));
    ASSERT_TRUE(processEventsUntil([&] { return builder->emptyView()->isVisible(); }));
}

/// A new workflow of that name through the builder's sheet, as the user makes one; `list` is its
/// agent list.
void createThroughSheet(WorkflowBuilderView* builder, const QString& name, AgentListView*& list)
{
    QTest::mouseClick(builder->sidebar()->createButton(), Qt::LeftButton);
    ASSERT_TRUE(processEventsUntil([&] { return builder->newSheet() && builder->newSheet()->isVisible(); }));
    QTest::keyClicks(builder->newSheet()->nameField(), name);
    QTest::mouseClick(builder->newSheet()->createButton(), Qt::LeftButton);
    ASSERT_TRUE(processEventsUntil([&] { return !builder->newSheet() && (list = builder->agentList()); }));
}

/// Clicks Add Agent until the open workflow holds `count` agents, each awaited as the user sees it.
void addAgentsUntil(AgentListView* list, qsizetype count)
{
    while (list->sections().size() < count) {
        const qsizetype before = list->sections().size();
        QTest::mouseClick(list->addButton(), Qt::LeftButton);
        ASSERT_TRUE(processEventsUntil([&] { return list->sections().size() == before + 1; }));
    }
}

/// The builder opened from the sidebar on a new workflow of `count` agents made through its sheet.
void openWorkflowOfAgents(Program& shell, qsizetype count, WorkflowBuilderView*& builder, AgentListView*& list)
{
    ASSERT_NO_FATAL_FAILURE(openBuilder(shell, builder));
    ASSERT_NO_FATAL_FAILURE(createThroughSheet(builder, QStringLiteral("Research flow"), list));
    ASSERT_NO_FATAL_FAILURE(addAgentsUntil(list, count));
}

// The builder's controls carry the workflow tips of the program's tip table: the empty view's
// "Create New" tip shows when the route opens and hands on to "Browse Library".
TEST(WorkflowBuilderRouteTest, TheWorkflowTipsStandBesideTheBuildersControls)
{
    auto* application = qobject_cast<QApplication*>(QCoreApplication::instance());
    ASSERT_NE(application, nullptr);
    QTemporaryDir home;
    test::ScriptedServer server;
    TestPlatformServices doubles = makeTestPlatformServices();
    Program shell(*application, program_over_home::environment(home, doubles.services, server.baseUrl()));
    WorkflowBuilderView* builder = nullptr;
    ASSERT_NO_FATAL_FAILURE(openBuilder(shell, builder));
    QWidget* window = builder->window();

    TipBubble* create = shownTip(builder->emptyView()->createButton());
    ASSERT_NE(create, nullptr) << "the create tip stands beside Create New";
    EXPECT_EQ(create->tip(), chat::InAppTip::createWorkFlowViewTip);
    const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/artifacts");
    QDir().mkpath(folder);
    corvane::test::view_checks::checkedShot(window, folder + QStringLiteral("/workflow-tip-create.png"));
    QTest::mouseClick(create->actionButton(), Qt::LeftButton);
    TipBubble* library = shownTip(builder->emptyView()->libraryButton());
    ASSERT_NE(library, nullptr) << "its button hands on to the library tip";
    EXPECT_EQ(library->tip(), chat::InAppTip::BrowseWorkFlowLibraryViewTip);
    EXPECT_TRUE(
        shell.delegate().environment().defaults->boolValue(QStringLiteral("tips.createWorkFlowViewTip.invalidated")));
}

/// The buttons of `window` whose shown part the card stands over (the card's own button aside).
QStringList buttonsUnder(QWidget* window, const TipBubble* card)
{
    const QRect cardRect(card->mapTo(window, QPoint(0, 0)), card->size());
    QStringList covered;
    for (QAbstractButton* button : window->findChildren<QAbstractButton*>()) {
        if (card->isAncestorOf(button) || !button->isVisibleTo(window)) {
            continue;
        }
        QRect shown(QPoint(0, 0), button->size());
        for (const QWidget* at = button; !at->isWindow() && at->parentWidget(); at = at->parentWidget()) {
            shown.translate(at->pos());
            shown &= at->parentWidget()->rect();
        }
        if (shown.intersects(cardRect)) {
            covered << (button->text().isEmpty() ? button->objectName() : button->text());
        }
    }
    return covered;
}

// The "Add Agent" tip's card leaves every control of the builder in view, the workflow list's
// "Browse Library" beside the agent list included, when the workflow is new and once it has an
// agent (the tip stays until its own button is pressed); its arrow still points at the button.
TEST(WorkflowBuilderRouteTest, TheAddAgentTipStandsOverNoButtonBeforeAndAfterAnAgentIsAdded)
{
    auto* application = qobject_cast<QApplication*>(QCoreApplication::instance());
    ASSERT_NE(application, nullptr);
    QTemporaryDir home;
    test::ScriptedServer server;
    TestPlatformServices doubles = makeTestPlatformServices();
    Program shell(*application, program_over_home::environment(home, doubles.services, server.baseUrl()));
    WorkflowBuilderView* builder = nullptr;
    ASSERT_NO_FATAL_FAILURE(openBuilder(shell, builder));
    QWidget* window = builder->window();
    AgentListView* list = nullptr;
    ASSERT_NO_FATAL_FAILURE(createThroughSheet(builder, QStringLiteral("Research flow"), list));

    for (int agents = 0; agents < 2; ++agents) {
        SCOPED_TRACE(agents);
        if (agents > 0) {
            QTest::mouseClick(list->addButton(), Qt::LeftButton);
            ASSERT_TRUE(processEventsUntil([&] { return list->sections().size() == agents; }));
        }
        TipBubble* tip = shownTip(list->addButton());
        ASSERT_NE(tip, nullptr) << "the tip stands beside Add Agent";
        EXPECT_EQ(tip->tip(), chat::InAppTip::AddAgentViewTip);
        // Settled: the list's own rebuild moves the button before the card follows it.
        QTest::qWait(300);
        const QRect button(list->addButton()->mapTo(window, QPoint(0, 0)), list->addButton()->size());
        const QRect card(tip->mapTo(window, QPoint(0, 0)), tip->size());
        const QStringList covered = buttonsUnder(window, tip);
        EXPECT_TRUE(covered.isEmpty()) << "the card stands over " << covered.join(u", ").toStdString();
        EXPECT_FALSE(card.intersects(button));
        // The button ends the window's column, so the card stands right above it, its arrow
        // pointing down at the button.
        EXPECT_EQ(tip->edge(), chat::TipArrowEdge::bottom);
        EXPECT_LT(card.bottom(), button.top());
        EXPECT_LE(button.top() - card.bottom(), 2);
        EXPECT_TRUE(card.left() < button.center().x() && button.center().x() < card.right());
    }
    const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/artifacts");
    QDir().mkpath(folder);
    corvane::test::view_checks::checkedShot(window, folder + QStringLiteral("/workflow-tip-add-agent.png"));
}

// A column of agents as long as a laptop's screen holds: the "Add Agent" tip's card stands over no
// agent, no control and no field of the test panel beside it, at a laptop's and a wide screen's
// size, and the column's last agent scrolls into sight clear of the card.
TEST(WorkflowBuilderRouteTest, TheAddAgentTipLeavesAFullColumnAndTheTestPanelInSight)
{
    namespace checks = corvane::test::view_checks;
    auto* application = qobject_cast<QApplication*>(QCoreApplication::instance());
    ASSERT_NE(application, nullptr);
    QTemporaryDir home;
    test::ScriptedServer server;
    TestPlatformServices doubles = makeTestPlatformServices();
    Program shell(*application, program_over_home::environment(home, doubles.services, server.baseUrl()));
    WorkflowBuilderView* builder = nullptr;
    AgentListView* list = nullptr;
    ASSERT_NO_FATAL_FAILURE(openWorkflowOfAgents(shell, 8, builder, list));
    QWidget* window = builder->window();
    auto* column = list->findChild<QScrollArea*>(QStringLiteral("agentScroll"));
    ASSERT_NE(column, nullptr);

    checks::ScreenOfSize screen;
    for (const QSize size : { QSize(1280, 720), QSize(1920, 1080) }) {
        SCOPED_TRACE(QStringLiteral("%1x%2").arg(size.width()).arg(size.height()).toStdString());
        ASSERT_TRUE(screen.set(size));
        window->showNormal();
        window->resize(size);
        checks::letTheLoopRun(100);
        TipBubble* tip = shownTip(list->addButton());
        ASSERT_NE(tip, nullptr) << "the tip stands beside Add Agent";
        // Settled: the column's own room and the card's side follow each other once.
        checks::letTheLoopRun(300);
        const QRect card = checks::inWindow(tip);
        const QRect button = checks::inWindow(list->addButton());
        EXPECT_FALSE(card.intersects(button));
        const QStringList covered = buttonsUnder(window, tip);
        EXPECT_TRUE(covered.isEmpty()) << "the card stands over " << covered.join(u", ").toStdString();
        const auto agentsUnderTheCard = [&] {
            QStringList under;
            for (qsizetype i = 0; i < list->sections().size(); ++i) {
                const QRect shown = checks::visiblePart(list->sections().at(i));
                if (!shown.isEmpty() && shown.intersects(card)) {
                    under << QStringLiteral("agent %1 at %2,%3").arg(i + 1).arg(shown.x()).arg(shown.y());
                }
            }
            return under;
        };
        EXPECT_TRUE(agentsUnderTheCard().isEmpty()) << agentsUnderTheCard().join(u", ").toStdString();
        for (QWidget* field : builder->testPanel()->findChildren<QWidget*>()) {
            const bool isField = qobject_cast<QAbstractScrollArea*>(field) || qobject_cast<QLineEdit*>(field)
                || qobject_cast<QComboBox*>(field);
            if (isField && checks::isShown(field)) {
                EXPECT_FALSE(checks::visiblePart(field).intersects(card))
                    << "the card stands over the test panel's " << checks::describe(field).toStdString();
            }
        }
        // The last agent, scrolled to, shows whole and clear of the card.
        column->verticalScrollBar()->setValue(column->verticalScrollBar()->maximum());
        checks::letTheLoopRun(50);
        const QWidget* last = list->sections().constLast();
        EXPECT_EQ(checks::visiblePart(last), checks::inWindow(last)) << "the last agent is cut";
        EXPECT_FALSE(checks::visiblePart(last).intersects(checks::inWindow(tip)));
        checks::checkedShot(window,
            checks::artifactPath(
                QStringLiteral("workflow-tip-full-column-%1x%2.png").arg(size.width()).arg(size.height())));
        column->verticalScrollBar()->setValue(0);
    }
}

TEST(WorkflowBuilderRouteTest, AWorkflowIsBuiltExportedAndImportedAgainFromTheWorkflowRoute)
{
    auto* application = qobject_cast<QApplication*>(QCoreApplication::instance());
    ASSERT_NE(application, nullptr);
    QTemporaryDir home;
    test::ScriptedServer server;
    TestPlatformServices doubles = makeTestPlatformServices();
    Program shell(*application, program_over_home::environment(home, doubles.services, server.baseUrl()));
    QSignalSpy launched(&shell.delegate(), &AppDelegate::didFinishLaunching);
    shell.shell().start();
    ASSERT_TRUE(processEventsUntil([&] { return launched.count() > 0; }));
    shell.shell().showMainWindow();
    QWidget* window = nullptr;
    ASSERT_TRUE(processEventsUntil([&] {
        window = shell.shell().windows().window(WindowSlots::mainWindow);
        return window && window->isVisible() && window->findChild<LumenoMainView*>();
    }));
    auto* main = window->findChild<LumenoMainView*>();
    ASSERT_TRUE(processEventsUntil([&] { return main->sidebar() && main->sidebar()->isVisible(); }));
    ASSERT_TRUE(processEventsUntil([&] { return main->roleSheet() && main->roleSheet()->isVisible(); }));
    QTest::mouseClick(main->roleSheet()->roleCards().first(), Qt::LeftButton);
    QTest::mouseClick(main->roleSheet()->saveButton(), Qt::LeftButton);
    ASSERT_TRUE(processEventsUntil([&] { return !main->roleSheet(); }));

    // The sidebar's workflows button opens the builder.
    QTest::mouseClick(main->sidebar()->workflowsButton(), Qt::LeftButton);
    WorkflowBuilderView* builder = nullptr;
    ASSERT_TRUE(processEventsUntil([&] { return (builder = visibleIn<WorkflowBuilderView>(window)); }))
        << "the workflow route shows no builder";
    std::shared_ptr<WorkflowStorage> storage = shell.delegate().workflowWiring().workflowStorage();
    ASSERT_TRUE(storage);

    // A new workflow through the sheet.
    AgentListView* list = nullptr;
    ASSERT_NO_FATAL_FAILURE(createThroughSheet(builder, QStringLiteral("Research flow"), list));
    const QUuid workflowId = list->controller().workflow().id;
    EXPECT_EQ(list->header()->text(), u"Research flow");

    // Two agents; the second becomes an AI agent that refers to the first.
    QTest::mouseClick(list->addButton(), Qt::LeftButton);
    ASSERT_TRUE(processEventsUntil([&] { return list->sections().size() == 1; }));
    QTest::mouseClick(list->addButton(), Qt::LeftButton);
    ASSERT_TRUE(processEventsUntil([&] { return list->sections().size() == 2; }));
    EXPECT_EQ(list->connectorCount(), 1);
    const Agent first = list->controller().agents()[0];
    QTest::mouseClick(list->sections()[1]->card(), Qt::LeftButton);
    ASSERT_TRUE(processEventsUntil([&] { return list->openEditor() != nullptr; }));
    AgentEditableRow* editor = list->openEditor();
    QTest::mouseClick(editor->toolCards()[2], Qt::LeftButton);
    ASSERT_EQ(editor->state().selectedTool, AgentTool::ai);
    auto* mention = editor->settings()->findChild<AgentMentionMenu*>();
    ASSERT_NE(mention, nullptr) << "the second agent offers the first by \"@\"";
    mention->reload();
    ASSERT_EQ(mention->menu()->actions().size(), 1);
    EXPECT_EQ(mention->menu()->actions().first()->text(), u"@New Agent");
    mention->menu()->actions().first()->trigger();
    const QString reference = QStringLiteral("{{agent:") + first.id.toString(QUuid::WithoutBraces).toUpper()
        + QStringLiteral(":New Agent}}");
    auto* instructions = editor->settings()->findChild<QPlainTextEdit*>(QStringLiteral("agentInstructions"));
    ASSERT_NE(instructions, nullptr);
    EXPECT_TRUE(instructions->toPlainText().contains(reference));
    EXPECT_EQ(editor->state().selectedInputSource, AgentInputSource::dynamic);
    editor->nameField()->setPlainText(QStringLiteral("Writer"));

    // Adding another agent rebuilds the list; what was typed in the open editor stays.
    QTest::mouseClick(list->addButton(), Qt::LeftButton);
    ASSERT_TRUE(processEventsUntil([&] { return list->sections().size() == 3; }));
    editor = list->openEditor();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->nameField()->toPlainText(), u"Writer");
    QTest::mouseClick(editor->saveButton(), Qt::LeftButton);
    ASSERT_TRUE(
        processEventsUntil([&] { return !list->openEditor() && list->sections()[1]->agent().name == u"Writer"; }));
    const Agent writer = storedAgent(*storage, workflowId, QStringLiteral("Writer"));
    EXPECT_EQ(writer.tool, AgentTool::ai);
    EXPECT_TRUE(writer.instructions.contains(reference));
    EXPECT_EQ(writer.inputSource, AgentInputSource::dynamic);

    // The third agent calls an API with a credential header.
    QTest::mouseClick(list->sections()[2]->card(), Qt::LeftButton);
    ASSERT_TRUE(processEventsUntil([&] { return list->openEditor() != nullptr; }));
    editor = list->openEditor();
    editor->nameField()->setPlainText(QStringLiteral("Caller"));
    QTest::mouseClick(editor->toolCards()[4], Qt::LeftButton);
    QTest::mouseClick(editor->actionButtons()[1], Qt::LeftButton);
    ASSERT_EQ(editor->state().firstActionType(), ActionType::post);
    auto* headers = editor->settings()->findChild<QWidget*>(QStringLiteral("headersBlock"));
    ASSERT_NE(headers, nullptr);
    QTest::mouseClick(headers->findChild<QAbstractButton*>(QStringLiteral("addPair")), Qt::LeftButton);
    AddKeyValueSheet* pair = nullptr;
    ASSERT_TRUE(processEventsUntil([&] { return (pair = visibleIn<AddKeyValueSheet>(window)); }));
    QTest::keyClicks(pair->keyField(), QStringLiteral("Authorization"));
    QTest::keyClicks(pair->valueField(), QStringLiteral("Bearer s3cret-value"));
    QTest::mouseClick(pair->addButton(), Qt::LeftButton);
    ASSERT_TRUE(processEventsUntil([&] { return editor->state().apiHeaders.size() == 2; }));
    QTest::mouseClick(editor->saveButton(), Qt::LeftButton);
    ASSERT_TRUE(processEventsUntil([&] { return !list->openEditor(); }));
    const Agent caller = storedAgent(*storage, workflowId, QStringLiteral("Caller"));
    const JSONDictionary storedHeaders
        = *caller.actions.first().configuration.at(QStringLiteral("headers")).dictionaryValue();
    EXPECT_FALSE(storedHeaders.at(QStringLiteral("Authorization")).stringValue()->contains(QStringLiteral("s3cret")))
        << "the credential lives in the secret store, not the workflow store";

    // A reorder is stored.
    auto moving = list->controller().move({ 2 }, 0);
    ASSERT_TRUE(async_test::awaitResult(std::move(moving)).ok());
    Result<Workflow> reordered = storage->getWorkflow(workflowId);
    ASSERT_TRUE(reordered.ok());
    ASSERT_EQ(reordered->agents.size(), 3);
    EXPECT_EQ(reordered->agents[0].name, u"Caller");
    EXPECT_EQ(reordered->agents[2].name, u"Writer");

    // The export's clipboard text carries a placeholder for the credential, and says so.
    QTest::mouseClick(list->exportButton(), Qt::LeftButton);
    ASSERT_TRUE(processEventsUntil([&] { return list->exportSheet() && list->exportSheet()->isVisible(); }));
    EXPECT_TRUE(list->exportSheet()->secretNote()->isVisible());
    QTest::mouseClick(list->exportSheet()->copyButton(), Qt::LeftButton);
    const QString exported = doubles.clipboard->text();
    EXPECT_TRUE(exported.contains(WorkflowCodec::secretPlaceholder));
    EXPECT_FALSE(exported.contains(QStringLiteral("s3cret")));
    list->exportSheet()->close();

    // Imported again through the sidebar's import sheet: a second workflow, waiting for review.
    const qsizetype before = storage->getAllWorkflows()->size();
    QTest::mouseClick(builder->sidebar()->importButton(), Qt::LeftButton);
    ASSERT_TRUE(processEventsUntil([&] { return builder->importSheet() && builder->importSheet()->isVisible(); }));
    builder->importSheet()->textField()->setPlainText(exported);
    QTest::mouseClick(builder->importSheet()->importButton(), Qt::LeftButton);
    ASSERT_TRUE(processEventsUntil([&] { return !builder->importSheet(); }));
    ASSERT_EQ(storage->getAllWorkflows()->size(), before + 1);
    ASSERT_TRUE(processEventsUntil(
        [&] { return builder->agentList() && builder->agentList()->controller().workflow().id != workflowId; }));
    const Workflow imported = builder->agentList()->controller().workflow();
    EXPECT_EQ(imported.name, u"Research flow");
    EXPECT_EQ(imported.agents.size(), 3);
    EXPECT_FALSE(*storage->isTrusted(imported.id));
    EXPECT_TRUE(builder->importTexts().jsonText.isEmpty());

    // Leaving the route and coming back: a new screen with a new model, nothing selected.
    QPointer<WorkflowBuilderView> left(builder);
    main->model().chooseRoute(mainwindow::SegmentIcon::chat);
    ASSERT_TRUE(processEventsUntil([&] { return !left; }));
    QTest::mouseClick(main->sidebar()->workflowsButton(), Qt::LeftButton);
    ASSERT_TRUE(processEventsUntil([&] { return (builder = visibleIn<WorkflowBuilderView>(window)); }));
    ASSERT_TRUE(processEventsUntil([&] { return builder->sidebar()->rowCount() == before + 1; }));
    EXPECT_FALSE(builder->model().selectedWorkflow().has_value());
    EXPECT_TRUE(builder->emptyView()->isVisible());
}

/// One AI agent added to the workflow `list` shows, through its editor.
void addAIAgent(AgentListView* list)
{
    const qsizetype before = list->sections().size();
    QTest::mouseClick(list->addButton(), Qt::LeftButton);
    ASSERT_TRUE(processEventsUntil([&] { return list->sections().size() == before + 1; }));
    QTest::mouseClick(list->sections().last()->card(), Qt::LeftButton);
    ASSERT_TRUE(processEventsUntil([&] { return list->openEditor() != nullptr; }));
    AgentEditableRow* editor = list->openEditor();
    QTest::mouseClick(editor->toolCards()[2], Qt::LeftButton);
    ASSERT_EQ(editor->state().selectedTool, AgentTool::ai);
    QTest::mouseClick(editor->saveButton(), Qt::LeftButton);
    ASSERT_TRUE(processEventsUntil([&] { return !list->openEditor(); }));
}

/// The program over a home, its workflow test runs answered by a server, on its builder.
struct BuilderProgram
{
    TestPlatformServices doubles = makeTestPlatformServices();
    std::unique_ptr<Program> shell;
    WorkflowBuilderView* builder = nullptr;
};

void openBuilderAnsweredBy(const QTemporaryDir& home, test::ScriptedServer& server, BuilderProgram& program)
{
    auto* application = qobject_cast<QApplication*>(QCoreApplication::instance());
    ASSERT_NE(application, nullptr);
    AppEnvironment environment = program_over_home::environment(home, program.doubles.services, server.baseUrl());
    ASSERT_TRUE(
        program_over_home::answerOnOwnServer(environment, server.baseUrl(), { QStringLiteral("accuracyZazedEdod") }));
    program.shell = std::make_unique<Program>(*application, std::move(environment));
    ASSERT_NO_FATAL_FAILURE(openBuilder(*program.shell, program.builder));
}

// The open workflow is tried beside its agents: "Run Test" runs its AI agent on the typed input
// with the user's model, and the panel shows the model's answer; the empty builder shows no panel.
TEST(WorkflowBuilderRouteTest, TheOpenWorkflowRunsOnATestInputInThePanelBesideItsAgents)
{
    QTemporaryDir home;
    test::ScriptedServer server;
    // The answer says whether the model was given the test input.
    server.respond("POST", QStringLiteral("/v1/chat/completions"), [](const test::RecordedRequest& request) {
        return test::ScriptedResponse::chatAnswer(request,
            request.body.contains("Plan the picnic for Saturday") ? "The picnic is planned for noon."
                                                                  : "No input reached the model.");
    });
    BuilderProgram program;
    ASSERT_NO_FATAL_FAILURE(openBuilderAnsweredBy(home, server, program));
    WorkflowBuilderView* builder = program.builder;
    QWidget* window = builder->window();
    // A laptop's screen: room for the panel beside the agents.
    window->resize(1280, 800);
    ASSERT_NE(builder->testPanel(), nullptr);
    EXPECT_FALSE(builder->testPanel()->isVisible()) << "no workflow is open to try";

    // A workflow of one AI agent, made through the builder's sheet and editor.
    AgentListView* list = nullptr;
    ASSERT_NO_FATAL_FAILURE(createThroughSheet(builder, QStringLiteral("Picnic planner"), list));
    ASSERT_NO_FATAL_FAILURE(addAIAgent(list));

    // The panel stands beside the agents, inside the window.
    AgentTestPanel* panel = builder->testPanel();
    ASSERT_TRUE(processEventsUntil([&] { return panel->isVisible() && !panel->rect().isEmpty(); }));
    const QRect inWindow(panel->mapTo(window, QPoint()), panel->size());
    EXPECT_TRUE(window->rect().contains(inWindow)) << "the panel lies outside its window";
    EXPECT_GE(panel->mapTo(builder, QPoint()).x(), list->mapTo(builder, QPoint()).x() + list->width())
        << "the panel stands to the right of the agents";
    EXPECT_FALSE(panel->runButton()->isEnabled()) << "nothing typed yet";
    QTest::keyClicks(panel->inputField(), QStringLiteral("Plan the picnic for Saturday"));
    ASSERT_TRUE(panel->runButton()->isEnabled());
    QTest::mouseClick(panel->runButton(), Qt::LeftButton);
    ASSERT_TRUE(processEventsUntil([&] {
        return panel->output()->toPlainText().contains(u"The picnic is planned for noon."_qs)
            && panel->runButton()->text() == u"Run Test"_qs;
    })) << panel->output()->toPlainText().toStdString();
    EXPECT_FALSE(panel->runningLabel()->isVisible());
    EXPECT_FALSE(server.requestsTo("POST", QStringLiteral("/v1/chat/completions")).empty());
    // The agent's answer stands under a bold heading of its own line, then the workflow's result.
    const QStringList lines = panel->output()->toPlainText().split(u'\n');
    const qsizetype heading = lines.indexOf(u"Agent Output:"_qs);
    ASSERT_GE(heading, 0) << lines.join(u'|').toStdString();
    ASSERT_LT(heading + 1, lines.size());
    EXPECT_EQ(lines[heading + 1], u"The picnic is planned for noon."_qs) << lines.join(u'|').toStdString();
    EXPECT_LT(heading, lines.indexOf(u"Final WF Output:"_qs)) << lines.join(u'|').toStdString();
    const QTextCursor found = panel->output()->document()->find(u"Agent Output:"_qs);
    ASSERT_FALSE(found.isNull());
    EXPECT_GE(found.charFormat().fontWeight(), int(QFont::Bold)) << "the heading is bold";
    EXPECT_FALSE(panel->output()->toPlainText().contains(u"**"_qs)) << "the heading's marks are not shown";
    const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/artifacts");
    QDir().mkpath(folder);
    corvane::test::view_checks::checkedShot(window, folder + QStringLiteral("/workflow-test-panel.png"));
}

/// Clicks the builder's sidebar row of the workflow called `name` and waits for it to be open.
void openFromSidebar(WorkflowBuilderView* builder, const QString& name)
{
    int row = -1;
    ASSERT_TRUE(processEventsUntil([&] {
        const QAbstractItemModel* rows = builder->sidebar()->list()->model();
        for (int i = 0; i < rows->rowCount(); ++i) {
            row = rows->index(i, 0).data().toString() == name ? i : row;
        }
        return row >= 0 && !builder->sidebar()->rowRect(row).isEmpty();
    }));
    QTest::mouseClick(
        builder->sidebar()->list()->viewport(), Qt::LeftButton, {}, builder->sidebar()->rowRect(row).center());
    ASSERT_TRUE(processEventsUntil([&] {
        const std::optional<Workflow>& open = builder->model().selectedWorkflow();
        return open && open->name == name && builder->agentList() && builder->agentList()->isVisible();
    }));
}

// The test panel belongs to the workflow open beside it: opening another workflow shows an empty
// input and output, and a run still going for the one left never writes into the other's panel.
TEST(WorkflowBuilderRouteTest, AnotherWorkflowOpensOnAnEmptyTestPanel)
{
    QTemporaryDir home;
    test::ScriptedServer server;
    const QString slowHold = QStringLiteral("slow answer");
    server.respond("POST", QStringLiteral("/v1/chat/completions"), [slowHold](const test::RecordedRequest& request) {
        const bool slow = request.body.contains("Count the seedlings");
        test::ScriptedResponse answer = test::ScriptedResponse::chatAnswer(
            request, slow ? "There are forty seedlings." : "The picnic is planned for noon.");
        if (slow) {
            // Held until the test lets it go, however the answer is sent.
            if (answer.chunks.empty()) {
                answer.chunks.push_back({ answer.body, std::chrono::milliseconds(0), QString() });
                answer.body.clear();
            }
            answer.chunks.front().heldUntil = slowHold;
        }
        return answer;
    });
    BuilderProgram program;
    ASSERT_NO_FATAL_FAILURE(openBuilderAnsweredBy(home, server, program));
    WorkflowBuilderView* builder = program.builder;
    for (const QString& name : { QStringLiteral("Picnic planner"), QStringLiteral("Garden planner") }) {
        AgentListView* list = nullptr;
        ASSERT_NO_FATAL_FAILURE(createThroughSheet(builder, name, list));
        ASSERT_NO_FATAL_FAILURE(addAIAgent(list));
    }
    AgentTestPanel* panel = builder->testPanel();
    const auto emptyPanel = [&] {
        return panel->isVisible() && panel->inputField()->toPlainText().isEmpty()
            && panel->output()->toPlainText().trimmed().isEmpty() && !panel->runButton()->isEnabled();
    };

    ASSERT_NO_FATAL_FAILURE(openFromSidebar(builder, QStringLiteral("Picnic planner")));
    ASSERT_TRUE(processEventsUntil([&] { return panel->isVisible(); }));
    QTest::keyClicks(panel->inputField(), QStringLiteral("Plan the picnic for Saturday"));
    QTest::mouseClick(panel->runButton(), Qt::LeftButton);
    ASSERT_TRUE(processEventsUntil([&] {
        return panel->output()->toPlainText().contains(u"Final WF Output:"_qs)
            && panel->runButton()->text() == u"Run Test"_qs;
    })) << panel->output()->toPlainText().toStdString();

    ASSERT_NO_FATAL_FAILURE(openFromSidebar(builder, QStringLiteral("Garden planner")));
    EXPECT_TRUE(processEventsUntil(emptyPanel)) << "the garden planner's panel shows the picnic's test: input \""
                                                << panel->inputField()->toPlainText().toStdString() << "\", output \""
                                                << panel->output()->toPlainText().toStdString() << "\"";

    // A run of the garden planner, its answer held at the server while the picnic planner opens.
    const std::size_t asked = server.requestsTo("POST", QStringLiteral("/v1/chat/completions")).size();
    QTest::keyClicks(panel->inputField(), QStringLiteral("Count the seedlings"));
    QTest::mouseClick(panel->runButton(), Qt::LeftButton);
    ASSERT_TRUE(processEventsUntil([&] {
        return server.requestsTo("POST", QStringLiteral("/v1/chat/completions")).size() > asked
            && builder->model().isRunningTest();
    }));
    ASSERT_NO_FATAL_FAILURE(openFromSidebar(builder, QStringLiteral("Picnic planner")));
    server.release(slowHold);
    ASSERT_TRUE(processEventsUntil([&] { return !builder->model().isRunningTest(); }));
    QApplication::processEvents();
    EXPECT_TRUE(emptyPanel()) << "the picnic planner's panel shows the garden's run: input \""
                              << panel->inputField()->toPlainText().toStdString() << "\", output \""
                              << panel->output()->toPlainText().toStdString() << "\"";
    EXPECT_EQ(panel->runButton()->text(), u"Run Test"_qs);
}

/// The placeholder the first capture of `pattern` finds in `body`, or the empty text.
QString placeholderIn(const QString& body, const QString& pattern)
{
    return QRegularExpression(pattern).match(body).captured(1);
}

// A test run from the panel is one conversation: the person the brain step's search named
// PERSON_n is PERSON_n to the AI step that reads the passages found, and the answer shows the name.
TEST(WorkflowBuilderRouteTest, ATestRunGivesEachPersonOnePlaceholderInEveryRequest)
{
    auto* application = qobject_cast<QApplication*>(QCoreApplication::instance());
    ASSERT_NE(application, nullptr);
    QTemporaryDir home;
    test::ScriptedServer server;
    // The AI step answers with the keeper it was told of; the search's own questions get a label.
    server.respond("POST", QStringLiteral("/v1/chat/completions"), [](const test::RecordedRequest& request) {
        const QString body = QString::fromUtf8(request.body);
        const QString keeper = placeholderIn(body, QStringLiteral("(PERSON_[0-9]+) keeps the lighthouse log"));
        return test::ScriptedResponse::chatAnswer(
            request, keeper.isEmpty() ? "factual" : "The keeper is " + keeper.toStdString() + ".");
    });
    TestPlatformServices doubles = makeTestPlatformServices();
    AppEnvironment environment = program_over_home::environment(home, doubles.services, server.baseUrl());
    ASSERT_TRUE(program_over_home::answerOnOwnServer(
        environment, server.baseUrl(), { QStringLiteral("accuracyZazedEdod"), QStringLiteral("accuracyUtility") }));
    Program shell(*application, std::move(environment));
    LumenoMainView* main = nullptr;
    ASSERT_NO_FATAL_FAILURE(main_window_steps::openMainWindow(shell, main));
    AppDelegate& delegate = shell.delegate();

    // A brain whose note names two people, the one first that the question names second.
    ASSERT_NO_FATAL_FAILURE(main_window_steps::createBrain(main, delegate.brains(), QStringLiteral("Harbour")));
    const BrainItemNew brain = *delegate.brains()->selectedBrain.get();
    IndexingHub& hub = *delegate.environment().indexing->hub;
    ASSERT_TRUE(processEventsUntil([&] { return !hub.isAcquired(); }));
    ASSERT_TRUE(
        delegate.workflowWiring()
            .addWorkflowNote(brain.objectId, *brain.name,
                QStringLiteral("Margaret Holloway keeps the lighthouse log. Tobias Lindqvist counts the zanzibarite "
                               "stock."),
                QStringLiteral("Crew"))
            .ok());
    ASSERT_TRUE(processEventsUntil([&] {
        const Result<QList<BrainFiles>> rows = delegate.stores().main().viewContext().fetch<BrainFiles>();
        return !hub.isAcquired() && rows.ok() && std::any_of(rows->begin(), rows->end(), [](const BrainFiles& row) {
            return row.type == brainfile::typeNotes && row.isLoaded == brainfile::indexed;
        });
    }));

    // The brain step searches the run's brain for the input; the AI step reads what it found.
    Agent search = test::workflowStep(AgentTool::DuzevArizi, ActionType::searchBrain, 0);
    search.inputSource = AgentInputSource::initial;
    Agent letter = test::workflowStep(AgentTool::ai, ActionType::process, 1);
    letter.inputSource = AgentInputSource::allPrevious;
    letter.instructions = QStringLiteral("Draft a short note for the crew about what was found.");
    Workflow workflow;
    workflow.id = QUuid::createUuid();
    workflow.name = QStringLiteral("Crew Letter");
    workflow.agents = { search, letter };
    ASSERT_TRUE(delegate.workflowWiring().workflowStorage()->createWorkflow(workflow).ok());

    QTest::mouseClick(main->sidebar()->workflowsButton(), Qt::LeftButton);
    WorkflowBuilderView* builder = nullptr;
    ASSERT_TRUE(processEventsUntil([&] { return (builder = visibleIn<WorkflowBuilderView>(main->window())); }));
    int row = -1;
    ASSERT_TRUE(processEventsUntil([&] {
        const QAbstractItemModel* rows = builder->sidebar()->list()->model();
        for (int i = 0; i < rows->rowCount(); ++i) {
            row = rows->index(i, 0).data().toString() == workflow.name ? i : row;
        }
        return row >= 0 && !builder->sidebar()->rowRect(row).isEmpty();
    }));
    QTest::mouseClick(
        builder->sidebar()->list()->viewport(), Qt::LeftButton, {}, builder->sidebar()->rowRect(row).center());
    AgentTestPanel* panel = builder->testPanel();
    ASSERT_TRUE(
        processEventsUntil([&] { return panel->isVisible() && panel->brainPicker()->findText(*brain.name) >= 0; }));
    panel->brainPicker()->setCurrentIndex(panel->brainPicker()->findText(*brain.name));
    const std::size_t before = server.requestsTo("POST", QStringLiteral("/v1/chat/completions")).size();
    QTest::keyClicks(
        panel->inputField(), QStringLiteral("What does Tobias Lindqvist count, and what does Margaret Holloway keep?"));
    QTest::mouseClick(panel->runButton(), Qt::LeftButton);
    ASSERT_TRUE(processEventsUntil([&] {
        return panel->output()->toPlainText().contains(u"Final WF Output:"_qs)
            && panel->runButton()->text() == u"Run Test"_qs;
    })) << panel->output()->toPlainText().toStdString();
    // The answer comes back with the name the placeholder stood for.
    EXPECT_TRUE(panel->output()->toPlainText().contains(u"The keeper is Margaret Holloway."_qs))
        << panel->output()->toPlainText().toStdString();

    const std::vector<test::RecordedRequest> requests
        = server.requestsTo("POST", QStringLiteral("/v1/chat/completions"));
    QString asked;
    QString step;
    for (std::size_t i = before; i < requests.size(); ++i) {
        const QString body = QString::fromUtf8(requests[i].body);
        EXPECT_FALSE(body.contains(u"Holloway"_qs) || body.contains(u"Lindqvist"_qs)) << body.toStdString();
        EXPECT_FALSE(body.contains(home.path())) << "a local path left: " << body.toStdString();
        asked = body.contains(u"What does PERSON_"_qs) ? body : asked;
        step = body.contains(u"keeps the lighthouse log"_qs) ? body : step;
    }
    ASSERT_FALSE(asked.isEmpty()) << "the search's question never reached the model";
    ASSERT_FALSE(step.isEmpty()) << "the AI step never reached the model";
    const QString counter = placeholderIn(asked, QStringLiteral("What does (PERSON_[0-9]+) count"));
    const QString keeper = placeholderIn(asked, QStringLiteral("what does (PERSON_[0-9]+) keep"));
    ASSERT_FALSE(counter.isEmpty() || keeper.isEmpty()) << asked.toStdString();
    EXPECT_EQ(placeholderIn(step, QStringLiteral("(PERSON_[0-9]+) counts the zanzibarite")).toStdString(),
        counter.toStdString())
        << step.toStdString();
    EXPECT_EQ(placeholderIn(step, QStringLiteral("(PERSON_[0-9]+) keeps the lighthouse log")).toStdString(),
        keeper.toStdString())
        << step.toStdString();
}

/// Runs the open workflow from the test panel on `input` in `brain`; the system messages of the
/// requests the run sent.
QStringList runFromPanel(
    WorkflowBuilderView* builder, test::ScriptedServer& server, const BrainItemNew& brain, const QString& input)
{
    AgentTestPanel* panel = builder->testPanel();
    if (!processEventsUntil([&] { return panel->isVisible() && panel->brainPicker()->findText(*brain.name) >= 0; })) {
        ADD_FAILURE() << "the test panel never offered the brain";
        return {};
    }
    panel->brainPicker()->setCurrentIndex(panel->brainPicker()->findText(*brain.name));
    const std::size_t before = server.requestsTo("POST", QStringLiteral("/v1/chat/completions")).size();
    panel->inputField()->clear();
    QTest::keyClicks(panel->inputField(), input);
    QTest::mouseClick(panel->runButton(), Qt::LeftButton);
    if (!processEventsUntil([&] {
            return panel->output()->toPlainText().contains(u"Final WF Output:"_qs)
                && panel->runButton()->text() == u"Run Test"_qs;
        })) {
        ADD_FAILURE() << "the run never ended: " << panel->output()->toPlainText().toStdString();
        return {};
    }
    const std::vector<test::RecordedRequest> requests
        = server.requestsTo("POST", QStringLiteral("/v1/chat/completions"));
    QStringList systems;
    for (std::size_t i = before; i < requests.size(); ++i) {
        const QString body = QString::fromUtf8(requests[i].body);
        EXPECT_FALSE(body.contains(u"@example.com"_qs)) << body.toStdString();
        systems << test::systemMessageOf(body);
    }
    return systems;
}

// A workflow added from the program's library is the program's: it runs without the question an
// imported file asks, and its instructions leave as the library wrote them, also once the user
// added to them (the addition redacted). The same workflow brought in as a file is the user's: it
// asks first, and its instructions are redacted as the user's.
TEST(WorkflowBuilderRouteTest, ALibraryWorkflowIsTheProgramsTextAndTheSameFileImportedIsTheUsers)
{
    auto* application = qobject_cast<QApplication*>(QCoreApplication::instance());
    ASSERT_NE(application, nullptr);
    QTemporaryDir home;
    test::ScriptedServer server;
    const QString voice = QStringLiteral("Write it the way Margaret Holloway writes to the harbour crew.");
    const nlohmann::json entry = { { "name", "Harbour Digest" }, { "desc", "Writes the crew's digest." },
        { "agents",
            { { { "name", "Writer" }, { "description", "Writes the digest." }, { "instructions", voice.toStdString() },
                { "inputSource", "initial" }, { "type", "Default" }, { "tool", "AI" }, { "order", 0 },
                { "actions",
                    { { { "name", "Write" }, { "type", "Process" }, { "description", "Process - default action" },
                        { "executionOrder", 0 }, { "filters", nlohmann::json::array() },
                        { "configuration", "{\"maxWords\":2000}" } } } } } } } };
    server.on("GET", QStringLiteral("/library/WF-library.json"),
        test::ScriptedResponse::json(QByteArray::fromStdString(nlohmann::json::array({ entry }).dump())));
    server.respond("POST", QStringLiteral("/v1/chat/completions"),
        [](const test::RecordedRequest& request) { return test::ScriptedResponse::chatAnswer(request, "Noted."); });
    TestPlatformServices doubles = makeTestPlatformServices();
    AppEnvironment environment = program_over_home::environment(home, doubles.services, server.baseUrl());
    ASSERT_TRUE(program_over_home::answerOnOwnServer(
        environment, server.baseUrl(), { QStringLiteral("accuracyZazedEdod"), QStringLiteral("accuracyUtility") }));
    environment.defaults->setValue(workflowLibraryHostKey, server.url(QStringLiteral("/library/")).toString());
    Program shell(*application, std::move(environment));
    LumenoMainView* main = nullptr;
    ASSERT_NO_FATAL_FAILURE(main_window_steps::openMainWindow(shell, main));
    AppDelegate& delegate = shell.delegate();
    ASSERT_NO_FATAL_FAILURE(main_window_steps::createBrain(main, delegate.brains(), QStringLiteral("Harbour")));
    const BrainItemNew brain = *delegate.brains()->selectedBrain.get();

    QTest::mouseClick(main->sidebar()->workflowsButton(), Qt::LeftButton);
    WorkflowBuilderView* builder = nullptr;
    ASSERT_TRUE(processEventsUntil([&] { return (builder = visibleIn<WorkflowBuilderView>(main->window())); }));
    ASSERT_TRUE(processEventsUntil([&] { return builder->emptyView()->isVisible(); }));
    QTest::mouseClick(builder->emptyView()->libraryButton(), Qt::LeftButton);
    AgentWorkflowLibrary* library = builder->library();
    ASSERT_NE(library, nullptr);
    ASSERT_TRUE(processEventsUntil([&] { return !library->isLoading() && library->cards().size() == 1; }));
    ASSERT_EQ(library->cards().first()->entry().name, u"Harbour Digest"_qs);
    QTest::mouseClick(library->cards().first()->addButton(), Qt::LeftButton);
    ASSERT_TRUE(processEventsUntil([&] { return !builder->library() && builder->model().selectedWorkflow(); }));
    const Workflow added = *builder->model().selectedWorkflow();
    std::shared_ptr<WorkflowStorage> storage = delegate.workflowWiring().workflowStorage();
    EXPECT_TRUE(*storage->isTrusted(added.id)) << "the program's own library is no import to confirm";
    // The library opened again says the workflow is the user's already, and stores no second one.
    const qsizetype stored = builder->model().workflows().size();
    QTest::mouseClick(builder->sidebar()->libraryButton(), Qt::LeftButton);
    library = builder->library();
    ASSERT_NE(library, nullptr);
    ASSERT_TRUE(processEventsUntil([&] { return !library->isLoading() && library->cards().size() == 1; }));
    QAbstractButton* again = library->cards().first()->addButton();
    EXPECT_EQ(again->text(), u"ADDED"_qs);
    EXPECT_FALSE(again->isEnabled());
    QTest::mouseClick(again, Qt::LeftButton);
    test::view_checks::letTheLoopRun(100);
    EXPECT_EQ(builder->model().workflows().size(), stored) << "the library stored the workflow twice";
    library->reject();
    ASSERT_TRUE(processEventsUntil([&] { return !builder->library(); }));

    const auto importQuestions = [&doubles] {
        return std::count_if(
            doubles.alerts->questions().begin(), doubles.alerts->questions().end(), [](const AlertQuestion& question) {
                return question.message.startsWith(
                    u"This workflow was imported. Run it only if you trust where it came from."_qs);
            });
    };
    const QString input = QStringLiteral("Tell bo.kim@example.com about the tide tables.");
    QStringList systems = runFromPanel(builder, server, brain, input);
    ASSERT_EQ(systems.size(), 1);
    EXPECT_TRUE(systems[0].contains(voice)) << systems[0].toStdString();
    EXPECT_EQ(importQuestions(), 0);

    // The user adds to the library's words: the addition is theirs, the library's words are not.
    Agent edited = storedAgent(*storage, added.id, QStringLiteral("Writer"));
    edited.instructions = voice + QStringLiteral(" Copy ann.lee@example.com in.");
    ASSERT_TRUE(async_test::awaitResult(builder->model().updateAgent(edited, added.id)).ok());
    systems = runFromPanel(builder, server, brain, input);
    ASSERT_EQ(systems.size(), 1);
    EXPECT_TRUE(QRegularExpression(QRegularExpression::escape(voice) + QStringLiteral(" Copy EMAIL_[0-9]+ in\\."))
                    .match(systems[0])
                    .hasMatch())
        << systems[0].toStdString();

    // The same workflow as a file the user brings in.
    QTest::mouseClick(builder->sidebar()->importButton(), Qt::LeftButton);
    ASSERT_TRUE(processEventsUntil([&] { return builder->importSheet() && builder->importSheet()->isVisible(); }));
    builder->importSheet()->textField()->setPlainText(QString::fromStdString(entry.dump()));
    QTest::mouseClick(builder->importSheet()->importButton(), Qt::LeftButton);
    ASSERT_TRUE(processEventsUntil([&] {
        return !builder->importSheet() && builder->model().selectedWorkflow()
            && builder->model().selectedWorkflow()->id != added.id;
    }));
    EXPECT_FALSE(*storage->isTrusted(builder->model().selectedWorkflow()->id));
    doubles.alerts->setNextAnswer(QStringLiteral("Run"));
    systems = runFromPanel(builder, server, brain, input);
    ASSERT_EQ(systems.size(), 1);
    EXPECT_EQ(importQuestions(), 1);
    EXPECT_FALSE(systems[0].contains(u"Holloway"_qs)) << systems[0].toStdString();
    EXPECT_TRUE(systems[0].contains(u"Write it the way PERSON_"_qs)) << systems[0].toStdString();
}

/// Brings `widget` wholly into view as a user without a wheel can: each scroll area it lies in is
/// moved only along a scroll bar that area shows. The widget's part in view once that is done.
QRect broughtIntoViewWithoutWheel(QWidget* widget)
{
    for (QWidget* up = widget->parentWidget(); up && !up->isWindow(); up = up->parentWidget()) {
        auto* area = qobject_cast<QScrollArea*>(up);
        if (!area || !area->widget()) {
            continue;
        }
        const QRect at(widget->mapTo(area->widget(), QPoint(0, 0)), widget->size());
        const QSize view = area->viewport()->size();
        const struct
        {
            QScrollBar* bar;
            int start;
            int end;
            int room;
        } ways[] = { { area->horizontalScrollBar(), at.left(), at.right(), view.width() },
            { area->verticalScrollBar(), at.top(), at.bottom(), view.height() } };
        for (const auto& [bar, start, end, room] : ways) {
            if (!bar->isVisible()) {
                continue;
            }
            if (end >= bar->value() + room) {
                bar->setValue(end - room + 1);
            }
            if (start < bar->value()) {
                bar->setValue(start);
            }
        }
    }
    corvane::test::view_checks::letTheLoopRun(20);
    return corvane::test::view_checks::visiblePart(widget);
}

// Every action of a tool stands where a user with no wheel can reach it: the agent editor beside
// the test panel leaves the action row too narrow for the brain's five actions or a diagram's
// seventeen on a laptop's screen, and each still shows whole (at most a scroll bar's drag away) and
// takes its click, on the laptop's screen and on a wide one.
TEST(WorkflowBuilderRouteTest, EveryActionOfAToolIsReachedAndClickedWithoutAWheel)
{
    namespace checks = corvane::test::view_checks;
    auto* application = qobject_cast<QApplication*>(QCoreApplication::instance());
    ASSERT_NE(application, nullptr);
    QTemporaryDir home;
    test::ScriptedServer server;
    TestPlatformServices doubles = makeTestPlatformServices();
    Program shell(*application, program_over_home::environment(home, doubles.services, server.baseUrl()));
    WorkflowBuilderView* builder = nullptr;
    ASSERT_NO_FATAL_FAILURE(openBuilder(shell, builder));
    QWidget* window = builder->window();
    AgentListView* list = nullptr;
    ASSERT_NO_FATAL_FAILURE(createThroughSheet(builder, QStringLiteral("Research flow"), list));
    QTest::mouseClick(list->addButton(), Qt::LeftButton);
    ASSERT_TRUE(processEventsUntil([&] { return list->sections().size() == 1; }));
    QTest::mouseClick(list->sections().first()->card(), Qt::LeftButton);
    AgentEditableRow* editor = nullptr;
    ASSERT_TRUE(processEventsUntil([&] { return (editor = list->openEditor()) && editor->isVisible(); }))
        << "the agent's card opens no editor";

    checks::ScreenOfSize screen;
    for (const QSize size : { QSize(1280, 720), QSize(1920, 1080) }) {
        ASSERT_TRUE(screen.set(size));
        window->showNormal();
        window->resize(size);
        checks::letTheLoopRun(100);
        ASSERT_TRUE(builder->testPanel()->isVisible()) << "the editor stands alone, not beside the test panel";
        for (const AgentTool tool : { AgentTool::DuzevArizi, AgentTool::diagram }) {
            SCOPED_TRACE(QStringLiteral("%1x%2, tool %3")
                             .arg(size.width())
                             .arg(size.height())
                             .arg(static_cast<int>(tool))
                             .toStdString());
            ToolSelectionCard* card = nullptr;
            for (ToolSelectionCard* candidate : editor->toolCards()) {
                card = candidate->tool() == tool ? candidate : card;
            }
            ASSERT_NE(card, nullptr);
            editor->toolStrip()->ensureWidgetVisible(card);
            ASSERT_TRUE(checks::click(card));
            ASSERT_TRUE(processEventsUntil(
                [&] { return editor->state().selectedTool == tool && !editor->actionButtons().isEmpty(); }));
            const QList<ActionType> actions = supportedActions(tool);
            ASSERT_EQ(editor->actionButtons().size(), actions.size());
            for (const ActionType action : actions) {
                const QString name = actionCaseName(action);
                ActionButton* button = nullptr;
                ASSERT_TRUE(processEventsUntil([&] {
                    button = nullptr;
                    for (ActionButton* candidate : editor->actionButtons()) {
                        button = candidate->action() == action && candidate->isVisible() ? candidate : button;
                    }
                    return button != nullptr;
                })) << name.toStdString();
                const QRect shown = broughtIntoViewWithoutWheel(button);
                ASSERT_EQ(shown, checks::inWindow(button)) << '"' << name.toStdString() << "\" stays out of reach";
                ASSERT_TRUE(checks::click(button));
                EXPECT_TRUE(processEventsUntil([&] {
                    return editor->state().firstActionType() == action
                        && editor->actionButtons().size() == actions.size()
                        && std::ranges::any_of(editor->actionButtons(),
                            [&](const ActionButton* now) { return now->action() == action && now->isSelected(); });
                })) << "a click on \""
                    << name.toStdString() << "\" chose nothing";
            }
            checks::checkedShot(window,
                checks::artifactPath(
                    QStringLiteral("workflow-actions-%1-%2.png").arg(static_cast<int>(tool)).arg(size.width())));
        }
    }
}

// The agents of a workflow stand in one column, one under the other: every card starts where the
// first does and is as wide, whatever its chips say ("initial" for the first, "previousAgent" for
// the rest), in a window whose agent column is narrow and in a wide one.
TEST(WorkflowBuilderRouteTest, TheAgentsCardsStandInOneColumn)
{
    namespace checks = corvane::test::view_checks;
    auto* application = qobject_cast<QApplication*>(QCoreApplication::instance());
    ASSERT_NE(application, nullptr);
    QTemporaryDir home;
    test::ScriptedServer server;
    TestPlatformServices doubles = makeTestPlatformServices();
    Program shell(*application, program_over_home::environment(home, doubles.services, server.baseUrl()));
    WorkflowBuilderView* builder = nullptr;
    ASSERT_NO_FATAL_FAILURE(openBuilder(shell, builder));
    QWidget* window = builder->window();
    AgentListView* list = nullptr;
    ASSERT_NO_FATAL_FAILURE(createThroughSheet(builder, QStringLiteral("Research flow"), list));
    // From one agent to a column longer than the view, on a laptop's, a mid and a wide screen:
    // the column's foot changes with the count (the last agent has no connector under it, the
    // view starts to scroll), and each time every card keeps the first one's edge and width.
    checks::ScreenOfSize screen;
    for (int agents = 1; agents <= 8; ++agents) {
        ASSERT_NO_FATAL_FAILURE(addAgentsUntil(list, agents));
        for (const QSize size : { QSize(1280, 720), QSize(1440, 900), QSize(1920, 1080) }) {
            SCOPED_TRACE(
                QStringLiteral("%1 agents at %2x%3").arg(agents).arg(size.width()).arg(size.height()).toStdString());
            ASSERT_TRUE(screen.set(size));
            window->showNormal();
            window->resize(size);
            checks::letTheLoopRun(100);
            QList<QRect> cards;
            QStringList edges;
            for (AgentSection* section : list->sections()) {
                ASSERT_NE(section->card(), nullptr);
                cards.append(checks::inWindow(section->card()));
                edges << QString::number(cards.constLast().left());
            }
            for (qsizetype n = 1; n < cards.size(); ++n) {
                EXPECT_EQ(cards[n].left(), cards[0].left())
                    << "card " << n + 1
                    << " is out of line with the first; the cards' edges: " << edges.join(u", ").toStdString();
                EXPECT_EQ(cards[n].width(), cards[0].width()) << "card " << n + 1;
            }
            // The dotted line between two cards runs from their middle.
            for (const DottedLineConnector* connector : list->findChildren<DottedLineConnector*>()) {
                if (connector->isVisible()) {
                    EXPECT_EQ(checks::inWindow(connector).center().x(), cards[0].center().x())
                        << "a connector's line is off the cards' middle";
                }
            }
            if (agents == 3 || agents == 8) {
                checks::checkedShot(window,
                    checks::artifactPath(QStringLiteral("workflow-agents-%1-at-%2x%3.png")
                                             .arg(agents)
                                             .arg(size.width())
                                             .arg(size.height())));
            }
        }
    }
}

// On a laptop's screen the open workflow's test panel stands beside the agents; on half of a wide
// screen, where the agents' column beside it would be too narrow for their cards, it goes under
// them: every card lies whole in the column's view, clear of the panel, and the panel whole in the
// window.
TEST(WorkflowBuilderRouteTest, TheAgentsCardsKeepClearOfTheTestPanelOnHalfAScreen)
{
    namespace checks = corvane::test::view_checks;
    auto* application = qobject_cast<QApplication*>(QCoreApplication::instance());
    ASSERT_NE(application, nullptr);
    QTemporaryDir home;
    test::ScriptedServer server;
    TestPlatformServices doubles = makeTestPlatformServices();
    Program shell(*application, program_over_home::environment(home, doubles.services, server.baseUrl()));
    WorkflowBuilderView* builder = nullptr;
    AgentListView* list = nullptr;
    ASSERT_NO_FATAL_FAILURE(openWorkflowOfAgents(shell, 3, builder, list));
    QWidget* window = builder->window();
    checks::ScreenOfSize screen;
    for (const QSize size : { QSize(1280, 720), QSize(960, 1040) }) {
        SCOPED_TRACE(QStringLiteral("%1x%2").arg(size.width()).arg(size.height()).toStdString());
        ASSERT_TRUE(screen.set(size));
        window->showNormal();
        window->resize(size);
        checks::letTheLoopRun(100);
        AgentTestPanel* panel = builder->testPanel();
        ASSERT_TRUE(panel->isVisible());
        const QRect test = checks::visiblePart(panel);
        EXPECT_TRUE(window->rect().contains(checks::inWindow(panel))) << "the test panel runs past the window";
        auto* scroll = list->findChild<QScrollArea*>(QStringLiteral("agentScroll"));
        ASSERT_NE(scroll, nullptr);
        const QRect view = checks::visiblePart(scroll->viewport());
        for (AgentSection* section : list->sections()) {
            const QRect card = checks::inWindow(section->card());
            EXPECT_FALSE(card.intersects(test)) << "a card runs under the test panel";
            EXPECT_GE(card.left(), view.left());
            EXPECT_LE(card.right(), view.right()) << "a card is cut by the column's edge";
        }
        EXPECT_EQ(window->size(), size) << "the builder holds the window wider or taller than the screen";
        checks::checkedShot(
            window, checks::artifactPath(QStringLiteral("workflow-agents-beside-test-%1.png").arg(size.width())));
    }
}

/// Every fault of the window once its pages have laid out, with the pages that scroll sideways.
QStringList faultsOnScreen(QWidget* window)
{
    namespace checks = corvane::test::view_checks;
    QStringList found;
    processEventsUntil([&] {
        found = checks::layoutFaults(window) + checks::sidewaysScrollingPages(window);
        return found.isEmpty();
    });
    return found;
}

// On half of a laptop's screen (683 of its 1366 pixels) the builder fits the window: where the
// workflow list beside the card would leave the agents too narrow a column, the list stands above
// the card across the builder, and every control of the empty view, the list, the agents and the
// test panel is whole or reached by scrolling; on a wider window the list is back beside the card.
TEST(WorkflowBuilderRouteTest, OnHalfALaptopsScreenTheWorkflowListStandsAboveTheCard)
{
    namespace checks = corvane::test::view_checks;
    auto* application = qobject_cast<QApplication*>(QCoreApplication::instance());
    ASSERT_NE(application, nullptr);
    QTemporaryDir home;
    test::ScriptedServer server;
    TestPlatformServices doubles = makeTestPlatformServices();
    checks::ScreenOfSize screen;
    ASSERT_TRUE(screen.set(QSize(683, 768)));
    Program shell(*application, program_over_home::environment(home, doubles.services, server.baseUrl()));
    WorkflowBuilderView* builder = nullptr;
    ASSERT_NO_FATAL_FAILURE(openBuilder(shell, builder));
    QWidget* window = builder->window();
    window->showNormal();
    window->resize(683, 768);
    checks::letTheLoopRun(100);
    EXPECT_EQ(window->size(), QSize(683, 768)) << "the builder holds the window wider than the screen";
    QStringList faults = faultsOnScreen(window);
    EXPECT_TRUE(faults.isEmpty()) << faults.join(u'\n').toStdString();
    checks::checkedShot(window, checks::artifactPath(QStringLiteral("workflow-half-laptop-empty.png")));

    AgentListView* list = nullptr;
    ASSERT_NO_FATAL_FAILURE(createThroughSheet(builder, QStringLiteral("Research flow"), list));
    ASSERT_NO_FATAL_FAILURE(addAgentsUntil(list, 3));
    checks::letTheLoopRun(100);
    EXPECT_EQ(window->size(), QSize(683, 768)) << "the open workflow holds the window wider than the screen";
    const QRect workflows = checks::inWindow(builder->sidebar());
    const QRect card = checks::inWindow(list);
    EXPECT_TRUE(window->rect().contains(workflows)) << "the workflow list runs past the window";
    EXPECT_LE(workflows.bottom(), card.top()) << "the workflow list is not above the card";
    EXPECT_GT(workflows.width(), WorkflowSidebarView::columnWidth)
        << "the list above the card keeps its column's width";
    EXPECT_TRUE(builder->sidebar()->rowRect(0).isValid());
    EXPECT_TRUE(checks::visiblePart(builder->sidebar()->list()->viewport())
                    .contains(QRect(
                        builder->sidebar()->list()->viewport()->mapTo(window, builder->sidebar()->rowRect(0).topLeft()),
                        builder->sidebar()->rowRect(0).size())))
        << "the new workflow's row is cut";
    auto* scroll = list->findChild<QScrollArea*>(QStringLiteral("agentScroll"));
    ASSERT_NE(scroll, nullptr);
    const QRect view = checks::visiblePart(scroll->viewport());
    for (AgentSection* section : list->sections()) {
        const QRect agent = checks::inWindow(section->card());
        EXPECT_GE(agent.left(), view.left());
        EXPECT_LE(agent.right(), view.right()) << "a card is cut by the column's edge";
    }
    // The test panel under the agents scrolls in the room left to it, to its Run Test.
    auto* testHolder = builder->findChild<QScrollArea*>(QStringLiteral("agentTestScroll"));
    ASSERT_NE(testHolder, nullptr);
    EXPECT_TRUE(window->rect().contains(checks::inWindow(testHolder))) << "the test panel runs past the window";
    EXPECT_FALSE(checks::inWindow(testHolder).intersects(view)) << "the test panel lies over the agents";
    EXPECT_LE(builder->testPanel()->width(), testHolder->viewport()->width());
    faults = faultsOnScreen(window);
    EXPECT_TRUE(faults.isEmpty()) << faults.join(u'\n').toStdString();
    testHolder->ensureWidgetVisible(builder->testPanel()->runButton());
    checks::letTheLoopRun(50);
    EXPECT_EQ(
        checks::visiblePart(builder->testPanel()->runButton()), checks::inWindow(builder->testPanel()->runButton()))
        << "Run Test cannot be scrolled into view";
    checks::checkedShot(window, checks::artifactPath(QStringLiteral("workflow-half-laptop-open.png")));

    // With room for the agents beside it, the list is the column the builder starts with.
    ASSERT_TRUE(screen.set(QSize(1280, 720)));
    window->resize(1280, 720);
    checks::letTheLoopRun(100);
    const QRect column = checks::inWindow(builder->sidebar());
    EXPECT_EQ(column.width(), WorkflowSidebarView::columnWidth);
    EXPECT_LT(column.right(), checks::inWindow(list).left()) << "the list is not beside the card";
    EXPECT_GE(column.height(), checks::inWindow(list).height());
    faults = faultsOnScreen(window);
    EXPECT_TRUE(faults.isEmpty()) << faults.join(u'\n').toStdString();
}

/// Opens the editor of the workflow's agent at `index` by a click on its card.
AgentEditableRow* openAgentEditor(AgentListView* list, qsizetype index)
{
    QTest::mouseClick(list->sections()[index]->card(), Qt::LeftButton);
    AgentEditableRow* editor = nullptr;
    processEventsUntil([&] { return (editor = list->openEditor()) && editor->isVisible(); });
    return editor;
}

/// Whether the whole of `card` lies in the strip's view.
bool inStripView(const QScrollArea* strip, const QWidget* card)
{
    return strip->viewport()->rect().contains(QRect(card->mapTo(strip->viewport(), QPoint()), card->size()));
}

// The agent editor's tool strip shows a few of its tools; its arrow turns it a page at a time: the
// first click already moves it by more than a card, a few clicks reach the eleventh tool and the
// last, and the other arrow brings the first back as quickly. On a laptop's short screen and on a wide one.
TEST(WorkflowBuilderRouteTest, TheToolStripsArrowsTurnAPageAtATimeToTheLastTool)
{
    namespace checks = corvane::test::view_checks;
    auto* application = qobject_cast<QApplication*>(QCoreApplication::instance());
    ASSERT_NE(application, nullptr);
    QTemporaryDir home;
    test::ScriptedServer server;
    TestPlatformServices doubles = makeTestPlatformServices();
    Program shell(*application, program_over_home::environment(home, doubles.services, server.baseUrl()));
    WorkflowBuilderView* builder = nullptr;
    ASSERT_NO_FATAL_FAILURE(openBuilder(shell, builder));
    QWidget* window = builder->window();
    AgentListView* list = nullptr;
    ASSERT_NO_FATAL_FAILURE(createThroughSheet(builder, QStringLiteral("Research flow"), list));
    QTest::mouseClick(list->addButton(), Qt::LeftButton);
    ASSERT_TRUE(processEventsUntil([&] { return list->sections().size() == 1; }));
    AgentEditableRow* editor = openAgentEditor(list, 0);
    ASSERT_NE(editor, nullptr) << "the agent's card opens no editor";
    ASSERT_GE(editor->toolCards().size(), 11);

    checks::ScreenOfSize screen;
    for (const QSize size : { QSize(1280, 720), QSize(1920, 1080) }) {
        SCOPED_TRACE(QStringLiteral("%1x%2").arg(size.width()).arg(size.height()).toStdString());
        ASSERT_TRUE(screen.set(size));
        window->showNormal();
        window->resize(size);
        checks::letTheLoopRun(100);
        QScrollArea* strip = editor->toolStrip();
        QScrollBar* bar = strip->horizontalScrollBar();
        auto* right = editor->findChild<QAbstractButton*>(QStringLiteral("toolsRight"));
        auto* left = editor->findChild<QAbstractButton*>(QStringLiteral("toolsLeft"));
        ASSERT_TRUE(right && left);
        ASSERT_TRUE(right->isVisible() && right->isEnabled());
        QWidget* first = editor->toolCards().first();
        QWidget* last = editor->toolCards().last();
        ASSERT_TRUE(inStripView(strip, first));
        ASSERT_FALSE(inStripView(strip, last)) << "every tool fits: the arrows have nothing to show";

        // The cards each page shows whole, page after page to the end.
        const auto wholeCards = [&] {
            QSet<int> shown;
            for (int n = 0; n < editor->toolCards().size(); ++n) {
                if (inStripView(strip, editor->toolCards()[n])) {
                    shown.insert(n);
                }
            }
            return shown;
        };
        QList<QSet<int>> pages { wholeCards() };
        const int before = bar->value();
        ASSERT_TRUE(checks::click(right));
        checks::letTheLoopRun(50);
        EXPECT_GE(bar->value() - before, first->width()) << "the first click moved the strip by less than a card";
        pages << wholeCards();
        while (pages.size() < 13 && !inStripView(strip, last)) {
            ASSERT_TRUE(checks::click(right));
            checks::letTheLoopRun(50);
            pages << wholeCards();
        }
        ASSERT_TRUE(inStripView(strip, last)) << "the last tool stays out of reach";
        // No tool is passed over, and no click but the one that stops at the end shows again a card
        // the page before showed whole.
        QSet<int> seen;
        for (qsizetype n = 0; n < pages.size(); ++n) {
            seen |= pages[n];
            if (n > 0 && n + 1 < pages.size()) {
                EXPECT_FALSE(pages[n].intersects(pages[n - 1])) << "click " << n << " shows a card seen already";
            }
        }
        EXPECT_EQ(seen.size(), editor->toolCards().size()) << "a tool was passed over";
        qsizetype toEleventh = 0;
        while (!pages[toEleventh].contains(10)) {
            ++toEleventh;
        }
        // Two cards a page where the editor stands beside the test panel on a laptop's screen.
        EXPECT_LE(toEleventh, 5) << toEleventh << " clicks to reach the eleventh tool";
        checks::checkedShot(
            window, checks::artifactPath(QStringLiteral("workflow-tool-strip-end-%1.png").arg(size.width())));
        qsizetype back = 0;
        for (; back < pages.size() && !inStripView(strip, first); ++back) {
            ASSERT_TRUE(checks::click(left));
            checks::letTheLoopRun(50);
        }
        EXPECT_TRUE(inStripView(strip, first));
        EXPECT_LE(back, pages.size() - 1) << back << " clicks back to the first tool";
    }
}

/// The agent count the builder's sidebar shows on the row of the workflow `name`.
QString shownAgentCount(WorkflowBuilderView* builder, const QString& name)
{
    const QAbstractItemModel* rows = builder->sidebar()->list()->model();
    for (int row = 0; row < rows->rowCount(); ++row) {
        const QModelIndex index = rows->index(row, 0);
        if (index.data().toString() == name && !builder->sidebar()->rowRect(row).isEmpty()) {
            return index.data(WorkflowListModel::CountTextRole).toString();
        }
    }
    return {};
}

// The sidebar's row counts a workflow's agents with the noun agreeing ("0 agents", "1 agent",
// "2 agents"), and an agent's settings read whole where their label is longer than the form's
// column ("Max Rows to Process" for a video's details, "Similarity Threshold" for finding a
// brain's files).
TEST(WorkflowBuilderRouteTest, TheSidebarCountsTheAgentsAndAToolsSettingsReadWhole)
{
    namespace checks = corvane::test::view_checks;
    auto* application = qobject_cast<QApplication*>(QCoreApplication::instance());
    ASSERT_NE(application, nullptr);
    QTemporaryDir home;
    test::ScriptedServer server;
    TestPlatformServices doubles = makeTestPlatformServices();
    Program shell(*application, program_over_home::environment(home, doubles.services, server.baseUrl()));
    WorkflowBuilderView* builder = nullptr;
    ASSERT_NO_FATAL_FAILURE(openBuilder(shell, builder));
    QWidget* window = builder->window();
    window->showNormal();
    window->resize(1280, 800);
    const QString name = QStringLiteral("Research flow");
    AgentListView* list = nullptr;
    ASSERT_NO_FATAL_FAILURE(createThroughSheet(builder, name, list));
    const QString counts[] = { QStringLiteral("0 agents"), QStringLiteral("1 agent"), QStringLiteral("2 agents") };
    for (qsizetype agents = 0; agents < 3; ++agents) {
        SCOPED_TRACE(agents);
        if (agents > 0) {
            QTest::mouseClick(list->addButton(), Qt::LeftButton);
            ASSERT_TRUE(processEventsUntil([&] { return list->sections().size() == agents; }));
        }
        EXPECT_TRUE(processEventsUntil([&] { return shownAgentCount(builder, name) == counts[agents]; }))
            << "the row reads \"" << shownAgentCount(builder, name).toStdString() << '"';
    }

    AgentEditableRow* editor = openAgentEditor(list, 0);
    ASSERT_NE(editor, nullptr);
    const struct
    {
        AgentTool tool;
        ActionType action;
        QString label;
    } settings[] = {
        { AgentTool::youtube, ActionType::get, QStringLiteral("Max Rows to Process") },
        { AgentTool::DuzevArizi, ActionType::findBrainFiles, QStringLiteral("Similarity Threshold") },
    };
    for (const auto& setting : settings) {
        SCOPED_TRACE(setting.label.toStdString());
        ToolSelectionCard* card = nullptr;
        for (ToolSelectionCard* candidate : editor->toolCards()) {
            card = candidate->tool() == setting.tool ? candidate : card;
        }
        ASSERT_NE(card, nullptr);
        editor->toolStrip()->ensureWidgetVisible(card);
        ASSERT_TRUE(checks::click(card));
        ActionButton* action = nullptr;
        ASSERT_TRUE(processEventsUntil([&] {
            for (ActionButton* candidate : editor->actionButtons()) {
                action = candidate->action() == setting.action ? candidate : action;
            }
            return action != nullptr;
        }));
        // Past the strip's edge the user turns the wheel over it, which scrolls it sideways.
        for (QWidget* up = action->parentWidget(); up; up = up->parentWidget()) {
            if (auto* strip = qobject_cast<QScrollArea*>(up)) {
                strip->ensureWidgetVisible(action);
                break;
            }
        }
        checks::letTheLoopRun(20);
        ASSERT_TRUE(checks::click(action));
        QLabel* label = nullptr;
        ASSERT_TRUE(processEventsUntil([&] {
            label = nullptr;
            for (QLabel* candidate : editor->settings()->findChildren<QLabel*>()) {
                label = candidate->isVisible() && candidate->text() == setting.label ? candidate : label;
            }
            return label != nullptr;
        })) << "the settings show no "
            << setting.label.toStdString();
        checks::letTheLoopRun(50);
        EXPECT_GE(label->contentsRect().width(), label->fontMetrics().horizontalAdvance(label->text()))
            << "the label is cut";
        const QStringList cut = checks::cutTexts(window);
        EXPECT_TRUE(cut.isEmpty()) << cut.join(u'\n').toStdString();
    }
    checks::checkedShot(window, checks::artifactPath(QStringLiteral("workflow-agent-settings-whole.png")));
}

} // namespace corvane::ui::workflow_route_test
