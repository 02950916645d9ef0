/*
 * Indexes one folder of fixture files and seeded random documents, then compares two readings of
 * each file: the words of its stored chunks, sorted by position, and the words of a fresh parse.
 * The fresh parse is the yardstick, so the test judges what happens to text after parsing, not the
 * parsing itself. Both sides go through the same word splitter and are compared as one string,
 * which makes a lost, repeated or moved word show up as a difference.
 */
#include "IndexingTestSupport.h"

#include "index/fulltext/BM25.h"
#include "index/vector/VectorStore.h"
#include "ingest/ParserDispatch.h"
#include "testing/LongPdf.h"

#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QTemporaryDir>

#include <algorithm>
#include <random>

namespace corvane::chunk_coverage_test {

using namespace indexing;
using namespace indexingtest;

// Keeps only runs of letters and digits, so spacing and punctuation may differ between a chunk and
// the parsed text without failing the comparison. "a-b_c" gives a, b and c.
QStringList wordsOf(const QString& text)
{
    static const QRegularExpression word(QStringLiteral("[\\p{L}\\p{N}]+"));
    QStringList words;
    auto it = word.globalMatch(text);
    while (it.hasNext()) {
        words.append(it.next().captured());
    }
    return words;
}

/// Documents of every shape the splitters meet, each word numbered so a word out of place shows:
/// one-line facts, paragraphs around the size limit, lines no space can cut, headings in a row and
/// at the end, code, rows.
class Generator
{
public:
    explicit Generator(unsigned seed)
        : m_random(seed)
    { }

    // The number carries on from call to call, so one Generator never repeats a numbered word:
    // words(2) gives "w0 w1" and the next call starts at w2.
    QString words(int count)
    {
        QStringList out;
        for (int i = 0; i < count; ++i) {
            out.append(QStringLiteral("w%1").arg(m_next++));
        }
        return out.join(u' ');
    }

    // Both ends are included. Each call advances the shared random state, so adding or moving a
    // call changes everything generated after it for the same seed.
    int between(int low, int high) { return std::uniform_int_distribution<int>(low, high)(m_random); }

    QString paragraph()
    {
        switch (between(0, 4)) {
        case 0:
            return words(between(1, 4)) + u'.'; // a short fact
        case 1:
            return words(between(60, 110)); // around the size limit
        case 2:
            return words(between(2, 8)) + u'\n' + words(between(2, 8)); // lines of one paragraph
        case 3:
            // The run counts as a single word. If it were cut across two chunks it would read back
            // as two words and the comparison would fail.
            return QStringLiteral("x").repeated(between(510, 700)) + u' ' + words(2); // a run with no space
        default:
            return words(between(8, 30));
        }
    }

    QString markdown(bool headings)
    {
        QStringList blocks;
        const int count = between(6, 20);
        for (int i = 0; i < count; ++i) {
            if (headings && between(0, 2) == 0) {
                blocks.append(QString(between(1, 6), u'#') + u' ' + words(between(1, 3)));
                // The second heading draws its own level, so it can be deeper than, equal to or
                // above the one before it.
                if (between(0, 3) == 0) {
                    blocks.append(QString(between(1, 4), u'#') + u' ' + words(1)); // headings in a row
                }
            }
            blocks.append(paragraph());
        }
        // No text follows this heading, so it would be lost if headings were stored only together
        // with the text below them.
        if (headings && between(0, 1) == 0) {
            blocks.append(QStringLiteral("## ") + words(2)); // a heading at the very end
        }
        return blocks.join(QStringLiteral("\n\n")) + u'\n';
    }

    QString html()
    {
        QString page = QStringLiteral("<html><head><title>") + words(2) + QStringLiteral("</title></head><body>");
        for (int i = between(4, 10); i > 0; --i) {
            page += QStringLiteral("<h2>") + words(between(1, 3)) + QStringLiteral("</h2><p>") + words(between(1, 90))
                + QStringLiteral("</p><ul><li>") + words(between(1, 5)) + QStringLiteral("</li></ul>");
        }
        return page + QStringLiteral("</body></html>");
    }

    QString python()
    {
        QString code;
        for (int i = between(5, 15); i > 0; --i) {
            // The first arg fills both %1 places, as arg replaces every occurrence of the lowest
            // marker: i = 7 gives class C7 with method f7. The loop counts down, so names stay
            // distinct within a file.
            code += QStringLiteral("\nclass C%1:\n    def f%1(self):\n        return '%2'\n")
                        .arg(i)
                        .arg(words(between(1, 40)));
            code += QStringLiteral("\ndef g%1():\n    # %2\n    pass\n").arg(i).arg(words(between(1, 30)));
        }
        return code;
    }

