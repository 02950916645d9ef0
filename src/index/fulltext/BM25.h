#pragma once

#include "foundation/Result.h"
#include "foundation/Sqlite.h"
#include "index/document/Document.h"
#include "index/fulltext/FullTextQueries.h"
#include "index/fulltext/KeptRowIds.h"
#include "index/fulltext/PreparedStatements.h"
#include "index/fulltext/WordTagger.h"

#include <QSet>

#include <chrono>
#include <memory>
#include <optional>
#include <vector>

namespace corvane {

namespace bm25_detail {
struct QuestionPostings;
struct RankContext;
struct RowLengths;
struct ScoredRow;
} // namespace bm25_detail

/// What an insert did: chunks whose id was already stored are refused one by one (never replaced,
/// never duplicated) while the rest of the call is written.
struct InsertOutcome
{
    int inserted = 0;
    QStringList duplicateIds;
};

/// A brain's full-text store, "docs.sqlite" in the brain folder: table `documents` (one row per
/// chunk) and the external-content FTS5 index `documents_fts` kept in step by three triggers.
///
/// One connection per instance (WAL, busy time-out), used from one thread at a time; several
/// instances may hold the same file. Opening creates what is missing and rebuilds the index only
/// when the index or its triggers had to be created, so opening and querying never take the write
/// lock on a complete store. Stores written before the `context` and `position` columns existed are
/// read and written in their own layout and never altered.
class BM25 : public FullTextQueries
{
public:
    static inline const QString databaseFileName = QStringLiteral("docs.sqlite");

    explicit BM25(std::shared_ptr<const WordTagger> tagger = defaultWordTagger());
    ~BM25() override;

    const QString& path() const { return m_path; }
    /// What a connection's page cache may hold, in KiB: the pages a save writes stay in it until
    /// they are committed or the cache is full.
    static constexpr int pageCacheKiB = 16 * 1024;
    /// The bytes of the store's pages this connection keeps in memory now.
    qint64 cachedBytes() const { return m_db.cacheBytes(); }
    /// How long a statement waits for another connection's lock before it fails (default 5 s).
    /// Takes effect at the next `initialize`.
    void setBusyTimeout(std::chrono::milliseconds timeout) { m_busyTimeout = timeout; }
    bool isOpen() const { return m_db.isOpen(); }

    /// Closes any open connection and opens the store of the brain folder `path` (which must exist).
    Result<void> initialize(const QString& path);

    /// Writes the chunks in one transaction. An error (lock held past the busy time-out, disk full)
    /// rolls the whole call back and is returned; duplicate ids are listed in the outcome.
    Result<InsertOutcome> insertDocuments(const DocumentList& documents);

    /// Deletes the rows whose id is listed and whose source equals `source`. Returns the rows deleted.
    Result<int> deleteByIDs(const QStringList& ids, const QString& source);
    /// Deletes every row of the listed sources.
    Result<int> deleteBySource(const QStringList& sources);
    /// Deletes the rows with the listed ids, whatever their source.
    Result<int> deleteByIds(const QStringList& ids);
    /// Empties and drops both tables; the next opening creates them again.
    void deleteTable();

    /// Rows of `documents`; 0 without a connection or on failure.
    qint64 getDocumentCount();
    /// The rows of the brain folder's store, read without writing: no file is created, no table
    /// made; 0 when there is no store or it cannot be read.
    static qint64 readDocumentCount(const QString& folder);
    /// The save generation the brain's store last began in this file; nothing when none was ever
    /// written (a store from before generations), an error when it cannot be read.
    Result<std::optional<QString>> generation();
    /// Records `generation` in its own transaction. A save writes it before any other change, so a
    /// save cut short leaves this file naming a generation the brain's stamp does not.
    Result<void> setGeneration(const QString& generation);
    /// Begins one transaction around the calls that follow (their own transactions become parts of
    /// it), so that a brain's save changes this file in one step once its other files are ready.
    Result<sqlite::Transaction> beginTransaction();
    /// Up to `chunksPerFile` random chunks of each of up to `maxFiles` random sources, grouped by source.
    DocumentList getSampleDocuments(int maxFiles = 4, int chunksPerFile = 5);

