/*
 * Feeds damaged, oversized and self-repeating documents to the parser dispatch and to single
 * readers, and checks that each ends in a bounded outcome with the right kind, text or reason.
 * Stored fixtures go through a dispatch with small archive caps, while the UnfoldingFiles fixture
 * writes its own files into a temporary folder and parses them under a text cap of 100,000
 * characters. The unfolding files are checked twice: through parseFile, where text and notice must
 * match the cap, and on the readers directly, where the amount produced is measured. The remaining
 * tests pin down single limits such as group depth, bytes inflated, listed archive names and
 * claimed block lengths.
 */
#include "ingest/EpubBook.h"
#include "ingest/OfficeDocuments.h"
#include "ingest/PagesDocument.h"
#include "ingest/ParserDispatch.h"
#include "ingest/TextFiles.h"
#include "platform/desktop/TextRecognition.h"
#include "testing/LongPdf.h"
#include "testing/ZipFixture.h"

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

// The dispatch for the stored fixtures. Inside UnfoldingFiles tests the member of the same name
// hides it, so those run with a text cap and these with archive caps.
ParserDispatch dispatch()
{
    ParserServices services;
    services.recognizer = std::make_shared<ScriptedRecognizer>([](const QImage&) { return RecognizedText {}; });
    services.scheduler = std::make_shared<ParseScheduler>();
    // Small caps, so a bomb shows its limit at a size a test can afford.
    services.archiveCaps.entryBytes = 8 * 1024 * 1024;
    // Twice the entry cap, so an archive may hold two entries of full size before the total stops
    // it.
    services.archiveCaps.totalBytes = 16 * 1024 * 1024;
    return ParserDispatch(services);
}

TEST(HostileFilesTest, EachHostileFileEndsAsACleanOutcome)
{
    struct Case
    {
        const char* file;
        // The exact kind is part of the expectation: a Refused outcome where Failed is listed
        // fails the case.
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
    // One dispatch serves all cases, so the files are also read one after another through the same
    // services.
    const ParserDispatch parsers = dispatch();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const ParseOutcome outcome = parsers.parseFile(hostile(QString::fromUtf8(c.file)));
        // EXPECT rather than ASSERT, so one wrong outcome does not hide the cases after it.
        EXPECT_EQ(outcome.kind, c.kind) << outcome.reason.toStdString();
        const QString seen = outcome.parsed() ? outcome.text : outcome.reason;
        EXPECT_TRUE(seen.contains(QString::fromUtf8(c.contains))) << seen.toStdString();
        // This looks at the text even when the outcome is a failure, so content left beside an
        // error reason is caught too.
        EXPECT_FALSE(outcome.text.contains(u"root:")) << "a file outside the archive was read";
        EXPECT_FALSE(outcome.text.contains(u"escaped"));
    }
}

/// Small files whose text unfolds far past what they hold, each kind the way its format allows.
class UnfoldingFiles : public ::testing::Test
{
protected:
    // The expected notice further down spells this number out as "100,000"; change both together.
    static constexpr qsizetype cap = 100'000;

