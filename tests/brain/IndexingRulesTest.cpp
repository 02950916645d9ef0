/*
 * Checks the rules that indexing relies on, from stored values and file triage to brain folders,
 * parser limits, change detection, bookmarks and note links. Most checks pass literal inputs to
 * free functions and compare exact results, so changing a stored string, a limit or a label shows
 * up here. The tests that need a disk work inside a temporary folder that is deleted when it goes
 * out of scope. In the folder and change tests the order of steps matters, because later
 * expectations depend on files or flags set earlier.
 */
#include "IndexingTestSupport.h"

#include "brain/indexing/ChangeDetection.h"
#include "brain/indexing/FileMetadata.h"
#include "brain/indexing/FilePathHub.h"
#include "brain/indexing/FileTypeRules.h"
#include "brain/indexing/FolderBookmarks.h"
#include "brain/indexing/IndexingVocabulary.h"
#include "brain/indexing/LinkRules.h"
#include "brain/indexing/ParserLimits.h"
#include "ingest/ParseScheduler.h"

#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace corvane::indexing_rules_test {

using namespace indexing;
using indexingtest::writeFile;

// Raw values are a storage format: a number or string with no exact match gives nullopt, not a
// nearest or default value. Matching is by case and spelling, so altering a raw string would leave
// already stored values unreadable.
TEST(IndexingVocabularyTest, StoredValuesReadBackExactlyAndNothingElseDoes)
{
    EXPECT_EQ(fileLoadedTypeFromRaw(15), FileLoadedType::PartiallyIndexed);
    EXPECT_EQ(rawValue(FileLoadedType::PartiallyIndexed), 15);
    EXPECT_EQ(fileLoadedTypeFromRaw(7), FileLoadedType::Ignoring);
    EXPECT_EQ(fileLoadedTypeFromRaw(2), std::nullopt);
    EXPECT_EQ(fileLoadedTypeFromRaw(12), std::nullopt);
    EXPECT_EQ(brainFileTypeFromRaw(QStringLiteral("Notes Captured")), BrainFileType::Notes);
    EXPECT_EQ(brainFileTypeFromRaw(QStringLiteral("notes")), std::nullopt);
    EXPECT_EQ(integrationTypeFromRaw(QStringLiteral("loqseq")), IntegrationType::Loqseq);
    EXPECT_EQ(integrationTypeFromRaw(QStringLiteral("logseq")), std::nullopt);
    EXPECT_EQ(integrationTypeFromRaw(QStringLiteral("Notion")), std::nullopt);
    // QList equality is sensitive to order, so this fixes the sequence of the retryable statuses
    // as well as their membership.
    EXPECT_EQ(retryableStatuses(),
        (QList<FileLoadedType> {
            FileLoadedType::NotIndexed, FileLoadedType::BackEndIssue, FileLoadedType::OtherIssues }));
    // Only the count is checked, so swapping one status for another would still pass.
    EXPECT_EQ(notIndexedStatuses().size(), 7);
    EXPECT_EQ(batchLabel(UploadType::UnSupported), QString());
    EXPECT_EQ(batchLabel(UploadType::OtherFiles), QStringLiteral("OTHER"));
    EXPECT_EQ(batchLabel(UploadType::WebURL), QStringLiteral("TEXTIMAGESDICTIONARY"));
    EXPECT_EQ(openActionTitle(BrainFileType::Integrations, std::nullopt), QStringLiteral("Show in File Manager"));
    EXPECT_EQ(openActionTitle(BrainFileType::Integrations, QStringLiteral("notion")), QStringLiteral("Open in Notion"));
    EXPECT_EQ(openActionTitle(BrainFileType::YouTube, std::nullopt), QStringLiteral("Open URL"));
    // The flag selects between two wordings for the same status; the wording itself is left free.
    EXPECT_NE(errorMessage(FileLoadedType::NotIndexed, true), errorMessage(FileLoadedType::NotIndexed, false));
}

