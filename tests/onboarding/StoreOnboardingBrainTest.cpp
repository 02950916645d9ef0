/*
 * Runs the onboarding's brain backend against a real object store in a temporary directory. A test
 * saves brains and file rows through the store's view context, then asks the backend about free
 * names, file listings, chunk counts or kept questions. The listing and the count arrive
 * asynchronously and are awaited. The chunk count test also fills a full-text store on disk, under
 * the same brains directory that the backend is given, so both sides must work out the same
 * folder.
 */
#include "onboarding/StoreOnboardingBrain.h"

#include "brain/ArcQuestionGenerator.h"
#include "brain/BrainFileGraph.h"
#include "brain/BrainItemHub.h"
#include "foundation/UserDefaults.h"
#include "index/fulltext/BM25.h"
#include "rag/BrainContext.h"
#include "store/ObjectStore.h"
#include "store/Relationships.h"
#include "store/StoreSchemas.h"
#include "testing/AsyncTestSupport.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <memory>

namespace corvane::onboarding::store_onboarding_brain_test {

/// The progress card's files are the program's to give; these tests ask for none.
class NoProgressBrain final : public StoreOnboardingBrain
{
public:
    using StoreOnboardingBrain::StoreOnboardingBrain;
    QList<OnboardingProgressEntry> progressEntries() const override { return {}; }
};

class StoreOnboardingBrainTest : public ::testing::Test
{
protected:
    // Saves at once, so the name is taken from here on. The returned record carries the id by
    // which a test later refers to this brain.
    BrainItemNew savedBrain(const QString& name)
    {
        BrainItemNew record = BrainItemHub::getNewBrain(name, { QStringLiteral("Corvane"), QStringLiteral("bm25") });
        EXPECT_TRUE(BrainItemHub::saveBrain(record, main.viewContext()).ok());
        return record;
    }

    // The store is passed as a plain pointer and stays the fixture's; a null pointer stands for a
    // store that is not open. No question generator is set, so the test about questions builds its
    // own services.
    std::unique_ptr<StoreOnboardingBrain> backend(ObjectStore* store)
    {
        StoreOnboardingBrainServices services;
        services.store = store;
        services.brainsDirectory = dir.filePath(QStringLiteral("brains"));
        return std::make_unique<NoProgressBrain>(std::move(services));
    }

