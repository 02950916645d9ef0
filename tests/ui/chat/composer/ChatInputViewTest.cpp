/*
 * Drives the chat composer with key and mouse events in a shown window and checks what reaches the
 * session, the widgets and the shared state. The fixture builds a store in a temporary folder, the
 * threads and session on top of it and a small workflow table, and show() then places a composer
 * below a second text field. A question is answered by the scripted server, the recording workflow
 * route or the recording agent, depending on mentions and the agent toggle. Effects arrive through
 * the event loop, so tests settle or wait for a condition before they look.
 */
#include "ui/chat/composer/ChatInputView.h"

#include "ai/ProviderTestSupport.h"
#include "chat/ViewModel.h"
#include "chat/composer/WorkflowLookup.h"
#include "foundation/Sqlite.h"
#include "foundation/UserDefaults.h"
#include "store/StoreSchemas.h"
#include "testing/AsyncTestSupport.h"
#include "testing/ScriptedChatSeams.h"
#include "testing/ThreadsHostDouble.h"
#include "testing/ViewChecks.h"
#include "ui/chat/composer/ComposerToolbar.h"
#include "ui/chat/composer/ExpandableTaggableEditor.h"
#include "ui/chat/composer/TagSuggestions.h"
#include "ui/chat/composer/TokenTextView.h"
#include "ui/theme/NamedColors.h"
#include "ui/theme/ThemeStyle.h"

#include <QApplication>
#include <QDir>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPointer>
#include <QShortcut>
#include <QStyleHints>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>
#include <QWindow>

#include <gtest/gtest.h>

namespace corvane::ui::test {

using async_test::processEventsUntil;
using chat::ChatInputMode;
using chat::ComposerChoiceCard;

namespace composer_view_test_detail {

// The text is taken by value because the coroutine frame must own it: the caller passes a
// temporary, and a reference to it would dangle once the stream is read later.
TextStream workflowPieces(QString text)
{
    co_yield text;
}

/// Runs mentioned workflows by answering with their names.
class RecordingWorkflows : public chat::ChatWorkflowRoute
{
public:
    // Notes the input and the names at the call itself, before anyone reads the answer. The reply
    // joins the names, so a single mention of Plan review answers "ran Plan review".
    TextStream runWorkflow(QString input, QStringList names, QStringList, ActiveBrain, std::shared_ptr<BaseAIProvider>,
        CancelToken) override
    {
        inputs << input;
        ran << names;
        return workflowPieces(QStringLiteral("ran ") + names.join(QStringLiteral(", ")));
    }
    QStringList inputs;
    QList<QStringList> ran;
};

TextStream agentPieces(QString text)
{
    co_yield text;
}

// Gives the same answer to every question and keeps the questions, so a test can tell from the
// response text alone that the agent, and not the model, was asked.
class RecordingAgent : public chat::ChatAgentRoute
{
public:
    QCoro::Task<chat::AgentTurnReply> processQueryWithHistory(chat::AgentTurnRequest request) override
    {
        questions << request.question;
        chat::AgentTurnReply reply;
        reply.stream = agentPieces(QStringLiteral("Agent answer"));
        co_return reply;
    }
    QStringList questions;
};

// mkpath creates missing parents and also succeeds when the folder is already there, so tests may
// call this repeatedly. The pictures land beside the test program, whatever the working directory
// is.
QString artifactFolder()
{
    const QString dir = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("composer-artifacts"));
    QDir().mkpath(dir);
    return dir;
}

} // namespace composer_view_test_detail

using namespace composer_view_test_detail;

