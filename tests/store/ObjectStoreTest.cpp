/*
 * Builds SQLite-backed object stores in temporary folders, then reopens, locks, damages or starves
 * them and checks what survives. Records enter through a context's insert or update, reach the
 * file on save, and come back through fetch, fetchObject or count, often after the store object
 * has been replaced by another over the same file. A store opens in its constructor, so faults,
 * locks and damaged bytes have to be in place before it is built; state() then tells the outcome.
 * Events are recorded during the open, while alerts and the announcements of worker saves wait
 * until processUntil turns the event loop. Tests on the fixture share its store, events and
 * alerts, and resetting the store ends every reference taken from it.
 */
#include "FaultyDisk.h"
#include "StoreTestSupport.h"

#include "store/Entities.h"
#include "store/StoreStacks.h"

#include <QDirIterator>
#include <QFile>
#include <QSignalSpy>
#include <QtConcurrent/QtConcurrentRun>

#include <sqlite3.h>

#include <thread>

using namespace corvane;
using namespace corvane::storetest;

namespace store_object_store_test {

// Values picked to break a careless encoding: a comma and quotes inside a list item, an empty
// list, accented text and a symbol, a negative number and raw bytes. The fields sharedByOther and
// model are left unset on purpose, because the reopening test checks that they come back as false
// and as no value.
BrainItemNew fullBrain()
{
    BrainItemNew b;
    b.useBM25 = true;
    b.autoSync = true;
    b.autoSyncLogs = QStringList { QStringLiteral("one"), QStringLiteral("two, \"quoted\"") };
    b.ignoreFileArray = QStringList {};
    b.brainId = QUuid::createUuid();
    b.brainDescription = QStringLiteral("déjà vu ✓");
    b.contextToken = -5;
    // The time ends in 123 milliseconds, so a store that kept whole seconds would fail the date
    // comparison.
    b.createdDate = QDateTime::fromMSecsSinceEpoch(1700000000123, Qt::UTC);
    b.filePath = QStringLiteral("/tmp/brains");
    b.iSharedWithOthers = true;
    b.name = QStringLiteral("Notes");
    // The length 3 must be given: the array starts with a zero byte, and a constructor that
    // measures a C string would stop there and yield an empty array.
    b.nsPreviewData = QByteArray("\x00\x01\xff", 3);
    // This is the largest signed 32-bit value; one more would no longer fit.
    b.size = 2147483647;
    b.smartRedactionModeRaw = 2;
    return b;
}

// Reads the whole file for before-and-after comparisons. A file that cannot be opened gives an
// empty array, the same result as an empty file.
QByteArray fileBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

/// The store files in a folder, without the journal companions that come and go with connections.
QStringList storeFolderEntries(const QString& folder)
{
    QStringList names;
    // Hidden files are listed too, so a leftover with a leading dot would be noticed. The entries
    // are bare names, and callers compare the full list with a single name, which makes one extra
    // file a failure.
    for (const QString& name : QDir(folder).entryList(QDir::Files | QDir::Hidden)) {
        if (!name.endsWith(QStringLiteral("-wal")) && !name.endsWith(QStringLiteral("-shm"))
            && !name.endsWith(QStringLiteral("-journal"))) {
            names.append(name);
        }
    }
    return names;
}

} // namespace store_object_store_test

using namespace store_object_store_test;

// Adds to the shared fixture a way to start from a store file that already exists on disk and that
// no store object holds open.
class ObjectStoreTest : public MainStoreFixture
{
protected:
    /// A closed main store file holding one brain; its path.
    QString savedMainStore()
    {
        {
            ObjectStore& s = openMain();
            BrainItemNew brain = fullBrain();
            s.viewContext().insert(brain);
            // EXPECT is used because the fatal ASSERT form returns without a value, which does not
            // compile in a function that returns a QString.
            EXPECT_TRUE(s.save());
        }
        // The store has to be gone before the path is handed out: callers overwrite bytes in the
        // file, lock it, or edit its schema table through a connection of their own.
        store.reset();
        return QDir(folder()).filePath(QStringLiteral("CorvanePresets.sqlite"));
    }
};

TEST_F(ObjectStoreTest, SavedRecordsSurviveReopeningWithEveryAttributeIntact)
{
    // The originals are kept outside the inner block so that the records read after reopening can
    // be compared with them, object ids included.
    BrainItemNew brain = fullBrain();
    SnippetItem snippet;
    snippet.title = QStringLiteral("Reply");
    snippet.modelPreference = ModelPreference { QStringLiteral("OpenAI"), QStringLiteral("gpt-4o") };
    // A quarter has an exact binary form, so a difference after reading would come from storage
    // and not from rounding.
    snippet.snippetTemp = 0.25;
    {
        ObjectStore& s = openMain();
        ASSERT_EQ(s.state(), ObjectStore::State::Loaded);
        s.viewContext().insert(brain);
        s.viewContext().insert(snippet);
        ASSERT_TRUE(s.save());
    }
    ObjectStore& s = openMain();
    // Loaded, rather than Rebuilt, shows that the existing file was accepted. The values below
    // therefore come from disk and not from the context that inserted them.
    EXPECT_EQ(s.state(), ObjectStore::State::Loaded);
    auto brains = s.viewContext().fetch<BrainItemNew>();
    ASSERT_TRUE(brains);
    ASSERT_EQ(brains->size(), 1);
    const BrainItemNew& read = brains->first();
    EXPECT_EQ(read.objectId, brain.objectId);
    EXPECT_EQ(read.autoSyncLogs, brain.autoSyncLogs);
    EXPECT_EQ(read.ignoreFileArray, QStringList {});
    EXPECT_EQ(read.brainId, brain.brainId);
    EXPECT_EQ(read.brainDescription, brain.brainDescription);
    EXPECT_EQ(read.contextToken, -5);
    EXPECT_EQ(read.createdDate, brain.createdDate);
    EXPECT_EQ(read.nsPreviewData, brain.nsPreviewData);
    EXPECT_EQ(read.size, 2147483647);
    EXPECT_EQ(read.smartRedactionModeRaw, 2);
    EXPECT_TRUE(read.useBM25);
    // Both fields were left unset in fullBrain: the flag must read back as false and the optional
    // as empty, not as an empty value.
    EXPECT_FALSE(read.sharedByOther);
    EXPECT_FALSE(read.model.has_value());
    auto snippets = s.viewContext().fetch<SnippetItem>();
    ASSERT_TRUE(snippets);
    ASSERT_EQ(snippets->size(), 1);
    EXPECT_EQ(snippets->first().modelPreference, snippet.modelPreference);
    EXPECT_DOUBLE_EQ(snippets->first().snippetTemp, 0.25);
}

