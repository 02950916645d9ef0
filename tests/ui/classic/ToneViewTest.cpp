/*
 * Runs the tone editor over a real object store in a temporary directory and follows a tone from
 * the add button through title and examples to Save or removal. The fixture owns the store,
 * defaults and shortcuts that the view refers to, and each test makes its view from them, so the
 * view goes first. What reached the store is read back with a fetch and not from the view. A
 * counter records how often the view calls its rebuild callback, which saving and removing do.
 */
#include "ui/classic/ToneView.h"

#include "ClassicTestSupport.h"
#include "foundation/UserDefaults.h"
#include "store/ObjectStore.h"
#include "store/StoreContext.h"
#include "store/StoreSchemas.h"
#include "ui/kit/SubmitButtonView.h"
#include "ui/kit/TextFields.h"
#include "ui/shell/SettingsToneShortcuts.h"

#include "testing/TextLists.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTest>

namespace corvane::ui {
namespace {

class ToneViewTest : public ::testing::Test
{
protected:
    std::unique_ptr<ToneView> make()
    {
        // The view gets references into the fixture, so it must not outlive the test body that
        // holds it.
        auto view = std::make_unique<ToneView>(
            store.viewContext(), shortcuts, [this] { ++rebuilds; }, opened.opener());
        view->resize(720, 640);
        view->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(view.get()));
        return view;
    }
    // A failed fetch also reads as an empty list, so an `isEmpty` check alone does not prove that
    // the store could be read.
    QList<ToneItem> stored() { return store.viewContext().fetch<ToneItem>().valueOr({}); }
    void type(ToneView& view, int index, const QString& text)
    {
        // Replaces the whole text, so a second call for the same editor sets a new length and does
        // not add to the old one.
        view.exampleEditors().at(index)->editor()->setPlainText(text);
    }
    void retitle(ToneView& view, const QString& title)
    {
        // With everything selected, the first key typed replaces the old title. The title goes in
        // key by key, so the view sees each half-typed form too.
        view.titleField()->selectAll();
        QTest::keyClicks(view.titleField(), title);
    }