TEST(FileTypeRulesTest, PathsFallIntoTheirTriageGroups)
{
    struct Case
    {
        const char* path;
        UploadType type;
    };
    const Case cases[] = {
        { "/d/Report.PDF", UploadType::TextPDF },
        { "/d/photo.HEIC", UploadType::TextImage },
        { "/d/talk.m4a", UploadType::TextAudio },
        { "/d/book.epub", UploadType::Ebook },
        { "/d/page.html", UploadType::WebDocument },
        { "/d/page.htm", UploadType::UnSupported },
        { "/d/notes.TXT", UploadType::OtherFiles },
        { "/d/captions.vtt", UploadType::OtherFiles },
        { "/d/module.kts", UploadType::UnSupported },
        { "/d/README", UploadType::UnSupported },
        { "/d.dir/README", UploadType::UnSupported },
        { " https://example.com/a.pdf", UploadType::WebURL },
        { "http://example.com", UploadType::WebURL },
        { "h ttp s:/ /example.com", UploadType::WebURL },
        { "https:/example.com/a.pdf", UploadType::TextPDF },
        { "/d/https://x.md", UploadType::OtherFiles },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(getFileType(QString::fromUtf8(c.path)), c.type);
    }
    // The second argument overrides the extension, which would otherwise have to be judged from
    // ".bin".
    EXPECT_EQ(getFileType(QStringLiteral("/d/x.bin"), true), UploadType::Integration);
    EXPECT_TRUE(isSupportedFile(QStringLiteral("x-coredata://ABC/ICNote/p12")));
    // Unlike getFileType, this check does not forgive a leading space, so the two can disagree
    // about the same string.
    EXPECT_FALSE(isWebURL(QStringLiteral(" https://example.com")));
    EXPECT_TRUE(isVideoAudioFile(QStringLiteral("/d/clip.MOV")));
    EXPECT_FALSE(isVideoAudioFile(QStringLiteral("https://example.com/clip.mov")));
    // The identifier is the part after the last dash with surrounding space trimmed, so
    // "Plan-Q3-abc123 " gives "abc123". A name made of dashes alone leaves nothing and gives
    // nullopt.
    EXPECT_EQ(extractIdentifier(QStringLiteral("Plan-Q3-abc123 ")), QStringLiteral("abc123"));
    EXPECT_EQ(extractIdentifier(QStringLiteral("---")), std::nullopt);
}

TEST(FileMetadataTest, DisplayNamesAndSourcesFollowWhatIsKnownOfTheFile)
{
    FileMetadata page { QStringLiteral("https://www.example.com/post"), QStringLiteral("text") };
    page.fileType = BrainFileType::WebURL;
    EXPECT_EQ(page.displayName(), QStringLiteral("example.com"));
    EXPECT_EQ(page.sourceIdentifier(), QStringLiteral("example.com"));
    page.urlTitle = QStringLiteral("Launch");
    EXPECT_EQ(page.displayName(), QStringLiteral("Launch"));
    EXPECT_EQ(page.sourceIdentifier(), QStringLiteral("example.com: Launch"));

    FileMetadata note { QStringLiteral("/items/1"), QString() };
    note.fileType = BrainFileType::Integrations;
    note.integrationType = IntegrationType::Notion;
    EXPECT_EQ(note.displayName(), QStringLiteral("Notion Page"));
    EXPECT_EQ(note.sourceIdentifier(), QStringLiteral("Notion"));
    note.urlTitle = QStringLiteral("Plan");
    EXPECT_EQ(note.sourceIdentifier(), QStringLiteral("Notion: Plan"));

    FileMetadata file { QStringLiteral("/d/notes.txt"), QString() };
    file.urlTitle = QString();
    EXPECT_EQ(file.displayName(), QStringLiteral("notes.txt")) << "an empty title counts as none";
}

