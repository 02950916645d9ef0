#pragma once

#include "brain/BrainFileGraph.h"
#include "brain/BrainFileHub.h"

#include <QHash>
#include <QList>
#include <QUuid>

namespace corvane::autosync {

/// The followed folders whose tree is listed: rows reachable from `roots` that take part in
/// auto-sync (`canSync`), are folders and have no followed folder above them. Placeholder rows are
/// walked through; each row once.
QList<QUuid> foldersToList(const BrainFileGraph& graph, const QList<QUuid>& roots);

/// What bringing a brain's rows in line with its listings changed.
struct SyncChanges
{
    /// Rows whose item is gone, now waiting for their content to leave the brain.
    int markedGone = 0;
    /// Rows whose item is back after a deletion.
    int restored = 0;
    /// New rows for items that appeared (a new folder counts once).
    int added = 0;
    bool any() const { return markedGone + restored + added > 0; }
    SyncChanges& operator+=(const SyncChanges& other);
};

inline const QString goneInAutoSyncText = QStringLiteral("File is deleted in AutoSync");

/// Brings the rows under `folder` in line with `listing`, the folder's tree as listed now: rows
/// whose item is not listed are marked gone (a folder's indexed rows below it with it); gone rows
/// listed again return to indexed; listed items without a row get new rows under the folder they
/// were listed in. Rows that do not take part (`canSync` off) are left alone and their items add
/// nothing. Rows already marked gone are not counted again, so a second pass over the same listing
/// changes nothing.
SyncChanges applyListing(BrainFileGraph& graph, const QUuid& folder, const BrainFileHub::LocalEntry& listing);

} // namespace corvane::autosync
