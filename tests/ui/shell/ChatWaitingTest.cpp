// A chat turn that waits for the AI service, as the user sees it in the program main() composes: a
// service that accepts the question and never answers is said early, Stop ends the wait, and the
// turn ends after one send's time-out with the server named; a service that makes the turn's first
// helper requests wait says so on a chat with nothing on it yet.
#include "app/AppDelegate.h"
#include "program/Program.h"

#include "MainWindowSteps.h"
#include "ProgramOverHome.h"

#include "ai/provider/ProviderTimeouts.h"
#include "brain/BrainItemHub.h"
#include "brain/BrainViewModel.h"
#include "chat/ViewModel.h"
#include "platform/Clock.h"
#include "testing/AsyncTestSupport.h"
#include "testing/ScriptedServer.h"
#include "testing/ViewChecks.h"
#include "ui/chat/composer/ChatInputView.h"
#include "ui/chat/composer/ComposerToolbar.h"
#include "ui/chat/render/MessageListView.h"
#include "ui/chat/render/MessageRowView.h"
#include "ui/kit/ActionButtons.h"
#include "ui/main/BrainSidebarLumenoView.h"
#include "ui/main/LumenoErrorView.h"
#include "ui/main/LumenoMainView.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <atomic>

namespace corvane::ui::chat_waiting_test {

using async_test::processEventsUntil;
using main_window_steps::visibleIn;

/// The banners the window shows now: visible, and given room to be read.
QStringList shownBanners(QWidget* window)
{
    QStringList shown;
    for (QLabel* label : window->findChildren<QLabel*>(QStringLiteral("sessionBanner"))) {
        if (label->isVisible() && label->height() > 0 && label->parentWidget()->height() >= label->height()) {
            shown << label->text();
        }
    }
    return shown;
}

/// The words the last turn on screen shows.
QString lastTurnWords(QWidget* window)
{
    auto* list = visibleIn<MessageListView>(window);
    if (!list || list->rows().isEmpty()) {
        return {};
    }
    QStringList words;
    for (QLabel* label : list->rows().last()->findChildren<QLabel*>()) {
        if (label->isVisibleTo(list->rows().last())) {
            words << label->text();
        }
    }
    return words.join(u'\n');
}

bool isStreamed(const test::RecordedRequest& request)
{
    const nlohmann::json body = nlohmann::json::parse(request.body.toStdString(), nullptr, false);
    return body.is_object() && body.value("stream", false);
}

class ChatWaitingTest : public ::testing::Test
{
protected:
    ChatWaitingTest()
    {
        server.on("GET", QStringLiteral("/v1/models"),
            test::ScriptedResponse::json(R"({"object":"list","data":[{"id":"own-model","object":"model"}]})"));
    }

    /// The program over a fresh home, the user's own server chosen for the chat, with a send's
    /// time-out of `limitSeconds` in the settings; its main window open on the general chat.
    void launch(int limitSeconds = 300)
    {
        // The machine's own clock, as main() has it: the waits are measured on it.
        doubles.services.clock = std::make_shared<SystemClock>();
        AppEnvironment e = program_over_home::environment(home, doubles.services, server.baseUrl());
        ASSERT_NO_FATAL_FAILURE(
            main_window_steps::chooseOwnServerForChat(e, server.baseUrl(), QStringLiteral("own-model")));
        e.defaults->setValue(ProviderTimeouts::generationKey, qint64(limitSeconds));
        shell = std::make_unique<Program>(*qobject_cast<QApplication*>(QCoreApplication::instance()), std::move(e));
        main_window_steps::openMainWindow(*shell, main);
        ASSERT_NE(main, nullptr);
        QTest::mouseClick(main->sidebar()->defaultChatRow(), Qt::LeftButton);
    }

