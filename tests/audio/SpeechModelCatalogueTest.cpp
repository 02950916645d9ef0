/*
 * Checks how speech models are listed, downloaded, verified, chosen and deleted, and which engine
 * hears as a result. The fixture joins a temporary folder, temporary settings, a scripted server
 * and a scripted built-in recognizer. Each catalogue made from it shares that folder and those
 * settings, so making another one stands for starting the program again. A tiny generated model
 * takes the place of the Tiny entry's file, with its size and checksum pinned to match, so the
 * verification runs on real bytes. Results of background checks and transfers arrive through the
 * event loop, which the tests have to run before they look.
 */
#include "audio/SpeechModelCatalogue.h"
#include "foundation/UserDefaults.h"
#include "platform/SpeechTranscription.h"
#include "platform/WhisperRecognizer.h"
#include "testing/AsyncTestSupport.h"
#include "testing/ScriptedServer.h"
#include "testing/ServedFile.h"
#include "testing/TinyWhisperModel.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

namespace corvane {
namespace {

using async_test::awaitResult;
using test::ScriptedResponse;
using test::ScriptedServer;
using namespace std::chrono_literals;

// The served bytes, the files placed by hand and the expected checksum all come from this one
// array, so they cannot drift apart.
const QByteArray tinyModel = test::TinyWhisperModel {}.bytes();

/// The shipped catalogue, with the Tiny entry pinned to the test's own tiny model.
QList<SpeechModelEntry> servedModels()
{
    // The other entries keep their shipped sizes and checksums. Tiny keeps its source file too,
    // which is why the server is asked for ggml-tiny.bin.
    QList<SpeechModelEntry> models = shippedSpeechModels();
    for (SpeechModelEntry& e : models) {
        if (e.name == QLatin1String("Tiny")) {
            e.size = tinyModel.size();
            // Lower-case hex, the form the shipped checksums have.
            e.sha256 = QString::fromLatin1(QCryptographicHash::hash(tinyModel, QCryptographicHash::Sha256).toHex());
        }
    }
    return models;
}

class SpeechModelCatalogueTest : public ::testing::Test
{
protected:
    // Settings are passed by reference and outlive the catalogue, since the tests hold it as a
    // local. The list is taken by value, so a test may pass an altered one and go on using its
    // own.
    std::unique_ptr<SpeechModelCatalogue> make(QList<SpeechModelEntry> models = servedModels())
    {
        auto catalogue = std::make_unique<SpeechModelCatalogue>(*settings, dir.filePath(QStringLiteral("AudioModels")),
            server.url(QStringLiteral("/models/")), builtIn, std::move(models));
        // One thread: the tiny model needs no more, and a busy test machine runs it no slower.
        catalogue->setEngineThreads(1);
        return catalogue;
    }

    // Plain files only, so a subfolder does not show. A folder that was never created gives an
    // empty list.
    QStringList folder() const { return QDir(dir.filePath(QStringLiteral("AudioModels"))).entryList(QDir::Files); }

