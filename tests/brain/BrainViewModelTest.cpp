/*
 * Drives the brain controller end to end: creating and removing brains, indexing files and web
 * pages, counting sources, integrations, auto-sync and model choice. The fixture joins temporary
 * stores and a brains folder to a real indexing hub whose embeddings come from a scripted local
 * server. Most work starts on the controller's thread, continues on a worker and comes back
 * through the event loop, so tests either await a task or turn the loop until a condition holds.
 * Results are compared with the stores, the index folder and the published properties. Several
 * cases hold workers or the lock on purpose, to fix an order that would otherwise depend on
 * timing.
 */
#include "BrainFileTestSupport.h"
#include "IndexingTestSupport.h"

#include "brain/AddWebModel.h"
#include "brain/BrainItemHub.h"
#include "brain/BrainViewModel.h"
#include "brain/indexing/IndexingHub.h"
#include "brain/indexing/WebPageChecks.h"
#include "foundation/Sqlite.h"
#include "index/vector/VectorStore.h"
#include "ingest/ParserDispatch.h"
#include "platform/FileChooser.h"
#include "platform/HeadlessPageFetcher.h"
#include "platform/InMemorySecretStore.h"
#include "redaction/BrainDirectory.h"
#include "store/BrainRecords.h"
#include "store/IntegrationTokens.h"
#include "store/ObjectStore.h"
#include "store/Relationships.h"
#include "store/StoreSchemas.h"
#include "store/StoreValue.h"
#include "testing/AsyncTestSupport.h"

#include <QTimer>

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QMimeData>
#include <QSemaphore>
#include <QTemporaryDir>
#include <QThread>
#include <QThreadPool>

#include <cmath>
#include <type_traits>

namespace corvane::brain_view_model_test {

using async_test::awaitResult;

// Takes the task by value and moves it on, so a task can be awaited here once. A QCoro task begins
// at the call that makes it, not at the wait, and several tests use this to change the selection
// between the two.
void awaitDone(QCoro::Task<void> task)
{
    EXPECT_FALSE(async_test::waitForOutcome(std::move(task)).failed());
}

/// Lets every load handed to the worker pool finish and every continuation it queued run.
void settleLoads()
{
    // The pool is drained first, because a worker that has finished may have queued its
    // continuation for this thread. The turns of the loop afterwards deliver it, along with events
    // posted while handling others.
    workerPool().waitForDone();
    for (int turn = 0; turn < 3; ++turn) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
}
using namespace indexingtest;

/// The paths of `rows`, in their order.
QStringList pathList(const QList<BrainFiles>& rows)
{
    QStringList paths;
    for (const BrainFiles& row : rows) {
        // A row without a path gives an empty string, so positions in the result match those in
        // `rows`.
        paths.append(row.path.value_or(QString()));
    }
    return paths;
}

/// A controller over a temporary main store, chat store and brains folder, with the indexing
/// pipeline embedding through a scripted local server.
class BrainViewModelTest : public ::testing::Test
{
protected:
    BrainViewModelTest()
    {
        // Built in the order in which the parts are needed: sessions, then the hub over them, then
        // the parsers, and the controller last, since it takes the finished services.
        sessions = scriptedSessions(brainsDirectory(), server, http, model);
        ParserServices parserServices;
        parserServices.scheduler = std::make_shared<ParseScheduler>();
        indexing->hub = std::make_shared<IndexingHub>(IndexingHubServices { sessions, nullptr, {} });
        indexing->parsers = std::make_shared<ParserCaller>(std::make_shared<ParserDispatch>(parserServices));
        vm = std::make_unique<BrainViewModel>(services());
    }

    BrainViewModelServices services()
    {
        BrainViewModelServices s;
        s.store = &main;
        s.chatStore = &chat;
        s.brainsDirectory = brainsDirectory();
        s.embeddingModel = model;
        s.indexing = indexing;
        // The hooks a removal calls are replaced by lists in the fixture, so tests can see which
        // brain was forgotten and how often.
        s.forgetEntityMap = [this](const QString& brainId) {
            forgotten.append(brainId);
        };
        s.forgetStatistics = [this](const QUuid& brainId) -> Result<void> {
            statisticsForgotten.append(brainId);
            return {};
        };
        s.redactionBrains = directory;
        s.buildBrains = [this] {
            ++brainNameRebuilds;
        };
        return s;
    }

    QString brainsDirectory() const { return dir.path() + QStringLiteral("/brains"); }

    /// A brain made the way the sidebar makes one: add, check the name, save.
    /// A view model whose files are chosen through `chooser`, and a folder of one note to pick.
    QString pickableFolder(std::shared_ptr<FileChooser> chooser)
    {
        // Replaces the fixture's controller, so call this before creating brains or keeping
        // references into `vm`. The stores stay, and with them anything saved earlier.
        BrainViewModelServices withChooser = services();
        withChooser.fileChooser = std::move(chooser);
        vm = std::make_unique<BrainViewModel>(withChooser);
        const QString docs = dir.path() + QStringLiteral("/picked");
        writeFile(docs + QStringLiteral("/a.txt"), "Picked through the dialog.\n");
        return docs;
    }

    BrainItemNew created(const QString& name)
    {
        // Puts an unsaved brain in hand, names a copy of it and saves that. The record returned is
        // read back from the selection, so it holds what saving filled in. The new brain is left
        // selected, and many tests rely on that instead of selecting it themselves.
        vm->addNewBrain();
        BrainItemNew record = *vm->selectedBrain.get();
        record.name = name;
        Result<void> saved = vm->saveBrain(record);
        EXPECT_TRUE(saved.ok()) << (saved.ok() ? std::string() : saved.error().describe().toStdString());
        return *vm->selectedBrain.get();
    }

    void addThread(const BrainItemNew& brain)
    {
        // Carries the name and the id of the brain, so a removal can tell two brains of one name
        // apart.
        BrainMessages thread;
        thread.selectedBrain = brain.name;
        thread.brainId = brain.brainId;
        chat.viewContext().insert(thread);
        ASSERT_TRUE(chat.viewContext().save().ok());
    }

    int threadsOf(const BrainItemNew& brain)
    {
        int count = 0;
        // The fetched list is held here: iterating the temporary result's value would dangle.
        const Result<QList<BrainMessages>> threads = chat.viewContext().fetch<BrainMessages>();
        EXPECT_TRUE(threads.ok());
        for (const BrainMessages& thread : threads.value()) {
            // Counted by id and not by name, since some tests store two brains that are named
            // alike.
            count += thread.brainId == brain.brainId ? 1 : 0;
        }
        return count;
    }

    /// Stores `graph` as the brain's files, `roots` being its top level.
    void storeFiles(const BrainItemNew& brain, BrainFileGraph& graph, const QList<QUuid>& roots)
    {
        // The rows are committed first, then linked to the brain, then saved in one go. Calling
        // this again for the same brain replaces its list of top-level rows, so rows that should
        // stay must be among `roots`.
        StoreContext& context = main.viewContext();
        ASSERT_TRUE(graph.commit(context, roots).ok());
        context.setRelated(relationships::brainFiles, brain.objectId, roots);
        ASSERT_TRUE(context.save().ok());
    }

    QUuid integration(const QString& type)
    {
        // Sets the kind and nothing else: this record has no identifier of its own and points at
        // no brain.
        ExternalIntegration record;
        record.integrationType = type;
        main.viewContext().insert(record);
        EXPECT_TRUE(main.viewContext().save().ok());
        return record.objectId;
    }

