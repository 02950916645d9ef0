#pragma once

#include "foundation/Result.h"
#include "foundation/Sqlite.h"
#include "store/Predicate.h"
#include "store/Relationships.h"
#include "store/StoreTypes.h"
#include "store/StoreValue.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QThread>

#include <functional>
#include <memory>
#include <optional>

namespace corvane {

class ObjectStore;

namespace store_detail {
struct StoreCore;

template<typename T> const QStringList& columnNames()
{
    static const QStringList names = [] {
        QStringList list;
        T record;
        T::fields(record, [&list](const char* name, auto&) { list.append(QString::fromLatin1(name)); });
        return list;
    }();
    return names;
}
} // namespace store_detail

/// A scratch pad over one store, bound to one thread: the view context to the GUI thread, a
/// background context to the first thread that uses it. Inserts, updates, deletes and relationship
/// changes wait in the context until `save()`, which writes them all in one transaction and then
/// announces them through the store. Fetches read what is saved (not the context's pending changes).
/// A context may outlive its store (work handed to a worker); it then fails every call.
class StoreContext
{
public:
    ~StoreContext();
    StoreContext(const StoreContext&) = delete;
    StoreContext& operator=(const StoreContext&) = delete;

    /// Gives the record its `objectId` when it has none and schedules it for writing.
    template<typename T> void insert(T& record)
    {
        const bool isNew = record.objectId.isNull();
        if (isNew) {
            record.objectId = QUuid::createUuid();
        }
        enqueueUpsert(record, isNew);
    }

    template<typename T> void update(const T& record) { enqueueUpsert(record, false); }

    /// Deletes the record; its join rows go with it and to-one references to it become absent.
    template<typename T> void remove(const T& record)
    {
        const QUuid id = record.objectId;
        const QString sql = QStringLiteral("DELETE FROM \"%1\" WHERE objectId = ?").arg(QLatin1String(T::entityName));
        enqueue(
            QString::fromLatin1(T::entityName), id, ChangeKind::Deleted, [sql, id](StoreContext& ctx) -> Result<void> {
                auto st = ctx.statement(sql);
                if (!st) {
                    return st.error();
                }
                return (*st)->bind(1, storecodec::uuidText(id)).run();
            });
    }

    /// Replaces a to-many relationship of `owner` (nothing: the set no longer exists).
    void setRelated(const ToManyRelationship& relationship, const QUuid& owner, std::optional<QList<QUuid>> members);

    /// Writes one field of a stored record and leaves the rest as the store has them at the save,
    /// so a writer of that field alone never puts back what another context wrote meanwhile. A
    /// record that is gone by then is left gone. `field` is one of the record's field names.
    template<typename T, typename V> void updateField(const QUuid& objectId, const char* field, V value)
    {
        const QString column = QString::fromLatin1(field);
        Q_ASSERT(store_detail::columnNames<T>().contains(column));
        const QString sql = QStringLiteral("UPDATE \"%1\" SET \"%2\" = ? WHERE objectId = ?")
                                .arg(QLatin1String(T::entityName), column);
        enqueue(QString::fromLatin1(T::entityName), objectId, ChangeKind::Updated,
            [sql, objectId, value = std::move(value)](StoreContext& ctx) -> Result<void> {
                auto st = ctx.statement(sql);
                if (!st) {
                    return st.error();
                }
                sqlite::Statement& s = **st;
                StoreCodec<V>::bind(s, 1, value);
                s.bind(2, storecodec::uuidText(objectId));
                return s.run();
            });
    }

    template<typename T> Result<QList<T>> fetch(const FetchRequest& request = {})
    {
        auto sql = selectSql(QString::fromLatin1(T::entityName), store_detail::columnNames<T>(), request);
        if (!sql) {
            return sql.error();
        }
        auto st = statement(*sql);
        if (!st) {
            return st.error();
        }
        bindValues(**st, request.predicate.values());
        return readRows<T>(**st);
    }

    template<typename T> Result<std::optional<T>> fetchObject(const QUuid& objectId)
    {
        FetchRequest request;
        request.predicate = Predicate::equals(QStringLiteral("objectId"), objectId);
        auto rows = fetch<T>(request);
        if (!rows) {
            return rows.error();
        }
        if (rows->isEmpty()) {
            return std::optional<T>();
        }
        return std::optional<T>(rows->first());
    }

