/*
 * Holds the files being indexed and a count of finished ones, and derives the searched list and
 * header text from them. Status changes either go straight into the shown values or are collected
 * under a mutex and applied as one batch when a timer fires on the model's thread. Both routes use
 * the file's path as the key, so a new status replaces the earlier entry in place.
 */
#include "app/mainwindow/IndexingMenuModel.h"

#include <QTimer>

namespace corvane::mainwindow {

// The result is a fraction from 0 to 1, not a number out of 100. Each status has a fixed value, so
// a file stays at 0.5 for as long as it is being indexed.
double FileIndexing::progressPercentage() const
{
    switch (status) {
    case Status::queued:
        return 0.0;
    case Status::beginIndexing:
        return 0.5;
    case Status::indexingDone:
        return 1.0;
    }
    return 0.0;
}

QString FileIndexing::shownName() const
{
    if (displayName) {
        return *displayName;
    }
    // Empty sections are skipped, so "/docs/report/" gives "report" just as "/docs/report" does.
    return path.section(QLatin1Char('/'), -1, -1, QString::SectionSkipEmpty);
}

void IndexingMenuModel::report(const FileIndexing& entry)
{
    progressingBrainfile.update([&entry](QList<FileIndexing>& entries) {
        for (FileIndexing& existing : entries) {
            if (existing.path == entry.path) {
                existing = entry;
                return;
            }
        }
        entries.append(entry);
    });
    if (entry.status == FileIndexing::Status::indexingDone) {
        indexDoneCount.set(indexDoneCount.get() + 1);
    }
}

void IndexingMenuModel::updateFileIndexingStatus(
    const QString& path, const std::optional<QString>& displayName, FileIndexing::Status status)
{
    bool schedule = false;
    {
        std::lock_guard lock(m_pendingMutex);
        const FileIndexing entry { path, displayName, status };
        auto existing = std::find_if(
            m_pending.begin(), m_pending.end(), [&path](const FileIndexing& pending) { return pending.path == path; });
        if (existing != m_pending.end()) {
            *existing = entry;
        } else {
            m_pending.append(entry);
        }
        // Counted apart from the entries, because a later status for the same path may overwrite
        // this one before the flush sees it.
        if (status == FileIndexing::Status::indexingDone) {
            ++m_pendingDone;
        }
        schedule = !m_flushScheduled;
        m_flushScheduled = true;
    }
    // Only the call that finds no flush scheduled gets here; later ones just join the batch. The
    // timer is started through the model's own thread, so worker threads can report without
    // touching the shown values.
    if (schedule) {
        QMetaObject::invokeMethod(
            this, [this] { QTimer::singleShot(flushIntervalMs, this, [this] { flushPending(); }); });
    }
}

void IndexingMenuModel::flushPending()
{
    QList<FileIndexing> taken;
    int done = 0;
    {
        std::lock_guard lock(m_pendingMutex);
        taken.swap(m_pending);
        done = m_pendingDone;
        m_pendingDone = 0;
        m_flushScheduled = false;
    }
    if (taken.isEmpty()) {
        return;
    }
    progressingBrainfile.update([&taken](QList<FileIndexing>& entries) {
        for (const FileIndexing& entry : std::as_const(taken)) {
            auto existing = std::find_if(entries.begin(), entries.end(),
                [&entry](const FileIndexing& shown) { return shown.path == entry.path; });
            if (existing != entries.end()) {
                *existing = entry;
            } else {
                entries.append(entry);
            }
        }
    });
    indexDoneCount.set(indexDoneCount.get() + done);
}

// The scheduled flag is left alone: a timer already set still fires, and then finds either an
// empty batch or the changes reported since.
void IndexingMenuModel::reset()
{
    {
        std::lock_guard lock(m_pendingMutex);
        m_pending.clear();
        m_pendingDone = 0;
    }
    progressingBrainfile.set({});
    indexDoneCount.set(0);
}

QList<FileIndexing> IndexingMenuModel::filteredBrainFiles() const
{
    const QString& search = searchText.get();
    if (search.isEmpty()) {
        return progressingBrainfile.get();
    }
    QList<FileIndexing> kept;
    for (const FileIndexing& entry : progressingBrainfile.get()) {
        if (entry.path.contains(search, Qt::CaseInsensitive)
            || (entry.displayName && entry.displayName->contains(search, Qt::CaseInsensitive))) {
            kept.append(entry);
        }
    }
    return kept;
}

int IndexingMenuModel::filteredIndexDoneCount() const
{
    if (searchText.get().isEmpty()) {
        return indexDoneCount.get();
    }
    int done = 0;
    for (const FileIndexing& entry : filteredBrainFiles()) {
        done += entry.status == FileIndexing::Status::indexingDone ? 1 : 0;
    }
    return done;
}

QString IndexingMenuModel::headerText() const
{
    return QStringLiteral("Indexing -  %1/%2").arg(filteredIndexDoneCount()).arg(filteredBrainFiles().size());
}

} // namespace corvane::mainwindow
