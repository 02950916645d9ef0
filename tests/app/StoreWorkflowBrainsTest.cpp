/*
 * Runs the brains that workflow steps use against a real store in a temporary folder, with the
 * retrieval and the adding of notes replaced by callbacks that record what reached them. Each test
 * fills the store through addBrain(), calls StoreWorkflowBrains by name or by id, and then
 * compares the result with the recorded requests and notes. A refused call is known by its failed
 * result together with a record that did not grow. The last test also covers
 * StoreWorkflowBrainDirectory, which reads the same store for the editor.
 */
#include "app/StoreWorkflowBrains.h"

#include "brain/BrainItemHub.h"
#include "store/Entities.h"
#include "store/ObjectStore.h"
#include "store/Relationships.h"
#include "store/StoreSchemas.h"
#include "testing/AsyncTestSupport.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace corvane;
using async_test::awaitResult;

namespace app_store_workflow_brains_test {

// Holds the store, the object under test and the two records its callbacks write to, new for each
// test. The callbacks hold `this`, so `brains` must not outlive the fixture.
class StoreWorkflowBrainsTest : public ::testing::Test
{
protected:
    StoreWorkflowBrainsTest()
        : store(mainStoreDefinition(), mainStoreProfile(), dir.filePath(QStringLiteral("stores")))
    {
        StoreWorkflowBrains::Services services;
        services.store = &store;
        services.brainsDirectory = dir.filePath(QStringLiteral("brains"));
        // Answers each request with the same single passage, so a test needs no index on disk and
        // can tell from `requests` alone which brain was searched. The request is taken by value
        // and stays in the coroutine's frame, but `this` belongs to the lambda, which has to live
        // until the coroutine ends.
        services.retrieve = [this](RetrievalRequest request) -> QCoro::Task<DocumentList> {
            requests.append(request);
            Document found;
            found.content.page_content = QStringLiteral("passage");
            found.content.metadata.source = QStringLiteral("/docs/a.txt");
            co_return DocumentList { found };
        };
        // A note is recorded as "id|name|text", and the fourth argument is left out of it. The
        // tests compare these strings, so a change of the format has to be made there too.
        services.addNote = [this](QUuid brainId, QString brainName, QString text, QString) -> Result<void> {
            notes.append(brainId.toString() + u'|' + brainName + u'|' + text);
            return {};
        };
        brains = std::make_unique<StoreWorkflowBrains>(std::move(services));
    }

    // Stores a brain with one file record per path and returns it as saved. Only `objectId` is
    // set, never `brainId`, so a test that needs a brain with its own id has to add it afterwards.
    // The brain is an ordinary one of the user's unless `sharedByOther` is given.
    BrainItemNew addBrain(
        const QString& name, QStringList paths, bool sharedByOther = false, std::optional<QString> safeName = {})
    {
        BrainItemNew brain;
        brain.objectId = QUuid::createUuid();
        brain.name = name;
        // A given safe name wins over the one derived from the name. Two brains called "Clients"
        // can so have different index names, the second one "Archive".
        brain.safeName = safeName.value_or(BrainItemHub::removeSpecialCharsFromString(name));
        brain.provider = QStringLiteral("OpenAI");
        brain.model = QStringLiteral("text-embedding-3-small");
        brain.sharedByOther = sharedByOther;
        StoreContext& context = store.viewContext();
        context.insert(brain);
        QList<QUuid> members;
        for (const QString& path : paths) {
            BrainFiles file;
            file.objectId = QUuid::createUuid();
            file.path = path;
            file.isFile = true;
            context.insert(file);
            members << file.objectId;
        }
        // The files are tied to the brain by their record keys, collected above as each was
        // inserted. With no paths the list is empty and the brain has no files.
        context.setRelated(relationships::brainFiles, brain.objectId, members);
        EXPECT_TRUE(context.save().ok());
        return brain;
    }

    // Members are built in this order and destroyed in reverse: the folder exists before the store
    // opens in it, and `brains` goes before the store it points to.
    QTemporaryDir dir;
    ObjectStore store;
    QList<RetrievalRequest> requests;
    QStringList notes;
    std::unique_ptr<StoreWorkflowBrains> brains;
};

} // namespace app_store_workflow_brains_test

using namespace app_store_workflow_brains_test;

