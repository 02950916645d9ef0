// Chats the user opened and never wrote in do not pile up: started again over the same home, the
// program lists the conversations that hold something, and none that is only "No Name" with no
// message. The program is composed as `main()` composes it, over one home for both launches.
#include "MainWindowSteps.h"
#include "ProgramOverHome.h"

#include "chat/ChatThreadStore.h"
#include "chat/ChatThreads.h"
#include "testing/ViewChecks.h"
#include "ui/chat/ChatListLumenoView.h"
#include "ui/chat/ChatThreadCardView.h"
#include "ui/chat/ChatViewsCommon.h"

#include <QLabel>
#include <QTest>

#include <gtest/gtest.h>

namespace corvane::ui::unused_threads_test {

using async_test::processEventsUntil;
using main_window_steps::visibleIn;
namespace checks = corvane::test::view_checks;

/// What a card of the chat's list reads: its title and its message count.
struct ListedCard
{
    QString title;
    QString count;
};

class UnusedThreadsTest : public program_over_home::ProgramOverHomeTest
{
protected:
    /// The program over the home, with the settings of the earlier launch if there was one.
    void launch()
    {
        AppEnvironment::Machine machine = program_over_home::machine(home, doubles.services, server.baseUrl());
        if (defaults) {
            machine.defaults = defaults;
            shell = launchInstalled(AppEnvironment::compose(std::move(machine)));
            ASSERT_TRUE(shell);
            shell->shell().showMainWindow();
            ASSERT_TRUE(processEventsUntil([&] {
                QWidget* window = shell->shell().windows().window(WindowSlots::mainWindow);
                main = window && window->isVisible() ? window->findChild<LumenoMainView*>() : nullptr;
                return main && main->sidebar();
            }));
            return;
        }
        defaults = machine.defaults;
        shell = std::make_unique<Program>(application(), AppEnvironment::compose(std::move(machine)));
        ASSERT_NO_FATAL_FAILURE(main_window_steps::openMainWindow(*shell, main));
    }

    /// Opens the general chat's list from the sidebar; the list once its cards show.
    ChatListLumenoView* openGeneralChatsList()
    {
        QTest::mouseClick(main->sidebar()->defaultChatRow(), Qt::LeftButton);
        ChatListLumenoView* list = nullptr;
        EXPECT_TRUE(processEventsUntil([&] { return (list = visibleIn<ChatListLumenoView>(main->window())); }))
            << "the general chat's list does not show";
        return list;
    }

    /// "New Chat" on the list, then back to the list by the chat's header; `list` is the list shown
    /// then, which the window may have made anew.
    void startANewChatAndLeaveIt(ChatListLumenoView*& list)
    {
        auto* newChat = list->findChild<QAbstractButton*>(QStringLiteral("newChatButton"));
        ASSERT_NE(newChat, nullptr);
        const std::optional<QUuid> before = shell->delegate().chatThreads().session().currentUUID;
        QTest::mouseClick(newChat, Qt::LeftButton);
        ASSERT_TRUE(processEventsUntil([&] {
            const std::optional<QUuid> now = shell->delegate().chatThreads().session().currentUUID;
            return now && now != before && !visibleIn<ChatListLumenoView>(main->window());
        })) << "New Chat did not open a chat";
        QAbstractButton* breadcrumb = nullptr;
        ASSERT_TRUE(processEventsUntil([&] {
            for (auto* found : main->window()->findChildren<QAbstractButton*>(QStringLiteral("breadcrumb"))) {
                breadcrumb = found->isVisible() ? found : breadcrumb;
            }
            return breadcrumb != nullptr;
        })) << "no way back to the chat's list";
        QTest::mouseClick(breadcrumb, Qt::LeftButton);
        ASSERT_TRUE(processEventsUntil([&] { return (list = visibleIn<ChatListLumenoView>(main->window())); }))
            << "the header's way back does not show the chat's list";
    }

    /// What the list's cards read, once it shows `expected` of them.
    static QList<ListedCard> cardsOf(ChatListLumenoView* list, qsizetype expected)
    {
        QList<ListedCard> read;
        processEventsUntil([&] {
            read.clear();
            for (ChatThreadCardView* card : list->cards()) {
                if (!card->isVisible()) {
                    continue;
                }
                ListedCard shown;
                if (auto* title = card->findChild<chatviews::ElidedLabel*>(QStringLiteral("title"))) {
                    shown.title = title->fullText();
                }
                if (auto* count = card->findChild<QLabel*>(QStringLiteral("messageCount"))) {
                    shown.count = count->text();
                }
                read.append(shown);
            }
            return read.size() == expected;
        });
        return read;
    }

    static QStringList described(const QList<ListedCard>& cards)
    {
        QStringList lines;
        for (const ListedCard& card : cards) {
            lines << card.title + QStringLiteral(" · ") + card.count;
        }
        return lines;
    }

    std::shared_ptr<UserDefaults> defaults;
    std::unique_ptr<Program> shell;
    LumenoMainView* main = nullptr;
};

// Two chats opened with New Chat and left empty are listed while the program runs, as any new
// chat is; after a restart the list holds only the conversations with messages: the assistant's
// welcome and a chat whose title never came, which keeps its question.
TEST_F(UnusedThreadsTest, ChatsLeftEmptyAreNotListedAfterARestart)
{
    ASSERT_NO_FATAL_FAILURE(launch());
    ChatListLumenoView* list = openGeneralChatsList();
    ASSERT_NE(list, nullptr);
    ASSERT_NO_FATAL_FAILURE(startANewChatAndLeaveIt(list));
    ASSERT_NO_FATAL_FAILURE(startANewChatAndLeaveIt(list));
    const QList<ListedCard> whileRunning = cardsOf(list, 2);
    ASSERT_EQ(described(whileRunning), QStringList(2, QStringLiteral("No Name · 0 messages")));

    // A question stored before its title was made (the title service was down): untitled, and
    // still a conversation.
    chat::ChatThreadStore& store = shell->delegate().chatThreads().store();
    BrainMessages untitled;
    untitled.id = QUuid::createUuid();
    untitled.title = chat::untitledThreadTitle;
    untitled.selectedBrain = chat::defaultBrainName;
    untitled.dateUpdated = QDateTime::currentDateTimeUtc();
    store.insertThread(untitled);
    chat::MessageRow turn;
    turn.id = QUuid::createUuid();
    turn.sendText = QStringLiteral("Where did I park?");
    turn.responseText = QStringLiteral("Level 3.");
    store.insertTurn(untitled, turn, QDateTime::currentDateTimeUtc());
    ASSERT_TRUE(store.saveIfNeeded());

    main = nullptr;
    shell.reset();
    ASSERT_NO_FATAL_FAILURE(launch());
    list = openGeneralChatsList();
    ASSERT_NE(list, nullptr);
    const QList<ListedCard> relaunched = cardsOf(list, 2);
    checks::checkedShot(main->window(), checks::artifactPath(QStringLiteral("chats-after-a-restart.png")));
    EXPECT_EQ(described(relaunched),
        QStringList({ QStringLiteral("Welcome to Corvane · 1 message"), QStringLiteral("No Name · 2 messages") }));
}

} // namespace corvane::ui::unused_threads_test
