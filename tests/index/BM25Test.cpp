#include "index/fulltext/BM25.h"

#include "foundation/Sqlite.h"

#include "IndexTestSupport.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <atomic>
#include <cmath>
#include <cstdio>
#include <functional>
#include <random>
#include <thread>

using namespace corvane;

using test::chunk;
using test::ids;

class BM25Test : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        ASSERT_TRUE(store.initialize(folder.path()).ok());
    }

    QString databasePath() const { return QDir(folder.path()).filePath(BM25::databaseFileName); }

    QStringList schemaObjects()
    {
        auto db = sqlite::Database::open(databasePath());
        EXPECT_TRUE(db.ok());
        auto statement = db->prepare(QStringLiteral("SELECT type || ':' || name FROM sqlite_master ORDER BY 1"));
        QStringList names;
        while (*statement->step()) {
            names.append(statement->text(0));
        }
        return names;
    }

    void insert(const DocumentList& documents)
    {
        auto outcome = store.insertDocuments(documents);
        ASSERT_TRUE(outcome.ok()) << outcome.error().describe().toStdString();
        ASSERT_TRUE(outcome->duplicateIds.isEmpty());
    }

    QTemporaryDir folder;
    BM25 store;
};

// Rows are read back with every letter they were written with, whether plain ASCII or not, by the
// every-word query and by the any-word ranking alike.
TEST_F(BM25Test, RowsComeBackWithTheirTextsAsWritten)
{
    const DocumentList written {
        chunk(QStringLiteral("plain"), QStringLiteral("lantern repairs in the harbour"), QStringLiteral("/notes/a.md"),
            0, QStringLiteral("harbour log")),
        chunk(QStringLiteral("accents"), QStringLiteral("lantern repairs café naïve Zürich"),
            QStringLiteral("/notes/résumé.md"), 1, QStringLiteral("journal d’été")),
        chunk(QStringLiteral("wide"), QStringLiteral("lantern repairs 灯台の修理 🏮 done"),
            QStringLiteral("/notes/灯台.md"), 2),
        chunk(QStringLiteral("idé-ß"), QStringLiteral("lantern repairs with an id of its own"),
            QStringLiteral("/notes/b.md"), 3),
        chunk(QStringLiteral("filler"), QStringLiteral("lantern only"), QStringLiteral("/notes/c.md"), 4),
    };
    insert(written);
    QHash<QString, Document> byId;
    for (const Document& d : written) {
        byId.insert(d.id, d);
    }
    const auto expectAsWritten = [&](const DocumentList& found, qsizetype expected) {
        ASSERT_EQ(found.size(), expected);
        for (const Document& hit : found) {
            SCOPED_TRACE(hit.id.toStdString());
            ASSERT_TRUE(byId.contains(hit.id));
            const Document& d = byId.value(hit.id);
            EXPECT_EQ(hit.text(), d.text());
            EXPECT_EQ(hit.source(), d.source());
            EXPECT_EQ(hit.content.metadata.context, d.content.metadata.context);
        }
    };
    expectAsWritten(store.bm25Query(QStringLiteral("lantern repairs"), {}, 10), 4);
    // No chunk holds "decide": the chunks with some of the words fill the answer.
    expectAsWritten(store.bm25AllThenAnyQuery(QStringLiteral("lantern repairs decide"), {}, 10), 5);
    const DocumentList ranked
        = store.bm25AllThenAnyQuery(QStringLiteral("lantern repairs decide"), {}, 10, BM25::HitColumns::idAndRank);
    EXPECT_EQ(ids(ranked).size(), 5);
    EXPECT_TRUE(ids(ranked).contains(QStringLiteral("idé-ß")));
}

TEST_F(BM25Test, FreshOpenCreatesTablesAndTriggersOnce)
{
    const QStringList objects = schemaObjects();
    for (const char* expected : { "table:documents", "table:documents_fts", "table:sqlite_sequence",
             "trigger:__documents_fts_ai", "trigger:__documents_fts_ad", "trigger:__documents_fts_au" }) {
        EXPECT_TRUE(objects.contains(QString::fromUtf8(expected))) << expected;
    }
    BM25 again;
    ASSERT_TRUE(again.initialize(folder.path()).ok());
    EXPECT_EQ(schemaObjects(), objects);
}

// A store written before the index's merge setting keeps FTS5's own until its next write; opening
// and asking never write it, so that a question never takes the write lock.
TEST(BM25MergeSetting, EightSegmentsInNewStoresAndInOldOnesFromTheirNextWrite)
{
    QTemporaryDir folder;
    const QString path = QDir(folder.path()).filePath(BM25::databaseFileName);
    auto automerge = [&path]() -> std::optional<qint64> {
        auto db = sqlite::Database::open(path);
        auto statement = db->prepare(QStringLiteral("SELECT v FROM documents_fts_config WHERE k = 'automerge'"));
        if (!*statement->step()) {
            return std::nullopt;
        }
        return statement->int64(0);
    };
    {
        BM25 created;
        ASSERT_TRUE(created.initialize(folder.path()).ok());
    }
    EXPECT_EQ(automerge(), 8);
    {
        auto db = sqlite::Database::open(path);
        ASSERT_TRUE(db->exec(QStringLiteral("DELETE FROM documents_fts_config WHERE k = 'automerge'")).ok());
    }
    BM25 older;
    ASSERT_TRUE(older.initialize(folder.path()).ok());
    EXPECT_EQ(older.getDocumentCount(), 0);
    EXPECT_EQ(automerge(), std::nullopt);
    ASSERT_TRUE(
        older.insertDocuments({ chunk(QStringLiteral("a"), QStringLiteral("granite quarry"), QStringLiteral("/a.md")) })
            .ok());
    EXPECT_EQ(automerge(), 8);
    EXPECT_EQ(ids(older.bm25Query(QStringLiteral("granite"))), QStringList { QStringLiteral("a") });
}

TEST_F(BM25Test, RoundTripKeepsIdTextContextSourceAndPosition)
{
    insert({ chunk(QStringLiteral("a"), QStringLiteral("The harvest festival starts in autumn"),
                 QStringLiteral("/n/fest.md"), 7, QStringLiteral("[fest.md] > Dates")),
        chunk(
            QStringLiteral("b"), QStringLiteral("Autumn leaves and harvest moon"), QStringLiteral("/n/moon.md"), 2) });
    EXPECT_EQ(store.getDocumentCount(), 2);

    BM25 reopened;
    ASSERT_TRUE(reopened.initialize(folder.path()).ok());
    const DocumentList found = reopened.bm25Query(QStringLiteral("harvest festival"));
    ASSERT_EQ(found.size(), 1);
    EXPECT_EQ(found[0].id, u"a");
    EXPECT_EQ(found[0].text(), u"The harvest festival starts in autumn");
    EXPECT_EQ(found[0].source(), u"/n/fest.md");
    EXPECT_EQ(found[0].content.metadata.context, QStringLiteral("[fest.md] > Dates"));
    EXPECT_EQ(found[0].position, 7);
    EXPECT_LT(found[0].relevanceScore, 0.0f);
    EXPECT_EQ(found[0].absoluteScore, 0.0f);

    const DocumentList moon = reopened.bm25Query(QStringLiteral("moon"));
    ASSERT_EQ(moon.size(), 1);
    EXPECT_FALSE(moon[0].content.metadata.context.has_value());
}

TEST_F(BM25Test, OpeningACompleteStoreNeverWaitsForTheWriteLock)
{
    insert({ chunk(QStringLiteral("a"), QStringLiteral("lighthouse keeper"), QStringLiteral("/l.md")) });
    // Another connection holds the write lock for the whole check; opening and reading must not
    // need it (a rebuild on open would wait for the busy time-out and then fail).
    auto writer = sqlite::Database::open(databasePath());
    ASSERT_TRUE(writer.ok());
    ASSERT_TRUE(writer->exec(QStringLiteral("BEGIN IMMEDIATE")).ok());
    ASSERT_TRUE(writer
                    ->exec(QStringLiteral("INSERT INTO documents (id, content, context, source, position) "
                                          "VALUES ('w', 'uncommitted lighthouse', '', '/w.md', 0)"))
                    .ok());

    BM25 reader;
    ASSERT_TRUE(reader.initialize(folder.path()).ok());
    EXPECT_EQ(ids(reader.bm25Query(QStringLiteral("lighthouse"))), QStringList { QStringLiteral("a") });
    ASSERT_TRUE(writer->exec(QStringLiteral("COMMIT")).ok());
    EXPECT_EQ(reader.bm25Query(QStringLiteral("lighthouse")).size(), 2);
}

