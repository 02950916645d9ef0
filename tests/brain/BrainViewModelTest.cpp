#include "IndexingTestSupport.h"

#include "brain/BrainItemHub.h"
#include "brain/BrainViewModel.h"
#include "brain/indexing/IndexingHub.h"
#include "ingest/ParserDispatch.h"
#include "redaction/BrainDirectory.h"
#include "store/ObjectStore.h"
#include "store/StoreSchemas.h"
#include "store/StoreValue.h"
#include "support/AsyncTestSupport.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cmath>

namespace corvane::brain_view_model_test {

using async_test::awaitResult;
using namespace indexingtest;

/// A controller over a temporary main store, chat store and brains folder, with the indexing
/// pipeline embedding through a scripted local server.
class BrainViewModelTest : public ::testing::Test
{
protected:
    BrainViewModelTest()
    {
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
        s.forgetEntityMap = [this](const QString& brainId) {
            forgotten.append(brainId);
        };
        s.redactionBrains = directory;
        return s;
    }

    QString brainsDirectory() const { return dir.path() + QStringLiteral("/brains"); }

    /// A brain made the way the sidebar makes one: add, check the name, save.
    BrainItemNew created(const QString& name)
    {
        vm->addNewBrain();
        BrainItemNew record = *vm->selectedBrain.get();
        record.name = name;
        Result<void> saved = vm->saveBrain(record);
        EXPECT_TRUE(saved.ok()) << (saved.ok() ? std::string() : saved.error().describe().toStdString());
        return *vm->selectedBrain.get();
    }

    void addThread(const BrainItemNew& brain)
    {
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
            count += thread.brainId == brain.brainId ? 1 : 0;
        }
        return count;
    }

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
    std::unique_ptr<BrainViewModel> vm;
};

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
        { false, std::nullopt, BrainViewModel::emptyNameMessage },
        { false, QStringLiteral("  !?  "), BrainViewModel::emptyNameMessage },
        { false, QStringLiteral("Work Notes"), BrainViewModel::nameTakenMessage },
        // Another spelling that lands in the same folder.
        { false, QStringLiteral("worknotes!"), BrainViewModel::nameTakenMessage },
        { false, QStringLiteral("Garden"), QString() },
        { true, QStringLiteral("Work Notes"), BrainViewModel::nameTakenMessage },
        { true, QStringLiteral("WORK-NOTES"), BrainViewModel::nameTakenMessage },
        { true, QStringLiteral("???"), BrainViewModel::emptyNameMessage },
        { true, QStringLiteral("Home"), QString() },
        { true, QStringLiteral("House"), QString() },
    };
    for (const Case& c : cases) {
        if (c.renaming) {
            vm->selectBrain(home.objectId);
        } else {
            vm->addNewBrain();
        }
        EXPECT_EQ(vm->nameProblem(c.name), c.problem) << c.name.value_or(QStringLiteral("<none>")).toStdString();
        EXPECT_EQ(vm->canSaveBrain(c.name), c.problem.isEmpty());
        EXPECT_EQ(vm->canSaveData.get(), c.problem.isEmpty());
    }

    // A refused rename changes nothing in the store.
    vm->selectBrain(home.objectId);
    BrainItemNew renamed = *vm->selectedBrain.get();
    renamed.name = QStringLiteral("Work Notes");
    Result<void> refused = vm->saveBrain(renamed);
    ASSERT_FALSE(refused.ok());
    EXPECT_EQ(refused.error().message(), BrainViewModel::nameTakenMessage);
    vm->selectBrain(home.objectId);
    EXPECT_EQ(vm->selectedBrain.get()->name, QStringLiteral("Home"));
    EXPECT_NE(work.safeName, home.safeName);
}

TEST_F(BrainViewModelTest, SavingListsTheBrainAndFillsTheRedactionDirectory)
{
    const BrainItemNew saved = created(QStringLiteral("Research"));
    EXPECT_FALSE(vm->newlyAddedBrain.get());
    EXPECT_TRUE(saved.useBM25) << "a new brain starts with full-text search";
    EXPECT_EQ(saved.safeName, QStringLiteral("Research"));
    ASSERT_EQ(vm->brain.get().size(), 1);
    EXPECT_EQ(vm->brain.get().front().objectId, saved.objectId);
    ASSERT_EQ(directory->brains().size(), 1);
    EXPECT_EQ(directory->brains().front().brainId, *saved.brainId);
    EXPECT_EQ(directory->brains().front().name, QStringLiteral("Research"));

    // A rename reaches redaction too.
    BrainItemNew renamed = saved;
    renamed.name = QStringLiteral("Lab");
    ASSERT_TRUE(vm->saveBrain(renamed).ok());
    EXPECT_EQ(directory->brains().front().name, QStringLiteral("Lab"));
    EXPECT_EQ(vm->selectedBrain.get()->safeName, QStringLiteral("Research")) << "the folder stays with the brain";
}