// Holds one composer and all that stands behind it. The parts point at each other with plain
// pointers, from the composer to the session and from the session to the threads, so the order in
// which they are built and released matters.
class ChatInputViewTest : public ::testing::Test, public corvane::test::ProviderFixtureBase
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        chatStore = std::make_unique<ObjectStore>(chatStoreDefinition(), chatStoreProfile(), dir.path());
        ASSERT_TRUE(chatStore->isLoaded());
        chat::ChatThreadServices threadServices;
        // The lambda looks at vm when it is called, not when it is set. It can therefore be
        // installed before the session exists, answering null until then, and it follows a session
        // that a test puts in place later.
        threadsHost.current = [this]() -> chat::ConversationProvider* {
            return vm ? vm->conversation() : nullptr;
        };
        threadServices.host = &threadsHost;
        threadServices.titleDelay = std::chrono::milliseconds(0);
        threads = std::make_unique<chat::ChatThreads>(*chatStore, threadServices);
        threads->session().currentModel = ModelPreference { QStringLiteral("OpenAI"), QStringLiteral("gpt-4o") };
        workflows = std::make_shared<RecordingWorkflows>();
        chat::ViewModelServices services;
        services.threads = threads.get();
        services.workflow = workflows;
        vm = std::make_unique<chat::ViewModel>(services, seams, seams, seams, provider());
        defaults = UserDefaults::createTemporary();
        makeWorkflowTable();
    }

    // Releases from the outside in: the composer in the window holds a plain pointer to vm, vm was
    // given one to threads, and threads works on the store. The store and its folder go afterwards
    // with the remaining members.
    void TearDown() override
    {
        window.reset();
        vm.reset();
        threads.reset();
    }

    // An ASSERT ends only this helper, but it still counts as a fatal failure during SetUp, and
    // GoogleTest then skips the test body.
    void makeWorkflowTable()
    {
        workflowFile = dir.filePath(QStringLiteral("main.sqlite"));
        auto db = sqlite::Database::open(workflowFile);
        ASSERT_TRUE(db.ok());
        ASSERT_TRUE(db->exec(QStringLiteral("CREATE TABLE workflow (id TEXT PRIMARY KEY NOT NULL, name TEXT NOT NULL, "
                                            "description TEXT NOT NULL)"))
                        .ok());
        // The names are chosen for their overlaps: "@p" finds all three, "@pl" finds Plan and Plan
        // review, and "@pi" or "@pit" finds Pitch alone. Renaming a row changes what the
        // suggestion tests expect.
        const QList<std::pair<QString, QString>> rows = {
            { QStringLiteral("Plan"), QStringLiteral("Weekly planning") },
            { QStringLiteral("Plan review"), QStringLiteral("Checks a plan") },
            { QStringLiteral("Pitch"), QStringLiteral("Sales pitch") },
        };
        for (const auto& [name, description] : rows) {
            // Preparing a new statement for each row means that none has to be reset before its
            // values are bound again.
            auto insert = db->prepare(QStringLiteral("INSERT INTO workflow VALUES (?1, ?2, ?3)"));
            ASSERT_TRUE(insert.ok());
            insert->bind(1, QUuid::createUuid().toString(QUuid::WithoutBraces)).bind(2, name).bind(3, description);
            ASSERT_TRUE(insert->run().ok());
        }
    }

    // Hands the composer the raw pointer that vm holds at this moment. A test that wants another
    // session must replace vm before it calls this.
    void show(ChatInputMode mode = ChatInputMode::activeConversation)
    {
        window = std::make_unique<QWidget>();
        window->resize(720, 520);
        auto* column = new QVBoxLayout(window.get());
        otherField = new QLineEdit(window.get());
        otherField->setPlaceholderText(QStringLiteral("Search"));
        column->addWidget(otherField);
        // The stretch takes the spare height and pushes the composer to the bottom, which leaves
        // room above it for the suggestion panel.
        column->addStretch(1);
        chat::ChatInputServices services;
        services.session = vm.get();
        services.shared = &shared;
        services.mode = mode;
        services.workflows = std::make_shared<chat::SqliteWorkflowLookup>(workflowFile);
        services.defaults = defaults.get();
        services.onAddSource = [this] {
            ++sourceClicks;
        };
        composer = new ChatInputView(services, {}, window.get());
        column->addWidget(composer);
        window->show();
        window->activateWindow();
        // Qt reports a focus widget for the application only while one of its windows is active,
        // so the focus checks depend on this wait.
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
        settle();
    }

    // Runs several rounds because work done in one may post more for the next. It handles only
    // what is already due: an answer still on its way from the server needs processEventsUntil
    // instead.
    static void settle()
    {
        for (int i = 0; i < 5; ++i) {
            QCoreApplication::processEvents();
        }
    }

    TokenTextView* text() const { return composer->editor()->textView(); }

    /// Each typed key starts a lookup, and the answer for an earlier key may show first: waits
    /// for the one that answers the whole text.
    bool waitForSuggestions(const QStringList& expected)
    {
        return processEventsUntil([&] {
            // Asked for anew on each poll, since the editor may have no panel until a lookup has
            // brought something to show.
            FloatingPanelSuggestions* panel = composer->editor()->panel();
            if (!panel || !panel->isVisible()) {
                return false;
            }
            QStringList shown;
            for (TagSuggestionRow* row : panel->list()->rows()) {
                shown << row->item().name;
            }
            // Both the names and their order must match, so a longer list left from an earlier key
            // keeps the wait going.
            return shown == expected;
        });
    }

    void focusEditor()
    {
        text()->setFocus(Qt::OtherFocusReason);
        ASSERT_TRUE(processEventsUntil([&] { return QApplication::focusWidget() == text(); }));
    }

    // "Not streaming" is also true before a send has begun, so a thread id and a message are
    // required as well. Both are still there after a first answer, which makes this wait fit one
    // question per test.
    void waitForAnswer()
    {
        ASSERT_TRUE(processEventsUntil([&] {
            return vm->currentUUID() && !vm->messages().isEmpty() && !vm->isThreadStreaming(vm->currentUUID());
        }));
        settle();
    }

    // Scripts the model's reply as one event for each piece and a closing done event, with the gap
    // applied to the stream. The pieces "Hel" and "lo" thus become three chunks and the answer
    // "Hello". Call it before the question is sent.
    void streamSlowly(std::vector<QByteArray> pieces, std::chrono::milliseconds gap)
    {
        std::vector<QByteArray> chunks;
        for (const QByteArray& piece : pieces) {
            chunks.push_back(corvane::test::sseChunk(piece.constData()));
        }
        chunks.push_back(corvane::test::sseDone());
        corvane::test::ScriptedResponse response = corvane::test::ScriptedResponse::eventStream(chunks, gap);
        response.headers.push_back({ "Content-Type", "text/event-stream" });
        server.on("POST", QStringLiteral("/v1/chat/completions"), response);
    }

    // Declared ahead of the store so that it is destroyed after it: the folder holds both the chat
    // store and the workflow file.
    QTemporaryDir dir;
    corvane::test::ThreadsHostDouble threadsHost;
    std::unique_ptr<ObjectStore> chatStore;
    std::unique_ptr<chat::ChatThreads> threads;
    std::shared_ptr<RecordingWorkflows> workflows;
    corvane::test::ScriptedChatSeams seams;
    std::unique_ptr<chat::ViewModel> vm;
    std::unique_ptr<UserDefaults> defaults;
    chat::ComposerSessionState shared;
    QString workflowFile;
    std::unique_ptr<QWidget> window;
    // The window owns this field and the composer through Qt parenting, so both pointers are valid
    // only as long as the window is, and neither is deleted in TearDown.
    QLineEdit* otherField = nullptr;
    ChatInputView* composer = nullptr;
    int sourceClicks = 0;
};

