// The chat composer's "@" list in the running program: it lists the workflows the program keeps,
// and a workflow tagged there travels with the message it was typed in.
#include "MainWindowLaunch.h"
#include "ProgramOverHome.h"

#include "app/WorkflowWiring.h"
#include "chat/ViewModel.h"
#include "chat/composer/WorkflowLookup.h"
#include "mainwindow/MainWindowModel.h"
#include "platform/desktop/PlatformServices.h"
#include "testing/ScriptedServer.h"
#include "testing/ViewChecks.h"
#include "ui/chat/composer/ChatInputView.h"
#include "ui/chat/composer/ExpandableTaggableEditor.h"
#include "ui/chat/composer/TagSuggestions.h"
#include "ui/chat/composer/TokenTextView.h"
#include "ui/main/LumenoMainView.h"
#include "ui/theme/ThemeStyle.h"
#include "workflow/WorkflowStorage.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace corvane::ui::chat_mention_route_test {

using async_test::processEventsUntil;
namespace checks = corvane::test::view_checks;

/// The names the composer's suggestion list shows now.
QStringList shownSuggestions(ChatInputView* composer)
{
    QStringList shown;
    // A missing panel, a hidden one and one without rows all give an empty list, so a caller
    // cannot tell these cases apart.
    FloatingPanelSuggestions* panel = composer->editor()->panel();
    if (panel && panel->isVisible()) {
        for (TagSuggestionRow* row : panel->list()->rows()) {
            shown << row->item().name;
        }
    }
    return shown;
}

/// Waits until the composer's list shows `expected` (sorted), in any order.
bool waitForSuggestions(ChatInputView* composer, const QStringList& expected)
{
    // The sort works on a copy, so the order on screen is not checked. The comparison is of whole
    // lists: a missing, extra or repeated name keeps the wait going until it gives up and returns
    // false.
    return processEventsUntil([&] {
        QStringList shown = shownSuggestions(composer);
        shown.sort(Qt::CaseInsensitive);
        return shown == expected;
    });
}

