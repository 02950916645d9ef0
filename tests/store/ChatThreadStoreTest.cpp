/*
 * Saves chat threads in a temporary chat store and reads them back by predicate, by objectId and
 * through their messages. Most tests insert and read through the view context; the last one writes
 * through a background context on a worker thread and reads through the view context. The threads'
 * selectedBrain matters most here, since other code selects by it.
 */
#include "StoreTestSupport.h"

#include "store/Entities.h"

#include <QThread>

using namespace corvane;
using namespace corvane::storetest;

namespace corvane::chat_thread_store_test {

// Every attribute of a chat thread must read back as it was saved: the thread list and brain
// removal both select threads by the brain they carry.
class ChatThreadStoreTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }

    QTemporaryDir dir;
    // Declared after dir because its initializer uses dir.path(). Members are destroyed in reverse
    // order, so the store is gone before the temporary folder is removed.
    ObjectStore chat { StoreDefinition { QStringLiteral("BrainMessages"), { chatSchemaPart() } },
        StoreProfile { QStringLiteral("PersistenceControllerBrain"), QStringLiteral("Brain"), false }, dir.path() };
};

} // namespace corvane::chat_thread_store_test

using corvane::chat_thread_store_test::ChatThreadStoreTest;

TEST_F(ChatThreadStoreTest, EveryAttributeReadsBackAfterSave)
{
    // The fields get distinct values wherever their types allow confusion, such as 7 and 1200 for
    // the numbers, so that two swapped columns would be noticed. A newly added attribute belongs
    // both here and in the comparisons below.
    BrainMessages thread;
    thread.chatHistoryLimit = 7;
    thread.tokenSize = 1200;
    thread.conversationSummary = QStringLiteral("summary");
    thread.lastSummarizedMessageID = QUuid::createUuid();
    thread.descriptiontext = QStringLiteral("description");
    thread.id = QUuid::createUuid();
    thread.title = QStringLiteral("Title");
    thread.selectedBrain = QStringLiteral("Work");
    // A whole number of milliseconds in UTC, so the comparison does not depend on the local time
    // zone.
    thread.dateUpdated = QDateTime::fromMSecsSinceEpoch(1700000000000, Qt::UTC);
    thread.model = QStringLiteral("gpt-4o");
    thread.modelPreference = ModelPreference { QStringLiteral("OpenAI"), QStringLiteral("gpt-4o") };
    thread.tone = QStringLiteral("Friendly");
    thread.selectedFile = QStringLiteral("/notes/a.md");
    thread.systemMsg = QStringLiteral("Be brief.");
    chat.viewContext().insert(thread);
    ASSERT_TRUE(chat.viewContext().save().ok());

    // The query tests the stored column by itself. A thread could read back correctly by objectId
    // and still not be found by its brain.
    auto byPredicate = chat.viewContext().count<BrainMessages>(
        Predicate::equals(QStringLiteral("selectedBrain"), QStringLiteral("Work")));
    ASSERT_TRUE(byPredicate.ok());
    EXPECT_EQ(*byPredicate, 1);

    auto read = chat.viewContext().fetchObject<BrainMessages>(thread.objectId);
    ASSERT_TRUE(read.ok());
    // The result can be ok and still hold nothing, which means that no such record exists. Both
    // levels are checked before the double dereference below.
    ASSERT_TRUE(read->has_value());
    const BrainMessages& back = **read;
    EXPECT_EQ(back.chatHistoryLimit, 7);
    EXPECT_EQ(back.tokenSize, 1200);
    EXPECT_EQ(back.conversationSummary, thread.conversationSummary);
    EXPECT_EQ(back.lastSummarizedMessageID, thread.lastSummarizedMessageID);
    EXPECT_EQ(back.descriptiontext, thread.descriptiontext);
    EXPECT_EQ(back.id, thread.id);
    EXPECT_EQ(back.title, thread.title);
    EXPECT_EQ(back.selectedBrain, thread.selectedBrain);
    EXPECT_EQ(back.dateUpdated, thread.dateUpdated);
    EXPECT_EQ(back.model, thread.model);
    EXPECT_EQ(back.modelPreference, thread.modelPreference);
    EXPECT_EQ(back.tone, thread.tone);
    EXPECT_EQ(back.selectedFile, thread.selectedFile);
    EXPECT_EQ(back.systemMsg, thread.systemMsg);
}

