/*
 * Collects the progress of an indexing run and publishes it in batches. Reports from any thread
 * land in a buffer guarded by m_pendingMutex; the first one starts a timer on the model's thread,
 * and its flush hands the whole batch to apply, which updates the rows, the done count and the
 * list view's signal. Rows are found by path through an index that has to match the published list
 * position by position. Ending a run empties the buffer first and the shown state second.
 */
#include "mainwindow/IndexingMenuModel.h"

#include "foundation/MainThread.h"

#include <QTimer>
#include <QUrl>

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
    // A page that answered with an error or nothing has an empty title: the row is not left nameless.
    if (displayName && !displayName->trimmed().isEmpty()) {
        return *displayName;
    }
    const QUrl address(path);
    if (address.scheme() == u"http" || address.scheme() == u"https") {
        // Without its scheme the address still begins with two slashes, which mid(2) cuts off.
        return address.toDisplayString(QUrl::RemoveScheme | QUrl::StripTrailingSlash).mid(2);
    }
    // Empty sections are skipped, so "/notes/work/" gives "work" and not an empty name.
    return path.section(QLatin1Char('/'), -1, -1, QString::SectionSkipEmpty);
}

void IndexingMenuModel::apply(const QList<FileIndexing>& entries)
{
    // Rows from this index on are new in this batch. With 3 rows shown and reports for row 1, a
    // new path and that new path again, firstAppended is 3, rewritten is [1], and the new path
    // takes row 3 both times; the second report needs no entry in rewritten.
    const qsizetype firstAppended = progressingBrainfile.get().size();
    const qsizetype doneBefore = m_doneCount;
    QList<qsizetype> rewritten;
    progressingBrainfile.update([this, &entries, &rewritten, firstAppended](QList<FileIndexing>& shown) {
        for (const FileIndexing& entry : entries) {
            qsizetype at = shown.size();
            if (const auto row = m_shownRows.constFind(entry.path); row != m_shownRows.cend()) {
                at = *row;
                shown[at] = entry;
                if (at < firstAppended) {
                    rewritten.append(at);
                }
            } else {
                m_shownRows.insert(entry.path, at);
                shown.append(entry);
                // Grows in step with the shown rows, because both are read with the same index.
                m_countedDone.append(false);
            }
            // A file counts once however often it is told done: its row remembers, so a run of
            // thousands of files keeps no second set of their paths.
            if (entry.status == FileIndexing::Status::indexingDone && !m_countedDone.at(at)) {
                m_countedDone[at] = true;
                ++m_doneCount;
            }
        }
    });
    if (m_doneCount != doneBefore) {
        indexDoneCount.set(int(m_doneCount));
    }
    Q_EMIT rowsApplied(firstAppended, rewritten);
}

void IndexingMenuModel::report(const FileIndexing& entry)
{
    apply({ entry });
}

void IndexingMenuModel::updateFileIndexingStatus(
    const QString& path, const std::optional<QString>& displayName, FileIndexing::Status status, const QString& failure)
{
    bool schedule = false;
    {
        std::lock_guard lock(m_pendingMutex);
        const FileIndexing entry { path, displayName, status, failure };
        if (const auto row = m_pendingRows.constFind(path); row != m_pendingRows.cend()) {
            // The newer report takes the older one's place, so a file queued and done within one
            // interval is shown only as done, at the position of its first report.
            m_pending[*row] = entry;
        } else {
            m_pendingRows.insert(path, m_pending.size());
            m_pending.append(entry);
        }
        // Read and set under the lock, so of several threads reporting at once just one starts the
        // timer.
        schedule = !m_flushScheduled;
        m_flushScheduled = true;
    }
    if (schedule) {
        // A run reports from its own thread: the hand-over lets the thread checker see what it wrote.
        postToThreadOf(this, [this] { QTimer::singleShot(flushIntervalMs, this, [this] { flushPending(); }); });
    }
}

void IndexingMenuModel::showWait(const RateLimitWait& wait)
{
    const QString notice = QStringLiteral("The embedding service asked to wait. ") + wait.describe() + u'…';
    postToThreadOf(this, [this, notice, delay = wait.delay] {
        const quint64 generation = ++m_waitGeneration;
        waitNotice.set(notice);
        QTimer::singleShot(delay, this, [this, generation] {
            // If a second wait comes before the first has passed, the number is 2 when the first
            // timer fires with 1, and the newer notice stays.
            if (generation == m_waitGeneration) {
                waitNotice.set(QString());
            }
        });
    });
}

void IndexingMenuModel::flushPending()
{
    QList<FileIndexing> taken;
    {
        std::lock_guard lock(m_pendingMutex);
        // The swap keeps the lock short: the rows are applied after it is released, and reporting
        // threads do not wait for the card.
        taken.swap(m_pending);
        m_pendingRows.clear();
        // Cleared together with taking the buffer, so the next report starts a new timer.
        m_flushScheduled = false;
    }
    if (!taken.isEmpty()) {
        apply(taken);
    }
}

void IndexingMenuModel::reset()
{
    dropPending();
    clearShown();
}

void IndexingMenuModel::endRun()
{
    dropPending();
    // Only what is shown is cleared later: reports of the next run, buffered by then, stay.
    QMetaObject::invokeMethod(this, [this] { clearShown(); });
}

void IndexingMenuModel::dropPending()
{
    // m_flushScheduled is left as it is: a timer already started still fires, and it either finds
    // nothing or takes the reports that came in since.
    std::lock_guard lock(m_pendingMutex);
    m_pending.clear();
    m_pendingRows.clear();
}

void IndexingMenuModel::clearShown()
{
    // The index and the counted flags refer to row positions, so they go together with the list.
    m_shownRows.clear();
    m_countedDone.clear();
    m_doneCount = 0;
    // Makes the timer of a notice still showing stale, so it cannot take down a notice of the next
    // run.
    ++m_waitGeneration;
    waitNotice.set(QString());
    progressingBrainfile.set({});
    indexDoneCount.set(0);
    Q_EMIT rowsCleared();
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
    // Both numbers follow the search: if 6 files match and 2 of them are done, the text ends in
    // "2/6".
    return QStringLiteral("Indexing -  %1/%2").arg(filteredIndexDoneCount()).arg(filteredBrainFiles().size());
}

} // namespace corvane::mainwindow

#include "moc_IndexingMenuModel.cpp"
