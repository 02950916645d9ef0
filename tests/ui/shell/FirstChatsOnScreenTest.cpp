// A new user's first chats as they see them: the question stays on screen from the moment it is
// sent, the answer streams in many small pieces, and the reply painted at the end is the whole
// reply, in the general chat and in a brain's chat; the satisfaction survey that the first brain
// chat earns waits for a quiet moment and comes once. The program is composed as `main()`
// composes it, against a scripted server of the user's own.
#include "program/Program.h"
#include "ui/shell/WindowSlots.h"

#include "MainWindowSteps.h"
#include "ProgramOverHome.h"

#include "ai/factory/ModelLists.h"
#include "app/AppDelegate.h"
#include "app/ChatWiring.h"
#include "app/CompositionSteps.h"
#include "brain/BrainViewModel.h"
#include "chat/ViewModel.h"
#include "engagement/Survey.h"
#include "mainwindow/MainWindowModel.h"
#include "platform/Clock.h"
#include "redaction/RedactionSettings.h"
#include "testing/AsyncTestSupport.h"
#include "testing/ScriptedServer.h"
#include "testing/TracedLog.h"
#include "testing/ViewChecks.h"
#include "ui/brain/knowledgebase/KnowledgeBaseLumenoView.h"
#include "ui/chat/ChatListLumenoView.h"
#include "ui/chat/ChatThreadCardView.h"
#include "ui/chat/ModelPopoverView.h"
#include "ui/chat/composer/ChatInputView.h"
#include "ui/chat/render/MessageListView.h"
#include "ui/chat/render/MessageRowView.h"
#include "ui/chat/render/RenderCommon.h"
#include "ui/chat/render/SmartRedactionBadge.h"
#include "ui/chat/screen/ChatGPTContentView.h"
#include "ui/chat/screen/ChatSettingsView.h"
#include "ui/dashboard/DashboardHomeWidgets.h"
#include "ui/engagement/CSATSurveyView.h"
#include "ui/kit/Headings.h"
#include "ui/main/BrainSidebarLumenoView.h"
#include "ui/main/LumenoErrorView.h"
#include "ui/main/LumenoMainView.h"
#include "ui/main/SidebarItemView.h"
#include "vocabulary/PreferencePane.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QRegularExpression>
#include <QScrollArea>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace corvane::ui::first_chats_on_screen_test {

using async_test::processEventsUntil;
using main_window_steps::visibleIn;
namespace view_checks = corvane::test::view_checks;

const QString answer
    = QStringLiteral("The Orion launch moves to March 3, once the press kit is ready; the team meets on "
                     "Friday to sign the plan off.");

/// The answer as a slow model sends it: pieces of two characters 20 ms apart, then,
/// after a pause, its last words, the finish and the end marker in one burst.
test::ScriptedResponse answerStream()
{
    const auto event = [](const nlohmann::json& delta) -> QByteArray {
        return "data: "
            + QByteArray::fromStdString(
                nlohmann::json({ { "id", "x" }, { "object", "chat.completion.chunk" }, { "choices", { delta } } })
                    .dump())
            + "\n\n";
    };
    const qsizetype burst = answer.size() - 30;
    test::ScriptedResponse response = test::ScriptedResponse::eventStream({});
    for (qsizetype at = 0; at < burst; at += 2) {
        response.chunks.push_back(
            { event({ { "index", 0 },
                  { "delta", { { "content", answer.mid(at, std::min<qsizetype>(2, burst - at)).toStdString() } } } }),
                std::chrono::milliseconds(20) });
    }
    QByteArray last;
    for (qsizetype at = burst; at < answer.size(); at += 3) {
        last += event({ { "index", 0 }, { "delta", { { "content", answer.mid(at, 3).toStdString() } } } });
    }
    last += event({ { "index", 0 }, { "delta", nlohmann::json::object() }, { "finish_reason", "stop" } });
    last += "data: [DONE]\n\n";
    response.chunks.push_back({ last, std::chrono::milliseconds(400) });
    return response;
}

/// The answer as `answerStream` sends it, but its last words come only a minute later: a reply
/// the test reads the program beside while it is still arriving.
test::ScriptedResponse heldAnswer()
{
    test::ScriptedResponse response = answerStream();
    response.chunks.back().delayBefore = std::chrono::minutes(1);
    return response;
}

/// The answer's first words, then the connection breaks: a stream cut short.
test::ScriptedResponse cutAfterFirstWords()
{
    test::ScriptedResponse response = answerStream();
    response.chunks.resize(10);
    // A body longer than what is sent: the cut is seen however the chunks arrive.
    response.headers.emplace_back("Content-Length", "100000");
    response.cutAfterChunks = true;
    return response;
}

/// The answer's first words, then nothing for a minute: a model that pauses to think.
test::ScriptedResponse pauseAfterFirstWords()
{
    test::ScriptedResponse response = answerStream();
    response.chunks.resize(6);
    response.chunks.push_back({ "data: [DONE]\n\n", std::chrono::minutes(1) });
    return response;
}

void serveOwnServer(test::ScriptedServer& server, test::ScriptedResponse (*streamed)() = answerStream)
{
    server.on("GET", QStringLiteral("/v1/models"),
        test::ScriptedResponse::json(R"({"object":"list","data":[{"id":"own-model","object":"model"}]})"));
    server.respond("POST", QStringLiteral("/v1/chat/completions"), [streamed](const test::RecordedRequest& request) {
        const nlohmann::json body = nlohmann::json::parse(request.body.toStdString(), nullptr, false);
        if (body.is_object() && body.value("stream", false)) {
            return streamed();
        }
        const bool title = request.body.contains("You write short titles");
        const nlohmann::json reply = { { "id", "x" }, { "object", "chat.completion" },
            { "choices",
                { { { "index", 0 }, { "finish_reason", "stop" },
                    { "message", { { "role", "assistant" }, { "content", title ? "Orion launch" : "[]" } } } } } } };
        return test::ScriptedResponse::json(QByteArray::fromStdString(reply.dump()));
    });
}

/// The sizes the row of a turn paints its reply's text in.
QSet<int> paintedSizes(MessageRowView* row)
{
    QSet<int> sizes;
    for (AutoHeightTextView* view : row->findChildren<AutoHeightTextView*>()) {
        if (!view->isVisibleTo(row)) {
            continue;
        }
        for (QTextBlock block = view->document()->begin(); block.isValid(); block = block.next()) {
            for (auto fragment = block.begin(); !fragment.atEnd(); ++fragment) {
                if (!fragment.fragment().text().trimmed().isEmpty()) {
                    const QFont font = fragment.fragment().charFormat().font();
                    sizes.insert(font.pixelSize() > 0 ? font.pixelSize() : qRound(font.pointSizeF()));
                }
            }
        }
    }
    return sizes;
}