// Every entity of every store can be written and read back: the schema has a column for each field.
TEST(StoreSchemaTest, EveryEntityRoundTripsInItsStore)
{
    // Declared before the stores and so destroyed after them, which closes their files before the
    // folder is removed. The four stores share this folder and so need different file names.
    QTemporaryDir dir;
    ObjectStore main(mainStoreDefinition(), mainStoreProfile(), dir.path());
    ObjectStore prompts(promptStoreDefinition(), promptStoreProfile(), dir.path());
    ObjectStore recents(recentsStoreDefinition(), recentsStoreProfile(), dir.path());
    ObjectStore chat(StoreDefinition { QStringLiteral("BrainMessages"), { chatSchemaPart() } },
        StoreProfile { QStringLiteral("PersistenceControllerBrain"), QStringLiteral("Brain"), false }, dir.path());
    // The entity type is taken from the argument, so one lambda covers every entity. A failed
    // ASSERT returns from the lambda alone: the remaining entities are still tried, and the trace
    // names the one that failed.
    auto roundTrip = [](ObjectStore& store, auto record) {
        using T = decltype(record);
        SCOPED_TRACE(T::entityName);
        store.viewContext().insert(record);
        auto saved = store.viewContext().save();
        ASSERT_TRUE(saved) << saved.error().describe().toStdString();
        // The answer has two layers: the outer result fails when the query does, for example on a
        // missing column, and the inner optional is empty when no row has that id. Both are
        // checked.
        auto back = store.viewContext().template fetchObject<T>(record.objectId);
        ASSERT_TRUE(back) << back.error().describe().toStdString();
        EXPECT_TRUE(back->has_value());
    };
    roundTrip(main, BrainFiles {});
    roundTrip(main, fullBrain());
    roundTrip(main, ExternalIntegration {});
    roundTrip(main, ToneItem {});
    roundTrip(main, PresetData {});
    roundTrip(main, SnippetItem {});
    roundTrip(main, BrainItem {});
    roundTrip(main, NotesList {});
    roundTrip(prompts, CustomPrompt {});
    roundTrip(recents, RecentsSuperCommand {});
    roundTrip(chat, BrainMessages {});
    roundTrip(chat, MessageRowCD {});
    roundTrip(chat, ArtifactCD {});
    roundTrip(chat, ShareFile {});
}

TEST_F(ObjectStoreTest, CorruptFileIsMovedAsideWithItsCompanionsAndAFreshStoreOpens)
{
    const QString path = QDir(folder()).filePath(QStringLiteral("CorvanePresets.sqlite"));
    // An SQLite database starts with a fixed header text, so 8192 letters x cannot pass for one.
    const QByteArray garbage(8192, 'x');
    // The empty suffix is the store file itself. The other two have to move with it, because
    // SQLite finds a database's companions by name and would pair any left behind with the new
    // file.
    for (const QString& suffix : { QString(), QStringLiteral("-wal"), QStringLiteral("-shm") }) {
        // The file object is local to the loop body, so its destructor flushes and closes the file
        // before the store is opened.
        QFile f(path + suffix);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(garbage);
    }

    ObjectStore& s = openMain();
    EXPECT_EQ(s.state(), ObjectStore::State::Rebuilt);
    ASSERT_FALSE(s.quarantinedPath().isEmpty());
    // The marker in the name records why the file was set aside: this one for damage, and
    // ".unmigrated-" for a schema that could not be brought up to date.
    EXPECT_TRUE(s.quarantinedPath().contains(QStringLiteral(".corrupt-")));
    QFile kept(s.quarantinedPath());
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), garbage) << "the user's file must be kept byte for byte";
    EXPECT_TRUE(QFile::exists(s.quarantinedPath() + QStringLiteral("-wal")));

    // The order matters: first the failure with its cause, then the success of the new store. The
    // size is asserted fatally because the lines below index into the list.
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].name, QStringLiteral("Error.PersistenceController.loadPersistentStores"));
    ASSERT_EQ(events[0].info.size(), 2);
    EXPECT_TRUE(events[0].info[0].startsWith(QStringLiteral("User Info: ")));
    EXPECT_TRUE(events[0].info[0].contains(QStringLiteral("corrupt file")));
    EXPECT_TRUE(events[0].info[1].startsWith(QStringLiteral("Error: ")));
    EXPECT_EQ(events[1].name, QStringLiteral("Success.PersistenceController.loadPersistentStores"));
    EXPECT_EQ(events[1].info, QStringList { QStringLiteral("Successfully recreated persistent store") });

    // The alert waits for the GUI thread's next turn, after the store is usable.
    EXPECT_TRUE(alerts.isEmpty());
    ASSERT_TRUE(processUntil([&] { return !alerts.isEmpty(); }));
    EXPECT_EQ(alerts, QStringList { QStringLiteral("Database Recovery Required") });

    BrainItemNew brain;
    s.viewContext().insert(brain);
    EXPECT_TRUE(s.save());
    // The fallback of -1 keeps a failed count apart from an honest zero. A count of 1 means that
    // the rebuilt store accepts writes and started out empty.
    EXPECT_EQ(s.viewContext().count<BrainItemNew>().valueOr(-1), 1);
}