TEST_F(BM25Test, DuplicateIdIsRefusedAloneAndReported)
{
    insert({ chunk(QStringLiteral("a"), QStringLiteral("original text"), QStringLiteral("/a.md")) });
    auto outcome = store.insertDocuments({ chunk(QStringLiteral("c"), QStringLiteral("third"), QStringLiteral("/c.md")),
        chunk(QStringLiteral("a"), QStringLiteral("replacement"), QStringLiteral("/a.md")),
        chunk(QStringLiteral("d"), QStringLiteral("fourth"), QStringLiteral("/d.md")) });
    ASSERT_TRUE(outcome.ok());
    EXPECT_EQ(outcome->inserted, 2);
    EXPECT_EQ(outcome->duplicateIds, QStringList { QStringLiteral("a") });
    EXPECT_EQ(store.getDocumentCount(), 3);
    EXPECT_EQ(ids(store.bm25Query(QStringLiteral("original"))), QStringList { QStringLiteral("a") });
    EXPECT_TRUE(store.bm25Query(QStringLiteral("replacement")).isEmpty());
}

TEST_F(BM25Test, InsertBlockedByAnotherWriterIsReportedAndLeavesNothing)
{
    auto writer = sqlite::Database::open(databasePath());
    ASSERT_TRUE(writer.ok());
    ASSERT_TRUE(writer->exec(QStringLiteral("BEGIN IMMEDIATE")).ok());

    BM25 blocked;
    blocked.setBusyTimeout(std::chrono::milliseconds(20));
    ASSERT_TRUE(blocked.initialize(folder.path()).ok());
    auto outcome
        = blocked.insertDocuments({ chunk(QStringLiteral("x"), QStringLiteral("text"), QStringLiteral("/x.md")),
            chunk(QStringLiteral("y"), QStringLiteral("text"), QStringLiteral("/y.md")) });
    EXPECT_FALSE(outcome.ok());
    ASSERT_TRUE(writer->exec(QStringLiteral("COMMIT")).ok());
    EXPECT_EQ(store.getDocumentCount(), 0);

    BM25 closed;
    EXPECT_FALSE(
        closed.insertDocuments({ chunk(QStringLiteral("x"), QStringLiteral("text"), QStringLiteral("/x.md")) }).ok());
    auto empty = store.insertDocuments({});
    ASSERT_TRUE(empty.ok());
    EXPECT_EQ(empty->inserted, 0);
}

TEST_F(BM25Test, RankedQueriesPutTheDenserMatchFirst)
{
    insert({ chunk(QStringLiteral("one"), QStringLiteral("otter river stone tree grass"), QStringLiteral("/1.md")),
        chunk(QStringLiteral("three"), QStringLiteral("otter otter otter river stone"), QStringLiteral("/3.md")),
        chunk(QStringLiteral("none"), QStringLiteral("heron river stone tree grass"), QStringLiteral("/0.md")),
        chunk(QStringLiteral("two"), QStringLiteral("otter otter river stone tree"), QStringLiteral("/2.md")) });
    const QStringList expected = { QStringLiteral("three"), QStringLiteral("two"), QStringLiteral("one") };
    EXPECT_EQ(ids(store.bm25Query(QStringLiteral("otter"))), expected);
    EXPECT_EQ(ids(store.bm25PrefixQuery(QStringLiteral("otters"))), QStringList {});
    EXPECT_EQ(ids(store.bm25PrefixQuery(QStringLiteral("otte"))), expected);
    EXPECT_EQ(ids(store.bm25ORQuery(QStringLiteral("otter heron"))).size(), 4);
    EXPECT_EQ(ids(store.bm25Query(QStringLiteral("otter"), {}, 2)),
        (QStringList { QStringLiteral("three"), QStringLiteral("two") }));
    const DocumentList ranked = store.bm25Query(QStringLiteral("otter"));
    for (qsizetype i = 1; i < ranked.size(); ++i) {
        EXPECT_LE(ranked[i - 1].relevanceScore, ranked[i].relevanceScore);
    }
    EXPECT_EQ(ids(store.bm25Query(QStringLiteral("otter"), { QStringLiteral("/2.md"), QStringLiteral("/1.md") })),
        (QStringList { QStringLiteral("two"), QStringLiteral("one") }));
    EXPECT_TRUE(store.bm25Query(QStringLiteral("otter"), { QStringLiteral("/2") }).isEmpty());
}

// A question rarely uses only a note's own words: chunks with every term come first, then those
// with some of them, each once, ranked below the last full match, the whole within the limit.
TEST_F(BM25Test, FullMatchesComeFirstThenPartialOnesFillTheLimit)
{
    insert({ chunk(QStringLiteral("teal"), QStringLiteral("The Orion badge is teal."), QStringLiteral("/orion.md")),
        chunk(QStringLiteral("full"), QStringLiteral("Which colour has the Orion badge? Teal."),
            QStringLiteral("/faq.md")),
        chunk(QStringLiteral("dense"), QStringLiteral("Orion Orion Orion badge badge badge"), QStringLiteral("/o.md")),
        chunk(QStringLiteral("other"), QStringLiteral("The Vega badge is red."), QStringLiteral("/vega.md")) });
    const QString question = QStringLiteral("What colour is the Orion badge?");
    EXPECT_EQ(ids(store.bm25Query(question)), QStringList { QStringLiteral("full") }) << "every term must match";
    const DocumentList hits = store.bm25AllThenAnyQuery(question);
    const QStringList found = ids(hits);
    ASSERT_EQ(found.size(), 4);
    EXPECT_EQ(found[0], QStringLiteral("full"));
    EXPECT_EQ(QSet<QString>(found.begin() + 1, found.end()),
        (QSet<QString> { QStringLiteral("teal"), QStringLiteral("dense"), QStringLiteral("other") }));
    for (qsizetype i = 1; i < hits.size(); ++i) {
        EXPECT_LT(hits[i - 1].relevanceScore, hits[i].relevanceScore) << "the fusion reads ranks from these";
    }
    EXPECT_EQ(ids(store.bm25AllThenAnyQuery(question, {}, 2)).size(), 2);
    EXPECT_EQ(ids(store.bm25AllThenAnyQuery(question, { QStringLiteral("/vega.md") })),
        QStringList { QStringLiteral("other") });
    // Without any full match the partial ones keep their own ranks.
    EXPECT_EQ(
        ids(store.bm25AllThenAnyQuery(QStringLiteral("Which colour is the Vega badge?")))[0], QStringLiteral("other"));
}

// A question over the whole brain picks its best rows before it reads them; what it returns is what
// the same question limited to every source returns: the same rows, texts and ranks, in the same
// order, ties by insertion, cut at the same limit.
TEST_F(BM25Test, AQuestionOverTheWholeBrainGivesWhatItGivesLimitedToEverySource)
{
    DocumentList documents;
    QStringList sources;
    for (int i = 0; i < 40; ++i) {
        const QString source = QStringLiteral("/n%1.md").arg(i % 7);
        const QString text = i % 3 == 0 ? QStringLiteral("harbour lantern repairs %1").arg(i)
            : i % 3 == 1                ? QStringLiteral("harbour committee notes %1 harbour").arg(i)
                                        : QStringLiteral("lantern lantern %1").arg(i);
        documents.append(chunk(QStringLiteral("c%1").arg(i), text, source, i));
        if (!sources.contains(source)) {
            sources.append(source);
        }
    }
    insert(documents);
    const QString question = QStringLiteral("harbour lantern repairs");
    for (const int limit : { 1, 5, 100 }) {
        SCOPED_TRACE(limit);
        const QList<std::pair<DocumentList, DocumentList>> forms = {
            { store.bm25Query(QStringLiteral("harbour"), {}, limit),
                store.bm25Query(QStringLiteral("harbour"), sources, limit) },
            { store.bm25ORQuery(question, {}, limit), store.bm25ORQuery(question, sources, limit) },
            { store.bm25AllThenAnyQuery(question, {}, limit), store.bm25AllThenAnyQuery(question, sources, limit) },
        };
        for (const auto& [whole, limited] : forms) {
            ASSERT_FALSE(whole.isEmpty());
            ASSERT_EQ(ids(whole), ids(limited));
            for (qsizetype i = 0; i < whole.size(); ++i) {
                EXPECT_EQ(whole[i].text(), limited[i].text());
                EXPECT_EQ(whole[i].source(), limited[i].source());
                EXPECT_FLOAT_EQ(whole[i].relevanceScore, limited[i].relevanceScore);
            }
        }
    }
}

