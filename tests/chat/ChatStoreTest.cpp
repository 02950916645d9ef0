/*
 * Checks that chat threads, turns and attachments survive being written, reopened, deleted and
 * migrated, and that older text forms of attachments still decode. Most tests write through the
 * fixture's helpers and read through ChatThreadStore, whose results separate a failed read from a
 * missing row. The deletion test counts table rows instead, and the migration tests build an older
 * store in a folder of their own before opening it with the current schema.
 */
#include "ChatTestSupport.h"

#include "chat/ChatRecordFormats.h"

using namespace corvane;
using namespace corvane::chat;
using namespace corvane::chat::test;

namespace {
// The unnamed namespace keeps this class local to the file, so another test file may use the same
// name without a clash at link time.
class ChatStoreTest : public ChatFixture
{
};
} // namespace

// Every attachment kind, and texts that a hand-written format would get wrong, come back exactly
// after the store was closed and opened again.
TEST_F(ChatStoreTest, TurnWithEveryAttachmentKindReadsBackAfterReopening)
{
    const BrainMessages thread = addThread(QStringLiteral("Work"), QStringLiteral("Plans"));
    MessageRow row = turn(QStringLiteral("What is due?"), QStringLiteral("The report."));
    row.fileArtifacts = QStringList { QStringLiteral("/home/u/notes/a.md"), QStringLiteral("/home/u/b.pdf") };
    row.contexts = { QStringLiteral("first context"), QStringLiteral("second context") };
    // The first link carries quotes, a backslash and a line break; the second carries "|||", which
    // is also the separator between joined pieces. Plain joining or hand-made quoting would break
    // on one or the other.
    const QList<SourceLink> links { { QStringLiteral("Say \"hi\" \\ now\nplease"),
                                        QStringLiteral("https://a.example/x?q=\"1\"") },
        { QStringLiteral("pipes ||| inside"), QStringLiteral("https://b.example") } };
    row.sourceUrls = links;
    row.actionCard = QByteArrayLiteral("{\"kind\":\"confirm\",\"title\":\"Send?\"}");
    row.happyChips = QList<HappyChip> { { QStringLiteral("More"), QStringLiteral("/more") } };
    row.isAssistantReply = true;
    row.taggedName = { QStringLiteral("Work") };
    addTurns(thread, { row });

    // Destroys the store and builds a new one over the same folder, so what follows is read from
    // disk. The local thread and row are plain values and stay usable.
    open();
    auto stored = threads->threadById(*thread.id);
    // Two questions in turn: ok() says that the read worked, has_value() that a row with this id
    // exists.
    ASSERT_TRUE(stored.ok());
    ASSERT_TRUE(stored->has_value());
    auto messages = threads->messages(**stored);
    ASSERT_TRUE(messages.ok());
    ASSERT_EQ(messages->size(), 1);
    const MessageRowCD& record = messages->first();
    EXPECT_FALSE(record.isInteractingWithChatGPT);
    auto artifacts = threads->artifacts(record);
    ASSERT_TRUE(artifacts.ok());
    // Attachment records are expected without an id of their own. The two contexts share one
    // record, joined by "|||".
    for (const ArtifactCD& artifact : *artifacts) {
        EXPECT_FALSE(artifact.id.has_value()) << artifact.type->toStdString();
        if (artifact.type == artifactKind::context) {
            EXPECT_EQ(artifact.textContent, QStringLiteral("first context|||second context"));
        }
    }

    // A turn is put together from two reads, its record and its attachments, so both must come
    // from the same message.
    const MessageRow back = ChatThreadStore::rowFromRecord(record, *artifacts);
    EXPECT_EQ(back.id, row.id);
    EXPECT_EQ(back.sendText, row.sendText);
    EXPECT_EQ(back.responseText, row.responseText);
    EXPECT_EQ(back.fileArtifacts, row.fileArtifacts);
    EXPECT_EQ(back.contexts, row.contexts);
    // An assertion rather than an expectation, because the next line dereferences the value.
    ASSERT_TRUE(back.sourceUrls.has_value());
    EXPECT_EQ(*back.sourceUrls, links);
    EXPECT_EQ(back.actionCard, row.actionCard);
    EXPECT_EQ(back.happyChips, row.happyChips);
    EXPECT_TRUE(back.isAssistantReply);
    EXPECT_EQ(back.taggedName, row.taggedName);
}

