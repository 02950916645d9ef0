#pragma once

#include "platform/desktop/Thumbnail.h"

#include <QImage>
#include <QSize>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace corvane {

/// Preview pictures of files, kept in memory by path for the life of the process.
///
/// Thread safety: every call may come from any thread. Two calls for a path that is not cached yet
/// each ask the generator; the picture stored last stays.
class PreviewImageCache
{
public:
    using Completion = std::function<void(std::optional<QImage>)>;

    /// The preview box in points; the pixel box is this times `scale`.
    static constexpr QSize previewPoints { 240, 300 };

    /// `scale` is the screen's pixels per point (1 without a screen).
    explicit PreviewImageCache(std::shared_ptr<ThumbnailGenerator> generator, qreal scale = screenScale());
    ~PreviewImageCache();

    /// A cached picture is handed to `completion` at once, on the calling thread. Otherwise the
    /// picture is made on a worker thread and `completion` runs there, with nothing when the file
    /// has none (a file without a picture is asked again next time: it may have been written
    /// since). Callers that touch widgets move to the GUI thread themselves.
    void getPreviewImage(QString path, Completion completion);

    std::optional<QImage> cached(const QString& path) const;
    QSize pixelBox() const;

    /// The primary screen's device pixel ratio, 1 without a GUI application or screen.
    static qreal screenScale();

    /// A cache over the Qt image readers and PDF pages; the program keeps one in its platform
    /// services.
    static std::shared_ptr<PreviewImageCache> makeForFiles();

private:
    struct State;
    std::shared_ptr<State> m_state;
};

} // namespace corvane
