#pragma once

#include "foundation/Result.h"
#include "ingest/ParseOutcome.h"

#include <QByteArray>
#include <QString>

#include <functional>

namespace corvane {

/// The file as strict UTF-8 (a leading byte-order mark dropped); fails for any invalid sequence, so
/// a file in another encoding is reported rather than read as replacement characters.
Result<QString> readUtf8File(const QString& path, qint64 maxBytes);
/// The file's bytes, refused when it is larger than `maxBytes`.
Result<QByteArray> readBoundedFile(const QString& path, qint64 maxBytes);
Result<QString> decodeUtf8(const QByteArray& bytes);

/// The first line's delimiter: the first of ",", ";" and tab met outside quotes (comma without one).
QChar guessCsvDelimiter(const QString& text);
/// RFC 4180 records: quoted fields with doubled quotes and line breaks inside quotes.
QList<QStringList> readCsvRecords(const QString& text, QChar delimiter);
/// The same records one at a time, in order, until `take` returns false.
void forEachCsvRecord(const QString& text, QChar delimiter, const std::function<bool(QStringList)>& take);
/// Each data row as "column: value" lines in the file's column order (empty values left out),
/// rows separated by blank lines. A header without rows gives the empty text. The column's name
/// is written before every value, so a long name over many short rows unfolds the file: the rows
/// are read and written one at a time, and no further than `cap` (the default cap without one).
QString csvToText(const QString& text, TextCap* cap = nullptr);
/// The same of a file's UTF-8 bytes (valid UTF-8, a leading byte-order mark allowed), read in place:
/// a file of tens of megabytes is held once as its bytes and once as the text it gives, no more.
QString csvToText(const QByteArray& utf8, TextCap* cap = nullptr);

/// The plain text of an RTF document, through the program's RTF reader (table cells apart by tabs,
/// rows on lines of their own); an error for a document nested too deeply to read.
Result<QString> rtfToPlainText(const QByteArray& rtf);

/// The printable runs of at least 10 characters of a binary file, one per line, without the runs
/// that are markup, links, the producer's name, or 15 characters and shorter once trimmed.
QString printableRunsOf(const QByteArray& bytes);

} // namespace corvane
