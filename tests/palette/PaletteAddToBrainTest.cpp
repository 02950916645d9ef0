// Adding files and the page in front to a brain from the palette: the checks before anything is
// handed over, what the brain's indexing is given, and the loader that waits for indexing to end.

#include "PaletteTestSupport.h"

#include "foundation/UsageLog.h"
#include "palette/PaletteCatalog.h"
#include "testing/EventLoopChecks.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

namespace corvane::palette {
namespace {

using async_test::processEventsUntil;
using test::PaletteFixture;
using C = SuperCommandCategory;

/// The brain controller's side as a recording: what it was asked to add, the lock it reports,
/// and an indexing run the test ends.
class RecordingIndexing : public PaletteBrainIndexing
{
public:
    // One request to add. Both kinds fill inputs with plain strings, so web is what tells
    // addresses from file paths.
    struct Call
    {
        QUuid brain;
        QStringList inputs;
        bool web = false;
    };
    std::vector<Call> calls;
    // Serves both as the lock that isIndexing reports and as the condition indexingDone polls. A
    // started addition sets it, and the run lasts until the test puts it back to false.
    bool held = false;
    // Returned by each addition until the test replaces it. It carries no run counts here, and the
    // final status is then the bare "Added to Work"; counts of 0 and 0 give "Nothing new was added
    // to Work" instead.
    PaletteAddOutcome answer { PaletteAddOutcome::Kind::started, QString() };
    /// Set while a watch waits for the run to end.
    bool watched = false;

    bool isIndexing() const override { return held; }
    QCoro::Task<PaletteAddOutcome> addFiles(QUuid brain, QStringList paths) override
    {
        calls.push_back({ brain, paths, false });
        // Only a started run takes the lock. After a refused or busy answer there is no run, so
        // nothing may be left for a watch to wait on.
        held = answer.kind == PaletteAddOutcome::Kind::started;
        // A copy goes out, so the same answer is still there for the next call.
        co_return PaletteAddOutcome(answer);
    }
    QCoro::Task<PaletteAddOutcome> addWebPages(QUuid brain, QStringList addresses) override
    {
        calls.push_back({ brain, addresses, true });
        held = answer.kind == PaletteAddOutcome::Kind::started;
        co_return PaletteAddOutcome(answer);
    }
    QCoro::Task<void> indexingDone() override
    {
        // Set before the lock is looked at, so it turns true even if the run has already ended.
        // Nothing sets it back, so it tells of the first watch in a test only.
        watched = true;
        // Polls every 2 ms and gives control back to the event loop in between, which lets the
        // test clear held and have the watch notice it one pause later.
        while (held) {
            auto pause = QCoro::sleepFor(std::chrono::milliseconds(2));
            co_await std::move(pause);
        }
    }
};

// Puts a SuperCommandVM on top of the recording, with one stored brain called Work and a usage log
// that keeps the events about additions.
class PaletteAddToBrainTest : public PaletteFixture, public ::testing::Test
{
protected:
    PaletteAddToBrainTest()
    {
        SuperCommandServices s = services();
        // The recording has to be in the services before the view model is built from them.
        s.indexing = &indexing;
        s.indexingFirstCheck = std::chrono::milliseconds(1);
        vm = std::make_unique<SuperCommandVM>(s);
        work = addBrain(QStringLiteral("Work"));
        // Work was stored after the view model was built, so the brains are read again before an
        // entry for it can be offered.
        vm->rebuildBrains();
        installUsageLog(std::make_shared<UsageLog>([] { return true; },
            [this](const QString& name, const UsageProperties&) {
                // Other events are left out, because the tests compare the whole list and an
                // unrelated one would break the match.
                if (name.startsWith(QStringLiteral("SuperCommand.Brain.Add"))) {
                    events << name;
                }
            }));
    }
    // The installed log holds a lambda that captures this fixture. Taking it out here, before the
    // members are destroyed, keeps a later event from writing into a dead list.
    ~PaletteAddToBrainTest() override { installUsageLog(nullptr); }

