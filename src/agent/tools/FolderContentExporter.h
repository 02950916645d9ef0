#pragma once

#include "agent/tools/ReActServiceTools.h"

#include <functional>

namespace corvane::agent {

/// Writes exported conversation text as new files in one folder: plain text and Markdown as they
/// are, PDF through the desktop's document writer when one is given. Formats it cannot write are
/// refused with a readable error; nothing is ever overwritten.
class FolderContentExporter : public ContentExporter
{
public:
    /// Lays `text` out as a PDF document at `path`; false when nothing was written.
    using PdfWriter = std::function<bool(const QString& text, const QString& path)>;

    explicit FolderContentExporter(QString folder, PdfWriter pdfWriter = {});

    /// The file path written, or nothing when the folder cannot be made or writing fails. The
    /// instruction is not applied: no model rewrites the text here.
    QCoro::Task<Result<std::optional<QString>>> exportContent(
        QString format, QString text, QString instruction) override;

    /// A path in `folder` named after the time that no file has yet.
    static QString freePath(const QString& folder, const QString& extension);

private:
    QString m_folder;
    PdfWriter m_pdfWriter;
};

} // namespace corvane::agent
