/*
 * Exercises the banner stack, the support mail link and the indexing menu without a real window.
 * Banner timers run on a ManualScheduler, so the tests move time by hand, while the indexing menu
 * runs on the real Qt event loop. Its report() takes effect at once; updateFileIndexingStatus(),
 * showWait() and endRun() may be called from a worker thread, and what they change shows once the
 * main thread has processed events. That is why those tests join the worker first and then wait
 * with processEventsUntil().
 */
#include "MainWindowFakes.h"

#include "mainwindow/BannerStackModel.h"
#include "mainwindow/IndexingMenuModel.h"

#include "testing/AsyncTestSupport.h"

#include <QTest>
#include <QThread>
#include <QUrlQuery>

#include <gtest/gtest.h>

namespace corvane::mainwindow {
namespace {

using testing::ManualScheduler;

// The stack reads and replaces list through the two callbacks, so a test can edit list directly
// and the stack works on the result. The third argument permits the offer of support.
class BannerStackTest : public ::testing::Test
{
protected:
    BannerStackModel stack { [this] { return list; }, [this](QList<LumenoErrorItem> items) { list = std::move(items); },
        true, time.scheduler() };
    QList<LumenoErrorItem> list;
    ManualScheduler time;
};

TEST_F(BannerStackTest, ATimedBannerLeavesOnceAndAnEarlyCloseKeepsTheOldTimer)
{
    LumenoErrorItem timed { QUuid::createUuid(), QStringLiteral("Saved"), LumenoErrorType::success, 5.0 };
    LumenoErrorItem held { QUuid::createUuid(), QStringLiteral("Indexing"), LumenoErrorType::info, std::nullopt };
    list = { timed, held };
    stack.scheduleAutoDismiss(timed);
    stack.scheduleAutoDismiss(timed);
    stack.scheduleAutoDismiss(held);
    // The timed banner was scheduled twice but waits once, because an id that already has a timer
    // gets no second one; the held banner has no duration and gets none.
    EXPECT_EQ(time.pending(), 1u);

    // The 5.0 seconds become a job due at 5000 ms. After 2000 ms here and 3000 ms below the clock
    // stands exactly there, so the timer set before the early close is the one that fires.
    time.advance(2000);
    stack.removeError(timed.id);
    EXPECT_EQ(list.size(), 1);
    // Put back under the same id: the first timer still takes it when it fires.
    list.append(timed);
    stack.scheduleAutoDismiss(timed);
    time.advance(3000);
    ASSERT_EQ(list.size(), 1);
    EXPECT_EQ(list.first().id, held.id);
    time.advance(60000);
    EXPECT_EQ(list.size(), 1);
}

TEST_F(BannerStackTest, RemovingAnUnknownIdKeepsTheList)
{
    // Both entries have the same text and type and differ only in id, so nothing but the id can
    // decide a removal.
    list = { { QUuid::createUuid(), QStringLiteral("A"), LumenoErrorType::warning, 5.0 },
        { QUuid::createUuid(), QStringLiteral("A"), LumenoErrorType::warning, 5.0 } };
    stack.removeError(QUuid::createUuid());
    EXPECT_EQ(list.size(), 2);
}

TEST_F(BannerStackTest, OnlyErrorsOfferSupportAndOnlyWhereTheStackAllowsIt)
{
    // This stack is built with the flag off: it offers no support even for an error, and its cards
    // are limited to 200 instead of 300.
    BannerStackModel quiet([] { return QList<LumenoErrorItem>(); }, [](QList<LumenoErrorItem>) {}, false);
    for (LumenoErrorType type :
        { LumenoErrorType::error, LumenoErrorType::warning, LumenoErrorType::success, LumenoErrorType::info }) {
        const LumenoErrorItem item { QUuid::createUuid(), QStringLiteral("x"), type, 5.0 };
        EXPECT_EQ(stack.offersContactSupport(item), type == LumenoErrorType::error);
        EXPECT_FALSE(quiet.offersContactSupport(item));
    }
    EXPECT_EQ(stack.maxCardWidth(), 300);
    EXPECT_EQ(quiet.maxCardWidth(), 200);
}

TEST(SupportMail, TheMessageArrivesWholeInTheBody)
{
    SupportMailContext context { QStringLiteral("help@corvane.example"), QStringLiteral("1.2"),
        QStringLiteral("OpenAI"), QStringLiteral("anon-7"), QStringLiteral("Debian 12"), QStringLiteral("x86_64") };
    // These characters have a meaning of their own in a URL: an unescaped & would start a new
    // query item and cut the body at "a", and # would start the fragment. Reading the body back
    // whole shows that they were escaped.
    const QString message = QStringLiteral("a&b=c#d+e\nline two");
    const QUrl url = supportMailUrl(message, context);
    ASSERT_TRUE(url.isValid());
    EXPECT_EQ(url.scheme(), QStringLiteral("mailto"));
    EXPECT_EQ(url.path(), QStringLiteral("help@corvane.example"));
    const QUrlQuery query(url);
    EXPECT_EQ(query.queryItemValue(QStringLiteral("subject"), QUrl::FullyDecoded), QStringLiteral("Corvane Help"));
    const QString body = query.queryItemValue(QStringLiteral("body"), QUrl::FullyDecoded);
    EXPECT_TRUE(body.startsWith(QStringLiteral("Hi Corvane Support,\n\nError message:") + message));
    EXPECT_TRUE(body.contains(QStringLiteral("\n AI engine - OpenAI")));
    EXPECT_FALSE(supportMailUrl(message, SupportMailContext {}).isValid());
}

TEST(IndexingMenu, CountsFiltersAndDoneReports)
{
    IndexingMenuModel menu;
    using S = FileIndexing::Status;
    // Rows are keyed by path: six different paths make the total 6, of which the web page and
    // done.md are done, hence 2/6 below.
    for (const char* path : { "/a/q1.txt", "/a/q2.txt", "/b/q3.txt" }) {
        menu.report({ QLatin1String(path), std::nullopt, S::queued });
    }
    menu.report({ QStringLiteral("/reports/Q3 report.pdf"), std::nullopt, S::beginIndexing });
    menu.report({ QStringLiteral("https://example.com/x"), QStringLiteral("Pricing page"), S::indexingDone });
    menu.report({ QStringLiteral("/b/done.md"), std::nullopt, S::indexingDone });
    EXPECT_EQ(menu.headerText(), QStringLiteral("Indexing -  2/6"));
    // A file reported done twice is still one file done: the count never passes the total.
    menu.report({ QStringLiteral("/b/done.md"), std::nullopt, S::indexingDone });
    EXPECT_EQ(menu.headerText(), QStringLiteral("Indexing -  2/6"));
    // Taken up again and done again, it is still the one file.
    menu.report({ QStringLiteral("/b/done.md"), std::nullopt, S::beginIndexing });
    menu.report({ QStringLiteral("/b/done.md"), std::nullopt, S::indexingDone });
    EXPECT_EQ(menu.indexDoneCount.get(), 2);

    // The filter ignores case and looks at both the path and the given name, and the header counts
    // only the rows that pass. "/b/" keeps q3.txt and done.md, one of them done, so it reads 1/2.
    menu.searchText.set(QStringLiteral("REPORT"));
    ASSERT_EQ(menu.filteredBrainFiles().size(), 1);
    EXPECT_EQ(menu.filteredBrainFiles().first().shownName(), QStringLiteral("Q3 report.pdf"));
    menu.searchText.set(QStringLiteral("/b/"));
    EXPECT_EQ(menu.headerText(), QStringLiteral("Indexing -  1/2"));
    menu.searchText.set(QStringLiteral("pricing"));
    EXPECT_EQ(menu.filteredBrainFiles().first().shownName(), QStringLiteral("Pricing page"));
    menu.searchText.set(QStringLiteral("nothing"));
    EXPECT_EQ(menu.headerText(), QStringLiteral("Indexing -  0/0"));

    const QList<double> stages { FileIndexing { {}, {}, S::queued }.progressPercentage(),
        FileIndexing { {}, {}, S::beginIndexing }.progressPercentage(),
        FileIndexing { {}, {}, S::indexingDone }.progressPercentage() };
    EXPECT_EQ(stages, (QList<double> { 0.0, 0.5, 1.0 }));
    menu.reset();
    // The search text still says "nothing", which would hide the rows of the next run; clearing it
    // makes the 0/0 below come from the emptied list and not from the filter.
    menu.searchText.set(QString());
    EXPECT_EQ(menu.headerText(), QStringLiteral("Indexing -  0/0"));
    // The next run's rows start afresh: a file it finishes counts, in a row a done file of the
    // last run had.
    for (int i = 0; i < 5; ++i) {
        menu.report({ QStringLiteral("/next/q%1.txt").arg(i), std::nullopt, S::queued });
    }
    menu.report({ QStringLiteral("/next/done.md"), std::nullopt, S::indexingDone });
    EXPECT_EQ(menu.indexDoneCount.get(), 1);
    EXPECT_EQ(menu.headerText(), QStringLiteral("Indexing -  1/6"));
}

TEST(IndexingMenu, ReportsFromAWorkerArriveTogetherAndAResetDropsWhatIsStillBuffered)
{
    IndexingMenuModel menu;
    using S = FileIndexing::Status;
    int flushes = 0;
    menu.progressingBrainfile.subscribe(&menu, [&flushes](const QList<FileIndexing>&) { ++flushes; });
    // Subscribing may itself call the handler, so flushes are counted from here on.
    const int before = flushes;
    QThread* worker = QThread::create([&menu] {
        for (int i = 0; i < 50; ++i) {
            menu.updateFileIndexingStatus(QStringLiteral("/docs/f%1.txt").arg(i), std::nullopt, S::queued);
        }
        menu.updateFileIndexingStatus(QStringLiteral("/docs/f3.txt"), QStringLiteral("Third"), S::indexingDone);
        menu.updateFileIndexingStatus(QStringLiteral("/docs/f3.txt"), QStringLiteral("Third"), S::indexingDone);
    });
    worker->start();
    // wait() blocks the main thread without running its event loop, so all 52 reports are buffered
    // before a flush can run. It also has to come before delete, since destroying a running
    // QThread aborts the program.
    worker->wait();
    delete worker;
    ASSERT_TRUE(async_test::processEventsUntil([&menu] { return menu.progressingBrainfile.get().size() == 50; }));
    EXPECT_EQ(flushes - before, 1) << "fifty reports in one flush, not fifty redraws";
    // The later report under a path replaces the earlier; the file counts once.
    EXPECT_EQ(menu.progressingBrainfile.get().at(3),
        (FileIndexing { QStringLiteral("/docs/f3.txt"), QStringLiteral("Third"), S::indexingDone }));
    EXPECT_EQ(menu.indexDoneCount.get(), 1);

    // A report of the run that just ended, still buffered when the run is reset, never shows.
    menu.updateFileIndexingStatus(QStringLiteral("/docs/late.txt"), std::nullopt, S::indexingDone);
    menu.reset();
    menu.updateFileIndexingStatus(QStringLiteral("/next/first.txt"), std::nullopt, S::queued);
    ASSERT_TRUE(async_test::processEventsUntil([&menu] { return !menu.progressingBrainfile.get().isEmpty(); }));
    EXPECT_EQ(menu.progressingBrainfile.get(),
        (QList<FileIndexing> { { QStringLiteral("/next/first.txt"), std::nullopt, S::queued } }));
    EXPECT_EQ(menu.indexDoneCount.get(), 0);

    // The run's end, told from the indexing thread, drops its buffered reports at once: a report
    // of the next run made right after it is the only one shown.
    menu.updateFileIndexingStatus(QStringLiteral("/old/stale.txt"), std::nullopt, S::indexingDone);
    QThread* ending = QThread::create([&menu] {
        // endRun() empties the buffer before it returns to the calling thread. Were that left to
        // the main thread, it would happen after a.txt was buffered and take the new run's report
        // with it.
        menu.endRun();
        menu.updateFileIndexingStatus(QStringLiteral("/new/a.txt"), std::nullopt, S::beginIndexing);
    });
    ending->start();
    ending->wait();
    delete ending;
    ASSERT_TRUE(async_test::processEventsUntil([&menu] {
        const QList<FileIndexing>& shown = menu.progressingBrainfile.get();
        return shown.size() == 1 && shown.first().path == QStringLiteral("/new/a.txt");
    }));
    EXPECT_EQ(menu.indexDoneCount.get(), 0);
}

TEST(IndexingMenu, AWaitTheServiceAskedForIsShownUntilItIsOverOrTheRunEnds)
{
    IndexingMenuModel menu;
    // Told from the embedding client's thread, as the program does.
    QThread* worker = QThread::create([&menu] {
        // A wait of 50 ms is announced as "1 second": the text rounds up to a whole second.
        menu.showWait(RateLimitWait { 1, 3, std::chrono::milliseconds(50) });
    });
    worker->start();
    worker->wait();
    delete worker;
    ASSERT_TRUE(async_test::processEventsUntil([&menu] { return !menu.waitNotice.get().isEmpty(); }));
    EXPECT_EQ(menu.waitNotice.get(),
        QStringLiteral("The embedding service asked to wait. Trying again in 1 second (1 of 3)…"));
    ASSERT_TRUE(async_test::processEventsUntil([&menu] { return menu.waitNotice.get().isEmpty(); }))
        << "the notice goes once the wait is over";

    // A second wait's notice outlives the first one's timer; the run's end takes it down.
    menu.showWait(RateLimitWait { 1, 3, std::chrono::milliseconds(20) });
    menu.showWait(RateLimitWait { 2, 3, std::chrono::hours(1) });
    ASSERT_TRUE(async_test::processEventsUntil([&menu] { return menu.waitNotice.get().contains(u"(2 of 3)"); }));
    // 60 ms with the event loop running is three times the first wait of 20 ms, so that timer has
    // had its turn and must leave the second notice alone.
    QTest::qWait(60);
    EXPECT_TRUE(menu.waitNotice.get().contains(u"(2 of 3)"));
    menu.endRun();
    ASSERT_TRUE(async_test::processEventsUntil([&menu] { return menu.waitNotice.get().isEmpty(); }));
}

TEST(IndexingMenu, ManyReportingThreadsLeaveTheLastReportOfEachPathAndCountEachDoneFileOnce)
{
    IndexingMenuModel menu;
    using S = FileIndexing::Status;
    constexpr int threads = 8;
    constexpr int reports = 1000;
    constexpr int paths = 100;
    std::vector<QThread*> workers;
    for (int t = 0; t < threads; ++t) {
        workers.push_back(QThread::create([&menu, t] {
            for (int i = 0; i < reports; ++i) {
                // Each thread owns the paths t, t+8, …; its last report of each is "done".
                const int path = (t + threads * (i % (paths / threads))) % paths;
                // paths / threads is 12, so a thread's last 12 reports, i from 988 to 999, hit
                // each value of i % 12 once, and every path it owns ends on done. As no two
                // threads share a path, its last report is well defined however they interleave.
                const S status = i >= reports - paths / threads ? S::indexingDone : S::beginIndexing;
                menu.updateFileIndexingStatus(QStringLiteral("/stress/%1").arg(path), std::nullopt, status);
            }
        }));
        workers.back()->start();
    }
    for (QThread* worker : workers) {
        worker->wait();
        delete worker;
    }
    // Integer division leaves 8 * 12 = 96 paths in use. /stress/96 to /stress/99 are never
    // reported, so waiting for 100 would time out.
    const int owned = threads * (paths / threads);
    ASSERT_TRUE(async_test::processEventsUntil([&menu, owned] { return menu.indexDoneCount.get() == owned; }));
    EXPECT_EQ(menu.progressingBrainfile.get().size(), owned);
    for (const FileIndexing& entry : menu.progressingBrainfile.get()) {
        EXPECT_EQ(entry.status, S::indexingDone) << entry.path.toStdString();
    }
}

} // namespace
} // namespace corvane::mainwindow
