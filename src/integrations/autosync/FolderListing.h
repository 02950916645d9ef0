#pragma once

#include "brain/BrainFileHub.h"
#include "foundation/CancelToken.h"
#include "foundation/Result.h"

#include <QCoro/QCoroTask>

#include <memory>
#include <optional>

namespace corvane {

class IntegrationSources;

/// Where the auto-sync learns what a followed folder holds now: the folder's whole tree, or
/// nothing when the folder is ignored. An error when the folder cannot be listed (gone, no access,
/// the source cannot be asked); the folder is then left as it is. `integration` is the key of the
/// integration the folder came through, when it did. Must end when `token` is cancelled.
class FolderListing
{
public:
    virtual ~FolderListing() = default;
    virtual QCoro::Task<Result<std::optional<BrainFileHub::LocalEntry>>> list(QString path, QString integrationType,
        QStringList ignoredFiles, CancelToken token, std::optional<QUuid> integration)
        = 0;
};

/// Folders on disk, walked on a worker; the folders of a notes app through `notes`; Drive folders
/// through their connection's Drive (links, as the rows hold them). Folders of other sources that
/// are not on disk (Notion) are errors: only their own source lists them, and an empty answer would
/// read as "everything deleted".
class DiskFolderListing final : public FolderListing
{
public:
    explicit DiskFolderListing(std::shared_ptr<NotesSource> notes, std::shared_ptr<IntegrationSources> drive = nullptr);
    QCoro::Task<Result<std::optional<BrainFileHub::LocalEntry>>> list(QString path, QString integrationType,
        QStringList ignoredFiles, CancelToken token, std::optional<QUuid> integration) override;

private:
    std::shared_ptr<NotesSource> m_notes;
    std::shared_ptr<IntegrationSources> m_drive;
};

} // namespace corvane
