#include "ingest/ParserDispatch.h"
#include "ingest/PdfReader.h"
#include "platform/AlertService.h"
#include "platform/SpeechTranscription.h"
#include "platform/desktop/TextRecognition.h"
#include "testing/AsyncTestSupport.h"
#include "testing/LongPdf.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QThreadPool>

#include <atomic>
#include <condition_variable>
#include <mutex>

namespace corvane::parser_dispatch_test {

using async_test::awaitResult;

QString fixture(const QString& name)
{
    return QStringLiteral(CORVANE_TEST_DATA_DIR "/../ingest/fixtures/") + name;
}

TEST(ParserDispatchTest, FormatsAreKnownByExtensionWhateverItsCase)
{
    struct Case
    {
        const char* path;
        FileFormat format;
    };
    const Case cases[] = {
        { "/a/Report.PDF", FileFormat::Pdf },
        { "/a/letter.DOCX", FileFormat::Docx },
        { "/a/old.Doc", FileFormat::Doc },
        { "/a/memo.RTF", FileFormat::Rtf },
        { "/a/notes.MD", FileFormat::Markdown },
        { "/a/voice.M4A", FileFormat::Audio },
        { "/a/clip.mov", FileFormat::Audio },
        { "/a/scan.JPEG", FileFormat::Image },
        { "/a/deck.pptx", FileFormat::Pptx },
        { "/a/sheet.XLSX", FileFormat::Xlsx },
        { "/a/book.epub", FileFormat::Epub },
        { "/a/doc.pages", FileFormat::Pages },
        { "/a/mail.EML", FileFormat::Email },
        { "/a/data.csv", FileFormat::Csv },
        { "/a/data.JSON", FileFormat::Json },
        { "/a/main.cpp", FileFormat::PlainText },
        { "/a/README", FileFormat::Unsupported },
        { "/a/archive.zip", FileFormat::Unsupported },
        { "/a/report.pdf.exe", FileFormat::Unsupported },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(formatOf(QString::fromUtf8(c.path)), c.format);
    }
}

TEST(ParserDispatchTest, EachFormatIsCutAlongItsOwnStructure)
{
    struct Case
    {
        const char* path;
        qsizetype size;
        const char* secondSeparator;
    };
    const Case cases[] = {
        { "/a/main.PY", 750, "\ndef " },
        { "/a/data.JSON", 500, "\n\n" },
        { "/a/notes.txt", 500, "\n" },
        { "/a/script.perl", 500, "\n" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        const TextCut cut = textCutFor(QString::fromUtf8(c.path));
        EXPECT_EQ(cut.chunkSize, c.size);
        ASSERT_GE(cut.separators.size(), 2);
        EXPECT_EQ(cut.separators[1], QString::fromUtf8(c.secondSeparator));
        EXPECT_EQ(cut.separators.back(), QString());
    }
    EXPECT_TRUE(textCutFor(QStringLiteral("/a/data.json")).separators.contains(QStringLiteral("}")));
}

TEST(ParserDispatchTest, NoFailureEverTravelsAsText)
{
    EXPECT_EQ(ParseOutcome::fromText(QStringLiteral(" \n\t")).kind, ParseOutcome::Kind::Failed);
    EXPECT_EQ(ParseOutcome::fromText(QString()).reason, QStringLiteral("No content extracted."));
    ParserServices services;
    services.scheduler = std::make_shared<ParseScheduler>();
    const ParserDispatch dispatch(services);
    QTemporaryDir dir;
    const ParseOutcome missing = dispatch.parseFile(dir.filePath(QStringLiteral("gone.docx")));
    EXPECT_EQ(missing.kind, ParseOutcome::Kind::Failed);
    EXPECT_TRUE(missing.text.isEmpty());
    const ParseOutcome unknown = dispatch.parseFile(dir.filePath(QStringLiteral("x.zip")));
    EXPECT_EQ(unknown.kind, ParseOutcome::Kind::Refused);
}

/// A job that blocks until released, counting how many run at once.
struct Gate
{
    std::mutex mutex;
    std::condition_variable changed;
    bool open = false;
    int running = 0;
    int most = 0;

    ParseOutcome pass()
    {
        std::unique_lock lock(mutex);
        most = std::max(most, ++running);
        changed.notify_all();
        changed.wait(lock, [this] { return open; });
        --running;
        return ParseOutcome::fromText(QStringLiteral("done"));
    }
    void release()
    {
        std::lock_guard lock(mutex);
        open = true;
        changed.notify_all();
    }
    void waitForRunning(int count)
    {
        std::unique_lock lock(mutex);
        changed.wait(lock, [&] { return running >= count; });
    }
};

TEST(ParserDispatchTest, QueuedJobsHoldNoThreadAndTheLimitHoldsAcrossCallers)
{
    QThreadPool pool;
    pool.setMaxThreadCount(3);
    ParseScheduler scheduler(&pool);
    scheduler.setLimit(QStringLiteral("PDF"), 2);
    Gate pdfs;
    QList<QFuture<ParseOutcome>> futures;
    // Two callers queue six files of a kind limited to two.
    for (int caller = 0; caller < 2; ++caller) {
        for (int i = 0; i < 3; ++i) {
            futures.append(scheduler.run(QStringLiteral("PDF"), [&pdfs] { return pdfs.pass(); }));
        }
    }
    pdfs.waitForRunning(2);
    // Four PDFs wait, yet the pool's third thread is free: a file of another kind runs at once.
    QFuture<ParseOutcome> text
        = scheduler.run(QStringLiteral("Text"), [] { return ParseOutcome::fromText(QStringLiteral("note")); });
    text.waitForFinished();
    EXPECT_EQ(text.result().text, QStringLiteral("note"));
    pdfs.release();
    for (QFuture<ParseOutcome>& f : futures) {
        f.waitForFinished();
        EXPECT_TRUE(f.result().parsed());
    }
    EXPECT_EQ(pdfs.most, 2);
}

TEST(ParserDispatchTest, AJobThatThrowsStillEndsWithAnOutcome)
{
    ParseScheduler scheduler;
    QFuture<ParseOutcome> f
        = scheduler.run(QStringLiteral("X"), []() -> ParseOutcome { throw std::runtime_error("boom"); });
    f.waitForFinished();
    EXPECT_EQ(f.result().kind, ParseOutcome::Kind::Failed);
}

TEST(ParserDispatchTest, ABatchEndsAsOneListInItsOrderUnderTheSameLimits)
{
    QThreadPool pool;
    pool.setMaxThreadCount(4);
    ParseScheduler scheduler(&pool);
    scheduler.setLimit(QStringLiteral("PDF"), 2);
    Gate pdfs;
    QList<ParseScheduler::Request> batch;
    for (int i = 0; i < 9; ++i) {
        if (i % 3 == 0) {
            batch.append({ QStringLiteral("PDF"), [&pdfs] {
                              return pdfs.pass();
                          } });
        } else if (i == 4) {
            batch.append({ QStringLiteral("Text"), []() -> ParseOutcome {
                              throw std::runtime_error("boom");
                          } });
        } else {
            batch.append({ QStringLiteral("Text"), [i] {
                              return ParseOutcome::fromText(QString::number(i));
                          } });
        }
    }
    QFuture<QList<ParseOutcome>> all = scheduler.runAll(batch);
    pdfs.waitForRunning(2);
    // Another caller's job of the limited kind queues behind the batch's.
    QFuture<ParseOutcome> later = scheduler.run(QStringLiteral("PDF"), [&pdfs] { return pdfs.pass(); });
    EXPECT_FALSE(all.isFinished());
    pdfs.release();
    all.waitForFinished();
    later.waitForFinished();
    const QList<ParseOutcome> outcomes = all.result();
    ASSERT_EQ(outcomes.size(), 9);
    for (int i = 0; i < 9; ++i) {
        SCOPED_TRACE(i);
        if (i % 3 == 0) {
            EXPECT_EQ(outcomes[i].text, QStringLiteral("done"));
        } else if (i == 4) {
            EXPECT_EQ(outcomes[i].kind, ParseOutcome::Kind::Failed);
        } else {
            EXPECT_EQ(outcomes[i].text, QString::number(i));
        }
    }
    EXPECT_TRUE(later.result().parsed());
    EXPECT_EQ(pdfs.most, 2);
    QFuture<QList<ParseOutcome>> none = scheduler.runAll({});
    none.waitForFinished();
    EXPECT_TRUE(none.result().isEmpty());
}

QImage pictureOfText()
{
    QImage image(40, 20, QImage::Format_RGB32);
    image.fill(Qt::white);
    return image;
}

TEST(ParserDispatchTest, ImagesAreRecognizedOffTheGuiThreadFourAtATime)
{
    QTemporaryDir dir;
    QStringList paths;
    for (int i = 0; i < 8; ++i) {
        paths.append(dir.filePath(QStringLiteral("scan%1.PNG").arg(i)));
        ASSERT_TRUE(pictureOfText().save(paths.back(), "PNG"));
    }
    auto recognizer = std::make_shared<ScriptedRecognizer>([](const QImage&) {
        return RecognizedText { { QStringLiteral("l1"), QStringLiteral("l2") }, {} };
    });
    ParserServices services;
    services.recognizer = recognizer;
    services.scheduler = std::make_shared<ParseScheduler>();
    ParserDispatch::applyDefaultLimits(*services.scheduler);
    ParserDispatch dispatch(services);
    const QList<ParsedFile> parsed = awaitResult(dispatch.parseFiles(paths, ParseMode::Background));
    ASSERT_EQ(parsed.size(), 8);
    for (qsizetype i = 0; i < parsed.size(); ++i) {
        EXPECT_EQ(parsed[i].path, paths[i]);
        EXPECT_EQ(parsed[i].outcome.text, QStringLiteral("l1\nl2"));
    }
    EXPECT_EQ(recognizer->calls(), 8);
    EXPECT_LE(recognizer->mostAtOnce(), 4);
    EXPECT_FALSE(recognizer->calledOnGuiThread());
}

TEST(ParserDispatchTest, RecordingsFailCleanlyWithoutSpeechAndAreTranscribedOffTheGuiThreadWithIt)
{
    QTemporaryDir dir;
    QStringList paths;
    for (int i = 0; i < 5; ++i) {
        paths.append(dir.filePath(QStringLiteral("talk%1.mp3").arg(i)));
        QFile file(paths.back());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("ID3");
    }
    ParserServices unavailable;
    unavailable.speech = std::make_shared<UnavailableSpeechTranscriber>();
    unavailable.scheduler = std::make_shared<ParseScheduler>();
    const ParseOutcome none = ParserDispatch(unavailable).parseFile(paths[0]);
    EXPECT_EQ(none.kind, ParseOutcome::Kind::Failed);
    EXPECT_EQ(none.reason, QStringLiteral("Speech recognition is unavailable."));

    auto speech = std::make_shared<ScriptedSpeechTranscriber>([](const QString& path) {
        return path.endsWith(u"talk4.mp3") ? Transcript { {}, QStringLiteral("The model failed.") }
                                           : Transcript { QStringLiteral("spoken words"), {} };
    });
    ParserServices services;
    services.speech = speech;
    services.scheduler = std::make_shared<ParseScheduler>();
    ParserDispatch::applyDefaultLimits(*services.scheduler);
    ParserDispatch dispatch(services);
    const QList<ParsedFile> parsed = awaitResult(dispatch.parseFiles(paths, ParseMode::Background));
    EXPECT_EQ(parsed[0].outcome.text, QStringLiteral("spoken words"));
    EXPECT_EQ(parsed[4].outcome.kind, ParseOutcome::Kind::Failed);
    EXPECT_TRUE(parsed[4].outcome.text.isEmpty()) << "an error never becomes the transcript";
    EXPECT_LE(speech->mostAtOnce(), 2);
    EXPECT_FALSE(speech->calledOnGuiThread());
}

// The chat hears a dropped recording before it knows what answers the message; whatever answers it (an action adding
// it to a brain) reads the file again. That read takes the transcript the chat kept; a changed file, another
// language or a failed hearing is heard again.
TEST(ParserDispatchTest, ARecordingHeardForAMessageIsTakenByItsNextReaderUnlessItChanged)
{
    QTemporaryDir dir;
    const QString talk = dir.filePath(QStringLiteral("talk.mp3"));
    const QString broken = dir.filePath(QStringLiteral("broken.mp3"));
    for (const QString& path : { talk, broken }) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("ID3");
    }
    std::atomic<int> heard = 0;
    auto speech = std::make_shared<ScriptedSpeechTranscriber>([&heard](const QString& path) {
        const int n = ++heard;
        return path.endsWith(u"broken.mp3") ? Transcript { {}, QStringLiteral("The model failed.") }
                                            : Transcript { QStringLiteral("hearing %1").arg(n), {} };
    });
    QString language = QStringLiteral("en");
    ParserServices services;
    services.speech = speech;
    services.speechLanguage = [&language] {
        return language;
    };
    services.scheduler = std::make_shared<ParseScheduler>();
    ParserDispatch::applyDefaultLimits(*services.scheduler);
    ParserDispatch dispatch(services);
    const auto batchText = [&dispatch](const QString& path) {
        const QList<ParsedFile> parsed = awaitResult(dispatch.parseFiles({ path }, ParseMode::Background));
        return parsed.isEmpty() ? QString() : parsed.first().outcome.text;
    };

    EXPECT_EQ(dispatch.parseFileForMessage(talk).text, QStringLiteral("hearing 1"));
    EXPECT_EQ(dispatch.parseFileForMessage(talk).text, QStringLiteral("hearing 1")) << "a message's second read";
    EXPECT_EQ(batchText(talk), QStringLiteral("hearing 1")) << "the brain's read took the message's";
    EXPECT_EQ(batchText(talk), QStringLiteral("hearing 2")) << "taken once: a later read hears it afresh";

    EXPECT_EQ(dispatch.parseFileForMessage(talk).text, QStringLiteral("hearing 3"));
    {
        QFile file(talk);
        ASSERT_TRUE(file.open(QIODevice::Append));
        file.write(" and more");
    }
    EXPECT_EQ(dispatch.parseFile(talk).text, QStringLiteral("hearing 4")) << "the file changed since it was heard";

    EXPECT_EQ(dispatch.parseFileForMessage(talk).text, QStringLiteral("hearing 5"));
    language = QStringLiteral("de");
    EXPECT_EQ(dispatch.parseFile(talk).text, QStringLiteral("hearing 6")) << "heard in another language";

    const ParseOutcome failed = dispatch.parseFileForMessage(broken);
    EXPECT_EQ(failed.kind, ParseOutcome::Kind::Failed);
    const ParseOutcome again = dispatch.parseFile(broken);
    EXPECT_EQ(again.reason, failed.reason);
    EXPECT_EQ(speech->calls(), 8) << "a failure is not kept: the next reader tries again";
}

// A scanned PDF costs a recognition per page, like a picture: read for a message, its text is taken by the next reader
// of the unchanged file, once. A file changed since, a recognition that failed, or a page of a longer document the
// recogniser failed on is read again.
TEST(ParserDispatchTest, AScannedPdfReadForAMessageIsTakenByItsNextReaderUnlessItChanged)
{
    QTemporaryDir dir;
    const QString scan = dir.filePath(QStringLiteral("scan.pdf"));
    ASSERT_TRUE(QFile::copy(fixture(QStringLiteral("scanned.pdf")), scan));
    std::atomic<int> read = 0;
    // How many of the recogniser's next calls fail.
    std::atomic<int> failing = 0;
    auto recognizer = std::make_shared<ScriptedRecognizer>([&](const QImage&) {
        RecognizedText text;
        if (failing > 0) {
            --failing;
            text.error = QStringLiteral("The engine stopped.");
        } else {
            text.lines = { QStringLiteral("reading %1").arg(++read) };
        }
        return text;
    });
    ParserServices services;
    services.recognizer = recognizer;
    services.scheduler = std::make_shared<ParseScheduler>();
    ParserDispatch::applyDefaultLimits(*services.scheduler);
    ParserDispatch dispatch(services);
    // The last page's recognised line, under the heading the document's Markdown gives it.
    const auto recognised = [](const ParseOutcome& outcome) {
        return outcome.text.trimmed().section(u'\n', -1);
    };
    const auto batchText = [&](const QString& path) {
        const QList<ParsedFile> parsed = awaitResult(dispatch.parseFiles({ path }, ParseMode::Background));
        return parsed.isEmpty() ? QString() : recognised(parsed.first().outcome);
    };
    const auto messageText = [&](const QString& path) {
        return recognised(dispatch.parseFileForMessage(path));
    };

    EXPECT_EQ(messageText(scan), QStringLiteral("reading 1"));
    EXPECT_EQ(messageText(scan), QStringLiteral("reading 1")) << "a message's second read";
    EXPECT_EQ(batchText(scan), QStringLiteral("reading 1")) << "the brain's read took the message's";
    EXPECT_EQ(batchText(scan), QStringLiteral("reading 2")) << "taken once: a later read recognises it afresh";

    EXPECT_EQ(messageText(scan), QStringLiteral("reading 3"));
    {
        QFile file(scan);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(file.setFileTime(QDateTime::currentDateTime().addSecs(60), QFileDevice::FileModificationTime));
    }
    EXPECT_EQ(batchText(scan), QStringLiteral("reading 4")) << "the file changed since it was read";

    failing = 1;
    EXPECT_FALSE(dispatch.parseFileForMessage(scan).parsed());
    EXPECT_EQ(batchText(scan), QStringLiteral("reading 5")) << "a failed recognition is not kept";
    EXPECT_EQ(recognizer->calls(), 6);

    // Fourteen pages, two of them with no text of their own: the text pages are read whether or not the
    // recogniser fails on a scanned one.
    const QString report = dir.filePath(QStringLiteral("report.pdf"));
    {
        QFile file(report);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(test::longPdf(14));
    }
    EXPECT_EQ(messageText(report), QStringLiteral("reading 7"));
    EXPECT_EQ(batchText(report), QStringLiteral("reading 7")) << "the brain's read took the message's";
    failing = 1;
    const ParseOutcome partly = dispatch.parseFileForMessage(report);
    ASSERT_TRUE(partly.parsed());
    EXPECT_EQ(recognised(partly), QStringLiteral("reading 8"));
    EXPECT_EQ(batchText(report), QStringLiteral("reading 10")) << "a page the recogniser failed on is read again";
    EXPECT_EQ(recognizer->calls(), 12);
}

class LockedPdfTest : public ::testing::Test
{
protected:
    LockedPdfTest()
    {
        services.scheduler = std::make_shared<ParseScheduler>();
        services.alerts = &alerts;
    }
    ScriptedAlertService alerts;
    ParserServices services;
};

TEST_F(LockedPdfTest, TheUsersPasswordUnlocksAWrongOneFailsAndACancelLeavesItLocked)
{
    struct Case
    {
        const char* name;
        int button;
        const char* password;
        ParseOutcome::Kind kind;
        int errors;
    };
    const Case cases[] = {
        { "right password", 0, "secret", ParseOutcome::Kind::Parsed, 0 },
        { "wrong password", 0, "guess", ParseOutcome::Kind::Failed, 1 },
        { "cancelled", 1, "secret", ParseOutcome::Kind::Refused, 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        alerts.clearRecords();
        alerts.setNextAnswer(c.button, QString::fromUtf8(c.password));
        ParserDispatch dispatch(services);
        const QList<ParsedFile> parsed
            = awaitResult(dispatch.parseFiles({ fixture(QStringLiteral("locked.pdf")) }, ParseMode::Interactive));
        ASSERT_EQ(parsed.size(), 1);
        EXPECT_EQ(parsed[0].outcome.kind, c.kind) << parsed[0].outcome.reason.toStdString();
        ASSERT_EQ(alerts.questions().size(), 1);
        EXPECT_TRUE(alerts.questions()[0].asksForSecret);
        EXPECT_EQ(alerts.banners().size(), c.errors);
        if (c.kind == ParseOutcome::Kind::Parsed) {
            EXPECT_TRUE(parsed[0].outcome.text.contains(u"# Annual Report"));
        }
        if (c.kind == ParseOutcome::Kind::Refused) {
            EXPECT_EQ(parsed[0].outcome.reason, QString::fromUtf16(pdfLockedReason));
        }
    }
}

TEST_F(LockedPdfTest, BackgroundIndexingReportsLockedFilesOnceAndAsksNothing)
{
    QTemporaryDir dir;
    QStringList paths;
    for (int i = 0; i < 3; ++i) {
        paths.append(dir.filePath(QStringLiteral("locked%1.pdf").arg(i)));
        ASSERT_TRUE(QFile::copy(fixture(QStringLiteral("locked.pdf")), paths.back()));
    }
    paths.append(fixture(QStringLiteral("report.pdf")));
    ParserDispatch dispatch(services);
    const QList<ParsedFile> parsed = awaitResult(dispatch.parseFiles(paths, ParseMode::Background));
    EXPECT_TRUE(alerts.questions().isEmpty());
    ASSERT_EQ(alerts.banners().size(), 1);
    EXPECT_TRUE(alerts.banners()[0].message.startsWith(u"3 password-protected PDFs"));
    for (int i = 0; i < 3; ++i) {
        EXPECT_FALSE(parsed[i].outcome.parsed());
    }
    EXPECT_TRUE(parsed[3].outcome.parsed());
}

class OldWordDocumentTest : public ::testing::Test
{
protected:
    OldWordDocumentTest()
    {
        doc = dir.filePath(QStringLiteral("OLD.DOC"));
        QFile file(doc);
        file.open(QIODevice::WriteOnly);
        file.write(QByteArray("\xd0\xcf\x11\xe0\x01\x02", 6));
        file.write("Microsoft Word document producer string\x01\x02");
        file.write("short text\x01");
        file.write("The quarterly minutes were approved without changes.\x03\x04");
        file.write("<?xml version=\"1.0\"?> trailing markup here\x05");
        services.scheduler = std::make_shared<ParseScheduler>();
        services.converterTimeout = std::chrono::milliseconds(500);
    }

    QString script(const QString& name, const QByteArray& body)
    {
        const QString path = dir.filePath(name);
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write("#!/bin/sh\n" + body);
        file.close();
        file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        return path;
    }

    QTemporaryDir dir;
    QString doc;
    ParserServices services;
};

TEST_F(OldWordDocumentTest, TheConverterIsUsedAndItsFailureOrTimeOutFallsBackToTextRuns)
{
    struct Case
    {
        const char* name;
        QByteArray body;
        const char* expected;
    };
    const Case cases[] = {
        // The path arrives as one argument, never through a shell.
        { "converter", "printf 'Converted: %s' \"$(basename \"$1\")\"\n", "Converted: OLD.DOC" },
        { "failing", "exit 3\n", "The quarterly minutes were approved without changes." },
        { "hanging", "sleep 20\n", "The quarterly minutes were approved without changes." },
        { "missing", "", "The quarterly minutes were approved without changes." },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        services.docConverter = c.body.isEmpty() ? dir.filePath(QStringLiteral("no-such-tool"))
                                                 : script(QString::fromUtf8(c.name), c.body);
        const ParseOutcome outcome = ParserDispatch(services).parseFile(doc);
        ASSERT_TRUE(outcome.parsed()) << outcome.reason.toStdString();
        EXPECT_EQ(outcome.text, QString::fromUtf8(c.expected));
    }
}

} // namespace corvane::parser_dispatch_test

namespace corvane::parser_dispatch_concurrency_test {

// Many documents read at once must read exactly as one at a time: the PDF text layer of each
// document is its own, and a shared one would show here as mixed-up words or a crash.
TEST(ParserDispatchConcurrencyTest, PdfsReadSideBySideReadAsTheyDoAlone)
{
    QTemporaryDir dir;
    QStringList paths;
    for (int i = 0; i < 48; ++i) {
        const QString path = dir.filePath(QStringLiteral("copy%1.pdf").arg(i));
        ASSERT_TRUE(QFile::copy(QStringLiteral(CORVANE_TEST_DATA_DIR "/../ingest/fixtures/report.pdf"), path));
        paths.append(path);
    }
    ParserServices services;
    services.scheduler = std::make_shared<ParseScheduler>();
    services.scheduler->setLimit(formatName(FileFormat::Pdf), 8);
    ParserDispatch parsers(services);
    const ParseOutcome alone = parsers.parseFile(paths.front());
    ASSERT_TRUE(alone.parsed());
    const QList<ParsedFile> together = async_test::awaitResult(parsers.parseFiles(paths, ParseMode::Background));
    ASSERT_EQ(together.size(), paths.size());
    for (const ParsedFile& file : together) {
        EXPECT_EQ(file.outcome.text, alone.text) << file.path.toStdString();
    }
}

} // namespace corvane::parser_dispatch_concurrency_test
