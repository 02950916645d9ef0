#include "ingest/TextFiles.h"

#include "text/AttributedText.h"
#include "text/RichTextFormats.h"

#include <QFile>
#include <QStringDecoder>

#include <algorithm>

namespace corvane {

Result<QString> decodeUtf8(const QByteArray& bytes)
{
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = decoder(bytes);
    if (decoder.hasError()) {
        return AppError(QStringLiteral("ingest"), 5, QStringLiteral("The file is not UTF-8 text."));
    }
    if (text.startsWith(QChar(0xFEFF))) {
        text.remove(0, 1);
    }
    return text;
}

Result<QString> readUtf8File(const QString& path, qint64 maxBytes)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return AppError(QStringLiteral("ingest"), 6, QStringLiteral("The file could not be opened."));
    }
    if (file.size() > maxBytes) {
        return AppError(QStringLiteral("ingest"), 7, QStringLiteral("The file is larger than the program reads."));
    }
    // Asking for the whole limit would reserve it for every file; a file that grew since its size was
    // read is still read to its end, up to the limit.
    QByteArray bytes = file.read(std::min(maxBytes, file.size()));
    if (!file.atEnd() && bytes.size() < maxBytes) {
        bytes += file.read(maxBytes - bytes.size());
    }
    return decodeUtf8(bytes);
}

QChar guessCsvDelimiter(const QString& text)
{
    bool quoted = false;
    for (const QChar c : text) {
        if (c == u'"') {
            quoted = !quoted;
        } else if (!quoted && (c == u',' || c == u';' || c == u'\t')) {
            return c;
        } else if (!quoted && c == u'\n') {
            break;
        }
    }
    return u',';
}

void forEachCsvRecord(const QString& text, QChar delimiter, const std::function<bool(QStringList)>& take)
{
    QStringList record;
    QString field;
    bool quoted = false;
    bool any = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (quoted) {
            if (c == u'"') {
                if (i + 1 < text.size() && text[i + 1] == u'"') {
                    field += u'"';
                    ++i;
                } else {
                    quoted = false;
                }
            } else {
                field += c;
            }
            continue;
        }
        if (c == u'"') {
            quoted = true;
            any = true;
        } else if (c == delimiter) {
            record.append(field);
            field.clear();
            any = true;
        } else if (c == u'\n' || c == u'\r') {
            if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') {
                ++i;
            }
            if (any || !field.isEmpty()) {
                record.append(field);
                if (!take(std::move(record))) {
                    return;
                }
            }
            record = QStringList();
            field.clear();
            any = false;
        } else {
            field += c;
            any = true;
        }
    }
    if (any || !field.isEmpty()) {
        record.append(field);
        take(std::move(record));
    }
}

QList<QStringList> readCsvRecords(const QString& text, QChar delimiter)
{
    QList<QStringList> records;
    forEachCsvRecord(text, delimiter, [&records](QStringList record) {
        records.append(std::move(record));
        return true;
    });
    return records;
}

QString csvToText(const QString& text, TextCap* cap)
{
    TextCap own;
    TextCap& limit = cap ? *cap : own;
    std::optional<QStringList> header;
    QString out;
    forEachCsvRecord(text, guessCsvDelimiter(text), [&](QStringList record) {
        if (!header) {
            header = std::move(record);
            return true;
        }
        bool first = true;
        for (qsizetype c = 0; c < record.size() && !limit.passedBy(out.size()); ++c) {
            const QString value = record[c].trimmed();
            if (value.isEmpty()) {
                continue;
            }
            out += first ? (out.isEmpty() ? QString() : QStringLiteral("\n\n")) : QStringLiteral("\n");
            first = false;
            if (c < header->size() && !(*header)[c].trimmed().isEmpty()) {
                out += (*header)[c].trimmed();
            } else {
                out += QStringLiteral("Column ") + QString::number(c + 1);
            }
            out += QStringLiteral(": ");
            out += value;
        }
        return !limit.passedBy(out.size());
    });
    return out;
}

Result<QString> rtfToPlainText(const QByteArray& rtf)
{
    Result<AttributedText> read = readRtf(QString::fromLatin1(rtf));
    if (!read) {
        return read.error();
    }
    return read->text();
}

QString printableRunsOf(const QByteArray& bytes)
{
    QStringList kept;
    const auto take = [&](qsizetype start, qsizetype end) {
        if (end - start < 10) {
            return;
        }
        const QString run = QString::fromLatin1(bytes.constData() + start, end - start).trimmed();
        if (run.size() <= 15 || run.startsWith(u"<?xml") || run.contains(u"http") || run.contains(u"Microsoft")) {
            return;
        }
        kept.append(run);
    };
    qsizetype start = -1;
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const char c = bytes[i];
        const bool printable = (c >= 0x20 && c <= 0x7E) || c == '\t';
        if (printable && start < 0) {
            start = i;
        } else if (!printable && start >= 0) {
            take(start, i);
            start = -1;
        }
    }
    if (start >= 0) {
        take(start, bytes.size());
    }
    return kept.join(u'\n');
}

} // namespace corvane
