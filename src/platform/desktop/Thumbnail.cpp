#include "platform/desktop/Thumbnail.h"

#include "foundation/DebugLog.h"

#include <QFile>
#include <QImageReader>

#include <poppler-qt6.h>

#include <algorithm>

namespace corvane {

namespace thumbnail_detail {

QSize fittedSize(QSize size, QSize box)
{
    if (size.width() <= box.width() && size.height() <= box.height()) {
        return size;
    }
    return size.scaled(box, Qt::KeepAspectRatio).expandedTo(QSize(1, 1));
}

bool looksLikePdf(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return false;
    }
    // Readers accept a header anywhere in the first kilobyte; so do we.
    return file.read(1024).contains("%PDF-");
}

QImage pdfFirstPage(const QString& path, QSize box)
{
    std::unique_ptr<Poppler::Document> document = Poppler::Document::load(path);
    if (!document || document->isLocked() || document->numPages() < 1) {
        return {};
    }
    std::unique_ptr<Poppler::Page> page = document->page(0);
    if (!page) {
        return {};
    }
    const QSizeF points = page->pageSizeF();
    if (points.width() <= 0 || points.height() <= 0) {
        return {};
    }
    document->setRenderHint(Poppler::Document::Antialiasing);
    document->setRenderHint(Poppler::Document::TextAntialiasing);
    // Page sizes are in points (1/72 inch): the resolution that makes the page fill the box.
    const double scale = std::min(box.width() / points.width(), box.height() / points.height());
    const double dpi = 72.0 * scale;
    QImage image = page->renderToImage(dpi, dpi);
    if (image.isNull()) {
        return {};
    }
    // Rounding of the page size can leave a pixel over the box.
    if (image.width() > box.width() || image.height() > box.height()) {
        image = image.scaled(box, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    }
    return image;
}

} // namespace thumbnail_detail

ThumbnailGenerator::~ThumbnailGenerator() = default;

QImage ImageFileThumbnails::thumbnail(const QString& path, QSize box)
{
    if (box.isEmpty()) {
        return {};
    }
    QImageReader reader(path);
    reader.setAutoTransform(true);
    if (reader.canRead()) {
        const QSize size = reader.size();
        if (size.isValid()) {
            reader.setScaledSize(thumbnail_detail::fittedSize(size, box));
        }
        QImage image = reader.read();
        if (image.isNull()) {
            print("Thumbnail: image not readable", reader.errorString());
            return {};
        }
        // Formats that cannot decode at a reduced size give the full picture.
        if (image.width() > box.width() || image.height() > box.height()) {
            image = image.scaled(box, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        }
        return image;
    }
    if (thumbnail_detail::looksLikePdf(path)) {
        return thumbnail_detail::pdfFirstPage(path, box);
    }
    return {};
}

QImage ScriptedThumbnails::thumbnail(const QString& path, QSize box)
{
    ++m_requests;
    std::lock_guard lock(m_mutex);
    m_lastBox = box;
    return m_images.value(path);
}

void ScriptedThumbnails::setImage(const QString& path, QImage image)
{
    std::lock_guard lock(m_mutex);
    m_images.insert(path, std::move(image));
}

QSize ScriptedThumbnails::lastBox() const
{
    std::lock_guard lock(m_mutex);
    return m_lastBox;
}

} // namespace corvane
