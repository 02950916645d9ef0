#include "brain/indexing/IndexingHub.h"

#include "brain/IndexingSessions.h"
#include "foundation/DebugLog.h"
#include "foundation/SyncedKeyValueStore.h"
#include "foundation/TaskThread.h"
#include "foundation/Tasks.h"
#include "redaction/BrainDirectory.h"
#include "store/BrainRecords.h"

#include <QCoreApplication>
#include <QThread>

#include <future>

namespace corvane {

namespace indexinghub_detail {

struct LockState
{
    mutable std::mutex mutex;
    bool held = false;
    /// Which acquisition holds the lock; a lease from an earlier one can no longer release it.
    quint64 token = 0;
    QString brainId;
    QString brainName;
    QString embedModel;
    QString embedProvider;
    bool paused = false;
    /// Cancelled by the pause of the hold it was made for.
    CancelToken pausing;
    bool autoSync = false;
    std::optional<IndexingRunEnd::Counts> outcome;
    IndexingHubServices services;

    /// The save of a lease dropped on the GUI thread, running on a worker while the lock stays held.
    struct PendingSave
    {
        quint64 owner = 0;
        std::shared_future<Result<void>> saved;
    };
    std::optional<PendingSave> pending;

    /// Takes the lock for one holder and returns its token; nothing while it is held.
    std::optional<quint64> take(
        const QString& brain, const QString& name, const QString& model, const QString& provider, bool isAutoSync)
    {
        settle();
        std::lock_guard lock(mutex);
        if (held) {
            return std::nullopt;
        }
        held = true;
        paused = false;
        pausing = CancelToken();
        outcome.reset();
        brainId = brain;
        brainName = name;
        embedModel = model;
        embedProvider = provider;
        autoSync = isAutoSync;
        return ++token;
    }

    bool holds(quint64 owner) const
    {
        std::lock_guard lock(mutex);
        return held && token == owner;
    }

    /// Saves the owner's session while the lock is still held, so no other brain can start before
    /// this one's files are written. Any thread.
    Result<void> saveSession(quint64 owner, const QString& safeName, const ModelPreference& preference)
    {
        if (!holds(owner) || !services.sessions) {
            return {};
        }
        print("Going to call end session for a brain");
        return services.sessions->endSession(safeName, preference);
    }

    /// Names `brain` in the synced store as the one being indexed, or (nothing) clears the name,
    /// while `owner` holds the lock. The store writes its file on every change, so a run on the GUI
    /// thread does this on one of its workers; no other holder can come in between, since the lock
    /// stays held until the run's next step on the GUI thread.
    void markBeingIndexed(quint64 owner, const std::optional<QString>& brain) const
    {
        if (!services.synced || !holds(owner)) {
            return;
        }
        if (brain) {
            services.synced->setValue(brainBeingIndexedKey, *brain);
        } else {
            services.synced->remove(brainBeingIndexedKey);
        }
    }

    /// Frees the lock if `owner` still holds it; the saved session's outcome.
    Result<void> release(quint64 owner, const QString& safeName, const ModelPreference& preference)
    {
        Result<void> saved = saveSession(owner, safeName, preference);
        free(owner, saved.ok());
        return saved;
    }

    /// Waits for the save of a dropped lease, if one runs, and frees its lock: whoever looks at the
    /// lock or takes it next sees what a synchronous save would have left. The first caller frees;
    /// `tell` false keeps the end from listeners that may be going away.
    void settle(bool tell = true)
    {
        std::optional<PendingSave> waiting;
        {
            std::lock_guard lock(mutex);
            waiting = pending;
        }
        if (!waiting) {
            return;
        }
        const Result<void> saved = waiting->saved.get();
        {
            std::lock_guard lock(mutex);
            if (!pending || pending->owner != waiting->owner) {
                return;
            }
            pending.reset();
        }
        if (!saved) {
            print(QStringLiteral("The brain could not be saved when its run ended: ") + saved.error().describe());
        }
        free(waiting->owner, saved.ok(), tell);
    }

