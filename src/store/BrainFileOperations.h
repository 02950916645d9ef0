#pragma once

#include "foundation/Result.h"
#include "store/Entities.h"
#include "store/StoreContext.h"

#include <QList>

#include <optional>

namespace corvane {

/// Kinds of brain records kept as raw values in the store.
namespace brainfilekind {
/// `BrainFileType.integrations`: an item of a connected source.
inline const QString integrations = QStringLiteral("integrations");
/// `FileLoadedType.indexed`, the one load state that counts as indexed.
inline constexpr qint16 indexedLoadType = 1;
} // namespace brainfilekind

/// `FileLoadedStatus`: the summary indexing state kept in `BrainFiles.isFullyLoadedAsync`.
enum class FileLoadedStatus
{
    fullyIndexed,
    notIndexed,
    partiallyIndexed
};
QString fileLoadedStatusText(FileLoadedStatus status);

/// Replaces the folder's `brainFiles` set by `allFiles`, leaving out the folder itself. Waits in the
/// context like any change; the caller saves.
void setBrainFilesWithBatching(const BrainFiles& folder, const QList<BrainFiles>& allFiles, StoreContext& context);
/// The same for a brain's file set.
void setBrainFilesWithBatching(const BrainItemNew& brain, const QList<BrainFiles>& allFiles, StoreContext& context);

/// The records of a `brainFiles` set as a list, without the placeholder record "Main"; a missing
/// or empty set gives an empty list.
QList<BrainFiles> nsSetToBrainfiles(const std::optional<QList<BrainFiles>>& set);

/// Recounts the files below a folder record into `fileCount` (the record is updated in the
/// context; nothing is saved). A folder without a set keeps its count.
Result<void> updateFileCount(BrainFiles& folder, StoreContext& context);

/// Whether the record comes from a connected source rather than the local disk or the web.
bool isFromExternalIntegration(const BrainFiles& record);

/// A chat thread's messages, in no defined order; empty when the thread has none.
Result<QList<MessageRowCD>> messagesArray(const BrainMessages& thread, StoreContext& context);

} // namespace corvane
