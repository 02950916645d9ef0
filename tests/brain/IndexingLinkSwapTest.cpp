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

    // Once the first batch has been read, and before the second is, every file is put back as a link
    // to the file outside, each in one step as a swap would be. The batches are read one after
    // another and the second is announced on the run's own thread before it is parsed, so the swap
    // falls between the two however loaded the machine is.
    constexpr int batchSize = 5;
    int announced = 0;
    bool swapped = false;
    test::ScriptedServer server;
    serveEmbeddings(server);
    auto sessions = sessionsEmbeddingAt(
        dir.filePath(QStringLiteral("brains")), server.baseUrl(), std::make_shared<HttpClient>(), model);
    IndexingRunServices services = runServices(sessions);
    services.fileProgress
        = [&](const QString&, const std::optional<QString>&, FileIndexingStage stage, const QString&) {
              if (stage != FileIndexingStage::beginIndexing || ++announced != batchSize + 1) {
                  return;
              }
              for (const QString& name : files) {
                  const QString path = docs + u'/' + name;
                  QFile::link(secret, path + QStringLiteral(".swap"));
                  ::rename(QFile::encodeName(path + QStringLiteral(".swap")).constData(),
                      QFile::encodeName(path).constData());
              }
              swapped = true;
          };

    auto graph = std::make_shared<BrainFileGraph>();
    const std::optional<QUuid> root = addFolderRows(*graph, docs);
    ASSERT_TRUE(root.has_value());
    IndexingRequest request { QStringLiteral("brain-1"), QStringLiteral("Research"), model };
    request.batchSize = batchSize;
    request.batchesAtOnce = 1;
    Result<IndexingReport> report = async_test::awaitResult(indexBrain(services, request, graph, { *root }));
    ASSERT_TRUE(report.ok()) << report.error().message().toStdString();
    ASSERT_TRUE(swapped);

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
    // The first batch was read before the swap and is indexed; every other file is skipped.
    EXPECT_EQ(sentNotes.size(), batchSize);
    EXPECT_EQ(skippedInWords, notes + pages - batchSize);
    EXPECT_EQ(report->failed, skippedInWords);
    EXPECT_EQ(report->indexed + report->failed, notes + pages);
}

} // namespace corvane::indexing_link_swap_test
