/*
 * Covers two stores: notes that BrainNotes writes into a brain and hands to the indexer, and the
 * older list of brain records kept in the defaults. createNote is first tested alone, for its
 * paths and file contents; the BrainNotes tests then run the whole course from selected text
 * through brain lookup and writing to the wait for the indexing lock. The legacy tests save, find
 * and delete records in one stored array, where unreadable items must survive. All files live in
 * temporary folders, so tests share nothing.
 */
#include "ai/engine/BrainNotes.h"
#include "ai/engine/BrainContext.h"
#include "ai/engine/LegacyBrains.h"

#include "EngineTestSupport.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTimer>

#include <gtest/gtest.h>

using namespace corvane;
using namespace corvane::test;
using async_test::awaitResult;

namespace {

// Paths are relative to the root and sorted, because the iterator promises no order. Folders are
// not listed, so an empty result means no file was written even if folders were made.
QStringList filesUnder(const QString& root)
{
    QStringList files;
    QDirIterator it(root, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        files << QDir(root).relativeFilePath(it.next());
    }
    files.sort();
    return files;
}

} // namespace

TEST(NoteFileTest, NamesFromOutsideNeverLeaveTheNotesFolder)
{
    QTemporaryDir base;
    // A fixed time makes the dated parts of the path predictable.
    const QDateTime when(QDate(2026, 3, 7), QTime(9, 5));
    struct Case
    {
        const char* name;
        QString brain;
        QString app;
        QString title;
    };
    const Case cases[] = {
        { "parent steps", QStringLiteral("../../outside"), QStringLiteral("com.example.Mail"),
            QStringLiteral("Re: plans") },
        { "absolute", QStringLiteral("/etc"), QStringLiteral("../.."), QStringLiteral("../../x") },
        { "dots only", QStringLiteral(".."), QStringLiteral("."), QStringLiteral("..") },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // NoteContent is filled by position: text, app, brain, title, link. App comes before brain
        // here, while Case lists brain first, so swapping them would compile and test the wrong
        // field.
        const Result<QString> path
            = createNote(NoteContent { QStringLiteral("text"), c.app, c.brain, c.title, QString() }, base.path(), when);
        ASSERT_TRUE(path);
        EXPECT_TRUE(path->startsWith(base.filePath(QStringLiteral("notes")) + u'/')) << path->toStdString();
    }
    // The returned path is only compared as text, so the disk is searched as well: a file that
    // ended up in the base folder beside "notes" would appear here.
    const QStringList files = filesUnder(base.path());
    for (const QString& file : files) {
        EXPECT_TRUE(file.startsWith(u"notes/")) << file.toStdString();
    }
}

