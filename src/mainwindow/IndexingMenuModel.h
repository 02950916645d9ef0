#pragma once

#include "foundation/Observable.h"
#include "foundation/RetryAfter.h"

#include <QHash>
#include <QList>
#include <QString>

#include <chrono>
#include <mutex>
#include <optional>

namespace corvane::mainwindow {

/// One file of the indexing run in progress.
struct FileIndexing
{
    enum class Status
    {
        queued,
        beginIndexing,
        indexingDone,
    };
    QString path;
    /// The title recorded for the file (a web page's title); none for plain files.
    std::optional<QString> displayName;
    Status status = Status::queued;
    /// Why a file done was not indexed, in the words its row in the brain keeps; empty otherwise.
    QString failure;

    /// 0, 0.5 or 1: the three stages a file goes through.
    double progressPercentage() const;
    /// The display name when it has one (a page's title), else a web page's address or the last
    /// part of a file's path.
    QString shownName() const;
    bool operator==(const FileIndexing&) const = default;
};

/// The files of the indexing run in progress, as the indexing progress card shows them: reports
/// replace the entry under the same path, files reported done are counted once each, and the end
/// of a run empties everything. The published state changes on the main thread only;
/// `updateFileIndexingStatus` and `endRun` may be called from any thread.
class IndexingMenuModel : public ObservableObject
{
    Q_OBJECT
public:
    using ObservableObject::ObservableObject;

    /// How long reports are gathered before they are shown together.
    static constexpr int flushIntervalMs = 300;

    /// Buffers a report; the buffered reports are applied together at most every
    /// `flushIntervalMs`, so a large run does not redraw the card for every file.
    void updateFileIndexingStatus(const QString& path, const std::optional<QString>& displayName,
        FileIndexing::Status status, const QString& failure = {});

    /// Entries in the order their paths were first reported.
    Published<QList<FileIndexing>> progressingBrainfile { this };
    /// Distinct files reported done since the last reset.
    Published<int> indexDoneCount { this, 0 };
    Published<QString> searchText { this };
    Published<bool> isExpanded { this, true };
    /// Why the run is paused, while a service it depends on has asked it to wait ("The embedding
    /// service asked to wait. Trying again in 20 seconds (1 of 3)"); empty otherwise.
    Published<QString> waitNotice { this };

    /// Shows the wait the embedding service asked for until it has passed (or the run ends), from
    /// any thread.
    void showWait(const RateLimitWait& wait);

    /// Applies one report at once.
    void report(const FileIndexing& entry);
    /// Drops buffered reports too, so a report of the run that ended does not come back later.
    void reset();
    /// A run has ended: its reports still buffered are dropped at once, on the calling thread, so
    /// none of them reaches the card of the next run; the published state is emptied on the main
    /// thread.
    void endRun();
    void toggleExpanded() { isExpanded.set(!isExpanded.get()); }

    /// The entries whose path or display name holds the search text (case-insensitive); all of
    /// them while the search is empty.
    QList<FileIndexing> filteredBrainFiles() const;
    int filteredIndexDoneCount() const;
    /// "Indexing -  2/6".
    QString headerText() const;

Q_SIGNALS:
    /// After reports were applied: the rows from `firstAppended` on are new, the `rewritten` rows
    /// changed in place. A list view redraws only those, whatever the run's size.
    void rowsApplied(qsizetype firstAppended, QList<qsizetype> rewritten);
    /// After every shown entry was dropped.
    void rowsCleared();

private:
    void flushPending();
    void apply(const QList<FileIndexing>& entries);
    void dropPending();
    void clearShown();

    std::mutex m_pendingMutex;
    QList<FileIndexing> m_pending;
    QHash<QString, qsizetype> m_pendingRows;
    bool m_flushScheduled = false;
    // Main thread only: where each shown path sits, and the paths reported done.
    QHash<QString, qsizetype> m_shownRows;
    /// Beside each shown row: whether its file was counted done.
    QList<bool> m_countedDone;
    qsizetype m_doneCount = 0;
    /// Each notice takes the next number; only the newest notice's timer takes it down.
    quint64 m_waitGeneration = 0;
};

} // namespace corvane::mainwindow
