/*
 * Keeps three parallel lists with one entry per opened folder, which open() grows together and
 * backTo() cuts to one common length. The same index in each describes the same step down, so the
 * last folder is the one on show and the first listing is the top level.
 */
#include "brain/filelist/FolderTrail.h"

#include "foundation/DebugLog.h"

namespace corvane::filelist {

void FolderTrail::clear()
{
    m_listings.clear();
    m_positions.clear();
    m_folders.clear();
}

std::optional<QUuid> FolderTrail::currentFolder() const
{
    return m_folders.isEmpty() ? std::nullopt : std::optional<QUuid>(m_folders.last());
}

std::optional<QList<BrainFiles>> FolderTrail::outermost() const
{
    return m_listings.isEmpty() ? std::nullopt : std::optional(m_listings.first());
}

void FolderTrail::open(QList<BrainFiles> listing, int position, const QUuid& folder)
{
    m_listings.append(std::move(listing));
    m_positions.append(position);
    m_folders.append(folder);
}

std::optional<QList<BrainFiles>> FolderTrail::backTo(int index)
{
    if (index < m_listings.size()) {
        m_listings = m_listings.mid(0, index + 1);
    } else {
        print("Navigation index ", index, " is at or beyond array bounds ", m_listings.size());
    }
    if (m_listings.isEmpty()) {
        return std::nullopt;
    }
    // With three folders open and index 1, two listings remain after the cut; the second is
    // returned and one folder stays open.
    QList<BrainFiles> shown = m_listings.takeLast();
    m_positions = m_positions.mid(0, m_listings.size());
    m_folders = m_folders.mid(0, m_listings.size());
    return shown;
}

} // namespace corvane::filelist