TEST(NoteFileTest, TheNoteIsDatedAndCarriesItsSource)
{
    QTemporaryDir base;
    const QDateTime when(QDate(2026, 3, 7), QTime(9, 5));
    const Result<QString> path
        = createNote(NoteContent { QStringLiteral("Body"), QStringLiteral("com.example.Mail"), QStringLiteral("Work"),
                         QStringLiteral("Plans: Q2 / draft"), QStringLiteral("https://example.org/a") },
            base.path(), when);
    ASSERT_TRUE(path);
    // In the title each colon, slash and space becomes an underscore: ": " gives two and " / "
    // gives three. The dots of the app's name are replaced too. Year and month form a folder,
    // while day and time go into the file name, so notes sort by brain, month and app.
    EXPECT_EQ(QDir(base.path()).relativeFilePath(*path),
        u"notes/Work/2026_03/com_example_Mail/Plans__Q2___draft-07 at 09_05.md");
    QFile file(*path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The heading keeps the title as given; the replacements apply to the path alone. Link,
    // heading and body are separated by blank lines.
    EXPECT_EQ(QString::fromUtf8(file.readAll()), u"[Source](https://example.org/a)\n\n# Plans: Q2 / draft\n\nBody");
}

TEST(NoteFileTest, TheSameTitleInOneMinuteKeepsBothNotes)
{
    QTemporaryDir base;
    const QDateTime when(QDate(2026, 3, 7), QTime(9, 5));
    NoteContent note { QStringLiteral("first"), QStringLiteral("com.example.Mail"), QStringLiteral("Work"),
        QStringLiteral("Inbox"), QString() };
    const Result<QString> first = createNote(note, base.path(), when);
    note.text = QStringLiteral("second");
    // 09:05:30 gives the same "09_05" as the first note, so both want one file name. The second
    // gets " 2" before the extension and the first is left untouched.
    const Result<QString> second = createNote(note, base.path(), when.addSecs(30));
    ASSERT_TRUE(first && second);
    EXPECT_NE(*first, *second);
    EXPECT_TRUE(second->endsWith(u"Inbox-07 at 09_05 2.md")) << second->toStdString();
    QFile a(*first);
    QFile b(*second);
    ASSERT_TRUE(a.open(QIODevice::ReadOnly) && b.open(QIODevice::ReadOnly));
    EXPECT_TRUE(a.readAll().endsWith("first"));
    EXPECT_TRUE(b.readAll().endsWith("second"));
}

// Puts BrainNotes on top of the fixture's engine and recording host, with an indexer made of two
// parts: startIndexing notes what it was given, and the scripted lock tells BrainNotes whether
// indexing is still running. Two brains are known, one's own and one shared by somebody else.
class BrainNotesTest : public ::testing::Test, public EngineFixture
{
protected:
    BrainNotesTest()
    {
        known.name = QStringLiteral("Work");
        shared.name = QStringLiteral("Shared");
        shared.sharedByOther = true;
        BrainNotes::Services services;
        services.engine = engine.get();
        services.brainsDirectory = [this] {
            return brains.path();
        };
        // Matches the exact name; any other name is reported as unknown by the empty optional.
        services.findBrain = [this](const QString& name) -> std::optional<BrainItemNew> {
            if (name == known.name) {
                return known;
            }
            if (name == shared.name) {
                return shared;
            }
            return std::nullopt;
        };
        services.startIndexing = [this](BrainItemNew brain, QStringList paths) -> QCoro::Task<bool> {
            indexed.append(paths);
            indexedBrains << brain.name.value_or(QString());
            // The lock is taken before the task is returned, so BrainNotes cannot see a free lock
            // and finish too early. A holdLock of zero leaves the lock alone.
            if (holdLock.count() > 0) {
                indexing.activity.acquired = true;
                // The engine serves as the timer's context object: should it be destroyed first,
                // the callback is dropped. The lock is released from the event loop, so the
                // waiting code must let that loop run.
                QTimer::singleShot(holdLock, engine.get(), [this] {
                    indexing.activity.acquired = false;
                    released = true;
                });
            }
            // The inner lambda captures nothing, which matters because it is a temporary that is
            // gone after this statement. A coroutine made from a capturing lambda would be left
            // with dangling captures.
            return []() -> QCoro::Task<bool> {
                co_return true;
            }();
        };
        services.indexing = &indexing;
        // Short intervals keep the tests quick, yet a lock held for 100 ms still outlasts several
        // checks.
        services.firstCheck = std::chrono::milliseconds(10);
        services.pollInterval = std::chrono::milliseconds(20);
        notes = std::make_unique<BrainNotes>(services);
        host.selection = QStringLiteral("Selected words");
        host.url = QStringLiteral("https://example.org");
    }

    QTemporaryDir brains;
    ScriptedIndexing indexing;
    BrainItemNew known;
    BrainItemNew shared;
    QStringList indexed;
    QStringList indexedBrains;
    /// How long the indexer holds its lock once a note is handed to it.
    std::chrono::milliseconds holdLock { 0 };
    // Set only when the timer frees the lock, so finding it true after a call proves that the call
    // waited for the indexer.
    bool released = false;
    // Declared last and so destroyed first, while the lock, the folders and the brains its
    // callbacks use still exist. The engine belongs to the base class and outlives it as well.
    std::unique_ptr<BrainNotes> notes;
};

TEST_F(BrainNotesTest, TheSelectionBecomesAnIndexedNoteAndTheIndicatorsWaitForTheIndexer)
{
    indexing.activity.acquired = true;
    // Another brain holds the indexer when the note would be written: refused, nothing written.
    const Result<QString> refused = awaitResult(notes->brainUpdateData(QStringLiteral("Work")));
    ASSERT_FALSE(refused);
    EXPECT_EQ(host.errors.back().title, u"Please wait");
    EXPECT_TRUE(filesUnder(brains.path()).isEmpty());

    indexing.activity.acquired = false;
    holdLock = std::chrono::milliseconds(100);
    const Result<QString> filed = awaitResult(notes->brainUpdateData(QStringLiteral("Work")));
    ASSERT_TRUE(filed);
    // The path handed to the indexer is the very one returned to the caller.
    EXPECT_EQ(indexed, QStringList { *filed });
    EXPECT_EQ(indexedBrains, QStringList { QStringLiteral("Work") });
    EXPECT_EQ(filesUnder(brains.path()).size(), 1);
    EXPECT_TRUE(released);
    EXPECT_FALSE(engine->isBusy());
    // The first pair comes from the refused call, the second from the one that filed the note: a
    // refusal must also turn the indicator off again.
    EXPECT_EQ(host.busyChanges,
        (QStringList { QStringLiteral("on"), QStringLiteral("off"), QStringLiteral("on"), QStringLiteral("off") }));
}

TEST_F(BrainNotesTest, AnUnknownOrSharedBrainIsRefusedBeforeAnythingIsWritten)
{
    // "../Work" is refused as an unknown name; it is not cleaned up into the existing "Work".
    for (const QString& name : { QStringLiteral("Nobody"), QStringLiteral("Shared"), QStringLiteral("../Work") }) {
        SCOPED_TRACE(name.toStdString());
        const Result<QString> filed = awaitResult(notes->brainUpdateData(name));
        ASSERT_FALSE(filed);
        EXPECT_EQ(filed.error().code(), int(BrainNoteError::brainRefused));
        EXPECT_EQ(host.errors.back().title, u"Brain error");
        EXPECT_EQ(host.errors.back().message, u"Can't add files to this brain.");
    }
    EXPECT_TRUE(filesUnder(brains.path()).isEmpty());
    EXPECT_TRUE(indexed.isEmpty());
    EXPECT_FALSE(engine->isBusy());
}

TEST_F(BrainNotesTest, NothingSelectedDoesNothing)
{
    host.selection.clear();
    const Result<QString> filed = awaitResult(notes->brainUpdateData(QStringLiteral("Work")));
    // No selection counts as success with an empty path, so callers must not take success as proof
    // that a note exists. The pointer is still recorded, but the busy indicator never comes on.
    ASSERT_TRUE(filed);
    EXPECT_TRUE(filed->isEmpty());
    EXPECT_EQ(host.pointerRecords, 1);
    EXPECT_TRUE(host.busyChanges.isEmpty());
    EXPECT_TRUE(filesUnder(brains.path()).isEmpty());
}

TEST_F(BrainNotesTest, GivenTextIsFiledAndTheCallEndsWhenIndexingIsIdle)
{
    holdLock = std::chrono::milliseconds(100);
    const Result<QString> filed
        = awaitResult(notes->brainAddTextWithSource(QStringLiteral("Work"), QStringLiteral("A transcript"), QString()));
    // Text passed in directly takes the same course as a selection: the call ends after the
    // indexer has let go.
    ASSERT_TRUE(filed);
    EXPECT_TRUE(released);
    QFile file(*filed);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.readAll().endsWith("A transcript"));
}

