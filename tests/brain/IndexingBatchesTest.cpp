#include "IndexingTestSupport.h"

#include "brain/BrainFileHub.h"
#include "brain/BrainFileSync.h"
#include "brain/indexing/IndexingHub.h"
#include "brain/indexing/IndexingRun.h"
#include "foundation/CallbackAwaitable.h"
#include "foundation/Tasks.h"
#include "index/embeddings/EmbeddingRateLimiter.h"
#include "index/vector/VectorStore.h"
#include "ingest/ParserDispatch.h"
#include "testing/AsyncTestSupport.h"

#include <gtest/gtest.h>

#include <QMutex>
#include <QTemporaryDir>

#include <QCoroTimer>

#include <algorithm>
#include <mutex>
#include <vector>

namespace corvane::indexing_batches_test {

using async_test::processEventsUntil;
using namespace indexing;

/// An embeddings service whose answers the test gives, in whatever order it likes: each request
/// waits until the test answers it with vectors or with a failure.
class HeldEmbedder : public Embedder
{
public:
    struct Request
    {
        QStringList texts;
        Completion<Result<EmbeddingResponse>> answer;
    };

    QCoro::Task<Result<EmbeddingResponse>> embedBatch(QStringList texts, ModelPreference, int) override
    {
        {
            std::lock_guard lock(m_mutex);
            ++m_inFlight;
            m_mostInFlight = std::max(m_mostInFlight, m_inFlight);
            m_asked.push_back(texts);
        }
        // Asked from the run's thread; the test answers from its own.
        auto answered
            = awaitCallback<Result<EmbeddingResponse>>([this, texts](Completion<Result<EmbeddingResponse>> done) {
                  std::lock_guard lock(m_mutex);
                  m_waiting.push_back({ texts, std::move(done) });
              });
        Result<EmbeddingResponse> reply = co_await std::move(answered);
        {
            std::lock_guard lock(m_mutex);
            --m_inFlight;
        }
        co_return reply;
    }

    /// Answers the waiting request at `index` (0: the oldest).
    void answer(size_t index, bool fails = false)
    {
        Request request;
        {
            std::lock_guard lock(m_mutex);
            request = std::move(m_waiting.at(index));
            m_waiting.erase(m_waiting.begin() + qsizetype(index));
        }
        if (fails) {
            request.answer(AppError(QStringLiteral("API"), 500, QStringLiteral("The service failed.")));
            return;
        }
        EmbeddingResponse response { QStringLiteral("list"), {}, QStringLiteral("m"), { std::nullopt, 1 } };
        for (qsizetype i = 0; i < request.texts.size(); ++i) {
            response.data.append({ QStringLiteral("embedding"), i, QList<double>(8, 0.125 * double(i + 1)) });
        }
        request.answer(response);
    }

    size_t waitingCount() const
    {
        std::lock_guard lock(m_mutex);
        return m_waiting.size();
    }
    /// The texts of the waiting requests, oldest first.
    std::vector<QStringList> waitingTexts() const
    {
        std::lock_guard lock(m_mutex);
        std::vector<QStringList> texts;
        for (const Request& request : m_waiting) {
            texts.push_back(request.texts);
        }
        return texts;
    }
    int mostInFlight() const
    {
        std::lock_guard lock(m_mutex);
        return m_mostInFlight;
    }
    /// The texts of every request so far, in the order they came.
    std::vector<QStringList> asked() const
    {
        std::lock_guard lock(m_mutex);
        return m_asked;
    }

private:
    mutable std::mutex m_mutex;
    std::vector<Request> m_waiting;
    std::vector<QStringList> m_asked;
    int m_inFlight = 0;
    int m_mostInFlight = 0;
};

/// Makes texts ready to send as redaction hands out placeholders: every text gets the next number
/// of one count, so the numbers a request carries tell when its texts were made ready. Some notes
/// take longer than others, as texts with more to find do.
/// Texts are made ready on the run's thread while the test reads what was made on its own.
struct NumberedTexts
{
    int next() const
    {
        const QMutexLocker locker(&lock);
        return madeCount;
    }
    /// The notes made ready, in the order their making began.
    QList<int> notes() const
    {
        const QMutexLocker locker(&lock);
        return begun;
    }

