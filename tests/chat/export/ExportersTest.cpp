// The exporters over a scripted chat model and a temporary exports folder: formats, thinking
// removal, the rewrite and slide prompts, file names, unique and atomic files, failures and
// cancellation, and the Word document read back.
#include "chat/export/DocxWriter.h"
#include "chat/export/ExportViewModel.h"
#include "chat/export/Exporter.h"
#include "chat/export/KeynoteExporter.h"

#include "foundation/UsageLog.h"
#include "platform/AlertService.h"
#include "platform/InMemoryClipboard.h"
#include "platform/LanguageIdDouble.h"
#include "platform/PdfDocumentWriter.h"
#include "testing/AsyncTestSupport.h"
#include "testing/TestGate.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

#include "testing/TextLists.h"

#include <gtest/gtest.h>

#include <mutex>
#include <zip.h>

namespace corvane::chat {
namespace {

using namespace Qt::StringLiterals;

using async_test::awaitResult;
using async_test::processEventsUntil;

/// A chat model that answers from a script and records the prompts it was given.
class ScriptedModel : public ExportModel
{
public:
    // The brain and the cancel token are ignored, so in the cancellation test the Cancelled error
    // has to come from the exporter. Each prompt is recorded, which lets a test prove by an empty
    // list that no model was asked.
    QCoro::Task<Result<QString>> complete(QString prompt, ActiveBrain, CancelToken) override
    {
        prompts << prompt;
        const Result<QString> answer = next;
        co_return answer;
    }
    QStringList prompts;
    // Holds a text or an AppError and stays in force for all later calls until a test replaces it.
    Result<QString> next = QStringLiteral("rewritten");
};

/// A PDF writer that records the Markdown it was given.
class RecordingPdf : public PdfDocumentWriter
{
public:
    // The interface method is const, so the recorded fields are mutable. The thread is noted
    // inside the call, because only there can it be seen where the layout runs.
    Result<QByteArray> markdownPdf(const QString& markdown) const override
    {
        last = markdown;
        onGuiThread = QThread::currentThread() == QCoreApplication::instance()->thread();
        return QByteArray("%PDF-1.4 test");
    }
    mutable QString last;
    mutable std::optional<bool> onGuiThread;
};

// A presentation writer whose availability and outcome are set by the test. It stores what it was
// handed even when it goes on to fail.
class RecordingPresentations : public PresentationWriter
{
public:
    bool isAvailable() const override { return available; }
    Result<int> writePresentation(const QString& slidesJson, const QString& title, const QString& path) override
    {
        slides = slidesJson;
        this->title = title;
        // The error returns before the file is opened, so a failed write leaves nothing on disk by
        // itself. On success a real file appears at the path for the exporter to go on with.
        if (!result) {
            return result.error();
        }
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write("PK presentation");
        return result;
    }
    bool available = true;
    Result<int> result = 3;
    QString slides;
    QString title;
};

// Collects usage events while it lives by installing its own usage log. The callback captures
// this, so the destructor takes the log out before the list and the mutex go away. It has to exist
// before the first export whose events matter.
struct Events
{
    Events()
    {
        installUsageLog(std::make_shared<UsageLog>([] { return true; },
            [this](const QString& name, const UsageProperties& properties) {
                // The lock allows an event to arrive from a worker thread while the test reads the
                // list.
                std::lock_guard lock(mutex);
                recorded.append({ name, properties });
            }));
    }
    ~Events() { installUsageLog(nullptr); }
    QList<std::pair<QString, UsageProperties>> named(const QString& name)
    {
        std::lock_guard lock(mutex);
        QList<std::pair<QString, UsageProperties>> out;
        for (const auto& event : recorded) {
            if (event.first == name) {
                out.append(event);
            }
        }
        return out;
    }
    std::mutex mutex;
    QList<std::pair<QString, UsageProperties>> recorded;
};

QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Reads one part of a zip package, such as a .docx file. A missing archive or entry gives an empty
// array, so check for that before looking for text in it.
QByteArray zipEntry(const QString& archivePath, const char* name)
{
    int error = 0;
    zip_t* archive = zip_open(QFile::encodeName(archivePath).constData(), ZIP_RDONLY, &error);
    if (!archive) {
        return {};
    }
    QByteArray data;
    zip_stat_t stat;
    if (zip_stat(archive, name, 0, &stat) == 0) {
        if (zip_file_t* file = zip_fopen(archive, name, 0)) {
            data.resize(qsizetype(stat.size));
            zip_fread(file, data.data(), stat.size);
            zip_fclose(file);
        }
    }
    zip_close(archive);
    return data;
}

// Every test gets its own temporary folder and new doubles, so neither files nor prompts carry
// over into the next.
class ExportersTest : public ::testing::Test
{
protected:
    // Holds plain pointers to the fixture's doubles, so a change to a double is seen by the next
    // export, and no exporter may outlive the fixture. The exports folder is only named here, not
    // made: the first export has to create it.
    ExportEnvironment environment()
    {
        ExportEnvironment e;
        e.exportsFolder = dir.filePath(QStringLiteral("Corvane/exports"));
        e.model = &model;
        e.pdf = &pdf;
        e.presentations = &presentations;
        e.language = &language;
        return e;
    }

