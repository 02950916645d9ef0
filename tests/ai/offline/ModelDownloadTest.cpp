/*
 * Drives the model download manager end to end against a scripted HTTP server, with a temporary
 * folder as the model store and a settable amount of free disk space. A test scripts the replies
 * for its paths, puts an entry in the catalogue, builds a manager, attaches signal spies and only
 * then calls downloadModel, so that no signal is missed. The outcome is read from three places
 * that must agree: the signals sent, the errors the manager keeps by key, and the files on disk.
 * Package models are zip archives with an optional vocabulary file; pinned models are single files
 * with an exact size and checksum.
 */
#include "ai/offline/OfflineModelDownloadManager.h"
#include "foundation/HttpClient.h"
#include "platform/Clock.h"
#include "testing/AsyncTestSupport.h"
#include "testing/ScriptedServer.h"
#include "testing/ServedFile.h"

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

// A file that cannot be opened gives an empty array, not an error, so a missing fixture shows up
// later as an empty reply body and a failed expectation. The folder is a string literal joined to
// the path at compile time.
QByteArray fixture(const char* name)
{
    QFile file(QStringLiteral(CORVANE_TEST_DATA_DIR "/ai/offline/") + QString::fromUtf8(name));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Builds a plain binary reply. No Content-Length is set here; tests that hold back or cut a reply
// add their own, so that the client knows how much it should have received.
ScriptedResponse bytes(QByteArray body, int status = 200)
{
    ScriptedResponse response;
    response.status = status;
    response.headers = { { QByteArrayLiteral("Content-Type"), QByteArrayLiteral("application/octet-stream") } };
    response.body = std::move(body);
    return response;
}

// The digits come out in lower case, which is the form entries must use: the vocabulary test below
// has the same digest in upper case treated as unknown.
QString sha256Of(const QByteArray& bytes)
{
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
}

// A new instance is made for each test, so the store, the server's request log and the free space
// start afresh. Member order matters: the catalogue is built from the path of dir, which therefore
// has to be declared, and so constructed, before it.
class ModelDownloads : public ::testing::Test
{
protected:
    ModelDownloads()
        : catalogue(dir.path())
    {
        // Replaces the catalogue's entries with one package model, which is the entry
        // packagePath() and the tests look up as "pkg". The server is already constructed here, so
        // its URLs can be put into the entry.
        catalogue.setModels({ packageModel("pkg", "/pkg.zip", "/pkg.vocab") });
    }

    // Makes an entry whose files are served by the scripted server. With a null vocabPath the
    // vocabulary fields stay unset and the model is a single file. No model checksum is set, so a
    // test that wants the archive verified has to add one.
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
            // The expected vocabulary is the single byte "v". Tests serve "v" for a good file and
            // "w" for one that arrives whole but fails verification.
            model.vocabSha256 = sha256Of("v");
        }
        // A declared size of 1 GiB, 1,073,741,824 bytes, is what the free space check works with:
        // the default 10 GiB is enough, and the test with 2 GiB is refused.
        model.fileSizeBytes = 1LL << 30;
        return model;
    }

    // Each call gives a manager with no errors kept from an earlier one. It holds pointers to the
    // fixture's catalogue and HTTP client, so it must be gone before the fixture is; a local in
    // the test body is. The lambda reads freeBytes when it is called, so a test can change the
    // value between downloads.
    std::unique_ptr<OfflineModelDownloadManager> manager()
    {
        return std::make_unique<OfflineModelDownloadManager>(&catalogue, &http, clock, [this] { return freeBytes; });
    }

    /// Waits until the manager says the download ended, one way or the other.
    void waitForEnd(OfflineModelDownloadManager& downloads, QSignalSpy& completed, QSignalSpy& failed)
    {
        // At most 500 waits of 10 ms, about five seconds. qWait runs the event loop, without which
        // neither the transfer nor the signals would move. Running out of time is not reported
        // here, so callers have to check the spies afterwards.
        for (int i = 0; i < 500 && completed.isEmpty() && failed.isEmpty(); ++i) {
            QTest::qWait(10);
        }
        Q_UNUSED(downloads);
    }

    // Looks the entry up anew at every call and dereferences the result unchecked, so the
    // catalogue must hold a "pkg" entry. Tests that replace it with a pinned model ask
    // localModelPath themselves.
    QString packagePath() const { return catalogue.localModelPath(*catalogue.model(QStringLiteral("pkg"))); }

    QTemporaryDir dir;
    ScriptedServer server;
    HttpClient http;
    // No test here moves this clock; real waiting is done through the event loop.
    std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>();
    OfflineModelCatalogue catalogue;
    // The 64-bit literal is needed: 10 shifted left by 30 does not fit in a 32-bit int.
    qint64 freeBytes = 10LL << 30;
};

