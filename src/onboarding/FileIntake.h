#pragma once

#include "foundation/Observable.h"

#include <QCoro/QCoroTask>

#include <QList>
#include <QStringList>
#include <QUrl>

#include <memory>

namespace corvane::onboarding {

/// How one indexing run of the onboarding brain ended.
struct IntakeRunOutcome
{
    /// Files of the run whose documents are in the brain's stores now.
    int indexed = 0;
    int failed = 0;
    bool operator==(const IntakeRunOutcome&) const = default;
};

/// What file intake needs of the indexing pipeline: one run per batch, whose task ends when that
/// run has ended (not when it has started), with that run's own outcome. A batch's paths are files
/// and folders taken whole.
class OnboardingIndexer
{
public:
    virtual ~OnboardingIndexer() = default;
    virtual QCoro::Task<IntakeRunOutcome> indexFiles(QStringList paths) = 0;
};

/// The user's own files on the try-with-your-file page: what was accepted (at most 500 files in
/// all, folders walked at intake), and whether the batches have been indexed. A batch is complete
/// only on its own run's outcome; the brain counts as ready once every batch has ended and at least
/// one file of them was indexed; every file of every batch failing shows as failed. Events carry
/// counts only. GUI thread.
class FileIntake : public ObservableObject
{
    Q_OBJECT
public:
    explicit FileIntake(OnboardingIndexer& indexer, int maxTrialFiles = 500, QObject* parent = nullptr);
    ~FileIntake() override;

    Published<QStringList> droppedFileNames { this };
    Published<bool> isFileIndexing { this, false };
    Published<bool> isIndexingComplete { this, false };
    Published<bool> isIndexingFailed { this, false };
    Published<int> trialFilesIndexedCount { this, 0 };

    /// Takes the local files of `urls` in order (a folder's files, walked, in name order) up to
    /// what the cap leaves, and starts their run. Returns how many were accepted.
    int handleDroppedFile(const QList<QUrl>& urls);
    int acceptedCount() const { return int(m_acceptedPaths.size()); }
    const QStringList& acceptedPaths() const { return m_acceptedPaths; }

private:
    QCoro::Task<void> runBatch(QStringList paths);
    void batchEnded(const IntakeRunOutcome& outcome);

    OnboardingIndexer& m_indexer;
    int m_maxTrialFiles;
    QStringList m_acceptedPaths;
    int m_runningBatches = 0;
    int m_indexed = 0;
    int m_failed = 0;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

} // namespace corvane::onboarding