TEST_F(ChatInputViewTest, TypedTextSendsOnReturnThroughTheSession)
{
    streamSlowly({ "Hel", "lo" }, std::chrono::milliseconds(0));
    show();
    // Nothing else had the focus: the empty composer takes it.
    EXPECT_EQ(QApplication::focusWidget(), text());
    corvane::test::view_checks::checkedShot(
        composer, QDir(artifactFolder()).filePath(QStringLiteral("composer-empty.png")));
    // The text view lies whole inside the editor: none of its lines hangs below it.
    EXPECT_TRUE(composer->editor()->rect().contains(text()->geometry()))
        << text()->geometry().y() << "+" << text()->height() << " in " << composer->editor()->height();
    const QStringList faults = corvane::test::view_checks::layoutFaults(window.get());
    EXPECT_TRUE(faults.isEmpty()) << faults.join(QLatin1Char('\n')).toStdString();
    focusEditor();
    QTest::keyClicks(text(), QStringLiteral("Hello"));
    settle();
    EXPECT_EQ(composer->toolbar()->shownAction(), chat::ChatInputModel::ActionButton::Send);
    // Shift with Return breaks the line instead of sending, which is why the message list is still
    // empty two lines below.
    QTest::keyClick(text(), Qt::Key_Return, Qt::ShiftModifier);
    EXPECT_EQ(text()->plainText(), QStringLiteral("Hello\n"));
    EXPECT_TRUE(vm->messages().isEmpty());

    QTest::keyClick(text(), Qt::Key_Return);
    waitForAnswer();
    // The editor held "Hello" and a line break when Return was pressed, so this also shows that
    // the trailing break is not sent. The answer is the same word only because the two scripted
    // pieces spell it.
    EXPECT_EQ(vm->messages().last().sendText, QStringLiteral("Hello"));
    EXPECT_EQ(vm->messages().last().responseText, QStringLiteral("Hello"));
    EXPECT_TRUE(text()->plainText().isEmpty());
    EXPECT_TRUE(composer->editor()->placeholderLabel()->isVisible());
    EXPECT_EQ(composer->editor()->placeholderLabel()->text(), QStringLiteral("Type your message..."));
    // With the text gone the action button falls back from Send to the prompt library.
    EXPECT_EQ(composer->toolbar()->shownAction(), chat::ChatInputModel::ActionButton::PromptLibrary);
}

