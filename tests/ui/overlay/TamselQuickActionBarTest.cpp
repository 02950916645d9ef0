/*
 * Checks how the quick action bar opens, filters, runs an entry and closes, by sending keys and
 * clicks to its window. A recording source answers searches and logs what the bar reports, and the
 * fixture's close action writes to the same log, so one list shows both the reports and their
 * order. Most checks go through present(), which waits until the full list has arrived before a
 * test acts. The bar and the source live through a whole test, so tests that loop over several
 * presentations clear the log before each one.
 */
#include "ui/overlay/TamselQuickActionBar.h"

#include "testing/AsyncTestSupport.h"
#include "testing/ViewChecks.h"
#include "ui/theme/ThemeStyle.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QTest>

namespace corvane::ui::quick_action_bar_test {

using async_test::processEventsUntil;

/// A content source that lists its entries at once and writes down every report, in order.
class RecordingSource final : public QuickActionContentSource
{
public:
    void itemsForSearchTermTask(std::shared_ptr<inplace::SearchTask> task) override
    {
        // Completes the task inside the call, with the filtering the program itself provides, so
        // no timing of the source's own enters the tests.
        task->complete(inplace::searchFilters(task->searchTerm(), entries, {}));
    }
    void activated(const inplace::QuickFilter& item, bool openWindow) override
    {
        // The " window" suffix records the flag: "run Alpha window" means openWindow was true,
        // "run Alpha" that it was false.
        log.append(QStringLiteral("run ") + item.name + (openWindow ? QStringLiteral(" window") : QString()));
    }
    void entered(const QString& instruction, bool openWindow) override
    {
        log.append(QStringLiteral("typed ") + instruction + (openWindow ? QStringLiteral(" window") : QString()));
    }
    void cancelled() override { log.append(QStringLiteral("cancel")); }

    // Names and descriptions are chosen for searching: "i" occurs in "First" and "Third" but in no
    // name and not in "Second", so a search for it keeps Alpha and Gamma.
    QList<inplace::QuickFilter> entries { { QStringLiteral("Alpha"), QStringLiteral("First"), true },
        { QStringLiteral("Beta"), QStringLiteral("Second"), true },
        { QStringLiteral("Gamma"), QStringLiteral("Third"), true } };
    QStringList log;
};

class TamselQuickActionBarTest : public ::testing::Test
{
protected:
    TamselQuickActionBarTest() { bar.contentSource = &source; }

    // Presents the bar over a screen of its own; the close action writes into the same log.
    void present(TamselQuickActionBar::Presentation presentation = {})
    {
        // A fixed rectangle keeps the placement independent of the machine's screen. This and the
        // close action replace whatever the caller put in these two fields.
        presentation.screen = QRect(0, 0, 1920, 1080);
        presentation.didClose = [this] {
            source.log.append(QStringLiteral("closed"));
        };
        bar.present(std::move(presentation));
        ASSERT_TRUE(bar.isPresenting());
        // Waits for every entry, so this helper suits presentations without an initial search
        // text; a filtered list would never reach that count.
        ASSERT_TRUE(processEventsUntil([&] { return bar.window()->results()->count() == source.entries.size(); }));
    }

