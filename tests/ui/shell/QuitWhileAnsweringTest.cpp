// What a user finds of a conversation after quitting the program while, or right after, an answer
// arrives, then starting it again over the same home: every question they sent, a cut-short answer
// with what had arrived and marked as stopped, each turn stored once. The program is composed as
// `main()` composes it, with the session's end signals taken as `main()` takes them, and quits the
// way `main()` ends: the event loop returns, the shell goes.
#include "program/Program.h"
#include "ui/shell/StatusBarController.h"
#include "ui/shell/WindowSlots.h"

#include "MainWindowSteps.h"
#include "ProgramOverHome.h"

#include "app/AppDelegate.h"
#include "chat/ChatThreads.h"
#include "chat/ViewModel.h"
#include "platform/Clock.h"
#include "platform/TerminationSignals.h"
#include "testing/AsyncTestSupport.h"
#include "testing/ScriptedServer.h"
#include "ui/chat/ChatListLumenoView.h"
#include "ui/chat/ChatThreadCardView.h"
#include "ui/chat/ChatViewsCommon.h"
#include "ui/chat/render/MessageListView.h"
#include "ui/chat/render/MessageRowView.h"
#include "ui/chat/render/RenderCommon.h"
#include "ui/chat/render/ReplyStatusView.h"
#include "ui/chat/screen/ChatGPTContentView.h"
#include "ui/main/BrainSidebarLumenoView.h"
#include "ui/main/LumenoMainView.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTextDocument>
#include <QTimer>

#include <atomic>
#include <csignal>
#include <functional>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace corvane::ui::quit_while_answering_test {

using async_test::processEventsUntil;
using main_window_steps::visibleIn;

const QString firstWords = QStringLiteral("The Orion launch moves");
const QString lastWords = QStringLiteral(" to March 3.");
/// The hold the last words of the `n`th answer (from 1) wait behind.
QString restOfAnswer(int n)
{
    return QStringLiteral("rest of answer %1").arg(n);
}

QByteArray event(const nlohmann::json& delta)
{
    return "data: "
        + QByteArray::fromStdString(
            nlohmann::json({ { "id", "x" }, { "object", "chat.completion.chunk" }, { "choices", { delta } } }).dump())
        + "\n\n";
}

/// The answer's first words at once, then its last words, the finish and the end marker once the
/// test lets `hold` go (never, for an answer the user quits in the middle of).
test::ScriptedResponse heldAnswer(const QString& hold)
{
    test::ScriptedResponse response = test::ScriptedResponse::eventStream({});
    response.chunks.push_back({ event({ { "index", 0 }, { "delta", { { "content", firstWords.toStdString() } } } }) });
    QByteArray rest = event({ { "index", 0 }, { "delta", { { "content", lastWords.toStdString() } } } });
    rest += event({ { "index", 0 }, { "delta", nlohmann::json::object() }, { "finish_reason", "stop" } });
    rest += "data: [DONE]\n\n";
    response.chunks.push_back({ rest, std::chrono::milliseconds(0), hold });
    return response;
}

void serveOwnServer(test::ScriptedServer& server)
{
    server.on("GET", QStringLiteral("/v1/models"),
        test::ScriptedResponse::json(R"({"object":"list","data":[{"id":"own-model","object":"model"}]})"));
    auto answers = std::make_shared<std::atomic<int>>(0);
    server.respond("POST", QStringLiteral("/v1/chat/completions"), [answers](const test::RecordedRequest& request) {
        const nlohmann::json body = nlohmann::json::parse(request.body.toStdString(), nullptr, false);
        if (body.is_object() && body.value("stream", false)) {
            return heldAnswer(restOfAnswer(++*answers));
        }
        const bool title = request.body.contains("You write short titles");
        const nlohmann::json reply = { { "id", "x" }, { "object", "chat.completion" },
            { "choices",
                { { { "index", 0 }, { "finish_reason", "stop" },
                    { "message", { { "role", "assistant" }, { "content", title ? "Orion launch" : "[]" } } } } } } };
        return test::ScriptedResponse::json(QByteArray::fromStdString(reply.dump()));
    });
}

