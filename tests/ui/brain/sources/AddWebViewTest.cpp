// The add-web panel over a real brain controller whose page services are scripted: typing, the
// fetch options, the fetched list and its picks, the refusals, closing; screenshots under
// "artifacts/add-web-*.png" in both appearances.
#include "ui/brain/sources/AddWebViewNewUI.h"

#include "brain/AddWebModel.h"
#include "brain/settings/BrainSettingsTestSupport.h"
#include "testing/AsyncTestSupport.h"
#include "testing/ViewChecks.h"
#include "ui/kit/AddNewButtonLumeno.h"
#include "ui/theme/ThemeStyle.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QDir>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTest>

namespace corvane::ui::sources::add_web_view_test {

using async_test::processEventsUntil;
using brainsettingstest::SettingsFixture;

// Drives the panel with simulated keys and clicks over a controller whose link lookup is scripted.
// SetUp puts the script into the services, then builds the controller from them; a test stores a
// brain when it needs one and calls open() to show the panel. After each input, settle() or
// processEventsUntil lets the panel catch up before its widgets are read. What the panel asked for
// ends up in `asked`, and how often it reported closing in `closed`. The last test goes through
// openSheet() instead, so neither open() nor `closed` plays a part there.
class AddWebViewTest : public ::testing::Test, public SettingsFixture
{
protected:
    void SetUp() override
    {
        // The theme belongs to the whole application, so each test sets the light one before its
        // pictures and colour shares are taken.
        applyCorvaneTheme(*qApp, false);
        // Answers any address with itself, the pricing page twice and the blog. The repeat is
        // there so that the list has a duplicate to drop. `address` is taken by value, which gives
        // the coroutine its own copy.
        brainServices.childLinks = [this](QString address) -> QCoro::Task<QStringList> {
            asked.append(address);
            co_return QStringList { address, QStringLiteral("https://site.test/pricing"),
                QStringLiteral("https://site.test/pricing"), QStringLiteral("https://site.test/blog") };
        };
        // Built after the lookup is in place, so the controller is handed services that already
        // hold the script.
        brains = std::make_unique<BrainViewModel>(brainServices);
    }
    // One test ends in the dark theme; this keeps it from reaching whatever runs next in the
    // process.
    void TearDown() override { applyCorvaneTheme(*qApp, false); }

    void open()
    {
        // The callback counts instead of setting a flag, so a test can tell one close from two.
        view = std::make_unique<AddWebViewNewUI>(*brains, indexing::BrainFileType::WebURL, false, [this] { ++closed; });
        view->resize(600, 640);
        view->show();
        // Pictures and real key input need a window that is on screen. ASSERT macros only compile
        // in functions returning void, hence the return type of open().
        ASSERT_TRUE(QTest::qWaitForWindowExposed(view.get()));
    }

    void settle() const
    {
        // Handling one event can post another, so a few rounds let chained updates finish. The
        // loop does not wait for time to pass; results that need it go through processEventsUntil.
        for (int i = 0; i < 5; ++i) {
            QCoreApplication::processEvents();
        }
    }

    /// The view's picture, kept as "add-web-<name>.png", checked for reach, overlapping buttons and
    /// cut texts.
    QImage shoot(const QString& name) const
    {
        return corvane::test::view_checks::checkedShot(view.get(),
            corvane::test::view_checks::artifactPath(QStringLiteral("add-web-") + name + QStringLiteral(".png")));
    }

    QStringList rowStates() const
    {
        QStringList states;
        for (int row = 0; row < view->fetchedList()->count(); ++row) {
            const QListWidgetItem* item = view->fetchedList()->item(row);
            states.append(
                (item->checkState() == Qt::Checked ? QStringLiteral("[x] ") : QStringLiteral("[ ] ")) + item->text());
        }
        return states;
    }