// bm25 gives a word in half the chunks or more almost no weight, so the fill looks first for the
// chunks with a rarer word: it returns the rows, order and ranks the any-word query gives, down to
// the chunks with only the common word. A word in every path but in one chunk's text keeps its weight.
TEST_F(BM25Test, TheFillGivesTheAnyWordRankingThoughItLeavesTheCommonWordsForTheLast)
{
    DocumentList documents;
    for (int i = 0; i < 30; ++i) {
        // Each chunk its own length, so that no two ranks tie.
        QString text = QStringLiteral("harbour") + QStringLiteral(" pad").repeated(i);
        if (i % 3 == 0) {
            text += QStringLiteral(" lantern").repeated(1 + i % 2);
        }
        if (i % 5 == 0) {
            text += QStringLiteral(" repairs");
        }
        documents.append(chunk(QStringLiteral("c%1").arg(i), text, QStringLiteral("/archive/n%1.md").arg(i % 4), i));
    }
    documents.append(chunk(QStringLiteral("kept"), QStringLiteral("archive of harbour repairs and more words"),
        QStringLiteral("/archive/k.md"), 30));
    insert(documents);
    const QString question = QStringLiteral("harbour lantern repairs budget");
    ASSERT_TRUE(store.bm25Query(question).isEmpty()) << "no chunk has every word";
    for (const int limit : { 3, 12, 31 }) {
        SCOPED_TRACE(limit);
        const DocumentList any = store.bm25ORQuery(question, {}, limit);
        const DocumentList filled = store.bm25AllThenAnyQuery(question, {}, limit);
        ASSERT_EQ(ids(filled), ids(any));
        for (qsizetype i = 0; i < filled.size(); ++i) {
            EXPECT_NEAR(filled[i].relevanceScore, any[i].relevanceScore, 1e-4);
            if (i > 0) {
                EXPECT_LE(filled[i - 1].relevanceScore, filled[i].relevanceScore);
            }
        }
    }
    EXPECT_EQ(ids(store.bm25AllThenAnyQuery(QStringLiteral("archive lantern"), {}, 1)),
        QStringList { QStringLiteral("kept") });
}

namespace {

struct PrunedFillCase
{
    const char* name;
    DocumentList documents;
    QString question;
    QStringList sources;
    QList<int> limits;
    /// Whether each limit is answered by scoring only the rows with the heaviest words.
    QList<bool> pruned;
    /// A store from before the `context` column, whose queries search the paths too.
    bool oldLayout = false;
};

/// A brain where a few words are in most chunks: picked with a heavy lean to the first words.
DocumentList commonWordsBrain(int count, bool withContext)
{
    const QStringList named { QStringLiteral("harbour"), QStringLiteral("committee"), QStringLiteral("lantern"),
        QStringLiteral("repairs"), QStringLiteral("budget"), QStringLiteral("meeting") };
    std::mt19937 random(5);
    DocumentList documents;
    for (int i = 0; i < count; ++i) {
        QStringList words;
        const int length = 5 + int(random() % 40);
        for (int w = 0; w < length; ++w) {
            const double u = std::uniform_real_distribution<double>(0, 1)(random);
            const int pick = int(std::pow(u, 3.0) * 300);
            words << (pick < named.size() ? named[pick] : QStringLiteral("filler%1").arg(pick));
        }
        std::optional<QString> context;
        if (withContext && i % 4 == 0) {
            context = i % 8 == 0 ? QStringLiteral("repairs log") : QStringLiteral("harbour notes");
        }
        documents.append(chunk(
            QStringLiteral("c%1").arg(i), words.join(u' '), QStringLiteral("/archive/f%1.md").arg(i % 9), i, context));
    }
    return documents;
}

/// The same chunks filed under paths that hold the question's words: bm25 counts a path's words in
/// the row's length, and a store without a `context` column matches them.
DocumentList inWordyPaths(DocumentList documents)
{
    for (qsizetype i = 0; i < documents.size(); ++i) {
        documents[i].content.metadata.source = i % 3 == 0 ? QStringLiteral("/harbour/committee %1.md").arg(i % 7)
                                                          : QStringLiteral("/notes/f%1.md").arg(i % 5);
    }
    return documents;
}

/// Equal texts in runs, so that equal ranks straddle every limit.
DocumentList tiedBrain()
{
    DocumentList documents;
    for (int i = 0; i < 150; ++i) {
        const QString text = i % 3 == 0 ? QStringLiteral("harbour lantern pad")
            : i % 3 == 1                ? QStringLiteral("harbour committee pad pad")
                                        : QStringLiteral("harbour pad");
        documents.append(chunk(QStringLiteral("t%1").arg(i), text, QStringLiteral("/t%1.md").arg(i % 5), i));
    }
    for (int i = 0; i < 4; ++i) {
        documents.append(
            chunk(QStringLiteral("rare%1").arg(i), QStringLiteral("repairs lantern"), QStringLiteral("/r.md"), i));
    }
    return documents;
}

/// Short chunks that repeat a light word beside long ones that hold a heavy word once: a light row
/// can outrank a heavy one.
DocumentList shortAndLongBrain()
{
    DocumentList documents;
    for (int i = 0; i < 12; ++i) {
        documents.append(chunk(QStringLiteral("long%1").arg(i),
            QStringLiteral("lantern") + QStringLiteral(" pad").repeated(2 + i * 25), QStringLiteral("/l.md"), i));
    }
    for (int i = 0; i < 80; ++i) {
        documents.append(chunk(QStringLiteral("short%1").arg(i),
            QStringLiteral("committee ").repeated(1 + i % 6).trimmed(), QStringLiteral("/s.md"), i));
    }
    for (int i = 0; i < 110; ++i) {
        documents.append(chunk(
            QStringLiteral("other%1").arg(i), QStringLiteral("harbour pad word%1").arg(i), QStringLiteral("/o.md"), i));
    }
    return documents;
}

} // namespace

// bm25 weighs every row against the whole table, so the rows with the question's heaviest words can
// be scored alone when the light words cannot lift any other row above the limit. Whether that
// shortcut is taken or not, the fill is the any-word ranking itself: the same rows, the same ranks,
// ties in insertion order.
TEST(BM25PrunedFill, GivesTheAnyWordRankingExactly)
{
    const DocumentList common = commonWordsBrain(600, false);
    const QStringList someSources { QStringLiteral("/archive/f1.md"), QStringLiteral("/archive/f4.md"),
        QStringLiteral("/archive/f7.md") };
    const PrunedFillCase cases[] = {
        { "common words dominate", common, QStringLiteral("harbour committee lantern repairs decide"), {},
            { 1, 10, 40, 100 }, { true, true, true, true } },
        { "common words in some sources", common, QStringLiteral("harbour committee lantern repairs decide"),
            someSources, { 5, 30 }, { true, true } },
        { "words in the context too", commonWordsBrain(600, true),
            QStringLiteral("harbour committee lantern repairs decide"), {}, { 10, 60 }, { true, true } },
        { "ties across the limit", tiedBrain(), QStringLiteral("harbour lantern committee repairs"), {},
            { 3, 4, 10, 30, 60, 200 }, { true, true, false, false, false, false } },
        { "short light rows and long heavy ones", shortAndLongBrain(),
            QStringLiteral("lantern committee harbour decide"), {}, { 3, 8, 20 }, { true, true, false } },
        { "a phrase and folded letters", common, QStringLiteral("harbour \"lantern repairs\" café committee"), {},
            { 10 }, { false } },
        { "question words in the paths", inWordyPaths(common),
            QStringLiteral("harbour committee lantern repairs decide"), {}, { 10, 100, 400 }, { true, true, false } },
        { "a store from before the context column", inWordyPaths(common),
            QStringLiteral("harbour committee lantern repairs decide"), {}, { 10, 100, 400 }, { true, true, false },
            true },
    };
    for (const PrunedFillCase& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir folder;
        if (c.oldLayout) {
            test::createOldFullTextLayout(folder.path(), true);
        }
        BM25 store;
        ASSERT_TRUE(store.initialize(folder.path()).ok());
        ASSERT_TRUE(store.insertDocuments(c.documents).ok());
        ASSERT_TRUE(store.bm25Query(c.question, c.sources).isEmpty()) << "no chunk has every word";
        ASSERT_EQ(c.limits.size(), c.pruned.size());
        for (qsizetype l = 0; l < c.limits.size(); ++l) {
            const int limit = c.limits[l];
            SCOPED_TRACE(limit);
            const DocumentList any = store.bm25ORQuery(c.question, c.sources, limit);
            const int prunedBefore = store.prunedAnswerCount();
            const DocumentList filled = store.bm25AllThenAnyQuery(c.question, c.sources, limit);
            EXPECT_EQ(store.prunedAnswerCount() - prunedBefore, c.pruned[l] ? 1 : 0);
            ASSERT_FALSE(any.isEmpty());
            ASSERT_EQ(ids(filled), ids(any));
            for (qsizetype i = 0; i < filled.size(); ++i) {
                EXPECT_EQ(filled[i].relevanceScore, any[i].relevanceScore) << i;
                EXPECT_EQ(filled[i].text(), any[i].text()) << i;
            }
        }
    }
}

