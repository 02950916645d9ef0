#include "index/fulltext/BM25.h"

#include "foundation/DebugLog.h"
#include "index/fulltext/FtsQueryText.h"

#include <sqlite3.h>

#include <QDir>
#include <QFileInfo>
#include <QSet>
#include <algorithm>
#include <cmath>
#include <numeric>
#include <optional>

namespace corvane {

namespace bm25_detail {

// The object names are part of the file format: stores written earlier carry them, and the
// "IF NOT EXISTS" forms must find them so that no second set is added.
const QString createDocumentsSql = QStringLiteral(
    "CREATE TABLE IF NOT EXISTS \"documents\" (\"rowid\" INTEGER PRIMARY KEY AUTOINCREMENT, \"id\" TEXT UNIQUE, "
    "\"content\" TEXT, \"context\" TEXT, \"source\" TEXT, \"position\" INTEGER)");

const QString createFtsSql
    = QStringLiteral("CREATE VIRTUAL TABLE IF NOT EXISTS \"documents_fts\" USING fts5(content, context, source, "
                     "tokenize='unicode61', content='documents', content_rowid='rowid')");

const QString createTriggersSql = QStringLiteral(
    "CREATE TRIGGER IF NOT EXISTS \"__documents_fts_ai\" AFTER INSERT ON \"documents\" BEGIN\n"
    "    INSERT INTO \"documents_fts\"(\"rowid\", \"content\", \"context\", \"source\") VALUES (new.\"rowid\", "
    "new.\"content\", new.\"context\", new.\"source\");\n"
    "END;\n"
    "CREATE TRIGGER IF NOT EXISTS \"__documents_fts_ad\" AFTER DELETE ON \"documents\" BEGIN\n"
    "    INSERT INTO \"documents_fts\"(\"documents_fts\", \"rowid\", \"content\", \"context\", \"source\") "
    "VALUES('delete', old.\"rowid\", old.\"content\", old.\"context\", old.\"source\");\n"
    "END;\n"
    "CREATE TRIGGER IF NOT EXISTS \"__documents_fts_au\" AFTER UPDATE ON \"documents\" BEGIN\n"
    "    INSERT INTO \"documents_fts\"(\"documents_fts\", \"rowid\", \"content\", \"context\", \"source\") "
    "VALUES('delete', old.\"rowid\", old.\"content\", old.\"context\", old.\"source\");\n"
    "    INSERT INTO \"documents_fts\"(\"rowid\", \"content\", \"context\", \"source\") VALUES (new.\"rowid\", "
    "new.\"content\", new.\"context\", new.\"source\");\n"
    "END;");

// Per connection, never in the file. Ids are declared as in `documents`, so that comparing them
// here finds the same duplicates as the unique index there.
const QString createStagingSql = QStringLiteral(
    "CREATE TEMP TABLE IF NOT EXISTS corvane_staging (seq INTEGER PRIMARY KEY, id TEXT, content TEXT, context TEXT, "
    "source TEXT, position INTEGER); CREATE INDEX IF NOT EXISTS temp.corvane_staging_id ON corvane_staging (id)");

const QString rebuildSql = QStringLiteral("INSERT INTO \"documents_fts\"(\"documents_fts\") VALUES('rebuild')");

const QStringList requiredObjects = { QStringLiteral("documents"), QStringLiteral("documents_fts"),
    QStringLiteral("__documents_fts_ai"), QStringLiteral("__documents_fts_ad"), QStringLiteral("__documents_fts_au") };

// SQLite refuses statements with more parameters than its limit (32,766 here, 999 in old builds).
constexpr int deleteBatchSize = 500;

QString placeholders(qsizetype count, const QString& separator)
{
    QStringList marks;
    marks.reserve(count);
    for (qsizetype i = 0; i < count; ++i) {
        marks.append(QStringLiteral("?"));
    }
    return marks.join(separator);
}

/// Keeps a query to the rows marked as candidates. A function, not "rowid IN (...)": the index would
/// take that as one query per listed row, and bm25 counts every word's rows again for each; kept
/// out of the index's plan, looking each row up in a list still costs more than matching it.
const QString candidateFilter = QStringLiteral(" AND corvane_candidate(documents_fts.rowid)");

void isCandidate(sqlite3_context* context, int, sqlite3_value** values)
{
    const auto* marked = static_cast<const std::vector<bool>*>(sqlite3_user_data(context));
    const sqlite3_int64 row = sqlite3_value_int64(values[0]);
    sqlite3_result_int(context, row >= 0 && quint64(row) < marked->size() && (*marked)[size_t(row)] ? 1 : 0);
}

QString selectSql(bool includeContext, bool includePosition, bool useJoin, bool restricted)
{
    const QString filter = restricted ? candidateFilter : QString();
    if (useJoin) {
        return QStringLiteral("SELECT d.id, d.content, ") + (includeContext ? QStringLiteral("d.context, ") : QString())
            + QStringLiteral("d.source, ") + (includePosition ? QStringLiteral("d.position, ") : QString())
            + QStringLiteral("bm25(documents_fts) AS rank FROM documents_fts JOIN documents d ON "
                             "documents_fts.rowid = d.rowid WHERE documents_fts MATCH ?")
            + filter;
    }
    return QStringLiteral("SELECT id, content, ") + (includeContext ? QStringLiteral("context, ") : QString())
        + QStringLiteral("source, bm25(documents_fts) AS rank FROM documents_fts WHERE documents_fts MATCH ?") + filter;
}

/// The same rows and order as `selectSql` with its order and limit, for a question without a source
/// filter: the best rows are picked by rank alone and only they are read. Reading every matching
/// row's text before the limit applies costs a question of common words on a large brain most of
/// its time.
QString rankedFirstSql(bool includeContext, bool includePosition, bool useJoin, bool restricted)
{
    const QString table = useJoin ? QStringLiteral("d") : QStringLiteral("documents_fts");
    QString columns = table + QStringLiteral(".id, ") + table + QStringLiteral(".content, ");
    if (includeContext) {
        columns += table + QStringLiteral(".context, ");
    }
    columns += table + QStringLiteral(".source, ");
    if (includePosition && useJoin) {
        columns += QStringLiteral("d.position, ");
    }
    const QString from = useJoin ? QStringLiteral("documents d") : QStringLiteral("documents_fts");
    return QStringLiteral("SELECT ") + columns
        + QStringLiteral(
            "hit.hitRank AS rank FROM (SELECT rowid AS hitRow, bm25(documents_fts) AS hitRank FROM documents_fts "
            "WHERE documents_fts MATCH ?")
        + (restricted ? candidateFilter : QString()) + QStringLiteral(" ORDER BY hitRank, rowid LIMIT ?) AS hit JOIN ")
        + from + QStringLiteral(" ON ") + table
        + QStringLiteral(".rowid = hit.hitRow ORDER BY hit.hitRank, hit.hitRow");
}

QString sourceFilter(qsizetype sourceCount, bool useJoin)
{
    if (sourceCount == 0) {
        return {};
    }
    return (useJoin ? QStringLiteral(" AND d.source IN (") : QStringLiteral(" AND source IN ("))
        + placeholders(sourceCount, QStringLiteral(", ")) + u')';
}

// Builds a chunk from a result row by column name; a column the statement did not select gives "".
Document rowToDocument(sqlite::Statement& row)
{
    Document document;
    for (int column = 0; column < row.columnCount(); ++column) {
        const QString name = row.columnName(column);
        if (name == u"id") {
            document.id = row.text(column);
        } else if (name == u"content") {
            document.content.page_content = row.text(column);
        } else if (name == u"source") {
            document.content.metadata.source = row.text(column);
        } else if (name == u"context") {
            const QString context = row.text(column);
            if (!context.isEmpty()) {
                document.content.metadata.context = context;
            }
        } else if (name == u"position") {
            document.position = row.isNull(column) ? 0 : row.int64(column);
        } else if (name == u"rank") {
            document.relevanceScore = row.isNull(column) ? 0.0f : float(row.real(column));
        }
    }
    return document;
}

// FTS5's bm25 weighs a row's count f of a word as idf·f·(k1 + 1) / (f + k1·(1 − b + b·D/avgdl)),
// which stays below idf·(k1 + 1) whatever the row's length and the count.
constexpr double bm25K1 = 1.2;

AppError notOpenError()
{
    return AppError(QStringLiteral("fulltext"), sqlite::NotOpen, QStringLiteral("Database not initialized"));
}

// The row count bm25 itself weighs words by: the first varint of the index's averages record.
std::optional<qint64> indexedRowCount(sqlite::Database& db)
{
    auto statement = db.prepare(QStringLiteral("SELECT block FROM documents_fts_data WHERE id = 1"));
    if (!statement) {
        return std::nullopt;
    }
    auto row = statement->step();
    if (!row || !*row) {
        return std::nullopt;
    }
    const QByteArray block = statement->blob(0);
    quint64 value = 0;
    for (qsizetype i = 0; i < block.size() && i < 9; ++i) {
        const auto byte = quint8(block[i]);
        if (i == 8) {
            return qint64((value << 8) | byte);
        }
        value = (value << 7) | (byte & 0x7f);
        if (!(byte & 0x80)) {
            return qint64(value);
        }
    }
    return std::nullopt;
}

bool isBareWord(const QString& term)
{
    return std::all_of(term.cbegin(), term.cend(), [](QChar c) { return c.isLetterOrNumber() && c.unicode() < 0x80; });
}

QString describeQuery(const QString& matchText)
{
    // Match texts carry the user's words: logs get their size only.
    return QString::number(matchText.size()) + QStringLiteral(" chars");
}

} // namespace bm25_detail

using namespace bm25_detail;

BM25::BM25(std::shared_ptr<const WordTagger> tagger)
    : m_tagger(tagger ? std::move(tagger) : defaultWordTagger())
{ }

BM25::~BM25() = default;

Result<void> BM25::initialize(const QString& path)
{
    m_path = path;
    m_supportsJoin.reset();
    m_layout.reset();
    m_db.close();
    return createOrOpenDatabase();
}

Result<void> BM25::createOrOpenDatabase()
{
    if (m_db.isOpen()) {
        return {};
    }
    const QString databasePath = QDir(m_path).filePath(databaseFileName);
    print("BM 25 databasePath");
    sqlite::OpenOptions options;
    options.foreignKeys = false;
    options.busyTimeout = m_busyTimeout;
    auto opened = sqlite::Database::open(databasePath, options);
    if (!opened) {
        print(QStringLiteral("Database initialization error: ") + opened.error().describe());
        return opened.error();
    }
    m_db = std::move(opened).value();
    m_stagingReady = false;
    m_vocabularyReady = false;
    m_candidateFilterReady = false;
    // Under WAL a commit stays atomic without a flush to disk; only the last commits before a power
    // cut can be lost, and this index is rebuilt from the brain's files.
    if (auto mode = m_db.pragmaValue(QStringLiteral("journal_mode"));
        mode && mode->toString().compare(QStringLiteral("wal"), Qt::CaseInsensitive) == 0) {
        (void)m_db.exec(QStringLiteral("PRAGMA synchronous = NORMAL"));
    }
    // Temporary tables (the insert's staging table) in memory rather than in a file.
    (void)m_db.exec(QStringLiteral("PRAGMA temp_store = MEMORY"));

    // A complete store is only read here: the write lock and the index rebuild are for stores that
    // lack an object, so that opening a store per question costs a read and never blocks a writer.
    QSet<QString> present;
    {
        auto statement = m_db.prepare(QStringLiteral("SELECT name FROM sqlite_master"));
        if (!statement) {
            print(QStringLiteral("Database initialization error: ") + statement.error().describe());
            return statement.error();
        }
        while (true) {
            auto row = statement->step();
            if (!row) {
                print(QStringLiteral("Database initialization error: ") + row.error().describe());
                return row.error();
            }
            if (!*row) {
                break;
            }
            present.insert(statement->text(0));
        }
    }
    bool complete = true;
    for (const QString& name : requiredObjects) {
        complete = complete && present.contains(name);
    }
    if (complete) {
        return {};
    }

    auto transaction = sqlite::Transaction::begin(m_db);
    if (!transaction) {
        print(QStringLiteral("Database initialization error: ") + transaction.error().describe());
        return transaction.error();
    }
    for (const QString& sql : { createDocumentsSql, createFtsSql, createTriggersSql, rebuildSql }) {
        if (auto done = m_db.exec(sql); !done) {
            print(QStringLiteral("Database initialization error: ") + done.error().describe());
            return done.error();
        }
    }
    if (auto committed = transaction->commit(); !committed) {
        print(QStringLiteral("Database initialization error: ") + committed.error().describe());
        return committed.error();
    }
    return {};
}

BM25::Layout BM25::layout()
{
    if (m_layout) {
        return *m_layout;
    }
    Layout found;
    auto statement = m_db.prepare(QStringLiteral("PRAGMA table_info(\"documents\")"));
    if (!statement) {
        return found;
    }
    bool any = false;
    while (true) {
        auto row = statement->step();
        if (!row || !*row) {
            break;
        }
        any = true;
        const QString column = statement->text(1);
        found.hasContext = found.hasContext || column == u"context";
        found.hasPosition = found.hasPosition || column == u"position";
    }
    // A missing table (after deleteTable) is not a layout worth keeping.
    if (any) {
        m_layout = found;
    }
    return found;
}

bool BM25::canUseJoinQuery()
{
    if (m_supportsJoin) {
        return *m_supportsJoin;
    }
    if (!m_db.isOpen()) {
        return false;
    }
    bool supported = false;
    auto statement = m_db.prepare(
        QStringLiteral("SELECT d.id FROM documents_fts JOIN documents d ON documents_fts.rowid = d.rowid LIMIT 1"));
    if (statement) {
        auto row = statement->step();
        supported = row.ok();
        if (!row) {
            print(QStringLiteral("⚠️ JOIN query not supported, using fallback: ") + row.error().describe());
        }
    } else {
        print(QStringLiteral("⚠️ JOIN query not supported, using fallback: ") + statement.error().describe());
    }
    m_supportsJoin = supported;
    return supported;
}

Result<InsertOutcome> BM25::insertDocuments(const DocumentList& documents)
{
    print("BM25: Inserting documents", documents.size());
    if (!m_db.isOpen()) {
        print("Database not initialized");
        return notOpenError();
    }
    InsertOutcome outcome;
    if (documents.isEmpty()) {
        return outcome;
    }
    const Layout columns = layout();
    auto fail = [](const AppError& error) {
        print(QStringLiteral("Error inserting documents: ") + error.describe());
        return error;
    };
    // The chunks go through a staging table of this connection and reach `documents` in one
    // statement. SQLite gives every statement that fires the index trigger its own savepoint, and
    // FTS5 writes its pending terms out as a new segment at each one: a statement per chunk left a
    // segment per chunk to merge, which took most of the insert's time.
    if (!m_stagingReady) {
        if (auto made = m_db.exec(createStagingSql); !made) {
            return fail(made.error());
        }
        m_stagingReady = true;
    }
    auto transaction = sqlite::Transaction::begin(m_db);
    if (!transaction) {
        return fail(transaction.error());
    }
    auto stage = m_db.prepare(QStringLiteral(
        "INSERT INTO temp.corvane_staging (seq, id, content, context, source, position) VALUES (?, ?, ?, ?, ?, ?)"));
    if (!stage) {
        return fail(stage.error());
    }
    for (qsizetype seq = 0; seq < documents.size(); ++seq) {
        const Document& document = documents[seq];
        stage->bind(1, qint64(seq)).bind(2, document.id);
        if (columns.hasContext) {
            stage->bind(3, document.text()).bind(4, document.contextText());
        } else {
            stage->bind(3, document.contextText() + u'\n' + document.text()).bindNull(4);
        }
        stage->bind(5, document.source()).bind(6, document.position);
        if (auto done = stage->run(); !done) {
            return fail(done.error());
        }
    }
    // A chunk is refused when its id is stored already or came earlier in this call, compared as
    // the id's unique index compares them; OR IGNORE below refuses exactly these.
    auto refused = m_db.prepare(QStringLiteral(
        "SELECT s.seq FROM temp.corvane_staging s WHERE s.id IS NOT NULL AND (EXISTS (SELECT 1 FROM main.documents d "
        "WHERE d.id = s.id) OR EXISTS (SELECT 1 FROM temp.corvane_staging t WHERE t.id = s.id AND t.seq < s.seq)) "
        "ORDER BY s.seq"));
    if (!refused) {
        return fail(refused.error());
    }
    while (true) {
        auto row = refused->step();
        if (!row) {
            return fail(row.error());
        }
        if (!*row) {
            break;
        }
        outcome.duplicateIds.append(documents[refused->int64(0)].id);
    }
    QString sql;
    if (columns.hasContext && columns.hasPosition) {
        sql = QStringLiteral("INSERT OR IGNORE INTO main.documents (id, content, context, source, position) "
                             "SELECT id, content, context, source, position FROM temp.corvane_staging ORDER BY seq");
    } else if (columns.hasContext) {
        sql = QStringLiteral("INSERT OR IGNORE INTO main.documents (id, content, context, source) "
                             "SELECT id, content, context, source FROM temp.corvane_staging ORDER BY seq");
    } else {
        sql = QStringLiteral("INSERT OR IGNORE INTO main.documents (id, content, source) "
                             "SELECT id, content, source FROM temp.corvane_staging ORDER BY seq");
    }
    if (auto done = m_db.exec(sql); !done) {
        return fail(done.error());
    }
    outcome.inserted = m_db.changes();
    if (outcome.inserted + outcome.duplicateIds.size() != documents.size()) {
        return fail(AppError(QStringLiteral("fulltext"), sqlite::Misuse,
            QStringLiteral("The chunks written do not match the chunks refused")));
    }
    if (auto cleared = m_db.exec(QStringLiteral("DELETE FROM temp.corvane_staging")); !cleared) {
        return fail(cleared.error());
    }
    if (auto committed = transaction->commit(); !committed) {
        return fail(committed.error());
    }
    if (!outcome.duplicateIds.isEmpty()) {
        print("BM25: chunks refused as already stored", outcome.duplicateIds.size());
    }
    return outcome;
}

Result<int> BM25::deleteInBatches(const QString& prefix, const QStringList& values, const std::optional<QString>& tail)
{
    auto transaction = sqlite::Transaction::begin(m_db);
    if (!transaction) {
        return transaction.error();
    }
    int deleted = 0;
    for (qsizetype from = 0; from < values.size(); from += deleteBatchSize) {
        const qsizetype count = std::min<qsizetype>(deleteBatchSize, values.size() - from);
        const QString sql = prefix + placeholders(count, QStringLiteral(",")) + u')'
            + (tail ? QStringLiteral(" AND source = ?") : QString());
        auto statement = m_db.prepare(sql);
        if (!statement) {
            return statement.error();
        }
        int index = 1;
        for (qsizetype i = from; i < from + count; ++i) {
            statement->bind(index++, values.at(i));
        }
        if (tail) {
            statement->bind(index, *tail);
        }
        if (auto done = statement->run(); !done) {
            return done.error();
        }
        deleted += m_db.changes();
    }
    if (auto committed = transaction->commit(); !committed) {
        return committed.error();
    }
    return deleted;
}

Result<int> BM25::deleteRows(const DeleteSpec& spec, const QStringList& values)
{
    print(spec.logLine, values.size());
    if (!m_db.isOpen()) {
        print("Database not initialized");
        return notOpenError();
    }
    if (values.isEmpty()) {
        if (spec.emptyLine) {
            print(spec.emptyLine);
        }
        return 0;
    }
    auto deleted = deleteInBatches(spec.statementPrefix, values, spec.source);
    if (!deleted) {
        print(spec.errorLine + deleted.error().describe());
    }
    return deleted;
}

Result<int> BM25::deleteByIDs(const QStringList& ids, const QString& source)
{
    return deleteRows({ "BM25: Deleting documents with UUIDs", "No IDs to delete",
                          QStringLiteral("DELETE FROM documents WHERE id IN ("),
                          QStringLiteral("Error deleting documents by IDs: "), source },
        ids);
}

Result<int> BM25::deleteBySource(const QStringList& sources)
{
    return deleteRows({ "BM25: Deleting documents with sources", "No sources to delete",
                          QStringLiteral("DELETE FROM documents WHERE source IN ("),
                          QStringLiteral("Error deleting documents: "), std::nullopt },
        sources);
}

Result<int> BM25::deleteByIds(const QStringList& ids)
{
    return deleteRows(
        { "BM25: Deleting documents with ids", nullptr, QStringLiteral("DELETE FROM documents WHERE id IN ("),
            QStringLiteral("Error deleting documents: "), std::nullopt },
        ids);
}

void BM25::deleteTable()
{
    print("Truncating table");
    if (!m_db.isOpen()) {
        print("Database not initialized");
        return;
    }
    const std::pair<QString, QString> steps[] = {
        { QStringLiteral("DELETE FROM documents"), QStringLiteral("Error truncating table: ") },
        { QStringLiteral("DROP TABLE documents"), QStringLiteral("Error dropping documents table: ") },
        { QStringLiteral("DROP TABLE documents_fts"), QStringLiteral("Error dropping fts5 table: ") },
    };
    for (const auto& [sql, errorLine] : steps) {
        auto transaction = sqlite::Transaction::begin(m_db);
        auto done = transaction ? m_db.exec(sql) : Result<void>(transaction.error());
        if (done && transaction) {
            done = transaction->commit();
        }
        if (!done) {
            print(errorLine + done.error().describe());
        }
    }
    m_layout.reset();
    m_supportsJoin.reset();
}

namespace {
const QString generationTableSql = QStringLiteral(
    "CREATE TABLE IF NOT EXISTS corvane_generation (key INTEGER PRIMARY KEY CHECK (key = 1), value TEXT NOT NULL)");
}

Result<std::optional<QString>> BM25::generation()
{
    if (Result<void> opened = createOrOpenDatabase(); !opened) {
        return opened.error();
    }
    auto table = m_db.prepare(
        QStringLiteral("SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = 'corvane_generation'"));
    if (!table) {
        return table.error();
    }
    auto exists = table->step();
    if (!exists) {
        return exists.error();
    }
    if (!*exists) {
        return std::optional<QString>();
    }
    auto statement = m_db.prepare(QStringLiteral("SELECT value FROM corvane_generation WHERE key = 1"));
    if (!statement) {
        return statement.error();
    }
    auto row = statement->step();
    if (!row) {
        return row.error();
    }
    return *row ? std::optional<QString>(statement->text(0)) : std::optional<QString>();
}

Result<void> BM25::setGeneration(const QString& generation)
{
    if (Result<void> opened = createOrOpenDatabase(); !opened) {
        return opened;
    }
    auto transaction = sqlite::Transaction::begin(m_db);
    if (!transaction) {
        return transaction.error();
    }
    if (Result<void> created = m_db.exec(generationTableSql); !created) {
        return created;
    }
    auto statement
        = m_db.prepare(QStringLiteral("INSERT OR REPLACE INTO corvane_generation (key, value) VALUES (1, ?)"));
    if (!statement) {
        return statement.error();
    }
    if (Result<void> written = statement->bind(1, generation).run(); !written) {
        return written;
    }
    return transaction->commit();
}

qint64 BM25::readDocumentCount(const QString& folder)
{
    const QString path = QDir(folder).filePath(databaseFileName);
    if (!QFileInfo::exists(path)) {
        return 0;
    }
    sqlite::OpenOptions options;
    options.readOnly = true;
    options.create = false;
    options.walJournal = false;
    options.foreignKeys = false;
    auto db = sqlite::Database::open(path, options);
    if (!db) {
        return 0;
    }
    auto statement = db->prepare(QStringLiteral("SELECT COUNT(*) FROM documents"));
    if (!statement) {
        return 0;
    }
    auto row = statement->step();
    return row && *row ? statement->int64(0) : 0;
}

qint64 BM25::getDocumentCount()
{
    if (!m_db.isOpen()) {
        return 0;
    }
    auto statement = m_db.prepare(QStringLiteral("SELECT COUNT(*) FROM documents"));
    if (!statement) {
        print(QStringLiteral("Error getting document count: ") + statement.error().describe());
        return 0;
    }
    auto row = statement->step();
    if (!row) {
        print(QStringLiteral("Error getting document count: ") + row.error().describe());
        return 0;
    }
    return *row ? statement->int64(0) : 0;
}

DocumentList BM25::getSampleDocuments(int maxFiles, int chunksPerFile)
{
    if (!m_db.isOpen()) {
        print("[BM25] Database not initialized for getSampleDocuments");
        return {};
    }
    const Layout columns = layout();
    auto fail = [](const AppError& error) {
        print(QStringLiteral("[BM25] Error in getSampleDocuments: ") + error.describe());
        return DocumentList {};
    };
    QStringList sources;
    {
        auto statement
            = m_db.prepare(QStringLiteral("SELECT DISTINCT source FROM documents ORDER BY RANDOM() LIMIT ?"));
        if (!statement) {
            return fail(statement.error());
        }
        statement->bind(1, maxFiles);
        while (true) {
            auto row = statement->step();
            if (!row) {
                return fail(row.error());
            }
            if (!*row) {
                break;
            }
            if (statement->value(0).typeId() == QMetaType::QString) {
                sources.append(statement->text(0));
            }
        }
    }
    print(QStringLiteral("[BM25] getSampleDocuments: Found ") + QString::number(sources.size())
        + QStringLiteral(" source files"));
    const QString columnList = QStringLiteral("id, content, source")
        + (columns.hasContext ? QStringLiteral(", context") : QString())
        + (columns.hasPosition ? QStringLiteral(", position") : QString());
    DocumentList samples;
    for (const QString& source : sources) {
        auto statement = m_db.prepare(QStringLiteral("SELECT ") + columnList
            + QStringLiteral(" FROM documents WHERE source = ? ORDER BY RANDOM() LIMIT ?"));
        if (!statement) {
            return fail(statement.error());
        }
        statement->bind(1, source).bind(2, chunksPerFile);
        while (true) {
            auto row = statement->step();
            if (!row) {
                return fail(row.error());
            }
            if (!*row) {
                break;
            }
            samples.append(rowToDocument(*statement));
        }
    }
    print(QStringLiteral("[BM25] getSampleDocuments: Returning ") + QString::number(samples.size())
        + QStringLiteral(" total documents"));
    return samples;
}

QString BM25::replaceStopWords(const QString& query) const
{
    return fts::replaceStopWords(query, *m_tagger);
}

std::optional<BM25::QueryStart> BM25::beginQuery(const QString& query, bool skipStopwordRemoval, const char* emptyLine)
{
    if (!m_db.isOpen()) {
        print("Database not initialized");
        return std::nullopt;
    }
    const Layout columns = layout();
    QString text = query;
    text.remove(u'?');
    text = skipStopwordRemoval ? text.toLower() : replaceStopWords(text);
    const bool blank = std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c == u' ' || c == u'\t'; });
    if (blank) {
        if (emptyLine) {
            print(emptyLine);
        }
        return std::nullopt;
    }
    return QueryStart { columns, text };
}