TEST(BrainPathsTest, BrainFoldersAreNamedBySafeNameInsideTheBrainsFolder)
{
    QTemporaryDir dir;
    const QString cloud = dir.filePath(QStringLiteral("cloud/Documents/brains"));
    bool storeInCloud = true;
    bool cloudAvailable = false;
    // The callbacks capture the two flags by reference, so flipping a flag changes what the next
    // call returns. This shows that the choice of folder is made anew on each call. The flags are
    // declared before the hub and therefore outlive it.
    FilePathHub paths(FilePathHub::Locations { dir.filePath(QStringLiteral("app")),
        [&]() -> std::optional<QString> { return cloudAvailable ? std::optional<QString>(cloud) : std::nullopt; },
        [&] {
            return storeInCloud;
        } });
    const QString local = dir.filePath(QStringLiteral("app/brains"));
    EXPECT_EQ(paths.getBrainsDirectory(), local) << "no cloud folder: the local one";
    // Nothing else in the test creates this folder, so asking for the directory must create it.
    EXPECT_TRUE(QFileInfo(local).isDir());
    cloudAvailable = true;
    EXPECT_EQ(paths.getBrainsDirectory(), cloud);
    storeInCloud = false;
    EXPECT_EQ(paths.getBrainsDirectory(), local);
    // The name is lowercased and its spaces and punctuation dropped, so "My Notes (2024)!" becomes
    // "mynotes2024". A consequence, checked below, is that names differing just in case share one
    // folder.
    EXPECT_EQ(paths.getFaissIndexCorvanePath(QStringLiteral("My Notes (2024)!")),
        local + QStringLiteral("/mynotes2024_faiss_index_corvane"));
    EXPECT_EQ(paths.getFaissFilePath(QStringLiteral("My Notes (2024)!")),
        local + QStringLiteral("/mynotes2024_faiss_index_corvane/index.faiss"));
    EXPECT_EQ(paths.getProgressPath(QStringLiteral("Sales")), local + QStringLiteral("/sales_progress"));
    EXPECT_EQ(paths.getFaissIndexCorvanePath(QStringLiteral("Sales")),
        paths.getFaissIndexCorvanePath(QStringLiteral("sales")));
    // absolutePath() gives the parent, so equality means the result sits directly in the brains
    // folder even though the name contains "../".
    const QFileInfo escaping(paths.getFaissIndexCorvanePath(QStringLiteral("../../etc")));
    EXPECT_EQ(escaping.absolutePath(), local) << "a name never leaves the brains folder";
}

TEST(BrainPathsTest, RemovingABrainTakesOnlyItsOwnFolderAndProgressFile)
{
    QTemporaryDir dir;
    // Both callbacks are left empty, and the hub must still provide a brains folder.
    FilePathHub paths(FilePathHub::Locations { dir.filePath(QStringLiteral("app")), {}, {} });
    const QString brains = paths.getBrainsDirectory();
    writeFile(paths.getFaissFilePath(QStringLiteral("Work")), "index");
    writeFile(paths.getProgressPath(QStringLiteral("Work")), "progress");
    // A second brain and a file beside the app folder act as witnesses: either would vanish if
    // removal reached too far.
    writeFile(paths.getFaissFilePath(QStringLiteral("Home")), "index");
    writeFile(dir.filePath(QStringLiteral("outside/keep.txt")), "keep");

    removeFaissFolderAndProgressFile(paths, QStringLiteral("Work"));
    EXPECT_FALSE(QFile::exists(paths.getFaissIndexCorvanePath(QStringLiteral("Work"))));
    EXPECT_FALSE(QFile::exists(paths.getProgressPath(QStringLiteral("Work"))));
    EXPECT_TRUE(QFile::exists(paths.getFaissFilePath(QStringLiteral("Home"))));
    // Refusal is reported as false; the next line confirms that nothing was deleted before
    // refusing.
    EXPECT_FALSE(removeFolder(dir.filePath(QStringLiteral("outside"))));
    EXPECT_TRUE(QFile::exists(dir.filePath(QStringLiteral("outside/keep.txt"))));
}

TEST(ParserLimitsTest, EveryParserButTranscriptionCanUseEveryCore)
{
    // The second argument is the core count. Some parsers have a floor that applies on small
    // machines: PDFParser gets 2 on one core and 8 on eight, while TXTParser gets 6 on four cores
    // and 16 on sixteen.
    EXPECT_EQ(defaultConcurrentTasks(QStringLiteral("PDFParser"), 1), 2);
    EXPECT_EQ(defaultConcurrentTasks(QStringLiteral("PDFParser"), 8), 8);
    EXPECT_EQ(defaultConcurrentTasks(QStringLiteral("AudiosPDFParser"), 8), 2);
    EXPECT_EQ(defaultConcurrentTasks(QStringLiteral("audiospdfparser"), 8), 8) << "names compare exactly";
    EXPECT_EQ(defaultConcurrentTasks(QStringLiteral("ImageParser"), 2), 4);
    EXPECT_EQ(defaultConcurrentTasks(QStringLiteral("ImageParser"), 16), 16);
    EXPECT_EQ(defaultConcurrentTasks(QStringLiteral("NotionAPI"), 8), 10);
    EXPECT_EQ(defaultConcurrentTasks(QStringLiteral("AppleNotesParser"), 8), 1);
    EXPECT_EQ(defaultConcurrentTasks(QStringLiteral("TXTParser"), 4), 6);
    EXPECT_EQ(defaultConcurrentTasks(QStringLiteral("TXTParser"), 16), 16);
    EXPECT_EQ(defaultConcurrentTasks(ParserWorkload::Heavy), 2);

    ParseScheduler scheduler;
    // The core count is passed in, so the expected limits do not depend on the machine running the
    // test.
    applyParserLimits(scheduler, 8);
    EXPECT_EQ(scheduler.limit(formatName(FileFormat::Pdf)), 8);
    EXPECT_EQ(scheduler.limit(formatName(FileFormat::Audio)), 2);
    EXPECT_EQ(scheduler.limit(formatName(FileFormat::Xlsx)), 8);
    EXPECT_EQ(scheduler.limit(formatName(FileFormat::PlainText)), 8);
    EXPECT_EQ(scheduler.limit(formatName(FileFormat::Docx)), 8);
}

