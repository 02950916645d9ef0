/*
 * Exercises indexing sessions against a temporary directory, with vectors computed locally in
 * place of an embedding service. Many cases follow one path: start a session for a brain and a
 * model, index texts or files, end the session, then read the brain's index.json back through a
 * separate DocumentManager. What a session holds and what is on disk can thus be told apart, which
 * the cases on flushing, checkpoints and abandoned sessions depend on. The cases on cutting call
 * formatSplit directly and open no session. The last ones follow the width of a brain's vectors
 * from its index to a question.
 */
#include "brain/IndexingSessions.h"
#include "foundation/TurnOrder.h"
#include "index/document/DocumentManager.h"
#include "index/vector/HybridRetrieval.h"
#include "ingest/ParserDispatch.h"
#include "testing/AsyncTestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

namespace corvane::indexing_sessions_test {

using async_test::awaitResult;

/// Vectors of `width` components (four unless set) derived from each text; counts the texts it
/// was asked for.
class HashingEmbedder : public Embedder
{
public:
    // Answers without suspending. Equal texts get equal vectors, because each component is one
    // byte of the text's MD5 digest.
    QCoro::Task<Result<EmbeddingResponse>> embedBatch(QStringList texts, ModelPreference, int) override
    {
        // Counted in texts, not calls, so a zero here proves that no text reached the embedder.
        embedded += int(texts.size());
        EmbeddingResponse response { QStringLiteral("list"), {}, QStringLiteral("m"), { std::nullopt, texts.size() } };
        for (qsizetype i = 0; i < texts.size(); ++i) {
            const QByteArray hash = QCryptographicHash::hash(texts[i].toUtf8(), QCryptographicHash::Md5);
            QList<double> vector;
            // An MD5 digest has 16 bytes, so width must stay between 0 and 16 or hash[c] reads
            // past its end.
            for (int c = 0; c < width; ++c) {
                // The cast to quint8 keeps components between 0 and 255: a byte 0xff becomes
                // 255.0, where a signed char would give -1.0.
                vector.append(double(quint8(hash[c])));
            }
            response.data.append({ QStringLiteral("embedding"), i, vector });
        }
        co_return response;
    }
    int embedded = 0;
    // Read anew for every batch, so a test can change it between two sessions to stand for a model
    // with other vectors.
    int width = 4;
};

/// A question's embedding: records the width it was asked at.
class WidthRecorder : public QueryEmbedder
{
public:
    // Notes the width first and then fails, so a question ends right after the step the test is
    // about and needs no vector.
    QCoro::Task<Result<EmbeddingResponse>> embedQuery(QString, ModelPreference, int dimension) override
    {
        asked.append(dimension);
        co_return AppError(QStringLiteral("API"), 1, QStringLiteral("only the width is wanted"));
    }
    QList<int> asked;
};

// Gives each test an empty directory of brains and one IndexingSessions over it. The member order
// matters: dir is built before sessions, whose constructor takes its path, and both dir and
// embedder are destroyed after sessions.
class IndexingSessionsTest : public ::testing::Test
{
protected:
    // The factory captures this and looks up the embedder when it is called, whatever model it is
    // asked for. The limiter gets a pacing scheduler of its own, so tests share no pacing state.
    IndexingSessionsTest()
        : sessions(
            dir.path(), [this](const ModelPreference&) { return embedder; },
            std::make_shared<EmbeddingRateLimiterManager>(
                EmbeddingRateLimiterManager::Options { std::make_shared<ManualPacingScheduler>() }))
    { }

    // Blocks until the batch is done. A session for the same brain and model must be open; without
    // one the result carries an error.
    IndexBatchResult index(const QString& brain, QList<FileMetadata> files, ModelPreference preference)
    {
        return awaitResult(sessions.indexBatch(brain, preference, std::move(files)));
    }

    // Opens the index file afresh on each call, so it counts what has been saved and leaves out
    // chunks a running session still holds in memory. A brain with nothing saved yet counts 0.
    qsizetype storedChunks(const QString& brain)
    {
        return DocumentManager(sessions.brainFolder(brain) + QStringLiteral("/index.json")).size();
    }