TEST_F(ObjectStoreTest, DatabaseWithDamagedPagesIsMovedAsideAsCorrupt)
{
    const QString path = savedMainStore();
    QByteArray damaged;
    {
        QFile f(path);
        // ReadWrite keeps the existing content, whereas opening with WriteOnly would cut the file
        // to nothing first.
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        // The header stays valid; the first page's tree, which lists every table, is overwritten.
        ASSERT_TRUE(f.seek(100));
        // SQLite's file header takes the first 100 bytes, so this covers offsets 100 to 499. The
        // file still looks like a database at first glance, and the damage shows when its table
        // list is read.
        f.write(QByteArray(400, '\xff'));
        f.close();
        // Opening again puts the position back at the start, so the copy holds the whole damaged
        // file, header included, for comparison with the one set aside.
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        damaged = f.readAll();
    }

    ObjectStore& s = openMain();
    EXPECT_EQ(s.state(), ObjectStore::State::Rebuilt);
    EXPECT_TRUE(s.quarantinedPath().contains(QStringLiteral(".corrupt-")));
    QFile kept(s.quarantinedPath());
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), damaged);
    ASSERT_EQ(events.size(), 2u);
    EXPECT_TRUE(events[0].info[0].contains(QStringLiteral("corrupt file")));
}

TEST_F(ObjectStoreTest, StoreLockedByAnotherProgramStaysClosedAndOpensOnceTheLockIsGone)
{
    const QString path = savedMainStore();
    const QByteArray before = fileBytes(path);

    auto other = sqlite::Database::open(path);
    ASSERT_TRUE(other);
    // With a write-ahead log, BEGIN EXCLUSIVE alone still lets other connections read. The
    // exclusive locking mode shuts out readers as well, so the store cannot even look at its
    // schema.
    ASSERT_TRUE(other->exec(QStringLiteral("PRAGMA locking_mode = EXCLUSIVE")));
    ASSERT_TRUE(other->exec(QStringLiteral("BEGIN EXCLUSIVE")));

    StoreServices quick = services();
    // A short wait keeps the failing attempts quick. It has to be set before construction, since
    // the constructor makes the first attempt.
    quick.busyTimeout = std::chrono::milliseconds(50);
    store = std::make_unique<ObjectStore>(mainStoreDefinition(), mainStoreProfile(), folder(), quick);
    ObjectStore& s = *store;
    // A lock says nothing about the content, so the store must stay Closed and not rebuild:
    // setting the file aside here would take away good data that is merely in use.
    EXPECT_EQ(s.state(), ObjectStore::State::Closed);
    EXPECT_TRUE(s.quarantinedPath().isEmpty());
    EXPECT_EQ(fileBytes(path), before);
    EXPECT_EQ(storeFolderEntries(folder()), QStringList { QStringLiteral("CorvanePresets.sqlite") });
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].name, QStringLiteral("Error.PersistenceController.loadPersistentStores"));
    EXPECT_TRUE(events[0].info[0].contains(QStringLiteral("kind: busy"))) << events[0].info[0].toStdString();
    auto refused = s.viewContext().count<BrainItemNew>();
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error().code(), StoreNotLoaded);
    // Nothing has been queued here, yet the main store still reports an error for the save instead
    // of treating it as done.
    EXPECT_FALSE(s.save());
    ASSERT_TRUE(processUntil([&] { return !alerts.isEmpty(); }));
    EXPECT_EQ(alerts, QStringList { QStringLiteral("Database Not Available") });

    // Still locked: trying again reports again and changes nothing.
    EXPECT_EQ(s.reopen(), ObjectStore::State::Closed);
    // The failed retry adds one event to the one from the constructor, making two.
    EXPECT_EQ(events.size(), 2u);

    ASSERT_TRUE(other->exec(QStringLiteral("COMMIT")));
    // COMMIT ends the transaction, but a connection in exclusive locking mode keeps its file lock.
    // Closing it is what lets the store in.
    other->close();
    EXPECT_EQ(s.reopen(), ObjectStore::State::Loaded);
    EXPECT_FALSE(s.openError());
    // The one brain is the one savedMainStore wrote. The same store object serves it after
    // reopening, and its view context works again without being fetched anew.
    EXPECT_EQ(s.viewContext().count<BrainItemNew>().valueOr(-1), 1);
}

