#pragma once

#include "foundation/Result.h"
#include "redaction/PIIEntityType.h"
#include "store/StoreTypes.h"

#include <QCoro/QCoroTask>
#include <QDateTime>
#include <QHash>
#include <QObject>
#include <QUuid>

#include <chrono>
#include <memory>
#include <mutex>
#include <optional>

class QTimer;

namespace corvane {

class Clock;

/// Counts per kind raw value ("email", "creditCard").
using RedactionCategoryCounts = QHash<QString, qint64>;

/// The stored statistics of one brain.
struct RedactionStatsRecord
{
    QUuid brainId;
    QDateTime createdAt;
    qint64 totalRedactions = 0;
    qint32 docsProcessedLocally = 0;
    std::optional<QDateTime> lastRedactionDate;
    RedactionCategoryCounts categoryCounts;
};

/// The figures over all brains.
struct AggregatedRedactionStats
{
    RedactionCategoryCounts categoryCounts;
    qint64 totalRedactions = 0;
    qint32 docsProcessedLocally = 0;
    std::optional<QDateTime> lastRedactionDate;
    int brainCount = 0;

    static AggregatedRedactionStats empty() { return {}; }
    static AggregatedRedactionStats of(const QList<RedactionStatsRecord>& records);
    bool operator==(const AggregatedRedactionStats&) const = default;
};

/// Where statistics are kept. Implementations are safe from any thread.
class RedactionStatsStore
{
public:
    virtual ~RedactionStatsStore() = default;
    /// Adds each brain's counts to its record (creating it), stamps `now` as the last redaction, and
    /// does so for the whole batch at once or not at all.
    virtual Result<void> add(const QHash<QUuid, RedactionCategoryCounts>& batch, const QDateTime& now) = 0;
    virtual Result<QList<RedactionStatsRecord>> all() const = 0;
    /// Deletes the brain's record; a brain without one is no error.
    virtual Result<void> remove(const QUuid& brainId) = 0;
};

/// The "redaction_stats" table in the main store file: one row per brain, merged by an upsert inside
/// one write transaction, so concurrent flushes neither lose nor duplicate counts.
class SqliteRedactionStatsStore : public RedactionStatsStore
{
public:
    /// The schema part the main store adds for this table.
    static SchemaPart schemaPart();

    /// `databasePath` is the main store's file; the table is created there when missing.
    explicit SqliteRedactionStatsStore(QString databasePath);

    Result<void> add(const QHash<QUuid, RedactionCategoryCounts>& batch, const QDateTime& now) override;
    Result<QList<RedactionStatsRecord>> all() const override;
    Result<void> remove(const QUuid& brainId) override;

private:
    QString m_path;
};

/// Buffers per-brain counts from the redactor and writes them in one batch once no new count has
/// arrived for `quietPeriod` (five seconds in the program).
///
/// Thread-safety: `increment`, `flush`, `flushIfDue` and the reads may be called from any thread.
/// The object lives on a thread with an event loop (the GUI thread), where its timer runs and decides
/// when a batch is due. The write itself runs on a worker over the counts' shared state, never over
/// this object, so the manager may be destroyed while a write is still running. Counts still pending
/// when it is destroyed are written then, and a failed write keeps them for the next.
class RedactionStatsManager : public QObject
{
    Q_OBJECT
public:
    RedactionStatsManager(std::shared_ptr<RedactionStatsStore> store, std::shared_ptr<const Clock> clock,
        std::chrono::milliseconds quietPeriod = std::chrono::seconds(5), QObject* parent = nullptr);
    ~RedactionStatsManager() override;

    /// Adds the counts of one redaction; an empty table changes nothing and schedules nothing.
    void increment(const QUuid& brainId, const QHash<PIIEntityType, qint64>& counts);

    /// Writes whatever is pending now.
    void flush();
    /// Flushes when the quiet period has passed since the last increment, else looks again then.
    void flushIfDue();
    bool hasPending() const;
    /// A brain was removed: drops its pending counts and deletes its record, after any write
    /// already running, so nothing of it is written back later.
    Result<void> forget(const QUuid& brainId);

    /// Read off the calling thread; resume on it.
    QCoro::Task<AggregatedRedactionStats> aggregatedStats() const;
    QCoro::Task<std::pair<RedactionCategoryCounts, qint64>> stats(QUuid brainId) const;

private:
    struct Counts;
    void scheduleCheck(std::chrono::milliseconds delay);
    void timerFired();

    std::shared_ptr<Counts> m_counts;
    /// Not a child: destroyed on its own thread whichever thread lets the manager go.
    QTimer* m_timer = nullptr;
};

} // namespace corvane
