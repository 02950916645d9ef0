#include "platform/desktop/PreviewImageCache.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <future>
#include <thread>
#include <vector>

namespace corvane {
namespace {

using Outcome = std::optional<QImage>;

QImage picture(QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::blue);
    return image;
}

QString writeFile(const QTemporaryDir& folder, const QString& name, const QByteArray& bytes)
{
    QFile file(folder.filePath(name));
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    return file.fileName();
}

// Waits for a completion that may run on a worker thread; no timing involved.
Outcome request(PreviewImageCache& cache, const QString& path, bool* ranInline = nullptr)
{
    auto promise = std::make_shared<std::promise<Outcome>>();
    std::future<Outcome> result = promise->get_future();
    const std::thread::id caller = std::this_thread::get_id();
    auto completedOn = std::make_shared<std::thread::id>();
    cache.getPreviewImage(path, [promise, completedOn](Outcome image) {
        *completedOn = std::this_thread::get_id();
        promise->set_value(std::move(image));
    });
    Outcome outcome = result.get();
    if (ranInline) {
        *ranInline = *completedOn == caller;
    }
    return outcome;
}

class PreviewImageCacheTest : public ::testing::Test
{
protected:
    std::shared_ptr<ScriptedThumbnails> generator = std::make_shared<ScriptedThumbnails>();
};

TEST_F(PreviewImageCacheTest, SecondRequestIsServedFromTheCacheOnTheCallersThread)
{
    generator->setImage(QStringLiteral("/docs/a.png"), picture({ 24, 30 }));
    PreviewImageCache cache(generator, 1.0);

    bool inlineFirst = true;
    const Outcome first = request(cache, QStringLiteral("/docs/a.png"), &inlineFirst);
    ASSERT_TRUE(first.has_value());
    EXPECT_EQ(first->size(), QSize(24, 30));
    EXPECT_FALSE(inlineFirst) << "a miss is made on a worker thread";

    bool inlineSecond = false;
    const Outcome second = request(cache, QStringLiteral("/docs/a.png"), &inlineSecond);
    ASSERT_TRUE(second.has_value());
    EXPECT_EQ(*second, *first);
    EXPECT_TRUE(inlineSecond);
    EXPECT_EQ(generator->requestCount(), 1);
}

TEST_F(PreviewImageCacheTest, FilesWithoutAPictureAreAskedAgain)
{
    PreviewImageCache cache(generator, 1.0);
    EXPECT_FALSE(request(cache, QStringLiteral("/docs/none.bin")).has_value());
    EXPECT_FALSE(cache.cached(QStringLiteral("/docs/none.bin")).has_value());

    generator->setImage(QStringLiteral("/docs/none.bin"), picture({ 5, 5 }));
    EXPECT_TRUE(request(cache, QStringLiteral("/docs/none.bin")).has_value());
    EXPECT_EQ(generator->requestCount(), 2);
}

TEST_F(PreviewImageCacheTest, BoxFollowsTheScreenScale)
{
    struct Case
    {
        qreal scale;
        QSize box;
    };
    for (const Case& c : { Case { 1.0, { 240, 300 } }, Case { 2.0, { 480, 600 } }, Case { 1.25, { 300, 375 } },
             Case { 0.0, { 240, 300 } } }) {
        SCOPED_TRACE(c.scale);
        PreviewImageCache cache(generator, c.scale);
        EXPECT_EQ(cache.pixelBox(), c.box);
        request(cache, QStringLiteral("/x"));
        EXPECT_EQ(generator->lastBox(), c.box);
    }
}

TEST_F(PreviewImageCacheTest, ConcurrentRequestsFromManyThreadsAllComplete)
{
    constexpr int paths = 12;
    for (int i = 0; i < paths; ++i) {
        if (i % 3 != 0) {
            generator->setImage(QStringLiteral("/p/%1").arg(i), picture({ 10 + i, 10 }));
        }
    }
    PreviewImageCache cache(generator, 1.0);

    std::vector<std::thread> threads;
    std::atomic<int> wrong { 0 };
    for (int t = 0; t < 6; ++t) {
        threads.emplace_back([&cache, &wrong, t] {
            for (int round = 0; round < 40; ++round) {
                const int i = (round + t) % paths;
                const Outcome image = request(cache, QStringLiteral("/p/%1").arg(i));
                const bool expected = i % 3 != 0;
                if (image.has_value() != expected || (image && image->width() != 10 + i)) {
                    ++wrong;
                }
            }
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    EXPECT_EQ(wrong.load(), 0);
    for (int i = 0; i < paths; ++i) {
        EXPECT_EQ(cache.cached(QStringLiteral("/p/%1").arg(i)).has_value(), i % 3 != 0) << i;
    }
}

// An office document's picture starts a child process on the asking thread; pictures asked for
// after it still reach the worker and come back whole.
TEST_F(PreviewImageCacheTest, PicturesAskedAfterAnOfficeConversionStillArrive)
{
    QTemporaryDir folder;
    const QString document = writeFile(folder, QStringLiteral("notes.odt"), "not really a document");
    // A suite that converts nothing: the child runs and ends, and there is no page to show.
    ImageFileThumbnails office { QStringLiteral("/bin/true") };
    EXPECT_TRUE(office.thumbnail(document, PreviewImageCache::previewPoints).isNull());

    generator->setImage(QStringLiteral("/docs/after.png"), picture({ 12, 16 }));
    PreviewImageCache cache(generator, 1.0);
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        const Outcome image = request(cache, QStringLiteral("/docs/after.png"));
        ASSERT_TRUE(image.has_value());
        EXPECT_EQ(image->size(), QSize(12, 16));
    }
    EXPECT_FALSE(request(cache, QStringLiteral("/docs/none.png")).has_value());
    EXPECT_EQ(generator->requestCount(), 2) << "the second and third asks are served from the cache";
}

TEST_F(PreviewImageCacheTest, ProgramCacheReadsRealFilesAndSurvivesBrokenOnes)
{
    QTemporaryDir folder;
    const QString good = folder.filePath(QStringLiteral("photo.png"));
    ASSERT_TRUE(picture({ 960, 600 }).save(good, "PNG"));
    const QString broken = writeFile(folder, QStringLiteral("photo-broken.png"), "\x89PNG\r\n\x1a\n garbage");

    auto promise = std::make_shared<std::promise<Outcome>>();
    auto future = promise->get_future();
    const auto cache = PreviewImageCache::makeForFiles();
    cache->getPreviewImage(good, [promise](Outcome image) { promise->set_value(std::move(image)); });
    const Outcome image = future.get();
    ASSERT_TRUE(image.has_value());
    EXPECT_EQ(image->size(), QSize(240, 150));

    EXPECT_FALSE(request(*cache, broken).has_value());
}

} // namespace
} // namespace corvane
