#pragma once

#include "foundation/Observable.h"
#include "store/Entities.h"

#include <functional>

class QTimer;

namespace corvane::filelist {

/// The indexing progress, 0 to 1, that one row of a brain's file list shows: a file's own
/// progress; for a folder, its indexed files among those indexed or being updated, read again
/// every two seconds while an indexing run holds the lock. GUI thread only.
class BrainFilesPreviewViewModel : public ObservableObject
{
    Q_OBJECT
public:
    /// Distinct paths below a folder that are indexed, and that are being updated.
    struct FolderProgress
    {
        int loaded = 0;
        int updating = 0;
    };
    using FolderCounter = std::function<FolderProgress(const BrainFiles& folder)>;

    static constexpr int pollMilliseconds = 2000;

    BrainFilesPreviewViewModel(BrainFiles brainFiles, FolderCounter folderCounter, std::function<bool()> isIndexing,
        QObject* parent = nullptr);

    /// Progress given from outside; below 0 while none was given.
    double progress = -1.0;
    /// What the row shows.
    Published<double> progressReal { this, 0.0 };

    const BrainFiles& brainFiles() const { return m_brainFiles; }
    /// Recomputes `progressReal` on a later turn of the event loop. The file or folder rule follows
    /// this model's own row; `record` is what a folder's next poll passes on.
    void progressLevel(const BrainFiles& record);
    /// Takes an outside progress (below 0: back to the stored one) and recomputes.
    void updateProgress(double value);

    /// Whether a folder's next poll is due; there is at most one, however often progress is asked.
    bool isPolling() const;

private:
    void applyFolderCounts(FolderProgress counts);

    BrainFiles m_brainFiles;
    FolderCounter m_folderCounter;
    std::function<bool()> m_isIndexing;
    QTimer* m_poll = nullptr;
};

} // namespace corvane::filelist