TEST_F(ChatStoreTest, RowWithoutFileArtifactsHasAnEmptyListOnlyWhenItHasAttachments)
{
    const BrainMessages thread = addThread(QStringLiteral("Work"), QStringLiteral("t"));
    MessageRow withContext = turn(QStringLiteral("q1"));
    // A context is enough to make this turn one with attachments. It must come back with an empty
    // list of files, while the bare second turn has no list at all; code reading fileArtifacts has
    // to accept both.
    withContext.contexts = { QStringLiteral("a") };
    addTurns(thread, { withContext, turn(QStringLiteral("q2")) });
    auto messages = threads->messages(thread);
    ASSERT_TRUE(messages.ok());
    ASSERT_EQ(messages->size(), 2);
    // If reading the attachments failed, the empty fallback would make this turn look bare, and
    // the has_value() assertion below would catch it.
    const MessageRow first
        = ChatThreadStore::rowFromRecord(messages->at(0), threads->artifacts(messages->at(0)).valueOr({}));
    const MessageRow second
        = ChatThreadStore::rowFromRecord(messages->at(1), threads->artifacts(messages->at(1)).valueOr({}));
    ASSERT_TRUE(first.fileArtifacts.has_value());
    EXPECT_TRUE(first.fileArtifacts->isEmpty());
    EXPECT_FALSE(second.fileArtifacts.has_value());
}

