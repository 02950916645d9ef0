/*
 * Exercises a vector store in temporary folders and checks that its chunk list, vector index and
 * full-text database keep describing the same rows through adds, deletions, cut saves and
 * reopenings. A fake embedder derives vectors from text hashes, so a saved row can be checked
 * against its chunk without a real model. Tests usually build chunks, push them through the store,
 * call saveLocal and read the files back, since changes reach the disk with that save. Scripted
 * quirks make the embedder fail or answer oddly, and its recorded batch sizes show what was sent
 * or retried.
 */
#include "index/vector/VectorStore.h"
#include "IndexTestSupport.h"
#include "foundation/CallbackAwaitable.h"
#include "foundation/HttpClient.h"
#include "foundation/Tasks.h"
#include "foundation/TurnOrder.h"
#include "index/document/DocumentManager.h"
#include "index/fulltext/BM25.h"
#include "index/vector/BrainStamp.h"
#include "testing/AsyncTestSupport.h"

#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>

#include <atomic>
#include <deque>
#include <thread>

namespace corvane::vector_store_test {

using async_test::awaitResult;

// Must not exceed 32: vectorOf takes one byte of a SHA-256 digest per component, and the digest
// has 32 bytes.
constexpr int fakeDimension = 8;

/// The vector the fake model gives a text: derived from its hash, so each chunk's row can be
/// checked against its text.
QList<float> vectorOf(const QString& text)
{
    const QByteArray hash = QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Sha256);
    QList<float> values;
    for (int i = 0; i < fakeDimension; ++i) {
        // The cast to quint8 keeps a byte such as 0xFF at 255 where char is signed. Whole numbers
        // from 0 to 255 are exact in float and double, so a vector survives the trip through the
        // response's doubles and can be found again at distance zero.
        values.append(float(quint8(hash[i])));
    }
    return values;
}

/// Answers in the OpenAI shape; scripted failures and quirks are used up one per call.
class FakeEmbedder : public Embedder
{
public:
    // DropLast and Reversed alter an otherwise good answer; Timeout, RateLimited and StorageFull
    // return an error before any response is built.
    enum class Quirk
    {
        None,
        DropLast,
        Reversed,
        Timeout,
        RateLimited,
        StorageFull,
    };

    QCoro::Task<Result<EmbeddingResponse>> embedBatch(QStringList texts, ModelPreference, int) override
    {
        // Recorded before a quirk can end the call, so a failed request counts too and its retry
        // shows up as a second entry.
        batchSizes.push_back(int(texts.size()));
        sent.append(texts);
        // The quirk is taken before the coroutine can suspend, so overlapping calls get their
        // quirks in the order they were started, not the order they finish.
        const Quirk quirk = quirks.empty() ? Quirk::None : quirks.front();
        if (!quirks.empty()) {
            quirks.pop_front();
        }
        if (answerLater) {
            // Answers from the event loop, as a real request does, so overlapping batches show.
            maxInFlight = std::max(maxInFlight, ++inFlight);
            auto turn = awaitCallback<void>([](Completion<void> done) { done(); });
            co_await turn;
            --inFlight;
        }
        if (quirk == Quirk::StorageFull) {
            co_return AppError(QStringLiteral("NSPOSIXErrorDomain"), 12, QStringLiteral("Cannot allocate memory"));
        }
        if (quirk == Quirk::Timeout) {
            co_return AppError(httpErrorDomain, int(HttpError::Timeout), QStringLiteral("timed out"));
        }
        if (quirk == Quirk::RateLimited) {
            co_return AppError(QStringLiteral("API"), 429, QStringLiteral("slow down"));
        }
        EmbeddingResponse response { QStringLiteral("list"), {}, QStringLiteral("fake"),
            { std::nullopt, texts.size() } };
        // The index is stored with the vector here, before DropLast or Reversed touch the list, so
        // a reversed answer still says which text each vector belongs to.
        for (qsizetype i = 0; i < texts.size(); ++i) {
            QList<double> vector;
            for (float v : vectorOf(texts[i])) {
                vector.append(v);
            }
            response.data.append({ QStringLiteral("embedding"), i, vector });
        }
        // Needs a batch of at least one text, since removeLast may not be called on an empty list.
        if (quirk == Quirk::DropLast) {
            response.data.removeLast();
        }
        if (quirk == Quirk::Reversed) {
            std::reverse(response.data.begin(), response.data.end());
        }
        co_return response;
    }

    // Once this runs empty, calls answer normally, so a test scripts just the first few calls and
    // need not pad the queue.
    std::deque<Quirk> quirks;
    std::vector<int> batchSizes;
    // Texts of all calls in one flat list; the batch borders can be found in batchSizes.
    QStringList sent;
    bool answerLater = false;
    // Both counters move only while answerLater is set; with immediate answers they stay at zero.
    int inFlight = 0;
    int maxInFlight = 0;
};

// The id joins source, text and position, as in "/a#keep#0", while the md5 depends on the text
// alone. An unchanged text therefore brings the same hash on a later call, which is what lets the
// store recognise it.
Document chunkOf(const QString& source, const QString& text, qint64 position)
{
    Document d
        = test::chunk(QStringLiteral("%1#%2#%3").arg(source, text).arg(position), text, source, position, QString());
    d.md5 = chunkMd5(text);
    return d;
}

/// "t0", "t1", …: one more than a cloud batch holds when `count` is 31.
QStringList numberedTexts(int count)
{
    QStringList texts;
    for (int i = 0; i < count; ++i) {
        texts.append(QStringLiteral("t%1").arg(i));
    }
    return texts;
}

// Positions count from zero within the list. Swapping one text for another in the same place, as
// the reindexing tests do, leaves the ids of its neighbours unchanged.
DocumentList chunksOf(const QString& source, const QStringList& texts)
{
    DocumentList list;
    for (qsizetype i = 0; i < texts.size(); ++i) {
        list.append(chunkOf(source, texts[i], i));
    }
    return list;
}