    // Declared before the bar, so it is destroyed after it and the bar's pointer stays valid to
    // the end.
    RecordingSource source;
    TamselQuickActionBar bar;
};

// Every road out of the bar ends in one close action; only the roads without a run report a
// cancel, and that before the close.
TEST_F(TamselQuickActionBarTest, EachCloseIsReportedOnceAndACancelOnlyWithoutARun)
{
    // One way to leave the bar, with the complete log expected from it.
    struct Case
    {
        const char* name;
        std::function<void(TamselQuickActionBar&)> leave;
        QStringList log;
    };
    // Both Return cases expect " window", because the bar's open-window choice is on unless a test
    // turns it off.
    const QList<Case> cases {
        { "Escape", [](TamselQuickActionBar& b) { QTest::keyClick(b.window()->field(), Qt::Key_Escape); },
            { QStringLiteral("cancel"), QStringLiteral("closed") } },
        { "cancel()", [](TamselQuickActionBar& b) { b.cancel(); },
            { QStringLiteral("cancel"), QStringLiteral("closed") } },
        { "Return on a row", [](TamselQuickActionBar& b) { QTest::keyClick(b.window()->field(), Qt::Key_Return); },
            { QStringLiteral("run Alpha window"), QStringLiteral("closed") } },
        { "Return on typed text",
            [](TamselQuickActionBar& b) {
                // "Shorter" matches none of the entries, so Return reports the typed text instead
                // of running a row.
                QTest::keyClicks(b.window()->field(), QStringLiteral("Shorter"));
                QTest::keyClick(b.window()->field(), Qt::Key_Return);
            },
            { QStringLiteral("typed Shorter window"), QStringLiteral("closed") } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The same source serves every case; lines left from the previous one would break the
        // exact comparison.
        source.log.clear();
        present();
        c.leave(bar);
        EXPECT_FALSE(bar.isPresenting());
        // Comparing the whole list checks count and order together: a second "closed", or a cancel
        // after the close, would fail.
        EXPECT_EQ(source.log, c.log);
        // Once closed, the bar has no search text at all, which differs from an empty one.
        EXPECT_FALSE(bar.currentSearchText().has_value());
    }
}

TEST_F(TamselQuickActionBarTest, ThePresentationsSettingsReachTheWindow)
{
    // No close action is set here, so the log at the end holds the run alone.
    TamselQuickActionBar::Presentation presentation;
    presentation.initialSearchText = QStringLiteral("i");
    presentation.width = 500;
    presentation.height = 200;
    presentation.showKeyboardShortcuts = true;
    bar.requiredClickCount = RequiredClickCount::single;
    presentation.screen = QRect(0, 0, 1920, 1080);
    // Calls the bar directly, since the fixture's present() would wait for three rows and the
    // initial text leaves two.
    bar.present(presentation);
    QuickActionBarWindow* window = bar.window();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->field()->placeholderText(), QString()) << "no placeholder given: none shown";
    EXPECT_EQ(window->field()->text(), QStringLiteral("i"));
    EXPECT_EQ(window->width(), 500);
    EXPECT_EQ(window->pos(), inplace::quickActionBarOrigin(QRect(0, 0, 1920, 1080), 500));
    // The first search is for the initial text, without a keystroke: "First" and "Third" hold "i".
    ASSERT_TRUE(processEventsUntil([&] { return window->results()->count() == 2; }));
    EXPECT_EQ(bar.currentSearchText(), QStringLiteral("i"));
    EXPECT_EQ(window->results()->height(), 200);
    // Shortcut numbers count from 1, so the row at index 1 shows Ctrl+2.
    EXPECT_TRUE(window->results()->item(1)->text().endsWith(QStringLiteral("Ctrl+2")));

    // The check box and the bar's flag are one.
    QTest::mouseClick(window->openWindowBox(), Qt::LeftButton);
    // The box starts checked, so one click clears it; the next lines go the other way, from flag
    // to box.
    EXPECT_FALSE(bar.checkBoxSelected());
    bar.setCheckBoxSelected(true);
    EXPECT_TRUE(window->openWindowBox()->isChecked());

    // Ctrl+2 runs the second row; shortcuts beyond the list are not the bar's.
    QTest::keyClick(window->field(), Qt::Key_2, Qt::ControlModifier);
    // The second row is Gamma and not Beta, because "i" filtered Beta out. The " window" comes
    // from the flag set again above.
    EXPECT_EQ(source.log, QStringList { QStringLiteral("run Gamma window") });
    EXPECT_FALSE(bar.isPresenting());
}

TEST_F(TamselQuickActionBarTest, ASingleClickRunsARowOnlyWhenOneIsRequired)
{
    for (const RequiredClickCount count : { RequiredClickCount::doubleClick, RequiredClickCount::single }) {
        SCOPED_TRACE(int(count));
        source.log.clear();
        // Set before present(), so the window opens with the count under test.
        bar.requiredClickCount = count;
        present();
        QListWidget* list = bar.window()->results();
        // visualItemRect() gives viewport coordinates, so the click has to go to the viewport and
        // not to the list itself. Item 2 is the third row, Gamma.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(2)).center());
        if (count == RequiredClickCount::single) {
            EXPECT_EQ(source.log, (QStringList { QStringLiteral("run Gamma window"), QStringLiteral("closed") }));
            // The single click has already closed the bar, so the double click below is for the
            // other setting.
            continue;
        }
        // With a double click required, a single one must neither run the row nor close the bar.
        EXPECT_TRUE(source.log.isEmpty());
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(2)).center());
        EXPECT_EQ(source.log, (QStringList { QStringLiteral("run Gamma window"), QStringLiteral("closed") }));
    }
}

