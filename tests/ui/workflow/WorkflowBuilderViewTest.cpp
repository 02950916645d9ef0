// The workflow builder's views over the real view model and a temporary workflow store, with the
// desktop's services as doubles; screenshots go under the build folder ("artifacts/workflow-builder-*").
#include "ui/workflow/builder/WorkflowBuilderView.h"
#include "ui/workflow/builder/AgentTestPanel.h"
#include "ui/workflow/builder/AgentWorkflowLibrary.h"
#include "ui/workflow/builder/BuilderControls.h"

#include "ai/ProviderTestSupport.h"
#include "foundation/HttpClient.h"
#include "platform/AlertService.h"
#include "platform/FileChooser.h"
#include "platform/InMemoryClipboard.h"
#include "platform/InMemorySecretStore.h"
#include "testing/AsyncTestSupport.h"
#include "testing/ScriptedServer.h"
#include "testing/ViewChecks.h"
#include "ui/kit/Headings.h"
#include "ui/kit/LumenoMainButton.h"
#include "ui/theme/ThemeStyle.h"
#include "workflow/WorkflowCodec.h"
#include "workflow/WorkflowRunStorage.h"
#include "workflow/WorkflowStorage.h"
#include "workflow/WorkflowTestSupport.h"
#include "workflow/builder/WorkflowBrainDirectory.h"
#include "workflow/tools/AgentToolLogic.h"
#include "workflow/tools/BrainToolLogic.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>
#include <QTextCursor>
#include <QWheelEvent>

#include <gtest/gtest.h>

namespace corvane::ui {
namespace ui_workflow_workflow_builder_view_test {

using async_test::processEventsUntil;
using workflow_test::makeAgent;
using workflow_test::makeWorkflow;
using workflow_test::WorkflowStoreFile;

/// Two brains, with files of the first.
class FixedBrains final : public WorkflowBrainDirectory
{
public:
    // Returns the list as it stands now, so a test may replace choices before it hands the
    // directory to a view.
    QList<WorkflowBrainChoice> brains() override { return choices; }
    QStringList searchFiles(const QUuid& brainId, const QString& text) override
    {
        ++searches;
        // Only the first choice has files and every other id gets an empty list. choices must hold
        // at least one entry, since its first is read without a check.
        return brainId == choices[0].id ? matchingPaths(files, text, maxFileMatches) : QStringList();
    }

    // The ids are random for each instance, so tests take them from here and never write them out.
    QList<WorkflowBrainChoice> choices { { QUuid::createUuid(), QStringLiteral("Research") },
        { QUuid::createUuid(), QStringLiteral("Journal") } };
    // The second path holds a percent sign, to show that a search takes that character literally.
    QStringList files { QStringLiteral("/notes/plan.md"), QStringLiteral("/notes/100% done.md") };
    int searches = 0;
};

QString artifact(const QString& name)
{
    // The folder lies beside the test program. mkpath also succeeds when the folder is already
    // there, so every caller may go through here.
    const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/artifacts");
    QDir().mkpath(folder);
    return folder + u'/' + name;
}

/// A click on a workflow's row in the sidebar.
void clickRow(WorkflowSidebarView* sidebar, int row)
{
    // An item view gets its mouse events on the viewport, and the row's rectangle is used in the
    // viewport's coordinates. The row must exist by then, so callers wait for rowCount() first.
    QTest::mouseClick(sidebar->list()->viewport(), Qt::LeftButton, {}, sidebar->rowRect(row).center());
}

/// Shortcuts act in the active window only.
bool activate(QWidget* widget)
{
    // activateWindow() only asks the window system, which answers later. The loop therefore runs
    // until the window is active, and the result is false if that does not happen in time.
    widget->window()->activateWindow();
    return processEventsUntil([widget] { return widget->window()->isActiveWindow(); });
}

// Every view that open() makes works on the same store and doubles, so a test can prepare data
// before opening, make the database refuse a write while the view is up, and then read what was
// stored or shown.
class WorkflowBuilderViewTest : public ::testing::Test
{
protected:
    // The view belongs to the caller, while its services point at members of the fixture. A local
    // in the test body is destroyed before those members, which keeps the pointers valid. An empty
    // brain name opens the builder with no brain chosen.
    std::unique_ptr<WorkflowBuilderView> open(QString brain = QStringLiteral("Research"))
    {
        WorkflowBuilderServices services;
        services.model.storage = storage;
        services.model.secrets = &secrets;
        services.brains = brains;
        services.alerts = &alerts;
        services.clipboard = &clipboard;
        services.files = &files;
        services.tones = [] {
            return QStringList { QStringLiteral("Formal"), QStringLiteral("Friendly") };
        };
        // A real client talks to the scripted server, so the library's request and its reply take
        // the ordinary HTTP path.
        services.http = std::make_shared<HttpClient>();
        services.library.host = server.baseUrl();
        // This entry's name is found in no scripted reply, so a card called "Shipped one" tells
        // that the list came from here and not from the server.
        services.library.shipped = R"([{"name": "Shipped one", "desc": "From the program", "agents": []}])";
        // Titles are collected in order, so a test can see how often one was set as well as which.
        services.setTitle = [this](const QString& title) {
            titles.append(title);
        };
        auto view = std::make_unique<WorkflowBuilderView>(std::move(services), brain);
        // One fixed size gives rows and screenshots the same layout in each test.
        view->resize(1100, 760);
        view->show();
        return view;
    }

    // Hands the workflow back so that the caller keeps its id. It uses EXPECT because ASSERT can
    // only be used in a function that returns void.
    Workflow store(Workflow workflow)
    {
        EXPECT_TRUE(storage->createWorkflow(workflow).ok());
        return workflow;
    }