// ---- legacy brains ----

class LegacyBrainsTest : public ::testing::Test
{
protected:
    // Builds a stored item with all six keys, of which only id and name vary. Both go into the
    // JSON unescaped, so they must not contain quotes or backslashes.
    static QByteArray record(const char* id, const char* name)
    {
        return QByteArrayLiteral(R"({"id":")") + id + QByteArrayLiteral(R"(","name":")") + name
            + QByteArrayLiteral(R"(","safeName":"s","size":3,"new":false,"systemHeadline":"h"})");
    }
    void store(QVariantList items) { defaults.setValue(QStringLiteral("myBrains"), items); }

    QTemporaryDir dir;
    // Declared after `dir`, whose path its initializer needs.
    UserDefaults defaults { dir.filePath(QStringLiteral("defaults.json")) };
};

TEST_F(LegacyBrainsTest, ADamagedItemIsPassedOverAndTheNameMustMatchExactly)
{
    // The damaged item stands first, so the search has to get past it to reach "Notes".
    store({ QByteArrayLiteral("{broken"), record("B", "Notes") });
    const Result<LegacyBrain> found = findMatchingBrain(defaults, QStringLiteral("Notes"));
    ASSERT_TRUE(found);
    EXPECT_EQ(found->id, u"B");
    EXPECT_EQ(found->size, 3);
    EXPECT_FALSE(found->isNew);
    for (const QString& other : { QStringLiteral("notes"), QStringLiteral("Notes ") }) {
        // A name that differs in case or by one trailing space is no match. The result is then
        // still a success: a new record with its own id, marked as new and without a name.
        const Result<LegacyBrain> fresh = findMatchingBrain(defaults, other);
        ASSERT_TRUE(fresh);
        EXPECT_NE(fresh->id, u"B");
        EXPECT_TRUE(fresh->isNew);
        EXPECT_TRUE(fresh->name.isEmpty());
    }
}

TEST_F(LegacyBrainsTest, ANameTwoBrainsShareIsAmbiguousUnlessTheIdIsKnown)
{
    store({ record("A", "Notes"), record("B", "Notes") });
    const Result<LegacyBrain> byName = findMatchingBrain(defaults, QStringLiteral("Notes"));
    ASSERT_FALSE(byName);
    EXPECT_EQ(byName.error().code(), int(LegacyBrainError::ambiguous));
    // The id picks one of the two records that share the name; without it the lookup fails instead
    // of taking the first.
    const Result<LegacyBrain> byId = findMatchingBrain(defaults, QStringLiteral("Notes"), QStringLiteral("B"));
    ASSERT_TRUE(byId);
    EXPECT_EQ(byId->id, u"B");
}

