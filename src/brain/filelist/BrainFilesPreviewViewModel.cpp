#include "brain/filelist/BrainFilesPreviewViewModel.h"

#include "foundation/DebugLog.h"

#include <QTimer>

namespace corvane::filelist {

BrainFilesPreviewViewModel::BrainFilesPreviewViewModel(
    BrainFiles brainFiles, FolderCounter folderCounter, std::function<bool()> isIndexing, QObject* parent)
    : ObservableObject(parent)
    , m_brainFiles(std::move(brainFiles))
    , m_folderCounter(std::move(folderCounter))
    , m_isIndexing(std::move(isIndexing))
{
    print("Preview of ", m_brainFiles.path.value_or(QString()), " at ", m_brainFiles.progressStatus);
    progressLevel(m_brainFiles);
}

void BrainFilesPreviewViewModel::updateProgress(double value)
{
    progress = value;
    progressLevel(m_brainFiles);
}

void BrainFilesPreviewViewModel::progressLevel(const BrainFiles& record)
{
    if (m_brainFiles.isFile) {
        QTimer::singleShot(
            0, this, [this] { progressReal.set(progress >= 0 ? progress : m_brainFiles.progressStatus); });
        return;
    }
    const FolderProgress counts = m_folderCounter ? m_folderCounter(m_brainFiles) : FolderProgress();
    QTimer::singleShot(0, this, [this, counts, record] {
        if (counts.updating == 0) {
            progressReal.set(1.0);
            return;
        }
        progressReal.set(double(counts.loaded) / double(counts.loaded + counts.updating));
        if (m_isIndexing && m_isIndexing()) {
            QTimer::singleShot(pollMilliseconds, this, [this, record] { progressLevel(record); });
        }
    });
}

} // namespace corvane::filelist
