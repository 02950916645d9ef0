// What a small file that unfolds into much text costs: a sheet whose cells all show one long text
// gives no more than its size allows, says so with its name, and each distinct passage of it is
// asked of the embeddings service once.

#include "IndexingTestSupport.h"

#include "index/vector/VectorStore.h"
#include "testing/ZipFixture.h"

#include <gtest/gtest.h>

#include <QFileInfo>
#include <QSet>
#include <QTemporaryDir>

namespace corvane::indexing_bill_test {

using namespace indexingtest;

/// A workbook of one sheet whose `cells` cells all show the one shared text.
QList<std::pair<QByteArray, QByteArray>> sharedTextWorkbook(const QByteArray& text, int cells)
{
    // The second prefix is needed by the workbook part: its sheet element names its relationship
    // through r:id, which a namespace-aware parser accepts only when xmlns:r is declared.
    const QByteArray ns = R"(xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" )"
                          R"(xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships")";
    QByteArray rows;
    // Cells come in rows of 20, each pointing at entry 0 of the shared strings, so 20000 cells
    // make 1000 rows. The division drops a remainder: 50 cells would give 40.
    for (int r = 0; r < cells / 20; ++r) {
        rows += "<row>" + QByteArray(R"(<c t="s"><v>0</v></c>)").repeated(20) + "</row>";
    }
    // The text goes into the XML unescaped, so it must hold no angle brackets or ampersands. It is
    // written once, however many cells show it.
    return {
        { "[Content_Types].xml",
            R"(<?xml version="1.0"?><Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types"/>)" },
        { "xl/_rels/workbook.xml.rels",
            R"(<?xml version="1.0"?><Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
            R"(<Relationship Id="rId1" Type="worksheet" Target="worksheets/sheet1.xml"/></Relationships>)" },
        { "xl/workbook.xml",
            "<?xml version=\"1.0\"?><workbook " + ns
                + R"(><sheets><sheet name="Tides" sheetId="1" r:id="rId1"/></sheets></workbook>)" },
        { "xl/sharedStrings.xml", "<?xml version=\"1.0\"?><sst " + ns + "><si><t>" + text + "</t></si></sst>" },
        { "xl/worksheets/sheet1.xml",
            "<?xml version=\"1.0\"?><worksheet " + ns + "><sheetData>" + rows + "</sheetData></worksheet>" },
    };
}

TEST(IndexingBill, ASmallSheetOfOneRepeatedTextGivesWhatItsSizeAllowsAndEachPassageIsAskedForOnce)
{
    QTemporaryDir dir;
    const QString docs = dir.filePath(QStringLiteral("docs"));
    QDir().mkpath(docs);
    const QString sheet = docs + QStringLiteral("/tides.xlsx");
    // The phrase is 28 characters long, so 36 of them make a text of 1008, and 20000 cells show
    // 20,160,000 characters.
    ASSERT_TRUE(
        test::writeZip(sheet, sharedTextWorkbook(QByteArray("high tide at the north pier ").repeated(36), 20000)));
    const qint64 bytes = QFileInfo(sheet).size();
    // The sheet part alone is 1000 rows of 431 bytes of XML, so this holds only if the zip's
    // entries are compressed.
    ASSERT_LT(bytes, 8 * 1024) << "a few kilobytes that unfold into twenty million characters";

    test::ScriptedServer server;
    const ModelPreference model { QStringLiteral("OpenAI"), QStringLiteral("custom-embedder") };
    const QString brains = dir.filePath(QStringLiteral("brains"));
    auto sessions = scriptedSessions(brains, server, std::make_shared<HttpClient>(), model);
    auto graph = std::make_shared<BrainFileGraph>();
    const std::optional<QUuid> root = addFolderRows(*graph, docs);
    ASSERT_TRUE(root.has_value());
    Result<IndexingReport> report = async_test::awaitResult(indexBrain(runServices(sessions),
        IndexingRequest { QStringLiteral("brain-1"), QStringLiteral("Research"), model }, graph, { *root }));
    ASSERT_TRUE(report.ok()) << report.error().message().toStdString();
    // A file cut at its allowance still counts as indexed; the cut is told by the notice on its
    // row.
    ASSERT_EQ(report->indexed, 1);

    // Stays empty if no row has the sheet's path or that row carries no error, and the checks on
    // the notice then fail.
    QString notice;
    for (const QUuid& key : graph->keys()) {
        if (graph->path(key) == sheet) {
            notice = graph->row(key).error.value_or(QString());
        }
    }
    // The allowance grows with the size on disk, not the unfolded size, and has a fixed floor for
    // small files.
    const qsizetype allowed = std::max<qsizetype>(smallFileCharacters, bytes * charactersPerFileByte);
    EXPECT_EQ(notice, fileSizeCapNotice(QStringLiteral("tides.xlsx"), allowed, bytes));
    EXPECT_TRUE(notice.contains(u"\u201ctides.xlsx\u201d")) << notice.toStdString();

    const QStringList sent = embeddedTexts(server);
    // A set drops duplicates, so equal sizes mean no text was sent twice.
    EXPECT_EQ(QSet<QString>(sent.cbegin(), sent.cend()).size(), sent.size()) << "no passage is asked for twice";
    VectorStore::Options options;
    options.preference = model;
    std::shared_ptr<VectorStore> brain = VectorStore::open(sessions->brainFolder(QStringLiteral("research")), options);
    // Repeated passages count once per stored copy, since the allowance limits what is kept, not
    // what is distinct.
    qsizetype characters = 0;
    for (const Document& chunk : brain->documents()) {
        characters += chunk.text().size();
    }
    EXPECT_GT(brain->chunkCount(), 10 * sent.size()) << "every passage is kept, each copy with its vector";
    EXPECT_LE(characters, allowed) << "no more than the file's size allows";
    // Without a lower bound, a run that kept next to nothing would meet the cap too.
    EXPECT_GT(characters, allowed / 2);
}

} // namespace corvane::indexing_bill_test
