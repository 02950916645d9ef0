#include "onboarding/FileIntake.h"

#include "foundation/DebugLog.h"
#include "foundation/Tasks.h"
#include "foundation/UsageLog.h"

#include <QDirIterator>
#include <QFileInfo>
#include <QPointer>

#include <algorithm>

namespace corvane::onboarding {

FileIntake::FileIntake(OnboardingIndexer& indexer, int maxTrialFiles, QObject* parent)
    : ObservableObject(parent)
    , m_indexer(indexer)
    , m_maxTrialFiles(maxTrialFiles)
{ }

FileIntake::~FileIntake() = default;

int FileIntake::handleDroppedFile(const QList<QUrl>& urls)
{
    // The cap counts files accepted so far, at intake: batches still indexing count too, and a
    // folder counts by the files in it.
    const int room = m_maxTrialFiles - acceptedCount();
    QStringList batch;
    // What the run is given: a folder taken whole goes as the folder, so the brain records it as
    // one, as when it is added from the brain's own window; a folder the cap cut goes file by file.
    QStringList roots;
    for (const QUrl& url : urls) {
        if (int(batch.size()) >= room) {
            break;
        }
        if (!url.isLocalFile()) {
            continue;
        }
        const QFileInfo info(url.toLocalFile());
        if (info.isDir()) {
            QStringList files;
            QDirIterator walk(
                info.absoluteFilePath(), QDir::Files | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
            while (walk.hasNext() && int(batch.size() + files.size()) < room) {
                files.append(walk.next());
            }
            const bool whole = !walk.hasNext();
            std::sort(files.begin(), files.end());
            batch += files;
            if (whole && !files.isEmpty()) {
                roots.append(info.absoluteFilePath());
            } else {
                roots += files;
            }
        } else if (info.isFile()) {
            batch.append(info.absoluteFilePath());
            roots.append(info.absoluteFilePath());
        }
    }
    if (batch.isEmpty()) {
        return 0;
    }
    m_acceptedPaths += batch;
    droppedFileNames.update([&batch](QStringList& names) {
        for (const QString& path : batch) {
            names.append(QFileInfo(path).fileName());
        }
    });
    isIndexingComplete.set(false);
    isIndexingFailed.set(false);
    isFileIndexing.set(true);
    trackLog(QStringLiteral("User.Onboarding.TryWithFile.FilesDropped"),
        { { QStringLiteral("file_count"), int(batch.size()) }, { QStringLiteral("total_files"), acceptedCount() } });
    ++m_runningBatches;
    detach(runBatch(roots), QStringLiteral("[TryWithFile] Indexing run"));
    return int(batch.size());
}

QCoro::Task<void> FileIntake::runBatch(QStringList paths)
{
    std::weak_ptr<bool> alive = m_alive;
    QPointer<FileIntake> self(this);
    auto run = m_indexer.indexFiles(std::move(paths));
    const IntakeRunOutcome outcome = co_await std::move(run);
    if (!self || alive.expired()) {
        co_return;
    }
    self->batchEnded(outcome);
}

void FileIntake::batchEnded(const IntakeRunOutcome& outcome)
{
    --m_runningBatches;
    m_indexed += outcome.indexed;
    m_failed += outcome.failed;
    trialFilesIndexedCount.set(m_indexed);
    print(QStringLiteral("[TryWithFile] Run ended: "), outcome.indexed, QStringLiteral(" indexed, "), outcome.failed,
        QStringLiteral(" failed"));
    if (m_runningBatches > 0) {
        return;
    }
    isFileIndexing.set(false);
    if (m_indexed == 0) {
        isIndexingFailed.set(true);
        return;
    }
    isIndexingComplete.set(true);
    trackLog(QStringLiteral("User.Onboarding.TryWithFile.IndexingComplete"),
        { { QStringLiteral("file_count"), m_indexed }, { QStringLiteral("failed_count"), m_failed } });
}

} // namespace corvane::onboarding

#include "moc_FileIntake.cpp"
