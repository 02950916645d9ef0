#include "integrations/autosync/FolderListing.h"

#include "foundation/Tasks.h"
#include "integrations/IntegrationSource.h"
#include "integrations/IntegrationSources.h"
#include "integrations/drive/DriveFolders.h"

namespace corvane {

namespace {
BrainFileHub::LocalEntry driveEntry(const DriveFolderPick& folder, const QStringList& ignoredFiles)
{
    BrainFileHub::LocalEntry entry;
    entry.path = drivefiles::folderLink(folder.id);
    entry.title = folder.name;
    for (const DriveFolderPick& child : folder.children) {
        entry.children.append(driveEntry(child, ignoredFiles));
    }
    for (const DriveFilePick& file : folder.files) {
        if (drivefiles::isIgnored(file, ignoredFiles)) {
            continue;
        }
        BrainFileHub::LocalEntry item;
        item.path = drivefiles::fileLink(file.id);
        item.title = file.name;
        item.isFile = true;
        entry.children.append(item);
    }
    return entry;
}

QCoro::Task<Result<std::optional<BrainFileHub::LocalEntry>>> listDriveFolder(
    DriveClient client, QString folderId, QStringList ignoredFiles, CancelToken token)
{
    auto walking = drivefolders::withContent(std::move(client), { folderId }, token);
    const Result<QList<DriveFolderPick>> folders = co_await std::move(walking);
    if (!folders) {
        co_return folders.error();
    }
    if (folders->isEmpty()) {
        co_return integrationError(IntegrationError::Remote, QStringLiteral("The Drive folder could not be read."));
    }
    co_return std::optional<BrainFileHub::LocalEntry>(driveEntry(folders->first(), ignoredFiles));
}
} // namespace

DiskFolderListing::DiskFolderListing(std::shared_ptr<NotesSource> notes, std::shared_ptr<IntegrationSources> drive)
    : m_notes(std::move(notes))
    , m_drive(std::move(drive))
{ }

QCoro::Task<Result<std::optional<BrainFileHub::LocalEntry>>> DiskFolderListing::list(QString path,
    QString integrationType, QStringList ignoredFiles, CancelToken token, std::optional<QUuid> integration)
{
    if (integrationType == u"googleDrive" && m_drive && integration) {
        const std::optional<QString> folderId = drivefiles::folderIdOfLink(path);
        if (!folderId || !DriveClient::isValidId(*folderId)) {
            co_return integrationError(
                IntegrationError::InvalidIdentifier, QStringLiteral("This is not a Drive folder link."));
        }
        auto listing = listDriveFolder(
            m_drive->driveClient(integration->toString(QUuid::WithoutBraces)), *folderId, ignoredFiles, token);
        co_return co_await std::move(listing);
    }
    const bool onDisk = integrationType.isEmpty() || integrationType == u"devonthink" || integrationType == u"obsidian"
        || integrationType == u"loqseq" || integrationType == u"roam" || integrationType == u"zoom";
    if (integrationType == u"appleNotes") {
        // The notes app answers at once (or says it is unavailable); no worker needed.
        co_return BrainFileHub::getAllLocalFiles(path, ignoredFiles, integrationType, m_notes.get());
    }
    if (!onDisk) {
        co_return integrationError(
            IntegrationError::Unsupported, QStringLiteral("This folder is listed by its own source."));
    }
    auto walking = offload([path, ignoredFiles, integrationType] {
        return BrainFileHub::getAllLocalFiles(path, ignoredFiles, integrationType);
    });
    co_return co_await std::move(walking);
}

} // namespace corvane