TEST_F(BrainViewModelTest, RemovingOneOfTwoBrainsNamedAlikeLeavesTheOthersThreadsFolderAndEntityMap)
{
    const BrainItemNew first = created(QStringLiteral("Work"));
    // The second brain of the same name predates the checks (an import): it is stored directly.
    BrainItemNew second = BrainItemHub::getNewBrain(QStringLiteral("Work"), model);
    ASSERT_TRUE(BrainItemHub::saveBrain(second, main.viewContext()).ok());
    ASSERT_NE(first.safeName, second.safeName);
    for (const BrainItemNew& brain : { first, second }) {
        addThread(brain);
        addThread(brain);
        ASSERT_TRUE(QDir().mkpath(*BrainItemHub::indexFolder(brain, brainsDirectory())));
    }
    vm->getBrain();
    vm->selectBrain(second.objectId);

    ASSERT_TRUE(vm->removeBrain(second.objectId).ok());

    EXPECT_EQ(threadsOf(first), 2);
    EXPECT_EQ(threadsOf(second), 0);
    EXPECT_TRUE(QDir(*BrainItemHub::indexFolder(first, brainsDirectory())).exists());
    EXPECT_FALSE(QDir(*BrainItemHub::indexFolder(second, brainsDirectory())).exists());
    EXPECT_EQ(forgotten, QStringList { storecodec::uuidText(*second.brainId) });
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

    std::optional<IndexingStartOutcome> early;
    bool loadingWhenTold = false;
    const IndexingStartOutcome outcome = awaitResult(vm->startIndexing({ docs }, [&](IndexingStartOutcome told) {
        early = told;
        loadingWhenTold = vm->isLoading.get();
    }));

    EXPECT_EQ(outcome, IndexingStartOutcome::started(1));
    EXPECT_EQ(early, outcome) << "the outcome is told once, before the run ends";
    EXPECT_TRUE(loadingWhenTold);
    EXPECT_FALSE(vm->isLoading.get());
    ASSERT_TRUE(vm->lastReport.get().has_value());
    EXPECT_EQ(vm->lastReport.get()->indexed, 2);
    EXPECT_DOUBLE_EQ(vm->indexingProgress.get(), 1.0);
    EXPECT_FALSE(embeddedTexts(server).isEmpty());
    EXPECT_EQ(vm->selectedBrain.get()->objectId, brain.objectId);
}

TEST_F(BrainViewModelTest, RefusedStartsSayWhyAndLeaveLoadingOff)
{
    const QString empty = dir.path() + QStringLiteral("/empty");
    ASSERT_TRUE(QDir().mkpath(empty));

    // No brain in hand.
    EXPECT_EQ(awaitResult(vm->startIndexing({ empty })),
        IndexingStartOutcome::rejected(BrainViewModel::brainNotLoadedMessage));

    created(QStringLiteral("Research"));
    // The lock held by another brain's run.
    Result<IndexingLease> held
        = indexing->hub->acquireLock(QStringLiteral("other"), QStringLiteral("Other"), model.model, model.provider);
    ASSERT_TRUE(held.ok());
    EXPECT_EQ(
        awaitResult(vm->startIndexing({ empty })), IndexingStartOutcome::rejected(BrainViewModel::lockHeldMessage));
    EXPECT_FALSE(vm->isLoading.get());
    EXPECT_EQ(vm->bannerMessage.get(), BrainViewModel::lockHeldMessage);
}

TEST(BrainViewModelProgress, AnEmptyFolderIsNoProgressNotNaN)
{
    EXPECT_EQ(BrainViewModel::fraction(0, 0), 0.0);
    EXPECT_FALSE(std::isnan(BrainViewModel::fraction(0, 0)));
    EXPECT_DOUBLE_EQ(BrainViewModel::fraction(1, 4), 0.25);
}

TEST_F(BrainViewModelTest, ThePickersOfferTheModelsThatFitTheBrainInHand)
{
    EXPECT_TRUE(vm->embeddingModelChoices().empty()) << "no model lists, nothing offered";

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
            return provider == u"Claude" ? std::optional<QStringList>(*unticked) : std::nullopt;
        };
        sources.openAIKeyKnown = true;
        return sources;
    };
    vm = std::make_unique<BrainViewModel>(withLists);

    BrainItemNew brain = created(QStringLiteral("Voyages"));
    brain.provider = QStringLiteral("VoyageAI");
    brain.model = QStringLiteral("voyage-3");
    ASSERT_TRUE(vm->saveBrain(brain).ok());
    EXPECT_EQ(vm->embeddingModelChoices(),
        ModelsByProvider({ { QStringLiteral("VoyageAI"), { QStringLiteral("voyage-3") } } }))
        << "a brain keeps to its model family";

    brain.provider = QStringLiteral("OpenAI");
    brain.model = QStringLiteral("text-embedding-3-large");
    ASSERT_TRUE(vm->saveBrain(brain).ok());
    const ModelsByProvider large = vm->embeddingModelChoices();
    EXPECT_EQ(large.at(QStringLiteral("OpenAI")), QStringList { QStringLiteral("text-embedding-3-large") });
    EXPECT_FALSE(large.contains(QStringLiteral("VoyageAI")));

    vm->selectBrain(QUuid());
    const ModelsByProvider all = vm->embeddingModelChoices();
    EXPECT_EQ(all.at(QStringLiteral("VoyageAI")), QStringList { QStringLiteral("voyage-3") });
    EXPECT_EQ(all.at(QStringLiteral("OpenAI")).size(), 3) << "every OpenAI model once a key is known";

    EXPECT_EQ(vm->chatModelChoices().at(QStringLiteral("Claude")).size(), 2);
    *unticked = { QStringLiteral("claude-opus") };
    EXPECT_EQ(vm->chatModelChoices().at(QStringLiteral("Claude")), QStringList { QStringLiteral("claude-haiku") })
        << "read afresh: a model unticked a moment ago is gone";
}

} // namespace corvane::brain_view_model_test
