/*
 * Helpers over the sets that link folders and brains to their file records, and chat threads to
 * their messages. The setters replace a whole set through the StoreContext, and updateFileCount
 * reads one back, filters it with nsSetToBrainfiles and writes the count to the folder record.
 * Changes stay in the context, as nothing here saves. Reads tell a failed lookup, a set that was
 * never made and an empty set apart.
 */
#include "store/BrainFileOperations.h"

#include "foundation/DebugLog.h"

namespace corvane {

namespace {
QList<QUuid> brainFilesWithoutSelf(const QUuid& self, const QList<BrainFiles>& files)
{
    QList<QUuid> ids;
    ids.reserve(files.size());
    for (const BrainFiles& file : files) {
        if (file.objectId != self) {
            ids.append(file.objectId);
        }
    }
    return ids;
}
} // namespace

// These texts are stored in the records' isFullyLoadedAsync field, so a changed spelling would no
// longer match records already written.
QString fileLoadedStatusText(FileLoadedStatus status)
{
    switch (status) {
    case FileLoadedStatus::fullyIndexed:
        return QStringLiteral("loadedState");
    case FileLoadedStatus::notIndexed:
        return QStringLiteral("unloadedState");
    case FileLoadedStatus::partiallyIndexed:
        return QStringLiteral("partiallyState");
    }
    return {};
}

void setBrainFilesWithBatching(const BrainFiles& folder, const QList<BrainFiles>& allFiles, StoreContext& context)
{
    print(QStringLiteral("setBrainFilesWithBatching - processing ") + QString::number(allFiles.size())
        + QStringLiteral(" files"));
    QList<QUuid> ids = brainFilesWithoutSelf(folder.objectId, allFiles);
    print(QStringLiteral("Filtered out self-reference, remaining files: ") + QString::number(ids.size()));
    context.setRelated(relationships::folderFiles, folder.objectId, std::move(ids));
}

void setBrainFilesWithBatching(const BrainItemNew& brain, const QList<BrainFiles>& allFiles, StoreContext& context)
{
    print(QStringLiteral("setBrainFilesWithBatching - processing ") + QString::number(allFiles.size())
        + QStringLiteral(" files"));
    // A brain is not a file record and cannot contain itself, so a null id is passed as self and
    // only records with a null id would be dropped.
    context.setRelated(relationships::brainFiles, brain.objectId, brainFilesWithoutSelf(QUuid(), allFiles));
}

QList<BrainFiles> nsSetToBrainfiles(const std::optional<QList<BrainFiles>>& set)
{
    if (!set) {
        print(QStringLiteral("NSSet is nil."));
        return {};
    }
    if (set->isEmpty()) {
        print(QStringLiteral("NSSet is empty."));
        return {};
    }
    QList<BrainFiles> files;
    for (const BrainFiles& file : *set) {
        // A record without a path compares as an empty string and is kept.
        if (file.path.value_or(QString()) != u"Main") {
            files.append(file);
        }
    }
    return files;
}

// The caller's folder object is changed as well as the context, so both hold the new count. An
// empty set stores 0, whereas a missing one returns before the count is touched.
Result<void> updateFileCount(BrainFiles& folder, StoreContext& context)
{
    auto set = context.related<BrainFiles>(relationships::folderFiles, folder.objectId);
    if (!set) {
        return set.error();
    }
    if (!*set) {
        print(QStringLiteral("BrainFiles set is nil."));
        return {};
    }
    const QList<BrainFiles> files = nsSetToBrainfiles(*set);
    const QString folderPath = folder.path.value_or(QString());
    const bool byParent = isFromExternalIntegration(folder);
    qint32 count = 0;
    for (const BrainFiles& file : files) {
        // The set may contain the folder itself, which must not count as its own content.
        if (file.objectId == folder.objectId) {
            continue;
        }
        if (byParent) {
            // Integration items have no real paths; their tree is kept through the parent ids.
            count += file.parentId == folder.id ? 1 : 0;
        } else {
            const QString path = file.path.value_or(QString());
            // For a folder "/docs", a record "/docs/a.txt" adds 1 and one whose path is "/docs"
            // adds 0. Records deeper in the tree count too if the set lists them, since the whole
            // path is searched.
            count += (path != folderPath && path.contains(folderPath)) ? 1 : 0;
        }
    }
    folder.fileCount = count;
    context.update(folder);
    return {};
}

// One sign is enough: the link to an integration, a path typical of a connected source, or the
// record type. updateFileCount relies on the answer to choose between parent ids and paths.
bool isFromExternalIntegration(const BrainFiles& record)
{
    if (record.externalIntegration) {
        return true;
    }
    const QString path = record.path.value_or(QString());
    if (path.contains(u"drive.google.com") || path.contains(u"notion.so")) {
        return true;
    }
    if (path.startsWith(u"x-coredata://")) {
        return true;
    }
    return record.type.value_or(QString()) == brainfilekind::integrations;
}

Result<QList<MessageRowCD>> messagesArray(const BrainMessages& thread, StoreContext& context)
{
    auto messages = context.related<MessageRowCD>(relationships::threadMessages, thread.objectId);
    if (!messages) {
        return messages.error();
    }
    // A thread whose set was never made gives an empty list; a failed read has already returned as
    // an error, so callers can tell the two apart.
    return messages->value_or(QList<MessageRowCD>());
}

} // namespace corvane