    template<typename T> Result<int> count(const Predicate& predicate = {})
    {
        return countRows(QString::fromLatin1(T::entityName), store_detail::columnNames<T>(), predicate);
    }

    /// The members of a to-many relationship in the order they were added; nothing when the set
    /// was never made.
    Result<std::optional<QList<QUuid>>> relatedIds(const ToManyRelationship& relationship, const QUuid& owner);
    /// `relatedIds` of many owners in a few statements rather than two per owner: what a large tree
    /// read level by level needs. Owners whose set was never made (or that do not exist) have no
    /// entry.
    Result<QHash<QUuid, QList<QUuid>>> relatedIdsOfAll(
        const ToManyRelationship& relationship, const QList<QUuid>& owners);
    /// The records with these ids that exist, by id, in a few statements.
    template<typename T> Result<QHash<QUuid, T>> fetchObjects(const QList<QUuid>& objectIds)
    {
        QHash<QUuid, T> found;
        for (qsizetype first = 0; first < objectIds.size(); first += idsPerStatement) {
            QVariantList ids;
            for (const QUuid& id : objectIds.mid(first, idsPerStatement)) {
                ids.append(QVariant::fromValue(id));
            }
            FetchRequest request;
            request.predicate = Predicate::in(QStringLiteral("objectId"), ids);
            auto rows = fetch<T>(request);
            if (!rows) {
                return rows.error();
            }
            for (T& row : *rows) {
                const QUuid id = row.objectId;
                found.insert(id, std::move(row));
            }
        }
        return found;
    }
    /// How many ids one statement binds at most (well under SQLite's limit on variables).
    static constexpr qsizetype idsPerStatement = 500;

    template<typename T>
    Result<std::optional<QList<T>>> related(const ToManyRelationship& relationship, const QUuid& owner)
    {
        auto present = relationPresent(relationship, owner);
        if (!present) {
            return present.error();
        }
        if (!*present) {
            return std::optional<QList<T>>();
        }
        QStringList columns;
        for (const QString& c : store_detail::columnNames<T>()) {
            columns.append(QStringLiteral("m.\"%1\"").arg(c));
        }
        const QString sql
            = QStringLiteral("SELECT m.objectId, %1 FROM \"%2\" j JOIN \"%3\" m ON m.objectId = j.\"%4\" "
                             "WHERE j.\"%5\" = ? ORDER BY j.rowid")
                  .arg(columns.join(u','), QLatin1String(relationship.joinTable), QLatin1String(T::entityName),
                      QLatin1String(relationship.memberColumn), QLatin1String(relationship.ownerColumn));
        auto st = statement(sql);
        if (!st) {
            return st.error();
        }
        (*st)->bind(1, storecodec::uuidText(owner));
        auto rows = readRows<T>(**st);
        if (!rows) {
            return rows.error();
        }
        return std::optional<QList<T>>(std::move(*rows));
    }

    /// Deletes every matching record at once, in its own transaction, and announces it; the
    /// context's pending changes are not touched.
    template<typename T> Result<int> batchDelete(const Predicate& predicate)
    {
        return deleteRows(QString::fromLatin1(T::entityName), store_detail::columnNames<T>(), predicate);
    }

    bool hasChanges() const { return !m_pending.empty(); }
    /// The bytes of the store's pages this context's connection keeps in memory now.
    qint64 cachedBytes() const { return m_db.cacheBytes(); }
    /// Lets go of the pages the connection keeps in memory; a context that writes a few rows now
    /// and then keeps none of the whole table it read or wrote once.
    void releaseCache() { m_db.releaseCache(); }
    /// Writes every pending change in one transaction: all of them or none. On failure the
    /// transaction is rolled back and every pending change is discarded, so the context again
    /// shows what the store holds and the failed operation has had no effect at all; a later save
    /// never carries a part of it. A caller that wants it written makes its changes again.
    Result<void> save();
    /// `save` of what `queue` adds to the pending changes, written as it is queued, `piece` changes
    /// at a time, inside the one transaction: a save of a whole brain's rows holds a piece of them
    /// at once, not a copy of every row. All of it or none, as `save`: a failed piece, or an
    /// error from `queue`, rolls back what the pieces before it wrote and discards the rest.
    /// Fetches inside `queue` see the pieces already written.
    Result<void> saveInPieces(qsizetype piece, const std::function<Result<void>()>& queue);
    /// The most changes this context has held waiting at once since it was made.
    qsizetype mostPending() const { return m_mostPending; }
    /// Discards every pending change.
    void rollback() { m_pending.clear(); }

private:
    friend class ObjectStore;
    enum class ChangeKind
    {
        Inserted,
        Updated,
        Deleted,
        Related
    };
    struct Pending
    {
        QString entity;
        QUuid objectId;
        ChangeKind kind;
        std::function<Result<void>(StoreContext&)> apply;
    };