TEST_F(StoreWorkflowBrainsTest, BrainsAreFoundByNameAndSearchedInTheirOwnIndex)
{
    const BrainItemNew brain = addBrain(QStringLiteral("Research Notes"), { QStringLiteral("/docs/a.txt") });
    EXPECT_TRUE(awaitResult(brains->brainExists(QStringLiteral("Research Notes"))));
    EXPECT_FALSE(awaitResult(brains->brainExists(QStringLiteral("Elsewhere"))));
    // An empty name is nobody's, not a match for the first brain found.
    EXPECT_FALSE(awaitResult(brains->brainExists(QString())));

    auto found = awaitResult(brains->search(
        QStringLiteral("Research Notes"), std::nullopt, QStringLiteral("q"), 5, QString(), std::nullopt));
    ASSERT_TRUE(found.ok());
    EXPECT_EQ(*found, (QList<WorkflowDocument> { { QStringLiteral("/docs/a.txt"), QStringLiteral("passage") } }));
    ASSERT_EQ(requests.size(), 1);
    EXPECT_EQ(requests[0].brainName, *brain.safeName);
    // The folder is the index's own, named after the brain: "Research Notes" leads to
    // researchnotes_faiss_index_corvane.
    EXPECT_TRUE(requests[0].folder.endsWith(QStringLiteral("researchnotes_faiss_index_corvane")));
    EXPECT_EQ(requests[0].top_k, 5);
    EXPECT_EQ(requests[0].question, QStringLiteral("q"));
    EXPECT_FALSE(requests[0].redactionScope.has_value()) << "the brain's own setting";

    auto missing = awaitResult(
        brains->search(QStringLiteral("Elsewhere"), std::nullopt, QStringLiteral("q"), 5, QString(), std::nullopt));
    ASSERT_FALSE(missing.ok());
    // The unknown brain fails before any retrieval: the count is still the 1 of the search above.
    EXPECT_EQ(requests.size(), 1);
}

// Two brains may share a name (a rename synced from another computer): a step that chose one by
// its id (a record without one is known by its record key) searches that one's index, whichever was made first, under
// the setting it is given.
TEST_F(StoreWorkflowBrainsTest, ABrainChosenByIdIsSearchedNotItsNamesake)
{
    const BrainItemNew first = addBrain(QStringLiteral("Clients"), {});
    const BrainItemNew second = addBrain(QStringLiteral("Clients"), {}, false, QStringLiteral("Archive"));
    const QString stricter = QUuid::createUuid().toString(QUuid::WithoutBraces);
    // Both namesakes are tried, so a lookup that simply took the first or the last match would
    // fail for one of them.
    for (const BrainItemNew& chosen : { first, second }) {
        // Emptied on each round, so that requests[0] is this brain's request and not the one
        // before.
        requests.clear();
        auto found = awaitResult(
            brains->search(QStringLiteral("Clients"), chosen.objectId, QStringLiteral("q"), 5, stricter, std::nullopt));
        ASSERT_TRUE(found.ok());
        ASSERT_EQ(requests.size(), 1);
        EXPECT_EQ(requests[0].brainName, *chosen.safeName);
        EXPECT_EQ(requests[0].redactionScope, std::optional<QString>(stricter));
    }
    // The name alone would match two brains here, but an id that matches none is not replaced by a
    // search for the name.
    EXPECT_FALSE(awaitResult(
        brains->search(QStringLiteral("Clients"), QUuid::createUuid(), QStringLiteral("q"), 5, QString(), std::nullopt))
                     .ok())
        << "an id no brain has finds nothing";
}

// Its files and what a step adds are that brain's too: by name the two are ambiguous and neither
// is taken.
TEST_F(StoreWorkflowBrainsTest, FilesAndAddsOfABrainChosenByIdAreItsOwnNotItsNamesakes)
{
    const BrainItemNew first = addBrain(QStringLiteral("Clients"), { QStringLiteral("/docs/first.txt") });
    BrainItemNew second
        = addBrain(QStringLiteral("Clients"), { QStringLiteral("/docs/second.txt") }, false, QStringLiteral("Archive"));
    // addBrain() leaves this id unset, so it is given now and saved; the lookup by id reads the
    // store, not this copy.
    second.brainId = QUuid::createUuid();
    store.viewContext().update(second);
    ASSERT_TRUE(store.viewContext().save().ok());

    struct Case
    {
        // `chosen` is the id a step holds and `record` the key the note must arrive under. They
        // are the same for the first brain and differ for the second.
        const char* name;
        QUuid chosen;
        QUuid record;
        QString file;
    };
    const Case cases[] = {
        { "a record without a brain id, by its key", first.objectId, first.objectId,
            QStringLiteral("/docs/first.txt") },
        { "a record with a brain id", *second.brainId, second.objectId, QStringLiteral("/docs/second.txt") },
    };
    for (const Case& c : cases) {
        const auto files = awaitResult(brains->filePaths(QStringLiteral("Clients"), c.chosen));
        ASSERT_TRUE(files.ok()) << c.name;
        EXPECT_EQ(*files, QStringList { c.file }) << c.name;
        notes.clear();
        ASSERT_TRUE(
            awaitResult(brains->addText(QStringLiteral("Clients"), c.chosen, QStringLiteral("note"), QString())).ok())
            << c.name;
        // The brain with an id of its own is chosen by `brainId`, yet the note carries its
        // `objectId`: adds are handed on under the record key whichever id chose the brain.
        EXPECT_EQ(notes, QStringList { c.record.toString() + QStringLiteral("|Clients|note") }) << c.name;
    }

    // Cleared so that the last check of the test proves that neither refused call reached addNote.
    notes.clear();
    EXPECT_FALSE(awaitResult(brains->filePaths(QStringLiteral("Clients"), std::nullopt)).ok());
    EXPECT_FALSE(
        awaitResult(brains->addText(QStringLiteral("Clients"), std::nullopt, QStringLiteral("x"), QString())).ok());
    EXPECT_FALSE(awaitResult(brains->filePaths(QStringLiteral("Clients"), QUuid::createUuid())).ok())
        << "an id no brain has finds nothing";
    EXPECT_TRUE(notes.isEmpty());
}