using main_window_steps::paintedReply;

class FirstChatsOnScreenTest : public ::testing::Test
{
protected:
    FirstChatsOnScreenTest()
        : doubles(makeTestPlatformServices())
    {
        serveOwnServer(server);
    }

    /// Starts the program over a fresh home with the user's own server chosen for the chat. On the
    /// machine's own clock, as `main()` has it (a streaming reply is shown as it grows only while
    /// time passes), or on the test's clock where the test moves time itself.
    void launch(bool machineClock = true)
    {
        if (machineClock) {
            doubles.services.clock = std::make_shared<SystemClock>();
        }
        auto* application = qobject_cast<QApplication*>(QCoreApplication::instance());
        ASSERT_NE(application, nullptr);
        AppEnvironment e = program_over_home::environment(home, doubles.services, server.baseUrl());
        ASSERT_NO_FATAL_FAILURE(
            main_window_steps::chooseOwnServerForChat(e, server.baseUrl(), QStringLiteral("own-model")));
        if (traced) {
            e.defaults->setValue(AppDelegate::traceSwitchKey, QStringLiteral("1"));
        }
        e.redactionSettings->setEnabled(redacted);
        shell = std::make_unique<Program>(*application, std::move(e));
        main_window_steps::openMainWindow(*shell, main);
    }

    void openNewBrain() { main_window_steps::openNewBrain(main, shell->delegate().brains(), QStringLiteral("Orion")); }

    /// Sends the question and waits until its answer has ended.
    void ask(const QString& question)
    {
        chat::ViewModel& session = shell->delegate().chatSession();
        const qsizetype before = session.messages().size();
        ASSERT_NO_FATAL_FAILURE(main_window_steps::sendFromComposer(main, question));
        ASSERT_TRUE(processEventsUntil([&] {
            return session.messages().size() > before && !session.hasActiveStreaming()
                && session.messages().last().responseText == answer;
        }));
    }

    /// The shown thread's list, when the window shows a thread's turns rather than its empty page.
    MessageListView* shownTurns() const
    {
        ChatGPTContentView* content = visibleIn<ChatGPTContentView>(main->window());
        return content && !content->isEmptyStateShown() ? visibleIn<MessageListView>(content) : nullptr;
    }

    /// Sends the question and follows the screen until the reply has ended and settled: from the
    /// question's first showing on, every look at the window must find the question's turn, and the
    /// reply painted at the end must be the whole reply (as `painted` when its Markdown is drawn).
    void askAndWatch(const QString& question, const QString& reply = answer, const QString& painted = {})
    {
        main_window_steps::sendFromComposer(main, question);
        if (HasFatalFailure()) {
            return;
        }
        chat::ViewModel& session = shell->delegate().chatSession();
        ASSERT_TRUE(processEventsUntil([&] { return shownTurns() && !shownTurns()->rows().isEmpty(); }));
        int looks = 0;
        QStringList lapses;
        const auto look = [&] {
            ++looks;
            MessageListView* list = shownTurns();
            if (!list || list->rows().size() != 1) {
                lapses << QStringLiteral("look %1: %2 (%3 turns held)")
                              .arg(looks)
                              .arg(list ? QStringLiteral("%1 rows").arg(list->rows().size())
                                        : QStringLiteral("no turns shown"))
                              .arg(session.messages().size());
            }
        };
        ASSERT_TRUE(processEventsUntil([&] {
            look();
            return !session.hasActiveStreaming() && !session.messages().isEmpty()
                && session.messages().last().responseText == reply;
        })) << (session.messages().isEmpty() ? std::string() : session.messages().last().responseText.toStdString());
        // The ending lands: the title, the stored turn and the last rendering pass come after it.
        const QDeadlineTimer settle(3500);
        while (!settle.hasExpired()) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
            look();
        }
        EXPECT_EQ(lapses.join(u'\n').toStdString(), "") << looks << " looks";
        MessageListView* list = shownTurns();
        ASSERT_NE(list, nullptr);
        ASSERT_EQ(list->rows().size(), 1);
        // The turn is as tall as its parts: the question starts at the top of its row and the
        // reply right under the question's hover menu, with no margins of their own between.
        MessageRowView* row = list->rows().first();
        auto* bubble = row->findChild<QLabel*>(QStringLiteral("userBubble"));
        auto* menu = row->findChild<QWidget*>(QStringLiteral("messageMenuItems"));
        auto* replyArea = row->findChild<QWidget*>(QStringLiteral("reply"));
        ASSERT_TRUE(bubble && menu && replyArea);
        EXPECT_EQ(bubble->mapTo(row, QPoint()).y(), 0);
        EXPECT_EQ(replyArea->mapTo(row, QPoint()).y(), menu->mapTo(row, QPoint(0, menu->height())).y());
        EXPECT_EQ(
            paintedReply(list->rows().first()).toStdString(), (painted.isEmpty() ? reply : painted).toStdString());
    }

    QTemporaryDir home;
    test::ScriptedServer server;
    TestPlatformServices doubles;
    std::unique_ptr<Program> shell;
    /// Launches with the tracing switch on.
    bool traced = false;
    /// Launches with smart redaction on.
    bool redacted = false;
    LumenoMainView* main = nullptr;
};

TEST_F(FirstChatsOnScreenTest, ANewGeneralChatKeepsItsFirstTurnOnScreenAndPaintsTheWholeReply)
{
    ASSERT_NO_FATAL_FAILURE(launch());
    QTest::mouseClick(main->sidebar()->defaultChatRow(), Qt::LeftButton);
    ASSERT_NO_FATAL_FAILURE(askAndWatch(QStringLiteral("When is the Orion launch?")));
    // The general chat's row starts another chat, whose first turn is shown the same way.
    QTest::mouseClick(main->sidebar()->defaultChatRow(), Qt::LeftButton);
    ASSERT_TRUE(processEventsUntil([&] { return shownTurns() == nullptr; }));
    askAndWatch(QStringLiteral("And the press kit?"));
}

