#include "index/fulltext/BM25.h"

#include "foundation/DebugLog.h"
#include "index/fulltext/FtsQueryText.h"
#include "index/fulltext/KeptRowIds.h"
#include "index/fulltext/PreparedStatements.h"

#include <sqlite3.h>

#include <QDir>
#include <QFileInfo>
#include <QMutex>
#include <QSet>
#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <limits>
#include <list>
#include <mutex>
#include <numeric>
#include <optional>
#include <utility>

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

// FTS5 merges the segments of a level once this many are there (4 unless told). Every merge copies
// the rows it takes in once more, and a row is copied once per level, so at 4 a save on a brain of
// 400,000 chunks copied each row about two levels more than on one of 40,000 and cost half as much
// again; at 8 a row passes fewer levels and a save costs nearly the same at both sizes. A question
// reads at most a few more segments.
constexpr int automergeSegments = 8;
const QString automergeSql
    = QStringLiteral("INSERT INTO \"documents_fts\"(\"documents_fts\", rank) VALUES('automerge', %1)")
          .arg(automergeSegments);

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

/// How a match's rows are ranked. FTS5's bm25 weighs every phrase of the match. `ownRank` is the
/// same bm25 over the phrases it is given, in their order: a match "(heavy words) AND (every word)"
/// then visits only the rows with a heavy word, yet ranks them exactly as "every word" alone would.
/// It also reads each row's length in the same statement, where bm25 steps a statement of its own
/// per row for it: on a question of common words that is tens of thousands of them.
struct RankForm
{
    /// The match's phrase for each ranked term, in the order bm25 would sum them; empty: bm25 itself.
    QList<int> rankedPhrases;
    /// The phrases the match must have; another count ends the statement with an error.
    int phrases = 0;
    /// Per ranked term, the rows bm25 weighs it by when already known, else -1 (counted again).
    QList<qint64> rowsWithPhrase;
    /// Whether the ranking knows every row's length already, so that no join reads them.
    bool lengthsKnown = false;

    bool own() const { return !rankedPhrases.isEmpty(); }
    QString expression() const
    {
        if (!own()) {
            return QStringLiteral("bm25(documents_fts)");
        }
        QString call = QStringLiteral("corvane_rank(documents_fts, %1, %2")
                           .arg(QString::number(phrases),
                               lengthsKnown ? QStringLiteral("NULL") : QStringLiteral("corvane_size.sz"));
        for (qsizetype i = 0; i < rankedPhrases.size(); ++i) {
            call += QStringLiteral(", %1, %2")
                        .arg(rankedPhrases[i])
                        .arg(i < rowsWithPhrase.size() ? rowsWithPhrase[i] : -1);
        }
        return call + u')';
    }
    QString join() const
    {
        return own() && !lengthsKnown
            ? QStringLiteral(" JOIN documents_fts_docsize corvane_size ON corvane_size.id = documents_fts.rowid")
            : QString();
    }
};

/// The columns a question's rows are read with, each with `table`'s name and a comma after it.
QString hitColumns(const QString& table, bool withText, bool includeContext, bool includePosition)
{
    QString columns = table + QStringLiteral("id, ");
    if (!withText) {
        return columns;
    }
    columns += table + QStringLiteral("content, ");
    if (includeContext) {
        columns += table + QStringLiteral("context, ");
    }
    columns += table + QStringLiteral("source, ");
    if (includePosition) {
        columns += table + QStringLiteral("position, ");
    }
    return columns;
}

QString selectSql(bool withText, bool includeContext, bool includePosition, bool useJoin, const RankForm& rank)
{
    if (useJoin) {
        return QStringLiteral("SELECT ") + hitColumns(QStringLiteral("d."), withText, includeContext, includePosition)
            + rank.expression()
            + QStringLiteral(" AS rank FROM documents_fts JOIN documents d ON documents_fts.rowid = d.rowid")
            + rank.join() + QStringLiteral(" WHERE documents_fts MATCH ?");
    }
    return QStringLiteral("SELECT ") + hitColumns(QString(), withText, includeContext, false)
        + QStringLiteral("bm25(documents_fts) AS rank FROM documents_fts WHERE documents_fts MATCH ?");
}

/// The same rows and order as `selectSql` with its order and limit, for a question without a source
/// filter: the best rows are picked by rank alone and only they are read. Reading every matching
/// row's text before the limit applies costs a question of common words on a large brain most of
/// its time.
QString rankedFirstSql(bool withText, bool includeContext, bool includePosition, bool useJoin, const RankForm& rank)
{
    const QString table = useJoin ? QStringLiteral("d") : QStringLiteral("documents_fts");
    const QString columns = hitColumns(table + u'.', withText, includeContext, includePosition && useJoin);
    const QString from = useJoin ? QStringLiteral("documents d") : QStringLiteral("documents_fts");
    return QStringLiteral("SELECT ") + columns
        + QStringLiteral("hit.hitRank AS rank FROM (SELECT documents_fts.rowid AS hitRow, ") + rank.expression()
        + QStringLiteral(" AS hitRank FROM documents_fts") + rank.join()
        + QStringLiteral(" WHERE documents_fts MATCH ? ORDER BY hitRank, hitRow LIMIT ?) AS hit JOIN ") + from
        + QStringLiteral(" ON ") + table + QStringLiteral(".rowid = hit.hitRow ORDER BY hit.hitRank, hit.hitRow");
}

QString sourceFilter(qsizetype sourceCount, bool useJoin)
{
    if (sourceCount == 0) {
        return {};
    }
    return (useJoin ? QStringLiteral(" AND d.source IN (") : QStringLiteral(" AND source IN ("))
        + placeholders(sourceCount, QStringLiteral(", ")) + u')';
}

/// What a result row's column holds, found from its name once per statement.
enum class HitColumn
{
    id,
    content,
    source,
    context,
    position,
    rank,
    other,
};

std::vector<HitColumn> hitColumnsOf(sqlite::Statement& row)
{
    std::vector<HitColumn> columns;
    columns.reserve(size_t(row.columnCount()));
    for (int column = 0; column < row.columnCount(); ++column) {
        const QString name = row.columnName(column);
        columns.push_back(name == u"id" ? HitColumn::id
                : name == u"content"    ? HitColumn::content
                : name == u"source"     ? HitColumn::source
                : name == u"context"    ? HitColumn::context
                : name == u"position"   ? HitColumn::position
                : name == u"rank"       ? HitColumn::rank
                                        : HitColumn::other);
    }
    return columns;
}

/// A column's text, read as the engine stores it when it is plain ASCII, as ids and most paths and
/// texts are: the engine's own UTF-16 copy of it cost most of reading a question's rows.
QString storedText(sqlite::Statement& row, int column)
{
    const QByteArray stored = row.blob(column);
    if (std::all_of(stored.cbegin(), stored.cend(), [](char c) { return static_cast<unsigned char>(c) < 0x80; })) {
        return stored.isNull() ? QString() : QString::fromLatin1(stored);
    }
    return row.text(column);
}

// Builds a chunk from a result row whose columns `hitColumnsOf` named; a column the statement did
// not select gives "".
Document rowToDocument(sqlite::Statement& row, const std::vector<HitColumn>& columns)
{
    Document document;
    for (int column = 0; column < int(columns.size()); ++column) {
        switch (columns[size_t(column)]) {
        case HitColumn::id:
            document.id = storedText(row, column);
            break;
        case HitColumn::content:
            document.content.page_content = storedText(row, column);
            break;
        case HitColumn::source:
            document.content.metadata.source = storedText(row, column);
            break;
        case HitColumn::context:
            if (QString context = storedText(row, column); !context.isEmpty()) {
                document.content.metadata.context = std::move(context);
            }
            break;
        case HitColumn::position:
            document.position = row.isNull(column) ? 0 : row.int64(column);
            break;
        case HitColumn::rank:
            document.relevanceScore = row.isNull(column) ? 0.0f : float(row.real(column));
            break;
        case HitColumn::other:
            break;
        }
    }
    return document;
}

Document rowToDocument(sqlite::Statement& row)
{
    return rowToDocument(row, hitColumnsOf(row));
}

// FTS5's bm25 weighs a row's count f of a word as idf·f·(k1 + 1) / (f + k1·(1 − b + b·D/avgdl)),
// which stays below idf·(k1 + 1) whatever the row's length and the count.
constexpr double bm25K1 = 1.2;
constexpr double bm25B = 0.75;

/// A word's weight among `rows` rows when `hits` of them hold it. Every road that ranks takes these
/// steps, so that a rank computed here and one computed inside the index agree to the last bit.
double wordWeight(sqlite3_int64 rows, sqlite3_int64 hits)
{
    const double idf = std::log((rows - hits + 0.5) / (hits + 0.5));
    return idf <= 0.0 ? 1e-6 : idf;
}

/// The share of a row's term scores that its length alone decides, the same for every word in it.
inline double lengthNorm(double rowLength, double averageLength)
{
    return bm25K1 * (1 - bm25B + bm25B * rowLength / averageLength);
}

/// The part of a word's score that its count and the row's length norm decide, before its weight.
inline double termShare(double count, double norm)
{
    return (count * (bm25K1 + 1.0)) / (count + norm);
}

/// What a word held `count` times adds to the score of a row of length norm `norm`.
inline double termScoreByNorm(double weight, double count, double norm)
{
    return weight * termShare(count, norm);
}

/// What a word held `count` times adds to the score of a row `rowLength` tokens long.
double termScore(double weight, double count, double rowLength, double averageLength)
{
    return termScoreByNorm(weight, count, lengthNorm(rowLength, averageLength));
}

AppError notOpenError()
{
    return AppError(QStringLiteral("fulltext"), sqlite::NotOpen, QStringLiteral("Database not initialized"));
}