DocumentList BM25::runMatch(const QString& matchText, const QStringList& sources, int limit, const QString& errorLine,
    QList<double>* ranks, bool onlyCandidates)
{
    const bool useJoin = canUseJoinQuery();
    const Layout columns = layout();
    const bool restricted = onlyCandidates;
    // Equal ranks come back in row order, so the same question always gives the same list.
    const QString sql = sources.isEmpty() ? rankedFirstSql(columns.hasContext, columns.hasPosition, useJoin, restricted)
                                          : selectSql(columns.hasContext, columns.hasPosition, useJoin, restricted)
            + sourceFilter(sources.size(), useJoin)
            + (useJoin ? QStringLiteral(" ORDER BY bm25(documents_fts), d.rowid LIMIT ?")
                       : QStringLiteral(" ORDER BY bm25(documents_fts), documents_fts.rowid LIMIT ?"));
    ++m_queryStatements;
    auto statement = m_db.prepare(sql);
    if (!statement) {
        print(errorLine + statement.error().describe());
        return {};
    }
    int index = 1;
    statement->bind(index++, matchText);
    for (const QString& source : sources) {
        statement->bind(index++, source);
    }
    statement->bind(index, limit);
    DocumentList documents;
    while (true) {
        auto row = statement->step();
        if (!row) {
            print(errorLine + row.error().describe());
            return {};
        }
        if (!*row) {
            break;
        }
        documents.append(rowToDocument(*statement));
        if (ranks) {
            // Both forms end with the rank; the chunk keeps only a float of it.
            ranks->append(statement->real(statement->columnCount() - 1));
        }
    }
    return documents;
}