    QStringList asked;
    int closed = 0;
    // Declared after `closed`, so it is destroyed first and the counter its callback writes to
    // outlives it. Being a member of the derived class, it also goes before the inherited
    // controller it refers to.
    std::unique_ptr<AddWebViewNewUI> view;
};

/// The share of the accent colour in the square at the start of an option, where its mark is.
double radioInk(QAbstractButton* option)
{
    // The grabbed picture is in device pixels while icon sizes are in logical ones, so lengths
    // below are multiplied by the ratio.
    const QImage picture = option->grab().toImage();
    const qreal ratio = picture.devicePixelRatio();
    // With a 16 px icon at ratio 2, the side is 32 and the area is 48 wide and 32 high, centred
    // vertically. The 8 extra logical pixels leave room for a mark that does not start at the very
    // edge.
    const int side = int(option->iconSize().height() * ratio);
    const QRect mark(0, (picture.height() - side) / 2, side + int(8 * ratio), side);
    // The accent is read at the time of the call, so the share is measured against the theme then
    // in force.
    return corvane::test::view_checks::shareOfColor(picture, mark, CorvaneTheme::Primary::p500().current(), 60);
}

TEST_F(AddWebViewTest, TypingDecidesTheOptionsAndTheMainButton)
{
    storedBrain(QStringLiteral("Research"));
    open();
    EXPECT_TRUE(view->optionsRow()->isVisible());
    EXPECT_EQ(view->mainButton()->text(), QStringLiteral("Add"));
    QTest::keyClicks(view->textArea(), QStringLiteral("site.test"));
    settle();
    EXPECT_TRUE(view->optionsRow()->isVisible());

    // The steps build on each other and must keep their order: the second press moves the choice
    // from one option to the other, and the third presses the chosen option again, which clears it
    // and brings back "Add".
    const struct
    {
        QAbstractButton* press;
        const char* title;
        int width;
        bool oneLevel;
        bool siteMap;
    } steps[] = {
        { view->oneLevelButton(), "Fetch URLs", 140, true, false },
        { view->siteMapButton(), "Fetch Site Maps", 160, false, true },
        { view->siteMapButton(), "Add", 120, false, false },
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.title);
        QTest::mouseClick(step.press, Qt::LeftButton);
        settle();
        EXPECT_EQ(view->mainButton()->text(), QString::fromUtf8(step.title));
        EXPECT_EQ(view->mainButton()->width(), step.width);
        EXPECT_EQ(view->oneLevelButton()->isChecked(), step.oneLevel);
        EXPECT_EQ(view->siteMapButton()->isChecked(), step.siteMap);
        // Each option wears a radio mark, and the chosen one's mark is filled.
        EXPECT_EQ(radioInk(view->oneLevelButton()) > radioInk(view->siteMapButton()) + 0.03, step.oneLevel);
        // The 0.03 margin keeps small drawing differences from counting as a choice. Shares of
        // 0.20 and 0.08 pass, as 0.20 > 0.11; two equal shares fail in both directions, which is
        // what the last step expects.
        EXPECT_EQ(radioInk(view->siteMapButton()) > radioInk(view->oneLevelButton()) + 0.03, step.siteMap);
        // An option that is not chosen must still show some accent colour, so its empty mark stays
        // visible.
        EXPECT_GT(radioInk(view->oneLevelButton()), 0.05);
        EXPECT_GT(radioInk(view->siteMapButton()), 0.05);
    }

    // A second address hides the options; a blank line does not count.
    QTest::keyClick(view->textArea(), Qt::Key_Return);
    // The text is now "site.test" and an empty line, which still counts as one address.
    settle();
    EXPECT_TRUE(view->optionsRow()->isVisible());
    QTest::keyClicks(view->textArea(), QStringLiteral("ftp://files.test/x"));
    settle();
    EXPECT_FALSE(view->optionsRow()->isVisible());
    QTest::mouseClick(view->mainButton(), Qt::LeftButton);
    // The refusal is waited for, since it need not be there when the click returns.
    ASSERT_TRUE(processEventsUntil([&] { return !view->errorLabel()->text().isEmpty(); }));
    EXPECT_EQ(view->errorLabel()->text(), AddWebModel::otherSchemeMessage);
    EXPECT_EQ(view->textArea()->toPlainText(), QStringLiteral("site.test\nftp://files.test/x"))
        << "nothing typed is lost";
    shoot(QStringLiteral("refused"));
    // A refusal leaves the panel open, so the user can correct the text.
    EXPECT_EQ(closed, 0);
}

