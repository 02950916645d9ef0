#include "ingest/PdfPageRuns.h"
#include "ingest/PdfReader.h"
#include "testing/LongPdf.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <poppler-document.h>

namespace corvane::pdf_page_reader_test {

const QString helperProgram = QStringLiteral(CORVANE_PDF_PAGE_READER);

QString fixture(const char* name)
{
    return QStringLiteral(CORVANE_TEST_DATA_DIR "/../ingest/fixtures/") + QString::fromUtf8(name);
}

QString describe(const QList<PdfTextBlock>& blocks)
{
    QString text;
    for (const PdfTextBlock& block : blocks) {
        text += QStringLiteral("[%1|%2|%3|%4%5]")
                    .arg(block.text, block.fontName)
                    .arg(block.fontSize)
                    .arg(block.isBold ? u'b' : u'-', block.isItalic ? u'i' : u'-');
    }
    return text;
}

class PdfPageReaderTest : public ::testing::Test
{
protected:
    PdfPageReaderTest()
    {
        QFile file(dir.filePath(QStringLiteral("long.pdf")));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(test::longPdf(75));
    }

    QString longPath() const { return dir.filePath(QStringLiteral("long.pdf")); }
    QString logPath() const { return dir.filePath(QStringLiteral("runs.log")); }

    /// A stand-in helper: a shell script that notes each start in the log, then runs `body`.
    QString script(const QString& name, const QString& body) const
    {
        const QString path = dir.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QStringLiteral("#!/bin/sh\necho run >> '%1'\n%2\n").arg(logPath(), body).toUtf8());
        file.close();
        file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        return path;
    }

    /// How many lines of the log are `line`.
    int logged(const char* line) const
    {
        QFile log(logPath());
        return log.open(QIODevice::ReadOnly) ? int(log.readAll().split('\n').count(QByteArray(line))) : 0;
    }

    QTemporaryDir dir;
};

