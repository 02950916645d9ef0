#pragma once

#include "ingest/ParseOutcome.h"
#include "ingest/ParseScheduler.h"
#include "ingest/ZipArchive.h"
#include "ingest/web/PageFetching.h"

#include <QCoro/QCoroTask>

#include <QHash>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <chrono>
#include <functional>
#include <memory>

namespace corvane {

class AlertService;
class SpeechTranscriber;
class TextRecognizer;

/// The kinds of file the parsers read, each with its own concurrency limit.
enum class FileFormat
{
    Pdf,
    Audio,
    Image,
    Pages,
    Docx,
    Doc,
    Epub,
    Pptx,
    Xlsx,
    Rtf,
    Markdown,
    Csv,
    Json,
    Email,
    /// An HTML file, reduced to the Markdown of its page.
    Html,
    /// An http or https address: a web page, a video or a file on the web.
    WebAddress,
    PlainText,
    Unsupported,
};

/// The format of a path by its extension, compared without regard to case (".DOCX", ".Rtf"); a
/// path that is an http or https address is a `WebAddress` whatever it ends with.
FileFormat formatOf(const QString& path);
QString formatName(FileFormat format);
/// Whether the parsed text of a format is Markdown, to be cut along its headings: Markdown files,
/// PDFs, HTML files and web addresses.
bool textIsMarkdown(FileFormat format);

/// How a parsed text is cut into chunks for indexing.
struct TextCut
{
    qsizetype chunkSize = 500;
    QStringList separators;
};
/// Source code whose extension names a known language is cut along that language's structure
/// (750 characters); JSON at blank lines, then closing braces and brackets; everything else at
/// blank lines, lines, spaces (500 characters).
TextCut textCutFor(const QString& path);

/// Where the parsers reach outside the process.
struct ParserServices
{
    std::shared_ptr<TextRecognizer> recognizer;
    std::shared_ptr<SpeechTranscriber> speech;
    /// Asks for PDF passwords and reports locked documents; none leaves locked documents failed.
    QPointer<AlertService> alerts;
    /// The code of the language the user chose for audio ("auto" when none or without it): a
    /// recording is transcribed in it, or refused where speech recognition does not understand it.
    std::function<QString()> speechLanguage;
    /// The converter for old Word documents and its time limit; it gets the file's path as its
    /// one argument and writes the text to its standard output. No shell is involved.
    QString docConverter = QStringLiteral("antiword");
    std::chrono::milliseconds converterTimeout { 30000 };
    /// The PDF page-reading helper (`PdfReadOptions::pageReader`); empty reads every page here.
    QString pdfPageReader;
    ArchiveCaps archiveCaps;
    /// Files of text formats (plain, Markdown, CSV, JSON, RTF, e-mail) larger than this are refused.
    qint64 maxTextFileBytes = 64LL * 1024 * 1024;
    /// The most characters one file's text may hold; a file with more is cut there and says so.
    qsizetype maxDocumentCharacters = documentCharacterCap;
    /// Runs the parse jobs under per-kind limits; each dispatch makes its own when absent.
    std::shared_ptr<ParseScheduler> scheduler;
    /// What web addresses are read with; without an HTTP client they fail.
    WebServices web;
};

/// Per local file, the folder the user chose that it was found in: the file is read only when what
/// opens is a plain file inside that folder, so a file swapped for a link after the folder was listed
/// is not read. Files without a folder are read where their path leads.
using FileFolders = QHash<QString, QString>;

/// Who asked for a parse: the user (questions may be asked per file) or background indexing
/// (nothing modal; problems are reported once per batch).
enum class ParseMode
{
    Interactive,
    Background,
};

/// Where the web addresses of a batch came from.
enum class WebAddressOrigin
{
    /// Text from outside (a workflow, a page, the model): no address may be on this computer or
    /// the local network unless its host is one the user typed in settings.
    outside,
    /// Addresses the user added to a brain: their own hosts may be local; where they redirect,
    /// and what they link to, may not.
    usersOwn,
};

/// Reads files of every supported format into text. `parseFile` blocks and runs on any thread
/// but the GUI thread; `parseFiles` runs each file as a job under its format's limit and returns
/// one outcome per path, in the order given. Web addresses are read only by `parseFiles`, one after
/// another on the GUI thread (where the web reader lives), while the files of the batch parse on
/// the workers.
class ParserDispatch
{
public:
    explicit ParserDispatch(ParserServices services);

    /// The default limits: PDF 2, audio 2, images 4, spreadsheets 4, other documents 6.
    static void applyDefaultLimits(ParseScheduler& scheduler);

    /// The file's text, never more than `maxDocumentCharacters` (a longer one is cut and its
    /// outcome's notice says so).
    ParseOutcome parseFile(const QString& path, std::optional<QString> pdfPassword = std::nullopt,
        const QString& folder = QString()) const;
    /// `parseFile` for a message about to be answered. A recording's transcript, or the recognised text of a picture or
    /// of a PDF with scanned pages, is kept a while, so the next read of the unchanged file (an assistant action adding
    /// it to a brain, the agent's file tool) takes it instead of running the recogniser again; a later read for a
    /// message takes it too.
    ParseOutcome parseFileForMessage(const QString& path) const;

    /// Any thread with an event loop, which it resumes on; the web reader and the alert service
    /// are asked on their own thread. Locked PDFs are asked for one at a time (interactive)
    /// through the alert service, or reported once for the whole batch (background) and left
    /// failed.
    QCoro::Task<QList<ParsedFile>> parseFiles(QStringList paths, ParseMode mode,
        WebAddressOrigin origin = WebAddressOrigin::outside, FileFolders folders = {});

    const ParserServices& services() const { return m_services; }

private:
    /// `parseFile`, saying in `recognised` whether a recogniser gave the text, all it was asked for.
    ParseOutcome parse(
        const QString& path, std::optional<QString> pdfPassword, const QString& folder, bool* recognised) const;
    /// Reads `source` (where the file is opened) as the format `path` names.
    ParseOutcome readFile(const QString& path, const QString& source, std::optional<QString> pdfPassword, TextCap& cap,
        bool* recognised) const;
    ParseOutcome parseDoc(const QString& path) const;
    ParseOutcome parseImage(const QString& path) const;
    ParseOutcome parseAudio(const QString& path) const;

    ParserServices m_services;
    struct HeardTexts;
    /// Shared by the copies a batch makes, so a batch's jobs take what a message's read kept.
    std::shared_ptr<HeardTexts> m_heard;
};

/// One web address's text through the web reader, as the agent's and the workflows' web tools read
/// a page: a video's transcript, a document's text or a page's readable text. Every fetch passes
/// the outside-address guard of `origin`. Fails with the reader's reason (a host refused by the
/// guard says so), or "Error fetching content" when no road gave text and none is known. GUI thread.
QCoro::Task<Result<QString>> readWebPage(
    std::shared_ptr<ParserDispatch> parsers, QUrl address, WebAddressOrigin origin = WebAddressOrigin::outside);

} // namespace corvane