    DocumentList bm25Query(const QString& query, const QStringList& sources = {}, int limit = 100,
        bool skipStopwordRemoval = false) override;
    DocumentList bm25ANDQuery(const QString& query, const QStringList& sources = {}, int limit = 100,
        bool skipStopwordRemoval = false) override;
    DocumentList bm25ORQuery(const QString& query, const QStringList& sources = {}, int limit = 100,
        bool skipStopwordRemoval = false) override;
    DocumentList bm25PrefixQuery(const QString& query, const QStringList& sources = {}, int limit = 100,
        bool skipStopwordRemoval = false) override;
    /// What a question's chunks carry: all the store keeps of them, or their id and rank alone for a
    /// caller that takes the rest from the chunk store.
    enum class HitColumns
    {
        all,
        idAndRank,
    };
    /// The chunks that hold every term of the question (`bm25Query`), best first, then the best of
    /// those that hold only some of them (`bm25ORQuery`) up to `limit`; the second ones get ranks
    /// below the last of the first, in their own order.
    /// `keptIds`: where the ids of the rows found under `HitColumns::idAndRank` are kept between
    /// questions (the retrieval's own); without it each question reads them from the store.
    DocumentList bm25AllThenAnyQuery(const QString& query, const QStringList& sources = {}, int limit = 100,
        HitColumns columns = HitColumns::all, KeptRowIds* keptIds = nullptr);
    DocumentList bm25ContextQuery(const QString& query, const QStringList& sources = {}, int limit = 50) override;

    QString replaceStopWords(const QString& query) const;

    /// Forgets the words' row counts and postings kept between questions (benchmarks of a first question).
    static void forgetKnownWordCounts();
    /// The memory the words' postings kept between questions hold, across every brain.
    static size_t keptPostingsBytes();
    /// Bounds that memory; the words asked longest ago are let go first.
    static void setKeptPostingsCap(size_t bytes);

    /// How many statements the queries have run on this instance (probes excluded); lets callers
    /// and tests see that a query stopped before reaching the engine.
    int queryStatementCount() const { return m_queryStatements; }
    /// How many any-word questions were answered by scoring only the rows with their heaviest words.
    int prunedAnswerCount() const { return m_prunedAnswers; }
    /// How many of those scored only the rows holding both of two of their words.
    int bothWordsAnswerCount() const { return m_bothWordsAnswers; }
    /// How many any-word rankings were made from the words' postings rather than by the index.
    int postingsAnswerCount() const { return m_postingsAnswers; }

private:
    friend class KeptFullText;
    /// Whether the file this connection opened was since deleted, renamed or replaced.
    bool fileHasMoved() const;
    /// The main schema's change counter; nothing when it cannot be read.
    std::optional<qint64> schemaVersion();
    /// Closes the connection; one that wrote first copies its log into the file, which another
    /// connection kept open would otherwise leave for later, so the file alone is whole.
    void closeConnection();

    struct Layout
    {
        bool hasContext = false;
        bool hasPosition = false;
    };

