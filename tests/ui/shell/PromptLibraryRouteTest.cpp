// The prompt library reached as a user reaches it: the program composed as `main()` composes it,
// the composer of the main window's chat, the library's keys, and the prompt back in the composer.
#include "program/Program.h"
#include "ui/shell/WindowSlots.h"

#include "MainWindowSteps.h"
#include "ProgramOverHome.h"

#include "app/AppDelegate.h"
#include "app/ChatWiring.h"
#include "chat/ChatThreadStore.h"
#include "chat/ViewModel.h"
#include "chat/prompts/PromptLibraryViewModel.h"
#include "platform/InMemoryClipboard.h"
#include "store/StoreStacks.h"
#include "testing/AppearanceReading.h"
#include "testing/AsyncTestSupport.h"
#include "testing/ScriptedServer.h"
#include "testing/TextLists.h"
#include "testing/ViewChecks.h"
#include "ui/chat/ChatListLumenoView.h"
#include "ui/chat/ChatSearchBar.h"
#include "ui/chat/ChatThreadCardView.h"
#include "ui/chat/composer/ChatInputView.h"
#include "ui/chat/composer/ComposerToolbar.h"
#include "ui/chat/prompts/PromptLibraryLists.h"
#include "ui/chat/prompts/PromptLibraryWindow.h"
#include "ui/kit/ActionButtons.h"
#include "ui/kit/LumenoMainButton.h"
#include "ui/main/BrainSidebarLumenoView.h"
#include "ui/main/LumenoMainView.h"
#include "ui/main/SidebarItemView.h"
#include "ui/theme/ThemeStyle.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace corvane::ui::prompt_library_route_test {

using async_test::processEventsUntil;
using main_window_steps::visibleIn;

QString artifactPath(const QString& name)
{
    const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/artifacts/prompt-library");
    QDir().mkpath(folder);
    return folder + u'/' + name;
}

/// The program over a fresh home with its main window open on the default chat's thread list.
struct ChatProgram
{
    ChatProgram()
        : doubles(makeTestPlatformServices())
        , shell(*qobject_cast<QApplication*>(QCoreApplication::instance()),
              program_over_home::environment(home, doubles.services, server.baseUrl()))
    { }

    /// Opens the main window, then the default chat from its sidebar; fails the test when a step
    /// does not happen.
    void openMainWindow() { main_window_steps::openMainWindow(shell, main); }
    void openDefaultChat()
    {
        ASSERT_NE(main->sidebar()->defaultChatRow(), nullptr);
        QTest::mouseClick(main->sidebar()->defaultChatRow(), Qt::LeftButton);
    }
    /// Opens the default chat and hands back its thread list once it shows.
    void openThreadList(ChatListLumenoView*& threads)
    {
        openDefaultChat();
        if (!::testing::Test::HasFatalFailure()) {
            ASSERT_TRUE(processEventsUntil([&] { return (threads = visibleIn<ChatListLumenoView>(main->window())); }));
        }
    }

    QTemporaryDir home;
    test::ScriptedServer server;
    TestPlatformServices doubles;
    Program shell;
    LumenoMainView* main = nullptr;
};

