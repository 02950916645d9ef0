#include "platform/desktop/PreviewImageCache.h"

#include "foundation/DebugLog.h"
#include "foundation/Tasks.h"

#include <QCache>
#include <QGuiApplication>
#include <QScreen>
#include <QThreadPool>

#include <cmath>
#include <mutex>

namespace corvane {

namespace {
// Pictures beyond this are dropped least-recently-used first: the program's stand-in for the
// system dropping cached objects under memory pressure. Cost is in KiB.
constexpr qsizetype previewCacheKiB = 128 * 1024;
} // namespace

struct PreviewImageCache::State
{
    std::shared_ptr<ThumbnailGenerator> generator;
    QSize box;
    mutable std::mutex mutex;
    QCache<QString, QImage> images { previewCacheKiB };

    void store(const QString& path, const QImage& image)
    {
        const qsizetype cost = std::max<qsizetype>(1, image.sizeInBytes() / 1024);
        std::lock_guard lock(mutex);
        images.insert(path, new QImage(image), cost);
    }
};

PreviewImageCache::PreviewImageCache(std::shared_ptr<ThumbnailGenerator> generator, qreal scale)
    : m_state(std::make_shared<State>())
{
    m_state->generator = std::move(generator);
    const qreal factor = scale > 0 ? scale : 1.0;
    m_state->box
        = QSize(int(std::lround(previewPoints.width() * factor)), int(std::lround(previewPoints.height() * factor)));
}

PreviewImageCache::~PreviewImageCache() = default;

void PreviewImageCache::getPreviewImage(QString path, Completion completion)
{
    if (std::optional<QImage> hit = cached(path)) {
        print("Using cache");
        completion(std::move(hit));
        return;
    }
    // File paths stay out of the debug log.
    print("NOt using cahce");
    // The worker holds the state, so a cache destroyed meanwhile leaves it nothing dangling.
    std::shared_ptr<State> state = m_state;
    std::lock_guard submitting(detail::poolHandover());
    workerPool().start([state, path, completion = std::move(completion)] {
        {
            std::lock_guard started(detail::poolHandover());
        }
        QImage image = state->generator ? state->generator->thumbnail(path, state->box) : QImage();
        if (image.isNull()) {
            completion(std::nullopt);
            return;
        }
        state->store(path, image);
        completion(std::move(image));
    });
}

std::optional<QImage> PreviewImageCache::cached(const QString& path) const
{
    std::lock_guard lock(m_state->mutex);
    if (const QImage* image = m_state->images.object(path)) {
        return *image;
    }
    return std::nullopt;
}

QSize PreviewImageCache::pixelBox() const
{
    return m_state->box;
}

qreal PreviewImageCache::screenScale()
{
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()) == nullptr) {
        return 1.0;
    }
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->devicePixelRatio() : 1.0;
}

std::shared_ptr<PreviewImageCache> PreviewImageCache::makeForFiles()
{
    return std::make_shared<PreviewImageCache>(std::make_shared<ImageFileThumbnails>());
}

} // namespace corvane
