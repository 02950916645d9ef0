/*
 * Logs palette runs as rows in the object store and picks suggestion lists out of such rows. A
 * save stamps the row, writes it and then trims the oldest rows once enough have gathered. The
 * list functions read no store: they filter and order the rows they are handed.
 */
#include "palette/RecentCommands.h"

#include "foundation/DebugLog.h"
#include "platform/Clock.h"
#include "store/ObjectStore.h"
#include "store/StoreContext.h"

#include <QHash>
#include <QSet>
#include <QUrl>

#include <algorithm>

namespace corvane::palette {

QString hostOfAddress(const QString& address)
{
    // Strict parsing makes a malformed address invalid, hence an empty host. An address without a
    // scheme, such as "example.com/a", parses as a bare path and gives an empty host too.
    const QUrl url(address, QUrl::StrictMode);
    return url.isValid() ? url.host() : QString();
}

QList<RecentsSuperCommand> getTopCommands(
    const QList<RecentsSuperCommand>& records, const QString& appName, const QString& host, int limit)
{
    QList<RecentsSuperCommand> candidates;
    for (const RecentsSuperCommand& record : records) {
        // An empty host selects matching by application, where runs that opened a window are left
        // out and so do not count towards the three uses either.
        const bool match = host.isEmpty()
            ? record.appName && *record.appName == appName && record.outPuttype.value_or(QString()) != u"showWindow"
            : record.appUrl && *record.appUrl == host;
        if (match) {
            candidates << record;
        }
    }
    QHash<QString, int> counts;
    for (const RecentsSuperCommand& record : candidates) {
        counts[record.commandName.value_or(QString())] += 1;
    }
    // Names with equal counts interleave by date: two names used three times each can come out A,
    // B, A, B. The names set below therefore keeps one row per name, not a comparison with the
    // previous row.
    std::stable_sort(
        candidates.begin(), candidates.end(), [&counts](const RecentsSuperCommand& a, const RecentsSuperCommand& b) {
            const int ca = counts.value(a.commandName.value_or(QString()));
            const int cb = counts.value(b.commandName.value_or(QString()));
            if (ca != cb) {
                return ca > cb;
            }
            const QDateTime da = a.createdDate.value_or(QDateTime());
            const QDateTime db = b.createdDate.value_or(QDateTime());
            // A missing date is the most distant past.
            if (da.isValid() != db.isValid()) {
                return da.isValid();
            }
            return da.isValid() && da > db;
        });
    QList<RecentsSuperCommand> kept;
    QSet<QString> names;
    for (const RecentsSuperCommand& record : candidates) {
        if (kept.size() >= limit) {
            break;
        }
        // Rows without a name were counted together under the empty string, but are dropped here
        // whatever that count is.
        if (!record.commandName || counts.value(*record.commandName) < 3 || names.contains(*record.commandName)) {
            continue;
        }
        names << *record.commandName;
        kept << record;
    }
    return kept;
}

QList<RecentsSuperCommand> removeDuplicates(const QList<RecentsSuperCommand>& records, const QStringList& leaveOut)
{
    QList<RecentsSuperCommand> kept;
    QSet<QString> names;
    for (const RecentsSuperCommand& record : records) {
        const QString name = record.commandName.value_or(QString());
        // The first row of a name wins, so newest-first input keeps the latest use. Rows without a
        // name share the empty string and yield one row at most.
        if (names.contains(name) || leaveOut.contains(name)) {
            continue;
        }
        names << name;
        kept << record;
    }
    return kept;
}

RecentCommands::RecentCommands(ObjectStore& store, std::shared_ptr<const Clock> clock)
    : m_store(store)
    , m_clock(std::move(clock))
{ }

Result<void> RecentCommands::saveCommand(RecentsSuperCommand record)
{
    record.objectId = QUuid();
    record.createdDate = m_clock ? m_clock->now() : QDateTime::currentDateTimeUtc();
    StoreContext& context = m_store.viewContext();
    context.insert(record);
    Result<void> saved = context.save();
    if (!saved) {
        print(QStringLiteral("Error saving recent command: "), saved.error().message());
        return saved;
    }
    // The run is already saved here, so a failed trim is logged and the save still reports
    // success.
    checkAndCleanUpOldData();
    return {};
}

QList<RecentsSuperCommand> RecentCommands::fetchRecents() const
{
    FetchRequest request;
    request.sort = { SortOrder { QStringLiteral("createdDate"), false } };
    Result<QList<RecentsSuperCommand>> rows = m_store.viewContext().fetch<RecentsSuperCommand>(request);
    if (!rows) {
        print(QStringLiteral("Error fetching recent commands: "), rows.error().message());
        return {};
    }
    return *rows;
}

void RecentCommands::checkAndCleanUpOldData()
{
    StoreContext& context = m_store.viewContext();
    Result<int> count = context.count<RecentsSuperCommand>();
    if (!count) {
        print(QStringLiteral("Error checking or cleaning up old data: "), count.error().message());
        return;
    }
    // One call removes at most 50 rows: 999 rows are left alone, 1000 become 950, and 1200 would
    // become 1150.
    if (*count < bound) {
        return;
    }
    FetchRequest oldest;
    oldest.sort = { SortOrder { QStringLiteral("createdDate"), true } };
    oldest.limit = trimmed;
    Result<QList<RecentsSuperCommand>> rows = context.fetch<RecentsSuperCommand>(oldest);
    if (!rows) {
        print(QStringLiteral("Error checking or cleaning up old data: "), rows.error().message());
        return;
    }
    for (const RecentsSuperCommand& row : *rows) {
        context.remove(row);
    }
    if (Result<void> saved = context.save(); !saved) {
        print(QStringLiteral("Error checking or cleaning up old data: "), saved.error().message());
    }
}

} // namespace corvane::palette
