#pragma once

#include "brain/BrainFileHub.h"
#include "foundation/CancelToken.h"
#include "foundation/Result.h"

#include <QCoro/QCoroTask>

#include <memory>
#include <optional>

namespace corvane {

/// Where the auto-sync learns what a followed folder holds now: the folder's whole tree, or
/// nothing when the folder is ignored. An error when the folder cannot be listed (gone, no access,
/// the source cannot be asked); the folder is then left as it is. Must end when `token` is
/// cancelled.
class FolderListing
{
public:
    virtual ~FolderListing() = default;
    virtual QCoro::Task<Result<std::optional<BrainFileHub::LocalEntry>>> list(
        QString path, QString integrationType, QStringList ignoredFiles, CancelToken token)
        = 0;
};

/// Folders on disk, walked on a worker; the folders of a notes app through `notes`. Folders of
/// sources that are not on disk (drives, Notion) are errors: only their own source lists them, and
/// an empty answer would read as "everything deleted".
class DiskFolderListing final : public FolderListing
{
public:
    explicit DiskFolderListing(std::shared_ptr<NotesSource> notes);
    QCoro::Task<Result<std::optional<BrainFileHub::LocalEntry>>> list(
        QString path, QString integrationType, QStringList ignoredFiles, CancelToken token) override;

private:
    std::shared_ptr<NotesSource> m_notes;
};

} // namespace corvane