    /// Clicks the composer's Stop, which the turn under way shows.
    void clickStop()
    {
        ChatInputView* composer = visibleIn<ChatInputView>(main->window());
        ASSERT_NE(composer, nullptr);
        ASSERT_EQ(composer->toolbar()->shownAction(), chat::ChatInputModel::ActionButton::Stop);
        QTest::mouseClick(composer->toolbar()->stopButton(), Qt::LeftButton);
    }

    QString serverName() const { return server.baseUrl().host() + u':' + QString::number(server.baseUrl().port()); }

    QTemporaryDir home;
    test::ScriptedServer server;
    TestPlatformServices doubles = makeTestPlatformServices();
    std::unique_ptr<Program> shell;
    LumenoMainView* main = nullptr;
};

// A server that takes the question and says nothing: the chat names it and says it waits, and once
// one send's time-out has passed with nothing heard the turn ends with that said, on the screen.
TEST_F(ChatWaitingTest, ASilentServerIsToldEarlyAndEndsTheTurnAfterOneTimeout)
{
    test::ScriptedResponse silent = test::ScriptedResponse::json("{}");
    silent.delay = std::chrono::minutes(10);
    server.on("POST", QStringLiteral("/v1/chat/completions"), silent);
    ASSERT_NO_FATAL_FAILURE(launch(4));
    ASSERT_NO_FATAL_FAILURE(main_window_steps::sendFromComposer(main, QStringLiteral("When is high water?")));

    const QString waiting = QStringLiteral("Waiting for %1 to answer… Stop ends the wait; with no answer it ends "
                                           "after 4 seconds.")
                                .arg(serverName());
    ASSERT_TRUE(processEventsUntil([&] { return shownBanners(main->window()).contains(waiting); }))
        << shownBanners(main->window()).join(u'\n').toStdString();

    const QString ended
        = QStringLiteral("%1 did not answer for 4 seconds, so the answer was ended. Try again later, or choose "
                         "another model.")
              .arg(serverName());
    ASSERT_TRUE(processEventsUntil([&] { return lastTurnWords(main->window()).contains(ended); }))
        << lastTurnWords(main->window()).toStdString();
    chat::ViewModel& session = shell->delegate().chatSession();
    EXPECT_FALSE(session.hasActiveStreaming());
    EXPECT_FALSE(shownBanners(main->window()).contains(waiting)) << "the wait is over";
    EXPECT_FALSE(lastTurnWords(main->window()).contains(QStringLiteral("The answer stopped arriving")));
}

// Stop, clicked while the chat waits for a server that says nothing, ends the turn at once.
TEST_F(ChatWaitingTest, StopEndsTheWaitForASilentServer)
{
    test::ScriptedResponse silent = test::ScriptedResponse::json("{}");
    silent.delay = std::chrono::minutes(10);
    server.on("POST", QStringLiteral("/v1/chat/completions"), silent);
    ASSERT_NO_FATAL_FAILURE(launch());
    ASSERT_NO_FATAL_FAILURE(main_window_steps::sendFromComposer(main, QStringLiteral("When is high water?")));
    ASSERT_TRUE(processEventsUntil([&] {
        for (const QString& banner : shownBanners(main->window())) {
            if (banner.startsWith(QStringLiteral("Waiting for ") + serverName())) {
                return true;
            }
        }
        return false;
    })) << shownBanners(main->window()).join(u'\n').toStdString();

    ASSERT_NO_FATAL_FAILURE(clickStop());

    chat::ViewModel& session = shell->delegate().chatSession();
    ASSERT_TRUE(processEventsUntil([&] {
        return !session.hasActiveStreaming() && shownBanners(main->window()).isEmpty();
    })) << shownBanners(main->window()).join(u'\n').toStdString();
    ASSERT_FALSE(session.messages().isEmpty());
    EXPECT_TRUE(session.messages().last().wasStopped);
    EXPECT_FALSE(session.messages().last().responseError.has_value());
}

// The helper requests that come before the answer (which the user never sees) are refused for a
// second: a chat with nothing on it yet says why it is late, then answers.
TEST_F(ChatWaitingTest, AWaitTheHelperRequestsAreAskedForShowsOnANewChat)
{
    std::atomic<bool> refused = false;
    server.respond("POST", QStringLiteral("/v1/chat/completions"), [&refused](const test::RecordedRequest& request) {
        // Only the turn's own helpers: the launch asks the server things of its own.
        if (!isStreamed(request) && request.body.contains("high water") && !refused.exchange(true)) {
            test::ScriptedResponse busy
                = test::ScriptedResponse::json(R"({"error":{"message":"Rate limit reached"}})", 429);
            busy.headers.push_back({ "Retry-After", "1" });
            return busy;
        }
        return test::ScriptedResponse::chatAnswer(request, isStreamed(request) ? "High water is at noon." : "[]");
    });
    ASSERT_NO_FATAL_FAILURE(launch());
    ASSERT_NO_FATAL_FAILURE(main_window_steps::sendFromComposer(main, QStringLiteral("When is high water?")));
    const QString told = QStringLiteral("The AI service asked to wait. Trying again in 1 second (1 of 3)…");
    ASSERT_TRUE(processEventsUntil([&] { return shownBanners(main->window()).contains(told); }))
        << shownBanners(main->window()).join(u'\n').toStdString();
    chat::ViewModel& session = shell->delegate().chatSession();
    ASSERT_TRUE(processEventsUntil([&] {
        return !session.hasActiveStreaming() && !session.messages().isEmpty()
            && session.messages().last().responseText == QStringLiteral("High water is at noon.");
    })) << (session.messages().isEmpty() ? std::string("no turn")
                                         : session.messages().last().responseText.toStdString() + " | "
                + session.messages().last().responseError.value_or(QString()).toStdString());
    EXPECT_TRUE(refused);
}

// A brain's chat on a server that takes every request of the turn and answers none, the helper
// requests of the brain's search included: the wait is said while those wait, before the answer is
// even asked for, and Stop then says only that the turn stopped.
TEST_F(ChatWaitingTest, EveryRequestOfABrainsTurnSaysItsWaitAndStopSaysOnlyThatItStopped)
{
    server.respond("POST", QStringLiteral("/v1/chat/completions"), [](const test::RecordedRequest& request) {
        if (request.body.contains("needsAgenticMode")) {
            return test::ScriptedResponse::chatAnswer(request,
                R"({"canAnswerFromContext": false, "needsAgenticMode": false, "reasoning": "the tide tables"})");
        }
        if (request.body.contains("high water")) {
            test::ScriptedResponse silent = test::ScriptedResponse::json("{}");
            silent.delay = std::chrono::minutes(10);
            return silent;
        }
        return test::ScriptedResponse::chatAnswer(request, "[]");
    });
    const QString folder = home.filePath(QStringLiteral("tides"));
    ASSERT_TRUE(QDir().mkpath(folder));
    for (int i = 0; i < 40; ++i) {
        QFile note(folder + QStringLiteral("/tide-%1.txt").arg(i));
        ASSERT_TRUE(note.open(QIODevice::WriteOnly));
        note.write(QStringLiteral("Tide table %1: the harbour gate opens at six.").arg(i).toUtf8());
    }
    ASSERT_NO_FATAL_FAILURE(launch(20));
    BrainViewModel* brains = shell->delegate().brains();
    BrainItemNew draft = BrainItemHub::getNewBrain(
        QStringLiteral("Harbour"), ModelPreference { QStringLiteral("Corvane"), modelPreference::bm25ModelId });
    ASSERT_TRUE(brains->saveBrain(draft).ok());
    ASSERT_NO_FATAL_FAILURE(main_window_steps::clickOnlyBrainRow(main));
    ASSERT_TRUE(processEventsUntil(
        [&] { return brains->selectedBrain.get() && brains->selectedBrain.get()->name == QStringLiteral("Harbour"); }));
    detach(brains->startIndexing({ folder }), QStringLiteral("The brain the turn asks"));
    ASSERT_TRUE(processEventsUntil([&] { return brains->lastReport.get().has_value() && !brains->isLoading.get(); }));
    ASSERT_EQ(brains->lastReport.get()->indexed, 40);
    // The brain's banner of the add goes by itself; the turn's banners are read alone.
    ASSERT_TRUE(processEventsUntil([&] {
        const QList<LumenoErrorItemView*> cards = main->window()->findChildren<LumenoErrorItemView*>();
        return std::none_of(cards.cbegin(), cards.cend(), [](LumenoErrorItemView* card) { return card->isVisible(); });
    }));

    ASSERT_NO_FATAL_FAILURE(main_window_steps::sendFromComposer(main, QStringLiteral("When is high water?")));
    const auto asked = [&] {
        int answers = 0;
        for (const test::RecordedRequest& request : server.requestsTo("POST", QStringLiteral("/v1/chat/completions"))) {
            answers += isStreamed(request) && request.body.contains("high water") ? 1 : 0;
        }
        return answers;
    };
    const QString waiting = QStringLiteral("Waiting for %1 to answer… Stop ends the wait; with no answer it ends "
                                           "after 20 seconds.")
                                .arg(serverName());
    ASSERT_TRUE(processEventsUntil([&] { return shownBanners(main->window()).contains(waiting) || asked() > 0; }));
    EXPECT_TRUE(shownBanners(main->window()).contains(waiting))
        << "the answer was asked for before the wait of the requests before it was said";
    EXPECT_EQ(asked(), 0);
    const QString shots = QCoreApplication::applicationDirPath() + QStringLiteral("/artifacts/chat-waiting");
    QDir().mkpath(shots);
    test::view_checks::checkedShot(main->window(), shots + QStringLiteral("/brain-search-waits.png"));

    ASSERT_NO_FATAL_FAILURE(clickStop());
    chat::ViewModel& session = shell->delegate().chatSession();
    ASSERT_TRUE(processEventsUntil([&] {
        return !session.hasActiveStreaming() && !session.messages().isEmpty() && session.messages().last().wasStopped;
    }));
    auto* list = visibleIn<MessageListView>(main->window());
    ASSERT_NE(list, nullptr);
    ASSERT_TRUE(processEventsUntil([&] { return !list->rows().isEmpty(); }));
    // A turn the user stopped found nothing because nothing was looked for to the end.
    for (QPushButton* pill : list->rows().last()->findChildren<QPushButton*>(QStringLiteral("noContextPill"))) {
        EXPECT_FALSE(pill->isVisibleTo(list->rows().last())) << "a stopped turn says no context was found";
    }
    EXPECT_FALSE(session.messages().last().responseError.has_value());
}

// A refusal of the service's says on the turn which server refused: the user may have several.
TEST_F(ChatWaitingTest, AFailedAnswerNamesTheServerThatFailed)
{
    server.on("POST", QStringLiteral("/v1/chat/completions"),
        test::ScriptedResponse::json(R"({"error":{"message":"The model is busy"}})", 503));
    ASSERT_NO_FATAL_FAILURE(launch());
    ASSERT_NO_FATAL_FAILURE(main_window_steps::sendFromComposer(main, QStringLiteral("When is high water?")));
    ASSERT_TRUE(processEventsUntil([&] {
        const QString words = lastTurnWords(main->window());
        return words.contains(QStringLiteral("The model is busy"))
            && words.contains(QStringLiteral("Server: ") + serverName());
    })) << lastTurnWords(main->window()).toStdString();
    EXPECT_FALSE(lastTurnWords(main->window()).contains(QStringLiteral("/v1/chat"))) << "no path is named";
}

} // namespace corvane::ui::chat_waiting_test
