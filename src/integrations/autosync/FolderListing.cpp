#include "integrations/autosync/FolderListing.h"

#include "foundation/Tasks.h"
#include "integrations/IntegrationSource.h"

namespace corvane {

DiskFolderListing::DiskFolderListing(std::shared_ptr<NotesSource> notes)
    : m_notes(std::move(notes))
{ }

QCoro::Task<Result<std::optional<BrainFileHub::LocalEntry>>> DiskFolderListing::list(
    QString path, QString integrationType, QStringList ignoredFiles, CancelToken)
{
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