TEST_F(ChatInputViewTest, KeysTheWindowReceivesWhileTheApplicationHasNoActiveWindowStillSend)
{
    // On X11 a file dialog closed while its completer's list was open leaves the application with no
    // active window, while the main window holds the keyboard and its keys arrive as before.
    streamSlowly({ "Hello" }, std::chrono::milliseconds(0));
    show();
    focusEditor();
    QApplication::setActiveWindow(nullptr);
    settle();
    ASSERT_EQ(QApplication::focusWidget(), nullptr);
    // The application has no focus widget now, yet the window still remembers which child had it.
    // Keys must find the editor by that memory.
    ASSERT_EQ(window->focusWidget(), text());
    // The keys go to the native window's handle, so Qt has to route them. Sent straight to text()
    // they would arrive whatever the routing did, and the test would prove nothing.
    QWindow* handle = window->windowHandle();
    for (char c : std::string("Hello")) {
        QTest::keyClick(handle, c);
    }
    EXPECT_EQ(text()->plainText(), QStringLiteral("Hello"));
    QTest::keyClick(handle, Qt::Key_Return);
    waitForAnswer();
    EXPECT_EQ(vm->messages().last().sendText, QStringLiteral("Hello"));
    EXPECT_TRUE(text()->plainText().isEmpty());
}

TEST_F(ChatInputViewTest, MentionIsChosenWithTheKeyboardAndRunsTheWorkflow)
{
    show();
    focusEditor();
    QTest::keyClicks(text(), QStringLiteral("Check this @pl"));
    // The lower-case "pl" finds capitalised names, so the lookup does not depend on case.
    ASSERT_TRUE(waitForSuggestions({ QStringLiteral("Plan"), QStringLiteral("Plan review") }));
    FloatingPanelSuggestions* panel = composer->editor()->panel();
    ASSERT_EQ(panel->list()->rows().size(), 2);
    EXPECT_EQ(panel->list()->headers(), QStringList { QStringLiteral("WORKFLOWS") });
    EXPECT_TRUE(panel->list()->rows().at(0)->isHighlighted());
    // Above the editor, in the same window, and never holding the focus.
    EXPECT_LT(panel->geometry().bottom(), composer->editor()->mapTo(window.get(), QPoint(0, 0)).y());
    EXPECT_EQ(panel->focusPolicy(), Qt::NoFocus);

    QTest::keyClick(text(), Qt::Key_Down);
    settle();
    // Moving the highlight must reuse the panel; a new one for each key would also leave the
    // pointer held here stale.
    EXPECT_EQ(panel, composer->editor()->panel());
    EXPECT_TRUE(panel->list()->rows().at(1)->isHighlighted());
    // While the list is open, Return chooses the highlighted row and sends nothing, as the empty
    // message list below confirms. The choice replaces the typed "@pl" with the full name and two
    // blanks.
    QTest::keyClick(text(), Qt::Key_Return);
    settle();
    EXPECT_EQ(text()->plainText(), QStringLiteral("Check this @Plan review  "));
    EXPECT_FALSE(panel->isVisible());
    EXPECT_EQ(chat::namesOf(composer->model().editor().names.get()), QStringList { QStringLiteral("Plan review") });
    // The choice sets the highlight back to the first row, so the next list does not open on the
    // old index 1.
    EXPECT_EQ(composer->model().editor().selectedSuggestionIndex.get(), 0);
    EXPECT_EQ(text()->tokenRects().size(), 1);
    EXPECT_TRUE(vm->messages().isEmpty());

    // Typing right after the mention is plain text, and the mention still travels.
    QTest::keyClicks(text(), QStringLiteral("now"));
    // The runs divide the text into mentions and plain stretches. The last one must be plain, or
    // "now" would have been drawn into the mention before it.
    const QList<chat::TokenRun> runs = text()->tokenRuns();
    ASSERT_FALSE(runs.isEmpty());
    EXPECT_FALSE(runs.last().present);
    QTest::keyClick(text(), Qt::Key_Return);
    waitForAnswer();
    ASSERT_EQ(workflows->ran.size(), 1);
    // The route receives the name alone, without the "@" and without the words typed around it.
    EXPECT_EQ(workflows->ran[0], QStringList { QStringLiteral("Plan review") });
    EXPECT_EQ(vm->messages().last().taggedName, QStringList { QStringLiteral("Plan review") });
}

