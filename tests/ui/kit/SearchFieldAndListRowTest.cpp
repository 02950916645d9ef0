// The brain views' search box and the named-list row with its remove confirmation, offscreen.
#include "ui/kit/LeftListTextView.h"
#include "ui/kit/SearchField.h"

#include "platform/AlertService.h"
#include "testing/AsyncTestSupport.h"
#include "testing/ViewChecks.h"
#include "ui/theme/ThemeStyle.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>

namespace corvane::ui::search_field_list_row_test {
namespace {

using async_test::processEventsUntil;

// Runs several passes because handling one event, such as a layout request, can post others that a
// single pass may leave behind. It does not wait, so a timer that is not yet due stays pending.
void settle()
{
    for (int i = 0; i < 4; ++i) {
        QCoreApplication::processEvents();
    }
}

TEST(SearchField, WritesEveryKeystrokeAndShowsTheOwnersChangesAtItsFixedWidth)
{
    SearchField field;
    QStringList written;
    QObject::connect(&field, &SearchField::textEdited, [&written](const QString& text) { written.append(text); });
    field.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&field));
    EXPECT_EQ(field.field()->placeholderText(), QStringLiteral("Search files"));
    const int width = field.width();

    QTest::keyClicks(field.field(), QStringLiteral("abc"));
    // Each key reports the whole text so far, not just the character typed.
    EXPECT_EQ(written, (QStringList { QStringLiteral("a"), QStringLiteral("ab"), QStringLiteral("abc") }));

    // The owner clears its string: the field follows, and says nothing back.
    field.setText(QString());
    EXPECT_EQ(field.field()->text(), QString());
    EXPECT_EQ(written.size(), 3);

    // 200 characters are far wider than the box, so a width that followed the text would show up
    // once the layout has settled.
    field.setText(QString(200, u'x'));
    settle();
    EXPECT_EQ(field.width(), width);
    EXPECT_EQ(width, 190) << "180 and the padding of 5 on either side";
}

// Each test gets a fresh fixture, so the counters start at 0. The rows' callbacks capture the
// fixture, so a row must not outlive it; the tests keep rows in local pointers.
class LeftListTextViewTest : public ::testing::Test
{
protected:
    // Builds a row wired to the two counters and shows it, since isVisible() on the trash button
    // is false while its window is hidden. The exposure check is an EXPECT because gtest's ASSERT
    // macros cannot be used in a function that returns a value.
    std::unique_ptr<LeftListTextView> row(LeftListTextView::Content content)
    {
        auto view = std::make_unique<LeftListTextView>(
            alerts, std::move(content), [this] { ++selected; }, [this] { ++removed; });
        view->resize(260, view->sizeHint().height());
        view->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(view.get()));
        return view;
    }

    // Takes the place of a real dialog: a test sets the answer before the click and afterwards
    // reads which questions were asked.
    ScriptedAlertService alerts;
    int selected = 0;
    int removed = 0;
};

TEST_F(LeftListTextViewTest, OnlyTheSelectedRowThatMayGoOffersTheTrash)
{
    const struct
    {
        const char* name;
        bool isSelected;
        bool showRemove;
        // Expected only when both flags hold: the row is selected and it may be removed.
        bool trash;
    } cases[] = {
        { "not selected", false, true, false },
        { "not selected, kept", false, false, false },
        { "selected, kept", true, false, false },
        { "selected", true, true, true },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto view = row({ QStringLiteral("Research"), c.isSelected, QStringLiteral("Delete?"), c.showRemove });
        EXPECT_EQ(view->removeButton()->isVisible(), c.trash);
        EXPECT_EQ(view->titleLabel()->text(), QStringLiteral("Research"));
    }

    // The list stops marking the row: the trash goes at once.
    auto view = row({ QStringLiteral("Research"), true, QStringLiteral("Delete?"), true });
    // The button is checked without running the event loop, so setContent has to hide it before it
    // returns.
    view->setContent({ QStringLiteral("Research"), false, QStringLiteral("Delete?"), true });
    EXPECT_FALSE(view->removeButton()->isVisible());
    QTest::mouseClick(view.get(), Qt::LeftButton, {}, QPoint(40, view->height() / 2));
    // None of the rows above was clicked, so this single click accounts for the whole count. It
    // also shows that a row without the trash can still be selected.
    EXPECT_EQ(selected, 1);
}

TEST_F(LeftListTextViewTest, RemovingAsksTheGivenQuestionAndOnlyYesRemoves)
{
    const QString question = QStringLiteral("Are you sure you want to delete \"Research\"?");
    auto view = row({ QStringLiteral("Research"), true, question, true });

    alerts.setNextAnswer(QStringLiteral("No"));
    QTest::mouseClick(view->removeButton(), Qt::LeftButton);
    ASSERT_TRUE(processEventsUntil([&] { return alerts.questions().size() == 1; }));
    // Once the question is recorded, the loop runs on so that a removal wrongly following "No"
    // would have time to happen before the count is read.
    settle();
    EXPECT_EQ(removed, 0);
    EXPECT_EQ(alerts.questions().at(0).title, question);
    EXPECT_EQ(alerts.questions().at(0).buttons, (QStringList { QStringLiteral("No"), QStringLiteral("Yes") }));

    alerts.setNextAnswer(QStringLiteral("Yes"));
    QTest::mouseClick(view->removeButton(), Qt::LeftButton);
    ASSERT_TRUE(processEventsUntil([&] { return removed == 1; }));
    // The wait ends at the first removal; these extra passes would expose a second one.
    settle();
    EXPECT_EQ(removed, 1);
    EXPECT_EQ(selected, 0) << "the trash does not select the row";

    for (bool dark : { false, true }) {
        applyCorvaneTheme(*qApp, dark);
        settle();
        const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/artifacts");
        QDir().mkpath(folder);
        corvane::test::view_checks::checkedShot(view.get(),
            folder + QStringLiteral("/left-list-row-") + (dark ? QStringLiteral("dark") : QStringLiteral("light"))
                + QStringLiteral(".png"));
    }
    // The theme belongs to the whole application and the loop ends on dark, so light is put back
    // for the tests that run later in this process.
    applyCorvaneTheme(*qApp, false);
}

} // namespace
} // namespace corvane::ui::search_field_list_row_test