TEST_F(ModelDownloads, AModelCompletesOnceBothFilesArePlacedAndTheArchiveUnpacked)
{
    server.on("GET", QStringLiteral("/pkg.zip"), bytes(fixture("package.zip")));
    server.on("GET", QStringLiteral("/pkg.vocab"), bytes("v"));
    auto downloads = manager();
    QSignalSpy started(downloads.get(), &OfflineModelDownloadManager::downloadStarted);
    QSignalSpy completed(downloads.get(), &OfflineModelDownloadManager::downloadCompleted);
    QSignalSpy failed(downloads.get(), &OfflineModelDownloadManager::downloadFailed);

    downloads->downloadModel(*catalogue.model(QStringLiteral("pkg")));
    // Checked before the event loop runs again, so the manager has to mark the model as
    // downloading within downloadModel itself, not when the first bytes arrive.
    EXPECT_TRUE(downloads->isDownloading(QStringLiteral("pkg")));
    waitForEnd(*downloads, completed, failed);
    // Leaves time for a surplus signal to arrive, so that the counts below mean exactly one and
    // not merely the first.
    QTest::qWait(50);

    EXPECT_EQ(started.size(), 1);
    // An assertion that stops the test, because the next line reads the first recorded signal.
    ASSERT_EQ(completed.size(), 1);
    EXPECT_EQ(completed.at(0).at(0).toString(), QStringLiteral("pkg"));
    EXPECT_TRUE(failed.isEmpty());
    EXPECT_TRUE(QFileInfo(packagePath() + QStringLiteral("/Data/weights.bin")).isFile());
    // Archives made on macOS can carry a __MACOSX folder of metadata beside the real content. It
    // must not end up in the model's folder.
    EXPECT_FALSE(QFileInfo::exists(QFileInfo(packagePath()).absolutePath() + QStringLiteral("/__MACOSX")));
    EXPECT_TRUE(catalogue.isDownloaded(*catalogue.model(QStringLiteral("pkg"))));
    EXPECT_FALSE(downloads->isDownloading(QStringLiteral("pkg")));
    EXPECT_TRUE(downloads->activeDownloads().empty());
    // Nothing of the transfer is left beside the model.
    const QStringList left = QDir(QFileInfo(packagePath()).absolutePath())
                                 .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    // Hidden entries are listed too, so a leftover archive or a dot-named temporary file would
    // break the match. entryList sorts by name, which puts "pkg.mlpackage" before "pkg.vocab".
    EXPECT_EQ(left, (QStringList { QStringLiteral("pkg.mlpackage"), QStringLiteral("pkg.vocab") }));

    // Already there: recorded, nothing announced.
    downloads->downloadModel(*catalogue.model(QStringLiteral("pkg")));
    EXPECT_EQ(downloads->downloadErrors().at(QStringLiteral("pkg")).kind, DownloadErrorKind::modelAlreadyDownloaded);
    EXPECT_EQ(started.size(), 1);
}

