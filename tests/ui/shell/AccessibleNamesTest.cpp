// What a screen reader announces for the controls a new user meets, the program started as main()
// starts it: every control of the main window's screens and of the sheets they open has a name.
#include "MainWindowSteps.h"
#include "ProgramOverHome.h"
#include "StatusMenuSteps.h"

#include "brain/BrainViewModel.h"
#include "chat/ChatThreadOps.h"
#include "chat/ChatThreads.h"
#include "testing/ScriptedServer.h"
#include "testing/ViewChecks.h"
#include "ui/brain/knowledgebase/KnowledgeBaseLumenoView.h"
#include "ui/brain/settings/BrainSettingsLumenoView.h"
#include "ui/brain/sources/AddSourcesSheet.h"
#include "ui/chat/ModelPopoverView.h"
#include "ui/chat/screen/ChatTextEditorView.h"
#include "ui/chat/screen/UnifiedChatHeaderView.h"
#include "ui/kit/ActionButtons.h"
#include "ui/main/BrainSidebarLumenoView.h"
#include "ui/main/LumenoMainView.h"
#include "ui/shell/WindowOpeners.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <algorithm>

namespace corvane::ui::accessible_names_test {

using async_test::processEventsUntil;
using corvane::test::view_checks::namelessControls;
using program_over_home::findVisibleAnywhere;

/// The nameless controls of `root`, each marked with the screen it was found on.
QStringList namelessOn(const QString& screen, QWidget* root)
{
    // A screen that shows no control at all was not reached: that is a fault of the walk.
    const QList<QWidget*> widgets = root->findChildren<QWidget*>();
    EXPECT_TRUE(std::any_of(widgets.begin(), widgets.end(),
        [](const QWidget* widget) {
            return corvane::test::view_checks::isControl(widget) && corvane::test::view_checks::isShown(widget);
        }))
        << screen.toStdString() << " shows no control";
    QStringList found;
    for (const QString& control : namelessControls(root)) {
        found << screen + QStringLiteral(": ") + control;
    }
    return found;
}

class AccessibleNames : public program_over_home::ProgramOverHomeTest
{
};

TEST_F(AccessibleNames, EveryControlOfTheMainWindowAndItsSheetsHasAName)
{
    Program shell(application(), environment());
    LumenoMainView* main = nullptr;
    ASSERT_NO_FATAL_FAILURE(main_window_steps::openMainWindow(shell, main));
    QWidget* window = main->window();
    BrainViewModel* brains = shell.delegate().brains();
    QStringList nameless = namelessOn(QStringLiteral("first screen"), window);

    // The brain sheet the sidebar's "Create Brain" opens, filled in as a user does.
    ASSERT_NO_FATAL_FAILURE(
        main_window_steps::createBrain(main, brains, QStringLiteral("Harbour"), [&](BrainSettingsLumenoView* sheet) {
            corvane::test::view_checks::letTheLoopRun(20);
            nameless << namelessOn(QStringLiteral("brain sheet"), sheet->window());
        }));

    // The sources the new brain offers, then its chat with a thread open and its settings beside.
    ASSERT_NO_FATAL_FAILURE(main_window_steps::openOnlyBrain(main));
    QPointer<sources::AddSourcesSheet> offer;
    ASSERT_TRUE(processEventsUntil([&] { return (offer = findVisibleAnywhere<sources::AddSourcesSheet>()); }));
    corvane::test::view_checks::letTheLoopRun(20);
    nameless << namelessOn(QStringLiteral("add sources"), offer->window());
    QTest::mouseClick(offer->closeButton(), Qt::LeftButton);
    ASSERT_TRUE(processEventsUntil([&] { return !offer; }));
    ASSERT_TRUE(shell.delegate().chatThreads().ops().startNewChat().ok());
    ASSERT_TRUE(processEventsUntil([&] { return main_window_steps::visibleIn<UnifiedChatHeaderView>(window); }));
    corvane::test::view_checks::letTheLoopRun(20);
    nameless << namelessOn(QStringLiteral("brain thread"), window);
    // The empty thread's model picker, open over it.
    if (auto* models = main_window_steps::visibleIn<ModelPopoverButtonView>(window)) {
        QTest::mouseClick(models, Qt::LeftButton);
        ASSERT_TRUE(processEventsUntil([&] { return models->popover() && models->popover()->isVisible(); }));
        corvane::test::view_checks::letTheLoopRun(20);
        nameless << namelessOn(QStringLiteral("model picker"), models->popover());
        models->popover()->close();
    } else {
        ADD_FAILURE() << "the empty thread shows no model picker";
    }
    main->model().isRightToggleOn.set(true);
    corvane::test::view_checks::letTheLoopRun(50);
    nameless << namelessOn(QStringLiteral("chat settings"), window);
    main->model().isRightToggleOn.set(false);

    // The brain's knowledge base beside its thread.
    UnifiedChatHeaderView* header = main_window_steps::visibleIn<UnifiedChatHeaderView>(window);
    ASSERT_NE(header, nullptr);
    if (header->knowledgeBaseButton() && header->knowledgeBaseButton()->isVisible()) {
        QTest::mouseClick(header->knowledgeBaseButton(), Qt::LeftButton);
        corvane::test::view_checks::letTheLoopRun(50);
        nameless << namelessOn(QStringLiteral("knowledge base"), window);
    }

    // The sidebar's other screens, then the default chat's list of threads.
    const QList<std::pair<QString, QWidget*>> routes { { QStringLiteral("home"), main->sidebar()->homeRow() },
        { QStringLiteral("preferences"), main->sidebar()->settingsButton() },
        { QStringLiteral("workflows"), main->sidebar()->workflowsButton() },
        { QStringLiteral("support"), main->sidebar()->supportButton() },
        { QStringLiteral("default chat"), main->sidebar()->defaultChatRow() } };
    for (const auto& [screen, entry] : routes) {
        QTest::mouseClick(entry, Qt::LeftButton);
        corvane::test::view_checks::letTheLoopRun(100);
        nameless << namelessOn(screen, window);
    }

    nameless.removeDuplicates();
    EXPECT_TRUE(nameless.isEmpty()) << nameless.join(QLatin1Char('\n')).toStdString();
}

// The windows of their own that the status menu opens over whatever the user is in, and the test
// drive that follows the onboarding: each control of each has a name too.
TEST_F(AccessibleNames, EveryControlOfTheWindowsTheStatusMenuOpensHasAName)
{
    Program shell(application(), environment());
    LumenoMainView* main = nullptr;
    ASSERT_NO_FATAL_FAILURE(main_window_steps::openMainWindow(shell, main));
    ASSERT_NE(shell.shell().statusBar(), nullptr);
    QStringList nameless;
    const auto shownWindows = [] {
        QList<QWidget*> shown;
        for (QWidget* top : QApplication::topLevelWidgets()) {
            if (top->isVisible() && !top->inherits("QMenu")) {
                shown << top;
            }
        }
        return shown;
    };
    for (const QString& entry : { QStringLiteral("Zudav Adiduda"), QStringLiteral("Quick Actions"),
             QStringLiteral("Find a Snippet"), QStringLiteral("What's New") }) {
        const QList<QWidget*> before = shownWindows();
        status_menu_steps::trigger(*shell.shell().statusBar(), { entry });
        QWidget* opened = nullptr;
        ASSERT_TRUE(processEventsUntil([&] {
            for (QWidget* top : shownWindows()) {
                opened = before.contains(top) ? opened : top;
            }
            return opened != nullptr;
        })) << entry.toStdString()
            << " opened nothing";
        corvane::test::view_checks::letTheLoopRun(20);
        nameless << namelessOn(entry, opened);
        opened->close();
        corvane::test::view_checks::letTheLoopRun(20);
    }
    QWidget* drive = shell.shell().openers().openCorvaneTryView();
    ASSERT_NE(drive, nullptr);
    corvane::test::view_checks::letTheLoopRun(20);
    nameless << namelessOn(QStringLiteral("test drive"), drive);
    // The window manager's list and a screen reader's window name read the title.
    EXPECT_EQ(drive->window()->windowTitle(), u"Test Drive Corvane");

    nameless.removeDuplicates();
    EXPECT_TRUE(nameless.isEmpty()) << nameless.join(QLatin1Char('\n')).toStdString();
}

// The knowledge panel's buttons that show only a mark are read out by what they do: the
// instruction's mark says whether a click adds one or edits the one there.
TEST_F(AccessibleNames, TheKnowledgePanelsMarkButtonsAreNamedForWhatTheyDo)
{
    Program shell(application(), environment());
    LumenoMainView* main = nullptr;
    ASSERT_NO_FATAL_FAILURE(main_window_steps::openMainWindow(shell, main));
    BrainViewModel* brains = shell.delegate().brains();
    ASSERT_NE(brains, nullptr);
    ASSERT_NO_FATAL_FAILURE(main_window_steps::openNewBrain(main, brains, QStringLiteral("Research")));
    KnowledgeBaseLumenoView* panel = nullptr;
    ASSERT_TRUE(processEventsUntil([&] { return (panel = findVisibleAnywhere<KnowledgeBaseLumenoView>()); }));
    const auto nameOf = [panel](const char* objectName) {
        auto* control = panel->findChild<QAbstractButton*>(QString::fromLatin1(objectName));
        QAccessibleInterface* reader
            = control && control->isVisible() ? QAccessible::queryAccessibleInterface(control) : nullptr;
        return reader ? reader->text(QAccessible::Name).toStdString() : std::string("(not shown)");
    };
    EXPECT_EQ(nameOf("brainSettingsButton"), "Brain Settings");
    EXPECT_EQ(nameOf("closeKnowledgeBase"), "Close Knowledge Base");
    // A new brain has only the instruction every brain starts with: nothing of its own to edit.
    auto* card = panel->instructionCard();
    EXPECT_EQ(nameOf("editInstructionButton"), "Add Brain Instruction") << "a new brain has no instruction of its own";
    EXPECT_EQ(card->editSymbol().toStdString(), "plus");
    corvane::test::view_checks::checkedShot(
        card, corvane::test::view_checks::artifactPath(QStringLiteral("new-brain-instruction.png")));

    // Replaces the card's instruction with `text` in its editor and applies it.
    const auto applyInstruction = [&](const QString& text) {
        QTest::mouseClick(card->editButton(), Qt::LeftButton);
        ChatTextEditorView* editor = nullptr;
        ASSERT_TRUE(processEventsUntil([&] {
            editor = qobject_cast<ChatTextEditorView*>(card->editor());
            return editor && editor->isVisible() && editor->isEditFaceShown();
        }));
        editor->textEdit()->selectAll();
        QTest::keyClick(editor->textEdit(), Qt::Key_Delete);
        QTest::keyClicks(editor->textEdit(), text);
        QTest::mouseClick(editor->applyButton(), Qt::LeftButton);
    };
    // One of its own applied: the mark and its name offer to edit it.
    ASSERT_NO_FATAL_FAILURE(applyInstruction(QStringLiteral("Answer in three short bullet points.")));
    EXPECT_TRUE(processEventsUntil([&] { return nameOf("editInstructionButton") == "Edit Brain Instruction"; }))
        << nameOf("editInstructionButton");
    EXPECT_EQ(card->editSymbol().toStdString(), "pencil");
    // Emptied and applied: they offer to add one again.
    ASSERT_NO_FATAL_FAILURE(applyInstruction(QString()));
    EXPECT_TRUE(processEventsUntil([&] { return nameOf("editInstructionButton") == "Add Brain Instruction"; }))
        << nameOf("editInstructionButton");

    QTest::mouseClick(panel->findChild<QAbstractButton*>(QStringLiteral("closeKnowledgeBase")), Qt::LeftButton);
    EXPECT_TRUE(processEventsUntil([] { return findVisibleAnywhere<KnowledgeBaseLumenoView>() == nullptr; }));
}

} // namespace corvane::ui::accessible_names_test