/// Reads one of the index's varints at `at`, moving past it; nullopt when the bytes end first.
std::optional<quint64> readVarint(const unsigned char* bytes, int size, int& at)
{
    quint64 value = 0;
    for (int i = 0; at < size && i < 9; ++i) {
        const unsigned char byte = bytes[at++];
        if (i == 8) {
            return (value << 8) | byte;
        }
        value = (value << 7) | (byte & 0x7f);
        if (!(byte & 0x80)) {
            return value;
        }
    }
    return std::nullopt;
}

struct IndexState
{
    /// The row count bm25 itself weighs words by: the first varint of the averages record.
    qint64 rows = 0;
    /// Every row's tokens together, in all columns: the rest of the averages record.
    qint64 tokens = 0;
    /// The averages and structure records together. Every write to the index rewrites the structure
    /// record with a counter of its own, so a word's row counts read under one stamp hold as long as
    /// the stamp does.
    QByteArray stamp;
};

std::optional<IndexState> readIndexState(sqlite::Database& db, PreparedStatements& statements)
{
    // Two lookups by key: a list of keys has the engine build a table of them for every question.
    auto prepared = statements.take(db,
        QStringLiteral("SELECT id, block FROM documents_fts_data WHERE id = 1 UNION ALL "
                       "SELECT id, block FROM documents_fts_data WHERE id = 10"));
    if (!prepared) {
        return std::nullopt;
    }
    sqlite::Statement* const statement = &**prepared;
    IndexState state;
    std::optional<quint64> rows;
    bool structure = false;
    while (true) {
        auto row = statement->step();
        if (!row) {
            return std::nullopt;
        }
        if (!*row) {
            break;
        }
        const QByteArray block = statement->blob(1);
        if (statement->int64(0) == 1) {
            const auto* bytes = reinterpret_cast<const unsigned char*>(block.constData());
            int at = 0;
            rows = readVarint(bytes, int(block.size()), at);
            while (rows && at < block.size()) {
                const std::optional<quint64> column = readVarint(bytes, int(block.size()), at);
                if (!column) {
                    return std::nullopt;
                }
                state.tokens += qint64(*column);
            }
        } else {
            structure = true;
        }
        state.stamp += QByteArray::number(block.size()) + ':' + block;
    }
    if (!rows || !structure) {
        return std::nullopt;
    }
    state.rows = qint64(*rows);
    return state;
}

/// A word's rows in the searched columns, as the vocabulary counts them.
struct WordRows
{
    /// In its busiest searched column.
    qint64 busiest = 0;
    /// How many searched columns hold it.
    int columns = 0;
    /// The most it adds to any row's score, as bm25 weighs it in a question; negative until read.
    double top = -1.0;
    /// The questions that found these counts kept.
    int askings = 0;
};

/// Every row's length in tokens by row id, as the size table records it. Held in 16 bits: a question
/// scoring its rows reads one length per row from memory the vector search has just swept through,
/// and half the bytes are half the waits. A store with a row too long for them is ranked through the
/// size table instead.
struct RowLengths
{
    /// Marks where no row is; no length reaches it.
    static constexpr quint16 noRow = 0xffff;

    qint64 firstRow = 0;
    std::vector<quint16> tokens;

    std::optional<int> of(qint64 row) const
    {
        const qint64 at = row - firstRow;
        if (at < 0 || at >= qint64(tokens.size()) || tokens[size_t(at)] == noRow) {
            return std::nullopt;
        }
        return int(tokens[size_t(at)]);
    }
};

/// The rows holding one word, in row order, and how often each holds it in the searched columns.
struct WordPostings
{
    std::vector<qint64> rows;
    std::vector<int> counts;
    /// For a word in many of the rows it spans, its count in each of them from `denseFirst` on (0
    /// where it is not): a question's rows find their counts without walking the list.
    std::vector<quint8> dense;
    qint64 denseFirst = 0;
    /// One bit per row from `bitsFirst` (a multiple of 64) on, set where the word is, when that takes
    /// no more room than its list: the rows with two words, or with either, come from a pass over a
    /// few kilobytes instead of a walk through the lists and the counts.
    std::vector<quint64> bits;
    qint64 bitsFirst = 0;

    size_t bytes() const
    {
        return sizeof(WordPostings) + rows.capacity() * sizeof(qint64) + counts.capacity() * sizeof(int)
            + dense.capacity() * sizeof(quint8) + bits.capacity() * sizeof(quint64);
    }

    void makeBits()
    {
        if (rows.empty() || rows.front() < 0) {
            return;
        }
        bitsFirst = rows.front() - rows.front() % 64;
        const qint64 words = (rows.back() - bitsFirst) / 64 + 1;
        if (words > qint64(rows.size())) {
            return;
        }
        bits.assign(size_t(words), 0);
        for (const qint64 row : rows) {
            const qint64 at = row - bitsFirst;
            bits[size_t(at / 64)] |= quint64(1) << (at % 64);
        }
    }

    /// Fills `dense` when the word is in at least one row of eight it spans, which costs less than
    /// its list does, and no count is too large to hold.
    void makeDense()
    {
        if (rows.empty() || std::any_of(counts.cbegin(), counts.cend(), [](int count) { return count > 0xff; })) {
            return;
        }
        const qint64 span = rows.back() - rows.front() + 1;
        if (span > 8 * qint64(rows.size())) {
            return;
        }
        denseFirst = rows.front();
        dense.assign(size_t(span), 0);
        for (size_t p = 0; p < rows.size(); ++p) {
            dense[size_t(rows[p] - denseFirst)] = quint8(counts[p]);
        }
    }
};

/// A question's words' postings and what bm25 weighs them by, for ranking its rows outside the index.
struct QuestionPostings
{
    /// One per term of the question, in its order.
    std::vector<std::shared_ptr<const WordPostings>> words;
    std::shared_ptr<const RowLengths> lengths;
    /// What the ids of the rows found are kept under, when the question wants no more of them.
    std::optional<KeptRowIds::Key> keptIds;
    qint64 indexRows = 0;
    double averageLength = 0.0;
};

/// What the ranking function of one connection knows besides its arguments.
struct RankContext
{
    /// Set while a question ranks with lengths kept between questions.
    std::shared_ptr<const RowLengths> lengths;
    /// Set while the size table is read into it.
    RowLengths* filling = nullptr;
    /// Set while words' postings are read into them, one per phrase of the match.
    std::vector<WordPostings>* postingsFilling = nullptr;
    /// Set while a question reads in one snapshot: its index state, once read, holds to its end.
    bool holdsState = false;
    std::optional<IndexState> heldState;
};

/// The index state as the question's statements see it: read once per snapshot, as each read of it
/// is a statement of its own.
std::optional<IndexState> questionState(sqlite::Database& db, PreparedStatements& statements, RankContext& context)
{
    if (!context.holdsState) {
        return readIndexState(db, statements);
    }
    if (!context.heldState) {
        context.heldState = readIndexState(db, statements);
    }
    return context.heldState;
}

/// Walking a common word's list in the index is most of an any-word question on a large brain, and
/// a brain's questions come in runs between its writes: the lists asked are kept, by the index state
/// they were read in, so that a later question walks none. A word in every row of a 100,000-chunk
/// brain keeps 1.2 MB; 32 MB holds the common words of a few dozen such questions over several
/// brains, a third of one such brain's vector index. The words asked longest ago go first.
class KeptPostings
{
public:
    static constexpr size_t defaultCap = size_t(32) << 20;

    static KeptPostings& instance()
    {
        static KeptPostings kept;
        return kept;
    }

    std::shared_ptr<const WordPostings> find(const QString& store, const QByteArray& stamp, const QString& word)
    {
        const QMutexLocker locked(&m_lock);
        const auto at = m_entries.find(key(store, word));
        if (at == m_entries.end()) {
            return nullptr;
        }
        if (at->stamp != stamp) {
            dropLocked(at);
            return nullptr;
        }
        m_order.splice(m_order.begin(), m_order, at->place);
        return at->postings;
    }

    void keep(const QString& store, const QByteArray& stamp, const QString& word,
        std::shared_ptr<const WordPostings> postings)
    {
        const size_t bytes = postings->bytes();
        const QMutexLocker locked(&m_lock);
        // A list over a quarter of the cap would push out most others to be kept once.
        if (bytes > m_cap / 4) {
            return;
        }
        // A store written since keeps nothing of before the write.
        for (auto at = m_entries.begin(); at != m_entries.end();) {
            at = at->store == store && at->stamp != stamp ? dropLocked(at) : std::next(at);
        }
        const QString wordKey = key(store, word);
        if (const auto at = m_entries.find(wordKey); at != m_entries.end()) {
            dropLocked(at);
        }
        m_order.push_front(wordKey);
        m_entries.insert(wordKey, Entry { store, stamp, std::move(postings), bytes, m_order.begin() });
        m_bytes += bytes;
        while (m_bytes > m_cap && !m_order.empty()) {
            dropLocked(m_entries.find(m_order.back()));
        }
    }

    void clear()
    {
        const QMutexLocker locked(&m_lock);
        m_entries.clear();
        m_order.clear();
        m_bytes = 0;
    }

    size_t bytes()
    {
        const QMutexLocker locked(&m_lock);
        return m_bytes;
    }

    void setCap(size_t cap)
    {
        const QMutexLocker locked(&m_lock);
        m_cap = cap;
        while (m_bytes > m_cap && !m_order.empty()) {
            dropLocked(m_entries.find(m_order.back()));
        }
    }

private:
    struct Entry
    {
        QString store;
        QByteArray stamp;
        std::shared_ptr<const WordPostings> postings;
        size_t bytes = 0;
        std::list<QString>::iterator place;
    };
    using Entries = QHash<QString, Entry>;

    static QString key(const QString& store, const QString& word) { return store + u'\n' + word; }

    Entries::iterator dropLocked(Entries::iterator at)
    {
        m_bytes -= at->bytes;
        m_order.erase(at->place);
        return m_entries.erase(at);
    }