    // Builds the exporter, checks its type and waits for the result. The exporter is kept in this
    // frame until the wait is over, so it outlives its own task.
    Result<QString> run(ExportType type, const QString& text, std::optional<QString> instruction = std::nullopt,
        CancelToken cancel = {})
    {
        std::unique_ptr<Exporter> exporter = exporterFor(type, environment());
        EXPECT_EQ(exporter->type(), type);
        return awaitResult(exporter->exportText(text, std::move(instruction), cancel));
    }

    // A missing folder gives an empty list. QDir sorts by name, so two listings can be compared to
    // show that no file was added in between.
    QStringList written() const { return QDir(dir.filePath(QStringLiteral("Corvane/exports"))).entryList(QDir::Files); }

    QTemporaryDir dir;
    ScriptedModel model;
    RecordingPdf pdf;
    RecordingPresentations presentations;
    LanguageIdDouble language;
};

TEST(ExportTypeTest, RawValuesTitlesAndOrder)
{
    EXPECT_EQ(allExportTypes(),
        (QList<ExportType> {
            ExportType::pdf, ExportType::docx, ExportType::txt, ExportType::md, ExportType::keynote }));
    for (ExportType type : allExportTypes()) {
        EXPECT_EQ(exportTypeFromRaw(rawValue(type)), type);
    }
    // A raw value must match exactly: neither case nor outer blanks are forgiven.
    for (const char* raw : { "PDF", " pdf", "pdf ", "", "pptx" }) {
        EXPECT_FALSE(exportTypeFromRaw(QString::fromLatin1(raw)).has_value()) << raw;
    }
    EXPECT_EQ(title(ExportType::docx), u"DOCX");
    EXPECT_EQ(systemImage(ExportType::md), u"doc.append");
    EXPECT_EQ(fileExtension(ExportType::keynote), u".pptx");
}

TEST(ExportTextTest, ThinkingBlocksGoAndTheRestIsTrimmed)
{
    // A block ends at its first closing tag and may span lines. An opening tag without a closing
    // one leaves the text whole, and a stray closing tag, as after mid, stays where it is.
    const QList<std::pair<QString, QString>> cases {
        { u"A<Thinking>x</Thinking>B<ThinkingJSON>one\ntwo</ThinkingJSON>C"_s, u"ABC"_s },
        { u"  <Thinking>only</Thinking>\n"_s, u""_s },
        { u"A<Thinking>open only"_s, u"A<Thinking>open only"_s },
        { u"A<Thinking>1</Thinking>mid</Thinking>B"_s, u"Amid</Thinking>B"_s },
    };
    for (const auto& [text, expected] : cases) {
        EXPECT_EQ(removeThinkingBlocks(text), expected) << text.toStdString();
    }
    EXPECT_EQ(Exporter::rewritePrompt(QStringLiteral("Hello"), QStringLiteral("Shorten")),
        QStringLiteral("Shorten. Use markdown formatting when required.\n\nHello"));
}

TEST_F(ExportersTest, FilesAreNamedFromTheirStartAndNeverReplaceEachOther)
{
    struct Case
    {
        ExportType type;
        QString text;
        QString expected;
    };
    // Unsuitable characters turn into one underscore each, and those at the start go: the colon
    // and blank after Report give two, the two stars and blank after Budget give three. For docx
    // and pdf the Markdown comes off first, so only the blank is left. The dots and slashes before
    // escape vanish, which keeps that file in the folder. All cases share one folder, and the same
    // stem under another extension gets no number.
    const QList<Case> cases {
        { ExportType::txt, u"Report: Q1/Q2 results\n"_s, u"Report__Q1_Q2_results.txt"_s },
        { ExportType::md, u"**Budget** 2025"_s, u"Budget___2025.md"_s },
        { ExportType::txt, u"**Budget** 2025"_s, u"Budget___2025.txt"_s },
        { ExportType::docx, u"**Budget** 2025"_s, u"Budget_2025.docx"_s },
        { ExportType::pdf, u"**Budget** 2025"_s, u"Budget_2025.pdf"_s },
        { ExportType::md, u""_s, u"untitled.md"_s },
        { ExportType::md, u"../../escape attempt"_s, u"escape_attempt.md"_s },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected.toStdString());
        Result<QString> path = run(c.type, c.text);
        ASSERT_TRUE(path.ok()) << path.error().describe().toStdString();
        EXPECT_EQ(QFileInfo(*path).fileName(), c.expected);
        EXPECT_EQ(
            QFileInfo(*path).absolutePath(), QDir(dir.filePath(QStringLiteral("Corvane/exports"))).absolutePath());
    }
    EXPECT_EQ(readAll(dir.filePath(QStringLiteral("Corvane/exports/Budget___2025.md"))), "**Budget** 2025");
    EXPECT_EQ(readAll(dir.filePath(QStringLiteral("Corvane/exports/untitled.md"))), "");
    EXPECT_TRUE(model.prompts.isEmpty()) << "no instruction asks no model";

