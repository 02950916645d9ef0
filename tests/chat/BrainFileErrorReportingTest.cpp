/*
 * Checks how a brain's index files are validated, how long a result is reused, and when a brain
 * answers from its instruction alone. The fixture backs the object under test with its own
 * members: a temporary folder for index files, a hash of records, a settable clock and a temporary
 * defaults store. A test changes that state and asks again, so the answer shows whether the object
 * looked afresh or used its cache. Records and files on disk are independent: inserting a record
 * creates no file, and touching a file changes no record.
 */
#include "chat/BrainFileErrorReporting.h"
#include "foundation/UserDefaults.h"
#include "store/BrainRecords.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace corvane::chat::test {

// The service lambdas capture this and read the members when called, so a test may change them
// after SetUp. `reporting` is declared last and so destroyed first, while the state its lambdas
// read still exists.
class BrainFileErrorReportingTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A fatal failure here makes gtest skip the test body, so no test runs with `reporting`
        // still null.
        ASSERT_TRUE(brains.isValid());
        BrainFileErrorReportingServices services;
        services.defaults = defaults;
        services.brainsDirectory = [this] {
            return brains.path();
        };
        // Looks the name up exactly as it is passed, so records must be stored under the safe
        // name: "notes" for a brain asked for as "Notes". The counter goes up on misses too, which
        // lets a test prove that an answer came from the cache.
        services.findBrain = [this](const QString& safeName) -> std::optional<BrainReadinessRecord> {
            ++lookups;
            return records.contains(safeName) ? std::optional(records.value(safeName)) : std::nullopt;
        };
        // Time moves only when a test assigns `clock`, so expiry is tested without waiting.
        services.now = [this] {
            return clock;
        };
        reporting = std::make_unique<BrainFileErrorReporting>(services);
    }

    // Builds the path with the same naming helpers for reading and writing, so a test can use the
    // display name of a brain throughout.
    QString folder(const QString& brain) const
    {
        return QDir(brains.path()).filePath(brainIndexFolderName(removeSpecialCharsFromString(brain)));
    }
    // Creates the folder on first use and leaves the file empty, so the checks that pass after it
    // depend on the file being there and not on its content. A failed ASSERT returns from this
    // helper only; the calling test goes on.
    void touch(const QString& brain, const QString& file) const
    {
        QDir().mkpath(folder(brain));
        QFile out(QDir(folder(brain)).filePath(file));
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    }

    QTemporaryDir brains;
    std::shared_ptr<KeyValueStore> defaults = UserDefaults::createTemporary();
    QHash<QString, BrainReadinessRecord> records;
    int lookups = 0;
    QDateTime clock = QDateTime(QDate(2026, 5, 1), QTime(9, 0), Qt::UTC);
    std::unique_ptr<BrainFileErrorReporting> reporting;
};

TEST_F(BrainFileErrorReportingTest, MissingFilesAreNamedInOrderAndTheDefaultBrainIsNeverChecked)
{
    // Nothing has been touched yet, so the folder itself is absent and that is reported before any
    // file name.
    EXPECT_EQ(reporting->validateBrainFiles(QStringLiteral("Work")),
        QStringLiteral("Brain directory is missing. Please re-index this brain."));
    touch(QStringLiteral("Work"), QStringLiteral("index.json"));
    // The first missing file is reported; "index.json" is never looked at before it.
    EXPECT_EQ(reporting->validateBrainFiles(QStringLiteral("Work")),
        QStringLiteral("Brain file 'index.faiss' is missing from brain directory. Please re-index this brain."));
    touch(QStringLiteral("Work"), QStringLiteral("index.faiss"));
    EXPECT_FALSE(reporting->validateBrainFiles(QStringLiteral("Work")));

    // A brain with the full-text-only model needs no index.faiss or index.json: docs.sqlite alone
    // passes.
    records.insert(QStringLiteral("notes"), BrainReadinessRecord { fullTextOnlyBrainModel, false, std::nullopt, true });
    touch(QStringLiteral("Notes"), QStringLiteral("docs.sqlite"));
    EXPECT_FALSE(reporting->validateBrainFiles(QStringLiteral("Notes")));

    // No record exists under "default" here, and that is what exempts the name in either case. The
    // next test adds such a record and gets the ordinary checks.
    for (const QString& name : { QStringLiteral("default"), QStringLiteral("DEFAULT") }) {
        EXPECT_FALSE(reporting->validateBrainFiles(name));
        EXPECT_FALSE(reporting->isInstructionOnlyBrain(name));
        EXPECT_FALSE(reporting->getLastBrainFileStatus(name));
    }
}

