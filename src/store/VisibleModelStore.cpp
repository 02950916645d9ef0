/*
 * Keeps the ticked and unticked model lists per provider in an SQLite table, each list stored as
 * JSON text. Reads go through rows(), which loads the whole table once into m_cache and serves
 * later lookups from that copy. Both writers open their connection first, then take m_lock, drop
 * the cache and write through upsert, so the next read goes back to the table. m_lock guards the
 * cache, and readers and writers may therefore meet on different threads.
 */
#include "store/VisibleModelStore.h"

#include "foundation/DebugLog.h"
#include "foundation/Sqlite.h"
#include "foundation/StrictJson.h"
#include "store/ObjectStore.h"
#include "store/StoreStacks.h"

namespace corvane {

namespace visible_model_detail {

// The primary key on provider is what ON CONFLICT(provider) in upsert relies on: SQLite rejects
// such a clause when no unique constraint matches it.
const QString table = QStringLiteral(
    "CREATE TABLE IF NOT EXISTS ai_models (provider TEXT PRIMARY KEY NOT NULL, selected_models TEXT NOT NULL,"
    " unselected_models TEXT NOT NULL)");

// Starting from an explicit array matters for an empty list: it is then written as an array
// without items, which decode accepts.
QString encode(const QStringList& models)
{
    Json array = Json::array();
    for (const QString& model : models) {
        array.push_back(toStd(model));
    }
    return writeJsonString(array);
}

// A list that is not an array of texts reads as empty: it then ticks or hides nothing.
QStringList decode(const QString& text)
{
    const Result<Json> parsed = parseJson(text);
    if (!parsed || !parsed.value().is_array()) {
        return {};
    }
    QStringList models;
    for (const Json& item : parsed.value()) {
        // One item of another type discards the whole list, not just that item: ["a", 5] reads as
        // empty, not as "a" alone.
        if (!item.is_string()) {
            return {};
        }
        models.append(fromStd(item.get<std::string>()));
    }
    return models;
}

// Inserts or updates in a single statement. No value for unselected and an empty list differ: with
// no value an existing row keeps its column, while an empty list overwrites it.
Result<void> upsert(sqlite::Database& db, const QString& provider, const QStringList& selected,
    const std::optional<QStringList>& unselected)
{
    // An existing row keeps its unticked list when none is given.
    auto statement = db.prepare(unselected
            ? QStringLiteral("INSERT INTO ai_models (provider, selected_models, unselected_models) VALUES (?, ?, ?)"
                             " ON CONFLICT(provider) DO UPDATE SET selected_models = excluded.selected_models,"
                             " unselected_models = excluded.unselected_models")
            : QStringLiteral("INSERT INTO ai_models (provider, selected_models, unselected_models) VALUES (?, ?, ?)"
                             " ON CONFLICT(provider) DO UPDATE SET selected_models = excluded.selected_models"));
    if (!statement) {
        return statement.error();
    }
    // Both statements have three placeholders, so the third is bound even when no unticked list is
    // given. A new row then starts with an empty list, and on a conflict the shorter update clause
    // ignores the value.
    statement.value().bind(1, provider).bind(2, encode(selected)).bind(3, encode(unselected.value_or(QStringList())));
    return statement.value().run();
}

} // namespace visible_model_detail

using namespace visible_model_detail;

SchemaPart visibleModelSchemaPart()
{
    return SchemaPart { QStringLiteral("visibleModels"), { { table } } };
}

VisibleModelStore::VisibleModelStore(StoreStacks& stores)
    : m_stores(&stores)
{ }

// Returns a copy of the map, so callers can search it after the lock is released. The lock is held
// during the query too, so a second reader waits and then finds the cache filled.
Result<std::map<QString, VisibleModelStore::Row>> VisibleModelStore::rows()
{
    std::lock_guard guard(m_lock);
    // The optional tells "not read yet" from "read and empty": an empty table is cached as well
    // and is not queried again.
    if (m_cache) {
        return *m_cache;
    }
    auto db = m_stores->prompts().openConnection();
    if (!db) {
        return db.error();
    }
    auto select = db.value().prepare(
        QStringLiteral("SELECT provider, selected_models, unselected_models FROM ai_models ORDER BY provider"));
    if (!select) {
        return select.error();
    }
    std::map<QString, Row> rows;
    while (true) {
        auto step = select.value().step();
        if (!step) {
            return step.error();
        }
        if (!step.value()) {
            break;
        }
        rows[select.value().text(0)] = Row { decode(select.value().text(1)), decode(select.value().text(2)) };
    }
    // Reached only after the last row. An error halfway returns earlier and leaves the cache
    // unset, so no partial table is kept and the next call reads again.
    m_cache = rows;
    return rows;
}

Result<void> VisibleModelStore::updateArrayOfAiproviderSaved(
    const QString& provider, const QStringList& models, const QStringList& unSelectedModels)
{
    auto db = m_stores->prompts().openConnection();
    if (!db) {
        print("Error fetching or saving AiModels: ", db.error().describe());
        return db.error();
    }
    // The lock spans both the reset and the write. Were it released in between, a reader could
    // load the old rows and cache them past the save. A failed write costs only one more read.
    std::lock_guard guard(m_lock);
    m_cache.reset();
    if (Result<void> saved = upsert(db.value(), provider, models, unSelectedModels); !saved) {
        print("Error fetching or saving AiModels: ", saved.error().describe());
        return saved;
    }
    return {};
}

QStringList VisibleModelStore::fetchSelectedModels(const QString& provider)
{
    const auto all = rows();
    if (!all) {
        print("Error fetching AiModels: ", all.error().describe());
        return {};
    }
    auto found = all.value().find(provider);
    return found == all.value().end() ? QStringList() : found->second.selected;
}

// With rows for a and b and a map naming b and c, b gets its new ticked list, c is inserted and a
// is deleted. An empty map empties the table.
Result<void> VisibleModelStore::initializeAiModels(const std::map<QString, QStringList>& selectedByProvider)
{
    auto db = m_stores->prompts().openConnection();
    if (!db) {
        print("Error initializing AiModels: ", db.error().describe());
        return db.error();
    }
    std::lock_guard guard(m_lock);
    m_cache.reset();
    // The work sits in a lambda so that each failing step can simply return and the error is
    // logged in one place below. Those returns all come before the commit.
    auto run = [&]() -> Result<void> {
        auto transaction = sqlite::Transaction::begin(db.value());
        if (!transaction) {
            return transaction.error();
        }
        for (const auto& [provider, models] : selectedByProvider) {
            if (Result<void> saved = upsert(db.value(), provider, models, std::nullopt); !saved) {
                return saved;
            }
        }
        auto existing = db.value().prepare(QStringLiteral("SELECT provider FROM ai_models"));
        if (!existing) {
            return existing.error();
        }
        // The names are gathered first and deleted afterwards, so no row is removed while the
        // SELECT is still stepping through the same table.
        QStringList stale;
        while (true) {
            auto step = existing.value().step();
            if (!step) {
                return step.error();
            }
            if (!step.value()) {
                break;
            }
            if (!selectedByProvider.contains(existing.value().text(0))) {
                stale.append(existing.value().text(0));
            }
        }
        auto remove = db.value().prepare(QStringLiteral("DELETE FROM ai_models WHERE provider = ?"));
        if (!remove) {
            return remove.error();
        }
        for (const QString& provider : stale) {
            remove.value().bind(1, provider);
            if (Result<void> removed = remove.value().run(); !removed) {
                return removed;
            }
        }
        return transaction.value().commit();
    };
    if (Result<void> done = run(); !done) {
        print("Error initializing AiModels: ", done.error().describe());
        return done;
    }
    print("AiModels initialized successfully");
    return {};
}

// An empty list is a different answer from no value: the provider then has a row, but no unticked
// models could be read from it.
std::optional<QStringList> VisibleModelStore::unselectedModels(const QString& provider)
{
    const auto all = rows();
    if (!all) {
        print("Error fetching AiModels: ", all.error().describe());
        return std::nullopt;
    }
    auto found = all.value().find(provider);
    if (found == all.value().end()) {
        return std::nullopt;
    }
    return found->second.unselected;
}

} // namespace corvane