// Runs each kind of bad reply through a full download and expects one failure signal, no
// completion, and an error of the right kind under the right key.
TEST_F(ModelDownloads, BadTransfersAndBadArchivesFailTheModelAndPlaceNothing)
{
    struct Case
    {
        const char* name;
        ScriptedResponse model;
        ScriptedResponse vocab;
        // No value leaves the entry without a model checksum, so the failure has to come from the
        // transfer or the unpacking.
        std::optional<QString> sha256;
        DownloadErrorKind kind;
        // Errors are kept per file: the model's under its id, the vocabulary's under the id
        // followed by "_vocab".
        const char* failedKey;
    };
    ScriptedResponse cut = bytes(fixture("package.zip").left(100));
    // The header promises 560 bytes while the only chunk carries 100 before the connection is cut,
    // so the client can tell that the reply is incomplete.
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
            DownloadErrorKind::verificationFailed, "pkg" },
        { "cut short", cut, bytes("v"), std::nullopt, DownloadErrorKind::networkError, "pkg" },
        { "vocabulary not the published one", bytes(fixture("package.zip")), bytes("w"), std::nullopt,
            DownloadErrorKind::verificationFailed, "pkg_vocab" },
    };
    int index = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case gets paths of its own, "/case1/pkg.zip", then "/case2/pkg.zip" and so on, so
        // that a reply scripted for an earlier case cannot answer a later one.
        const QString prefix = QStringLiteral("/case") + QString::number(++index);
        server.on("GET", prefix + QStringLiteral("/pkg.zip"), c.model);
        server.on("GET", prefix + QStringLiteral("/pkg.vocab"), c.vocab);
        // The two paths given here are placeholders that the next lines overwrite. What is kept
        // from the helper is the rest of the entry, above all the checksum of "v" that the last
        // case fails against.
        OfflineModel model = packageModel("pkg", "/x", "/y");
        model.modelDownloadURL = server.url(prefix + QStringLiteral("/pkg.zip")).toString();
        model.vocabDownloadURL = server.url(prefix + QStringLiteral("/pkg.vocab")).toString();
        model.modelSha256 = c.sha256;
        catalogue.setModels({ model });
        // Clears the folder the cases share. The case with a missing vocabulary leaves its
        // unpacked package in place, and without this the existence check of the next case would
        // find it.
        QDir(QFileInfo(packagePath()).absolutePath()).removeRecursively();

        auto downloads = manager();
        QSignalSpy completed(downloads.get(), &OfflineModelDownloadManager::downloadCompleted);
        QSignalSpy failed(downloads.get(), &OfflineModelDownloadManager::downloadFailed);
        downloads->downloadModel(model);
        waitForEnd(*downloads, completed, failed);
        QTest::qWait(50);

        EXPECT_TRUE(completed.isEmpty());
        EXPECT_EQ(failed.size(), 1);
        // Guards the lookup on the next line, which needs the key to be present.
        ASSERT_TRUE(downloads->downloadErrors().contains(QString::fromUtf8(c.failedKey)));
        EXPECT_EQ(downloads->downloadErrors().at(QString::fromUtf8(c.failedKey)).kind, c.kind);
        // A placed model file stays when only its vocabulary failed; the model still reads as missing.
        EXPECT_EQ(QFileInfo::exists(packagePath()), qstrcmp(c.failedKey, "pkg_vocab") == 0);
        // A file by this name would mean that unpacking wrote outside the model's own folder.
        EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("CorvaneModels/outside.txt"))));
        EXPECT_FALSE(catalogue.isDownloaded(model));
    }
}

