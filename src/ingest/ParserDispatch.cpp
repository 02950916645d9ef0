/*
 * Turns a path or web address into text: the name picks a format, the format picks a reader, and
 * what the reader gives is held to a cap that for a file also depends on its size. A batch goes
 * through parseFiles, which sends files to the shared scheduler under their format's name, reads
 * addresses on the application's thread, puts both back in input order and only then deals with
 * locked PDFs. A single read goes through parse, which first looks for a recognised text that an
 * earlier read for a message kept. Copies of a dispatch share that store and the scheduler, so
 * limits and kept texts hold across them.
 */
#include "ingest/ParserDispatch.h"

#include "foundation/DebugLog.h"
#include "foundation/TaskThread.h"
#include "ingest/EpubBook.h"
#include "ingest/MailMessage.h"
#include "ingest/OfficeDocuments.h"
#include "ingest/OpenedInFolder.h"
#include "ingest/PagesDocument.h"
#include "ingest/PdfReader.h"
#include "ingest/SourceLanguage.h"
#include "ingest/TextFiles.h"
#include "ingest/web/HtmlPageParser.h"
#include "ingest/web/WebAddresses.h"
#include "ingest/web/WebParser.h"
#include "platform/AlertService.h"
#include "platform/SpeechTranscription.h"
#include "platform/desktop/TextRecognition.h"

#include <QCoro/QCoroFuture>

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QProcess>
#include <QSet>

#include <mutex>