// The header's breadcrumb leaves the conversation for its chat's list, where the conversation has
// its row, and the row opens it again with its turn.
TEST_F(FirstChatsOnScreenTest, TheBreadcrumbLeadsBackToTheListWhoseRowOpensTheThreadAgain)
{
    ASSERT_NO_FATAL_FAILURE(launch());
    QTest::mouseClick(main->sidebar()->defaultChatRow(), Qt::LeftButton);
    ASSERT_NO_FATAL_FAILURE(askAndWatch(QStringLiteral("When is the Orion launch?")));
    const std::optional<QUuid> asked = shell->delegate().chatSession().currentUUID();
    ASSERT_TRUE(asked);
    QAbstractButton* breadcrumb = nullptr;
    for (auto* found : main->window()->findChildren<QAbstractButton*>(QStringLiteral("breadcrumb"))) {
        breadcrumb = found->isVisible() ? found : breadcrumb;
    }
    ASSERT_NE(breadcrumb, nullptr);
    QTest::mouseClick(breadcrumb, Qt::LeftButton);
    ChatListLumenoView* list = nullptr;
    ASSERT_TRUE(processEventsUntil([&] {
        list = visibleIn<ChatListLumenoView>(main->window());
        return list && shownTurns() == nullptr;
    })) << "the conversation stays on screen";
    ChatThreadCardView* card = nullptr;
    ASSERT_TRUE(processEventsUntil([&] {
        for (ChatThreadCardView* shown : list->cards()) {
            card = shown->chatData().origID == asked ? shown : card;
        }
        return card != nullptr;
    })) << "the conversation has no row in the list";
    QTest::mouseClick(card, Qt::LeftButton);
    ASSERT_TRUE(processEventsUntil([&] { return shownTurns() && shownTurns()->rows().size() == 1; }));
    EXPECT_EQ(shell->delegate().chatSession().currentUUID(), asked);
    EXPECT_EQ(shell->delegate().chatSession().messages().last().responseText, answer);
}

// While a new general chat's first reply is still arriving, the chat's list already shows the
// thread by the user's question, counted, under the name a thread has until its title comes; the
// reply counts once it has ended.
TEST_F(FirstChatsOnScreenTest, TheListShowsANewThreadByItsQuestionWhileItsFirstReplyArrives)
{
    serveOwnServer(server, heldAnswer);
    ASSERT_NO_FATAL_FAILURE(launch());
    QTest::mouseClick(main->sidebar()->defaultChatRow(), Qt::LeftButton);
    ASSERT_TRUE(processEventsUntil([&] { return shownTurns() == nullptr; }));
    const QString question = QStringLiteral("When is the Orion launch?");
    ASSERT_NO_FATAL_FAILURE(main_window_steps::sendFromComposer(main, question));
    chat::ViewModel& session = shell->delegate().chatSession();
    ASSERT_TRUE(processEventsUntil([&] {
        return session.hasActiveStreaming() && !session.messages().isEmpty()
            && !session.messages().last().responseText.isEmpty();
    })) << "the reply's first words did not arrive";
    const std::optional<QUuid> asked = session.currentUUID();
    ASSERT_TRUE(asked);
    view_checks::checkedShot(main->window(), view_checks::artifactPath(QStringLiteral("first-reply-streaming.png")));
    QAbstractButton* breadcrumb = nullptr;
    ASSERT_TRUE(processEventsUntil([&] {
        for (auto* found : main->window()->findChildren<QAbstractButton*>(QStringLiteral("breadcrumb"))) {
            breadcrumb = found->isVisible() ? found : breadcrumb;
        }
        return breadcrumb != nullptr;
    }));
    ASSERT_TRUE(view_checks::click(breadcrumb));
    ChatListLumenoView* list = nullptr;
    ChatThreadCardView* card = nullptr;
    const auto shownText = [&](const char* name) {
        auto* label = card ? card->findChild<QLabel*>(QLatin1String(name)) : nullptr;
        return label ? label->text() : QString();
    };
    ASSERT_TRUE(processEventsUntil([&] {
        list = visibleIn<ChatListLumenoView>(main->window());
        card = nullptr;
        for (ChatThreadCardView* shown : list ? list->cards() : QList<ChatThreadCardView*>()) {
            card = shown->chatData().origID == asked ? shown : card;
        }
        return card && shownText("messageCount") == QLatin1String("1 message");
    })) << "the thread is listed with "
        << shownText("messageCount").toStdString() << ", previewed by " << shownText("preview").toStdString();
    EXPECT_TRUE(session.hasActiveStreaming()) << "the reply ended before the list was read";
    EXPECT_EQ(shownText("title"), QStringLiteral("No Name"));
    EXPECT_EQ(shownText("preview"), question);
    view_checks::checkedShot(main->window(), view_checks::artifactPath(QStringLiteral("thread-list-streaming.png")));
}

// The words a model sent before it paused are on screen during the pause, not only once it goes
// on: the screen's update interval holds text back for a moment at most.
TEST_F(FirstChatsOnScreenTest, TheFirstWordsOfAReplyShowWhileTheModelPausesAfterThem)
{
    serveOwnServer(server, pauseAfterFirstWords);
    ASSERT_NO_FATAL_FAILURE(launch());
    QTest::mouseClick(main->sidebar()->defaultChatRow(), Qt::LeftButton);
    ASSERT_TRUE(processEventsUntil([&] { return shownTurns() == nullptr; }));
    ASSERT_NO_FATAL_FAILURE(main_window_steps::sendFromComposer(main, QStringLiteral("When is the Orion launch?")));
    const QString sent = answer.left(12);
    ASSERT_TRUE(processEventsUntil([&] {
        MessageListView* list = shownTurns();
        return list && list->rows().size() == 1 && paintedReply(list->rows().first()) == sent;
    })) << "the first words stay unshown while the model pauses";
    EXPECT_TRUE(shell->delegate().chatSession().hasActiveStreaming()) << "the pause ended before the words showed";
}