TEST_F(BrainFileErrorReportingTest, ABrainCalledDefaultIsCheckedLikeAnyBrain)
{
    // The user's brain called "default" has a record: its missing index is reported, and with no
    // file but its own instruction it answers from that instruction.
    records.insert(
        QStringLiteral("default"), BrainReadinessRecord { QStringLiteral("embed"), false, std::nullopt, true });
    EXPECT_EQ(reporting->validateBrainFiles(QStringLiteral("default")),
        QStringLiteral("Brain directory is missing. Please re-index this brain."));
    touch(QStringLiteral("default"), QStringLiteral("index.faiss"));
    touch(QStringLiteral("default"), QStringLiteral("index.json"));
    EXPECT_FALSE(reporting->validateBrainFiles(QStringLiteral("default")));

    // The record is swapped directly in the hash, with no contextDidSave to announce it, so the
    // cache is dropped by hand before asking.
    records[QStringLiteral("default")]
        = BrainReadinessRecord { QStringLiteral("embed"), false, QStringLiteral("Answer from my notes"), false };
    reporting->invalidateInstructionOnlyCache();
    EXPECT_TRUE(reporting->isInstructionOnlyBrain(QStringLiteral("default")));
}

TEST_F(BrainFileErrorReportingTest, ABrainIsSearchedWhenItHoldsFilesOrIsSharedByAnother)
{
    // No case creates a folder, so the expected values come from the record alone: a listed file
    // or the shared flag gives true, and a brain without a record gives false.
    const struct
    {
        const char* brain;
        std::optional<BrainReadinessRecord> record;
        bool searched;
    } cases[] = {
        { "Work Notes", BrainReadinessRecord { QStringLiteral("embed"), false, std::nullopt, true }, true },
        // A shared brain's files are on its owner's machine: its record here never lists one.
        { "Team", BrainReadinessRecord { QStringLiteral("embed"), true, std::nullopt, false }, true },
        { "Recipes", BrainReadinessRecord { QStringLiteral("embed"), false, QStringLiteral("Answer as a chef"), false },
            false },
        { "Gone", std::nullopt, false },
    };
    for (const auto& c : cases) {
        const QString name = QString::fromUtf8(c.brain);
        if (c.record) {
            // Stored under the safe name because findBrain receives that form; the raw "Work
            // Notes" would not be a dependable key.
            records.insert(removeSpecialCharsFromString(name), *c.record);
        }
        EXPECT_EQ(reporting->hasFiles(name), c.searched) << c.brain;
    }
}

TEST_F(BrainFileErrorReportingTest, AResultIsReusedForThirtySecondsUnlessForced)
{
    // A true value means an error: the optional holds a message when files are missing and is
    // empty when they are all there. This first failure is stored at 09:00:00.
    EXPECT_TRUE(reporting->validateBrainFilesSync(QStringLiteral("Work")));
    touch(QStringLiteral("Work"), QStringLiteral("index.faiss"));
    touch(QStringLiteral("Work"), QStringLiteral("index.json"));

    // At 09:00:29 the stored error is still returned although both files now exist. The forced
    // call that follows looks at the disk and stores a success in its place.
    clock = clock.addSecs(29);
    EXPECT_TRUE(reporting->validateBrainFilesSync(QStringLiteral("Work")));
    EXPECT_FALSE(reporting->validateBrainFilesSync(QStringLiteral("Work"), true));
    // A stored success reads as ready, not as an empty message.
    EXPECT_EQ(reporting->getLastBrainFileStatus(QStringLiteral("Work")), QString());
    // The clock has not moved since the forced check, so its success hides the deleted folder.
    QDir(folder(QStringLiteral("Work"))).removeRecursively();
    EXPECT_FALSE(reporting->validateBrainFilesSync(QStringLiteral("Work")));
    // Now 09:00:59, exactly thirty seconds after the forced check: a result of that age is no
    // longer reused, and the missing folder is noticed.
    clock = clock.addSecs(30);
    EXPECT_TRUE(reporting->validateBrainFilesSync(QStringLiteral("Work")));

    // Clearing leaves no status at all, an empty optional. That differs from the stored success
    // above, an optional that holds an empty string.
    reporting->clearCache(QStringLiteral("Work"));
    EXPECT_FALSE(reporting->getLastBrainFileStatus(QStringLiteral("Work")));
}