// Causes outside the file (permissions, the disk) never cost the user the file: the store stays
// closed, says so, and opens (migrating as it should) once the cause is gone.
TEST(StoreOpenTest, StoreThatCannotBeUsedForNowStaysClosedWithItsFileUntouched)
{
    // One way for the disk to misbehave: the faults are given to FaultyDisk, and the cause is the
    // text expected after "kind: " in the reported event.
    struct Case
    {
        const char* name;
        FaultyDisk::Faults faults;
        const char* cause;
    };
    const Case cases[] = {
        { "no permission to open the file", { .open = SQLITE_CANTOPEN }, "cannot open" },
        { "a read-only file", { .readOnly = true }, "read-only" },
        { "a read error", { .read = SQLITE_IOERR_READ }, "read or write error" },
        { "a full disk during a migration", { .write = SQLITE_FULL }, "disk full" },
    };
    // Each list holds the statements of one schema version, and a part's number of lists is the
    // version it leads to. A store built with { v1 } is at version 1; opening it with { v1, v2 }
    // has to run v2 alone, because repeating the CREATE TABLE would fail.
    const QStringList v1 { QStringLiteral(
        "CREATE TABLE \"PresetData\" (objectId TEXT PRIMARY KEY NOT NULL, "
        "\"format\" TEXT, \"instruction\" TEXT, \"language\" TEXT, \"title\" TEXT)") };
    const QStringList v2 { QStringLiteral("CREATE INDEX presets_by_title ON \"PresetData\" (\"title\")") };
    const StoreProfile profile { QStringLiteral("Test"), QStringLiteral("Test"), true };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        {
            // This store is written at version 1 on a healthy disk and closed at the end of the
            // block, so the faulty open below has both real data and a pending migration.
            ObjectStore first(
                { QStringLiteral("presets"), { SchemaPart { QStringLiteral("p"), { v1 } } } }, profile, dir.path());
            PresetData preset;
            preset.title = QStringLiteral("Mine");
            first.viewContext().insert(preset);
            ASSERT_TRUE(first.save());
        }
        const QString path = dir.filePath(QStringLiteral("presets.sqlite"));
        const QByteArray before = fileBytes(path);

        std::vector<RecordedEvent> events;
        QStringList alerts;
        // Receives the retry function that comes with the alert, so it stays empty until the alert
        // has been delivered.
        std::function<void()> tryAgain;
        StoreServices services;
        // The callbacks hold references to these locals, which are declared before the store and
        // so outlive it.
        services.track = [&events](const QString& name, const QStringList& info) {
            events.push_back({ name, info });
        };
        services.closedAlert = [&](const QString& message, const QString&, std::function<void()> retry) {
            alerts.append(message);
            tryAgain = std::move(retry);
        };
        FaultyDisk disk;
        // The faults must be active before the next store is built, since the constructor already
        // opens the file and migrates it.
        disk.fail(path, c.faults);
        ObjectStore s({ QStringLiteral("presets"), { SchemaPart { QStringLiteral("p"), { v1, v2 } } } }, profile,
            dir.path(), services);

        EXPECT_EQ(s.state(), ObjectStore::State::Closed);
        EXPECT_TRUE(s.quarantinedPath().isEmpty());
        // In the full-disk case this also shows that the interrupted migration left no partial
        // change in the file.
        EXPECT_EQ(fileBytes(path), before) << "the user's file is left exactly as it was";
        EXPECT_EQ(storeFolderEntries(dir.path()), QStringList { QStringLiteral("presets.sqlite") });
        ASSERT_EQ(events.size(), 1u);
        EXPECT_EQ(events[0].name, QStringLiteral("Error.Test.loadPersistentStores"));
        EXPECT_TRUE(events[0].info[0].contains(QStringLiteral("kind: ") + QLatin1String(c.cause)))
            << events[0].info[0].toStdString();
        auto refused = s.viewContext().fetch<PresetData>();
        ASSERT_FALSE(refused);
        EXPECT_EQ(refused.error().code(), StoreNotLoaded);
        ASSERT_TRUE(processUntil([&] { return !alerts.isEmpty(); }));
        EXPECT_EQ(alerts, QStringList { QStringLiteral("Database Not Available") });

        disk.heal();
        ASSERT_TRUE(tryAgain);
        // Calls what the alert offers as its retry. The same store object goes from Closed to
        // Loaded, so the reference and its context remain usable.
        tryAgain();
        EXPECT_EQ(s.state(), ObjectStore::State::Loaded);
        auto presets = s.viewContext().fetch<PresetData>();
        ASSERT_TRUE(presets);
        ASSERT_EQ(presets->size(), 1);
        EXPECT_EQ(presets->first().title, QStringLiteral("Mine"));
        // A connection of its own is used to look at the schema itself, because the records would
        // read the same with or without the index.
        auto db = s.openConnection();
        ASSERT_TRUE(db);
        auto index = db->prepare(QStringLiteral("SELECT count(*) FROM sqlite_schema WHERE name = 'presets_by_title'"));
        ASSERT_TRUE(index);
        ASSERT_TRUE(index->step().valueOr(false));
        EXPECT_EQ(index->int64(0), 1) << "the migration ran once the cause was gone";
    }
}

TEST_F(ObjectStoreTest, StoreFromANewerProgramIsKeptAsideAsAMigrationFailureNotAsCorrupt)
{
    {
        // savedMainStore closes the store before it returns the path, and this connection ends
        // with the block, so neither holds the file when the store is opened again.
        auto db = sqlite::Database::open(savedMainStore());
        ASSERT_TRUE(db);
        // Each schema part has its own version row. A version of 99 is beyond the steps this
        // program has for the part, and there is no step leading back down.
        ASSERT_TRUE(db->exec(QStringLiteral("UPDATE corvane_schema SET version = 99 WHERE part = 'main'")));
    }
    ObjectStore& s = openMain();
    EXPECT_EQ(s.state(), ObjectStore::State::Rebuilt);
    EXPECT_TRUE(s.quarantinedPath().contains(QStringLiteral(".unmigrated-")));
    ASSERT_FALSE(events.empty());
    EXPECT_TRUE(events[0].info[0].contains(QStringLiteral("migration failed")));
    // The replacement store is empty; the brain exists only in the file set aside, which is
    // checked next.
    EXPECT_EQ(s.viewContext().count<BrainItemNew>().valueOr(-1), 0);

    // Opened as a plain database and not through ObjectStore, which would turn the file away again
    // for its version.
    auto kept = sqlite::Database::open(s.quarantinedPath());
    ASSERT_TRUE(kept);
    auto count = kept->prepare(QStringLiteral("SELECT count(*) FROM BrainItemNew"));
    ASSERT_TRUE(count);
    ASSERT_TRUE(count->step().valueOr(false));
    EXPECT_EQ(count->int64(0), 1) << "the kept file still holds the user's brain";
}

