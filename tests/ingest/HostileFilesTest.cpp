#include "ingest/OfficeDocuments.h"
#include "ingest/PagesDocument.h"
#include "ingest/ParserDispatch.h"
#include "platform/desktop/TextRecognition.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <sys/resource.h>

namespace corvane::hostile_files_test {

QString hostile(const QString& name)
{
    return QStringLiteral(CORVANE_TEST_DATA_DIR "/../ingest/hostile/") + name;
}

ParserDispatch dispatch()
{
    ParserServices services;
    services.recognizer = std::make_shared<ScriptedRecognizer>([](const QImage&) { return RecognizedText {}; });
    services.scheduler = std::make_shared<ParseScheduler>();
    // Small caps, so a bomb shows its limit at a size a test can afford.
    services.archiveCaps.entryBytes = 8 * 1024 * 1024;
    services.archiveCaps.totalBytes = 16 * 1024 * 1024;
    return ParserDispatch(services);
}

TEST(HostileFilesTest, EachHostileFileEndsAsACleanOutcome)
{
    struct Case
    {
        const char* file;
        ParseOutcome::Kind kind;
        /// A text the reason (failures) or the text (parsed) must contain.
        const char* contains;
    };
    const Case cases[] = {
        { "zip-bomb.docx", ParseOutcome::Kind::Failed, "inflates to more than" },
        { "xxe.docx", ParseOutcome::Kind::Failed, "declares entities" },
        { "billion-laughs.docx", ParseOutcome::Kind::Failed, "declares entities" },
        { "laughs.xlsx", ParseOutcome::Kind::Failed, "declares entities" },
        { "zip-slip.docx", ParseOutcome::Kind::Parsed, "Inside" },
        { "escape.epub", ParseOutcome::Kind::Parsed, "Kept chapter." },
        { "snappy-length.pages", ParseOutcome::Kind::Failed, "No content extracted." },
        { "not-an-image.png", ParseOutcome::Kind::Failed, "Invalid or unsupported image file" },
        { "latin1.txt", ParseOutcome::Kind::Failed, "not UTF-8" },
        { "empty.pdf", ParseOutcome::Kind::Failed, "" },
        { "empty.docx", ParseOutcome::Kind::Failed, "" },
        { "empty.epub", ParseOutcome::Kind::Failed, "" },
        { "empty.txt", ParseOutcome::Kind::Failed, "No content extracted." },
        { "empty.png", ParseOutcome::Kind::Failed, "" },
        { "empty.eml", ParseOutcome::Kind::Failed, "" },
        { "empty.xlsx", ParseOutcome::Kind::Failed, "" },
        { "empty.pptx", ParseOutcome::Kind::Failed, "" },
        { "empty.pages", ParseOutcome::Kind::Failed, "" },
        { "empty.rtf", ParseOutcome::Kind::Failed, "No content extracted." },
    };
    const ParserDispatch parsers = dispatch();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const ParseOutcome outcome = parsers.parseFile(hostile(QString::fromUtf8(c.file)));
        EXPECT_EQ(outcome.kind, c.kind) << outcome.reason.toStdString();
        const QString seen = outcome.parsed() ? outcome.text : outcome.reason;
        EXPECT_TRUE(seen.contains(QString::fromUtf8(c.contains))) << seen.toStdString();
        EXPECT_FALSE(outcome.text.contains(u"root:")) << "a file outside the archive was read";
        EXPECT_FALSE(outcome.text.contains(u"escaped"));
    }
}

TEST(HostileFilesTest, ATruncatedPdfIsNeverACrashAndNeverAnErrorText)
{
    const ParseOutcome outcome = dispatch().parseFile(hostile(QStringLiteral("truncated.pdf")));
    // Poppler may rebuild what it can of the cut file; either way the outcome is a clean one.
    if (outcome.parsed()) {
        EXPECT_FALSE(outcome.text.trimmed().isEmpty());
    } else {
        EXPECT_FALSE(outcome.reason.isEmpty());
    }
}

TEST(HostileFilesTest, RtfGroupsNestedPastTheCapAreRefusedWithAReason)
{
    struct Case
    {
        const char* name;
        int depth;
        ParseOutcome::Kind kind;
        const char* contains;
    };
    // A document of nothing but "{" once held a copy of the reader's state per byte.
    const Case cases[] = {
        { "deep but readable", 900, ParseOutcome::Kind::Parsed, "kept words" },
        { "one past the cap", 1001, ParseOutcome::Kind::Failed, "nests its groups deeper than 1000 levels" },
        { "sixteen megabytes of braces", 16 * 1024 * 1024, ParseOutcome::Kind::Failed, "deeper than 1000" },
    };
    QTemporaryDir dir;
    const ParserDispatch parsers = dispatch();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = dir.filePath(QStringLiteral("nested.rtf"));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write("{\\rtf1 " + QByteArray(c.depth, '{') + "kept words" + QByteArray(c.depth, '}') + "}");
        file.close();
        const ParseOutcome outcome = parsers.parseFile(path);
        EXPECT_EQ(outcome.kind, c.kind);
        EXPECT_TRUE((outcome.parsed() ? outcome.text : outcome.reason).contains(QString::fromUtf8(c.contains)))
            << outcome.reason.toStdString();
    }
}

TEST(HostileFilesTest, TheBombIsStoppedByBytesInflatedNotByItsDirectory)
{
    Result<ZipArchive> archive = ZipArchive::open(
        hostile(QStringLiteral("zip-bomb.docx")), ArchiveCaps { 1024 * 1024, 4 * 1024 * 1024, 8 * 1024 * 1024, 100 });
    ASSERT_TRUE(archive.ok());
    EXPECT_FALSE(archive->read(QStringLiteral("word/document.xml")).ok());
    EXPECT_LE(archive->inflated(), 4 * 1024 * 1024 + 64 * 1024) << "reading stops within one buffer of the cap";
}

TEST(HostileFilesTest, ArchiveNamesThatLeaveTheArchiveAreNeverListed)
{
    Result<ZipArchive> archive = ZipArchive::open(hostile(QStringLiteral("zip-slip.docx")));
    ASSERT_TRUE(archive.ok());
    EXPECT_EQ(archive->names(), QStringList { QStringLiteral("word/document.xml") });
}

TEST(HostileFilesTest, SnappyLengthsFromTheFileAreCheckedBeforeAnyAllocation)
{
    struct Case
    {
        const char* name;
        QByteArray bytes;
    };
    // A block claiming 4 GiB of output, a chunk longer than the file, a zero length.
    const QByteArray claimsHuge = QByteArray("\x00\x05\x00\x00\xff\xff\xff\xff\x0f", 9);
    const QByteArray overlong = QByteArray("\x00\xff\xff\x00"
                                           "abc",
        7);
    const QByteArray zero = QByteArray("\x00\x00\x00\x00", 4);
    for (const Case& c : { Case { "huge", claimsHuge }, Case { "overlong", overlong }, Case { "zero", zero } }) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(inflateObjectArchive(c.bytes, 1024 * 1024).has_value());
    }
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    // The whole hostile set ran in this process before or after; a bomb inflated whole would be 300 MB.
    RecordProperty("peak_rss_kib", std::to_string(usage.ru_maxrss));
}

} // namespace corvane::hostile_files_test