    // Must stay above storage: members are initialised in the order they are declared, and storage
    // opens file.path.
    WorkflowStoreFile file;
    std::shared_ptr<SqliteWorkflowStorage> storage = std::make_shared<SqliteWorkflowStorage>(file.path);
    InMemorySecretStore secrets;
    std::shared_ptr<FixedBrains> brains = std::make_shared<FixedBrains>();
    ScriptedAlertService alerts;
    InMemoryClipboard clipboard;
    ScriptedFileChooser files;
    test::ScriptedServer server;
    QStringList titles;
};

TEST_F(WorkflowBuilderViewTest, TheSidebarListsEveryWorkflowWithItsAgentCount)
{
    // None, one and two agents are the cases where the count's wording can differ.
    store(makeWorkflow(QStringLiteral("None"), {}));
    store(makeWorkflow(QStringLiteral("One"), { makeAgent(QStringLiteral("a"), 0) }));
    Workflow two
        = makeWorkflow(QStringLiteral("Two"), { makeAgent(QStringLiteral("a"), 0), makeAgent(QStringLiteral("b"), 1) });
    // Only this workflow loses its description, so its row can be measured against the row of
    // "One".
    two.description.clear();
    store(two);
    auto view = open(QString());
    ASSERT_TRUE(processEventsUntil([&] { return view->sidebar()->rowCount() == 3; }));
    // Keyed by name, because the order of the rows is not what this test is about.
    QHash<QString, QString> counts;
    QHash<QString, int> heights;
    const QAbstractItemModel* rows = view->sidebar()->list()->model();
    for (int row = 0; row < rows->rowCount(); ++row) {
        const QModelIndex index = rows->index(row, 0);
        counts.insert(index.data().toString(), index.data(WorkflowListModel::CountTextRole).toString());
        heights.insert(index.data().toString(), view->sidebar()->rowRect(row).height());
    }
    // The singular is for exactly one; zero takes the plural like two does.
    EXPECT_EQ(counts.value(QStringLiteral("None")), u"0 agents");
    EXPECT_EQ(counts.value(QStringLiteral("One")), u"1 agent");
    EXPECT_EQ(counts.value(QStringLiteral("Two")), u"2 agents");
    EXPECT_LT(heights.value(QStringLiteral("Two")), heights.value(QStringLiteral("One")))
        << "an empty description takes no line";
    EXPECT_TRUE(view->emptyView()->isVisible()) << "loading selects nothing";

    // Read from the model and not assumed, since any of the three may be in the first row.
    const QString name = rows->index(0, 0).data().toString();
    clickRow(view->sidebar(), 0);
    ASSERT_TRUE(processEventsUntil([&] { return view->agentList() && view->agentList()->isVisible(); }));
    AgentListView* list = view->agentList();
    clickRow(view->sidebar(), 0);
    // Gives a late rebuild the chance to run; without it the pointer comparison below could pass
    // too early.
    QCoreApplication::processEvents();
    EXPECT_EQ(view->agentList(), list) << "the same workflow keeps its list";
    // The second click reports its title again although the list widget is kept, hence the name
    // twice.
    EXPECT_EQ(titles, QStringList({ name, name }));
}

TEST_F(WorkflowBuilderViewTest, DeletingClearsTheSelectionOnlyWhenTheStoreDeleted)
{
    // The copy that store() returns carries the id, which the delete request needs.
    const Workflow kept = store(makeWorkflow(QStringLiteral("Kept"), {}));
    auto view = open();
    ASSERT_TRUE(processEventsUntil([&] { return view->sidebar()->rowCount() == 1; }));
    clickRow(view->sidebar(), 0);
    ASSERT_TRUE(processEventsUntil([&] { return view->agentList() != nullptr; }));

    // The refusal comes from SQLite itself, so the failure passes through the real storage and
    // view model as a failed delete would.
    file.exec(
        QStringLiteral("CREATE TRIGGER refuse BEFORE DELETE ON workflow BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    // Emitting the signal goes straight to the handling of the request, without the control that
    // normally raises it.
    Q_EMIT view->sidebar()->deleteRequested(kept);
    // The banner marks the end of the failed delete. Checked any earlier, the list and the row
    // would still be there for the simple reason that nothing had happened yet.
    ASSERT_TRUE(processEventsUntil([&] { return !alerts.banners().isEmpty(); }));
    EXPECT_EQ(alerts.banners().first().title, u"The workflow was not deleted");
    EXPECT_TRUE(view->agentList() && view->agentList()->isVisible());
    EXPECT_EQ(view->sidebar()->rowCount(), 1);

    file.exec(QStringLiteral("DROP TRIGGER refuse"));
    // The same request again, now that the database allows it; only this one may remove the row
    // and bring back the empty view.
    Q_EMIT view->sidebar()->deleteRequested(kept);
    ASSERT_TRUE(processEventsUntil([&] { return view->sidebar()->rowCount() == 0 && view->emptyView()->isVisible(); }));
}

TEST_F(WorkflowBuilderViewTest, TheNewWorkflowSheetCreatesTrimmedAndShowsFailuresWithoutClosing)
{
    auto view = open();
    // The sheet is opened from the empty view's button, which is on show because no workflow is
    // selected.
    QTest::mouseClick(view->emptyView()->createButton(), Qt::LeftButton);
    NewWorkflowSheet* sheet = view->newSheet();
    ASSERT_TRUE(sheet && sheet->isVisible());
    EXPECT_FALSE(sheet->createButton()->isEnabled());
    ASSERT_TRUE(activate(sheet));
    // Spaces and a tab leave nothing once trimmed, so this counts as no name.
    QTest::keyClicks(sheet->nameField(), QStringLiteral(" \t "));
    EXPECT_FALSE(sheet->createButton()->isEnabled());
    // The shortcut has to obey the same condition as the button; otherwise the keyboard could
    // create a workflow with a blank name.
    QTest::keyClick(sheet, Qt::Key_Return, Qt::ControlModifier);
    EXPECT_TRUE(sheet->isVisible()) << "Ctrl+Return does nothing while the button is disabled";

    // The outer spaces are there to be trimmed. They stay in the field, and only the stored name
    // loses them: "  Weekly review " becomes "Weekly review".
    sheet->nameField()->setText(QStringLiteral("  Weekly review "));
    // Every insert into the table now fails, so the name is valid and the error can only come from
    // storing it.
    file.exec(
        QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON workflow BEGIN SELECT RAISE(ABORT, 'no room'); END"));
    QTest::keyClick(sheet, Qt::Key_Return, Qt::ControlModifier);
    ASSERT_TRUE(processEventsUntil([&] { return sheet->errorLine()->isVisible(); }));
    EXPECT_TRUE(sheet->isVisible());
    EXPECT_TRUE(sheet->nameField()->isEnabled());
    // After a failure the field is open for typing and holds the text exactly as entered, so the
    // user can try again without retyping.
    EXPECT_EQ(sheet->nameField()->text(), u"  Weekly review ");

    file.exec(QStringLiteral("DROP TRIGGER refuse"));
    QTest::mouseClick(sheet->createButton(), Qt::LeftButton);
    // newSheet() is null once the sheet has closed, so the local pointer must not be used from
    // here on.
    ASSERT_TRUE(processEventsUntil([&] { return !view->newSheet() && view->agentList(); }));
    EXPECT_EQ(view->agentList()->header()->text(), u"Weekly review");
    // Read from the store and not from the view, to show that the trimmed name was also written.
    EXPECT_EQ(storage->getAllWorkflows()->first().name, u"Weekly review");
}

TEST_F(WorkflowBuilderViewTest, TheEditSheetShowsTheNewNameOnlyOnceStored)
{
    store(makeWorkflow(QStringLiteral("Old"), {}));
    auto view = open();
    ASSERT_TRUE(processEventsUntil([&] { return view->sidebar()->rowCount() == 1; }));
    clickRow(view->sidebar(), 0);
    ASSERT_TRUE(processEventsUntil([&] { return view->agentList() != nullptr; }));
    // The same list widget is used to the end of the test: a change of name updates its header and
    // does not need another selection.
    AgentListView* list = view->agentList();
    QTest::mouseClick(list->settingsButton(), Qt::LeftButton);
    EditWorkflowSheet* sheet = list->editSheet();
    ASSERT_TRUE(sheet);
    // The edit sheet keeps outer spaces, unlike the sheet for a new workflow: " New " is stored
    // and shown just so.
    sheet->nameField()->setText(QStringLiteral(" New "));
    file.exec(
        QStringLiteral("CREATE TRIGGER refuse BEFORE UPDATE ON workflow BEGIN SELECT RAISE(ABORT, 'locked'); END"));
    QTest::mouseClick(sheet->updateButton(), Qt::LeftButton);
    ASSERT_TRUE(processEventsUntil([&] { return sheet->errorLine()->isVisible(); }));
    // The header may change only after the store has accepted the update. Showing the new name
    // earlier would leave the view and the database saying different things after a refusal.
    EXPECT_EQ(list->header()->text(), u"Old");
    file.exec(QStringLiteral("DROP TRIGGER refuse"));
    // The sheet stayed open after the error, so the same button serves for the second try.
    QTest::mouseClick(sheet->updateButton(), Qt::LeftButton);
    ASSERT_TRUE(processEventsUntil([&] { return list->header()->text() == u" New "; }));
    EXPECT_EQ(storage->getAllWorkflows()->first().name, u" New ");
}

TEST_F(WorkflowBuilderViewTest, AnAgentDroppedAboveTheFirstMovesToTheTopAndItsOrderIsStored)
{
    // Three agents, so that a move from the end to the top also shows whether the two others keep
    // their order.
    const Workflow flow = store(makeWorkflow(QStringLiteral("Flow"),
        { makeAgent(QStringLiteral("first"), 0), makeAgent(QStringLiteral("second"), 1),
            makeAgent(QStringLiteral("third"), 2) }));
    auto view = open();
    ASSERT_TRUE(processEventsUntil([&] { return view->sidebar()->rowCount() == 1; }));
    clickRow(view->sidebar(), 0);
    // The drop is computed from the position of a row, so the sections must be laid out and
    // visible first.
    ASSERT_TRUE(processEventsUntil([&] {
        return view->agentList() && view->agentList()->sections().size() == 3
            && view->agentList()->sections().first()->isVisible();
    }));
    AgentListView* list = view->agentList();
    AgentSection* top = list->sections().first();
    // Index 2 is "third". The point lies two pixels under the upper edge of the first row, given
    // in the coordinates of rowsHost, and so counts as above that row.
    list->dropAgent(2, top->mapTo(list->rowsHost(), QPoint(top->width() / 2, 2)));
    ASSERT_TRUE(processEventsUntil([&] {
        // Polls the database, because the new order is written after the drop returns. The result
        // is tested before its agents are read, since a read may fail.
        const Result<Workflow> stored = storage->getWorkflow(flow.id);
        return stored && stored->agents.first().name == u"third";
    }));
    QStringList shown;
    for (const Agent& agent : list->controller().agents()) {
        shown.append(agent.name);
    }
    // The dragged agent goes first and the others move down by one, in the editor's own list as
    // well as in the store.
    EXPECT_EQ(shown, QStringList({ QStringLiteral("third"), QStringLiteral("first"), QStringLiteral("second") }));
}

TEST_F(WorkflowBuilderViewTest, TheEditorShowsTheSettingsOfEachToolActionAndSource)
{
    // One setup of the editor, with the object names of settings that must be visible and of those
    // that must not exist. A name in neither list is not checked for that case.
    struct Case
    {
        const char* name;
        AgentTool tool;
        ActionType action;
        AgentInputSource source;
        QStringList shown;
        QStringList hidden;
    };
    const QString picker = QStringLiteral("brainPicker");
    const QString filesList = QStringLiteral("multiSelectList");
    const QString query = QStringLiteral("brainSearchQuery");
    const QString contexts = QStringLiteral("maxContextsCount");
    const QString threshold = QStringLiteral("similarityThreshold");
    const QString path = QStringLiteral("configuredPath");
    const QString rows = QStringLiteral("maxRowsToProcess");
    // The cases pin down the conditions. The brain picker comes with a fixed source or the
    // previous agent, not with the initial or a dynamic input. The threshold belongs to
    // findBrainFiles. A file read asks for a path when its source is fixed but not when the input
    // is the initial one, while a write asks for it after the previous agent.
    const Case cases[] = {
        { "brain files of a fixed brain", AgentTool::DuzevArizi, ActionType::readBrainFiles, AgentInputSource::fixed,
            { picker, filesList }, { query, contexts, threshold } },
        { "brain search after the previous agent", AgentTool::DuzevArizi, ActionType::searchBrainFiles,
            AgentInputSource::previousAgent, { picker, query, contexts }, { filesList, threshold } },
        { "brain search on the session's brain", AgentTool::DuzevArizi, ActionType::searchBrain,
            AgentInputSource::initial, { query, contexts }, { picker, filesList } },
        { "find brain files", AgentTool::DuzevArizi, ActionType::findBrainFiles, AgentInputSource::dynamic,
            { threshold }, { query, contexts, picker } },
        { "file read of the initial input", AgentTool::fileSystem, ActionType::read, AgentInputSource::initial, {},
            { path } },
        { "file read of a fixed file", AgentTool::fileSystem, ActionType::read, AgentInputSource::fixed, { path }, {} },
        { "file write", AgentTool::fileSystem, ActionType::write, AgentInputSource::previousAgent, { path }, {} },
        { "video get", AgentTool::youtube, ActionType::get, AgentInputSource::initial, { rows }, {} },
        { "video search", AgentTool::youtube, ActionType::search, AgentInputSource::initial, {}, { rows } },
    };
    // The third service, which would supply what a run needs, is left empty, as nothing is run
    // here.
    WorkflowViewModel model({ storage, &secrets, {} }, QStringLiteral("Research"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Agent agent = makeAgent(QStringLiteral("Agent"), 1, c.tool, c.source);
        // Relies on makeAgent having given the agent an action, because first() must not be called
        // on an empty list.
        agent.actions.first().type = c.action;
        // A new editor for each case, so no setting is left over from the one before.
        AgentEditableRow editor(
            AgentEditorState::load(agent, QStringLiteral("Research")), { &model, brains.get(), &files, {} });
        editor.show();
        for (const QString& name : c.shown) {
            QWidget* found = editor.settings()->findChild<QWidget*>(name);
            EXPECT_TRUE(found && found->isVisible()) << name.toStdString();
        }
        for (const QString& name : c.hidden) {
            // A hidden setting must be absent altogether; one that was merely invisible would
            // still be found here and fail.
            EXPECT_EQ(editor.settings()->findChild<QWidget*>(name), nullptr) << name.toStdString();
        }
        // Each setting's label is read whole ("Max Rows to Process" among them).
        for (QLabel* label : editor.settings()->findChildren<QLabel*>()) {
            // Labels that wrap are skipped, since they are narrower than their text on purpose,
            // and so are invisible and empty ones.
            if (label->isVisible() && !label->wordWrap() && !label->text().isEmpty()) {
                // horizontalAdvance is the width of the text on one line in the label's own font.
                // A label narrower than that cuts its text.
                EXPECT_GE(label->width(), label->fontMetrics().horizontalAdvance(label->text()))
                    << "cut: " << label->text().toStdString();
            }
        }
    }
}

// The strip shows no bar: a plain mouse wheel over it moves it sideways, so the last tool is in
// reach without the arrows, and turning the wheel back returns to the first.
TEST_F(WorkflowBuilderViewTest, APlainWheelOverTheToolStripBringsEveryToolIntoView)
{
    WorkflowViewModel model({ storage, &secrets, {} }, QStringLiteral("Research"));
    // The agent has no tool, so no card is chosen when the strip opens.
    AgentEditableRow editor(AgentEditorState::load(makeAgent(QStringLiteral("Agent"), 1, std::nullopt), QString()),
        { &model, brains.get(), &files, {} });
    editor.resize(800, 600);
    editor.show();
    // Sizes and the scroll range are settled once the window is exposed; before that the positions
    // of the cards mean little.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&editor));
    auto* strip = editor.findChild<QAbstractScrollArea*>(QStringLiteral("toolStrip"));
    ASSERT_NE(strip, nullptr);
    // The card's rectangle is brought into the viewport's coordinates and has to fit whole, so a
    // card cut at the edge does not count as in view.
    const auto inView = [strip](QWidget* card) {
        return strip->viewport()->rect().contains(QRect(card->mapTo(strip->viewport(), QPoint()), card->size()));
    };
    const auto turn = [strip](int delta) {
        const QPoint at = strip->viewport()->rect().center();
        // The event has an angle on the vertical axis only, no pixel distance and no modifier,
        // like a plain mouse wheel; 120 is one notch in Qt. sendEvent delivers it before it
        // returns, so the position can be read at once.
        QWheelEvent wheel(QPointF(at), QPointF(strip->viewport()->mapToGlobal(at)), QPoint(), QPoint(0, delta),
            Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(strip->viewport(), &wheel);
    };
    // Without this the loops would have nothing to do, and the test would pass on a strip that
    // never moves.
    ASSERT_FALSE(inView(editor.toolCards().last())) << "the strip is wider than its view";
    // The limit of 40 notches ends the loop if the wheel has no effect; the check after it then
    // reports the failure.
    for (int i = 0; i < 40 && !inView(editor.toolCards().last()); ++i) {
        turn(-120);
    }
    EXPECT_TRUE(inView(editor.toolCards().last())) << "the wheel does not move the strip sideways";
    for (int i = 0; i < 40 && !inView(editor.toolCards().first()); ++i) {
        // The opposite sign turns the wheel back, towards the first tool.
        turn(120);
    }
    EXPECT_TRUE(inView(editor.toolCards().first()));
}

TEST_F(WorkflowBuilderViewTest, TheEditorsToolStripActionsAndNumbersFollowTheUser)
{
    WorkflowViewModel model({ storage, &secrets, {} }, QStringLiteral("Research"));
    Agent agent = makeAgent(QStringLiteral("Agent"), 1, std::nullopt);
    // With neither a tool nor an action there is nothing to save, so the button starts disabled
    // and no action buttons are shown.
    agent.actions.clear();
    AgentEditableRow editor(AgentEditorState::load(agent, QString()), { &model, brains.get(), &files, {} });
    editor.resize(800, 600);
    editor.show();
    EXPECT_FALSE(editor.saveButton()->isEnabled());
    EXPECT_TRUE(editor.actionButtons().isEmpty());
    // Checking the count and the last text together shows that "Fixed" is the fifth and final
    // source.
    EXPECT_EQ(editor.inputSourcePicker()->count(), 5);
    EXPECT_EQ(editor.inputSourcePicker()->itemText(4), u"Fixed");

    // The strip's arrow turns a page at a time: its first click shows tools that were hidden, and a
    // few reach the last; once there, it stays.
    QAbstractButton* right = editor.findChild<QAbstractButton*>(QStringLiteral("toolsRight"));
    ASSERT_NE(right, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&editor));
    QScrollArea* tools = editor.toolStrip();
    QScrollBar* strip = tools->horizontalScrollBar();
    // The clicks below prove something only if the strip is wider than its view.
    ASSERT_GT(strip->maximum(), 0) << "every tool fits: the arrows have nothing to show";
    const auto inView = [tools](QWidget* card) {
        return tools->viewport()->rect().contains(QRect(card->mapTo(tools->viewport(), QPoint()), card->size()));
    };
    QTest::mouseClick(right, Qt::LeftButton);
    // A page has to move the strip by at least the width of one card; a scroll bar's usual small
    // step would fall short of that.
    EXPECT_GE(strip->value(), editor.toolCards().first()->width()) << "the first click moved the strip little";
    // Starts at 1 for the click already made. The loop gives up at 6 but no more than 4 are
    // accepted, so a last card that is out of reach and one that is merely slow to reach fail on
    // different lines.
    int clicks = 1;
    for (; clicks < 6 && !inView(editor.toolCards().last()); ++clicks) {
        QTest::mouseClick(right, Qt::LeftButton);
    }
    EXPECT_TRUE(inView(editor.toolCards().last()));
    EXPECT_LE(clicks, 4);
    // One click more at the end of the range must neither wrap round nor move back.
    QTest::mouseClick(right, Qt::LeftButton);
    EXPECT_EQ(strip->value(), strip->maximum());

    // The fifth card is the api tool. Choosing it brings two actions with the first selected,
    // which is enough to enable saving.
    QTest::mouseClick(editor.toolCards()[4], Qt::LeftButton);
    ASSERT_EQ(editor.state().selectedTool, AgentTool::api);
    ASSERT_EQ(editor.actionButtons().size(), 2);
    EXPECT_TRUE(editor.actionButtons()[0]->isSelected());
    EXPECT_TRUE(editor.saveButton()->isEnabled());
    QTest::mouseClick(editor.actionButtons()[1], Qt::LeftButton);
    // The chosen action is read from the editor's state, which is what a save takes, and not from
    // the look of the button.
    EXPECT_EQ(editor.state().firstActionType(), ActionType::post);
    EXPECT_EQ(editor.settings()->findChildren<QLabel*>(QStringLiteral("pairText")).size(), 1);

    // Sets the tool without a click on its card.
    editor.chooseTool(AgentTool::ai);
    // Looked up after the tool is chosen, because the settings on show depend on the tool.
    auto* tokens = editor.settings()->findChild<QLineEdit*>(QStringLiteral("maxWords"));
    ASSERT_NE(tokens, nullptr);
    tokens->clear();
    QTest::keyClicks(tokens, QStringLiteral("-3"));
    // After the field was cleared and "-3" typed, the state still reads 2000, while the 0 typed
    // next is taken. The lowest value accepted is therefore zero, not one.
    EXPECT_EQ(editor.state().maxWords.value, 2000) << "a negative count is refused";
    tokens->clear();
    QTest::keyClicks(tokens, QStringLiteral("0"));
    EXPECT_EQ(editor.state().maxWords.value, 0);

    QList<Agent> saved;
    // The handler runs while the signal is being emitted, so saved can be read right after the key
    // press.
    QObject::connect(&editor, &AgentEditableRow::saveRequested, [&saved](const Agent& agent) { saved.append(agent); });
    // A blank name disables saving even though a tool and an action are set.
    editor.nameField()->setPlainText(QStringLiteral("   "));
    EXPECT_FALSE(editor.saveButton()->isEnabled());
    editor.nameField()->setPlainText(QStringLiteral("Writer"));
    ASSERT_TRUE(activate(&editor));
    // The key press goes to the name field, which is a text editor: Return with Control must save
    // the agent from there.
    editor.nameField()->setFocus();
    QTest::keyClick(editor.nameField(), Qt::Key_Return, Qt::ControlModifier);
    ASSERT_EQ(saved.size(), 1);
    EXPECT_EQ(saved[0].tool, AgentTool::ai);
    EXPECT_EQ(saved[0].name, u"Writer");
}

TEST_F(WorkflowBuilderViewTest, TheFileListSearchesTheChosenBrainAndTogglesChips)
{
    // Bound to the first brain, the only one for which the double finds files.
    MultiSelectList list(brains.get(), brains->choices[0].id, {});
    list.show();
    // Both paths would match if the percent sign were a wildcard, as it is in SQL's LIKE. Taken
    // literally it leaves one result.
    QTest::keyClicks(list.searchField(), QStringLiteral("%"));
    ASSERT_TRUE(processEventsUntil([&] { return list.results()->count() == 1; }));
    EXPECT_EQ(list.results()->item(0)->text(), u"/notes/100% done.md");
    // The item's rectangle is in the coordinates of the viewport, which is also where the list
    // receives its clicks.
    QTest::mouseClick(list.results()->viewport(), Qt::LeftButton, {},
        list.results()->visualItemRect(list.results()->item(0)).center());
    ASSERT_TRUE(processEventsUntil([&] { return !list.selectedItems().isEmpty(); }));
    EXPECT_EQ(list.selectedItems(), QStringList({ QStringLiteral("/notes/100% done.md") }));
    ASSERT_EQ(list.chips().size(), 1);
    // A click on a chip takes its path out of the selection at once, so no wait is needed.
    QTest::mouseClick(list.chips().first(), Qt::LeftButton);
    EXPECT_TRUE(list.selectedItems().isEmpty());
    list.searchField()->setText(QStringLiteral("zzz"));
    // One row alone could also be a real match. The row with the message carries no data under
    // UserRole, and that tells the two apart.
    ASSERT_TRUE(processEventsUntil(
        [&] { return list.results()->count() == 1 && !list.results()->item(0)->data(Qt::UserRole).isValid(); }));
    EXPECT_EQ(list.results()->item(0)->text(), u"No matching files found");
    // An empty search hides the results altogether and does not show the message for no matches.
    list.searchField()->clear();
    ASSERT_TRUE(processEventsUntil([&] { return !list.results()->isVisible(); }));
}

TEST_F(WorkflowBuilderViewTest, TheKeyValueSheetRefusesBlankKeysAndLineBreaks)
{
    QList<KeyValuePair> added;
    // The callback collects the pairs, so the last check sees exactly what the sheet hands on and
    // that it does so once.
    AddKeyValueSheet sheet(
        QStringLiteral("Add Header"),
        [&added](QString key, QString value) {
            added.append({ key, value });
        },
        nullptr);
    sheet.show();
    QTest::keyClicks(sheet.keyField(), QStringLiteral("   "));
    EXPECT_FALSE(sheet.addButton()->isEnabled());
    // The key is valid now, so the button can only be disabled because of the line break in the
    // value. In an HTTP header a line break would end the line and let the rest pass for a header
    // of its own.
    sheet.keyField()->setText(QStringLiteral(" X-Trace "));
    sheet.valueField()->setText(QStringLiteral("a\nb"));
    EXPECT_FALSE(sheet.addButton()->isEnabled());
    // An empty value is allowed; only the key has to hold something.
    sheet.valueField()->setText(QString());
    ASSERT_TRUE(sheet.addButton()->isEnabled());
    QTest::mouseClick(sheet.addButton(), Qt::LeftButton);
    // The key arrives trimmed, " X-Trace " as "X-Trace", and the value as an empty text.
    EXPECT_EQ(added, QList<KeyValuePair>({ { QStringLiteral("X-Trace"), QString() } }));
}

TEST_F(WorkflowBuilderViewTest, TheLibraryFallsBackToTheShippedListAndImportsOnce)
{
    // Both the status and the body are unusable, since the body is HTML and not JSON.
    server.on("GET", QStringLiteral("/WF-library.json"), { 500, {}, "<html>oops</html>" });
    auto view = open();
    QTest::mouseClick(view->emptyView()->libraryButton(), Qt::LeftButton);
    AgentWorkflowLibrary* library = view->library();
    ASSERT_NE(library, nullptr);
    // Waits for the loading to end as well as for the card, so that the requests are counted when
    // no more are to come.
    ASSERT_TRUE(processEventsUntil([&] { return !library->isLoading() && library->cards().size() == 1; }));
    EXPECT_EQ(library->cards().first()->entry().name, u"Shipped one");
    // A single request means that the failure leads straight to the shipped list, without a second
    // try.
    ASSERT_EQ(server.requests().size(), 1u);
    EXPECT_TRUE(server.requests()[0].query.startsWith(QStringLiteral("random=")));

    WorkflowCard* card = library->cards().first();
    // Two clicks with no wait between them, as in a hasty double click. The second must not start
    // an import of its own.
    QTest::mouseClick(card->addButton(), Qt::LeftButton);
    QTest::mouseClick(card->addButton(), Qt::LeftButton);
    ASSERT_TRUE(processEventsUntil([&] { return !view->library(); }));
    EXPECT_EQ(storage->getAllWorkflows()->size(), 1) << "two clicks import once";
    // The imported workflow becomes the selected one, so the builder shows it when the library
    // closes.
    ASSERT_TRUE(view->model().selectedWorkflow().has_value());
    EXPECT_EQ(view->model().selectedWorkflow()->name, u"Shipped one");
    EXPECT_TRUE(*storage->isTrusted(view->model().selectedWorkflow()->id))
        << "the program's own library is no import to confirm";
}

TEST_F(WorkflowBuilderViewTest, ScreenshotsOfBuilderEditorAndLibraryInBothAppearances)
{
    // Two agents give the builder one connector to draw, and the first is a brain search so that
    // the open editor shows its settings.
    Agent reader = makeAgent(QStringLiteral("Read the notes"), 0, AgentTool::DuzevArizi);
    reader.actions.first().type = ActionType::searchBrain;
    store(makeWorkflow(QStringLiteral("Morning brief"), { reader, makeAgent(QStringLiteral("Summarize"), 1) }));
    // The library is opened once for each look, so two replies are scripted for its address.
    server.on("GET", QStringLiteral("/WF-library.json"),
        { 200, {},
            R"([{"name": "Summarize Brain Files", "desc": "Summarizes the given brain files", "agents": []},
                {"name": "Meeting notes", "desc": "Turns a transcript into notes", "agents": []}])" });
    server.on("GET", QStringLiteral("/WF-library.json"),
        { 200, {},
            R"([{"name": "Summarize Brain Files", "desc": "Summarizes the given brain files", "agents": []}])" });
    auto* application = qobject_cast<QApplication*>(QCoreApplication::instance());
    // The theme is applied to the whole application, so the palette is kept here and put back at
    // the end for the tests that follow.
    const QPalette palette = QApplication::palette();
    namespace checks = corvane::test::view_checks;
    // The mean lightness of each picture, by its name, in the light look and then the dark one.
    QMap<QString, QList<double>> lightness;
    // Saves the picture and appends its mean lightness under the picture's name. The list relies
    // on the order of the looks: index 0 is light, index 1 is dark.
    const auto shoot = [&](QWidget* shown, const QString& name, const QString& look) {
        lightness[name] << checks::meanLightness(
            checks::checkedShot(shown, artifact(QStringLiteral("workflow-") + name + u'-' + look + u".png")));
    };
    for (const bool dark : { false, true }) {
        // Applied before the view is made, so that its widgets are built under the look they are
        // shot in.
        applyCorvaneTheme(*application, dark);
        const QString look = dark ? QStringLiteral("dark") : QStringLiteral("light");
        auto view = open();
        ASSERT_TRUE(processEventsUntil([&] { return view->sidebar()->rowCount() == 1; }));
        clickRow(view->sidebar(), 0);
        // Waits for the last section to be visible, so the picture shows the whole list.
        ASSERT_TRUE(processEventsUntil([&] {
            return view->agentList() && view->agentList()->sections().size() == 2
                && view->agentList()->sections().last()->isVisible();
        }));
        EXPECT_EQ(view->agentList()->connectorCount(), 1);
        shoot(view.get(), QStringLiteral("builder"), look);
        // A click on an agent's card opens its editor in place, and the editor then becomes part
        // of the next picture.
        ASSERT_TRUE(checks::click(view->agentList()->sections().first()->card()));
        ASSERT_TRUE(processEventsUntil(
            [&] { return view->agentList()->openEditor() && view->agentList()->openEditor()->isVisible(); }));
        EXPECT_NE(view->agentList()->detailsButton(), nullptr);
        shoot(view.get(), QStringLiteral("editor"), look);
        view->showLibrary();
        ASSERT_TRUE(processEventsUntil([&] { return view->library() && !view->library()->isLoading(); }));
        // Loading has ended, but the cards may still wait for their layout; one more turn of the
        // loop lets them settle before the picture.
        QCoreApplication::processEvents();
        shoot(view->library(), QStringLiteral("library"), look);
    }
    for (auto shot = lightness.cbegin(); shot != lightness.cend(); ++shot) {
        ASSERT_EQ(shot.value().size(), 2) << shot.key().toStdString();
        // The dark picture must be darker by more than 60: with a light mean of 200, a dark mean
        // of 139 passes and 140 does not. This catches a view that keeps light colours under the
        // dark theme.
        EXPECT_LT(shot.value().at(1) + 60, shot.value().at(0))
            << shot.key().toStdString() << " reads as light in the dark look";
    }
    // Goes back to the light theme first and then to the exact palette from before the test.
    applyCorvaneTheme(*application, false);
    QApplication::setPalette(palette);
}

/// The brains as the run's tools know them: by name only, as a workflow stores its brain.
class NamedBrains final : public WorkflowBrains
{
public:
    // Every brain exists, yet no name leads to an id and no id to a name. A run therefore cannot
    // find the brain's id through this class, and the id has to come from the choice made in the
    // panel.
    QCoro::Task<bool> brainExists(QString) override { co_return true; }
    QCoro::Task<std::optional<QString>> brainNameOf(QUuid) override { co_return std::nullopt; }
    QCoro::Task<std::optional<QUuid>> brainIdOf(QString) override { co_return std::nullopt; }
    QCoro::Task<Result<QList<WorkflowDocument>>> search(
        QString, std::optional<QUuid>, QString, int, QString, std::optional<QString>) override
    {
        // A search succeeds with no documents, so the run goes on as with a brain that holds
        // nothing.
        co_return QList<WorkflowDocument>();
    }
    QCoro::Task<Result<QStringList>> filePaths(QString, std::optional<QUuid>) override { co_return QStringList(); }
    QCoro::Task<Result<void>> addText(QString, std::optional<QUuid>, QString, QString) override { co_return {}; }
};

// The redactor, the server and the provider used below come from the second base; the first only
// makes this a GoogleTest fixture.
class TestPanelRedactionTest : public ::testing::Test, public test::ProviderFixtureBase
{
};

// The test run goes in the brain picked in the panel, by its id: a brain called "default" set to
// "Always On" while redaction is off elsewhere sends placeholders, and the output shows the names.
TEST_F(TestPanelRedactionTest, ARunInThePickedBrainIsRedactedUnderThatBrainsOwnSetting)
{
    redactor.names = { QStringLiteral("Alice Moreau") };
    // Redaction is off in general, so a placeholder in the request can only come from the policy
    // of the picked brain.
    redactor.policy = { false, QStringLiteral("global-off") };
    auto brains = std::make_shared<FixedBrains>();
    brains->choices
        = { { QUuid::createUuid(), QStringLiteral("Journal") }, { QUuid::createUuid(), QStringLiteral("default") } };
    // The policies are keyed by the id without braces. QUuid's toString() adds braces unless told
    // otherwise, and such a key would be a different text.
    redactor.brainPolicies[brains->choices[1].id.toString(QUuid::WithoutBraces)] = { true, QStringLiteral("on") };
    // The reply comes in two pieces with the placeholder in the first. They join to "Dear
    // PERSON_1, thanks.", and the name has to be put back for display.
    server.on("POST", QStringLiteral("/v1/chat/completions"),
        test::ScriptedResponse::eventStream(
            { test::sseChunk("Dear PERSON_1,"), test::sseChunk(" thanks."), test::sseDone() }));
    WorkflowStoreFile file;
    // The workflows and their runs are kept in the same database file, each through its own
    // storage.
    auto storage = std::make_shared<SqliteWorkflowStorage>(file.path);
    auto runs = std::make_shared<SqliteWorkflowRunStorage>(file.path);
    const Workflow workflow
        = makeWorkflow(QStringLiteral("Letter"), { workflow_test::makeAgent(QStringLiteral("writer"), 0) });
    ASSERT_TRUE(storage->createWorkflow(workflow).ok());
    InMemorySecretStore secrets;
    auto model = std::make_shared<ProviderModelCall>(provider());
    WorkflowViewModel vm(
        { storage, &secrets,
            [&] {
                // Captures the model call and the run storage by reference; both are declared
                // before the view model and so outlive it.
                ToolServices tools;
                tools.model = model;
                tools.brains = std::make_shared<NamedBrains>();
                return WorkflowRunServices { runs, std::make_shared<AgentToolFactory>(tools), nullptr, nullptr };
            } },
        QStringLiteral("Journal"));
    // The workflow has to be loaded before it can be selected by its id.
    ASSERT_TRUE(async_test::awaitResult(vm.loadWorkflows()).ok());
    vm.selectWorkflow(workflow.id);
    AgentTestPanel panel(vm, brains.get(), [](const QUrl&) {});
    panel.show();
    ASSERT_EQ(panel.brainPicker()->currentText(), u"Journal");
    // The panel starts on "Journal", the view model's own brain, so this changes the choice.
    // Without it the run would use a brain that has no policy of its own.
    panel.brainPicker()->setCurrentIndex(panel.brainPicker()->findText(QStringLiteral("default")));
    QTest::keyClicks(panel.inputField(), QStringLiteral("Write to Alice Moreau"));
    QTest::mouseClick(panel.runButton(), Qt::LeftButton);
    // Waiting only for the run to be over would succeed before it had begun. The request must have
    // reached the server as well.
    ASSERT_TRUE(processEventsUntil([&] {
        return !server.requestsTo("POST", QStringLiteral("/v1/chat/completions")).empty() && !vm.isRunningTest();
    }));

    // The raw body is searched, so the name would be found in whatever field it had slipped into.
    const QByteArray sent = server.requestsTo("POST", QStringLiteral("/v1/chat/completions")).front().body;
    EXPECT_FALSE(sent.contains("Alice Moreau")) << sent.toStdString();
    EXPECT_TRUE(sent.contains("PERSON_1")) << sent.toStdString();
    // The user reads the real name although the model only ever saw the placeholder.
    EXPECT_TRUE(panel.output()->toPlainText().contains(u"Dear Alice Moreau, thanks."))
        << panel.output()->toPlainText().toStdString();
}

} // namespace ui_workflow_workflow_builder_view_test

using namespace ui_workflow_workflow_builder_view_test;
} // namespace corvane::ui

namespace corvane::ui {
namespace ui_workflow_workflow_builder_view_test {

TEST_F(WorkflowBuilderViewTest, TheTestPanelRunsOnlyWithInputAndRendersMarkdownWithoutHtml)
{
    WorkflowViewModel model({ storage, &secrets, {} }, QStringLiteral("Research"));
    QList<QUrl> opened;
    AgentTestPanel panel(model, brains.get(), [&opened](const QUrl& url) { opened.append(url); });
    panel.show();
    EXPECT_EQ(panel.brainPicker()->count(), 2);
    // The panel starts with the view model's brain.
    EXPECT_EQ(panel.brainPicker()->currentText(), u"Research");
    EXPECT_FALSE(panel.runButton()->isEnabled());
    // A single character is enough input to enable the run.
    QTest::keyClicks(panel.inputField(), QStringLiteral("a"));
    EXPECT_TRUE(panel.runButton()->isEnabled());
    EXPECT_EQ(panel.runButton()->text(), u"Run Test");
    EXPECT_FALSE(panel.runningLabel()->isVisible());

    // The text is handed straight to the function that renders it, so no run is needed to test the
    // Markdown.
    AgentTestPanel::showOutput(panel.output(),
        QStringLiteral("**Agent Output:**\n\n<b>raw</b> [site](https://example.com) [file](file:///etc/passwd)"));
    // The two checks belong together: the tag must be readable as text, and in the generated HTML
    // it must stand escaped, not as a real tag.
    EXPECT_TRUE(panel.output()->toPlainText().contains(QStringLiteral("<b>raw</b>")));
    EXPECT_FALSE(panel.output()->toHtml().contains(QStringLiteral("<b>raw</b>")));
    QTextCursor cursor(panel.output()->document());
    // charFormat() describes the character just before the cursor, here the second letter of
    // "Agent Output:", which the asterisks make bold.
    cursor.setPosition(2);
    EXPECT_GE(cursor.charFormat().fontWeight(), QFont::Bold);
    // Emitted as a click on the link would do. The file address must be dropped and the https one
    // passed on, so the list holds one entry.
    Q_EMIT panel.output()->anchorClicked(QUrl(QStringLiteral("file:///etc/passwd")));
    Q_EMIT panel.output()->anchorClicked(QUrl(QStringLiteral("https://example.com")));
    EXPECT_EQ(opened, QList<QUrl>({ QUrl(QStringLiteral("https://example.com")) }));

    // Each click adds a sample, so two clicks leave two workflows of the same name; equal names
    // are no obstacle in the store.
    QTest::mouseClick(panel.importButton(), Qt::LeftButton);
    QTest::mouseClick(panel.importButton(), Qt::LeftButton);
    ASSERT_TRUE(processEventsUntil([&] { return storage->getAllWorkflows()->size() == 2; }));
    const QList<Workflow> samples = *storage->getAllWorkflows();
    for (const Workflow& sample : samples) {
        EXPECT_EQ(sample.name, u"Summarize Brain Files");
        EXPECT_EQ(sample.agents.size(), 2);
    }
}

} // namespace ui_workflow_workflow_builder_view_test

using namespace ui_workflow_workflow_builder_view_test;
} // namespace corvane::ui

namespace corvane::ui {
namespace ui_workflow_workflow_builder_view_test {

TEST(BuilderControlsTest, ControlsReportEveryClickAndDrawWhereTheDesignSays)
{
    // Created as selected, since that is the state in which a card might ignore a further click.
    ToolSelectionCard card(AgentTool::webFetch, true);
    int clicks = 0;
    QObject::connect(&card, &QAbstractButton::clicked, [&clicks] { ++clicks; });
    card.show();
    QTest::mouseClick(&card, Qt::LeftButton);
    QTest::mouseClick(&card, Qt::LeftButton);
    EXPECT_EQ(clicks, 2) << "a selected card still reports clicks";
    // The two web tools share an icon, and an agent without a tool gets one of its own.
    EXPECT_EQ(toolIconName(AgentTool::webFetch), toolIconName(AgentTool::webSearch));
    EXPECT_EQ(toolIconName(std::nullopt), u"questionmark.circle");

    LumenoMainButton shortTitle(QStringLiteral("Add"));
    LumenoMainButton longTitle(QStringLiteral("Create a workflow from everything I wrote"));
    // The height is 35 whatever the title says; a longer title only makes the button wider.
    EXPECT_EQ(shortTitle.sizeHint().height(), 35);
    EXPECT_EQ(longTitle.sizeHint().height(), 35);
    EXPECT_GT(longTitle.sizeHint().width(), shortTitle.sizeHint().width());

    DottedLineConnector connector;
    // An odd width has an exact middle: of the columns 0 to 40 it is column 20.
    connector.resize(41, 20);
    const QImage drawn = connector.grab().toImage();
    int inked = 0;
    for (int y = 0; y < drawn.height(); ++y) {
        for (int x = 0; x < drawn.width(); ++x) {
            // A pixel counts as ink if it is neither fully transparent nor the colour of the
            // window behind the line.
            if (qAlpha(drawn.pixel(x, y)) > 0
                && drawn.pixelColor(x, y) != connector.palette().color(QPalette::Window)) {
                // Allows for a line or its soft edge in the columns 19 to 21.
                EXPECT_LE(std::abs(x - 20), 1) << "ink away from the middle at " << x;
                ++inked;
            }
        }
    }
    EXPECT_GT(inked, 0);
    // A solid line two pixels wide would ink 40 pixels over the 20 rows. Staying below that shows
    // there are gaps, and the check above that something was drawn.
    EXPECT_LT(inked, drawn.height() * 2) << "dashed, not solid";
}

} // namespace ui_workflow_workflow_builder_view_test

using namespace ui_workflow_workflow_builder_view_test;
} // namespace corvane::ui

namespace corvane::ui {
namespace ui_workflow_workflow_builder_view_test {

TEST_F(WorkflowBuilderViewTest, TheExportIsSavedUnderTheWorkflowsNameAndAFailedWriteIsShown)
{
    QTemporaryDir folder;
    const QString json = QStringLiteral("{\"name\": \"Flow\"}");
    ExportWorkflowSheet sheet(json, QStringLiteral("Flow"), { &clipboard, &files, &alerts }, nullptr);
    sheet.show();
    EXPECT_FALSE(sheet.secretNote()->isVisible());
    // The chooser double answers with this path, so it has to be set before the click.
    files.setNextChoice({ folder.filePath(QStringLiteral("Flow.json")) });
    QTest::mouseClick(sheet.downloadButton(), Qt::LeftButton);
    // The sheet may write after the click has returned, so the test waits for the file to appear.
    ASSERT_TRUE(processEventsUntil([&] { return QFile::exists(folder.filePath(QStringLiteral("Flow.json"))); }));
    ASSERT_FALSE(files.requests().isEmpty());
    EXPECT_EQ(files.requests().last().kind, FileChoiceKind::SaveFile);
    // The proposed name is the workflow's name with ".json" added.
    EXPECT_EQ(files.requests().last().proposedName, u"Flow.json");
    QFile saved(folder.filePath(QStringLiteral("Flow.json")));
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    // The file must hold the text given to the sheet, unchanged.
    EXPECT_EQ(QString::fromUtf8(saved.readAll()), json);
    EXPECT_TRUE(alerts.banners().isEmpty());

    // The folder in this path does not exist, so the file cannot be created and the write fails.
    files.setNextChoice({ folder.filePath(QStringLiteral("missing/folder/Flow.json")) });
    QTest::mouseClick(sheet.downloadButton(), Qt::LeftButton);
    ASSERT_TRUE(processEventsUntil([&] { return !alerts.banners().isEmpty(); }));
    EXPECT_EQ(alerts.banners().first().title, u"The workflow was not saved");
    EXPECT_TRUE(sheet.isVisible()) << "the sheet stays open either way";
}

} // namespace ui_workflow_workflow_builder_view_test

using namespace ui_workflow_workflow_builder_view_test;
} // namespace corvane::ui

namespace corvane::ui {
namespace ui_workflow_workflow_builder_view_test {

TEST_F(WorkflowBuilderViewTest, TheImportSheetKeepsItsTextAndErrorBetweenOpeningsUntilAnImportSucceeds)
{
    auto view = open();
    // The text and the error belong to the view, not to the sheet, which is how they outlast each
    // closing below.
    view->showImportSheet();
    ImportJSONSheet* sheet = view->importSheet();
    ASSERT_NE(sheet, nullptr);
    // Text that cannot be parsed fails before anything is stored, which the empty store confirms.
    sheet->textField()->setPlainText(QStringLiteral("not json"));
    QTest::mouseClick(sheet->importButton(), Qt::LeftButton);
    ASSERT_TRUE(processEventsUntil([&] { return sheet->errorLine()->isVisible(); }));
    EXPECT_TRUE(storage->getAllWorkflows()->isEmpty());
    QTest::mouseClick(sheet->findChild<QAbstractButton*>(QStringLiteral("sheetClose")), Qt::LeftButton);
    // importSheet() is null once the sheet has closed. Each opening makes another sheet, so the
    // pointer is fetched again every time.
    ASSERT_TRUE(processEventsUntil([&] { return !view->importSheet(); }));
    EXPECT_TRUE(view->importTexts().jsonText.isEmpty()) << "the close mark discards the text";
    ASSERT_TRUE(view->importTexts().importError.has_value()) << "the failure stays until the next import";

    view->showImportSheet();
    sheet = view->importSheet();
    EXPECT_TRUE(sheet->errorLine()->isVisible());
    // Text from the program's own export is known to be valid input for the import.
    const QString text
        = WorkflowCodec::exportWorkflow(makeWorkflow(QStringLiteral("Pasted"), { makeAgent(QStringLiteral("a"), 0) }));
    sheet->textField()->setPlainText(text);
    // The first text button of the sheet is Cancel. Unlike the close mark it keeps what was typed.
    QTest::mouseClick(sheet->findChildren<TextButtonLumenoView*>().first(), Qt::LeftButton);
    ASSERT_TRUE(processEventsUntil([&] { return !view->importSheet(); }));
    EXPECT_EQ(view->importTexts().jsonText, text) << "Cancel keeps the text";

    view->showImportSheet();
    sheet = view->importSheet();
    EXPECT_EQ(sheet->textField()->toPlainText(), text);
    QTest::mouseClick(sheet->importButton(), Qt::LeftButton);
    // Checked before the loop runs again: the button is disabled during the click itself, so a
    // second click cannot slip in before the import ends.
    EXPECT_FALSE(sheet->importButton()->isEnabled()) << "one import at a time";
    ASSERT_TRUE(processEventsUntil([&] { return !view->importSheet(); }));
    // Only success clears both the text and the error of the earlier try.
    EXPECT_TRUE(view->importTexts().jsonText.isEmpty());
    EXPECT_FALSE(view->importTexts().importError.has_value());
    ASSERT_EQ(storage->getAllWorkflows()->size(), 1);
    // The imported workflow is selected, and its header is on show once the list has been built.
    ASSERT_TRUE(
        processEventsUntil([&] { return view->agentList() && view->agentList()->header()->text() == u"Pasted"; }));
}

} // namespace ui_workflow_workflow_builder_view_test

using namespace ui_workflow_workflow_builder_view_test;
} // namespace corvane::ui

namespace corvane::ui {
namespace ui_workflow_workflow_builder_view_test {

TEST_F(WorkflowBuilderViewTest, AnotherBrainClearsTheSelectionAndNewWorkflowsAreMadeForIt)
{
    // Stored for "Research", and used below to see what happens to it when another brain is
    // chosen.
    store(makeWorkflow(QStringLiteral("Any brain's"), {}, QStringLiteral("Research")));
    auto view = open(QStringLiteral("Research"));
    ASSERT_TRUE(processEventsUntil([&] { return view->sidebar()->rowCount() == 1; }));
    clickRow(view->sidebar(), 0);
    ASSERT_TRUE(processEventsUntil([&] { return view->agentList() != nullptr; }));
    AgentListView* list = view->agentList();

    view->setSelectedBrainName(QStringLiteral("Research"));
    // The widget must be the same object. Rebuilding it for an unchanged brain would throw away
    // whatever is open in it.
    EXPECT_EQ(view->agentList(), list) << "the same brain again changes nothing";

    view->setSelectedBrainName(QStringLiteral("Journal"));
    // The selection goes with the old brain: the list is gone and the empty view takes its place.
    ASSERT_TRUE(processEventsUntil([&] { return view->emptyView()->isVisible() && !view->agentList(); }));
    ASSERT_TRUE(processEventsUntil([&] { return view->sidebar()->rowCount() == 1; }))
        << "every stored workflow is listed whatever the brain";
    EXPECT_EQ(view->model().brainName(), u"Journal");
    // Created through the view model with only a name and an empty description, so the brain it
    // gets can only be the one chosen last.
    auto created = async_test::awaitResult(view->model().createWorkflow(QStringLiteral("New"), QString()));
    ASSERT_TRUE(created.ok());
    EXPECT_EQ(created->brainName, u"Journal");
}

} // namespace ui_workflow_workflow_builder_view_test
} // namespace corvane::ui