DocumentList BM25::runQuery(
    const QString& query, const QStringList& sources, int limit, bool skipStopwordRemoval, const QueryForm& form)
{
    const auto start = beginQuery(query, skipStopwordRemoval, form.emptyLine);
    if (!start) {
        return {};
    }
    const QString matchText = form.matchText(start->text, start->columns.hasContext);
    if (matchText.isEmpty()) {
        if (form.noTermsLine) {
            print(form.noTermsLine);
        }
        return {};
    }
    print(form.label + QStringLiteral(" (with context): ") + describeQuery(matchText));
    QList<double> ranks;
    const DocumentList found = runMatch(matchText, sources, limit, form.errorLine, &ranks);
    print(form.label + QStringLiteral(": Found ") + QString::number(found.size()) + QStringLiteral(" results"), ranks);
    return found;
}

DocumentList BM25::bm25Query(const QString& query, const QStringList& sources, int limit, bool skipStopwordRemoval)
{
    static const QueryForm form { "Query contains only stop words, skipping BM25 search",
        "Query contains only stop words, skipping BM25 search", QStringLiteral("BM25 Query"),
        QStringLiteral("Error fetching documents: "), [](const QString& text, bool hasContext) {
            return fts::contentAndContextQuery(fts::quoteFTS5SpecialTokens(text), hasContext);
        } };
    return runQuery(query, sources, limit, skipStopwordRemoval, form);
}

