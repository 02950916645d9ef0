// What the screen shows of a reply about the people the user named, in the program as main() composes it with
// redaction on: one placeholder per person leaves, and the chat's bubbles and the thread's title show each mention as
// the user wrote it there, whether the scripted model repeats the question, reorders it or names each person once.
#include "app/AppDelegate.h"
#include "app/SupportWiring.h"
#include "program/Program.h"

#include "MainWindowSteps.h"
#include "testing/PlaceholderEchoChat.h"

#include "support/SupportChatAPI.h"
#include "support/SupportChatManager.h"
#include "testing/LaunchOverHome.h"
#include "testing/ViewChecks.h"
#include "ui/chat/ChatListLumenoView.h"
#include "ui/chat/ChatThreadCardView.h"
#include "ui/chat/render/MessageListView.h"
#include "ui/chat/screen/ChatGPTContentView.h"
#include "ui/main/BrainSidebarLumenoView.h"
#include "ui/main/LumenoMainView.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QRegularExpression>
#include <QTest>

#include <nlohmann/json.hpp>

namespace corvane::replies_as_written_test {

using namespace Qt::StringLiterals;
using async_test::processEventsUntil;
using ui::main_window_steps::visibleIn;

using test::answerTo;
using test::Reply;
using test::userMessagesOf;

class RepliesAsWrittenTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        auto* application = qobject_cast<QApplication*>(QCoreApplication::instance());
        ASSERT_NE(application, nullptr);
        server.respond("POST", u"/v1/chat/completions"_s, [this](const test::RecordedRequest& request) {
            const nlohmann::json body = nlohmann::json::parse(request.body.toStdString(), nullptr, false);
            if (request.body.contains("You write short titles")) {
                // A title of the model's own words around the person the first question names; the title asked
                // again for a later question while the first is on its way comes after it.
                const QString asked = userMessagesOf(request).join(u' ');
                const QStringList named = test::personPlaceholdersOf(asked);
                test::ScriptedResponse title = test::ScriptedResponse::chatCompletion(
                    (named.isEmpty() ? u"Notes"_s : named.first() + u" budget notes"_s).toStdString());
                if (!asked.contains(u"budget"_s)) {
                    title.delay = std::chrono::seconds(2);
                }
                return title;
            }
            if (body.is_object() && (body.value("stream", false) || body.contains("tools"))) {
                return test::ScriptedResponse::chatAnswer(
                    request, answerTo(reply.load(), userMessagesOf(request)).toStdString());
            }
            return test::plainHelperStepVerdict(request);
        });
        // The support service repeats the message it was sent.
        server.respond("POST", u"/support/chat"_s, [](const test::RecordedRequest& request) {
            const std::string message
                = nlohmann::json::parse(request.body.toStdString(), nullptr, false).value("message", std::string());
            return test::ScriptedResponse::json(
                QByteArray::fromStdString(nlohmann::json { { "threadId", "T-1" }, { "output", message } }.dump()));
        });
        std::optional<AppEnvironment> environment
            = test::openAIEnvironmentOverHome(home, server, [this](AppEnvironment& prepared) {
                  test::redactingWithOpenAI(prepared);
                  UserDefaults& defaults = *prepared.defaults;
                  defaults.setValue(
                      support::supportSettings::baseUrl, QString(server.baseUrl().toString() + u"/support/"_s));
                  defaults.setValue(support::supportSettings::accessValue, u"ACCESSVA"_s);
                  defaults.setValue(support::supportSettings::tokenPrefix, u"CORVAN:"_s);
                  defaults.setValue(support::supportSettings::tokenSalt, u"saltsaltsaltsaltX"_s);
              });
        ASSERT_TRUE(environment);
        shell = std::make_unique<Program>(*application, std::move(*environment));
        QSignalSpy jobs(&shell->delegate(), &AppDelegate::launchJobsFinished);
        ASSERT_NO_FATAL_FAILURE(ui::main_window_steps::openMainWindow(*shell, main));
        ASSERT_TRUE(processEventsUntil([&] { return jobs.count() > 0; }));
        ASSERT_NO_FATAL_FAILURE(test::waitForTheOpenAIChat(shell->delegate()));
        QTest::mouseClick(main->sidebar()->defaultChatRow(), Qt::LeftButton);
    }

    void TearDown() override
    {
        shell.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    /// Types the question in the window's composer, sends it, and gives back the reply its row paints once the
    /// answer has ended.
    QString askAndRead(const QString& question)
    {
        chat::ViewModel& session = shell->delegate().chatSession();
        const qsizetype before = session.messages().size();
        ui::main_window_steps::sendFromComposer(main, question);
        EXPECT_TRUE(processEventsUntil([&] {
            return session.messages().size() > before && !session.hasActiveStreaming()
                && !session.messages().last().isInteractingWithChatGPT;
        }));
        const QStringList painted = ui::main_window_steps::paintedReplies(main, session, before + 1);
        EXPECT_FALSE(painted.isEmpty()) << "the chat does not show the answer to " << question.toStdString();
        return painted.isEmpty() ? QString() : painted.last();
    }

    /// What the chat's list shows as the title of the thread on screen, once its title has come.
    QString listedTitle()
    {
        const std::optional<QUuid> asked = shell->delegate().chatSession().currentUUID();
        EXPECT_TRUE(asked);
        QAbstractButton* breadcrumb = nullptr;
        EXPECT_TRUE(processEventsUntil([&] {
            for (auto* found : main->window()->findChildren<QAbstractButton*>(u"breadcrumb"_s)) {
                breadcrumb = found->isVisible() ? found : breadcrumb;
            }
            return breadcrumb != nullptr;
        }));
        if (!breadcrumb) {
            return {};
        }
        QTest::mouseClick(breadcrumb, Qt::LeftButton);
        QString title;
        EXPECT_TRUE(processEventsUntil([&] {
            auto* list = visibleIn<ui::ChatListLumenoView>(main->window());
            for (ui::ChatThreadCardView* card : list ? list->cards() : QList<ui::ChatThreadCardView*>()) {
                auto* label = card->findChild<QLabel*>(u"title"_s);
                if (card->chatData().origID == asked && label) {
                    title = label->text();
                }
            }
            return !title.isEmpty() && title != u"No Name"_s;
        })) << "the thread's title never came: "
            << title.toStdString();
        return title;
    }

    /// Every chat request since `from` named nobody of `words` in clear.
    ::testing::AssertionResult nobodyInClear(std::size_t from, const QStringList& words) const
    {
        const std::vector<test::RecordedRequest> all = server.requests();
        for (auto it = all.begin() + qsizetype(from); it != all.end(); ++it) {
            for (const QString& word : words) {
                if (QRegularExpression(u"\\b"_s + word + u"\\b"_s).match(QString::fromUtf8(it->body)).hasMatch()) {
                    return ::testing::AssertionFailure() << word.toStdString() << " left in " << it->body.toStdString();
                }
            }
        }
        return ::testing::AssertionSuccess();
    }

    QTemporaryDir home;
    test::ScriptedServer server;
    std::atomic<Reply> reply { Reply::echo };
    std::unique_ptr<Program> shell;
    ui::LumenoMainView* main = nullptr;
};