    QTemporaryDir dir;
    std::shared_ptr<HashingEmbedder> embedder = std::make_shared<HashingEmbedder>();
    IndexingSessions sessions;
    // A model name with no width known in advance: asked about a brain without an index,
    // brainDimension answers -1 for it.
    ModelPreference model { QStringLiteral("OpenAI"), QStringLiteral("custom-embedder") };
};

TEST_F(IndexingSessionsTest, AnEmptyParseKeepsAFilesChunksAndTextThatReadsLikeAnErrorIsIndexed)
{
    // The first batch gives both files a chunk, so that the second has something to keep for one
    // and to replace for the other.
    ASSERT_TRUE(sessions.startSession(QStringLiteral("work"), model).ok());
    IndexBatchResult first = index(QStringLiteral("work"),
        { { QStringLiteral("/a.txt"), QStringLiteral("alpha text") },
            { QStringLiteral("/b.txt"), QStringLiteral("beta text") } },
        model);
    EXPECT_TRUE(first.error.isEmpty()) << first.error.toStdString();
    // A troubleshooting note is a note: only the parse outcome says a parse failed.
    const QString troubleshooting = QStringLiteral("Error: disk quota exceeded means the share is full.");
    // Three inputs that could be mistaken for failures: an empty text, a text that opens with
    // "Error:", and one worded like the parser's own message for an empty file. The last two are
    // ordinary content here and must be stored.
    IndexBatchResult second = index(QStringLiteral("work"),
        { { QStringLiteral("/a.txt"), QString() }, { QStringLiteral("/b.txt"), troubleshooting },
            { QStringLiteral("/c.txt"), QStringLiteral("No content extracted.") } },
        model);
    EXPECT_TRUE(second.error.isEmpty()) << second.error.toStdString();
    // The keys name every file handed in, in order, including the one whose empty text changed
    // nothing.
    EXPECT_EQ(
        second.keys, (QStringList { QStringLiteral("/a.txt"), QStringLiteral("/b.txt"), QStringLiteral("/c.txt") }));
    ASSERT_TRUE(sessions.endSession(QStringLiteral("work"), model).ok());
    const DocumentManager stored(sessions.brainFolder(QStringLiteral("work")) + QStringLiteral("/index.json"));
    // Grouping by source into lists, not single texts, lets the checks below also catch a chunk
    // stored twice or an old one left beside its replacement.
    QMap<QString, QStringList> texts;
    for (const Document& d : stored.documents()) {
        texts[d.source()].append(d.text());
    }
    EXPECT_EQ(texts.value(QStringLiteral("/a.txt")), QStringList { QStringLiteral("alpha text") })
        << "an empty parse keeps what was indexed";
    // One entry means that "beta text" was replaced by the new note, not joined by it.
    EXPECT_EQ(texts.value(QStringLiteral("/b.txt")), QStringList { troubleshooting });
    EXPECT_EQ(texts.value(QStringLiteral("/c.txt")), QStringList { QStringLiteral("No content extracted.") });
    EXPECT_GT(QFileInfo(sessions.brainFolder(QStringLiteral("work")) + QStringLiteral("/index.json")).size(), 0)
        << "the batches are saved in the brain's folder";
}

TEST_F(IndexingSessionsTest, FilesAreParsedOnTheWayInAndFailedOnesAreReportedNotIndexed)
{
    ASSERT_TRUE(sessions.startSession(QStringLiteral("work"), model).ok());
    // The upper-case extension checks that a parser is chosen regardless of case.
    const QString good = dir.filePath(QStringLiteral("Notes.TXT"));
    const QString code = dir.filePath(QStringLiteral("tool.py"));
    const QString empty = dir.filePath(QStringLiteral("empty.md"));
    const QString latin = dir.filePath(QStringLiteral("latin.txt"));
    const QString missing = dir.filePath(QStringLiteral("missing.docx"));
    // The third file holds nothing but white space, which counts as no content. In the fourth,
    // byte 0xE9 opens a three-byte UTF-8 sequence that never continues, so the text cannot be
    // decoded. The path in missing is deliberately left out and no file is made for it.
    const QList<std::pair<QString, QByteArray>> files { { good, "Plain words in a note." },
        { code, "def main():\n    return 1\n" }, { empty, "  \n" }, { latin, "caf\xe9" } };
    for (const auto& [path, bytes] : files) {
        // The QFile goes out of scope at the end of each round, which closes it and flushes its
        // bytes before the parsers read the file.
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    auto parsers = std::make_shared<ParserDispatch>(ParserServices {});
    const IndexBatchResult result = awaitResult(sessions.indexFiles(
        QStringLiteral("work"), model, { good, code, empty, latin, missing }, parsers, ParseMode::Background));
    // A file that cannot be parsed is reported in failed under its path; the batch as a whole
    // still has no error.
    EXPECT_TRUE(result.error.isEmpty()) << result.error.toStdString();
    // All five paths come back as keys, the three failed ones among them, so success has to be
    // read from failed and not from keys.
    EXPECT_EQ(result.keys.size(), 5);
    EXPECT_EQ(result.failed.value(empty), QStringLiteral("No content extracted."));
    EXPECT_EQ(result.failed.value(latin), QStringLiteral("The file is not UTF-8 text."));
    EXPECT_EQ(result.failed.value(missing), QStringLiteral("The file does not exist."));
    EXPECT_FALSE(result.failed.contains(good));
    ASSERT_TRUE(sessions.endSession(QStringLiteral("work"), model).ok());
    QStringList sources;
    // The chunk store is held here: its list is a reference into it.
    const DocumentManager stored(sessions.brainFolder(QStringLiteral("work")) + QStringLiteral("/index.json"));
    for (const Document& d : stored.documents()) {
        sources.append(d.source());
    }
    // Sorting makes the check independent of the order in which files were stored. "Notes.TXT"
    // comes before "tool.py" because upper-case letters sort first.
    sources.sort();
    EXPECT_EQ(sources, (QStringList { good, code }));
}

TEST_F(IndexingSessionsTest, SourceCodeAndPdfsAreCutByTheirOwnRules)
{
    QString python;
    for (int i = 0; i < 6; ++i) {
        // Each function takes 115 characters: 10 for the def line, 103 for the return line and its
        // quotes, 2 line breaks. Six make 690, which fits one code chunk of 750 but not one prose
        // chunk of 500.
        python += QStringLiteral("def f%1():\n    return '%2'\n\n").arg(i).arg(QString(90, u'x'));
    }
    // The same text is cut twice under two names, so the extension alone makes the difference;
    // ".PY" also shows that its case does not matter.
    const DocumentList code = formatSplit({ QStringLiteral("/src/tool.PY"), python });
    const DocumentList prose = formatSplit({ QStringLiteral("/src/tool.txt"), python });
    ASSERT_FALSE(code.isEmpty());
    for (const Document& d : code) {
        EXPECT_LE(d.text().size(), 750);
    }
    EXPECT_LT(code.size(), prose.size()) << "code is cut at 750 characters, prose at 500";

    // A PDF's parsed text follows its own paragraph rules: short paragraphs are kept, each under
    // the file's name and its headings.
    const DocumentList pdf
        = formatSplit({ QStringLiteral("/docs/Report.PDF"), QStringLiteral("Cover\n# Costs\nFuel.\n\nSeed.") });
    // "Cover", "Fuel." and "Seed." each end up in a chunk of their own, and the heading line adds
    // no fourth one.
    ASSERT_EQ(pdf.size(), 3);
    EXPECT_EQ(pdf[0].contextText(), QStringLiteral("[Report.PDF]"));
    EXPECT_EQ(pdf[2].text(), QStringLiteral("Seed."));
    // The heading still holds for the second paragraph below it, while the first chunk, which
    // stands before any heading, has the file name alone.
    EXPECT_EQ(pdf[2].contextText(), QStringLiteral("[Report.PDF] > Costs"));
}

TEST_F(IndexingSessionsTest, EachCsvRowIsOneChunkUnderItsFileName)
{
    // The parser's text of a three-row file: one block per row. The long row stays whole, and a
    // row left empty keeps its place in the count.
    const QString longRow = QStringLiteral("city: Lisbon\nnotes: ") + QString(700, u'x');
    const QString text
        = QStringLiteral("city: Oslo\nvisitors: 120\n\n") + longRow + QStringLiteral("\n\n  \n\ncity: Porto\n");
    const DocumentList rows = formatSplit({ QStringLiteral("/data/Cities.CSV"), text });
    ASSERT_EQ(rows.size(), 3);
    // The line break inside a row is kept, since it parts two fields; the blank line after it is
    // what ends the row.
    EXPECT_EQ(rows[0].text(), QStringLiteral("city: Oslo\nvisitors: 120"));
    EXPECT_EQ(rows[1].text(), longRow);
    EXPECT_EQ(rows[2].text(), QStringLiteral("city: Porto"));
    // The blocks are counted before empty ones are dropped: Oslo is 0, Lisbon 1, the block of two
    // spaces 2 and Porto 3. A position thus still points to the row in the file.
    EXPECT_EQ((QList<qint64> { rows[0].position, rows[1].position, rows[2].position }), (QList<qint64> { 0, 1, 3 }));
    for (const Document& row : rows) {
        EXPECT_EQ(row.contextText(), QStringLiteral("[Cities.CSV]"));
        EXPECT_EQ(row.source(), QStringLiteral("/data/Cities.CSV"));
    }
}

TEST_F(IndexingSessionsTest, WebPagesAndHtmlFilesAreCutAlongTheirHeadings)
{
    const QString page = QStringLiteral("# Guide\n\nIntro.\n\n## Setup\n\nSteps.");
    // The address has no extension, so its scheme has to mark it as a page, while the saved copy
    // is known by ".html".
    for (const QString& path : { QStringLiteral("https://site.test/guide"), QStringLiteral("/saved/guide.html") }) {
        SCOPED_TRACE(path.toStdString());
        const DocumentList chunks = formatSplit({ path, page });
        ASSERT_FALSE(chunks.isEmpty());
        EXPECT_FALSE(chunks.back().contextText().isEmpty()) << "each chunk carries its headings";
    }
    const DocumentList prose = formatSplit({ QStringLiteral("/notes/guide.txt"), page });
    ASSERT_FALSE(prose.isEmpty());
    // Under a .txt name the same "#" lines are plain text and give the chunks no context.
    EXPECT_TRUE(prose.back().contextText().isEmpty());
}

TEST_F(IndexingSessionsTest, RemovalWithoutASessionWorksOnTheNamedBrainOnly)
{
    // Both brains store the same path, so a removal that looked at the path without the brain
    // would empty both.
    for (const QString& brain : { QStringLiteral("one"), QStringLiteral("two") }) {
        ASSERT_TRUE(sessions.startSession(brain, model).ok());
        index(brain, { { QStringLiteral("/shared.txt"), QStringLiteral("same path in two brains") } }, model);
        ASSERT_TRUE(sessions.endSession(brain, model).ok());
    }
    // Brain "two" is indexing while files are removed from brain "one".
    ASSERT_TRUE(sessions.startSession(QStringLiteral("two"), model).ok());
    // The result is the number of chunks removed. The short text made one chunk, hence 1.
    Result<qsizetype> removed = sessions.removeOldDocs(QStringLiteral("one"), model, { QStringLiteral("/shared.txt") });
    ASSERT_TRUE(removed.ok());
    EXPECT_EQ(*removed, 1);
    EXPECT_EQ(storedChunks(QStringLiteral("one")), 0) << "removed and saved although no session of it runs";
    ASSERT_TRUE(sessions.endSession(QStringLiteral("two"), model).ok());
    // Counted after the session of "two" has ended, so its own save is covered as well: it must
    // not bring the removal over from "one".
    EXPECT_EQ(storedChunks(QStringLiteral("two")), 1);
}

TEST_F(IndexingSessionsTest, ChunksAddedAfterAFlushAreSavedByTheSessionsEnd)
{
    // Every chunk below weighs the same: one letter, a three-letter id and the embedder's vector.
    Document letter;
    letter.id = QStringLiteral("/1a");
    letter.content.page_content = QStringLiteral("a");
    letter.md5 = chunkMd5(letter.text());
    // The bound is set in bytes. Weighing one sample chunk and multiplying by six turns it into a
    // bound of six chunks, as long as the chunks below match the sample in text length, id length
    // and vector width.
    sessions.setFlushBytes(6 * IndexingSessions::unsavedBytes(letter, embedder->width));
    ASSERT_TRUE(sessions.startSession(QStringLiteral("big"), model).ok());
    // Cuts a text into one chunk per word, which lets the test decide exactly how many chunks a
    // call adds.
    auto words = [](const FileMetadata& file) {
        DocumentList chunks;
        for (const QString& word : file.content.split(u' ')) {
            Document d;
            // Path and word together make the id, such as "/1" and "a" giving "/1a". It has the
            // sample's three characters and is unique across the four files.
            d.id = file.path + word;
            d.content.page_content = word;
            d.content.metadata.source = file.path;
            d.md5 = chunkMd5(word);
            d.position = chunks.size();
            chunks.append(d);
        }
        return chunks;
    };
    auto run = [&](const QString& path, const QString& content) {
        IndexBatchResult r
            = awaitResult(sessions.indexBatch(QStringLiteral("big"), model, { { path, content } }, words));
        EXPECT_TRUE(r.error.isEmpty()) << r.error.toStdString();
    };
    // The running total is 3 after this call, 5 after the next and 6 after the third, where the
    // bound is met. The bound applies to what the session has gathered over several calls, not to
    // one call.
    run(QStringLiteral("/1"), QStringLiteral("a b c"));
    run(QStringLiteral("/2"), QStringLiteral("d e"));
    EXPECT_EQ(storedChunks(QStringLiteral("big")), 0) << "5 chunks: below the bound";
    run(QStringLiteral("/3"), QStringLiteral("f"));
    EXPECT_EQ(storedChunks(QStringLiteral("big")), 6) << "6 chunks: flushed";
    EXPECT_TRUE(sessions.hasSession(QStringLiteral("big"), model)) << "and the session goes on";
    // This seventh chunk comes after the flush and stays below the bound, so the end of the
    // session is what brings it to disk.
    run(QStringLiteral("/4"), QStringLiteral("g"));
    ASSERT_TRUE(sessions.endSession(QStringLiteral("big"), model).ok());
    EXPECT_EQ(storedChunks(QStringLiteral("big")), 7);
}

// Runs four one-file calls under each setting and notes after every call how many chunks a reader
// of the disk would find.
TEST_F(IndexingSessionsTest, ARunningSessionSavesItsBrainAfterEnoughFilesOrTimeButNotMoreOftenThanItsSavesAllow)
{
    using std::chrono::hours;
    using std::chrono::milliseconds;
    struct Case
    {
        const char* name;
        // In order: files since the last save, time since the last save, and how many times its
        // own duration a save must wait before the next. Reaching either of the first two asks for
        // a save; the third can hold it back.
        IndexingSessions::Checkpoints checkpoints;
        /// Files on disk after each of four calls of one file each.
        QList<qsizetype> saved;
    };
    // With a bound of two files, calls 1 and 3 leave one file unsaved and calls 2 and 4 save,
    // hence 0, 2, 2, 4. The hour in that case keeps the time bound out of play.
    const Case cases[] = {
        { "every two files", { 2, hours(1), 0 }, { 0, 2, 2, 4 } },
        { "every call once the time is up", { 1000, milliseconds(0), 0 }, { 1, 2, 3, 4 } },
        { "neither reached", { 1000, hours(1), 0 }, { 0, 0, 0, 0 } },
        // The first save is quick to make, but no later one may come before a million times as
        // long as it took.
        { "saves kept to their share", { 1, milliseconds(0), 1000000 }, { 1, 1, 1, 1 } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a brain named after it, so its counts start from zero although all cases
        // share one directory and one sessions object.
        const QString brain = QString::fromLatin1(c.name).replace(u' ', u'-');
        sessions.setCheckpoints(c.checkpoints);
        ASSERT_TRUE(sessions.startSession(brain, model).ok());
        QList<qsizetype> saved;
        for (int i = 0; i < 4; ++i) {
            IndexBatchResult r
                = index(brain, { { QStringLiteral("/%1.txt").arg(i), QStringLiteral("text %1").arg(i) } }, model);
            EXPECT_TRUE(r.error.isEmpty()) << r.error.toStdString();
            saved.append(storedChunks(brain));
        }
        EXPECT_EQ(saved, c.saved);
        ASSERT_TRUE(sessions.endSession(brain, model).ok());
        // Ending the session saves the rest whatever the checkpoints allowed, so even the cases
        // that stood at 0 or 1 finish with four.
        EXPECT_EQ(storedChunks(brain), 4);
    }
}

// A program whose composition goes while a run waits (on a reply, on its turn): the run's frame
// outlives it, but the brain is free for the next program at once, and what the run does once it
// goes on is never saved over what the next one put in.
TEST_F(IndexingSessionsTest, AnAbandonedSessionFreesItsBrainAndNeverSavesWhatItsWaitingCallBringsLater)
{
    // A full-text model needs no embedder, so the waiting call below is held up by its turn and
    // nothing else.
    const ModelPreference fullText { QStringLiteral("Corvane"), QStringLiteral("bm25-full-text-search") };
    // With a checkpoint after every file, the late call would save at once if its session could
    // still write.
    sessions.setCheckpoints({ 1, std::chrono::hours(1), 0 });
    ASSERT_TRUE(sessions.startSession(QStringLiteral("work"), fullText).ok());
    auto line = std::make_shared<TurnOrder>();
    // Holding the first place in line keeps the indexing call, which takes the second, waiting
    // until the test gives this one back.
    std::shared_ptr<TurnOrder::Place> earlier = line->take();
    const FileMetadata old { QStringLiteral("/old.txt"), QStringLiteral("old text") };
    // The file is cut beforehand, so the call has its chunks ready and has only its turn to wait
    // for.
    QCoro::Task<IndexBatchResult> waiting = sessions.indexCut(QStringLiteral("work"), fullText, { old.path },
        { { old.path, IndexingSessions::cutFile(old, defaultSplit) } }, CancelToken(), line->take());

    sessions.abandonSessions();
    EXPECT_FALSE(sessions.hasSession(QStringLiteral("work"), fullText));
    // A second object over the same directory plays the next program. Starting must succeed while
    // the old object and its waiting call still exist, so abandoning has to free the brain by
    // itself. Its embedder factory stays empty, as full text needs none.
    IndexingSessions next(dir.path(), {});
    const Result<void> started = next.startSession(QStringLiteral("work"), fullText);
    ASSERT_TRUE(started.ok()) << started.error().message().toStdString();
    const IndexBatchResult added = awaitResult(next.indexBatch(
        QStringLiteral("work"), fullText, { { QStringLiteral("/new.txt"), QStringLiteral("new text") } }));
    EXPECT_TRUE(added.error.isEmpty()) << added.error.toStdString();
    ASSERT_TRUE(next.endSession(QStringLiteral("work"), fullText).ok());

    // The new run has saved and closed by now, so the old call resumes at the worst moment for the
    // brain's files.
    earlier->giveBack();
    const IndexBatchResult late = awaitResult(std::move(waiting));
    EXPECT_FALSE(late.error.isEmpty()) << "a call of an abandoned session reports nothing kept";
    EXPECT_FALSE(late.checkpointed);
    QStringList sources;
    for (const Document& chunk :
        DocumentManager(sessions.brainFolder(QStringLiteral("work")) + QStringLiteral("/index.json")).documents()) {
        sources.append(chunk.source());
    }
    // The late call's /old.txt must be missing and /new.txt still there, which shows that neither
    // a merge nor an overwrite took place.
    EXPECT_EQ(sources, QStringList { QStringLiteral("/new.txt") }) << "the next run's brain was written over";
}

TEST_F(IndexingSessionsTest, AFullTextOnlyBrainCompletesWithoutVectors)
{
    const ModelPreference bm25 { QStringLiteral("Corvane"), QStringLiteral("bm25-full-text-search") };
    ASSERT_TRUE(sessions.startSession(QStringLiteral("text"), bm25).ok());
    IndexBatchResult result
        = index(QStringLiteral("text"), { { QStringLiteral("/a.txt"), QStringLiteral("words") } }, bm25);
    EXPECT_TRUE(result.error.isEmpty());
    EXPECT_EQ(embedder->embedded, 0);
    ASSERT_TRUE(sessions.endSession(QStringLiteral("text"), bm25).ok());
    EXPECT_EQ(storedChunks(QStringLiteral("text")), 1);
    // No vector index is written, so the brain's chunk list stands without one.
    EXPECT_FALSE(QFile::exists(sessions.brainFolder(QStringLiteral("text")) + QStringLiteral("/index.faiss")));

    IndexBatchResult noSession
        = index(QStringLiteral("text"), { { QStringLiteral("/b.txt"), QStringLiteral("x") } }, bm25);
    EXPECT_FALSE(noSession.error.isEmpty()) << "a call outside a session fails instead of writing to some other store";
    // The file is still named in keys, so a caller can tell which files the error concerns.
    EXPECT_EQ(noSession.keys, QStringList { QStringLiteral("/b.txt") });
}

TEST_F(IndexingSessionsTest, DimensionLookupNeverClosesARunningSession)
{
    ASSERT_TRUE(sessions.startSession(QStringLiteral("run"), model).ok());
    index(QStringLiteral("run"), { { QStringLiteral("/a.txt"), QStringLiteral("unsaved text") } }, model);
    // Nothing is saved yet, so the width has to come from the running session's own vectors.
    EXPECT_EQ(sessions.brainDimension(QStringLiteral("run"), model), 4) << "the model returned 4-dimensional vectors";
    EXPECT_EQ(sessions.brainDimension(QStringLiteral("other"), model), -1);
    const ModelPreference fixed { QStringLiteral("OpenAI"), QStringLiteral("text-embedding-3-small") };
    // This model's width is known from its name, so a brain without an index still gets an answer
    // where the custom model gave -1.
    EXPECT_EQ(sessions.brainDimension(QStringLiteral("other"), fixed), 1536);
    ASSERT_TRUE(sessions.endSession(QStringLiteral("run"), model).ok());
    EXPECT_EQ(storedChunks(QStringLiteral("run")), 1) << "the lookup left the session's unsaved chunk in place";
}

TEST_F(IndexingSessionsTest, AStoredWidthIsReadFromManyThreadsAndForgottenWithItsIndex)
{
    ASSERT_TRUE(sessions.startSession(QStringLiteral("saved"), model).ok());
    index(QStringLiteral("saved"), { { QStringLiteral("/a.txt"), QStringLiteral("saved text") } }, model);
    ASSERT_TRUE(sessions.endSession(QStringLiteral("saved"), model).ok());

    // Several brains' questions and a store's reopening ask at once.
    std::atomic<int> wrong { 0 };
    std::vector<std::thread> askers;
    for (int t = 0; t < 8; ++t) {
        askers.emplace_back([this, &wrong, t] {
            for (int i = 0; i < 200; ++i) {
                // Neighbouring threads start out of step: at i = 0 thread 0 asks for "saved" and
                // thread 1 for "none". Both kinds of lookup thus overlap from the start, 800 of
                // each in all.
                const bool saved = (i + t) % 2 == 0;
                const int width
                    = sessions.brainDimension(saved ? QStringLiteral("saved") : QStringLiteral("none"), model);
                if (width != (saved ? 4 : -1)) {
                    // The threads only count mismatches in the atomic, and the test judges the
                    // total once they are done.
                    ++wrong;
                }
            }
        });
    }
    // Joining before the check makes the total final, and it keeps wrong alive for as long as a
    // thread refers to it.
    for (std::thread& asker : askers) {
        asker.join();
    }
    EXPECT_EQ(wrong.load(), 0);

    // The brain is deleted and made again under the same name with another model.
    ASSERT_TRUE(QDir(sessions.brainFolder(QStringLiteral("saved"))).removeRecursively());
    EXPECT_EQ(sessions.brainDimension(QStringLiteral("saved"), model), -1) << "no width of a brain that is gone";
}

// The width a question is embedded at is remembered per brain and model, so the question reads
// no index file on its way; a brain given another model is embedded at its new vectors' width.
TEST_F(IndexingSessionsTest, ARememberedWidthServesQuestionsUntilTheBrainsModelChanges)
{
    // Sets the embedder's width before indexing, because a brain's width follows from the vectors
    // it was built with.
    const auto build = [this](const ModelPreference& preference, int width) {
        embedder->width = width;
        ASSERT_TRUE(sessions.startSession(QStringLiteral("b"), preference).ok());
        index(QStringLiteral("b"), { { QStringLiteral("/a.txt"), QStringLiteral("some text") } }, preference);
        ASSERT_TRUE(sessions.endSession(QStringLiteral("b"), preference).ok());
    };
    auto recorder = std::make_shared<WidthRecorder>();
    // The deleter does nothing because sessions belongs to the fixture; a normal shared_ptr would
    // destroy it a second time.
    HybridRetrieval retrieval(
        recorder, std::shared_ptr<BrainDimensions>(&sessions, [](BrainDimensions*) {}), [](const AppError&) {});
    const auto askedWidth = [&](const ModelPreference& preference) {
        RetrievalRequest request;
        request.folder = sessions.brainFolder(QStringLiteral("b"));
        request.question = QStringLiteral("which text?");
        request.modelPreference = preference;
        request.suppressErrorAlert = true;
        awaitResult(retrieval.askQuestion(request));
        // Taking the entry out leaves nothing for the next question to find, so one that reached
        // no embedder gives -1 and not the earlier width.
        return recorder->asked.isEmpty() ? -1 : recorder->asked.takeLast();
    };
    build(model, 4);
    // This lookup reports what is remembered and does not open the index, so a freshly built brain
    // is still unknown to it.
    EXPECT_EQ(sessions.knownBrainDimension(QStringLiteral("b"), model), std::nullopt) << "not read yet";
    EXPECT_EQ(askedWidth(model), 4);
    EXPECT_EQ(sessions.knownBrainDimension(QStringLiteral("b"), model), 4) << "remembered by the first question";

    // Re-indexed with another model, as the brain's settings do it: the old index goes first.
    const ModelPreference other { QStringLiteral("Custom AI"), QStringLiteral("wider-embedder") };
    ASSERT_TRUE(sessions.dropIndex(QStringLiteral("b")).ok());
    build(other, 6);
    EXPECT_EQ(askedWidth(other), 6);

    // The brain's files replaced by another instance (another window, a restored copy) under a
    // third model: the width remembered for the second model does not stand for it.
    const ModelPreference third { QStringLiteral("Custom AI"), QStringLiteral("narrow-embedder") };
    {
        // Shares the directory and the embedder but not the first object's memory of widths, so
        // that object gets no call telling it of the change.
        IndexingSessions elsewhere(
            dir.path(), [this](const ModelPreference&) { return embedder; },
            std::make_shared<EmbeddingRateLimiterManager>(
                EmbeddingRateLimiterManager::Options { std::make_shared<ManualPacingScheduler>() }));
        ASSERT_TRUE(elsewhere.dropIndex(QStringLiteral("b")).ok());
        embedder->width = 3;
        ASSERT_TRUE(elsewhere.startSession(QStringLiteral("b"), third).ok());
        awaitResult(elsewhere.indexBatch(
            QStringLiteral("b"), third, { { QStringLiteral("/a.txt"), QStringLiteral("some text") } }));
        ASSERT_TRUE(elsewhere.endSession(QStringLiteral("b"), third).ok());
    }
    EXPECT_EQ(sessions.knownBrainDimension(QStringLiteral("b"), third), std::nullopt);
    // With nothing remembered for the third model, the question has to take its width from the new
    // index: 3, not the 6 of the model before.
    EXPECT_EQ(askedWidth(third), 3);
}

} // namespace corvane::indexing_sessions_test