namespace corvane {

namespace {

// Only the last dot of the file's own name counts: "Report.TAR.GZ" gives "gz", ".env" gives "env",
// and a dot in a folder's name is not seen. A name without a dot, or ending in one, gives an empty
// text.
QString extensionOf(const QString& path)
{
    const QString name = QFileInfo(path).fileName();
    const qsizetype dot = name.lastIndexOf(u'.');
    return dot < 0 ? QString() : name.mid(dot + 1).toLower();
}

// Filled on the first call and only read afterwards, so workers can share it: C++ lets one thread
// build a function's static while others wait. Entries must be lower case, because extensionOf
// lower-cases what is looked up here.
const QSet<QString>& plainTextExtensions()
{
    static const QSet<QString> extensions = [] {
        QSet<QString> set;
        for (const char* e : { "txt", "text", "log", "ini", "cfg", "conf", "yaml", "yml", "toml", "xml", "css", "scss",
                 "less", "sql", "sh", "bash", "zsh", "fish", "py", "js", "mjs", "ts", "jsx", "tsx", "c", "h", "cpp",
                 "hpp", "cc", "cxx", "java", "kt", "kts", "swift", "go", "rs", "rb", "php", "cs", "lua", "pl", "perl",
                 "r", "scala", "hs", "ex", "exs", "ps1", "tex", "latex", "rst", "proto", "sol", "cobol", "ada",
                 "haskell", "elixir", "powershell", "kotlin", "rust", "ruby", "m", "mm", "vue", "svelte", "gradle",
                 "properties", "env", "bat", "tsv", "srt", "vtt", "org", "adoc" }) {
            set.insert(QString::fromLatin1(e));
        }
        return set;
    }();
    return extensions;
}

// A successful read can still end as a failure here, since fromText turns down a text that is
// blank once trimmed.
ParseOutcome fromResult(const Result<QString>& text)
{
    return text ? ParseOutcome::fromText(*text) : ParseOutcome::failed(text.error().message());
}

/// Archive formats share one opening step: the file in memory, its entries capped.
template<typename Read> ParseOutcome readArchive(const QString& path, const ArchiveCaps& caps, Read read)
{
    // The archive lives only until this call returns, so `read` must finish with it and hand back
    // text of its own. When opening fails, `read` is never called.
    Result<ZipArchive> archive = ZipArchive::open(path, caps);
    if (!archive) {
        return ParseOutcome::failed(archive.error().message());
    }
    return fromResult(read(*archive));
}

} // namespace

// Goes by the name alone and opens nothing, so a misnamed file gets the format its extension
// claims. The address test comes before the extension is looked at: a web address ending in ".pdf"
// is a WebAddress, not a Pdf.
FileFormat formatOf(const QString& path)
{
    static const QHash<QString, FileFormat> byExtension = [] {
        QHash<QString, FileFormat> map;
        map.insert(QStringLiteral("pdf"), FileFormat::Pdf);
        for (const char* e : { "mp3", "wav", "m4a", "aac", "flac", "ogg", "oga", "opus", "aiff", "aif", "caf", "wma",
                 "mp4", "mov", "m4v", "mkv", "webm", "avi", "mpeg", "mpg" }) {
            map.insert(QString::fromLatin1(e), FileFormat::Audio);
        }
        for (const char* e : { "png", "jpg", "jpeg", "gif", "bmp", "tif", "tiff", "webp", "heic", "heif" }) {
            map.insert(QString::fromLatin1(e), FileFormat::Image);
        }
        map.insert(QStringLiteral("pages"), FileFormat::Pages);
        map.insert(QStringLiteral("docx"), FileFormat::Docx);
        map.insert(QStringLiteral("doc"), FileFormat::Doc);
        map.insert(QStringLiteral("epub"), FileFormat::Epub);
        map.insert(QStringLiteral("pptx"), FileFormat::Pptx);
        map.insert(QStringLiteral("xlsx"), FileFormat::Xlsx);
        map.insert(QStringLiteral("rtf"), FileFormat::Rtf);
        map.insert(QStringLiteral("md"), FileFormat::Markdown);
        map.insert(QStringLiteral("markdown"), FileFormat::Markdown);
        map.insert(QStringLiteral("csv"), FileFormat::Csv);
        map.insert(QStringLiteral("json"), FileFormat::Json);
        map.insert(QStringLiteral("eml"), FileFormat::Email);
        map.insert(QStringLiteral("html"), FileFormat::Html);
        map.insert(QStringLiteral("htm"), FileFormat::Html);
        map.insert(QStringLiteral("xhtml"), FileFormat::Html);
        return map;
    }();
    if (isWebAddress(path)) {
        return FileFormat::WebAddress;
    }
    const QString extension = extensionOf(path);
    if (const auto found = byExtension.constFind(extension); found != byExtension.constEnd()) {
        return *found;
    }
    // A name without an extension, such as "Makefile", is in neither table and ends as
    // Unsupported.
    return plainTextExtensions().contains(extension) ? FileFormat::PlainText : FileFormat::Unsupported;
}

// These names are also the scheduler's kinds: applyDefaultLimits sets limits under them and
// parseFiles queues jobs under them. Two formats given one name would share one limit.
QString formatName(FileFormat format)
{
    switch (format) {
    case FileFormat::Pdf:
        return QStringLiteral("PDF");
    case FileFormat::Audio:
        return QStringLiteral("Audio");
    case FileFormat::Image:
        return QStringLiteral("Image");
    case FileFormat::Pages:
        return QStringLiteral("Pages");
    case FileFormat::Docx:
        return QStringLiteral("DOCX");
    case FileFormat::Doc:
        return QStringLiteral("DOC");
    case FileFormat::Epub:
        return QStringLiteral("EPUB");
    case FileFormat::Pptx:
        return QStringLiteral("PPTX");
    case FileFormat::Xlsx:
        return QStringLiteral("XLSX");
    case FileFormat::Rtf:
        return QStringLiteral("RTF");
    case FileFormat::Markdown:
        return QStringLiteral("Markdown");
    case FileFormat::Csv:
        return QStringLiteral("CSV");
    case FileFormat::Json:
        return QStringLiteral("JSON");
    case FileFormat::Email:
        return QStringLiteral("Email");
    case FileFormat::Html:
        return QStringLiteral("HTML");
    case FileFormat::WebAddress:
        return QStringLiteral("Web");
    case FileFormat::PlainText:
        return QStringLiteral("Text");
    // There is no `default` label, so a compiler that checks enum switches can point out a format
    // added without a name.
    case FileFormat::Unsupported:
        break;
    }
    return QStringLiteral("Unsupported");
}

// Tells by format whether the extracted text is treated as Markdown, which covers more than
// Markdown files. An address counts whatever it turns out to hold, as only the format is asked.
bool textIsMarkdown(FileFormat format)
{
    return format == FileFormat::Markdown || format == FileFormat::Pdf || format == FileFormat::Html
        || format == FileFormat::WebAddress;
}

// JSON is settled before the source language is asked about, so its bracket separators win even if
// the detector knows the extension. Separators are listed from the coarsest break to the finest.
TextCut textCutFor(const QString& path)
{
    if (formatOf(path) == FileFormat::Json) {
        // Objects and arrays end at their closing brackets; cutting there keeps records whole.
        return { 500,
            { QStringLiteral("\n\n\n"), QStringLiteral("\n\n"), QStringLiteral("}"), QStringLiteral("]"),
                QStringLiteral("\n"), QString() } };
    }
    // Source code gets a size of 750 instead of 500. A language that is detected but has no
    // separators falls through to the cut for plain text.
    if (std::optional<SourceLanguage> language = detectSourceLanguage(path); language && language->separators) {
        return { 750, *language->separators };
    }
    return { 500, { QStringLiteral("\n\n"), QStringLiteral("\n"), QStringLiteral(" "), QString() } };
}

namespace parser_dispatch_detail {

/// A file is the one read when its path, size and time of change are, and a recording was heard in one language.
struct HeardKey
{
    QString path;
    // -1 marks a file that does not exist, so it cannot match an empty one, whose size is 0.
    qint64 bytes = -1;
    qint64 changed = 0;
    // Empty for anything but audio, so changing the speech language leaves kept pictures and PDFs
    // valid.
    QString language;
    bool operator==(const HeardKey&) const = default;
};

} // namespace parser_dispatch_detail

namespace {

/// Who the file at `source` is, read as `path` names it.
parser_dispatch_detail::HeardKey heardKey(const QString& path, const QString& source, const ParserServices& services)
{
    // Size and time come from `source`, the file that is opened, while the key's path comes from
    // `path`. A read through a folder can therefore find what parseFileForMessage kept without
    // one, as long as the file is unchanged.
    const QFileInfo info(source);
    const bool audio = formatOf(path) == FileFormat::Audio;
    // The path is made absolute so that a relative and a full name of one file match. Symbolic
    // links are not resolved: a file reached through a link has a key of its own.
    return { QFileInfo(path).absoluteFilePath(), info.exists() ? info.size() : -1,
        info.lastModified().toMSecsSinceEpoch(),
        audio && services.speechLanguage ? services.speechLanguage() : QString() };
}

/// Recordings and pictures always are; a PDF is when some of its pages are scans with no text of their own.
bool mayBeRecognised(FileFormat format)
{
    return format == FileFormat::Audio || format == FileFormat::Image || format == FileFormat::Pdf;
}

} // namespace

/// The recognised texts of files read for a message, until the next reader of the file takes them. A
/// recogniser's run costs seconds to minutes, and the same file is read again within the turn by whatever answers the
/// message; what it kept leaves memory when taken, when it grows old or when newer texts push it out.
struct ParserDispatch::HeardTexts
{
    using Key = parser_dispatch_detail::HeardKey;
    // `at` is when the text was kept, on a clock that a change of the computer's time does not
    // move. Finding an entry does not renew it.
    struct Kept
    {
        Key key;
        ParseOutcome outcome;
        std::chrono::steady_clock::time_point at;
    };
    // With eight texts kept, a ninth with a new key pushes out the oldest.
    static constexpr qsizetype most = 8;
    static constexpr std::chrono::minutes lifetime { 10 };

