/*
 * Types into a quick action bar and checks what reaches its content source and what comes back.
 * The bar searches once on opening and again when typing pauses, and each search is a task that
 * the source may answer at once, later or from another thread. Return ends in a chosen row or in
 * the typed text, Escape in a cancel. The last test takes the task by itself.
 */
#include "ui/overlay/QuickActionBarWindow.h"

#include "testing/AsyncTestSupport.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QTest>

#include <thread>

namespace corvane::ui {
namespace {

// Answers a search inside the call itself, or keeps the task when hold is set, so a test can
// choose when and from which thread the answer comes. Every search term is noted first, held or
// not.
class ListedContent final : public QuickActionContentSource
{
public:
    void itemsForSearchTermTask(std::shared_ptr<inplace::SearchTask> task) override
    {
        searches.append(task->searchTerm());
        if (hold) {
            held.append(task);
            return;
        }
        task->complete(inplace::searchFilters(task->searchTerm(), snippets, {}));
    }
    void activated(const inplace::QuickFilter& item, bool openWindow) override
    {
        runs.append({ item.instruction, openWindow });
    }
    void entered(const QString& instruction, bool openWindow) override { typed.append({ instruction, openWindow }); }
    void cancelled() override { ++cancels; }

    QList<inplace::QuickFilter> snippets { { QStringLiteral("Sign-off"), QStringLiteral("Add my sign-off"), true } };
    /// Searches kept unanswered, to be answered by the test.
    bool hold = false;
    QList<std::shared_ptr<inplace::SearchTask>> held;
    QStringList searches;
    QList<std::pair<QString, bool>> runs;
    QList<std::pair<QString, bool>> typed;
    int cancels = 0;
};

TEST(QuickActionBarWindow, KeystrokesSearchOnceAfterTheyStop)
{
    ListedContent content;
    QuickActionBarWindow bar(content);
    bar.present(QString(), true);
    EXPECT_EQ(content.searches, QStringList { QString() }) << "a search at once on present";
    ASSERT_TRUE(async_test::processEventsUntil([&] { return bar.results()->count() == 1; }));
    QTest::keyClicks(bar.field(), QStringLiteral("sig"));
    // Three keystrokes have started no search yet: the count is still the one from opening. It
    // then goes to 2 with "sig", so "s" and "si" were never searched for.
    EXPECT_EQ(content.searches.size(), 1);
    ASSERT_TRUE(async_test::processEventsUntil([&] { return content.searches.size() == 2; }));
    EXPECT_EQ(content.searches.last(), QStringLiteral("sig"));
    // Return is pressed only after the answer is in, so that the row for "sig" is there to be run.
    ASSERT_TRUE(async_test::processEventsUntil([&] { return !bar.isSearching(); }));
    QTest::keyClick(bar.field(), Qt::Key_Return);
    ASSERT_EQ(content.runs.size(), 1);
    EXPECT_EQ(content.runs.first().first, QStringLiteral("Add my sign-off"));
    EXPECT_FALSE(bar.isVisible());
}

TEST(QuickActionBarWindow, ReturnReportsTheFieldAsItReadsNow)
{
    ListedContent content;
    // Without snippets there is no row to choose, so Return has to report the typed text and not
    // run an item.
    content.snippets.clear();
    QuickActionBarWindow bar(content);
    bar.present(QString(), false);
    // Return right after typing, before the search of the last keystrokes.
    QTest::keyClicks(bar.field(), QStringLiteral("Make it shorter"));
    QTest::keyClick(bar.field(), Qt::Key_Return);
    ASSERT_EQ(content.typed.size(), 1);
    EXPECT_EQ(content.typed.first(), std::make_pair(QStringLiteral("Make it shorter"), false));
    EXPECT_TRUE(content.runs.isEmpty());

    QuickActionBarWindow other(content);
    other.present(QString(), true);
    QTest::keyClick(other.field(), Qt::Key_Escape);
    EXPECT_EQ(content.cancels, 1);
    EXPECT_EQ(content.typed.size(), 1);
}

TEST(QuickActionBarWindow, AnswersComeFromAnyThreadAndOnlyTheNewestSearchShows)
{
    ListedContent content;
    content.snippets = { { QStringLiteral("Sign-off"), QStringLiteral("Add my sign-off"), true },
        { QStringLiteral("Summary"), QStringLiteral("Summarise it"), true } };
    content.hold = true;
    QuickActionBarWindow bar(content);
    bar.present(QString(), true);
    ASSERT_EQ(content.held.size(), 1);
    QTest::keyClicks(bar.field(), QStringLiteral("sum"));
    ASSERT_TRUE(async_test::processEventsUntil([&] { return content.held.size() == 2; }));
    const std::shared_ptr<inplace::SearchTask> first = content.held[0];
    const std::shared_ptr<inplace::SearchTask> second = content.held[1];
    // Nothing was answered yet: the second search starting is what cancels the first.
    EXPECT_TRUE(first->isCancelled()) << "typing again dropped the first search";
    EXPECT_FALSE(second->isCancelled());
    EXPECT_TRUE(bar.isSearching());

    // The late answer to the dropped search and the answer to the newest one, each from a worker.
    std::thread late([&] { first->complete(content.snippets); });
    // Joined before the second worker starts, so the dropped answer is sure to come first. It
    // carries both snippets, so if it were shown the list would have two rows, not the single
    // "Summary".
    late.join();
    std::thread answer([&] { second->complete(inplace::searchFilters(QStringLiteral("sum"), content.snippets, {})); });
    answer.join();
    // The workers have finished, but the list belongs to this thread, so the result is looked at
    // only after its events have run.
    ASSERT_TRUE(async_test::processEventsUntil([&] { return !bar.isSearching(); }));
    ASSERT_EQ(bar.results()->count(), 1);
    EXPECT_TRUE(bar.results()->item(0)->text().contains(QStringLiteral("Summary")));
    EXPECT_TRUE(second->isCancelled()) << "answered: no longer wanted";

    // A source that gives up leaves an empty list.
    QTest::keyClicks(bar.field(), QStringLiteral("x"));
    ASSERT_TRUE(async_test::processEventsUntil([&] { return content.held.size() == 3; }));
    // Here the source cancels a search that is still wanted. That has to reach the bar as an
    // answer, or it would go on searching; a search dropped by the bar itself reports nothing.
    content.held[2]->cancel();
    ASSERT_TRUE(async_test::processEventsUntil([&] { return !bar.isSearching(); }));
    EXPECT_EQ(bar.results()->count(), 0);
    EXPECT_FALSE(bar.results()->isVisible());
}

TEST(SearchTaskTest, ADroppedSearchDeliversNothing)
{
    int delivered = 0;
    inplace::SearchTask task(QStringLiteral("term"), [&](std::optional<QList<inplace::QuickFilter>>) { ++delivered; });
    EXPECT_EQ(task.searchTerm(), QStringLiteral("term"));
    EXPECT_FALSE(task.isCancelled());
    task.complete({});
    EXPECT_EQ(delivered, 1);
    task.drop();
    EXPECT_TRUE(task.isCancelled());
    // By now the task has been answered and dropped, so neither another answer nor a cancel may
    // call back again, and the count stays at 1.
    task.complete({});
    task.cancel();
    EXPECT_EQ(delivered, 1);
}

} // namespace
} // namespace corvane::ui