TEST_F(ChatInputViewTest, ClickingARowInsertsItAndEscapeCloses)
{
    show();
    focusEditor();
    QTest::keyClicks(text(), QStringLiteral("@pi"));
    ASSERT_TRUE(waitForSuggestions({ QStringLiteral("Pitch") }));
    // Escape closes the list but keeps the typed text and the caret, so the next "t" makes "@pit"
    // and opens the list again.
    QTest::keyClick(text(), Qt::Key_Escape);
    settle();
    EXPECT_FALSE(composer->editor()->panel()->isVisible());
    EXPECT_EQ(text()->plainText(), QStringLiteral("@pi"));

    QTest::keyClicks(text(), QStringLiteral("t"));
    ASSERT_TRUE(waitForSuggestions({ QStringLiteral("Pitch") }));
    QTest::mouseClick(composer->editor()->panel()->list()->rows().at(0), Qt::LeftButton);
    settle();
    EXPECT_EQ(text()->plainText(), QStringLiteral("@Pitch  "));
    // The click lands on a row of the panel, yet the focus has to stay in the editor so that
    // typing can go on.
    EXPECT_EQ(QApplication::focusWidget(), text());
}

// The list narrows as the user types on while it is open: the rows it keeps are drawn whole, not
// squeezed into a panel sized before they were shown.
TEST_F(ChatInputViewTest, AnOpenListThatNarrowsDrawsEveryRowItKeeps)
{
    show();
    focusEditor();
    QTest::keyClicks(text(), QStringLiteral("@p"));
    FloatingPanelSuggestions* panel = nullptr;
    ASSERT_TRUE(processEventsUntil([&] {
        panel = composer->editor()->panel();
        // Waiting for all three rows makes sure that the list has been open at its full length
        // before it narrows to two. Without this, the panel might first be shown with two rows and
        // never have to shrink.
        return panel && panel->isVisible() && panel->list()->rows().size() == 3;
    })) << "every workflow holds a p";
    QTest::keyClicks(text(), QStringLiteral("l"));
    ASSERT_TRUE(waitForSuggestions({ QStringLiteral("Plan"), QStringLiteral("Plan review") }));
    settle();
    TagSuggestions* list = panel->list();
    EXPECT_EQ(list->height(), list->sizeHint().height());
    for (TagSuggestionRow* row : list->rows()) {
        EXPECT_EQ(row->height(), row->sizeHint().height()) << row->item().name.toStdString();
        // A row may have its proper height and still be cut off by the panel around it. The
        // visible region is empty in that case, so both checks are needed.
        EXPECT_FALSE(row->visibleRegion().isEmpty()) << row->item().name.toStdString();
    }
}