    /// Frees the lock if `owner` still holds it and tells who listens. GUI thread.
    void free(quint64 owner, bool saved, bool tell = true)
    {
        IndexingRunEnd end;
        {
            std::lock_guard lock(mutex);
            if (!held || token != owner) {
                return;
            }
            end.brainId = this->brainId;
            end.brainName = this->brainName;
            // A run whose files could not be saved indexed nothing the user can ask.
            end.ran = saved ? outcome : std::nullopt;
            outcome.reset();
            held = false;
            paused = false;
            autoSync = false;
            this->brainId.clear();
            this->brainName.clear();
        }
        if (services.synced) {
            services.synced->remove(brainBeingIndexedKey);
            services.synced->synchronize();
        }
        if (tell && !end.brainName.isEmpty() && services.runEnded) {
            services.runEnded(end);
        }
    }
};

/// Frees the lock of a dropped lease back on the GUI thread once its save on a worker is done,
/// unless someone who looked at the lock in between already did.
QCoro::Task<void> settleWhenSaved(std::shared_ptr<LockState> state, quint64 owner, QString safeName,
    ModelPreference preference, std::shared_ptr<std::promise<Result<void>>> outcome)
{
    auto saving = offload([state, owner, safeName, preference, outcome] {
        try {
            Result<void> saved = state->saveSession(owner, safeName, preference);
            state->markBeingIndexed(owner, std::nullopt);
            outcome->set_value(std::move(saved));
        } catch (...) {
            outcome->set_value(Result<void>(AppError(indexingErrorDomain, int(IndexingError::RunEnded),
                QStringLiteral("The brain's files could not be written."))));
        }
    });
    co_await std::move(saving);
    state->settle();
}

AppError busyError()
{
    return AppError(indexingErrorDomain, int(IndexingError::Busy),
        QStringLiteral("Brain is currently updating, please wait for it to complete."));
}

/// The key the brain's chunks leave under, the one its questions are redacted under too.
QString redactionScopeOfLease(const IndexingLease& lease)
{
    const QUuid id = QUuid::fromString(lease.brainId());
    return redactionScopeOf(lease.safeName(), id.isNull() ? std::nullopt : std::optional<QUuid>(id));
}

} // namespace indexinghub_detail

using indexinghub_detail::LockState;

IndexingLease::IndexingLease(std::shared_ptr<LockState> state, quint64 token, QString brainId, QString brainName,
    ModelPreference preference, bool autoSync)
    : m_state(std::move(state))
    , m_token(token)
    , m_brainId(std::move(brainId))
    , m_brainName(std::move(brainName))
    , m_safeName(removeSpecialCharsFromString(m_brainName))
    , m_preference(std::move(preference))
    , m_autoSync(autoSync)
{ }

IndexingLease::IndexingLease(IndexingLease&& other) noexcept
    : m_state(std::move(other.m_state))
    , m_token(other.m_token)
    , m_brainId(std::move(other.m_brainId))
    , m_brainName(std::move(other.m_brainName))
    , m_safeName(std::move(other.m_safeName))
    , m_preference(std::move(other.m_preference))
    , m_autoSync(other.m_autoSync)
{
    other.m_state.reset();
}

IndexingLease& IndexingLease::operator=(IndexingLease&& other) noexcept
{
    if (this != &other) {
        dropWithoutRelease();
        m_state = std::move(other.m_state);
        other.m_state.reset();
        m_token = other.m_token;
        m_brainId = std::move(other.m_brainId);
        m_brainName = std::move(other.m_brainName);
        m_safeName = std::move(other.m_safeName);
        m_preference = std::move(other.m_preference);
        m_autoSync = other.m_autoSync;
    }
    return *this;
}

IndexingLease::~IndexingLease()
{
    dropWithoutRelease();
}

void IndexingLease::dropWithoutRelease()
{
    QCoreApplication* application = QCoreApplication::instance();
    if (!m_state || !application || QThread::currentThread() != application->thread()) {
        // Off the GUI thread the save may as well happen here.
        if (Result<void> saved = release(); !saved) {
            print(QStringLiteral("The brain could not be saved when its run ended: ") + saved.error().describe());
        }
        return;
    }
    // The GUI thread never writes a brain: the save goes to a worker and the lock stays held until
    // it is done, so the next look at the lock (a relock in this same turn included) waits for it.
    std::shared_ptr<LockState> state = std::move(m_state);
    m_state.reset();
    auto outcome = std::make_shared<std::promise<Result<void>>>();
    {
        std::lock_guard lock(state->mutex);
        if (!state->held || state->token != m_token) {
            return;
        }
        state->pending = LockState::PendingSave { m_token, outcome->get_future().share() };
    }
    detach(indexinghub_detail::settleWhenSaved(state, m_token, m_safeName, m_preference, outcome),
        QStringLiteral("Saving a brain whose run ended early"));
}

bool IndexingLease::isHeld() const
{
    if (!m_state) {
        return false;
    }
    std::lock_guard lock(m_state->mutex);
    return m_state->held && m_state->token == m_token;
}

void IndexingLease::recordOutcome(qsizetype indexed, qsizetype failed)
{
    if (!m_state) {
        return;
    }
    std::lock_guard lock(m_state->mutex);
    if (m_state->held && m_state->token == m_token) {
        m_state->outcome = IndexingRunEnd::Counts { indexed, failed };
    }
}

Result<void> IndexingLease::release()
{
    std::shared_ptr<LockState> state = std::move(m_state);
    m_state.reset();
    if (!state) {
        return {};
    }
    return state->release(m_token, m_safeName, m_preference);
}

IndexingHub::IndexingHub(IndexingHubServices services)
    : m_services(services)
    , m_state(std::make_shared<LockState>())
    , m_runThread(std::make_shared<TaskThread>(QStringLiteral("Indexing run")))
{
    m_state->services = std::move(services);
}

IndexingHub::~IndexingHub()
{
    // The files of a lease dropped just before are written before whoever owns the hub goes on;
    // whoever listened for the end may already be gone.
    m_state->settle(false);
}

QObject* IndexingHub::runThread()
{
    return m_runThread->context();
}

void IndexingHub::endRunThread()
{
    m_runThread->end();
}

QCoro::Task<Result<void>> IndexingLease::releaseOffThread(std::function<Result<void>()> whileHeld)
{
    std::shared_ptr<LockState> state = std::move(m_state);
    m_state.reset();
    if (!state) {
        co_return Result<void>();
    }
    const quint64 token = m_token;
    auto saving = offload([state, token, safeName = m_safeName, preference = m_preference, whileHeld] {
        const auto saveAndFollow = [&]() -> Result<void> {
            Result<void> saved = state->saveSession(token, safeName, preference);
            if (!saved || !whileHeld) {
                return saved;
            }
            if (!state->holds(token)) {
                return Result<void>(AppError(
                    indexingErrorDomain, int(IndexingError::RunEnded), QStringLiteral("The lock is no longer held.")));
            }
            return whileHeld();
        };
        Result<void> outcome = saveAndFollow();
        state->markBeingIndexed(token, std::nullopt);
        return outcome;
    });
    Result<void> saved = co_await std::move(saving);
    state->free(token, saved.ok());
    co_return saved;
}

Result<IndexingLease> IndexingHub::acquireLock(
    std::optional<QString> brainId, QString name, QString embedModel, QString embedProvider, bool isAutoSync)
{
    Result<IndexingLease> lease
        = takeLock(std::move(brainId), std::move(name), embedModel, embedProvider, isAutoSync, true);
    if (!lease || !m_services.sessions) {
        return lease;
    }
    if (Result<void> opened = m_services.sessions->startSession(
            lease->safeName(), lease->preference(), indexinghub_detail::redactionScopeOfLease(*lease));
        !opened) {
        // Nothing was added to the brain: the release only frees the lock.
        static_cast<void>(lease->release());
        return opened.error();
    }
    return lease;
}

QCoro::Task<Result<IndexingLease>> IndexingHub::acquireLockOffThread(
    QString brainId, QString name, QString embedModel, QString embedProvider, bool isAutoSync)
{
    Result<IndexingLease> lease = takeLock(brainId, name, embedModel, embedProvider, isAutoSync, false);
    if (!lease) {
        co_return lease;
    }
    std::shared_ptr<SyncedKeyValueStore> synced = m_services.synced;
    auto opening = offload([state = m_state, token = lease->m_token, brainId, sessions = m_services.sessions,
                               safeName = lease->safeName(), preference = lease->preference(),
                               scope = indexinghub_detail::redactionScopeOfLease(*lease), runThread = m_runThread] {
        state->markBeingIndexed(token, brainId);
        // The run's thread starts here the first time rather than on the GUI thread as the run
        // begins.
        runThread->context();
        return sessions ? sessions->startSession(safeName, preference, scope) : Result<void>();
    });
    Result<void> opened = co_await std::move(opening);
    if (synced) {
        synced->synchronize();
    }
    if (!opened) {
        static_cast<void>(lease->release());
        co_return opened.error();
    }
    co_return lease;
}

Result<IndexingLease> IndexingHub::acquireLockWithoutSession(
    std::optional<QString> brainId, QString name, QString embedModel, QString embedProvider)
{
    return takeLock(std::move(brainId), std::move(name), std::move(embedModel), std::move(embedProvider), false, true);
}

Result<IndexingLease> IndexingHub::takeLock(std::optional<QString> brainId, QString name, QString embedModel,
    QString embedProvider, bool isAutoSync, bool markHere)
{
    if (!brainId || brainId->isEmpty()) {
        print("Brain name empty");
        return AppError(indexingErrorDomain, int(IndexingError::NoBrain), QStringLiteral("No brain was given."));
    }
    const std::optional<quint64> token = m_state->take(*brainId, name, embedModel, embedProvider, isAutoSync);
    if (!token) {
        return indexinghub_detail::busyError();
    }
    IndexingLease lease(m_state, *token, *brainId, name, ModelPreference { embedProvider, embedModel }, isAutoSync);
    if (m_services.synced && markHere) {
        m_services.synced->setValue(brainBeingIndexedKey, *brainId);
        m_services.synced->synchronize();
    }
    return lease;
}

Result<std::shared_ptr<void>> IndexingHub::holdForFolderMove()
{
    const std::optional<quint64> token = m_state->take(QString(), QString(), QString(), QString(), false);
    if (!token) {
        return indexinghub_detail::busyError();
    }
    // Freed by the last copy; a later acquisition has a new token, so a late release frees nothing.
    std::shared_ptr<indexinghub_detail::LockState> state = m_state;
    return std::shared_ptr<void>(nullptr, [state, token = *token](void*) {
        std::lock_guard lock(state->mutex);
        if (state->held && state->token == token) {
            state->held = false;
        }
    });
}

bool IndexingHub::isAcquired() const
{
    m_state->settle();
    std::lock_guard lock(m_state->mutex);
    return m_state->held;
}

bool IndexingHub::pause()
{
    m_state->settle();
    CancelToken pausing;
    {
        std::lock_guard lock(m_state->mutex);
        if (!m_state->held) {
            return true;
        }
        m_state->paused = true;
        pausing = m_state->pausing;
    }
    // Outside the lock: what it wakes may ask the hub at once.
    pausing.cancel();
    return true;
}

CancelToken IndexingHub::pausing() const
{
    std::lock_guard lock(m_state->mutex);
    return m_state->pausing;
}

bool IndexingHub::isPaused() const
{
    m_state->settle();
    std::lock_guard lock(m_state->mutex);
    return m_state->paused;
}

QString IndexingHub::getEmbedModel() const
{
    std::lock_guard lock(m_state->mutex);
    return m_state->embedModel;
}

QString IndexingHub::getEmbedProvider() const
{
    std::lock_guard lock(m_state->mutex);
    return m_state->embedProvider;
}

ModelPreference IndexingHub::getModelPreference() const
{
    std::lock_guard lock(m_state->mutex);
    return ModelPreference { m_state->embedProvider, m_state->embedModel };
}

QString IndexingHub::getprogressingBrainID() const
{
    m_state->settle();
    std::lock_guard lock(m_state->mutex);
    return m_state->held ? m_state->brainId : QString();
}

QString IndexingHub::getBrainName() const
{
    m_state->settle();
    std::lock_guard lock(m_state->mutex);
    return m_state->held ? m_state->brainName : QString();
}

bool IndexingHub::canChatWith(const std::optional<QString>& brainId) const
{
    m_state->settle();
    std::lock_guard lock(m_state->mutex);
    if (!m_state->held) {
        return true;
    }
    return !brainId || *brainId != m_state->brainId;
}

} // namespace corvane