namespace {

/// The fill beside the plain any-word query: the same rows, ranks and texts.
void expectTheAnyWordRanking(BM25& store, const QString& question, int limit)
{
    SCOPED_TRACE(limit);
    const DocumentList any = store.bm25ORQuery(question, {}, limit);
    const DocumentList filled = store.bm25AllThenAnyQuery(question, {}, limit);
    ASSERT_FALSE(any.isEmpty());
    ASSERT_EQ(ids(filled), ids(any));
    for (qsizetype i = 0; i < filled.size(); ++i) {
        EXPECT_EQ(filled[i].relevanceScore, any[i].relevanceScore) << i;
    }
}

/// A brain written by `writer`, and `reader` on it: two connections, as a question beside indexing.
void openWrittenBrain(BM25& writer, BM25& reader, const QString& folder, const DocumentList& documents)
{
    ASSERT_TRUE(writer.initialize(folder).ok());
    ASSERT_TRUE(writer.insertDocuments(documents).ok());
    ASSERT_TRUE(reader.initialize(folder).ok());
}

} // namespace

// The words' row counts are kept between questions, by this connection or another on the same
// brain; any write to the index, by any connection, makes the next question count them again.
TEST(BM25PrunedFill, KeptWordCountsFollowEveryWrite)
{
    const QString question = QStringLiteral("harbour committee lantern repairs decide");
    DocumentList more;
    for (int i = 0; i < 300; ++i) {
        more.append(chunk(
            QStringLiteral("more%1").arg(i), QStringLiteral("repairs lantern pad"), QStringLiteral("/more.md"), i));
    }
    struct Case
    {
        const char* name;
        std::function<void(BM25&)> write;
    };
    const Case cases[] = {
        { "chunks that make a heavy word common",
            [&](BM25& writer) {
                ASSERT_TRUE(writer.insertDocuments(more).ok());
            } },
        { "a source deleted",
            [](BM25& writer) {
                ASSERT_TRUE(writer.deleteBySource({ QStringLiteral("/archive/f2.md") }).ok());
            } },
        { "a chunk's words replaced under its id",
            [](BM25& writer) {
                ASSERT_TRUE(writer.deleteByIds({ QStringLiteral("c7") }).ok());
                ASSERT_TRUE(
                    writer
                        .insertDocuments({ chunk(QStringLiteral("c7"), QStringLiteral("repairs repairs repairs decide"),
                            QStringLiteral("/archive/f7.md")) })
                        .ok());
            } },
        { "the tables dropped and filled again",
            [&](BM25& writer) {
                writer.deleteTable();
                ASSERT_TRUE(writer.initialize(writer.path()).ok());
                ASSERT_TRUE(writer.insertDocuments(commonWordsBrain(500, false)).ok());
            } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir folder;
        BM25 reader;
        BM25 writer;
        openWrittenBrain(writer, reader, folder.path(), commonWordsBrain(600, false));
        for (const int limit : { 10, 400 }) {
            expectTheAnyWordRanking(reader, question, limit);
        }
        c.write(writer);
        for (BM25* store : { &reader, &writer }) {
            for (const int limit : { 10, 400 }) {
                expectTheAnyWordRanking(*store, question, limit);
            }
        }
    }
}

// The most each word adds to a row is read the second time the word is asked between two writes;
// from then on only the rows holding both of the two words that weigh most are scored while no other
// row can reach the best. A write that lets a row without one of them outrank them all is seen.
TEST(BM25PrunedFill, RowsWithBothTopWordsAnswerUntilAWriteLetsAnotherRowReachTheBest)
{
    const QString question = QStringLiteral("harbour committee lantern repairs decide");
    QTemporaryDir folder;
    BM25 reader;
    BM25 writer;
    openWrittenBrain(writer, reader, folder.path(), commonWordsBrain(2000, false));
    const int limit = 5;
    const auto ask = [&](int expectedBothWords) {
        const int before = reader.bothWordsAnswerCount();
        expectTheAnyWordRanking(reader, question, limit);
        EXPECT_EQ(reader.bothWordsAnswerCount() - before, expectedBothWords);
    };
    {
        SCOPED_TRACE("first asking");
        ask(0);
    }
    {
        SCOPED_TRACE("asked again");
        ask(1);
    }
    // Short chunks that repeat one word each: every one of them lacks all the others.
    DocumentList repeats;
    for (const QString& word : { QStringLiteral("repairs"), QStringLiteral("lantern"), QStringLiteral("committee") }) {
        repeats.append(chunk(u'r' + word, QString(word + u' ').repeated(4).trimmed(), QStringLiteral("/r.md")));
    }
    ASSERT_TRUE(writer.insertDocuments(repeats).ok());
    for (const char* asking : { "first asking after the write", "asked again after it" }) {
        SCOPED_TRACE(asking);
        ask(0);
        const QStringList found = ids(reader.bm25AllThenAnyQuery(question, {}, limit));
        EXPECT_TRUE(found.contains(QStringLiteral("rrepairs")));
    }
}

// The two top words' rows are taken from where both words begin, not from where either does: here
// the first rows hold one of them and none of the other.
TEST(BM25PrunedFill, RowsWithBothTopWordsAreFoundWhereTheSecondWordBegins)
{
    const QString question = QStringLiteral("harbour committee lantern repairs decide");
    DocumentList documents;
    for (int i = 0; i < 300; ++i) {
        QStringList words { QStringLiteral("repairs") };
        for (int w = 0; w < 40; ++w) {
            words << QStringLiteral("filler%1").arg(100 + (i + w) % 150);
        }
        documents.append(chunk(QStringLiteral("early%1").arg(i), words.join(u' '), QStringLiteral("/early.md")));
    }
    documents += commonWordsBrain(2000, false);
    QTemporaryDir folder;
    BM25 store;
    ASSERT_TRUE(store.initialize(folder.path()).ok());
    ASSERT_TRUE(store.insertDocuments(documents).ok());
    for (int asking = 0; asking < 4; ++asking) {
        SCOPED_TRACE(asking);
        expectTheAnyWordRanking(store, question, 5);
    }
    EXPECT_GT(store.bothWordsAnswerCount(), 0);
}

// From a question's third asking between two writes every row's length is kept, in place of a join
// per ranked row; tables made again number their rows afresh, so what was kept for them is forgotten.
TEST(BM25PrunedFill, KeptRowLengthsFollowTheTablesMadeAgain)
{
    const QString question = QStringLiteral("harbour committee lantern repairs decide");
    QTemporaryDir folder;
    BM25 store;
    ASSERT_TRUE(store.initialize(folder.path()).ok());
    ASSERT_TRUE(store.insertDocuments(commonWordsBrain(2000, false)).ok());
    for (int asking = 0; asking < 3; ++asking) {
        SCOPED_TRACE(asking);
        expectTheAnyWordRanking(store, question, 5);
    }
    store.deleteTable();
    ASSERT_TRUE(store.initialize(store.path()).ok());
    // The same rows under other paths: every row's length changes, its number does not.
    ASSERT_TRUE(store.insertDocuments(inWordyPaths(commonWordsBrain(2000, false))).ok());
    for (int asking = 0; asking < 4; ++asking) {
        SCOPED_TRACE(asking);
        expectTheAnyWordRanking(store, question, 5);
    }
}

namespace {

/// The brain's every source, which sends a question through the index's own ranking.
QStringList everySource(const DocumentList& documents)
{
    QStringList sources;
    for (const Document& document : documents) {
        if (!sources.contains(document.source())) {
            sources.append(document.source());
        }
    }
    return sources;
}

/// The fill over the whole brain beside the fill the index ranks: the same chunks, ranks, texts,
/// contexts and positions.
void expectTheIndexFill(BM25& store, const QString& question, const QStringList& sources, int limit)
{
    SCOPED_TRACE(limit);
    const DocumentList ranked = store.bm25AllThenAnyQuery(question, sources, limit);
    const DocumentList filled = store.bm25AllThenAnyQuery(question, {}, limit);
    ASSERT_EQ(ids(filled), ids(ranked));
    for (qsizetype i = 0; i < filled.size(); ++i) {
        EXPECT_EQ(filled[i].relevanceScore, ranked[i].relevanceScore) << i;
        EXPECT_EQ(filled[i].text(), ranked[i].text()) << i;
        EXPECT_EQ(filled[i].contextText(), ranked[i].contextText()) << i;
        EXPECT_EQ(filled[i].source(), ranked[i].source()) << i;
        EXPECT_EQ(filled[i].position, ranked[i].position) << i;
    }
    // Read without their texts, the same rows come in the same order with the same ranks, over the
    // whole brain and in its sources, their ids read or kept from the question before.
    KeptRowIds kept;
    for (const QStringList& in : { QStringList(), sources, QStringList() }) {
        const DocumentList bare = store.bm25AllThenAnyQuery(question, in, limit, BM25::HitColumns::idAndRank, &kept);
        ASSERT_EQ(ids(bare), ids(filled));
        for (qsizetype i = 0; i < bare.size(); ++i) {
            EXPECT_EQ(bare[i].relevanceScore, filled[i].relevanceScore) << i;
            EXPECT_TRUE(bare[i].text().isEmpty()) << i;
        }
    }
    // A question read without texts leaves the next one reading them.
    EXPECT_EQ(store.bm25AllThenAnyQuery(question, {}, limit).value(0).text(), filled.value(0).text());
}

} // namespace

// A question over the whole brain is ranked from its words' postings, kept between questions; it
// gives what the index's own ranking of the same rows gives, to the last bit of every rank.
TEST(BM25KeptPostings, RankAsTheIndexRanks)
{
    struct Case
    {
        const char* name;
        QString question;
        QList<int> limits;
        bool fromPostings = true;
    };
    const Case cases[] = {
        { "common words and one in no row", QStringLiteral("harbour committee lantern repairs decide"),
            { 1, 10, 100 } },
        { "every word common", QStringLiteral("harbour committee lantern repairs"), { 10, 100, 5000 } },
        { "one word in rows, the others in none", QStringLiteral("lantern decide resolve"), { 10, 5000 } },
        { "a word in the context column too", QStringLiteral("notes filler12 decide"), { 10, 200 } },
        { "a word asked twice", QStringLiteral("repairs lantern repairs"), { 20 } },
        { "a phrase among the words", QStringLiteral("harbour \"lantern repairs\" committee"), { 10 }, false },
        { "a word only in the last rows", QStringLiteral("beacon lantern repairs harbour"), { 10, 100, 1000 } },
        { "the last rows' word with another", QStringLiteral("beacon lantern"), { 10, 300 } },
    };
    QTemporaryDir folder;
    BM25 store;
    ASSERT_TRUE(store.initialize(folder.path()).ok());
    // The question's words in the context column and in the paths, which bm25 counts in a row's length only.
    DocumentList documents = inWordyPaths(commonWordsBrain(800, true));
    // A word that only rows written after the others hold, so that its rows begin far from theirs.
    for (int i = 0; i < 300; ++i) {
        documents.append(chunk(QStringLiteral("late%1").arg(i),
            documents[i].text() + QString(QStringLiteral(" beacon")).repeated(1 + i % 3), QStringLiteral("/late.md")));
    }
    ASSERT_TRUE(store.insertDocuments(documents).ok());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const int limit : c.limits) {
            // The chunks with every word come first; only a limit they leave short is filled.
            const bool filled = store.bm25Query(c.question, {}, limit).size() < limit;
            const int before = store.postingsAnswerCount();
            expectTheIndexFill(store, c.question, everySource(documents), limit);
            EXPECT_EQ(store.postingsAnswerCount() > before, c.fromPostings && filled);
        }
    }
    // No word of the question in any row: nothing to fill, whichever way it is ranked.
    EXPECT_TRUE(store.bm25AllThenAnyQuery(QStringLiteral("decide resolve"), {}, 10).isEmpty());
    EXPECT_GT(BM25::keptPostingsBytes(), 0u);
}

