#include "IndexTestSupport.h"
#include "SaveCutScenario.h"
#include "foundation/AtomicFile.h"
#include "foundation/FileTail.h"
#include "index/document/DocumentManager.h"
#include "index/fulltext/BM25.h"
#include "index/vector/BrainStamp.h"
#include "index/vector/HybridRetrieval.h"
#include "index/vector/VectorStore.h"
#include "rag/HashingEmbedder.h"
#include "testing/AsyncTestSupport.h"

#include "testing/FileInPlace.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>

namespace corvane::vector_store_save_test {

using test::bytesOf;
using test::inodeOf;
using test::writeAt;

using async_test::awaitResult;
using namespace test::save_cut;
using Step = VectorStore::SaveStep;

/// The texts of the store's chunks by source, in row order.
QMap<QString, QStringList> textsIn(const VectorStore& store)
{
    QMap<QString, QStringList> texts;
    for (const Document& chunk : store.documents()) {
        texts[chunk.source()].append(chunk.text());
    }
    return texts;
}

/// Every brain is as wide as the hash model.
class HashWidths : public BrainDimensions
{
public:
    int brainDimension(const QString&, const ModelPreference&) override { return test::HashingEmbedder::dimension; }
};

/// The steps of a save a process can be killed after, by their names on its command line.
const QStringList saveSteps = { QStringLiteral("generation"), QStringLiteral("fulltext"), QStringLiteral("vectors"),
    QStringLiteral("chunks"), QStringLiteral("stamp"), QStringLiteral("committed") };

class VectorStoreSaveTest : public testing::Test
{
protected:
    QString folder() const { return dir.path() + QStringLiteral("/brain_faiss_index_corvane"); }

    /// Runs one indexing run in a process of its own that dies right after `step` of its save.
    QProcess::ExitStatus runProcess(const QString& run, const QString& step, int* exitCode = nullptr)
    {
        QProcess process;
        process.start(QStringLiteral(CORVANE_TEST_SAVE_CUT), { folder(), run, step });
        EXPECT_TRUE(process.waitForFinished(60000));
        if (exitCode) {
            *exitCode = process.exitCode();
        }
        return process.exitStatus();
    }

    /// Opens the brain as the next run would and checks it holds `expected` and nothing else: the
    /// three stores agree row for row and no copy of a save is left beside them.
    void expectBrainHolds(const QMap<QString, QStringList>& expected)
    {
        std::shared_ptr<VectorStore> store = VectorStore::open(folder(), options());
        ASSERT_FALSE(store->needsReindex().has_value()) << store->needsReindex()->message().toStdString();
        EXPECT_EQ(textsIn(*store), expected);
        EXPECT_EQ(store->vectorCount(), store->chunkCount());
        EXPECT_EQ(BM25::readDocumentCount(folder()), store->chunkCount()) << "no full-text row lost or doubled";
        const QStringList leftovers = QDir(folder()).entryList({ QStringLiteral("*.next"), QStringLiteral("*.tmp") });
        EXPECT_TRUE(leftovers.isEmpty()) << leftovers.join(u' ').toStdString();
    }

    /// The texts of the passages a question finds, best first, through the program's retrieval;
    /// `words`: its words searched beside its meaning, as the program does unless told otherwise.
    QStringList ask(const QString& question, bool words = true)
    {
        auto embedder = std::make_shared<test::HashingEmbedder>();
        HybridRetrieval retrieval(
            embedder, std::make_shared<HashWidths>(), [this](const AppError& error) { failures.append(error); });
        RetrievalRequest request;
        request.folder = folder();
        request.brainName = QStringLiteral("brain");
        request.question = question;
        request.modelPreference = options().preference;
        request.reRank = false;
        request.extractSegments = false;
        request.useBM25 = words;
        QStringList texts;
        for (const Document& found : awaitResult(retrieval.askQuestion(request))) {
            texts.append(found.text());
        }
        return texts;
    }

