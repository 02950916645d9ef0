#include "foundation/SyncedKeyValueStore.h"
#include "foundation/AtomicFile.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTemporaryDir>

namespace corvane {
namespace {

class SyncedKeyValueStoreTest : public testing::Test
{
protected:
    QString storePath() const { return folder.filePath(QStringLiteral("synced.json")); }
    // What another process does: replace the file as a whole.
    void writeFromOutside(const QVariantMap& values) const
    {
        ASSERT_TRUE(writeFileAtomically(storePath(), encodeSettings(values)).ok());
    }
    static QStringList announced(const QSignalSpy& spy)
    {
        QStringList keys;
        for (const auto& call : spy) {
            keys << call.at(0).toStringList();
        }
        return keys;
    }

    QTemporaryDir folder;
};

TEST_F(SyncedKeyValueStoreTest, ChangeByAnotherProcessIsSeenByTheWatcher)
{
    SyncedKeyValueStore store(storePath());
    ASSERT_TRUE(store.setValue(QStringLiteral("SelectedNestedArray_chat"), QStringLiteral("openai:gpt")));
    QSignalSpy external(&store, &SyncedKeyValueStore::externalChange);

    writeFromOutside({ { QStringLiteral("SelectedNestedArray_chat"), QStringLiteral("claude:sonnet") },
        { QStringLiteral("uniqueKey"), QStringLiteral("COR-1") } });
    ASSERT_TRUE(external.wait(5000));
    EXPECT_EQ(
        announced(external), (QStringList { QStringLiteral("SelectedNestedArray_chat"), QStringLiteral("uniqueKey") }));
    EXPECT_EQ(store.stringValue(QStringLiteral("SelectedNestedArray_chat")), QStringLiteral("claude:sonnet"));

    // A second change after the first replace is still seen: the watch survives renames.
    writeFromOutside({ { QStringLiteral("uniqueKey"), QStringLiteral("COR-1") } });
    ASSERT_TRUE(external.wait(5000));
    EXPECT_EQ(external.last().at(0).toStringList(), QStringList { QStringLiteral("SelectedNestedArray_chat") });
    EXPECT_FALSE(store.contains(QStringLiteral("SelectedNestedArray_chat")));
}

TEST_F(SyncedKeyValueStoreTest, SynchronizeAdoptsOutsideChangesAndIgnoresOurOwn)
{
    SyncedKeyValueStore store(storePath());
    ASSERT_TRUE(store.setValue(QStringLiteral("same"), 1));
    ASSERT_TRUE(store.setValue(QStringLiteral("kind"), 1));
    ASSERT_TRUE(store.setValue(QStringLiteral("gone"), true));
    QSignalSpy external(&store, &SyncedKeyValueStore::externalChange);
    QSignalSpy changed(&store, &KeyValueStore::changed);

    EXPECT_TRUE(store.synchronize());
    EXPECT_EQ(external.count(), 0) << "our own write is not an outside change";

    writeFromOutside({ { QStringLiteral("same"), 1 }, { QStringLiteral("kind"), 1.0 },
        { QStringLiteral("new"), QStringLiteral("x") } });
    EXPECT_TRUE(store.synchronize());
    ASSERT_EQ(external.count(), 1);
    EXPECT_EQ(
        announced(external), (QStringList { QStringLiteral("gone"), QStringLiteral("kind"), QStringLiteral("new") }));
    EXPECT_EQ(changed.count(), 3);
    EXPECT_EQ(store.value(QStringLiteral("kind"))->typeId(), QMetaType::Double);

    // Whatever the watcher reports later finds nothing new.
    QCoreApplication::processEvents();
    EXPECT_EQ(external.count(), 1);
}

// Another process may write the file while changes wait for their one write: both survive. Ours are
// newer than that file, so they stay over it (a key we removed stays removed), and its other values
// are adopted and written with ours.
TEST_F(SyncedKeyValueStoreTest, ChangesHeldBackForOneWriteAndAnOutsideWriteMeanwhileBothSurvive)
{
    SyncedKeyValueStore store(storePath());
    ASSERT_TRUE(store.setValue(QStringLiteral("shared"), 1));
    ASSERT_TRUE(store.setValue(QStringLiteral("dropped"), 1));
    QSignalSpy external(&store, &SyncedKeyValueStore::externalChange);
    {
        const KeyValueStore::SaveTogether together(store);
        ASSERT_TRUE(store.setValue(QStringLiteral("shared"), 2));
        store.remove(QStringLiteral("dropped"));
        writeFromOutside(
            { { QStringLiteral("shared"), 3 }, { QStringLiteral("dropped"), 3 }, { QStringLiteral("theirs"), true } });
        EXPECT_TRUE(store.synchronize());
        EXPECT_EQ(announced(external), QStringList { QStringLiteral("theirs") });
        EXPECT_EQ(store.intValue(QStringLiteral("shared")), 2);
        EXPECT_FALSE(store.contains(QStringLiteral("dropped")));
    }
    SyncedKeyValueStore reopened(storePath());
    EXPECT_EQ(reopened.intValue(QStringLiteral("shared")), 2);
    EXPECT_FALSE(reopened.contains(QStringLiteral("dropped")));
    EXPECT_TRUE(reopened.boolValue(QStringLiteral("theirs")));
}

// The file is read again only once it differs from what the store last wrote or read: each way
// another process may change it, even keeping its size, still differs.
TEST_F(SyncedKeyValueStoreTest, EveryWayAnotherProcessChangesTheFileIsAdoptedAfterOurOwnWrite)
{
    enum class Way
    {
        ReplacedKeepingItsSize,
        RewrittenInPlace,
        RewrittenInPlaceKeepingItsSize,
    };
    struct Case
    {
        const char* name;
        Way way;
    };
    for (const Case& change : { Case { "replaced, same size", Way::ReplacedKeepingItsSize },
             Case { "rewritten in place", Way::RewrittenInPlace },
             Case { "rewritten in place, same size", Way::RewrittenInPlaceKeepingItsSize } }) {
        SCOPED_TRACE(change.name);
        QFile::remove(storePath());
        SyncedKeyValueStore store(storePath());
        ASSERT_TRUE(store.setValue(QStringLiteral("level"), QStringLiteral("general")));
        // Nothing changed yet: nothing is announced, as before and after a look at the file.
        QSignalSpy external(&store, &SyncedKeyValueStore::externalChange);
        EXPECT_TRUE(store.synchronize());
        EXPECT_EQ(external.count(), 0);

        const QString theirs
            = change.way == Way::RewrittenInPlace ? QStringLiteral("professional") : QStringLiteral("generax");
        const QByteArray bytes = encodeSettings({ { QStringLiteral("level"), theirs } });
        if (change.way == Way::ReplacedKeepingItsSize) {
            ASSERT_TRUE(writeFileAtomically(storePath(), bytes).ok());
        } else {
            const QDateTime before = QFileInfo(storePath()).lastModified();
            QFile file(storePath());
            ASSERT_TRUE(file.open(QIODevice::ReadWrite | QIODevice::Truncate));
            ASSERT_EQ(file.write(bytes), bytes.size());
            // A clock whose ticks are coarser than the two writes would leave the times as they
            // were; an editor that keeps a file's time does the same.
            ASSERT_TRUE(file.setFileTime(before.addSecs(-60), QFileDevice::FileModificationTime));
        }
        EXPECT_TRUE(store.synchronize());
        EXPECT_EQ(announced(external), QStringList { QStringLiteral("level") });
        EXPECT_EQ(store.stringValue(QStringLiteral("level")), theirs);

        // Read once: the watcher's later report, and the next look, find nothing new.
        QCoreApplication::processEvents();
        EXPECT_TRUE(store.synchronize());
        EXPECT_EQ(external.count(), 1);

        // Our next write goes over theirs, and is not taken for another change.
        ASSERT_TRUE(store.setValue(QStringLiteral("level"), QStringLiteral("personal")));
        EXPECT_TRUE(store.synchronize());
        EXPECT_EQ(external.count(), 1);
        EXPECT_EQ(SyncedKeyValueStore(storePath()).stringValue(QStringLiteral("level")), QStringLiteral("personal"));
    }
}

TEST_F(SyncedKeyValueStoreTest, FileRemovedOutsideRemovesEveryKey)
{
    SyncedKeyValueStore store(storePath());
    ASSERT_TRUE(store.setValue(QStringLiteral("a"), 1));
    ASSERT_TRUE(store.setValue(QStringLiteral("b"), 2));
    QSignalSpy external(&store, &SyncedKeyValueStore::externalChange);
    ASSERT_TRUE(QFile::remove(storePath()));
    store.synchronize();
    EXPECT_EQ(announced(external), (QStringList { QStringLiteral("a"), QStringLiteral("b") }));
    EXPECT_TRUE(store.keys().isEmpty());
}

TEST_F(SyncedKeyValueStoreTest, CorruptFileFromOutsideKeepsOurValues)
{
    SyncedKeyValueStore store(storePath());
    ASSERT_TRUE(store.setValue(QStringLiteral("a"), 1));
    QSignalSpy external(&store, &SyncedKeyValueStore::externalChange);
    ASSERT_TRUE(writeFileAtomically(storePath(), "{broken").ok());
    store.synchronize();
    EXPECT_EQ(external.count(), 0);
    EXPECT_EQ(store.intValue(QStringLiteral("a")), 1);
    const QStringList aside = QDir(folder.path()).entryList({ QStringLiteral("synced.json.corrupt-*") }, QDir::Files);
    EXPECT_EQ(aside.size(), 1);

    // The next change writes a sound file again.
    ASSERT_TRUE(store.setValue(QStringLiteral("b"), 2));
    SyncedKeyValueStore other(storePath());
    EXPECT_EQ(other.intValue(QStringLiteral("a")), 1);
    EXPECT_EQ(other.intValue(QStringLiteral("b")), 2);
}

} // namespace
} // namespace corvane