// GoogleTest builds a new fixture for each test, so the folder, embedder and pacer start fresh
// there. Inside a test they are shared, which is why loops clear the recorded batches, remove the
// folder or bring a folder of their own.
class VectorStoreTest : public ::testing::Test
{
protected:
    QString folder() const { return dir.filePath(QStringLiteral("notes_faiss_index_corvane")); }

    /// A store of `at` (the fixture's folder when empty), paced by `pacing` (the fixture's pacer
    /// when absent).
    std::shared_ptr<VectorStore> openStore(
        ModelPreference preference = { QStringLiteral("OpenAI"), QStringLiteral("local-model") },
        const QString& at = QString(), std::shared_ptr<EmbeddingRateLimiterManager> pacing = nullptr)
    {
        VectorStore::Options options;
        options.preference = std::move(preference);
        options.openOptions = { std::chrono::milliseconds(1), 2 };
        options.pacer = pacing ? pacing : pacer;
        return VectorStore::open(at.isEmpty() ? folder() : at, options);
    }

    /// A brain that keeps only chunks and full text, as a full-text brain's run opens it.
    std::shared_ptr<VectorStore> openFullTextStore()
    {
        // With skipFAISS set the store reports a dimension of -1 and writes no "index.faiss", so
        // expectAlignedOnDisk cannot be used on such a brain.
        VectorStore::Options options;
        options.preference = { QStringLiteral("Corvane"), QStringLiteral("bm25-full-text-search") };
        options.skipFAISS = true;
        options.pacer = pacer;
        return VectorStore::open(folder(), options);
    }

    // Blocks until the coroutine has finished, so the caller can look at the store at once. The
    // map is ordered by source path, so "/a" comes before "/b" however the caller lists them.
    Result<AddOutcome> add(VectorStore& store, QMap<QString, DocumentList> bySource)
    {
        return awaitResult(store.addDocumentsBatch(std::move(bySource), embedder));
    }

    /// Every saved row's vector is the vector of the chunk in the same row of "index.json".
    void expectAlignedOnDisk()
    {
        // Reads the files, not an open store, so saveLocal has to come first. The ASSERT macros
        // here leave this helper alone; the calling test carries on after a failure, though it is
        // marked as failed.
        DocumentManager chunks(folder() + QStringLiteral("/index.json"));
        const auto info = ReadIndex::inspect(folder() + QStringLiteral("/index.faiss"));
        ASSERT_TRUE(info.has_value());
        ASSERT_EQ(info->count, chunks.size());
        for (qsizetype row = 0; row < chunks.size(); ++row) {
            // Asks for the single nearest row. The row's own vector lies at distance zero, so any
            // other label means the rows have shifted. The chunks' texts must differ from one
            // another, or two rows would tie and either label could come back.
            const SearchResult hit = ReadIndex::searchIndex(
                folder() + QStringLiteral("/index.faiss"), vectorOf(chunks.documents()[row].text()), 1);
            ASSERT_FALSE(hit.isEmpty());
            EXPECT_EQ(hit.labels[0], row) << chunks.documents()[row].text().toStdString();
            EXPECT_FLOAT_EQ(hit.distances[0], 0.0f);
        }
    }

    QTemporaryDir dir;
    std::shared_ptr<FakeEmbedder> embedder = std::make_shared<FakeEmbedder>();
    // Stores opened by one test share this pacer unless openStore is given another, so its slots
    // and limits reflect all of their requests together.
    std::shared_ptr<EmbeddingRateLimiterManager> pacer = std::make_shared<EmbeddingRateLimiterManager>(
        EmbeddingRateLimiterManager::Options { std::make_shared<ManualPacingScheduler>() });
};

TEST_F(VectorStoreTest, AddedChunksAndVectorsStayAlignedThroughSaveAndReopen)
{
    auto store = openStore();
    EXPECT_FALSE(store->needsReindex());
    Result<AddOutcome> added = add(*store,
        { { QStringLiteral("/a.txt"),
              chunksOf(QStringLiteral("/a.txt"), { QStringLiteral("one"), QStringLiteral("two") }) },
            { QStringLiteral("/b.txt"), chunksOf(QStringLiteral("/b.txt"), { QStringLiteral("three") }) } });
    ASSERT_TRUE(added.ok()) << added.error().describe().toStdString();
    EXPECT_EQ(added->added, 3);
    EXPECT_EQ(store->getBrainDimension(), fakeDimension) << "a new index takes the dimension the model returned";
    ASSERT_TRUE(store->saveLocal().ok());
    expectAlignedOnDisk();

    // Opens the full-text database on its own, since expectAlignedOnDisk compares just the chunk
    // list with the vectors.
    BM25 fullText;
    ASSERT_TRUE(fullText.initialize(folder()).ok());
    EXPECT_EQ(fullText.getDocumentCount(), 3);

    // Lets go of the first store, so the counts below come from one opened after the save.
    store.reset();
    auto reopened = openStore();
    EXPECT_FALSE(reopened->needsReindex());
    EXPECT_EQ(reopened->chunkCount(), 3);
    EXPECT_EQ(reopened->vectorCount(), 3);
}