using main_window_steps::paintedReply;

/// What a user reads of one turn of a reopened conversation.
struct ShownTurn
{
    QString question;
    QString reply;
    bool markedStopped = false;
};

class QuitWhileAnsweringTest : public ::testing::Test
{
public:
    enum class Way
    {
        /// The status menu's Quit (without a status area the main window's own menu holds it, and
        /// Quit is chosen in the question it then asks).
        statusMenu,
        /// The quit key, with Quit chosen in the question it asks.
        quitKeyConfirmed,
        /// The session ends: a termination signal, with nobody there to answer a question.
        sessionEndSignal,
    };

protected:
    QuitWhileAnsweringTest()
        : doubles(makeTestPlatformServices())
    {
        serveOwnServer(server);
        // On the machine's clock, as `main()` has it: a streaming reply shows as it grows only while
        // time passes.
        doubles.services.clock = std::make_shared<SystemClock>();
    }

    ~QuitWhileAnsweringTest() override
    {
        for (int n = 1; n <= 3; ++n) {
            server.release(restOfAnswer(n));
        }
    }

    /// The program over the home, with the settings of the earlier launch if there was one.
    void start()
    {
        AppEnvironment::Machine machine = program_over_home::machine(home, doubles.services, server.baseUrl());
        if (defaults) {
            machine.defaults = defaults;
        }
        defaults = machine.defaults;
        AppEnvironment environment = AppEnvironment::compose(std::move(machine));
        if (!relaunched) {
            ASSERT_NO_FATAL_FAILURE(
                main_window_steps::chooseOwnServerForChat(environment, server.baseUrl(), QStringLiteral("own-model")));
        }
        shell = std::make_unique<Program>(application(), std::move(environment));
        shell->shell().quitOn(sessionEnd);
        if (!relaunched) {
            ASSERT_NO_FATAL_FAILURE(main_window_steps::openMainWindow(*shell, main));
            return;
        }
        QSignalSpy launched(&shell->delegate(), &AppDelegate::didFinishLaunching);
        shell->shell().start();
        ASSERT_TRUE(processEventsUntil([&] { return launched.count() > 0; }));
        shell->shell().showMainWindow();
        ASSERT_TRUE(processEventsUntil([&] {
            QWidget* window = shell->shell().windows().window(WindowSlots::mainWindow);
            main = window && window->isVisible() ? window->findChild<LumenoMainView*>() : nullptr;
            return main && main->sidebar();
        }));
    }

    /// Lets the `turn`th answer end and waits until it shows whole.
    void finishTheAnswer(int turn)
    {
        server.release(restOfAnswer(turn));
        chat::ViewModel& session = shell->delegate().chatSession();
        ASSERT_TRUE(processEventsUntil([&] {
            MessageListView* list = shownTurns();
            return !session.hasActiveStreaming() && list && list->rows().size() == turn
                && paintedReply(list->rows().last()) == firstWords + lastWords;
        })) << "the answer did not end";
    }

    /// Opens the general chat and sends `question` from its composer.
    void askInTheGeneralChat(const QString& question)
    {
        QTest::mouseClick(main->sidebar()->defaultChatRow(), Qt::LeftButton);
        ASSERT_TRUE(processEventsUntil([&] { return shownTurns() == nullptr; }));
        ASSERT_NO_FATAL_FAILURE(main_window_steps::sendFromComposer(main, question));
    }

    /// Waits until the first words of the answer to the `turn`th question show and the rest is
    /// still to come.
    void waitForTheFirstWords(int turn = 1)
    {
        chat::ViewModel& session = shell->delegate().chatSession();
        ASSERT_TRUE(processEventsUntil([&] {
            MessageListView* list = shownTurns();
            return session.hasActiveStreaming() && list && list->rows().size() == turn
                && paintedReply(list->rows().last()) == firstWords;
        })) << "the answer's first words did not show";
        thread = session.currentUUID();
        ASSERT_TRUE(thread);
    }