TEST_F(AddWebViewTest, AFetchedListIsPickedFromAndEachRowShowsItsPick)
{
    storedBrain(QStringLiteral("Research"));
    open();
    QTest::keyClicks(view->textArea(), QStringLiteral("  https://site.test/  "));
    QTest::mouseClick(view->oneLevelButton(), Qt::LeftButton);
    settle();
    // Ctrl+Return with the focus in the text area presses the main button.
    view->textArea()->setFocus();
    QTest::keyClick(view->textArea(), Qt::Key_Return, Qt::ControlModifier);
    ASSERT_TRUE(processEventsUntil([&] { return view->fetchedList()->isVisible(); }));
    // The typed text had two spaces on either side; the lookup gets it trimmed. Comparing the
    // whole list also proves that it was asked just once.
    EXPECT_EQ(asked, QStringList { QStringLiteral("https://site.test/") });
    // Once the list is there, adding goes through the button that carries the count.
    EXPECT_FALSE(view->mainButton()->isVisible());
    // Four addresses came back and three rows remain: the second pricing entry is dropped, the
    // order of first appearance is kept, and every row starts picked.
    EXPECT_EQ(rowStates(),
        (QStringList { QStringLiteral("[x] https://site.test/"), QStringLiteral("[x] https://site.test/pricing"),
            QStringLiteral("[x] https://site.test/blog") }));
    EXPECT_EQ(view->addPickedButton()->text(), QStringLiteral("Add (3)"));
    EXPECT_TRUE(view->selectAllBox()->isChecked());
    const QImage light = shoot(QStringLiteral("fetched-light"));

    // The row's check box, as a click on it sets it.
    view->fetchedList()->item(1)->setCheckState(Qt::Unchecked);
    settle();
    EXPECT_EQ(view->addPickedButton()->text(), QStringLiteral("Add (2)"));
    // One unpicked row is enough to clear the box, so the next click on it picks all rows and the
    // one after that picks none.
    EXPECT_FALSE(view->selectAllBox()->isChecked());
    view->selectAllBox()->click();
    settle();
    EXPECT_EQ(view->addPickedButton()->text(), QStringLiteral("Add (3)"));
    view->selectAllBox()->click();
    settle();
    EXPECT_EQ(view->addPickedButton()->text(), QStringLiteral("Add (0)"));
    // With nothing picked there is nothing to add, so the button is disabled as well as showing
    // zero.
    EXPECT_FALSE(view->addPickedButton()->isEnabled());
    EXPECT_EQ(rowStates().filter(QStringLiteral("[x]")).size(), 0);

    applyCorvaneTheme(*qApp, true);
    settle();
    // The dark picture must be darker by more than 60: if the light one averages 230, the dark one
    // has to stay below 170. This catches a panel that keeps its light colours when the theme
    // changes while it is open.
    EXPECT_LT(corvane::test::view_checks::meanLightness(shoot(QStringLiteral("fetched-dark"))) + 60,
        corvane::test::view_checks::meanLightness(light));

    QTest::mouseClick(view->closeButton(), Qt::LeftButton);
    EXPECT_EQ(closed, 1);
}

TEST_F(AddWebViewTest, WithoutABrainNothingCanBeAdded)
{
    // Opened before any brain is stored, so the text is valid and only the brain is lacking.
    open();
    QTest::keyClicks(view->textArea(), QStringLiteral("site.test"));
    settle();
    EXPECT_FALSE(view->mainButton()->isEnabled());
    storedBrain(QStringLiteral("Research"));
    // Storing a brain must enable the button by itself, with no further typing.
    ASSERT_TRUE(processEventsUntil([&] { return view->mainButton()->isEnabled(); }));
}

TEST_F(AddWebViewTest, TheSheetOfItsOwnClosesWithThePanel)
{
    storedBrain(QStringLiteral("Research"));
    QWidget host;
    host.resize(800, 700);
    host.show();
    // QPointer turns null when the dialog is deleted, which lets the test see the sheet's end
    // without touching a dangling pointer.
    QPointer<QDialog> sheet = AddWebViewNewUI::openSheet(*brains, indexing::BrainFileType::YouTube, false, &host);
    ASSERT_TRUE(processEventsUntil([&] { return sheet && sheet->isVisible(); }));
    auto* panel = sheet->findChild<AddWebViewNewUI*>();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->model().fileType(), indexing::BrainFileType::YouTube);
    QTest::mouseClick(panel->closeButton(), Qt::LeftButton);
    // Waits for deletion, not just hiding: closing the panel must take the dialog around it along.
    ASSERT_TRUE(processEventsUntil([&] { return !sheet; }));
}

} // namespace corvane::ui::sources::add_web_view_test