// Whatever becomes of the helper, the document reads as it does in one range on one thread: the
// helper's pages land in their places, and a helper that fails, crashes, answers something else
// or stops halfway has its range read here instead.
TEST_F(PdfPageReaderTest, ALongDocumentReadsTheSameWhateverTheHelperDoes)
{
    PdfReadOptions alone;
    alone.pageRanges = 1;
    const ParseOutcome reference = readPdf(longPath(), alone);
    ASSERT_TRUE(reference.parsed());
    const QString& text = reference.text;
    ASSERT_TRUE(text.contains(u"# Chapter 1\n") && text.contains(u"# Chapter 75\n"));
    EXPECT_LT(text.indexOf(u"# Chapter 30\n"), text.indexOf(u"# Chapter 60\n"));
    EXPECT_TRUE(text.contains(u"## 75.1 Costs\n")) << "numbered bold headings are kept";
    EXPECT_TRUE(text.contains(u"\nOslo\t75\n")) << "table cells stay apart";
    EXPECT_TRUE(text.contains(u"\n### Notes in a font the file does not carry, page 75"))
        << "a font the file names but does not carry still reads as bold";

    const QString helper = QStringLiteral("'%1'").arg(helperProgram);
    struct Case
    {
        const char* name;
        QString program;
        int runs;
    };
    const QList<Case> cases {
        { "the helper",
            script(QStringLiteral("reader.sh"), helper + QStringLiteral("\necho exit $? >> '%1'").arg(logPath())), 3 },
        { "no helper there", dir.filePath(QStringLiteral("absent/corvane-pdf-text")), 0 },
        { "a helper that fails", script(QStringLiteral("fails.sh"), QStringLiteral("cat > /dev/null\nexit 1")), 3 },
        { "a helper that crashes",
            script(QStringLiteral("crashes.sh"), QStringLiteral("cat > /dev/null\nkill -SEGV $$")), 3 },
        { "a helper that echoes its request", script(QStringLiteral("echoes.sh"), QStringLiteral("exec cat")), 3 },
        { "a helper that stops halfway", script(QStringLiteral("cut.sh"), helper + QStringLiteral(" | head -c 3000")),
            3 },
        // Without a bound it would be heard until its time ran out, gigabytes later.
        { "a helper that never stops talking",
            script(QStringLiteral("talks.sh"), QStringLiteral("cat > /dev/null\nexec cat /dev/zero")), 3 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(logPath());
        PdfReadOptions options;
        options.pageRanges = 3;
        options.pageReader = c.program;
        const ParseOutcome outcome = readPdf(longPath(), options);
        ASSERT_TRUE(outcome.parsed());
        EXPECT_EQ(outcome.text.toStdString(), reference.text.toStdString());
        EXPECT_EQ(logged("run"), c.runs);
    }
    QFile::remove(logPath());
    PdfReadOptions options;
    options.pageRanges = 3;
    options.pageReader = cases[0].program;
    EXPECT_EQ(readPdf(longPath(), options).text.toStdString(), reference.text.toStdString());
    EXPECT_EQ(logged("exit 0"), 3) << "the helper itself read every range";
}

TEST_F(PdfPageReaderTest, TheHelpersPagesTakeTheirPlacesInTheDocument)
{
    // Two ranges of 75 pages, both asked of the helper; it answers only for pages 39–75, so pages
    // 1–38 are read here.
    QList<PdfPageText> served(75);
    for (int i = 38; i < 75; ++i) {
        served[i].blocks.append(
            makeTextBlock(QStringLiteral("Served page %1").arg(i + 1), QStringLiteral("Helvetica"), 10));
    }
    QFile canned(dir.filePath(QStringLiteral("reply.bin")));
    ASSERT_TRUE(canned.open(QIODevice::WriteOnly));
    canned.write(encodePdfPageReply({ longPath(), std::nullopt, 38, 75 }, served.constData()));
    canned.close();
    PdfReadOptions options;
    options.pageRanges = 2;
    options.pageReader
        = script(QStringLiteral("canned.sh"), QStringLiteral("cat > /dev/null\ncat '%1'").arg(canned.fileName()));
    const ParseOutcome outcome = readPdf(longPath(), options);
    ASSERT_TRUE(outcome.parsed());
    const QString& text = outcome.text;
    EXPECT_EQ(logged("run"), 2);
    EXPECT_TRUE(text.contains(u"# Chapter 38\n"));
    EXPECT_FALSE(text.contains(u"# Chapter 39\n"));
    EXPECT_LT(text.indexOf(u"# Chapter 38\n"), text.indexOf(u"Served page 39\n"));
    EXPECT_LT(text.indexOf(u"Served page 39\n"), text.indexOf(u"Served page 75"));
}

// A reply can hold no more than its pages do: one that says more is a failed helper's, whatever
// it reads like, and its range is read here.
TEST_F(PdfPageReaderTest, AReplyLongerThanItsPagesCanHoldIsNotTaken)
{
    QList<PdfPageText> served(75);
    for (int i = 38; i < 75; ++i) {
        served[i].blocks.append(makeTextBlock(
            QStringLiteral("Served page %1 ").arg(i + 1) + QString(3000, u'x'), QStringLiteral("Helvetica"), 10));
    }
    QFile canned(dir.filePath(QStringLiteral("long-reply.bin")));
    ASSERT_TRUE(canned.open(QIODevice::WriteOnly));
    canned.write(encodePdfPageReply({ longPath(), std::nullopt, 38, 75 }, served.constData()));
    canned.close();
    const QString program
        = script(QStringLiteral("canned.sh"), QStringLiteral("cat > /dev/null\ncat '%1'").arg(canned.fileName()));
    const struct
    {
        const char* name;
        qint64 bytesPerPage;
        bool served;
    } cases[] = {
        { "within what its pages hold", 8192, true },
        { "more than its pages hold", 4096, false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PdfReadOptions options;
        options.pageRanges = 2;
        options.pageReader = program;
        options.pageReplyBytesPerPage = c.bytesPerPage;
        const ParseOutcome outcome = readPdf(longPath(), options);
        ASSERT_TRUE(outcome.parsed());
        EXPECT_EQ(outcome.text.contains(u"Served page 39 "), c.served);
        EXPECT_EQ(outcome.text.contains(u"# Chapter 39\n"), !c.served) << "the range was not read here instead";
        EXPECT_TRUE(outcome.text.contains(u"# Chapter 38\n"));
    }
}

// Without the helper, the pages read here are held to what the helper's reply could say: a
// document holding more text than that is refused with its reason, on one thread or on several,
// rather than gathered whole into memory.
TEST_F(PdfPageReaderTest, PagesReadHereHoldNoMoreThanTheHelpersReplyCould)
{
    const struct
    {
        const char* name;
        int ranges;
        qint64 bytesPerPage;
        bool refused;
    } cases[] = {
        { "one range within the cap", 1, 1LL << 20, false },
        { "two ranges within the cap", 2, 1LL << 20, false },
        { "one range past the cap", 1, 1, true },
        { "two ranges past the cap", 2, 1, true },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PdfReadOptions options;
        options.pageRanges = c.ranges;
        options.pageReplyBytesPerPage = c.bytesPerPage;
        const ParseOutcome outcome = readPdf(longPath(), options);
        EXPECT_EQ(outcome.kind, c.refused ? ParseOutcome::Kind::Refused : ParseOutcome::Kind::Parsed);
        if (c.refused) {
            EXPECT_EQ(outcome.reason, QString::fromUtf16(pdfTooMuchTextReason));
            EXPECT_TRUE(outcome.text.isEmpty());
        } else {
            EXPECT_TRUE(outcome.text.contains(u"# Chapter 75\n"));
        }
    }

    // The helper's own reading is held to the same measure as its reply.
    std::unique_ptr<poppler::document> document = openPdfDocument(longPath());
    ASSERT_NE(document, nullptr);
    QList<PdfPageText> pages(document->pages());
    EXPECT_FALSE(readPdfPageBlocks(*document, 0, 10, pages.data(), 1));
    for (int i = 0; i < 10; ++i) {
        EXPECT_TRUE(pages[i].blocks.isEmpty()) << "page " << i << " kept text past the cap";
    }
    EXPECT_TRUE(readPdfPageBlocks(*document, 0, 10, pages.data(), 1LL << 20));
    const QByteArray reply = encodePdfPageReply({ longPath(), std::nullopt, 0, 10 }, pages.constData());
    EXPECT_LE(reply.size(), pdfPageReplyCap(10, 1LL << 20));
}

TEST_F(PdfPageReaderTest, TheHelperUnlocksWithThePasswordItIsGivenAndNothingElse)
{
    std::unique_ptr<poppler::document> document = openPdfDocument(fixture("locked.pdf"));
    ASSERT_TRUE(document && unlockPdf(*document, QStringLiteral("secret")));
    QList<PdfPageText> here(1);
    readPdfPageBlocks(*document, 0, 1, here.data());
    ASSERT_FALSE(here[0].blocks.isEmpty());

    struct Case
    {
        const char* name;
        std::optional<QString> password;
        int code;
    };
    for (const Case& c : { Case { "the password", QStringLiteral("secret"), 0 },
             Case { "a wrong password", QStringLiteral("guess"), 3 }, Case { "no password", std::nullopt, 3 } }) {
        SCOPED_TRACE(c.name);
        QByteArray request = encodePdfPageRequest({ fixture("locked.pdf"), c.password, 0, 1 });
        QBuffer in(&request);
        in.open(QIODevice::ReadOnly);
        QByteArray reply;
        QBuffer out(&reply);
        out.open(QIODevice::WriteOnly);
        EXPECT_EQ(servePdfPageRequest(in, out), c.code);
        if (c.code != 0) {
            EXPECT_TRUE(reply.isEmpty());
            continue;
        }
        QList<PdfPageText> there(1);
        ASSERT_TRUE(decodePdfPageReply(reply, 0, 1, there.data()));
        EXPECT_EQ(describe(there[0].blocks).toStdString(), describe(here[0].blocks).toStdString());
    }
}

// The helper reads with no system fonts; the documents the parser's golden texts come from read
// there block for block, font for font, as they do here.
TEST_F(PdfPageReaderTest, TheHelperProgramReadsTheGoldenDocumentsAsTheyReadHere)
{
    for (const char* name : { "report.pdf", "table.pdf", "scanned.pdf" }) {
        SCOPED_TRACE(name);
        std::unique_ptr<poppler::document> document = openPdfDocument(fixture(name));
        ASSERT_TRUE(document);
        QList<PdfPageText> here(1);
        readPdfPageBlocks(*document, 0, 1, here.data());

        QProcess helper;
        helper.start(helperProgram, QStringList());
        ASSERT_TRUE(helper.waitForStarted(5000));
        helper.write(encodePdfPageRequest({ fixture(name), std::nullopt, 0, 1 }));
        helper.closeWriteChannel();
        ASSERT_TRUE(helper.waitForFinished(30000));
        EXPECT_EQ(helper.exitCode(), 0);
        QList<PdfPageText> there(1);
        ASSERT_TRUE(decodePdfPageReply(helper.readAllStandardOutput(), 0, 1, there.data()));
        EXPECT_EQ(describe(there[0].blocks).toStdString(), describe(here[0].blocks).toStdString());
    }
}

TEST_F(PdfPageReaderTest, TheHelperRefusesRequestsItCannotServe)
{
    struct Case
    {
        const char* name;
        QByteArray request;
    };
    const QList<Case> cases {
        { "no request", QByteArray() },
        { "not a request", QByteArrayLiteral("pages 0 to 3 please") },
        { "pages past the end", encodePdfPageRequest({ longPath(), std::nullopt, 70, 76 }) },
        { "an empty range", encodePdfPageRequest({ longPath(), std::nullopt, 5, 5 }) },
        { "a page before the first", encodePdfPageRequest({ longPath(), std::nullopt, -1, 2 }) },
    };
    for (Case c : cases) {
        SCOPED_TRACE(c.name);
        QBuffer in(&c.request);
        in.open(QIODevice::ReadOnly);
        QByteArray reply;
        QBuffer out(&reply);
        out.open(QIODevice::WriteOnly);
        EXPECT_EQ(servePdfPageRequest(in, out), 2);
        EXPECT_TRUE(reply.isEmpty());
    }
}

// A reply is taken only whole: cut anywhere, lengthened, or for other pages, it leaves the pages
// as they were, so that their range is read again here.
TEST_F(PdfPageReaderTest, OnlyAWholeReplyForTheRequestedPagesIsTaken)
{
    std::unique_ptr<poppler::document> document = openPdfDocument(longPath());
    ASSERT_TRUE(document);
    QList<PdfPageText> read(75);
    readPdfPageBlocks(*document, 3, 6, read.data());
    const QByteArray reply = encodePdfPageReply({ longPath(), std::nullopt, 3, 6 }, read.constData());

    const auto untouchedBy = [](const QByteArray& bytes, int first, int last) {
        QList<PdfPageText> pages(75);
        pages[4].blocks.append(makeTextBlock(QStringLiteral("before"), QString(), 10));
        const bool taken = decodePdfPageReply(bytes, first, last, pages.data());
        return !taken && pages[3].blocks.isEmpty() && pages[4].blocks.size() == 1 && pages[5].blocks.isEmpty();
    };
    for (qsizetype cut = 0; cut < reply.size(); ++cut) {
        ASSERT_TRUE(untouchedBy(reply.left(cut), 3, 6)) << "cut at " << cut << " of " << reply.size();
    }
    EXPECT_TRUE(untouchedBy(reply + '\0', 3, 6));
    EXPECT_TRUE(untouchedBy(reply, 2, 5));
    EXPECT_TRUE(untouchedBy(reply, 3, 7));

    QList<PdfPageText> pages(75);
    ASSERT_TRUE(decodePdfPageReply(reply, 3, 6, pages.data()));
    for (int i = 3; i < 6; ++i) {
        EXPECT_FALSE(pages[i].blocks.isEmpty());
        EXPECT_EQ(describe(pages[i].blocks).toStdString(), describe(read[i].blocks).toStdString()) << i;
    }
}

} // namespace corvane::pdf_page_reader_test
