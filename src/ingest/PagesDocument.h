#pragma once

#include "foundation/Result.h"
#include "ingest/ZipArchive.h"

#include <QByteArray>
#include <QString>

#include <optional>

namespace corvane {

/// The chunks of a Pages object archive (type byte 0x00, three-byte little-endian length, one raw
/// Snappy block) inflated and concatenated. Every length is checked against the bytes that remain
/// and every inflated size against `cap` before anything is allocated; a damaged chunk is skipped.
/// Nothing when no chunk inflated.
std::optional<QByteArray> inflateObjectArchive(const QByteArray& bytes, qint64 cap);

/// The readable runs of at least `minimum` characters (printable ASCII, and the letters, digits
/// and punctuation of every script in UTF-8), filtered of the names, identifiers and style keys
/// the format stores beside the text, joined with spaces.
QString textRunsOf(const QByteArray& bytes, int minimum);
/// Whether one trimmed run reads like document text (the plausibility ratios and markers).
bool isDocumentTextRun(const QString& run);
/// The run trimmed, or empty when it has the shape of a font, identifier, date or style key.
QString cleanTextRun(const QString& run);

/// The text of a Pages document: the first "Index/Document.iwa" entry, inflated (runs of 5), or
/// its raw bytes (runs of 10) when nothing inflates. Non-Latin text is not found this way.
Result<QString> pagesText(ZipArchive& archive, qint64 inflateCap);

} // namespace corvane