TEST(StoreMigrationTest, UpgradesBetweenSchemaVersionsKeepingTheData)
{
    QTemporaryDir dir;
    const QStringList v1 { QStringLiteral("CREATE TABLE \"ToneItem\" (objectId TEXT PRIMARY KEY NOT NULL, "
                                          "\"title\" TEXT, \"showAsRewrite\" INTEGER NOT NULL DEFAULT 0)") };
    // Both statements belong to version 2 and depend on their order: the column must exist before
    // it is filled. For the title Friendly, json_array gives ["Friendly"], which reads back as a
    // list with one item.
    const QStringList v2 { QStringLiteral("ALTER TABLE \"ToneItem\" ADD COLUMN \"examples\" TEXT"),
        QStringLiteral("UPDATE \"ToneItem\" SET \"examples\" = json_array(\"title\")") };
    StoreProfile profile { QStringLiteral("Test"), QStringLiteral("Test"), false };
    ToneItem tone;
    tone.title = QStringLiteral("Friendly");
    {
        // Version 1 knows no examples; write the row without them.
        ObjectStore s(
            { QStringLiteral("tones"), { SchemaPart { QStringLiteral("tones"), { v1 } } } }, profile, dir.path());
        auto db = s.openConnection();
        ASSERT_TRUE(db);
        // The column showAsRewrite may not be null and is not named here, so it takes its default
        // of 0.
        ASSERT_TRUE(db->exec(QStringLiteral("INSERT INTO ToneItem (objectId, title) VALUES "
                                            "('7b0c5a52-1111-4d3b-9a55-2f6d7c3b1e01', 'Friendly')")));
    }
    // The first store was closed at the end of its block. This one finds the same file by folder
    // and name, with one version still to run.
    ObjectStore s(
        { QStringLiteral("tones"), { SchemaPart { QStringLiteral("tones"), { v1, v2 } } } }, profile, dir.path());
    EXPECT_EQ(s.state(), ObjectStore::State::Loaded);
    auto tones = s.viewContext().fetch<ToneItem>();
    ASSERT_TRUE(tones);
    ASSERT_EQ(tones->size(), 1);
    EXPECT_EQ(tones->first().title, QStringLiteral("Friendly"));
    EXPECT_EQ(tones->first().examples, QStringList { QStringLiteral("Friendly") });
}

TEST(StoreMigrationTest, FailingMigrationStepKeepsTheOldFileAndStartsFresh)
{
    QTemporaryDir dir;
    const QStringList v1 { QStringLiteral(
        "CREATE TABLE \"PresetData\" (objectId TEXT PRIMARY KEY NOT NULL, "
        "\"format\" TEXT, \"instruction\" TEXT, \"language\" TEXT, \"title\" TEXT)") };
    // No version creates this table, so the step fails on the old file and on a new one alike.
    const QStringList broken { QStringLiteral("ALTER TABLE \"NoSuchTable\" ADD COLUMN x TEXT") };
    StoreProfile profile { QStringLiteral("Test"), QStringLiteral("Test"), false };
    std::vector<QStringList> infos;
    StoreServices services;
    // The callback keeps just the details of each event, in order, so infos[0][0] is the first
    // detail of the first event.
    services.track = [&infos](const QString&, const QStringList& info) {
        infos.push_back(info);
    };
    {
        ObjectStore s(
            { QStringLiteral("presets"), { SchemaPart { QStringLiteral("p"), { v1 } } } }, profile, dir.path());
        PresetData preset;
        preset.title = QStringLiteral("Mine");
        s.viewContext().insert(preset);
        ASSERT_TRUE(s.save());
    }
    ObjectStore s({ QStringLiteral("presets"), { SchemaPart { QStringLiteral("p"), { v1, broken } } } }, profile,
        dir.path(), services);
    // The fresh store fails the same broken step, so nothing can be loaded; the old file is kept.
    EXPECT_EQ(s.state(), ObjectStore::State::Unavailable);
    // The file set aside is the user's remaining copy, since no usable store has taken its place.
    EXPECT_TRUE(QFile::exists(s.quarantinedPath()));
    ASSERT_FALSE(infos.empty());
    EXPECT_TRUE(infos[0][0].contains(QStringLiteral("migration failed")));
    auto fetched = s.viewContext().fetch<PresetData>();
    ASSERT_FALSE(fetched);
    // An unavailable store turns reads away with the same code as a closed one, so a caller can
    // handle both alike.
    EXPECT_EQ(fetched.error().code(), StoreNotLoaded);
}

TEST(StoreSaveTest, MainStackWithoutAStoreRefusesEvenAnEmptySaveOthersDoNothing)
{
    QTemporaryDir dir;
    // A file where the store folder should be: nothing can be opened or created there.
    const QString blocked = dir.filePath(QStringLiteral("blocked"));
    QFile f(blocked);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    // Both stores get the same unusable folder and differ in definition and profile, so these
    // account for the different answers to an empty save.
    ObjectStore main(mainStoreDefinition(), mainStoreProfile(), blocked);
    ObjectStore prompts(promptStoreDefinition(), promptStoreProfile(), blocked);
    ASSERT_EQ(main.state(), ObjectStore::State::Closed);
    ASSERT_EQ(prompts.state(), ObjectStore::State::Closed);

    auto mainSave = main.save();
    ASSERT_FALSE(mainSave);
    EXPECT_EQ(mainSave.error().code(), StoreNotLoaded);
    // With nothing queued there is nothing to lose, so this store reports success even though it
    // is closed.
    EXPECT_TRUE(prompts.save());

    CustomPrompt prompt;
    // The insert is accepted without a store, as it only queues the record. The loss shows at the
    // save, which therefore must not succeed.
    prompts.viewContext().insert(prompt);
    EXPECT_FALSE(prompts.save()) << "a change without a store is reported";
}