    // Returns the path of the written file. The QFile flushes and closes when it leaves scope, so
    // the bytes are on disk before anyone parses them. EXPECT is used because ASSERT needs a
    // function that returns void. A second call with the same name overwrites the first file.
    QString write(const QString& name, const QByteArray& bytes)
    {
        QFile file(dir.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return file.fileName();
    }
    QString zip(const QString& name, const QList<std::pair<QByteArray, QByteArray>>& entries)
    {
        const QString path = dir.filePath(name);
        EXPECT_TRUE(test::writeZip(path, entries));
        return path;
    }

    /// One text of 1,000 characters that every one of `cells` cells under one header points to.
    QString sharedStringSheet(qsizetype cells)
    {
        // Index 0 is the header "Name", index 1 the long text; the cells below refer to them by
        // these numbers.
        const QByteArray shared = "<sst><si><t>Name</t></si><si><t>" + QByteArray(1000, 'w') + "</t></si></sst>";
        QByteArray sheet = "<worksheet><sheetData><row><c t=\"s\"><v>0</v></c></row>";
        // Each row costs 32 bytes of XML and stands for 1,000 characters: 200,000 cells make about
        // 6.4 MB of sheet that would unfold to 200 million characters.
        for (qsizetype i = 0; i < cells; ++i) {
            sheet += "<row><c t=\"s\"><v>1</v></c></row>";
        }
        sheet += "</sheetData></worksheet>";
        return zip(QStringLiteral("shared.xlsx"),
            { { "xl/sharedStrings.xml", shared }, { "xl/worksheets/sheet1.xml", sheet } });
    }
    /// One chapter of about 1,000 characters that the spine lists `times` times.
    QString repeatedChapterBook(int times)
    {
        QByteArray spine;
        // Every spine entry names the same manifest item, so 100,000 entries of 20 bytes ask for
        // 100 million characters from one stored chapter.
        for (int i = 0; i < times; ++i) {
            spine += "<itemref idref=\"c\"/>";
        }
        return zip(QStringLiteral("repeated.epub"),
            { { "META-INF/container.xml",
                  "<container><rootfiles><rootfile full-path=\"book.opf\"/></rootfiles></container>" },
                { "book.opf",
                    "<package><manifest><item id=\"c\" href=\"c.xhtml\"/></manifest><spine>" + spine
                        + "</spine></package>" },
                { "c.xhtml", "<html><body><p>" + QByteArray(1000, 'b') + "</p></body></html>" } });
    }
    /// A column name of 10,000 characters over `rows` rows of one short value.
    QString wideHeaderCsv(qsizetype rows)
    {
        // The column name is repeated with every value, so a row of two bytes becomes a line such
        // as "hhh...h: 1" of 10,003 characters. With 100,000 rows a file of about 210 KB would
        // unfold to a billion.
        QByteArray csv = QByteArray(10000, 'h') + "\n";
        for (qsizetype i = 0; i < rows; ++i) {
            csv += "1\n";
        }
        return write(QStringLiteral("wide.csv"), csv);
    }

    /// `pages` pages that all draw one content stream of about 3,600 characters.
    QString repeatedPagePdf(int pages)
    {
        // TL sets the line height that the ' operator moves down by before it draws. From 760, 40
        // lines of 11 points end at 320, so all the text stays on the page.
        QByteArray content = "BT /F1 9 Tf 40 760 Td 11 TL";
        for (int line = 0; line < 40; ++line) {
            content += " (" + QByteArray(90, 'p') + ") '";
        }
        content += " ET";
        QList<QByteArray> objects;
        QByteArray kids;
        // Objects are referred to by their place in the list, counted from 1: catalog 1, page tree
        // 2, font 3, then the pages from 4, then the content stream at 4 + pages. For 3,000 pages
        // that is 4 to 3003 and 3004. Adding an object before the pages means shifting all these
        // numbers.
        for (int i = 0; i < pages; ++i) {
            kids += QByteArray::number(4 + i) + " 0 R ";
        }
        objects.append("<< /Type /Catalog /Pages 2 0 R >>");
        objects.append("<< /Type /Pages /Kids [" + kids + "] /Count " + QByteArray::number(pages) + " >>");
        objects.append("<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>");
        for (int i = 0; i < pages; ++i) {
            objects.append("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Contents "
                + QByteArray::number(4 + pages) + " 0 R /Resources << /Font << /F1 3 0 R >> >> >>");
        }
        // The length counts the content alone, without the line breaks after "stream" and before
        // "endstream".
        objects.append("<< /Length " + QByteArray::number(content.size()) + " >>\nstream\n" + content + "\nendstream");
        return write(QStringLiteral("repeated.pdf"), test::assemblePdf(objects));
    }

    // Sets the text cap under test and leaves the archive caps at their defaults, so a cut seen
    // here comes from the amount of text.
    ParserDispatch dispatch()
    {
        ParserServices services;
        services.scheduler = std::make_shared<ParseScheduler>();
        services.maxDocumentCharacters = cap;
        // Long documents are read by the page-reading helper, as the program reads them.
        services.pdfPageReader = QStringLiteral(CORVANE_PDF_PAGE_READER);
        return ParserDispatch(services);
    }

    // GoogleTest builds a new fixture object for each test, so each has its own folder, removed
    // with its files when the test ends. Paths returned by the helpers are valid only until then.
    QTemporaryDir dir;
};

TEST_F(UnfoldingFiles, AFileWhoseTextPassesTheCapIsIndexedUpToItAndSaysSo)
{
    QByteArray nested = "<w:document xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\"><w:body>";
    // A reader that called itself for each level would need 100,000 nested calls here and could
    // exhaust the stack; the words at the bottom must still come out.
    for (int i = 0; i < 100000; ++i) {
        nested += "<w:sdt><w:sdtContent>";
    }
    nested += "<w:p><w:r><w:t>deep words</w:t></w:r></w:p>";
    for (int i = 0; i < 100000; ++i) {
        nested += "</w:sdtContent></w:sdt>";
    }
    nested += "</w:body></w:document>";
    QByteArray repeatedOds = "<office:document-content><office:body><office:spreadsheet><table:table><table:table-row>"
                             "<table:table-cell table:number-columns-repeated=\"1000000000\"><text:p>"
        + QByteArray(1000, 'o')
        + "</text:p></table:table-cell></table:table-row></table:table></office:spreadsheet></office:body>"
          "</office:document-content>";
    struct Case
    {
        const char* name;
        QString path;
        ParseOutcome::Kind kind;
        // True when the text must be cut, which also requires the notice; false requires the
        // notice to be empty.
        bool cut;
        const char* contains;
    };
    // The helpers run while this array is filled, so all files exist before the first parse and
    // need different names. The HTML case gets 100,000 unclosed div tags by replacing each run of
    // five x in a string of 500,000.
    const Case cases[] = {
        { "a sheet whose 200,000 cells point to one long shared text", sharedStringSheet(200000),
            ParseOutcome::Kind::Parsed, true, "Name - www" },
        { "a book whose spine lists one chapter 100,000 times", repeatedChapterBook(100000), ParseOutcome::Kind::Parsed,
            true, "bbbb" },
        { "a long column name over 100,000 rows", wideHeaderCsv(100000), ParseOutcome::Kind::Parsed, true, "hhhh: 1" },
        { "a document whose 3,000 pages all draw one page of text", repeatedPagePdf(3000), ParseOutcome::Kind::Parsed,
            true, "pppp" },
        { "a text file longer than the cap", write(QStringLiteral("long.txt"), QByteArray(3 * cap, 't')),
            ParseOutcome::Kind::Parsed, true, "ttt" },
        { "a document nested 100,000 levels deep",
            zip(QStringLiteral("deep.docx"), { { "word/document.xml", nested } }), ParseOutcome::Kind::Parsed, false,
            "deep words" },
        { "a page nested 100,000 levels deep",
            write(QStringLiteral("deep.html"), QByteArray(100000 * 5, 'x').replace("xxxxx", "<div>") + "deep words"),
            ParseOutcome::Kind::Parsed, false, "deep words" },
        // The program does not read OpenDocument sheets, so a cell repeated a billion times is never unfolded.
        { "a spreadsheet of one cell repeated a billion times",
            zip(QStringLiteral("repeated.ods"), { { "content.xml", repeatedOds } }), ParseOutcome::Kind::Refused, false,
            "not read" },
    };
    const ParserDispatch parsers = dispatch();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ParseOutcome outcome = parsers.parseFile(c.path);
        // A wrong kind ends the whole test, since the checks below read the text or the reason
        // depending on it.
        ASSERT_EQ(outcome.kind, c.kind) << outcome.reason.toStdString();
        const QString seen = outcome.parsed() ? outcome.text : outcome.reason;
        EXPECT_TRUE(seen.contains(QString::fromUtf8(c.contains))) << seen.left(200).toStdString();
        // The sheet reader may hand over the cap plus the rest of a line, as the next test shows,
        // so this also covers the final trim on the way through parseFile.
        EXPECT_LE(outcome.text.size(), cap);
        EXPECT_EQ(outcome.notice,
            c.cut ? QStringLiteral("Only the first 100,000 characters of this file were indexed: it holds more text "
                                   "than a brain takes from one file.")
                  : QString());
    }
}