    /// The menu's Quit; where the main window's own menu holds it, it asks as the quit key does,
    /// and the user answers Quit.
    QAction* statusMenuQuit() const
    {
        doubles.alerts->setNextAnswer(QStringLiteral("Quit"));
        for (QAction* action : shell->shell().statusBar()->statusBarMenu().actions()) {
            if (action->text() == QLatin1String("Quit")) {
                return action;
            }
        }
        return nullptr;
    }

    void quitBy(Way way)
    {
        if (way == Way::statusMenu) {
            statusMenuQuit()->trigger();
            return;
        }
        if (way == Way::sessionEndSignal) {
            ASSERT_TRUE(sessionEnd.isInstalled());
            ASSERT_EQ(::raise(SIGTERM), 0);
            return;
        }
        doubles.alerts->setNextAnswer(QStringLiteral("Quit"));
        QTest::keyClick(main->window(), Qt::Key_Q, Qt::ControlModifier);
    }

    /// Runs the program's event loop, as `main()` does, until `quitting` (called from inside it)
    /// has made the program quit; then the program goes, as at the end of `main()`.
    void runUntilQuit(const std::function<void()>& quitting)
    {
        QTimer::singleShot(0, &shell->shell(), quitting);
        EXPECT_EQ(async_test::execUntilQuit(), 0) << "the program did not quit";
        main = nullptr;
        shell.reset();
    }

    /// Starts the program again over the same home, opens the general chat's list and there the
    /// conversation of `thread`; what its rows show.
    QList<ShownTurn> reopenTheConversation()
    {
        relaunched = true;
        start();
        if (HasFatalFailure()) {
            return {};
        }
        // A click on the general chat starts a new chat, whose header leads to the chat's list.
        QTest::mouseClick(main->sidebar()->defaultChatRow(), Qt::LeftButton);
        QAbstractButton* breadcrumb = nullptr;
        EXPECT_TRUE(processEventsUntil([&] {
            for (auto* found : main->window()->findChildren<QAbstractButton*>(QStringLiteral("breadcrumb"))) {
                breadcrumb = found->isVisible() ? found : breadcrumb;
            }
            return breadcrumb != nullptr;
        })) << "no way back to the chat's list";
        if (!breadcrumb) {
            return {};
        }
        QTest::mouseClick(breadcrumb, Qt::LeftButton);
        ChatThreadCardView* card = nullptr;
        EXPECT_TRUE(processEventsUntil([&] {
            ChatListLumenoView* list = visibleIn<ChatListLumenoView>(main->window());
            card = nullptr;
            for (ChatThreadCardView* shown : list ? list->cards() : QList<ChatThreadCardView*>()) {
                card = shown->chatData().origID == thread ? shown : card;
            }
            return card != nullptr;
        })) << "the conversation is not listed after the restart";
        if (!card) {
            return {};
        }
        if (auto* title = card->findChild<chatviews::ElidedLabel*>(QStringLiteral("title"))) {
            listedTitle = title->fullText();
        }
        QTest::mouseClick(card, Qt::LeftButton);
        EXPECT_TRUE(processEventsUntil([&] {
            return shell->delegate().chatSession().currentUUID() == thread && shownTurns()
                && !shownTurns()->rows().isEmpty();
        })) << "the conversation opens without turns";
        QList<ShownTurn> turns;
        for (MessageRowView* row : shownTurns() ? shownTurns()->rows() : QList<MessageRowView*>()) {
            ShownTurn turn;
            if (auto* bubble = row->findChild<QLabel*>(QStringLiteral("userBubble"))) {
                turn.question = bubble->text();
            }
            turn.reply = paintedReply(row);
            for (const ReplyStatusView* status : row->findChildren<ReplyStatusView*>()) {
                turn.markedStopped
                    = turn.markedStopped || (status->isVisible() && status->kind() == ReplyStatusView::Kind::Stopped);
            }
            turns.append(turn);
        }
        return turns;
    }

