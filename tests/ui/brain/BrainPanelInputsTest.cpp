// The classic brain panel's pieces over a real brain controller: the instruction and search boxes,
// the source block with its address sheet, and the indexing and text-extraction panels.
#include "ui/brain/BrainPanelInputs.h"
#include "ui/brain/IndexingPanels.h"
#include "ui/brain/UploadButtonView.h"

#include "brain/AddWebModel.h"
#include "ui/kit/SubmitButtonView.h"

#include "brain/settings/BrainSettingsTestSupport.h"
#include "testing/AsyncTestSupport.h"

#include <gtest/gtest.h>

#include <QEnterEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QTest>

namespace corvane::ui::brain_panel_inputs_test {
namespace {

using brainsettingstest::SettingsFixture;

// SettingsFixture brings the real `brains` controller and storedBrain(), which the test bodies use
// by their bare names.
class BrainPanelInputsTest : public ::testing::Test, public SettingsFixture
{
};

TEST_F(BrainPanelInputsTest, TheInstructionBoxWritesOnlyTheBrainItRead)
{
    SystemMessagetextBoxView box(*brains);
    box.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&box));
    QStringList owner;
    QObject::connect(
        &box, &SystemMessagetextBoxView::textChanged, [&owner](const QString& text) { owner.append(text); });
    // No brain: typing reaches the owner only.
    QTest::keyClicks(box.editor(), QStringLiteral("x"));
    // Nothing has been loaded yet, so this key has no brain to go to, and the signal is the one
    // place it can be seen.
    EXPECT_EQ(owner.last(), QStringLiteral("x"));
    EXPECT_FALSE(box.loadedBrain());

    BrainItemNew first = storedBrain(QStringLiteral("First"));
    first.systemHeadline = QStringLiteral("Answer briefly.");
    // The headline was set on a local copy of the record, so it has to be saved before the brain
    // is selected, or the box would load the old text.
    ASSERT_TRUE(brains->saveBrain(first).ok());
    const BrainItemNew second = storedBrain(QStringLiteral("Second"));
    brains->selectBrain(first.objectId);
    // The selection reaches the box through the event loop. Reading the editor before
    // loadedBrain() names the new brain could still find the "x" typed above.
    ASSERT_TRUE(async_test::processEventsUntil([&] { return box.loadedBrain() == first.objectId; }));
    EXPECT_EQ(box.editor()->toPlainText(), QStringLiteral("Answer briefly."));
    // Filling the editor also changes its text, and that change must not be written back as if the
    // user had typed it.
    EXPECT_EQ(brains->selectedBrain.get()->systemHeadline, QStringLiteral("Answer briefly."))
        << "showing changes nothing";

    // Another brain selected while the box stays on screen: its own text comes first.
    brains->selectBrain(second.objectId);
    ASSERT_TRUE(async_test::processEventsUntil([&] { return box.loadedBrain() == second.objectId; }));
    // The headline is optional, and a brain without one is expected to show an empty editor.
    EXPECT_EQ(box.editor()->toPlainText(), second.systemHeadline.value_or(QString()));
    box.editor()->clear();
    // An optional without a value never equals a QString, while a null and an empty QString
    // compare equal. The check therefore passes only if clearing stored an empty text.
    EXPECT_EQ(brains->selectedBrain.get()->systemHeadline, QString()) << "cleared is empty, not absent";
    EXPECT_TRUE(brains->selectedBrain.get()->systemHeadline.has_value());
    QTest::keyClicks(box.editor(), QStringLiteral("Cite"));
    EXPECT_EQ(brains->selectedBrain.get()->systemHeadline, QStringLiteral("Cite"));
    brains->selectBrain(first.objectId);
    // Coming back to the first brain shows that "Cite", typed for the second one, did not spill
    // over into it.
    ASSERT_TRUE(async_test::processEventsUntil([&] { return box.loadedBrain() == first.objectId; }));
    EXPECT_EQ(brains->selectedBrain.get()->systemHeadline, QStringLiteral("Answer briefly."));
}