    QMutex m_lock;
    Entries m_entries;
    /// The most recently asked first.
    std::list<QString> m_order;
    size_t m_bytes = 0;
    size_t m_cap = defaultCap;
};

/// Counting a word's rows reads its whole list in the index, a large part of a question of common
/// words; the brain's questions come in runs between its writes, and its common words recur.
struct KnownWordRows
{
    QByteArray stamp;
    QHash<QString, WordRows> words;
    std::shared_ptr<const RowLengths> lengths;
};

constexpr qsizetype maxKnownStores = 16;
constexpr qsizetype maxKnownWords = 20000;

QMutex& knownWordRowsLock()
{
    static QMutex lock;
    return lock;
}

QHash<QString, KnownWordRows>& knownWordRows()
{
    static QHash<QString, KnownWordRows> known;
    return known;
}

struct OwnRankData
{
    std::vector<int> phrases;
    double averageLength = 0.0;
    std::vector<double> weights;
    std::vector<double> counts;
};

int countRow(const Fts5ExtensionApi*, Fts5Context*, void* count)
{
    ++*static_cast<sqlite3_int64*>(count);
    return SQLITE_OK;
}

/// The row's length in tokens from its `documents_fts_docsize` record: one varint per column.
std::optional<int> recordedLength(const unsigned char* bytes, int size)
{
    int at = 0;
    int total = 0;
    while (at < size) {
        const auto column = readVarint(bytes, size, at);
        if (!column) {
            return std::nullopt;
        }
        total += int(*column);
    }
    return total;
}

OwnRankData* ownRankData(const Fts5ExtensionApi* api, Fts5Context* fts, int expected, const std::vector<int>& ranked,
    const std::vector<sqlite3_int64>& known, int& rc)
{
    // A term the index reads as several phrases would shift which phrase is which term.
    const int phrases = api->xPhraseCount(fts);
    const bool inRange = std::all_of(
        ranked.cbegin(), ranked.cend(), [phrases](int phrase) { return phrase >= 0 && phrase < phrases; });
    if (phrases != expected || !inRange || known.size() != ranked.size()) {
        rc = SQLITE_MISUSE;
        return nullptr;
    }
    auto made = std::make_unique<OwnRankData>();
    made->phrases = ranked;
    sqlite3_int64 rows = 0;
    sqlite3_int64 tokens = 0;
    rc = api->xRowCount(fts, &rows);
    if (rc == SQLITE_OK) {
        rc = api->xColumnTotalSize(fts, -1, &tokens);
    }
    if (rc != SQLITE_OK) {
        return nullptr;
    }
    // Each step as bm25 takes it, so that every rank comes out to the same bits as bm25's own.
    made->averageLength = double(tokens) / double(rows);
    for (size_t i = 0; i < ranked.size(); ++i) {
        sqlite3_int64 hits = known[i];
        if (hits < 0) {
            hits = 0;
            rc = api->xQueryPhrase(fts, ranked[i], &hits, &countRow);
            if (rc != SQLITE_OK) {
                return nullptr;
            }
        }
        made->weights.push_back(wordWeight(rows, hits));
    }
    OwnRankData* data = made.release();
    // On failure the index deletes the data itself.
    rc = api->xSetAuxdata(fts, data, [](void* p) { delete static_cast<OwnRankData*>(p); });
    return rc == SQLITE_OK ? data : nullptr;
}

/// corvane_rank(documents_fts, phrases, docsize record, then per ranked term its phrase and the rows
/// bm25 weighs it by or -1): see `RankForm`.
void ownRank(
    const Fts5ExtensionApi* api, Fts5Context* fts, sqlite3_context* context, int valueCount, sqlite3_value** values)
{
    if (valueCount < 4 || valueCount % 2 != 0) {
        sqlite3_result_error(
            context, "corvane_rank takes the phrases, the size record and a phrase and rows per term", -1);
        return;
    }
    int rc = SQLITE_OK;
    OwnRankData* data = static_cast<OwnRankData*>(api->xGetAuxdata(fts, 0));
    if (!data) {
        std::vector<int> ranked;
        std::vector<sqlite3_int64> known;
        for (int i = 2; i + 1 < valueCount; i += 2) {
            ranked.push_back(sqlite3_value_int(values[i]));
            known.push_back(sqlite3_value_int64(values[i + 1]));
        }
        data = ownRankData(api, fts, sqlite3_value_int(values[0]), ranked, known, rc);
    }
    if (!data) {
        sqlite3_result_error_code(context, rc == SQLITE_OK ? SQLITE_ERROR : rc);
        return;
    }
    // The phrase's own instances are the ones bm25 counts through the row's instance list, without
    // building that list for the phrases that only pick the rows.
    const int phrases = int(data->weights.size());
    data->counts.assign(size_t(phrases), 0.0);
    const auto* known = static_cast<const RankContext*>(api->xUserData(fts));
    for (int i = 0; rc == SQLITE_OK && i < phrases; ++i) {
        Fts5PhraseIter at;
        int column = 0;
        int offset = 0;
        rc = api->xPhraseFirst(fts, data->phrases[size_t(i)], &at, &column, &offset);
        while (rc == SQLITE_OK && column >= 0) {
            data->counts[size_t(i)] += 1.0;
            api->xPhraseNext(fts, &at, &column, &offset);
        }
    }
    std::optional<int> length;
    if (known && known->lengths) {
        length = known->lengths->of(api->xRowid(fts));
    } else if (sqlite3_value_type(values[1]) == SQLITE_BLOB) {
        length = recordedLength(
            static_cast<const unsigned char*>(sqlite3_value_blob(values[1])), sqlite3_value_bytes(values[1]));
    }
    if (rc == SQLITE_OK && !length) {
        int tokens = 0;
        rc = api->xColumnSize(fts, -1, &tokens);
        length = tokens;
    }
    if (rc != SQLITE_OK) {
        sqlite3_result_error_code(context, rc);
        return;
    }
    const auto rowLength = double(*length);
    double score = 0.0;
    for (size_t i = 0; i < data->weights.size(); ++i) {
        score += termScore(data->weights[i], data->counts[i], rowLength, data->averageLength);
    }
    sqlite3_result_double(context, -1.0 * score);
}

/// corvane_row_length(id, docsize record): files the row's length into the lengths being read, with
/// no copy of the record and no result row per row.
void fileRowLength(sqlite3_context* context, int, sqlite3_value** values)
{
    RowLengths* filling = static_cast<RankContext*>(sqlite3_user_data(context))->filling;
    const qint64 at = filling ? sqlite3_value_int64(values[0]) - filling->firstRow : -1;
    const std::optional<int> tokens = sqlite3_value_type(values[1]) == SQLITE_BLOB
        ? recordedLength(
            static_cast<const unsigned char*>(sqlite3_value_blob(values[1])), sqlite3_value_bytes(values[1]))
        : std::nullopt;
    const int length = tokens.value_or(-1);
    if (at < 0 || at >= qint64(filling->tokens.size()) || length < 0 || length >= RowLengths::noRow) {
        sqlite3_result_error(
            context, "corvane_row_length: a row outside the lengths being read or too long for them", -1);
        return;
    }
    filling->tokens[size_t(at)] = quint16(length);
    sqlite3_result_int(context, 1);
}

int filePosting(const Fts5ExtensionApi* api, Fts5Context* fts, void* into)
{
    auto* postings = static_cast<WordPostings*>(into);
    // Counted as the ranking counts a phrase's instances in the row.
    int count = 0;
    Fts5PhraseIter at;
    int column = 0;
    int offset = 0;
    int rc = api->xPhraseFirst(fts, 0, &at, &column, &offset);
    while (rc == SQLITE_OK && column >= 0) {
        ++count;
        api->xPhraseNext(fts, &at, &column, &offset);
    }
    postings->rows.push_back(api->xRowid(fts));
    postings->counts.push_back(count);
    return rc;
}

/// corvane_postings(documents_fts), on one row of a match of the words being read: walks each
/// phrase's own rows into the postings being filled, as bm25 walks them to count its rows.
void readPostings(const Fts5ExtensionApi* api, Fts5Context* fts, sqlite3_context* context, int, sqlite3_value**)
{
    std::vector<WordPostings>* filling = static_cast<RankContext*>(api->xUserData(fts))->postingsFilling;
    if (!filling || api->xPhraseCount(fts) != int(filling->size())) {
        sqlite3_result_error(context, "corvane_postings: the match is not the words being read", -1);
        return;
    }
    for (size_t phrase = 0; phrase < filling->size(); ++phrase) {
        WordPostings& postings = (*filling)[phrase];
        postings.rows.clear();
        postings.counts.clear();
        if (const int rc = api->xQueryPhrase(fts, int(phrase), &postings, &filePosting); rc != SQLITE_OK) {
            sqlite3_result_error_code(context, rc);
            return;
        }
    }
    sqlite3_result_int(context, 1);
}

/// The first place in `rows`, from `from` on, whose row is not below `row`: galloping, as a long
/// list is walked for a few of its rows.
size_t firstNotBelow(const std::vector<qint64>& rows, size_t from, qint64 row)
{
    size_t low = from;
    size_t step = 1;
    while (low + step <= rows.size() && rows[low + step - 1] < row) {
        low += step;
        step *= 2;
    }
    const auto high = rows.begin() + qsizetype(std::min(low + step, rows.size()));
    return size_t(std::lower_bound(rows.begin() + qsizetype(low), high, row) - rows.begin());
}