// A row longer than the kept lengths hold is still ranked by its own length, as the index ranks it.
TEST(BM25KeptPostings, ARowTooLongForTheKeptLengthsRanksAsTheIndexRanksIt)
{
    const QString question = QStringLiteral("harbour committee lantern repairs decide");
    DocumentList documents = commonWordsBrain(400, false);
    QStringList words;
    for (int w = 0; w < 70000; ++w) {
        words << (w % 500 == 0 ? QStringLiteral("repairs") : QStringLiteral("filler%1").arg(w % 97));
    }
    documents.append(chunk(QStringLiteral("long"), words.join(u' '), QStringLiteral("/long.md")));
    QTemporaryDir folder;
    BM25 store;
    ASSERT_TRUE(store.initialize(folder.path()).ok());
    ASSERT_TRUE(store.insertDocuments(documents).ok());
    for (int asking = 0; asking < 3; ++asking) {
        SCOPED_TRACE(asking);
        expectTheIndexFill(store, question, everySource(documents), 400);
    }
}

// A word the brain holds in no row leaves no chunk with every word; once another connection writes
// one, the next question puts it first.
TEST(BM25KeptPostings, AWordInNoRowIsLookedForAgainAfterAWrite)
{
    const QString question = QStringLiteral("harbour committee lantern repairs decide");
    QTemporaryDir folder;
    BM25 reader;
    BM25 writer;
    openWrittenBrain(writer, reader, folder.path(), commonWordsBrain(600, false));
    for (int asked = 0; asked < 3; ++asked) {
        expectTheAnyWordRanking(reader, question, 10);
    }
    const QString full = QStringLiteral("full");
    ASSERT_FALSE(ids(reader.bm25AllThenAnyQuery(question, {}, 10)).contains(full));
    ASSERT_TRUE(writer
                    .insertDocuments(
                        { chunk(full, QStringLiteral("the committee will decide on the lantern repairs in the harbour"),
                            QStringLiteral("/minutes.md")) })
                    .ok());
    DocumentList found[2];
    for (const auto columns : { BM25::HitColumns::all, BM25::HitColumns::idAndRank }) {
        found[int(columns)] = reader.bm25AllThenAnyQuery(question, {}, 10, columns);
    }
    // What a connection that never counted the words finds: the full match, then the rest ranked after it.
    BM25::forgetKnownWordCounts();
    const DocumentList fresh = reader.bm25AllThenAnyQuery(question, {}, 10);
    ASSERT_EQ(fresh.size(), 10);
    ASSERT_EQ(fresh[0].id, full);
    for (const DocumentList& asked : found) {
        ASSERT_EQ(ids(asked), ids(fresh));
        for (qsizetype i = 0; i < asked.size(); ++i) {
            EXPECT_EQ(asked[i].relevanceScore, fresh[i].relevanceScore) << i;
        }
    }
}

// Postings are kept by the index state they were read in: after any connection's write the next
// question reads them again and ranks the chunks written, the chunks deleted gone.
TEST(BM25KeptPostings, FollowEveryWriteBetweenTwoQuestions)
{
    const QString question = QStringLiteral("harbour committee lantern repairs decide");
    QTemporaryDir folder;
    BM25 reader;
    BM25 writer;
    DocumentList documents = commonWordsBrain(800, false);
    openWrittenBrain(writer, reader, folder.path(), documents);
    const auto askBoth = [&](const char* when) {
        SCOPED_TRACE(when);
        for (const int limit : { 5, 300 }) {
            const int before = reader.postingsAnswerCount();
            expectTheIndexFill(reader, question, everySource(documents), limit);
            EXPECT_GT(reader.postingsAnswerCount(), before);
        }
    };
    askBoth("before any write");
    // Short chunks that repeat a word: one of them outranks nearly every chunk asked about before.
    DocumentList repeats;
    for (const QString& word : { QStringLiteral("repairs"), QStringLiteral("committee") }) {
        repeats.append(chunk(u'r' + word, QString(word + u' ').repeated(5).trimmed(), QStringLiteral("/r.md")));
    }
    ASSERT_TRUE(writer.insertDocuments(repeats).ok());
    documents += repeats;
    askBoth("after chunks were written");
    const QStringList best = ids(reader.bm25AllThenAnyQuery(question, {}, 5));
    EXPECT_TRUE(best.contains(QStringLiteral("rrepairs"))) << best.join(u' ').toStdString();
    ASSERT_TRUE(writer.deleteBySource({ QStringLiteral("/r.md") }).ok());
    documents.resize(documents.size() - repeats.size());
    askBoth("after they were deleted");
    EXPECT_FALSE(ids(reader.bm25AllThenAnyQuery(question, {}, 300)).contains(QStringLiteral("rrepairs")));
}

