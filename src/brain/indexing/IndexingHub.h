#pragma once

#include "foundation/AppError.h"
#include "foundation/CancelToken.h"
#include "foundation/Result.h"
#include "vocabulary/ModelPreference.h"

#include <QCoro/QCoroTask>

#include <QMetaType>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <mutex>
#include <optional>

namespace corvane {

class IndexingSessions;
class SyncedKeyValueStore;
class TaskThread;

/// The error domain of the indexing hub.
inline const QString indexingErrorDomain = QStringLiteral("Indexing");
enum class IndexingError : int
{
    /// The lock was asked for without a brain.
    NoBrain = 1,
    /// Another brain is being indexed.
    Busy = 2,
    /// The run ended before this step could finish.
    RunEnded = 3,
    /// Another program is adding to the brain; the message names it, for the user to hear.
    HeldElsewhere = 4,
    /// A save of the brain failed, and the run stopped there.
    SaveFailed = 5,
};

/// The key of the synced store that names the brain being indexed while a run holds the lock.
inline const QString brainBeingIndexedKey = QStringLiteral("brainIDBeingIndexed");

namespace indexinghub_detail {
struct LockState;
}

/// Proof that its holder indexes one brain: only the holder can end the run, and ending it (or
/// dropping the lease on any path, an error or an early return included) saves the brain's
/// session and frees the lock. A lease dropped on the GUI thread without its release is saved on a
/// worker; the lock stays held until that save is done, and the hub's next look at the lock waits
/// for it. Move-only; GUI thread.
class IndexingLease
{
public:
    IndexingLease(IndexingLease&& other) noexcept;
    IndexingLease& operator=(IndexingLease&& other) noexcept;
    IndexingLease(const IndexingLease&) = delete;
    IndexingLease& operator=(const IndexingLease&) = delete;
    ~IndexingLease();

    bool isHeld() const;
    const QString& brainId() const { return m_brainId; }
    const QString& brainName() const { return m_brainName; }
    /// The brain's safe name: its key in the vector store and the stem of its folders.
    const QString& safeName() const { return m_safeName; }
    const ModelPreference& preference() const { return m_preference; }
    bool isAutoSync() const { return m_autoSync; }

    /// What the run made of the files, told with the end of the hold once the brain is saved.
    void recordOutcome(qsizetype indexed, qsizetype failed);

    /// Saves what the run indexed (the brain's three files together) and frees the lock. The save's
    /// outcome; harmless when repeated (later calls do nothing and succeed).
    Result<void> release();
    /// As `release`, with the save on a worker thread so the window stays responsive while a
    /// large brain is written; the lock is freed back on the calling (GUI) thread. `whileHeld`,
    /// when given, runs on that worker once the save succeeded and before the lock is freed (what
    /// must agree with the saved files, such as the rows of the run); its failure is the outcome.
    QCoro::Task<Result<void>> releaseOffThread(std::function<Result<void>()> whileHeld = {});

private:
    friend class IndexingHub;
    /// The end of a lease that was not released: saves and frees as `release` does, on a worker when
    /// called on the GUI thread.
    void dropWithoutRelease();
    IndexingLease(std::shared_ptr<indexinghub_detail::LockState> state, quint64 token, QString brainId,
        QString brainName, ModelPreference preference, bool autoSync);

    std::shared_ptr<indexinghub_detail::LockState> m_state;
    quint64 m_token = 0;
    QString m_brainId;
    QString m_brainName;
    QString m_safeName;
    ModelPreference m_preference;
    bool m_autoSync = false;
};

/// What the hub reaches outside itself.
/// How a brain's hold on the indexing lock ended, for whoever tells the user.
struct IndexingRunEnd
{
    QString brainId;
    QString brainName;
    /// What the run made of the files; nothing when the lock was let go without a finished run
    /// (a removal, a run that stopped early) or the brain's files could not be saved.
    struct Counts
    {
        qsizetype indexed = 0;
        qsizetype failed = 0;
    };
    std::optional<Counts> ran;