TEST_F(BrainPanelInputsTest, TheOutlineLightsWhileThePointerIsOver)
{
    BrainSearchBoxView search;
    search.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&search));
    EXPECT_EQ(search.field()->placeholderText(), QStringLiteral("Search"));
    EXPECT_EQ(search.field()->size(), QSize(250, 20));
    QEvent leave(QEvent::Leave);
    // The real pointer may happen to rest over the new window, so a leave event comes first to
    // give a known resting colour. sendEvent delivers at once, so no waiting is needed before the
    // checks.
    QCoreApplication::sendEvent(&search, &leave);
    EXPECT_FALSE(search.isHovered());
    const QColor resting = search.outlineColor();
    // The three points are the local, scene and global positions. The colour is compared only with
    // the resting one, which leaves the theme free to choose both.
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
    QCoreApplication::sendEvent(&search, &enter);
    EXPECT_TRUE(search.isHovered());
    EXPECT_NE(search.outlineColor(), resting);
    QCoreApplication::sendEvent(&search, &leave);
    EXPECT_EQ(search.outlineColor(), resting);
}

} // namespace
} // namespace corvane::ui::brain_panel_inputs_test

namespace corvane::ui::brain_panel_inputs_test {
namespace {

class UploadButtonViewTest : public ::testing::Test, public brainsettingstest::SettingsFixture
{
};

TEST_F(UploadButtonViewTest, ThePlaceholderNameWarnsAndAddressesGoThroughTheAddWebRules)
{
    UploadButtonView view(*brains);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    const struct
    {
        const char* name;
        bool canSave;
        // The rows set name and saving apart. "change me" shows that the match respects case, and
        // "Research" shows that being unable to save does not bring up the warning by itself.
        bool warning;
    } cases[] = {
        { "CHANGE ME", false, true },
        { "change me", true, false },
        { "Research", false, false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new brain for each case makes sure that selectedBrain holds a value, because the
        // update below dereferences the optional without asking.
        brains->addNewBrain();
        brains->selectedBrain.update(
            [&c](std::optional<BrainItemNew>& brain) { brain->name = QString::fromUtf8(c.name); });
        // Whether saving is allowed is set by hand, independently of the name. The refresh() that
        // follows makes the view take up both before the checks, which do not run the event loop.
        brains->brainCreation().canSaveData.set(c.canSave);
        view.refresh();
        EXPECT_EQ(view.warningLine()->isVisible(), c.warning);
        EXPECT_EQ(view.addUrlButton()->isEnabled(), c.canSave);
        // The count is asserted first, since the loop below would pass without checking anything
        // on an empty list.
        ASSERT_EQ(view.sourceButtons().size(), 8);
        for (SubmitButtonView* button : view.sourceButtons()) {
            EXPECT_FALSE(button->isEnabled()) << "nothing is imported from here";
        }
    }

    storedBrain(QStringLiteral("Research"));
    AddressEntrySheet sheet(*brains);
    sheet.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&sheet));
    QTest::keyClicks(sheet.editor(), QStringLiteral("ftp://files.test/a"));
    // A click on a disabled button does nothing, so the test waits for the typed address to enable
    // it. An ftp address gets this far and is refused only on saving.
    ASSERT_TRUE(async_test::processEventsUntil([&] { return sheet.saveButton()->isEnabled(); }));
    QTest::mouseClick(sheet.saveButton(), Qt::LeftButton);
    ASSERT_TRUE(async_test::processEventsUntil([&] { return sheet.errorLabel()->isVisible(); }));
    EXPECT_EQ(sheet.errorLabel()->text(), AddWebModel::otherSchemeMessage);
    EXPECT_EQ(sheet.editor()->toPlainText(), QStringLiteral("ftp://files.test/a")) << "nothing typed is lost";
}

} // namespace
} // namespace corvane::ui::brain_panel_inputs_test

namespace corvane::ui::brain_panel_inputs_test {
namespace {

class IndexingPanelsTest : public ::testing::Test, public brainsettingstest::SettingsFixture
{
};

TEST_F(IndexingPanelsTest, TheBarFollowsTheBrainsProgressFromEmptyToFull)
{
    FileIndexingProgressView panel(*brains);
    const struct
    {
        double progress;
        // The bar counts in thousandths: 0.25 becomes 250, and 1.7 stops at 1000 like a full bar.
        int value;
    } steps[] = { { 0.0, 0 }, { 0.25, 250 }, { 1.0, 1000 }, { 1.7, 1000 } };
    for (const auto& step : steps) {
        brains->brainIndexProgress.set(step.progress);
        // The bar is read straight after the set, with no event loop between, so the panel has to
        // follow the value synchronously.
        EXPECT_EQ(panel.bar()->value(), step.value);
    }
    TextExtractionView extraction;
    // A QProgressBar whose minimum and maximum are both 0 shows a busy mark instead of a share
    // done.
    EXPECT_EQ(extraction.busyMark()->maximum(), 0) << "no progress of its own";
}

} // namespace
} // namespace corvane::ui::brain_panel_inputs_test
