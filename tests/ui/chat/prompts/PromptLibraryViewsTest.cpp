// The prompt library window over a real prompt store: keys, editing, copying, handing a prompt to
// the composer, failures, and its look in both appearances.
#include "ui/chat/prompts/PromptLibraryLists.h"
#include "ui/chat/prompts/PromptLibraryWindow.h"

#include "chat/composer/MentionEditorModel.h"
#include "platform/AlertService.h"
#include "platform/InMemoryClipboard.h"
#include "store/ObjectStore.h"
#include "store/StoreSchemas.h"
#include "testing/AsyncTestSupport.h"
#include "ui/theme/ThemeStyle.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include "testing/TextLists.h"
#include "testing/ViewChecks.h"

#include <gtest/gtest.h>

namespace corvane::ui {
namespace {

using namespace Qt::StringLiterals;

using async_test::processEventsUntil;

// Creating the folder again when it already exists does no harm, so each caller can ask for its
// path without checking first.
QString artifactPath(const QString& name)
{
    const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/artifacts/prompt-library");
    QDir().mkpath(folder);
    return folder + u'/' + name;
}

// Gives each test its own store in a temporary folder with a single user prompt in it, plus a
// composer, a clipboard and an alert service whose contents can be read after the window has acted
// on them.
class PromptLibraryViewsTest : public ::testing::Test
{
protected:
    PromptLibraryViewsTest()
        : store(promptStoreDefinition(), promptStoreProfile(), dir.path())
    {
        // The markup in the prompt shows whether a view or a copy treats it as plain text: the
        // tags must come back as typed. It is also the one row that "My Prompts" starts with.
        EXPECT_TRUE(chat::saveUserPrompt(store, QStringLiteral("Reply to <b>this</b> politely")).ok());
    }

    // The window works on the fixture's own composer, clipboard and alerts, so a test can look
    // there for what it did. Without a brain id it opens as the general chat.
    std::unique_ptr<PromptLibraryMainView> open(const std::optional<QUuid>& brain = std::nullopt)
    {
        auto library = std::make_unique<PromptLibraryMainView>(
            PromptLibraryServices { store, composer, brain, &clipboard, &alerts });
        library->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(library.get()));
        library->activateWindow();
        settle();
        return library;
    }

    // Handling one event may post further ones, such as a rebuild of the list after a change of
    // category, so the events are processed several times before a test looks at the widgets.
    static void settle()
    {
        for (int i = 0; i < 5; ++i) {
            QCoreApplication::processEvents();
        }
    }

    /// Makes every later change of the prompt table fail inside the store.
    void refuse(const QString& operation)
    {
        // The trigger is part of the database itself, so it also applies to statements run over
        // the store's other connections. For "DELETE" it is named refuse_DELETE and aborts a
        // delete before a row goes. Only the named operation is refused, so inserts still succeed.
        // It stays for the rest of the test and disappears with the temporary folder.
        Result<sqlite::Database> db = store.openConnection();
        ASSERT_TRUE(db.ok());
        ASSERT_TRUE(db->exec(QStringLiteral("CREATE TRIGGER refuse_%1 BEFORE %1 ON \"CustomPrompt\" BEGIN "
                                            "SELECT RAISE(ABORT, 'refused'); END;")
                                 .arg(operation))
                        .ok());
    }