// The test framework builds a new fixture for each test, so every test starts with its own empty
// folder and file names cannot clash between tests.
class ChangeDetectionTest : public ::testing::Test
{
protected:
    QTemporaryDir dir;
};

TEST_F(ChangeDetectionTest, EbooksAreHashedByTheirContentsNotTheirNames)
{
    const QString first = dir.filePath(QStringLiteral("book.epub"));
    writeFile(first, "chapter one");
    const QByteArray before = *computeMD5Sync(first, {});
    // Equality with a plain MD5 of the bytes shows that neither the name nor the date is mixed
    // into the digest.
    EXPECT_EQ(before, QCryptographicHash::hash("chapter one", QCryptographicHash::Md5));
    writeFile(first, "chapter one, revised");
    EXPECT_NE(*computeMD5Sync(first, {}), before) << "a changed book under the same name is a change";
    const QString renamed = dir.filePath(QStringLiteral("other.EPUB"));
    writeFile(renamed, "chapter one");
    EXPECT_EQ(*computeMD5Sync(renamed, {}), before);
}

TEST_F(ChangeDetectionTest, HashingStopsAtItsLimitsAndEveryFailureCountsAsAChange)
{
    const QString path = dir.filePath(QStringLiteral("data.txt"));
    writeFile(path, QByteArray(3000, 'a'));
    // The size cap is inclusive: 3000 bytes pass with maxBytes at 3000 and fail at 2999.
    HashLimits small;
    small.blockSize = 1000;
    small.maxBytes = 3000;
    EXPECT_TRUE(computeMD5Sync(path, small).ok()) << "a file of exactly the cap is hashed";
    small.maxBytes = 2999;
    Result<QByteArray> tooLarge = computeMD5Sync(path, small);
    ASSERT_FALSE(tooLarge.ok());
    EXPECT_EQ(tooLarge.error().domain(), md5ErrorDomain);
    EXPECT_EQ(tooLarge.error().code(), int(Md5Error::TooLarge));
    HashLimits instant;
    instant.blockSize = 1;
    // A negative timeout has already run out when hashing starts, so the result does not hinge on
    // how fast the disk is.
    instant.timeout = std::chrono::milliseconds(-1);
    EXPECT_EQ(computeMD5Sync(path, instant).error().code(), int(Md5Error::TimedOut));
    EXPECT_EQ(computeMD5Sync(dir.filePath(QStringLiteral("missing")), {}).error().code(), int(Md5Error::FileNotFound));

    const QByteArray digest = *computeMD5Sync(path, {});
    const QDateTime modified = QFileInfo(path).lastModified();
    // The date is compared first, and the digest matters only when the stored date is older than
    // the file. With a date ten seconds older, a missing or different digest means changed, and an
    // equal one means unchanged.
    EXPECT_FALSE(isFileChangedSync(std::nullopt, modified, path)) << "not older than the file: no bytes are read";
    EXPECT_TRUE(isFileChangedSync(std::nullopt, modified.addSecs(-10), path)) << "no stored digest";
    EXPECT_FALSE(isFileChangedSync(digest, modified.addSecs(-10), path)) << "touched but the same bytes";
    EXPECT_TRUE(isFileChangedSync(QByteArray(16, 'x'), modified.addSecs(-10), path));
    EXPECT_TRUE(isFileChangedSync(digest, std::nullopt, dir.filePath(QStringLiteral("missing"))));
}

