/*
 * Runs indexing over a temporary folder of twelve files and checks that the run's report, the file
 * rows and the finished brain tell the same story. The fixture fills the folder, lists it into a
 * graph of rows and wires parsers, previews and hub to a scripted embeddings server; a test then
 * swaps or scripts the part it is about, runs, and reads back the rows, the brain and the texts
 * the server was sent. The graph lives across the runs of one test, so a second run starts from
 * what the first left in it. Tests that go through an object store instead load the rows from
 * disk, and look at what is saved, when the lock is freed and which thread does the work. Swapped
 * parts must be in place before the run starts, and pictures are waited for apart from it.
 */
#include "IndexingTestSupport.h"

#include "brain/BrainFileHub.h"
#include "brain/BrainFileSync.h"
#include "brain/indexing/FilePreviews.h"
#include "brain/indexing/IndexingHub.h"
#include "brain/indexing/IndexingRun.h"
#include "brain/indexing/StoredBrainIndexing.h"
#include "index/embeddings/EmbeddingRateLimiter.h"
#include "index/fulltext/BM25.h"
#include "index/vector/VectorStore.h"
#include "ingest/ParserDispatch.h"
#include "platform/AlertService.h"
#include "store/ObjectStore.h"
#include "store/StoreSchemas.h"
#include "testing/AsyncTestSupport.h"

#include "foundation/UsageLog.h"

#include <gtest/gtest.h>

#include <QScopeGuard>

#include <QFile>
#include <QHash>
#include <QSet>
#include <QTemporaryDir>
#include <QThread>

#include <atomic>
#include <future>
#include <mutex>

namespace corvane::indexing_pipeline_test {

using async_test::awaitResult;
using namespace indexing;
using namespace indexingtest;

QString fixture(const QString& name)
{
    // The sample documents belong to the ingest tests, in a folder beside this one's data. The
    // macro has to be a string literal, since it is joined to the next literal before
    // QStringLiteral sees it.
    return QStringLiteral(CORVANE_TEST_DATA_DIR "/../ingest/fixtures/") + name;
}

/// A folder of mixed documents indexed into a brain through the program's own parts: the document
/// parsers, the splitter, the embeddings client against a scripted server, the vector index, the
/// chunk store and the full-text store.
class IndexingPipelineTest : public ::testing::Test
{
protected:
    // The order matters: the sessions come first because the hub is built on them, and the folder
    // is listed last because the rows are made from what is on the disk at that moment.
    IndexingPipelineTest()
    {
        sessions = scriptedSessions(brains(), server, http, model);
        ParserServices parserServices;
        parserServices.scheduler = std::make_shared<ParseScheduler>();
        services.hub = std::make_shared<IndexingHub>(IndexingHubServices { sessions, nullptr, {} });
        services.parsers = std::make_shared<ParserCaller>(std::make_shared<ParserDispatch>(parserServices));
        // Stands in for real drawing: PDFs get three bytes of "png" and other files are left out
        // of the answer, which is how a file ends up with no picture. The second function notes
        // what would be stored, so tests wait for pending() to reach 0 before they look for a
        // picture in `written`.
        services.previews = std::make_shared<FilePreviews>(
            [](const QStringList& paths, CancelToken) {
                QHash<QString, QByteArray> drawn;
                for (const QString& path : paths) {
                    if (path.endsWith(u".pdf")) {
                        drawn.insert(path, QByteArrayLiteral("png"));
                    }
                }
                return drawn;
            },
            [this](const QString& brainId, const QList<FilePreviews::Picture>& pictures) {
                for (const FilePreviews::Picture& picture : pictures) {
                    written.insert(picture.key, { brainId, picture.png });
                }
            });

        QDir().mkpath(docs());
        // The mix gives the counts the tests rely on. Of the twelve files nine can be read, two
        // fail (empty.txt and locked.pdf) and archive.xyz is a kind that no run takes up, hence 9
        // indexed and 2 failed. Adding a file here changes those numbers throughout.
        writeFile(docs() + QStringLiteral("/notes.txt"),
            "Quarterly planning notes.\n\nThe roadmap covers search, sync and sharing.\n");
        writeFile(docs() + QStringLiteral("/main.py"), "def main():\n    print('hello from the script')\n");
        writeFile(docs() + QStringLiteral("/empty.txt"), "");
        writeFile(docs() + QStringLiteral("/archive.xyz"), "not a document kind the program reads");
        for (const QString& name : { QStringLiteral("guide.md"), QStringLiteral("letter.docx"),
                 QStringLiteral("deck.pptx"), QStringLiteral("numbers.xlsx"), QStringLiteral("report.pdf"),
                 QStringLiteral("table.csv"), QStringLiteral("data.json"), QStringLiteral("locked.pdf") }) {
            EXPECT_TRUE(QFile::copy(fixture(name), docs() + u'/' + name)) << name.toStdString();
        }
        listDocs();
    }

    /// The brain's rows made afresh from what is in the folder now, as adding the folder does.
    void listDocs()
    {
        // Graph and root are replaced together, since a root's key means something only in the
        // graph it was added to. What earlier runs learned goes with the old graph, so the next
        // run treats the files as new.
        graph = std::make_shared<BrainFileGraph>();
        auto entry = BrainFileHub::getAllLocalFiles(docs(), {});
        EXPECT_TRUE(entry.ok() && entry->has_value());
        BrainFileHub::LocalRowOptions options;
        // Marks the rows as kept in step with the folder. The test that deletes main.py expects
        // its row to end as DeletedInAutoSync.
        options.isAutoSync = true;
        root = BrainFileHub::addLocalRows(*graph, **entry, options);
    }

    /// The document parsers with `alerts` to ask about locked PDFs; the locked PDF's path.
    QString parseAskingAbout(AlertService& alerts)
    {
        ParserServices parserServices;
        parserServices.scheduler = std::make_shared<ParseScheduler>();
        // Handed over as a plain pointer, so the alerts must outlive the runs that use these
        // parsers. Call this before the run, as it replaces the parsers the constructor made.
        parserServices.alerts = &alerts;
        services.parsers = std::make_shared<ParserCaller>(std::make_shared<ParserDispatch>(parserServices));
        return docs() + QStringLiteral("/locked.pdf");
    }

