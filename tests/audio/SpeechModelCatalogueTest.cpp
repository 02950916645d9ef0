#include "audio/SpeechModelCatalogue.h"
#include "foundation/UserDefaults.h"
#include "platform/SpeechTranscription.h"
#include "support/AsyncTestSupport.h"
#include "support/ScriptedServer.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

namespace corvane {
namespace {

using async_test::awaitResult;
using test::ScriptedResponse;
using test::ScriptedServer;
using namespace std::chrono_literals;

class SpeechModelCatalogueTest : public ::testing::Test
{
protected:
    std::unique_ptr<SpeechModelCatalogue> make()
    {
        return std::make_unique<SpeechModelCatalogue>(
            *settings, dir.filePath(QStringLiteral("AudioModels")), server.url(QStringLiteral("/models/")), builtIn);
    }

    QStringList folder() const { return QDir(dir.filePath(QStringLiteral("AudioModels"))).entryList(QDir::Files); }

    void place(const QString& name, qint64 bytes)
    {
        QDir().mkpath(dir.filePath(QStringLiteral("AudioModels")));
        QFile file(dir.filePath(QStringLiteral("AudioModels/") + name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(bytes, 'x'));
    }

    QTemporaryDir dir;
    ScriptedServer server;
    std::unique_ptr<UserDefaults> settings = UserDefaults::createTemporary();
    std::shared_ptr<ScriptedSpeechRecognizer> builtIn = std::make_shared<ScriptedSpeechRecognizer>(
        [](std::span<const float>, const QString&) -> Result<QString> { return QString(); });
};

TEST_F(SpeechModelCatalogueTest, TheBuiltInEngineIsChosenUntilAnotherRunsHere)
{
    const auto catalogue = make();
    ASSERT_EQ(catalogue->models().size(), 7);
    EXPECT_EQ(catalogue->models().first().name, builtInSpeechModelName);
    EXPECT_EQ(catalogue->chosenModel(), builtInSpeechModelName);
    EXPECT_FALSE(catalogue->chosenModelProblem().has_value());

    // A choice left by another system names a model this one cannot run: the error says so.
    settings->setValue(speechModelKey, QStringLiteral("Base"));
    const auto problem = catalogue->chosenModelProblem();
    ASSERT_TRUE(problem.has_value());
    EXPECT_TRUE(problem->message().contains(QLatin1String("unavailable on Linux"))) << problem->message().toStdString();
    EXPECT_EQ(catalogue->pathOf(QStringLiteral("Base")), dir.filePath(QStringLiteral("AudioModels/Base.bin")));
}

TEST_F(SpeechModelCatalogueTest, ADownloadLandsOnlyWhenItIsAWholeModelFile)
{
    struct Case
    {
        const char* name;
        ScriptedResponse response;
        bool lands;
    };
    const QByteArray model = QByteArray("lmgg", 4) + QByteArray(4000, '\1');
    std::vector<Case> cases {
        { "a 404 page", ScriptedResponse { 404, { { "Content-Type", "text/html" } }, "<html>Not found</html>" },
            false },
        { "a 200 page that is not a model",
            ScriptedResponse { 200, { { "Content-Type", "text/html" } }, "<html>Sign in</html>" }, false },
        { "a model file", ScriptedResponse { 200, { { "Content-Type", "application/octet-stream" } }, model }, true },
    };
    // The server answers each request with the next scripted reply.
    for (const Case& c : cases) {
        server.on("GET", QStringLiteral("/models/ggml-tiny.bin"), c.response);
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto catalogue = make();
        const Result<void> done = awaitResult(catalogue->download(QStringLiteral("Tiny")));
        EXPECT_EQ(done.ok(), c.lands) << (done.ok() ? std::string() : done.error().describe().toStdString());
        EXPECT_EQ(catalogue->model(QStringLiteral("Tiny"))->isDownloaded, c.lands);
        EXPECT_EQ(catalogue->model(QStringLiteral("Tiny"))->progress, c.lands ? 1.0 : 0.0);
        EXPECT_EQ(folder(), c.lands ? QStringList { QStringLiteral("Tiny.bin") } : QStringList {})
            << "no .part or half file is left";
        EXPECT_FALSE(settings->contains(speechModelKey)) << "a download chooses nothing by itself";
    }
    const auto catalogue = make();
    EXPECT_TRUE(catalogue->model(QStringLiteral("Tiny"))->isDownloaded) << "found again by its file name";
    EXPECT_TRUE(catalogue->choose(QStringLiteral("Tiny")));
    EXPECT_EQ(settings->stringValue(speechModelKey), QStringLiteral("Tiny"));
    EXPECT_TRUE(catalogue->deleteModel(QStringLiteral("Tiny")));
    EXPECT_FALSE(settings->contains(speechModelKey)) << "deleting the chosen model returns to the built-in engine";
    EXPECT_TRUE(folder().isEmpty());
}

TEST_F(SpeechModelCatalogueTest, CancellingLeavesNothingBehind)
{
    ScriptedResponse slow;
    slow.headers = { { "Content-Type", "application/octet-stream" }, { "Content-Length", "100000" } };
    slow.chunks = { { QByteArray("lmgg", 4) + QByteArray(1000, '\1'), 0ms }, { QByteArray(99000 - 4, '\1'), 3000ms } };
    server.on("GET", QStringLiteral("/models/ggml-base.bin"), slow);
    const auto catalogue = make();
    auto downloading = catalogue->download(QStringLiteral("Base"));
    EXPECT_TRUE(catalogue->isDownloading(QStringLiteral("Base")));
    QTimer::singleShot(200ms, catalogue.get(), [&] { catalogue->cancelDownload(QStringLiteral("Base")); });
    const Result<void> done = awaitResult(std::move(downloading));
    EXPECT_FALSE(done.ok());
    EXPECT_FALSE(catalogue->isDownloading(QStringLiteral("Base")));
    EXPECT_EQ(catalogue->model(QStringLiteral("Base"))->progress, 0.0);
    EXPECT_TRUE(folder().isEmpty()) << folder().join(u',').toStdString();
}

TEST_F(SpeechModelCatalogueTest, ABrokenLargeModelGoesAtLaunchAndAWholeOneStays)
{
    for (const auto& [bytes, stays] : std::vector<std::pair<qint64, bool>> { { 1048575, false }, { 1048576, true } }) {
        place(QStringLiteral("Large.bin"), bytes);
        make()->deleteRepeatedLargeModel();
        EXPECT_EQ(QFile::exists(dir.filePath(QStringLiteral("AudioModels/Large.bin"))), stays) << bytes;
    }
}

} // namespace
} // namespace corvane