TEST_F(BrainFileErrorReportingTest, InstructionOnlyAnswersAreCachedUntilABrainRowIsSaved)
{
    records.insert(QStringLiteral("recipes"),
        BrainReadinessRecord { QStringLiteral("embed"), false, QStringLiteral("Answer as a chef"), false });
    records.insert(QStringLiteral("shared"),
        BrainReadinessRecord { QStringLiteral("embed"), true, QStringLiteral("Answer as a chef"), false });
    // The instruction is present but empty, which counts the same as having none.
    records.insert(QStringLiteral("blank"), BrainReadinessRecord { QStringLiteral("embed"), false, QString(), false });

    EXPECT_TRUE(reporting->isInstructionOnlyBrain(QStringLiteral("Recipes")));
    // No folder was made for this brain, yet there is no error: an instruction-only brain is
    // excused from having an index.
    EXPECT_FALSE(reporting->validateBrainFilesSync(QStringLiteral("Recipes")));
    EXPECT_FALSE(reporting->isInstructionOnlyBrain(QStringLiteral("Shared")));
    EXPECT_FALSE(reporting->isInstructionOnlyBrain(QStringLiteral("Blank")));
    EXPECT_FALSE(reporting->isInstructionOnlyBrain(QStringLiteral("Unknown")));

    // A file added to the brain: the cached answer stands until a save names a brain-file row.
    records[QStringLiteral("recipes")].hasAnyFile = true;
    // An unchanged count after the next call proves that findBrain was not consulted, so the
    // edited record could not be seen.
    const int before = lookups;
    EXPECT_TRUE(reporting->isInstructionOnlyBrain(QStringLiteral("Recipes")));
    EXPECT_EQ(lookups, before);

    QSignalSpy invalidated(reporting.get(), &BrainFileErrorReporting::instructionOnlyCacheDidInvalidate);
    // A save that names an unrelated entity must keep the cache and stay silent. The next one
    // names BrainFiles, which drops the cache and emits once, so the last call reads the record
    // again and finds its file.
    reporting->contextDidSave(StoreChanges { QStringLiteral("main"), { QStringLiteral("Snippet") }, {}, {}, {} });
    EXPECT_EQ(invalidated.count(), 0);
    reporting->contextDidSave(StoreChanges { QStringLiteral("main"), { QStringLiteral("BrainFiles") }, {}, {}, {} });
    EXPECT_EQ(invalidated.count(), 1);
    EXPECT_FALSE(reporting->isInstructionOnlyBrain(QStringLiteral("Recipes")));
}

// Needs no fixture, since the rule depends on the record alone and involves no cache, clock or
// disk.
TEST(InstructionOnlyRule, OnlyABrainWithInstructionsAndNoFileSkipsItsIndex)
{
    struct Case
    {
        const char* what;
        bool sharedByOther;
        std::optional<QString> instructions;
        bool hasAnyFile;
        bool instructionOnly;
    };
    // Each false row departs from the first in one respect. The shared row has the same
    // instruction and no file, so only the flag turns its answer to false.
    const Case cases[] = {
        { "instructions, no file", false, QStringLiteral("Answer as a chef"), false, true },
        { "a new brain: no instructions, no file", false, std::nullopt, false, false },
        { "instructions cleared to nothing", false, QString(), false, false },
        { "instructions and a file", false, QStringLiteral("Answer as a chef"), true, false },
        { "shared by another user", true, QStringLiteral("Answer as a chef"), false, false },
    };
    for (const Case& c : cases) {
        const BrainReadinessRecord record { QStringLiteral("embed"), c.sharedByOther, c.instructions, c.hasAnyFile };
        EXPECT_EQ(isInstructionOnly(record), c.instructionOnly) << c.what;
    }
}

TEST_F(BrainFileErrorReportingTest, NoDownloadStartsWithoutCloudStorage)
{
    // SetUp supplies the defaults, folder, record lookup and clock but nothing for cloud storage,
    // so the request is declined.
    EXPECT_FALSE(reporting->downloadBrainFiles(QStringLiteral("Work")));
}

} // namespace corvane::chat::test