// A vocabulary file whose checksum the entry does not know is never fetched and never offered:
// the model has no download, and asking for one records why without asking the server.
TEST_F(ModelDownloads, AVocabularyWithoutAKnownChecksumIsNotFetched)
{
    // Both files are really on offer, so the empty request logs at the end show that the manager
    // did not ask, not that asking failed.
    server.on("GET", QStringLiteral("/pkg.zip"), bytes(fixture("package.zip")));
    server.on("GET", QStringLiteral("/pkg.vocab"), bytes("v"));
    // The last value is the right digest in upper case. It counts as unknown all the same, so a
    // catalogue entry has to spell its checksum in lower-case hex.
    for (const std::optional<QString>& known : { std::optional<QString>(), std::optional<QString>(QString()),
             std::optional<QString>(QStringLiteral("not a checksum")),
             std::optional<QString>(sha256Of("v").toUpper()) }) {
        SCOPED_TRACE(known.value_or(QStringLiteral("none")).toStdString());
        OfflineModel model = packageModel("pkg", "/pkg.zip", "/pkg.vocab");
        // Size and model checksum are both filled in, which leaves the vocabulary as the only
        // reason to refuse the entry.
        model.fileSizeBytes = 1000;
        model.modelSha256 = sha256Of(fixture("package.zip"));
        model.vocabSha256 = known;
        catalogue.setModels({ model });
        EXPECT_TRUE(model.hasUncheckedVocabulary());
        EXPECT_FALSE(model.hasDownload());
        EXPECT_FALSE(catalogue.isObtainable(model.id)) << "offered nowhere";
        auto downloads = manager();
        QSignalSpy started(downloads.get(), &OfflineModelDownloadManager::downloadStarted);
        downloads->downloadModel(model);
        EXPECT_FALSE(downloads->isDownloading(model.id));
        const std::optional<DownloadError> failure = downloads->failureOf(model.id);
        ASSERT_TRUE(failure);
        EXPECT_EQ(failure->kind, DownloadErrorKind::uncheckedVocabulary);
        EXPECT_TRUE(failure->description().contains(QStringLiteral("no published checksum")));
        // Gives a late start signal or request the chance to show itself before the spy is read.
        QTest::qWait(20);
        EXPECT_TRUE(started.isEmpty());
    }
    // Checked after the loop, so one look at the log covers all four attempts.
    EXPECT_TRUE(server.requestsTo("GET", QStringLiteral("/pkg.vocab")).empty());
    EXPECT_TRUE(server.requestsTo("GET", QStringLiteral("/pkg.zip")).empty());

    // With its checksum the same entry has a download again.
    OfflineModel checked = packageModel("pkg", "/pkg.zip", "/pkg.vocab");
    checked.fileSizeBytes = 1000;
    checked.modelSha256 = sha256Of(fixture("package.zip"));
    // packageModel has filled in the vocabulary checksum, and the other fields equal those in the
    // loop, so that checksum alone makes the difference.
    EXPECT_FALSE(checked.hasUncheckedVocabulary());
    EXPECT_TRUE(checked.hasDownload());
}

// The counterpart of the mismatch case above: the same archive with its real digest must complete,
// which shows that the check compares and does not simply refuse entries that have a checksum.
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

TEST_F(ModelDownloads, StartsThatCannotRunAnnounceNothingAndCancelsEndQuietly)
{
    auto downloads = manager();
    QSignalSpy started(downloads.get(), &OfflineModelDownloadManager::downloadStarted);
    QSignalSpy completed(downloads.get(), &OfflineModelDownloadManager::downloadCompleted);
    QSignalSpy failed(downloads.get(), &OfflineModelDownloadManager::downloadFailed);

    // Refused before any transfer: no screen is told a download started, and the reason is kept.
    const std::pair<const char*, DownloadErrorKind> refusals[] = {
        { "", DownloadErrorKind::noDownload },
        { "ftp://models.example/pkg.zip", DownloadErrorKind::invalidURL },
    };
    // One manager takes both refusals, and the second error replaces the first under the same key.
    // The description checked after the loop is therefore that of the last row, so the order of
    // the table matters.
    for (const auto& [address, kind] : refusals) {
        SCOPED_TRACE(address);
        OfflineModel refused = packageModel("pkg", "/pkg.zip", nullptr);
        refused.modelDownloadURL = QString::fromUtf8(address);
        catalogue.setModels({ refused });
        downloads->downloadModel(refused);
        EXPECT_FALSE(downloads->isDownloading(QStringLiteral("pkg")));
        ASSERT_TRUE(downloads->failureOf(QStringLiteral("pkg")));
        EXPECT_EQ(downloads->failureOf(QStringLiteral("pkg"))->kind, kind);
    }
    EXPECT_EQ(downloads->failureOf(QStringLiteral("pkg"))->description(), QStringLiteral("Invalid download URL"));
    QTest::qWait(50);
    EXPECT_TRUE(started.isEmpty());
    EXPECT_TRUE(failed.isEmpty());

    ScriptedResponse slow = bytes(fixture("package.zip"));
    // Holds the reply back for 300 ms, so that the cancel below meets a transfer that is still
    // running.
    slow.delay = std::chrono::milliseconds(300);
    server.on("GET", QStringLiteral("/pkg.zip"), slow);
    const OfflineModel model = packageModel("pkg", "/pkg.zip", nullptr);
    catalogue.setModels({ model });
    downloads->downloadModel(model);
    ASSERT_TRUE(downloads->isDownloading(QStringLiteral("pkg")));
    // The spy has counted since before the refusals, so one signal here also shows that they added
    // none.
    EXPECT_EQ(started.size(), 1);
    downloads->cancelDownload(QStringLiteral("pkg"));
    EXPECT_FALSE(downloads->isDownloading(QStringLiteral("pkg")));
    EXPECT_EQ(downloads->downloadErrors().at(QStringLiteral("pkg")).kind, DownloadErrorKind::downloadCancelled);
    // Longer than the 300 ms delay: the moment the reply was due has passed, and a transfer that
    // survived the cancel would have placed its file or sent a signal.
    QTest::qWait(500);
    EXPECT_TRUE(failed.isEmpty());
    EXPECT_TRUE(completed.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(packagePath()));

    // Too little room: a model of 1 GiB needs more than 2 GiB free.
    freeBytes = 2LL << 30;
    // Free space is now 2,147,483,648 bytes, exactly twice the model's size, so this tests the
    // boundary: equal is not enough. A new manager is used because the old one still keeps the
    // cancellation under this id.
    auto cramped = manager();
    cramped->downloadModel(model);
    EXPECT_EQ(cramped->downloadErrors().at(QStringLiteral("pkg")).kind, DownloadErrorKind::insufficientSpace);
}