DocumentList BM25::bm25ANDQuery(const QString& query, const QStringList& sources, int limit, bool skipStopwordRemoval)
{
    static const QueryForm form { "BM25 AND Query: Empty after stopword removal",
        "BM25 AND Query: No valid terms after filtering", QStringLiteral("BM25 AND Query"),
        QStringLiteral("Error in BM25 AND query: "), [](const QString& text, bool hasContext) {
            return fts::contentAndContextOperatorQuery(
                fts::operatorTerms(text, 3), QStringLiteral(" AND "), hasContext);
        } };
    return runQuery(query, sources, limit, skipStopwordRemoval, form);
}

DocumentList BM25::bm25ORQuery(const QString& query, const QStringList& sources, int limit, bool skipStopwordRemoval)
{
    static const QueryForm form { nullptr, nullptr, QStringLiteral("BM25 OR Query"),
        QStringLiteral("Error in BM25 OR query: "), [](const QString& text, bool hasContext) {
            // One term is no alternative: such a question runs nothing.
            const QStringList terms = fts::operatorTerms(text, 2);
            return terms.size() < 2 ? QString()
                                    : fts::contentAndContextOperatorQuery(terms, QStringLiteral(" OR "), hasContext);
        } };
    return runQuery(query, sources, limit, skipStopwordRemoval, form);
}