    QString brains() const { return dir.path() + QStringLiteral("/brains"); }
    QString docs() const { return dir.path() + QStringLiteral("/docs"); }
    // The folder's name is not the brain's name as typed: runs here are asked for "Research!" and
    // their files are found under "research".
    QString brainFolder() const { return sessions->brainFolder(QStringLiteral("research")); }

    IndexingReport index()
    {
        // Indexes the whole folder from its root, over the same graph at each call, and waits for
        // the end. A run that fails is noted as a test failure and gives an empty report, so the
        // caller's own checks still go on.
        IndexingRequest request { QStringLiteral("brain-1"), QStringLiteral("Research!"), model };
        Result<IndexingReport> report = awaitResult(indexBrain(services, request, graph, { root }));
        EXPECT_TRUE(report.ok()) << (report.ok() ? std::string() : report.error().describe().toStdString());
        return report.ok() ? *report : IndexingReport();
    }

    // Finds a row by the last part of its path. The slash put before the name makes it match whole
    // names: "notes.txt" does not find "old-notes.txt". The reference points into the graph, so do
    // not keep it across listDocs(), which replaces the graph.
    const BrainFiles& row(const QString& name) const
    {
        for (const QUuid& key : BrainFileHub::getBrainFileArray(*graph, root)) {
            if (graph->path(key).endsWith(u'/' + name)) {
                return graph->row(key);
            }
        }
        // Static, so that the reference returned for a missing row still points at something once
        // the function has ended.
        static BrainFiles none;
        ADD_FAILURE() << "no row for " << name.toStdString();
        return none;
    }

    /// Opens the brain as retrieval would and checks that its three files agree.
    std::shared_ptr<VectorStore> openConsistentBrain()
    {
        // The preference has to be the one the runs indexed with, as the store is asked whether it
        // needs a new index for it. A fresh store and a fresh full-text reader are opened on the
        // folder, so the counts come from what was written there and not from objects of the run.
        VectorStore::Options options;
        options.preference = model;
        auto store = VectorStore::open(brainFolder(), options);
        EXPECT_FALSE(store->needsReindex().has_value())
            << (store->needsReindex() ? store->needsReindex()->describe().toStdString() : std::string());
        BM25 fullText;
        EXPECT_TRUE(fullText.initialize(brainFolder()).ok());
        // A chunk has one vector and one full-text entry, so the three counts must be equal. They
        // also agree at zero, which lets a test of a failed run open an empty brain here.
        EXPECT_EQ(store->vectorCount(), store->chunkCount());
        EXPECT_EQ(fullText.getDocumentCount(), store->chunkCount());
        return store;
    }

    QSet<QString> sources(const VectorStore& store) const
    {
        // A set, because a long file gives several chunks with the same source and should count
        // once. The last part of the path is kept: "/tmp/x/docs/notes.txt" becomes "notes.txt".
        QSet<QString> found;
        for (const Document& chunk : store.documents()) {
            found.insert(chunk.source().section(u'/', -1));
        }
        return found;
    }

