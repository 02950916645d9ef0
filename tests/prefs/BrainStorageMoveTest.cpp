/*
 * Exercises moving brain data between the local and the cloud folder, first through the file
 * functions and then through the view model that starts the move and writes the setting. The file
 * tests lay out small trees, move them and read the contents back, including after a failure that
 * has to be undone. The view model tests queue the user's answer before the call that asks, then
 * compare the stored flag, the published flags and the recorded questions.
 */
#include "PrefsTestSupport.h"

#include "testing/AsyncTestSupport.h"

#include <QDir>
#include <QFile>

namespace corvane::test {
namespace {

using async_test::awaitResult;

// Creates the parent folders first, because opening a file for writing does not. A fatal gtest
// assertion needs a void function, and its failure leaves this helper but not the calling test.
void writeFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// A missing file and an empty one both read as an empty array, so comparing with non-empty bytes
// also proves that the file exists.
QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class BrainStorageMoveTest : public PrefsFixture
{
protected:
    QString local(const QString& name) { return QDir(localFolder()).filePath(name); }
    QString cloud(const QString& name) { return QDir(cloudFolder()).filePath(name); }
};

TEST_F(BrainStorageMoveTest, ASameNamedEntryAtTheDestinationIsSetAsideNotRemoved)
{
    writeFile(local(QStringLiteral("Research/index.faiss")), "incoming");
    writeFile(local(QStringLiteral(".hidden")), "h");
    writeFile(cloud(QStringLiteral("Research/index.faiss")), "other device");
    const BrainStorageMoveReport report = brainStorage::moveFolderEntries(localFolder(), cloudFolder());
    ASSERT_TRUE(report.succeeded()) << report.failure->describe().toStdString();
    // The report names top-level entries, so the folder stands for the file inside it, and a
    // hidden entry is listed as well.
    EXPECT_EQ(report.moved, (QStringList { QStringLiteral(".hidden"), QStringLiteral("Research") }));
    EXPECT_EQ(readFile(cloud(QStringLiteral("Research/index.faiss"))), "incoming");
    // The clash is settled for the folder as a whole: the older Research keeps its contents under
    // a new name, and the two folders are not merged.
    EXPECT_EQ(readFile(cloud(QStringLiteral("Research (kept 1)/index.faiss"))), "other device");
    // Without the Hidden flag a left-over .hidden would not count, and the folder would pass as
    // empty.
    EXPECT_TRUE(QDir(localFolder()).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot));
}

TEST_F(BrainStorageMoveTest, AFailureHalfWayPutsBackWhatMovedAndWhatWasSetAside)
{
    for (const char* name : { "a", "b", "c" }) {
        writeFile(local(QString::fromLatin1(name) + QStringLiteral("/data")), name);
    }
    writeFile(cloud(QStringLiteral("a/data")), "other device a");
    writeFile(cloud(QStringLiteral("b/data")), "other device b");
    // Replaces the step that moves one entry: a source path ending in "/b" fails, others are
    // really moved. Entries a and b both meet a namesake in the cloud folder and c does not, so
    // the undoing has to restore displaced entries as well as moved ones.
    const brainStorage::EntryMove failOnB = [](const QString& from, const QString& to) -> Result<void> {
        if (from.endsWith(QStringLiteral("/b"))) {
            return AppError(brainStorageErrorDomain, int(BrainStorageError::fileSystem), QStringLiteral("disk full"));
        }
        // The way back goes through the copy road, as it would across file systems.
        return brainStorage::copyThenRemove(from, to);
    };
    const BrainStorageMoveReport report = brainStorage::moveFolderEntries(localFolder(), cloudFolder(), failOnB);
    ASSERT_FALSE(report.succeeded());
    EXPECT_EQ(report.failedEntry, QStringLiteral("b"));
    EXPECT_TRUE(report.moved.isEmpty());
    EXPECT_TRUE(report.setAside.isEmpty());
    for (const char* name : { "a", "b", "c" }) {
        EXPECT_EQ(readFile(local(QString::fromLatin1(name) + QStringLiteral("/data"))), name) << name;
    }
    EXPECT_EQ(readFile(cloud(QStringLiteral("a/data"))), "other device a");
    EXPECT_EQ(readFile(cloud(QStringLiteral("b/data"))), "other device b");
    // The full listing also catches what the content checks cannot: a left-over c, a "(kept" name
    // or a copy in progress.
    EXPECT_EQ(QDir(cloudFolder()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
        (QStringList { QStringLiteral("a"), QStringLiteral("b") }));
}

TEST_F(BrainStorageMoveTest, AnEntryAlreadyNamedLikeTheCopyInProgressIsKept)
{
    writeFile(local(QStringLiteral("Brain/chunks.json")), "brain");
    // A folder and a plain file occupy two working names, so the copy must pick another one and
    // clear just that one away.
    writeFile(cloud(QStringLiteral("Brain.moving/notes.txt")), "mine");
    writeFile(cloud(QStringLiteral("Brain.moving 2")), "mine too");
    ASSERT_TRUE(brainStorage::copyThenRemove(local(QStringLiteral("Brain")), cloud(QStringLiteral("Brain"))));
    EXPECT_EQ(readFile(cloud(QStringLiteral("Brain/chunks.json"))), "brain");
    EXPECT_EQ(readFile(cloud(QStringLiteral("Brain.moving/notes.txt"))), "mine");
    EXPECT_EQ(readFile(cloud(QStringLiteral("Brain.moving 2"))), "mine too");
    EXPECT_FALSE(QFileInfo::exists(cloud(QStringLiteral("Brain.moving 3"))));
}

TEST_F(BrainStorageMoveTest, TheCopyRoadChecksTheCopyBeforeDeletingTheSource)
{
    writeFile(local(QStringLiteral("Brain/chunks.json")), QByteArray(5000, 'x'));
    // A hidden file in a subfolder shows that the copy goes down the tree and takes hidden entries
    // too.
    writeFile(local(QStringLiteral("Brain/sub/.meta")), "m");
    ASSERT_TRUE(brainStorage::copyThenRemove(local(QStringLiteral("Brain")), cloud(QStringLiteral("Brain"))));
    EXPECT_EQ(readFile(cloud(QStringLiteral("Brain/chunks.json"))).size(), 5000);
    EXPECT_EQ(readFile(cloud(QStringLiteral("Brain/sub/.meta"))), "m");
    EXPECT_FALSE(QFileInfo::exists(local(QStringLiteral("Brain"))));
    EXPECT_FALSE(QFileInfo::exists(cloud(QStringLiteral("Brain.moving"))));
    EXPECT_FALSE(brainStorage::copyThenRemove(local(QStringLiteral("Gone")), cloud(QStringLiteral("Gone"))));
}

TEST_F(BrainStorageMoveTest, SwitchingWithNothingToMoveFlipsAtOnceAndAHiddenFileNeedsTheMove)
{
    std::unique_ptr<NewPreferencesVM> vm = makeVM();
    alerts.setNextAnswer(QStringLiteral("Later"));
    vm->brainStorage.tiggerSaveIcloudAction();
    EXPECT_TRUE(plainBoolValue(*defaults, QStringLiteral("brainStorage")));
    EXPECT_TRUE(vm->brainStorage.canSaveInIcloud.get());
    ASSERT_EQ(alerts.questions().size(), 1);
    EXPECT_EQ(alerts.questions()[0].title, QStringLiteral("Restart Corvane to apply sync changes"));
    EXPECT_FALSE(shell.calls.contains(QStringLiteral("quit")));

    // The setting now points at the cloud folder, so this move would go back to the local one, and
    // a single hidden file is enough to need it.
    writeFile(cloud(QStringLiteral(".directory")), "view settings");
    vm->brainStorage.tiggerSaveIcloudAction();
    EXPECT_TRUE(vm->brainStorage.showMigrationView.get());
    EXPECT_FALSE(vm->brainStorage.canSaveInIcloud.get()) << "the opposite of what is stored";
    EXPECT_TRUE(plainBoolValue(*defaults, QStringLiteral("brainStorage"))) << "nothing is stored before the move";
}

TEST_F(BrainStorageMoveTest, AMoveWritesTheSettingOnlyWhenItEndsWell)
{
    writeFile(local(QStringLiteral("Research/index.faiss")), "i");
    std::unique_ptr<NewPreferencesVM> vm = makeVM();
    // Calling moveFolders directly skips the step that opens the migration view, so it is opened
    // by hand to see that a good move closes it.
    vm->brainStorage.showMigrationView.set(true);
    alerts.setNextAnswer(QStringLiteral("Restart Corvane"));
    BrainStorageMoveReport report = awaitResult(vm->brainStorage.moveFolders(true));
    ASSERT_TRUE(report.succeeded());
    EXPECT_EQ(readFile(cloud(QStringLiteral("Research/index.faiss"))), "i");
    EXPECT_TRUE(plainBoolValue(*defaults, QStringLiteral("brainStorage")));
    EXPECT_FALSE(vm->brainStorage.showMigrationView.get());
    EXPECT_TRUE(processUntil([&] { return shell.calls.contains(QStringLiteral("quit")); }));

    // Back, into a "folder" that is a file: nothing moves, the setting stays, the user is told.
    const QString localPath = localFolder();
    QDir(localPath).removeRecursively();
    writeFile(localPath, "not a folder");
    // Drops the first move's question, so that the count of one below belongs to the failed move.
    alerts.clearRecords();
    report = awaitResult(vm->brainStorage.moveFolders(false));
    ASSERT_FALSE(report.succeeded());
    EXPECT_TRUE(plainBoolValue(*defaults, QStringLiteral("brainStorage")));
    EXPECT_TRUE(vm->brainStorage.canSaveInIcloud.get());
    EXPECT_EQ(readFile(cloud(QStringLiteral("Research/index.faiss"))), "i") << "nothing is lost";
    ASSERT_EQ(alerts.questions().size(), 1);
    EXPECT_TRUE(alerts.questions()[0].message.contains(QStringLiteral("Nothing was deleted")));
    EXPECT_TRUE(alerts.questions()[0].message.contains(QStringLiteral("all brain data is still in the cloud folder")))
        << alerts.questions()[0].message.toStdString();
}

TEST_F(BrainStorageMoveTest, ASecondMoveOrAMissingCloudFolderTouchesNoFile)
{
    writeFile(local(QStringLiteral("Research/index.faiss")), "i");
    std::unique_ptr<NewPreferencesVM> vm = makeVM();
    // The test itself holds the exclusion, as a running move would; another view model must then
    // refuse with busy and leave the source file alone.
    Result<std::shared_ptr<void>> running = exclusion.hold();
    ASSERT_TRUE(running);
    BrainStorageMoveReport refused = awaitResult(makeVM()->brainStorage.moveFolders(true));
    ASSERT_FALSE(refused.succeeded());
    EXPECT_EQ(refused.failure->code(), int(BrainStorageError::busy));
    EXPECT_EQ(alerts.banners().size(), 1);
    EXPECT_EQ(readFile(local(QStringLiteral("Research/index.faiss"))), "i");
    // Overwriting the result drops the test's reference to the hold, so the next refusal comes
    // from the missing cloud folder and not from busy.
    running = AppError();

    // The view model already exists, so the refusal shows that the cloud folder is looked up when
    // the move starts, not when the object is built.
    cloudAvailable = false;
    vm->brainStorage.showMigrationView.set(true);
    refused = awaitResult(vm->brainStorage.moveFolders(true));
    EXPECT_EQ(refused.failure->code(), int(BrainStorageError::noCloudFolder));
    EXPECT_FALSE(vm->brainStorage.showMigrationView.get());
    ASSERT_EQ(shell.errorWindows.size(), 1u);
    EXPECT_EQ(shell.errorWindows[0].message,
        QStringLiteral("This computer has no cloud folder shared between your devices, so brain files stay in "
                       "Corvane's folder on this computer."));
    EXPECT_EQ(readFile(local(QStringLiteral("Research/index.faiss"))), "i");
    EXPECT_FALSE(plainBoolValue(*defaults, QStringLiteral("brainStorage")));
}

} // namespace
} // namespace corvane::test
