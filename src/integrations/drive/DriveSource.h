#pragma once

#include "ingest/ParserDispatch.h"
#include "integrations/IntegrationSource.h"
#include "integrations/drive/DriveClient.h"

#include <memory>

namespace corvane {

/// The Drive file id a brain file's path names: a link to a file or folder ("…/file/d/<id>/…",
/// "…/folders/<id>", "…?id=<id>") or a bare id; nothing when the path names none that is valid.
std::optional<QString> driveFileIdOf(const QString& path);

/// A text read from Drive with the MIME type it came as, so the text is cut the way its kind asks.
struct DriveText
{
    QString text;
    QString mimeType;
};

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

private:
    DriveClient m_client;
    std::shared_ptr<ParserDispatch> m_parsers;
};

} // namespace corvane
