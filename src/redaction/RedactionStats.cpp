#include "redaction/RedactionStats.h"

#include "foundation/DebugLog.h"
#include "foundation/MainThread.h"
#include "foundation/Sqlite.h"
#include "foundation/StrictJson.h"
#include "foundation/Tasks.h"
#include "platform/Clock.h"

#include <QThread>
#include <QTimer>

namespace corvane {

namespace detail {

const QString redactionStatsTable = QStringLiteral("CREATE TABLE IF NOT EXISTS redaction_stats ("
                                                   " brain_id TEXT PRIMARY KEY NOT NULL,"
                                                   " created_at INTEGER NOT NULL,"
                                                   " total_redactions INTEGER NOT NULL DEFAULT 0,"
                                                   " docs_processed_locally INTEGER NOT NULL DEFAULT 0,"
                                                   " last_redaction_date INTEGER,"
                                                   " category_counts TEXT)");

/// Undecodable counts read as none, as a record written by a damaged build would.
RedactionCategoryCounts decodeCategoryCounts(const QString& json)
{
    RedactionCategoryCounts counts;
    auto parsed = parseJson(json);
    if (!parsed || !parsed.value().is_object()) {
        return counts;
    }
    for (auto it = parsed.value().begin(); it != parsed.value().end(); ++it) {
        if (!it.value().is_number_integer()) {
            return {};
        }
        counts.insert(fromStd(it.key()), it.value().get<qint64>());
    }
    return counts;
}

QString encodeCategoryCounts(const RedactionCategoryCounts& counts)
{
    QStringList keys = counts.keys();
    keys.sort();
    Json object = Json::object();
    for (const QString& key : keys) {
        object[toStd(key)] = counts.value(key);
    }
    return writeJsonString(object);
}

Result<sqlite::Database> openRedactionStats(const QString& path)
{
    auto db = sqlite::Database::open(path);
    if (!db) {
        return db.error();
    }
    if (auto created = db.value().exec(redactionStatsTable); !created) {
        return created.error();
    }
    return std::move(db.value());
}

} // namespace detail

AggregatedRedactionStats AggregatedRedactionStats::of(const QList<RedactionStatsRecord>& records)
{
    AggregatedRedactionStats total;
    for (const RedactionStatsRecord& r : records) {
        total.totalRedactions += r.totalRedactions;
        total.docsProcessedLocally += r.docsProcessedLocally;
        if (r.lastRedactionDate && (!total.lastRedactionDate || *r.lastRedactionDate > *total.lastRedactionDate)) {
            total.lastRedactionDate = r.lastRedactionDate;
        }
        for (auto it = r.categoryCounts.constBegin(); it != r.categoryCounts.constEnd(); ++it) {
            total.categoryCounts[it.key()] += it.value();
        }
    }
    total.brainCount = int(records.size());
    return total;
}

SchemaPart SqliteRedactionStatsStore::schemaPart()
{
    return SchemaPart { QStringLiteral("redaction"), { { detail::redactionStatsTable } } };
}

SqliteRedactionStatsStore::SqliteRedactionStatsStore(QString databasePath)
    : m_path(std::move(databasePath))
{ }

Result<void> SqliteRedactionStatsStore::add(const QHash<QUuid, RedactionCategoryCounts>& batch, const QDateTime& now)
{
    auto db = detail::openRedactionStats(m_path);
    if (!db) {
        return db.error();
    }
    // BEGIN IMMEDIATE takes the write lock before the counts are read, so two flushes (even from two
    // processes) merge one after the other instead of overwriting each other.
    auto transaction = sqlite::Transaction::begin(db.value());
    if (!transaction) {
        return transaction.error();
    }
    auto select = db.value().prepare(QStringLiteral("SELECT category_counts FROM redaction_stats WHERE brain_id = ?"));
    auto upsert = db.value().prepare(QStringLiteral(
        "INSERT INTO redaction_stats (brain_id, created_at, total_redactions, docs_processed_locally,"
        " last_redaction_date, category_counts) VALUES (?, ?, ?, 0, ?, ?)"
        " ON CONFLICT(brain_id) DO UPDATE SET total_redactions = total_redactions + excluded.total_redactions,"
        " last_redaction_date = excluded.last_redaction_date, category_counts = excluded.category_counts"));
    if (!select) {
        return select.error();
    }
    if (!upsert) {
        return upsert.error();
    }
    const qint64 stamp = now.toMSecsSinceEpoch();
    for (auto it = batch.constBegin(); it != batch.constEnd(); ++it) {
        const QString brain = it.key().toString(QUuid::WithoutBraces);
        select.value().reset();
        select.value().bind(1, brain);
        auto row = select.value().step();
        if (!row) {
            return row.error();
        }
        RedactionCategoryCounts counts
            = row.value() ? detail::decodeCategoryCounts(select.value().text(0)) : RedactionCategoryCounts {};
        qint64 added = 0;
        for (auto c = it.value().constBegin(); c != it.value().constEnd(); ++c) {
            counts[c.key()] += c.value();
            added += c.value();
        }
        upsert.value().reset();
        upsert.value().bind(1, brain).bind(2, stamp).bind(3, added).bind(4, stamp).bind(
            5, detail::encodeCategoryCounts(counts));
        if (auto ran = upsert.value().run(); !ran) {
            return ran.error();
        }
    }
    return transaction.value().commit();
}

Result<QList<RedactionStatsRecord>> SqliteRedactionStatsStore::all() const
{
    auto db = detail::openRedactionStats(m_path);
    if (!db) {
        return db.error();
    }
    auto query = db.value().prepare(QStringLiteral(
        "SELECT brain_id, created_at, total_redactions, docs_processed_locally, last_redaction_date, category_counts"
        " FROM redaction_stats ORDER BY brain_id"));
    if (!query) {
        return query.error();
    }
    QList<RedactionStatsRecord> records;
    while (true) {
        auto row = query.value().step();
        if (!row) {
            return row.error();
        }
        if (!row.value()) {
            break;
        }
        sqlite::Statement& q = query.value();
        RedactionStatsRecord r;
        r.brainId = QUuid::fromString(q.text(0));
        r.createdAt = QDateTime::fromMSecsSinceEpoch(q.int64(1), Qt::UTC);
        r.totalRedactions = q.int64(2);
        r.docsProcessedLocally = qint32(q.int64(3));
        if (!q.isNull(4)) {
            r.lastRedactionDate = QDateTime::fromMSecsSinceEpoch(q.int64(4), Qt::UTC);
        }
        r.categoryCounts = detail::decodeCategoryCounts(q.text(5));
        records.append(std::move(r));
    }
    return records;
}
Result<void> SqliteRedactionStatsStore::remove(const QUuid& brainId)
{
    auto db = detail::openRedactionStats(m_path);
    if (!db) {
        return db.error();
    }
    auto statement = db.value().prepare(QStringLiteral("DELETE FROM redaction_stats WHERE brain_id = ?"));
    if (!statement) {
        return statement.error();
    }
    statement.value().bind(1, brainId.toString(QUuid::WithoutBraces));
    return statement.value().run();
}

/// What the manager shares with the writes it hands to workers: everything a write touches.
struct RedactionStatsManager::Counts
{
    std::shared_ptr<RedactionStatsStore> store;
    std::shared_ptr<const Clock> clock;
    std::chrono::milliseconds quietPeriod;

