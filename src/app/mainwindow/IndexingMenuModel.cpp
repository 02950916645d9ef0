#include "app/mainwindow/IndexingMenuModel.h"

namespace corvane::mainwindow {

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

void IndexingMenuModel::reset()
{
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