TEST_F(TamselQuickActionBarTest, WithoutAWindowOrASourceNothingBreaks)
{
    // No window: cancelling or handing results does nothing.
    bar.cancel();
    bar.provideResultIdentifiers(source.entries);
    EXPECT_FALSE(bar.isPresenting());
    EXPECT_TRUE(source.log.isEmpty());

    present();
    // One entry replaces the three that present() waited for.
    bar.provideResultIdentifiers({ source.entries.first() });
    EXPECT_EQ(bar.window()->results()->count(), 1) << "handed results replace the list at once";

    // A source that goes while the bar is shown: closing still ends the presentation.
    bar.contentSource = nullptr;
    QTest::keyClick(bar.window()->field(), Qt::Key_Escape);
    EXPECT_FALSE(bar.isPresenting());
    // With the source gone nobody receives the cancel, but the presentation's own close action
    // still runs.
    EXPECT_EQ(source.log, QStringList { QStringLiteral("closed") });
}

TEST_F(TamselQuickActionBarTest, TheLightAndTheDarkLook)
{
    auto* application = qobject_cast<QApplication*>(QCoreApplication::instance());
    const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/artifacts");
    QDir().mkpath(folder);
    // Added before present(), which then waits for four rows. The entry has a description but no
    // name, so the pictures include such a row too.
    source.entries.append({ QString(), QStringLiteral("Make it shorter"), false });
    QImage shots[2];
    for (bool dark : { false, true }) {
        applyCorvaneTheme(*application, dark);
        TamselQuickActionBar::Presentation presentation;
        presentation.placeholderText = TamselQuickActionBar::DefaultPlaceholderString;
        presentation.height = 160;
        // The helper takes its argument by value, so screen and close action are filled in on a
        // copy.
        present(presentation);
        QuickActionBarWindow* window = bar.window();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
        // Index 0 is light and 1 is dark, as the bool converts.
        shots[dark] = corvane::test::view_checks::checkedShot(window,
            folder
                + (dark ? QStringLiteral("/quick-action-bar-dark.png")
                        : QStringLiteral("/quick-action-bar-light.png")));
        // Ends this presentation so that the next pass opens a new one under the other theme.
        bar.cancel();
    }
    EXPECT_NE(shots[0], shots[1]);
    // Besides being different, the dark picture must be darker by more than 60: against a light
    // mean of 220 it has to stay under 160.
    EXPECT_LT(
        corvane::test::view_checks::meanLightness(shots[1]) + 60, corvane::test::view_checks::meanLightness(shots[0]))
        << "the dark look reads plainly darker";
    // Puts the light theme back for the tests that follow in the same process.
    applyCorvaneTheme(*application, false);
}

} // namespace corvane::ui::quick_action_bar_test