TEST(PromptLibraryRouteTest, APromptTravelsFromTheLibraryIntoTheComposerOfABrainChat)
{
    ChatProgram program;
    Program& shell = program.shell;
    program.openMainWindow();
    if (HasFatalFailure()) {
        return;
    }
    QWidget* window = program.main->window();
    ObjectStore& prompts = shell.delegate().stores().prompts();
    ASSERT_TRUE(chat::saveUserPrompt(prompts, QStringLiteral("Summarise the launch notes")).ok());
    ASSERT_TRUE(chat::saveUserPrompt(prompts, QStringLiteral("List the open questions")).ok());
    // The sidebar's chat row opens the chat.
    program.openDefaultChat();
    if (HasFatalFailure()) {
        return;
    }
    ChatInputView* composer = nullptr;
    ASSERT_TRUE(processEventsUntil([&] { return (composer = visibleIn<ChatInputView>(window)); }));
    // The chat works with a brain of its own.
    shell.delegate().chatSession().session().selectedBrain = QStringLiteral("Orion");
    shell.delegate().chatSession().session().selectedBrainId = QUuid::createUuid();
    ASSERT_TRUE(processEventsUntil(
        [&] { return composer->toolbar()->shownAction() == chat::ChatInputModel::ActionButton::PromptLibrary; }));
    QTest::mouseClick(composer->toolbar()->promptLibraryButton(), Qt::LeftButton);
    PromptLibraryMainView* library = nullptr;
    ASSERT_TRUE(processEventsUntil(
        [&] { return (library = program_over_home::findVisibleAnywhere<PromptLibraryMainView>()); }));
    EXPECT_EQ(library->size(), QSize(1018, 570));
    EXPECT_TRUE(library->isModal());
    EXPECT_EQ(library->model().selectedCategory(), u"My Prompts");
    PromptLibraryTextListView* list = library->leftColumn()->list();
    ASSERT_TRUE(processEventsUntil([&] { return list->rows().size() == 2; }));
    EXPECT_EQ(list->headers(), corvane::test::texts({ "My Prompts" }));
    ASSERT_NE(library->leftColumn()->categories()->selectedChip(), nullptr);
    EXPECT_EQ(library->leftColumn()->categories()->selectedChip()->text(), u"My Prompts");
    EXPECT_TRUE(library->editor()->isFormMode());
    corvane::test::view_checks::checkedShot(library, artifactPath(QStringLiteral("library-my-prompts.png")));

    // Open while the appearance turns dark and back: the library's ground, its search field and
    // its labels take each look.
    auto* application = qobject_cast<QApplication*>(QCoreApplication::instance());
    for (const bool dark : { true, false }) {
        SCOPED_TRACE(dark ? "dark" : "light");
        applyCorvaneTheme(*application, dark);
        QCoreApplication::processEvents();
        EXPECT_EQ(appearance_reading::groundOf(library, QPoint(library->width() - 6, 6)).lightnessF() < 0.5, dark)
            << appearance_reading::groundOf(library, QPoint(library->width() - 6, 6)).name().toStdString();
        EXPECT_EQ(appearance_reading::unreadableLabels(library, dark).join(QStringLiteral(" | ")).toStdString(), "");
        // The editor's card and the chosen category's chip, which draw in colours of their own.
        QWidget* editor = library->editor();
        EXPECT_EQ(
            appearance_reading::groundOf(editor, QPoint(editor->width() / 2, editor->height() / 2)).lightnessF() < 0.5,
            dark);
        const appearance_reading::Seen chip
            = appearance_reading::seenIn(library->leftColumn()->categories()->selectedChip());
        EXPECT_GE(chip.contrast, 4.5) << chip.describe();
        EXPECT_EQ(chip.inkIsLighter, dark) << chip.describe();
        corvane::test::view_checks::checkedShot(
            library, artifactPath(dark ? QStringLiteral("library-dark.png") : QStringLiteral("library-light.png")));
    }

    // Typing searches; Down moves to the next match; Ctrl+Return hands it to the composer.
    QLineEdit* search = library->searchBar()->field();
    ASSERT_TRUE(processEventsUntil([&] { return QApplication::focusWidget() == search; }));
    QTest::keyClicks(search, QStringLiteral("the"));
    ASSERT_TRUE(processEventsUntil([&] { return list->rows().size() == 2; }));
    QTest::keyClick(search, Qt::Key_Down);
    EXPECT_EQ(library->model().selectedPromptText.get(), u"List the open questions");
    QTest::keyClick(search, Qt::Key_Return, Qt::ControlModifier);
    ASSERT_TRUE(processEventsUntil([&] { return !program_over_home::findVisibleAnywhere<PromptLibraryMainView>(); }));
    ASSERT_TRUE(processEventsUntil([&] { return composer->model().text() == u"List the open questions"; }))
        << composer->model().text().toStdString();
    EXPECT_TRUE(shell.delegate().chat().composerState().inputMessage.get().isEmpty());
}

