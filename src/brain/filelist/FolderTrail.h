#pragma once

#include "store/Entities.h"

#include <QList>
#include <QUuid>

#include <optional>

namespace corvane::filelist {

/// The folders a file list has opened, outermost first: for each, the listing it was opened from,
/// its position there and its row. A breadcrumb takes the list back to the listing of its depth.
class FolderTrail
{
public:
    bool isEmpty() const { return m_listings.isEmpty(); }
    void clear();
    /// The folder whose children the list shows; none at the top level.
    std::optional<QUuid> currentFolder() const;
    /// The listing the first folder was opened from; none at the top level.
    std::optional<QList<BrainFiles>> outermost() const;
    /// For each folder opened, its position in the listing it was opened from.
    const QList<int>& positions() const { return m_positions; }

    /// `folder`, at `position` of `listing`, is opened.
    void open(QList<BrainFiles> listing, int position, const QUuid& folder);
    /// Back to the listing breadcrumb `index` (from 1) was opened from; the folders after it are
    /// no longer open. Nothing to show when the trail is too short to hold that listing.
    std::optional<QList<BrainFiles>> backTo(int index);

private:
    QList<QList<BrainFiles>> m_listings;
    QList<int> m_positions;
    QList<QUuid> m_folders;
};

} // namespace corvane::filelist