    // Members are destroyed in reverse order, so the folder goes last, after the sessions and
    // services that work in it, and the server outlives the client that talks to it. Keep these
    // two at the top.
    QTemporaryDir dir;
    test::ScriptedServer server;
    std::shared_ptr<HttpClient> http = std::make_shared<HttpClient>();
    ModelPreference model { QStringLiteral("OpenAI"), QStringLiteral("custom-embedder") };
    std::shared_ptr<IndexingSessions> sessions;
    IndexingRunServices services;
    std::shared_ptr<BrainFileGraph> graph = std::make_shared<BrainFileGraph>();
    // The folder's row in `graph`, from which a run finds the files below it. Set by listDocs()
    // along with the graph.
    QUuid root;
    /// The pictures written, by row: the brain and the PNG.
    QHash<QUuid, std::pair<QString, QByteArray>> written;
};

TEST_F(IndexingPipelineTest, AFolderOfMixedDocumentsBecomesABrainWhoseThreeFilesAgree)
{
    const IndexingReport report = index();
    EXPECT_FALSE(services.hub->isAcquired()) << "the run releases the lock when it ends";

    const QSet<QString> readable { QStringLiteral("notes.txt"), QStringLiteral("main.py"), QStringLiteral("guide.md"),
        QStringLiteral("letter.docx"), QStringLiteral("deck.pptx"), QStringLiteral("numbers.xlsx"),
        QStringLiteral("report.pdf"), QStringLiteral("table.csv"), QStringLiteral("data.json") };
    auto store = openConsistentBrain();
    EXPECT_EQ(sources(*store), readable);
    // Nine indexed and two failed make eleven of the twelve files. archive.xyz is in neither
    // count, because its row was settled as unsupported.
    EXPECT_EQ(report.indexed, readable.size());
    EXPECT_EQ(report.failed, 2) << "the empty file and the locked PDF";
    EXPECT_EQ(report.chunks, store->chunkCount());
    for (const QString& name : readable) {
        SCOPED_TRACE(name.toStdString());
        EXPECT_EQ(row(name).isLoaded, rawValue(FileLoadedType::Indexed));
        EXPECT_EQ(row(name).progressStatus, 1.0);
        EXPECT_TRUE(row(name).md5Data.has_value());
        EXPECT_TRUE(row(name).updateTime.has_value());
    }
    // Failures are failures: marked, with a reason, and nothing of them in the brain.
    EXPECT_EQ(row(QStringLiteral("empty.txt")).isLoaded, rawValue(FileLoadedType::NotIndexed));
    EXPECT_FALSE(row(QStringLiteral("empty.txt")).error.value_or(QString()).isEmpty());
    EXPECT_EQ(row(QStringLiteral("locked.pdf")).isLoaded, rawValue(FileLoadedType::NotIndexed));
    EXPECT_EQ(row(QStringLiteral("locked.pdf")).error,
        QStringLiteral("This PDF is locked with a password. Add it again to enter its password."))
        << "no one was asked, so no password can be wrong";
    EXPECT_EQ(row(QStringLiteral("archive.xyz")).isLoaded, rawValue(FileLoadedType::UnSupported));
    // Pictures come apart from the run, once its rows are saved, and only for files that have one.
    ASSERT_TRUE(async_test::processEventsUntil([this] { return services.previews->pending() == 0; }));
    // Pictures are filed under the row's objectId and carry the brain's id, "brain-1", not its
    // name.
    EXPECT_EQ(written.value(row(QStringLiteral("report.pdf")).objectId),
        std::pair(QStringLiteral("brain-1"), QByteArrayLiteral("png")));
    EXPECT_FALSE(written.contains(row(QStringLiteral("notes.txt")).objectId));
}

// A picture that takes long, or cannot be drawn at all, holds up nothing: the run ends with the
// document indexed and in the brain while its picture is still being drawn, and a document whose
// picture fails is indexed all the same.
TEST_F(IndexingPipelineTest, ADocumentIsIndexedAndSearchableBeforeItsPictureExists)
{
    // Holds the drawing back until the test says so. The future is a shared one because the
    // drawing function has to be copyable, which a plain std::future would prevent. If the run
    // waited for its pictures, index() below would never return, as the gate opens after it.
    auto gate = std::make_shared<std::promise<void>>();
    std::shared_future<void> opened = gate->get_future().share();
    services.previews = std::make_shared<FilePreviews>(
        [opened](const QStringList& paths, CancelToken) {
            opened.wait();
            QHash<QString, QByteArray> drawn;
            for (const QString& path : paths) {
                // The spreadsheet's picture fails.
                if (path.endsWith(u".docx") || path.endsWith(u".pdf")) {
                    drawn.insert(path, QByteArrayLiteral("png"));
                }
            }
            return drawn;
        },
        [this](const QString& brainId, const QList<FilePreviews::Picture>& pictures) {
            for (const FilePreviews::Picture& picture : pictures) {
                written.insert(picture.key, { brainId, picture.png });
            }
        });
    // From here to set_value() there are just checks that let the test go on, so a failed one does
    // not leave the drawing function waiting at the gate.
    const IndexingReport report = index();
    EXPECT_EQ(report.indexed, 9);
    auto store = openConsistentBrain();
    for (const QString& name : { QStringLiteral("letter.docx"), QStringLiteral("numbers.xlsx") }) {
        SCOPED_TRACE(name.toStdString());
        EXPECT_TRUE(sources(*store).contains(name));
        EXPECT_EQ(row(name).isLoaded, rawValue(FileLoadedType::Indexed));
    }
    EXPECT_TRUE(written.isEmpty()) << "no picture was drawn yet";
    // Shows that `written` is empty because the pictures are still to come, and not because none
    // were asked for.
    EXPECT_GT(services.previews->pending(), 0);

    gate->set_value();
    // The spreadsheet has to leave the pending count too, though no picture came for it. Otherwise
    // the count would never reach 0 and this wait would fail.
    ASSERT_TRUE(async_test::processEventsUntil([this] { return services.previews->pending() == 0; }));
    EXPECT_TRUE(written.contains(row(QStringLiteral("letter.docx")).objectId));
    EXPECT_FALSE(written.contains(row(QStringLiteral("numbers.xlsx")).objectId));
}

TEST_F(IndexingPipelineTest, ALockedPdfIsAskedForOnceWhenTheUserAddedItAndReportedLockedOtherwise)
{
    ScriptedAlertService alerts;
    const QString locked = parseAskingAbout(alerts);
    struct Case
    {
        // `addedByHand` goes to the run as the paths whose passwords may be asked for. `button`
        // and `password` script the user's answer, where 0 confirms and 1 cancels, and `questions`
        // is how many dialogs are expected as well as whether an answer is scripted.
        const char* name;
        QStringList addedByHand;
        int button;
        const char* password;
        int questions;
        FileLoadedType status;
        QString error;
    };
    const QString lockedText
        = QStringLiteral("This PDF is locked with a password. Add it again to enter its password.");
    // The cases share one graph and one brain, and work because a file that failed is tried again
    // on the next run. A path counts as added when it is the file or a folder above it:
    // "docs/lock" begins the text "docs/locked.pdf" but is no folder of it, so nothing is asked,
    // while "docs" holds the file and gives one question.
    const Case cases[] = {
        { "re-indexed, not added", {}, 0, "", 0, FileLoadedType::NotIndexed, lockedText },
        { "added, cancelled", { locked }, 1, "", 1, FileLoadedType::NotIndexed, lockedText },
        { "added, wrong password", { locked }, 0, "guess", 1, FileLoadedType::NotIndexed,
            QStringLiteral("This PDF is password-protected, and the password you entered may be incorrect.") },
        { "a name its own begins with added, and another file", { docs() + u"/lock", docs() + u"/notes.txt" }, 0, "", 0,
            FileLoadedType::NotIndexed, lockedText },
        // Last: once indexed, the file is not read again.
        { "its folder added, right password", { docs() }, 0, "secret", 1, FileLoadedType::Indexed, QString() },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Drops the questions of the case before, so that the count checked below is this run's
        // alone.
        alerts.clearRecords();
        // An answer is set just where a question is expected, so that none is left over for a
        // later case.
        if (c.questions > 0) {
            alerts.setNextAnswer(c.button, QString::fromUtf8(c.password));
        }
        IndexingRequest request { QStringLiteral("brain-1"), QStringLiteral("Research!"), model };
        request.askPasswordsFor = c.addedByHand;
        Result<IndexingReport> report = awaitResult(indexBrain(services, request, graph, { root }));
        ASSERT_TRUE(report.ok());
        EXPECT_EQ(alerts.questions().size(), c.questions) << "asked once per file, and only when added by hand";
        EXPECT_EQ(row(QStringLiteral("locked.pdf")).isLoaded, rawValue(c.status));
        // A row without an error is read as an empty text, which is what the last case expects
        // once the file is indexed.
        EXPECT_EQ(row(QStringLiteral("locked.pdf")).error.value_or(QString()), c.error);
    }
    auto store = openConsistentBrain();
    EXPECT_TRUE(sources(*store).contains(QStringLiteral("locked.pdf")));
}

/// The scripted alerts, noting the thread each banner and question reached them on.
class ThreadNotingAlerts : public ScriptedAlertService
{
public:
    void showBanner(Banner banner) override
    {
        // Noted before the banner is moved on to the scripted service, on the thread that made the
        // call.
        shownOn.append(QThread::currentThread());
        ScriptedAlertService::showBanner(std::move(banner));
    }
    // Passes on the base's task without awaiting it, so this is a plain function and not a
    // coroutine: the thread noted is the one that called, not one a coroutine might be resumed on.
    QCoro::Task<AlertAnswer> ask(AlertQuestion question) override
    {
        shownOn.append(QThread::currentThread());
        return ScriptedAlertService::ask(std::move(question));
    }