    QString csv()
    {
        QString table = QStringLiteral("name,note\n");
        for (int i = between(3, 12); i > 0; --i) {
            table += words(1) + u',' + words(between(1, 6)) + u'\n';
        }
        return table;
    }

private:
    std::mt19937 m_random;
    int m_next = 0;
};

// Indexes the parser fixtures and generated documents through the program's own run, then reads
// the brain's chunk store back: every word the parser read is in a chunk of its file, in order,
// none twice, and the full-text store holds every chunk.
TEST(ChunkCoverageTest, EveryWordOfEveryParsedFileIsInTheStoreInOrder)
{
    // Declared first and so destroyed last, after the store and sessions that work inside it.
    QTemporaryDir dir;
    const QString docs = dir.filePath(QStringLiteral("docs"));
    const QString fixtures = QStringLiteral(CORVANE_TEST_DATA_DIR "/../ingest/fixtures/");
    for (const QString& name : { QStringLiteral("guide.md"), QStringLiteral("letter.docx"), QStringLiteral("deck.pptx"),
             QStringLiteral("numbers.xlsx"), QStringLiteral("people.xlsx"), QStringLiteral("report.pdf"),
             QStringLiteral("table.pdf"), QStringLiteral("table.csv"), QStringLiteral("data.json"),
             QStringLiteral("main.py"), QStringLiteral("Notes.TXT"), QStringLiteral("book.epub"),
             QStringLiteral("message.eml"), QStringLiteral("letter.rtf"), QStringLiteral("notes.pages") }) {
        // The folder has to exist before the copy, which does not create it. Repeating the call
        // for later names is harmless.
        QDir().mkpath(docs);
        ASSERT_TRUE(QFile::copy(fixtures + name, docs + u'/' + name)) << name.toStdString();
    }
    // One Generator writes all six files of a seed, and numbering starts again at w0 for the next
    // seed. Repeats between files do no harm because each file is compared on its own. With 15
    // fixtures and the long PDF the folder holds 15 + 72 + 1 = 88 files.
    for (unsigned seed = 1; seed <= 12; ++seed) {
        Generator make(seed);
        const QString stem = docs + QStringLiteral("/generated%1").arg(seed);
        writeFile(stem + QStringLiteral("-sections.md"), make.markdown(true).toUtf8());
        writeFile(stem + QStringLiteral("-paragraphs.md"), make.markdown(false).toUtf8());
        writeFile(stem + QStringLiteral(".txt"), make.markdown(false).toUtf8());
        writeFile(stem + QStringLiteral(".html"), make.html().toUtf8());
        writeFile(stem + QStringLiteral(".py"), make.python().toUtf8());
        writeFile(stem + QStringLiteral(".csv"), make.csv().toUtf8());
    }
    writeFile(docs + QStringLiteral("/long.pdf"), test::longPdf(9));

    test::ScriptedServer server;
    const ModelPreference model { QStringLiteral("OpenAI"), QStringLiteral("custom-embedder") };
    auto sessions
        = scriptedSessions(dir.filePath(QStringLiteral("brains")), server, std::make_shared<HttpClient>(), model);
    const Result<IndexingReport> report = indexFolder(sessions, docs, QStringLiteral("coverage"), model);
    ASSERT_TRUE(report.ok()) << report.error().describe().toStdString();
    const QStringList files = QDir(docs).entryList(QDir::Files, QDir::Name);
    EXPECT_EQ(report->failed, 0);
    EXPECT_EQ(report->indexed, files.size());

    const QString folder = sessions->brainFolder(QStringLiteral("coverage"));
    VectorStore::Options options;
    options.preference = model;
    auto store = VectorStore::open(folder, options);
    // Grouped by the last part of the source path, ".../docs/guide.md" becoming "guide.md". This
    // works because the folder is flat and its file names are unique.
    QMap<QString, DocumentList> bySource;
    for (const Document& chunk : store->documents()) {
        bySource[chunk.source().section(u'/', -1)].append(chunk);
    }
    BM25 fullText;
    ASSERT_TRUE(fullText.initialize(folder).ok());
    ParserServices parserServices;
    parserServices.scheduler = std::make_shared<ParseScheduler>();
    const ParserDispatch dispatch(parserServices);
    EXPECT_EQ(fullText.getDocumentCount(), store->chunkCount());
    for (const QString& name : files) {
        SCOPED_TRACE(name.toStdString());
        const ParseOutcome parsed = dispatch.parseFile(docs + u'/' + name);
        ASSERT_TRUE(parsed.parsed());
        // A file without chunks yields an empty list here and then fails the word comparison.
        DocumentList chunks = bySource.value(name);
        // The order in which the store returns chunks is not relied on. Chunks with equal
        // positions keep their store order.
        std::stable_sort(
            chunks.begin(), chunks.end(), [](const Document& a, const Document& b) { return a.position < b.position; });
        QStringList stored;
        for (const Document& chunk : chunks) {
            stored.append(wordsOf(chunk.text()));
        }
        const QStringList expected = wordsOf(parsed.text);
        // Two empty word lists would compare equal, so a file that parsed to nothing must stop the
        // test here.
        ASSERT_FALSE(expected.isEmpty());
        EXPECT_EQ(stored.join(u' ').toStdString(), expected.join(u' ').toStdString());
    }
}

} // namespace corvane::chunk_coverage_test