// Ctrl+L reaches the prompt library from the thread list too, wherever the focus is in it.
TEST(PromptLibraryRouteTest, CtrlLFromTheThreadListOpensTheLibrary)
{
    ChatProgram program;
    program.openMainWindow();
    if (HasFatalFailure()) {
        return;
    }
    ChatListLumenoView* threads = nullptr;
    program.openThreadList(threads);
    if (HasFatalFailure()) {
        return;
    }
    QWidget* window = program.main->window();
    QLineEdit* searchField = threads->searchBar()->field();
    ASSERT_NE(searchField, nullptr);
    window->activateWindow();
    searchField->setFocus();
    ASSERT_TRUE(processEventsUntil([&] { return QApplication::focusWidget() == searchField; }));
    QTest::keyClick(searchField, Qt::Key_L, Qt::ControlModifier);
    PromptLibraryMainView* library = nullptr;
    ASSERT_TRUE(processEventsUntil(
        [&] { return (library = program_over_home::findVisibleAnywhere<PromptLibraryMainView>()); }));
    EXPECT_TRUE(library->isModal());
    library->close();
}

// The thread list's search reads titles: a word only in a thread's messages finds no card, and the
// page says so rather than going blank.
TEST(ThreadListSearchRouteTest, AWordOnlyInTheMessagesSaysNoTitleMatches)
{
    ChatProgram program;
    program.openMainWindow();
    if (HasFatalFailure()) {
        return;
    }
    // Stored as an earlier session left it.
    {
        chat::ChatThreadStore store(program.shell.delegate().stores().chat());
        BrainMessages thread;
        thread.id = QUuid::createUuid();
        thread.title = QStringLiteral("Weekend plans");
        thread.selectedBrain = QStringLiteral("default");
        thread.dateUpdated = QDateTime::currentDateTimeUtc();
        store.insertThread(thread);
        chat::MessageRow row;
        row.sendText = QStringLiteral("When does the last ferry leave?");
        row.responseText = QStringLiteral("At ten in the evening.");
        store.insertTurn(thread, row, thread.dateUpdated->addSecs(-5));
        ASSERT_TRUE(program.shell.delegate().stores().chat().viewContext().save().ok());
    }
    ChatListLumenoView* threads = nullptr;
    program.openThreadList(threads);
    if (HasFatalFailure()) {
        return;
    }
    QWidget* window = program.main->window();
    ASSERT_TRUE(processEventsUntil([&] { return threads->cards().size() == 1; }));

    const auto noMatch = [&] {
        return threads->findChild<QLabel*>(QStringLiteral("noTitleMatches"));
    };
    QTest::keyClicks(threads->searchBar()->field(), QStringLiteral("ferry"));
    ASSERT_TRUE(processEventsUntil([&] { return noMatch() && noMatch()->isVisible(); }));
    EXPECT_TRUE(threads->cards().isEmpty());
    EXPECT_EQ(noMatch()->text(), QStringLiteral("No conversation title contains \u201Cferry\u201D"));
    corvane::test::view_checks::checkedShot(window, artifactPath(QStringLiteral("thread-search-no-title.png")));

    // A word of the title finds the thread again, and the words leave.
    threads->searchBar()->clearButton()->click();
    QTest::keyClicks(threads->searchBar()->field(), QStringLiteral("weekend"));
    ASSERT_TRUE(processEventsUntil([&] { return threads->cards().size() == 1; }));
    EXPECT_TRUE(processEventsUntil([&] { return noMatch() == nullptr; }));
}

} // namespace corvane::ui::prompt_library_route_test
