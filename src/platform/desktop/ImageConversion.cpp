#include "platform/desktop/ImageConversion.h"

#include <QBuffer>
#include <QImage>

namespace corvane {

std::optional<QByteArray> convertImageToPng(const QByteArray& bytes)
{
    QImage image;
    if (!image.loadFromData(bytes)) {
        return std::nullopt;
    }
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "PNG")) {
        return std::nullopt;
    }
    return png;
}

} // namespace corvane