TEST_F(ChatThreadStoreTest, ThreadsOfABrainAreFetchedWithTheirBrain)
{
    // "work" differs from "Work" only in case, so a comparison that ignored case would return 3
    // threads instead of 2.
    for (const QString& brain : { QStringLiteral("Work"), QStringLiteral("work"), QStringLiteral("Work") }) {
        BrainMessages thread;
        thread.selectedBrain = brain;
        chat.viewContext().insert(thread);
    }
    ASSERT_TRUE(chat.viewContext().save().ok());
    FetchRequest request;
    request.predicate = Predicate::equals(QStringLiteral("selectedBrain"), QStringLiteral("Work"));
    auto threads = chat.viewContext().fetch<BrainMessages>(request);
    ASSERT_TRUE(threads.ok());
    ASSERT_EQ(threads->size(), 2);
    for (const BrainMessages& thread : *threads) {
        EXPECT_EQ(thread.selectedBrain, QStringLiteral("Work"));
    }
}

TEST_F(ChatThreadStoreTest, BrainNamesOfEveryShapeReadBackAsSaved)
{
    struct Case
    {
        const char* name;
        QString brain;
    };
    const Case cases[] = {
        { "plain", QStringLiteral("Work") },
        { "empty text", QStringLiteral("") },
        { "null text", QString() },
        { "digits", QStringLiteral("2024") },
        { "non-Latin", QString::fromUtf8("日本語ノート") },
        { "astral", QString::fromUtf8("\xF0\x9F\xA7\xA0 brain") },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BrainMessages thread;
        thread.selectedBrain = c.brain;
        chat.viewContext().insert(thread);
        ASSERT_TRUE(chat.viewContext().save().ok());
        auto matching
            = chat.viewContext().count<BrainMessages>(Predicate::equals(QStringLiteral("selectedBrain"), c.brain));
        ASSERT_TRUE(matching.ok());
        EXPECT_EQ(*matching, 1);
        auto read = chat.viewContext().fetchObject<BrainMessages>(thread.objectId);
        ASSERT_TRUE(read.ok() && read->has_value());
        ASSERT_TRUE((*read)->selectedBrain.has_value());
        EXPECT_EQ(*(*read)->selectedBrain, c.brain);
        // The thread is removed before the next row. Without this the empty and the null text,
        // which compare equal, could match each other's threads and turn the expected count of 1
        // into 2.
        chat.viewContext().remove(thread);
        ASSERT_TRUE(chat.viewContext().save().ok());
    }
}

TEST_F(ChatThreadStoreTest, AThreadSavedOnAWorkerReadsBackWholeThroughTheViewAndItsMessages)
{
    BrainMessages thread;
    thread.selectedBrain = QStringLiteral("Research");
    MessageRowCD message;
    message.sendText = QStringLiteral("hello");
    bool saved = false;
    // The lambda uses thread, message and saved by reference, so this frame must outlive the
    // worker. The background context is created inside the lambda and thus belongs to the thread
    // that uses it.
    std::unique_ptr<QThread> worker(QThread::create([&] {
        std::unique_ptr<StoreContext> background = chat.newBackgroundContext();
        background->insert(thread);
        background->insert(message);
        // Links the two by objectId after both are inserted, and one save then writes the records
        // and their link together.
        background->setRelated(relationships::threadMessages, thread.objectId, QList<QUuid> { message.objectId });
        saved = background->save().ok();
    }));
    worker->start();
    // Joined without a deadline: asserting while the worker still ran would leave it using this frame.
    worker->wait();
    // Reading saved here needs no lock, because wait() returns only after the worker has finished.
    ASSERT_TRUE(saved);

    auto direct = chat.viewContext().fetchObject<BrainMessages>(thread.objectId);
    ASSERT_TRUE(direct.ok() && direct->has_value());
    EXPECT_EQ((*direct)->selectedBrain, QStringLiteral("Research"));
    // The link was set from the thread to its message and is read here the other way round, from
    // the message to its threads. The thread reached along this path must carry its brain as well.
    auto owners = chat.viewContext().related<BrainMessages>(relationships::messageThreads, message.objectId);
    ASSERT_TRUE(owners.ok() && owners->has_value());
    ASSERT_EQ((*owners)->size(), 1);
    EXPECT_EQ((*owners)->first().selectedBrain, QStringLiteral("Research"));
}