    // Creates the folder when needed and replaces a file of the same name, since WriteOnly
    // truncates. The file is closed on return, so a catalogue made afterwards sees all of the
    // bytes.
    void place(const QString& name, const QByteArray& bytes)
    {
        QDir().mkpath(dir.filePath(QStringLiteral("AudioModels")));
        QFile file(dir.filePath(QStringLiteral("AudioModels/") + name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    static ScriptedResponse body(QByteArray bytes)
    {
        return ScriptedResponse { 200, { { "Content-Type", "application/octet-stream" } }, std::move(bytes) };
    }

    QTemporaryDir dir;
    ScriptedServer server;
    std::unique_ptr<UserDefaults> settings = UserDefaults::createTemporary();
    // Answers any audio in any language with the same words, so the text heard tells which engine
    // was used, and its call count tells whether it was asked.
    std::shared_ptr<ScriptedSpeechRecognizer> builtIn = std::make_shared<ScriptedSpeechRecognizer>(
        [](std::span<const float>, const QString&) -> Result<QString> { return QStringLiteral("english words"); });
};

TEST(ShippedSpeechModels, EveryWhisperModelIsAPublishedFileAtAPinnedRevision)
{
    const QList<SpeechModelEntry> models = shippedSpeechModels();
    // The built-in engine plus the six whisper models named below.
    ASSERT_EQ(models.size(), 7);
    EXPECT_TRUE(models.first().builtIn);
    EXPECT_EQ(models.first().name, builtInSpeechModelName);
    const QStringList names { QStringLiteral("Base"), QStringLiteral("Tiny"), QStringLiteral("Small"),
        QStringLiteral("Medium"), QStringLiteral("Large-v3"), QStringLiteral("Large-v3-turbo") };
    // The revision has to be 40 hex digits. A branch name such as main does not match, and what a
    // branch points to can change under a fixed checksum.
    const QRegularExpression pinned(
        QStringLiteral("^/ggerganov/whisper\\.cpp/resolve/[0-9a-f]{40}/ggml-[a-z0-9-]+\\.bin$"));
    const QRegularExpression sha(QStringLiteral("^[0-9a-f]{64}$"));
    QSet<QString> checksums;
    // Starts at 1 to pass over the built-in entry, so entry i is compared with names[i - 1].
    for (int i = 1; i < models.size(); ++i) {
        const SpeechModelEntry& e = models[i];
        SCOPED_TRACE(e.name.toStdString());
        EXPECT_EQ(e.name, names[i - 1]);
        EXPECT_FALSE(e.builtIn);
        EXPECT_TRUE(e.hasDownload());
        // The source file is a relative address; it is resolved against the default base before
        // its parts are checked.
        const QUrl address = SpeechModelCatalogue::defaultBaseUrl().resolved(QUrl(e.sourceFile));
        EXPECT_EQ(address.scheme(), QStringLiteral("https"));
        EXPECT_EQ(address.host(), QStringLiteral("huggingface.co"));
        EXPECT_TRUE(pinned.match(address.path()).hasMatch()) << address.toString().toStdString();
        // The smallest published whisper model is some 75 MB, the largest some 3 GB.
        EXPECT_GT(e.size, 70'000'000);
        // The limit does not fit in 32 bits, so sizes need a 64-bit type all the way through.
        EXPECT_LT(e.size, 3'200'000'000);
        EXPECT_TRUE(sha.match(e.sha256).hasMatch()) << e.sha256.toStdString();
        checksums.insert(e.sha256);
    }
    // A set drops duplicates: had two models the same checksum, it would hold 5 and not 6.
    EXPECT_EQ(checksums.size(), names.size()) << "no two models share a file";
}

// Every road of speech hears through the catalogue's engine: the built-in one until a whisper model
// is on this computer, then that model, and the built-in one again once it is gone.
TEST_F(SpeechModelCatalogueTest, TheEngineIsTheWhisperModelOnThisComputerElseTheBuiltInOne)
{
    // The whisper part below needs a processor that can run the engine; without one the test stops
    // here with a clear cause.
    ASSERT_TRUE(WhisperRecognizer::processorRunsEngine());
    const std::vector<float> recording = test::hummedRecording(3);
    {
        // The scope ends this catalogue before a file is placed, so the next one finds the folder
        // in its new state.
        const auto catalogue = make();
        EXPECT_EQ(catalogue->chosenModel(), builtInSpeechModelName);
        // Compares the pointers: it is the very recognizer the fixture passed in.
        EXPECT_EQ(catalogue->engine()->current(), builtIn);
        const Result<QString> heard = catalogue->engine()->recognize(recording, QStringLiteral("en"), CancelToken());
        ASSERT_TRUE(heard.ok());
        EXPECT_EQ(*heard, QStringLiteral("english words"));

        // A choice of a model that is not here says what to do.
        settings->setValue(speechModelKey, QStringLiteral("Base"));
        const auto problem = catalogue->chosenModelProblem();
        ASSERT_TRUE(problem.has_value());
        EXPECT_TRUE(problem->message().contains(QLatin1String("not on this computer")))
            << problem->message().toStdString();
        // The choice is taken back, or the catalogues made below would still look for Base.
        settings->remove(speechModelKey);
    }

    // A cut file under the model's name is not the model.
    place(QStringLiteral("Tiny.bin"), tinyModel.left(tinyModel.size() / 2));
    // Asked right after construction, with no event loop run in between.
    EXPECT_EQ(make()->engine()->current(), builtIn);

    place(QStringLiteral("Tiny.bin"), tinyModel);
    const auto catalogue = make();
    // The hash is worked out on another thread, and its result is taken in while events are
    // processed.
    ASSERT_TRUE(async_test::processEventsUntil([&] { return catalogue->model(QStringLiteral("Tiny"))->isDownloaded; }))
        << "a file put there by hand is taken once its hash matched";
    EXPECT_EQ(catalogue->chosenModel(), QStringLiteral("Tiny")) << "the model on this computer, while none is chosen";
    EXPECT_FALSE(catalogue->chosenModelProblem().has_value());
    // Held across the deletion below: the same engine object has to switch back by itself, without
    // being fetched again.
    const auto engine = catalogue->engine();
    EXPECT_NE(engine->current(), builtIn);
    EXPECT_EQ(engine->languages().size(), 100) << "every whisper language, not English only";
    // The built-in engine was already called once above, so the count is compared before and after
    // rather than with zero.
    const int builtInCalls = builtIn->calls();
    for (const QString& language : { QStringLiteral("de"), QStringLiteral("auto") }) {
        const Result<QString> heard = engine->recognize(recording, language, CancelToken());
        ASSERT_TRUE(heard.ok()) << heard.error().message().toStdString();
        // What whisper makes of a hummed recording is not pinned, just that it is not the built-in
        // answer.
        EXPECT_NE(*heard, QStringLiteral("english words"));
    }
    EXPECT_EQ(builtIn->calls(), builtInCalls) << "the English engine heard nothing";
    EXPECT_FALSE(catalogue->languageProblem(QStringLiteral("ja")).has_value());

    EXPECT_TRUE(catalogue->deleteModel(QStringLiteral("Tiny")));
    // Nothing is awaited here: the switch back is done by the time deleteModel returns.
    EXPECT_EQ(engine->current(), builtIn);
    EXPECT_EQ(catalogue->chosenModel(), builtInSpeechModelName);
}

// A file of the published size is not taken for the model by its size: it is hashed once, off the
// GUI thread, and the check's record (its size and modification time) spares later launches.
TEST_F(SpeechModelCatalogueTest, AModelFileIsUsedOnlyOnceItsHashMatchedAndIsNotHashedAgain)
{
    const QString path = dir.filePath(QStringLiteral("AudioModels/Tiny.bin"));
    // Starts a new catalogue and waits until Tiny is no longer being checked. Where a test must
    // see the state before the hash is done, it calls make() directly instead.
    const auto launch = [&] {
        auto catalogue = make();
        EXPECT_TRUE(async_test::processEventsUntil([&] { return !catalogue->isChecking(QStringLiteral("Tiny")); }));
        return catalogue;
    };
    // Overwrites in place: ReadWrite does not truncate, so bytes of the same length leave the size
    // as it was. The time is read before the file is opened, because writing moves it. With
    // keepTime the old time is put back; otherwise the file is dated two seconds later.
    const auto rewrite = [&](const QByteArray& bytes, bool keepTime) {
        const QDateTime modified = QFileInfo(path).lastModified();
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        file.write(bytes);
        // A file's time moves in coarse steps: a rewrite is dated apart from the last one by hand.
        ASSERT_TRUE(file.setFileTime(keepTime ? modified : modified.addSecs(2), QFileDevice::FileModificationTime));
    };
    QByteArray impostor = tinyModel;
    // XOR with a value other than zero always changes the byte, so the impostor has the model's
    // exact length and a different hash.
    impostor[impostor.size() / 2] = char(impostor[impostor.size() / 2] ^ 0x5a);

    place(QStringLiteral("Tiny.bin"), impostor);
    {
        // No events have run yet, so the first two checks see the file while its hash is still
        // outstanding.
        const auto catalogue = make();
        EXPECT_FALSE(catalogue->model(QStringLiteral("Tiny"))->isDownloaded) << "not taken before it is hashed";
        EXPECT_TRUE(catalogue->isChecking(QStringLiteral("Tiny")));
        EXPECT_TRUE(async_test::processEventsUntil([&] { return !catalogue->isChecking(QStringLiteral("Tiny")); }));
        EXPECT_FALSE(catalogue->model(QStringLiteral("Tiny"))->isDownloaded) << "the right size, not the right bytes";
        EXPECT_EQ(catalogue->engine()->current(), builtIn);
        // A model that did not pass the check cannot be chosen either.
        EXPECT_FALSE(catalogue->choose(QStringLiteral("Tiny")));
    }

    // The right bytes, dated two seconds later: the earlier refusal does not stick to the file
    // name.
    rewrite(tinyModel, false);
    EXPECT_TRUE(launch()->model(QStringLiteral("Tiny"))->isDownloaded) << "the published bytes are taken";
    {
        // make() and not launch(): without running events the model can be known just from the
        // stored record.
        const auto catalogue = make();
        EXPECT_FALSE(catalogue->isChecking(QStringLiteral("Tiny"))) << "a checked file is not hashed again";
        EXPECT_TRUE(catalogue->model(QStringLiteral("Tiny"))->isDownloaded) << "taken at once, by its record";
    }

    // Changed bytes behind an unchanged size and time are not seen: that is what the record saves.
    // Any other change is: the file is hashed again and refused.
    rewrite(impostor, true);
    EXPECT_TRUE(make()->model(QStringLiteral("Tiny"))->isDownloaded);
    // The impostor is already in the file; what changes is its time. That alone makes the record
    // stale, and the new hash refuses the bytes accepted a line earlier.
    rewrite(impostor, false);
    EXPECT_FALSE(launch()->model(QStringLiteral("Tiny"))->isDownloaded);
}

// Each case is a separate launch against an empty folder, and what is left on disk, in the
// settings and in the engine is checked after it. The reason tells two failures apart: a transfer
// that failed, and a file that arrived whole but was not the published one.
TEST_F(SpeechModelCatalogueTest, ADownloadLandsOnlyWhenItIsThePublishedFile)
{
    QByteArray flipped = tinyModel;
    flipped[flipped.size() / 2] = char(flipped[flipped.size() / 2] ^ 0x5a);
    // A null reason marks the case in which the model lands.
    struct Case
    {
        const char* name;
        ScriptedResponse response;
        const char* reason;
    };
    // The published file has to stay last. It leaves Tiny.bin in the folder, and the refused cases
    // before it expect the folder to be empty.
    std::vector<Case> cases {
        { "a 404 page", ScriptedResponse { 404, { { "Content-Type", "text/html" } }, "<html>Not found</html>" },
            "could not be downloaded" },
        { "a 200 page that is not a model",
            ScriptedResponse { 200, { { "Content-Type", "text/html" } }, "<html>Sign in</html>" }, "deleted" },
        { "the model's size with another byte in it", body(flipped), "deleted" },
        { "a cut model", body(tinyModel.left(tinyModel.size() - 1)), "deleted" },
        { "a model with more after it", body(tinyModel + QByteArray(64, '\0')), "deleted" },
        { "the published file", body(tinyModel), nullptr },
    };
    // The server answers each request with the next scripted reply.
    for (const Case& c : cases) {
        // Queued in the order the loop below asks, so reply and case stay in step.
        server.on("GET", QStringLiteral("/models/ggml-tiny.bin"), c.response);
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const bool lands = c.reason == nullptr;
        const auto catalogue = make();
        const Result<void> done = awaitResult(catalogue->download(QStringLiteral("Tiny")));
        // The error is read just for a failed result, hence the choice before describe().
        ASSERT_EQ(done.ok(), lands) << (done.ok() ? std::string() : done.error().describe().toStdString());
        if (!lands) {
            EXPECT_TRUE(done.error().message().contains(QLatin1String(c.reason)))
                << done.error().message().toStdString();
            EXPECT_EQ(catalogue->engine()->current(), builtIn);
        }
        EXPECT_EQ(catalogue->model(QStringLiteral("Tiny"))->isDownloaded, lands);
        // A refused download goes back to 0.0, even when all of its bytes had arrived.
        EXPECT_EQ(catalogue->model(QStringLiteral("Tiny"))->progress, lands ? 1.0 : 0.0);
        EXPECT_EQ(folder(), lands ? QStringList { QStringLiteral("Tiny.bin") } : QStringList {})
            << "no partial or refused file is left";
        EXPECT_FALSE(settings->contains(speechModelKey)) << "a download stores no choice by itself";
        if (lands) {
            EXPECT_NE(catalogue->engine()->current(), builtIn) << "the model downloaded is the one heard with";
        }
    }
    // A new catalogue with no events run: the finished download needs no second hash before it
    // counts.
    const auto catalogue = make();
    EXPECT_TRUE(catalogue->model(QStringLiteral("Tiny"))->isDownloaded) << "found again by its file name";
    // Choosing is what stores the name; deleting the model below takes the setting away again, so
    // it never names a file that is gone.
    EXPECT_TRUE(catalogue->choose(QStringLiteral("Tiny")));
    EXPECT_EQ(settings->stringValue(speechModelKey), QStringLiteral("Tiny"));
    EXPECT_TRUE(catalogue->deleteModel(QStringLiteral("Tiny")));
    EXPECT_FALSE(settings->contains(speechModelKey)) << "deleting the chosen model returns to the built-in engine";
    EXPECT_TRUE(folder().isEmpty());
}

// A model is hundreds of megabytes: a transfer cut by the network goes on from what arrived.
TEST_F(SpeechModelCatalogueTest, ACutDownloadContinuesWhereItStoppedAndLandsWhole)
{
    // The first download from this responder fails and the second succeeds, with no change to the
    // script in between.
    server.respond("GET", QStringLiteral("/models/ggml-tiny.bin"), test::ServedFile { tinyModel, true, 1 }.responder());
    const auto catalogue = make();
    const Result<void> cut = awaitResult(catalogue->download(QStringLiteral("Tiny")));
    ASSERT_FALSE(cut.ok());
    EXPECT_TRUE(cut.error().message().contains(QLatin1String("could not be downloaded")))
        << cut.error().message().toStdString();
    EXPECT_FALSE(catalogue->model(QStringLiteral("Tiny"))->isDownloaded);
    EXPECT_EQ(catalogue->engine()->current(), builtIn) << "nothing hears with half a model";

    const Result<void> resumed = awaitResult(catalogue->download(QStringLiteral("Tiny")));
    ASSERT_TRUE(resumed.ok()) << resumed.error().describe().toStdString();
    const std::vector<test::RecordedRequest> asked = server.requestsTo("GET", QStringLiteral("/models/ggml-tiny.bin"));
    // At least two and not exactly two: how many requests a download makes is left open, and the
    // checks look at the last.
    ASSERT_GE(asked.size(), 2u);
    EXPECT_TRUE(asked.back().header("Range").startsWith("bytes=")) << "the rest only is asked for";
    // A range from 0 would fetch the whole file again; one that starts further on, such as
    // bytes=500-, shows that the earlier bytes were kept.
    EXPECT_NE(asked.back().header("Range"), "bytes=0-");
    EXPECT_TRUE(catalogue->model(QStringLiteral("Tiny"))->isDownloaded);
    // The joined file passed its checksum under the final name, and no partial file stays beside
    // it.
    EXPECT_EQ(folder(), QStringList { QStringLiteral("Tiny.bin") });
    EXPECT_NE(catalogue->engine()->current(), builtIn);
}

TEST_F(SpeechModelCatalogueTest, AModelWithoutAPublishedFileIsNeverFetched)
{
    QList<SpeechModelEntry> models = servedModels();
    // Entry 1 is Base, the first after the built-in one. A size of 0 and an empty checksum leave
    // nothing to verify a download against.
    models[1].size = 0;
    models[1].sha256.clear();
    const auto catalogue = make(models);
    const Result<void> done = awaitResult(catalogue->download(models[1].name));
    ASSERT_FALSE(done.ok());
    EXPECT_TRUE(done.error().message().contains(QLatin1String("no download"))) << done.error().message().toStdString();
    // Refused before the network is touched: the server saw no request of any kind.
    EXPECT_TRUE(server.requests().empty());
    EXPECT_FALSE(catalogue->isDownloading(models[1].name));
}

// A model host the machine names is held to the rule the shipped one keeps: https, or this computer.
TEST_F(SpeechModelCatalogueTest, AModelHostOverPlainHttpToAnotherComputerIsRefused)
{
    // Built by hand because make() always points at the scripted server. That server is on this
    // computer, which is why plain http is accepted in the other tests.
    SpeechModelCatalogue catalogue(*settings, dir.filePath(QStringLiteral("AudioModels")),
        QUrl(QStringLiteral("http://models.example/whisper/")), builtIn, servedModels());
    const Result<void> done = awaitResult(catalogue.download(QStringLiteral("Tiny")));
    ASSERT_FALSE(done.ok());
    EXPECT_TRUE(done.error().message().contains(QLatin1String("not https"))) << done.error().message().toStdString();
    EXPECT_FALSE(catalogue.isDownloading(QStringLiteral("Tiny")));
    EXPECT_TRUE(folder().isEmpty());
}

// Cancels in the middle of a transfer and checks that the state is as if it had never begun. Base
// is used because its entry keeps the shipped size, far more than is sent here.
TEST_F(SpeechModelCatalogueTest, CancellingLeavesNothingBehind)
{
    ScriptedResponse slow;
    qint64 published = 0;
    for (const SpeechModelEntry& e : shippedSpeechModels()) {
        if (e.name == QLatin1String("Base")) {
            published = e.size;
        }
    }
    ASSERT_GT(published, 0);
    // The published size is announced, so the transfer is taken for the model until the cancel.
    slow.headers
        = { { "Content-Type", "application/octet-stream" }, { "Content-Length", QByteArray::number(published) } };
    // 1004 bytes go at once and 98996 are held back for three seconds, so the cancel at 200 ms
    // finds the transfer under way.
    slow.chunks = { { QByteArray("lmgg", 4) + QByteArray(1000, '\1'), 0ms }, { QByteArray(99000 - 4, '\1'), 3000ms } };
    server.on("GET", QStringLiteral("/models/ggml-base.bin"), slow);
    const auto catalogue = make();
    auto downloading = catalogue->download(QStringLiteral("Base"));
    // The download has begun when the call returns, before anything awaits it.
    EXPECT_TRUE(catalogue->isDownloading(QStringLiteral("Base")));
    // The catalogue is the timer's context, so the callback cannot run once the catalogue is gone.
    // It fires inside the event loop that awaitResult runs.
    QTimer::singleShot(200ms, catalogue.get(), [&] { catalogue->cancelDownload(QStringLiteral("Base")); });
    const Result<void> done = awaitResult(std::move(downloading));
    ASSERT_FALSE(done.ok());
    EXPECT_EQ(done.error().code(), int(SpeechError::Cancelled)) << "a cancel is no failure to report";
    EXPECT_FALSE(catalogue->isDownloading(QStringLiteral("Base")));
    EXPECT_EQ(catalogue->model(QStringLiteral("Base"))->progress, 0.0);
    EXPECT_TRUE(folder().isEmpty()) << folder().join(u',').toStdString();
}

TEST_F(SpeechModelCatalogueTest, ABrokenLargeModelGoesAtLaunchAndAWholeOneStays)
{
    // The limit is 1048576 bytes: a file one byte shorter is removed, and one of exactly that size
    // is kept.
    for (const auto& [bytes, stays] : std::vector<std::pair<qint64, bool>> { { 1048575, false }, { 1048576, true } }) {
        place(QStringLiteral("Large.bin"), QByteArray(bytes, 'x'));
        // The bytes are filler, so it is the size that decides here and not the content.
        make()->deleteRepeatedLargeModel();
        EXPECT_EQ(QFile::exists(dir.filePath(QStringLiteral("AudioModels/Large.bin"))), stays) << bytes;
    }
}

} // namespace
} // namespace corvane