    /// How many turns the store holds of `thread`.
    qsizetype storedTurns()
    {
        chat::ChatThreadStore& store = shell->delegate().chatThreads().store();
        const Result<std::optional<BrainMessages>> record = store.threadById(*thread);
        if (!record || !record->has_value()) {
            return -1;
        }
        const Result<QList<MessageRowCD>> turns = store.messages(**record);
        return turns ? turns->size() : -1;
    }

    /// The shown thread's list, when the window shows a thread's turns rather than its empty page.
    MessageListView* shownTurns() const
    {
        ChatGPTContentView* content = visibleIn<ChatGPTContentView>(main->window());
        return content && !content->isEmptyStateShown() ? visibleIn<MessageListView>(content) : nullptr;
    }

    static QApplication& application() { return *qobject_cast<QApplication*>(QCoreApplication::instance()); }

    QTemporaryDir home;
    test::ScriptedServer server;
    TestPlatformServices doubles;
    std::shared_ptr<UserDefaults> defaults;
    /// As in `main()`, made before the program and outliving it.
    TerminationSignals sessionEnd;
    std::unique_ptr<Program> shell;
    LumenoMainView* main = nullptr;
    std::optional<QUuid> thread;
    /// The title the conversation's card shows in the list after the restart.
    QString listedTitle;
    bool relaunched = false;
};

const QString question = QStringLiteral("When is the Orion launch?");
const QString followUp = QStringLiteral("And the press kit?");

/// One of the ways a user quits the program.
struct QuitRoute
{
    const char* name;
    QuitWhileAnsweringTest::Way way;
};

void PrintTo(const QuitRoute& route, std::ostream* out)
{
    *out << route.name;
}

class QuitRoutesTest : public QuitWhileAnsweringTest, public ::testing::WithParamInterface<QuitRoute>
{
};

// Quit while the second answer of a conversation is still arriving: both questions stay, the first
// with its whole answer, the second with the words that had come, marked as an answer that was
// stopped, and each turn is stored once.
TEST_P(QuitRoutesTest, QuittingWhileAnAnswerArrivesKeepsEveryQuestionAndTheWordsThatHadCome)
{
    ASSERT_NO_FATAL_FAILURE(start());
    ASSERT_NO_FATAL_FAILURE(askInTheGeneralChat(question));
    ASSERT_NO_FATAL_FAILURE(finishTheAnswer(1));
    ASSERT_NO_FATAL_FAILURE(main_window_steps::sendFromComposer(main, followUp));
    ASSERT_NO_FATAL_FAILURE(waitForTheFirstWords(2));
    runUntilQuit([this] { quitBy(GetParam().way); });

    const QList<ShownTurn> turns = reopenTheConversation();
    ASSERT_EQ(turns.size(), 2);
    EXPECT_EQ(turns[0].question, question);
    EXPECT_EQ(turns[0].reply, firstWords + lastWords);
    EXPECT_FALSE(turns[0].markedStopped);
    EXPECT_EQ(turns[1].question, followUp);
    EXPECT_EQ(turns[1].reply, firstWords);
    EXPECT_TRUE(turns[1].markedStopped) << "a cut-short answer reads as a whole one";
    EXPECT_EQ(storedTurns(), 2);
}

INSTANTIATE_TEST_SUITE_P(Routes, QuitRoutesTest,
    ::testing::Values(QuitRoute { "StatusMenu", QuitWhileAnsweringTest::Way::statusMenu },
        QuitRoute { "QuitKeyConfirmed", QuitWhileAnsweringTest::Way::quitKeyConfirmed },
        QuitRoute { "SessionEndSignal", QuitWhileAnsweringTest::Way::sessionEndSignal }),
    [](const ::testing::TestParamInfo<QuitRoute>& info) { return std::string(info.param.name); });