    // Guards `kept`, which workers of a batch and a reader for a message may use at the same
    // moment through copies of one dispatch.
    std::mutex lock;
    QList<Kept> kept;

    void keep(Key key, ParseOutcome outcome)
    {
        const std::scoped_lock held(lock);
        dropOld();
        // The entry with the same key goes before the count is checked, so a key is held once at
        // most and a replacement costs no other text its place: of eight entries one is removed,
        // seven are left, and nothing is pushed out.
        kept.removeIf([&key](const Kept& k) { return k.key == key; });
        if (kept.size() >= most) {
            kept.removeFirst();
        }
        // Appending keeps the list in order of age, which is what makes removeFirst above drop the
        // oldest.
        kept.append({ std::move(key), std::move(outcome), std::chrono::steady_clock::now() });
    }

    // With `take` the entry leaves the store, so a second taker finds nothing and has to read the
    // file itself. Without it the entry stays for whoever comes next.
    std::optional<ParseOutcome> find(const Key& key, bool take)
    {
        const std::scoped_lock held(lock);
        dropOld();
        for (qsizetype i = 0; i < kept.size(); ++i) {
            if (kept.at(i).key == key) {
                ParseOutcome outcome = kept.at(i).outcome;
                if (take) {
                    kept.removeAt(i);
                }
                return outcome;
            }
        }
        return std::nullopt;
    }

private:
    // The caller must hold `lock`. No timer runs: old texts go when keep or find is next called,
    // so an idle store can hold them past their lifetime.
    void dropOld()
    {
        const auto now = std::chrono::steady_clock::now();
        kept.removeIf([now](const Kept& k) { return now - k.at > lifetime; });
    }
};

// A scheduler handed in keeps the limits its owner gave it; the defaults go only to one made here.
ParserDispatch::ParserDispatch(ParserServices services)
    : m_services(std::move(services))
    , m_heard(std::make_shared<HeardTexts>())
{
    if (!m_services.scheduler) {
        m_services.scheduler = std::make_shared<ParseScheduler>();
        applyDefaultLimits(*m_services.scheduler);
    }
}

// A kind not named here runs under the scheduler's own default of 6. Each limit counts its own
// kind alone, so two PDFs and two recordings may run beside four pictures if the pool has the
// threads.
void ParserDispatch::applyDefaultLimits(ParseScheduler& scheduler)
{
    scheduler.setLimit(formatName(FileFormat::Pdf), 2);
    scheduler.setLimit(formatName(FileFormat::Audio), 2);
    scheduler.setLimit(formatName(FileFormat::Image), 4);
    scheduler.setLimit(formatName(FileFormat::Xlsx), 4);
}

// Blocks the calling thread until the read ends. A recognised text kept for this file is handed
// out once and removed from the store.
ParseOutcome ParserDispatch::parseFile(
    const QString& path, std::optional<QString> pdfPassword, const QString& folder) const
{
    return parse(path, std::move(pdfPassword), folder, nullptr);
}

ParseOutcome ParserDispatch::parse(
    const QString& path, std::optional<QString> pdfPassword, const QString& folder, bool* recognised) const
{
    // At least 1, so a setting of zero or below still gives a usable cap.
    const qsizetype characters = std::max<qsizetype>(1, m_services.maxDocumentCharacters);
    const FileFormat format = formatOf(path);
    std::optional<OpenedInFolder> opened;
    // An empty `folder` means the file is read by its path as it is. Addresses and unsupported
    // names skip the opening because readFile refuses them without looking at the disk.
    if (!folder.isEmpty() && format != FileFormat::WebAddress && format != FileFormat::Unsupported) {
        Result<OpenedInFolder> inFolder = OpenedInFolder::open(path, folder);
        if (!inFolder) {
            return ParseOutcome::refused(inFolder.error().message());
        }
        opened.emplace(std::move(*inFolder));
    }
    // `opened` stays in scope to the end of the function, past the last use of the path it gives.
    const QString source = opened ? opened->readPath() : path;
    if (mayBeRecognised(format)) {
        // True takes the text out of the store. It was already held to its cap by the `parse` call
        // that produced it, so it goes back as it is.
        if (std::optional<ParseOutcome> kept = m_heard->find(heardKey(path, source, m_services), true)) {
            return std::move(*kept);
        }
    }
    // What a file may give is bounded by its own size too: a tiny file that unfolds into the whole
    // cap would cost thousands of embedding requests.
    const qint64 bytes = QFileInfo(source).size();
    // By the constants in ParseOutcome.h a file of 10,000 bytes may give 320,000 characters, and
    // one of 1,000 bytes the 65,536 any small file may. At 2,000,000 bytes the product is
    // 64,000,000, and a `characters` of 50,000,000 is then the smaller bound.
    TextCap cap = TextCap::forFile(characters, bytes);
    // readFile and bounded take the same `cap` by reference, so bounded sees the `reached` mark a
    // reader set on it. With a copy, a text its reader cut short would carry no notice.
    return ParseOutcome::bounded(
        readFile(path, source, std::move(pdfPassword), cap, recognised), cap, QFileInfo(path).fileName(), bytes);
}

// Reads like parseFile but leaves a recognised text in the store for the next reader. Formats that
// need no recogniser go straight through and are not kept.
ParseOutcome ParserDispatch::parseFileForMessage(const QString& path) const
{
    if (!mayBeRecognised(formatOf(path))) {
        return parseFile(path);
    }
    // Taken before the read: a file changed while it is read is not kept as the changed one.
    HeardTexts::Key key = heardKey(path, path, m_services);
    // Looked at, not taken: a second message about the same file finds it too, and parseFile still
    // can.
    if (std::optional<ParseOutcome> kept = m_heard->find(key, false)) {
        return std::move(*kept);
    }
    bool recognised = false;
    ParseOutcome outcome = parse(path, std::nullopt, QString(), &recognised);
    // A failure is not kept: the next reader tries again and says why in its own words. Nor is a PDF whose pages all
    // have their own text, which is read again sooner than a recogniser's text is.
    if (outcome.parsed() && recognised) {
        // The outcome is copied in, as the same one is returned below.
        m_heard->keep(std::move(key), outcome);
    }
    return outcome;
}

// `path` only decides the format, while `source` is what gets opened, so the format holds even if
// the opened name lacks the extension. Readers given `cap` can stop early; the others return their
// whole text and parse cuts it.
ParseOutcome ParserDispatch::readFile(const QString& path, const QString& source, std::optional<QString> pdfPassword,
    TextCap& cap, bool* recognised) const
{
    const FileFormat format = formatOf(path);
    if (format == FileFormat::Unsupported) {
        return ParseOutcome::refused(QStringLiteral("Files of this kind are not read."));
    }
    // parseFiles takes addresses out before it makes any job, so this answers a direct call with
    // one.
    if (format == FileFormat::WebAddress) {
        return ParseOutcome::refused(QStringLiteral("Web addresses are read on the GUI thread, with the batch."));
    }
    const QFileInfo info(source);
    if (!info.exists()) {
        return ParseOutcome::failed(QStringLiteral("The file does not exist."));
    }
    if (!info.isFile() || !info.isReadable()) {
        return ParseOutcome::failed(QStringLiteral("The file could not be opened."));
    }
    const ArchiveCaps& caps = m_services.archiveCaps;
    const qint64 textCap = m_services.maxTextFileBytes;
    switch (format) {
    case FileFormat::Pdf: {
        PdfReadOptions options;
        options.password = std::move(pdfPassword);
        options.recognizer = m_services.recognizer.get();
        options.pageReader = m_services.pdfPageReader;
        options.cap = &cap;
        // The options hold bare pointers to `cap` and `recognition`, which must both live until
        // readPdf returns. Three pages recognised and none failed makes the text worth keeping; no
        // page recognised, or one failed, does not.
        PdfRecognition recognition;
        options.recognition = &recognition;
        ParseOutcome outcome = readPdf(source, options);
        // A scan with a page the recogniser failed on is read again by the next reader, which may get that page.
        if (recognised) {
            *recognised = recognition.pages > 0 && recognition.failed == 0;
        }
        return outcome;
    }
    // The mark is set before the recogniser runs, whatever comes of it. parseFileForMessage also
    // requires a parsed outcome, so a failed run is still not kept.
    case FileFormat::Audio:
    case FileFormat::Image:
        if (recognised) {
            *recognised = true;
        }
        return format == FileFormat::Audio ? parseAudio(source) : parseImage(source);
    case FileFormat::Pages:
        // pagesText takes a bound in bytes, the one for a single archive entry, instead of `cap`;
        // its text is cut afterwards by parse.
        return readArchive(source, caps, [&](ZipArchive& a) { return pagesText(a, caps.entryBytes); });
    case FileFormat::Docx:
        return readArchive(source, caps, [&cap](ZipArchive& a) { return docxText(a, &cap); });
    case FileFormat::Doc:
        return parseDoc(source);
    case FileFormat::Epub:
        return readArchive(source, caps, [&cap](ZipArchive& a) { return epubText(a, {}, &cap); });
    case FileFormat::Pptx:
        return readArchive(source, caps, [&cap](ZipArchive& a) { return pptxText(a, &cap); });
    case FileFormat::Xlsx:
        return readArchive(source, caps, [&cap](ZipArchive& a) { return xlsxText(a, &cap); });
    case FileFormat::Rtf: {
        QFile file(source);
        // The size is checked before the file is opened, so one past the limit is not loaded into
        // memory. A file of exactly `textCap` bytes is read.
        if (info.size() > textCap || !file.open(QIODevice::ReadOnly)) {
            return ParseOutcome::failed(QStringLiteral("The file could not be read."));
        }
        return fromResult(rtfToPlainText(file.readAll()));
    }
    case FileFormat::Csv: {
        Result<QByteArray> bytes = readBoundedFile(source, textCap);
        if (!bytes) {
            return ParseOutcome::failed(bytes.error().message());
        }
        // Bytes in another encoding fail the file here, before they can be turned into garbled
        // text and indexed.
        if (!QByteArrayView(*bytes).isValidUtf8()) {
            return ParseOutcome::failed(QStringLiteral("The file is not UTF-8 text."));
        }
        return ParseOutcome::fromText(csvToText(*bytes, &cap));
    }
    case FileFormat::Email: {
        QFile file(source);
        if (info.size() > textCap || !file.open(QIODevice::ReadOnly)) {
            return ParseOutcome::failed(QStringLiteral("The file could not be read."));
        }
        return fromResult(mailBodyText(file.readAll()));
    }
    case FileFormat::Html:
        return HtmlPageParser::parseFile(source, textCap);
    case FileFormat::Markdown:
    case FileFormat::Json:
    case FileFormat::PlainText:
        return fromResult(readUtf8File(source, textCap));
    case FileFormat::WebAddress:
    // Both were answered at the top and stand here so that the switch names them. A format without
    // a case would end in the refusal below.
    case FileFormat::Unsupported:
        break;
    }
    return ParseOutcome::refused(QStringLiteral("Files of this kind are not read."));
}

// Tries the configured converter first and falls back to the printable runs in the raw file. A
// converter that is not set, does not start, runs too long, exits with an error or gives blank
// text is therefore no failure in itself.
ParseOutcome ParserDispatch::parseDoc(const QString& path) const
{
    if (!m_services.docConverter.isEmpty()) {
        QProcess converter;
        converter.setProgram(m_services.docConverter);
        converter.setArguments({ path });
        // Standard error stays apart, so a converter's warnings do not end up in the document's
        // text.
        converter.setProcessChannelMode(QProcess::SeparateChannels);
        converter.start(QIODevice::ReadOnly);
        QByteArray output;
        bool finished = false;
        if (converter.waitForStarted(5000)) {
            // The deadline is set once the converter runs, so the up to five seconds spent waiting
            // for its start are not taken from converterTimeout.
            const auto deadline = std::chrono::steady_clock::now() + m_services.converterTimeout;
            while (std::chrono::steady_clock::now() < deadline) {
                // Output is drained as it comes, so a converter never blocks on a full pipe.
                if (converter.waitForFinished(100)) {
                    finished = true;
                    break;
                }
                output += converter.readAllStandardOutput();
                // Leaving here keeps `finished` false: the converter is killed and its partial
                // output dropped, not indexed as the whole document.
                if (output.size() > m_services.maxTextFileBytes) {
                    break;
                }
            }
            if (!finished) {
                converter.kill();
                // Gives the killed process up to two seconds to end, because destroying a QProcess
                // whose program still runs blocks and warns.
                converter.waitForFinished(2000);
            } else {
                // Collects what came since the last drain. For a converter that ends within the
                // first 100 ms this is all of its output.
                output += converter.readAllStandardOutput();
            }
        }
        // The exit status is asked as well, since the exit code means nothing after a crash.
        if (finished && converter.exitStatus() == QProcess::NormalExit && converter.exitCode() == 0) {
            ParseOutcome converted = ParseOutcome::fromText(QString::fromUtf8(output));
            if (converted.parsed()) {
                return converted;
            }
        }
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() > m_services.maxTextFileBytes) {
        return ParseOutcome::failed(QStringLiteral("The file could not be read."));
    }
    return ParseOutcome::fromText(printableRunsOf(file.readAll()));
}

ParseOutcome ParserDispatch::parseImage(const QString& path) const
{
    QImageReader reader(path);
    // The limit is in megabytes of decoded pixels, not of file size: at 4 bytes a pixel, 512 MB is
    // about 134 million pixels. A small file that unfolds past that is not decoded.
    reader.setAllocationLimit(512);
    if (!reader.canRead()) {
        return ParseOutcome::failed(QStringLiteral("Invalid or unsupported image file"));
    }
    const QImage image = reader.read();
    // canRead can accept a picture whose later data is damaged, so the decoded image is checked
    // too.
    if (image.isNull()) {
        return ParseOutcome::failed(QStringLiteral("Invalid or unsupported image file"));
    }
    // Asked after decoding, so a broken picture is reported as broken even where no recogniser is
    // installed.
    if (!m_services.recognizer || !m_services.recognizer->isAvailable()) {
        return ParseOutcome::failed(QStringLiteral("Text recognition is not installed."));
    }
    // Dots per metre become dots per inch, rounded by adding a half: 11,811 × 0.0254 = 299.9994,
    // plus 0.5 is 300.4994, cut to 300. The recogniser gets 0 when the image reports no positive
    // figure.
    const int dpi = image.dotsPerMeterX() > 0 ? int(image.dotsPerMeterX() * 0.0254 + 0.5) : 0;
    const RecognizedText text = m_services.recognizer->recognize(image, dpi);
    if (!text.ok()) {
        return ParseOutcome::failed(QStringLiteral("Failed to perform OCR - ") + text.error);
    }
    return ParseOutcome::fromText(text.lines.join(u'\n'));
}

ParseOutcome ParserDispatch::parseAudio(const QString& path) const
{
    if (!m_services.speech || !m_services.speech->isAvailable()) {
        return ParseOutcome::failed(QStringLiteral("Speech recognition is unavailable."));
    }
    // The language is asked for at the time of the run, and "auto" stands in when no function
    // supplies one. heardKey asks the same function, so a text kept under one language is not
    // found under another.
    const Transcript transcript = m_services.speech->transcribe(
        path, m_services.speechLanguage ? m_services.speechLanguage() : QStringLiteral("auto"));
    if (!transcript.ok()) {
        return ParseOutcome::failed(transcript.error);
    }
    return ParseOutcome::fromText(transcript.text);
}

namespace {

// The arguments are taken by value because a coroutine's frame keeps them across its waits, where
// a reference could outlive what it points to.
QCoro::Task<QList<ParsedFile>> readAddresses(WebServices web, QStringList addresses, WebAddressOrigin origin)
{
    WebParser parser(std::move(web));
    // Hosts are allowed before any reading starts, and only for addresses that are the user's own;
    // those of another origin get no allowance here.
    if (origin == WebAddressOrigin::usersOwn) {
        for (const QString& address : std::as_const(addresses)) {
            parser.fetching().allowHostOf(address);
        }
    }
    // `parser` lives in this coroutine's frame, which lasts until the reading it started has
    // ended.
    auto reading = parser.parseAddresses(addresses);
    co_return co_await std::move(reading);
}

// Meant to run on the service's own thread, so that the service is not deleted there between the
// check and the call.
QCoro::Task<void> showBannerHere(QPointer<AlertService> alerts, Banner banner)
{
    if (alerts) {
        alerts->showBanner(std::move(banner));
    }
    co_return;
}

QCoro::Task<AlertAnswer> askHere(QPointer<AlertService> alerts, AlertQuestion question)
{
    // A service already gone gives a default answer, the same value askThere gives when the
    // hand-over fails.
    if (!alerts) {
        co_return AlertAnswer {};
    }
    auto asking = alerts->ask(std::move(question));
    co_return co_await std::move(asking);
}

// The alert service belongs to the GUI thread, while a batch may be parsed on another: what it
// shows and asks is handed to its thread, and a service gone before the hand-over arrives counts
// as one nobody answers.
QCoro::Task<void> showBannerThere(QPointer<AlertService> alerts, Banner banner)
{
    // The lambda carries the QPointer and not the bare pointer, so a service deleted on the way is
    // seen as gone on arrival.
    auto showing = runOnThreadOf(alerts.data(), [alerts, banner] { return showBannerHere(alerts, banner); });
    try {
        // An AppException is dropped here: a banner is only a notice, and losing it must not cost
        // the batch its results.
        co_await std::move(showing);
    } catch (const AppException&) { }
}

// The calling coroutine stays suspended until the question is answered. Only an AppException
// becomes a default answer; another kind of exception goes on to the caller.
QCoro::Task<AlertAnswer> askThere(QPointer<AlertService> alerts, AlertQuestion question)
{
    auto asking = runOnThreadOf(alerts.data(), [alerts, question] { return askHere(alerts, question); });
    try {
        co_return co_await std::move(asking);
    } catch (const AppException&) {
        co_return AlertAnswer {};
    }
}

} // namespace

// Reads one page as a batch of one. Background mode means the user is asked no password, and a
// refusal comes back as an error with its reason. The shared pointer in the coroutine's frame
// keeps the dispatch alive meanwhile.
QCoro::Task<Result<QString>> readWebPage(std::shared_ptr<ParserDispatch> parsers, QUrl address, WebAddressOrigin origin)
{
    const auto failure = [](const QString& reason = {}) {
        return AppError(webParserErrorDomain, 1, reason.isEmpty() ? errorFetchingContent : reason);
    };
    // Only a web address: any other text would be read as a file on this computer.
    const QString text = address.toString();
    if (!parsers || !isWebAddress(text)) {
        co_return failure();
    }
    // The text passed the same isWebAddress test that formatOf uses, so parseFiles is sure to
    // treat it as an address.
    auto reading = parsers->parseFiles({ text }, ParseMode::Background, origin);
    const QList<ParsedFile> read = co_await std::move(reading);
    if (read.isEmpty() || !read.first().outcome.parsed()) {
        co_return failure(read.isEmpty() ? QString() : read.first().outcome.reason);
    }
    co_return read.first().outcome.text;
}

// Gives one result for each path, in the order of `paths`, duplicates included. It suspends its
// caller while files and pages are read, and `this` may be gone by the time it resumes, so the
// code after the first wait uses only `self` and locals.
QCoro::Task<QList<ParsedFile>> ParserDispatch::parseFiles(
    QStringList paths, ParseMode mode, WebAddressOrigin origin, FileFolders folders)
{
    std::shared_ptr<ParseScheduler> scheduler = m_services.scheduler;
    // The jobs hold their own copy of the services, so a dispatch that goes away mid-batch
    // leaves no job reading freed state.
    const auto self = std::make_shared<ParserDispatch>(*this);
    QStringList addresses;
    QList<ParseScheduler::Request> requests;
    // Says for each path which of the two result lists holds its outcome; the merge below depends
    // on it.
    QList<bool> isAddress;
    isAddress.reserve(paths.size());
    for (const QString& path : std::as_const(paths)) {
        const FileFormat format = formatOf(path);
        isAddress.append(format == FileFormat::WebAddress);
        if (isAddress.back()) {
            addresses.append(path);
            continue;
        }
        // A path with no entry in `folders` gets an empty folder and is read by its path alone.
        // Unsupported files are queued too, and their refusal comes from readFile.
        requests.append({ formatName(format), [self, path, folder = folders.value(path)] {
                             return self->parseFile(path, std::nullopt, folder);
                         } });
    }
    // A batch of addresses alone sends an empty list, which runAll finishes at once.
    QFuture<QList<ParseOutcome>> parsing = scheduler->runAll(std::move(requests));
    QList<ParsedFile> webResults;
    if (!addresses.isEmpty()) {
        // A copy, because the function set on it holds `self`: stored in self's own services it
        // would form a cycle of shared pointers that is never freed.
        WebServices web = self->m_services.web;
        // A PDF or image on the web is read like one on disk, under the same limits.
        web.parseDownloadedFile = [self](const QString& file) {
            return self->parseFile(file);
        };
        // The web reader belongs to the GUI thread; the batch's files go on parsing meanwhile.
        auto reading = runOnThreadOf(QCoreApplication::instance(),
            [web = std::move(web), addresses, origin] { return readAddresses(web, addresses, origin); });
        webResults = co_await std::move(reading);
    }
    // Waiting here means result() finds the future finished and does not block the thread.
    co_await parsing;
    QList<ParseOutcome> fileOutcomes = parsing.result();
    QList<ParsedFile> results;
    results.reserve(paths.size());
    // Each counter walks its own list. For a.txt, a web page and b.csv, the first takes
    // fileOutcomes[0], the page webResults[0] and the last fileOutcomes[1]. This needs both lists
    // in input order, with one entry for each path.
    qsizetype nextAddress = 0;
    qsizetype nextFile = 0;
    for (qsizetype i = 0; i < paths.size(); ++i) {
        if (isAddress[i]) {
            // A page is held to the cap of a file: what a server sends is no more bounded.
            ParsedFile page = std::move(webResults[nextAddress++]);
            // No file size is given, so the bound per byte plays no part and `bySize` stays false.
            page.outcome = ParseOutcome::bounded(
                std::move(page.outcome), TextCap { std::max<qsizetype>(1, self->m_services.maxDocumentCharacters) });
            results.append(std::move(page));
        } else {
            results.append({ paths[i], std::move(fileOutcomes[nextFile++]) });
        }
    }
    QList<qsizetype> locked;
    for (qsizetype i = 0; i < results.size(); ++i) {
        // Kind and reason are both compared, since files of an unread kind or outside their folder
        // are refused too, and no password would help those.
        if (results[i].outcome.kind == ParseOutcome::Kind::Refused
            && results[i].outcome.reason == QStringView(pdfLockedReason)) {
            locked.append(i);
        }
    }
    QPointer<AlertService> alerts = self->m_services.alerts;
    // With no service to ask through, locked PDFs stay in the results as refused.
    if (locked.isEmpty() || !alerts) {
        co_return results;
    }
    if (mode == ParseMode::Background) {
        // Background indexing never stops on a modal question: one notice covers the batch.
        auto showing = showBannerThere(alerts,
            { BannerKind::Warning, QStringLiteral("Password Protected PDF"),
                locked.size() == 1
                    ? QStringLiteral("1 password-protected PDF was not indexed. Add it again to enter its password.")
                    : QString::number(locked.size())
                        + QStringLiteral(
                            " password-protected PDFs were not indexed. Add them again to enter their passwords."),
                {} });
        co_await std::move(showing);
        co_return results;
    }
    // Questions come one at a time, each with its retry done before the next, and a cancelled one
    // does not stop the rest.
    for (qsizetype index : std::as_const(locked)) {
        // The service can go away during the waits of the turn before. The PDFs not yet asked
        // about then stay locked.
        if (!alerts) {
            break;
        }
        const QString path = results[index].path;
        AlertQuestion question { QStringLiteral("Password Protected PDF"),
            QStringLiteral("Enter password for ") + QFileInfo(path).fileName(),
            { QStringLiteral("OK"), QStringLiteral("Cancel") }, AlertStyle::Informational, true };
        auto asking = askThere(alerts, std::move(question));
        const AlertAnswer answer = co_await std::move(asking);
        // The answer's index follows the list of buttons above: 0 is OK, and anything else counts
        // as no password.
        if (answer.index != 0) {
            // Without a password it stays what it was: locked.
            results[index].outcome = ParseOutcome::refused(QString::fromUtf16(pdfLockedReason));
            continue;
        }
        const QString password = answer.input;
        // The retry queues under the PDF limit like any other job, so it runs on a worker and not
        // on the caller's thread. It gets the same folder as the first read, so the file is held
        // to it again.
        QFuture<ParseOutcome> retry = scheduler->run(formatName(FileFormat::Pdf),
            [self, path, password, folder = folders.value(path)] { return self->parseFile(path, password, folder); });
        co_await retry;
        ParseOutcome outcome = retry.result();
        if (outcome.kind == ParseOutcome::Kind::Refused && outcome.reason == QStringView(pdfWrongPasswordReason)) {
            auto showing = showBannerThere(alerts,
                { BannerKind::Error, QStringLiteral("PDF Password Protected"),
                    QStringLiteral("Incorrect password ") + QFileInfo(path).fileName(), {} });
            co_await std::move(showing);
            // A wrong password ends as a failure with the reader's own reason, and this batch does
            // not ask for it a second time.
            outcome = ParseOutcome::failed(outcome.reason);
        }
        results[index].outcome = outcome;
    }
    co_return results;
}

} // namespace corvane