    mutable QMutex lock;
    int madeCount = 0;
    QList<int> begun;
};

QCoro::Task<Result<QStringList>> numbered(std::shared_ptr<NumberedTexts> count, QStringList texts)
{
    const int note = texts.join(u' ').section(u' ', 1, 1).toInt();
    {
        const QMutexLocker locker(&count->lock);
        count->begun.append(note);
    }
    auto finding = QCoro::sleepFor(std::chrono::milliseconds(note % 2 == 1 ? 30 : 1));
    co_await std::move(finding);
    const QMutexLocker locker(&count->lock);
    for (QString& text : texts) {
        text += QStringLiteral(" #%1").arg(count->madeCount++);
    }
    co_return texts;
}

QCoro::Task<void> keep(
    QCoro::Task<Result<IndexingReport>> task, std::shared_ptr<std::optional<Result<IndexingReport>>> out)
{
    out->emplace(co_await std::move(task));
}

/// A folder of one-line notes, one chunk each, indexed with batches of one file, so that every
/// note is a batch of its own and makes one request.
class IndexingBatchesTest : public ::testing::Test
{
protected:
    IndexingBatchesTest()
    {
        QDir().mkpath(dir.filePath(QStringLiteral("notes")));
        for (int i = 0; i < 8; ++i) {
            indexingtest::writeFile(dir.filePath(QStringLiteral("notes/note%1.txt").arg(i)),
                QStringLiteral("Note %1 about the roadmap.").arg(i).toUtf8());
        }
    }

    /// Starts the run over the notes for `provider`'s model; with `made`, the texts leave as
    /// `numbered` makes them.
    void start(const QString& provider, std::shared_ptr<NumberedTexts> made = nullptr)
    {
        model = ModelPreference { provider, QStringLiteral("small-embedder") };
        sessions = std::make_shared<IndexingSessions>(
            dir.filePath(QStringLiteral("brains")), [embedder = embedder](const ModelPreference&) { return embedder; },
            std::make_shared<EmbeddingRateLimiterManager>(
                EmbeddingRateLimiterManager::Options { std::make_shared<ManualPacingScheduler>() }));
        if (made) {
            sessions->setSentTexts(
                [made](QStringList texts, QString, ModelPreference) { return numbered(made, std::move(texts)); });
        }
        ParserServices parserServices;
        parserServices.scheduler = std::make_shared<ParseScheduler>();
        services.hub = std::make_shared<IndexingHub>(IndexingHubServices { sessions, nullptr, {} });
        services.parsers = std::make_shared<ParserCaller>(std::make_shared<ParserDispatch>(parserServices));
        auto entry = BrainFileHub::getAllLocalFiles(dir.filePath(QStringLiteral("notes")), {});
        ASSERT_TRUE(entry.ok() && entry->has_value());
        root = BrainFileHub::addLocalRows(*graph, **entry, {});
        IndexingRequest request { QStringLiteral("brain-1"), QStringLiteral("Notes"), model };
        request.batchSize = 1;
        detach(keep(indexBrain(services, request, graph, { root }), report), QStringLiteral("indexing run"));
    }

    /// The note a request is for.
    static int noteOf(const QStringList& texts) { return texts.join(u' ').section(u' ', 1, 1).toInt(); }
    /// The number `numbered` gave a request's text.
    static int numberOf(const QStringList& texts) { return texts.join(u' ').section(u'#', -1).toInt(); }

    /// The run indexed the first `count` notes of its order and left the others as not indexed.
    void expectOnlyTheFirstIndexed(int count)
    {
        EXPECT_EQ(report->value()->indexed, count);
        const QList<int> order = notesInRunOrder();
        ASSERT_EQ(order.size(), 8);
        EXPECT_EQ(notesInTheBrain(), order.mid(0, count));
        for (const int note : order.mid(count)) {
            SCOPED_TRACE(note);
            EXPECT_EQ(status(note), rawValue(FileLoadedType::NotIndexed));
        }
    }

    /// Answers the requests one at a time as they come, until the run reports; never more than one
    /// request waits.
    void answerInTurn()
    {
        while (!report->has_value()) {
            if (embedder->waitingCount() > 0) {
                EXPECT_EQ(embedder->waitingCount(), 1u) << "two requests at once to a server that answers one";
                embedder->answer(0);
            }
            QCoreApplication::processEvents();
        }
    }

    /// The notes the brain holds, in the order of its rows.
    QList<int> notesInTheBrain() const
    {
        VectorStore::Options options;
        options.preference = model;
        auto store = VectorStore::open(sessions->brainFolder(QStringLiteral("notes")), options);
        QList<int> notes;
        for (const Document& chunk : store->documents()) {
            notes.append(chunk.text().section(u' ', 1, 1).toInt());
        }
        return notes;
    }

