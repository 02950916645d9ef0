/*
 * Turns typed record operations into SQLite statements on a connection that is bound to one thread
 * and opened on first use. Writes are queued as closures and run in order inside a single
 * transaction when the context is saved; reads and batch deletes go to the database at once.
 * Prepared statements are cached by their SQL text and shared between calls with the same text, so
 * the read loops reset theirs before leaving. After a successful commit the store core is told
 * which records changed; after a failed save the queue is emptied and the connection is made ready
 * for use again.
 */
#include "store/StoreContext.h"

#include "foundation/DebugLog.h"
#include "store/ObjectStore.h"
#include "store/StoreCore.h"

#include <sqlite3.h>

#include <QScopeGuard>

#include <algorithm>
#include <limits>

namespace corvane {

namespace {
QString quoted(const QString& name)
{
    return u'"' + name + u'"';
}

// Rejects a name before it reaches SQL, because SQLite can read an unknown double-quoted name as a
// string literal instead of reporting it. The id is allowed separately: the column lists hold a
// record's own fields without it.
Result<void> storeCheckFields(const QStringList& known, const QStringList& used)
{
    for (const QString& field : used) {
        if (field != u"objectId" && !known.contains(field)) {
            return Failure(storeErrorDomain, UnknownField, QStringLiteral("unknown attribute: ") + field);
        }
    }
    return {};
}
} // namespace

StoreContext::StoreContext(std::shared_ptr<store_detail::StoreCore> core, QThread* thread)
    : m_core(std::move(core))
    , m_thread(thread)
{ }

StoreContext::~StoreContext()
{
    // Statements must be finalised before their connection closes.
    m_statements.clear();
}

// Must succeed before the connection is used. A context made without a thread is bound to the
// first one that gets here. The connection is opened once, and again after a failed save has
// closed it.
Result<void> StoreContext::ready()
{
    if (!m_thread) {
        m_thread = QThread::currentThread();
    } else if (m_thread != QThread::currentThread()) {
        return Failure(storeErrorDomain, WrongThread, QStringLiteral("a store context was used from another thread"));
    }
    if (!m_core->isLoaded()) {
        return Failure(storeErrorDomain, StoreNotLoaded, QStringLiteral("the store is not loaded"));
    }
    if (!m_opened) {
        auto db = m_core->openConnection();
        if (!db) {
            return db.error();
        }
        m_db = std::move(*db);
        m_opened = true;
    }
    return {};
}

// The returned pointer is owned by the cache and stays valid when the hash grows, since the hash
// holds shared pointers. It dangles once recoverAfterFailedSave() clears the cache, so callers ask
// again for each use.
Result<sqlite::Statement*> StoreContext::statement(const QString& sql)
{
    if (auto r = ready(); !r) {
        return r.error();
    }
    auto it = m_statements.find(sql);
    if (it == m_statements.end()) {
        auto prepared = m_db.prepare(sql);
        if (!prepared) {
            return prepared.error();
        }
        it = m_statements.insert(sql, std::make_shared<sqlite::Statement>(std::move(*prepared)));
    }
    return it.value().get();
}

void StoreContext::bindValues(sqlite::Statement& s, const QVariantList& values, int first)
{
    int index = first;
    for (const QVariant& value : values) {
        s.bind(index++, value);
    }
}

// For entity A with columns x and y this gives INSERT INTO "A" (objectId,"x","y") VALUES (?,?,?),
// with an update of x and y on conflict. The id comes first because enqueueUpsert() binds it at 1
// and the fields from 2. An existing row is changed in place, so it keeps its rowid and the
// columns not listed.
QString StoreContext::upsertSql(const QString& entity, const QStringList& columns)
{
    QStringList names { QStringLiteral("objectId") };
    QStringList updates;
    for (const QString& c : columns) {
        names.append(quoted(c));
        updates.append(QStringLiteral("%1 = excluded.%1").arg(quoted(c)));
    }
    QStringList marks(names.size(), QStringLiteral("?"));
    return QStringLiteral("INSERT INTO %1 (%2) VALUES (%3) ON CONFLICT(objectId) DO UPDATE SET %4")
        .arg(quoted(entity), names.join(u','), marks.join(u','), updates.join(u','));
}

Result<QString> StoreContext::selectSql(const QString& entity, const QStringList& columns, const FetchRequest& request)
{
    QStringList used = request.predicate.fields();
    for (const SortOrder& order : request.sort) {
        used.append(order.field);
    }
    if (auto r = storeCheckFields(columns, used); !r) {
        return r.error();
    }
    // A kind of record reads the same columns each time: their list is written once. Two kinds
    // may share a table (an older shape of a record beside its own), each with its columns.
    SelectHead& head = m_selectHeads[entity];
    if (head.sql.isEmpty() || head.columns != columns) {
        // The id is column 0 and the fields follow from 1, the positions readRows() reads them
        // from.
        QStringList names { QStringLiteral("objectId") };
        for (const QString& c : columns) {
            names.append(quoted(c));
        }
        head = SelectHead { columns, QStringLiteral("SELECT %1 FROM %2").arg(names.join(u','), quoted(entity)) };
    }
    QString sql = head.sql;
    if (!request.predicate.isEmpty()) {
        sql += QStringLiteral(" WHERE ") + request.predicate.sql();
    }
    QStringList orders;
    for (const SortOrder& order : request.sort) {
        orders.append(quoted(order.field) + (order.ascending ? QStringLiteral(" ASC") : QStringLiteral(" DESC")));
    }
    // Without a sort order, records come back in the order they were first inserted.
    orders.append(QStringLiteral("rowid"));
    sql += QStringLiteral(" ORDER BY ") + orders.join(u',');
    // SQLite accepts OFFSET only after LIMIT, and a limit of -1 means none: limit 0 with offset 20
    // becomes LIMIT -1 OFFSET 20. The numbers are part of the text, so each pair has a cached
    // statement of its own.
    if (request.limit > 0 || request.offset > 0) {
        sql += QStringLiteral(" LIMIT %1 OFFSET %2").arg(request.limit > 0 ? request.limit : -1).arg(request.offset);
    }
    return sql;
}

Result<int> StoreContext::countRows(const QString& entity, const QStringList& columns, const Predicate& predicate)
{
    if (auto r = storeCheckFields(columns, predicate.fields()); !r) {
        return r.error();
    }
    QString sql = QStringLiteral("SELECT count(*) FROM ") + quoted(entity);
    if (!predicate.isEmpty()) {
        sql += QStringLiteral(" WHERE ") + predicate.sql();
    }
    auto st = statement(sql);
    if (!st) {
        return st.error();
    }
    sqlite::Statement& s = **st;
    bindValues(s, predicate.values());
    auto row = s.step();
    // The value is taken before the reset, which ends the row; the error is checked after it, so
    // the shared statement is reset on failure too.
    int result = (row && *row) ? int(s.int64(0)) : 0;
    s.reset();
    if (!row) {
        return row.error();
    }
    return result;
}

Result<int> StoreContext::deleteRows(const QString& entity, const QStringList& columns, const Predicate& predicate)
{
    if (auto r = storeCheckFields(columns, predicate.fields()); !r) {
        return r.error();
    }
    if (auto r = ready(); !r) {
        return r.error();
    }
    QString where = predicate.isEmpty() ? QString() : QStringLiteral(" WHERE ") + predicate.sql();
    // An empty predicate matches the whole table. An early return from here on leaves before
    // commit(), and the transaction object going out of scope is what undoes the work.
    auto transaction = sqlite::Transaction::begin(m_db);
    if (!transaction) {
        return transaction.error();
    }
    // The ids are needed for the announcement; read them inside the same transaction.
    auto select = statement(QStringLiteral("SELECT objectId FROM ") + quoted(entity) + where);
    if (!select) {
        return select.error();
    }
    StoreChanges changes;
    bindValues(**select, predicate.values());
    while (true) {
        auto more = (*select)->step();
        if (!more) {
            (*select)->reset();
            return more.error();
        }
        if (!*more) {
            break;
        }
        changes.deleted.append(QUuid((*select)->text(0)));
    }
    (*select)->reset();
    auto remove = statement(QStringLiteral("DELETE FROM ") + quoted(entity) + where);
    if (!remove) {
        return remove.error();
    }
    bindValues(**remove, predicate.values());
    if (auto r = (*remove)->run(); !r) {
        return r.error();
    }
    if (auto r = transaction->commit(); !r) {
        return r.error();
    }
    // Announced after the commit, so a listener that reads the store finds the rows gone; a delete
    // that matched nothing is silent.
    const int removed = int(changes.deleted.size());
    if (removed > 0) {
        changes.entities.insert(entity);
        m_core->announce(std::move(changes));
    }
    return removed;
}

// False covers both a NULL presence column and an owner with no row. A relationship without such a
// column counts as present without a query, even for an unknown owner.
Result<bool> StoreContext::relationPresent(const ToManyRelationship& relationship, const QUuid& owner)
{
    if (!relationship.presenceColumn) {
        return true;
    }
    auto st = statement(
        QStringLiteral("SELECT %1 FROM %2 WHERE objectId = ?")
            .arg(quoted(QLatin1String(relationship.presenceColumn)), quoted(QLatin1String(relationship.ownerEntity))));
    if (!st) {
        return st.error();
    }
    sqlite::Statement& s = **st;
    s.bind(1, storecodec::uuidText(owner));
    auto row = s.step();
    const bool present = row && *row && !s.isNull(0);
    s.reset();
    if (!row) {
        return row.error();
    }
    return present;
}

Result<QHash<QUuid, QList<QUuid>>> StoreContext::relatedIdsOfAll(
    const ToManyRelationship& relationship, const QList<QUuid>& owners)
{
    QHash<QUuid, QList<QUuid>> sets;
    // 1200 owners are handled as 500, 500 and 200, with up to two statements per part. Full parts
    // have the same number of marks, so they share cached statements.
    for (qsizetype first = 0; first < owners.size(); first += idsPerStatement) {
        const QList<QUuid> part = owners.mid(first, idsPerStatement);
        const QString marks = QStringList(part.size(), QStringLiteral("?")).join(u',');
        if (relationship.presenceColumn) {
            auto st = statement(QStringLiteral("SELECT objectId FROM %1 WHERE objectId IN (%2) AND %3 IS NOT NULL")
                                    .arg(quoted(QLatin1String(relationship.ownerEntity)), marks,
                                        quoted(QLatin1String(relationship.presenceColumn))));
            if (!st) {
                return st.error();
            }
            sqlite::Statement& s = **st;
            for (int i = 0; i < part.size(); ++i) {
                s.bind(i + 1, storecodec::uuidText(part.at(i)));
            }
            while (true) {
                auto more = s.step();
                if (!more) {
                    s.reset();
                    return more.error();
                }
                if (!*more) {
                    break;
                }
                sets.insert(QUuid(s.text(0)), QList<QUuid>());
            }
            s.reset();
        } else {
            // No column records whether the set was made, so each owner asked for starts with an
            // empty list. An owner repeated in a later part is emptied here and filled again, so
            // its members are not doubled.
            for (const QUuid& owner : part) {
                sets.insert(owner, QList<QUuid>());
            }
        }
        auto st = statement(
            QStringLiteral("SELECT %1, %2 FROM %3 WHERE %1 IN (%4) ORDER BY rowid")
                .arg(quoted(QLatin1String(relationship.ownerColumn)), quoted(QLatin1String(relationship.memberColumn)),
                    quoted(QLatin1String(relationship.joinTable)), marks));
        if (!st) {
            return st.error();
        }
        sqlite::Statement& s = **st;
        for (int i = 0; i < part.size(); ++i) {
            s.bind(i + 1, storecodec::uuidText(part.at(i)));
        }
        while (true) {
            auto more = s.step();
            if (!more) {
                s.reset();
                return more.error();
            }
            if (!*more) {
                break;
            }
            auto set = sets.find(QUuid(s.text(0)));
            // Members of a set that was never made are not listed, as `relatedIds` does.
            if (set != sets.end()) {
                set.value().append(QUuid(s.text(1)));
            }
        }
        s.reset();
    }
    return sets;
}

Result<std::optional<QList<QUuid>>> StoreContext::relatedIds(const ToManyRelationship& relationship, const QUuid& owner)
{
    // Three outcomes are kept apart: an error, an empty optional for a set never made, and a list,
    // possibly empty, for one that was.
    auto present = relationPresent(relationship, owner);
    if (!present) {
        return present.error();
    }
    if (!*present) {
        return std::optional<QList<QUuid>>();
    }
    auto st = statement(
        QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ? ORDER BY rowid")
            .arg(quoted(QLatin1String(relationship.memberColumn)), quoted(QLatin1String(relationship.joinTable)),
                quoted(QLatin1String(relationship.ownerColumn))));
    if (!st) {
        return st.error();
    }
    sqlite::Statement& s = **st;
    s.bind(1, storecodec::uuidText(owner));
    QList<QUuid> ids;
    while (true) {
        auto more = s.step();
        if (!more) {
            s.reset();
            return more.error();
        }
        if (!*more) {
            break;
        }
        ids.append(QUuid(s.text(0)));
    }
    s.reset();
    return std::optional<QList<QUuid>>(std::move(ids));
}

void StoreContext::setRelated(
    const ToManyRelationship& relationship, const QUuid& owner, std::optional<QList<QUuid>> members)
{
    // Copied because the closure runs at the save, when the caller's reference may be gone.
    const ToManyRelationship rel = relationship;
    // The owner's own insert must be queued before this: changes run in queue order, and the
    // presence UPDATE of a row that does not exist yet changes nothing.
    enqueue(QString::fromLatin1(rel.ownerEntity), owner, ChangeKind::Related,
        [rel, owner, members = std::move(members)](StoreContext& ctx) -> Result<void> {
            const QString ownerText = storecodec::uuidText(owner);
            auto clear
                = ctx.statement(QStringLiteral("DELETE FROM %1 WHERE %2 = ?")
                                    .arg(quoted(QLatin1String(rel.joinTable)), quoted(QLatin1String(rel.ownerColumn))));
            if (!clear) {
                return clear.error();
            }
            if (auto r = (*clear)->bind(1, ownerText).run(); !r) {
                return r.error();
            }
            if (rel.presenceColumn) {
                auto mark = ctx.statement(
                    QStringLiteral("UPDATE %1 SET %2 = ? WHERE objectId = ?")
                        .arg(quoted(QLatin1String(rel.ownerEntity)), quoted(QLatin1String(rel.presenceColumn))));
                if (!mark) {
                    return mark.error();
                }
                // An empty list still writes 1, so it reads back as a set with no members; an
                // absent one writes NULL and reads back as never made.
                if (members) {
                    (*mark)->bind(1, qint64(1));
                } else {
                    (*mark)->bindNull(1);
                }
                if (auto r = (*mark)->bind(2, ownerText).run(); !r) {
                    return r.error();
                }
            }
            if (!members || members->isEmpty()) {
                return {};
            }
            // One reused statement per row is as fast as multi-row inserts in SQLite and keeps
            // the statement cache small; the whole replacement is inside the save's transaction.
            auto add
                = ctx.statement(QStringLiteral("INSERT OR IGNORE INTO %1 (%2, %3) VALUES (?, ?)")
                                    .arg(quoted(QLatin1String(rel.joinTable)), quoted(QLatin1String(rel.ownerColumn)),
                                        quoted(QLatin1String(rel.memberColumn))));
            if (!add) {
                return add.error();
            }
            // The old rows are gone, so the new ones take rowids in list order, the order
            // relatedIds() returns. OR IGNORE skips a row that would break a uniqueness constraint
            // instead of failing the save.
            for (const QUuid& member : *members) {
                if (auto r = (*add)->bind(1, ownerText).bind(2, storecodec::uuidText(member)).run(); !r) {
                    return r.error();
                }
            }
            return {};
        });
}

void StoreContext::enqueue(
    QString entity, QUuid objectId, ChangeKind kind, std::function<Result<void>(StoreContext&)> apply)
{
    if (m_writing && m_writing->failure) {
        // The save already failed half-way: nothing more of it is written, and nothing waits.
        return;
    }
    m_pending.push_back(Pending { std::move(entity), objectId, kind, std::move(apply) });
    m_mostPending = std::max(m_mostPending, qsizetype(m_pending.size()));
    // Unless saveInPieces() is running its queue function, m_writing is null and changes just
    // wait. With a piece of 100 and an empty start, 250 changes are written at 100 and 200, and
    // the last 50 by the closing applyPending(). This method returns nothing, so an error is kept
    // in failure for saveInPieces() to find.
    if (m_writing && qsizetype(m_pending.size()) >= m_writing->piece) {
        if (Result<void> applied = applyPending(*m_writing); !applied) {
            m_writing->failure = applied.error();
        }
    }
}

Result<void> StoreContext::applyPending(Writing& writing)
{
    // Whatever happens below, these changes are used up: written, or dropped with the save.
    std::vector<Pending> pending = std::exchange(m_pending, {});
    for (Pending& change : pending) {
        // The first failure stops the loop; changes after it are dropped with the local vector,
        // and the caller's transaction undoes those before it.
        if (auto r = change.apply(*this); !r) {
            return r;
        }
        writing.changes.entities.insert(change.entity);
        switch (change.kind) {
        case ChangeKind::Inserted:
            writing.inserted.insert(change.objectId);
            break;
        case ChangeKind::Deleted:
            writing.deleted.insert(change.objectId);
            break;
        default:
            break;
        }
        // An id is listed once, at its first change, however many changes or pieces touch it.
        if (!writing.seen.contains(change.objectId)) {
            writing.seen.insert(change.objectId);
            writing.order.append(change.objectId);
        }
    }
    return {};
}

Result<void> StoreContext::save()
{
    return saveInPieces(std::numeric_limits<qsizetype>::max(), {});
}

Result<void> StoreContext::saveInPieces(qsizetype piece, const std::function<Result<void>()>& queue)
{
    Q_ASSERT(!m_writing);
    if (auto r = ready(); !r) {
        m_pending.clear();
        return r;
    }
    if (m_pending.empty() && !queue) {
        return {};
    }
    Writing writing;
    writing.piece = std::max<qsizetype>(piece, 1);
    // The transaction ends inside: a failure has rolled it back before the context recovers.
    Result<void> written = [&]() -> Result<void> {
        auto transaction = sqlite::Transaction::begin(m_db);
        if (!transaction) {
            return transaction.error();
        }
        if (queue) {
            m_writing = &writing;
            // The pointer is to a local, so the guard clears it on the error return as well.
            const auto done = qScopeGuard([this] { m_writing = nullptr; });
            if (Result<void> queued = queue(); !queued) {
                return queued;
            }
            // The queue function can report success although a piece failed inside enqueue(), so
            // this check keeps a partly written set from being committed.
            if (writing.failure) {
                return *writing.failure;
            }
        }
        if (auto r = applyPending(writing); !r) {
            return r;
        }
        return transaction->commit();
    }();
    if (!written) {
        m_pending.clear();
        print(QStringLiteral("Store save failed: ") + written.error().describe());
        recoverAfterFailedSave();
        return written;
    }
    if (writing.order.isEmpty()) {
        return {};
    }
    StoreChanges changes = std::move(writing.changes);
    for (const QUuid& id : std::as_const(writing.order)) {
        // Deletion is tested first, then insertion: a record inserted, updated and deleted in one
        // save is announced as deleted only, and one inserted then updated as inserted only.
        if (writing.deleted.contains(id)) {
            changes.deleted.append(id);
        } else if (writing.inserted.contains(id)) {
            changes.inserted.append(id);
        } else {
            changes.updated.append(id);
        }
    }
    m_core->announce(std::move(changes));
    return {};
}

void StoreContext::recoverAfterFailedSave()
{
    // A statement stopped by an error may still be mid-run, and the next use of it from the cache
    // must start from the beginning.
    for (const auto& statement : std::as_const(m_statements)) {
        statement->reset();
    }
    // sqlite3_get_autocommit() returns 0 while a transaction is open. Statements are cleared
    // before the close because they belong to the connection, and with m_opened false the next
    // ready() opens another.
    if (m_opened && !sqlite3_get_autocommit(m_db.handle())) {
        print(QStringLiteral("A failed save left its transaction open; the connection is closed"));
        m_statements.clear();
        m_db.close();
        m_opened = false;
    }
}

} // namespace corvane