// The readers themselves stop at the cap: what they hand over is the cap and at most the line
// they were writing, never the whole unfolded text to be cut afterwards.
TEST_F(UnfoldingFiles, ReadersStopProducingAtTheCapRatherThanCutAfterwards)
{
    // The allowance for the line being written when the cap is reached. It has to exceed the
    // longest line made here, the 10,003 characters of a CSV row.
    const qsizetype line = 12'000;
    {
        SCOPED_TRACE("shared-string sheet");
        Result<ZipArchive> archive = ZipArchive::open(sharedStringSheet(200000));
        ASSERT_TRUE(archive.ok());
        // The reader takes its limit from this object and reports back through its reached flag,
        // so every block starts with a fresh one.
        TextCap limit { cap };
        Result<QString> text = xlsxText(*archive, &limit);
        ASSERT_TRUE(text.ok());
        EXPECT_TRUE(limit.reached);
        // More than the cap is expected: the sheet reader finishes its line instead of cutting
        // inside it.
        EXPECT_GT(text->size(), cap);
        EXPECT_LE(text->size(), cap + line);
    }
    {
        SCOPED_TRACE("book of one repeated chapter");
        Result<ZipArchive> archive = ZipArchive::open(repeatedChapterBook(100000));
        ASSERT_TRUE(archive.ok());
        TextCap limit { cap };
        Result<QString> text = epubText(*archive, {}, &limit);
        ASSERT_TRUE(text.ok()) << text.error().message().toStdString();
        EXPECT_TRUE(limit.reached);
        EXPECT_LE(text->size(), cap) << "the book ends before the chapter that would pass the cap";
        // The book stops at a chapter boundary. At 1,001 characters a chapter, 99 make 99,099 and
        // a hundredth would pass the cap; the bound of 97,998 leaves room for one chapter fewer.
        EXPECT_GT(text->size(), cap - 2 * 1001);
        // The package file alone is about 2 MB because of its spine, and 99 chapters of 1,033
        // bytes add some 0.1 MB. Inflating the chapter for all 100,000 entries would come to about
        // 103 MB.
        EXPECT_LT(archive->inflated(), 4 * 1024 * 1024) << "chapters were read long past the cap";
    }
    {
        SCOPED_TRACE("wide header");
        QFile file(wideHeaderCsv(100000));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        TextCap limit { cap };
        const QString text = csvToText(QString::fromUtf8(file.readAll()), &limit);
        EXPECT_TRUE(limit.reached);
        EXPECT_LE(text.size(), cap + line);
    }
    // Without a cap of their own the readers hold to the program's.
    Result<ZipArchive> archive = ZipArchive::open(sharedStringSheet(60000));
    ASSERT_TRUE(archive.ok());
    // No limit is passed, so the default applies. The 60,000 cells hold 60 million characters,
    // which must stay above documentCharacterCap or the last check cannot hold.
    Result<QString> text = xlsxText(*archive);
    ASSERT_TRUE(text.ok());
    EXPECT_LE(text->size(), documentCharacterCap + line);
    EXPECT_GT(text->size(), documentCharacterCap);
}

