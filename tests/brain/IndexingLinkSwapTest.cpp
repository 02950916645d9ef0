// Files swapped for links to a file outside the folder while a run reads the folder: none of the
// outside file's text leaves, and each swapped file the run had not read yet is skipped in words.

#include "IndexingTestSupport.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>

#include <atomic>

namespace corvane::indexing_link_swap_test {

using namespace indexingtest;

TEST(IndexingLinkSwap, AFileSwappedForALinkOutsideTheFolderDuringARunIsSkippedInWordsAndNeverSent)
{
    constexpr int notes = 120;
    constexpr int pages = 10;
    QTemporaryDir dir;
    const QString docs = dir.filePath(QStringLiteral("docs"));
    const QString secret = dir.filePath(QStringLiteral("elsewhere/secret.txt"));
    writeFile(secret, "The vault code is 4417 and lives outside the folder.");
    writeNotes(docs, notes);
    // Pages are read by the web reader, not the document parsers, and are held to the folder too.
    for (int i = 0; i < pages; ++i) {
        writeFile(docs + QStringLiteral("/page-%1.html").arg(i),
            QStringLiteral("<html><body><article><h1>Tides</h1><p>%1 It goes on about the harbour, the boats at "
                           "their moorings and the hour the water turns, as a page of the harbour's notes does.</p>"
                           "</article></body></html>")
                .arg(noteText(notes + i))
                .toUtf8());
    }
    const QStringList files = QDir(docs).entryList(QDir::Files);
    const ModelPreference model { QStringLiteral("OpenAI"), QStringLiteral("custom-embedder") };

    // Once the run has listed the folder and sent its first texts, every file is put back as a link
    // to the file outside, each in one step as a swap would be.
    std::atomic<bool> swapped { false };
    test::ScriptedServer server;
    server.respond("POST", QStringLiteral("/v1/embeddings"), [&](const test::RecordedRequest& request) {
        if (!swapped.exchange(true)) {
            for (const QString& name : files) {
                const QString path = docs + u'/' + name;
                QFile::link(secret, path + QStringLiteral(".swap"));
                ::rename(
                    QFile::encodeName(path + QStringLiteral(".swap")).constData(), QFile::encodeName(path).constData());
            }
        }
        return embeddingsAnswer(request);
    });
    auto sessions = sessionsEmbeddingAt(
        dir.filePath(QStringLiteral("brains")), server.baseUrl(), std::make_shared<HttpClient>(), model);

    auto graph = std::make_shared<BrainFileGraph>();
    const std::optional<QUuid> root = addFolderRows(*graph, docs);
    ASSERT_TRUE(root.has_value());
    IndexingRequest request { QStringLiteral("brain-1"), QStringLiteral("Research"), model };
    request.batchSize = 5;
    request.batchesAtOnce = 1;
    Result<IndexingReport> report
        = async_test::awaitResult(indexBrain(runServices(sessions), request, graph, { *root }));
    ASSERT_TRUE(report.ok()) << report.error().message().toStdString();
    ASSERT_TRUE(swapped.load());

    const QStringList sent = embeddedTexts(server);
    for (const QString& text : sent) {
        EXPECT_FALSE(text.contains(u"vault code")) << "the outside file's text was sent: " << text.toStdString();
    }
    QSet<QString> sentNotes;
    static const QRegularExpression marks(QStringLiteral("mark\\d+x"));
    for (const QString& text : sent) {
        for (const QRegularExpressionMatch& found : marks.globalMatch(text)) {
            sentNotes.insert(found.captured());
        }
    }
    int skippedInWords = 0;
    for (const QUuid& key : graph->keys()) {
        const BrainFiles& row = graph->row(key);
        const QString path = graph->path(key);
        if (!path.endsWith(u".txt") && !path.endsWith(u".html")) {
            continue;
        }
        const int number = QFileInfo(path).completeBaseName().section(u'-', -1).toInt();
        const QString mark = QStringLiteral("mark%1x").arg(path.endsWith(u".html") ? notes + number : number);
        if (sentNotes.contains(mark)) {
            continue; // read before the swap
        }
        ++skippedInWords;
        EXPECT_EQ(row.error.value_or(QString()),
            QStringLiteral(
                "It became a link to a file outside the folder after the folder was listed, so it was not read."))
            << path.toStdString();
    }
    EXPECT_GT(skippedInWords, notes / 2) << "most files were swapped before the run read them";
    EXPECT_EQ(report->failed, skippedInWords);
    EXPECT_EQ(report->indexed + report->failed, notes + pages);
}

} // namespace corvane::indexing_link_swap_test
