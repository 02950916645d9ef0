/*
 * Downloads files pinned by size and SHA-256 from a scripted server and checks what each fetch
 * leaves on disk: the finished file alone, a partial file to continue from, or nothing. The
 * fixture gives each test its own folder, server and client, and one set of bytes from which both
 * the server's answers and the pins are made. Where a test fetches twice, the second call depends
 * on what the first left in the folder, so the order of the calls matters.
 */
#include "foundation/PinnedDownload.h"

#include "testing/AsyncTestSupport.h"
#include "testing/ServedFile.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace corvane;
using corvane::async_test::awaitResult;
using corvane::test::ScriptedResponse;
using corvane::test::ScriptedServer;
using corvane::test::ServedFile;

namespace {

// Each byte depends only on its index (7, 138, 18 and so on), so a shorter result is exactly the
// start of a longer one. Tests use that to plant a partial file that really could be continued.
QByteArray fileBytes(int size)
{
    QByteArray bytes;
    bytes.reserve(size);
    for (int i = 0; i < size; ++i) {
        bytes.append(char((i * 131 + 7) % 251));
    }
    return bytes;
}

QString sha256Of(const QByteArray& bytes)
{
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
}

// A file that cannot be opened reads as empty, so comparing it with expected content fails the
// test instead of stopping it.
QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class PinnedDownload : public ::testing::Test
{
protected:
    // Runs one download to its end and, if asked, records each progress report as a pair of bytes
    // done and bytes in total. The vector is held by pointer, so it must outlive the call.
    Result<void> fetch(PinnedSource source, std::vector<std::pair<qint64, qint64>>* seen = nullptr)
    {
        const DownloadProgress progress = [seen](qint64 done, qint64 total) {
            if (seen) {
                seen->push_back({ done, total });
            }
        };
        return awaitResult(fetchPinnedFile(&http, std::move(source), destination(), progress));
    }

    // The pin describes the bytes passed in, not what the server will send, which lets a test make
    // the two disagree.
    PinnedSource sourceOf(const QByteArray& bytes) const
    {
        return PinnedSource { server.url(QStringLiteral("/model.gguf")), bytes.size(), sha256Of(bytes) };
    }

    // The fixture does not create the models folder, so a first fetch has to make it.
    QString destination() const { return dir.filePath(QStringLiteral("models/model.gguf")); }

    /// Everything in the models folder: the placed file, and any bytes of an unfinished fetch.
    QStringList leftInFolder() const
    {
        // Hidden files are included so that a partial file with a dot name could not go unnoticed.
        // A folder that does not exist gives an empty list.
        return QDir(dir.filePath(QStringLiteral("models")))
            .entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
    }

    // Members are destroyed in reverse order, so the client goes before the server it talks to,
    // and the folder goes last.
    QTemporaryDir dir;
    ScriptedServer server;
    HttpClient http;
    const QByteArray bytes = fileBytes(300'000);
};

TEST_F(PinnedDownload, ACutTransferContinuesFromTheBytesOnDiskWithARangeRequest)
{
    // The flag is true for a server that honours ranges; the next test passes false.
    server.respond("GET", QStringLiteral("/model.gguf"), ServedFile { bytes, true, 1 }.responder());

    const Result<void> cut = fetch(sourceOf(bytes));
    ASSERT_FALSE(cut);
    EXPECT_TRUE(isHttpError(cut.error(), HttpError::Network)) << cut.error().message().toStdString();
    EXPECT_FALSE(QFile::exists(destination())) << "nothing reads a file that is not whole";
    // A missing file has size 0 here, so the comparison below also fails if no partial file was
    // kept.
    const qint64 kept = QFileInfo(pinnedPartialPath(destination())).size();
    EXPECT_EQ(kept, bytes.size() / 2) << "the bytes that came wait for the next try";

    std::vector<std::pair<qint64, qint64>> progress;
    const Result<void> resumed = fetch(sourceOf(bytes), &progress);
    ASSERT_TRUE(resumed) << resumed.error().message().toStdString();
    EXPECT_EQ(readFile(destination()), bytes);
    EXPECT_EQ(leftInFolder(), QStringList { QStringLiteral("model.gguf") });
    const std::vector<test::RecordedRequest> asked = server.requestsTo("GET", QStringLiteral("/model.gguf"));
    // Qt's transport may itself ask once more, whole, for a reply cut early; the next fetch asks
    // for the rest only.
    ASSERT_GE(asked.size(), 2u);
    EXPECT_TRUE(asked.front().header("Range").isEmpty());
    // With 150000 of 300000 bytes on disk, offsets 0 to 149999 are there, so the header must read
    // bytes=150000- with no end given.
    EXPECT_EQ(asked.back().header("Range"), "bytes=" + QByteArray::number(kept) + '-');
    // Progress counts what is on disk against the whole file, so the bar goes on from half-way.
    ASSERT_FALSE(progress.empty());
    // The first report already includes the kept half plus something new; a count of this transfer
    // alone could start below it.
    EXPECT_GT(progress.front().first, kept);
    EXPECT_EQ(progress.back(), std::make_pair(qint64(bytes.size()), qint64(bytes.size())));
}

TEST_F(PinnedDownload, AServerThatIgnoresTheRangeSendsTheFileAfresh)
{
    server.respond("GET", QStringLiteral("/model.gguf"), ServedFile { bytes, false, 1 }.responder());
    ASSERT_FALSE(fetch(sourceOf(bytes)));
    ASSERT_TRUE(QFile::exists(pinnedPartialPath(destination())));

    const Result<void> again = fetch(sourceOf(bytes));
    ASSERT_TRUE(again) << again.error().message().toStdString();
    EXPECT_EQ(readFile(destination()), bytes) << "the whole file replaced the half, not followed it";
    // Shows that a range was asked for and ignored. Without this check the test would also pass if
    // the fetch had forgotten its partial file. Appending the answer to the half would have given
    // 450000 bytes.
    EXPECT_FALSE(server.requestsTo("GET", QStringLiteral("/model.gguf")).back().header("Range").isEmpty());
}

TEST_F(PinnedDownload, WhatIsNotThePublishedFileIsRefusedAndNothingOfItStays)
{
    struct Case
    {
        const char* name;
        ScriptedResponse answer;
        // Only size and checksum matter here, as the loop replaces the address.
        PinnedSource source;
        const char* words;
    };
    const auto served = [](QByteArray body, bool announceLength) {
        ScriptedResponse response;
        response.headers = { { "Content-Type", "application/octet-stream" } };
        if (announceLength) {
            // The size has to be read before the body is moved away on the next line.
            response.headers.push_back({ "Content-Length", QByteArray::number(body.size()) });
            response.body = std::move(body);
        } else {
            // Chunked, so only the bytes themselves tell the size.
            response.chunks = { test::ScriptedChunk { body.left(body.size() / 2) },
                test::ScriptedChunk { body.mid(body.size() / 2) } };
        }
        return response;
    };
    QByteArray altered = bytes;
    // XOR with a value other than zero is sure to change the byte while the size stays the same,
    // so only the checksum can tell the files apart.
    altered[1000] = char(altered[1000] ^ 0x5a);
    const Case cases[] = {
        { "another file of the same size", served(altered, true), sourceOf(bytes), "checksum" },
        { "a longer file announced", served(bytes + "tail", true), sourceOf(bytes), "size" },
        { "a longer file sent without its length", served(bytes + "tail", false), sourceOf(bytes), "size" },
        { "a shorter file announced", served(bytes.left(1000), true), sourceOf(bytes), "size" },
    };
    int index = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A path of its own for each case, from case1.gguf to case4.gguf, keeps one case from
        // getting another's answer.
        const QString path = QStringLiteral("/case%1.gguf").arg(++index);
        server.on("GET", path, c.answer);
        PinnedSource source = c.source;
        source.url = server.url(path);
        const Result<void> refused = fetch(source);
        ASSERT_FALSE(refused);
        EXPECT_TRUE(isPinnedFileMismatch(refused.error())) << refused.error().message().toStdString();
        EXPECT_TRUE(refused.error().message().contains(QLatin1String(c.words)))
            << refused.error().message().toStdString();
        // All cases share one destination, so bytes left by one would also be there for the next
        // fetch to continue from.
        EXPECT_TRUE(leftInFolder().isEmpty()) << leftInFolder().join(u", ").toStdString();
    }
}

TEST_F(PinnedDownload, APartTheServerCannotContinueIsDroppedAndTheFileFetchedWhole)
{
    // Bytes on disk the server's file is too short to continue from: it answers 416, they go.
    QDir().mkpath(dir.filePath(QStringLiteral("models")));
    {
        // The inner block closes the file, so its bytes are written out before the fetch looks at
        // it.
        QFile stale(pinnedPartialPath(destination()));
        ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
        stale.write(fileBytes(200));
    }
    const QByteArray small = bytes.left(100);
    server.respond("GET", QStringLiteral("/model.gguf"), ServedFile { small, true, 0 }.responder());
    PinnedSource source = sourceOf(small);
    // The part is longer than the published file: it cannot be a start of it, and no range is asked.
    ASSERT_TRUE(fetch(source));
    EXPECT_EQ(readFile(destination()), small);
    EXPECT_TRUE(server.requestsTo("GET", QStringLiteral("/model.gguf")).back().header("Range").isEmpty());

    // Clears the finished file, so that the empty folder expected at the end speaks only of the
    // second fetch.
    QFile::remove(destination());
    {
        QFile stale(pinnedPartialPath(destination()));
        ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
        // Fifty bytes are fewer than the hundred of the pin and match its start, so unlike the
        // part above this one could be continued.
        stale.write(fileBytes(50));
    }
    server.respond("GET", QStringLiteral("/gone.gguf"), [](const test::RecordedRequest&) {
        ScriptedResponse answer;
        answer.status = 416;
        answer.body = "range not satisfiable";
        return answer;
    });
    // Size, checksum and destination stay the same, so the planted part belongs to this fetch too.
    source.url = server.url(QStringLiteral("/gone.gguf"));
    const Result<void> refused = fetch(source);
    ASSERT_FALSE(refused);
    EXPECT_TRUE(isHttpError(refused.error(), HttpError::HttpStatus));
    // This path answers 416 to any request, so the fetch cannot succeed. What counts is that the
    // part is gone and a later try would begin from nothing.
    EXPECT_TRUE(leftInFolder().isEmpty()) << "a part the server cannot continue is not kept";
}

} // namespace