    /// A run finished and indexed something, or had nothing that failed.
    bool succeeded() const { return ran && (ran->indexed > 0 || ran->failed == 0); }
};

struct IndexingHubServices
{
    /// The vector-store sessions the runs index into.
    std::shared_ptr<IndexingSessions> sessions;
    /// Receives "brainIDBeingIndexed" while a run holds the lock; absent in tests that need none.
    std::shared_ptr<SyncedKeyValueStore> synced;
    /// Told when a brain's run ends, so a chat that started it can post its message.
    std::function<void(const IndexingRunEnd& end)> runEnded;
};

/// The indexing pipeline's one service object: the lock that lets one brain at a time be indexed,
/// and the queries screens make against it. Taking the lock opens the brain's vector-store
/// session; the lease it hands back ends it. Thread-safe: one mutex guards the state, and the test
/// of the lock and its take are one step under it.
class IndexingHub
{
public:
    explicit IndexingHub(IndexingHubServices services);
    ~IndexingHub();

    /// Takes the lock for the brain and opens its session. Fails with `NoBrain` without an
    /// identifier, with `Busy` while any brain (this one included) holds the lock, and with the
    /// store's error when the brain's files disagree (the lock is then free again).
    Result<IndexingLease> acquireLock(std::optional<QString> brainId, QString name, QString embedModel,
        QString embedProvider, bool isAutoSync = false);
    /// As `acquireLock`, with the brain's store read on a worker thread: the lock is taken, or
    /// refused, at once; the window stays responsive while a large brain opens. GUI thread.
    QCoro::Task<Result<IndexingLease>> acquireLockOffThread(
        QString brainId, QString name, QString embedModel, QString embedProvider, bool isAutoSync = false);

    /// Takes the lock at once without opening the brain's session, for work that reads and
    /// writes the brain's files itself (a removal, on a worker); refused as `acquireLock` is.
    Result<IndexingLease> acquireLockWithoutSession(
        std::optional<QString> brainId, QString name, QString embedModel, QString embedProvider);

    bool isAcquired() const;
    /// Holds the lock with no brain, for work that moves brain folders as a whole: refused with
    /// `Busy` while a run (or another hold) has it; no run starts until the last copy is dropped.
    Result<std::shared_ptr<void>> holdForFolderMove();
    /// Asks the running run to pause; true always, effective only while the lock is held.
    bool pause();
    bool resume() { return true; }
    bool isPaused() const;
    /// Cancelled when the run holding the lock is asked to pause; each hold has its own.
    CancelToken pausing() const;
    /// The last run's embedding choice (kept after its lock is released).
    QString getEmbedModel() const;
    QString getEmbedProvider() const;
    ModelPreference getModelPreference() const;
    /// The brain holding the lock; empty when none.
    QString getprogressingBrainID() const;
    QString getBrainName() const;
    /// False only for the brain whose index is being rewritten right now.
    bool canChatWith(const std::optional<QString>& brainId) const;

    const IndexingHubServices& services() const { return m_services; }

    /// The thread a run's steps resume on (the collection, the batches, their index calls), so
    /// that the window's thread only hears of their progress and end; started by the first run.
    /// Null once ended.
    QObject* runThread();
    /// Ends the runs' thread, for the program's end: a run still there stops where it waits, and
    /// nothing of it is saved (the brain's files stay as last saved).
    void endRunThread();

private:
    /// Takes the lock without opening the brain's session; `markHere` names the brain in the synced
    /// store now, where a caller that goes on to a worker names it there.
    Result<IndexingLease> takeLock(std::optional<QString> brainId, QString name, QString embedModel,
        QString embedProvider, bool isAutoSync, bool markHere);

    IndexingHubServices m_services;
    std::shared_ptr<indexinghub_detail::LockState> m_state;
    /// Shared with the lock's opening, which starts the thread off the GUI thread.
    std::shared_ptr<TaskThread> m_runThread;
};

} // namespace corvane

// Carried by the notice of a run's end.
Q_DECLARE_METATYPE(corvane::IndexingRunEnd)
