#pragma once

#include "ingest/ParserDispatch.h"
#include "integrations/IntegrationSource.h"
#include "integrations/drive/DriveClient.h"

#include <QHash>

#include <memory>

namespace corvane {

/// The Drive file id a brain file's path names: a link to a file or folder ("…/file/d/<id>/…",
/// "…/folders/<id>", "…?id=<id>") or a bare id; nothing when the path names none that is valid.
std::optional<QString> driveFileIdOf(const QString& path);

/// The files of one Drive connection as brain files: Google Docs and Slides exported as text,
/// Sheets as CSV, other files downloaded (capped) into a private temporary folder and read by the
/// document parsers of their format. Each item succeeds or fails on its own.
class DriveSource final : public IntegrationSource
{
public:
    DriveSource(DriveClient client, std::shared_ptr<ParserDispatch> parsers);

    QString typeName() const override { return QStringLiteral("GoogleDriveAPI"); }
    QCoro::Task<bool> authenticate() override;
    QCoro::Task<ParsedTexts> fetchItems(QList<IntegrationUploadInfo> items) override;

    QCoro::Task<ParseOutcome> fetchOne(QString path);

    /// The text a fetch delivered under `key`, cut as its MIME type asks: Sheets (or any text that
    /// reads as comma-separated rows) row by row, PDFs and the text read from images along their
    /// paragraphs and sections, everything else (Docs and Slides exports, plain text, a key no
    /// fetch delivered) along its Markdown headings.
    DocumentList split_text(const QString& text, const QString& key) const override;

private:
    DriveClient m_client;
    std::shared_ptr<ParserDispatch> m_parsers;
    /// The MIME type of each item fetched, by the key its text was delivered under.
    QHash<QString, QString> m_mimeTypes;
};

/// Text whose first five lines hold commas in nearly the same number (one more or fewer than the
/// first line), as a CSV export does; semicolons and tabs do not count.
bool isCsvContent(const QString& text);

} // namespace corvane