QList<BM25::TermWeight> BM25::termWeights(const QStringList& terms, bool hasContext)
{
    const std::optional<qint64> rows = indexedRowCount(m_db);
    if (!rows || *rows <= 0) {
        return {};
    }
    if (!m_vocabularyReady) {
        if (!m_db.exec(QStringLiteral("CREATE VIRTUAL TABLE IF NOT EXISTS temp.corvane_vocabulary USING "
                                      "fts5vocab(main, documents_fts, col)"))) {
            return {};
        }
        m_vocabularyReady = true;
    }
    QStringList words;
    for (const QString& term : terms) {
        if (isBareWord(term)) {
            words.append(term.toLower());
        }
    }
    // A word's rows in its busiest searched column are no more than the rows bm25 counts for it (in
    // any of them), so the weight drawn from them is never below bm25's own.
    QHash<QString, qint64> counts;
    if (!words.isEmpty()) {
        auto statement
            = m_db.prepare(QStringLiteral("SELECT term, max(doc) FROM temp.corvane_vocabulary WHERE term IN (")
                + placeholders(words.size(), QStringLiteral(", ")) + u')'
                + (hasContext ? QStringLiteral(" AND col IN ('content', 'context')") : QString())
                + QStringLiteral(" GROUP BY term"));
        if (!statement) {
            return {};
        }
        int index = 1;
        for (const QString& word : words) {
            statement->bind(index++, word);
        }
        while (true) {
            auto row = statement->step();
            if (!row) {
                return {};
            }
            if (!*row) {
                break;
            }
            counts.insert(statement->text(0), statement->int64(1));
        }
    }
    const auto n = double(*rows);
    QList<TermWeight> weights;
    for (const QString& term : terms) {
        const bool bare = isBareWord(term);
        // The vocabulary lists every word the searched columns hold: a word it lacks matches nothing.
        const qint64 found = bare ? counts.value(term.toLower(), 0) : 0;
        if (bare && found == 0) {
            weights.append(TermWeight {});
            continue;
        }
        // bm25 floors the weight of a word in half the rows or more at 1e-6. A phrase or folded letters
        // are taken as found in no row, the most weight a term can have, and as costing every row.
        const double idf = std::max(std::log((n - double(found) + 0.5) / (double(found) + 0.5)), 1e-6);
        weights.append(TermWeight { idf * (bm25K1 + 1.0), bare ? found : *rows });
    }
    return weights;
}