    Result<void> createOrOpenDatabase();
    Layout layout();
    bool canUseJoinQuery();
    struct QueryStart
    {
        Layout columns;
        QString text;
    };
    /// The common start of the four question queries: the layout and the question without "?" and
    /// stop words; nullopt (after `emptyLine`, when given) when nothing is left or the store is closed.
    std::optional<QueryStart> beginQuery(const QString& query, bool skipStopwordRemoval, const char* emptyLine);
    struct QueryForm
    {
        const char* emptyLine;
        const char* noTermsLine;
        QString label;
        QString errorLine;
        /// The match text for the prepared question; "" when it has no usable term.
        QString (*matchText)(const QString& text, bool hasContext);
    };
    DocumentList runQuery(
        const QString& query, const QStringList& sources, int limit, bool skipStopwordRemoval, const QueryForm& form);
    /// Ranks a match's rows by bm25 over the phrases `rankedPhrases` of its `phrases`, in that order;
    /// `rowsWithPhrase` holds, per ranked phrase, the rows bm25 weighs it by, or -1 when unknown.
    struct PartialRank
    {
        QList<int> rankedPhrases;
        int phrases = 0;
        QList<qint64> rowsWithPhrase;
    };
    /// With `partial`, nothing is found when the match has another count of phrases.
    DocumentList runMatch(const QString& matchText, const QStringList& sources, int limit, const QString& errorLine,
        QList<double>* ranks = nullptr, const std::optional<PartialRank>& partial = std::nullopt);
    /// Makes the ranking that skips phrases known to this connection.
    bool registerOwnRank();
    /// The chunks with some of the question's words, best first, up to `limit`.
    DocumentList anyWordQuery(const QString& query, const QStringList& sources, int limit);
    /// Whether a word of the question is in no row of the index as it is now, by the words' row
    /// counts kept from earlier questions; false whenever they cannot tell.
    bool knownToMissAWord(const QString& query);
    struct TermWeight
    {
        /// The most bm25 can add to any row's score for the term (as a positive score).
        double bound = 0.0;
        /// About how many rows hold it, for the cost of scoring them.
        qint64 rows = 0;
        /// The rows bm25 weighs it by, when the vocabulary tells them exactly (the word is in one
        /// searched column only); -1 otherwise.
        qint64 exactRows = -1;
        /// The most it adds to any row's score in this index: `bound` until its rows were read.
        double top = 0.0;
        /// Whether `top` is the most a row reaches, or as close as matters.
        bool topRead = false;
        /// Whether the top may be read for this question.
        bool topReadable = false;
        /// How many questions since the last write, this one included, found its row counts kept.
        int askings = 0;
    };
    /// The index state a question's word counts were read in.
    struct WordStamp
    {
        QString storeKey;
        QByteArray stamp;
        /// The rows bm25 weighs words against.
        qint64 indexRows = 0;
        /// Their tokens together, which make bm25's average row length.
        qint64 indexTokens = 0;
    };
    /// Which rows a match ranks: those holding any of the question's terms at `terms`, or every one
    /// of them when `everyOne`.
    struct RowPick
    {
        QList<qsizetype> terms;
        bool everyOne = false;
    };
    /// The postings of every word of `terms` in the index state `stamp`, kept or read now, and every
    /// row's length; nothing when a term is not a bare word or they cannot be read.
    std::shared_ptr<const bm25_detail::QuestionPostings> questionPostings(
        const QStringList& terms, const WordStamp& stamp, bool hasContext);
    /// The best `limit` rows that `pick` picks, ranked by every term from the question's postings as
    /// `runMatch` ranks them; nothing when the postings do not fit the store.
    std::optional<DocumentList> rankFromPostings(const RowPick& pick, int limit, QList<double>* ranks);
    /// The most the term at `term` adds to any row's score, from the question's postings.
    static std::optional<double> topFromPostings(const bm25_detail::QuestionPostings& question, qsizetype term);
    /// A match's ranking, from the question's postings when it has them, else by the index.
    DocumentList rankPicked(const QString& matchText, const RowPick& pick, const QStringList& sources, int limit,
        QList<double>* ranks, const PartialRank& rank);
    /// The most the bare word `word` adds to any row's score; nothing when it cannot be read.
    std::optional<double> largestWordScore(const QString& word, qint64 exactRows, bool hasContext);
    /// Every row's length kept for the index state `stamp`; read from the size table and kept when
    /// `read`; nothing when unknown or unreadable.
    std::shared_ptr<const bm25_detail::RowLengths> rowLengths(const WordStamp& stamp, bool read);
    /// What the ids of a question's rows are kept under in the index state `stamp`; nothing for a
    /// store without a save generation, whose rows are always read.
    std::optional<KeptRowIds::Key> keptIdsKey(const WordStamp& stamp);
    /// Reads the `best` rows not in `texts` yet into it, with the columns the question wants; false
    /// when one cannot be read.
    bool readRows(const std::vector<bm25_detail::ScoredRow>& best, std::vector<std::optional<Document>>& texts);
    /// Keeps a word's top with its counts, unless the index was written since `stamp`.
    static void rememberTop(const WordStamp& stamp, const QString& term, double top);
    /// One weight per term, from the index's own counts; empty when they cannot be read.
    QList<TermWeight> termWeights(const QStringList& terms, bool hasContext, WordStamp& stamp);
    /// Ranks by every term after the first `skipped` phrases of a match, with the counts `weights` know.
    static PartialRank rankAfter(int skipped, const QList<TermWeight>& weights);
    /// The any-word ranking found by scoring only the rows with both of the two words whose absence
    /// costs a row most, when every row without one of them is sure to rank below the `limit`-th.
    std::optional<DocumentList> bothTopWordsQuery(const QStringList& terms, QList<TermWeight> weights,
        const WordStamp& stamp, const QStringList& sources, int limit, bool hasContext);
    /// The any-word ranking found by scoring only the rows with the heaviest words, when the others
    /// are sure to rank below the `limit`-th; nullopt when that cannot be shown cheaply.
    std::optional<DocumentList> prunedAnyWordQuery(const QStringList& terms, const QList<TermWeight>& weights,
        const WordStamp& stamp, const QStringList& sources, int limit, bool hasContext);
    struct DeleteSpec
    {
        const char* logLine;
        const char* emptyLine; // null: an empty list is not worth a log line
        QString statementPrefix;
        QString errorLine;
        std::optional<QString> source;
    };
    Result<int> deleteRows(const DeleteSpec& spec, const QStringList& values);
    Result<int> deleteInBatches(const QString& prefix, const QStringList& values, const std::optional<QString>& tail);