TEST_F(VectorStoreTest, ReindexingASourceReplacesOnlyItsChangedChunks)
{
    auto store = openStore();
    ASSERT_TRUE(add(*store,
        { { QStringLiteral("/a"),
              chunksOf(
                  QStringLiteral("/a"), { QStringLiteral("keep"), QStringLiteral("old"), QStringLiteral("also") }) },
            { QStringLiteral("/b"), chunksOf(QStringLiteral("/b"), { QStringLiteral("bee") }) } })
                    .ok());
    // Forgets the batches of the setup, so the check below sees the second call's requests alone.
    embedder->batchSizes.clear();
    Result<AddOutcome> again = add(*store,
        { { QStringLiteral("/a"),
            chunksOf(
                QStringLiteral("/a"), { QStringLiteral("keep"), QStringLiteral("new"), QStringLiteral("also") }) } });
    ASSERT_TRUE(again.ok());
    // "old" is the stale chunk and "new" the added one; "keep" and "also" count in neither number.
    // Source "/b" is not named in this call, so its chunk is left as it is.
    EXPECT_EQ(again->removedStale, 1);
    EXPECT_EQ(again->added, 1);
    EXPECT_EQ(embedder->batchSizes, std::vector<int> { 1 }) << "only the new text is embedded";
    ASSERT_TRUE(store->saveLocal().ok());

    // Saved chunks are compared by the hashes the file holds.
    embedder->batchSizes.clear();
    Result<AddOutcome> saved = add(*store,
        { { QStringLiteral("/a"),
            chunksOf(
                QStringLiteral("/a"), { QStringLiteral("keep"), QStringLiteral("newer"), QStringLiteral("also") }) } });
    ASSERT_TRUE(saved.ok());
    EXPECT_EQ(saved->removedStale, 1);
    EXPECT_EQ(saved->added, 1);
    EXPECT_EQ(embedder->batchSizes, std::vector<int> { 1 }) << "only the new text is embedded";
    ASSERT_TRUE(store->saveLocal().ok());
    expectAlignedOnDisk();
    QStringList texts;
    for (const Document& d : store->documents()) {
        texts.append(d.text());
    }
    // Rows start as keep, old, also, bee. Removing "old" closes the gap and "new" goes to the end,
    // giving keep, also, bee, new; the next call does the same with "new" and "newer". Replaced
    // chunks thus move to the end instead of taking their old place.
    EXPECT_EQ(texts,
        (QStringList {
            QStringLiteral("keep"), QStringLiteral("also"), QStringLiteral("bee"), QStringLiteral("newer") }));
}