// The list published again while a row is held down (the program refreshes it as its workflows
// come in) keeps the row under the pointer, so the click still chooses it.
TEST_F(ChatInputViewTest, AListPublishedAgainDuringAClickKeepsTheRowUnderThePointer)
{
    show();
    focusEditor();
    QTest::keyClicks(text(), QStringLiteral("@pit"));
    ASSERT_TRUE(waitForSuggestions({ QStringLiteral("Pitch") }));
    TagSuggestionRow* row = composer->editor()->panel()->list()->rows().at(0);
    // QPointer turns null when the row is deleted. It is tested before the raw pointer is used for
    // the release, which would otherwise go to a destroyed widget.
    const QPointer<TagSuggestionRow> held(row);
    // Press and release as the window gets them from a mouse, the press far from any earlier click.
    namespace input = corvane::test::view_checks::detail;
    const QPoint at = row->rect().center();
    ASSERT_TRUE(input::sendToWindow(row, at, Qt::LeftButton, Qt::LeftButton, QEvent::MouseButtonPress, {}, 10'000));
    chat::MentionEditorModel& editor = composer->model().editor();
    // Publishes a copy with the same content, so nothing the user sees has changed and there is no
    // reason to replace the rows.
    editor.suggestedNames.set(chat::SuggestionGroups(editor.suggestedNames.get()));
    settle();
    ASSERT_TRUE(held) << "the held row was made anew";
    input::sendToWindow(row, at, Qt::LeftButton, Qt::NoButton, QEvent::MouseButtonRelease, {}, 40);
    settle();
    EXPECT_EQ(text()->plainText(), QStringLiteral("@Pitch  "));
}

TEST_F(ChatInputViewTest, StopEndsTheAnswerAndAttachmentsTravel)
{
    // The gaps stretch the answer to more than a second: "five" comes after four gaps of 300 ms,
    // or 1200 ms. That leaves time to press Stop, and the missing word at the end proves that the
    // stream was cut.
    streamSlowly({ "one ", "two ", "three ", "four ", "five" }, std::chrono::milliseconds(300));
    show();
    shared.droppedFiles.set({ QStringLiteral("/tmp/notes.txt") });
    settle();
    EXPECT_EQ(composer->attachments()->shownNames(), QStringList { QStringLiteral("notes.txt") });
    EXPECT_TRUE(composer->attachments()->isVisible());

    focusEditor();
    QTest::keyClicks(text(), QStringLiteral("Long answer please"));
    QTest::mouseClick(composer->toolbar()->sendButton(), Qt::LeftButton);
    ASSERT_TRUE(processEventsUntil([&] { return vm->isThreadStreaming(vm->currentUUID()); }));
    settle();
    std::shared_ptr<const chat::AnswerRun> run = vm->runFor(*vm->currentUUID());
    ASSERT_TRUE(run);
    // The run keeps the full path although the composer showed only the file name, and the
    // attachment row has emptied by the time the answer streams.
    EXPECT_EQ(run->filesDropped, QStringList { QStringLiteral("/tmp/notes.txt") });
    EXPECT_FALSE(composer->attachments()->isVisible());
    EXPECT_EQ(composer->toolbar()->shownAction(), chat::ChatInputModel::ActionButton::Stop);

    QTest::mouseClick(composer->toolbar()->stopButton(), Qt::LeftButton);
    ASSERT_TRUE(processEventsUntil([&] { return !vm->isThreadStreaming(vm->currentUUID()); }));
    settle();
    EXPECT_EQ(composer->toolbar()->shownAction(), chat::ChatInputModel::ActionButton::PromptLibrary);
    EXPECT_FALSE(vm->messages().last().responseText.contains(QStringLiteral("five")));
}

TEST_F(ChatInputViewTest, AgentToggleSendsTheQuestionToTheAgent)
{
    auto agent = std::make_shared<RecordingAgent>();
    chat::ViewModelServices services;
    services.threads = threads.get();
    services.agent = agent;
    // Replaces the session before the window exists, so no composer is left pointing at the old
    // one. The new services carry an agent and no workflow route.
    vm = std::make_unique<chat::ViewModel>(services, seams, seams, seams, provider());
    show();
    EXPECT_FALSE(composer->toolbar()->agentToggle()->isOn());
    QTest::mouseClick(composer->toolbar()->agentToggle(), Qt::LeftButton);
    settle();
    EXPECT_TRUE(composer->model().agenticChatMode.get());
    // Two separate facts are checked: the mode is on, and it is on because the user chose it.
    EXPECT_TRUE(composer->model().userExplicitlySetAgenticMode());
    EXPECT_TRUE(composer->toolbar()->agentToggle()->isOn());

    focusEditor();
    QTest::keyClicks(text(), QStringLiteral("Plan my week"));
    QTest::keyClick(text(), Qt::Key_Return);
    waitForAnswer();
    EXPECT_EQ(agent->questions, QStringList { QStringLiteral("Plan my week") });
    EXPECT_TRUE(vm->messages().last().isAgenticMode);
    EXPECT_EQ(vm->messages().last().responseText, QStringLiteral("Agent answer"));

    // Off again: the next question goes to the model, not the agent.
    QTest::mouseClick(composer->toolbar()->agentToggle(), Qt::LeftButton);
    settle();
    EXPECT_FALSE(composer->toolbar()->agentToggle()->isOn());
}

TEST_F(ChatInputViewTest, KeysOfAnotherFieldNeverReachTheComposerOrTheCard)
{
    streamSlowly({ "ok" }, std::chrono::milliseconds(0));
    show();
    shared.activeChoiceAsk.set(
        ComposerChoiceCard { { QStringLiteral("first"), QStringLiteral("second"), QStringLiteral("third") } });
    settle();
    ASSERT_TRUE(composer->choiceDock()->isVisible());
    ASSERT_EQ(composer->choiceDock()->optionButtons().size(), 3);
    // The first option starts out checked, so a Return that leaked from the other field could send
    // "first", and a leaked 2 could send "second". The empty message list below rules out both.
    EXPECT_TRUE(composer->choiceDock()->optionButtons().at(0)->isChecked());

    otherField->setFocus();
    ASSERT_TRUE(processEventsUntil([&] { return QApplication::focusWidget() == otherField; }));
    QTest::keyClick(otherField, Qt::Key_2);
    QTest::keyClick(otherField, Qt::Key_Return);
    settle();
    EXPECT_EQ(otherField->text(), QStringLiteral("2"));
    EXPECT_TRUE(vm->messages().isEmpty());

    // A draft in the composer is not sent by Return in the other field either.
    focusEditor();
    QTest::keyClicks(text(), QStringLiteral("draft"));
    otherField->setFocus();
    ASSERT_TRUE(processEventsUntil([&] { return QApplication::focusWidget() == otherField; }));
    QTest::keyClick(otherField, Qt::Key_Return);
    settle();
    EXPECT_EQ(text()->plainText(), QStringLiteral("draft"));
    EXPECT_TRUE(vm->messages().isEmpty());

    // In the composer, with it empty, a digit picks the option at once.
    focusEditor();
    // The draft has to go first, because a digit picks an option only while the composer is empty.
    // The key 2 then stands for the second option, at index 1.
    text()->selectAll();
    QTest::keyClick(text(), Qt::Key_Backspace);
    QTest::keyClick(text(), Qt::Key_2);
    waitForAnswer();
    EXPECT_EQ(vm->messages().last().sendText, QStringLiteral("second"));
    EXPECT_TRUE(text()->plainText().isEmpty());
}

TEST_F(ChatInputViewTest, HandedInTextReplacesTheDraftAndDropsItsMentions)
{
    show();
    focusEditor();
    QTest::keyClicks(text(), QStringLiteral("@pl"));
    ASSERT_TRUE(waitForSuggestions({ QStringLiteral("Plan"), QStringLiteral("Plan review") }));
    QTest::keyClick(text(), Qt::Key_Return);
    settle();
    ASSERT_EQ(text()->tokenRects().size(), 1);

    // The shared message works as a letter box: the composer takes the text over and empties the
    // value, so the same prompt can be handed in again later.
    shared.inputMessage.set(QStringLiteral("A prompt from the library"));
    settle();
    EXPECT_EQ(text()->plainText(), QStringLiteral("A prompt from the library"));
    // The old mention must vanish from the drawing and from the model alike. A name left in the
    // model would still travel with the new text.
    EXPECT_TRUE(text()->tokenRects().isEmpty());
    EXPECT_TRUE(composer->model().editor().names.get().isEmpty());
    EXPECT_TRUE(shared.inputMessage.get().isEmpty());
    EXPECT_FALSE(composer->editor()->placeholderLabel()->isVisible());

    // Deleting the composer leaves nothing of it in the window.
    delete composer;
    // Deleting the child has already removed it from its parent, so the window will not delete it
    // again; null keeps the fixture from holding a dangling pointer. The search below is recursive
    // and would find a panel left anywhere in the window.
    composer = nullptr;
    EXPECT_TRUE(window->findChildren<FloatingPanelSuggestions*>().isEmpty());
}

TEST_F(ChatInputViewTest, ToolRowFollowsTheChat)
{
    show();
    EXPECT_FALSE(composer->toolbar()->sourceButton()->isVisible());
    threads->session().selectedBrain = QStringLiteral("Work");
    threads->session().selectedBrainId = QUuid::createUuid();
    // The session's fields were written directly, which tells nobody. This call announces the
    // change so that the tool row looks at them again.
    vm->sendWillChange();
    settle();
    EXPECT_TRUE(composer->toolbar()->sourceButton()->isVisible());
    QTest::mouseClick(composer->toolbar()->sourceButton(), Qt::LeftButton);
    EXPECT_EQ(sourceClicks, 1);
    EXPECT_EQ(composer->toolbar()->agentToggle()->toolTip(),
        QStringLiteral("Toggle agent mode for intelligent tool usage and brain search"));

    shared.fontSize.set(14);
    settle();
    // The caption is one pixel smaller than the shared size here: 14 gives 13.
    EXPECT_EQ(composer->toolbar()->agentToggle()->captionPixelSize(), 13);

    shared.isKnowledgeBaseVisible.set(true);
    QTest::mouseClick(composer->toolbar()->settingsButton(), Qt::LeftButton);
    EXPECT_TRUE(shared.showChatSettingsView.get());
    // Opening the settings also closes the knowledge base, so the two are not shown together.
    EXPECT_FALSE(shared.isKnowledgeBaseVisible.get());

    EXPECT_TRUE(composer->toolbar()->promptLibraryShortcut()->isEnabled());
    // The key goes to the window and not to the editor, so it tests the shortcut and not the
    // editor's own key handling.
    QTest::keyClick(window.get(), Qt::Key_L, Qt::ControlModifier);
    settle();
    EXPECT_TRUE(composer->model().showPromptLibrary.get());
}

TEST_F(ChatInputViewTest, ScreenshotShowsTokensDockAndAttachments)
{
    show();
    shared.droppedFiles.set({ QStringLiteral("/tmp/quarterly-report.pdf") });
    shared.activeChoiceAsk.set(ComposerChoiceCard { { QStringLiteral("Create the brain"), QStringLiteral("Cancel") } });
    focusEditor();
    QTest::keyClicks(text(), QStringLiteral("Summarise with @pl"));
    ASSERT_TRUE(waitForSuggestions({ QStringLiteral("Plan"), QStringLiteral("Plan review") }));
    settle();
    const QImage open = corvane::test::view_checks::checkedShot(
        window.get(), QDir(artifactFolder()).filePath(QStringLiteral("composer-suggestions.png")));
    // The list stands wholly inside the window and is drawn, not an empty box.
    FloatingPanelSuggestions* panel = composer->editor()->panel();
    // The panel's position is mapped into window coordinates, because both the bounds check and
    // the picture use those.
    const QRect list(panel->mapTo(window.get(), QPoint()), panel->size());
    EXPECT_TRUE(window->rect().contains(list));
    EXPECT_GT(corvane::test::view_checks::distinctColors(open, list), 4);

    // Plan is the highlighted first row, so Return inserts it as a token, and the text typed next
    // stays outside that token.
    QTest::keyClick(text(), Qt::Key_Return);
    QTest::keyClicks(text(), QStringLiteral("for the team"));
    settle();
    const QList<QRectF> tokens = text()->tokenRects();
    ASSERT_EQ(tokens.size(), 1);
    const QImage shot = text()->viewport()->grab().toImage();
    const QColor purple = withOpacity(AssetColor::darkPurple().current(), 0.7);
    // A point of the token's padding (left of its first glyph) shows the token fill.
    const QColor under = shot.pixelColor(QPoint(int(tokens[0].left()) + 2, int(tokens[0].center().y())));
    EXPECT_GT(under.blue(), under.green() + 20);
    // The fill is 70 percent opaque and mixes with the background, so its exact colour depends on
    // what lies beneath. Hue is compared with some leeway, and the blue over green check rules out
    // a plain grey, whose channels are equal.
    EXPECT_NEAR(under.hue(), purple.hue(), 20);
    corvane::test::view_checks::checkedShot(
        window.get(), QDir(artifactFolder()).filePath(QStringLiteral("composer.png")));
}

} // namespace corvane::ui::test
