#include "integrations/drive/DriveSource.h"

#include "brain/IndexingSessions.h"
#include "foundation/DebugLog.h"
#include "ingest/PdfSectionSplitter.h"
#include "ingest/TextFiles.h"

#include <QFile>
#include <QTemporaryDir>
#include <QUrl>
#include <QUrlQuery>

namespace corvane {

namespace {
const QString googleApps = QStringLiteral("application/vnd.google-apps.");

/// The export kind of a Google Workspace file; nothing for files stored as they are.
std::optional<QString> exportKind(const QString& mimeType)
{
    if (mimeType == googleApps + QStringLiteral("spreadsheet")) {
        return QStringLiteral("text/csv");
    }
    if (mimeType.startsWith(googleApps)) {
        return QStringLiteral("text/plain");
    }
    return std::nullopt;
}

QString extensionFor(const QString& mimeType)
{
    if (mimeType == u"application/pdf") {
        return QStringLiteral(".pdf");
    }
    if (mimeType == u"text/csv") {
        return QStringLiteral(".csv");
    }
    if (mimeType == u"text/markdown") {
        return QStringLiteral(".md");
    }
    if (mimeType.startsWith(u"text/")) {
        return QStringLiteral(".txt");
    }
    if (mimeType == u"application/vnd.openxmlformats-officedocument.wordprocessingml.document") {
        return QStringLiteral(".docx");
    }
    if (mimeType == u"image/png") {
        return QStringLiteral(".png");
    }
    if (mimeType == u"image/jpeg") {
        return QStringLiteral(".jpg");
    }
    return {};
}
} // namespace

std::optional<QString> driveFileIdOf(const QString& path)
{
    QString id = path.trimmed();
    const QUrl url(id);
    if (url.scheme() == u"https" || url.scheme() == u"http") {
        const QString fromQuery = QUrlQuery(url).queryItemValue(QStringLiteral("id"));
        if (!fromQuery.isEmpty()) {
            id = fromQuery;
        } else {
            const QStringList parts = url.path().split(u'/', Qt::SkipEmptyParts);
            const qsizetype marker
                = std::max(parts.indexOf(QStringLiteral("d")), parts.indexOf(QStringLiteral("folders")));
            id = marker >= 0 && marker + 1 < parts.size() ? parts.at(marker + 1) : QString();
        }
    }
    return DriveClient::isValidId(id) ? std::optional<QString>(id) : std::nullopt;
}

DriveSource::DriveSource(DriveClient client, std::shared_ptr<ParserDispatch> parsers)
    : m_client(std::move(client))
    , m_parsers(std::move(parsers))
{ }

QCoro::Task<bool> DriveSource::authenticate()
{
    co_return true;
}

QCoro::Task<ParseOutcome> DriveSource::fetchOne(QString path)
{
    const std::optional<QString> id = driveFileIdOf(path);
    if (!id) {
        co_return ParseOutcome::failed(QStringLiteral("This is not a Drive file."));
    }
    auto asking = m_client.file(*id);
    const Result<DriveItem> item = co_await std::move(asking);
    if (!item) {
        co_return ParseOutcome::failed(item.error().message());
    }
    if (item->isFolder()) {
        co_return ParseOutcome::refused(QStringLiteral("Folders are read through their files."));
    }
    m_mimeTypes.insert(path, item->mimeType);
    if (const std::optional<QString> kind = exportKind(item->mimeType)) {
        auto exporting = m_client.exportFile(*id, *kind);
        const Result<QByteArray> body = co_await std::move(exporting);
        if (!body) {
            co_return ParseOutcome::failed(body.error().message());
        }
        co_return ParseOutcome::fromText(QString::fromUtf8(*body));
    }
    const QString extension = extensionFor(item->mimeType);
    if (extension.isEmpty() || !m_parsers) {
        co_return ParseOutcome::refused(QStringLiteral("Files of this kind are not read."));
    }
    auto downloading = m_client.download(*id);
    const Result<QByteArray> bytes = co_await std::move(downloading);
    if (!bytes) {
        co_return ParseOutcome::failed(bytes.error().message());
    }
    // A private folder of its own, gone with the parse whatever its outcome.
    QTemporaryDir folder;
    if (!folder.isValid()) {
        co_return ParseOutcome::failed(QStringLiteral("No temporary folder could be made."));
    }
    const QString file = folder.filePath(QStringLiteral("drive-file") + extension);
    QFile out(file);
    if (!out.open(QIODevice::WriteOnly) || out.write(*bytes) != bytes->size()) {
        co_return ParseOutcome::failed(QStringLiteral("The file could not be written for reading."));
    }
    out.close();
    std::shared_ptr<ParserDispatch> parsers = m_parsers;
    auto parsing = parsers->parseFiles({ file }, ParseMode::Background, WebAddressOrigin::outside);
    const QList<ParsedFile> parsed = co_await std::move(parsing);
    co_return parsed.isEmpty() ? ParseOutcome::failed(QStringLiteral("The file could not be read."))
                               : parsed.first().outcome;
}

bool isCsvContent(const QString& text)
{
    const QStringList lines = text.split(u'\n');
    if (lines.size() < 2) {
        return false;
    }
    const QString first = lines.first().trimmed();
    const qsizetype commas = first.count(u',');
    if (first.isEmpty() || commas == 0) {
        return false;
    }
    for (qsizetype i = 1; i < std::min<qsizetype>(5, lines.size()); ++i) {
        if (std::abs(lines[i].count(u',') - commas) > 1) {
            return false;
        }
    }
    return true;
}

DocumentList DriveSource::split_text(const QString& text, const QString& key) const
{
    const QString mimeType = m_mimeTypes.value(key, QStringLiteral("unknown"));
    if (mimeType == googleApps + QStringLiteral("spreadsheet") || isCsvContent(text)) {
        const QString rows = csvToText(text);
        // A sheet of headers alone has no rows to cut; its text still reaches a chunk.
        if (!rows.isEmpty()) {
            print(QStringLiteral("Using CSV parser for Google Sheets content - MIME type: ") + mimeType);
            return splitCsvRows(FileMetadata { key, rows });
        }
    }
    if (mimeType == u"application/pdf" || mimeType.startsWith(u"image/")) {
        print(QStringLiteral("Using PDF parser for PDF or image content - MIME type: ") + mimeType);
        return splitPdfText(text, key);
    }
    return markdownSplit(FileMetadata { key, text });
}

QCoro::Task<ParsedTexts> DriveSource::fetchItems(QList<IntegrationUploadInfo> items)
{
    ParsedTexts texts;
    for (const IntegrationUploadInfo& item : std::as_const(items)) {
        if (texts.contains(item.filePath)) {
            continue;
        }
        auto fetching = fetchOne(item.filePath);
        texts.insert(item.filePath, co_await std::move(fetching));
    }
    co_return texts;
}

} // namespace corvane