bool BM25::markCandidates(const QString& matchText)
{
    if (!m_candidateFilterReady) {
        if (sqlite3_create_function_v2(m_db.handle(), "corvane_candidate", 1, SQLITE_UTF8, m_candidates.get(),
                &isCandidate, nullptr, nullptr, nullptr)
            != SQLITE_OK) {
            return false;
        }
        m_candidateFilterReady = true;
    }
    ++m_queryStatements;
    auto statement = m_db.prepare(QStringLiteral("SELECT rowid FROM documents_fts WHERE documents_fts MATCH ?"));
    if (!statement) {
        return false;
    }
    statement->bind(1, matchText);
    m_candidates->clear();
    while (true) {
        auto row = statement->step();
        if (!row) {
            return false;
        }
        if (!*row) {
            return true;
        }
        const qint64 rowid = statement->int64(0);
        if (rowid < 0) {
            continue;
        }
        if (quint64(rowid) >= m_candidates->size()) {
            m_candidates->resize(std::max(size_t(rowid) + 1, 2 * m_candidates->size()));
        }
        (*m_candidates)[size_t(rowid)] = true;
    }
}

std::optional<DocumentList> BM25::prunedAnyWordQuery(const QStringList& terms, const QList<TermWeight>& weights,
    const QString& fullMatch, const QStringList& sources, int limit, bool hasContext)
{
    const auto count = terms.size();
    QList<qsizetype> order(count);
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(
        order.begin(), order.end(), [&](qsizetype a, qsizetype b) { return weights[a].bound > weights[b].bound; });
    // rest[s]: the most the words from the s-th heaviest on can add to any row.
    QList<double> rest(count + 1, 0.0);
    QList<qint64> restRows(count + 1, 0);
    for (qsizetype s = count - 1; s >= 0; --s) {
        rest[s] = rest[s + 1] + weights[order[s]].bound;
        restRows[s] = restRows[s + 1] + weights[order[s]].rows;
    }
    // Sums of doubles in another order may differ in the last bits from bm25's own.
    const auto below = [](double bound, double score) {
        return bound * (1.0 + 1e-9) + 1e-12 < score;
    };
    const auto splitBelow = [&](double score) {
        qsizetype split = 1;
        while (split < count && !below(rest[split], score)) {
            ++split;
        }
        return split;
    };
    const QString errorLine = QStringLiteral("Error in BM25 OR query: ");
    // The first guess: leave out the light words that together weigh less than the heaviest alone.
    qsizetype split = splitBelow(count > 0 ? weights[order[0]].bound : 0.0);
    for (int attempt = 0; attempt < 2 && split < count; ++attempt) {
        // Scoring nearly every matching row anyway is the plain query, done twice.
        if (2 * (restRows[0] - restRows[split]) > restRows[0]) {
            return std::nullopt;
        }
        QStringList heavy;
        for (qsizetype s = 0; s < split; ++s) {
            heavy.append(terms[order[s]]);
        }
        if (!markCandidates(fts::contentAndContextOperatorQuery(heavy, QStringLiteral(" OR "), hasContext))) {
            return std::nullopt;
        }
        QList<double> ranks;
        DocumentList found = runMatch(fullMatch, sources, limit, errorLine, &ranks, true);
        if (found.size() < limit) {
            // Rows with none of the heavy words may be among the best: only the whole query tells.
            return std::nullopt;
        }
        // bm25's statistics are the whole table's, so a row's score here is its score in the plain
        // query. A row without a heavy word scores at most what the light words can add.
        const double kth = -ranks.back();
        if (below(rest[split], kth)) {
            ++m_prunedAnswers;
            return found;
        }
        // The true k-th score is at least this one, so leaving out less than it is sure to answer.
        split = splitBelow(kth);
    }
    return std::nullopt;
}

