#pragma once

#include <QString>

namespace corvane {

/// Lays out Markdown (plain text reads as one) on A4 pages and saves it as a PDF at `path`,
/// replacing nothing: false when the file exists or cannot be written.
bool writeTextAsPdf(const QString& text, const QString& path);

} // namespace corvane
