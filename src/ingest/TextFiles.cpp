#include "ingest/TextFiles.h"

#include "text/AttributedText.h"
#include "text/RichTextFormats.h"

#include <QFile>
#include <QStringDecoder>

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
    return decodeUtf8(file.read(maxBytes));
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

QList<QStringList> readCsvRecords(const QString& text, QChar delimiter)
{
    QList<QStringList> records;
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
                records.append(record);
            }
            record.clear();
            field.clear();
            any = false;
        } else {
            field += c;
            any = true;
        }
    }
    if (any || !field.isEmpty()) {
        record.append(field);
        records.append(record);
    }
    return records;
}

QString csvToText(const QString& text)
{
    const QList<QStringList> records = readCsvRecords(text, guessCsvDelimiter(text));
    if (records.size() < 2) {
        return {};
    }
    const QStringList& header = records.front();
    QStringList blocks;
    for (qsizetype r = 1; r < records.size(); ++r) {
        QStringList lines;
        for (qsizetype c = 0; c < records[r].size(); ++c) {
            const QString value = records[r][c].trimmed();
            if (value.isEmpty()) {
                continue;
            }
            const QString column = c < header.size() && !header[c].trimmed().isEmpty()
                ? header[c].trimmed()
                : QStringLiteral("Column ") + QString::number(c + 1);
            lines.append(column + QStringLiteral(": ") + value);
        }
        if (!lines.isEmpty()) {
            blocks.append(lines.join(u'\n'));
        }
    }
    return blocks.join(QStringLiteral("\n\n"));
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