    QTemporaryDir dir;
    QList<AppError> failures;
};

TEST_F(VectorStoreSaveTest, AProcessKilledAtAnyStepOfItsSaveLeavesTheLastCompleteSaveAndTheNextRunGoesOn)
{
    for (const QString& run : { firstRun, nextRun }) {
        for (const QString& step : saveSteps) {
            SCOPED_TRACE(QString(run + u'/' + step).toStdString());
            ASSERT_TRUE(QDir(folder()).removeRecursively());
            failures.clear();
            if (run == nextRun) {
                int code = -1;
                ASSERT_EQ(runProcess(firstRun, QStringLiteral("none"), &code), QProcess::NormalExit);
                ASSERT_EQ(code, 0);
            }
            ASSERT_EQ(runProcess(run, step), QProcess::CrashExit) << "killed at the step";

            // Decided once "docs.sqlite" committed; until then the brain is what the last run left.
            const bool decided = step == QStringLiteral("committed");
            const QMap<QString, QStringList> kept
                = decided ? textsAfter(run) : (run == firstRun ? QMap<QString, QStringList> {} : textsAfter(firstRun));
            // A question comes first, before any run opens the brain to settle it.
            for (const QStringList& texts : kept) {
                for (const QString& text : texts) {
                    const QStringList found = ask(text);
                    ASSERT_FALSE(found.isEmpty()) << text.toStdString();
                    EXPECT_EQ(found.first(), text);
                }
            }
            if (!decided && run == nextRun) {
                EXPECT_FALSE(ask(QStringLiteral("charlie")).contains(QStringLiteral("charlie")));
                EXPECT_EQ(ask(QStringLiteral("bravo")).value(0), QStringLiteral("bravo"));
            }
            EXPECT_TRUE(failures.isEmpty()) << failures.value(0).message().toStdString();
            expectBrainHolds(kept);

            int code = -1;
            ASSERT_EQ(runProcess(run, QStringLiteral("none"), &code), QProcess::NormalExit);
            EXPECT_EQ(code, 0) << "the run that follows is never refused";
            expectBrainHolds(textsAfter(run));
        }
    }
}

TEST_F(VectorStoreSaveTest, AQuestionFromAnotherProcessLeavesASaveInFlightToItsOwnProcess)
{
    // Each step after which copies are staged and the save has not yet decided: copies the
    // question finds are those of a save still running, not of one cut short.
    for (const QString& step : { QStringLiteral("vectors"), QStringLiteral("chunks"), QStringLiteral("stamp") }) {
        SCOPED_TRACE(step.toStdString());
        ASSERT_TRUE(QDir(folder()).removeRecursively());
        failures.clear();
        int code = -1;
        ASSERT_EQ(runProcess(firstRun, QStringLiteral("none"), &code), QProcess::NormalExit);
        ASSERT_EQ(code, 0);
        QProcess saving;
        saving.start(QStringLiteral(CORVANE_TEST_SAVE_CUT), { folder(), nextRun, QStringLiteral("hold:") + step });
        ASSERT_TRUE(saving.waitForReadyRead(60000));
        ASSERT_EQ(saving.readLine().trimmed(), QByteArray("held"));
        const QStringList staged = QDir(folder()).entryList({ QStringLiteral("*.next") });
        ASSERT_FALSE(staged.isEmpty());

        // This process asks while the other one's save waits between its steps.
        EXPECT_EQ(ask(QStringLiteral("bravo")).value(0), QStringLiteral("bravo")) << "the last complete save answers";
        EXPECT_EQ(QDir(folder()).entryList({ QStringLiteral("*.next") }), staged) << "the copies are left be";

        saving.write("go\n");
        saving.closeWriteChannel();
        ASSERT_TRUE(saving.waitForFinished(60000));
        ASSERT_EQ(saving.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(saving.exitCode(), 0) << saving.readAllStandardError().toStdString();
        expectBrainHolds(textsAfter(nextRun));
        EXPECT_EQ(ask(QStringLiteral("charlie")).value(0), QStringLiteral("charlie"));
        EXPECT_TRUE(failures.isEmpty()) << failures.value(0).message().toStdString();
    }
}

TEST_F(VectorStoreSaveTest, WhatDecidesASaveIsOnTheDiskBeforeItsFilesMove)
{
    int code = -1;
    ASSERT_EQ(runProcess(firstRun, QStringLiteral("none"), &code), QProcess::NormalExit);
    ASSERT_EQ(code, 0);
    std::shared_ptr<VectorStore> store = VectorStore::open(folder(), options());
    ASSERT_TRUE(store->deleteSources({ noteB }).ok());
    ASSERT_TRUE(
        awaitResult(store->addDocumentsBatch(batchOf(nextRun), std::make_shared<test::HashingEmbedder>())).ok());
    QStringList events;
    store->saveEvents = [&events](VectorStore::SaveEvent event, const QString& name) {
        const char* kinds[] = { "synced", "committed", "placed" };
        events.append(QString::fromLatin1(kinds[int(event)]) + u' ' + name);
    };
    ASSERT_TRUE(store->saveLocal().ok());
    // The copies' names, then the commit and its log, then the moves, then the moved names.
    const QStringList expected = { QStringLiteral("synced ."), QStringLiteral("committed docs.sqlite"),
        QStringLiteral("synced docs.sqlite-wal"), QStringLiteral("synced docs.sqlite"),
        QStringLiteral("placed index.faiss"), QStringLiteral("placed index.json"), QStringLiteral("placed index.stamp"),
        QStringLiteral("synced .") };
    EXPECT_EQ(events, expected);
    store.reset();
    expectBrainHolds(textsAfter(nextRun));
}

/// The grow run's texts as they are before its last save.
QMap<QString, QStringList> textsBeforeItsLastNote()
{
    QMap<QString, QStringList> texts = textsAfter(growRun);
    texts.remove(grownNotes.last());
    return texts;
}

// A session that only adds writes its new rows into the chunk store its last save wrote, and a cut
// at any step of that save leaves the brain as after it or as after the save before, never a mix:
// cut once the save is decided, the rows are written again over whatever part of them went in.
TEST_F(VectorStoreSaveTest, AProcessKilledAtAnyStepOfASaveThatOnlyAddsLeavesOneOfItsSavesWhole)
{
    const QString chunkStore = folder() + u'/' + DocumentManager::fileName;
    const QString vectorIndex = folder() + u'/' + VectorStore::indexFileName;
    for (const QString& step : saveSteps) {
        SCOPED_TRACE(step.toStdString());
        ASSERT_TRUE(QDir(folder()).removeRecursively());
        failures.clear();
        int code = -1;
        ASSERT_EQ(runProcess(firstRun, QStringLiteral("none"), &code), QProcess::NormalExit);
        ASSERT_EQ(code, 0);
        ASSERT_EQ(runProcess(growRun, step), QProcess::CrashExit) << "killed at the step";
        const bool staged = step == QStringLiteral("chunks") || step == QStringLiteral("stamp")
            || step == QStringLiteral("committed");
        EXPECT_EQ(QFile::exists(FileTail::pathFor(chunkStore)), staged) << "the new rows alone";
        EXPECT_FALSE(QFile::exists(chunkStore + BrainStamp::stagedSuffix)) << "no copy of the whole store";
        EXPECT_EQ(QFile::exists(FileTail::pathFor(vectorIndex)), staged || step == QStringLiteral("vectors"));
        EXPECT_FALSE(QFile::exists(vectorIndex + BrainStamp::stagedSuffix));

        const bool decided = step == QStringLiteral("committed");
        if (decided) {
            // The first byte of the rows written in place of the closing bracket, as a cut while
            // they went in leaves the file: no longer a chunk list on its own.
            QFile file(chunkStore);
            ASSERT_TRUE(file.open(QIODevice::ReadWrite));
            ASSERT_TRUE(file.seek(file.size() - 1));
            ASSERT_EQ(file.write(","), 1);
            // And the first bytes of the new vector, its header still counting the rows before.
            QFile vectors(vectorIndex);
            ASSERT_TRUE(vectors.open(QIODevice::Append));
            ASSERT_EQ(vectors.write(QByteArray(16, '\0')), 16);
        }
        const QMap<QString, QStringList> kept = decided ? textsAfter(growRun) : textsBeforeItsLastNote();
        // A question comes first, before any run opens the brain to settle it.
        for (const QStringList& texts : kept) {
            for (const QString& text : texts) {
                EXPECT_EQ(ask(text).value(0), text);
            }
        }
        if (!decided) {
            EXPECT_FALSE(ask(QStringLiteral("echo")).contains(QStringLiteral("echo")));
        }
        EXPECT_TRUE(failures.isEmpty()) << failures.value(0).message().toStdString();
        expectBrainHolds(kept);
        EXPECT_FALSE(QFile::exists(FileTail::pathFor(chunkStore)));

        ASSERT_EQ(runProcess(growRun, QStringLiteral("none"), &code), QProcess::NormalExit);
        EXPECT_EQ(code, 0) << "the run that follows is never refused";
        expectBrainHolds(textsAfter(growRun));
    }
}

/// A full disk at each write of a save, as the file calls report it.
AppError diskFullAt(Step step)
{
    if (step == Step::Generation || step == Step::FullText || step == Step::Committed) {
        return sqlite::makeError(SQLITE_FULL, QStringLiteral("statement failed"));
    }
    return AppError(fileErrorDomain, int(FileError::WriteFailed), qt_error_string(ENOSPC));
}

TEST_F(VectorStoreSaveTest, AFullDiskAtAnyWriteKeepsTheBrainAsItWasAndSaysWhatWasNotAdded)
{
    const QStringList files = { QStringLiteral("index.faiss"), QStringLiteral("index.json"), BrainStamp::fileName };
    for (Step step : { Step::Generation, Step::FullText, Step::Vectors, Step::Chunks, Step::Stamp, Step::Committed }) {
        SCOPED_TRACE(int(step));
        ASSERT_TRUE(QDir(folder()).removeRecursively());
        int code = -1;
        ASSERT_EQ(runProcess(firstRun, QStringLiteral("none"), &code), QProcess::NormalExit);
        ASSERT_EQ(code, 0);
        QMap<QString, QByteArray> before;
        for (const QString& name : files) {
            before.insert(name, bytesOf(folder() + u'/' + name));
        }

        std::shared_ptr<VectorStore> store = VectorStore::open(folder(), options());
        ASSERT_TRUE(store->deleteSources({ noteB }).ok());
        ASSERT_TRUE(
            awaitResult(store->addDocumentsBatch(batchOf(nextRun), std::make_shared<test::HashingEmbedder>())).ok());
        store->failSaveStep = [step](Step at) {
            return at == step ? std::optional(diskFullAt(step)) : std::nullopt;
        };
        Result<void> saved = store->saveLocal();
        ASSERT_FALSE(saved.ok());
        EXPECT_TRUE(saved.error().message().startsWith(
            QStringLiteral("Your disk is full: 2 files were not added to the brain, which keeps what it held before.")))
            << saved.error().message().toStdString();
        EXPECT_FALSE(saved.error().message().contains(u"sqlite"));
        for (const QString& name : files) {
            EXPECT_EQ(bytesOf(folder() + u'/' + name), before.value(name)) << name.toStdString();
        }
        expectBrainHolds(textsAfter(firstRun));
        EXPECT_EQ(ask(QStringLiteral("bravo")).value(0), QStringLiteral("bravo"));

        // Space freed: the same session saves what it could not before, once.
        store->failSaveStep = nullptr;
        ASSERT_TRUE(store->saveLocal().ok());
        store.reset();
        expectBrainHolds(textsAfter(nextRun));
        EXPECT_EQ(ask(QStringLiteral("alpha three")).value(0), QStringLiteral("alpha three"));
    }
}

// Within one session the first save's texts are no longer held, only read back from its file: a
// later save that fails must leave them as saved and the one after must write them again.
TEST_F(VectorStoreSaveTest, ASessionsFailedSaveKeepsWhatItsEarlierSaveWroteAndTheNextSaveWritesEveryRow)
{
    const QStringList files = { QStringLiteral("index.faiss"), QStringLiteral("index.json"), BrainStamp::fileName };
    for (Step step : { Step::FullText, Step::Chunks, Step::Stamp, Step::Committed }) {
        SCOPED_TRACE(int(step));
        ASSERT_TRUE(QDir(folder()).removeRecursively());
        auto embedder = std::make_shared<test::HashingEmbedder>();
        std::shared_ptr<VectorStore> store = VectorStore::open(folder(), options());
        ASSERT_TRUE(awaitResult(store->addDocumentsBatch(batchOf(firstRun), embedder)).ok());
        ASSERT_TRUE(store->saveLocal().ok());
        EXPECT_EQ(textsIn(*store), textsAfter(firstRun));
        QMap<QString, QByteArray> before;
        for (const QString& name : files) {
            before.insert(name, bytesOf(folder() + u'/' + name));
        }

        ASSERT_TRUE(store->deleteSources({ noteB }).ok());
        ASSERT_TRUE(awaitResult(store->addDocumentsBatch(batchOf(nextRun), embedder)).ok());
        store->failSaveStep = [step](Step at) {
            return at == step ? std::optional(diskFullAt(step)) : std::nullopt;
        };
        ASSERT_FALSE(store->saveLocal().ok());
        for (const QString& name : files) {
            EXPECT_EQ(bytesOf(folder() + u'/' + name), before.value(name)) << name.toStdString();
        }
        EXPECT_EQ(textsIn(*store), textsAfter(nextRun)) << "the session still reads every text";
        EXPECT_EQ(ask(QStringLiteral("alpha two")).value(0), QStringLiteral("alpha two"));

        store->failSaveStep = nullptr;
        ASSERT_TRUE(store->saveLocal().ok());
        EXPECT_EQ(textsIn(*store), textsAfter(nextRun));
        store.reset();
        expectBrainHolds(textsAfter(nextRun));
        EXPECT_EQ(ask(QStringLiteral("alpha one")).value(0), QStringLiteral("alpha one"));
        EXPECT_TRUE(failures.isEmpty()) << failures.value(0).message().toStdString();
    }
}

TEST_F(VectorStoreSaveTest, ASessionThatOnlyAddsWritesItsRowsIntoItsChunkStoreAndAFailedSaveKeepsTheLastOne)
{
    const QString chunkStore = folder() + u'/' + DocumentManager::fileName;
    const QStringList files = { QStringLiteral("index.faiss"), QStringLiteral("index.json"), BrainStamp::fileName };
    for (Step step : { Step::Generation, Step::FullText, Step::Vectors, Step::Chunks, Step::Stamp, Step::Committed }) {
        SCOPED_TRACE(int(step));
        ASSERT_TRUE(QDir(folder()).removeRecursively());
        failures.clear();
        auto embedder = std::make_shared<test::HashingEmbedder>();
        std::shared_ptr<VectorStore> store = VectorStore::open(folder(), options());
        ASSERT_TRUE(awaitResult(store->addDocumentsBatch(batchOf(firstRun), embedder)).ok());
        ASSERT_TRUE(store->saveLocal().ok());
        const ino_t written = inodeOf(chunkStore);
        const ino_t vectorsWritten = inodeOf(folder() + u'/' + VectorStore::indexFileName);
        QMap<QString, QByteArray> before;
        for (const QString& name : files) {
            before.insert(name, bytesOf(folder() + u'/' + name));
        }

        ASSERT_TRUE(awaitResult(store->addDocumentsBatch(batchOf(growRun, noteD), embedder)).ok());
        store->failSaveStep = [step](Step at) {
            return at == step ? std::optional(diskFullAt(step)) : std::nullopt;
        };
        const Result<void> failed = store->saveLocal();
        ASSERT_FALSE(failed.ok());
        EXPECT_TRUE(failed.error().message().startsWith(QStringLiteral("Your disk is full: 1 file was not added")))
            << failed.error().message().toStdString();
        for (const QString& name : files) {
            EXPECT_EQ(bytesOf(folder() + u'/' + name), before.value(name)) << name.toStdString();
        }
        EXPECT_TRUE(QDir(folder()).entryList({ QStringLiteral("*.next") }).isEmpty());
        EXPECT_FALSE(ask(QStringLiteral("delta one")).contains(QStringLiteral("delta one"))) << "not in the brain yet";

        store->failSaveStep = nullptr;
        QStringList placed;
        store->saveEvents = [&placed](VectorStore::SaveEvent event, const QString& name) {
            if (event == VectorStore::SaveEvent::Placed) {
                placed.append(name);
            }
        };
        ASSERT_TRUE(store->saveLocal().ok());
        EXPECT_EQ(placed,
            QStringList(
                { QStringLiteral("index.faiss"), QStringLiteral("index.json"), QStringLiteral("index.stamp") }));
        EXPECT_EQ(inodeOf(chunkStore), written) << "the rows went into the file the last save wrote";
        EXPECT_EQ(inodeOf(folder() + u'/' + VectorStore::indexFileName), vectorsWritten) << "and their vectors";
        EXPECT_EQ(store->vectorCount(), store->chunkCount());
        EXPECT_EQ(bytesOf(chunkStore), DocumentManager::serialize(store->documents()))
            << "the file is what writing every row gives";
        store.reset();
        QMap<QString, QStringList> expected = textsAfter(firstRun);
        expected.insert(noteD, textsAfter(growRun).value(noteD));
        expectBrainHolds(expected);
        EXPECT_EQ(ask(QStringLiteral("delta two")).value(0), QStringLiteral("delta two"));
        EXPECT_TRUE(failures.isEmpty()) << failures.value(0).message().toStdString();
    }
}

TEST_F(VectorStoreSaveTest, ASaveThatRunsOutOfRoomPartWayIsUndoneAndTheNextRunSavesItWhole)
{
    int code = -1;
    ASSERT_EQ(runProcess(firstRun, QStringLiteral("none"), &code), QProcess::NormalExit);
    ASSERT_EQ(code, 0);
    const QStringList files
        = { QStringLiteral("index.faiss"), QStringLiteral("index.json"), BrainStamp::fileName, BM25::databaseFileName };
    QMap<QString, QByteArray> before;
    qint64 largest = 0;
    for (const QString& name : files) {
        before.insert(name, bytesOf(folder() + u'/' + name));
        largest = std::max(largest, QFileInfo(folder() + u'/' + name).size());
    }
    // No file may grow much past the largest the brain has now: the long notes need more room,
    // and whichever file of the save reaches the limit first is cut part-way through a write.
    QProcess process;
    process.start(QStringLiteral(CORVANE_TEST_SAVE_CUT),
        { folder(), largeRun, QStringLiteral("none"), QString::number(largest + 16 * 1024) });
    ASSERT_TRUE(process.waitForFinished(60000));
    ASSERT_EQ(process.exitStatus(), QProcess::NormalExit);
    const QString told = QString::fromUtf8(process.readAllStandardError());
    EXPECT_EQ(process.exitCode(), 5) << "the save fails: " << told.toStdString();
    EXPECT_TRUE(
        told.contains(QStringLiteral(": 10 files were not added to the brain, which keeps what it held before.")))
        << told.toStdString();
    EXPECT_FALSE(told.contains(u"sqlite")) << told.toStdString();
    for (const QString& name : { QStringLiteral("index.faiss"), QStringLiteral("index.json"), BrainStamp::fileName }) {
        EXPECT_EQ(bytesOf(folder() + u'/' + name), before.value(name)) << name.toStdString();
    }
    EXPECT_EQ(ask(QStringLiteral("bravo")).value(0), QStringLiteral("bravo"));
    EXPECT_TRUE(failures.isEmpty()) << failures.value(0).message().toStdString();
    expectBrainHolds(textsAfter(firstRun));

    // Room again: the same run saves all of it, once.
    ASSERT_EQ(runProcess(largeRun, QStringLiteral("none"), &code), QProcess::NormalExit);
    ASSERT_EQ(code, 0);
    expectBrainHolds(textsAfter(largeRun));
    EXPECT_EQ(ask(QStringLiteral("word3")).value(0), largeText(3));
    EXPECT_EQ(ask(QStringLiteral("charlie")).value(0), QStringLiteral("charlie"));
}

TEST_F(VectorStoreSaveTest, AQuestionToABrainWhoseFilesDisagreeSaysSoInsteadOfAnsweringFromAMix)
{
    int code = -1;
    ASSERT_EQ(runProcess(firstRun, QStringLiteral("none"), &code), QProcess::NormalExit);
    const QByteArray older = bytesOf(folder() + QStringLiteral("/index.json"));
    ASSERT_EQ(runProcess(nextRun, QStringLiteral("none"), &code), QProcess::NormalExit);
    ASSERT_EQ(code, 0);
    ASSERT_EQ(ask(QStringLiteral("charlie")).value(0), QStringLiteral("charlie"));
    ASSERT_TRUE(failures.isEmpty());

    // An older copy of the chunk store with as many rows, as a sync service restoring it would
    // leave: row r of the index is no longer the vector of chunk r.
    ASSERT_TRUE(writeFileAtomically(folder() + QStringLiteral("/index.json"), older).ok());
    EXPECT_TRUE(ask(QStringLiteral("charlie")).isEmpty());
    ASSERT_EQ(failures.size(), 1);
    EXPECT_EQ(failures[0].code(), int(VectorStoreError::NeedsReindex));
    EXPECT_TRUE(failures[0].message().contains(u"disagree")) << failures[0].message().toStdString();
}

// The stamp a question read is known to the next only while it is the same file, unchanged: a save
// of another process is answered from, and a stamp rewritten in place with its size and time kept
// is read again and found to disagree.
TEST_F(VectorStoreSaveTest, EachQuestionChecksTheStampAsItIsOnDiskThen)
{
    int code = -1;
    ASSERT_EQ(runProcess(firstRun, QStringLiteral("none"), &code), QProcess::NormalExit);
    ASSERT_EQ(code, 0);
    ASSERT_EQ(ask(QStringLiteral("bravo")).value(0), QStringLiteral("bravo"));

    ASSERT_EQ(runProcess(nextRun, QStringLiteral("none"), &code), QProcess::NormalExit);
    ASSERT_EQ(code, 0);
    EXPECT_EQ(ask(QStringLiteral("charlie")).value(0), QStringLiteral("charlie"));
    ASSERT_TRUE(failures.isEmpty()) << failures.value(0).message().toStdString();

    // The same bytes but one digit of the generation, written over the stamp in place, its time
    // set back to what it was: only the file's change time tells it from the stamp read last.
    const QString stampPath = folder() + u'/' + BrainStamp::fileName;
    QByteArray bytes = bytesOf(stampPath);
    const Result<std::optional<BrainStamp>> read = BrainStamp::read(folder());
    ASSERT_TRUE(read && *read);
    const QString generation = (*read)->generation;
    const qsizetype at = bytes.indexOf(generation.toUtf8());
    ASSERT_GE(at, 0);
    bytes[at] = bytes[at] == '0' ? '1' : '0';
    const QByteArray encoded = QFile::encodeName(stampPath);
    struct stat before
    {
    };
    ASSERT_EQ(::stat(encoded.constData(), &before), 0);
    {
        QFile stamp(stampPath);
        ASSERT_TRUE(stamp.open(QIODevice::ReadWrite));
        ASSERT_EQ(stamp.write(bytes), bytes.size());
    }
    const struct timespec times[2] = { before.st_atim, before.st_mtim };
    ASSERT_EQ(::utimensat(AT_FDCWD, encoded.constData(), times, 0), 0);
    struct stat after
    {
    };
    ASSERT_EQ(::stat(encoded.constData(), &after), 0);
    ASSERT_EQ(after.st_ino, before.st_ino);
    ASSERT_EQ(after.st_mtim.tv_nsec, before.st_mtim.tv_nsec);
    ASSERT_EQ(QFileInfo(stampPath).size(), bytes.size());
    EXPECT_TRUE(ask(QStringLiteral("charlie")).isEmpty());
    ASSERT_EQ(failures.size(), 1);
    EXPECT_EQ(failures[0].code(), int(VectorStoreError::NeedsReindex));
    EXPECT_TRUE(failures[0].message().contains(u"full-text store")) << failures[0].message().toStdString();
    // Its meaning alone is not answered from that brain either.
    EXPECT_TRUE(ask(QStringLiteral("charlie"), false).isEmpty());
    ASSERT_EQ(failures.size(), 2);
    EXPECT_TRUE(failures[1].message().contains(u"full-text store")) << failures[1].message().toStdString();
}

} // namespace corvane::vector_store_save_test
