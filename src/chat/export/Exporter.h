#pragma once

#include "ai/tools/ActiveBrain.h"
#include "chat/export/ExportTypes.h"
#include "foundation/CancelToken.h"
#include "foundation/Result.h"

#include <QByteArray>
#include <QString>

#include <QCoro/QCoroTask>

#include <functional>
#include <memory>
#include <optional>

namespace corvane {
class LanguageIdentifier;
class PdfDocumentWriter;
} // namespace corvane

namespace corvane::chat {

/// Error codes of the "export" domain.
enum class ExportError
{
    NoFolder = 1,
    WriteFailed,
    Cancelled,
    RenderFailed,
    PresentationsUnavailable,
};

inline const QString exportErrorDomain = QStringLiteral("export");

/// The user's chat model as the exports ask it: one prompt, the whole answer. Whatever the prompt
/// carries of the user's text is redacted on its way out, under the setting of the brain the text
/// is from (the general chat's when it is from none), and the answer has the real values back.
class ExportModel
{
public:
    virtual ~ExportModel();
    /// The answer, or the failure (never a failure's text as if it were the answer).
    virtual QCoro::Task<Result<QString>> complete(QString prompt, ActiveBrain brain, CancelToken cancel) = 0;
};

/// Writes a presentation file from the model's slide JSON.
class PresentationWriter
{
public:
    virtual ~PresentationWriter();
    /// Whether presentations can be made here at all; checked before any model is asked.
    virtual bool isAvailable() const = 0;
    /// Writes the presentation at `path`; the number of slides, or the failure (no file then).
    virtual Result<int> writePresentation(const QString& slidesJson, const QString& title, const QString& path) = 0;
};

/// What exporters are made with. The folder is where every export is written; the others must
/// outlive the exporters (the PDF and presentation writers are needed only by their formats).
struct ExportEnvironment
{
    /// The "exports" folder of the application folder; empty when there is no application folder.
    QString exportsFolder;
    ExportModel* model = nullptr;
    const PdfDocumentWriter* pdf = nullptr;
    PresentationWriter* presentations = nullptr;
    const LanguageIdentifier* language = nullptr;
    /// The brain whose text is exported: a rewrite is redacted under its setting. The general
    /// chat when left as it is.
    ActiveBrain brain;
};

/// One export of one text into one file of its format: an optional rewrite by the chat model,
/// the thinking blocks removed, the file rendered and written atomically into the exports folder
/// under a name from the text's start that no other file there has ("name (2).pdf"). A failure at
/// any step writes no file. GUI thread (the rendering itself runs on a worker); one exporter
/// serves one export.
class Exporter
{
public:
    explicit Exporter(ExportEnvironment environment);
    virtual ~Exporter();
    Exporter(const Exporter&) = delete;
    Exporter& operator=(const Exporter&) = delete;

    virtual ExportType type() const = 0;
    /// The written file's path, or the failure. An absent or empty instruction asks no model;
    /// a cancelled export writes nothing and ends with `Cancelled`.
    virtual QCoro::Task<Result<QString>> exportText(
        QString text, std::optional<QString> instruction, CancelToken cancel);

    /// The rewrite prompt: the instruction, ". Use markdown formatting when required.\n\n", the text.
    static QString rewritePrompt(const QString& text, const QString& instruction);
    /// `firstGraphemes(source, 25)` made a safe file name.
    static QString baseName(const QString& source);
    /// Writes `bytes` as `base` + `extension` in `folder` (made when missing), choosing "base (2)",
    /// "base (3)", … when the name is taken. The path written, or the failure (no file then).
    static Result<QString> writeUnique(
        const QString& folder, const QString& base, const QString& extension, const QByteArray& bytes);

protected:
    /// The file's content and the text its name is taken from.
    struct Rendered
    {
        QByteArray bytes;
        QString nameSource;
    };
    using Renderer = std::function<Result<Rendered>()>;
    /// The rendering of the cleaned text as a job for a worker thread, so that a long document
    /// never stalls the windows. The job holds copies of what it needs (the environment's writers
    /// outlive every export), never the exporter, and touches no widget or pixmap.
    virtual Renderer renderer(QString cleaned) const = 0;
    /// "Exporting to <format>" and the rest of the log lines name the format this way.
    QString logName() const;

    ExportEnvironment m_environment;
};

/// Plain text: the cleaned text as it is, UTF-8.
class TextExporter : public Exporter
{
public:
    using Exporter::Exporter;
    ExportType type() const override { return ExportType::txt; }

protected:
    Renderer renderer(QString cleaned) const override;
};

/// Markdown: the cleaned text as it is, UTF-8.
class MDExporter : public Exporter
{
public:
    using Exporter::Exporter;
    ExportType type() const override { return ExportType::md; }

protected:
    Renderer renderer(QString cleaned) const override;
};

/// PDF: the Markdown laid out by the desktop's PDF writer; named from the rendered text.
class PDFExporter : public Exporter
{
public:
    using Exporter::Exporter;
    ExportType type() const override { return ExportType::pdf; }

protected:
    Renderer renderer(QString cleaned) const override;
};

/// Word: the Markdown as a Word document (US Letter, one-inch margins, author "Corvane", the
/// title from the first 50 characters); named from the rendered text.
class DOCXExporter : public Exporter
{
public:
    using Exporter::Exporter;
    ExportType type() const override { return ExportType::docx; }

protected:
    Renderer renderer(QString cleaned) const override;
};

/// The exporter of a format, new for each call.
std::unique_ptr<Exporter> exporterFor(ExportType type, const ExportEnvironment& environment);

/// Writes `text` once in the format, as the agent's and the workflows' export tools do: with the
/// user's instruction when there is one, the exporter kept alive until its export has ended. The
/// path of the written file.
QCoro::Task<Result<QString>> exportOnce(
    ExportType type, ExportEnvironment environment, QString text, QString instruction, CancelToken token);

/// The plain text of rendered Markdown (what a reader sees), for file names and titles.
QString renderedPlainText(const QString& markdown);

} // namespace corvane::chat