    // The folder is declared before the store because the store is built from its path. Members
    // are destroyed in reverse order, so the store is gone before its folder is removed.
    QTemporaryDir dir;
    ObjectStore store;
    chat::ComposerSessionState composer;
    InMemoryClipboard clipboard;
    ScriptedAlertService alerts;
};

// The general chat is the one without a brain id; any brain, a brain called "default" included,
// opens on its own prompts.
TEST_F(PromptLibraryViewsTest, OpensOnAllForTheGeneralChatAndOnMyPromptsForAnyBrain)
{
    // A random id is enough for the second case: the opening category depends on whether there is
    // an id, not on which one it is.
    const QList<std::pair<std::optional<QUuid>, QString>> cases { { std::nullopt, u"All"_s },
        { QUuid::createUuid(), u"My Prompts"_s } };
    for (const auto& [brain, category] : cases) {
        SCOPED_TRACE(brain ? "a brain" : "the general chat");
        auto library = open(brain);
        EXPECT_EQ(library->model().selectedCategory(), category);
        EXPECT_EQ(library->leftColumn()->categories()->selectedChip()->text(), category);
        EXPECT_TRUE(library->model().selectedPrompt.get().has_value());
    }
}

TEST_F(PromptLibraryViewsTest, ArrowKeysMoveTheListAndTheCategoriesButLeaveTheSearchFieldItsCursor)
{
    auto library = open();
    PromptLibraryTextListView* list = library->leftColumn()->list();
    QLineEdit* search = library->searchBar()->field();
    // Focus arrives through events after the window is activated, so the test waits for it before
    // sending keys.
    ASSERT_TRUE(processEventsUntil([&] { return QApplication::focusWidget() == search; }));
    const QList<chat::PromptLibraryModel> all = library->model().promptData.get();
    // The steps below reach index 2, which needs at least three prompts.
    ASSERT_GE(all.size(), 3);

    QTest::keyClick(search, Qt::Key_Up);
    EXPECT_EQ(list->selectedIndex(), 0) << "Up on the first row does nothing";
    // Down works from the search field too and moves the selection from 0 to 1. The next key goes
    // to the list itself, with Ctrl held, and moves it to 2.
    QTest::keyClick(search, Qt::Key_Down);
    QTest::keyClick(list, Qt::Key_Down, Qt::ControlModifier);
    EXPECT_EQ(list->selectedIndex(), 2) << "modifiers change nothing";
    EXPECT_EQ(library->model().selectedPrompt.get(), all[2]);
    settle();
    EXPECT_TRUE(list->rows()[2]->isSelected());

    // In the search field Left and Right move the text cursor; the category stays.
    QTest::keyClicks(search, QStringLiteral("re"));
    // After "re" the cursor stands at 2, so one step left puts it at 1.
    QTest::keyClick(search, Qt::Key_Left);
    EXPECT_EQ(search->cursorPosition(), 1);
    EXPECT_EQ(library->model().selectedCategory(), u"All");
    search->clear();

    // Away from any text field they step the category, wrapping around.
    list->setFocus();
    // "All" is the first category, so Left wraps around to the last one, "Productivity", and the
    // selection starts again at its first row. Right then wraps back to "All", and once more leads
    // to "My Prompts".
    QTest::keyClick(list, Qt::Key_Left);
    EXPECT_EQ(library->model().selectedCategory(), u"Productivity");
    EXPECT_EQ(list->selectedIndex(), 0);
    QTest::keyClick(list, Qt::Key_Right);
    EXPECT_EQ(library->model().selectedCategory(), u"All");
    QTest::keyClick(list, Qt::Key_Right);
    EXPECT_EQ(library->model().selectedCategory(), u"My Prompts");
    settle();
    EXPECT_EQ(list->headers(), corvane::test::texts({ "My Prompts" }));
    ASSERT_NE(list->addNewButton(), nullptr);

    // A search that finds nothing under "My Prompts" keeps its header and "Add New".
    QTest::keyClicks(search, QStringLiteral("zzz"));
    settle();
    ASSERT_NE(list->emptyLabel(), nullptr);
    EXPECT_EQ(list->emptyLabel()->text(), u"Sorry, no prompts found.");
    EXPECT_EQ(list->headers(), corvane::test::texts({ "My Prompts" }));
    // With no row left there is no selected prompt either, so code that reads the selection has to
    // allow for an empty one.
    EXPECT_FALSE(library->model().selectedPrompt.get().has_value());
}

TEST_F(PromptLibraryViewsTest, AnEditIsSavedWithCtrlReturnAndASecondCtrlReturnHandsThePromptOver)
{
    // Any brain id opens the library on "My Prompts", where the prompt can be edited in the form.
    auto library = open(QUuid::createUuid());
    PromptLibraryRightView* editor = library->editor();
    ASSERT_TRUE(editor->isFormMode());
    EXPECT_EQ(editor->actionButton()->text(), QStringLiteral("Copy (Ctrl + \u21B5)"));
    EXPECT_EQ(editor->textEditor()->toPlainText(), u"Reply to <b>this</b> politely");

    QTest::keyClicks(editor->titleField(), QStringLiteral("Polite reply"));
    settle();
    // Typing into the title marks the edit as pending. That blocks moving to another prompt or
    // category and turns the button, and the chord with it, from copying to saving.
    EXPECT_FALSE(library->model().canChangeIndex.get());
    EXPECT_EQ(editor->actionButton()->text(), QStringLiteral("Save (Ctrl + \u21B5)"));
    // While the edit is pending the arrow keys do nothing.
    QTest::keyClick(library->leftColumn()->list(), Qt::Key_Right);
    EXPECT_EQ(library->model().selectedCategory(), u"My Prompts");

    // The first chord finds a pending edit and saves it, which frees the list again. The same
    // chord further down finds nothing pending, so it hands the prompt to the composer and closes
    // the window.
    QTest::keyClick(editor->titleField(), Qt::Key_Return, Qt::ControlModifier);
    settle();
    EXPECT_TRUE(library->isVisible()) << "saving keeps the library open";
    EXPECT_TRUE(library->model().canChangeIndex.get());
    // Reads the prompt back from the store rather than from the window, so a title that changed
    // only on screen would not pass.
    Result<QList<CustomPrompt>> stored = store.viewContext().fetch<CustomPrompt>();
    ASSERT_TRUE(stored.ok());
    EXPECT_EQ(stored->first().act, u"Polite reply");

    QTest::keyClick(editor->titleField(), Qt::Key_Return);
    EXPECT_TRUE(library->isVisible()) << "Return alone chooses nothing";
    EXPECT_TRUE(composer.inputMessage.get().isEmpty());
    QTest::keyClick(editor->titleField(), Qt::Key_Return, Qt::ControlModifier);
    EXPECT_FALSE(library->isVisible());
    EXPECT_EQ(composer.inputMessage.get(), u"Reply to <b>this</b> politely");
}

TEST_F(PromptLibraryViewsTest, ReadOnlyPromptsArePlainTextAndCopyClosesTheLibrary)
{
    auto library = open();
    PromptLibraryRightView* editor = library->editor();
    // The search field keeps Left and Right for its own cursor, so the focus moves to the list
    // before the category can be stepped.
    library->leftColumn()->list()->setFocus();
    QTest::keyClick(library->leftColumn()->list(), Qt::Key_Right);
    settle();
    // Under "My Prompts" the form; the same prompt under "All" is read-only text.
    ASSERT_TRUE(editor->isFormMode());
    QTest::keyClick(library->leftColumn()->list(), Qt::Key_Left);
    settle();
    // "All" holds other prompts as well, so the filter brings up the fixture's own one, whose text
    // is known.
    library->model().filterPromptData(QStringLiteral("politely"));
    settle();
    EXPECT_FALSE(editor->isFormMode());
    // With the plain text format the label shows the tags as characters. A label left to detect
    // the format could render them as bold.
    EXPECT_EQ(editor->readOnlyText()->textFormat(), Qt::PlainText);
    EXPECT_EQ(editor->readOnlyText()->text(), u"Reply to <b>this</b> politely");

    QTest::mouseClick(editor->actionButton(), Qt::LeftButton);
    EXPECT_FALSE(library->isVisible());
    EXPECT_EQ(clipboard.text(), u"Reply to <b>this</b> politely");
    // Copying goes to the clipboard only; the composer is filled by the chord, not by this button.
    EXPECT_TRUE(composer.inputMessage.get().isEmpty());
}

TEST_F(PromptLibraryViewsTest, AFailedDeleteKeepsThePromptAndSaysSo)
{
    auto library = open(QUuid::createUuid());
    PromptLibraryTextListView* list = library->leftColumn()->list();
    ASSERT_EQ(list->rows().size(), 1);
    ASSERT_NE(list->rows().first()->deleteButton(), nullptr);
    // The trigger is added once the window is open and its row is shown, so the failure comes from
    // the delete alone.
    refuse(QStringLiteral("DELETE"));
    QTest::mouseClick(list->rows().first()->deleteButton(), Qt::LeftButton);
    settle();
    EXPECT_EQ(list->rows().size(), 1);
    ASSERT_EQ(alerts.banners().size(), 1);
    EXPECT_EQ(alerts.banners().first().title, u"The prompt was not deleted");

    // "Add New" stores an empty prompt and selects it for editing.
    QTest::mouseClick(list->addNewButton(), Qt::LeftButton);
    settle();
    // The insert is not refused, so there are now two rows: the prompt that could not be deleted
    // and the new one, last and selected.
    EXPECT_EQ(list->rows().size(), 2);
    EXPECT_TRUE(library->model().selectedPromptText.get().isEmpty());
    EXPECT_TRUE(list->rows().last()->isSelected());
}

TEST_F(PromptLibraryViewsTest, LooksRightInLightAndDark)
{
    auto* application = qobject_cast<QApplication*>(QCoreApplication::instance());
    ASSERT_NE(application, nullptr);
    for (const bool dark : { false, true }) {
        // The theme belongs to the whole application, so it is applied before the window is built
        // and set back to light after the loop. Otherwise the tests that follow would run in the
        // dark one.
        applyCorvaneTheme(*application, dark);
        auto library = open();
        const QString name = dark ? QStringLiteral("library-dark.png") : QStringLiteral("library-light.png");
        corvane::test::view_checks::checkedShot(library.get(), artifactPath(name));
    }
    applyCorvaneTheme(*application, false);
}

} // namespace
} // namespace corvane::ui
