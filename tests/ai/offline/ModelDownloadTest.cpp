#include "ai/offline/OfflineModelDownloadManager.h"
#include "foundation/HttpClient.h"
#include "platform/Clock.h"
#include "support/ScriptedServer.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>

using namespace corvane;
using namespace corvane::test;

namespace {

QByteArray fixture(const char* name)
{
    QFile file(QStringLiteral(CORVANE_TEST_DATA_DIR "/ai/offline/") + QString::fromUtf8(name));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

ScriptedResponse bytes(QByteArray body, int status = 200)
{
    ScriptedResponse response;
    response.status = status;
    response.headers = { { QByteArrayLiteral("Content-Type"), QByteArrayLiteral("application/octet-stream") } };
    response.body = std::move(body);
    return response;
}

class ModelDownloads : public ::testing::Test
{
protected:
    ModelDownloads()
        : catalogue(dir.path())
    {
        catalogue.setModels({ packageModel("pkg", "/pkg.zip", "/pkg.vocab") });
    }

    OfflineModel packageModel(const char* id, const char* modelPath, const char* vocabPath)
    {
        OfflineModel model;
        model.id = QString::fromUtf8(id);
        model.name = QStringLiteral("Package ") + model.id;
        model.type = OfflineModelType::embedding;
        model.modelFileName = QStringLiteral("pkg.mlpackage");
        model.modelDownloadURL = server.url(QString::fromUtf8(modelPath)).toString();
        if (vocabPath) {
            model.vocabFileName = QStringLiteral("pkg.vocab");
            model.vocabDownloadURL = server.url(QString::fromUtf8(vocabPath)).toString();
        }
        model.fileSizeBytes = 1LL << 30;
        return model;
    }

    std::unique_ptr<OfflineModelDownloadManager> manager()
    {
        return std::make_unique<OfflineModelDownloadManager>(&catalogue, &http, clock, [this] { return freeBytes; });
    }

    /// Waits until the manager says the download ended, one way or the other.
    void waitForEnd(OfflineModelDownloadManager& downloads, QSignalSpy& completed, QSignalSpy& failed)
    {
        for (int i = 0; i < 500 && completed.isEmpty() && failed.isEmpty(); ++i) {
            QTest::qWait(10);
        }
        Q_UNUSED(downloads);
    }

    QString packagePath() const { return catalogue.localModelPath(*catalogue.model(QStringLiteral("pkg"))); }

    QTemporaryDir dir;
    ScriptedServer server;
    HttpClient http;
    std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>();
    OfflineModelCatalogue catalogue;
    qint64 freeBytes = 10LL << 30;
};

TEST_F(ModelDownloads, AModelCompletesOnceBothFilesArePlacedAndTheArchiveUnpacked)
{
    server.on("GET", QStringLiteral("/pkg.zip"), bytes(fixture("package.zip")));
    server.on("GET", QStringLiteral("/pkg.vocab"), bytes("vocabulary"));
    auto downloads = manager();
    QSignalSpy started(downloads.get(), &OfflineModelDownloadManager::downloadStarted);
    QSignalSpy completed(downloads.get(), &OfflineModelDownloadManager::downloadCompleted);
    QSignalSpy failed(downloads.get(), &OfflineModelDownloadManager::downloadFailed);

    downloads->downloadModel(*catalogue.model(QStringLiteral("pkg")));
    EXPECT_TRUE(downloads->isDownloading(QStringLiteral("pkg")));
    waitForEnd(*downloads, completed, failed);
    QTest::qWait(50);

    EXPECT_EQ(started.size(), 1);
    ASSERT_EQ(completed.size(), 1);
    EXPECT_EQ(completed.at(0).at(0).toString(), QStringLiteral("pkg"));
    EXPECT_TRUE(failed.isEmpty());
    EXPECT_TRUE(QFileInfo(packagePath() + QStringLiteral("/Data/weights.bin")).isFile());
    EXPECT_FALSE(QFileInfo::exists(QFileInfo(packagePath()).absolutePath() + QStringLiteral("/__MACOSX")));
    EXPECT_TRUE(catalogue.isDownloaded(*catalogue.model(QStringLiteral("pkg"))));
    EXPECT_FALSE(downloads->isDownloading(QStringLiteral("pkg")));
    EXPECT_TRUE(downloads->activeDownloads().empty());
    // Nothing of the transfer is left beside the model.
    const QStringList left = QDir(QFileInfo(packagePath()).absolutePath())
                                 .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    EXPECT_EQ(left, (QStringList { QStringLiteral("pkg.mlpackage"), QStringLiteral("pkg.vocab") }));

    // Already there: recorded, nothing announced.
    downloads->downloadModel(*catalogue.model(QStringLiteral("pkg")));
    EXPECT_EQ(downloads->downloadErrors().at(QStringLiteral("pkg")).kind, DownloadErrorKind::modelAlreadyDownloaded);
    EXPECT_EQ(started.size(), 1);
}

TEST_F(ModelDownloads, BadTransfersAndBadArchivesFailTheModelAndPlaceNothing)
{
    struct Case
    {
        const char* name;
        ScriptedResponse model;
        ScriptedResponse vocab;
        std::optional<QString> sha256;
        DownloadErrorKind kind;
        const char* failedKey;
    };
    ScriptedResponse cut = bytes(fixture("package.zip").left(100));
    cut.headers.push_back({ QByteArrayLiteral("Content-Length"), QByteArrayLiteral("560") });
    cut.chunks = { ScriptedChunk { fixture("package.zip").left(100) } };
    cut.body.clear();
    cut.cutAfterChunks = true;
    const Case cases[] = {
        { "error page instead of the model", bytes("<html>Not Found</html>", 404), bytes("v"), std::nullopt,
            DownloadErrorKind::networkError, "pkg" },
        { "vocabulary missing", bytes(fixture("package.zip")), bytes("gone", 403), std::nullopt,
            DownloadErrorKind::networkError, "pkg_vocab" },
        { "archive escaping its folder", bytes(fixture("escaping.zip")), bytes("v"), std::nullopt,
            DownloadErrorKind::fileSystemError, "pkg" },
        { "archive without the package", bytes(fixture("no-package.zip")), bytes("v"), std::nullopt,
            DownloadErrorKind::fileSystemError, "pkg" },
        { "checksum mismatch", bytes(fixture("package.zip")), bytes("v"), QString(64, u'0'),
            DownloadErrorKind::fileSystemError, "pkg" },
        { "cut short", cut, bytes("v"), std::nullopt, DownloadErrorKind::networkError, "pkg" },
    };
    int index = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString prefix = QStringLiteral("/case") + QString::number(++index);
        server.on("GET", prefix + QStringLiteral("/pkg.zip"), c.model);
        server.on("GET", prefix + QStringLiteral("/pkg.vocab"), c.vocab);
        OfflineModel model = packageModel("pkg", "/x", "/y");
        model.modelDownloadURL = server.url(prefix + QStringLiteral("/pkg.zip")).toString();
        model.vocabDownloadURL = server.url(prefix + QStringLiteral("/pkg.vocab")).toString();
        model.modelSha256 = c.sha256;
        catalogue.setModels({ model });
        QDir(QFileInfo(packagePath()).absolutePath()).removeRecursively();

        auto downloads = manager();
        QSignalSpy completed(downloads.get(), &OfflineModelDownloadManager::downloadCompleted);
        QSignalSpy failed(downloads.get(), &OfflineModelDownloadManager::downloadFailed);
        downloads->downloadModel(model);
        waitForEnd(*downloads, completed, failed);
        QTest::qWait(50);

        EXPECT_TRUE(completed.isEmpty());
        EXPECT_EQ(failed.size(), 1);
        ASSERT_TRUE(downloads->downloadErrors().contains(QString::fromUtf8(c.failedKey)));
        EXPECT_EQ(downloads->downloadErrors().at(QString::fromUtf8(c.failedKey)).kind, c.kind);
        // A placed model file stays when only its vocabulary failed; the model still reads as missing.
        EXPECT_EQ(QFileInfo::exists(packagePath()), qstrcmp(c.failedKey, "pkg_vocab") == 0);
        EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("CorvaneModels/outside.txt"))));
        EXPECT_FALSE(catalogue.isDownloaded(model));
    }
}

