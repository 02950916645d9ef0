// Two runs on one brain from two processes: the second is refused in words naming the first, and the
// brain ends as the first left it, every chunk with its vector.

#include "IndexingTestSupport.h"

#include "index/vector/VectorStore.h"

#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <atomic>

namespace corvane::indexing_writers_test {

using namespace indexingtest;

TEST(IndexingWriters, ASecondRunOnABrainAnotherProcessIsAddingToIsRefusedNamingItAndLeavesTheBrainWhole)
{
    constexpr int notes = 30;
    QTemporaryDir dir;
    const QString docs = dir.filePath(QStringLiteral("docs"));
    const QString brains = dir.filePath(QStringLiteral("brains"));
    writeNotes(docs, notes);
    const ModelPreference model { QStringLiteral("OpenAI"), QStringLiteral("custom-embedder") };

    // The other process's first request is held until this process has tried its own run, so the
    // two overlap for certain.
    std::atomic<bool> triedHere { false };
    test::ScriptedServer childServer;
    childServer.respond("POST", QStringLiteral("/v1/embeddings"), [&](const test::RecordedRequest& request) {
        QDeadlineTimer deadline(std::chrono::seconds(60));
        while (!triedHere.load() && !deadline.hasExpired()) {
            QThread::msleep(10);
        }
        return embeddingsAnswer(request);
    });
    QProcess other;
    other.start(QStringLiteral(CORVANE_TEST_INDEX_CUT), { docs, brains, childServer.baseUrl().toString() });
    ASSERT_TRUE(other.waitForStarted());
    QDeadlineTimer started(std::chrono::seconds(60));
    while (childServer.requestsTo("POST", QStringLiteral("/v1/embeddings")).empty() && !started.hasExpired()) {
        QThread::msleep(10);
    }
    ASSERT_FALSE(childServer.requestsTo("POST", QStringLiteral("/v1/embeddings")).empty())
        << other.readAllStandardError().toStdString();

    test::ScriptedServer server;
    auto http = std::make_shared<HttpClient>();
    Result<IndexingReport> second
        = indexFolder(scriptedSessions(brains, server, http, model), docs, QStringLiteral("Research"), model);
    triedHere = true;
    ASSERT_FALSE(second.ok()) << "a second run on a brain another process is adding to is refused";
    const QString words = second.error().message();
    EXPECT_TRUE(words.contains(QStringLiteral("Another program is adding to this brain"))) << words.toStdString();
    EXPECT_TRUE(words.contains(QStringLiteral("corvane_test_index_cut, process %1").arg(other.processId())))
        << "the refusal names the other: " << words.toStdString();
    EXPECT_TRUE(embeddedTexts(server).isEmpty()) << "the refused run asked for nothing";

    ASSERT_TRUE(other.waitForFinished(120000));
    ASSERT_EQ(other.exitStatus(), QProcess::NormalExit);
    ASSERT_EQ(other.exitCode(), 0) << other.readAllStandardError().toStdString();
    VectorStore::Options options;
    options.preference = model;
    {
        std::shared_ptr<VectorStore> brain
            = VectorStore::open(IndexingSessions(brains, {}).brainFolder(QStringLiteral("research")), options);
        EXPECT_FALSE(brain->needsReindex().has_value()) << "chunks, vectors and passages agree";
        EXPECT_EQ(brain->chunkCount(), notes) << "the brain holds the other run's notes once each";
    }

    // Once the other run has ended, the brain is free again.
    Result<IndexingReport> after
        = indexFolder(scriptedSessions(brains, server, http, model), docs, QStringLiteral("Research"), model);
    ASSERT_TRUE(after.ok()) << after.error().message().toStdString();
    EXPECT_EQ(after->indexed, notes);
}

} // namespace corvane::indexing_writers_test