    mutable std::mutex mutex;
    QHash<QUuid, RedactionCategoryCounts> pending;
    std::chrono::steady_clock::time_point dueAt;
    // Keeps store writes in call order, so a later flush never commits before an earlier one.
    std::mutex flushMutex;

    /// How long until the pending counts are due: zero when due now, nothing when none are pending.
    std::optional<std::chrono::milliseconds> untilDue() const
    {
        std::chrono::steady_clock::time_point due;
        {
            std::lock_guard lock(mutex);
            if (pending.isEmpty()) {
                return std::nullopt;
            }
            due = dueAt;
        }
        const auto now = clock->monotonicNow();
        return now < due ? std::chrono::ceil<std::chrono::milliseconds>(due - now) : std::chrono::milliseconds(0);
    }

    void flush()
    {
        {
            std::lock_guard lock(mutex);
            if (pending.isEmpty()) {
                return;
            }
        }
        std::lock_guard flushLock(flushMutex);
        QHash<QUuid, RedactionCategoryCounts> batch;
        {
            std::lock_guard lock(mutex);
            batch.swap(pending);
        }
        if (batch.isEmpty()) {
            return;
        }
        auto saved = store->add(batch, clock->now());
        if (saved) {
            print(QStringLiteral("🛡️ RedactionStats: flushed ") + QString::number(batch.size())
                + QStringLiteral(" brain(s) to Core Data"));
            return;
        }
        print(QStringLiteral("⚠️ RedactionStats: failed to flush — ") + saved.error().message(),
            QStringLiteral("⚠️ RedactionStats error domain/code: ") + saved.error().domain() + QStringLiteral(" / ")
                + QString::number(saved.error().code()));
        // Keep the counts for the next flush rather than losing them.
        std::lock_guard lock(mutex);
        for (auto it = batch.constBegin(); it != batch.constEnd(); ++it) {
            RedactionCategoryCounts& bucket = pending[it.key()];
            for (auto c = it.value().constBegin(); c != it.value().constEnd(); ++c) {
                bucket[c.key()] += c.value();
            }
        }
    }
};

RedactionStatsManager::RedactionStatsManager(std::shared_ptr<RedactionStatsStore> store,
    std::shared_ptr<const Clock> clock, std::chrono::milliseconds quietPeriod, QObject* parent)
    : QObject(parent)
    , m_counts(std::make_shared<Counts>())
    , m_timer(new QTimer)
{
    m_counts->store = std::move(store);
    m_counts->clock = std::move(clock);
    m_counts->quietPeriod = quietPeriod;
    m_timer->setSingleShot(true);
    connect(m_timer, &QTimer::timeout, this, &RedactionStatsManager::timerFired);
}

RedactionStatsManager::~RedactionStatsManager()
{
    // The redactor holding this manager may be let go last on a worker a send awaited: a timer is
    // stopped and destroyed only on its own thread, or it stays registered there and fires into
    // freed memory. Cut from this object first, so a firing meanwhile reaches nothing.
    QObject::disconnect(m_timer, nullptr, this, nullptr);
    if (m_timer->thread() == QThread::currentThread()) {
        delete m_timer;
    } else {
        m_timer->deleteLater();
    }
    m_counts->flush();
}

void RedactionStatsManager::timerFired()
{
    const std::optional<std::chrono::milliseconds> wait = m_counts->untilDue();
    if (!wait) {
        return;
    }
    if (wait->count() > 0) {
        m_timer->start(*wait);
        return;
    }
    // The store work runs off the GUI thread and holds the counts it works on, not this object, which
    // may be gone before the write ends.
    detach(offload([counts = m_counts] { counts->flush(); }), QStringLiteral("redaction statistics flush"));
}

void RedactionStatsManager::increment(const QUuid& brainId, const QHash<PIIEntityType, qint64>& counts)
{
    if (counts.isEmpty()) {
        return;
    }
    {
        std::lock_guard lock(m_counts->mutex);
        RedactionCategoryCounts& bucket = m_counts->pending[brainId];
        for (auto it = counts.constBegin(); it != counts.constEnd(); ++it) {
            bucket[rawValue(it.key())] += it.value();
        }
        m_counts->dueAt = m_counts->clock->monotonicNow() + m_counts->quietPeriod;
    }
    scheduleCheck(m_counts->quietPeriod);
}

void RedactionStatsManager::scheduleCheck(std::chrono::milliseconds delay)
{
    if (thread() == QThread::currentThread()) {
        m_timer->start(delay);
        return;
    }
    // Queued to this object from other threads (a redaction made on a worker): dropped, not run, if
    // the manager is gone by then, and handed over through the lock the sanitizer can see.
    postToThreadOf(this, [this, delay] { m_timer->start(delay); });
}

bool RedactionStatsManager::hasPending() const
{
    std::lock_guard lock(m_counts->mutex);
    return !m_counts->pending.isEmpty();
}

Result<void> RedactionStatsManager::forget(const QUuid& brainId)
{
    // Holding the write order lock: a flush already under way finishes first (and a failed one has
    // put its counts back), so what is dropped here cannot reappear.
    std::lock_guard flushLock(m_counts->flushMutex);
    {
        std::lock_guard lock(m_counts->mutex);
        m_counts->pending.remove(brainId);
    }
    return m_counts->store->remove(brainId);
}

void RedactionStatsManager::flushIfDue()
{
    const std::optional<std::chrono::milliseconds> wait = m_counts->untilDue();
    if (!wait) {
        return;
    }
    if (wait->count() > 0) {
        scheduleCheck(*wait);
        return;
    }
    m_counts->flush();
}

void RedactionStatsManager::flush()
{
    m_counts->flush();
}

namespace detail {
AggregatedRedactionStats readAggregatedStats(const std::shared_ptr<RedactionStatsStore>& store)
{
    auto records = store->all();
    return records ? AggregatedRedactionStats::of(records.value()) : AggregatedRedactionStats::empty();
}

std::pair<RedactionCategoryCounts, qint64> readBrainStats(
    const std::shared_ptr<RedactionStatsStore>& store, QUuid brainId)
{
    auto records = store->all();
    if (records) {
        for (const RedactionStatsRecord& r : records.value()) {
            if (r.brainId == brainId) {
                return { r.categoryCounts, r.totalRedactions };
            }
        }
    }
    return { RedactionCategoryCounts {}, 0 };
}
} // namespace detail

// The work is bound outside the co_await expression: g++ 12 can hand a lambda built inside it a
// stale copy of the coroutine's parameters.
QCoro::Task<AggregatedRedactionStats> RedactionStatsManager::aggregatedStats() const
{
    std::function<AggregatedRedactionStats()> work = std::bind(detail::readAggregatedStats, m_counts->store);
    auto reading = offload(std::move(work));
    co_return co_await std::move(reading);
}

QCoro::Task<std::pair<RedactionCategoryCounts, qint64>> RedactionStatsManager::stats(QUuid brainId) const
{
    std::function<std::pair<RedactionCategoryCounts, qint64>()> work
        = std::bind(detail::readBrainStats, m_counts->store, brainId);
    auto reading = offload(std::move(work));
    co_return co_await std::move(reading);
}

} // namespace corvane

#include "moc_RedactionStats.cpp"