/// Calls `held(r, count)` for every row at `r` of `rows` (in row order) that `word` holds.
template<typename Held> void forEachRowHolding(const WordPostings& word, const std::vector<qint64>& rows, Held held)
{
    if (!word.dense.empty()) {
        const auto span = qint64(word.dense.size());
        for (size_t r = 0; r < rows.size(); ++r) {
            const qint64 at = rows[r] - word.denseFirst;
            if (at >= 0 && at < span && word.dense[size_t(at)] != 0) {
                held(r, int(word.dense[size_t(at)]));
            }
        }
        return;
    }
    // The shorter list is walked, the longer one galloped through.
    const bool rowsShorter = rows.size() <= word.rows.size();
    const std::vector<qint64>& walked = rowsShorter ? rows : word.rows;
    const std::vector<qint64>& searched = rowsShorter ? word.rows : rows;
    size_t at = 0;
    for (size_t w = 0; w < walked.size() && at < searched.size(); ++w) {
        at = firstNotBelow(searched, at, walked[w]);
        if (at < searched.size() && searched[at] == walked[w]) {
            if (rowsShorter) {
                held(w, word.counts[at]);
            } else {
                held(at, word.counts[w]);
            }
        }
    }
}

/// `pickedRows` from the words' bits, when every one of them has bits; nothing otherwise.
std::optional<std::vector<qint64>> pickedRowsByBits(
    const QuestionPostings& question, const QList<qsizetype>& terms, bool everyOne)
{
    // The rows all the words span for every word, any of them spans for any.
    qint64 first = everyOne ? std::numeric_limits<qint64>::min() : std::numeric_limits<qint64>::max();
    qint64 end = everyOne ? std::numeric_limits<qint64>::max() : std::numeric_limits<qint64>::min();
    for (const qsizetype term : terms) {
        const WordPostings& word = *question.words[size_t(term)];
        if (word.bits.empty()) {
            return std::nullopt;
        }
        const qint64 wordEnd = word.bitsFirst + 64 * qint64(word.bits.size());
        first = everyOne ? std::max(first, word.bitsFirst) : std::min(first, word.bitsFirst);
        end = everyOne ? std::min(end, wordEnd) : std::max(end, wordEnd);
    }
    std::vector<qint64> rows;
    if (first >= end) {
        return rows;
    }
    std::vector<quint64> joined(size_t((end - first) / 64), everyOne ? ~quint64(0) : quint64(0));
    for (const qsizetype term : terms) {
        const WordPostings& word = *question.words[size_t(term)];
        // Every word's bits start on a multiple of 64, so they line up word for word.
        const qint64 from = std::max(first, word.bitsFirst);
        const qint64 to = std::min(end, word.bitsFirst + 64 * qint64(word.bits.size()));
        const auto at = size_t((from - first) / 64);
        const auto own = size_t((from - word.bitsFirst) / 64);
        const auto count = size_t(std::max<qint64>(0, (to - from) / 64));
        for (size_t w = 0; w < count; ++w) {
            if (everyOne) {
                joined[at + w] &= word.bits[own + w];
            } else {
                joined[at + w] |= word.bits[own + w];
            }
        }
    }
    size_t count = 0;
    for (const quint64 set : joined) {
        count += size_t(std::popcount(set));
    }
    rows.reserve(count);
    for (size_t w = 0; w < joined.size(); ++w) {
        for (quint64 set = joined[w]; set != 0; set &= set - 1) {
            rows.push_back(first + 64 * qint64(w) + std::countr_zero(set));
        }
    }
    return rows;
}

/// The rows, in row order, holding every word of the question at `terms` (`everyOne`) or any of them.
std::vector<qint64> pickedRows(const QuestionPostings& question, const QList<qsizetype>& terms, bool everyOne)
{
    std::vector<qint64> rows;
    if (terms.isEmpty()) {
        return rows;
    }
    if (std::optional<std::vector<qint64>> byBits = pickedRowsByBits(question, terms, everyOne)) {
        return std::move(*byBits);
    }
    if (everyOne) {
        // From the shortest list, which bounds the rows with every word.
        const auto shortest = std::min_element(terms.cbegin(), terms.cend(), [&](qsizetype a, qsizetype b) {
            return question.words[size_t(a)]->rows.size() < question.words[size_t(b)]->rows.size();
        });
        const std::vector<qint64>* from = &question.words[size_t(*shortest)]->rows;
        for (auto term = terms.cbegin(); term != terms.cend(); ++term) {
            if (term == shortest) {
                continue;
            }
            std::vector<qint64> holding;
            holding.reserve(from->size());
            forEachRowHolding(
                *question.words[size_t(*term)], *from, [&](size_t r, int) { holding.push_back((*from)[r]); });
            rows = std::move(holding);
            from = &rows;
        }
        // Moved out, not copied, when it is the list built here.
        if (from == &rows) {
            return rows;
        }
        return *from;
    }
    for (const qsizetype term : terms) {
        const std::vector<qint64>& more = question.words[size_t(term)]->rows;
        std::vector<qint64> either;
        either.reserve(rows.size() + more.size());
        std::set_union(rows.cbegin(), rows.cend(), more.cbegin(), more.cend(), std::back_inserter(either));
        rows = std::move(either);
    }
    return rows;
}

/// A word's counts in rows asked in row order: its dense counts where it has them, else its list
/// walked on from the last row asked, galloping over the rows between.
struct WordCursor
{
    const WordPostings* word = nullptr;
    double weight = 0.0;
    size_t at = 0;

    int countIn(qint64 row)
    {
        if (!word->dense.empty()) {
            const qint64 offset = row - word->denseFirst;
            return offset >= 0 && offset < qint64(word->dense.size()) ? int(word->dense[size_t(offset)]) : 0;
        }
        at = firstNotBelow(word->rows, at, row);
        return at < word->rows.size() && word->rows[at] == row ? word->counts[at] : 0;
    }
};

/// The shares (`termShare`) of the counts and row lengths met so far in one question. Rows of one
/// length and a word's count in them come up again and again, and working a share out costs two
/// divisions in a row of steps each waiting for the last; the memo hands back the very value.
class ShareMemo
{
public:
    double of(int length, int count, double averageLength)
    {
        Slot& slot = m_slots[size_t(unsigned(length) * 8u + unsigned(count)) % m_slots.size()];
        if (slot.length != length || slot.count != count) {
            slot = Slot { length, count, termShare(double(count), lengthNorm(double(length), averageLength)) };
        }
        return slot.share;
    }

private:
    struct Slot
    {
        int length = -1;
        int count = -1;
        double share = 0.0;
    };
    std::array<Slot, 256> m_slots {};
};

struct ScoredRow
{
    double score = 0.0;
    qint64 row = 0;
};

bool isBareWord(const QString& term)
{
    return std::all_of(term.cbegin(), term.cend(), [](QChar c) { return c.isLetterOrNumber() && c.unicode() < 0x80; });
}

/// Runs one of the statements that begin and end a question's snapshot, kept prepared: parsing each
/// afresh cost as much as a question's smaller queries.
bool runKept(sqlite::Database& db, PreparedStatements& statements, const QString& sql)
{
    auto prepared = statements.take(db, sql);
    if (!prepared) {
        return false;
    }
    const auto stepped = (*prepared)->step();
    return stepped.ok();
}

bool beginRead(sqlite::Database& db, PreparedStatements& statements)
{
    return db.isOpen() && sqlite3_get_autocommit(db.handle()) != 0 && runKept(db, statements, QStringLiteral("BEGIN"));
}

void endRead(sqlite::Database& db, PreparedStatements& statements)
{
    if (!db.isOpen() || sqlite3_get_autocommit(db.handle()) != 0) {
        return;
    }
    if (!runKept(db, statements, QStringLiteral("COMMIT"))) {
        (void)db.exec(QStringLiteral("ROLLBACK"));
    }
}

/// One read snapshot over a question's statements, so that the counts read before the ranking
/// statement are the ones it ranks by, whatever another connection writes meanwhile.
class ReadSnapshot
{
public:
    ReadSnapshot(sqlite::Database& db, PreparedStatements& statements)
        : m_db(db)
        , m_statements(statements)
        , m_began(beginRead(db, statements))
    { }
    ReadSnapshot(const ReadSnapshot&) = delete;
    ReadSnapshot& operator=(const ReadSnapshot&) = delete;
    ~ReadSnapshot()
    {
        if (m_began) {
            endRead(m_db, m_statements);
        }
    }

private:
    sqlite::Database& m_db;
    PreparedStatements& m_statements;
    bool m_began;
};

QString describeQuery(const QString& matchText)
{
    // Match texts carry the user's words: logs get their size only.
    return QString::number(matchText.size()) + QStringLiteral(" chars");
}

} // namespace bm25_detail

using namespace bm25_detail;

BM25::BM25(std::shared_ptr<const WordTagger> tagger)
    : m_tagger(tagger ? std::move(tagger) : defaultWordTagger())
    , m_rankContext(std::make_unique<RankContext>())
{ }

BM25::~BM25()
{
    closeConnection();
}

void BM25::closeConnection()
{
    if (!m_db.isOpen()) {
        return;
    }
    // Passive: it never waits for a reader, and copies every committed page no reader still needs.
    m_statements.clear();
    if (sqlite3_total_changes64(m_db.handle()) > 0) {
        (void)m_db.exec(QStringLiteral("PRAGMA wal_checkpoint(PASSIVE)"));
    }
    m_db.close();
}

bool BM25::fileHasMoved() const
{
    int moved = 1;
    if (!m_db.isOpen() || sqlite3_file_control(m_db.handle(), "main", SQLITE_FCNTL_HAS_MOVED, &moved) != SQLITE_OK) {
        return true;
    }
    return moved != 0;
}

std::optional<qint64> BM25::schemaVersion()
{
    // Kept prepared: every question's lease reads it.
    auto statement = m_statements.take(m_db, QStringLiteral("PRAGMA schema_version"));
    if (!statement) {
        return std::nullopt;
    }
    const Result<bool> row = (*statement)->step();
    if (!row || !*row) {
        return std::nullopt;
    }
    return (*statement)->int64(0);
}