// Questions to several brains at once, under a cap that lets words go as others come: each brain's
// answers stay its own, and what is kept never passes the cap.
TEST(BM25KeptPostings, SeveralBrainsAtOnceUnderACap)
{
    const QStringList questions { QStringLiteral("harbour committee lantern repairs decide"),
        QStringLiteral("budget meeting lantern"), QStringLiteral("filler3 filler7 harbour filler20") };
    struct Brain
    {
        QTemporaryDir folder;
        DocumentList documents;
        QList<QStringList> answers;
    };
    std::vector<std::unique_ptr<Brain>> brains;
    for (int b = 0; b < 3; ++b) {
        auto brain = std::make_unique<Brain>();
        brain->documents = commonWordsBrain(500 + 150 * b, b % 2 == 0);
        BM25 store;
        ASSERT_TRUE(store.initialize(brain->folder.path()).ok());
        ASSERT_TRUE(store.insertDocuments(brain->documents).ok());
        for (const QString& question : questions) {
            brain->answers.append(ids(store.bm25AllThenAnyQuery(question, everySource(brain->documents), 40)));
        }
        brains.push_back(std::move(brain));
    }
    const size_t cap = 24 * 1024;
    BM25::forgetKnownWordCounts();
    BM25::setKeptPostingsCap(cap);
    std::atomic<int> wrong { 0 };
    std::atomic<int> overCap { 0 };
    std::vector<std::thread> askers;
    for (int t = 0; t < 6; ++t) {
        askers.emplace_back([&, t] {
            Brain& brain = *brains[size_t(t % 3)];
            BM25 store;
            if (!store.initialize(brain.folder.path()).ok()) {
                ++wrong;
                return;
            }
            for (int round = 0; round < 20; ++round) {
                const qsizetype q = (round + t) % questions.size();
                if (ids(store.bm25AllThenAnyQuery(questions[q], {}, 40)) != brain.answers[q]) {
                    ++wrong;
                }
                if (BM25::keptPostingsBytes() > cap) {
                    ++overCap;
                }
            }
        });
    }
    for (std::thread& asker : askers) {
        asker.join();
    }
    BM25::setKeptPostingsCap(size_t(32) << 20);
    EXPECT_EQ(wrong.load(), 0);
    EXPECT_EQ(overCap.load(), 0);
    EXPECT_GT(BM25::keptPostingsBytes(), 0u);
}

TEST_F(BM25Test, EqualRanksComeInInsertionOrder)
{
    DocumentList documents;
    for (int i = 0; i < 6; ++i) {
        documents.append(
            chunk(QStringLiteral("d%1").arg(i), QStringLiteral("same lantern here"), QStringLiteral("/s.md"), i));
    }
    insert(documents);
    EXPECT_EQ(ids(store.bm25Query(QStringLiteral("lantern"))), ids(documents));
}

TEST_F(BM25Test, ColumnFilterKeepsEveryTermOutOfThePath)
{
    insert({ chunk(QStringLiteral("path"), QStringLiteral("budget figures"), QStringLiteral("/notes/report.md")),
        chunk(QStringLiteral("text"), QStringLiteral("budget report figures"), QStringLiteral("/notes/other.md")) });
    EXPECT_EQ(ids(store.bm25Query(QStringLiteral("budget report"))), QStringList { QStringLiteral("text") });
    EXPECT_EQ(ids(store.bm25ANDQuery(QStringLiteral("budget report"))), QStringList { QStringLiteral("text") });
}

TEST_F(BM25Test, PunctuatedTermsAreNeverRefused)
{
    insert({ chunk(QStringLiteral("mail"), QStringLiteral("send the e-mail before 12/05/2023 with v1.2 notes"),
        QStringLiteral("/m.md"), 0, QStringLiteral("inbox e-mail rules")) });
    struct Case
    {
        const char* name;
        std::function<DocumentList()> run;
    };
    const Case cases[] = {
        { "query",
            [&] {
                return store.bm25Query(QStringLiteral("e-mail v1.2"));
            } },
        { "query skipping stop words",
            [&] {
                return store.bm25Query(QStringLiteral("e-mail, notes"), {}, 10, true);
            } },
        { "and",
            [&] {
                return store.bm25ANDQuery(QStringLiteral("e-mail 12/05/2023"));
            } },
        { "or",
            [&] {
                return store.bm25ORQuery(QStringLiteral("e-mail notes"), {}, 10, true);
            } },
        { "prefix",
            [&] {
                return store.bm25PrefixQuery(QStringLiteral("e-ma v1.2 12/05/2023"));
            } },
        { "context",
            [&] {
                return store.bm25ContextQuery(QStringLiteral("e-mail rules?"));
            } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ids(c.run()), QStringList { QStringLiteral("mail") });
    }
}

TEST_F(BM25Test, QueriesThatCannotMatchRunNoStatement)
{
    insert({ chunk(QStringLiteral("a"), QStringLiteral("budget"), QStringLiteral("/a.md")) });
    const int before = store.queryStatementCount();
    EXPECT_TRUE(store.bm25ORQuery(QStringLiteral("budget")).isEmpty());
    EXPECT_TRUE(store.bm25Query(QStringLiteral("预算是多少")).isEmpty());
    EXPECT_TRUE(store.bm25Query(QStringLiteral("what is it a")).isEmpty());
    EXPECT_TRUE(store.bm25ANDQuery(QStringLiteral("ox")).isEmpty());
    EXPECT_TRUE(store.bm25PrefixQuery(QStringLiteral("it ox")).isEmpty());
    EXPECT_EQ(store.queryStatementCount(), before);
    EXPECT_EQ(ids(store.bm25ANDQuery(QStringLiteral("budget"))), QStringList { QStringLiteral("a") });
    EXPECT_EQ(store.queryStatementCount(), before + 1);
}

TEST_F(BM25Test, DeletesBySourceAndIdRespectBoth)
{
    insert({ chunk(QStringLiteral("a1"), QStringLiteral("alpha"), QStringLiteral("/a.md")),
        chunk(QStringLiteral("a2"), QStringLiteral("alpha"), QStringLiteral("/a.md")),
        chunk(QStringLiteral("b1"), QStringLiteral("alpha"), QStringLiteral("/b.md")) });
    EXPECT_EQ(*store.deleteByIDs({ QStringLiteral("a1"), QStringLiteral("a2") }, QStringLiteral("/b.md")), 0);
    EXPECT_EQ(store.getDocumentCount(), 3);
    EXPECT_EQ(*store.deleteByIDs({ QStringLiteral("a1") }, QStringLiteral("/a.md")), 1);
    EXPECT_EQ(*store.deleteBySource({ QStringLiteral("/b.md") }), 1);
    EXPECT_EQ(*store.deleteByIds({}), 0);
    EXPECT_EQ(ids(store.bm25Query(QStringLiteral("alpha"))), QStringList { QStringLiteral("a2") });
}

TEST_F(BM25Test, DeleteListsBeyondTheParameterLimitDeleteEverything)
{
    DocumentList documents;
    QStringList toDelete;
    for (int i = 0; i < 40; ++i) {
        documents.append(
            chunk(QStringLiteral("id%1").arg(i), QStringLiteral("word"), QStringLiteral("/s%1.md").arg(i % 3)));
    }
    insert(documents);
    for (int i = 0; i < 40000; ++i) {
        toDelete.append(QStringLiteral("id%1").arg(i));
    }
    auto deleted = store.deleteByIds(toDelete);
    ASSERT_TRUE(deleted.ok()) << deleted.error().describe().toStdString();
    EXPECT_EQ(*deleted, 40);
    EXPECT_EQ(store.getDocumentCount(), 0);
    EXPECT_TRUE(store.bm25Query(QStringLiteral("word")).isEmpty());
}

TEST_F(BM25Test, SamplesAreGroupedBySource)
{
    DocumentList documents;
    for (int i = 0; i < 6; ++i) {
        documents.append(
            chunk(QStringLiteral("c%1").arg(i), QStringLiteral("text"), QStringLiteral("/f%1.md").arg(i % 2), i));
    }
    insert(documents);
    const DocumentList samples = store.getSampleDocuments();
    ASSERT_EQ(samples.size(), 6);
    EXPECT_EQ(samples[0].source(), samples[1].source());
    EXPECT_EQ(samples[1].source(), samples[2].source());
    EXPECT_EQ(samples[3].source(), samples[4].source());
    EXPECT_NE(samples[0].source(), samples[3].source());
    EXPECT_EQ(store.getSampleDocuments(1, 2).size(), 2);
}

TEST_F(BM25Test, DropTableEmptiesUntilReopened)
{
    insert({ chunk(QStringLiteral("a"), QStringLiteral("alpha"), QStringLiteral("/a.md")) });
    store.deleteTable();
    EXPECT_EQ(store.getDocumentCount(), 0);
    EXPECT_TRUE(store.bm25Query(QStringLiteral("alpha")).isEmpty());
    ASSERT_TRUE(store.initialize(folder.path()).ok());
    insert({ chunk(QStringLiteral("a"), QStringLiteral("alpha"), QStringLiteral("/a.md")) });
    EXPECT_EQ(store.bm25Query(QStringLiteral("alpha")).size(), 1);
}

TEST_F(BM25Test, InitializeSwitchesToAnotherBrain)
{
    insert({ chunk(QStringLiteral("a"), QStringLiteral("alpha"), QStringLiteral("/a.md")) });
    QTemporaryDir other;
    ASSERT_TRUE(store.initialize(other.path()).ok());
    EXPECT_EQ(store.getDocumentCount(), 0);
    EXPECT_TRUE(store.bm25Query(QStringLiteral("alpha")).isEmpty());
}