    // Has to be declared before the store, which takes its path. Members are destroyed in reverse
    // order, so the store is gone before the directory is removed.
    QTemporaryDir dir;
    ObjectStore main { mainStoreDefinition(), mainStoreProfile(), dir.path() };
};

// Two checks are combined: the name without regard to case, and the folder the name would be filed
// in. "research-notes!" differs from "Research Notes" as a name but leads to the same folder, so
// it is refused. The excepted id lifts the clash with that one brain alone: "Research Notes" is
// free for the research brain itself, while "TRAVEL" still meets the other one.
TEST_F(StoreOnboardingBrainTest, ANameIsTakenByTheSameNameOrTheSameFolderButNotByTheBrainItself)
{
    const BrainItemNew research = savedBrain(QStringLiteral("Research Notes"));
    savedBrain(QStringLiteral("Travel"));
    const std::unique_ptr<StoreOnboardingBrain> brains = backend(&main);
    struct Case
    {
        QString name;
        std::optional<QUuid> except;
        bool free;
    };
    const Case cases[] = {
        { QStringLiteral("Cooking"), std::nullopt, true },
        { QStringLiteral("research notes"), std::nullopt, false },
        // Another brain would be filed in the same folder.
        { QStringLiteral("research-notes!"), std::nullopt, false },
        { QStringLiteral("Research Notes"), research.objectId, true },
        { QStringLiteral("TRAVEL"), research.objectId, false },
        // A name without one letter a folder keeps clashes only by its name.
        { QStringLiteral("!!!"), std::nullopt, true },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(brains->isBrainNameFree(c.name, c.except), c.free) << c.name.toStdString();
    }
}

// With no store there is nothing to compare a name with, and the answer is "not free" rather than
// "free", so a caller does not go on with an unchecked name. The listing still completes, with
// empty lists, and saving reports false.
TEST_F(StoreOnboardingBrainTest, WithoutAnOpenStoreNoNameIsFreeAndNothingIsListed)
{
    const std::unique_ptr<StoreOnboardingBrain> brains = backend(nullptr);
    EXPECT_FALSE(brains->isBrainNameFree(QStringLiteral("Cooking"), std::nullopt));
    const OnboardingBrainRecord unknown { QUuid::createUuid(), QString(), QStringLiteral("Cooking"), QString() };
    const OnboardingBrainListing listed = async_test::awaitResult(brains->listing(unknown));
    EXPECT_TRUE(listed.files.isEmpty());
    EXPECT_TRUE(listed.integrations.isEmpty());
    EXPECT_FALSE(brains->saveIdentity(unknown));
}

TEST_F(StoreOnboardingBrainTest, TheBrainsFilesAreListedWithTheDocumentsKindOnlyWhereTheRowNamesOne)
{
    const BrainItemNew research = savedBrain(QStringLiteral("Research"));
    BrainFileGraph graph;
    // Adds one file row to the graph and returns the id that the brain is later related to.
    auto leaf = [&graph](const QString& path, const QString& type) {
        BrainFiles row;
        row.id = QUuid::createUuid();
        row.path = path;
        row.isFile = true;
        row.type = type;
        return graph.add(row);
    };
    // The first row's type "File" says nothing about the kind of document and is listed as no
    // type; "web" does name one and is passed on.
    const QList<QUuid> roots { leaf(QStringLiteral("/docs/plan.pdf"), QStringLiteral("File")),
        leaf(QStringLiteral("https://example.org/page"), QStringLiteral("web")) };
    StoreContext& context = main.viewContext();
    // The rows go into the context first, then the relation from the brain to their ids, and the
    // save comes before the backend is asked.
    ASSERT_TRUE(graph.commit(context, roots).ok());
    context.setRelated(relationships::brainFiles, research.objectId, roots);
    ASSERT_TRUE(context.save().ok());

    const std::unique_ptr<StoreOnboardingBrain> brains = backend(&main);
    const OnboardingBrainRecord record { research.objectId, QString(), QStringLiteral("Research"), QString() };
    QList<OnboardingBrainFile> files = async_test::awaitResult(brains->listing(record)).files;
    ASSERT_EQ(files.size(), 2);
    // The test relies on no listing order, so it sorts by id. "/" sorts before "h", which puts the
    // PDF first and the web page second.
    std::sort(files.begin(), files.end(), [](const auto& a, const auto& b) { return a.id < b.id; });
    EXPECT_EQ(files[0].id, QStringLiteral("/docs/plan.pdf"));
    EXPECT_EQ(files[0].title, QStringLiteral("plan.pdf"));
    EXPECT_EQ(files[0].type, std::nullopt);
    EXPECT_EQ(files[1].type, std::optional<QString>(QStringLiteral("web")));
}

// The chunk count the onboarding shows only reads the brain's full-text store: a brain without
// one still has none afterwards, and one with chunks is counted as it stands.
TEST_F(StoreOnboardingBrainTest, TheChunkCountReadsTheStoreWithoutMakingOne)
{
    const BrainItemNew research = savedBrain(QStringLiteral("Research"));
    const std::unique_ptr<StoreOnboardingBrain> brains = backend(&main);
    const OnboardingBrainRecord record { research.objectId, QString(), QStringLiteral("Research"), QString() };
    // Worked out from the same brains directory as the backend's; with another one the chunks
    // would be written where the backend does not look.
    const QString folder = *BrainContextService::indexFolderOf(research, dir.filePath(QStringLiteral("brains")));
    // The folder exists from the start, so the first count meets a folder without a database, the
    // case in which opening a store could create one.
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString database = QDir(folder).filePath(BM25::databaseFileName);

    EXPECT_EQ(async_test::awaitResult(brains->documentCount(record)), 0);
    EXPECT_FALSE(QFileInfo::exists(database)) << "counting made a store";

    {
        // The block ends this store's life before the file time is read below, so that its own
        // writing and closing do not count as a change made by the backend.
        BM25 store;
        ASSERT_TRUE(store.initialize(folder).ok());
        Document chunk;
        chunk.id = QStringLiteral("c1");
        chunk.content.page_content = QStringLiteral("The door code is 4711.");
        chunk.content.metadata.source = QStringLiteral("/docs/plan.md");
        ASSERT_TRUE(store.insertDocuments({ chunk }).ok());
    }
    // Taken after the chunk was written and compared after the count. An equal time shows that
    // counting left the database file alone.
    const QDateTime written = QFileInfo(database).lastModified();
    EXPECT_EQ(async_test::awaitResult(brains->documentCount(record)), 1);
    EXPECT_EQ(QFileInfo(database).lastModified(), written);
}

// The questions kept for the onboarding brain are the generator's own, keyed by the brain's id:
// clearing them leaves every other brain's questions where they are.
TEST_F(StoreOnboardingBrainTest, ClearingTheQuestionsForgetsThoseOfThatBrainOnly)
{
    // Shared with the generator, so the test can plant and look up cached questions under the
    // generator's own keys.
    std::shared_ptr<UserDefaults> defaults = UserDefaults::createTemporary();
    ArcQuestionGeneratorServices generatorServices;
    generatorServices.defaults = defaults;
    auto questions = std::make_shared<ArcQuestionGenerator>(std::move(generatorServices));
    StoreOnboardingBrainServices services;
    services.store = &main;
    services.brainsDirectory = dir.filePath(QStringLiteral("brains"));
    services.questions = questions;
    NoProgressBrain brains(std::move(services));

    OnboardingBrainRecord onboarding;
    onboarding.brainId = QUuid::createUuid();
    onboarding.name = QStringLiteral("My Work");
    const QUuid other = QUuid::createUuid();
    // Both brains get an entry, as a clear that removed everything would pass if the onboarding
    // brain alone had one. The value does not matter, since the checks ask for presence.
    for (const QUuid& id : { onboarding.brainId, other }) {
        defaults->setValue(ArcQuestionGenerator::cacheKey(id), QStringLiteral("kept"));
    }

    // Neither brain was saved in the store: the id in the record is enough to find the questions.
    brains.clearQuestions(onboarding);
    EXPECT_FALSE(defaults->contains(ArcQuestionGenerator::cacheKey(onboarding.brainId)));
    EXPECT_TRUE(defaults->contains(ArcQuestionGenerator::cacheKey(other)));
}

} // namespace corvane::onboarding::store_onboarding_brain_test