    StoreContext(std::shared_ptr<store_detail::StoreCore> core, QThread* thread);
    /// After a failed save: no statement keeps a half-run state, and a connection still inside
    /// a transaction (its rollback failed) is closed, which rolls it back.
    void recoverAfterFailedSave();

    template<typename T> void enqueueUpsert(const T& record, bool isNew)
    {
        const QString entity = QString::fromLatin1(T::entityName);
        static const QString sql = upsertSql(entity, store_detail::columnNames<T>());
        enqueue(entity, record.objectId, isNew ? ChangeKind::Inserted : ChangeKind::Updated,
            [record](StoreContext& ctx) -> Result<void> {
                auto st = ctx.statement(sql);
                if (!st) {
                    return st.error();
                }
                sqlite::Statement& s = **st;
                s.bind(1, storecodec::uuidText(record.objectId));
                int index = 2;
                T::fields(record, [&s, &index](const char*, const auto& value) {
                    StoreCodec<std::decay_t<decltype(value)>>::bind(s, index++, value);
                });
                return s.run();
            });
    }

    template<typename T> static Result<QList<T>> readRows(sqlite::Statement& s)
    {
        QList<T> rows;
        while (true) {
            auto more = s.step();
            if (!more) {
                s.reset();
                return more.error();
            }
            if (!*more) {
                break;
            }
            T record;
            record.objectId = QUuid(s.text(0));
            int index = 1;
            T::fields(record, [&s, &index](const char*, auto& value) {
                StoreCodec<std::decay_t<decltype(value)>>::read(s, index++, value);
            });
            rows.append(std::move(record));
        }
        s.reset();
        return rows;
    }

    /// A save under way in pieces: what its pieces wrote, for its announcement.
    struct Writing
    {
        qsizetype piece = 0;
        std::optional<AppError> failure;
        StoreChanges changes;
        QSet<QUuid> inserted;
        QSet<QUuid> deleted;
        QSet<QUuid> seen;
        QList<QUuid> order;
    };
    void enqueue(QString entity, QUuid objectId, ChangeKind kind, std::function<Result<void>(StoreContext&)> apply);
    /// Runs the pending changes inside the open transaction and lets go of them.
    Result<void> applyPending(Writing& writing);
    Result<void> ready();
    Result<sqlite::Statement*> statement(const QString& sql);
    static void bindValues(sqlite::Statement& s, const QVariantList& values, int first = 1);
    static QString upsertSql(const QString& entity, const QStringList& columns);
    Result<QString> selectSql(const QString& entity, const QStringList& columns, const FetchRequest& request);
    Result<int> countRows(const QString& entity, const QStringList& columns, const Predicate& predicate);
    Result<int> deleteRows(const QString& entity, const QStringList& columns, const Predicate& predicate);
    Result<bool> relationPresent(const ToManyRelationship& relationship, const QUuid& owner);

    std::shared_ptr<store_detail::StoreCore> m_core;
    QThread* m_thread;
    sqlite::Database m_db;
    bool m_opened = false;
    QHash<QString, std::shared_ptr<sqlite::Statement>> m_statements;
    /// The start of the last read of each table: the columns it read and its SQL up to the table.
    struct SelectHead
    {
        QStringList columns;
        QString sql;
    };
    QHash<QString, SelectHead> m_selectHeads;
    std::vector<Pending> m_pending;
    qsizetype m_mostPending = 0;
    Writing* m_writing = nullptr;
};

} // namespace corvane