TEST(BM25Open, MissingFolderIsAnError)
{
    BM25 store;
    EXPECT_FALSE(store.initialize(QStringLiteral("/nonexistent/brain_faiss_index_corvane")).ok());
    EXPECT_EQ(store.getDocumentCount(), 0);
    EXPECT_TRUE(store.bm25Query(QStringLiteral("anything")).isEmpty());
    EXPECT_FALSE(store.deleteBySource({ QStringLiteral("/a.md") }).ok());
}

TEST(BM25OldLayout, StoresContextInsideTheTextAndQueriesWithoutIt)
{
    for (bool withPosition : { false, true }) {
        SCOPED_TRACE(withPosition ? "with position" : "without position");
        QTemporaryDir folder;
        test::createOldFullTextLayout(folder.path(), withPosition);
        BM25 store;
        ASSERT_TRUE(store.initialize(folder.path()).ok());
        auto outcome = store.insertDocuments(
            { chunk(QStringLiteral("a"), QStringLiteral("Body"), QStringLiteral("/a.md"), 9, QStringLiteral("Intro")),
                chunk(QStringLiteral("b"), QStringLiteral("Plain"), QStringLiteral("/b.md"), 4) });
        ASSERT_TRUE(outcome.ok());

        auto db = sqlite::Database::open(QDir(folder.path()).filePath(BM25::databaseFileName));
        auto statement = db->prepare(QStringLiteral("SELECT content FROM documents ORDER BY rowid"));
        ASSERT_TRUE(*statement->step());
        EXPECT_EQ(statement->text(0), u"Intro\nBody");
        ASSERT_TRUE(*statement->step());
        EXPECT_EQ(statement->text(0), u"\nPlain");

        const DocumentList found = store.bm25Query(QStringLiteral("intro body"));
        ASSERT_EQ(found.size(), 1);
        EXPECT_FALSE(found[0].content.metadata.context.has_value());
        EXPECT_EQ(found[0].position, 0); // never written in this layout
        EXPECT_EQ(store.bm25ANDQuery(QStringLiteral("plain")).size(), 1);
        EXPECT_TRUE(store.bm25ContextQuery(QStringLiteral("intro")).isEmpty());
    }
}

TEST(BM25Concurrency, InsertsDuringQueriesAreNeverLost)
{
    QTemporaryDir folder;
    {
        BM25 creator;
        ASSERT_TRUE(creator.initialize(folder.path()).ok());
    }
    constexpr int batches = 40;
    constexpr int perBatch = 50;
    std::atomic<bool> writing { true };
    std::atomic<int> failedInserts { 0 };
    std::thread writer([&] {
        BM25 store;
        if (!store.initialize(folder.path()).ok()) {
            failedInserts = batches;
            writing = false;
            return;
        }
        for (int b = 0; b < batches; ++b) {
            DocumentList documents;
            for (int i = 0; i < perBatch; ++i) {
                documents.append(chunk(QStringLiteral("b%1-%2").arg(b).arg(i),
                    QStringLiteral("river delta sediment report %1").arg(i), QStringLiteral("/r.md"), i));
            }
            auto outcome = store.insertDocuments(documents);
            if (!outcome.ok() || outcome->inserted != perBatch) {
                ++failedInserts;
            }
        }
        writing = false;
    });
    int rounds = 0;
    int failedOpens = 0;
    while (writing || rounds < 3) {
        // Retrieval opens a fresh store per question.
        BM25 reader;
        if (!reader.initialize(folder.path()).ok()) {
            ++failedOpens;
        } else {
            reader.bm25Query(QStringLiteral("river sediment"));
            reader.bm25PrefixQuery(QStringLiteral("delt"));
        }
        ++rounds;
    }
    // The writer is joined before anything is asserted: a failed assertion must not leave it running.
    writer.join();
    EXPECT_EQ(failedOpens, 0);
    EXPECT_EQ(failedInserts, 0);
    BM25 check;
    ASSERT_TRUE(check.initialize(folder.path()).ok());
    EXPECT_EQ(check.getDocumentCount(), batches * perBatch);
    EXPECT_EQ(check.bm25Query(QStringLiteral("sediment"), {}, 5000).size(), batches * perBatch);
}

namespace {

/// Brains of kept connections, each test's own: the keeper is the process's.
class KeptFullTextTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(folder.isValid()); }
    void TearDown() override { KeptFullText::closeKept(); }

    QString databasePath() const { return folder.filePath(BM25::databaseFileName); }

    static void fill(const QString& at, const QString& word, int count)
    {
        BM25 writer;
        ASSERT_TRUE(writer.initialize(at).ok());
        DocumentList rows;
        for (int i = 0; i < count; ++i) {
            rows.append(
                chunk(word + QString::number(i), word + QStringLiteral(" lantern"), QStringLiteral("/n.md"), i));
        }
        ASSERT_TRUE(writer.insertDocuments(rows).ok());
    }

    QStringList keptAnswer(const QString& question)
    {
        std::optional<KeptFullText> kept = KeptFullText::take(folder.path());
        EXPECT_TRUE(kept.has_value());
        return kept ? ids(kept->store().bm25AllThenAnyQuery(question)) : QStringList();
    }

    QStringList freshAnswer(const QString& question)
    {
        BM25 fresh;
        EXPECT_TRUE(fresh.initialize(folder.path()).ok());
        return ids(fresh.bm25AllThenAnyQuery(question));
    }

    QTemporaryDir folder;
};

} // namespace

TEST_F(KeptFullTextTest, TheNextQuestionReusesTheConnection)
{
    fill(folder.path(), QStringLiteral("harbour"), 3);
    {
        std::optional<KeptFullText> first = KeptFullText::take(folder.path());
        ASSERT_TRUE(first);
        EXPECT_EQ(first->store().queryStatementCount(), 0);
        EXPECT_EQ(first->store().bm25AllThenAnyQuery(QStringLiteral("harbour")).size(), 3);
    }
    std::optional<KeptFullText> second = KeptFullText::take(folder.path());
    ASSERT_TRUE(second);
    EXPECT_GT(second->store().queryStatementCount(), 0);
    // Held by this lease, so a question asked meanwhile gets a connection of its own.
    std::optional<KeptFullText> meanwhile = KeptFullText::take(folder.path());
    ASSERT_TRUE(meanwhile);
    EXPECT_EQ(meanwhile->store().queryStatementCount(), 0);
}

TEST_F(KeptFullTextTest, AnswersAsAFreshConnectionAfterEveryChangeBetweenQuestions)
{
    struct Case
    {
        const char* name;
        std::function<void(const QString& folder, const QString& database)> change;
        bool oldLayout = false;
    };
    const Case cases[] = {
        { "rows added by another connection",
            [](const QString& at, const QString&) {
                fill(at, QStringLiteral("committee"), 4);
            } },
        { "the tables dropped and filled again",
            [](const QString& at, const QString&) {
                BM25 writer;
                ASSERT_TRUE(writer.initialize(at).ok());
                writer.deleteTable();
                fill(at, QStringLiteral("repairs"), 2);
            } },
        { "the file deleted and made again",
            [](const QString& at, const QString& database) {
                for (const char* tail : { "", "-wal", "-shm" }) {
                    QFile::remove(database + QString::fromUtf8(tail));
                }
                fill(at, QStringLiteral("budget"), 5);
            } },
        { "the file replaced by another brain's",
            [](const QString& at, const QString& database) {
                QTemporaryDir other;
                fill(other.path(), QStringLiteral("meeting"), 6);
                ASSERT_TRUE(QFile::copy(other.filePath(BM25::databaseFileName), database + QStringLiteral(".new")));
                ASSERT_TRUE(::rename(QFile::encodeName(database + QStringLiteral(".new")).constData(),
                                QFile::encodeName(database).constData())
                    == 0);
                (void)at;
            } },
        { "a store from before the context column remade in the current layout",
            [](const QString& at, const QString&) {
                BM25 writer;
                ASSERT_TRUE(writer.initialize(at).ok());
                writer.deleteTable();
                ASSERT_TRUE(writer.initialize(at).ok());
                ASSERT_TRUE(writer
                                .insertDocuments({ chunk(QStringLiteral("x1"), QStringLiteral("agenda"),
                                    QStringLiteral("/x.md"), 0, QStringLiteral("[x.md] > lantern budget")) })
                                .ok());
            },
            true },
    };
    const QString question = QStringLiteral("harbour committee repairs budget meeting lantern");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        KeptFullText::closeKept();
        for (const char* tail : { "", "-wal", "-shm" }) {
            QFile::remove(databasePath() + QString::fromUtf8(tail));
        }
        if (c.oldLayout) {
            test::createOldFullTextLayout(folder.path(), true);
        }
        fill(folder.path(), QStringLiteral("harbour"), 3);
        ASSERT_EQ(keptAnswer(question).size(), 3);
        c.change(folder.path(), databasePath());
        const QStringList fresh = freshAnswer(question);
        EXPECT_EQ(keptAnswer(question), fresh);
        EXPECT_NE(fresh.size(), 3);
    }
}