    /// The palette's entry of `category` for the brain `name`, as the opening offered it.
    std::optional<SuperCommandItem> entry(C category, const QString& name) const
    {
        const qsizetype at = indexOfCategory(vm->superCommandAndCategoryModel.get(), category);
        // A category that is not offered and a brain without an entry both end as nullopt, so the
        // tests assert has_value before they hand the entry to onEnter.
        if (at < 0) {
            return std::nullopt;
        }
        for (const SuperCommandItem& item : vm->superCommandAndCategoryModel.get()[at].superCommandItem) {
            if (item.brainName == name) {
                return item;
            }
        }
        return std::nullopt;
    }

    // Creates a real file in the temporary directory and returns its path. The QFile closes at the
    // end of the function, so the content is written out before the caller uses the path. A name
    // used twice overwrites the earlier file.
    QString writeFile(const QString& name)
    {
        const QString path = QDir(files.path()).filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("Orion launch notes\n");
        return path;
    }

    RecordingIndexing indexing;
    QStringList events;
    BrainItemNew work;
    QTemporaryDir files;
};

TEST_F(PaletteAddToBrainTest, TheFrontPageGoesIntoTheNamedBrainAndTheLoaderWaitsForIndexingToEnd)
{
    desk.url = QStringLiteral("https://example.org/orion");
    vm->prepareOpening(QStringLiteral("some text"), std::nullopt);
    // Checked without turning the event loop: with no gate on the page read, the address is back
    // and its category stands first by the time prepareOpening returns.
    EXPECT_EQ(indexOfCategory(vm->superCommandAndCategoryModel.get(), C::addToBrainWeb), 0);
    const std::optional<SuperCommandItem> add = entry(C::addToBrainWeb, QStringLiteral("Work"));
    ASSERT_TRUE(add.has_value());

    vm->onEnter(QString(), QStringLiteral("default"), add);
    // Also checked without turning the event loop, so the request has to reach the recording
    // before onEnter returns.
    ASSERT_EQ(indexing.calls.size(), 1u);
    EXPECT_EQ(indexing.calls[0].brain, work.objectId);
    EXPECT_EQ(indexing.calls[0].inputs, QStringList { desk.url });
    EXPECT_TRUE(indexing.calls[0].web);
    EXPECT_TRUE(vm->userSelectedWebPage.isEmpty()) << "handed over once";
    EXPECT_TRUE(desk.errors.isEmpty());
    EXPECT_EQ(events, QStringList { QStringLiteral("SuperCommand.Brain.Add.Web") });
    // Waits until the watch has really begun. Otherwise the loader could be on merely because
    // nobody had looked at the indexing yet.
    ASSERT_TRUE(processEventsUntil([&] { return indexing.watched; }));
    EXPECT_TRUE(vm->commandRun().showLoader.get()) << "indexing still runs";
    EXPECT_EQ(vm->commandRun().helperMessageWhileLoading.get(),
        QStringLiteral("This progress runs in the background. Press ESC to close."));
    indexing.held = false;
    ASSERT_TRUE(processEventsUntil([&] { return !vm->commandRun().showLoader.get(); }));
    EXPECT_EQ(vm->commandRun().statusText.get(), QStringLiteral("Added to Work"));
}

// The line left after an addition says what the brain took in and what it could not, never a bare
// "Added" over a run that took nothing.
TEST_F(PaletteAddToBrainTest, TheStatusSaysWhatWentInAndWhatFailed)
{
    using Counts = PaletteAddOutcome::RunCounts;
    // ran holds the sources taken in and then those that failed, over the whole run, while says
    // speaks of the one source just added. So { 3, 0 } and { 2, 1 } both read "Added 1 file". With
    // 0 taken in, { 0, 2 } reads "1 file could not be added" and { 0, 0 } reads "Nothing new was
    // added".
    struct Case
    {
        bool web;
        Counts ran;
        QString says;
    };
    // One page or one file is added each time; a run over the brain may have indexed earlier
    // sources again, which the line does not count as added now.
    const Case cases[] = {
        { true, { 1, 0 }, QStringLiteral("Added 1 page to Work") },
        { false, { 3, 0 }, QStringLiteral("Added 1 file to Work") },
        { false, { 2, 1 }, QStringLiteral("Added 1 file to Work") },
        { true, { 0, 1 }, QStringLiteral("Nothing was added to Work: 1 page could not be added") },
        { false, { 0, 2 }, QStringLiteral("Nothing was added to Work: 1 file could not be added") },
        { false, { 0, 0 }, QStringLiteral("Nothing new was added to Work") },
    };
    const QString file = writeFile(QStringLiteral("notes.txt"));
    // The file cases replace desk.app, so the starting application is kept to be put back for a
    // page case that follows them.
    const QString browser = desk.app;
    for (const Case& c : cases) {
        indexing.answer = { PaletteAddOutcome::Kind::started, QString(), c.ran };
        // The wait below takes a status that is not empty as a sign of the end, so the line of the
        // previous case must be gone first.
        vm->commandRun().statusText.set(QString());
        if (c.web) {
            desk.app = browser;
            // Each branch clears the other's source, so an opening sees either a page or a file
            // selection and not both.
            desk.selection.clear();
            desk.url = QStringLiteral("https://example.org/orion");
            vm->prepareOpening(QStringLiteral("some text"), std::nullopt);
        } else {
            desk.app = QStringLiteral("org.gnome.Nautilus");
            desk.selection = file;
            desk.url.clear();
            vm->prepareOpening(QString(), std::nullopt);
            // The file selection arrives after prepareOpening has returned, so looking for the
            // entry at once could find none.
            ASSERT_TRUE(processEventsUntil([&] { return !vm->userSelectedFileArray.isEmpty(); }));
        }
        const std::optional<SuperCommandItem> add
            = entry(c.web ? C::addToBrainWeb : C::addToBrainFile, QStringLiteral("Work"));
        ASSERT_TRUE(add.has_value()) << c.says.toStdString();
        vm->onEnter(QString(), QStringLiteral("default"), add);
        // Has to come after onEnter: the addition itself sets held to true, and clearing it any
        // earlier would leave the watch waiting for good.
        indexing.held = false;
        // Waits for both signs, so the test does not depend on whether the loader goes off before
        // or after the status is written.
        ASSERT_TRUE(processEventsUntil(
            [&] { return !vm->commandRun().showLoader.get() && !vm->commandRun().statusText.get().isEmpty(); }));
        EXPECT_EQ(vm->commandRun().statusText.get(), c.says);
    }
}

// The page in front is read where the desktop's service reads; the palette opens at once and
// offers the page once its address is back.
TEST_F(PaletteAddToBrainTest, ThePaletteOpensWhileThePageIsReadAndOffersItOnceBack)
{
    corvane::test::TestGate pageRead;
    desk.pageRead = &pageRead;
    desk.url = QStringLiteral("https://example.org/orion");
    vm->prepareOpening(QStringLiteral("some text"), std::nullopt);
    // The gate is still closed here. Timers that fire show that the page read does not block the
    // event loop.
    EXPECT_TRUE(async_test::twoTimersFire());
    EXPECT_EQ(vm->userSelectedText.get(), QStringLiteral("some text")) << "the opening went on";
    EXPECT_LT(indexOfCategory(vm->superCommandAndCategoryModel.get(), C::addToBrainWeb), 0);

    pageRead.open();
    ASSERT_TRUE(processEventsUntil([&] { return !vm->userSelectedWebPage.isEmpty(); }));
    EXPECT_EQ(vm->userSelectedWebPage, QStringList { desk.url });
    // A page that comes late still goes to the front of a list that was already on show, the same
    // place it gets when it is back at once.
    EXPECT_EQ(indexOfCategory(vm->superCommandAndCategoryModel.get(), C::addToBrainWeb), 0);
    const std::optional<SuperCommandItem> add = entry(C::addToBrainWeb, QStringLiteral("Work"));
    ASSERT_TRUE(add.has_value());
    vm->onEnter(QString(), QStringLiteral("default"), add);
    ASSERT_EQ(indexing.calls.size(), 1u);
    EXPECT_EQ(indexing.calls[0].inputs, QStringList { desk.url });
    EXPECT_TRUE(indexing.calls[0].web);
}

// The palette opened again, over an application with no page, while the first opening's page was
// being read: that page is not offered in the new opening.
TEST_F(PaletteAddToBrainTest, APageReadForAnEarlierOpeningIsDropped)
{
    corvane::test::TestGate pageRead;
    desk.pageRead = &pageRead;
    desk.url = QStringLiteral("https://example.org/orion");
    vm->prepareOpening(QStringLiteral("some text"), std::nullopt);
    // Cleared between the two openings, so the only page that could turn up once the gate opens is
    // the one read for the first.
    desk.url.clear();
    vm->prepareOpening(QStringLiteral("other text"), std::nullopt);
    pageRead.open();
    // There is no state to wait for when nothing should happen, so two timers give the late page
    // its chance to arrive before the checks.
    EXPECT_TRUE(async_test::twoTimersFire());
    EXPECT_TRUE(vm->userSelectedWebPage.isEmpty());
    EXPECT_LT(indexOfCategory(vm->superCommandAndCategoryModel.get(), C::addToBrainWeb), 0);
}

// Over the file manager the selection is its files: they are what the palette offers to add.
TEST_F(PaletteAddToBrainTest, TheFileManagersSelectionIsOfferedAndAddedAsFiles)
{
    const QString plan = writeFile(QStringLiteral("plan.md"));
    const QString budget = writeFile(QStringLiteral("budget one.txt"));
    desk.app = QStringLiteral("org.gnome.Nautilus");
    // Mixes a plain path with a file URL whose name has a blank, one to a line, and ends with a
    // newline. Both have to come back as plain paths in the same order, with no empty third entry.
    desk.selection = plan + u'\n' + QUrl::fromLocalFile(budget).toString() + u'\n';
    vm->prepareOpening(QString(), std::nullopt);
    ASSERT_TRUE(processEventsUntil([&] { return !vm->userSelectedFileArray.isEmpty(); }));
    EXPECT_EQ(vm->userSelectedFileArray, (QStringList { plan, budget }));
    EXPECT_TRUE(vm->userSelectedText.get().isEmpty()) << "the paths are not text to act on";
    EXPECT_EQ(indexOfCategory(vm->superCommandAndCategoryModel.get(), C::addToBrainFile), 0);
    EXPECT_LT(indexOfCategory(vm->superCommandAndCategoryModel.get(), C::duzevArizi), 0);
    const std::optional<SuperCommandItem> add = entry(C::addToBrainFile, QStringLiteral("Work"));
    ASSERT_TRUE(add.has_value());
    EXPECT_EQ(add->name, QStringLiteral("Add File to Work"));

    vm->onEnter(QString(), QStringLiteral("default"), add);
    ASSERT_EQ(indexing.calls.size(), 1u);
    // Both files travel in a single call, and below they count as a single usage event.
    EXPECT_EQ(indexing.calls[0].inputs, (QStringList { plan, budget }));
    EXPECT_FALSE(indexing.calls[0].web);
    EXPECT_EQ(events, QStringList { QStringLiteral("SuperCommand.Brain.Add.File") });
    EXPECT_TRUE(vm->userSelectedFileArray.isEmpty());
    indexing.held = false;
    ASSERT_TRUE(processEventsUntil([&] { return !vm->commandRun().showLoader.get(); }));

    // Text copied in another application, or a name being edited in the file manager, stays text.
    for (const auto& [app, selection] : { std::pair { QStringLiteral("gedit"), plan },
             std::pair { QStringLiteral("org.gnome.Nautilus"), QStringLiteral("plan draft") } }) {
        SCOPED_TRACE(app.toStdString());
        // The first round has the path of a real file but another application, the second has the
        // file manager but a text that is no path. Neither condition is enough by itself to make
        // files of a selection.
        desk.app = app;
        desk.selection = selection;
        vm->prepareOpening(QString(), std::nullopt);
        // Once the text has arrived the selection has been sorted, so the empty file list below is
        // a result and not merely an early look.
        ASSERT_TRUE(processEventsUntil([&] { return vm->userSelectedText.get() == selection; }));
        EXPECT_TRUE(vm->userSelectedFileArray.isEmpty());
        EXPECT_LT(indexOfCategory(vm->superCommandAndCategoryModel.get(), C::addToBrainFile), 0);
    }
}

TEST_F(PaletteAddToBrainTest, ARefusedAdditionHandsNothingOverAndSaysWhy)
{
    BrainItemNew shared = addBrain(QStringLiteral("Shared"));
    shared.sharedByOther = true;
    // The flag was set on the test's own value; update and save carry it into the store, where
    // rebuildBrains can find it.
    stacks->main().viewContext().update(shared);
    ASSERT_TRUE(stacks->main().viewContext().save());
    vm->rebuildBrains();
    // desk.errors holds title and message in one string, with a bar between them.
    const QString pleaseWait
        = QStringLiteral("Please wait|There is another process running on a brain, please wait till it completes.");
    const QString brainError = QStringLiteral("Brain error|Can't add files to this brain.");
    struct Case
    {
        const char* name;
        QString brain;
        std::optional<QUuid> brainId;
        QStringList links;
        bool held;
        QString error;
    };
    const QStringList page { QStringLiteral("https://example.org/orion") };
    // Each round breaks one condition and leaves the others in order, so the error can be traced
    // to that condition.
    const QList<Case> cases {
        { "another brain is being indexed", QStringLiteral("Work"), work.brainId, page, true, pleaseWait },
        { "no brain of that name", QStringLiteral("Gone"), std::nullopt, page, false, brainError },
        { "another user's brain", QStringLiteral("Shared"), shared.brainId, page, false, brainError },
        { "no page", QStringLiteral("Work"), work.brainId, {}, false, brainError },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        desk.errors.clear();
        indexing.held = c.held;
        vm->userSelectedWebPage = c.links;
        // Switched on by hand, so the checks below prove that a refusal turns the loader and its
        // message off, not that they were off all along.
        vm->commandRun().showLoader.set(true);
        vm->commandRun().helperMessageWhileLoading.set(
            QStringLiteral("This progress runs in the background. Press ESC to close."));
        vm->addWebToBrain(c.brain, c.links, c.brainId);
        EXPECT_TRUE(indexing.calls.empty());
        EXPECT_EQ(desk.errors, QStringList { c.error });
        EXPECT_FALSE(vm->commandRun().showLoader.get());
        EXPECT_TRUE(vm->commandRun().helperMessageWhileLoading.get().isEmpty());
        // An accepted addition empties the choice; a refused one must leave it, so that the user
        // can try again.
        EXPECT_EQ(vm->userSelectedWebPage, c.links) << "what was chosen stays chosen";
    }
    EXPECT_TRUE(events.isEmpty()) << "a refused addition is not counted";

    // The brain controller may still turn it down (a lock taken between the look and the start, or
    // nothing it can read): the palette tells it the same way, with the controller's reason.
    indexing.held = false;
    desk.errors.clear();
    indexing.answer = { PaletteAddOutcome::Kind::refused, QStringLiteral("Nothing readable was found.") };
    // The palette's own checks pass this time and the request reaches the recording, so the error
    // comes from the outcome. A refusal shows the general brain error and puts the controller's
    // reason in the status line.
    vm->addFileToBrain(QStringLiteral("Work"), { writeFile(QStringLiteral("empty.bin")) }, work.brainId);
    ASSERT_TRUE(processEventsUntil([&] { return !desk.errors.isEmpty(); }));
    EXPECT_EQ(desk.errors, QStringList { brainError });
    EXPECT_EQ(vm->commandRun().statusText.get(), QStringLiteral("Nothing readable was found."));
    EXPECT_FALSE(vm->commandRun().showLoader.get());
    // A busy outcome leads to the same message as a lock that the palette sees beforehand.
    indexing.answer = { PaletteAddOutcome::Kind::indexingBusy, QString() };
    desk.errors.clear();
    vm->addFileToBrain(QStringLiteral("Work"), { writeFile(QStringLiteral("late.md")) }, work.brainId);
    ASSERT_TRUE(processEventsUntil([&] { return !desk.errors.isEmpty(); }));
    EXPECT_EQ(desk.errors, QStringList { pleaseWait });
}

} // namespace
} // namespace corvane::palette
