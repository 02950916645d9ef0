/*
 * Carries a text through an export: optional rewrite by the chat model, removal of thinking
 * blocks, rendering, then writing under a free name. The base class holds this sequence, and the
 * formats here supply only a rendering job that returns the bytes together with the text the file
 * name comes from. The coroutine uses the exporter's environment after its waits, so the exporter
 * must live until the task ends. Cancellation is checked after the model's answer and again after
 * rendering, before the folder is touched.
 */
#include "chat/export/Exporter.h"

#include "chat/export/DocxWriter.h"
#include "chat/export/KeynoteExporter.h"
#include "foundation/AtomicFile.h"
#include "foundation/DebugLog.h"
#include "foundation/Graphemes.h"
#include "foundation/SafePath.h"
#include "foundation/Tasks.h"
#include "platform/PdfDocumentWriter.h"
#include "text/FileUtilities.h"
#include "text/MarkdownRenderer.h"

#include <QDir>
#include <QFile>

namespace corvane::chat {

namespace {

// Both limits count graphemes, so an accented letter or an emoji built from several code points is
// not cut in half.
constexpr qsizetype nameCharacters = 25;
constexpr qsizetype titleCharacters = 50;

AppError exportError(ExportError code, const QString& message)
{
    return AppError(exportErrorDomain, int(code), message);
}

} // namespace

// Defining the destructors here gives these interfaces one home for their virtual tables on common
// ABIs, instead of a copy in each file that includes the header.
ExportModel::~ExportModel() = default;
PresentationWriter::~PresentationWriter() = default;

Exporter::Exporter(ExportEnvironment environment)
    : m_environment(std::move(environment))
{ }

Exporter::~Exporter() = default;

QString Exporter::logName() const
{
    return rawValue(type()).toUpper();
}

QString Exporter::rewritePrompt(const QString& text, const QString& instruction)
{
    return instruction + QStringLiteral(". Use markdown formatting when required.\n\n") + text;
}

QString Exporter::baseName(const QString& source)
{
    return sanitizedFileName(firstGraphemes(source, nameCharacters));
}

// An empty byte array is valid and leaves an empty file, which lets a caller reserve a name and
// fill the file itself.
Result<QString> Exporter::writeUnique(
    const QString& folder, const QString& base, const QString& extension, const QByteArray& bytes)
{
    if (folder.isEmpty() || !QDir().mkpath(folder)) {
        return exportError(ExportError::NoFolder, QStringLiteral("The exports folder is not available."));
    }
    // For base "Plan" and extension ".pdf" the first try is "Plan.pdf", the second "Plan (2).pdf",
    // and the last "Plan (9999).pdf".
    for (int attempt = 1; attempt < 10000; ++attempt) {
        const QString name
            = (attempt == 1 ? base : base + QStringLiteral(" (") + QString::number(attempt) + u')') + extension;
        Result<QString> path = childPath(folder, name);
        if (!path) {
            return path.error();
        }
        // The empty file holds the name while the content is written beside it and renamed in,
        // so two exports of the same name never write the same file.
        QFile reserved(*path);
        // NewOnly makes the check and the creation one step: it fails if the file exists, so no
        // other export can take the name in between. A failure with the file present means the
        // name is taken and the next number is tried; any other failure would repeat for every
        // number, so it ends the search.
        if (!reserved.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
            if (QFile::exists(*path)) {
                continue;
            }
            return exportError(ExportError::WriteFailed, QStringLiteral("The export file could not be created."));
        }
        reserved.close();
        if (Result<void> written = writeFileAtomically(*path, bytes); !written) {
            // Removes the empty placeholder; otherwise a failed export would leave a file behind
            // and keep its name occupied.
            QFile::remove(*path);
            return written.error();
        }
        return *path;
    }
    return exportError(ExportError::WriteFailed, QStringLiteral("Too many exports share this name."));
}

QCoro::Task<Result<QString>> Exporter::exportText(QString text, std::optional<QString> instruction, CancelToken cancel)
{
    const QString format = logName();
    print(QStringLiteral("Exporting to ") + format + QStringLiteral(" - content length: ")
        + QString::number(text.size()) + QStringLiteral(" chars"));
    // An absent and an empty instruction are treated alike: the text goes on unchanged and a
    // missing model is no error.
    if (instruction && !instruction->isEmpty()) {
        print(QStringLiteral("Got instruction (") + QString::number(instruction->size())
            + QStringLiteral(" chars) - using LLM to reformat"));
        if (!m_environment.model) {
            co_return exportError(ExportError::RenderFailed, QStringLiteral("No chat model is available."));
        }
        auto asking = m_environment.model->complete(rewritePrompt(text, *instruction), m_environment.brain, cancel);
        Result<QString> rewritten = co_await std::move(asking);
        // A failed rewrite ends the export; the original text is not exported in its place.
        if (!rewritten) {
            print(QStringLiteral("Export to ") + format + QStringLiteral(" failed at the model: "),
                rewritten.error().describe());
            co_return rewritten.error();
        }
        print(
            QStringLiteral("Final applyConvert in: ") + QString::number(rewritten->size()) + QStringLiteral(" chars"));
        text = *rewritten;
    } else {
        print(QStringLiteral("No instructions - exporting content directly"));
    }
    // A cancellation during the model's work is caught here, before a worker is given the
    // rendering.
    if (cancel.isCancelled()) {
        co_return exportError(ExportError::Cancelled, QStringLiteral("The export was cancelled."));
    }
    const QString cleaned = removeThinkingBlocks(text);
    // The renderer function itself runs here and only builds the job; the job then runs on a
    // worker. It must capture values rather than this.
    auto rendering = offload(renderer(cleaned));
    Result<Rendered> rendered = co_await std::move(rendering);
    // Tested before the rendering result, so a cancelled export ends as Cancelled even when
    // rendering failed too.
    if (cancel.isCancelled()) {
        co_return exportError(ExportError::Cancelled, QStringLiteral("The export was cancelled."));
    }
    if (!rendered) {
        print(QStringLiteral("Error rendering ") + format + QStringLiteral(": "), rendered.error().describe());
        co_return rendered.error();
    }
    // The name comes from the renderer's choice of text: for "# Plan", plain text and Markdown
    // offer the source with its "# ", while PDF and Word offer the rendered text.
    Result<QString> written = writeUnique(
        m_environment.exportsFolder, baseName(rendered->nameSource), fileExtension(type()), rendered->bytes);
    if (!written) {
        print(QStringLiteral("Error saving ") + format + QStringLiteral(": "), written.error().describe());
        co_return written.error();
    }
    print(format + QStringLiteral(" saved (") + QString::number(rendered->bytes.size()) + QStringLiteral(" bytes)"));
    co_return QString(*written);
}

Exporter::Renderer TextExporter::renderer(QString cleaned) const
{
    return [cleaned = std::move(cleaned)]() -> Result<Rendered> {
        return Rendered { cleaned.toUtf8(), cleaned };
    };
}

Exporter::Renderer MDExporter::renderer(QString cleaned) const
{
    return [cleaned = std::move(cleaned)]() -> Result<Rendered> {
        return Rendered { cleaned.toUtf8(), cleaned };
    };
}

QString renderedPlainText(const QString& markdown)
{
    // The default style is enough because only the characters are kept, not their look.
    return renderMarkdown(markdown, MarkdownStyle {}).text().trimmed();
}

Exporter::Renderer PDFExporter::renderer(QString cleaned) const
{
    // Copies the writer's pointer out of the environment, so the job does not reach back into the
    // exporter from the worker thread. The writer itself must outlive the job.
    return [pdf = m_environment.pdf, cleaned = std::move(cleaned)]() -> Result<Rendered> {
        if (!pdf) {
            return exportError(ExportError::RenderFailed, QStringLiteral("PDF documents cannot be made here."));
        }
        Result<QByteArray> written = pdf->markdownPdf(cleaned);
        if (!written) {
            return written.error();
        }
        return Rendered { *written, renderedPlainText(cleaned) };
    };
}

Exporter::Renderer DOCXExporter::renderer(QString cleaned) const
{
    return [cleaned = std::move(cleaned)]() -> Result<Rendered> {
        // Rendered once and used twice: up to 50 graphemes become the document title, and the
        // whole text goes back as the name source, which baseName cuts to 25.
        const QString plain = renderedPlainText(cleaned);
        DocxOptions options;
        options.author = QStringLiteral("Corvane");
        options.title = firstGraphemes(plain, titleCharacters);
        Result<QByteArray> docx = markdownDocx(cleaned, options);
        if (!docx) {
            return docx.error();
        }
        return Rendered { *docx, plain };
    };
}

std::unique_ptr<Exporter> exporterFor(ExportType type, const ExportEnvironment& environment)
{
    switch (type) {
    case ExportType::pdf:
        return std::make_unique<PDFExporter>(environment);
    case ExportType::docx:
        return std::make_unique<DOCXExporter>(environment);
    case ExportType::txt:
        return std::make_unique<TextExporter>(environment);
    case ExportType::md:
        return std::make_unique<MDExporter>(environment);
    case ExportType::keynote:
        return std::make_unique<KeynoteExporter>(environment);
    }
    // Reached only by a value outside the enumerators; callers thus always get an exporter and
    // need no null check.
    return std::make_unique<TextExporter>(environment);
}

QCoro::Task<Result<QString>> exportOnce(
    ExportType type, ExportEnvironment environment, QString text, QString instruction, CancelToken token)
{
    // The exporter lives in this frame until its export has ended.
    const std::unique_ptr<Exporter> exporter = exporterFor(type, environment);
    // An empty instruction becomes an absent one, so no model is asked. The task is awaited in
    // this coroutine, which keeps the exporter alive through every suspension.
    auto exporting = exporter->exportText(
        std::move(text), instruction.isEmpty() ? std::nullopt : std::optional(instruction), std::move(token));
    co_return co_await std::move(exporting);
}

} // namespace corvane::chat