// A lease read in one snapshot answers, to its end, from the store as it was when it began; a write
// meanwhile is seen by the next lease, of the same connection given back.
TEST_F(KeptFullTextTest, ALeaseInOneSnapshotReadsTheStoreAsItBegan)
{
    const QString question = QStringLiteral("harbour committee lantern");
    fill(folder.path(), QStringLiteral("harbour"), 3);
    ASSERT_EQ(keptAnswer(question).size(), 3);
    for (int lease = 0; lease < 2; ++lease) {
        SCOPED_TRACE(lease);
        std::optional<KeptFullText> kept = KeptFullText::take(folder.path(), KeptFullText::Reading::oneSnapshot);
        ASSERT_TRUE(kept);
        const qsizetype before = kept->store().bm25AllThenAnyQuery(question).size();
        EXPECT_EQ(before, 3 + 4 * lease);
        fill(folder.path(), lease == 0 ? QStringLiteral("committee") : QStringLiteral("meeting"), 4);
        EXPECT_EQ(kept->store().bm25AllThenAnyQuery(question).size(), before);
        EXPECT_EQ(freshAnswer(question).size(), before + 4);
    }
    EXPECT_EQ(keptAnswer(question).size(), 11);
}

// The lease's own connection remaking the tables during a question: the next lease still answers as
// a fresh connection does.
TEST_F(KeptFullTextTest, AnswersAsAFreshConnectionAfterItsOwnLeaseRemadeTheTables)
{
    const QString question = QStringLiteral("harbour repairs lantern");
    fill(folder.path(), QStringLiteral("harbour"), 3);
    ASSERT_EQ(keptAnswer(question).size(), 3);
    {
        std::optional<KeptFullText> kept = KeptFullText::take(folder.path());
        ASSERT_TRUE(kept);
        ASSERT_EQ(kept->store().bm25AllThenAnyQuery(question).size(), 3);
        kept->store().deleteTable();
        ASSERT_TRUE(kept->store().initialize(folder.path()).ok());
        fill(folder.path(), QStringLiteral("repairs"), 5);
    }
    const QStringList fresh = freshAnswer(question);
    ASSERT_EQ(fresh.size(), 5);
    EXPECT_EQ(keptAnswer(question), fresh);
    EXPECT_EQ(keptAnswer(question), fresh);
}

// Closing a connection to a file that was replaced must not touch the new file's log, which holds
// the new store's rows until its writer's last connection closes.
TEST_F(KeptFullTextTest, ClosingAConnectionToAReplacedFileLeavesTheNewStoreWhole)
{
    fill(folder.path(), QStringLiteral("harbour"), 3);
    ASSERT_EQ(keptAnswer(QStringLiteral("harbour")).size(), 3);
    for (const char* tail : { "", "-wal", "-shm" }) {
        QFile::remove(databasePath() + QString::fromUtf8(tail));
    }
    BM25 writer;
    ASSERT_TRUE(writer.initialize(folder.path()).ok());
    ASSERT_TRUE(
        writer
            .insertDocuments({ chunk(QStringLiteral("n1"), QStringLiteral("budget lantern"), QStringLiteral("/n.md")) })
            .ok());
    KeptFullText::closeKept(folder.path());
    EXPECT_TRUE(QFile::exists(databasePath() + QStringLiteral("-wal")));
    EXPECT_EQ(freshAnswer(QStringLiteral("budget")), QStringList { QStringLiteral("n1") });
}

// A brain's files are copied as they are (packing, moving a brain): the file alone must hold what
// was written once its writer closed, though a question's connection is still kept open.
TEST_F(KeptFullTextTest, AWritersCloseLeavesTheFileWholeBesideAKeptConnection)
{
    fill(folder.path(), QStringLiteral("harbour"), 3);
    ASSERT_EQ(keptAnswer(QStringLiteral("harbour")).size(), 3);
    fill(folder.path(), QStringLiteral("committee"), 4);
    QTemporaryDir copy;
    ASSERT_TRUE(QFile::copy(databasePath(), copy.filePath(BM25::databaseFileName)));
    BM25 copied;
    ASSERT_TRUE(copied.initialize(copy.path()).ok());
    EXPECT_EQ(copied.getDocumentCount(), 7);
}

// A brain asked again has its rows' ids kept, so its best rows are not read back from the store
// one by one: the ids and ranks are those the store's own rows give. A store written afresh at the
// same place, its rows in the same words under other ids and a new save generation, is never
// answered with the ids kept for the old one, though its index may have come to the same state.
TEST(BM25KeptPostings, KeptRowIdsAnswerOnlyTheSaveTheyWereReadIn)
{
    const QString question = QStringLiteral("harbour committee lantern repairs decide");
    QTemporaryDir folder;
    const auto writeBrain = [&](const QString& idPrefix, const QString& generation) {
        DocumentList documents = commonWordsBrain(600, false);
        for (Document& document : documents) {
            document.id = idPrefix + document.id;
        }
        BM25 writer;
        ASSERT_TRUE(writer.initialize(folder.path()).ok());
        ASSERT_TRUE(writer.setGeneration(generation).ok());
        ASSERT_TRUE(writer.insertDocuments(documents).ok());
    };
    KeptRowIds kept;
    const auto expectTheStoredRows = [&](const QString& idPrefix) {
        BM25 reader;
        ASSERT_TRUE(reader.initialize(folder.path()).ok());
        const DocumentList read = reader.bm25AllThenAnyQuery(question, {}, 50);
        ASSERT_EQ(read.size(), 50);
        for (int asking = 0; asking < 3; ++asking) {
            SCOPED_TRACE(asking);
            const DocumentList bare = reader.bm25AllThenAnyQuery(question, {}, 50, BM25::HitColumns::idAndRank, &kept);
            ASSERT_EQ(ids(bare), ids(read));
            for (qsizetype i = 0; i < bare.size(); ++i) {
                EXPECT_TRUE(bare[i].id.startsWith(idPrefix)) << i;
                EXPECT_EQ(bare[i].relevanceScore, read[i].relevanceScore) << i;
            }
        }
    };
    BM25::forgetKnownWordCounts();
    writeBrain(QStringLiteral("first-"), QStringLiteral("one"));
    expectTheStoredRows(QStringLiteral("first-"));
    for (const QString& name : QDir(folder.path()).entryList(QDir::Files)) {
        ASSERT_TRUE(QFile::remove(QDir(folder.path()).filePath(name)));
    }
    writeBrain(QStringLiteral("second-"), QStringLiteral("two"));
    expectTheStoredRows(QStringLiteral("second-"));
}

// A save of a large store writes tens of megabytes of pages in one transaction (its new rows and
// the merges of its segments): the connection keeps no more of them than its bound, however many
// it writes before the commit, and what it wrote reads back after the commit.
TEST_F(BM25Test, ASaveThatWritesMorePagesThanTheCacheTakesHoldsNoMoreThanItsBound)
{
    std::mt19937 random(11);
    const QStringList syllables { QStringLiteral("ka"), QStringLiteral("lo"), QStringLiteral("mi"),
        QStringLiteral("ren"), QStringLiteral("su"), QStringLiteral("tor"), QStringLiteral("ve"), QStringLiteral("qua"),
        QStringLiteral("ni"), QStringLiteral("bel"), QStringLiteral("dra"), QStringLiteral("fo") };
    const auto words = [&](int count) {
        QString text;
        for (int w = 0; w < count; ++w) {
            const int length = 2 + int(random() % 3);
            for (int s = 0; s < length; ++s) {
                text += syllables[int(random() % syllables.size())];
            }
            text += u' ';
        }
        return text;
    };
    const qint64 bound = qint64(BM25::pageCacheKiB) * 1024;
    Result<sqlite::Transaction> transaction = store.beginTransaction();
    ASSERT_TRUE(transaction.ok());
    qint64 highest = 0;
    int chunks = 0;
    for (int batch = 0; batch < 36; ++batch) {
        DocumentList documents;
        for (int i = 0; i < 500; ++i, ++chunks) {
            documents.append(chunk(QStringLiteral("c%1").arg(chunks, 6, 10, QLatin1Char('0')), words(160),
                QStringLiteral("/notes/file%1.md").arg(chunks / 8)));
        }
        insert(documents);
        highest = std::max(highest, store.cachedBytes());
    }
    ASSERT_TRUE(transaction->commit().ok());
    // The cache counts a few bytes of its own beside each page.
    EXPECT_LE(highest, bound + bound / 8);
    // What the save wrote is more than the cache may take, so the bound is what held it.
    EXPECT_GT(QFileInfo(databasePath()).size() + QFileInfo(databasePath() + QStringLiteral("-wal")).size(), 2 * bound);
    EXPECT_EQ(store.getDocumentCount(), chunks);
}