// A save that fails half-way leaves no trace: nothing of it is written, nothing of it stays
// pending, and the next save writes exactly its own changes.
TEST_F(ObjectStoreTest, FailedSaveRollsBackAndDropsTheWholeOperation)
{
    // Each case supplies the last change of an operation whose first change is valid, so a save
    // without a common transaction would leave that first row behind.
    struct Case
    {
        const char* name;
        // Adds the changes of an operation that fails at its last step.
        std::function<void(StoreContext&)> failingTail;
    };
    const Case cases[] = {
        { "a reference to a missing integration",
            [](StoreContext& context) {
                BrainFiles file;
                // A newly made random id matches no stored integration, so the reference cannot be
                // satisfied.
                file.externalIntegration = QUuid::createUuid();
                context.insert(file);
            } },
        { "a trigger that refuses the last change",
            [](StoreContext& context) {
                ToneItem tone;
                tone.title = QStringLiteral("refused");
                context.insert(tone);
            } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ObjectStore& s = openMain();
        {
            // The trigger becomes part of the database file, so the store's own connection obeys
            // it although another connection created it. It acts on a tone titled "refused" and is
            // idle in the first case.
            auto db = s.openConnection();
            ASSERT_TRUE(db);
            ASSERT_TRUE(
                db->exec(QStringLiteral("CREATE TRIGGER IF NOT EXISTS refuse BEFORE INSERT ON ToneItem "
                                        "WHEN NEW.title = 'refused' BEGIN SELECT RAISE(ABORT, 'refused'); END")));
        }
        StoreContext& context = s.viewContext();
        QSignalSpy saved(&s, &ObjectStore::didSave);

        BrainItemNew first;
        first.name = QStringLiteral("First half of the failed operation");
        context.insert(first);
        c.failingTail(context);
        EXPECT_FALSE(s.save());
        // If the failed changes stayed queued, every later save would fail on them again.
        EXPECT_FALSE(context.hasChanges()) << "nothing of the failed operation stays pending";
        EXPECT_EQ(context.count<BrainItemNew>().valueOr(-1), 0) << "nothing of it was written";
        EXPECT_EQ(saved.count(), 0);

        BrainItemNew next;
        next.name = QStringLiteral("Next operation");
        context.insert(next);
        ASSERT_TRUE(s.save());
        auto brains = context.fetch<BrainItemNew>();
        ASSERT_TRUE(brains);
        // One row and not two: a leftover of the failed operation would appear here beside the new
        // one.
        ASSERT_EQ(brains->size(), 1);
        EXPECT_EQ(brains->first().objectId, next.objectId);
        ASSERT_EQ(saved.count(), 1);
        // This is the first argument of the first signal. It names the new record alone, so
        // observers do not hear of rows that were rolled back.
        EXPECT_EQ(saved.at(0).at(0).value<StoreChanges>().inserted, QList<QUuid> { next.objectId });
        // The path is copied first, because the store reference is dead after the reset. Removing
        // the file gives the next case an empty store, which its expected count of 0 relies on.
        const QString path = s.filePath();
        store.reset();
        ASSERT_TRUE(QFile::remove(path));
    }
}

TEST_F(ObjectStoreTest, ContextHandedToAWorkerOutlivesItsStoreAndOnlyFails)
{
    ObjectStore& s = openMain();
    QSignalSpy saved(&s, &ObjectStore::didSave);
    // The caller owns this context, so it can outlive the store that made it.
    std::unique_ptr<StoreContext> background = s.newBackgroundContext();
    store.reset();

    BrainItemNew brain;
    // Optionals are used because a result exists only once the worker has run. The join orders the
    // worker's writes before the reads below.
    std::optional<Result<void>> result;
    std::optional<Result<int>> counted;
    std::thread worker([&] {
        background->insert(brain);
        result.emplace(background->save());
        counted.emplace(background->count<BrainItemNew>());
    });
    worker.join();
    // The star looks inside the optional, so this tests the save's own result and not whether one
    // was stored.
    ASSERT_FALSE(*result);
    EXPECT_EQ(result->error().code(), StoreNotLoaded);
    ASSERT_FALSE(*counted);
    EXPECT_EQ(counted->error().code(), StoreNotLoaded);
}

TEST_F(ObjectStoreTest, BackgroundSaveReachesMainContextObserversOnTheGuiThread)
{
    ObjectStore& s = openMain();
    std::optional<StoreChanges> heard;
    QThread* heardOn = nullptr;
    int refetched = -1;
    QObject observer;
    // The observer is declared after the variables the lambda refers to, so it is destroyed, and
    // the connection with it, before they are.
    QObject::connect(&s, &ObjectStore::didSave, &observer, [&](const StoreChanges& changes) {
        heard = changes;
        heardOn = QThread::currentThread();
        // Fetching inside the handler checks that the row is already visible to the main context
        // when the announcement arrives. The starting value of -1 would show that the handler
        // never ran.
        refetched = int(s.viewContext().fetch<BrainItemNew>().valueOr({}).size());
    });

    BrainItemNew brain;
    brain.name = QStringLiteral("From a worker");
    auto background = s.newBackgroundContext();
    bool result = false;
    std::thread worker([&] {
        background->insert(brain);
        result = background->save().ok();
    });
    // The join blocks this thread without turning its event loop, so the announcement cannot have
    // been delivered when the next check runs.
    worker.join();
    ASSERT_TRUE(result);
    EXPECT_FALSE(heard) << "the announcement waits for the GUI thread";
    ASSERT_TRUE(processUntil([&] { return heard.has_value(); }));
    EXPECT_EQ(heardOn, QCoreApplication::instance()->thread());
    EXPECT_EQ(heard->storeName, QStringLiteral("CorvanePresets"));
    EXPECT_TRUE(heard->entities.contains(QStringLiteral("BrainItemNew")));
    EXPECT_EQ(heard->inserted, QList<QUuid> { brain.objectId });
    EXPECT_EQ(refetched, 1);
}

TEST_F(ObjectStoreTest, ContextRefusesUseFromAnotherThread)
{
    ObjectStore& s = openMain();
    // A thread of our own: waiting on a pool task may run it on the waiting thread itself.
    std::optional<Result<int>> error;
    std::thread worker([&] { error.emplace(s.viewContext().count<BrainItemNew>()); });
    worker.join();
    ASSERT_FALSE(*error);
    // The store is open, so the refusal comes from the calling thread alone. The worker in the
    // background test succeeds because it uses a context made for it.
    EXPECT_EQ(error->error().code(), WrongThread);
}

TEST(StoreStacksTest, BrainStorageIsReadOnlyWhenAStackIsCreated)
{
    QTemporaryDir dir;
    bool brainStorage = false;
    int reads = 0;
    StoreStacks::Options options;
    options.folder = dir.path();
    // The callback refers to the flag and the counter, so changing the flag later changes what a
    // new read would return, and the counter exposes such a read.
    options.brainStorage = [&] {
        ++reads;
        return brainStorage;
    };
    StoreStacks stacks(options);
    EXPECT_FALSE(stacks.mainMirrorOptions().containerIdentifier.has_value());
    brainStorage = true;
    EXPECT_FALSE(stacks.mainMirrorOptions().containerIdentifier.has_value()) << "takes effect at the next launch";
    // The options were asked for twice, before and after the flag changed, yet the setting was
    // read once. The first answer is kept for the life of this object.
    EXPECT_EQ(reads, 1);
    EXPECT_EQ(awaitValue(stacks.fetchCloudKitUserID()), std::nullopt);

    // The same options serve a second object, whose own first read sees the flag switched on. This
    // stands in for a restart of the program.
    StoreStacks nextLaunch(options);
    EXPECT_EQ(nextLaunch.mainMirrorOptions().containerIdentifier, cloudContainerIdentifier);
    // Repeated calls give the same store, so its callers share one view context.
    EXPECT_EQ(&stacks.main(), &stacks.main());
}

// A context that wrote a large brain's rows once and then writes a few now and then (an add's
// listings) lets go of the pages it read and wrote, and still reads and writes as before.
TEST_F(ObjectStoreTest, AContextThatLetsGoOfItsCacheKeepsNoneOfTheRowsItWroteAndReadsThemAgain)
{
    ObjectStore& s = openMain();
    std::unique_ptr<StoreContext> context = s.newBackgroundContext();
    QList<QUuid> keys;
    for (int i = 0; i < 4000; ++i) {
        BrainFiles row;
        row.objectId = QUuid::createUuid();
        // The number is padded to five digits: 2999 becomes file02999.md, the path expected below.
        // The long path and error text make the rows large enough to fill many pages.
        row.path = QStringLiteral("/home/someone/Documents/notes/file%1.md").arg(i, 5, 10, QLatin1Char('0'));
        row.isFile = true;
        row.error = QStringLiteral("The file could not be read: it is locked by another program.");
        keys.append(row.objectId);
        // These rows were never inserted, and update writes them all the same: one of them is
        // found by its id further down.
        context->update(row);
    }
    ASSERT_TRUE(context->save().ok());
    const qint64 written = context->cachedBytes();
    // A guard for the test itself: unless more than 524288 bytes are cached, a small figure after
    // the release would prove nothing.
    EXPECT_GT(written, 512 * 1024) << "the save kept too few pages to show anything";

    context->releaseCache();
    // Less than a twentieth may remain: of 1000000 bytes, fewer than 50000.
    EXPECT_LT(context->cachedBytes(), written / 20);

    // With the cache released, this row has to be read from the store again, which shows that the
    // context still works.
    Result<std::optional<BrainFiles>> row = context->fetchObject<BrainFiles>(keys[2999]);
    ASSERT_TRUE(row.ok() && row->has_value());
    EXPECT_EQ((*row)->path, QStringLiteral("/home/someone/Documents/notes/file02999.md"));
    (*row)->isLoaded = 1;
    context->update(**row);
    ASSERT_TRUE(context->save().ok());
    // Read through a different context, so the new value has to come from the store and not from
    // the memory of the context that wrote it.
    Result<std::optional<BrainFiles>> again = s.viewContext().fetchObject<BrainFiles>(keys[2999]);
    ASSERT_TRUE(again.ok() && again->has_value());
    EXPECT_EQ((*again)->isLoaded, 1);
}

namespace {
/// A row the store holds before the save under test.
BrainFiles savedRow(StoreContext& context, const QString& path)
{
    // The returned copy keeps its object id, so a later update with it changes the stored row and
    // does not add another.
    BrainFiles row;
    row.path = path;
    context.insert(row);
    EXPECT_TRUE(context.save().ok());
    return row;
}
} // namespace

// A save of a whole brain's rows written as they are queued: one piece at a time waits, every row
// is written, and the views hear of the save once, with each row as the save made it.
TEST_F(ObjectStoreTest, ASaveInPiecesHoldsOnePieceAtOnceAndAnnouncesTheWholeSaveOnce)
{
    ObjectStore& s = openMain();
    StoreContext& context = s.viewContext();
    BrainFiles existing = savedRow(context, QStringLiteral("/notes/kept.md"));
    // The spy is attached after the row above was saved, so that save is not counted.
    QSignalSpy saved(&s, &ObjectStore::didSave);
    // This is a high-water mark and may already have been raised by the earlier save, hence the
    // larger of the two in the check below. With a mark of 1 and pieces of 64, the limit is 64.
    const qsizetype before = context.mostPending();

    constexpr qsizetype piece = 64;
    QList<QUuid> inserted;
    // The callback queues changes while pieces of them are being written. Its 1000 inserts and one
    // update make 1001 changes: 15 full pieces of 64, which is 960, and 41 left over for the end.
    Result<void> written = context.saveInPieces(piece, [&]() -> Result<void> {
        for (int i = 0; i < 1000; ++i) {
            BrainFiles row;
            row.path = QStringLiteral("/notes/file%1.md").arg(i);
            row.isFile = true;
            context.insert(row);
            inserted.append(row.objectId);
        }
        // The update comes last and falls into the incomplete final piece, so losing that
        // remainder would show in the checks of this row.
        existing.isLoaded = 1;
        context.update(existing);
        return {};
    });
    ASSERT_TRUE(written.ok());
    EXPECT_LE(context.mostPending(), std::max(before, piece));
    EXPECT_FALSE(context.hasChanges());

    // The 1000 new rows and the one saved beforehand.
    EXPECT_EQ(context.count<BrainFiles>().valueOr(-1), 1001);
    Result<std::optional<BrainFiles>> last = context.fetchObject<BrainFiles>(inserted.last());
    ASSERT_TRUE(last.ok() && last->has_value());
    EXPECT_EQ((*last)->path, QStringLiteral("/notes/file999.md"));
    Result<std::optional<BrainFiles>> kept = context.fetchObject<BrainFiles>(existing.objectId);
    ASSERT_TRUE(kept.ok() && kept->has_value());
    EXPECT_EQ((*kept)->isLoaded, 1);

    ASSERT_EQ(saved.count(), 1);
    const StoreChanges changes = saved.at(0).at(0).value<StoreChanges>();
    // The announcement lists the ids of every piece in the order of insertion, since the lists are
    // compared item by item.
    EXPECT_EQ(changes.inserted, inserted);
    EXPECT_EQ(changes.updated, QList<QUuid> { existing.objectId });
    EXPECT_TRUE(changes.entities.contains(QStringLiteral("BrainFiles")));
}

// Whichever piece fails, or the queue itself, the pieces written before it are rolled back with
// it: the store is as it was, nothing waits, no save is announced, and the next save writes only
// its own rows.
TEST_F(ObjectStoreTest, ASaveInPiecesThatFailsHalfWayLeavesTheStoreAsItWas)
{
    // Each case decides how the queue ends once good rows have been queued, and its result becomes
    // the result of the callback.
    struct Case
    {
        const char* name;
        // Queued after 300 rows, in pieces of 100.
        std::function<Result<void>(StoreContext&)> failingTail;
    };
    const Case cases[] = {
        { "a row the store refuses",
            [](StoreContext& context) -> Result<void> {
                BrainFiles refused;
                refused.externalIntegration = QUuid::createUuid();
                context.insert(refused);
                // Rows follow the refused one so that it is not in the last piece. The update, 300
                // rows, this row and 250 more make 552 changes; the refused one is number 302, in
                // the fourth piece of six.
                for (int i = 0; i < 250; ++i) {
                    BrainFiles after;
                    context.insert(after);
                }
                return {};
            } },
        { "a queue that stops with an error",
            [](StoreContext&) -> Result<void> {
                // No row is at fault here: the callback itself reports the failure, and that must
                // undo pieces that were written without trouble.
                return Failure(storeErrorDomain, UnknownField, QStringLiteral("the rows could not be made"));
            } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ObjectStore& s = openMain();
        StoreContext& context = s.viewContext();
        BrainFiles existing = savedRow(context, QStringLiteral("/notes/kept.md"));
        QSignalSpy saved(&s, &ObjectStore::didSave);

        Result<void> written = context.saveInPieces(100, [&]() -> Result<void> {
            // The rename is the first change and so belongs to the first piece. Finding the old
            // path afterwards shows that even the earliest piece was undone. The local copy keeps
            // the new path.
            existing.path = QStringLiteral("/notes/renamed.md");
            context.update(existing);
            for (int i = 0; i < 300; ++i) {
                BrainFiles row;
                context.insert(row);
            }
            return c.failingTail(context);
        });
        EXPECT_FALSE(written.ok());
        EXPECT_FALSE(context.hasChanges());
        EXPECT_EQ(context.count<BrainFiles>().valueOr(-1), 1) << "the pieces before the failure are rolled back";
        Result<std::optional<BrainFiles>> kept = context.fetchObject<BrainFiles>(existing.objectId);
        ASSERT_TRUE(kept.ok() && kept->has_value());
        EXPECT_EQ((*kept)->path, QStringLiteral("/notes/kept.md"));
        EXPECT_EQ(saved.count(), 0);

        BrainFiles next;
        context.insert(next);
        ASSERT_TRUE(context.save().ok());
        // The row saved at the start and the new one, with none of the 300 from the failed save.
        EXPECT_EQ(context.count<BrainFiles>().valueOr(-1), 2);
        ASSERT_EQ(saved.count(), 1);
        EXPECT_EQ(saved.at(0).at(0).value<StoreChanges>().inserted, QList<QUuid> { next.objectId });
        const QString path = s.filePath();
        // The store is closed before its file is deleted, and the next case then starts from an
        // empty one, as its expected count of 1 requires.
        store.reset();
        ASSERT_TRUE(QFile::remove(path));
    }
}
