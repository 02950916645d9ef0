#pragma once

#include "brain/indexing/IndexingRun.h"
#include "integrations/autosync/FolderListing.h"
#include "integrations/autosync/SyncChanges.h"

#include <QCoro/QCoroTask>

#include <QObject>
#include <QPointer>
#include <QUuid>

#include <chrono>
#include <memory>

namespace corvane {

class ObjectStore;

/// What one pass did, brain by brain.
struct AutoSyncReport
{
    /// Brains (by store key) whose rows were brought up to date and indexed.
    QList<QUuid> synced;
    /// Brains left for the next pass: the lock was held elsewhere, or the store refused.
    QList<QUuid> skipped;
    /// Folders that follow their files (auto-sync on for them), listed or not.
    int foldersFollowed = 0;
    /// Folders that could not be listed in time or at all; they were left as they were.
    int foldersNotListed = 0;
    autosync::SyncChanges changes;
    /// Store saves made for the listings' changes (one per brain with changes, none otherwise).
    int listingSaves = 0;
};

/// Keeps every brain in line with the folders it follows, without the user asking: for one brain
/// at a time it takes the indexing lock, lists the followed folders (each within a time limit),
/// writes what changed in one save, and lets an auto-sync indexing run take the changed and gone
/// files in or out. A brain whose lock is held (the user is indexing) waits for the next pass;
/// the lock is given back on every path. Used from the GUI thread; a brain's rows are read and
/// written on workers, each in a store context of its own, so a large brain never holds the window.
class AutoSyncService : public QObject
{
    Q_OBJECT
public:
    struct Services
    {
        QPointer<ObjectStore> store;
        std::shared_ptr<IndexingRunServices> indexing;
        std::shared_ptr<FolderListing> listing;
        /// Longest wait for one folder's listing.
        std::chrono::milliseconds listingTimeout { std::chrono::minutes(2) };
    };

    explicit AutoSyncService(Services services, QObject* parent = nullptr);

    /// One pass over every brain. A pass asked for while one runs joins nothing and reports
    /// nothing (an empty report).
    QCoro::Task<AutoSyncReport> runOnce();
    /// Starts a pass and lets it run on its own (its failures are logged).
    void start();
    /// The user's "Sync Now" for one brain (by store key): the same steps as a pass, for that brain
    /// only, but indexed as a run the user asked for (recordings are transcribed, as an add does).
    /// While a pass runs, or while the indexing lock is held, the brain is reported skipped.
    QCoro::Task<AutoSyncReport> syncFolders(QUuid brainKey);
    bool isRunning() const { return m_running; }

Q_SIGNALS:
    void finished(const AutoSyncReport& report);

private:
    QCoro::Task<void> syncBrain(QUuid brainKey, std::shared_ptr<AutoSyncReport> report, indexing::IndexingType type);

    Services m_services;
    bool m_running = false;
};

} // namespace corvane