// A quit that comes in the very turn the answer ends, before the write queued behind it has run:
// the finished turn is there after the restart, once.
TEST_F(QuitWhileAnsweringTest, AQuitAsTheAnswerEndsKeepsTheFinishedTurn)
{
    ASSERT_NO_FATAL_FAILURE(start());
    ASSERT_NO_FATAL_FAILURE(askInTheGeneralChat(question));
    ASSERT_NO_FATAL_FAILURE(waitForTheFirstWords());
    chat::ViewModel& session = shell->delegate().chatSession();
    QPointer<QAction> quit = statusMenuQuit();
    ASSERT_NE(quit, nullptr);
    bool finishedWhole = false;
    QObject::connect(&session, &chat::ViewModel::answerFinished, quit, [&, quit] {
        finishedWhole = !session.messages().isEmpty()
            && session.messages().last().responseText == firstWords + lastWords
            && !session.messages().last().wasStopped;
        quit->trigger();
    });
    runUntilQuit([this] { server.release(restOfAnswer(1)); });
    ASSERT_TRUE(finishedWhole) << "the quit came before the answer had ended";

    const QList<ShownTurn> turns = reopenTheConversation();
    ASSERT_EQ(turns.size(), 1);
    EXPECT_EQ(turns.first().question, question);
    EXPECT_EQ(turns.first().reply, firstWords + lastWords);
    EXPECT_FALSE(turns.first().markedStopped);
    EXPECT_EQ(storedTurns(), 1);
}
// A quit before the conversation's title has come (it is asked for a moment after the first turn)
// leaves the conversation named after its question in the list, not "No Name" among others.
TEST_F(QuitWhileAnsweringTest, AQuitBeforeTheTitleComesNamesTheConversationAfterItsQuestion)
{
    ASSERT_NO_FATAL_FAILURE(start());
    ASSERT_NO_FATAL_FAILURE(askInTheGeneralChat(question));
    ASSERT_NO_FATAL_FAILURE(finishTheAnswer(1));
    thread = shell->delegate().chatSession().currentUUID();
    ASSERT_TRUE(thread);
    runUntilQuit([this] { quitBy(Way::statusMenu); });
    const auto titleRequests = [this] {
        int asked = 0;
        for (const test::RecordedRequest& request : server.requestsTo("POST", QStringLiteral("/v1/chat/completions"))) {
            asked += request.body.contains("You write short titles") ? 1 : 0;
        }
        return asked;
    };
    ASSERT_EQ(titleRequests(), 0) << "the title came before the quit: nothing is shown here";

    const QList<ShownTurn> turns = reopenTheConversation();
    ASSERT_EQ(turns.size(), 1);
    EXPECT_EQ(listedTitle, question + QStringLiteral("..."));
    EXPECT_EQ(titleRequests(), 0) << "a title is asked for again at the launch";
}

// The window manager's close of the main window does not quit the program: the answer goes on
// arriving and is kept whole, as the relaunch shows after a later quit.
TEST_F(QuitWhileAnsweringTest, ClosingTheMainWindowWhileAnAnswerArrivesLetsItEndWhole)
{
    ASSERT_NO_FATAL_FAILURE(start());
    ASSERT_NO_FATAL_FAILURE(askInTheGeneralChat(question));
    ASSERT_NO_FATAL_FAILURE(waitForTheFirstWords());
    chat::ViewModel& session = shell->delegate().chatSession();
    QPointer<QAction> quit = statusMenuQuit();
    ASSERT_NE(quit, nullptr);
    // The quit waits behind the write the ended answer queued.
    QObject::connect(&session, &chat::ViewModel::answerFinished, quit,
        [quit] { QMetaObject::invokeMethod(quit, &QAction::trigger, Qt::QueuedConnection); });
    QPointer<QWidget> window = main->window();
    runUntilQuit([this, window] {
        if (window) {
            window->close();
        }
        server.release(restOfAnswer(1));
    });

    const QList<ShownTurn> turns = reopenTheConversation();
    ASSERT_EQ(turns.size(), 1);
    EXPECT_EQ(turns.first().question, question);
    EXPECT_EQ(turns.first().reply, firstWords + lastWords) << "the close ended the program";
    EXPECT_FALSE(turns.first().markedStopped);
    EXPECT_EQ(storedTurns(), 1);
}
} // namespace corvane::ui::quit_while_answering_test