DocumentList BM25::anyWordQuery(const QString& query, const QStringList& sources, int limit)
{
    const auto start = beginQuery(query, false, nullptr);
    if (!start) {
        return {};
    }
    // One term is no alternative: such a question runs nothing.
    const QStringList terms = fts::operatorTerms(start->text, 2);
    if (terms.size() < 2) {
        return {};
    }
    const bool hasContext = start->columns.hasContext;
    const QString fullMatch = fts::contentAndContextOperatorQuery(terms, QStringLiteral(" OR "), hasContext);
    // bm25 scores every row holding any word, and common words are in most rows. Only the rows with a
    // heavy word are scored when the light words cannot lift any other row into the best.
    const QList<TermWeight> weights = termWeights(terms, hasContext);
    std::optional<DocumentList> found;
    if (weights.size() == terms.size()) {
        found = prunedAnyWordQuery(terms, weights, fullMatch, sources, limit, hasContext);
    }
    if (!found) {
        found = runMatch(fullMatch, sources, limit, QStringLiteral("Error in BM25 OR query: "));
    }
    print(QStringLiteral("BM25 OR Query: Found ") + QString::number(found->size()) + QStringLiteral(" results"));
    return *found;
}

DocumentList BM25::bm25AllThenAnyQuery(const QString& query, const QStringList& sources, int limit)
{
    DocumentList hits = bm25Query(query, sources, limit, false);
    if (hits.size() >= limit) {
        return hits;
    }
    // A question is asked in its own words: one the note does not use must not hide the note.
    QSet<QString> seen;
    for (const Document& hit : hits) {
        seen.insert(hit.id);
    }
    const bool anyFullMatch = !hits.isEmpty();
    const float worst = anyFullMatch ? std::max_element(hits.cbegin(), hits.cend(),
                            [](const Document& a, const Document& b) {
                                return a.relevanceScore < b.relevanceScore;
                            })->relevanceScore
                                     : 0.0f;
    std::optional<float> firstFill;
    for (Document& hit : anyWordQuery(query, sources, limit)) {
        if (hits.size() >= limit) {
            break;
        }
        if (seen.contains(hit.id)) {
            continue;
        }
        seen.insert(hit.id);
        if (anyFullMatch) {
            // bm25 ranks are negative, lower is better: every fill ranks after the last full match.
            if (!firstFill) {
                firstFill = hit.relevanceScore;
            }
            hit.relevanceScore = worst + 1e-3f + (hit.relevanceScore - *firstFill);
        }
        hits.append(std::move(hit));
    }
    return hits;
}