    // One entry for each banner or question, in the order they came. clearRecords() belongs to the
    // base and does not empty this list, so the test clears it separately.
    QList<QThread*> shownOn;
};

// A run under the lease parses on the indexing hub's thread; the alerts belong to the window's, so
// the locked PDF's notice or question is shown there, and a typed password comes back to the run.
TEST_F(IndexingPipelineTest, ALockedPdfOfARunOnTheHubsThreadIsAskedOnTheWindowsThreadAndItsPasswordReachesTheRun)
{
    ThreadNotingAlerts alerts;
    const QString locked = parseAskingAbout(alerts);
    struct Case
    {
        const char* name;
        QStringList addedByHand;
        int questions;
        int banners;
        FileLoadedType status;
    };
    // The second case can follow the first because a re-indexed PDF that stayed locked is still
    // not indexed, and is tried again.
    const Case cases[] = {
        { "re-indexed: one notice for the batch", {}, 0, 1, FileLoadedType::NotIndexed },
        { "added by hand, right password", { locked }, 1, 0, FileLoadedType::Indexed },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        alerts.clearRecords();
        alerts.shownOn.clear();
        if (c.questions > 0) {
            alerts.setNextAnswer(0, QStringLiteral("secret"));
        }
        // The test takes the lock itself and hands the lease to the run. That the second case can
        // take it again shows that the first run gave it back.
        Result<IndexingLease> taken = services.hub->acquireLock(
            QStringLiteral("brain-1"), QStringLiteral("Research!"), model.model, model.provider);
        ASSERT_TRUE(taken.ok());
        IndexingRequest request { QStringLiteral("brain-1"), QStringLiteral("Research!"), model };
        request.askPasswordsFor = c.addedByHand;

        // The lease is moved out of `taken` into shared ownership, so `taken` must not be used
        // after this call. Awaiting here keeps the window's event loop turning, which the run
        // needs in order to show its alerts on this thread.
        Result<IndexingReport> report = awaitResult(indexBrainUnderLease(
            services, request, graph, { root }, std::make_shared<IndexingLease>(std::move(*taken))));

        ASSERT_TRUE(report.ok()) << report.error().describe().toStdString();
        ASSERT_NE(services.hub->runThread(), nullptr);
        EXPECT_EQ(alerts.questions().size(), c.questions) << "asked once per file, and only when added by hand";
        EXPECT_EQ(alerts.banners().size(), c.banners);
        // Compares count and thread at once: the expected list is the window's thread repeated
        // once for each question and banner. Both cases come to a single entry, 0 + 1 for the
        // notice and 1 + 0 for the question.
        EXPECT_EQ(alerts.shownOn, QList<QThread*>(c.questions + c.banners, QCoreApplication::instance()->thread()));
        EXPECT_EQ(row(QStringLiteral("locked.pdf")).isLoaded, rawValue(c.status));
    }
    auto store = openConsistentBrain();
    EXPECT_TRUE(sources(*store).contains(QStringLiteral("locked.pdf"))) << "its text is in the brain";
}

TEST_F(IndexingPipelineTest, OldDocumentsOfFilesThatAreGoneLeaveTheBrainWithItsFilesInStep)
{
    index();
    ASSERT_TRUE(QFile::remove(docs() + QStringLiteral("/main.py")));
    // One file that is gone, one that is still there, and two sources that are not paths on the
    // disk, a web address and a note's id. The brain has no chunks from those two, and they must
    // not make the call fail.
    const QStringList paths { docs() + QStringLiteral("/main.py"), docs() + QStringLiteral("/notes.txt"),
        QStringLiteral("https://example.com/gone"), QStringLiteral("x-coredata://ABC/ICNote/p1") };
    // Works on the brain's folder name, "research", outside any run. The rows in the graph are not
    // passed in, so what is checked afterwards is the brain alone.
    Result<qsizetype> removed = checkAndRemoveOldDocs(*sessions, paths, QStringLiteral("research"), model);
    ASSERT_TRUE(removed.ok());
    EXPECT_GT(*removed, 0);
    auto store = openConsistentBrain();
    EXPECT_FALSE(sources(*store).contains(QStringLiteral("main.py")));
    EXPECT_TRUE(sources(*store).contains(QStringLiteral("notes.txt")));
}

TEST_F(IndexingPipelineTest, ARunAfterOneFileChangedAndOneWasDeletedTouchesOnlyThoseTwo)
{
    index();
    // The server's list of texts only grows here, so its length before a run marks where that
    // run's own texts begin.
    const qsizetype embeddedBefore = embeddedTexts(server).size();
    ASSERT_GT(embeddedBefore, 0);

    const QByteArray changed = "Revised planning notes.\n\nSearch ships first; sharing moves to spring.\n";
    writeFile(docs() + QStringLiteral("/notes.txt"), changed);
    QFile notes(docs() + QStringLiteral("/notes.txt"));
    // ReadWrite leaves the text just written in place, where WriteOnly by itself would empty the
    // file. It has to be open for its time to be set.
    ASSERT_TRUE(notes.open(QIODevice::ReadWrite));
    // Moves the file's time a minute ahead, so that it differs from the first version's even if
    // both were written within one tick of the file system's clock.
    ASSERT_TRUE(notes.setFileTime(QDateTime::currentDateTimeUtc().addSecs(60), QFileDevice::FileModificationTime));
    notes.close();
    ASSERT_TRUE(QFile::remove(docs() + QStringLiteral("/main.py")));

    const IndexingReport second = index();
    // notes.txt is the one indexed and main.py the one removed. The other eight readable files
    // appear in none of the three counts.
    EXPECT_EQ(second.indexed, 1);
    EXPECT_EQ(second.removed, 1);
    EXPECT_EQ(second.failed, 2) << "the files that failed before are tried again, and fail again";

    // Only the changed file's new text went to the embeddings service.
    const QStringList sent = embeddedTexts(server).mid(embeddedBefore);
    // The loop below would pass without checking anything if no text had been sent.
    ASSERT_FALSE(sent.isEmpty());
    for (const QString& text : sent) {
        // Asks whether the new text holds the piece that was sent, since a file may be split into
        // several. The piece is trimmed because the splitter may leave blanks at its ends.
        EXPECT_TRUE(QString::fromUtf8(changed).contains(text.trimmed())) << text.toStdString();
    }

    auto store = openConsistentBrain();
    EXPECT_FALSE(sources(*store).contains(QStringLiteral("main.py")));
    // The changed file's chunks were replaced, not added beside the old ones.
    QStringList notesChunks;
    for (const Document& chunk : store->documents()) {
        if (chunk.source().endsWith(u"/notes.txt")) {
            notesChunks.append(chunk.text());
        }
    }
    // Runs of blanks and line breaks are folded on both sides, so where the splitter cut does not
    // matter. An old chunk left in place would still show, as its words "Quarterly planning notes"
    // are not in the new text.
    EXPECT_EQ(notesChunks.join(u'\n').simplified(), QString::fromUtf8(changed).simplified());
    EXPECT_EQ(row(QStringLiteral("main.py")).isLoaded, rawValue(FileLoadedType::DeletedInAutoSync));
    EXPECT_FALSE(row(QStringLiteral("main.py")).md5Data.has_value());
    EXPECT_EQ(row(QStringLiteral("guide.md")).isLoaded, rawValue(FileLoadedType::Indexed));

    const IndexingReport third = index();
    EXPECT_EQ(third.removed, 0) << "a file removed once is not removed again";
    EXPECT_EQ(third.indexed, 0);
}

// A save that lands after a file was read but before its run ends must not be taken for the text
// the brain already has: the next run reads the file again, and only that file.
TEST_F(IndexingPipelineTest, AFileSavedWhileItWasBeingIndexedIsIndexedAgainOnTheNextRun)
{
    // `before` is what the file holds when the first run reads it and `after` is what is saved
    // over it during that run. Their distinctive words differ, so a chunk or a sent text shows
    // which version it came from.
    struct Case
    {
        const char* name;
        const char* file;
        const char* before;
        const char* after;
    };
    const Case cases[] = {
        // Saved while its chunks were with the embeddings service (after its digest was taken).
        { "saved while embedded", "draft.txt", "Draft words: copper meadow.\n", "Draft words: velvet glacier.\n" },
        // Saved by the moment the converter had read it (before its digest was taken).
        { "saved while parsed", "memo.doc", "Memo words: harbour lantern.\n", "Memo words: orchard compass.\n" },
    };
    const QString converter = dir.filePath(QStringLiteral("convert.sh"));
    // The script prints the document's text as a converter would, then saves the new text over the
    // document if the old one had "harbour" in it. The new text has no such word, so on the next
    // run the script leaves the file alone. The new text is placed inside single quotes, so it
    // must not contain one.
    writeFile(converter,
        "#!/bin/sh\ntext=$(cat \"$1\")\nprintf '%s\\n' \"$text\"\n"
        "case \"$text\" in *harbour*) printf '%s' '"
            + QByteArray(cases[1].after) + "' > \"$1\";; esac\n");
    // The script was written as an ordinary file and has to be made executable before the parser
    // can start it.
    ASSERT_TRUE(QFile::setPermissions(converter, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    ParserServices parserServices;
    parserServices.scheduler = std::make_shared<ParseScheduler>();
    parserServices.docConverter = converter;
    services.parsers = std::make_shared<ParserCaller>(std::make_shared<ParserDispatch>(parserServices));
    for (const Case& c : cases) {
        const QString path = docs() + u'/' + QLatin1String(c.file);
        writeFile(path, c.before);
        // Files the user has had for a while, so the save is plainly later than the read.
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(
            file.setFileTime(QDateTime::currentDateTimeUtc().addSecs(-3600), QFileDevice::FileModificationTime));
    }
    // The constructor listed the folder before these two files existed, so without a new listing
    // they would have no rows and no run would take them up.
    listDocs();
    const QString draft = docs() + QStringLiteral("/draft.txt");
    // Lets the save happen once. exchange(false) gives true to the first caller and false from
    // then on, so the same batch sent again would not save a second time. It is atomic because
    // requests may be answered on a thread other than the test's.
    auto armed = std::make_shared<std::atomic<bool>>(true);
    const QByteArray revised = cases[0].after;
    server.respond(
        "POST", QStringLiteral("/v1/embeddings"), [armed, draft, revised](const test::RecordedRequest& request) {
            // The text is looked for first, so a batch without the draft does not use up the one
            // save. When the draft's batch does arrive, the file has been read already, and the
            // save falls between reading it and the end of the run.
            if (request.body.contains("copper meadow") && armed->exchange(false)) {
                QFile file(draft);
                if (file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
                    file.write(revised);
                }
            }
            return embeddingsAnswer(request);
        });
    // Gives a file's text as the brain has it now, joined from its chunks with blanks folded. Each
    // call opens the brain anew, so it also checks again that the three files agree.
    const auto chunksOf = [this](const QString& name) {
        QStringList texts;
        for (const Document& chunk : openConsistentBrain()->documents()) {
            if (chunk.source().endsWith(u'/' + name)) {
                texts.append(chunk.text());
            }
        }
        return texts.join(u'\n').simplified().toStdString();
    };

    index();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(chunksOf(QLatin1String(c.file)), QString::fromUtf8(c.before).simplified().toStdString())
            << "the first run indexed the text it read";
    }

    const qsizetype embeddedBefore = embeddedTexts(server).size();
    const IndexingReport second = index();
    // Two files: draft.txt and memo.doc. Had the first run recorded the saved version as the one
    // it indexed, this would be 0 or 1 and the old text would stay in the brain.
    EXPECT_EQ(second.indexed, int(std::size(cases))) << "only the files saved during the run are read again";
    for (const QString& text : embeddedTexts(server).mid(embeddedBefore)) {
        // "glacier" and "compass" occur only in the new versions, so neither an old version nor
        // another file's text can pass.
        EXPECT_TRUE(text.contains(u"glacier") || text.contains(u"compass")) << text.toStdString();
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(chunksOf(QLatin1String(c.file)), QString::fromUtf8(c.after).simplified().toStdString());
        EXPECT_EQ(row(QLatin1String(c.file)).isLoaded, rawValue(FileLoadedType::Indexed));
    }

    const qsizetype embeddedAfterSecond = embeddedTexts(server).size();
    const IndexingReport third = index();
    EXPECT_EQ(third.indexed, 0) << "once their new text is in, they are unchanged again";
    // An equal count means that the third run sent no text at all, not just that it reported
    // nothing indexed.
    EXPECT_EQ(embeddedTexts(server).size(), embeddedAfterSecond);
}

TEST_F(IndexingPipelineTest, AnUnchangedFolderIsNotParsedOrEmbeddedAgain)
{
    index();
    const qsizetype embeddedBefore = embeddedTexts(server).size();
    const IndexingReport second = index();
    EXPECT_EQ(second.indexed, 0);
    EXPECT_EQ(second.removed, 0);
    // empty.txt and locked.pdf are tried again on the second run, but neither gives any text, so
    // the number of texts sent stays the same.
    EXPECT_EQ(embeddedTexts(server).size(), embeddedBefore);
    openConsistentBrain();
}

TEST_F(IndexingPipelineTest, AnEmbeddingsFailureMarksTheBatchAndWritesNothingOfIt)
{
    // Takes the place of the usual answer for the whole run. The message names notes.txt on
    // purpose, so that a file name finding its way into the usage log can be seen below.
    server.on("POST", QStringLiteral("/v1/embeddings"),
        test::ScriptedResponse::json(
            R"({"error":{"message":"You exceeded your current quota for notes.txt","type":"invalid"}})", 400));
    // Must be declared before the guard below. Locals are destroyed in reverse order, so the log
    // is uninstalled while this list, which it holds by reference, still exists.
    std::vector<std::pair<QString, UsageProperties>> events;
    installUsageLog(std::make_shared<UsageLog>([] { return true; },
        [&events](const QString& name, const UsageProperties& properties) {
            events.push_back({ name, properties });
        }));
    // The log is installed for the whole process. Without this it would still be in place for
    // later tests, also when an ASSERT leaves this one early.
    const auto uninstall = qScopeGuard([] { installUsageLog(nullptr); });
    index();
    const auto reported = std::find_if(
        events.begin(), events.end(), [](const auto& event) { return event.first == u"Brain.Indexing.Error"; });
    ASSERT_NE(reported, events.end());
    ASSERT_TRUE(reported->second.contains(QStringLiteral("kind")));
    // The word "quota" stands in the answer's message, while its type says "invalid", so the kind
    // cannot have been taken from the type field.
    EXPECT_EQ(reported->second.constFind(QStringLiteral("kind")).value(), UsageValue(QStringLiteral("quota")));
    EXPECT_FALSE(reported->second.contains(QStringLiteral("info"))) << "the detail names the file";
    for (const UsageValue& value : reported->second) {
        EXPECT_FALSE(value.toString().contains(u"notes.txt"));
    }
    // A refusal by the service is marked differently from a fault in the file: BackEndIssue here,
    // NotIndexed for the empty file and the locked PDF.
    EXPECT_EQ(row(QStringLiteral("notes.txt")).isLoaded, rawValue(FileLoadedType::BackEndIssue));
    EXPECT_FALSE(row(QStringLiteral("notes.txt")).error.value_or(QString()).isEmpty());
    // The brain still opens with its counts in agreement, but it holds no chunk from any file.
    EXPECT_TRUE(sources(*openConsistentBrain()).isEmpty());
}

TEST_F(IndexingPipelineTest, WhatARunLearnsIsSavedWithTheBrainSoTheNextRunStartsFromIt)
{
    const QString stores = dir.filePath(QStringLiteral("stores"));
    BrainItemNew brain;
    {
        // The inner block closes this store once the brain is saved, so the runs below find the
        // brain in the file and not in objects that are still open.
        ObjectStore store { mainStoreDefinition(), mainStoreProfile(), stores };
        brain.name = QStringLiteral("Research!");
        store.viewContext().insert(brain);
        ASSERT_TRUE(store.viewContext().save().ok());
    }
    const QString folder = docs();
    // Adds the folder only when the brain has no roots yet. On the second run the saved roots come
    // back and are used as they are; adding the folder again would make new rows that know nothing
    // of the first run, and the files would be indexed once more.
    PrepareRoots addFolder = [folder](BrainFileGraph& rows, QList<QUuid> roots) -> QList<QUuid> {
        if (!roots.isEmpty()) {
            return roots;
        }
        auto entry = BrainFileHub::getAllLocalFiles(folder, {});
        return { BrainFileHub::addLocalRows(rows, **entry, {}) };
    };
    IndexingRequest request { QStringLiteral("brain-1"), QStringLiteral("Research!"), model };
    const auto runOnce = [&] {
        // A store opened afresh for each run: what the run learned must come from the file.
        ObjectStore store { mainStoreDefinition(), mainStoreProfile(), stores };
        // The run is waited for inside the function, so the store, which is passed by pointer,
        // outlives it.
        return awaitResult(indexStoredBrain(services, request, &store, brain, addFolder));
    };
    Result<IndexingReport> first = runOnce();
    ASSERT_TRUE(first.ok()) << first.error().describe().toStdString();
    EXPECT_EQ(first->indexed, 9);
    Result<IndexingReport> second = runOnce();
    ASSERT_TRUE(second.ok());
    // Without the saved rows this would be 9 again. The two failures are repeated because a failed
    // file is tried on each run.
    EXPECT_EQ(second->indexed, 0) << "unchanged files are known as indexed from the saved rows";
    EXPECT_EQ(second->failed, 2);
    openConsistentBrain();
}

TEST_F(IndexingPipelineTest, EachFileIsReportedQueuedThenBegunThenDoneWhateverItsOutcome)
{
    // The stages of each file in the order they were reported, under the last part of its path.
    QHash<QString, QList<FileIndexingStage>> stages;
    services.fileProgress
        = [&stages](const QString& path, const std::optional<QString>&, FileIndexingStage stage, const QString&) {
              stages[path.section(u'/', -1)].append(stage);
          };
    index();

    const QList<FileIndexingStage> wholeWay { FileIndexingStage::queued, FileIndexingStage::beginIndexing,
        FileIndexingStage::indexingDone };
    // Indexed files, a file that parsed to nothing and a locked one all end done.
    for (const QString& name : { QStringLiteral("notes.txt"), QStringLiteral("report.pdf"), QStringLiteral("empty.txt"),
             QStringLiteral("locked.pdf") }) {
        // The whole list is compared, so a stage that is missing, repeated or out of order fails
        // the check.
        EXPECT_EQ(stages.value(name), wholeWay) << name.toStdString();
    }
    // A kind the program cannot read is settled before any run takes it up.
    EXPECT_FALSE(stages.contains(QStringLiteral("archive.xyz")));

    // The next run takes up only what failed; indexed files that did not change are not shown.
    stages.clear();
    index();
    for (const QString& name : stages.keys()) {
        EXPECT_TRUE(name == QLatin1String("empty.txt") || name == QLatin1String("locked.pdf")) << name.toStdString();
    }
    EXPECT_FALSE(stages.contains(QStringLiteral("notes.txt")));
}

TEST_F(IndexingPipelineTest, FilesOfABatchTheServiceRefusedAreStillReportedDone)
{
    server.on("POST", QStringLiteral("/v1/embeddings"),
        test::ScriptedResponse::json(R"({"error":{"message":"The model is not available","type":"invalid"}})", 400));
    // Keeps the newest stage of each file, as each report overwrites the one before. A file whose
    // batch failed without a closing report would be left at an earlier stage.
    QHash<QString, FileIndexingStage> last;
    services.fileProgress
        = [&last](const QString& path, const std::optional<QString>&, FileIndexingStage stage, const QString&) {
              last[path.section(u'/', -1)] = stage;
          };
    index();
    EXPECT_EQ(last.value(QStringLiteral("notes.txt")), FileIndexingStage::indexingDone);
    EXPECT_EQ(last.value(QStringLiteral("guide.md")), FileIndexingStage::indexingDone);
}

TEST_F(IndexingPipelineTest, AServiceThatAsksToWaitIsWaitedForAndTheFilesIndex)
{
    // Every batch is refused twice with "Retry-After" (a date already past, then one second),
    // then answered: more refusals than one more try of the batch would get through.
    std::mutex guard;
    // Counted by the request's body: a batch tried again sends the same body, so each key is one
    // batch.
    QHash<QByteArray, int> refusals;
    server.respond("POST", QStringLiteral("/v1/embeddings"), [&](const test::RecordedRequest& request) {
        int seen = 0;
        {
            // Batches may be in flight together, so the count is read and raised under the lock.
            // The answer itself is made outside it.
            std::lock_guard lock(guard);
            seen = refusals[request.body]++;
        }
        // For one batch `seen` goes 0, 1, 2: the first request gets the past date, the second "1",
        // and the third the embeddings. Retry-After may be a date or a number of seconds, so both
        // forms are tried.
        if (seen < 2) {
            test::ScriptedResponse busy = test::ScriptedResponse::json(
                R"({"error":{"message":"Rate limit reached for requests","type":"requests"}})", 429);
            busy.headers.push_back({ "Retry-After", seen == 0 ? "Wed, 21 Oct 2015 07:28:00 GMT" : "1" });
            return busy;
        }
        return embeddingsAnswer(request);
    });
    const IndexingReport report = index();
    EXPECT_EQ(report.indexed, 9) << "every readable file, as in a run the service never refused";
    EXPECT_EQ(report.failed, 2) << "the empty file and the locked PDF only";
    EXPECT_EQ(row(QStringLiteral("notes.txt")).isLoaded, rawValue(FileLoadedType::Indexed));
    EXPECT_EQ(sources(*openConsistentBrain()).size(), 9);
    for (auto it = refusals.cbegin(); it != refusals.cend(); ++it) {
        // Two refusals plus one answer make three. A fourth request with the same body would mean
        // that a batch already answered was sent again.
        EXPECT_EQ(it.value(), 3) << "each batch: two refusals and its answer";
    }
}

TEST_F(IndexingPipelineTest, AHugeUndecodableAnswerLeavesEachFailedFileAShortError)
{
    // Megabytes no reader understands: each failed file's row keeps a line, not the answer.
    server.on("POST", QStringLiteral("/v1/embeddings"),
        test::ScriptedResponse::json(QByteArray("<html>") + QByteArray(4 * 1024 * 1024, 'q'), 200));
    // The answer has status 200 and a body of over four megabytes, so the failure comes from
    // reading it and not from the status.
    index();
    for (const QString& name : { QStringLiteral("notes.txt"), QStringLiteral("guide.md") }) {
        SCOPED_TRACE(name.toStdString());
        const BrainFiles& failed = row(name);
        EXPECT_EQ(failed.isLoaded, rawValue(FileLoadedType::BackEndIssue));
        EXPECT_FALSE(failed.error.value_or(QString()).isEmpty());
        // The row is saved with the brain and shown to the user, so its error is held to a line's
        // length whatever the service sent. The bound counts UTF-16 units, as QString does.
        EXPECT_LE(failed.error.value_or(QString()).size(), 600);
    }
}

} // namespace corvane::indexing_pipeline_test

namespace corvane::indexing_pipeline_test {

/// The brain's files as the rows in the store say them: indexed ones, and the folder's state.
struct StoredRows
{
    QSet<QString> indexed;
    // Empty when the brain has no folder, so that "no rows" is not taken for a state. Otherwise it
    // is the raw value from the folder's row.
    std::optional<qint16> folderState;
};

// Looks at the first root alone, as the brains in these tests have one folder. With no root the
// result stays empty.
StoredRows indexedRows(const BrainFileGraph& rows, const QList<QUuid>& roots)
{
    StoredRows found;
    if (roots.isEmpty()) {
        return found;
    }
    found.folderState = rows.row(roots.first()).isLoaded;
    for (const QUuid& key : BrainFileHub::getBrainFileArray(rows, roots.first())) {
        if (rows.row(key).isLoaded == rawValue(FileLoadedType::Indexed)) {
            found.indexed.insert(rows.path(key).section(u'/', -1));
        }
    }
    return found;
}

/// The names, sorted and joined, so a difference reads at a glance.
std::string listed(const QSet<QString>& names)
{
    // A QSet has no fixed order, so the names are sorted first. Two equal sets then give the same
    // text.
    QStringList sorted(names.cbegin(), names.cend());
    sorted.sort();
    return sorted.join(QStringLiteral(", ")).toStdString();
}

// Reads through a context of its own, so the rows are those that were saved and not objects some
// other context still holds. If they cannot be loaded the result is empty, which the comparisons
// with nine names then report.
StoredRows readStoredRows(ObjectStore& store, const BrainItemNew& brain)
{
    std::unique_ptr<StoreContext> context = store.newBackgroundContext();
    QList<QUuid> roots;
    Result<BrainFileGraph> rows = BrainFileGraph::loadBrain(*context, brain, roots);
    return rows ? indexedRows(*rows, roots) : StoredRows();
}

TEST_F(IndexingPipelineTest, WhenTheLockIsFreedTheStoredRowsAlreadyAgreeWithTheBrainsFiles)
{
    ObjectStore store { mainStoreDefinition(), mainStoreProfile(), dir.filePath(QStringLiteral("stores")) };
    BrainItemNew brain;
    brain.name = QStringLiteral("Research!");
    store.viewContext().insert(brain);
    ASSERT_TRUE(store.viewContext().save().ok());
    const QString folder = docs();
    // As above, a folder that is already there is not added again. The folder's path is captured
    // by value because this function may be run on a worker.
    PrepareRoots addFolder = [folder](BrainFileGraph& rows, QList<QUuid> roots) -> QList<QUuid> {
        if (!roots.isEmpty()) {
            return roots;
        }
        auto entry = BrainFileHub::getAllLocalFiles(folder, {});
        return { BrainFileHub::addLocalRows(rows, **entry, {}) };
    };
    const IndexingRequest request { QStringLiteral("brain-1"), QStringLiteral("Research!"), model };

    // Whoever takes the lock the moment the run frees it (here a second run over the same brain,
    // started from the hub's own "run ended" call) reads the rows as they are then.
    std::optional<StoredRows> atRelease;
    std::optional<StoredRows> secondRunSaw;
    std::optional<QCoro::Task<Result<IndexingReport>>> second;
    // Copied before the hub is replaced, so its hub has to be set again further down. Both runs
    // must share one hub, or the second would not be taking the lock that the first one frees.
    IndexingRunServices secondServices = services;
    // Adds nothing. It notes which files the loaded rows call indexed at the moment the second run
    // starts on them.
    PrepareRoots noteWhatItSaw = [&secondRunSaw](BrainFileGraph& rows, QList<QUuid> roots) {
        secondRunSaw = indexedRows(rows, roots);
        return roots;
    };
    services.hub = std::make_shared<IndexingHub>(IndexingHubServices {
        sessions, nullptr, [&](const IndexingRunEnd&) {
            // The second run ends through this same call. Without the check it would overwrite
            // what was read at the first release and start yet another run.
            if (!atRelease) {
                atRelease = readStoredRows(store, brain);
                // A QCoro task starts running as soon as it is created, so the second run begins
                // inside this call, before the first run's caller has its report. It is kept in
                // `second` so that it stays alive and can be awaited below.
                second.emplace(indexStoredBrain(secondServices, request, &store, brain, noteWhatItSaw));
            }
        } });
    // Done before the first run starts, since the hub's call uses `secondServices` when that run
    // ends.
    secondServices.hub = services.hub;

    Result<IndexingReport> first = awaitResult(indexStoredBrain(services, request, &store, brain, addFolder));
    ASSERT_TRUE(first.ok()) << first.error().describe().toStdString();
    ASSERT_EQ(first->indexed, 9);
    ASSERT_TRUE(atRelease && second);
    // A task cannot be copied, so it is moved out of the optional to be awaited.
    Result<IndexingReport> again = awaitResult(std::move(*second));
    ASSERT_TRUE(again.ok()) << again.error().describe().toStdString();

    const QSet<QString> inTheBrain = sources(*openConsistentBrain());
    EXPECT_EQ(inTheBrain.size(), 9);
    // Had the rows been saved after the lock was freed, `atRelease` would list fewer names than
    // the nine in the brain.
    EXPECT_EQ(listed(atRelease->indexed), listed(inTheBrain)) << "rows written after the lock was freed";
    // Two files failed, so the folder is partly indexed; its state is part of the same save.
    EXPECT_EQ(atRelease->folderState, rawValue(FileLoadedType::PartiallyIndexed));
    // Set only if the second run got as far as its rows, so it must be checked before it is read.
    ASSERT_TRUE(secondRunSaw);
    EXPECT_EQ(listed(secondRunSaw->indexed), listed(inTheBrain));
    // Together with the names it saw, this shows that the second run worked from the saved rows:
    // with older ones it would have indexed the files again.
    EXPECT_EQ(again->indexed, 0) << "the second run found the first run's files indexed";
    EXPECT_EQ(listed(readStoredRows(store, brain).indexed), listed(inTheBrain))
        << "the rows the second run saved agree with the brain";
}

} // namespace corvane::indexing_pipeline_test

namespace corvane::indexing_pipeline_test {

// Thousands of new rows are added on a worker, so the window stays live; whoever listens for the
// outcome is told on the window's thread, before the run goes on.
TEST_F(IndexingPipelineTest, TheRowsAreAddedOnAWorkerAndTheCallerIsToldOnItsOwnThread)
{
    ObjectStore store { mainStoreDefinition(), mainStoreProfile(), dir.filePath(QStringLiteral("stores")) };
    BrainItemNew brain;
    brain.name = QStringLiteral("Research!");
    store.viewContext().insert(brain);
    ASSERT_TRUE(store.viewContext().save().ok());
    const QString folder = docs();
    // Written on the worker and read on the test's thread, so it is atomic. It starts as null,
    // which later tells "never called" from "called on some thread".
    std::atomic<QThread*> addedOn = nullptr;
    PrepareRoots addFolder = [folder, &addedOn](BrainFileGraph& rows, QList<QUuid>) -> QList<QUuid> {
        addedOn = QThread::currentThread();
        auto entry = BrainFileHub::getAllLocalFiles(folder, {});
        return { BrainFileHub::addLocalRows(rows, **entry, {}) };
    };
    QThread* toldOn = nullptr;
    bool acquiredWhenTold = false;
    // Called between the adding of the rows and the rest of the run. It notes the thread and
    // whether the lock is held at that moment, as after the run the lock would be free again. It
    // holds locals by reference, which is fine because the run is awaited in this same test.
    const auto told = [&] {
        toldOn = QThread::currentThread();
        acquiredWhenTold = services.hub->isAcquired();
    };
    const IndexingRequest request { QStringLiteral("brain-1"), QStringLiteral("Research!"), model };
    Result<IndexingReport> report = awaitResult(indexStoredBrain(services, request, &store, brain, addFolder, told));
    ASSERT_TRUE(report.ok()) << report.error().describe().toStdString();
    EXPECT_EQ(report->indexed, 9);
    ASSERT_NE(addedOn.load(), nullptr);
    // The application object lives on the window's thread, so a different thread here means that
    // the rows were not added on the one that draws the window.
    EXPECT_NE(addedOn.load(), QCoreApplication::instance()->thread());
    EXPECT_EQ(toldOn, QCoreApplication::instance()->thread());
    EXPECT_TRUE(acquiredWhenTold) << "the rows were added under the run's lock";
}

} // namespace corvane::indexing_pipeline_test