TEST_F(ModelDownloads, AChecksumThatMatchesIsAccepted)
{
    server.on("GET", QStringLiteral("/pkg.zip"), bytes(fixture("package.zip")));
    server.on("GET", QStringLiteral("/pkg.vocab"), bytes("v"));
    OfflineModel model = *catalogue.model(QStringLiteral("pkg"));
    model.modelSha256
        = QString::fromLatin1(QCryptographicHash::hash(fixture("package.zip"), QCryptographicHash::Sha256).toHex());
    catalogue.setModels({ model });
    auto downloads = manager();
    QSignalSpy completed(downloads.get(), &OfflineModelDownloadManager::downloadCompleted);
    QSignalSpy failed(downloads.get(), &OfflineModelDownloadManager::downloadFailed);
    downloads->downloadModel(model);
    waitForEnd(*downloads, completed, failed);
    EXPECT_EQ(completed.size(), 1);
}

TEST_F(ModelDownloads, StartsThatCannotRunStillEndAndCancelsEndQuietly)
{
    auto downloads = manager();
    QSignalSpy started(downloads.get(), &OfflineModelDownloadManager::downloadStarted);
    QSignalSpy completed(downloads.get(), &OfflineModelDownloadManager::downloadCompleted);
    QSignalSpy failed(downloads.get(), &OfflineModelDownloadManager::downloadFailed);

    OfflineModel noAddress = packageModel("pkg", "/pkg.zip", nullptr);
    noAddress.modelDownloadURL.clear();
    catalogue.setModels({ noAddress });
    downloads->downloadModel(noAddress);
    waitForEnd(*downloads, completed, failed);
    EXPECT_EQ(started.size(), 1);
    EXPECT_EQ(failed.size(), 1);
    EXPECT_EQ(downloads->downloadErrors().at(QStringLiteral("pkg")).kind, DownloadErrorKind::invalidURL);

    ScriptedResponse slow = bytes(fixture("package.zip"));
    slow.delay = std::chrono::milliseconds(300);
    server.on("GET", QStringLiteral("/pkg.zip"), slow);
    const OfflineModel model = packageModel("pkg", "/pkg.zip", nullptr);
    catalogue.setModels({ model });
    downloads->downloadModel(model);
    ASSERT_TRUE(downloads->isDownloading(QStringLiteral("pkg")));
    downloads->cancelDownload(QStringLiteral("pkg"));
    EXPECT_FALSE(downloads->isDownloading(QStringLiteral("pkg")));
    EXPECT_EQ(downloads->downloadErrors().at(QStringLiteral("pkg")).kind, DownloadErrorKind::downloadCancelled);
    QTest::qWait(500);
    EXPECT_EQ(failed.size(), 1);
    EXPECT_TRUE(completed.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(packagePath()));

    // Too little room: a model of 1 GiB needs more than 2 GiB free.
    freeBytes = 2LL << 30;
    auto cramped = manager();
    cramped->downloadModel(model);
    EXPECT_EQ(cramped->downloadErrors().at(QStringLiteral("pkg")).kind, DownloadErrorKind::insufficientSpace);
}

TEST(DownloadProgressText, RemainingTimeAndSpeed)
{
    const std::pair<double, const char*> cases[] = {
        { 45.9, "45s" },
        { 125, "2:05" },
        { 3725, "1:02:05" },
        { std::numeric_limits<double>::infinity(), "Calculating..." },
    };
    for (const auto& [seconds, text] : cases) {
        OfflineDownloadProgress progress;
        progress.estimatedTimeRemaining = seconds;
        EXPECT_EQ(progress.estimatedTimeRemainingFormatted(), QString::fromUtf8(text));
    }
}

} // namespace