TEST(ChatRecordFormatsTest, SourceLinksInTheOlderFormAreReadTolerantly)
{
    struct Case
    {
        const char* name;
        QString stored;
        QList<SourceLink> expected;
    };
    // The older form is a row of JSON objects separated by "|||", not a JSON array. In the third
    // case the stored title is C:\temp: strict JSON would read the \t as a tab, but the backslash
    // and the t are expected to stay, while \" in the second case does become a plain quote. In
    // the fourth, splitting gives A, an empty piece, B and another empty piece, so two links
    // remain. A piece that cannot be read is dropped without losing its neighbours.
    const QList<Case> cases {
        { "one entry", QStringLiteral("{\"title\":\"Docs\",\"url\":\"https://d.example\"}"),
            { { QStringLiteral("Docs"), QStringLiteral("https://d.example") } } },
        { "escaped quote", QStringLiteral("{\"title\":\"Say \\\"hi\\\"\",\"url\":\"https://s.example\"}"),
            { { QStringLiteral("Say \"hi\""), QStringLiteral("https://s.example") } } },
        { "backslash that is no JSON escape", QStringLiteral("{\"title\":\"C:\\temp\",\"url\":\"https://c.example\"}"),
            { { QStringLiteral("C:\\temp"), QStringLiteral("https://c.example") } } },
        { "two entries and empty pieces",
            QStringLiteral("{\"title\":\"A\",\"url\":\"u1\"}||||||{\"title\":\"B\",\"url\":\"u2\"}|||"),
            { { QStringLiteral("A"), QStringLiteral("u1") }, { QStringLiteral("B"), QStringLiteral("u2") } } },
        { "unreadable piece dropped", QStringLiteral("garbage|||{\"title\":\"A\",\"url\":\"u1\"}"),
            { { QStringLiteral("A"), QStringLiteral("u1") } } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(decodeSourceLinks(c.stored), c.expected);
    }
}

TEST(ChatRecordFormatsTest, ContextPiecesDropEmptyOnes)
{
    // The trailing separator would produce a third, empty piece, which must not become a context.
    EXPECT_EQ(splitPieces(QStringLiteral("a|||b|||")), (QStringList { QStringLiteral("a"), QStringLiteral("b") }));
    // A label that is a number rather than text makes the whole list unreadable: the result is no
    // value, not a chip with an empty label.
    EXPECT_FALSE(decodeHappyChips(QStringLiteral("[{\"label\":1}]")).has_value());
}

TEST_F(ChatStoreTest, DeletingAThreadLeavesNoTurnOrAttachmentBehind)
{
    const BrainMessages doomed = addThread(QStringLiteral("Work"), QStringLiteral("doomed"));
    const BrainMessages kept = addThread(QStringLiteral("Work"), QStringLiteral("kept"));
    MessageRow row = turn(QStringLiteral("q"), QStringLiteral("a"));
    row.contexts = { QStringLiteral("c") };
    row.fileArtifacts = QStringList { QStringLiteral("/f") };
    addTurns(doomed, { row, turn(QStringLiteral("q2")) });
    addTurns(kept, { row });
    row.id = QUuid::createUuid();
    // Two turns in the doomed thread and one in the kept thread, so the removal has something to
    // lose and something to spare.
    ASSERT_EQ(count("MessageRowCD"), 3);

    ASSERT_TRUE(threads->removeThread(doomed).ok());
    // count() reads through a connection of its own, so the removal has to be saved before the
    // rows are counted.
    ASSERT_TRUE(store->viewContext().save().ok());

    EXPECT_EQ(count("BrainMessages"), 1);
    EXPECT_EQ(count("MessageRowCD"), 1);
    // The kept turn's two attachments, its context and its file. The link table on the next line
    // likewise keeps the single row that ties this turn to its thread.
    EXPECT_EQ(count("ArtifactCD"), 2);
    EXPECT_EQ(count("BrainMessages_messageRowCD"), 1);
}

// "default" lists the hidden automatic brains too; the prefix is matched with its case, and every
// other name only exactly.
TEST_F(ChatStoreTest, BrainNameRuleListsThreadsByExactNameOrAutomaticPrefix)
{
    // Each thread gets its brain's name as its title, so the titles found tell which brains
    // matched. "xaut" and "x_auto" are near misses of the prefix.
    for (const char* brain :
        { "default", "DEFAULT", "Default", "xauto1", "XAUTO2", "Xauto3", "xaut", "Work", "work", "x_auto" }) {
        addThread(QString::fromUtf8(brain), QString::fromUtf8(brain));
    }
    struct Case
    {
        const char* shown;
        QStringList expected;
    };
    // No brain "xauto9" is stored, yet asking for it gives the same group as "default": the asked
    // name falls under the prefix rule as well. "XAUTO2" does not, and finds just itself.
    const QList<Case> cases {
        { "default", { QStringLiteral("default"), QStringLiteral("xauto1") } },
        { "xauto9", { QStringLiteral("default"), QStringLiteral("xauto1") } },
        { "Default", { QStringLiteral("Default") } },
        { "Work", { QStringLiteral("Work") } },
        { "XAUTO2", { QStringLiteral("XAUTO2") } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown);
        ThreadQuery query;
        query.brainName = QString::fromUtf8(c.shown);
        auto found = threads->fetchThreads(query);
        ASSERT_TRUE(found.ok());
        QStringList titles;
        for (const BrainMessages& thread : *found) {
            titles.append(*thread.title);
        }
        // The threads share one update time, so their order says nothing; sorting makes the
        // comparison independent of it. Expected lists must be written in sorted order.
        titles.sort();
        EXPECT_EQ(titles, c.expected);
    }
}

// A store written before threads kept their brain's id opens with its threads intact.
TEST_F(ChatStoreTest, StoreOfTheFirstSchemaVersionMigratesKeepingItsThreads)
{
    // Closes the fixture's store. The fixture's threads, list and ops were built on it and must
    // not be used in the rest of this test.
    store.reset();
    QTemporaryDir old;
    QUuid id = QUuid::createUuid();
    {
        // Keeping the first step alone yields the schema as it stood at version one. The block
        // ends the life of the connection and then of the old store before the folder is opened
        // again.
        SchemaPart first = chatSchemaPart();
        first.steps = { first.steps.first() };
        ObjectStore v1(StoreDefinition { QStringLiteral("BrainMessages"), { first } }, chatStoreProfile(), old.path());
        ASSERT_TRUE(v1.isLoaded());
        auto db = v1.openConnection();
        ASSERT_TRUE(db.ok());
        // Written as plain SQL naming just the columns of that version, as the current record type
        // also has brainId. The ids are stored without braces, the form in which threadById finds
        // them below.
        ASSERT_TRUE(
            db->exec(QStringLiteral("INSERT INTO BrainMessages (objectId, id, title, selectedBrain) VALUES "
                                    "('%1', '%2', 'Old thread', 'default')")
                         .arg(QUuid::createUuid().toString(QUuid::WithoutBraces), id.toString(QUuid::WithoutBraces)))
                .ok());
    }
    // Opening the same folder with the full definition applies the remaining steps.
    ObjectStore migrated(chatStoreDefinition(), chatStoreProfile(), old.path());
    ASSERT_EQ(migrated.state(), ObjectStore::State::Loaded);
    ChatThreadStore reader(migrated);
    auto thread = reader.threadById(id);
    ASSERT_TRUE(thread.ok());
    ASSERT_TRUE(thread->has_value());
    EXPECT_EQ((*thread)->title, QStringLiteral("Old thread"));
    // The added column has nothing to show for an old row, so it reads as no value rather than as
    // an empty id.
    EXPECT_FALSE((*thread)->brainId.has_value());
}

// A store written before stopped replies were kept as such opens with its turns, none of them
// stopped; a stopped turn written now reads back stopped.
TEST_F(ChatStoreTest, StoreOfTheSecondSchemaVersionMigratesKeepingItsTurns)
{
    store.reset();
    QTemporaryDir old;
    const QUuid turnId = QUuid::createUuid();
    {
        SchemaPart second = chatSchemaPart();
        // Here two steps are kept, which gives the schema before wasStopped.
        second.steps = second.steps.mid(0, 2);
        ObjectStore v2(StoreDefinition { QStringLiteral("BrainMessages"), { second } }, chatStoreProfile(), old.path());
        ASSERT_TRUE(v2.isLoaded());
        auto db = v2.openConnection();
        ASSERT_TRUE(db.ok());
        // This turn belongs to no thread, which is enough because it is looked up by its own id.
        ASSERT_TRUE(db->exec(QStringLiteral("INSERT INTO MessageRowCD (objectId, id, sendText, responseText) VALUES "
                                            "('%1', '%2', 'Old question', 'Old answer')")
                                 .arg(QUuid::createUuid().toString(QUuid::WithoutBraces),
                                     turnId.toString(QUuid::WithoutBraces)))
                        .ok());
    }
    ObjectStore migrated(chatStoreDefinition(), chatStoreProfile(), old.path());
    ASSERT_EQ(migrated.state(), ObjectStore::State::Loaded);
    ChatThreadStore reader(migrated);
    auto found = reader.messageById(turnId);
    ASSERT_TRUE(found.ok());
    ASSERT_TRUE(found->has_value());
    EXPECT_EQ((*found)->responseText, QStringLiteral("Old answer"));
    EXPECT_FALSE((*found)->wasStopped);

    // The record is a copy, so changing it does nothing to the store until it is passed to
    // update() and saved.
    MessageRowCD stopped = **found;
    stopped.wasStopped = true;
    reader.context().update(stopped);
    ASSERT_TRUE(reader.context().save().ok());
    // A second reader over the same store fetches the turn anew instead of reusing the changed
    // copy.
    ChatThreadStore again(migrated);
    auto reread = again.messageById(turnId);
    ASSERT_TRUE(reread.ok() && reread->has_value());
    EXPECT_TRUE((*reread)->wasStopped);
    EXPECT_TRUE(ChatThreadStore::rowFromRecord(**reread, {}).wasStopped);
}

TEST_F(ChatStoreTest, SaveIfNeededSavesOnlyPendingChanges)
{
    // The result carries two answers: ok() that nothing failed, and the value whether there was
    // something to save. A false value is thus no error.
    auto nothing = threads->saveIfNeeded();
    ASSERT_TRUE(nothing.ok());
    EXPECT_FALSE(*nothing);
    BrainMessages thread;
    threads->insertThread(thread);
    auto saved = threads->saveIfNeeded();
    ASSERT_TRUE(saved.ok());
    EXPECT_TRUE(*saved);
}