DocumentList BM25::bm25PrefixQuery(
    const QString& query, const QStringList& sources, int limit, bool skipStopwordRemoval)
{
    static const QueryForm form { nullptr, "BM25 Prefix Query: Empty after cleaning, skipping search",
        QStringLiteral("BM25 Prefix Query"), QStringLiteral("Error in prefix query: "),
        [](const QString& text, bool hasContext) {
            return fts::contentAndContextOperatorQuery(fts::prefixTerms(text), QStringLiteral(" OR "), hasContext);
        } };
    return runQuery(query, sources, limit, skipStopwordRemoval, form);
}

DocumentList BM25::bm25ContextQuery(const QString& query, const QStringList& sources, int limit)
{
    if (!m_db.isOpen() || !layout().hasContext) {
        return {};
    }
    const QString matchText = fts::contextMatchText(fts::contextTerms(query));
    if (matchText.isEmpty()) {
        print("BM25 Context Query: No valid terms after filtering");
        return {};
    }
    print(QStringLiteral("BM25 Context Query: ") + describeQuery(matchText));
    const DocumentList found = runMatch(matchText, sources, limit, QStringLiteral("Error in context query: "));
    print(QStringLiteral("BM25 Context Query: Found ") + QString::number(found.size()) + QStringLiteral(" results"));
    return found;
}

} // namespace corvane