// A first message the assistant answers itself ends in the very turn in which the list's composer
// opened its new chat, before that chat's opening has run and before the turn is stored: the
// opening must still find the turn, which stays on screen once the write lands.
TEST_F(FirstChatsOnScreenTest, AFirstMessageTheAssistantAnswersAtOnceStaysOnScreen)
{
    ASSERT_NO_FATAL_FAILURE(launch());
    QTest::mouseClick(main->sidebar()->defaultChatRow(), Qt::LeftButton);
    ASSERT_TRUE(processEventsUntil([&] { return shownTurns() == nullptr; }));
    // The assistant switches only to a model the pickers list, and the server's list arrives after
    // the launch: on a busy machine a question typed at once would reach the model instead.
    const auto pickers = composition_steps::pickerModelSources(
        shell->delegate().environment().sharedProviders, shell->delegate().visibleModelStore());
    ASSERT_TRUE(processEventsUntil([&] {
        const ModelsByProvider lists = modelLists::getAllSaveModels(pickers(), ModelType::chatModel);
        return std::any_of(lists.begin(), lists.end(),
            [](const auto& entry) { return entry.second.contains(QStringLiteral("own-model")); });
    }));
    askAndWatch(QStringLiteral("switch to own-model"),
        QStringLiteral("Switched to **own-model** (Custom AI). This chat and new chats will use it."),
        QStringLiteral("Switched to own-model (Custom AI). This chat and new chats will use it."));
}

// With the tracing switch on and every area's log enabled, a request the assistant of the general
// chat sorts and the model answers leaves neither the request nor the reply in the log.
TEST_F(FirstChatsOnScreenTest, TheTracedLogHoldsNeitherTheAssistantsRequestNorTheReply)
{
    test::TracedLog log;
    traced = true;
    ASSERT_NO_FATAL_FAILURE(launch());
    QTest::mouseClick(main->sidebar()->defaultChatRow(), Qt::LeftButton);
    ASSERT_TRUE(processEventsUntil([&] { return shownTurns() == nullptr; }));
    ASSERT_NO_FATAL_FAILURE(
        ask(QStringLiteral("Write to Anna Kowalski (anna.kowalski@example.org) about the Szymborska file")));
    ASSERT_GT(log.lines().size(), 10);
    log.expectNoLineHolds({ QStringLiteral("Kowalski"), QStringLiteral("example.org"), QStringLiteral("Szymborska"),
        answer.left(30), QStringLiteral("own-key"), server.baseUrl().authority(), home.path() });
    // The program ends before the log it wrote to.
    shell.reset();
}

TEST_F(FirstChatsOnScreenTest, ANewBrainChatKeepsItsFirstTurnOnScreenAndPaintsTheWholeReply)
{
    ASSERT_NO_FATAL_FAILURE(launch());
    ASSERT_NO_FATAL_FAILURE(openNewBrain());
    askAndWatch(QStringLiteral("When is the Orion launch?"));
}

// The chat settings' font row names the size the chat's text has (14 by default), and a size
// picked there is the size the reply is drawn in, kept for the next session.
TEST_F(FirstChatsOnScreenTest, TheFontRowNamesTheSizeTheReplyIsDrawnIn)
{
    ASSERT_NO_FATAL_FAILURE(launch());
    QTest::mouseClick(main->sidebar()->defaultChatRow(), Qt::LeftButton);
    ASSERT_NO_FATAL_FAILURE(askAndWatch(QStringLiteral("When is the Orion launch?")));
    const auto reply = [&] {
        return shownTurns()->rows().first();
    };
    EXPECT_EQ(paintedSizes(reply()), QSet<int> { 14 });

    DropDownRow* font = main_window_steps::openChatFontRow(main);
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(font->buttonText(), QStringLiteral("14 pt"));
    QStringList offered;
    ASSERT_NO_FATAL_FAILURE(main_window_steps::chooseChatFont(font, QStringLiteral("18 pt"), &offered));
    EXPECT_EQ(offered.value(0), QStringLiteral("14 pt"));
    ASSERT_TRUE(processEventsUntil([&] { return paintedSizes(reply()) == QSet<int> { 18 }; })) << [&] {
        const QList<int> sizes = paintedSizes(reply()).values();
        return testing::PrintToString(std::vector<int>(sizes.begin(), sizes.end()));
    }();
    // The settings view makes its rows anew when it is shown again: the row is looked up afresh.
    ChatSettingsView* settings = visibleIn<ChatSettingsView>(main->window());
    ASSERT_NE(settings, nullptr);
    ASSERT_NE(settings->row(ChatSettingsEnum::font), nullptr);
    EXPECT_EQ(settings->row(ChatSettingsEnum::font)->buttonText(), QStringLiteral("18 pt"));
    EXPECT_EQ(shell->delegate().environment().defaults->integerValue(QStringLiteral("fontSizeKey")), 18);
}