TEST_F(VectorStoreTest, IncompleteOrFailedEmbeddingsChangeNothing)
{
    struct Case
    {
        const char* name;
        std::vector<FakeEmbedder::Quirk> quirks;
    };
    // One timeout would be retried and succeed, so it takes two to fail the call. One DropLast is
    // enough: a retry would find the quirk queue empty and get a full answer, so the expected
    // failure also shows that a short answer is not retried.
    const Case cases[] = {
        { "a vector missing from the answer", { FakeEmbedder::Quirk::DropLast } },
        { "timed out twice", { FakeEmbedder::Quirk::Timeout, FakeEmbedder::Quirk::Timeout } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Declared before the store, so it is destroyed after it and the folder outlives the open
        // store.
        QTemporaryDir local;
        auto store = openStore(
            { QStringLiteral("OpenAI"), QStringLiteral("local-model") }, local.filePath(QStringLiteral("b")));
        ASSERT_TRUE(
            awaitResult(store->addDocumentsBatch(
                            { { QStringLiteral("/a"),
                                chunksOf(QStringLiteral("/a"), { QStringLiteral("x"), QStringLiteral("y") }) } },
                            embedder))
                .ok());
        // Set after the setup call, which would otherwise use up the quirks. assign also replaces
        // whatever an earlier case left in the queue.
        embedder->quirks.assign(c.quirks.begin(), c.quirks.end());
        Result<AddOutcome> failed = awaitResult(store->addDocumentsBatch(
            { { QStringLiteral("/a"),
                chunksOf(QStringLiteral("/a"), { QStringLiteral("x"), QStringLiteral("z1"), QStringLiteral("z2") }) } },
            embedder));
        EXPECT_FALSE(failed.ok());
        // The failed call names x, z1 and z2, so "y" is stale and two texts are new. Removing "y"
        // before the embeddings arrived would leave one chunk here.
        EXPECT_EQ(store->chunkCount(), 2) << "the stale chunk 'y' stays until new chunks are embedded";
        EXPECT_EQ(store->vectorCount(), 2);
    }
}

TEST_F(VectorStoreTest, TransientFailuresGetOneRetryAndRetriedChunksComeLast)
{
    for (auto quirk : { FakeEmbedder::Quirk::Timeout, FakeEmbedder::Quirk::RateLimited }) {
        QTemporaryDir local;
        auto store = openStore(
            { QStringLiteral("OpenAI"), QStringLiteral("local-model") }, local.filePath(QStringLiteral("b")));
        const QStringList texts = numberedTexts(31);
        embedder->batchSizes.clear();
        embedder->quirks = { quirk };
        Result<AddOutcome> added = awaitResult(
            store->addDocumentsBatch({ { QStringLiteral("/a"), chunksOf(QStringLiteral("/a"), texts) } }, embedder));
        ASSERT_TRUE(added.ok());
        EXPECT_EQ(added->added, 31);
        // The 31 texts go out as batches of 30 and 1. The quirk hits the first, the second
        // succeeds, and the batch of 30 is sent again at the end.
        EXPECT_EQ(embedder->batchSizes, (std::vector<int> { 30, 1, 30 }));
        // The batch holding "t30" is placed first and the retried "t0" to "t29" follow, so the
        // last row is "t29" and not "t30".
        EXPECT_EQ(store->documents().last().text(), QStringLiteral("t29")) << "the retried batch takes the last rows";
    }
}

TEST_F(VectorStoreTest, VectorsArePlacedByTheirIndexNotByListOrder)
{
    auto store = openStore();
    // The answer lists r, q, p with indexes 2, 1, 0. Placing vectors by list order would give p's
    // row the vector of r and the other way round, and the alignment check would fail on rows 0
    // and 2.
    embedder->quirks = { FakeEmbedder::Quirk::Reversed };
    ASSERT_TRUE(add(*store,
        { { QStringLiteral("/a"),
            chunksOf(QStringLiteral("/a"), { QStringLiteral("p"), QStringLiteral("q"), QStringLiteral("r") }) } })
                    .ok());
    ASSERT_TRUE(store->saveLocal().ok());
    expectAlignedOnDisk();
}

TEST_F(VectorStoreTest, AnEmptyParseKeepsTheSourcesChunks)
{
    auto store = openStore();
    ASSERT_TRUE(
        add(*store, { { QStringLiteral("/a"), chunksOf(QStringLiteral("/a"), { QStringLiteral("kept") }) } }).ok());
    // An empty text and one of blanks both count as no content. A source left with nothing is
    // reported in keptEmptySources and its earlier chunk stays, instead of being taken for stale.
    Result<AddOutcome> empty = add(
        *store, { { QStringLiteral("/a"), chunksOf(QStringLiteral("/a"), { QString(), QStringLiteral("  ") }) } });
    ASSERT_TRUE(empty.ok());
    EXPECT_EQ(empty->keptEmptySources, QStringList { QStringLiteral("/a") });
    EXPECT_EQ(store->chunkCount(), 1);
}

QByteArray bytesOf(const QString& path)
{
    // A file that cannot be opened gives an empty array, the same result as an empty file.
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

TEST_F(VectorStoreTest, ASaveCutAfterAnyWriteLeavesTheLastCompleteSave)
{
    using Step = VectorStore::SaveStep;
    // The second save changes no row count (one chunk replaced by another), so only the generation
    // can tell the saves apart. Up to its commit a cut save is undone; after it, completed.
    const struct
    {
        // The step at which the hook answers false; "kept" is the text the reopened store must
        // then hold.
        Step stopAfter;
        const char* kept;
    } cases[] = {
        { Step::Generation, "one" },
        { Step::FullText, "one" },
        { Step::Vectors, "one" },
        { Step::Chunks, "one" },
        { Step::Stamp, "one" },
        { Step::Committed, "two" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.stopAfter));
        // Also succeeds on the first pass, when the folder does not exist yet: removeRecursively
        // returns true for an absent directory.
        ASSERT_TRUE(QDir(folder()).removeRecursively());
        auto store = openStore();
        ASSERT_TRUE(
            add(*store, { { QStringLiteral("/a"), chunksOf(QStringLiteral("/a"), { QStringLiteral("one") }) } }).ok());
        ASSERT_TRUE(store->saveLocal().ok());
        ASSERT_TRUE(
            add(*store, { { QStringLiteral("/a"), chunksOf(QStringLiteral("/a"), { QStringLiteral("two") }) } }).ok());
        ASSERT_EQ(store->chunkCount(), 1);
        std::vector<Step> reached;
        // Returning true lets the save go on and false ends it there. The hook is set after the
        // first save, so that one runs through and leaves a complete state to fall back on. It
        // refers to locals of this pass, so it must not be called once the pass is over.
        store->afterSaveStep = [&](Step step) {
            reached.push_back(step);
            return step != c.stopAfter;
        };
        // A save stopped after Committed reports failure as well, although its content is what the
        // next opening finds. A failed result therefore does not prove that the earlier state is
        // still in place.
        EXPECT_FALSE(store->saveLocal().ok());
        // The last step reached must be the one that answered false, which shows that no later
        // step was announced after the stop.
        EXPECT_EQ(reached.back(), c.stopAfter);
        store.reset();

        auto reopened = openStore();
        ASSERT_FALSE(reopened->needsReindex().has_value()) << reopened->needsReindex()->message().toStdString();
        ASSERT_EQ(reopened->chunkCount(), 1);
        EXPECT_EQ(reopened->documents().value(0).text(), QString::fromUtf8(c.kept));
        EXPECT_EQ(BM25::readDocumentCount(folder()), 1);
        expectAlignedOnDisk();
        // The next run goes on from there.
        ASSERT_TRUE(
            add(*reopened, { { QStringLiteral("/c"), chunksOf(QStringLiteral("/c"), { QStringLiteral("three") }) } })
                .ok());
        ASSERT_TRUE(reopened->saveLocal().ok());
        reopened.reset();
        // The kept chunk of "/a" and the new one of "/c" make two, whichever of the two saves
        // survived.
        EXPECT_EQ(openStore()->chunkCount(), 2);
        EXPECT_EQ(BM25::readDocumentCount(folder()), 2);
    }
}

TEST_F(VectorStoreTest, AFileReplacedByOneOfAnotherSaveIsCaughtWhateverItsRowCount)
{
    const QStringList files = { QStringLiteral("index.faiss"), QStringLiteral("index.json"), BM25::databaseFileName };
    for (const QString& name : files) {
        SCOPED_TRACE(name.toStdString());
        ASSERT_TRUE(QDir(folder()).removeRecursively());
        auto store = openStore();
        ASSERT_TRUE(
            add(*store, { { QStringLiteral("/a"), chunksOf(QStringLiteral("/a"), { QStringLiteral("old") }) } }).ok());
        ASSERT_TRUE(store->saveLocal().ok());
        // Copied between the two saves. The next call replaces "old" by "new", so the count stays
        // at one and row counts cannot tell this copy from the newer file.
        const QByteArray older = bytesOf(folder() + u'/' + name);
        ASSERT_TRUE(
            add(*store, { { QStringLiteral("/a"), chunksOf(QStringLiteral("/a"), { QStringLiteral("new") }) } }).ok());
        ASSERT_TRUE(store->saveLocal().ok());
        store.reset();
        // Confirms that the folder opens without complaint before the swap, so the demand for
        // reindexing below can come only from the replaced file.
        ASSERT_FALSE(openStore()->needsReindex().has_value());

        // As a sync service restoring an older copy would: same rows, other contents.
        QFile::remove(folder() + u'/' + name);
        QFile replaced(folder() + u'/' + name);
        ASSERT_TRUE(replaced.open(QIODevice::WriteOnly));
        replaced.write(older);
        replaced.close();
        // SQLite may keep recent writes in "-wal" and "-shm" files beside the database. Left in
        // place, they would belong to the newer database and not to the copy just written. The
        // other two names have no such companions, so the results of remove are ignored.
        QFile::remove(folder() + u'/' + name + QStringLiteral("-wal"));
        QFile::remove(folder() + u'/' + name + QStringLiteral("-shm"));
        auto reopened = openStore();
        ASSERT_TRUE(reopened->needsReindex().has_value());
        EXPECT_EQ(reopened->needsReindex()->code(), int(VectorStoreError::NeedsReindex));
    }
}

TEST_F(VectorStoreTest, ABrainSavedBeforeStampsIsCheckedByItsCountsOnceThenStamped)
{
    // Makes an ordinary save and then takes away the stamp file and the generation table, which
    // leaves the row counts as the sole evidence. A failed ASSERT leaves this lambda but not the
    // test.
    auto legacy = [this](const QStringList& texts) {
        ASSERT_TRUE(QDir(folder()).removeRecursively());
        auto store = openStore();
        ASSERT_TRUE(add(*store, { { QStringLiteral("/a"), chunksOf(QStringLiteral("/a"), texts) } }).ok());
        ASSERT_TRUE(store->saveLocal().ok());
        // The store is let go before its files are changed underneath it.
        store.reset();
        ASSERT_TRUE(QFile::remove(folder() + u'/' + BrainStamp::fileName));
        sqlite::Database database = sqlite::Database::open(folder() + u'/' + BM25::databaseFileName).value();
        ASSERT_TRUE(database.exec(QStringLiteral("DROP TABLE corvane_generation")).ok());
    };

    legacy({ QStringLiteral("one"), QStringLiteral("two") });
    {
        // The inner scope closes the store again before "index.json" is rewritten below.
        auto opened = openStore();
        EXPECT_FALSE(opened->needsReindex().has_value());
        ASSERT_TRUE(opened->stamp().has_value()) << "stamped at its first opening";
        EXPECT_EQ(opened->stamp()->chunks, 2);
    }
    ASSERT_TRUE(QFile::exists(folder() + u'/' + BrainStamp::fileName));
    // From now on the stamp decides: the same-count replacement the counts could not see is caught.
    DocumentManager chunks(folder() + QStringLiteral("/index.json"));
    // The list is copied out before the file is opened with Truncate, which empties it.
    DocumentList swapped = chunks.documents();
    // Two chunks are still listed, but row 0 now holds "two" beside the vector of "one", a
    // mismatch that a comparison of counts would let through.
    std::swap(swapped[0], swapped[1]);
    QFile json(folder() + QStringLiteral("/index.json"));
    ASSERT_TRUE(json.open(QIODevice::WriteOnly | QIODevice::Truncate));
    json.write(DocumentManager::serialize(swapped));
    json.close();
    EXPECT_TRUE(openStore()->needsReindex().has_value());

    // Without a stamp the counts are all there is, and a count that differs still tells.
    legacy({ QStringLiteral("one"), QStringLiteral("two") });
    DocumentManager shorter(folder() + QStringLiteral("/index.json"));
    QFile cut(folder() + QStringLiteral("/index.json"));
    ASSERT_TRUE(cut.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // Leaves one chunk in the list against two vectors and two full-text entries.
    cut.write(DocumentManager::serialize(shorter.documents().mid(0, 1)));
    cut.close();
    auto opened = openStore();
    EXPECT_TRUE(opened->needsReindex().has_value());
    EXPECT_FALSE(QFile::exists(folder() + u'/' + BrainStamp::fileName)) << "a brain that disagrees is not stamped";
}

TEST_F(VectorStoreTest, DeletingSourcesEmptiesAllThreeStores)
{
    auto store = openStore();
    ASSERT_TRUE(add(*store,
        { { QStringLiteral("/a"), chunksOf(QStringLiteral("/a"), { QStringLiteral("a1"), QStringLiteral("a2") }) },
            { QStringLiteral("/b"), chunksOf(QStringLiteral("/b"), { QStringLiteral("b1") }) } })
                    .ok());
    ASSERT_TRUE(store->saveLocal().ok());
    Result<qsizetype> removed = store->deleteSources({ QStringLiteral("/a") });
    ASSERT_TRUE(removed.ok());
    // The result counts chunks, not sources: "a1" and "a2" both belong to "/a".
    EXPECT_EQ(*removed, 2);
    ASSERT_TRUE(store->saveLocal().ok());
    expectAlignedOnDisk();
    BM25 fullText;
    ASSERT_TRUE(fullText.initialize(folder()).ok());
    EXPECT_EQ(fullText.getDocumentCount(), 1);
}

TEST_F(VectorStoreTest, FullTextDeletionsWaitForTheSaveThatWritesTheOtherTwoFiles)
{
    auto store = openStore();
    ASSERT_TRUE(add(*store,
        { { QStringLiteral("/a"), chunksOf(QStringLiteral("/a"), { QStringLiteral("a1"), QStringLiteral("a2") }) },
            { QStringLiteral("/b"), chunksOf(QStringLiteral("/b"), { QStringLiteral("b1"), QStringLiteral("b2") }) } })
                    .ok());
    ASSERT_TRUE(store->saveLocal().ok());
    // A source removed outright, and another whose changed text replaces one of its chunks.
    ASSERT_TRUE(store->deleteSources({ QStringLiteral("/a") }).ok());
    ASSERT_TRUE(add(*store,
        { { QStringLiteral("/b"), chunksOf(QStringLiteral("/b"), { QStringLiteral("b1"), QStringLiteral("b3") }) } })
                    .ok());
    // This second connection stays open to the end of the test, so its later queries see what the
    // final save wrote.
    BM25 fullText;
    ASSERT_TRUE(fullText.initialize(folder()).ok());
    EXPECT_EQ(fullText.getDocumentCount(), 4) << "\"docs.sqlite\" still agrees with the files on disk";
    store.reset();
    // Dropped without a save, as a crash would: the three files on disk are the last save's, and agree.
    auto reopened = openStore();
    EXPECT_FALSE(reopened->needsReindex().has_value());
    // In memory just b1 and b3 were left, but they were dropped unsaved, so the four chunks of the
    // last save come back: a1, a2, b1 and b2.
    EXPECT_EQ(reopened->chunkCount(), 4);

    // The same two changes are made again, since the first attempt was lost with the dropped
    // store.
    ASSERT_TRUE(reopened->deleteSources({ QStringLiteral("/a") }).ok());
    ASSERT_TRUE(add(*reopened,
        { { QStringLiteral("/b"), chunksOf(QStringLiteral("/b"), { QStringLiteral("b1"), QStringLiteral("b3") }) } })
                    .ok());
    ASSERT_TRUE(reopened->saveLocal().ok());
    expectAlignedOnDisk();
    EXPECT_EQ(fullText.getDocumentCount(), 2);
    // The count alone would also be two if b2 had stayed in place of b3, so the queries check
    // which texts are there.
    EXPECT_EQ(fullText.bm25Query(QStringLiteral("a1")).size(), 0);
    EXPECT_EQ(fullText.bm25Query(QStringLiteral("b2")).size(), 0);
    EXPECT_EQ(fullText.bm25Query(QStringLiteral("b3")).size(), 1);
}

TEST_F(VectorStoreTest, AFullTextStoreThatDisagreesWithTheOtherTwoAsksForReindexing)
{
    {
        auto store = openStore();
        ASSERT_TRUE(add(*store,
            { { QStringLiteral("/a"),
                chunksOf(QStringLiteral("/a"), { QStringLiteral("a1"), QStringLiteral("a2") }) } })
                        .ok());
        ASSERT_TRUE(store->saveLocal().ok());
    }
    {
        // Deletes through the full-text class directly, going around the store, so the database
        // loses both chunks while the other two files keep theirs.
        BM25 fullText;
        ASSERT_TRUE(fullText.initialize(folder()).ok());
        ASSERT_TRUE(fullText.deleteBySource({ QStringLiteral("/a") }).ok());
    }
    auto reopened = openStore();
    ASSERT_TRUE(reopened->needsReindex().has_value());
    EXPECT_EQ(reopened->needsReindex()->code(), int(VectorStoreError::NeedsReindex));
    // The store is closed before its database file is removed.
    reopened.reset();

    ASSERT_TRUE(QFile::remove(folder() + u'/' + BM25::databaseFileName));
    EXPECT_TRUE(openStore()->needsReindex().has_value()) << "a missing full-text store disagrees as well";
}

TEST_F(VectorStoreTest, ConcurrentRemovalsKeepBothSidesAligned)
{
    auto store = openStore();
    QMap<QString, DocumentList> sources;
    // Twenty sources with two chunks each give 40 rows. Every text contains its source, so no two
    // rows share a vector and the alignment check stays clear.
    for (int s = 0; s < 20; ++s) {
        const QString source = QStringLiteral("/s%1").arg(s);
        sources.insert(source, chunksOf(source, { source + QStringLiteral("-a"), source + QStringLiteral("-b") }));
    }
    ASSERT_TRUE(add(*store, sources).ok());
    ASSERT_TRUE(store->saveLocal().ok());
    // The threads only count; what they did is asserted once both are joined.
    std::atomic<int> failedDeletes { 0 };
    std::thread even([&] {
        for (int s = 0; s < 20; s += 2) {
            failedDeletes += store->deleteSources({ QStringLiteral("/s%1").arg(s) }).ok() ? 0 : 1;
        }
    });
    std::thread odd([&] {
        // Stops at 10 where the other thread goes to 20. The even thread deletes ten sources and
        // this one five, with none in common, so /s11, /s13, /s15, /s17 and /s19 remain with 10
        // chunks.
        for (int s = 1; s < 10; s += 2) {
            failedDeletes += store->deleteSources({ QStringLiteral("/s%1").arg(s) }).ok() ? 0 : 1;
        }
    });
    even.join();
    odd.join();
    EXPECT_EQ(failedDeletes.load(), 0);
    ASSERT_TRUE(store->saveLocal().ok());
    EXPECT_EQ(store->chunkCount(), 10);
    expectAlignedOnDisk();
}

TEST_F(VectorStoreTest, FullTextOnlyBrainsKeepNoVectors)
{
    auto store = openFullTextStore();
    EXPECT_EQ(store->getBrainDimension(), -1);
    ASSERT_TRUE(awaitResult(
        store->addDocumentsBatch(
            { { QStringLiteral("/a"), chunksOf(QStringLiteral("/a"), { QStringLiteral("x") }) } }, embedder, true))
                    .ok());
    // The embedder is handed over but gets no request.
    EXPECT_TRUE(embedder->batchSizes.empty());
    ASSERT_TRUE(store->saveLocal().ok());
    EXPECT_FALSE(QFile::exists(folder() + QStringLiteral("/index.faiss")));
    EXPECT_EQ(DocumentManager(folder() + QStringLiteral("/index.json")).size(), 1);
    store->close();
    // The second call meets a store that is already closed and has to return normally.
    store->close();
}

// A full-text brain plans and commits a call in one step once the call's turn has come: a later
// call that is ready first waits for the earlier one, and a call stopped while it waited changes
// nothing.
TEST_F(VectorStoreTest, FullTextOnlyCallsGoInByTheirTurnAndAStoppedOneChangesNothing)
{
    auto store = openFullTextStore();
    auto line = std::make_shared<TurnOrder>();
    // Places are taken in the order the calls must go in, which is the reverse of the order in
    // which they are started below.
    std::shared_ptr<TurnOrder::Place> first = line->take();
    std::shared_ptr<TurnOrder::Place> second = line->take();
    std::shared_ptr<TurnOrder::Place> third = line->take();
    // Hides the fixture's add on purpose of the test: that one blocks until the call has finished,
    // and here several calls have to wait side by side.
    auto add = [&](const QString& source, const QString& text, std::shared_ptr<TurnOrder::Place> turn,
                   CancelToken stop = CancelToken()) {
        // Empty until the call ends. The coroutine and the test share it, so the result has
        // somewhere to go whichever of them lets go first.
        auto outcome = std::make_shared<std::optional<Result<AddOutcome>>>();
        // Captures nothing and takes what it needs as parameters, which are kept in the
        // coroutine's own frame. Captures would live in the lambda object, which is gone once add
        // returns while the coroutine may still be suspended.
        auto keeping = [](QCoro::Task<Result<AddOutcome>> task,
                           std::shared_ptr<std::optional<Result<AddOutcome>>> into) -> QCoro::Task<void> {
            into->emplace(co_await std::move(task));
        };
        detach(keeping(store->addDocumentsBatch(
                           { { source, chunksOf(source, { text }) } }, embedder, true, stop, std::move(turn)),
                   outcome),
            QStringLiteral("adding"));
        return outcome;
    };
    CancelToken stop;
    auto late = add(QStringLiteral("/c"), QStringLiteral("third"), third, stop);
    auto later = add(QStringLiteral("/b"), QStringLiteral("second"), second);
    // Gives both waiting calls about 20 milliseconds of event loop time, in which a call that
    // ignored its turn would have gone in.
    for (int i = 0; i < 20; ++i) {
        QCoreApplication::processEvents();
        QThread::msleep(1);
    }
    EXPECT_FALSE(later->has_value()) << "a call went in before its turn";
    EXPECT_EQ(store->chunkCount(), 0);

    auto earliest = add(QStringLiteral("/a"), QStringLiteral("first"), first);
    ASSERT_TRUE(async_test::processEventsUntil([&] { return earliest->has_value(); }));
    ASSERT_TRUE(earliest->value().ok());
    // Cancelled while the second place is still held, so the third call is stopped before its turn
    // has come.
    stop.cancel();
    first->giveBack();
    ASSERT_TRUE(async_test::processEventsUntil([&] { return later->has_value(); }));
    ASSERT_TRUE(later->value().ok());
    second->giveBack();
    ASSERT_TRUE(async_test::processEventsUntil([&] { return late->has_value(); }));
    ASSERT_FALSE(late->value().ok());
    EXPECT_EQ(late->value().error().code(), int(VectorStoreError::Cancelled));
    QStringList stored;
    for (const Document& d : store->documents()) {
        stored.append(d.text());
    }
    // The rows follow the places taken, not the order of starting, and nothing of "/c" is stored.
    EXPECT_EQ(stored, (QStringList { QStringLiteral("first"), QStringLiteral("second") }));
}

TEST_F(VectorStoreTest, CloudBatchesOverlapWhileALocalServerGetsOneAtATime)
{
    struct Case
    {
        const char* name;
        ModelPreference preference;
        std::vector<int> batches;
        int maxInFlight;
        bool paced;
    };
    // With 31 texts a limit of 30 gives 30 and 1, and a limit of 10 gives 10, 10, 10 and 1; the
    // contextual model takes them in one request. Where maxInFlight is 2 there are just two
    // batches, so the number proves that they overlap but not how many could run together.
    const Case cases[] = {
        { "cloud", { QStringLiteral("OpenAI"), QStringLiteral("local-model") }, { 30, 1 }, 2, true },
        { "Custom AI", { QStringLiteral("Custom AI"), QStringLiteral("nomic") }, { 10, 10, 10, 1 }, 1, true },
        { "Offline AI", { QStringLiteral("Offline AI"), QStringLiteral("nomic") }, { 10, 10, 10, 1 }, 1, true },
        { "contextual", { QStringLiteral("Corvane"), QStringLiteral("advanced-context-3") }, { 31 }, 1, true },
        { "on-device", { QStringLiteral("Corvane Offline"), QStringLiteral("bge") }, { 30, 1 }, 2, false },
    };
    const QStringList texts = numberedTexts(31);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir local;
        // Each case has its own pacer, so the limit looked up below cannot stem from an earlier
        // case.
        auto ownPacer = std::make_shared<EmbeddingRateLimiterManager>(
            EmbeddingRateLimiterManager::Options { std::make_shared<ManualPacingScheduler>() });
        auto store = openStore(c.preference, local.filePath(QStringLiteral("b")), ownPacer);
        auto fake = std::make_shared<FakeEmbedder>();
        // Needed for the overlap count: an immediate answer would leave maxInFlight at zero.
        fake->answerLater = true;
        Result<AddOutcome> added = awaitResult(
            store->addDocumentsBatch({ { QStringLiteral("/a"), chunksOf(QStringLiteral("/a"), texts) } }, fake));
        ASSERT_TRUE(added.ok());
        EXPECT_EQ(fake->batchSizes, c.batches);
        EXPECT_EQ(fake->maxInFlight, c.maxInFlight);
        // Every paced request was finished; the on-device runtime is never paced.
        EXPECT_EQ(ownPacer->freeGateSlots(), 4);
        EXPECT_EQ(ownPacer->limitFor(c.preference).has_value(), c.paced);
        QStringList stored;
        for (const Document& d : store->documents()) {
            stored.append(d.text());
        }
        EXPECT_EQ(stored, texts) << "rows follow the batches, not their answer order";
    }
}

TEST_F(VectorStoreTest, AFullDiskStopsThePassWithTheStorageMessageAndAddsNothing)
{
    QTemporaryDir local;
    auto store
        = openStore({ QStringLiteral("Custom AI"), QStringLiteral("nomic") }, local.filePath(QStringLiteral("b")));
    const QStringList texts = numberedTexts(31);
    // This provider gets 10 texts at a time, one batch after another. The first succeeds, the
    // second meets the full disk, and the remaining 11 texts are not sent. The ten vectors already
    // received are dropped too, so the store stays empty.
    embedder->quirks = { FakeEmbedder::Quirk::None, FakeEmbedder::Quirk::StorageFull };
    Result<AddOutcome> added = awaitResult(
        store->addDocumentsBatch({ { QStringLiteral("/a"), chunksOf(QStringLiteral("/a"), texts) } }, embedder));
    ASSERT_FALSE(added.ok());
    EXPECT_EQ(added.error().domain(), QStringLiteral("NSPOSIXErrorDomain"));
    EXPECT_EQ(added.error().code(), 12);
    // The domain and code of the failure are passed on, but its text is replaced by the message
    // meant for the user.
    EXPECT_EQ(added.error().message(), getMemoryErrorMessages(false));
    EXPECT_EQ(embedder->batchSizes, (std::vector<int> { 10, 10 })) << "no batch is sent after a full disk";
    EXPECT_EQ(store->chunkCount(), 0);
    EXPECT_EQ(store->vectorCount(), 0);
    // The aborted pass must give its slots back too; the number equals the one left after the
    // successful passes of the batching test.
    EXPECT_EQ(pacer->freeGateSlots(), 4);
}

TEST_F(VectorStoreTest, OnlyTheNewChunksAreSentEachAsItsContextAndCappedText)
{
    auto store = openStore();
    const DocumentList first = chunksOf(QStringLiteral("/a.txt"), { QStringLiteral("kept") });
    ASSERT_TRUE(add(*store, { { QStringLiteral("/a.txt"), first } }).ok());
    embedder->sent.clear();

    // Built without chunkOf, which leaves the last argument empty; here it carries the context
    // that is put before the text. The md5 then has to be set by hand.
    Document titled = test::chunk(
        QStringLiteral("/a.txt#titled"), QStringLiteral("body"), QStringLiteral("/a.txt"), 1, QStringLiteral("Title"));
    titled.md5 = chunkMd5(titled.text());
    Document wordy = chunkOf(QStringLiteral("/b.txt"), QString(10000, u'x'), 0);
    Document plain = chunkOf(QStringLiteral("/b.txt"), QStringLiteral("plain"), 1);
    // The first chunk of "/a.txt" is passed in again unchanged. It is recognised and not sent, yet
    // it has to be in the list, or it would count as stale.
    Result<AddOutcome> added = add(*store,
        { { QStringLiteral("/a.txt"), { first.first(), titled } }, { QStringLiteral("/b.txt"), { wordy, plain } } });
    ASSERT_TRUE(added.ok()) << added.error().describe().toStdString();
    // The title and body are joined by a line break, and the 10000 characters are cut to 2500 with
    // three dots added. The kept chunk does not appear.
    EXPECT_EQ(embedder->sent,
        (QStringList {
            QStringLiteral("Title\nbody"), QString(2500, u'x') + QStringLiteral("..."), QStringLiteral("plain") }));
    ASSERT_TRUE(store->saveLocal().ok());
    EXPECT_EQ(store->chunkCount(), 4);
}

TEST(StorageFull, ErrorsThatMeanAFullDiskAndTheMessageShown)
{
    struct Case
    {
        const char* message;
        bool full;
    };
    const Case cases[] = {
        { "The operation couldn't be completed. Cannot allocate memory", true },
        { "Error writing index to file: No space left on device", true },
        { "Could not create temp file: /b/index.faiss.tmp - Disk quota exceeded", true },
        { "Error writing index to file: Permission denied", false },
        { "The request timed out.", false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        // Domain and code are the same in all cases, so the message text alone decides.
        EXPECT_EQ(isStorageFullError(AppError(QStringLiteral("d"), 1, QString::fromUtf8(c.message))), c.full);
    }
    EXPECT_EQ(getMemoryErrorMessages(false),
        QStringLiteral(
            "Your local storage appears to be full. Kindly clear some space and attempt the operation again."));
    EXPECT_TRUE(getMemoryErrorMessages(true).startsWith(
        QStringLiteral("Your cloud folder might have reached its capacity.\nPlease clear some space")));
    // Three line breaks, so the cloud message has four lines; its beginning is compared above and
    // the rest only through this count.
    EXPECT_EQ(getMemoryErrorMessages(true).count(u'\n'), 3);
}

TEST(EmbeddingText, ContextIsJoinedAndLongTextsAreCapped)
{
    Document withContext
        = test::chunk(QStringLiteral("i"), QStringLiteral("body"), QStringLiteral("/s"), 0, QStringLiteral("Title"));
    EXPECT_EQ(embeddingTextFor(withContext), QStringLiteral("Title\nbody"));
    Document longChunk = test::chunk(QStringLiteral("i"), QString(10000, u'x'), QStringLiteral("/s"));
    const QString capped = embeddingTextFor(longChunk);
    // 2500 characters of text plus the three dots. No context was given, so no line break is put
    // in front.
    EXPECT_EQ(capped.size(), 2503);
    EXPECT_TRUE(capped.endsWith(QStringLiteral("...")));
}

} // namespace corvane::vector_store_test