TEST(ChatMentionRoute, TheAtListShowsTheProgramsWorkflowsAndTheTaggedOneTravelsWithTheMessage)
{
    auto* application = qobject_cast<QApplication*>(QCoreApplication::instance());
    ASSERT_NE(application, nullptr);
    QTemporaryDir home;
    test::ScriptedServer server;
    TestPlatformServices doubles = makeTestPlatformServices();
    // Declared after the home folder, the server and the doubles, so the program is destroyed
    // before the things it runs on.
    Program shell(*application, program_over_home::environment(home, doubles.services, server.baseUrl()));
    LumenoMainView* main = main_window_launch::openPastRoleSheet(shell);
    ASSERT_NE(main, nullptr);
    QWidget* window = main->window();
    window->showNormal();
    window->resize(1280, 800);
    std::shared_ptr<WorkflowStorage> storage = shell.delegate().workflowWiring().workflowStorage();
    ASSERT_NE(storage, nullptr);
    // The defaults may not be stored yet when the window opens. Without this wait `names` could be
    // empty, and `names.first()` below needs at least one entry.
    ASSERT_TRUE(processEventsUntil([&] {
        const Result<QList<Workflow>> kept = storage->getAllWorkflows();
        return kept && !kept->isEmpty();
    })) << "the program installs its default workflows";
    const Result<QList<Workflow>> kept = storage->getAllWorkflows();
    QStringList names;
    for (const Workflow& workflow : *kept) {
        names << workflow.name;
    }

    main->model().chooseRoute(mainwindow::SegmentIcon::chat);
    // The lambda assigns the pointer and returns it as its condition, so the wait ends with
    // `composer` set to the view found.
    ChatInputView* composer = nullptr;
    ASSERT_TRUE(
        processEventsUntil([&] { return (composer = program_over_home::findVisibleAnywhere<ChatInputView>()); }));
    TokenTextView* text = composer->editor()->textView();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    ASSERT_TRUE(checks::click(text->viewport()));
    ASSERT_TRUE(processEventsUntil([&] { return QApplication::focusWidget() == text; }));
    // The list answers the letters typed after the "@": every workflow whose name holds them.
    const QString query = names.first().left(2).toLower();
    // A match may lie anywhere in the name, not only at its start: if the first workflow were
    // "Report", the query "re" would expect "Prepare notes" as well.
    QStringList expected;
    for (const QString& name : names) {
        if (chat::foldForSearch(name).contains(chat::foldForSearch(query))) {
            expected << name;
        }
    }
    // Must be the same case-insensitive sort that `waitForSuggestions` applies, because the lists
    // are compared in order.
    expected.sort(Qt::CaseInsensitive);
    QTest::keyClicks(text, QStringLiteral("Summarise this @") + query);
    ASSERT_TRUE(waitForSuggestions(composer, expected))
        << "the list shows: " << shownSuggestions(composer).join(QStringLiteral(", ")).toStdString()
        << "; the program keeps: " << names.join(QStringLiteral(", ")).toStdString();
    FloatingPanelSuggestions* panel = composer->editor()->panel();
    const auto [light, dark] = checks::bothLooks(window, QStringLiteral("chat-mention-list"),
        [application](bool inDark) { applyCorvaneTheme(*application, inDark); });
    // The theme belongs to the whole application, so the light look is set again for the steps
    // that follow.
    applyCorvaneTheme(*application, false);
    // The panel's corner is mapped into window coordinates and the whole panel must fit: in a
    // window 800 high, a panel 200 high starting at 650 would end at 850 and fail.
    EXPECT_TRUE(window->rect().contains(QRect(panel->mapTo(window, QPoint()), panel->size())));

    // The first one, clicked, becomes the message's tag.
    TagSuggestionRow* first = panel->list()->rows().first();
    ASSERT_FALSE(first->visibleRegion().isEmpty()) << "the row to click is drawn";
    // Copied before the click, so the later checks do not depend on the row once the list has
    // closed.
    const QString tagged = first->item().name;
    ASSERT_TRUE(checks::click(first));
    ASSERT_TRUE(processEventsUntil([&] { return !panel->isVisible(); }));
    // The name replaces the typed letters but keeps the "@", and two spaces follow: "@re" becomes
    // "@Report  ".
    EXPECT_EQ(text->plainText(), QStringLiteral("Summarise this @") + tagged + QStringLiteral("  "));
    chat::ViewModel& session = shell.delegate().chatSession();
    QTest::keyClick(text, Qt::Key_Return);
    ASSERT_TRUE(processEventsUntil([&] { return !session.messages().isEmpty(); }));
    EXPECT_EQ(session.messages().last().taggedName, QStringList { tagged });

    // The open thread's own composer lists them too.
    ChatInputView* threadComposer = nullptr;
    // The first composer may still be the one found just after sending, so a different one is
    // required. The answer must also have ended before typing starts again.
    ASSERT_TRUE(processEventsUntil([&] {
        threadComposer = program_over_home::findVisibleAnywhere<ChatInputView>();
        return threadComposer && threadComposer != composer && !session.hasActiveStreaming();
    }));
    TokenTextView* threadText = threadComposer->editor()->textView();
    ASSERT_TRUE(checks::click(threadText->viewport()));
    ASSERT_TRUE(processEventsUntil([&] { return QApplication::focusWidget() == threadText; }));
    QTest::keyClicks(threadText, QStringLiteral("Again @") + query);
    // Expected rather than asserted, so the picture below is still taken when the list is wrong.
    EXPECT_TRUE(waitForSuggestions(threadComposer, expected))
        << "the thread's list shows: " << shownSuggestions(threadComposer).join(QStringLiteral(", ")).toStdString();
    checks::checkedShot(window, checks::artifactPath(QStringLiteral("chat-mention-thread.png")));
}

} // namespace corvane::ui::chat_mention_route_test