// A question of ten lines shows every line in its bubble at the chat's default font and at its
// largest, where the lines also wrap: the text the bubble lays out at its width fills it, no line
// cut and no blank block, and the bubble ends above the reply.
TEST_F(FirstChatsOnScreenTest, ATenLineQuestionShowsEveryLineAtTheDefaultAndTheLargestFont)
{
    ASSERT_NO_FATAL_FAILURE(launch());
    QTest::mouseClick(main->sidebar()->defaultChatRow(), Qt::LeftButton);
    QStringList lines;
    for (int n = 1; n <= 9; ++n) {
        lines << QStringLiteral("Point %1 of the plan").arg(n);
    }
    lines << QStringLiteral("And the last point, which runs on long enough to wrap in a narrow bubble");
    ASSERT_NO_FATAL_FAILURE(askAndWatch(lines.join(u'\n')));
    for (const QString& size : { QString(), QStringLiteral("29 pt") }) {
        SCOPED_TRACE(size.isEmpty() ? "default font" : size.toStdString());
        if (!size.isEmpty()) {
            DropDownRow* font = main_window_steps::openChatFontRow(main);
            ASSERT_NE(font, nullptr);
            ASSERT_NO_FATAL_FAILURE(main_window_steps::chooseChatFont(font, size));
        }
        const int pixels = size.isEmpty() ? 14 : 29;
        MessageRowView* row = nullptr;
        QLabel* bubble = nullptr;
        ASSERT_TRUE(processEventsUntil([&] {
            row = shownTurns() && !shownTurns()->rows().isEmpty() ? shownTurns()->rows().first() : nullptr;
            bubble = row ? row->findChild<QLabel*>(QStringLiteral("userBubble")) : nullptr;
            return bubble && bubble->isVisible() && bubble->font().pixelSize() == pixels;
        }));
        view_checks::letTheLoopRun(100);
        EXPECT_EQ(bubble->text(), lines.join(u'\n'));
        const QRect textArea = bubble->contentsRect();
        const QFontMetrics metrics(bubble->font());
        const QRect laidOut = metrics.boundingRect(
            QRect(textArea.topLeft(), QSize(textArea.width(), 100'000)), Qt::TextWordWrap, bubble->text());
        EXPECT_GE(laidOut.height(), 10 * metrics.lineSpacing()) << "fewer than ten lines";
        EXPECT_LE(laidOut.bottom(), textArea.bottom())
            << "the last line is cut by " << laidOut.bottom() - textArea.bottom() << " px";
        // As tall as its lines, the text from the top: no blank block above or below it.
        EXPECT_LT(textArea.height() - laidOut.height(), metrics.lineSpacing()) << "a blank block in the bubble";
        EXPECT_TRUE(bubble->rect().contains(textArea));
        const QRect inRow(bubble->mapTo(row, QPoint(0, 0)), bubble->size());
        EXPECT_TRUE(row->rect().contains(inRow)) << "the bubble runs past its row";
        auto* reply = row->findChild<QWidget*>(QStringLiteral("reply"));
        ASSERT_NE(reply, nullptr);
        EXPECT_LE(inRow.bottom(), reply->mapTo(row, QPoint(0, 0)).y()) << "the reply lies over the bubble";
        view_checks::checkedShot(
            main->window(), view_checks::artifactPath(QStringLiteral("ten-line-question-%1.png").arg(pixels)));
    }
}

// With smart redaction on, a question that names one person says so on its answer in the singular:
// the badge reads "1 item redacted", and the popover it opens counts one name and shows it beside
// the placeholder that left in its place.
TEST_F(FirstChatsOnScreenTest, AnAnswerWithOneNameRedactedSaysOneItemInItsBadgeAndPopover)
{
    namespace checks = corvane::test::view_checks;
    redacted = true;
    ASSERT_NO_FATAL_FAILURE(launch());
    QTest::mouseClick(main->sidebar()->defaultChatRow(), Qt::LeftButton);
    ASSERT_NO_FATAL_FAILURE(askAndWatch(QStringLiteral("Should I call Desmond Achterberg about the Orion launch?")));
    bool placeholderSent = false;
    for (const test::RecordedRequest& request : server.requestsTo("POST", QStringLiteral("/v1/chat/completions"))) {
        EXPECT_FALSE(request.body.contains("Achterberg")) << "the name left in clear";
        placeholderSent = placeholderSent || request.body.contains("PERSON_");
    }
    ASSERT_TRUE(placeholderSent) << "nothing was redacted";
    SmartRedactionBadge* badge = nullptr;
    ASSERT_TRUE(processEventsUntil([&] {
        MessageListView* list = shownTurns();
        badge = list && !list->rows().isEmpty() ? list->rows().first()->findChild<SmartRedactionBadge*>() : nullptr;
        return badge && badge->isVisible();
    })) << "the answer shows no redaction badge";
    // The words the badge paints.
    EXPECT_EQ(badge->labelText().toStdString(), "1 item redacted");
    EXPECT_GE(badge->width(), badge->sizeHint().width()) << "the badge's words are cut";

    ASSERT_TRUE(checks::click(badge));
    SmartRedactionPopover* popover = nullptr;
    ASSERT_TRUE(processEventsUntil(
        [&] { return (popover = program_over_home::findVisibleAnywhere<SmartRedactionPopover>()); }));
    const QStringList words = checks::shownWords(popover);
    EXPECT_TRUE(words.contains(QStringLiteral("Smart Redaction"))) << words.join(u'|').toStdString();
    EXPECT_TRUE(words.contains(QStringLiteral("Name")))
        << "one name is counted as one: " << words.join(u'|').toStdString();
    EXPECT_FALSE(words.contains(QStringLiteral("Names"))) << words.join(u'|').toStdString();
    EXPECT_TRUE(words.contains(QStringLiteral("Desmond Achterberg"))) << words.join(u'|').toStdString();
    EXPECT_EQ(words.filter(QRegularExpression(QStringLiteral("^PERSON_\\d+$"))).size(), 1)
        << words.join(u'|').toStdString();
    for (const QString& text : words) {
        EXPECT_FALSE(text.contains(QStringLiteral("items"))) << text.toStdString();
    }
    checks::checkedShot(popover, checks::artifactPath(QStringLiteral("redaction-popover-one-name.png")));
}

// The first brain chat earns the satisfaction survey, which waits until the user has left the
// program alone for a while: not while they type, not while the next answer streams, and, once
// it was shown, not again in the same session when the fifth chat would earn the other survey.
TEST_F(FirstChatsOnScreenTest, TheSurveyWaitsForAQuietMomentAndComesOnceASession)
{
    ASSERT_NO_FATAL_FAILURE(launch(false));
    engagement::CSATSurvey& survey = shell->delegate().survey();
    survey.displayDelayMs = 0;
    survey.idleCheckMs = 10;
    ManualClock& clock = *doubles.clock;
    const auto shownSurvey = [&]() -> CSATSurveyView* {
        return visibleIn<CSATSurveyView>(main->window());
    };
    const auto settle = [] {
        QDeadlineTimer spell(100);
        while (!spell.hasExpired()) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        }
    };
    ASSERT_NO_FATAL_FAILURE(openNewBrain());
    ASSERT_NO_FATAL_FAILURE(ask(QStringLiteral("When is the Orion launch?")));
    settle();
    EXPECT_TRUE(survey.isWaitingForIdle());
    EXPECT_EQ(shownSurvey(), nullptr) << "at once after the answer";

    // The user reads and starts typing the next question: typing is not leaving the program alone.
    clock.advance(std::chrono::seconds(15));
    ChatInputView* composer = visibleIn<ChatInputView>(main->window());
    ASSERT_NE(composer, nullptr);
    QTest::keyClicks(composer->editor()->textView(), QStringLiteral("And the"));
    clock.advance(std::chrono::seconds(15));
    settle();
    EXPECT_EQ(shownSurvey(), nullptr) << "15 s after the last key";
    composer->editor()->textView()->clear();

    // The next answer is read as it comes: nothing pops up over it, however long it streams.
    ASSERT_NO_FATAL_FAILURE(ask(QStringLiteral("Who signs the plan off?")));
    // The quiet spell starts when the survey hears the answer has ended, a turn after the chat
    // says so; time moved before that would be taken for time spent answering.
    ASSERT_TRUE(processEventsUntil([&] { return !survey.isAnswering(); }));
    clock.advance(std::chrono::seconds(19));
    settle();
    EXPECT_EQ(shownSurvey(), nullptr) << "19 s after the second answer";
    clock.advance(std::chrono::seconds(2));
    ASSERT_TRUE(processEventsUntil([&] { return shownSurvey() != nullptr; }));
    EXPECT_EQ(survey.currentSurveyType.get(), engagement::CSATSurveyType::productSatisfaction);
    QTest::mouseClick(shownSurvey()->closeButton(), Qt::LeftButton);
    ASSERT_TRUE(processEventsUntil([&] { return shownSurvey() == nullptr; }));

    // Chats three to five: the fifth would earn the recommendation survey, but not this session.
    for (const QString& question :
        { QStringLiteral("And the venue?"), QStringLiteral("And the budget?"), QStringLiteral("And the guests?") }) {
        ASSERT_NO_FATAL_FAILURE(ask(question));
    }
    EXPECT_EQ(shell->delegate().environment().defaults->integerValue(QStringLiteral("csat_brain_chat_count")), 5);
    clock.advance(std::chrono::minutes(5));
    settle();
    EXPECT_FALSE(survey.isWaitingForIdle());
    EXPECT_EQ(shownSurvey(), nullptr);
}

// A user who opens the chat's model picker after the first brain chat and leaves it open is not
// done with the program: the survey never lands under the picker, however long it stays open, and
// once the picker is put away the survey waits for a quiet spell of its own before it comes.
TEST_F(FirstChatsOnScreenTest, TheSurveyWaitsWhileTheModelPickerIsOpenAndForAQuietSpellAfter)
{
    ASSERT_NO_FATAL_FAILURE(launch(false));
    engagement::CSATSurvey& survey = shell->delegate().survey();
    survey.displayDelayMs = 0;
    survey.idleCheckMs = 10;
    ManualClock& clock = *doubles.clock;
    const auto shownSurvey = [&]() -> CSATSurveyView* {
        return visibleIn<CSATSurveyView>(main->window());
    };
    ASSERT_NO_FATAL_FAILURE(openNewBrain());
    ASSERT_NO_FATAL_FAILURE(ask(QStringLiteral("When is the Orion launch?")));
    DropDownRow* font = main_window_steps::openChatFontRow(main);
    ASSERT_NE(font, nullptr);
    DropDownRow* model = visibleIn<ChatSettingsView>(main->window())->row(ChatSettingsEnum::model);
    ASSERT_NE(model, nullptr);
    ASSERT_TRUE(view_checks::click(model->button()));
    QPointer<ModelPopoverView> picker;
    ASSERT_TRUE(processEventsUntil([&] {
        picker = qobject_cast<ModelPopoverView*>(model->popup());
        return picker && picker->isVisible() && picker->searchField()->hasFocus();
    }));

    for (int spell = 0; spell < 3; ++spell) {
        clock.advance(std::chrono::seconds(25));
        view_checks::letTheLoopRun(100);
    }
    EXPECT_EQ(shownSurvey(), nullptr) << "the survey came under the open picker";
    EXPECT_TRUE(picker && picker->isVisible());
    EXPECT_TRUE(survey.isWaitingForIdle()) << "the survey gave up while the picker was open";
    view_checks::checkedShot(main->window(), view_checks::artifactPath(QStringLiteral("survey-waits-for-picker.png")));

    QTest::keyClick(picker->searchField(), Qt::Key_Escape);
    ASSERT_TRUE(processEventsUntil([&] { return !picker || !picker->isVisible(); }));
    clock.advance(std::chrono::seconds(19));
    view_checks::letTheLoopRun(100);
    EXPECT_EQ(shownSurvey(), nullptr) << "the survey came at once as the picker closed";
    clock.advance(std::chrono::seconds(2));
    ASSERT_TRUE(processEventsUntil([&] { return shownSurvey() != nullptr; })) << "the survey never came";
    EXPECT_EQ(shownSurvey()->questionLabel()->text(), QStringLiteral("How satisfied are you with Corvane in general?"));
    view_checks::checkedShot(main->window(), view_checks::artifactPath(QStringLiteral("survey-after-picker.png")));
}

// The survey over the brain's thread is the user's to put away: Escape, typed wherever the keyboard
// is, closes it as its close button does (not asked again before its pause is over) and leaves the
// knowledge panel beside the thread as it was; and a user who goes on asking has chosen the chat,
// so the survey gives way as the next answer comes.
TEST_F(FirstChatsOnScreenTest, TheSurveyGoesOnEscapeAndGivesWayToTheNextQuestion)
{
    ASSERT_NO_FATAL_FAILURE(launch(false));
    engagement::CSATSurvey& survey = shell->delegate().survey();
    const auto shownSurvey = [&]() -> CSATSurveyView* {
        return visibleIn<CSATSurveyView>(main->window());
    };
    ASSERT_NO_FATAL_FAILURE(openNewBrain());
    const auto showSurvey = [&] {
        survey.currentSurveyType.set(engagement::CSATSurveyType::productSatisfaction);
        survey.showSurvey.set(true);
        ASSERT_TRUE(processEventsUntil([&] { return shownSurvey() != nullptr; }));
        test::view_checks::letTheLoopRun(CSATSurveyView::clickGraceMs + 100);
    };
    ASSERT_NO_FATAL_FAILURE(showSurvey());
    const bool panelOpen = main->model().isKnowledgeBaseVisible.get();
    test::view_checks::checkedShot(
        main->window(), test::view_checks::artifactPath(QStringLiteral("survey-over-thread.png")));
    QWidget* keyboard = QApplication::focusWidget();
    QTest::keyClick(keyboard ? keyboard : main->window(), Qt::Key_Escape);
    EXPECT_TRUE(processEventsUntil([&] { return shownSurvey() == nullptr; })) << "Escape left the survey";
    EXPECT_EQ(main->model().isKnowledgeBaseVisible.get(), panelOpen) << "the survey's Escape closed the panel too";
    EXPECT_FALSE(survey.shouldShowSurvey(engagement::CSATSurveyType::productSatisfaction));

    ASSERT_NO_FATAL_FAILURE(showSurvey());
    chat::ViewModel& session = shell->delegate().chatSession();
    const qsizetype before = session.messages().size();
    ASSERT_NO_FATAL_FAILURE(main_window_steps::sendFromComposer(main, QStringLiteral("When is the Orion launch?")));
    EXPECT_TRUE(processEventsUntil([&] { return shownSurvey() == nullptr; }))
        << "the survey stayed over the question asked";
    ASSERT_TRUE(processEventsUntil([&] {
        return session.messages().size() > before && !session.hasActiveStreaming()
            && session.messages().last().responseText == answer;
    }));
    EXPECT_EQ(shownSurvey(), nullptr);
}

// A survey that comes while the user fills in a new brain's sheets waits for them: nothing of it
// stands in the window behind a sheet, and it shows once the last is put away.
TEST_F(FirstChatsOnScreenTest, TheSurveyWaitsForTheNewBrainSheetToClose)
{
    ASSERT_NO_FATAL_FAILURE(launch(false));
    engagement::CSATSurvey& survey = shell->delegate().survey();
    const auto shownSurvey = [&]() -> CSATSurveyView* {
        return visibleIn<CSATSurveyView>(main->window());
    };
    ASSERT_NO_FATAL_FAILURE(main_window_steps::createBrain(
        main, shell->delegate().brains(), QStringLiteral("Orion"), [&](BrainSettingsLumenoView* sheet) {
            ASSERT_NE(QApplication::activeModalWidget(), nullptr) << "the sheet holds the window";
            survey.currentSurveyType.set(engagement::CSATSurveyType::productSatisfaction);
            survey.showSurvey.set(true);
            test::view_checks::letTheLoopRun(700);
            EXPECT_EQ(shownSurvey(), nullptr) << "the survey came behind the sheet";
            EXPECT_TRUE(sheet->isVisible());
        }));
    // The sources offered to the new brain are a sheet of their own, which the survey waits for too.
    test::view_checks::letTheLoopRun(700);
    EXPECT_EQ(shownSurvey(), nullptr) << "the survey came behind the sources sheet";
    ASSERT_NO_FATAL_FAILURE(main_window_steps::closeOfferAndEndTour(main));
    EXPECT_TRUE(processEventsUntil([&] { return shownSurvey() != nullptr; })) << "the survey never came";
}

// Only a reply that completes in a chat with a brain counts towards the survey: an answer the
// provider refused in the brain's chat, and an answer in the chat without a brain, earn nothing,
// and no survey is on its way.
TEST_F(FirstChatsOnScreenTest, AFailedBrainAnswerAndAnAnswerWithoutABrainNeverEarnTheSurvey)
{
    ASSERT_NO_FATAL_FAILURE(launch(false));
    engagement::CSATSurvey& survey = shell->delegate().survey();
    survey.displayDelayMs = 0;
    survey.idleCheckMs = 10;
    const auto earned = [&] {
        doubles.clock->advance(std::chrono::minutes(5));
        QDeadlineTimer spell(200);
        while (!spell.hasExpired()) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        }
        return shell->delegate().environment().defaults->integerValue(QStringLiteral("csat_brain_chat_count")) > 0
            || survey.isWaitingForIdle() || visibleIn<CSATSurveyView>(main->window()) != nullptr;
    };
    ASSERT_NO_FATAL_FAILURE(openNewBrain());
    server.respond("POST", QStringLiteral("/v1/chat/completions"), [](const test::RecordedRequest&) {
        return test::ScriptedResponse::json(R"({"error":{"message":"The server is overloaded"}})", 500);
    });
    chat::ViewModel& session = shell->delegate().chatSession();
    ASSERT_NO_FATAL_FAILURE(main_window_steps::sendFromComposer(main, QStringLiteral("When is the Orion launch?")));
    ASSERT_TRUE(processEventsUntil([&] {
        return !session.messages().isEmpty() && !session.hasActiveStreaming()
            && !session.messages().last().responseError.value_or(QString()).isEmpty();
    }));
    EXPECT_FALSE(earned()) << "a failed answer in the brain's chat";

    serveOwnServer(server);
    QTest::mouseClick(main->sidebar()->defaultChatRow(), Qt::LeftButton);
    ASSERT_TRUE(processEventsUntil([&] { return shownTurns() == nullptr; }));
    ASSERT_NO_FATAL_FAILURE(ask(QStringLiteral("When is the Orion launch?")));
    EXPECT_FALSE(earned()) << "an answer in the chat without a brain";
}

// A reply whose stream breaks part way keeps the words that came and says it failed, and its row
// offers no copy of them as if they were the answer (delete stays); a whole reply offers its copy.
TEST_F(FirstChatsOnScreenTest, AReplyCutShortSaysItFailedAndOffersNoCopyOfItsWords)
{
    ASSERT_NO_FATAL_FAILURE(launch());
    QTest::mouseClick(main->sidebar()->defaultChatRow(), Qt::LeftButton);
    ASSERT_NO_FATAL_FAILURE(ask(QStringLiteral("When is the Orion launch?")));
    serveOwnServer(server, cutAfterFirstWords);
    chat::ViewModel& session = shell->delegate().chatSession();
    ASSERT_NO_FATAL_FAILURE(main_window_steps::sendFromComposer(main, QStringLiteral("And the press kit?")));
    ASSERT_TRUE(processEventsUntil([&] {
        return session.messages().size() == 2 && !session.hasActiveStreaming()
            && session.messages().last().responseError.has_value();
    }));
    const chat::MessageRow failed = session.messages().last();
    ASSERT_FALSE(failed.responseText.isEmpty()) << "the words that came are kept";
    EXPECT_TRUE(answer.startsWith(failed.responseText)) << failed.responseText.toStdString();
    MessageListView* list = nullptr;
    ASSERT_TRUE(processEventsUntil([&] {
        list = shownTurns();
        if (!list || list->rows().size() != 2) {
            return false;
        }
        auto* actions = list->rows().last()->findChild<QWidget*>(QStringLiteral("replyActions"));
        return actions && actions->isVisibleTo(list->rows().last());
    }));
    const auto button = [](MessageRowView* row, const char* name) {
        auto* found = row->findChild<QAbstractButton*>(QString::fromLatin1(name));
        return found && found->isVisibleTo(row);
    };
    MessageRowView* whole = list->rows().first();
    MessageRowView* cut = list->rows().last();
    EXPECT_TRUE(button(whole, "copyReply")) << "a whole reply offers its copy";
    EXPECT_FALSE(button(cut, "copyReply")) << "the failed reply's words are offered as its answer";
    EXPECT_TRUE(button(cut, "deleteTurn")) << "the failed turn can still be deleted";
    // The failure is said on the row, beside the words.
    bool saysFailed = false;
    for (QLabel* label : cut->findChildren<QLabel*>()) {
        saysFailed = saysFailed || (label->isVisibleTo(cut) && label->text().contains(*failed.responseError));
    }
    EXPECT_TRUE(saysFailed) << failed.responseError->toStdString();
}

// A file attached to a question reaches the model after the question, on a line of its own: run
// into it ("…in this letter?File: …") the model reads one garbled sentence.
TEST_F(FirstChatsOnScreenTest, AnAttachedFilesTextReachesTheModelApartFromTheQuestion)
{
    ASSERT_NO_FATAL_FAILURE(launch());
    const QString letter = home.filePath(QStringLiteral("supply-letter.txt"));
    {
        QFile file(letter);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("Please confirm the pallet count by Monday.\n");
    }
    doubles.fileChooser->setNextChoice({ letter });
    QTest::mouseClick(main->sidebar()->defaultChatRow(), Qt::LeftButton);
    ASSERT_TRUE(processEventsUntil([&] { return visibleIn<ChatInputView>(main->window()) != nullptr; }));
    QTest::keyClick(main->window(), Qt::Key_F, Qt::ControlModifier);
    ASSERT_TRUE(processEventsUntil(
        [&] { return shell->delegate().chat().composerState().droppedFiles.get() == QStringList { letter }; }));
    ASSERT_NO_FATAL_FAILURE(ask(QStringLiteral("What is asked in this letter?")));
    QString sent;
    for (const test::RecordedRequest& request : server.requestsTo("POST", QStringLiteral("/v1/chat/completions"))) {
        const nlohmann::json body = nlohmann::json::parse(request.body.toStdString(), nullptr, false);
        if (body.is_object() && body.value("stream", false)) {
            sent = QString::fromStdString(body["messages"].back()["content"].get<std::string>());
        }
    }
    EXPECT_TRUE(sent.startsWith(QStringLiteral("What is asked in this letter?\n\nFile: supply-letter.txt\n\n")))
        << sent.toStdString();
    EXPECT_TRUE(sent.contains(QStringLiteral("Please confirm the pallet count by Monday."))) << sent.toStdString();
}

/// The banner card shown in `window` now, once one shows; none when none does.
LumenoErrorItemView* shownBanner(QWidget* window)
{
    LumenoErrorItemView* shown = nullptr;
    processEventsUntil([&] {
        shown = nullptr;
        for (LumenoErrorItemView* card : window->findChildren<LumenoErrorItemView*>()) {
            shown = card->isVisible() && !card->visibleRegion().isEmpty() ? card : shown;
        }
        return shown != nullptr;
    });
    return shown;
}

/// The failed download's banner as the window shows it at `where`: over none of its controls and
/// inside it.
void bannerLeavesEveryControlClear(QWidget* window, const QString& where)
{
    SCOPED_TRACE(where.toStdString());
    LumenoErrorItemView* banner = shownBanner(window);
    ASSERT_NE(banner, nullptr);
    view_checks::letTheLoopRun(100);
    banner = shownBanner(window);
    ASSERT_NE(banner, nullptr);
    EXPECT_TRUE(banner->message()->text().startsWith(QStringLiteral("Offline model download failed")))
        << banner->message()->text().toStdString();
    const QRect over(banner->mapTo(window, QPoint(0, 0)), banner->size());
    const QStringList covered = view_checks::controlsUnder(window, over, banner);
    EXPECT_TRUE(covered.isEmpty()) << covered.join(u", ").toStdString();
    EXPECT_TRUE(window->rect().contains(over));
    view_checks::checkedShot(window, view_checks::artifactPath(QStringLiteral("banner-over-") + where + u".png"));
}

// A failed download is said in a banner that stays until closed; on a laptop's short screen, a
// taller one and a large one it lies over none of the controls of Home's header, the chat's
// settings (their tabs and Model picker) or the Audio pane (its language box).
TEST_F(FirstChatsOnScreenTest, AFailedDownloadsBannerCoversNoControlOfHomeTheChatSettingsOrTheAudioPane)
{
    ASSERT_NO_FATAL_FAILURE(launch());
    QWidget* window = main->window();
    view_checks::ScreenOfSize screen;
    QTest::mouseClick(main->sidebar()->defaultChatRow(), Qt::LeftButton);
    ASSERT_NO_FATAL_FAILURE(ask(QStringLiteral("When is the Orion launch?")));
    shell->delegate().brains()->handleOfflineModelDownloadFailed(QStringLiteral("gemma-3-1b"));
    for (const QSize size : { QSize(1280, 720), QSize(1280, 800), QSize(1920, 1080) }) {
        const QString at = QStringLiteral("-%1x%2").arg(size.width()).arg(size.height());
        ASSERT_TRUE(screen.set(size));
        window->showNormal();
        window->resize(size);

        main->model().chooseRoute(mainwindow::SegmentIcon::dashboard);
        ASSERT_TRUE(processEventsUntil([&] { return visibleIn<dashboard_view::DashboardGreetingWidget>(window); }));
        ASSERT_NO_FATAL_FAILURE(bannerLeavesEveryControlClear(window, QStringLiteral("home") + at));

        QTest::mouseClick(main->sidebar()->defaultChatRow(), Qt::LeftButton);
        QAbstractButton* toggle = nullptr;
        ASSERT_TRUE(processEventsUntil([&] {
            toggle = nullptr;
            for (auto* found : window->findChildren<QAbstractButton*>(QStringLiteral("chatSettingsToggle"))) {
                toggle = found->isVisible() && found->isEnabled() ? found : toggle;
            }
            return toggle != nullptr;
        }));
        view_checks::letTheLoopRun(50);
        // The panel the user opened on the first size stays open on the next.
        if (!visibleIn<ChatSettingsView>(window)) {
            QTest::mouseClick(toggle, Qt::LeftButton);
        }
        ASSERT_TRUE(processEventsUntil([&] {
            ChatSettingsView* settings = visibleIn<ChatSettingsView>(window);
            return settings && settings->row(ChatSettingsEnum::model)
                && settings->row(ChatSettingsEnum::model)->isVisible();
        }));
        ASSERT_NO_FATAL_FAILURE(bannerLeavesEveryControlClear(window, QStringLiteral("chat-settings") + at));

        main->model().chooseRoute(mainwindow::SegmentIcon::preference);
        main->model().selectedPreference.set(PreferenceLeftSideType::audio);
        ASSERT_TRUE(processEventsUntil([&] {
            auto* language = window->findChild<QWidget*>(QStringLiteral("languageButton"));
            return language && language->isVisible();
        }));
        ASSERT_NO_FATAL_FAILURE(bannerLeavesEveryControlClear(window, QStringLiteral("audio") + at));
    }
}

} // namespace corvane::ui::first_chats_on_screen_test