    // Declaration order matters: the store's files lie in `dir` and `shortcuts` refers to
    // `*defaults`, so both must be built earlier and destroyed later than their users.
    QTemporaryDir dir;
    ObjectStore store { mainStoreDefinition(), mainStoreProfile(), dir.filePath(QStringLiteral("store")),
        StoreServices() };
    std::shared_ptr<UserDefaults> defaults = UserDefaults::createTemporary();
    SettingsToneShortcuts shortcuts { *defaults, nullptr };
    classic_test::OpenedUrls opened;
    int rebuilds = 0;
};

TEST_F(ToneViewTest, ExamplesCountGraphemesFrom121To240AndTheHintSaysSo)
{
    auto view = make();
    EXPECT_TRUE(view->emptyNote().startsWith(u"Add a new tone by clicking the '+'"));
    QTest::mouseClick(view->addButton(), Qt::LeftButton);
    EXPECT_EQ(view->titleField()->text(), u"My Email Tone");
    ASSERT_EQ(view->exampleEditors().size(), 2);
    EXPECT_EQ(view->exampleHint(1), u"Example 2\n(Min 121 characters, max 240 characters)");
    EXPECT_TRUE(view->saveButton()->isActionDisabled());
    // The first example stays valid at 200, so from here on the Save button depends on the second
    // example alone.
    type(*view, 0, test::graphemeSample(200));
    struct Case
    {
        int count;
        bool red;
    };
    // Both limits are inclusive: 121 and 240 pass, while 120 and 241 turn the counter red and
    // disable Save.
    for (const Case& c : { Case { 120, true }, Case { 121, false }, Case { 240, false }, Case { 241, true } }) {
        SCOPED_TRACE(c.count);
        type(*view, 1, test::graphemeSample(c.count));
        EXPECT_EQ(view->counterText(1), QString::number(c.count) + QStringLiteral(" chars of 240"));
        EXPECT_EQ(view->counterIsRed(1), c.red);
        EXPECT_EQ(view->saveButton()->isActionDisabled(), c.red);
        EXPECT_EQ(view->exampleHint(1), QString()) << "the hint goes once there is text";
    }
    EXPECT_TRUE(stored().isEmpty()) << "nothing is stored before Save";
}

TEST_F(ToneViewTest, BuiltInNamesAreRefusedExactlyAndADuplicateTitleFailsTheSave)
{
    // Saved before the view is made, so the view opens with a tone in its list, which also changes
    // the note shown while none is selected.
    ToneItem kept;
    kept.title = QStringLiteral("Warm");
    kept.examples = QStringList { test::graphemeSample(150), test::graphemeSample(150) };
    store.viewContext().insert(kept);
    ASSERT_TRUE(store.viewContext().save());
    auto view = make();
    EXPECT_EQ(view->emptyNote(), u"Select a tone from the left side bar.");
    QTest::mouseClick(view->addButton(), Qt::LeftButton);
    type(*view, 0, test::graphemeSample(130));
    type(*view, 1, test::graphemeSample(130));
    retitle(*view, QStringLiteral("Professional"));
    EXPECT_TRUE(view->titleIsRed());
    EXPECT_TRUE(view->saveButton()->isActionDisabled());
    retitle(*view, QStringLiteral("professional"));
    EXPECT_FALSE(view->titleIsRed()) << "only the exact built-in name is reserved";
    EXPECT_FALSE(view->saveButton()->isActionDisabled());

    retitle(*view, QStringLiteral("Warm"));
    EXPECT_TRUE(view->saveButton()->isActionDisabled()) << "another tone has this title";
    // "Brisk" is neither built in nor taken, so this save goes through: one rebuild, and two tones
    // with the seeded "Warm".
    retitle(*view, QStringLiteral("Brisk"));
    QTest::mouseClick(view->saveButton(), Qt::LeftButton);
    EXPECT_TRUE(view->tickShown());
    EXPECT_FALSE(view->tickIsRed());
    EXPECT_EQ(rebuilds, 1);
    EXPECT_EQ(stored().size(), 2);

    classic_test::shootLightAndDark(*view, QStringLiteral("classic-tones"));
}

// The half-made tone A is never stored by saving B, and leaving the tab drops unsaved edits.
TEST_F(ToneViewTest, SavingBNeverStoresAHalfMadeA)
{
    auto view = make();
    QTest::mouseClick(view->addButton(), Qt::LeftButton);
    retitle(*view, QStringLiteral("Tone A"));
    // Adding again while Tone A has a title but no examples leaves A behind unsaved.
    QTest::mouseClick(view->addButton(), Qt::LeftButton);
    retitle(*view, QStringLiteral("Tone B"));
    type(*view, 0, test::graphemeSample(150));
    type(*view, 1, test::graphemeSample(160));
    QTest::mouseClick(view->saveButton(), Qt::LeftButton);
    ASSERT_EQ(stored().size(), 1);
    EXPECT_EQ(stored().first().title, QStringLiteral("Tone B"));
    // The second example has 160 graphemes and the first 150, so swapped examples would fail here.
    EXPECT_EQ(stored().first().examples->at(1), test::graphemeSample(160));

    retitle(*view, QStringLiteral("Renamed but not saved"));
    view->hide();
    view->show();
    EXPECT_EQ(stored().first().title, QStringLiteral("Tone B"));
    // One row means that neither the dropped Tone A nor the unsaved rename came back with the
    // view.
    ASSERT_EQ(view->list()->count(), 1);
    EXPECT_EQ(view->list()->item(0)->text(), u"Tone B");

    view->list()->setCurrentRow(0);
    QTest::mouseClick(view->removeButton(), Qt::LeftButton);
    EXPECT_TRUE(stored().isEmpty());
    // One rebuild for the save of Tone B and one for its removal; the rename and the hide added
    // none.
    EXPECT_EQ(rebuilds, 2);
}

} // namespace
} // namespace corvane::ui