// An entry the machine stores rather than ships (as a machine serving models of its own gives
// them) is held to the shipped entries' rule: https, or plain http only from this computer.
TEST_F(ModelDownloads, AStoredEntryOverPlainHttpToAnotherComputerIsRefusedAndSaysWhy)
{
    auto downloads = manager();
    QSignalSpy started(downloads.get(), &OfflineModelDownloadManager::downloadStarted);
    // The first address replaces the model's, the second the vocabulary's, and null keeps the one
    // on the scripted server. The row with a capital scheme shows that the check does not depend
    // on letter case.
    const std::pair<const char*, const char*> refused[] = {
        { "http://models.example/pkg.zip", nullptr },
        { "http://192.168.1.20/pkg.zip", nullptr },
        { "HTTP://models.example/pkg.zip", nullptr },
        { nullptr, "http://models.example/pkg.vocab" },
    };
    for (const auto& [modelAddress, vocabAddress] : refused) {
        SCOPED_TRACE(modelAddress ? modelAddress : vocabAddress);
        OfflineModel stored = packageModel("pkg", "/pkg.zip", "/pkg.vocab");
        if (modelAddress) {
            stored.modelDownloadURL = QString::fromUtf8(modelAddress);
        }
        if (vocabAddress) {
            stored.vocabDownloadURL = QString::fromUtf8(vocabAddress);
        }
        // With a size and a well-formed checksum the entry lacks nothing else, so only the address
        // can be the cause. The checksum is not compared with anything, as no transfer starts.
        stored.fileSizeBytes = 1000;
        stored.modelSha256 = QString(64, u'a');
        catalogue.setModels({ stored });
        EXPECT_TRUE(stored.hasRefusedAddress());
        EXPECT_FALSE(stored.hasDownload()) << "never offered for download";
        EXPECT_FALSE(catalogue.isObtainable(stored.id));
        downloads->downloadModel(stored);
        EXPECT_FALSE(downloads->isDownloading(stored.id));
        const std::optional<DownloadError> failure = downloads->failureOf(stored.id);
        ASSERT_TRUE(failure);
        EXPECT_EQ(failure->kind, DownloadErrorKind::refusedAddress);
        EXPECT_TRUE(failure->description().contains(QStringLiteral("not https")))
            << failure->description().toStdString();
    }
    QTest::qWait(50);
    EXPECT_TRUE(started.isEmpty());
    // In the last row the model's own address still points at this server. An empty log shows that
    // a refused vocabulary address holds back the model file as well.
    EXPECT_TRUE(server.requestsTo("GET", QStringLiteral("/pkg.zip")).empty());

    // Only the entry's own check is asked here and no download is started, so no outside computer
    // is contacted. The accepted plain http forms are the local host name and the IPv4 and IPv6
    // loopback addresses.
    for (const char* address : { "https://models.example/pkg.zip", "http://localhost:8080/pkg.zip",
             "http://127.0.0.1/pkg.zip", "http://[::1]/pkg.zip" }) {
        SCOPED_TRACE(address);
        OfflineModel allowed = packageModel("pkg", "/pkg.zip", nullptr);
        allowed.modelDownloadURL = QString::fromUtf8(address);
        EXPECT_FALSE(allowed.hasRefusedAddress());
    }
}

