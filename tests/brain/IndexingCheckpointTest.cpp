// An add that a kill ends part-way through, run again: what the killed run had saved is not
// embedded a second time.

#include "IndexingTestSupport.h"

#include "index/vector/VectorStore.h"

#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>
#include <QThread>

#include <atomic>
#include <csignal>

namespace corvane::indexing_checkpoint_test {

using namespace indexingtest;

/// The note a text sent for embedding was cut from; -1 for none.
int noteOf(const QString& sent)
{
    const qsizetype at = sent.indexOf(u"mark");
    return at < 0 ? -1 : sent.mid(at + 4, sent.indexOf(u'x', at) - at - 4).toInt();
}

TEST(IndexingCheckpoints, AnAddKilledPartWayKeepsWhatItSavedAndTheAddAgainEmbedsOnlyTheRest)
{
    constexpr int notes = 200;
    QTemporaryDir dir;
    const QString docs = dir.filePath(QStringLiteral("docs"));
    const QString brains = dir.filePath(QStringLiteral("brains"));
    writeNotes(docs, notes);
    const ModelPreference model { QStringLiteral("OpenAI"), QStringLiteral("custom-embedder") };
    auto http = std::make_shared<HttpClient>();
    const QString brain = IndexingSessions(brains, {}).brainFolder(QStringLiteral("research"));

    // Ten notes a request: the run is killed as it asks for the twelfth batch, once it has saved.
    constexpr int killAt = 12;
    test::ScriptedServer server;
    std::atomic<qint64> child { 0 };
    std::atomic<int> asked { 0 };
    server.respond("POST", QStringLiteral("/v1/embeddings"), [&](const test::RecordedRequest& request) {
        if (++asked == killAt) {
            QDeadlineTimer saved(std::chrono::seconds(30));
            while (!QFile::exists(brain + QStringLiteral("/index.stamp")) && !saved.hasExpired()) {
                QThread::msleep(10);
            }
            ::kill(pid_t(child.load()), SIGKILL);
        }
        return embeddingsAnswer(request);
    });
    QProcess adding;
    adding.start(QStringLiteral(CORVANE_TEST_INDEX_CUT), { docs, brains, server.baseUrl().toString() });
    ASSERT_TRUE(adding.waitForStarted());
    child = adding.processId();
    ASSERT_TRUE(adding.waitForFinished(120000));
    ASSERT_EQ(adding.exitStatus(), QProcess::CrashExit) << adding.readAllStandardError().toStdString();

    QSet<int> kept;
    {
        VectorStore::Options options;
        options.preference = model;
        std::shared_ptr<VectorStore> store = VectorStore::open(brain, options);
        ASSERT_FALSE(store->needsReindex().has_value());
        for (const Document& chunk : store->documents()) {
            kept.insert(noteOf(chunk.text()));
        }
    }
    EXPECT_FALSE(kept.isEmpty()) << "the killed run saved the files it had finished as it went";
    EXPECT_LT(kept.size(), notes);

    // The add again, as "Add them" runs it: every file is read again, and only the files the
    // killed run had not saved are embedded. It asks a server of its own: a batch the killed run
    // had sent may still be read by the first server after the kill, on a loaded machine while
    // the add again runs, and would count as the add again's.
    test::ScriptedServer again;
    serveEmbeddings(again);
    Result<IndexingReport> report = indexFolder(
        sessionsEmbeddingAt(brains, again.baseUrl(), http, model), docs, QStringLiteral("Research"), model);
    ASSERT_TRUE(report.ok()) << report.error().message().toStdString();
    EXPECT_EQ(report->indexed, notes);
    const QStringList sentAgain = embeddedTexts(again);
    QSet<int> resent;
    for (const QString& text : sentAgain) {
        resent.insert(noteOf(text));
    }
    EXPECT_EQ(sentAgain.size(), notes - kept.size()) << "each file not saved is embedded once";
    EXPECT_TRUE((resent & kept).isEmpty()) << "no file the killed run saved is embedded again";

    VectorStore::Options options;
    options.preference = model;
    EXPECT_EQ(VectorStore::open(brain, options)->chunkCount(), notes);
}

} // namespace corvane::indexing_checkpoint_test
