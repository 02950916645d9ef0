#pragma once

#include <QByteArray>

#include <optional>

namespace corvane {

/// Any image Qt's readers know (PNG, JPEG, WebP, …) re-encoded as PNG; nothing when the bytes are
/// no readable image.
std::optional<QByteArray> convertImageToPng(const QByteArray& bytes);

} // namespace corvane