/// A chat model with a pinned download: a GGUF-like file of its own, its size and checksum.
OfflineModel pinnedModel(const QUrl& address, const QByteArray& published)
{
    OfflineModel model;
    model.id = QStringLiteral("pinned");
    model.name = QStringLiteral("Pinned Model");
    model.type = OfflineModelType::chat;
    model.modelFileName = QStringLiteral("pinned.gguf");
    model.modelDownloadURL = address.toString();
    // The exact length, unlike the round figure in packageModel: a pinned file with even a few
    // bytes more is refused.
    model.fileSizeBytes = published.size();
    model.modelSha256 = QString::fromLatin1(QCryptographicHash::hash(published, QCryptographicHash::Sha256).toHex());
    model.isMLXModel = true;
    return model;
}

// Gives the same 200,004 bytes at every call: four letters, then 200,000 bytes counting from 0 to
// 240 over and over. Since 241 is prime and no usual block size is a multiple of it, a file joined
// at the wrong offset would differ from the published one.
QByteArray publishedBytes()
{
    QByteArray bytes("GGUF");
    for (int i = 0; i < 200'000; ++i) {
        bytes.append(char(i % 241));
    }
    return bytes;
}

TEST_F(ModelDownloads, APinnedModelCutHalfWayContinuesAtTheNextDownloadAndIsPlacedWhole)
{
    const QByteArray published = publishedBytes();
    // Uses a responder instead of one fixed reply, because the answer has to change between the
    // first request and the later one for the rest of the file.
    server.respond("GET", QStringLiteral("/pinned.gguf"), ServedFile { published, true, 1 }.responder());
    const OfflineModel model = pinnedModel(server.url(QStringLiteral("/pinned.gguf")), published);
    catalogue.setModels({ model });
    const QString placed = catalogue.localModelPath(model);
    auto downloads = manager();
    QSignalSpy completed(downloads.get(), &OfflineModelDownloadManager::downloadCompleted);
    QSignalSpy failed(downloads.get(), &OfflineModelDownloadManager::downloadFailed);

    downloads->downloadModel(model);
    waitForEnd(*downloads, completed, failed);
    ASSERT_EQ(failed.size(), 1);
    EXPECT_EQ(downloads->failureOf(model.id)->kind, DownloadErrorKind::networkError);
    // The part already fetched must not lie under the final name, where it could be taken for a
    // finished model.
    EXPECT_FALSE(QFileInfo::exists(placed));
    EXPECT_FALSE(catalogue.isDownloaded(model));

    downloads->downloadModel(model);
    // waitForEnd would return at once here, since the failure of the first download is still in
    // its spy. The condition counts on from there: a second failure or a first completion ends the
    // wait.
    ASSERT_TRUE(async_test::processEventsUntil([&] { return completed.size() == 1 || failed.size() == 2; }));
    ASSERT_EQ(completed.size(), 1)
        << downloads->failureOf(model.id).value_or(DownloadError {}).description().toStdString();
    QFile file(placed);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Compares every byte, so a gap or an overlap where the two transfers meet would be noticed.
    EXPECT_EQ(file.readAll(), published);
    EXPECT_TRUE(catalogue.isDownloaded(model));
    const std::vector<test::RecordedRequest> asked = server.requestsTo("GET", QStringLiteral("/pinned.gguf"));
    // Qt's transport may itself ask once more, whole, for a reply cut early; the next download
    // asks for the rest only.
    ASSERT_GE(asked.size(), 2u);
    EXPECT_TRUE(asked.front().header("Range").isEmpty());
    // Half of 200,004 is 100,002, so the last request has to ask for "bytes=100002-", from the
    // first byte not yet held to the end.
    EXPECT_EQ(asked.back().header("Range"), "bytes=" + QByteArray::number(published.size() / 2) + '-');
    const QStringList left
        = QDir(QFileInfo(placed).absolutePath()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    EXPECT_EQ(left, QStringList { QStringLiteral("pinned.gguf") });
}

TEST_F(ModelDownloads, APinnedModelThatIsNotThePublishedFileIsDeletedAndSaysWhy)
{
    const QByteArray published = publishedBytes();
    QByteArray altered = published;
    // An exclusive or with a non-zero value is sure to change the byte while the length stays the
    // same, so only the checksum can tell this file from the published one. The other case is four
    // bytes too long and is caught by its size.
    altered[5000] = char(altered[5000] ^ 0x33);
    const std::pair<QByteArray, const char*> cases[] = {
        { altered, "does not match its published checksum, so it was deleted." },
        { published + "more", "is not the size this download must have" },
    };
    int index = 0;
    for (const auto& [served, words] : cases) {
        SCOPED_TRACE(words);
        // The address differs per case, but the id and file name do not, so both cases write to
        // the same folder and the first has to leave it empty for the second.
        const QString path = QStringLiteral("/wrong%1.gguf").arg(++index);
        server.on("GET", path, bytes(served));
        const OfflineModel model = pinnedModel(server.url(path), published);
        catalogue.setModels({ model });
        auto downloads = manager();
        QSignalSpy completed(downloads.get(), &OfflineModelDownloadManager::downloadCompleted);
        QSignalSpy failed(downloads.get(), &OfflineModelDownloadManager::downloadFailed);
        downloads->downloadModel(model);
        waitForEnd(*downloads, completed, failed);
        ASSERT_EQ(failed.size(), 1);
        const std::optional<DownloadError> failure = downloads->failureOf(model.id);
        ASSERT_TRUE(failure);
        EXPECT_EQ(failure->kind, DownloadErrorKind::verificationFailed);
        EXPECT_TRUE(failure->description().contains(QString::fromUtf8(words))) << failure->description().toStdString();
        const QString folder = QFileInfo(catalogue.localModelPath(model)).absolutePath();
        EXPECT_TRUE(QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot).isEmpty())
            << "nothing of the refused file is left";
    }
}