    /// The notes in the order the run took them up (the order of its batches).
    QList<int> notesInRunOrder() const
    {
        QList<int> notes;
        if (report->has_value() && report->value().ok()) {
            for (const QUuid& key : report->value()->toIndex) {
                notes.append(graph->path(key).section(QStringLiteral("note"), -1).section(u'.', 0, 0).toInt());
            }
        }
        return notes;
    }

    qint16 status(int note) const
    {
        for (const QUuid& key : BrainFileHub::getBrainFileArray(*graph, root)) {
            if (graph->path(key).endsWith(QStringLiteral("/note%1.txt").arg(note))) {
                return graph->row(key).isLoaded;
            }
        }
        ADD_FAILURE() << "no row for note " << note;
        return -1;
    }

    QTemporaryDir dir;
    std::shared_ptr<HeldEmbedder> embedder = std::make_shared<HeldEmbedder>();
    ModelPreference model;
    std::shared_ptr<IndexingSessions> sessions;
    IndexingRunServices services;
    std::shared_ptr<BrainFileGraph> graph = std::make_shared<BrainFileGraph>();
    QUuid root;
    std::shared_ptr<std::optional<Result<IndexingReport>>> report
        = std::make_shared<std::optional<Result<IndexingReport>>>();
};

// Notes of one chunk each are embedded four batches at a time, as many requests as the pacer lets
// run at once; answered in any order, they go into the brain in the order of the files, and a
// request that fails marks its own note only.
TEST_F(IndexingBatchesTest, SmallNotesAreEmbeddedSideBySideAndGoIntoTheBrainInTheirOrder)
{
    start(QStringLiteral("OpenAI"));
    ASSERT_TRUE(processEventsUntil([&] { return embedder->waitingCount() == 4; }));
    for (int turn = 0; turn < 20; ++turn) {
        QCoreApplication::processEvents();
    }
    EXPECT_EQ(embedder->waitingCount(), 4u) << "more batches ran at once than requests may";
    QList<int> first;
    for (const QStringList& texts : embedder->waitingTexts()) {
        first.append(noteOf(texts));
    }

    // The latest first; note 2's service fails.
    while (!report->has_value()) {
        if ((embedder->waitingCount() == 0)) {
            QCoreApplication::processEvents();
            continue;
        }
        const size_t last = embedder->waitingCount() - 1;
        embedder->answer(last, noteOf(embedder->waitingTexts()[last]) == 2);
        QCoreApplication::processEvents();
    }
    ASSERT_TRUE(report->value().ok()) << report->value().error().describe().toStdString();
    EXPECT_EQ(report->value()->indexed, 7);
    EXPECT_EQ(report->value()->failed, 1);
    EXPECT_EQ(embedder->mostInFlight(), 4);
    const QList<int> order = notesInRunOrder();
    ASSERT_EQ(order.size(), 8);
    std::sort(first.begin(), first.end());
    QList<int> firstBatches = order.mid(0, 4);
    std::sort(firstBatches.begin(), firstBatches.end());
    EXPECT_EQ(first, firstBatches) << "the first requests are not those of the first batches";
    QList<int> expected = order;
    expected.removeAll(2);
    EXPECT_EQ(notesInTheBrain(), expected);
    for (int note = 0; note < 8; ++note) {
        SCOPED_TRACE(note);
        EXPECT_EQ(status(note), rawValue(note == 2 ? FileLoadedType::BackEndIssue : FileLoadedType::Indexed));
    }
}

// A server of the user's own answers one request at a time: its batches go one after another.
TEST_F(IndexingBatchesTest, ALocalServersBatchesGoOneAfterAnother)
{
    start(QStringLiteral("Custom AI"));
    while (!report->has_value()) {
        if (!(embedder->waitingCount() == 0)) {
            EXPECT_EQ(embedder->waitingCount(), 1u);
            embedder->answer(0);
        }
        QCoreApplication::processEvents();
    }
    ASSERT_TRUE(report->value().ok());
    EXPECT_EQ(report->value()->indexed, 8);
    EXPECT_EQ(embedder->mostInFlight(), 1);
    EXPECT_EQ(notesInTheBrain(), notesInRunOrder());
}

// A pause lets the batches under way end and starts no other.
TEST_F(IndexingBatchesTest, APauseStartsNoFurtherBatch)
{
    start(QStringLiteral("OpenAI"));
    ASSERT_TRUE(processEventsUntil([&] { return embedder->waitingCount() == 4; }));
    ASSERT_TRUE(services.hub->pause());
    while (!report->has_value()) {
        if (!(embedder->waitingCount() == 0)) {
            embedder->answer(0);
        }
        QCoreApplication::processEvents();
    }
    ASSERT_TRUE(report->value().ok());
    expectOnlyTheFirstIndexed(4);
}

// The next batch for a server of the user's own is read and made ready to send while the one before
// waits for its vectors, and only one ahead; the requests still go one at a time, in the batches'
// order, each with the texts as made in that order.
TEST_F(IndexingBatchesTest, ALocalServersNextBatchIsMadeReadyWhileTheOneBeforeWaits)
{
    auto made = std::make_shared<NumberedTexts>();
    start(QStringLiteral("Custom AI"), made);
    ASSERT_TRUE(processEventsUntil([&] { return embedder->waitingCount() == 1 && made->next() == 2; }))
        << "the second batch was not made ready while the first waited";
    for (int turn = 0; turn < 20; ++turn) {
        QCoreApplication::processEvents();
    }
    EXPECT_EQ(embedder->waitingCount(), 1u);
    EXPECT_EQ(made->notes().size(), 2) << "more than one batch ran ahead";
    answerInTurn();
    ASSERT_TRUE(report->value().ok()) << report->value().error().describe().toStdString();
    EXPECT_EQ(report->value()->indexed, 8);
    EXPECT_EQ(embedder->mostInFlight(), 1);
    const QList<int> order = notesInRunOrder();
    EXPECT_EQ(made->notes(), order) << "the texts were not made ready in the batches' order";
    const std::vector<QStringList> asked = embedder->asked();
    ASSERT_EQ(asked.size(), 8u);
    for (size_t i = 0; i < asked.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(noteOf(asked[i]), order[qsizetype(i)]);
        EXPECT_EQ(numberOf(asked[i]), int(i));
    }
    EXPECT_EQ(notesInTheBrain(), order);
}

// A request that fails while the next batch is already made ready marks its own note only; the next
// batch goes as it was made, and the brain keeps the others in their order.
TEST_F(IndexingBatchesTest, ALocalServersFailedRequestLeavesTheBatchMadeReadyBehindItAsMade)
{
    auto made = std::make_shared<NumberedTexts>();
    start(QStringLiteral("Custom AI"), made);
    // The first two answered; the third fails once the fourth is made ready.
    for (int answered = 0; answered < 2; ++answered) {
        ASSERT_TRUE(processEventsUntil([&] { return embedder->waitingCount() == 1; }));
        embedder->answer(0);
    }
    ASSERT_TRUE(processEventsUntil([&] { return embedder->waitingCount() == 1 && made->next() == 4; }));
    const int third = noteOf(embedder->waitingTexts().front());
    embedder->answer(0, true);
    answerInTurn();
    ASSERT_TRUE(report->value().ok()) << report->value().error().describe().toStdString();
    EXPECT_EQ(report->value()->indexed, 7);
    EXPECT_EQ(report->value()->failed, 1);
    const QList<int> order = notesInRunOrder();
    ASSERT_EQ(order.size(), 8);
    EXPECT_EQ(third, order[2]);
    const std::vector<QStringList> asked = embedder->asked();
    ASSERT_EQ(asked.size(), 8u) << "a note was asked for twice, or not at all";
    for (size_t i = 0; i < asked.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(noteOf(asked[i]), order[qsizetype(i)]);
        EXPECT_EQ(numberOf(asked[i]), int(i)) << "a batch's texts were made again, or out of order";
    }
    QList<int> expected = order;
    expected.removeAll(third);
    EXPECT_EQ(notesInTheBrain(), expected);
    for (int note = 0; note < 8; ++note) {
        SCOPED_TRACE(note);
        EXPECT_EQ(status(note), rawValue(note == third ? FileLoadedType::BackEndIssue : FileLoadedType::Indexed));
    }
}

// A pause while a batch waits for its vectors lets that batch end; the batch made ready behind it
// sends nothing and its note is left as the notes not started are.
TEST_F(IndexingBatchesTest, APauseSendsNothingOfTheBatchMadeReadyBehindTheOneInFlight)
{
    auto made = std::make_shared<NumberedTexts>();
    start(QStringLiteral("Custom AI"), made);
    ASSERT_TRUE(processEventsUntil([&] { return embedder->waitingCount() == 1 && made->next() == 2; }));
    ASSERT_TRUE(services.hub->pause());
    for (int turn = 0; turn < 20; ++turn) {
        QCoreApplication::processEvents();
    }
    embedder->answer(0);
    answerInTurn();
    ASSERT_TRUE(report->value().ok()) << report->value().error().describe().toStdString();
    EXPECT_EQ(embedder->asked().size(), 1u) << "a request went after the pause";
    expectOnlyTheFirstIndexed(1);
}

} // namespace corvane::indexing_batches_test