TEST_F(ChangeDetectionTest, TheDigestIsOfTheWholeFileWhateverItsSizeAgainstTheBlock)
{
    // Small files are read in a block of about their own size, large ones block by block.
    for (const qsizetype size : { 0, 1, 65'535, 65'536, 65'537, 1'048'576, 3'000'001 }) {
        SCOPED_TRACE(size);
        QByteArray bytes(size, Qt::Uninitialized);
        for (qsizetype i = 0; i < size; ++i) {
            // The pattern repeats every 251 bytes, which does not line up with power-of-two
            // blocks. Byte 0 is 0 but byte 65,536 is 12, so a block skipped, repeated or read out
            // of order would alter the digest.
            bytes[i] = char(i * 131 % 251);
        }
        const QString path = dir.filePath(QStringLiteral("sized-%1.bin").arg(size));
        writeFile(path, bytes);
        const Result<QByteArray> digest = computeMD5Sync(path, {});
        ASSERT_TRUE(digest.ok());
        EXPECT_EQ(*digest, QCryptographicHash::hash(bytes, QCryptographicHash::Md5));
    }
}

TEST_F(ChangeDetectionTest, SlowVolumesAndPageDates)
{
    EXPECT_TRUE(isSlowFileSystem(QStringLiteral("/Users/a/Library/Mobile Documents/x.txt")));
    EXPECT_TRUE(isSlowFileSystem(QStringLiteral("/Volumes/Disk/x.txt")));
    EXPECT_TRUE(isSlowFileSystem(QStringLiteral("//server/share/x.txt")));
    EXPECT_FALSE(isSlowFileSystem(dir.filePath(QStringLiteral("x.txt"))));
    EXPECT_EQ(hashLimitsFor(QStringLiteral("smb://server/x")).blockSize, 262'144);
    EXPECT_EQ(hashLimitsFor(QStringLiteral("smb://server/x")).timeout, std::chrono::milliseconds(60'000));

    const QDateTime morning(QDate(2026, 3, 2), QTime(8, 0));
    // A page counts as changed when the first date is later than the second, and also when either
    // date is missing.
    EXPECT_FALSE(isPageDateChanged(morning, morning.addSecs(3600)));
    EXPECT_TRUE(isPageDateChanged(morning, morning.addDays(-1)));
    EXPECT_TRUE(isPageDateChanged(std::nullopt, morning));
    EXPECT_TRUE(isPageDateChanged(morning, std::nullopt));
}

TEST(FolderBookmarksTest, ABookmarkFindsItsPathAgainWhileItCanBeRead)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("picked"));
    QDir().mkpath(path);
    const std::optional<QByteArray> bookmark = BookMarkHub::createBookMark(path);
    ASSERT_TRUE(bookmark.has_value());
    EXPECT_EQ(BookMarkHub::getBookMark(*bookmark), path);
    EXPECT_EQ(BookMarkHub::getBookMark(QByteArrayLiteral("not a bookmark")), std::nullopt);
    // The same bookmark bytes resolve before the folder is removed and not after, so resolving
    // must check the disk and not merely decode a path.
    QDir(path).removeRecursively();
    EXPECT_EQ(BookMarkHub::getBookMark(*bookmark), std::nullopt);
    EXPECT_EQ(BookMarkHub::createBookMark(QString()), std::nullopt);
}

} // namespace corvane::indexing_rules_test

namespace corvane::indexing_rules_test {

using namespace indexing;

TEST(LinkRulesTest, NotePathsAndTheSynthesisMessage)
{
    const QString note = QStringLiteral("/Notes/Work/x-coredata://A/ICNote/p1x-coredata://B");
    EXPECT_TRUE(isAppleNotesFile(note));
    EXPECT_EQ(extractNoteIDFromCoreDataPath(note), QStringLiteral("x-coredata://A/ICNote/p1x-coredata://B"));
    EXPECT_EQ(extractDirectoryPathFromAppleNotesPath(note), QStringLiteral("Notes/Work"));
    EXPECT_EQ(extractDirectoryPathFromAppleNotesPath(QStringLiteral("/notes/Work_123/note.md")),
        QStringLiteral("notes/Work_123"));
    EXPECT_EQ(extractNoteIDFromCoreDataPath(QStringLiteral("/notes/a.md")), std::nullopt);

    // size() counts UTF-16 units, so an edit that changes the message length fails here, while one
    // of equal length passes.
    EXPECT_EQ(getSynthesisSystemMessage().size(), 1024);
}

} // namespace corvane::indexing_rules_test