TEST_F(ModelDownloads, ACancelledPinnedDownloadDropsWhatItFetched)
{
    const QByteArray published = publishedBytes();
    ScriptedResponse held = bytes(QByteArray());
    held.headers.push_back({ "Content-Length", QByteArray::number(published.size()) });
    // The first 1,000 bytes go out at once; the other 199,004 wait until the test releases "rest".
    // This fixes the progress at a known figure for the checks below.
    held.chunks = { test::ScriptedChunk { published.left(1000) },
        test::ScriptedChunk { published.mid(1000), std::chrono::milliseconds(0), QStringLiteral("rest") } };
    server.on("GET", QStringLiteral("/pinned.gguf"), held);
    const OfflineModel model = pinnedModel(server.url(QStringLiteral("/pinned.gguf")), published);
    catalogue.setModels({ model });
    auto downloads = manager();
    downloads->downloadModel(model);
    const QString partial = pinnedPartialPath(catalogue.localModelPath(model));
    // A new QFileInfo is made at every poll, so the size is read from disk each time and not from
    // a cached value. A file that does not exist yet counts as size 0.
    ASSERT_TRUE(async_test::processEventsUntil([&] { return QFileInfo(partial).size() == 1000; }));
    const std::optional<OfflineDownloadProgress> progress = downloads->getDownloadProgress(model.id);
    ASSERT_TRUE(progress);
    EXPECT_EQ(progress->totalBytes, published.size());
    EXPECT_EQ(progress->downloadedBytes, 1000);

    downloads->cancelDownload(model.id);
    server.release(QStringLiteral("rest"));
    // The rest of the file is released only after the cancel. The wait gives it time to arrive, so
    // a transfer still alive would write the partial file again and be found out.
    QTest::qWait(100);
    EXPECT_FALSE(QFileInfo::exists(partial));
    EXPECT_FALSE(QFileInfo::exists(catalogue.localModelPath(model)));
    EXPECT_FALSE(downloads->failureOf(model.id)) << "a cancel is no failure";
}

TEST(DownloadProgressText, RemainingTimeAndSpeed)
{
    // Fractions are cut off, not rounded: 45.9 gives "45s". From a minute up the form changes: 125
    // is 2 × 60 + 5, "2:05", and 3725 is 3600 + 2 × 60 + 5, "1:02:05" with padded minutes. An
    // infinite estimate gives words instead of a number.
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