Result<void> BM25::initialize(const QString& path)
{
    m_path = path;
    m_supportsJoin.reset();
    m_layout.reset();
    closeConnection();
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
    m_mergeSettingReady = false;
    m_vocabularyReady = false;
    m_ownRankReady = false;
    // Under WAL a commit stays atomic without a flush to disk; only the last commits before a power
    // cut can be lost, and this index is rebuilt from the brain's files.
    if (auto mode = m_db.pragmaValue(QStringLiteral("journal_mode"));
        mode && mode->toString().compare(QStringLiteral("wal"), Qt::CaseInsensitive) == 0) {
        (void)m_db.exec(QStringLiteral("PRAGMA synchronous = NORMAL"));
    }
    // Temporary tables (the insert's staging table) in memory rather than in a file.
    (void)m_db.exec(QStringLiteral("PRAGMA temp_store = MEMORY"));
    // A save writes thousands of chunks whose ids fall all over the id index: with SQLite's 2 MiB
    // page cache those pages were read again for each batch, and the log was folded into the file
    // after nearly every batch, each time with a flush. A larger cache (taken only as pages are
    // read) and a fold every 64 MiB of log cut a save's time by a fifth to a quarter; the
    // connection's close folds the rest. The cache also holds every page a save writes until it
    // commits, and the merges of a large store's segments write tens of megabytes in one save:
    // past this bound those pages go to the log early instead of growing the program with the
    // store.
    (void)m_db.exec(QStringLiteral("PRAGMA cache_size = -%1").arg(BM25::pageCacheKiB));
    (void)m_db.exec(QStringLiteral("PRAGMA wal_autocheckpoint = 16384"));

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
    for (const QString& sql : { createDocumentsSql, createFtsSql, createTriggersSql, rebuildSql, automergeSql }) {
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
    // Stores made before the setting are given it by their first write, inside its transaction.
    if (!m_mergeSettingReady) {
        bool current = false;
        {
            auto setting
                = m_db.prepare(QStringLiteral("SELECT v FROM main.documents_fts_config WHERE k = 'automerge'"));
            if (!setting) {
                return fail(setting.error());
            }
            auto row = setting->step();
            if (!row) {
                return fail(row.error());
            }
            current = *row && setting->int64(0) == automergeSegments;
        }
        if (!current) {
            if (auto set = m_db.exec(automergeSql); !set) {
                return fail(set.error());
            }
        }
        m_mergeSettingReady = true;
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
    m_statements.clear();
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
    auto table = m_statements.take(
        m_db, QStringLiteral("SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = 'corvane_generation'"));
    if (!table) {
        return table.error();
    }
    auto exists = (*table)->step();
    if (!exists) {
        return exists.error();
    }
    if (!*exists) {
        return std::optional<QString>();
    }
    auto statement = m_statements.take(m_db, QStringLiteral("SELECT value FROM corvane_generation WHERE key = 1"));
    if (!statement) {
        return statement.error();
    }
    auto row = (*statement)->step();
    if (!row) {
        return row.error();
    }
    return *row ? std::optional<QString>((*statement)->text(0)) : std::optional<QString>();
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

Result<sqlite::Transaction> BM25::beginTransaction()
{
    if (Result<void> opened = createOrOpenDatabase(); !opened) {
        return opened.error();
    }
    return sqlite::Transaction::begin(m_db);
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
    // A question's every-word query and its fill start from the same words.
    if (!m_lastQuestion || m_lastQuestion->query != query
        || m_lastQuestion->skipStopwordRemoval != skipStopwordRemoval) {
        QString text = query;
        text.remove(u'?');
        text = skipStopwordRemoval ? text.toLower() : replaceStopWords(text);
        m_lastQuestion = LastQuestion { query, skipStopwordRemoval, std::move(text) };
    }
    const QString text = m_lastQuestion->text;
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
    QList<double>* ranks, const std::optional<PartialRank>& partial)
{
    const bool useJoin = canUseJoinQuery();
    const Layout columns = layout();
    const RankForm rank = partial ? RankForm { partial->rankedPhrases, partial->phrases, partial->rowsWithPhrase,
        m_rankContext->lengths != nullptr }
                                  : RankForm {};
    if (rank.own() && (!useJoin || !registerOwnRank())) {
        return {};
    }
    // Equal ranks come back in row order, so the same question always gives the same list.
    const bool withText = m_hitColumns == HitColumns::all;
    const QString sql = sources.isEmpty()
        ? rankedFirstSql(withText, columns.hasContext, columns.hasPosition, useJoin, rank)
        : selectSql(withText, columns.hasContext, columns.hasPosition, useJoin, rank)
            + sourceFilter(sources.size(), useJoin) + QStringLiteral(" ORDER BY ") + rank.expression()
            + (useJoin ? QStringLiteral(", d.rowid LIMIT ?") : QStringLiteral(", documents_fts.rowid LIMIT ?"));
    ++m_queryStatements;
    auto prepared = m_statements.take(m_db, sql);
    if (!prepared) {
        print(errorLine + prepared.error().describe());
        return {};
    }
    sqlite::Statement* const statement = &**prepared;
    int index = 1;
    statement->bind(index++, matchText);
    for (const QString& source : sources) {
        statement->bind(index++, source);
    }
    statement->bind(index, limit);
    const std::vector<HitColumn> hit = hitColumnsOf(*statement);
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
        documents.append(rowToDocument(*statement, hit));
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

void BM25::forgetKnownWordCounts()
{
    {
        const QMutexLocker locked(&knownWordRowsLock());
        knownWordRows().clear();
    }
    KeptPostings::instance().clear();
}

size_t BM25::keptPostingsBytes()
{
    return KeptPostings::instance().bytes();
}

void BM25::setKeptPostingsCap(size_t bytes)
{
    KeptPostings::instance().setCap(bytes);
}

QList<BM25::TermWeight> BM25::termWeights(const QStringList& terms, bool hasContext, WordStamp& stamp)
{
    const std::optional<IndexState> state = questionState(m_db, m_statements, *m_rankContext);
    if (!state || state->rows <= 0) {
        return {};
    }
    const qint64 rows = state->rows;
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
    // any of them), so the weight drawn from them is never below bm25's own. In one column only,
    // they are bm25's own.
    const QString storeKey = m_path + (hasContext ? QStringLiteral("|context") : QString());
    stamp = WordStamp { storeKey, state->stamp, rows, state->tokens };
    QHash<QString, WordRows> counts;
    QStringList unknown;
    QSet<QString> askedBefore;
    {
        const QMutexLocker locked(&knownWordRowsLock());
        const auto known = knownWordRows().find(storeKey);
        for (const QString& word : words) {
            const auto kept = known != knownWordRows().end() && known->stamp == state->stamp
                ? known->words.find(word)
                : QHash<QString, WordRows>::iterator();
            if (kept != QHash<QString, WordRows>::iterator() && kept != known->words.end()) {
                if (!askedBefore.contains(word)) {
                    ++kept->askings;
                }
                counts.insert(word, *kept);
                askedBefore.insert(word);
            } else if (!unknown.contains(word)) {
                unknown.append(word);
            }
        }
    }
    if (!unknown.isEmpty()) {
        auto statement = m_db.prepare(QStringLiteral("SELECT term, doc FROM temp.corvane_vocabulary WHERE term IN (")
            + placeholders(unknown.size(), QStringLiteral(", ")) + u')'
            + (hasContext ? QStringLiteral(" AND col IN ('content', 'context')") : QString()));
        if (!statement) {
            return {};
        }
        int index = 1;
        for (const QString& word : unknown) {
            statement->bind(index++, word);
            // A word the vocabulary lacks is in no row: that is worth knowing too.
            counts.insert(word, WordRows {});
        }
        while (true) {
            auto row = statement->step();
            if (!row) {
                return {};
            }
            if (!*row) {
                break;
            }
            WordRows& count = counts[statement->text(0)];
            const qint64 rowsInColumn = statement->int64(1);
            if (rowsInColumn > 0) {
                count.busiest = std::max(count.busiest, rowsInColumn);
                ++count.columns;
            }
        }
        const QMutexLocker locked(&knownWordRowsLock());
        QHash<QString, KnownWordRows>& stores = knownWordRows();
        if (!stores.contains(storeKey) && stores.size() >= maxKnownStores) {
            stores.clear();
        }
        KnownWordRows& known = stores[storeKey];
        if (known.stamp != state->stamp || known.words.size() + unknown.size() > maxKnownWords) {
            known = KnownWordRows { state->stamp, {} };
        }
        for (const QString& word : unknown) {
            known.words.insert(word, counts.value(word));
        }
    }
    const auto n = double(rows);
    QList<TermWeight> weights;
    for (const QString& term : terms) {
        const bool bare = isBareWord(term);
        // The vocabulary lists every word the searched columns hold: a word it lacks matches nothing.
        const WordRows found = bare ? counts.value(term.toLower()) : WordRows {};
        if (bare && found.busiest == 0) {
            weights.append(TermWeight { 0.0, 0, 0, 0.0, true, false, found.askings });
            continue;
        }
        // bm25 floors the weight of a word in half the rows or more at 1e-6. A phrase or folded letters
        // are taken as found in no row, the most weight a term can have, and as costing every row.
        const auto busiest = double(found.busiest);
        const double idf = std::max(std::log((n - busiest + 0.5) / (busiest + 0.5)), 1e-6);
        const double bound = idf * (bm25K1 + 1.0);
        const qint64 exactRows = bare && found.columns == 1 ? found.busiest : -1;
        // A word in half the rows or more weighs next to nothing already.
        const bool topRead = bare && (found.top >= 0.0 || idf <= 1e-6);
        // Reading a word's top visits every row holding it: a word asked again before the next write
        // may be worth it, not every word of every first question after one.
        const bool topReadable = bare && !topRead && askedBefore.contains(term.toLower());
        weights.append(TermWeight { bound, bare ? found.busiest : rows, exactRows, found.top >= 0.0 ? found.top : bound,
            topRead, topReadable, bare ? found.askings : 0 });
    }
    return weights;
}

std::shared_ptr<const RowLengths> BM25::rowLengths(const WordStamp& stamp, bool read)
{
    {
        const QMutexLocker locked(&knownWordRowsLock());
        const auto known = knownWordRows().constFind(stamp.storeKey);
        if (known != knownWordRows().cend() && known->stamp == stamp.stamp && known->lengths) {
            return known->lengths;
        }
    }
    if (!read) {
        return nullptr;
    }
    auto range = m_db.prepare(QStringLiteral("SELECT min(id), max(id), count(*) FROM documents_fts_docsize"));
    if (!range) {
        return nullptr;
    }
    auto ranged = range->step();
    if (!ranged || !*ranged || range->isNull(0)) {
        return nullptr;
    }
    const qint64 first = range->int64(0);
    const qint64 span = range->int64(1) - first + 1;
    // Kept by row id: a store whose ids left wide gaps is ranked through the size table instead.
    if (span <= 0 || span > 4 * range->int64(2) + 1024) {
        return nullptr;
    }
    if (!registerOwnRank()) {
        return nullptr;
    }
    auto lengths = std::make_shared<RowLengths>();
    lengths->firstRow = first;
    lengths->tokens.assign(size_t(span), RowLengths::noRow);
    struct Filling
    {
        RankContext& context;
        ~Filling() { context.filling = nullptr; }
    } filling { *m_rankContext };
    m_rankContext->filling = lengths.get();
    auto rows = m_db.prepare(QStringLiteral("SELECT count(corvane_row_length(id, sz)) FROM documents_fts_docsize"));
    if (!rows) {
        return nullptr;
    }
    if (auto row = rows->step(); !row || !*row) {
        return nullptr;
    }
    const QMutexLocker locked(&knownWordRowsLock());
    const auto known = knownWordRows().find(stamp.storeKey);
    if (known != knownWordRows().end() && known->stamp == stamp.stamp) {
        known->lengths = lengths;
    }
    return lengths;
}

void BM25::rememberTop(const WordStamp& stamp, const QString& term, double top)
{
    const QMutexLocker locked(&knownWordRowsLock());
    const auto known = knownWordRows().find(stamp.storeKey);
    if (known != knownWordRows().end() && known->stamp == stamp.stamp) {
        const auto word = known->words.find(term.toLower());
        if (word != known->words.end()) {
            word->top = top;
        }
    }
}

std::optional<double> BM25::largestWordScore(const QString& word, qint64 exactRows, bool hasContext)
{
    if (!canUseJoinQuery() || !registerOwnRank()) {
        return std::nullopt;
    }
    // The word's own bm25 over its rows is, row by row, what it adds to a question's score: the same
    // weight, counts and lengths, in the same steps.
    const RankForm rank { { 0 }, 1, { exactRows }, m_rankContext->lengths != nullptr };
    ++m_queryStatements;
    // An aggregate cannot call the index's ranking functions; a sort keeping one row does the same.
    auto statement
        = m_db.prepare(QStringLiteral("SELECT ") + rank.expression() + QStringLiteral(" AS hitRank FROM documents_fts")
            + rank.join() + QStringLiteral(" WHERE documents_fts MATCH ? ORDER BY hitRank LIMIT 1"));
    if (!statement) {
        return std::nullopt;
    }
    statement->bind(1, fts::contentAndContextOperatorQuery({ word }, QString(), hasContext));
    auto row = statement->step();
    if (!row || !*row || statement->isNull(0)) {
        return std::nullopt;
    }
    return -statement->real(0);
}

bool BM25::registerOwnRank()
{
    if (m_ownRankReady) {
        return true;
    }
    sqlite3_stmt* probe = nullptr;
    if (sqlite3_prepare_v2(m_db.handle(), "SELECT fts5(?1)", -1, &probe, nullptr) != SQLITE_OK) {
        sqlite3_finalize(probe);
        return false;
    }
    fts5_api* api = nullptr;
    sqlite3_bind_pointer(probe, 1, static_cast<void*>(&api), "fts5_api_ptr", nullptr);
    sqlite3_step(probe);
    sqlite3_finalize(probe);
    m_ownRankReady = api
        && api->xCreateFunction(api, "corvane_rank", m_rankContext.get(), &ownRank, nullptr) == SQLITE_OK
        && api->xCreateFunction(api, "corvane_postings", m_rankContext.get(), &readPostings, nullptr) == SQLITE_OK
        && sqlite3_create_function_v2(m_db.handle(), "corvane_row_length", 2, SQLITE_UTF8, m_rankContext.get(),
               &fileRowLength, nullptr, nullptr, nullptr)
            == SQLITE_OK;
    return m_ownRankReady;
}

BM25::PartialRank BM25::rankAfter(int skipped, const QList<TermWeight>& weights)
{
    PartialRank rank { {}, skipped + int(weights.size()), {} };
    for (const TermWeight& weight : weights) {
        rank.rankedPhrases.append(skipped + int(rank.rowsWithPhrase.size()));
        rank.rowsWithPhrase.append(weight.exactRows);
    }
    return rank;
}

std::optional<DocumentList> BM25::bothTopWordsQuery(const QStringList& terms, QList<TermWeight> weights,
    const WordStamp& stamp, const QStringList& sources, int limit, bool hasContext)
{
    const auto count = terms.size();
    const qint64 indexRows = stamp.indexRows;
    // Against bm25's limit for every word, the rows without one of two words are seldom sure to rank
    // below the best: only the tops the rows reach make the shortcut worth a statement.
    const bool allTopsKnowable = std::all_of(weights.cbegin(), weights.cend(),
        [](const TermWeight& weight) { return weight.topRead || weight.topReadable; });
    if (count < 3 || indexRows <= 0 || !allTopsKnowable) {
        return std::nullopt;
    }
    QList<qsizetype> order(count);
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(
        order.begin(), order.end(), [&](qsizetype a, qsizetype b) { return weights[a].top > weights[b].top; });
    const qsizetype first = order[0];
    const qsizetype second = order[1];
    // A row without a word can score no more than every other word's top together; `readOnly` counts
    // the words whose top is still bm25's limit as adding nothing, the least their tops may be.
    const auto withoutTerm = [&](qsizetype left, bool readOnly) {
        double sum = 0.0;
        for (qsizetype i = 0; i < count; ++i) {
            sum += i == left || (readOnly && !weights[i].topRead) ? 0.0 : weights[i].top;
        }
        return sum;
    };
    // Taking the two words as independent, the rows with both must be a few times the limit, else
    // too few may hold them, and well under the rows with either, else they save little.
    const double together = double(weights[first].rows) * double(weights[second].rows) / double(indexRows);
    if (together < 2.0 * limit || 2.0 * together > double(std::min(weights[first].rows, weights[second].rows))) {
        return std::nullopt;
    }
    // The rows' counts of the two words come from the phrases that pick the rows, so the index walks
    // the commoner word's list once; the rarer one stays among the rest, which every row then matches.
    const qsizetype walkedOnce = weights[first].rows >= weights[second].rows ? first : second;
    PartialRank rank = rankAfter(2, weights);
    QStringList rest;
    for (qsizetype i = 0; i < count; ++i) {
        if (i == walkedOnce) {
            rank.rankedPhrases[i] = walkedOnce == first ? 0 : 1;
        } else {
            rank.rankedPhrases[i] = 2 + int(rest.size());
            rest.append(terms[i]);
        }
    }
    rank.phrases = 2 + int(rest.size());
    const QString bothAndAll = terms[first] + QStringLiteral(" AND ") + terms[second] + QStringLiteral(" AND (")
        + rest.join(QStringLiteral(" OR ")) + u')';
    QList<double> ranks;
    DocumentList found = rankPicked(fts::contentAndContextOperatorQuery({ bothAndAll }, QString(), hasContext),
        RowPick { { first, second }, true }, sources, limit, &ranks, rank);
    if (found.size() < limit) {
        return std::nullopt;
    }
    const double kth = -ranks.back();
    const auto below = [kth](double bound) {
        return bound * (1.0 + 1e-9) + 1e-12 < kth;
    };
    const auto sure = [&](bool readOnly) {
        return below(withoutTerm(first, readOnly)) && below(withoutTerm(second, readOnly));
    };
    // The tops still unknown are read only now, and only as far as this question needs them, the
    // heaviest first, and not at all when even the known ones reach the rows found.
    if (!sure(true)) {
        return std::nullopt;
    }
    while (!sure(false)) {
        qsizetype heaviest = -1;
        for (qsizetype i = 0; i < count; ++i) {
            if (!weights[i].topRead && (heaviest < 0 || weights[i].top > weights[heaviest].top)) {
                heaviest = i;
            }
        }
        std::optional<double> read;
        if (heaviest >= 0) {
            read = m_postings ? topFromPostings(*m_postings, heaviest)
                              : largestWordScore(terms[heaviest], weights[heaviest].exactRows, hasContext);
        }
        if (!read) {
            return std::nullopt;
        }
        TermWeight& weight = weights[heaviest];
        weight.top = std::min(*read, weight.bound);
        weight.topRead = true;
        rememberTop(stamp, terms[heaviest], weight.top);
    }
    return found;
}

std::shared_ptr<const QuestionPostings> BM25::questionPostings(
    const QStringList& terms, const WordStamp& stamp, bool hasContext)
{
    if (stamp.indexRows <= 0 || stamp.indexTokens <= 0 || !canUseJoinQuery() || !registerOwnRank()) {
        return nullptr;
    }
    KeptPostings& kept = KeptPostings::instance();
    QHash<QString, std::shared_ptr<const WordPostings>> found;
    QStringList missing;
    for (const QString& term : terms) {
        if (!isBareWord(term)) {
            return nullptr;
        }
        const QString word = term.toLower();
        if (found.contains(word) || missing.contains(word)) {
            continue;
        }
        if (auto postings = kept.find(stamp.storeKey, stamp.stamp, word)) {
            found.insert(word, std::move(postings));
        } else {
            missing.append(word);
        }
    }
    if (!missing.isEmpty()) {
        std::vector<WordPostings> filling(size_t(missing.size()));
        struct Filling
        {
            RankContext& context;
            ~Filling() { context.postingsFilling = nullptr; }
        } inFill { *m_rankContext };
        m_rankContext->postingsFilling = &filling;
        ++m_queryStatements;
        // The function walks every word's own list on the first row; one row is enough to call it.
        auto statement = m_db.prepare(QStringLiteral(
            "SELECT corvane_postings(documents_fts) FROM documents_fts WHERE documents_fts MATCH ? LIMIT 1"));
        if (!statement) {
            return nullptr;
        }
        statement->bind(1, fts::contentAndContextOperatorQuery(missing, QStringLiteral(" OR "), hasContext));
        // No row at all: none of the words is in any row, and their postings stay empty.
        if (auto row = statement->step(); !row) {
            return nullptr;
        }
        for (qsizetype i = 0; i < missing.size(); ++i) {
            WordPostings& read = filling[size_t(i)];
            if (!std::is_sorted(read.rows.cbegin(), read.rows.cend())) {
                return nullptr;
            }
            read.rows.shrink_to_fit();
            read.counts.shrink_to_fit();
            read.makeDense();
            read.makeBits();
            auto postings = std::make_shared<const WordPostings>(std::move(read));
            kept.keep(stamp.storeKey, stamp.stamp, missing[i], postings);
            found.insert(missing[i], std::move(postings));
        }
    }
    auto question = std::make_shared<QuestionPostings>();
    question->lengths = rowLengths(stamp, true);
    if (!question->lengths) {
        return nullptr;
    }
    if (m_hitColumns == HitColumns::idAndRank && m_keptIds) {
        question->keptIds = keptIdsKey(stamp);
    }
    question->indexRows = stamp.indexRows;
    question->averageLength = double(stamp.indexTokens) / double(stamp.indexRows);
    for (const QString& term : terms) {
        question->words.push_back(found.value(term.toLower()));
    }
    return question;
}

std::optional<KeptRowIds::Key> BM25::keptIdsKey(const WordStamp& stamp)
{
    const Result<std::optional<QString>> generation = this->generation();
    if (!generation || !*generation) {
        return std::nullopt;
    }
    return KeptRowIds::Key { stamp.storeKey, stamp.stamp, **generation };
}

std::optional<DocumentList> BM25::rankFromPostings(const RowPick& pick, int limit, QList<double>* ranks)
{
    const QuestionPostings& question = *m_postings;
    const RowLengths& lengths = *question.lengths;
    // Which rows the pick takes is known from its own words' lists alone; only those rows are
    // scored, which for a pick of the rows with two words is a fraction of the rows with any word.
    const std::vector<qint64> picked = pickedRows(question, pick.terms, pick.everyOne);
    std::vector<WordCursor> words;
    words.reserve(question.words.size());
    for (const auto& word : question.words) {
        // A word in no row adds exactly nothing to any row's score, so leaving it out keeps the bits.
        if (!word->rows.empty()) {
            words.push_back(
                WordCursor { word.get(), wordWeight(question.indexRows, sqlite3_int64(word->rows.size())) });
        }
    }
    // The best first, equal scores in row order, as the index's statements order them.
    const auto better = [](const ScoredRow& a, const ScoredRow& b) {
        return a.score > b.score || (a.score == b.score && a.row < b.row);
    };
    const size_t kept = limit < 0 ? picked.size() : std::min(picked.size(), size_t(limit));
    // Each row is scored and weighed against the best so far in one pass over the picked rows, while
    // the words' counts and the row's length are at hand: on a large brain the words' lists, read
    // again for every step of a pass per word, came from memory more than once per question.
    std::vector<ScoredRow> best;
    best.reserve(kept);
    ShareMemo shares;
    for (const qint64 row : picked) {
        const std::optional<int> length = lengths.of(row);
        if (!length) {
            return std::nullopt;
        }
        // Summed term by term in the question's order, as the index's ranking sums them: a word a row
        // lacks adds exactly nothing there, so each score comes out to the same bits.
        double score = 0.0;
        for (WordCursor& word : words) {
            if (const int count = word.countIn(row); count > 0) {
                score += word.weight * shares.of(*length, count, question.averageLength);
            }
        }
        const ScoredRow scored { score, row };
        if (best.size() < kept) {
            best.push_back(scored);
            if (best.size() == kept && kept < picked.size()) {
                std::make_heap(best.begin(), best.end(), better);
            }
        } else if (kept > 0 && better(scored, best.front())) {
            std::pop_heap(best.begin(), best.end(), better);
            best.back() = scored;
            std::push_heap(best.begin(), best.end(), better);
        }
    }
    std::sort(best.begin(), best.end(), better);
    std::vector<std::optional<Document>> texts(best.size());
    std::vector<qint64> bestRows;
    std::vector<std::optional<QString>> keptIds;
    qsizetype known = 0;
    const bool keeping = question.keptIds && m_keptIds;
    if (keeping) {
        bestRows.reserve(best.size());
        for (const ScoredRow& row : best) {
            bestRows.push_back(row.row);
        }
        keptIds.resize(best.size());
        known = m_keptIds->find(*question.keptIds, bestRows, keptIds);
        for (size_t at = 0; at < best.size(); ++at) {
            if (keptIds[at]) {
                texts[at].emplace().id = *keptIds[at];
            }
        }
    }
    if (known < qsizetype(best.size()) && !readRows(best, texts)) {
        return std::nullopt;
    }
    if (keeping && known < qsizetype(best.size())) {
        for (size_t at = 0; at < best.size(); ++at) {
            keptIds[at] = texts[at]->id;
        }
        m_keptIds->keep(*question.keptIds, bestRows, keptIds);
    }
    DocumentList found;
    found.reserve(qsizetype(best.size()));
    for (size_t at = 0; at < best.size(); ++at) {
        const double rank = -1.0 * best[at].score;
        found.append(std::move(*texts[at]));
        found.back().relevanceScore = float(rank);
        if (ranks) {
            ranks->append(rank);
        }
    }
    return found;
}

bool BM25::readRows(const std::vector<ScoredRow>& best, std::vector<std::optional<Document>>& texts)
{
    const Layout columns = layout();
    // One row at a time, in row order, on one statement kept prepared: a list of a hundred values
    // made the statement's own index of them and a new statement text each time.
    ++m_queryStatements;
    auto prepared = m_statements.take(m_db,
        QStringLiteral("SELECT ")
            + hitColumns(QString(), m_hitColumns == HitColumns::all, columns.hasContext, columns.hasPosition)
            + QStringLiteral("rowid FROM documents WHERE rowid = ?"));
    if (!prepared) {
        return false;
    }
    sqlite::Statement& statement = **prepared;
    const std::vector<HitColumn> hit = hitColumnsOf(statement);
    std::vector<size_t> inRowOrder(best.size());
    std::iota(inRowOrder.begin(), inRowOrder.end(), size_t(0));
    std::sort(inRowOrder.begin(), inRowOrder.end(), [&](size_t a, size_t b) { return best[a].row < best[b].row; });
    for (const size_t at : inRowOrder) {
        if (texts[at]) {
            continue;
        }
        statement.reset();
        statement.bind(1, best[at].row);
        auto row = statement.step();
        if (!row || !*row) {
            return false;
        }
        texts[at] = rowToDocument(statement, hit);
    }
    return true;
}

std::optional<double> BM25::topFromPostings(const QuestionPostings& question, qsizetype term)
{
    const WordPostings& word = *question.words[size_t(term)];
    if (word.rows.empty()) {
        return std::nullopt;
    }
    const double weight = wordWeight(question.indexRows, sqlite3_int64(word.rows.size()));
    double top = 0.0;
    for (size_t p = 0; p < word.rows.size(); ++p) {
        const std::optional<int> length = question.lengths->of(word.rows[p]);
        if (!length) {
            return std::nullopt;
        }
        top = std::max(top, termScore(weight, double(word.counts[p]), double(*length), question.averageLength));
    }
    return top;
}

DocumentList BM25::rankPicked(const QString& matchText, const RowPick& pick, const QStringList& sources, int limit,
    QList<double>* ranks, const PartialRank& rank)
{
    if (m_postings && sources.isEmpty()) {
        QList<double> found;
        if (std::optional<DocumentList> ranked = rankFromPostings(pick, limit, ranks ? &found : nullptr)) {
            ++m_postingsAnswers;
            if (ranks) {
                *ranks += found;
            }
            return *ranked;
        }
    }
    return runMatch(matchText, sources, limit, QStringLiteral("Error in BM25 OR query: "), ranks, rank);
}

std::optional<DocumentList> BM25::prunedAnyWordQuery(const QStringList& terms, const QList<TermWeight>& weights,
    const WordStamp& stamp, const QStringList& sources, int limit, bool hasContext)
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
    if (std::optional<DocumentList> found = bothTopWordsQuery(terms, weights, stamp, sources, limit, hasContext)) {
        ++m_prunedAnswers;
        ++m_bothWordsAnswers;
        return found;
    }
    // The first guess: leave out the light words that together weigh less than the heaviest alone.
    qsizetype split = splitBelow(count > 0 ? weights[order[0]].bound : 0.0);
    for (int attempt = 0; attempt < 2 && split < count; ++attempt) {
        // Scoring nearly every matching row anyway is the plain query, done twice.
        if (2 * (restRows[0] - restRows[split]) > restRows[0]) {
            return std::nullopt;
        }
        QStringList heavy;
        RowPick pick;
        for (qsizetype s = 0; s < split; ++s) {
            heavy.append(terms[order[s]]);
            pick.terms.append(order[s]);
        }
        // The heavy words pick the rows; the ranks come from every word, after the heavy words' own phrases.
        const QString heavyAndAll = u'(' + heavy.join(QStringLiteral(" OR ")) + QStringLiteral(") AND (")
            + terms.join(QStringLiteral(" OR ")) + u')';
        QList<double> ranks;
        DocumentList found = rankPicked(fts::contentAndContextOperatorQuery({ heavyAndAll }, QString(), hasContext),
            pick, sources, limit, &ranks, rankAfter(int(split), weights));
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
    const ReadSnapshot snapshot(m_db, m_statements);
    // bm25 scores every row holding any word, and common words are in most rows. Only the rows with a
    // heavy word are scored when the light words cannot lift any other row into the best.
    WordStamp stamp;
    const QList<TermWeight> weights = termWeights(terms, hasContext, stamp);
    // Reading every row's length costs about what two questions save on the size join: it is read
    // once a question's words come up a third time before the next write, and kept until it.
    const bool askedAgain = !weights.isEmpty()
        && std::all_of(weights.cbegin(), weights.cend(), [](const TermWeight& weight) { return weight.askings >= 2; });
    struct LengthsInUse
    {
        RankContext& context;
        std::shared_ptr<const QuestionPostings>& postings;
        ~LengthsInUse()
        {
            context.lengths.reset();
            postings.reset();
        }
    } inUse { *m_rankContext, m_postings };
    // The postings rank the rows of the whole brain only: a question in some sources is left to the
    // index, which picks their rows as it walks.
    const bool everyTermAWord = std::all_of(terms.cbegin(), terms.cend(), &isBareWord);
    if (sources.isEmpty() && everyTermAWord && !weights.isEmpty() && weights.size() == terms.size()) {
        m_postings = questionPostings(terms, stamp, hasContext);
    }
    m_rankContext->lengths = m_postings ? m_postings->lengths
        : weights.isEmpty()             ? nullptr
                                        : rowLengths(stamp, askedAgain);
    std::optional<DocumentList> found;
    if (weights.size() == terms.size()) {
        found = prunedAnyWordQuery(terms, weights, stamp, sources, limit, hasContext);
    }
    if (!found && weights.size() == terms.size()) {
        // Every row is scored, but each row's length is read in the same statement.
        RowPick every;
        for (qsizetype i = 0; i < terms.size(); ++i) {
            every.terms.append(i);
        }
        found = rankPicked(fullMatch, every, sources, limit, nullptr, rankAfter(0, weights));
        if (found->isEmpty()) {
            found.reset();
        }
    }
    if (!found) {
        found = runMatch(fullMatch, sources, limit, QStringLiteral("Error in BM25 OR query: "));
    }
    print(QStringLiteral("BM25 OR Query: Found ") + QString::number(found->size()) + QStringLiteral(" results"));
    return *found;
}

bool BM25::knownToMissAWord(const QString& query)
{
    const auto start = beginQuery(query, false, nullptr);
    if (!start) {
        return false;
    }
    // The every-word query's terms are these and its shortest ones.
    QStringList words;
    for (const QString& term : fts::operatorTerms(start->text, 2)) {
        if (isBareWord(term)) {
            words.append(term.toLower());
        }
    }
    const QString storeKey = m_path + (start->columns.hasContext ? QStringLiteral("|context") : QString());
    const auto missedUnder = [&](const QByteArray* stamp) {
        const QMutexLocker locked(&knownWordRowsLock());
        const auto known = knownWordRows().constFind(storeKey);
        if (known == knownWordRows().cend() || (stamp && known->stamp != *stamp)) {
            return false;
        }
        return std::any_of(words.cbegin(), words.cend(), [&](const QString& word) {
            const auto kept = known->words.constFind(word);
            return kept != known->words.cend() && kept->busiest == 0;
        });
    };
    // The index's state is read only when a word was in no row when last counted.
    if (!missedUnder(nullptr)) {
        return false;
    }
    const std::optional<IndexState> state = questionState(m_db, m_statements, *m_rankContext);
    return state && missedUnder(&state->stamp);
}

DocumentList BM25::bm25AllThenAnyQuery(
    const QString& query, const QStringList& sources, int limit, HitColumns columns, KeptRowIds* keptIds)
{
    struct Reading
    {
        HitColumns& columns;
        KeptRowIds*& kept;
        ~Reading()
        {
            columns = HitColumns::all;
            kept = nullptr;
        }
    } reading { m_hitColumns, m_keptIds };
    m_hitColumns = columns;
    m_keptIds = keptIds;
    // Both queries and the check before them read in one snapshot, which starts one read
    // transaction instead of three and reads the index's state once.
    const ReadSnapshot snapshot(m_db, m_statements);
    struct HeldState
    {
        RankContext& context;
        ~HeldState()
        {
            context.holdsState = false;
            context.heldState.reset();
        }
    } held { *m_rankContext };
    m_rankContext->holdsState = m_db.isOpen() && sqlite3_get_autocommit(m_db.handle()) == 0;
    // One word in no row leaves no chunk with every word: a question of the brain's own words with a
    // word it never uses then goes straight to the chunks with some of them.
    DocumentList hits = knownToMissAWord(query) ? DocumentList() : bm25Query(query, sources, limit, false);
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

namespace {

struct KeptStore
{
    QString folder;
    std::unique_ptr<BM25> store;
    std::optional<qint64> schemaVersion;
};

/// One idle connection per brain, the most recently used first.
struct FullTextKeeper
{
    std::mutex lock;
    std::list<KeptStore> idle;
};

FullTextKeeper& keeper()
{
    static FullTextKeeper kept;
    return kept;
}

// Each one holds its brain's file open: a few brains asked in turn, not every brain ever asked.
constexpr size_t keptBrains = 4;

} // namespace

KeptFullText::KeptFullText(std::unique_ptr<BM25> store, std::optional<qint64> schemaVersion, bool inSnapshot)
    : m_store(std::move(store))
    , m_schemaVersion(schemaVersion)
    , m_inSnapshot(inSnapshot)
{ }

KeptFullText::KeptFullText(KeptFullText&& other) noexcept
    : m_store(std::move(other.m_store))
    , m_schemaVersion(other.m_schemaVersion)
    , m_inSnapshot(std::exchange(other.m_inSnapshot, false))
{ }

bool KeptFullText::beginSnapshot(BM25& store)
{
    return beginRead(store.m_db, store.m_statements);
}

void KeptFullText::endSnapshot(BM25& store)
{
    endRead(store.m_db, store.m_statements);
}

std::optional<KeptFullText> KeptFullText::take(const QString& folder, Reading reading)
{
    const bool snapshot = reading == Reading::oneSnapshot;
    std::optional<KeptStore> found;
    {
        std::lock_guard taking(keeper().lock);
        auto& idle = keeper().idle;
        const auto at = std::find_if(idle.begin(), idle.end(), [&](const KeptStore& k) { return k.folder == folder; });
        if (at != idle.end()) {
            found = std::move(*at);
            idle.erase(at);
        }
    }
    if (found) {
        BM25& store = *found->store;
        if (!store.fileHasMoved() && found->schemaVersion) {
            // The tables' version is read in the snapshot, so that the tables checked are the ones
            // the lease reads.
            const bool began = snapshot && beginSnapshot(store);
            if (store.schemaVersion() == found->schemaVersion) {
                return KeptFullText(std::move(found->store), found->schemaVersion, began);
            }
            if (began) {
                endSnapshot(store);
            }
        }
        // SQLite itself skips the closing checkpoint of a file that moved, which would otherwise
        // delete the new file's log by its name.
        found.reset();
    }
    auto store = std::make_unique<BM25>();
    if (!store->initialize(folder)) {
        return std::nullopt;
    }
    const bool began = snapshot && beginSnapshot(*store);
    return KeptFullText(std::move(store), std::nullopt, began);
}

KeptFullText::~KeptFullText()
{
    if (!m_store) {
        return;
    }
    // Given back with no transaction open, which would hold the store's log from being checkpointed.
    if (m_inSnapshot) {
        endSnapshot(*m_store);
    }
    if (!m_store->isOpen() || m_store->fileHasMoved()) {
        m_store.reset();
        return;
    }
    // The version the lease began with, when it was read then, is the one kept: tables remade since,
    // even by this connection, make the next lease open the store afresh, which costs a reopen once
    // where reading the version here cost a statement on every question.
    KeptStore kept { m_store->path(), std::move(m_store), m_schemaVersion };
    if (!kept.schemaVersion) {
        kept.schemaVersion = kept.store->schemaVersion();
    }
    // Closed as the list goes, once the lock is let go.
    std::list<KeptStore> evicted;
    {
        std::lock_guard giving(keeper().lock);
        auto& idle = keeper().idle;
        // Two questions at once to one brain: the one given back last is kept.
        for (auto it = idle.begin(); it != idle.end();) {
            auto next = std::next(it);
            if (it->folder == kept.folder) {
                evicted.splice(evicted.end(), idle, it);
            }
            it = next;
        }
        idle.push_front(std::move(kept));
        while (idle.size() > keptBrains) {
            evicted.splice(evicted.end(), idle, std::prev(idle.end()));
        }
    }
}

void KeptFullText::closeKept(const QString& folder)
{
    // Closed as the list goes, once the lock is let go.
    std::list<KeptStore> closing;
    {
        std::lock_guard emptying(keeper().lock);
        auto& idle = keeper().idle;
        for (auto it = idle.begin(); it != idle.end();) {
            auto next = std::next(it);
            if (folder.isEmpty() || it->folder == folder) {
                closing.splice(closing.end(), idle, it);
            }
            it = next;
        }
    }
}

} // namespace corvane
