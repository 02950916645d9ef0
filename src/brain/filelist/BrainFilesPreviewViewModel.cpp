#include "brain/filelist/BrainFilesPreviewViewModel.h"

#include <QTimer>

namespace corvane::filelist {

BrainFilesPreviewViewModel::BrainFilesPreviewViewModel(
    BrainFiles brainFiles, FolderCounter folderCounter, std::function<bool()> isIndexing, QObject* parent)
    : ObservableObject(parent)
    , m_brainFiles(std::move(brainFiles))
    , m_folderCounter(std::move(folderCounter))
    , m_isIndexing(std::move(isIndexing))
{
    m_poll = new QTimer(this);
    m_poll->setSingleShot(true);
    m_poll->setInterval(pollMilliseconds);
    connect(m_poll, &QTimer::timeout, this, [this] { progressLevel(m_brainFiles); });
    progressLevel(m_brainFiles);
}

void BrainFilesPreviewViewModel::updateProgress(double value)
{
    progress = value;
    progressLevel(m_brainFiles);
}

bool BrainFilesPreviewViewModel::isPolling() const
{
    return m_poll->isActive();
}

void BrainFilesPreviewViewModel::progressLevel(const BrainFiles& record)
{
    Q_UNUSED(record);
    if (m_brainFiles.isFile) {
        QTimer::singleShot(
            0, this, [this] { progressReal.set(progress >= 0 ? progress : m_brainFiles.progressStatus); });
        return;
    }
    const FolderProgress counts = m_folderCounter ? m_folderCounter(m_brainFiles) : FolderProgress();
    QTimer::singleShot(0, this, [this, counts] { applyFolderCounts(counts); });
}

void BrainFilesPreviewViewModel::applyFolderCounts(FolderProgress counts)
{
    // A folder with nothing being updated reads as complete, even when none of its files is indexed.
    if (counts.updating == 0) {
        progressReal.set(1.0);
        return;
    }
    progressReal.set(double(counts.loaded) / double(counts.loaded + counts.updating));
    // One poll chain per model: asking again while a poll is due does not start another.
    if (m_isIndexing && m_isIndexing() && !m_poll->isActive()) {
        m_poll->start();
    }
}

} // namespace corvane::filelist

#include "moc_BrainFilesPreviewViewModel.cpp"
