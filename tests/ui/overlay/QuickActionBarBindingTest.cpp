/*
 * Drives a quick action bar through a visibility flag and checks what the binding reports back.
 * Setting the flag opens the bar over the host's window or on the screen, and each search goes to
 * the callback, which answers at once from a fixed list. Choosing a row, pressing Escape or
 * clearing the flag closes the bar again. The signals are written to one list, so their order can
 * be checked as well as their number.
 */
#include "ui/overlay/QuickActionBarBinding.h"

#include "testing/AsyncTestSupport.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QScreen>
#include <QTest>

namespace corvane::ui::quick_action_bar_binding_test {

using async_test::processEventsUntil;

class QuickActionBarBindingTest : public ::testing::Test
{
protected:
    QuickActionBarBindingTest()
    {
        host.setGeometry(100, 100, 900, 700);
        host.show();
        binding.placeholderText = QStringLiteral("Find a snippet");
        QObject::connect(&binding, &QuickActionBarBinding::visibleChanged, &host,
            [this](bool visible) { reports.append(visible ? QStringLiteral("visible") : QStringLiteral("hidden")); });
        // The selection and the search text are read from inside the signal, so the report shows
        // what a receiver finds at that moment: both must be filled in by then.
        QObject::connect(&binding, &QuickActionBarBinding::selectedItemChanged, &host, [this] {
            reports.append(QStringLiteral("selected ") + binding.selectedItem()->name + QStringLiteral(" after ")
                + binding.currentSearchText());
        });
    }

    // Waits until the bar has rows, so it suits searches with at least one match. A failure here
    // does not stop the test, and the result may be null, so callers assert on it before use.
    QuickActionBarWindow* shownWindow()
    {
        QuickActionBarWindow* window = binding.quickActionBar().window();
        EXPECT_TRUE(processEventsUntil([&] { return window && window->results()->count() > 0; }));
        return window;
    }

    QList<inplace::QuickFilter> entries { { QStringLiteral("Alpha"), QStringLiteral("First"), true },
        { QStringLiteral("Beta"), QStringLiteral("Second"), true } };
    QWidget host;
    QStringList searches;
    QStringList reports;
    // Declared last and so destroyed first: its callback writes to the searches and reads the
    // entries, which must still exist as long as it can be called.
    QuickActionBarBinding binding { &host, [this](std::shared_ptr<inplace::SearchTask> task) {
                                       searches.append(task->searchTerm());
                                       task->complete(inplace::searchFilters(task->searchTerm(), entries, {}));
                                   } };
};

TEST_F(QuickActionBarBindingTest, TheFlagOpensOneBarAndAnActivationFillsTheBindingsFirst)
{
    binding.setCurrentSearchText(QStringLiteral("B"));
    binding.setVisible(true);
    // Setting the flag a second time must change nothing. A second bar would search again and show
    // up as a second "B" below.
    binding.setVisible(true);
    QuickActionBarWindow* window = shownWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(searches, QStringList { QStringLiteral("B") }) << "one bar, searching the initial text at once";
    EXPECT_EQ(window->field()->placeholderText(), QStringLiteral("Find a snippet"));
    // Centred over the host's window, as wide as the default result area, a quarter screen high.
    EXPECT_EQ(window->width(), TamselQuickActionBar::DefaultWidth);
    // The origin is worked out from the host's frame, window decoration included, and the bar's
    // width.
    EXPECT_EQ(window->pos(), inplace::quickActionBarOrigin(host.frameGeometry(), TamselQuickActionBar::DefaultWidth));
    // A screen 1080 high gives a result list of 270.
    EXPECT_EQ(window->results()->height(), QGuiApplication::primaryScreen()->geometry().height() / 4);

    QTest::keyClick(window->field(), Qt::Key_Return);
    // The order matters: the selection is reported while the bar still counts as shown, and
    // "hidden" comes last. "B" matches just Beta, so Return takes that entry.
    EXPECT_EQ(reports,
        (QStringList { QStringLiteral("visible"), QStringLiteral("selected Beta after B"), QStringLiteral("hidden") }));
    EXPECT_FALSE(binding.quickActionBar().isPresenting());
}

TEST_F(QuickActionBarBindingTest, ClearingTheFlagClosesTheBarOnTheNextTurnAndKeepsTheSelection)
{
    binding.location = QuickActionBarLocation::screen;
    binding.setVisible(true);
    QuickActionBarWindow* window = shownWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->pos(),
        inplace::quickActionBarOrigin(QGuiApplication::primaryScreen()->geometry(), TamselQuickActionBar::DefaultWidth))
        << "on the screen, whatever window holds the host";
    // Clearing the flag only asks for the close. The bar is still presenting when the call returns
    // and goes away once the event loop runs.
    binding.setVisible(false);
    EXPECT_TRUE(binding.quickActionBar().isPresenting()) << "not while the caller is still in its turn";
    ASSERT_TRUE(processEventsUntil([&] { return !binding.quickActionBar().isPresenting(); }));
    EXPECT_FALSE(binding.selectedItem().has_value());
    EXPECT_FALSE(binding.isVisible());

    // Escape in the bar clears the flag as well, and Return on typed text selects nothing.
    binding.setVisible(true);
    // The window is fetched again after each opening, because the pointer from an earlier one may
    // no longer be valid.
    window = shownWindow();
    ASSERT_NE(window, nullptr);
    QTest::keyClick(window->field(), Qt::Key_Escape);
    EXPECT_FALSE(binding.isVisible());
    binding.setVisible(true);
    window = shownWindow();
    ASSERT_NE(window, nullptr);
    // No entry holds "zzz", so Return has no row to take: the bar closes and the selection stays
    // empty.
    QTest::keyClicks(window->field(), QStringLiteral("zzz"));
    QTest::keyClick(window->field(), Qt::Key_Return);
    EXPECT_FALSE(binding.isVisible());
    EXPECT_FALSE(binding.selectedItem().has_value());
}

} // namespace corvane::ui::quick_action_bar_binding_test