    // The same name again gets the next free name; the first file stays as it was.
    Result<QString> again = run(ExportType::md, QStringLiteral("**Budget** 2025"));
    ASSERT_TRUE(again.ok());
    EXPECT_EQ(QFileInfo(*again).fileName(), u"Budget___2025 (2).md");
    EXPECT_EQ(readAll(dir.filePath(QStringLiteral("Corvane/exports/Budget___2025.md"))), "**Budget** 2025");
    EXPECT_FALSE(written().join(u',').contains(QStringLiteral(".tmp"))) << written().join(u',').toStdString();
}

TEST_F(ExportersTest, AnInstructionRewritesThroughTheModelAndAFailureWritesNothing)
{
    // The thinking block comes off the model's answer as well, along with the line break after it,
    // which leaves only the heading.
    model.next = QStringLiteral("<Thinking>plan</Thinking>\n# Short");
    Result<QString> path = run(ExportType::md, QStringLiteral("Hello"), QStringLiteral("Shorten"));
    ASSERT_TRUE(path.ok());
    EXPECT_EQ(model.prompts, corvane::test::texts({ "Shorten. Use markdown formatting when required.\n\nHello" }));
    EXPECT_EQ(readAll(*path), "# Short");

    model.prompts.clear();
    // QString() makes an optional that holds an empty text, unlike std::nullopt. Both have to
    // count as no instruction.
    ASSERT_TRUE(run(ExportType::pdf, QStringLiteral("Hi"), QString()).ok());
    EXPECT_TRUE(model.prompts.isEmpty()) << "an empty instruction asks no model";
    EXPECT_EQ(pdf.last, u"Hi");

    // Taken after the successful exports, so the comparisons below show only what the failing runs
    // would add.
    const QStringList before = written();
    model.next = AppError(QStringLiteral("http"), 500, QStringLiteral("The provider failed."));
    for (ExportType type : { ExportType::pdf, ExportType::docx, ExportType::txt, ExportType::md }) {
        Result<QString> failed = run(type, QStringLiteral("Provider trouble"), QStringLiteral("Shorten"));
        ASSERT_FALSE(failed.ok());
        EXPECT_EQ(failed.error().code(), 500);
    }
    EXPECT_EQ(written(), before) << "a provider failure writes no file";

    // The token is cancelled before the run begins, and the model would still give an answer. The
    // run can end as cancelled only if the token is heeded outside the model.
    CancelToken cancel;
    cancel.cancel();
    model.next = QStringLiteral("late");
    Result<QString> cancelled = run(ExportType::txt, QStringLiteral("Stop"), QStringLiteral("Shorten"), cancel);
    ASSERT_FALSE(cancelled.ok());
    EXPECT_EQ(cancelled.error().code(), int(ExportError::Cancelled));
    EXPECT_EQ(written(), before);
}

TEST_F(ExportersTest, TheDocumentIsLaidOutOffTheGuiThreadAndTheWindowsKeepAnswering)
{
    std::unique_ptr<Exporter> exporter = exporterFor(ExportType::pdf, environment());
    QCoro::Task<Result<QString>> exporting = exporter->exportText(QStringLiteral("# Report"), std::nullopt, {});
    const Result<QString> written = awaitResult(std::move(exporting));
    ASSERT_TRUE(written.ok()) << written.error().describe().toStdString();
    // The layout ran on a worker, so the GUI thread was free for its events meanwhile. (A timer's
    // tick beside it would race the worker's end, so the thread itself is what is checked.)
    ASSERT_TRUE(pdf.onGuiThread.has_value());
    EXPECT_FALSE(*pdf.onGuiThread);
    EXPECT_EQ(pdf.last, u"# Report");
}

TEST_F(ExportersTest, AFolderThatCannotBeMadeFailsTheExport)
{
    QFile blocker(dir.filePath(QStringLiteral("Corvane")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    Result<QString> path = run(ExportType::txt, QStringLiteral("Anything"));
    ASSERT_FALSE(path.ok());
    EXPECT_EQ(path.error().code(), int(ExportError::NoFolder));
}

TEST_F(ExportersTest, TheWordDocumentHoldsTheMarkdownsStructure)
{
    // One reply holds the blocks and inline marks checked below, together with characters that XML
    // must escape. The checks look for exact fragments, so even a change in the order of
    // attributes breaks them.
    const QString reply = QStringLiteral(
        "# Quarterly **Budget** 2025 and what it means for the whole team this year\n\n"
        "Plain *soft* text with `inline()` code and a [link](https://example.com/a?b=1&c=2) "
        "and an [unsafe one](javascript:alert(1)) and a [coded one](https://example.com/e?f=1&amp;g=2).\n\n"
        "- first item\n- second item\n\n1. one\n2. two\n\n"
        "| Name | Amount |\n|---|---|\n| Rent | 1 & 2 |\n\n"
        "```\nint main() {\n  return 0;\n}\n```\n\n<b>raw</b>");
    Result<QString> path = run(ExportType::docx, reply);
    ASSERT_TRUE(path.ok());
    const QString document = QString::fromUtf8(zipEntry(*path, "word/document.xml"));
    ASSERT_FALSE(document.isEmpty());
    EXPECT_TRUE(document.contains(QStringLiteral("<w:pStyle w:val=\"Heading1\"/>")));
    EXPECT_TRUE(document.contains(QStringLiteral("<w:rPr><w:b/></w:rPr><w:t xml:space=\"preserve\">Budget</w:t>")));
    EXPECT_TRUE(document.contains(QStringLiteral("<w:rPr><w:i/></w:rPr><w:t xml:space=\"preserve\">soft</w:t>")));
    EXPECT_TRUE(document.contains(QStringLiteral("w:ascii=\"Courier New\"")));
    EXPECT_TRUE(document.contains(QStringLiteral("inline()")));
    EXPECT_TRUE(document.contains(QStringLiteral("\u2022 ")));
    EXPECT_TRUE(document.contains(QStringLiteral(">2. <")));
    EXPECT_TRUE(document.contains(QStringLiteral("<w:tbl>")));
    // Two rows, the header among them, of two columns make 4 cells; the line of dashes is no row.
    EXPECT_EQ(document.count(QStringLiteral("<w:tc>")), 4);
    EXPECT_TRUE(document.contains(QStringLiteral("1 &amp; 2")));
    EXPECT_TRUE(document.contains(QStringLiteral("&lt;b&gt;raw&lt;/b&gt;"))) << "raw HTML stays text";
    // Lengths are in twentieths of a point, 1440 to the inch, so the page is 8.5 by 11 inches with
    // margins of one inch.
    EXPECT_TRUE(document.contains(QStringLiteral("<w:pgSz w:w=\"12240\" w:h=\"15840\"/>")));
    EXPECT_TRUE(document.contains(QStringLiteral("<w:pgMar w:top=\"1440\" w:right=\"1440\" w:bottom=\"1440\" "
                                                 "w:left=\"1440\" w:header=\"0\" w:footer=\"0\"")));
    // Word keeps link targets in the relationships part and not in the text, so this is where they
    // are looked for.
    const QString relationships = QString::fromUtf8(zipEntry(*path, "word/_rels/document.xml.rels"));
    EXPECT_TRUE(relationships.contains(QStringLiteral("https://example.com/a?b=1&amp;c=2")));
    // A target written with an entity opens the address it names, escaped once in the package.
    EXPECT_TRUE(relationships.contains(QStringLiteral("https://example.com/e?f=1&amp;g=2")));
    // This would appear if the entity in the coded link were escaped again without being decoded
    // first.
    EXPECT_FALSE(relationships.contains(QStringLiteral("&amp;amp;")));
    EXPECT_FALSE(relationships.contains(QStringLiteral("javascript"))) << "an unsafe target is no link";
    const QString core = QString::fromUtf8(zipEntry(*path, "docProps/core.xml"));
    EXPECT_TRUE(core.contains(QStringLiteral("<dc:creator>Corvane</dc:creator>")));
    const qsizetype titleStart = core.indexOf(QStringLiteral("<dc:title>")) + 10;
    const QString docTitle = core.mid(titleStart, core.indexOf(QStringLiteral("</dc:title>")) - titleStart);
    // The title is the heading without its marks, cut after 50 characters even inside a word, so
    // whole ends as wh. The file name is cut shorter.
    EXPECT_EQ(docTitle, QStringLiteral("Quarterly Budget 2025 and what it means for the wh"));
    EXPECT_EQ(QFileInfo(*path).fileName(), u"Quarterly_Budget_2025_and.docx");

    // An office suite, where one is installed, reads the document back.
    const QString office = QStandardPaths::findExecutable(QStringLiteral("soffice"));
    // Without the program this part is left out, so a pass on such a machine says nothing about
    // reading the document back.
    if (!office.isEmpty()) {
        QTemporaryDir out;
        QProcess convert;
        convert.start(office,
            { QStringLiteral("--headless"), QStringLiteral("--convert-to"), QStringLiteral("txt"),
                QStringLiteral("--outdir"), out.path(), *path });
        ASSERT_TRUE(convert.waitForFinished(120000));
        const QByteArray text = readAll(QDir(out.path()).filePath(QStringLiteral("Quarterly_Budget_2025_and.txt")));
        EXPECT_TRUE(text.contains("second item"));
        EXPECT_TRUE(text.contains("return 0;"));
    }
}

TEST_F(ExportersTest, SlidePromptsAndWorkingTitles)
{
    // The size guards the wording, so a prompt of another length needs a new number here. The text
    // ends in an open bullet, which the language line fills.
    EXPECT_EQ(KeynoteExporter::fixedPrompt().size(), 555);
    EXPECT_TRUE(KeynoteExporter::fixedPrompt().endsWith(QStringLiteral("- ")));
    // An empty instruction leaves its line in place, which gives three line breaks in a row after
    // the language. An empty language leaves a single break before the instruction.
    const QString withLanguage
        = KeynoteExporter::slidePrompt(QStringLiteral("Text"), QString(), QStringLiteral("English"));
    EXPECT_EQ(withLanguage,
        KeynoteExporter::fixedPrompt() + QStringLiteral("Output language: English.\n\n\nContent to convert:\nText"));
    EXPECT_EQ(KeynoteExporter::slidePrompt(QStringLiteral("Text"), QStringLiteral("Use 5 slides"), QString()),
        KeynoteExporter::fixedPrompt()
            + QStringLiteral("\nAdditional instruction: Use 5 slides\n\nContent to convert:\nText"));

    // The text is trimmed, split at single blanks, and the first two pieces are kept. Two blanks
    // after Big make the second piece empty, which is why two blanks remain before the bracket. An
    // empty text keeps the blank that begins the suffix.
    const QList<std::pair<QString, QString>> titles {
        { u"Roadmap"_s, u"Roadmap [Change this title]"_s },
        { u""_s, u" [Change this title]"_s },
        { u"Big  plans ahead"_s, u"Big  [Change this title]"_s },
        { u"  Quarterly review of sales"_s, u"Quarterly review [Change this title]"_s },
    };
    for (const auto& [text, expected] : titles) {
        EXPECT_EQ(KeynoteExporter::workingTitle(text), expected) << text.toStdString();
    }
}

TEST_F(ExportersTest, APresentationIsWrittenFromTheModelsSlides)
{
    Events events;
    // The detected language is the code en, while the prompt has to name it as English.
    language.setAnswer(QStringLiteral("en"));
    // The answer keeps its code fence all the way to the writer. The check of the slides has to
    // see through the fence, since no InvalidJSON event may come of it.
    const QString answer
        = QStringLiteral("```json\n[{\"Title\": \"Plan\", \"Body\": \"One\\nTwo\", \"Type\": \"Points\"}]\n```");
    model.next = answer;
    Result<QString> path = run(ExportType::keynote, QStringLiteral("Launch plan for spring"), QStringLiteral("Short"));
    ASSERT_TRUE(path.ok()) << path.error().describe().toStdString();
    EXPECT_EQ(QFileInfo(*path).fileName(), u"Launch_plan_[Change_this_title].pptx");
    ASSERT_EQ(model.prompts.size(), 1);
    EXPECT_TRUE(model.prompts.first().contains(QStringLiteral("Output language: English.\n")));
    EXPECT_TRUE(model.prompts.first().endsWith(
        QStringLiteral("Additional instruction: Short\n\nContent to convert:\nLaunch plan for spring")));
    EXPECT_EQ(presentations.slides, answer) << "the fenced answer is handed on as it is";
    EXPECT_EQ(presentations.title, u"Launch plan [Change this title]");
    EXPECT_TRUE(events.named(QStringLiteral("Keynote.InvalidJSON")).isEmpty());
    ASSERT_EQ(events.named(QStringLiteral("Presentation.Saved")).size(), 1);
    // A path would carry the user's folder and the document's title into the usage log.
    EXPECT_FALSE(events.named(QStringLiteral("Presentation.Saved")).first().second.contains(QStringLiteral("path")));

    // Slides without "Type" are reported and still go on.
    model.next = QStringLiteral("[{\"Title\": \"A\", \"Body\": \"B\"}]");
    ASSERT_TRUE(run(ExportType::keynote, QStringLiteral("Launch plan")).ok());
    const auto invalid = events.named(QStringLiteral("Keynote.InvalidJSON"));
    ASSERT_EQ(invalid.size(), 1);
    EXPECT_EQ(invalid.first().second.find(QStringLiteral("length"))->toString(), QString::number(model.next->size()));

    // A failed write is an error and leaves no file.
    const QStringList before = written();
    // The model still answers here and the failure comes at the last step, in the writer, so a
    // file left behind by the exporter would show in the listing.
    presentations.result = AppError(QStringLiteral("presentation"), 3, QStringLiteral("Could not save"));
    Result<QString> failed = run(ExportType::keynote, QStringLiteral("Launch plan"));
    EXPECT_FALSE(failed.ok());
    EXPECT_EQ(written(), before);
    ASSERT_EQ(events.named(QStringLiteral("Export.Keynote.Error")).size(), 1);

    // Where presentations cannot be made, no model is asked.
    presentations.available = false;
    model.prompts.clear();
    Result<QString> unavailable = run(ExportType::keynote, QStringLiteral("Launch plan"));
    ASSERT_FALSE(unavailable.ok());
    EXPECT_EQ(unavailable.error().code(), int(ExportError::PresentationsUnavailable));
    EXPECT_TRUE(model.prompts.isEmpty());
}

TEST_F(ExportersTest, TheSheetsModelExportsCopiesAndPastes)
{
    Events events;
    InMemoryClipboard clipboard;
    ScriptedAlertService alerts;
    QStringList opened;
    QStringList pasted;
    // The callbacks capture these locals by reference, so they are declared before the sheet and
    // outlive it. Changing pasteWorks later changes what the next paste reports.
    bool pasteWorks = true;
    ExportSheetServices services;
    services.environment = environment();
    services.clipboard = &clipboard;
    services.alerts = &alerts;
    services.openFile = [&](const QString& path) {
        opened << path;
        return true;
    };
    services.pasteBack = [&](const QString& text) {
        pasted << text;
        return pasteWorks;
    };
    ExportViewModel sheet(services);
    EXPECT_EQ(sheet.selectedFileType.get(), ExportType::pdf);
    EXPECT_FALSE(sheet.isDisabled.get());
    EXPECT_FALSE(sheet.isProcessing.get());
    sheet.selectedFileType.set(ExportType::keynote);
    EXPECT_FALSE(sheet.isDisabled.get()) << "the format alone changes nothing";
    // isDisabled is worked out in this call and not when the format is set, so the call has to
    // follow a change of format.
    sheet.canDisableTextEditor();
    EXPECT_TRUE(sheet.isDisabled.get());

    sheet.selectedFileType.set(ExportType::md);
    sheet.canDisableTextEditor();
    sheet.exportFile(QStringLiteral("Reply text"), QString(), QStringLiteral("question"));
    // exportFile has to raise isProcessing before it returns; otherwise this wait would end at
    // once and the checks below would run too early.
    ASSERT_TRUE(processEventsUntil([&] { return !sheet.isProcessing.get(); }));
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(QFileInfo(opened.first()).fileName(), u"Reply_text.md");
    EXPECT_EQ(sheet.savedPath.get(), opened.first());
    EXPECT_TRUE(sheet.savedOpened.get());
    // A desktop without a file manager (none handed in) is told so rather than nothing happening.
    sheet.showSavedInFileManager();
    EXPECT_TRUE(sheet.revealFailed.get());
    const auto exported = events.named(QStringLiteral("Chat.Export"));
    ASSERT_EQ(exported.size(), 1);
    EXPECT_EQ(exported.first().second.find(QStringLiteral("exportType"))->toString(), u"md");

    // A failed export opens nothing and says so.
    model.next = AppError(QStringLiteral("http"), 401, QStringLiteral("The key was refused."));
    // This run carries an instruction, because the scripted failure shows only when the model is
    // asked.
    sheet.exportFile(QStringLiteral("# Reply"), QStringLiteral("Shorten"), QString());
    ASSERT_TRUE(processEventsUntil([&] { return !sheet.isProcessing.get(); }));
    EXPECT_EQ(opened.size(), 1);
    ASSERT_EQ(alerts.banners().size(), 1);
    EXPECT_EQ(alerts.banners().first().title, u"The export failed");
    // The sheet shows this export's failure, not the file the one before wrote (which stays).
    EXPECT_EQ(sheet.savedPath.get(), QString());
    EXPECT_EQ(sheet.failure.get(), u"The key was refused.");
    EXPECT_TRUE(QFile::exists(opened.first()));

    sheet.copyLastMessage(QStringLiteral("Reply text"));
    EXPECT_EQ(clipboard.text(), u"Reply text");

    // The paste waits on a timer; the event loop keeps running meanwhile.
    sheet.pasteData(QStringLiteral("Reply text"));
    EXPECT_TRUE(pasted.isEmpty());
    ASSERT_TRUE(processEventsUntil([&] { return !pasted.isEmpty(); }));
    pasteWorks = false;
    sheet.pasteData(QStringLiteral("Reply text"));
    ASSERT_TRUE(processEventsUntil([&] { return alerts.banners().size() == 2; }));
    EXPECT_EQ(alerts.banners().last().title, u"Pasting is unavailable");
}

TEST_F(ExportersTest, ClosingTheSheetCancelsItsExport)
{
    /// A model that answers only when released.
    class HeldModel : public ExportModel
    {
    public:
        // Waits at the gate and sets answered only after it opens, so the test can tell that the
        // model went on without asking the sheet, which is gone by then.
        QCoro::Task<Result<QString>> complete(QString, ActiveBrain, CancelToken) override
        {
            co_await release.wait();
            answered = true;
            co_return QStringLiteral("late answer");
        }
        corvane::test::TestGate release;
        bool answered = false;
    } held;
    ExportSheetServices services;
    services.environment = environment();
    services.environment.model = &held;
    auto sheet = std::make_unique<ExportViewModel>(services);
    sheet->selectedFileType.set(ExportType::txt);
    // The instruction makes the export depend on the held model, so it is sure to be unfinished
    // when the sheet goes.
    sheet->exportFile(QStringLiteral("Slow"), QStringLiteral("Shorten"), QString());
    EXPECT_TRUE(sheet->isProcessing.get());
    // The order is the point of the test: the sheet is destroyed first and the answer comes
    // afterwards. The model is declared before the sheet and so outlives it.
    sheet.reset();
    held.release.open();
    ASSERT_TRUE(processEventsUntil([&] { return held.answered; }));
    // Gives work queued by the late answer one more chance to run before the folder is checked.
    QCoreApplication::processEvents();
    EXPECT_TRUE(written().isEmpty());
}

} // namespace
} // namespace corvane::chat