// One conversation, the model answering each turn its own way: the bubbles show the people as the user wrote them in
// each place, and the thread's title, made from the first question, the name as that question wrote it.
TEST_F(RepliesAsWrittenTest, EachBubbleAndTheTitleShowThePeopleAsTheUserWroteThem)
{
    const QString first = u"Did Whitfield sign the budget?"_s;
    const QString named = u"Anna Kowalczyk met Piotr Nowak on Monday; Kowalczyk sent Anna the draft, and Nowak's "
                          "reply came from P. Nowak."_s;
    const std::size_t from = server.requests().size();
    reply = Reply::echo;
    EXPECT_EQ(askAndRead(first).toStdString(), first.toStdString());
    struct Turn
    {
        const char* name;
        Reply reply;
        QString shown;
    };
    const QList<Turn> turns {
        { "an echo", Reply::echo, named },
        { "a reordered echo", Reply::reordered,
            u"Kowalczyk sent Anna the draft, and Nowak's reply came from P. Nowak; Anna Kowalczyk met Piotr Nowak on "
            "Monday."_s },
        { "each person once", Reply::ownWords, u"Noted: Anna Kowalczyk and Piotr Nowak."_s },
    };
    for (const Turn& turn : turns) {
        SCOPED_TRACE(turn.name);
        reply = turn.reply;
        EXPECT_EQ(askAndRead(named).toStdString(), turn.shown.toStdString());
    }
    EXPECT_TRUE(nobodyInClear(from, { u"Whitfield"_s, u"Anna"_s, u"Kowalczyk"_s, u"Piotr"_s, u"Nowak"_s }));
    test::view_checks::checkedShot(main->window(), test::view_checks::artifactPath(u"replies-as-written-chat.png"_s));
    EXPECT_EQ(listedTitle().toStdString(), "Whitfield budget notes");
    test::view_checks::checkedShot(main->window(), test::view_checks::artifactPath(u"replies-as-written-title.png"_s));
}

// A placeholder-shaped word the user typed in one turn is theirs in the next: the person named then gets another
// placeholder, and the reply that repeats both turns shows the word as typed beside the name.
TEST_F(RepliesAsWrittenTest, APlaceholderTheUserTypedStaysTheirWordOnScreen)
{
    const QString first = u"Is the column PERSON_1 in the export filled?"_s;
    const QString second = u"Ask Iris Calloway whether it is hers."_s;
    reply = Reply::echo;
    EXPECT_EQ(askAndRead(first).toStdString(), first.toStdString());
    const std::size_t from = server.requests().size();
    reply = Reply::echoAll;
    const QString shown = askAndRead(second);
    EXPECT_TRUE(shown.endsWith(first + u' ' + second)) << shown.toStdString();
    EXPECT_TRUE(nobodyInClear(from, { u"Iris"_s, u"Calloway"_s }));
    for (const test::RecordedRequest& request : server.requests()) {
        if (request.body.contains("whether it is hers")) {
            EXPECT_FALSE(request.body.contains("Ask PERSON_1 ")) << request.body.toStdString();
        }
    }
}

// The support chat's reply, which repeats the message, shows each person as the message named them.
TEST_F(RepliesAsWrittenTest, TheSupportReplyShowsThePeopleAsTheMessageNamedThem)
{
    const QString message = u"Anna Kowalczyk cannot sync; Kowalczyk says Anna's export stops."_s;
    support::SupportChatManager& manager = shell->delegate().supportChat();
    const qsizetype before = manager.messages.get().size();
    ASSERT_TRUE(manager.send(message,
        support::SupportChatContext::forPane(
            u"Support"_s, QDateTime::currentDateTimeUtc(), shell->delegate().supportSystemFacts())));
    ASSERT_TRUE(processEventsUntil([&] { return manager.messages.get().size() == before + 2; }));
    EXPECT_EQ(manager.messages.get().last().content.toStdString(), message.toStdString());
    const auto asked = server.requestsTo("POST", u"/support/chat"_s);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_FALSE(asked.front().body.contains("Kowalczyk")) << asked.front().body.toStdString();
}

} // namespace corvane::replies_as_written_test