    // First among the members, because both stores and the brains folder lie in it; it is removed
    // after they have closed.
    QTemporaryDir dir;
    ObjectStore main { mainStoreDefinition(), mainStoreProfile(), dir.path() };
    ObjectStore chat { StoreDefinition { QStringLiteral("BrainMessages"), { chatSchemaPart() } },
        StoreProfile { QStringLiteral("PersistenceControllerBrain"), QStringLiteral("Brain"), false }, dir.path() };
    test::ScriptedServer server;
    std::shared_ptr<HttpClient> http = std::make_shared<HttpClient>();
    ModelPreference model { QStringLiteral("OpenAI"), QStringLiteral("custom-embedder") };
    std::shared_ptr<IndexingSessions> sessions;
    std::shared_ptr<IndexingRunServices> indexing = std::make_shared<IndexingRunServices>();
    std::shared_ptr<BrainDirectorySnapshot> directory = std::make_shared<BrainDirectorySnapshot>();
    QStringList forgotten;
    QList<QUuid> statisticsForgotten;
    int brainNameRebuilds = 0;
    // Last among the members, so the controller is destroyed before the stores and services it was
    // given.
    std::unique_ptr<BrainViewModel> vm;
};

TEST_F(BrainViewModelTest, BrainsAndFilesSavedElsewhereReachTheListAndTheCachedBadges)
{
    using namespace brainfiletest;
    const BrainItemNew counted = created(QStringLiteral("Counted"));
    // Puts a figure of 0 in the cache for this brain. The other brain is deliberately not counted,
    // and that difference is what the badge checks below rest on.
    EXPECT_EQ(awaitResult(vm->fileCountBadges().loadTotalFileCountForBrain(*counted.brainId)), 0);

    // Another controller (auto-sync, an assistant action) writes through a context of its own.
    std::unique_ptr<StoreContext> elsewhere = main.newBackgroundContext();
    BrainItemNew uncounted = BrainItemHub::getNewBrain(QStringLiteral("Uncounted"), model);
    ASSERT_TRUE(BrainItemHub::saveBrain(uncounted, *elsewhere).ok());
    // The save went through another context, so the list learns of it from the store's signal and
    // needs the loop to turn.
    ASSERT_TRUE(async_test::processEventsUntil([&] { return vm->brain.get().size() == 2; }));

    // Both brains get the same two files, so only the earlier count can explain why one badge
    // changes and the other stays empty.
    for (const BrainItemNew& brain : { counted, uncounted }) {
        BrainFileGraph graph;
        const QList<QUuid> roots { leaf(graph, QStringLiteral("/a.txt")), leaf(graph, QStringLiteral("/b.txt")) };
        ASSERT_TRUE(graph.commit(*elsewhere, roots).ok());
        elsewhere->setRelated(relationships::brainFiles, brain.objectId, roots);
        ASSERT_TRUE(elsewhere->save().ok());
    }
    EXPECT_TRUE(async_test::processEventsUntil([&] {
        return vm->fileCountBadges().cachedTotalFileCountForBrain(*counted.brainId) == 2;
    })) << "a cached badge is counted again after files changed";
    EXPECT_FALSE(vm->fileCountBadges().cachedTotalFileCountForBrain(*uncounted.brainId).has_value())
        << "only badges already counted are counted again";

    // Removed directly in the other context, without the controller's own removal, so the list has
    // to follow the store.
    elsewhere->remove(uncounted);
    ASSERT_TRUE(elsewhere->save().ok());
    EXPECT_TRUE(async_test::processEventsUntil([&] { return vm->brain.get().size() == 1; }));
    EXPECT_EQ(vm->brain.get().front().objectId, counted.objectId);
    EXPECT_EQ(vm->selectedBrain.get()->objectId, counted.objectId) << "the selection stays with its brain";
}

TEST_F(BrainViewModelTest, CreatingOrRemovingABrainRebuildsTheBrainNames)
{
    const BrainItemNew brain = created(QStringLiteral("Named"));
    // One rebuild for the save; putting the unsaved brain in hand did not count as one.
    EXPECT_EQ(brainNameRebuilds, 1);
    vm->addNewBrain();
    BrainItemNew refused = *vm->selectedBrain.get();
    refused.name = QStringLiteral("Named");
    ASSERT_FALSE(vm->saveBrain(refused).ok());
    EXPECT_EQ(brainNameRebuilds, 1) << "a refused name adds no brain";
    // Brains are removed and selected by their store key, `objectId`, while badges and threads go
    // by `brainId`.
    ASSERT_TRUE(vm->removeBrain(brain.objectId).ok());
    EXPECT_EQ(brainNameRebuilds, 2);
}

TEST_F(BrainViewModelTest, NamesAreCheckedAlikeForNewBrainsAndRenames)
{
    const BrainItemNew work = created(QStringLiteral("Work Notes"));
    const BrainItemNew home = created(QStringLiteral("Home"));

    struct Case
    {
        bool renaming;
        std::optional<QString> name;
        QString problem;
    };
    const Case cases[] = {
        { false, std::nullopt, BrainCreation::emptyNameMessage },
        { false, QStringLiteral("  !?  "), BrainCreation::emptyNameMessage },
        { false, QStringLiteral("Work Notes"), BrainCreation::nameTakenMessage },
        // Another spelling that lands in the same folder.
        { false, QStringLiteral("worknotes!"), BrainCreation::nameTakenMessage },
        { false, QStringLiteral("Garden"), QString() },
        // Names of other scripts are welcome; their folder is named by the brain's id.
        { false, QStringLiteral("Исследование"), QString() },
        { false, QStringLiteral("研究 2"), QString() },
        { true, QStringLiteral("Work Notes"), BrainCreation::nameTakenMessage },
        { true, QStringLiteral("WORK-NOTES"), BrainCreation::nameTakenMessage },
        { true, QStringLiteral("???"), BrainCreation::emptyNameMessage },
        { true, QStringLiteral("Home"), QString() },
        { true, QStringLiteral("House"), QString() },
    };
    for (const Case& c : cases) {
        // The check depends on which brain is in hand, so a rename selects the stored one and a
        // new brain is put in hand afresh for each case.
        if (c.renaming) {
            vm->selectBrain(home.objectId);
        } else {
            vm->addNewBrain();
        }
        EXPECT_EQ(vm->brainCreation().nameProblem(c.name), c.problem)
            << c.name.value_or(QStringLiteral("<none>")).toStdString();
        EXPECT_EQ(vm->brainCreation().canSaveBrain(c.name), c.problem.isEmpty());
        // The published flag is read after the two direct checks and must agree with them for the
        // name just tried.
        EXPECT_EQ(vm->brainCreation().canSaveData.get(), c.problem.isEmpty());
    }

    // A refused rename changes nothing in the store.
    vm->selectBrain(home.objectId);
    BrainItemNew renamed = *vm->selectedBrain.get();
    renamed.name = QStringLiteral("Work Notes");
    Result<void> refused = vm->saveBrain(renamed);
    ASSERT_FALSE(refused.ok());
    EXPECT_EQ(refused.error().message(), BrainCreation::nameTakenMessage);
    // Selecting the brain again replaces the edited copy, so the name read next comes from the
    // record and not from the refused edit.
    vm->selectBrain(home.objectId);
    EXPECT_EQ(vm->selectedBrain.get()->name, QStringLiteral("Home"));
    EXPECT_NE(work.safeName, home.safeName);
}

TEST_F(BrainViewModelTest, SavingListsTheBrainAndFillsTheRedactionDirectory)
{
    const BrainItemNew saved = created(QStringLiteral("Research"));
    EXPECT_FALSE(vm->newlyAddedBrain.get());
    EXPECT_TRUE(saved.useBM25) << "a new brain starts with full-text search";
    EXPECT_EQ(saved.safeName, QStringLiteral("research")) << "folder names are lower-case";
    ASSERT_EQ(vm->brain.get().size(), 1);
    EXPECT_EQ(vm->brain.get().front().objectId, saved.objectId);
    ASSERT_EQ(directory->brains().size(), 1);
    EXPECT_EQ(directory->brains().front().brainId, *saved.brainId);
    EXPECT_EQ(directory->brains().front().name, QStringLiteral("Research"));

    // A rename reaches redaction too.
    BrainItemNew renamed = saved;
    // The folder name was fixed at the first save. A rename changes the list, the selection and
    // the redaction entry, but the index on disk stays where it is.
    renamed.name = QStringLiteral("Lab");
    ASSERT_TRUE(vm->saveBrain(renamed).ok());
    EXPECT_EQ(directory->brains().front().name, QStringLiteral("Lab"));
    EXPECT_EQ(vm->selectedBrain.get()->safeName, QStringLiteral("research")) << "the folder stays with the brain";
}

TEST_F(BrainViewModelTest, RemovingOneOfTwoBrainsNamedAlikeLeavesTheOthersThreadsFolderAndEntityMap)
{
    const BrainItemNew first = created(QStringLiteral("Work"));
    // The second brain of the same name predates the checks (an import): it is stored directly.
    BrainItemNew second = BrainItemHub::getNewBrain(QStringLiteral("Work"), model);
    ASSERT_TRUE(BrainItemHub::saveBrain(second, main.viewContext()).ok());
    // The stored folder names differ although the brain names do not, which is what lets a removal
    // pick one folder.
    ASSERT_NE(first.safeName, second.safeName);
    for (const BrainItemNew& brain : { first, second }) {
        addThread(brain);
        addThread(brain);
        ASSERT_TRUE(QDir().mkpath(*BrainItemHub::indexFolder(brain, brainsDirectory())));
    }
    // The direct save reaches the list through a reload. Asking for it here avoids waiting for the
    // event loop, and the selection on the next step then finds the second brain.
    vm->brainSelection().getBrain();
    vm->selectBrain(second.objectId);

    ASSERT_TRUE(vm->removeBrain(second.objectId).ok());

    EXPECT_EQ(threadsOf(first), 2);
    EXPECT_EQ(threadsOf(second), 0);
    EXPECT_TRUE(QDir(*BrainItemHub::indexFolder(first, brainsDirectory())).exists());
    EXPECT_FALSE(QDir(*BrainItemHub::indexFolder(second, brainsDirectory())).exists());
    // The entity map is forgotten under the text form of the id and the statistics under the id
    // itself. Exactly one entry in each shows that the brain of the same name was not touched.
    EXPECT_EQ(forgotten, QStringList { storecodec::uuidText(*second.brainId) });
    EXPECT_EQ(statisticsForgotten, QList<QUuid> { *second.brainId });
    // The removed brain was the selected one, so the selection empties instead of moving on to the
    // remaining brain.
    EXPECT_FALSE(vm->selectedBrain.get().has_value());
    ASSERT_EQ(directory->brains().size(), 1);
    EXPECT_EQ(directory->brains().front().brainId, *first.brainId);
}

TEST_F(BrainViewModelTest, AnIndexingRunIsStartedAndItsOutcomeReported)
{
    const QString docs = dir.path() + QStringLiteral("/docs");
    writeFile(docs + QStringLiteral("/plan.txt"), "Quarterly planning notes.\n\nThe roadmap covers search.\n");
    writeFile(docs + QStringLiteral("/todo.md"), "# Todo\n\nShip the sync.\n");
    const BrainItemNew brain = created(QStringLiteral("Research"));

    // Filled from the callback, which runs when the run has been accepted. Comparing it with the
    // awaited outcome shows that both report the same thing.
    std::optional<IndexingStartOutcome> early;
    bool loadingWhenTold = false;
    const IndexingStartOutcome outcome = awaitResult(vm->startIndexing({ docs }, [&](IndexingStartOutcome told) {
        early = told;
        loadingWhenTold = vm->isLoading.get();
    }));

    // The outcome counts what was chosen, here one folder. The report below counts files, of which
    // that folder holds two.
    EXPECT_EQ(outcome, IndexingStartOutcome::started(1));
    EXPECT_EQ(early, outcome) << "the outcome is told once, before the run ends";
    EXPECT_TRUE(loadingWhenTold);
    EXPECT_FALSE(vm->isLoading.get());
    ASSERT_TRUE(vm->lastReport.get().has_value());
    EXPECT_EQ(vm->lastReport.get()->indexed, 2);
    EXPECT_DOUBLE_EQ(vm->brainIndexProgress.get(), 1.0);
    EXPECT_FALSE(embeddedTexts(server).isEmpty());
    EXPECT_EQ(vm->selectedBrain.get()->objectId, brain.objectId);
    EXPECT_EQ(pathList(vm->topLevelRows().brainFilesArray.get()), QStringList { docs })
        << "the run's new rows show at its end";
    ASSERT_FALSE(vm->errorListView.get().isEmpty());
    const LumenoErrorItem done = vm->errorListView.get().back();
    EXPECT_EQ(done.message, QStringLiteral("Successfully indexed 2 files in Research"));
    EXPECT_EQ(done.type, LumenoErrorType::success);
    EXPECT_EQ(done.autoDismissAfter, 5.0);

    // A run with nothing new to index says nothing.
    const qsizetype banners = vm->errorListView.get().size();
    // An empty choice still starts a run over what the brain already holds. It indexes nothing, so
    // the number of banners must not change.
    EXPECT_EQ(awaitResult(vm->startIndexing({})).kind, IndexingStartOutcome::Kind::Started);
    EXPECT_EQ(vm->lastReport.get()->indexed, 0);
    EXPECT_EQ(vm->errorListView.get().size(), banners);
}

TEST_F(BrainViewModelTest, AnAddIsOnRecordUntilItsRunEndsAndOneCutShortIsOfferedAgainAtTheNextLaunch)
{
    const QString docs = dir.path() + QStringLiteral("/docs");
    writeFile(docs + QStringLiteral("/plan.txt"), "Quarterly planning notes.\n");
    writeFile(docs + QStringLiteral("/todo.md"), "# Todo\n\nShip the sync.\n");
    const QString later = dir.path() + QStringLiteral("/later.txt");
    writeFile(later, "Written after the first add.\n");
    const BrainItemNew brain = created(QStringLiteral("Research"));

    // A second object over the same folder, so what it lists is what the controller has written to
    // disk and not something held in memory.
    InterruptedAdds records(brainsDirectory());
    QList<InterruptedAdds::Add> whileRunning;
    // Listed from inside the callback, the moment when the run has started and not yet ended.
    ASSERT_EQ(awaitResult(vm->startIndexing({ docs }, [&](IndexingStartOutcome) { whileRunning = records.list(); })),
        IndexingStartOutcome::started(1));
    ASSERT_EQ(whileRunning.size(), 1) << "on record while the run goes on";
    EXPECT_EQ(whileRunning[0].brain, brain.objectId);
    EXPECT_EQ(whileRunning[0].paths, QStringList { docs });
    EXPECT_TRUE(records.list().isEmpty()) << "an add whose run ended is not offered again";

    // What a run killed part-way leaves: its add on record, of this brain and of one removed since.
    ASSERT_TRUE(records.begin(brain.objectId, QStringLiteral("Research"), { docs, later }).ok());
    // This add belongs to an id that no stored brain has, standing for a brain removed between the
    // two launches.
    ASSERT_TRUE(records.begin(QUuid::createUuid(), QStringLiteral("Gone"), { later }).ok());
    // Masks the group and other read bits; the result must be empty, so neither may be set.
    EXPECT_EQ(QFile(brainsDirectory() + u'/' + InterruptedAdds::fileName).permissions()
            & (QFileDevice::ReadOther | QFileDevice::ReadGroup),
        QFileDevice::Permissions())
        << "the paths chosen are the user's alone";
    // A new controller over the same folder plays the next launch. It reads the leftover records
    // while it is being built, so the banner is there at once.
    vm = std::make_unique<BrainViewModel>(services());

    const QList<LumenoErrorItem> banners = vm->errorListView.get();
    ASSERT_EQ(banners.size(), 1) << "a removed brain's add is dropped without a word";
    // The message names what was chosen by the last part of each path, so the folder appears as
    // `docs`.
    EXPECT_EQ(banners[0].message,
        QStringLiteral("Adding to Research was cut short when the program ended: docs and later.txt were not added."));
    EXPECT_EQ(banners[0].type, LumenoErrorType::warning);
    EXPECT_FALSE(banners[0].autoDismissAfter.has_value()) << "it stays until the user acts on it";
    EXPECT_EQ(banners[0].actionTitle, QStringLiteral("Add them"));
    ASSERT_EQ(vm->fileAdds().interruptedAdds().size(), 1);

    vm->selectBrain(brain.objectId);
    // Acting on the banner goes by its id and starts the add again for the brain that was
    // recorded.
    vm->fileAdds().actOnBanner(banners[0].id);
    EXPECT_TRUE(vm->errorListView.get().isEmpty() || vm->errorListView.get()[0].id != banners[0].id);
    // Both conditions are needed: the report shows that the run ended, and the empty list shows
    // that its record was taken off afterwards.
    ASSERT_TRUE(
        async_test::processEventsUntil([&] { return vm->lastReport.get().has_value() && records.list().isEmpty(); }));
    // The two files in `docs` were indexed by the first add and are skipped; `later.txt` is the
    // one that is new.
    EXPECT_EQ(vm->lastReport.get()->indexed, 1) << "what the first add indexed is not indexed again";
    EXPECT_EQ(vm->lastReport.get()->skipped, 2);
    EXPECT_EQ(pathList(vm->topLevelRows().brainFilesArray.get()), (QStringList { docs, later }));

    // A banner the user closes is not offered again.
    ASSERT_TRUE(records.begin(brain.objectId, QStringLiteral("Research"), { later }).ok());
    vm = std::make_unique<BrainViewModel>(services());
    ASSERT_EQ(vm->errorListView.get().size(), 1);
    // Emptying the banner list is how closing it looks to the controller. The record must go at
    // that point, or the next launch would show the banner again.
    vm->errorListView.set({});
    EXPECT_TRUE(records.list().isEmpty());
    vm = std::make_unique<BrainViewModel>(services());
    EXPECT_TRUE(vm->errorListView.get().isEmpty());
}

TEST_F(BrainViewModelTest, AFolderAddedAgainIsMergedIntoItsOwnRow)
{
    const QString docs = dir.path() + QStringLiteral("/docs");
    writeFile(docs + QStringLiteral("/plan.txt"), "Quarterly planning notes.\n\nThe roadmap covers search.\n");
    writeFile(docs + QStringLiteral("/todo.md"), "# Todo\n\nShip the sync.\n");
    created(QStringLiteral("Research"));
    ASSERT_EQ(awaitResult(vm->startIndexing({ docs })), IndexingStartOutcome::started(1));
    // Kept to show that the second add reuses the stored row and does not replace it with a new
    // one for the same path.
    const QUuid folderRow = vm->topLevelRows().brainFilesArray.get().front().objectId;

    // Between the adds one file vanishes, one appears and `plan.txt` stays, so the report must
    // read one removed, one indexed and one skipped.
    ASSERT_TRUE(QFile::remove(docs + QStringLiteral("/todo.md")));
    writeFile(docs + QStringLiteral("/notes.txt"), "Meeting notes about the launch.\n");
    ASSERT_EQ(awaitResult(vm->startIndexing({ docs })), IndexingStartOutcome::started(1));

    ASSERT_EQ(pathList(vm->topLevelRows().brainFilesArray.get()), QStringList { docs })
        << "one row per folder, however often added";
    EXPECT_EQ(vm->topLevelRows().brainFilesArray.get().front().objectId, folderRow);
    // The folder's listing is merged: only the new file is indexed, the vanished one leaves the index.
    ASSERT_TRUE(vm->lastReport.get().has_value());
    EXPECT_EQ(vm->lastReport.get()->indexed, 1);
    EXPECT_EQ(vm->lastReport.get()->skipped, 1);
    EXPECT_EQ(vm->lastReport.get()->removed, 1);
}

/// Every stored field of `row`, by name, as text (dates as instants).
QStringList storedFields(const BrainFiles& row)
{
    // One branch for each kind of stored value. Dates become milliseconds since the epoch, so two
    // values for the same instant match even when one is in local time and the other in UTC.
    // Whatever is left over is taken as a number.
    const auto text = [](const auto& value) -> QString {
        using T = std::decay_t<decltype(value)>;
        if constexpr (std::is_same_v<T, QDateTime>) {
            return QString::number(value.toMSecsSinceEpoch());
        } else if constexpr (std::is_same_v<T, QByteArray>) {
            return QString::fromLatin1(value.toHex());
        } else if constexpr (std::is_same_v<T, QUuid>) {
            return value.toString();
        } else if constexpr (std::is_same_v<T, QString>) {
            return value;
        } else {
            return QString::number(value);
        }
    };
    QStringList fields { row.objectId.toString() };
    BrainFiles::fields(row, [&](const char* name, const auto& value) {
        QString shown;
        // Tells optional fields from plain ones by whether they have `has_value()`. A missing
        // value is shown as `-`, which keeps it apart from an empty text or a zero.
        if constexpr (requires { value.has_value(); }) {
            shown = value ? text(*value) : QStringLiteral("-");
        } else {
            shown = text(value);
        }
        fields.append(QString::fromLatin1(name) + u'=' + shown);
    });
    return fields;
}

TEST_F(BrainViewModelTest, TheRowsShownAtARunsEndAreTheBrainsTopLevelRowsAsStored)
{
    const QString docs = dir.path() + QStringLiteral("/docs");
    writeFile(docs + QStringLiteral("/plan.txt"), "Quarterly planning notes.\n\nThe roadmap covers search.\n");
    writeFile(docs + QStringLiteral("/todo.md"), "# Todo\n\nShip the sync.\n");
    const QString loose = dir.path() + QStringLiteral("/loose.md");
    writeFile(loose, "# Loose\n\nA note on its own.\n");
    const QString empty = dir.path() + QStringLiteral("/empty.txt");
    writeFile(empty, "");
    const BrainItemNew brain = created(QStringLiteral("Research"));
    ASSERT_EQ(awaitResult(vm->startIndexing({ docs })), IndexingStartOutcome::started(1));
    // Rows kept from the first run, a folder chosen again, one file twice and one that fails.
    ASSERT_EQ(awaitResult(vm->fileAdds().addFilesToBrain(brain.objectId, { loose, docs, loose, empty })).kind,
        IndexingStartOutcome::Kind::Started);

    Result<std::optional<QList<BrainFiles>>> stored
        = main.viewContext().related<BrainFiles>(relationships::brainFiles, brain.objectId);
    ASSERT_TRUE(stored.ok() && stored->has_value());
    QList<BrainFiles> expected = **stored;
    // The main root is stored with the brain but left out of the shown rows, so it has to leave
    // the expected list as well.
    expected.removeIf([](const BrainFiles& row) { return row.path.value_or(QString()) == brainfile::mainPath; });
    const QList<BrainFiles>& shown = vm->topLevelRows().brainFilesArray.get();
    // Fatal on purpose: the loop below compares by position and would read past the end if the two
    // lists differed in length.
    ASSERT_EQ(pathList(shown), pathList(expected));
    for (qsizetype i = 0; i < shown.size(); ++i) {
        EXPECT_EQ(storedFields(shown[i]), storedFields(expected[i]));
    }
    EXPECT_GE(shown.size(), 3);
}

TEST_F(BrainViewModelTest, RefusedStartsSayWhyAndLeaveLoadingOff)
{
    const QString empty = dir.path() + QStringLiteral("/empty");
    // The folder exists and is empty. Both starts are refused for other reasons, so the content is
    // not what is being tested.
    ASSERT_TRUE(QDir().mkpath(empty));

    // No brain in hand.
    EXPECT_EQ(awaitResult(vm->startIndexing({ empty })),
        IndexingStartOutcome::rejected(BrainViewModel::brainNotLoadedMessage));

    created(QStringLiteral("Research"));
    // The lock held by another brain's run.
    Result<IndexingLease> held
        = indexing->hub->acquireLock(QStringLiteral("other"), QStringLiteral("Other"), model.model, model.provider);
    // The lease stays in a local until the test ends, which keeps the lock taken while the start
    // is tried.
    ASSERT_TRUE(held.ok());
    EXPECT_EQ(
        awaitResult(vm->startIndexing({ empty })), IndexingStartOutcome::rejected(BrainViewModel::lockHeldMessage));
    EXPECT_FALSE(vm->isLoading.get());
    EXPECT_EQ(vm->bannerMessage.get(), BrainViewModel::lockHeldMessage);
}

TEST_F(BrainViewModelTest, ConnectedSourcesCountEachKindOverTheWholeTree)
{
    using namespace brainfiletest;
    const BrainItemNew brain = created(QStringLiteral("Sources"));
    BrainFileGraph graph;
    // A fixed instant instead of the current time, so the newest date can be compared exactly.
    const QDateTime older = QDateTime::fromSecsSinceEpoch(1'700'000'000, Qt::UTC);
    const QUuid a = leaf(graph, QStringLiteral("/docs/a.txt"));
    graph.edit(a).updateTime = older;
    const QUuid b = leaf(graph, QStringLiteral("/docs/b.txt"));
    graph.edit(b).updateTime = older.addDays(2);
    const QUuid docs = folder(graph, QStringLiteral("/docs"), { a, b, leaf(graph, QStringLiteral("/docs/c.txt")) });
    // The same kind of source under two type names: the older text `Notes` and the present
    // constant. Both have to land in one count.
    const QUuid captured = leaf(graph, QStringLiteral("/notes/1.md"), brainfile::notIndexed, QStringLiteral("Notes"));
    const QUuid note = leaf(graph, QStringLiteral("/notes/2.md"), brainfile::notIndexed, brainfile::typeNotes);
    const QUuid notion = integration(QStringLiteral("notion"));
    const QUuid appleNotes = integration(QStringLiteral("appleNotes"));
    QList<QUuid> roots { docs, captured, note };
    // Three rows from two integrations, with `notion` twice. The names shown later must list each
    // one once.
    for (const QUuid& source : { notion, notion, appleNotes }) {
        const QUuid row = leaf(graph, QStringLiteral("integration-") + QUuid::createUuid().toString(),
            brainfile::notIndexed, brainfile::typeIntegrations);
        graph.edit(row).externalIntegration = source;
        roots.append(row);
    }
    storeFiles(brain, graph, roots);

    awaitDone(vm->connectedSources().refresh());
    const QList<ConnectedSource>& sources = vm->connectedSources().cached.get();
    ASSERT_EQ(sources.size(), 5);
    const ConnectedSource& files = sources[0];
    EXPECT_EQ(files.brainFileType, indexing::BrainFileType::File);
    EXPECT_EQ(files.fileCount, 3);
    EXPECT_EQ(files.folderCount, 1);
    // The date of a source is the newest among its files, so `b.txt`, two days after `a.txt`,
    // decides it.
    EXPECT_EQ(files.lastSynced, older.addDays(2));
    EXPECT_EQ(sources[2].fileCount, 2) << "older captured notes count with the new kind";
    EXPECT_EQ(sources[1].fileCount, 0);
    EXPECT_FALSE(sources[1].lastSynced.has_value());
    EXPECT_EQ(sources[4].integrationNames, (QStringList { QStringLiteral("Apple Notes"), QStringLiteral("Notion") }));
    // Three files, two notes and three integration rows make eight; the folder itself is not a
    // document.
    EXPECT_EQ(vm->connectedSources().documentsCount(), 8);
    EXPECT_EQ(vm->connectedSources().notesCount(), 2);
    EXPECT_EQ(vm->connectedSources().pagesCount(), 0);
    EXPECT_EQ(vm->connectedSources().sourcesCount(), 2);
    // The direct computation gives the same five kinds without going through the cache.
    EXPECT_EQ(vm->connectedSources().compute().size(), 5);
}

TEST_F(BrainViewModelTest, SourcesCountedForABrainNoLongerSelectedAreDropped)
{
    using namespace brainfiletest;
    const BrainItemNew first = created(QStringLiteral("First"));
    BrainFileGraph graph;
    storeFiles(first, graph, { leaf(graph, QStringLiteral("/a.txt")) });
    const BrainItemNew second = created(QStringLiteral("Second"));

    vm->selectBrain(first.objectId);
    // The count has begun for the first brain by the time the selection moves, so its result
    // arrives for a brain that is no longer shown.
    auto late = vm->connectedSources().refresh();
    vm->selectBrain(second.objectId);
    awaitDone(std::move(late));
    EXPECT_EQ(vm->connectedSources().documentsCount(), 0) << "the first brain's figures never show for the second";
    // A fresh count for the second brain fills in the five kinds, each with nothing in it.
    awaitDone(vm->connectedSources().refresh());
    EXPECT_EQ(vm->connectedSources().cached.get().size(), 5);
    EXPECT_EQ(vm->connectedSources().documentsCount(), 0);
}

TEST_F(BrainViewModelTest, ACountMissedWhileTheSelectionWasAwayIsMadeWhenItComesBack)
{
    using namespace brainfiletest;
    const BrainItemNew brain = created(QStringLiteral("Home notes"));
    vm->selectBrain(brain.objectId);
    // Waits for the count that selecting the brain sets off, so the later one cannot be confused
    // with it.
    ASSERT_TRUE(async_test::processEventsUntil([&] { return !vm->connectedSources().cached.get().isEmpty(); }));
    ASSERT_EQ(vm->connectedSources().documentsCount(), 0);

    // A run saves three files; its recount lands while the selection is away for a moment, and the
    // selection then comes back to the brain as a reloaded list writes it, not as a pick.
    BrainFileGraph graph;
    storeFiles(brain, graph,
        { leaf(graph, QStringLiteral("/notes/a.md")), leaf(graph, QStringLiteral("/notes/b.md")),
            leaf(graph, QStringLiteral("/notes/c.txt")) });
    auto recount = vm->connectedSources().refresh();
    const std::optional<BrainItemNew> shown = vm->selectedBrain.get();
    // Written straight to the property, as a list reload does, and not through the selecting call.
    // The running recount then finds no brain and is dropped, and it is up to the return of the
    // selection to notice the gap.
    vm->selectedBrain.set(std::nullopt);
    awaitDone(std::move(recount));
    EXPECT_EQ(vm->connectedSources().documentsCount(), 0) << "no brain, no figures";
    vm->selectedBrain.set(shown);
    EXPECT_TRUE(async_test::processEventsUntil([&] { return vm->connectedSources().documentsCount() == 3; }))
        << "the brain back on screen still shows " << vm->connectedSources().documentsCount() << " documents";

    // Written again while its figures show, the brain is not counted again.
    int published = 0;
    // Subscribed after the figures have arrived, so the counter sees only what the two writes
    // below might cause.
    vm->connectedSources().cached.subscribe(vm.get(), [&](const QList<ConnectedSource>&) { ++published; });
    vm->brainSelection().getBrain();
    vm->selectedBrain.set(shown);
    // Gives an unwanted recount time to finish. Without it, the zero below would hold merely
    // because nothing had landed yet.
    settleLoads();
    EXPECT_EQ(published, 0);
    EXPECT_EQ(vm->connectedSources().documentsCount(), 3);

    // A new brain in hand has no figures of its own, and never shows the last brain's.
    vm->addNewBrain();
    EXPECT_EQ(vm->connectedSources().documentsCount(), 0);
    EXPECT_TRUE(vm->connectedSources().cached.get().isEmpty());
}

TEST_F(BrainViewModelTest, FileCountsAreCachedJoinedAndNeverOutliveAnInvalidation)
{
    using namespace brainfiletest;
    const BrainItemNew brain = created(QStringLiteral("Counted"));
    const QUuid id = *brain.brainId;
    BrainFileGraph graph;
    const QUuid inner = folder(
        graph, QStringLiteral("/d"), { leaf(graph, QStringLiteral("/d/1")), leaf(graph, QStringLiteral("/d/2")) });
    BrainFiles root;
    root.path = brainfile::mainPath;
    // `/d/1` is in the tree twice, once in the folder and once directly under the root, so three
    // file rows stand for two files.
    const QUuid mainRoot = graph.add(root, QList<QUuid> { inner, leaf(graph, QStringLiteral("/d/1")) });
    storeFiles(brain, graph, { mainRoot });

    // The pool is held, so the count cannot have finished by the time this looks.
    async_test::HeldPool held;
    // This call answers from the cache and starts a load when there is nothing there, which is why
    // the loading flag is set right after it.
    EXPECT_EQ(vm->fileCountBadges().getTotalFileCountForBrain(id), 0) << "nothing cached yet: 0 while the count runs";
    EXPECT_TRUE(vm->fileCountBadges().isBrainFileCountLoading(id));
    // Asked for while the first load is still held back, so it joins that load. The pool is
    // released afterwards, or the wait below would not end.
    auto joined = vm->fileCountBadges().loadTotalFileCountForBrain(id, true);
    held.release();
    EXPECT_EQ(awaitResult(std::move(joined)), 2) << "the second path of a file counts once";
    EXPECT_EQ(vm->fileCountBadges().cachedTotalFileCountForBrain(id), 2);
    EXPECT_FALSE(vm->fileCountBadges().isBrainFileCountLoading(id));
    EXPECT_FALSE(vm->topLevelRows().selectedBrainHasContent())
        << "content is judged by the top level, where only the root is";

    // A count invalidated while it runs still answers its caller but leaves the cache empty.
    auto stale = vm->fileCountBadges().loadTotalFileCountForBrain(id, true);
    // The invalidation falls between the start of the count and its end. The caller still gets the
    // figure it waited for, but storing it would bring back a value already declared out of date.
    vm->fileCountBadges().invalidateBrainFileCount(id);
    EXPECT_EQ(awaitResult(std::move(stale)), 2);
    EXPECT_FALSE(vm->fileCountBadges().cachedTotalFileCountForBrain(id).has_value());

    // Cancelling keeps a cached figure; an unknown brain counts 0.
    EXPECT_EQ(awaitResult(vm->fileCountBadges().loadTotalFileCountForBrain(id)), 2);
    vm->fileCountBadges().cancelBrainFileCountLoad(id);
    EXPECT_EQ(vm->fileCountBadges().cachedTotalFileCountForBrain(id), 2);
    const QUuid unknown = QUuid::createUuid();
    // The unknown id is stored as 0, a cached answer, and not left without an entry as an
    // uncounted brain is.
    awaitDone(vm->fileCountBadges().preloadBrainFileCounts({ unknown, id }));
    EXPECT_EQ(vm->fileCountBadges().cachedTotalFileCountForBrain(unknown), 0);
    vm->fileCountBadges().invalidateAllBrainFileCounts();
    EXPECT_TRUE(vm->fileCountBadges().cachedBrainFileCounts.get().isEmpty());
}

TEST_F(BrainViewModelTest, ACountThatReachesTheBoundSaysSo)
{
    using namespace brainfiletest;
    const BrainItemNew brain = created(QStringLiteral("Large"));
    BrainFileGraph graph;
    QList<QUuid> roots;
    // Five more than the bound, so the figure returned can be told from the true number.
    for (int i = 0; i < FileCountBadges::brainFileCountBound + 5; ++i) {
        roots.append(leaf(graph, QStringLiteral("/f/%1").arg(i)));
    }
    storeFiles(brain, graph, roots);
    EXPECT_EQ(awaitResult(vm->fileCountBadges().loadTotalFileCountForBrain(*brain.brainId)),
        FileCountBadges::brainFileCountBound);
    // The figure alone cannot tell an exact count from one that was cut off, so the brain's id is
    // kept in a separate set.
    EXPECT_TRUE(vm->fileCountBadges().boundedBrainFileCountIDs.get().contains(*brain.brainId));
}

TEST_F(BrainViewModelTest, ABrainWithOnlyItsMainRootHasNoContent)
{
    const BrainItemNew brain = created(QStringLiteral("Empty"));
    EXPECT_FALSE(vm->topLevelRows().selectedBrainHasContent());
    BrainFileGraph graph;
    BrainFiles root;
    root.path = brainfile::mainPath;
    const QUuid mainRoot = graph.add(root, QList<QUuid> {});
    storeFiles(brain, graph, { mainRoot });
    EXPECT_FALSE(vm->topLevelRows().selectedBrainHasContent());
    // Stored again with the same root and one more row. The main root does not count as content,
    // so the added file is what changes the answer.
    storeFiles(brain, graph, { mainRoot, brainfiletest::leaf(graph, QStringLiteral("/x.txt")) });
    EXPECT_TRUE(vm->topLevelRows().selectedBrainHasContent());
    // A null key matches no brain and so clears the selection; later tests use it the same way.
    vm->selectBrain(QUuid());
    EXPECT_FALSE(vm->topLevelRows().selectedBrainHasContent());
}

TEST_F(BrainViewModelTest, DownloadBannersOnePerModelAndTheSelectedBrainsModel)
{
    // Two controllers share what has been announced for a model, so a random id keeps this test
    // apart from other downloads in the same process.
    const QString modelId = QStringLiteral("on-device-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
    const QString otherId = modelId + QStringLiteral("-other");
    BrainItemNew brain = created(QStringLiteral("Offline"));
    brain.provider = QStringLiteral("Corvane Offline");
    brain.model = modelId;
    // Saved so that the selected brain uses the model being downloaded; the check for a running
    // download compares against it.
    ASSERT_TRUE(vm->saveBrain(brain).ok());
    BrainViewModel second(services());

    // Without a display name the message falls back to the model's id. The second start, which
    // does bring a name, must neither add a banner nor change the one shown.
    vm->handleOfflineModelDownloadStarted(modelId, QString());
    vm->handleOfflineModelDownloadStarted(modelId, QStringLiteral("Tiny"));
    second.handleOfflineModelDownloadStarted(modelId, QStringLiteral("Tiny"));
    ASSERT_EQ(vm->errorListView.get().size(), 1);
    EXPECT_EQ(
        vm->errorListView.get().front().message, QStringLiteral("Downloading ") + modelId + QStringLiteral("..."));
    EXPECT_EQ(vm->errorListView.get().front().type, LumenoErrorType::info);
    EXPECT_TRUE(second.errorListView.get().isEmpty()) << "the banner shows once, wherever it showed first";
    EXPECT_TRUE(vm->isSelectedBrainModelDownloading());

    vm->handleOfflineModelDownloadCompleted(modelId);
    // The other controller hears of the completion too, yet shows nothing, as it did not show the
    // start.
    second.handleOfflineModelDownloadCompleted(modelId);
    ASSERT_EQ(vm->errorListView.get().size(), 1);
    EXPECT_EQ(vm->errorListView.get().front().message, QStringLiteral("Offline model ready!"));
    EXPECT_EQ(vm->errorListView.get().front().autoDismissAfter, 5.0);
    EXPECT_TRUE(second.errorListView.get().isEmpty());
    EXPECT_FALSE(vm->isSelectedBrainModelDownloading());

    // No start was announced for this model, and its failure is still reported. The card has no
    // dismiss time, so it stays.
    vm->handleOfflineModelDownloadFailed(otherId);
    EXPECT_EQ(vm->errorListView.get().back().message, QStringLiteral("Offline model download failed"));
    EXPECT_EQ(vm->errorListView.get().back().type, LumenoErrorType::error);
    EXPECT_FALSE(vm->errorListView.get().back().autoDismissAfter.has_value());
    // Its files failing one after the other make one card, not one each.
    const qsizetype shown = vm->errorListView.get().size();
    vm->handleOfflineModelDownloadFailed(otherId);
    EXPECT_EQ(vm->errorListView.get().size(), shown);
}

TEST_F(BrainViewModelTest, StoredAddressesOpenOnlyAsWebPages)
{
    QList<QUrl> opened;
    QStringList revealed;
    BrainViewModelServices withDesktop = services();
    // Both desktop hooks record the call and report success, so no browser or file manager opens
    // during the test.
    withDesktop.openUrl = [&opened](const QUrl& url) {
        opened.append(url);
        return true;
    };
    withDesktop.revealPath = [&revealed](const QString& path) {
        revealed.append(path);
        return true;
    };
    BrainViewModel desktop(withDesktop);
    const QUuid notes = integration(QStringLiteral("appleNotes"));

    struct Case
    {
        const char* path;
        BrainViewModel::OpenedAs as;
        bool appleNote = false;
    };
    const Case cases[] = {
        { "https://example.com/page", BrainViewModel::OpenedAs::WebPage },
        { "http://example.com/a?b=c", BrainViewModel::OpenedAs::WebPage },
        // Text that merely holds an address is never opened as one.
        { "javascript:alert(1)//https://example.com", BrainViewModel::OpenedAs::FileLocation },
        { "file:///etc/passwd?https://x", BrainViewModel::OpenedAs::FileLocation },
        { "https://", BrainViewModel::OpenedAs::FileLocation },
        { "/home/me/docs/a.txt", BrainViewModel::OpenedAs::FileLocation },
        { "https://example.com/note", BrainViewModel::OpenedAs::Nothing, true },
    };
    for (const Case& c : cases) {
        opened.clear();
        revealed.clear();
        BrainFiles file;
        file.path = QString::fromUtf8(c.path);
        if (c.appleNote) {
            file.type = brainfile::typeIntegrations;
            file.externalIntegration = notes;
        }
        EXPECT_EQ(desktop.openBrainFile(file), c.as) << c.path;
        // Together with the count of revealed paths below, this requires exactly one action per
        // row, or none for the note.
        EXPECT_EQ(opened.size(), c.as == BrainViewModel::OpenedAs::WebPage ? 1 : 0) << c.path;
        for (const QUrl& url : opened) {
            EXPECT_TRUE(url.scheme() == u"http" || url.scheme() == u"https") << c.path;
        }
        EXPECT_EQ(revealed.size(), c.as == BrainViewModel::OpenedAs::FileLocation ? 1 : 0) << c.path;
    }

    // Without a file manager answering, the holding folder opens instead.
    withDesktop.revealPath = [](const QString&) {
        return false;
    };
    BrainViewModel plain(withDesktop);
    opened.clear();
    // The hook above now answers false, so the folder that holds the file is opened as a local
    // address.
    EXPECT_TRUE(plain.showInFinder(QStringLiteral("/home/me/docs/a.txt")));
    EXPECT_EQ(opened, QList<QUrl> { QUrl::fromLocalFile(QStringLiteral("/home/me/docs")) });
}

/// The brain's rows by file name, read from the store.
QHash<QString, BrainFiles> rowsByName(ObjectStore& store)
{
    QHash<QString, BrainFiles> rows;
    const Result<QList<BrainFiles>> all = store.viewContext().fetch<BrainFiles>();
    for (const BrainFiles& row : all.value()) {
        // The key is the part after the last slash, so `/docs/plan.txt` is found as `plan.txt` and
        // a folder by its own name. Two rows with the same last part would overwrite each other;
        // tests that use this choose distinct names.
        rows.insert(row.path.value_or(QString()).section(u'/', -1), row);
    }
    return rows;
}

TEST_F(BrainViewModelTest, RemovingAFileInsideAFolderTakesItsChunksAndRecordTogether)
{
    const QString docs = dir.path() + QStringLiteral("/docs");
    writeFile(docs + QStringLiteral("/plan.txt"), "Quarterly planning notes.\n\nThe roadmap covers search.\n");
    writeFile(docs + QStringLiteral("/todo.md"), "# Todo\n\nShip the sync.\n");
    writeFile(docs + QStringLiteral("/deep/old.txt"), "Old notes about the archive.\n");
    const BrainItemNew brain = created(QStringLiteral("Research"));
    ASSERT_EQ(awaitResult(vm->startIndexing({ docs })).kind, IndexingStartOutcome::Kind::Started);
    ASSERT_EQ(vm->lastReport.get()->indexed, 3);

    // Opens the index anew at each call, so it shows the chunks as the removal left them and not
    // an earlier copy.
    const auto chunkSources = [&] {
        VectorStore::Options options;
        options.preference = model;
        auto store = VectorStore::open(*BrainItemHub::indexFolder(brain, brainsDirectory()), options);
        QSet<QString> found;
        for (const Document& chunk : store->documents()) {
            found.insert(chunk.source().section(u'/', -1));
        }
        return found;
    };
    ASSERT_EQ(chunkSources(),
        (QSet<QString> { QStringLiteral("plan.txt"), QStringLiteral("todo.md"), QStringLiteral("old.txt") }));
    QHash<QString, BrainFiles> rows = rowsByName(main);
    // Remembered so that a removal which reset the state of the remaining files would be noticed.
    const qint16 todoState = rows.value(QStringLiteral("todo.md")).isLoaded;

    std::optional<int> totalSeen;
    // Keeps the last positive total. A return to zero at the end would otherwise hide the value
    // that was shown while the removal ran.
    vm->removals().deletionProgressTotal.subscribe(vm.get(), [&totalSeen](int total) {
        if (total > 0) {
            totalSeen = total;
        }
    });
    ASSERT_TRUE(vm->removals()
                    .removeFileFromBrain({}, QStringLiteral("plan.txt"), rows.value(QStringLiteral("plan.txt")))
                    .ok());
    // The records and the brain's files are written on workers, under the lock, while the
    // deletion shows.
    EXPECT_TRUE(vm->removals().isDeletingFiles.get());
    EXPECT_TRUE(indexing->hub->isAcquired());
    // The call returned once the removal was under way; records and chunks are complete when the
    // flag drops.
    ASSERT_TRUE(async_test::processEventsUntil([&] { return !vm->removals().isDeletingFiles.get(); }));
    EXPECT_EQ(totalSeen, 1);
    EXPECT_FALSE(vm->isLoading.get());
    EXPECT_FALSE(indexing->hub->isAcquired());
    EXPECT_EQ(chunkSources(), (QSet<QString> { QStringLiteral("todo.md"), QStringLiteral("old.txt") }));
    rows = rowsByName(main);
    EXPECT_FALSE(rows.contains(QStringLiteral("plan.txt"))) << "the nested record leaves with its chunks";
    EXPECT_EQ(rows.value(QStringLiteral("todo.md")).isLoaded, todoState) << "a file left in place keeps its state";

    // A folder goes with everything below it.
    ASSERT_TRUE(
        vm->removals().removeFileFromBrain({}, QStringLiteral("deep"), rows.value(QStringLiteral("deep"))).ok());
    // The folder was removed by its own row alone, so `old.txt` below it has to be found through
    // the tree.
    ASSERT_TRUE(async_test::processEventsUntil([&] { return !vm->removals().isDeletingFiles.get(); }));
    EXPECT_EQ(chunkSources(), QSet<QString> { QStringLiteral("todo.md") });
    rows = rowsByName(main);
    EXPECT_FALSE(rows.contains(QStringLiteral("deep")));
    EXPECT_FALSE(rows.contains(QStringLiteral("old.txt")));
    EXPECT_TRUE(rows.contains(QStringLiteral("docs")));
}

TEST_F(BrainViewModelTest, ARemovalRefusedByTheLockChangesNothing)
{
    const QString docs = dir.path() + QStringLiteral("/docs");
    writeFile(docs + QStringLiteral("/plan.txt"), "Quarterly planning notes.\n");
    created(QStringLiteral("Research"));
    ASSERT_EQ(awaitResult(vm->startIndexing({ docs })).kind, IndexingStartOutcome::Kind::Started);
    const QHash<QString, BrainFiles> before = rowsByName(main);

    Result<IndexingLease> held
        = indexing->hub->acquireLock(QStringLiteral("other"), QStringLiteral("Other"), model.model, model.provider);
    ASSERT_TRUE(held.ok());
    // Here the file is named by its path in the first list and no row is given, the other way to
    // ask for a removal.
    Result<void> removed
        = vm->removals().removeFileFromBrain({ before.value(QStringLiteral("plan.txt")).path.value() }, QString());
    ASSERT_FALSE(removed.ok());
    EXPECT_EQ(removed.error().message(), BrainViewModel::lockHeldMessage);
    EXPECT_FALSE(vm->isLoading.get());
    EXPECT_FALSE(vm->removals().isDeletingFiles.get());
    // Compared by number and by the file in question, so neither a partial removal nor an added
    // row would pass.
    EXPECT_EQ(rowsByName(main).keys().size(), before.keys().size());
    EXPECT_TRUE(rowsByName(main).contains(QStringLiteral("plan.txt")));
}

TEST_F(BrainViewModelTest, ARemovalWhoseRecordsCannotBeSavedKeepsTheFilesChunks)
{
    const QString docs = dir.path() + QStringLiteral("/docs");
    writeFile(docs + QStringLiteral("/plan.txt"), "Quarterly planning notes.\n");
    const BrainItemNew brain = created(QStringLiteral("Research"));
    ASSERT_EQ(awaitResult(vm->startIndexing({ docs })).kind, IndexingStartOutcome::Kind::Started);
    const QHash<QString, BrainFiles> before = rowsByName(main);
    {
        // As a full disk or another program's lock would: the records cannot change.
        sqlite::Database raw = sqlite::Database::open(main.filePath()).value();
        ASSERT_TRUE(raw.exec(QStringLiteral("CREATE TRIGGER refuse BEFORE DELETE ON \"BrainFiles\" BEGIN "
                                            "SELECT RAISE(ABORT, 'refused'); END"))
                        .ok());
    }
    // The start succeeds even though the records cannot be saved. That failure comes later, on a
    // worker, and reaches the user through the banner.
    ASSERT_TRUE(vm->removals()
                    .removeFileFromBrain({}, QStringLiteral("plan.txt"), before.value(QStringLiteral("plan.txt")))
                    .ok());
    ASSERT_TRUE(async_test::processEventsUntil([&] { return !vm->removals().isDeletingFiles.get(); }));
    // The word comes from the trigger's own message, so it proves that the banner carries the
    // store's reason.
    EXPECT_TRUE(vm->bannerMessage.get().contains(QStringLiteral("refused"))) << vm->bannerMessage.get().toStdString();
    EXPECT_FALSE(indexing->hub->isAcquired());
    EXPECT_TRUE(rowsByName(main).contains(QStringLiteral("plan.txt")));
    VectorStore::Options options;
    options.preference = model;
    auto store = VectorStore::open(*BrainItemHub::indexFolder(brain, brainsDirectory()), options);
    // The index is opened again from disk. It must neither ask for a rebuild nor have lost the
    // single chunk of the file.
    EXPECT_FALSE(store->needsReindex().has_value());
    ASSERT_EQ(store->documents().size(), 1) << "a record that still says indexed keeps its chunks";
    EXPECT_TRUE(store->documents().first().source().endsWith(QStringLiteral("plan.txt")));
    EXPECT_FALSE(vm->removals().isDeletingFiles.get());
}

TEST_F(BrainViewModelTest, ARunFinishesAgainstItsOwnBrainWhileTheSelectionMoves)
{
    const QString docs = dir.path() + QStringLiteral("/docs");
    writeFile(docs + QStringLiteral("/plan.txt"), "Quarterly planning notes.\n");
    const BrainItemNew other = created(QStringLiteral("Other"));
    const BrainItemNew indexed = created(QStringLiteral("Indexed"));

    bool started = false;
    auto run = vm->startIndexing({ docs }, [&](IndexingStartOutcome outcome) {
        // The selection moves inside the callback, when the run has started and still has its end
        // to write. From here on the run has to go by the brain it was started for.
        started = outcome.kind == IndexingStartOutcome::Kind::Started;
        // The user moves on while the run goes on.
        vm->selectBrain(other.objectId);
    });
    const IndexingStartOutcome outcome = awaitResult(std::move(run));
    EXPECT_TRUE(started);
    EXPECT_EQ(outcome.kind, IndexingStartOutcome::Kind::Started);
    ASSERT_TRUE(vm->selectedBrain.get().has_value());
    EXPECT_EQ(vm->selectedBrain.get()->objectId, other.objectId) << "the run never takes the selection back";
    // The file is counted under the brain the run was started for, and the next check shows that
    // the selected brain got none.
    EXPECT_EQ(awaitResult(vm->fileCountBadges().loadTotalFileCountForBrain(*indexed.brainId)), 1);
    EXPECT_EQ(awaitResult(vm->fileCountBadges().loadTotalFileCountForBrain(*other.brainId)), 0);
    EXPECT_EQ(vm->connectedSources().documentsCount(), 0);
}

TEST_F(BrainViewModelTest, DeletingAnIntegrationTakesAllItsEntriesOrNothing)
{
    using namespace brainfiletest;
    InMemorySecretStore secrets;
    BrainViewModelServices withSecrets = services();
    withSecrets.secrets = &secrets;
    vm = std::make_unique<BrainViewModel>(withSecrets);
    const BrainItemNew brain = created(QStringLiteral("Connected"));
    const QUuid notion = integration(QStringLiteral("notion"));
    // What the integration signed in with, and a secret of another one that must stay.
    const QString id = notion.toString(QUuid::WithoutBraces);
    const QString otherToken = integrationTokenAccount(QUuid::createUuid().toString(QUuid::WithoutBraces));
    // Two of the secrets belong to this integration, under two services, and the third to an
    // unrelated id. A removal that cleared a whole service would take that last one too.
    for (const auto& [service, account] : { std::pair { integrationTokenService, integrationTokenAccount(id) },
             std::pair { driveCredentialService, driveCredentialAccount(id) },
             std::pair { integrationTokenService, otherToken } }) {
        ASSERT_TRUE(awaitResult(secrets.set(service, account, SecretString(QStringLiteral("secret")))).ok());
    }
    BrainFileGraph graph;
    QList<QUuid> pages;
    for (const char* page : { "https://notion.so/a", "https://notion.so/b" }) {
        pages.append(leaf(graph, QString::fromUtf8(page), 1, brainfile::typeIntegrations));
        graph.edit(pages.back()).externalIntegration = notion;
    }
    // One page stays at the top level and the other goes below a folder, so both depths are
    // covered by one removal.
    const QUuid first = pages.takeFirst();
    const QUuid nestedHolder = folder(graph, QStringLiteral("/workspace"), pages, brainfile::typeIntegrations);
    graph.edit(nestedHolder).externalIntegration = notion;
    const QUuid own = leaf(graph, QStringLiteral("/docs/own.txt"), 1);
    storeFiles(brain, graph, { first, nestedHolder, own });

    Result<IndexingLease> held
        = indexing->hub->acquireLock(QStringLiteral("other"), QStringLiteral("Other"), model.model, model.provider);
    ASSERT_TRUE(held.ok());
    ASSERT_FALSE(vm->removals().deleteIntegration(notion).ok());
    // Two pages, the folder that holds one of them and the user's own file.
    EXPECT_EQ(rowsByName(main).size(), 4) << "a refused lock removes nothing";
    EXPECT_TRUE(main.viewContext().fetchObject<ExternalIntegration>(notion)->has_value()) << "and keeps the record";
    EXPECT_TRUE(awaitResult(secrets.get(integrationTokenService, integrationTokenAccount(id))).value().has_value())
        << "and its token";
    // Given back so that the same call can be tried again, this time with the lock free.
    ASSERT_TRUE(held->release().ok());

    ASSERT_TRUE(vm->removals().deleteIntegration(notion).ok());
    ASSERT_TRUE(async_test::processEventsUntil([&] { return !vm->removals().isDeletingFiles.get(); }));
    const QHash<QString, BrainFiles> rows = rowsByName(main);
    EXPECT_EQ(rows.keys(), QStringList { QStringLiteral("own.txt") }) << "every entry, the nested ones too";
    EXPECT_EQ(rows.value(QStringLiteral("own.txt")).isLoaded, 1);
    EXPECT_FALSE(main.viewContext().fetchObject<ExternalIntegration>(notion)->has_value());
    // Both services are checked for this id, and the secret of the other integration must still be
    // there.
    EXPECT_FALSE(awaitResult(secrets.get(integrationTokenService, integrationTokenAccount(id))).value().has_value());
    EXPECT_FALSE(awaitResult(secrets.get(driveCredentialService, driveCredentialAccount(id))).value().has_value());
    EXPECT_TRUE(awaitResult(secrets.get(integrationTokenService, otherToken)).value().has_value());
}

/// The integration records that point at a brain, by kind.
QHash<QString, ExternalIntegration> integrationsByKind(ObjectStore& store, const BrainItemNew& brain)
{
    QHash<QString, ExternalIntegration> byKind;
    const Result<QList<ExternalIntegration>> all = store.viewContext().fetch<ExternalIntegration>();
    EXPECT_TRUE(all.ok());
    for (const ExternalIntegration& record : all.value()) {
        // Records are matched by the brain's store key; those made without a brain are passed
        // over.
        if (record.brainItemNew == brain.objectId) {
            EXPECT_FALSE(byKind.contains(record.integrationType.value_or(QString()))) << "one record per kind";
            byKind.insert(record.integrationType.value_or(QString()), record);
        }
    }
    return byKind;
}

TEST_F(BrainViewModelTest, ANewBrainGetsOneInactiveIntegrationPerKindThatGoesWithIt)
{
    const BrainItemNew work = created(QStringLiteral("Work"));
    const BrainItemNew home = created(QStringLiteral("Home"));
    QHash<QString, ExternalIntegration> records = integrationsByKind(main, work);
    const QStringList kinds { QStringLiteral("appleNotes"), QStringLiteral("devonthink"), QStringLiteral("loqseq"),
        QStringLiteral("notion"), QStringLiteral("obsidian"), QStringLiteral("roam"), QStringLiteral("zoom") };
    QStringList stored = records.keys();
    stored.sort();
    // The stored kinds are sorted first, because the keys of a hash come in no fixed order.
    EXPECT_EQ(stored, kinds) << "every kind but the hidden drive";
    const ExternalIntegration notes = records.value(QStringLiteral("appleNotes"));
    EXPECT_EQ(notes.title, QStringLiteral("Applenotes"));
    EXPECT_EQ(records.value(QStringLiteral("devonthink")).title, QStringLiteral("Devonthink"));
    EXPECT_FALSE(notes.isActive);
    // Taken from the brain when the record is made. Later tests show that the two can part.
    EXPECT_EQ(notes.autoSync, work.autoSync);
    EXPECT_EQ(notes.brainID, work.brainId);
    ASSERT_TRUE(notes.externalIntergrationID.has_value());
    // Each record gets an identifier of its own, apart from its store key, and lookups from
    // outside go by that one.
    EXPECT_NE(*notes.externalIntergrationID, *records.value(QStringLiteral("zoom")).externalIntergrationID);

    // A rename saves the brain again but is not a new brain.
    BrainItemNew renamed = work;
    renamed.name = QStringLiteral("Work notes");
    ASSERT_TRUE(vm->saveBrain(renamed).ok());
    // The second save must not add another set, so the number stays at seven.
    EXPECT_EQ(integrationsByKind(main, work).size(), 7);

    // Asking for a kind returns the brain's own record; a missing kind is made once.
    vm->selectBrain(work.objectId);
    const std::optional<ExternalIntegration> notion
        = vm->integrations().getOrCreateIntegration(indexing::IntegrationType::Notion);
    ASSERT_TRUE(notion.has_value());
    EXPECT_EQ(notion->objectId, records.value(QStringLiteral("notion")).objectId);
    const std::optional<ExternalIntegration> drive
        = vm->integrations().getOrCreateIntegration(indexing::IntegrationType::GoogleDrive);
    ASSERT_TRUE(drive.has_value());
    EXPECT_EQ(drive->title, QStringLiteral("Googledrive"));
    // Asked a second time, it must return the record just made. The total of eight below confirms
    // that nothing was added.
    EXPECT_EQ(
        vm->integrations().getOrCreateIntegration(indexing::IntegrationType::GoogleDrive)->objectId, drive->objectId);
    EXPECT_EQ(integrationsByKind(main, work).size(), 8);

    ASSERT_TRUE(vm->removeBrain(work.objectId).ok());
    EXPECT_TRUE(integrationsByKind(main, work).isEmpty()) << "no record outlives its brain";
    // The removed brain had eight records, the drive among them; the other brain's seven point at
    // another key and stay.
    EXPECT_EQ(integrationsByKind(main, home).size(), 7) << "another brain keeps its own";

    EXPECT_FALSE(vm->integrations().getOrCreateIntegration(indexing::IntegrationType::Zoom).has_value())
        << "no brain selected";
}

TEST_F(BrainViewModelTest, OnlyRefreshedIntegrationsCountAsConnected)
{
    const BrainItemNew brain = created(QStringLiteral("Linked"));
    vm->selectBrain(brain.objectId);
    EXPECT_TRUE(vm->integrations().getConnectedIntegrations().isEmpty());
    const QHash<QString, ExternalIntegration> records = integrationsByKind(main, brain);
    // This call is what marks a record as active. New records start inactive, which is why nothing
    // was connected before it.
    ASSERT_TRUE(vm->integrations().updateIntegration(records.value(QStringLiteral("notion")).objectId).ok());
    ASSERT_TRUE(vm->integrations().updateIntegration(records.value(QStringLiteral("zoom")).objectId).ok());

    QStringList connected;
    for (const ExternalIntegration& record : vm->integrations().getConnectedIntegrations()) {
        connected << record.integrationType.value_or(QString());
    }
    connected.sort();
    EXPECT_EQ(connected, (QStringList { QStringLiteral("notion"), QStringLiteral("zoom") }));
    // `notion` is one of the default kinds, so of the two connected integrations `zoom` alone is
    // left here.
    ASSERT_EQ(vm->integrations().getConnectedNonDefaultIntegrations().size(), 1);
    EXPECT_EQ(vm->integrations().getConnectedNonDefaultIntegrations().first().integrationType, QStringLiteral("zoom"));
    EXPECT_TRUE(vm->integrations().isDefaultIntegrationConnected(indexing::IntegrationType::Notion));
    EXPECT_FALSE(vm->integrations().isDefaultIntegrationConnected(indexing::IntegrationType::AppleNotes));
    EXPECT_EQ(vm->integrations().getConnectedDefaultIntegration(indexing::IntegrationType::Notion)->objectId,
        records.value(QStringLiteral("notion")).objectId);
    EXPECT_FALSE(vm->integrations().updateIntegration(QUuid::createUuid()).ok()) << "an unknown record is an error";
}

TEST_F(BrainViewModelTest, AutoSyncFollowsTheBrainAndEachIntegrationToItsOwnFiles)
{
    using namespace brainfiletest;
    const BrainItemNew brain = created(QStringLiteral("Synced"));
    vm->selectBrain(brain.objectId);
    const QHash<QString, ExternalIntegration> records = integrationsByKind(main, brain);
    const QUuid zoom = records.value(QStringLiteral("zoom")).objectId;
    ASSERT_TRUE(vm->integrations().updateIntegration(zoom).ok());
    BrainFileGraph graph;
    const QUuid meeting = leaf(graph, QStringLiteral("zoom_meeting_1"), 1, brainfile::typeIntegrations);
    const QUuid recordings = folder(graph, QStringLiteral("/zoom"), { meeting }, brainfile::typeIntegrations);
    // The folder carries the link to the integration and the meeting below it does not, so a
    // change has to follow the tree down and not just compare the link on each row.
    graph.edit(recordings).externalIntegration = zoom;
    const QUuid own = leaf(graph, QStringLiteral("/docs/own.txt"), 1);
    storeFiles(brain, graph, { recordings, own });

    // Set for the whole brain: it reaches its files at every depth and the integrations that are
    // active.
    ASSERT_TRUE(vm->autoSync().setAutoSync(true, brain.objectId).ok());
    QHash<QString, BrainFiles> rows = rowsByName(main);
    EXPECT_TRUE(rows.value(QStringLiteral("own.txt")).canSync);
    EXPECT_TRUE(rows.value(QStringLiteral("zoom_meeting_1")).canSync) << "files below folders too";
    EXPECT_TRUE(vm->selectedBrain.get()->autoSync);
    QHash<QString, ExternalIntegration> after = integrationsByKind(main, brain);
    EXPECT_TRUE(after.value(QStringLiteral("zoom")).autoSync) << "an active integration follows the brain";
    EXPECT_FALSE(after.value(QStringLiteral("notion")).autoSync) << "an inactive one keeps its choice";

    ASSERT_TRUE(async_test::awaitResult(vm->autoSync().updateIntegrationAutoSync(zoom, false)).ok());
    rows = rowsByName(main);
    // The meeting has no link of its own and still changes, because it lies below the
    // integration's folder.
    EXPECT_FALSE(rows.value(QStringLiteral("zoom_meeting_1")).canSync);
    EXPECT_TRUE(rows.value(QStringLiteral("own.txt")).canSync) << "files of no integration are not touched";
    EXPECT_FALSE(integrationsByKind(main, brain).value(QStringLiteral("zoom")).autoSync);

    const Result<void> unknown = vm->autoSync().setAutoSync(true, QUuid::createUuid());
    ASSERT_FALSE(unknown.ok());
    EXPECT_EQ(unknown.error().domain(), QStringLiteral("Corvane.AutoSync"));
    EXPECT_EQ(unknown.error().code(), -1);
}

// The integration card's box writes the brain's whole tree while another connection holds the
// store's write lock, which it gives back only once the window's thread runs its events again. A
// write made on the window's thread would hold that thread until the lock's wait ran out and
// then fail; a worker's write waits for it and goes through.
TEST_F(BrainViewModelTest, AnIntegrationsAutoSyncIsWrittenOnAWorkerWhileTheWindowsThreadRuns)
{
    using namespace brainfiletest;
    const BrainItemNew brain = created(QStringLiteral("Synced"));
    vm->selectBrain(brain.objectId);
    const QUuid zoom = integrationsByKind(main, brain).value(QStringLiteral("zoom")).objectId;
    ASSERT_TRUE(vm->integrations().updateIntegration(zoom).ok());
    BrainFileGraph graph;
    const QUuid meeting = leaf(graph, QStringLiteral("zoom_meeting_1"), 1, brainfile::typeIntegrations);
    const QUuid recordings = folder(graph, QStringLiteral("/zoom"), { meeting }, brainfile::typeIntegrations);
    graph.edit(recordings).externalIntegration = zoom;
    storeFiles(brain, graph, { recordings });

    Result<sqlite::Database> other = main.openConnection();
    ASSERT_TRUE(other.ok());
    // `BEGIN IMMEDIATE` takes the write lock at once and not at the first write, so the store is
    // locked before the update is asked for.
    ASSERT_TRUE(other->exec(QStringLiteral("BEGIN IMMEDIATE")).ok());
    QObject releaser;
    bool released = false;
    // A timer of zero fires when this thread next turns its event loop, which happens inside the
    // wait below. The context object is declared after the connection and destroyed before it, so
    // the timer cannot fire once the connection is gone.
    QTimer::singleShot(0, &releaser, [&] { released = other->exec(QStringLiteral("ROLLBACK")).ok(); });

    const Result<void> written = awaitResult(vm->autoSync().updateIntegrationAutoSync(zoom, true));

    ASSERT_TRUE(written.ok()) << written.error().describe().toStdString();
    EXPECT_TRUE(released);
    EXPECT_TRUE(rowsByName(main).value(QStringLiteral("zoom_meeting_1")).canSync);
    EXPECT_TRUE(integrationsByKind(main, brain).value(QStringLiteral("zoom")).autoSync);
    EXPECT_FALSE(awaitResult(vm->autoSync().updateIntegrationAutoSync(QUuid::createUuid(), true)).ok())
        << "an unknown record is an error";
}

TEST_F(BrainViewModelTest, DeletingAllBrainsRemovesEachTheWholeWay)
{
    const BrainItemNew first = created(QStringLiteral("First"));
    const BrainItemNew second = created(QStringLiteral("Second"));
    addThread(first);
    addThread(second);
    QStringList folders;
    for (const BrainItemNew& brain : { first, second }) {
        const std::optional<QString> folder = BrainItemHub::indexFolder(brain, brainsDirectory());
        ASSERT_TRUE(folder.has_value());
        ASSERT_TRUE(QDir().mkpath(*folder));
        // The folders are noted now, while the records exist, and looked for once the brains are
        // gone.
        folders << *folder;
    }
    vm->selectBrain(second.objectId);

    const Result<int> removed = vm->deleteAllBrains();
    ASSERT_TRUE(removed.ok());
    EXPECT_EQ(removed.value(), 2);
    EXPECT_TRUE(vm->brain.get().isEmpty());
    EXPECT_FALSE(vm->selectedBrain.get().has_value());
    EXPECT_EQ(threadsOf(first) + threadsOf(second), 0);
    for (const QString& folder : folders) {
        EXPECT_FALSE(QDir(folder).exists()) << "an index left behind would answer for a later brain of that name";
    }
    EXPECT_EQ(forgotten.size(), 2);
    // Both brains came with integration records when they were created, so an empty table shows
    // that these went too.
    EXPECT_EQ(main.viewContext().fetch<ExternalIntegration>()->size(), 0);
}

/// A brain whose files come from disk, captured notes and two integrations, to read one source
/// of it at a time.
class BrainSourcesTest : public BrainViewModelTest
{
protected:
    static qint16 state(indexing::FileLoadedType type) { return indexing::rawValue(type); }

    /// An integration record with its own identifier; its store key.
    QUuid connected(const QString& type, const QUuid& externalId)
    {
        // Has an identifier of its own, which the source figures are asked by, and no link to a
        // brain; the rows it owns tie it to one.
        ExternalIntegration record;
        record.integrationType = type;
        record.externalIntergrationID = externalId;
        main.viewContext().insert(record);
        EXPECT_TRUE(main.viewContext().save().ok());
        return record.objectId;
    }

    void SetUp() override
    {
        using namespace brainfiletest;
        using indexing::FileLoadedType;
        brain = created(QStringLiteral("Sources"));
        BrainFileGraph graph;
        // One file for each of five states, so every figure below can be traced to a single row.
        const QUuid docs = folder(graph, QStringLiteral("/docs"),
            { leaf(graph, QStringLiteral("/docs/a"), state(FileLoadedType::Indexed)),
                leaf(graph, QStringLiteral("/docs/b"), state(FileLoadedType::UpdatedIndex)),
                leaf(graph, QStringLiteral("/docs/c"), state(FileLoadedType::BackEndIssue)),
                leaf(graph, QStringLiteral("/docs/d"), state(FileLoadedType::UnSupported)),
                leaf(graph, QStringLiteral("/docs/e"), state(FileLoadedType::PartiallyIndexed)) });
        graph.edit(docs).canSync = true;
        graph.edit(docs).updateTime = synced;
        const QUuid unsynced = folder(graph, QStringLiteral("/old"), {});
        // Five days newer than `/docs` but not set to sync. If it were taken into account, the
        // last sync time would come out wrong.
        graph.edit(unsynced).updateTime = synced.addDays(5);
        QList<QUuid> roots { docs, unsynced,
            leaf(graph, QStringLiteral("/n/1"), state(FileLoadedType::Indexed), QStringLiteral("Notes")),
            leaf(graph, QStringLiteral("/n/2"), state(FileLoadedType::NotIndexed), brainfile::typeNotes) };
        const QUuid recordA = connected(QStringLiteral("notion"), notionId);
        const QUuid recordB = connected(QStringLiteral("obsidian"), obsidianId);
        const QUuid vault = folder(graph, QStringLiteral("/vault"),
            { leaf(graph, QStringLiteral("/vault/x"), state(FileLoadedType::Indexed), brainfile::typeIntegrations) },
            brainfile::typeIntegrations);
        graph.edit(vault).canSync = true;
        graph.edit(vault).externalIntegration = recordB;
        // Here the file below the folder carries the link as well, so figures for this integration
        // can count it directly.
        graph.edit(graph.children(vault)->first()).externalIntegration = recordB;
        roots.append(vault);
        // Two top-level pages without a folder, both unsupported, to set against the single
        // indexed file of the other integration.
        for (int i = 0; i < 2; ++i) {
            const QUuid page = leaf(graph, QStringLiteral("https://notion.so/p%1").arg(i),
                state(FileLoadedType::UnSupported), brainfile::typeIntegrations);
            graph.edit(page).externalIntegration = recordA;
            roots.append(page);
        }
        storeFiles(brain, graph, roots);
    }

    BrainItemNew brain;
    const QUuid notionId = QUuid::createUuid();
    const QUuid obsidianId = QUuid::createUuid();
    const QDateTime synced = QDateTime::fromSecsSinceEpoch(1'700'000'000, Qt::UTC);
};

TEST_F(BrainSourcesTest, EachSourceCountsItsOwnFilesByState)
{
    using Kind = indexing::BrainFileType;
    struct Case
    {
        Kind kind;
        std::optional<QUuid> integration;
        filelist::SourceStatistics expected;
    };
    // total, indexed, processing, failed, unsupported
    const QList<Case> cases {
        { Kind::File, std::nullopt, { 5, 1, 1, 1, 1 } },
        { Kind::Notes, std::nullopt, { 2, 1, 0, 1, 0 } },
        { Kind::Integrations, std::nullopt, { 3, 1, 0, 0, 2 } },
        { Kind::Integrations, notionId, { 2, 0, 0, 0, 2 } },
        { Kind::Integrations, obsidianId, { 1, 1, 0, 0, 0 } },
        { Kind::WebURL, std::nullopt, {} },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(indexing::rawValue(c.kind).toStdString());
        EXPECT_EQ(vm->sourceFigures().getSourceStatistics(c.kind, c.integration), c.expected);
        // The direct call above works the figure out without storing it, so the cache still
        // answers with the empty default until the refresh.
        EXPECT_EQ(vm->sourceFigures().cachedSourceStatistics(c.kind, c.integration), filelist::SourceStatistics())
            << "nothing cached before a refresh";
        awaitDone(vm->sourceFigures().refreshSourceMetadata(c.kind, c.integration));
        EXPECT_EQ(vm->sourceFigures().cachedSourceStatistics(c.kind, c.integration), c.expected);
    }
    EXPECT_EQ(vm->sourceFigures().getLastSyncTime(Kind::File), synced) << "a root that does not sync gives no time";
    EXPECT_EQ(vm->sourceFigures().cachedLastSyncTime(Kind::File, std::nullopt), synced);
    EXPECT_FALSE(vm->sourceFigures().cachedLastSyncTime(Kind::Notes, std::nullopt).has_value());
    // When no date is known the cache holds no entry for the key, instead of an entry without a
    // value.
    EXPECT_FALSE(vm->sourceFigures().sourceLastSyncCache.get().contains(
        *vm->sourceFigures().sourceMetadataCacheKey(Kind::Notes, std::nullopt)));
}

TEST_F(BrainSourcesTest, WatchedFoldersAreTheSyncedTopLevelFoldersOfTheSource)
{
    using Kind = indexing::BrainFileType;
    // `/old` is also a top-level folder but does not sync, so it is missing here. The number
    // beside a folder is its count of files.
    EXPECT_EQ(
        vm->sourceFigures().getWatchedFolders(Kind::File), (QList<WatchedFolder> { { QStringLiteral("/docs"), 5 } }));
    EXPECT_EQ(vm->sourceFigures().getWatchedFolders(Kind::Integrations, obsidianId),
        (QList<WatchedFolder> { { QStringLiteral("/vault"), 1 } }));
    EXPECT_TRUE(vm->sourceFigures().getWatchedFolders(Kind::Integrations).isEmpty())
        << "without an identifier only folders of no integration are watched";
    // With no brain selected there is no key to store figures under, and the direct calls answer
    // with empty results.
    vm->selectBrain(QUuid());
    EXPECT_TRUE(vm->sourceFigures().getWatchedFolders(Kind::File).isEmpty());
    EXPECT_EQ(vm->sourceFigures().getSourceStatistics(Kind::File), filelist::SourceStatistics());
    EXPECT_FALSE(vm->sourceFigures().sourceMetadataCacheKey(Kind::File, std::nullopt).has_value());
}

TEST_F(BrainSourcesTest, FiguresBelongToTheBrainTheyWereMadeFor)
{
    using Kind = indexing::BrainFileType;
    const std::optional<QString> firstKey = vm->sourceFigures().sourceMetadataCacheKey(Kind::File, std::nullopt);
    // The figures are worked out on the pool; with every pool thread held they cannot be ready
    // before the selection moves (a worker that finished first would rightly file them under the
    // brain still selected, and the case would not be the one meant here).
    // Shared with the holders: on a busy machine some of them start only after this test has ended.
    const auto go = std::make_shared<QSemaphore>();
    // One holder for each thread the pool may run, so the figures asked for next stay queued.
    const int held = workerPool().maxThreadCount();
    for (int i = 0; i < held; ++i) {
        async_test::startOnPool([go] { go->acquire(); });
    }
    auto late = vm->sourceFigures().refreshSourceMetadata(Kind::File);
    // Creating a brain also selects it, and this happens while the first brain's figures are still
    // waiting for a thread.
    const BrainItemNew other = created(QStringLiteral("Sources 2"));
    go->release(held);
    awaitDone(std::move(late));
    EXPECT_TRUE(vm->sourceFigures().sourceStatisticsCache.get().isEmpty())
        << "a result for a brain no longer selected is dropped";
    EXPECT_NE(vm->sourceFigures().sourceMetadataCacheKey(Kind::File, std::nullopt), firstKey);
    EXPECT_EQ(vm->sourceFigures().cachedSourceStatistics(Kind::File, std::nullopt), filelist::SourceStatistics());

    // Goes back and counts properly this time, so there is an entry of the first brain for the
    // second to leave alone and for the removal to clear.
    vm->selectBrain(brain.objectId);
    awaitDone(vm->sourceFigures().refreshSourceMetadata(Kind::File));
    vm->selectBrain(other.objectId);
    EXPECT_EQ(vm->sourceFigures().cachedSourceStatistics(Kind::File, std::nullopt).total, 0)
        << "the other brain's entry stays its own";
    ASSERT_TRUE(vm->removeBrain(brain.objectId).ok());
    EXPECT_TRUE(vm->sourceFigures().sourceStatisticsCache.get().isEmpty()) << "a removed brain's figures go with it";
    EXPECT_TRUE(vm->sourceFigures().sourceLastSyncCache.get().isEmpty());
}

TEST_F(BrainSourcesTest, CountsByKindAndStatusCoverEveryKindAndIntegration)
{
    awaitDone(vm->statusCounts().refreshTotalFilesCount());
    const QHash<QString, int>& counts = vm->statusCounts().totalFilesCount.get();
    // The second term stands for the two integrations that own rows here, with four statuses each.
    EXPECT_EQ(counts.size(), 20 + 2 * 4);
    const auto notion = [this](const char* status) -> QString {
        // Integration keys are the identifier in upper case without braces, followed by the
        // status. The other keys start with the stored text of the kind, such as `Notes Captured`.
        return notionId.toString(QUuid::WithoutBraces).toUpper() + QLatin1String(status);
    };
    // For files, `notIndexed` is three: all five less the indexed and the unsupported one. It
    // therefore takes in the failed and the partly indexed files, unlike the separate states of
    // the source figures.
    const QList<std::pair<QString, int>> expected {
        { QStringLiteral("fileallFiles"), 5 },
        { QStringLiteral("fileindexed"), 1 },
        { QStringLiteral("filenotIndexed"), 3 },
        { QStringLiteral("fileunSupported"), 1 },
        { QStringLiteral("Notes CapturedallFiles"), 2 },
        { QStringLiteral("webURLallFiles"), 0 },
        { QStringLiteral("integrationsallFiles"), 3 },
        { notion("allFiles"), 2 },
        { notion("unSupported"), 2 },
        { notion("notIndexed"), 0 },
    };
    for (const auto& [key, count] : expected) {
        // A missing key would read as -1, so an expected 0 proves that the count was made and
        // found nothing.
        EXPECT_EQ(counts.value(key, -1), count) << key.toStdString();
        EXPECT_EQ(vm->statusCounts().filteredBrainFilesArray.value(key).size(), count) << key.toStdString();
    }
    EXPECT_TRUE(vm->statusCounts().boundedTotalFilesCountKeys.get().isEmpty());

    // Started for the first brain and overtaken by the creation of another, which becomes the
    // selected one.
    auto late = vm->statusCounts().refreshTotalFilesCount();
    created(QStringLiteral("Elsewhere"));
    awaitDone(std::move(late));
    EXPECT_EQ(vm->statusCounts().totalFilesCount.get().value(QStringLiteral("fileallFiles")), 0)
        << "counts made for the last brain never show under the new one";
}

TEST_F(BrainSourcesTest, OneCountAndARowsCountsAreReadNow)
{
    // Works out one entry without a full refresh and stores it under the same key that the refresh
    // would use.
    vm->statusCounts().getTotalCount(
        QStringLiteral("file"), std::nullopt, filelist::FilterBrainFileStatus::notIndexed, brain);
    EXPECT_EQ(vm->statusCounts().totalFilesCount.get().value(QStringLiteral("filenotIndexed")), 3);
    const std::optional<QList<BrainFiles>> supported = vm->statusCounts().getFileCountForType(
        QStringLiteral("integrations"), notionId, filelist::FilterBrainFileStatus::unSupported, brain);
    ASSERT_TRUE(supported.has_value());
    EXPECT_EQ(supported->size(), 2);

    std::optional<BrainFiles> docs;
    std::optional<BrainFiles> indexedFile;
    const Result<QList<BrainFiles>> storedRows = main.viewContext().fetch<BrainFiles>();
    for (const BrainFiles& row : storedRows.value()) {
        if (row.path == QStringLiteral("/docs")) {
            docs = row;
        } else if (row.path == QStringLiteral("/docs/a")) {
            indexedFile = row;
        }
    }
    ASSERT_TRUE(docs && indexedFile);
    EXPECT_EQ(vm->getFileCounts(*indexedFile), (BrainFileHub::FileCounts { 1, 1, 0 }));
    // The figures add up as 5 = 1 + 4, so the unsupported file counts among the remaining four
    // here, while the filtered count above gives three.
    EXPECT_EQ(vm->getFileCounts(*docs), (BrainFileHub::FileCounts { 5, 1, 4 }));
}

TEST_F(BrainViewModelTest, FilteredTrailsKeepEachClickedPathOnceAndCutTheHistory)
{
    vm->addFilteredClickedFilePath(QStringLiteral("/a"), true);
    vm->addFilteredClickedFilePath(QStringLiteral("/a"), true);
    // With `false` the path is not kept. The trail still holds `/a` alone, once although it was
    // added twice.
    vm->addFilteredClickedFilePath(QStringLiteral("/b"), false);
    EXPECT_EQ(vm->filteredClickedFilePaths.get(), QStringList { QStringLiteral("/a") });

    const QStringList trail = brainfiletest::texts({ "one", "two", "three" });
    // The index is the last entry to keep, so 1 leaves `one` and `two`. An index outside the
    // trail, on either side, empties the history.
    const QList<std::pair<int, QStringList>> cases {
        { 1, brainfiletest::texts({ "one", "two" }) },
        { 0, brainfiletest::texts({ "one" }) },
        { 2, trail },
        { 3, {} },
        { -1, {} },
    };
    for (const auto& [index, expected] : cases) {
        vm->setFilteredNavigationHistory(index, trail);
        EXPECT_EQ(vm->filteredNavigationHistory.get(), expected) << index;
    }
}

TEST_F(BrainViewModelTest, SourceFiguresThatReachTheBoundSaySo)
{
    using namespace brainfiletest;
    const BrainItemNew brain = created(QStringLiteral("Large sources"));
    BrainFileGraph graph;
    QList<QUuid> roots;
    for (int i = 0; i < FileCountBadges::brainFileCountBound + 5; ++i) {
        roots.append(leaf(graph, QStringLiteral("/f/%1").arg(i)));
    }
    storeFiles(brain, graph, roots);
    const filelist::SourceStatistics figures = vm->sourceFigures().getSourceStatistics(indexing::BrainFileType::File);
    // The total may stop at the bound, so the flag is what tells a reader that there can be more
    // files.
    EXPECT_TRUE(figures.reachedBound);
    EXPECT_LE(figures.total, FileCountBadges::brainFileCountBound);
    awaitDone(vm->statusCounts().refreshTotalFilesCount());
    EXPECT_TRUE(vm->statusCounts().boundedTotalFilesCountKeys.get().contains(QStringLiteral("fileallFiles")));
}

/// The parser of Notion pages, scripted: a text per page, and the tokens it was made with.
class NotionPageParser : public BaseParser
{
public:
    QString typeName() const override { return QStringLiteral("NotionParser"); }
    QCoro::Task<ParsedTexts> parseData(QStringList paths, std::optional<QString>) override
    {
        ParsedTexts texts;
        for (const QString& path : paths) {
            // The text names its page, so that two pages do not give the same content, and no
            // request is sent anywhere.
            texts.insert(path, ParseOutcome::fromText(QStringLiteral("Notion page text of ") + path));
        }
        co_return texts;
    }
};

/// Every Notion page counts as changed, with the token it was asked with kept.
class NotionChangeChecks : public SourceChangeChecks
{
public:
    QCoro::Task<std::optional<bool>> notionPageChanged(SecretString token, QString, QDateTime) override
    {
        // Records the token for the test and reports the page as changed, so that a run goes on to
        // read it instead of skipping it.
        tokens.append(token.reveal());
        co_return true;
    }
    QStringList tokens;
};

TEST_F(BrainViewModelTest, NotionPagesConnectWithTheTokenKeptOnlyInTheSecretStore)
{
    auto checks = std::make_shared<NotionChangeChecks>();
    indexing->checks = checks;
    InMemorySecretStore secrets;
    BrainViewModelServices s = services();
    s.secrets = &secrets;
    vm = std::make_unique<BrainViewModel>(s);
    // Reads from the same secret store that the controller writes to; this is how the run gets the
    // token again after the add has stored it.
    indexing->credentials = std::make_shared<IntegrationCredentials>(&secrets);
    QStringList tokens;
    QList<std::optional<QUuid>> readFor;
    indexing->parsers->setIntegrationParserFactory(
        [&tokens, &readFor](
            indexing::IntegrationType type, SecretString token, std::optional<QString>, ActiveBrain indexed) {
            EXPECT_EQ(type, indexing::IntegrationType::Notion);
            // The tokens noted here and those noted by the checks are joined at the end, and all
            // of them must be the one that was given.
            tokens.append(token.reveal());
            readFor.append(indexed.id);
            return std::make_shared<NotionPageParser>();
        });
    const BrainItemNew brain = created(QStringLiteral("Notion"));
    const std::optional<ExternalIntegration> notion
        = vm->integrations().getOrCreateIntegration(indexing::IntegrationType::Notion);
    ASSERT_TRUE(notion && notion->externalIntergrationID);
    const QUuid id = *notion->externalIntergrationID;

    const QStringList pages { QStringLiteral("https://www.notion.so/Plan-1"),
        QStringLiteral("https://www.notion.so/Log-2") };
    // The integration is valid here and the page list is empty; the next call turns that round.
    // Both must leave the integration unconnected.
    EXPECT_EQ(awaitResult(vm->integrationAdds().addNotion({}, SecretString(QStringLiteral("t")), id)).kind,
        IndexingStartOutcome::Kind::Rejected);
    EXPECT_EQ(
        awaitResult(vm->integrationAdds().addNotion(pages, SecretString(QStringLiteral("t")), QUuid::createUuid()))
            .kind,
        IndexingStartOutcome::Kind::Rejected)
        << "an identifier of no integration of this brain connects nothing";
    EXPECT_FALSE(vm->integrations().getConnectedDefaultIntegration(indexing::IntegrationType::Notion).has_value());

    const IndexingStartOutcome outcome
        = awaitResult(vm->integrationAdds().addNotion(pages, SecretString(QStringLiteral("secret-token")), id));
    ASSERT_EQ(outcome, IndexingStartOutcome::started(2));
    // The pages are read in a run that the add has started, so rows and tokens are compared after
    // loading has ended.
    ASSERT_TRUE(async_test::processEventsUntil([&] { return !vm->isLoading.get(); }));

    const std::optional<ExternalIntegration> connected
        = vm->integrations().getConnectedDefaultIntegration(indexing::IntegrationType::Notion);
    ASSERT_TRUE(connected.has_value()) << "the integration turned active";
    EXPECT_EQ(connected->selectedListArray(), (QStringList { pages[1], pages[0] })) << "newest first";
    ASSERT_TRUE(connected->apiSecretRef.has_value());
    // The record holds the account name under which the token is kept, not the token. The token
    // itself is read back from the secret store.
    const std::optional<SecretString> kept
        = awaitResult(secrets.get(integrationTokenService, *connected->apiSecretRef)).value();
    ASSERT_TRUE(kept.has_value());
    EXPECT_EQ(kept->reveal(), QStringLiteral("secret-token"));
    QStringList stored;
    const Result<QList<BrainFiles>> storedRows = main.viewContext().fetch<BrainFiles>();
    for (const BrainFiles& row : storedRows.value()) {
        if (row.externalIntegration == connected->objectId) {
            stored.append(row.path.value_or(QString()));
            EXPECT_EQ(row.type, brainfile::typeIntegrations);
            EXPECT_EQ(row.isLoaded, brainfile::indexed)
                << row.path->toStdString() << " " << row.error.value_or(QString()).toStdString();
        }
    }
    stored.sort();
    // Sorted by address, where `Log-2` comes before `Plan-1`. That happens to be the newest-first
    // order as well, but here it comes from the sort.
    EXPECT_EQ(stored, (QStringList { pages[1], pages[0] }));
    tokens.append(checks->tokens);
    // Two pages give two checks, and the parser is made once for both.
    EXPECT_EQ(tokens.size(), 3) << "the check of each page and the reading";
    EXPECT_TRUE(std::all_of(tokens.cbegin(), tokens.cend(), [](const QString& t) { return t == u"secret-token"; }));
    // The source is made for the brain its pages are indexed into, known by its id.
    EXPECT_EQ(readFor, QList<std::optional<QUuid>> { brain.brainId.value_or(brain.objectId) });
}

TEST_F(BrainViewModelTest, AppleNotesSaysItIsUnavailableAndChangesNothing)
{
    const BrainItemNew brain = created(QStringLiteral("Notes"));
    const std::optional<ExternalIntegration> notes
        = vm->integrations().getOrCreateIntegration(indexing::IntegrationType::AppleNotes);
    ASSERT_TRUE(notes.has_value());
    // Taken after the integration record was made, so the later comparison is about file rows the
    // two refused calls might add.
    const qsizetype rowsBefore = main.viewContext().fetch<BrainFiles>().value().size();
    const Result<void> attached = vm->integrationAdds().addAppleNotes(QUuid::createUuid(), notes->objectId);
    ASSERT_FALSE(attached.ok());
    EXPECT_EQ(attached.error().message(), IntegrationAdds::appleNotesUnavailableMessage);
    const Result<int> exported = awaitResult(vm->integrationAdds().connectSelectedNotes(notes->objectId));
    ASSERT_FALSE(exported.ok());
    // Both ways of adding notes must fail for the same reason, so the error domains are compared.
    EXPECT_EQ(exported.error().domain(), attached.error().domain());
    EXPECT_EQ(main.viewContext().fetch<BrainFiles>().value().size(), rowsBefore);
    EXPECT_FALSE(vm->integrations().isDefaultIntegrationConnected(indexing::IntegrationType::AppleNotes));
}

TEST_F(BrainViewModelTest, OpenChatAsksForTheSelectedBrainsChat)
{
    QStringList asked;
    BrainViewModelServices s = services();
    s.openBrainChat = [&asked](const QString& name) {
        asked.append(name);
    };
    vm = std::make_unique<BrainViewModel>(s);
    // Refused before the hook is called; the list of names below, with its single entry, confirms
    // it.
    EXPECT_FALSE(vm->openChat()) << "no brain selected";
    created(QStringLiteral("Team Wiki"));
    EXPECT_TRUE(vm->openChat());
    EXPECT_EQ(asked, QStringList { QStringLiteral("Team Wiki") });
}

TEST(BrainViewModelProgress, AnEmptyFolderIsNoProgressNotNaN)
{
    // A total of zero must give 0 and not a division, whose result for 0/0 would not be a number
    // and would reach the progress display.
    EXPECT_EQ(BrainIndexRuns::fraction(0, 0), 0.0);
    EXPECT_FALSE(std::isnan(BrainIndexRuns::fraction(0, 0)));
    EXPECT_DOUBLE_EQ(BrainIndexRuns::fraction(1, 4), 0.25);
}

TEST_F(BrainViewModelTest, ThePickersOfferTheModelsThatFitTheBrainInHand)
{
    EXPECT_TRUE(vm->embeddingModelChoices().empty()) << "no model lists, nothing offered";

    // Shared with the source below, so the test can change the list after the controller has been
    // built and see whether it is read again.
    auto unticked = std::make_shared<QStringList>();
    BrainViewModelServices withLists = services();
    withLists.modelLists = [unticked] {
        ModelListSources sources;
        sources.embeddingModels = [](AIProviderEnum kind) {
            return kind == AIProviderEnum::VoyageAI ? QStringList { QStringLiteral("voyage-3") } : QStringList();
        };
        sources.availableChatModels = [](AIProviderEnum kind) {
            return kind == AIProviderEnum::claude
                ? QStringList { QStringLiteral("claude-haiku"), QStringLiteral("claude-opus") }
                : QStringList();
        };
        sources.unselectedModels = [unticked](const QString& provider) -> std::optional<QStringList> {
            // No value means that nothing is known about a provider, while an empty list means
            // that no model has been unticked.
            return provider == u"Claude" ? std::optional<QStringList>(*unticked) : std::nullopt;
        };
        sources.openAIKeyKnown = true;
        return sources;
    };
    vm = std::make_unique<BrainViewModel>(withLists);

    BrainItemNew brain = created(QStringLiteral("Voyages"));
    brain.provider = QStringLiteral("VoyageAI");
    brain.model = QStringLiteral("voyage-3");
    // The choices follow the selected brain, so each change of model has to be saved before they
    // are asked for.
    ASSERT_TRUE(vm->saveBrain(brain).ok());
    EXPECT_EQ(vm->embeddingModelChoices(),
        ModelsByProvider({ { QStringLiteral("VoyageAI"), { QStringLiteral("voyage-3") } } }))
        << "a brain keeps to its model family";

    brain.provider = QStringLiteral("OpenAI");
    brain.model = QStringLiteral("text-embedding-3-large");
    ASSERT_TRUE(vm->saveBrain(brain).ok());
    const ModelsByProvider large = vm->embeddingModelChoices();
    // The brain's vectors belong to one model, so the other OpenAI models are left out along with
    // other providers.
    EXPECT_EQ(large.at(QStringLiteral("OpenAI")), QStringList { QStringLiteral("text-embedding-3-large") });
    EXPECT_FALSE(large.contains(QStringLiteral("VoyageAI")));

    // With no brain in hand there is no existing index to match, and the full lists are offered.
    vm->selectBrain(QUuid());
    const ModelsByProvider all = vm->embeddingModelChoices();
    EXPECT_EQ(all.at(QStringLiteral("VoyageAI")), QStringList { QStringLiteral("voyage-3") });
    EXPECT_EQ(all.at(QStringLiteral("OpenAI")).size(), 3) << "every OpenAI model once a key is known";

    EXPECT_EQ(vm->chatModelChoices().at(QStringLiteral("Claude")).size(), 2);
    *unticked = { QStringLiteral("claude-opus") };
    EXPECT_EQ(vm->chatModelChoices().at(QStringLiteral("Claude")), QStringList { QStringLiteral("claude-haiku") })
        << "read afresh: a model unticked a moment ago is gone";
}

// The address is taken by value, since a coroutine may outlive the text its caller passed. The
// title is built from the path, so `/a` gives `Title of /a`.
QCoro::Task<WebPageMeta> titledPage(QString address)
{
    WebPageMeta meta;
    meta.title = QStringLiteral("Title of ") + QUrl(address).path();
    co_return meta;
}

// Pages come in titled from their metadata, filed under the site, and only web addresses count.
TEST_F(BrainViewModelTest, WebAddressesBecomeTitledPageRowsOfTheBrain)
{
    BrainViewModelServices withPages = services();
    QStringList fetched;
    withPages.pageMeta = [&fetched](QString address) {
        fetched.append(address);
        return titledPage(std::move(address));
    };
    vm = std::make_unique<BrainViewModel>(withPages);
    const BrainItemNew brain = created(QStringLiteral("Site"));

    // Neither address has a web scheme, so the add ends before any metadata is asked for; the list
    // of fetches must still be empty.
    EXPECT_EQ(awaitResult(vm->webAdds().addWebAddresses(
                  { QStringLiteral("file:///etc/passwd"), QStringLiteral("javascript:x") },
                  QStringLiteral("https://example.com"))),
        IndexingStartOutcome::nothingIndexable(QStringLiteral("Only http and https web addresses can be added.")));
    EXPECT_TRUE(fetched.isEmpty());

    const IndexingStartOutcome outcome = awaitResult(vm->webAdds().addWebAddresses(
        { server.url(QStringLiteral("/a")).toString(), server.url(QStringLiteral("/b")).toString(),
            QStringLiteral("ftp://example.com/c") },
        server.baseUrl().toString()));
    // Three addresses were given, and the `ftp` one is dropped without stopping the other two.
    EXPECT_EQ(outcome, IndexingStartOutcome::started(2));
    EXPECT_EQ(fetched.size(), 2);

    QList<QUuid> roots;
    Result<BrainFileGraph> graph = BrainFileGraph::loadBrain(main.viewContext(), *vm->selectedBrain.get(), roots);
    ASSERT_TRUE(graph.ok());
    QStringList titles;
    for (const QUuid& root : roots) {
        if (graph->path(root) != QStringLiteral("127.0.0.1")) {
            continue;
        }
        for (const QUuid& page : graph->children(root).value_or(QList<QUuid>())) {
            titles.append(graph->row(page).urlTitle.value_or(QString()));
        }
    }
    EXPECT_EQ(titles, (QStringList { QStringLiteral("Title of /a"), QStringLiteral("Title of /b") }));
    EXPECT_EQ(vm->selectedBrain.get()->objectId, brain.objectId);

    // The same pages added again stay in the one site row, once each.
    awaitResult(vm->webAdds().addWebAddresses(
        { server.url(QStringLiteral("/a")).toString(), server.url(QStringLiteral("/b")).toString() },
        server.baseUrl().toString()));
    // Emptied so that keys from the first load cannot be taken for rows of the second.
    roots.clear();
    graph = BrainFileGraph::loadBrain(main.viewContext(), *vm->selectedBrain.get(), roots);
    ASSERT_TRUE(graph.ok());
    QList<QUuid> siteRows;
    for (const QUuid& root : roots) {
        if (graph->path(root) == QStringLiteral("127.0.0.1")) {
            siteRows.append(root);
        }
    }
    ASSERT_EQ(siteRows.size(), 1);
    EXPECT_EQ(graph->children(siteRows.front()).value_or(QList<QUuid>()).size(), 2);
}

/// A page loader that serves one article and notes the thread each load was asked on.
class RecordingPageLoader : public HeadlessPageFetcher
{
public:
    QCoro::Task<Result<QString>> fetchContent(QString, OutsideAddressGuard) override
    {
        // Notes the thread that asks, which is what the test compares. The markup is an article
        // with enough text for a reader to find its main part.
        askedOn.append(QThread::currentThread());
        co_return QStringLiteral(
            "<html><head><title>Harvest</title></head><body><article><h1>Harvest notes</h1>"
            "<p>The orchard was picked in the third week of September, two weeks later than the year before, "
            "because the spring frost held the blossom back.</p></article></body></html>");
    }

    QList<QThread*> askedOn;
};

// A brain's run reads its documents on the indexing hub's thread; the web reader belongs to the
// window's thread, so a page is loaded there and its text reaches the brain all the same.
TEST_F(BrainViewModelTest, APageAddedToABrainIsLoadedOnTheWindowsThreadWhileTheRunParsesOnItsOwn)
{
    auto loader = std::make_shared<RecordingPageLoader>();
    ParserServices parserServices;
    parserServices.scheduler = std::make_shared<ParseScheduler>();
    parserServices.web.pages = loader;
    auto dispatch = std::make_shared<ParserDispatch>(parserServices);
    indexing->parsers = std::make_shared<ParserCaller>(dispatch);
    indexing::connectWebParsers(*indexing, dispatch);
    QList<QThread*> parsedOn;
    // Notes the thread on which the run makes its web parser. That must be the hub's own thread,
    // while the page itself is loaded on the application's.
    indexing->parsers->setWebParserFactory([dispatch, &parsedOn] {
        parsedOn.append(QThread::currentThread());
        return std::make_shared<WebAddressParser>(dispatch);
    });
    BrainViewModelServices withPages = services();
    withPages.pageMeta = [](QString address) {
        return titledPage(std::move(address));
    };
    vm = std::make_unique<BrainViewModel>(withPages);
    created(QStringLiteral("Orchard"));

    const IndexingStartOutcome outcome = awaitResult(vm->webAdds().addWebAddresses(
        { server.url(QStringLiteral("/harvest")).toString() }, server.baseUrl().toString()));

    EXPECT_EQ(outcome, IndexingStartOutcome::started(1));
    ASSERT_TRUE(vm->lastReport.get().has_value());
    EXPECT_EQ(vm->lastReport.get()->indexed, 1);
    // Comparing the whole list also shows that the page was loaded once.
    EXPECT_EQ(loader->askedOn, QList<QThread*> { QCoreApplication::instance()->thread() });
    QObject* runThread = indexing->hub->runThread();
    ASSERT_NE(runThread, nullptr);
    EXPECT_EQ(parsedOn, QList<QThread*> { runThread->thread() });
    // The sentence comes from the loader's article, so finding it among the embedded texts shows
    // that the page crossed from one thread to the other.
    EXPECT_TRUE(embeddedTexts(server).join(u' ').contains(QStringLiteral("picked in the third week of September")));
}

TEST(AddWebModel, PastedLinesBecomeWebAddressesOrARefusal)
{
    const QString other = AddWebModel::otherSchemeMessage;
    const struct
    {
        const char* name;
        const char* text;
        QStringList urls;
        QString error;
    } cases[] = {
        { "bare host and capital scheme", "example.com\nHTTPS://Example.org/a",
            { QStringLiteral("https://example.com"), QStringLiteral("HTTPS://Example.org/a") }, {} },
        { "blank and space-only lines", "\n  https://a.com  \n   \n\r\nb.com\n",
            { QStringLiteral("https://a.com"), QStringLiteral("https://b.com") }, {} },
        { "a port is not a scheme", "localhost:8080/docs", { QStringLiteral("https://localhost:8080/docs") }, {} },
        { "each address once", "a.com\nhttps://a.com\na.com", { QStringLiteral("https://a.com") }, {} },
        { "ftp", "a.com\nftp://host/x", {}, other },
        { "mail", "mailto:me@example.com", {}, other },
        { "file", "file:///etc/passwd", {}, other },
        { "script", "javascript:alert(1)", {}, other },
        { "only blanks", "  \n \t\n", {}, AddWebModel::emptyMessage },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const AddWebModel::Normalised normalised = AddWebModel::normalise(QString::fromUtf8(c.text));
        EXPECT_EQ(normalised.urls, c.urls);
        EXPECT_EQ(normalised.error, c.error);
    }
}

/// A page whose metadata arrives only once the test opens the gate.
QCoro::Task<WebPageMeta> gatedPage(QString address, std::shared_ptr<bool> open)
{
    // Gives way to the event loop between looks at the flag, so the test can go on and open the
    // gate from the same thread.
    while (!*open) {
        co_await QCoro::sleepFor(std::chrono::milliseconds(5));
    }
    // Held in a named task that is then moved into the wait, so the task lives until its title has
    // been taken.
    auto titling = titledPage(std::move(address));
    co_return co_await std::move(titling);
}

TEST_F(BrainViewModelTest, AddWebLandsInTheBrainChosenAtAddAndRemovesNothing)
{
    auto open = std::make_shared<bool>(false);
    BrainViewModelServices withPages = services();
    withPages.pageMeta = [open](QString address) {
        return gatedPage(std::move(address), open);
    };
    vm = std::make_unique<BrainViewModel>(withPages);
    const BrainItemNew other = created(QStringLiteral("Other"));
    // Created last and therefore selected when the button is pressed, which is what makes it the
    // chosen brain.
    const BrainItemNew chosen = created(QStringLiteral("Chosen"));
    const QString docs = dir.path() + QStringLiteral("/docs");
    writeFile(docs + QStringLiteral("/plan.txt"), "Quarterly planning notes.\n");
    ASSERT_EQ(awaitResult(vm->startIndexing({ docs })).kind, IndexingStartOutcome::Kind::Started);

    AddWebModel model(*vm, indexing::BrainFileType::WebURL, false);
    EXPECT_TRUE(model.canPress());
    int added = 0;
    QObject::connect(&model, &AddWebModel::added, &model, [&added] { ++added; });
    model.text.set(server.url(QStringLiteral("/slow")).toString() + QStringLiteral("\n"));
    // The press runs as far as the gated page and stops there. The selection moves while it is
    // loading, and the gate opens after that.
    auto pressing = model.pressMainButton();
    ASSERT_TRUE(async_test::processEventsUntil([&model] { return model.isLoading.get(); }));
    vm->selectBrain(other.objectId);
    *open = true;
    awaitDone(std::move(pressing));
    EXPECT_EQ(added, 1);
    EXPECT_EQ(model.errorMessage.get(), QString());

    const auto topPaths = [this](const BrainItemNew& brain) {
        QList<QUuid> roots;
        Result<BrainFileGraph> graph = BrainFileGraph::loadBrain(main.viewContext(), brain, roots);
        EXPECT_TRUE(graph.ok());
        QStringList paths;
        for (const QUuid& root : roots) {
            paths.append(graph->path(root));
        }
        paths.sort();
        return paths;
    };
    // The page stands beside the folder that was indexed before, so adding an address did not
    // replace the brain's rows. The sort puts the path with its leading slash first.
    EXPECT_EQ(topPaths(chosen), (QStringList { docs, server.url(QStringLiteral("/slow")).toString() }));
    EXPECT_TRUE(topPaths(other).isEmpty());
}

// An address that gives no answer adds nothing and the sheet says why; the pages that answer go in.
TEST_F(BrainViewModelTest, AddWebLeavesOutAPageThatGivesNoAnswerAndSaysWhy)
{
    const QString gone = QStringLiteral("https://gone.test/notes");
    BrainViewModelServices withPages = services();
    // A page that did not answer comes back with a reason in its metadata and is not treated as a
    // failed task.
    withPages.pageMeta = [gone](QString address) -> QCoro::Task<WebPageMeta> {
        WebPageMeta meta;
        if (address == gone) {
            meta.unanswered = QStringLiteral("The server's address could not be found.");
        } else {
            meta.title = QStringLiteral("Tide tables");
        }
        co_return meta;
    };
    vm = std::make_unique<BrainViewModel>(withPages);
    const BrainItemNew chosen = created(QStringLiteral("Chosen"));
    const auto topPaths = [this, &chosen] {
        QList<QUuid> roots;
        Result<BrainFileGraph> graph = BrainFileGraph::loadBrain(main.viewContext(), chosen, roots);
        EXPECT_TRUE(graph.ok());
        QStringList paths;
        for (const QUuid& root : roots) {
            paths.append(graph->path(root));
        }
        return paths;
    };
    const QString page = server.url(QStringLiteral("/tides")).toString();
    struct Case
    {
        const char* name;
        QStringList typed;
        QString said;
        QStringList inTheBrain;
    };
    // Both cases work on the same brain, one after the other. The first adds nothing, so the
    // second can expect its page to be the sole row.
    const Case cases[] = {
        { "none answers", { gone },
            u"Nothing was added. "_qs + gone + u" did not answer: The server's address could not be found."_qs, {} },
        { "one of two answers", { page, gone },
            u"1 of 2 pages was added. "_qs + gone + u" did not answer: The server's address could not be found."_qs,
            { page } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AddWebModel model(*vm, indexing::BrainFileType::WebURL, false);
        int added = 0;
        QObject::connect(&model, &AddWebModel::added, &model, [&added] { ++added; });
        model.text.set(c.typed.join(u'\n'));
        awaitDone(model.pressMainButton());
        // The signal that closes the sheet must not be sent when an address was left out, even if
        // another one went in.
        EXPECT_EQ(added, 0) << "the sheet closed over a page that was not added";
        EXPECT_EQ(model.errorMessage.get(), c.said);
        // The field is rewritten to hold just what failed, so pressing again would not add the
        // page that already went in.
        EXPECT_EQ(model.text.get(), gone) << "the field keeps what was left out, and only that";
        EXPECT_EQ(topPaths(), c.inTheBrain);
    }
}

TEST_F(BrainViewModelTest, AddWebFetchesTrimmedWebAddressesAFewAtATimeAndListsEachPageOnce)
{
    QStringList asked;
    int inFlight = 0;
    int mostInFlight = 0;
    BrainViewModelServices web = services();
    web.childLinks = [&asked](QString address) -> QCoro::Task<QStringList> {
        asked.append(address);
        // Returns the page itself, one link twice and a mail address. The preview must keep the
        // first two kinds once each and drop the last.
        co_return QStringList { address, QStringLiteral("https://site.test/b"), QStringLiteral("https://site.test/b"),
            QStringLiteral("mailto:me@site.test") };
    };
    QStringList sitemap;
    // One more than the 300 addresses the preview will show, so the cut is visible.
    for (int i = 0; i < 301; ++i) {
        sitemap.append(QStringLiteral("https://site.test/p%1").arg(i));
    }
    bool sitemapFails = false;
    web.sitemapURLs = [&asked, &sitemap, &sitemapFails](QString address) -> QCoro::Task<Result<QStringList>> {
        asked.append(address);
        if (sitemapFails) {
            co_return Failure(AppError(QStringLiteral("URLError"), -1003, QStringLiteral("no sitemap")));
        }
        co_return QStringList(sitemap);
    };
    web.pageMeta = [&inFlight, &mostInFlight](QString address) -> QCoro::Task<WebPageMeta> {
        ++inFlight;
        // Counted before the pause and taken down after it, so the highest value is the number of
        // pages that were waiting at the same time.
        mostInFlight = std::max(mostInFlight, inFlight);
        co_await QCoro::sleepFor(std::chrono::milliseconds(5));
        --inFlight;
        WebPageMeta meta;
        meta.title = address;
        co_return meta;
    };
    vm = std::make_unique<BrainViewModel>(web);

    AddWebModel model(*vm, indexing::BrainFileType::WebURL, false);
    model.text.set(QStringLiteral("  https://site.test/a  \n"));
    awaitDone(model.pressMainButton());
    // Refused before anything is fetched: the list of asked addresses is still empty.
    EXPECT_EQ(model.errorMessage.get(), AddWebModel::noBrainMessage) << "adding needs a brain";
    EXPECT_TRUE(asked.isEmpty());

    created(QStringLiteral("Site"));
    EXPECT_TRUE(model.optionsVisible());
    model.toggleOneLevel();
    // Switching the site map on takes the place of the one-level option. Switching it off again
    // gives the plain `Add`, so the earlier option does not come back by itself and is set once
    // more below.
    model.toggleSiteMap();
    EXPECT_EQ(model.mainButtonTitle(), QStringLiteral("Fetch Site Maps"));
    model.toggleSiteMap();
    EXPECT_EQ(model.mainButtonTitle(), QStringLiteral("Add"));
    model.toggleOneLevel();
    awaitDone(model.pressMainButton());
    EXPECT_EQ(asked, QStringList { QStringLiteral("https://site.test/a") });
    EXPECT_EQ(model.previewURLs.get(),
        (QStringList { QStringLiteral("https://site.test/a"), QStringLiteral("https://site.test/b") }));
    EXPECT_EQ(model.addPickedTitle(), QStringLiteral("Add (2)"));
    model.togglePicked(QStringLiteral("https://site.test/a"));
    EXPECT_FALSE(model.isPicked(QStringLiteral("https://site.test/a")));
    model.togglePicked(QStringLiteral("https://site.test/a"));
    // A page that is picked again goes to the end, so the order is that of picking and not of the
    // preview.
    EXPECT_EQ(model.selectedURLs.get(),
        (QStringList { QStringLiteral("https://site.test/b"), QStringLiteral("https://site.test/a") }));
    // All pages are picked at this point, so the first press clears them and the second picks them
    // all again.
    model.togglePickAll();
    EXPECT_EQ(model.addPickedTitle(), QStringLiteral("Add (0)"));
    model.togglePickAll();
    EXPECT_TRUE(model.allPicked());

    AddWebModel maps(*vm, indexing::BrainFileType::WebURL, false);
    maps.text.set(QStringLiteral("site.test"));
    maps.toggleSiteMap();
    awaitDone(maps.pressMainButton());
    EXPECT_EQ(asked.last(), QStringLiteral("https://site.test"));
    EXPECT_EQ(maps.previewURLs.get(), sitemap.mid(0, 300));
    // The hook refers to this list, so the next fetch sees exactly 300 addresses, and none of them
    // may be cut off.
    sitemap.removeLast();
    AddWebModel exact(*vm, indexing::BrainFileType::WebURL, false);
    exact.text.set(QStringLiteral("site.test"));
    exact.toggleSiteMap();
    awaitDone(exact.pressMainButton());
    EXPECT_EQ(exact.previewURLs.get().size(), 300);
    sitemapFails = true;
    AddWebModel failing(*vm, indexing::BrainFileType::WebURL, false);
    failing.text.set(QStringLiteral("site.test"));
    failing.toggleSiteMap();
    // The failed fetch must leave a message and no preview, so the sheet stays where the address
    // can be changed.
    awaitDone(failing.pressMainButton());
    EXPECT_EQ(failing.errorMessage.get(), AddWebModel::sitemapFailedMessage);
    EXPECT_FALSE(failing.showSelectedUrl.get());

    // Forty picked pages are asked for their titles six at a time.
    maps.selectedURLs.set(sitemap.mid(0, 40));
    awaitDone(maps.addPicked());
    EXPECT_EQ(maps.errorMessage.get(), QString());
    // The lower limit matters as much as the upper one: pages fetched one after another would also
    // keep to the bound.
    EXPECT_GT(mostInFlight, 1);
    EXPECT_LE(mostInFlight, WebAdds::pageFetchesAtOnce);
}

TEST_F(BrainViewModelTest, ModelLookupsGoByFeatureAndByTheBrainsFolder)
{
    BrainViewModelServices withChoices = services();
    withChoices.featureModel = [](const QString& feature) -> std::optional<ModelPreference> {
        if (feature == QStringLiteral("indexingModel")) {
            return ModelPreference { QStringLiteral("OpenAI"), QStringLiteral("text-embedding-3-small") };
        }
        return std::nullopt;
    };
    vm = std::make_unique<BrainViewModel>(withChoices);
    EXPECT_EQ(vm->getEngine().model, QStringLiteral("text-embedding-3-small"));
    // A feature without a setting gives an empty preference and not the one used for indexing.
    EXPECT_EQ(vm->getEngine(QStringLiteral("chatModel")), ModelPreference());

    vm->addNewBrain();
    EXPECT_FALSE(vm->getModelPreference().has_value()) << "a brain not saved yet has no index";
    // A name with characters no folder name keeps is found under its stored folder name.
    const BrainItemNew brain = created(QStringLiteral("Café Notes!"));
    EXPECT_FALSE(vm->getModelPreference().has_value()) << "no index folder written yet";
    // The folder is made from the brain's stored key and not from its name, whose accent, space
    // and mark do not survive in it. Before this the lookup finds nothing, although the brain has
    // a provider and a model.
    ASSERT_TRUE(
        QDir().mkpath(brainsDirectory() + QLatin1Char('/') + brainIndexFolderName(BrainItemHub::folderKey(brain))));
    EXPECT_EQ(vm->getModelPreference(),
        (ModelPreference { brain.provider.value_or(QString()), brain.model.value_or(QString()) }));

    QMimeData dropped;
    dropped.setUrls({ QUrl::fromLocalFile(QStringLiteral("/tmp/a.pdf")), QUrl(QStringLiteral("https://example.com")) });
    // A local file and a web address both count as something dropped. Plain text has no addresses
    // and gives an empty list.
    EXPECT_EQ(BrainViewModel::processProviders(dropped).size(), 2);
    QMimeData text;
    text.setText(QStringLiteral("just a snippet"));
    EXPECT_TRUE(BrainViewModel::processProviders(text).isEmpty());
}

TEST_F(BrainViewModelTest, FilesPickedThroughTheChooserAreIndexedIntoTheSelectedBrain)
{
    auto chooser = std::make_shared<ScriptedFileChooser>();
    const QString docs = pickableFolder(chooser);
    created(QStringLiteral("Picked"));

    // The scripted chooser has no answer set yet and returns nothing, as a closed dialog does. No
    // outcome is given, which differs from a refused one.
    EXPECT_FALSE(awaitResult(vm->fileAdds().openFinderToSelectFileOrFolder(FileChoiceKind::Folder)).has_value())
        << "a cancel adds nothing";
    EXPECT_FALSE(vm->fileAdds().isAddingFiles());
    chooser->setNextChoice({ docs });
    // Not awaited yet. The chooser has answered by the time the call returns, and the lookup of
    // the folder is still to come back.
    QCoro::Task<std::optional<IndexingStartOutcome>> picking
        = vm->fileAdds().openFinderToSelectFileOrFolder(FileChoiceKind::Folder);
    // The chosen folder is looked up on a worker before the run starts: the window counts the add
    // as under way from the chooser's answer, so nothing opens over it in that gap.
    EXPECT_TRUE(vm->fileAdds().isAddingFiles());
    EXPECT_FALSE(vm->isLoading.get()) << "the run has not started yet";
    EXPECT_EQ(awaitResult(std::move(picking)), IndexingStartOutcome::started(1));
    EXPECT_FALSE(vm->fileAdds().isAddingFiles());
    // The cancelled request counts too, so the chooser was opened once for each call.
    ASSERT_EQ(chooser->requests().size(), 2);
    EXPECT_EQ(chooser->requests().back().kind, FileChoiceKind::Folder);
    EXPECT_EQ(vm->lastReport.get()->indexed, 1);
}

/// A chooser during which something else happens, as while a real dialog is open.
class BusyFileChooser : public FileChooser
{
public:
    QCoro::Task<QStringList> choose(FileChoiceRequest) override
    {
        // Run before the answer is given, so whatever the test does here happens between opening
        // the chooser and getting its files.
        if (whileOpen) {
            whileOpen();
        }
        co_return QStringList(answer);
    }
    std::function<void()> whileOpen;
    QStringList answer;
};

// The selection moving while the chooser is open (a list reload, another window's brain list)
// leaves the files with the brain the chooser was opened for.
TEST_F(BrainViewModelTest, FilesPickedThroughTheChooserGoToTheBrainItWasOpenedFor)
{
    auto chooser = std::make_shared<BusyFileChooser>();
    const QString docs = pickableFolder(chooser);
    const BrainItemNew other = created(QStringLiteral("Other"));
    const BrainItemNew picked = created(QStringLiteral("Picked"));
    chooser->answer = { docs };
    chooser->whileOpen = [&] {
        // Moves the selection while the chooser is open. The brain to add to must have been fixed
        // before that.
        vm->selectBrain(other.objectId);
    };

    EXPECT_EQ(awaitResult(vm->fileAdds().openFinderToSelectFileOrFolder(FileChoiceKind::Folder)),
        IndexingStartOutcome::started(1));
    vm->selectBrain(picked.objectId);
    EXPECT_TRUE(async_test::processEventsUntil([&] {
        return pathList(vm->topLevelRows().brainFilesArray.get()) == QStringList { docs };
    })) << pathList(vm->topLevelRows().brainFilesArray.get()).join(u',').toStdString();
    vm->selectBrain(other.objectId);
    EXPECT_TRUE(async_test::processEventsUntil([&] { return vm->selectedBrain.get()->objectId == other.objectId; }));
    // A few more turns, so that rows wrongly filed under this brain would have time to show before
    // the list is checked.
    for (int i = 0; i < 10; ++i) {
        QCoreApplication::processEvents();
    }
    EXPECT_TRUE(vm->topLevelRows().brainFilesArray.get().isEmpty()) << "nothing went into the brain selected meanwhile";
}

TEST(BrainViewModelOffline, ABrainIsOfflineOnlyWhenItEmbedsAndChatsOnThisMachine)
{
    const std::optional<QString> none;
    const QString onDevice = QStringLiteral("Corvane Offline");
    const QString cloud = QStringLiteral("OpenAI");
    struct Case
    {
        std::optional<QString> name;
        std::optional<QString> embedding;
        std::optional<QString> chat;
        bool offline;
    };
    // The brain named `default` is judged by its chat model alone, as it has no embedding provider
    // here. A named brain needs both on this machine, and one without a name is not offline even
    // when its chat model is.
    const std::vector<Case> cases {
        { QStringLiteral("default"), none, onDevice, true },
        { QStringLiteral("default"), none, none, false },
        { QStringLiteral("Work"), onDevice, onDevice, true },
        { QStringLiteral("Work"), onDevice, cloud, false },
        { QStringLiteral("Work"), cloud, onDevice, false },
        { none, none, onDevice, false },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(BrainViewModel::isBrainOffline(c.name, c.embedding, c.chat), c.offline)
            << c.name.value_or(QStringLiteral("<none>")).toStdString() << " / "
            << c.embedding.value_or(QStringLiteral("<none>")).toStdString() << " / "
            << c.chat.value_or(QStringLiteral("<none>")).toStdString();
    }
}

/// A brain indexed with one embedding model, then moved to a model of another width: the first
/// model's vectors come from one scripted server, the second's from another.
class BrainReindexTest : public BrainViewModelTest
{
protected:
    BrainReindexTest()
    {
        // The base constructor has already built a hub and a controller for one model. This one
        // adds a second server whose vectors have 16 numbers, so an index shows by its width which
        // model made it.
        serveEmbeddings(wideServer, 16);
        auto narrow = scriptedEmbedder(http, server, model);
        auto wide = scriptedEmbedder(http, wideServer, wideModel);
        sessions = std::make_shared<IndexingSessions>(
            brainsDirectory(),
            [narrow, wide, widened = wideModel](
                const ModelPreference& preference) { return preference == widened ? wide : narrow; },
            std::make_shared<EmbeddingRateLimiterManager>(
                EmbeddingRateLimiterManager::Options { std::make_shared<ManualPacingScheduler>() }));
        indexing->hub = std::make_shared<IndexingHub>(IndexingHubServices { sessions, nullptr, {} });
        // Built again once the hub has been replaced, so the controller starts out with the
        // sessions that know both models.
        vm = std::make_unique<BrainViewModel>(services());
    }

    /// The brain indexed from a folder of three files with the first model.
    BrainItemNew indexedBrain()
    {
        // Keeps the folder in the fixture and returns the brain as selected after the run, with
        // three files indexed by the first model.
        docs = dir.path() + QStringLiteral("/docs");
        writeFile(docs + QStringLiteral("/plan.txt"), "Quarterly planning notes.\n\nThe roadmap covers search.\n");
        writeFile(docs + QStringLiteral("/todo.md"), "# Todo\n\nShip the sync.\n");
        writeFile(docs + QStringLiteral("/deep/old.txt"), "Old notes about the archive.\n");
        BrainItemNew brain = created(QStringLiteral("Research"));
        EXPECT_EQ(awaitResult(vm->startIndexing({ docs })).kind, IndexingStartOutcome::Kind::Started);
        EXPECT_EQ(vm->lastReport.get()->indexed, 3);
        return *vm->selectedBrain.get();
    }

    std::shared_ptr<VectorStore> storeWith(const BrainItemNew& brain, const ModelPreference& preference)
    {
        // The caller says which model to open the index for, so the same folder can be looked at
        // before and after the change.
        VectorStore::Options options;
        options.preference = preference;
        return VectorStore::open(*BrainItemHub::indexFolder(brain, brainsDirectory()), options);
    }

    test::ScriptedServer wideServer;
    ModelPreference wideModel { QStringLiteral("OpenAI"), QStringLiteral("wide-embedder") };
    QString docs;
};

TEST_F(BrainReindexTest, AModelChangeReembedsEveryFileWithTheNewModelOnly)
{
    BrainItemNew brain = indexedBrain();
    // The texts stay the same, so the rebuilt index must end up with this number of chunks again.
    const qsizetype chunks = storeWith(brain, model)->documents().size();
    ASSERT_GT(chunks, 0);
    brain.model = wideModel.model;
    ASSERT_TRUE(vm->saveBrain(brain).ok());
    // Another brain in hand: the re-index works on the brain it names.
    created(QStringLiteral("Elsewhere"));

    const IndexingStartOutcome outcome = awaitResult(vm->reindexBrain(brain.objectId));

    EXPECT_EQ(outcome.kind, IndexingStartOutcome::Kind::Started);
    // Re-indexing also brings its brain into the selection, in place of the one that was in hand.
    EXPECT_EQ(vm->selectedBrain.get()->objectId, brain.objectId);
    ASSERT_TRUE(vm->lastReport.get().has_value());
    EXPECT_EQ(vm->lastReport.get()->indexed, 3) << "no file is judged unchanged";
    // The files on disk have not changed, so a run that compared them with their records would
    // skip all three.
    EXPECT_EQ(vm->lastReport.get()->skipped, 0);
    EXPECT_FALSE(embeddedTexts(wideServer).isEmpty());
    const std::shared_ptr<VectorStore> rebuilt = storeWith(brain, wideModel);
    EXPECT_FALSE(rebuilt->needsReindex().has_value());
    // The width is that of the second server. Vectors of the first model could not be searched
    // together with these.
    EXPECT_EQ(rebuilt->getBrainDimension(), 16) << "no vector of the old model is left beside the new ones";
    EXPECT_EQ(rebuilt->documents().size(), chunks);
    const QHash<QString, BrainFiles> rows = rowsByName(main);
    for (const QString& name : { QStringLiteral("plan.txt"), QStringLiteral("todo.md"), QStringLiteral("old.txt") }) {
        EXPECT_EQ(rows.value(name).isLoaded, brainfile::indexed) << name.toStdString();
    }
}

TEST_F(BrainReindexTest, ARefusedReindexKeepsTheRowsAndTheOldIndex)
{
    BrainItemNew brain = indexedBrain();
    const qsizetype chunks = storeWith(brain, model)->documents().size();
    const QHash<QString, BrainFiles> before = rowsByName(main);
    Result<IndexingLease> held
        = indexing->hub->acquireLock(QStringLiteral("other"), QStringLiteral("Other"), model.model, model.provider);
    // Held to the end of the test, so both attempts below meet a lock that is taken.
    ASSERT_TRUE(held.ok());

    EXPECT_EQ(
        awaitResult(vm->reindexBrain(brain.objectId)), IndexingStartOutcome::rejected(BrainViewModel::lockHeldMessage));
    EXPECT_EQ(vm->bannerMessage.get(), BrainViewModel::lockHeldMessage);
    EXPECT_EQ(storeWith(brain, model)->documents().size(), chunks);
    for (const BrainFiles& row : rowsByName(main)) {
        // Folders are passed over; what must survive a refusal is the state of the files.
        if (row.isFile) {
            EXPECT_EQ(row.isLoaded, before.value(row.path->section(u'/', -1)).isLoaded);
        }
    }
    // The lock is still held, yet the answer is about the brain, so an unknown brain is noticed
    // before the lock is tried.
    EXPECT_EQ(awaitResult(vm->reindexBrain(QUuid::createUuid())),
        IndexingStartOutcome::rejected(BrainViewModel::brainNotLoadedMessage));
}

TEST(IndexingSessionsDrop, OnlyTheBrainsOwnFolderGoesAndNeverWhileASessionRuns)
{
    QTemporaryDir dir;
    const QString brains = dir.path() + QStringLiteral("/brains");
    // There is no embedder to be had from this function. The session started below uses a
    // full-text model and gets along without one.
    IndexingSessions sessions(brains, [](const ModelPreference&) { return std::shared_ptr<Embedder>(); });
    writeFile(sessions.brainFolder(QStringLiteral("Research")) + QStringLiteral("/index.faiss"), "x");
    writeFile(sessions.brainFolder(QStringLiteral("Other")) + QStringLiteral("/index.faiss"), "x");
    // Lies beside the brains folder, where the name `../x` would lead once the folder suffix is
    // added. It must still exist after that name has been refused.
    writeFile(dir.path() + QStringLiteral("/x_faiss_index_corvane/keep"), "x");

    EXPECT_FALSE(sessions.dropIndex(QStringLiteral("../x")).ok());
    EXPECT_FALSE(sessions.dropIndex(QString()).ok());
    EXPECT_TRUE(QFile::exists(dir.path() + QStringLiteral("/x_faiss_index_corvane/keep")));

    const ModelPreference preference { QStringLiteral("Corvane"), QStringLiteral("bm25-full-text-search") };
    ASSERT_TRUE(sessions.startSession(QStringLiteral("Third"), preference).ok());
    // The running session belongs to another brain, and dropping is refused all the same. It works
    // once that session has ended.
    EXPECT_FALSE(sessions.dropIndex(QStringLiteral("Research")).ok());
    EXPECT_TRUE(QFile::exists(sessions.brainFolder(QStringLiteral("Research"))));
    ASSERT_TRUE(sessions.endSession(QStringLiteral("Third"), preference).ok());

    ASSERT_TRUE(sessions.dropIndex(QStringLiteral("Research")).ok());
    EXPECT_FALSE(QFile::exists(sessions.brainFolder(QStringLiteral("Research"))));
    EXPECT_TRUE(QFile::exists(sessions.brainFolder(QStringLiteral("Other"))));
    EXPECT_TRUE(sessions.dropIndex(QStringLiteral("Research")).ok()) << "nothing left to drop is no error";
}

TEST_F(BrainViewModelTest, OnlyTheNewestSelectionsTopLevelShowsAndTheLoadCallbackRunsOnce)
{
    using namespace brainfiletest;
    const BrainItemNew first = created(QStringLiteral("First"));
    BrainFileGraph firstGraph;
    // A brain with a placeholder root and a file, to show later that the root is left out of the
    // shown rows.
    BrainFiles placeholder = TopLevelRows::getEmptyBrainFiles();
    const QUuid root = firstGraph.add(placeholder, QList<QUuid> {});
    storeFiles(first, firstGraph, { root, leaf(firstGraph, QStringLiteral("/first/a.txt")) });
    const BrainItemNew second = created(QStringLiteral("Second"));
    BrainFileGraph secondGraph;
    storeFiles(second, secondGraph, { leaf(secondGraph, QStringLiteral("/second/b.txt")) });

    QList<QStringList> published;
    vm->topLevelRows().brainFilesArray.subscribe(
        vm.get(), [&](const QList<BrainFiles>& rows) { published.append(pathList(rows)); });
    int loaded = 0;
    // A hook for one load: it is emptied after it has run, so a later selection does not call it
    // again.
    vm->topLevelRows().onBrainFilesLoaded = [&] {
        ++loaded;
    };
    // The loads run on the pool; with every pool thread held, the first cannot land before the
    // second selection overtakes it (one that landed while its brain was still selected would
    // rightly show, and the case would not be the one meant here).
    const auto go = std::make_shared<QSemaphore>();
    const int held = workerPool().maxThreadCount();
    for (int i = 0; i < held; ++i) {
        async_test::startOnPool([go] { go->acquire(); });
    }
    vm->selectBrain(first.objectId);
    vm->selectBrain(second.objectId);
    go->release(held);
    settleLoads();

    EXPECT_EQ(pathList(vm->topLevelRows().brainFilesArray.get()), QStringList { QStringLiteral("/second/b.txt") });
    // Looks at everything that was published and not just at the final list, since rows shown for
    // a moment and then replaced would be wrong too. `std::as_const` keeps the loop from copying
    // the list.
    for (const QStringList& paths : std::as_const(published)) {
        EXPECT_FALSE(paths.contains(QStringLiteral("/first/a.txt"))) << "the overtaken load never lands";
    }
    EXPECT_EQ(loaded, 1) << "the callback runs once, for the selection that landed";
    EXPECT_FALSE(vm->topLevelRows().onBrainFilesLoaded);

    // Selecting the first brain again shows its rows, so they were missing before because the load
    // was overtaken and not because it failed.
    vm->selectBrain(first.objectId);
    settleLoads();
    EXPECT_EQ(pathList(vm->topLevelRows().brainFilesArray.get()), QStringList { QStringLiteral("/first/a.txt") })
        << "the placeholder root never shows";
    EXPECT_EQ(loaded, 1);
    EXPECT_TRUE(async_test::processEventsUntil([&] { return !vm->connectedSources().cached.get().isEmpty(); }))
        << "the sources are counted once the rows are in";

    vm->addNewBrain();
    EXPECT_TRUE(vm->topLevelRows().brainFilesArray.get().isEmpty())
        << "another brain's rows never show under a new one";
}

TEST_F(BrainViewModelTest, RefreshingTheTopLevelRereadsRowsAndSkipsRowsGoneMeanwhile)
{
    using namespace brainfiletest;
    const BrainItemNew brain = created(QStringLiteral("Refreshed"));
    BrainFileGraph graph;
    const QUuid kept = leaf(graph, QStringLiteral("/kept.txt"), brainfile::indexed);
    const QUuid gone = leaf(graph, QStringLiteral("/gone.txt"));
    const QUuid inner = leaf(graph, QStringLiteral("/docs/inner.txt"));
    const QUuid docs = folder(graph, QStringLiteral("/docs"), { inner });
    storeFiles(brain, graph, { kept, gone, docs });
    vm->selectBrain(brain.objectId);
    ASSERT_TRUE(async_test::processEventsUntil([&] { return vm->topLevelRows().brainFilesArray.get().size() == 3; }));
    const QList<BrainFiles> shown = vm->topLevelRows().brainFilesArray.get();

    // Meanwhile one row goes and another changes state; the listing in hand still has the old values.
    StoreContext& context = main.viewContext();
    // Written through the store directly, so `shown` goes stale: it still has the removed row and
    // the old state.
    context.remove(graph.row(gone));
    BrainFiles changed = graph.row(kept);
    changed.isLoaded = brainfile::updatedIndex;
    context.update(changed);
    ASSERT_TRUE(context.save().ok());

    // Returns the rows read afresh, in the order given and without the one that is gone; the list
    // on screen changes with the refresh below.
    EXPECT_EQ(pathList(vm->topLevelRows().processBrainFiles(shown)),
        (QStringList { QStringLiteral("/kept.txt"), QStringLiteral("/docs") }));
    vm->topLevelRows().refreshBrainFileArray(shown);
    EXPECT_EQ(pathList(vm->topLevelRows().brainFilesArray.get()),
        (QStringList { QStringLiteral("/kept.txt"), QStringLiteral("/docs") }));
    EXPECT_EQ(vm->topLevelRows().brainFilesArray.get().front().isLoaded, brainfile::updatedIndex)
        << "the stored state shows";
    const Result<std::optional<QList<BrainFiles>>> top
        = context.related<BrainFiles>(relationships::brainFiles, brain.objectId);
    ASSERT_TRUE(top.ok() && top->has_value());
    // The stored list is checked too, so the refresh did not drop or reorder rows of the brain.
    EXPECT_EQ(pathList(**top), (QStringList { QStringLiteral("/kept.txt"), QStringLiteral("/docs") }));
    EXPECT_EQ(pathList(vm->topLevelRows().processBrainFiles({ graph.row(inner) })),
        QStringList { QStringLiteral("/docs/inner.txt") })
        << "rows below the top level are untouched";
    EXPECT_TRUE(async_test::processEventsUntil([&] {
        // Counts files over the whole tree: `kept.txt` and `inner.txt`. The folder is not counted.
        return vm->statusCounts().totalFilesCount.get().value(QStringLiteral("fileallFiles")) == 2;
    })) << "the counts by status follow the refresh";
}

TEST_F(BrainViewModelTest, EachEmptyRootIsANewPlaceholderThatIsNotStored)
{
    const BrainFiles one = TopLevelRows::getEmptyBrainFiles();
    const BrainFiles two = TopLevelRows::getEmptyBrainFiles();
    EXPECT_EQ(one.path, brainfile::mainPath);
    ASSERT_TRUE(one.id && two.id);
    // Each call gives a new id, so two placeholders cannot be mistaken for one another.
    EXPECT_NE(*one.id, *two.id);
    EXPECT_TRUE(one.createdTime.has_value());
    const Result<QList<BrainFiles>> stored = main.viewContext().fetch<BrainFiles>();
    ASSERT_TRUE(stored.ok());
    EXPECT_TRUE(stored->isEmpty());
}

TEST_F(BrainViewModelTest, ABrainListPublishedFromAWorkerLandsOnTheControllersThread)
{
    created(QStringLiteral("Listed"));
    ASSERT_EQ(vm->brain.get().size(), 1);
    // Publishes an empty list from another thread. The thread has finished before the first check,
    // so the call itself is over and only its delivery is outstanding.
    std::unique_ptr<QThread> worker(QThread::create([this] { vm->brainSelection().updateBrainInUI({}); }));
    worker->start();
    ASSERT_TRUE(worker->wait(QDeadlineTimer(std::chrono::seconds(30))));
    // This thread has not turned its event loop since, so the list still holds the brain.
    EXPECT_EQ(vm->brain.get().size(), 1) << "nothing changes before the controller's thread takes the call";
    EXPECT_TRUE(async_test::processEventsUntil([&] { return vm->brain.get().isEmpty(); }));

    BrainItemNew other;
    other.name = QStringLiteral("Direct");
    vm->brainSelection().updateBrainInUI({ other });
    ASSERT_EQ(vm->brain.get().size(), 1) << "on its own thread the list is set at once";
    EXPECT_EQ(vm->brain.get().front().name, QStringLiteral("Direct"));
}

TEST_F(BrainViewModelTest, TheAutoSyncSwitchSetsTheBrainAndShowsItsTopLevelWithTheNewFlags)
{
    using namespace brainfiletest;
    const BrainItemNew brain = created(QStringLiteral("Switched"));
    BrainFileGraph graph;
    const QUuid inner = leaf(graph, QStringLiteral("/notes/inner.md"));
    storeFiles(
        brain, graph, { folder(graph, QStringLiteral("/notes"), { inner }), leaf(graph, QStringLiteral("/a.txt")) });
    vm->selectBrain(brain.objectId);
    ASSERT_TRUE(async_test::processEventsUntil([&] { return vm->topLevelRows().brainFilesArray.get().size() == 2; }));

    // On first and then off, so the second turn has flags to clear and cannot pass on their
    // starting value.
    for (const bool value : { true, false }) {
        SCOPED_TRACE(value);
        vm->autoSyncTapped(value);
        EXPECT_EQ(vm->selectedBrain.get()->autoSync, value);
        // Read without turning the event loop: the rows have their new flags by the time the call
        // returns.
        ASSERT_EQ(vm->topLevelRows().brainFilesArray.get().size(), 2);
        for (const BrainFiles& row : vm->topLevelRows().brainFilesArray.get()) {
            EXPECT_EQ(row.canSync, value) << row.path.value_or(QString()).toStdString();
        }
        EXPECT_EQ(rowsByName(main).value(QStringLiteral("inner.md")).canSync, value) << "files below folders too";
    }

    vm->selectBrain(QUuid());
    // The last turn left the flag off, so any record found with it on must have been written by
    // this call.
    vm->autoSyncTapped(true);
    const Result<QList<BrainItemNew>> stored = main.viewContext().fetch<BrainItemNew>();
    ASSERT_TRUE(stored.ok());
    for (const BrainItemNew& record : *stored) {
        EXPECT_FALSE(record.autoSync) << "without a selection nothing is written";
    }
}

TEST_F(BrainViewModelTest, ATopLevelRowIsFoundByItsIntegrationsOwnIdentifier)
{
    using namespace brainfiletest;
    const BrainItemNew brain = created(QStringLiteral("Integrated"));
    const QUuid notionId = QUuid::createUuid();
    const QUuid zoomId = QUuid::createUuid();
    // Makes a record whose own identifier may be missing, and returns its store key, which is what
    // a file row refers to.
    const auto record = [this](const QString& type, const std::optional<QUuid>& externalId) {
        ExternalIntegration made;
        made.integrationType = type;
        made.externalIntergrationID = externalId;
        main.viewContext().insert(made);
        EXPECT_TRUE(main.viewContext().save().ok());
        return made.objectId;
    };
    BrainFileGraph graph;
    const QUuid own = leaf(graph, QStringLiteral("/own.txt"));
    const QUuid page = leaf(graph, QStringLiteral("https://notion.so/page"), 1, brainfile::typeIntegrations);
    graph.edit(page).externalIntegration = record(QStringLiteral("notion"), notionId);
    const QUuid meeting = leaf(graph, QStringLiteral("zoom_meeting"), 1, brainfile::typeIntegrations);
    graph.edit(meeting).externalIntegration = record(QStringLiteral("zoom"), zoomId);
    // This row's integration has no identifier. Looking for the null id must not find it, so no
    // identifier and a null one are not taken as equal.
    const QUuid anonymous = leaf(graph, QStringLiteral("no_id"), 1, brainfile::typeIntegrations);
    graph.edit(anonymous).externalIntegration = record(QStringLiteral("roam"), std::nullopt);
    storeFiles(brain, graph, { own, page, meeting, anonymous });
    vm->selectBrain(brain.objectId);
    ASSERT_TRUE(async_test::processEventsUntil([&] { return vm->topLevelRows().brainFilesArray.get().size() == 4; }));

    const struct
    {
        QUuid id;
        std::optional<QString> path;
    } cases[] = {
        { notionId, QStringLiteral("https://notion.so/page") },
        { zoomId, QStringLiteral("zoom_meeting") },
        { QUuid::createUuid(), std::nullopt },
        { QUuid(), std::nullopt },
    };
    for (const auto& c : cases) {
        const std::optional<BrainFiles> found = vm->topLevelRows().getBrainFileIntegration(c.id);
        // Compared by path, with no row and no path both shown as a missing value.
        EXPECT_EQ(found ? found->path : std::nullopt, c.path) << c.id.toString().toStdString();
    }
}

TEST_F(BrainViewModelTest, EveryWriteOfTheListOrTheSelectionIsAnnouncedAsTheControllers)
{
    // Views of the controller redraw on its announcement alone.
    int announced = 0;
    // Connected to the controller's own signal and not to the properties, which the cases below
    // write to directly.
    QObject::connect(vm.get(), &ObservableObject::objectWillChange, vm.get(), [&announced] { ++announced; });
    created(QStringLiteral("Announced"));
    struct Case
    {
        const char* write;
        std::function<void()> run;
    };
    const Case cases[] = {
        { "the list",
            [&] {
                vm->brain.set({});
            } },
        { "the selection",
            [&] {
                vm->selectedBrain.set(std::nullopt);
            } },
        { "the brain in hand",
            [&] {
                vm->newlyAddedBrain.set(true);
            } },
    };
    for (const Case& c : cases) {
        announced = 0;
        c.run();
        // At least one, since a single write may set off further changes that are announced as
        // well.
        EXPECT_GE(announced, 1) << c.write;
    }
}

} // namespace corvane::brain_view_model_test