// Accepts both outcomes, but neither may be empty-handed: parsed means visible text, anything else
// means a reason.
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
        // Braces inside the outer \rtf1 group, which adds one level itself: 900 here gives 901
        // levels in the file.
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
        // Closed by hand because the QFile is still in scope while parseFile reads the path;
        // buffered bytes would otherwise be missing from the file.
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
    // Opening succeeds, since the limit is met only while the entry is being inflated.
    ASSERT_TRUE(archive.ok());
    EXPECT_FALSE(archive->read(QStringLiteral("word/document.xml")).ok());
    // The count may pass 4 MiB by at most 64 KiB, 4,259,840 bytes in all, even though the read
    // itself failed.
    EXPECT_LE(archive->inflated(), 4 * 1024 * 1024 + 64 * 1024) << "reading stops within one buffer of the cap";
}

TEST(HostileFilesTest, ArchiveNamesThatLeaveTheArchiveAreNeverListed)
{
    Result<ZipArchive> archive = ZipArchive::open(hostile(QStringLiteral("zip-slip.docx")));
    ASSERT_TRUE(archive.ok());
    // Compares the whole list, so an escaping name that was kept, even in a rewritten form, fails
    // the test. The harmless entry must survive, as the same file has to parse in the table above.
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
    // The explicit size keeps the zero bytes, where a plain C string would end at the first one.
    // The literal is split because a hex escape takes every hex digit that follows, and would
    // swallow "abc".
    const QByteArray overlong = QByteArray("\x00\xff\xff\x00"
                                           "abc",
        7);
    const QByteArray zero = QByteArray("\x00\x00\x00\x00", 4);
    for (const Case& c : { Case { "huge", claimsHuge }, Case { "overlong", overlong }, Case { "zero", zero } }) {
        SCOPED_TRACE(c.name);
        // The second argument allows 1 MiB of output; each input must yield no value at all, not a
        // shortened one.
        EXPECT_FALSE(inflateObjectArchive(c.bytes, 1024 * 1024).has_value());
    }
    // The peak covers the whole process, not this test alone, so it is only recorded in the test
    // report and not checked. Linux gives it in KiB, as the property name says.
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    // The whole hostile set ran in this process before or after; a bomb inflated whole would be 300 MB.
    RecordProperty("peak_rss_kib", std::to_string(usage.ru_maxrss));
}

} // namespace corvane::hostile_files_test