// Saving replaces the first brain of exactly the same name in place and never stores a second
// one; blank names are refused; items that do not read stay as they were.
TEST_F(LegacyBrainsTest, SavingAndDeletingGoByTheExactName)
{
    struct Step
    {
        const char* name;
        const char* brain;
        const char* headline;
        bool deleting;
        bool result;
        const char* storedNames;
    };
    // The steps build on each other, each starting from what the last one stored, so they cannot
    // be reordered. Saving "Notes" a second time leaves it ahead of "notes", which shows
    // replacement in place. Spaces count in the expected lists: " Notes " is a third brain, and
    // deleting "notes" leaves the other two.
    const Step steps[] = {
        { "a first save appends", "Notes", "one", false, true, "Notes" },
        { "another case is another brain", "notes", "x", false, true, "Notes,notes" },
        { "the same name replaces in place", "Notes", "two", false, true, "Notes,notes" },
        { "spaces make another name", " Notes ", "y", false, true, "Notes,notes, Notes " },
        { "a blank name is refused", " \n", "z", false, false, "Notes,notes, Notes " },
        { "deleting one case leaves the other", "notes", "", true, true, "Notes, Notes " },
        { "deleting a name not stored", "Ideas", "", true, false, "Notes, Notes " },
    };
    store({ QByteArrayLiteral("{broken") });
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        LegacyBrain brain { QStringLiteral("ID-") + QString::fromUtf8(step.brain), QString::fromUtf8(step.brain),
            QStringLiteral("safe"), 7, true, QString::fromUtf8(step.headline) };
        EXPECT_EQ(step.deleting ? deleteBrain(defaults, brain) : saveBrain(defaults, brain), step.result);
        QStringList names;
        for (const LegacyBrain& stored : reloadAllBrains(defaults)) {
            names.append(stored.name);
        }
        EXPECT_EQ(names.join(u','), QString::fromUtf8(step.storedNames));
        // Read from the raw array, because reloadAllBrains passes over the damaged item. It must
        // stay first and unchanged after each save and delete.
        EXPECT_EQ(defaults.arrayValue(QStringLiteral("myBrains")).first(), QVariant(QByteArrayLiteral("{broken")));
    }
    const QList<LegacyBrain> stored = reloadAllBrains(defaults);
    EXPECT_EQ(stored.first().systemHeadline, u"two");
    // The brain was saved with the flag set to true, and it reads back as false.
    EXPECT_FALSE(stored.first().isNew);
    EXPECT_EQ(stored.first().size, 7);
    const Result<LegacyBrain> found = findMatchingBrain(defaults, QStringLiteral("Notes"));
    ASSERT_TRUE(found) << "the engine's lookup reads what was saved";
    EXPECT_EQ(found->id, u"ID-Notes");
}

TEST_F(LegacyBrainsTest, ReloadingSkipsEmptyNamesAndItemsWithoutEveryKey)
{
    // Of the four items only B is read: A has an empty name, C lacks the systemHeadline key and
    // the last is a number, not JSON bytes. A name of one space is accepted here, although saving
    // a blank name is refused.
    store({ record("A", ""), record("B", " "),
        QByteArrayLiteral(R"({"id":"C","name":"N","safeName":"s","size":1,"new":true})"), QVariant(5) });
    const QList<LegacyBrain> brains = reloadAllBrains(defaults);
    ASSERT_EQ(brains.size(), 1);
    EXPECT_EQ(brains.first().id, u"B");
    LegacyBrain named { QStringLiteral("D"), QStringLiteral("N"), QStringLiteral("n"), 0, true, QString() };
    ASSERT_TRUE(saveBrain(defaults, named));
    // The unreadable item C also has the name "N", but it is not taken for a match, so the save
    // appends: 4 + 1 = 5.
    EXPECT_EQ(defaults.arrayValue(QStringLiteral("myBrains")).size(), 5)
        << "an item that does not read is not replaced";
}

TEST_F(LegacyBrainsTest, NothingStoredGivesFreshRecordsAndStoresNothing)
{
    const Result<LegacyBrain> first = findMatchingBrain(defaults, QStringLiteral("x"));
    const Result<LegacyBrain> second = findMatchingBrain(defaults, QStringLiteral("x"));
    ASSERT_TRUE(first && second);
    // Each failed lookup makes a new id and stores nothing, so a caller that wants to keep the
    // record has to save it.
    EXPECT_NE(first->id, second->id);
    EXPECT_FALSE(defaults.contains(QStringLiteral("myBrains")));
}