    std::shared_ptr<const WordTagger> m_tagger;
    sqlite::Database m_db;
    /// After the connection, so that they are finalised before it closes.
    PreparedStatements m_statements;
    QString m_path;
    std::optional<bool> m_supportsJoin;
    std::optional<Layout> m_layout;
    int m_queryStatements = 0;
    int m_prunedAnswers = 0;
    int m_bothWordsAnswers = 0;
    int m_postingsAnswers = 0;
    /// Set while a question ranks from its words' postings.
    std::shared_ptr<const bm25_detail::QuestionPostings> m_postings;
    /// What the rows of the question being asked carry.
    HitColumns m_hitColumns = HitColumns::all;
    /// The running question's kept ids, if it has any.
    KeptRowIds* m_keptIds = nullptr;
    /// The last question's words as `beginQuery` left them.
    struct LastQuestion
    {
        QString query;
        bool skipStopwordRemoval = false;
        QString text;
    };
    std::optional<LastQuestion> m_lastQuestion;
    bool m_stagingReady = false;
    /// Whether this connection has seen the index's merge setting as `insertDocuments` wants it.
    bool m_mergeSettingReady = false;
    bool m_vocabularyReady = false;
    bool m_ownRankReady = false;
    std::chrono::milliseconds m_busyTimeout { 5000 };
    /// Given to this connection's ranking function; lives as long as the instance.
    std::unique_ptr<bm25_detail::RankContext> m_rankContext;
};

/// A brain's full-text store for one question, taken from those kept open between questions (opening
/// one costs a good part of a short question's query) and given back when the lease ends. Only the
/// holder uses the connection: it passes from one thread to another only through the keeper's lock.
/// A store whose file was deleted, renamed or replaced, or whose tables were remade, since it was
/// given back is closed and opened afresh; other connections' writes are seen at the next query,
/// as by any connection.
class KeptFullText
{
public:
    /// How the lease reads the store.
    enum class Reading
    {
        /// Each statement sees the store as it is when it runs.
        byStatement,
        /// Every statement of the lease, its check of the store's tables first, sees the store as
        /// it was when the lease began: a question's checks of the brain's save and its queries
        /// then read one state of it, which costs one read transaction instead of one per check.
        /// Only for a lease that writes nothing.
        oneSnapshot,
    };

    /// The connection kept for the brain folder `folder`, else a new one; nothing when the store
    /// cannot be opened.
    static std::optional<KeptFullText> take(const QString& folder, Reading reading = Reading::byStatement);
    /// Closes the connections kept for `folder`, or every one when `folder` is empty.
    static void closeKept(const QString& folder = {});

    KeptFullText(KeptFullText&& other) noexcept;
    KeptFullText& operator=(KeptFullText&&) = delete;
    ~KeptFullText();

    BM25& store() { return *m_store; }

private:
    KeptFullText(std::unique_ptr<BM25> store, std::optional<qint64> schemaVersion, bool inSnapshot);
    /// Begins the lease's snapshot on `store`; whether it did.
    static bool beginSnapshot(BM25& store);
    static void endSnapshot(BM25& store);

    std::unique_ptr<BM25> m_store;
    /// The tables' version when the lease began, when it was read then.
    std::optional<qint64> m_schemaVersion;
    /// Whether the lease holds a snapshot it began.
    bool m_inSnapshot = false;
};

} // namespace corvane