TEST_F(StoreWorkflowBrainsTest, FilesAreTheBrainsOwnAndAddsReachOnlyBrainsOfTheUser)
{
    addBrain(QStringLiteral("Research"), { QStringLiteral("/docs/a.txt"), QStringLiteral("/docs/b.pdf") });
    addBrain(QStringLiteral("Other"), { QStringLiteral("/docs/other.txt") });
    addBrain(QStringLiteral("Shared"), {}, true);

    auto files = awaitResult(brains->filePaths(QStringLiteral("Research"), std::nullopt));
    ASSERT_TRUE(files.ok());
    QStringList sorted = *files;
    // Sorted first, because the order in which the store returns a brain's files is not part of
    // what is checked.
    sorted.sort();
    EXPECT_EQ(sorted, (QStringList { QStringLiteral("/docs/a.txt"), QStringLiteral("/docs/b.pdf") }));
    EXPECT_FALSE(awaitResult(brains->filePaths(QStringLiteral("Missing"), std::nullopt)).ok());

    ASSERT_TRUE(awaitResult(
        brains->addText(QStringLiteral("Research"), std::nullopt, QStringLiteral("note"), QStringLiteral("l")))
                    .ok());
    ASSERT_EQ(notes.size(), 1);
    // Only the end is compared, since the brain's key was not kept when it was added.
    EXPECT_TRUE(notes[0].endsWith(QStringLiteral("|Research|note")));

    auto refused
        = awaitResult(brains->addText(QStringLiteral("Shared"), std::nullopt, QStringLiteral("note"), QString()));
    ASSERT_FALSE(refused.ok());
    EXPECT_FALSE(
        awaitResult(brains->addText(QStringLiteral("Missing"), std::nullopt, QStringLiteral("note"), QString())).ok());
    // The note for "Research" is still the only one: the shared brain and the missing one were
    // both refused before addNote was called.
    EXPECT_EQ(notes.size(), 1);
}

TEST_F(StoreWorkflowBrainsTest, TheEditorPicksBrainsByIdAndFindsTheirFilesLiterally)
{
    const BrainItemNew research = addBrain(QStringLiteral("Research"),
        { QStringLiteral("/docs/Résumé.pdf"), QStringLiteral("/docs/100% done.md"), QStringLiteral("/docs/plan.md") });
    const BrainItemNew other = addBrain(QStringLiteral("Other"), { QStringLiteral("/docs/other.md") });
    // The directory reads the store directly, so it sees the brains that addBrain() has just
    // saved.
    StoreWorkflowBrainDirectory directory(store);
    const QList<WorkflowBrainChoice> choices = directory.brains();
    ASSERT_EQ(choices.size(), 2);
    EXPECT_TRUE(choices.contains(WorkflowBrainChoice { research.objectId, QStringLiteral("Research") }));

    // The percent sign is searched for as a character. Taken as a wildcard of a store query it
    // would match all three files instead of "100% done.md" alone.
    EXPECT_EQ(directory.searchFiles(research.objectId, QStringLiteral("%")),
        QStringList { QStringLiteral("/docs/100% done.md") });
    // Case and accents are ignored: "resume" finds "Résumé.pdf".
    EXPECT_EQ(directory.searchFiles(research.objectId, QStringLiteral("resume")),
        QStringList { QStringLiteral("/docs/Résumé.pdf") });
    // "plan" does occur in the other brain's /docs/plan.md, so an empty list shows that the search
    // stays within the chosen brain.
    EXPECT_TRUE(directory.searchFiles(other.objectId, QStringLiteral("plan")).isEmpty())
        << "only the chosen brain's files";
    // Every stored path contains "docs", so only the unknown id can make this list empty.
    EXPECT_TRUE(directory.searchFiles(QUuid::createUuid(), QStringLiteral("docs")).isEmpty());

    EXPECT_EQ(awaitResult(brains->brainNameOf(other.objectId)), std::optional<QString>(QStringLiteral("Other")));
    // An unknown id gives no name at all rather than an empty one, so a caller can tell a brain
    // that is gone.
    EXPECT_EQ(awaitResult(brains->brainNameOf(QUuid::createUuid())), std::nullopt);
}
