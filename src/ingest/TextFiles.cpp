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

Result<QByteArray> readBoundedFile(const QString& path, qint64 maxBytes)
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
    return bytes;
}

Result<QString> readUtf8File(const QString& path, qint64 maxBytes)
{
    Result<QByteArray> bytes = readBoundedFile(path, maxBytes);
    if (!bytes) {
        return bytes.error();
    }
    return decodeUtf8(*bytes);
}

namespace {

char guessDelimiter(QByteArrayView text)
{
    bool quoted = false;
    for (const char c : text) {
        if (c == '"') {
            quoted = !quoted;
        } else if (!quoted && (c == ',' || c == ';' || c == '\t')) {
            return c;
        } else if (!quoted && c == '\n') {
            break;
        }
    }
    return ',';
}

/// The records of UTF-8 text, each field its bytes: a field without doubled quotes is a view of
/// `text` itself (valid while `text` is), so a field of many megabytes is never copied here.
void forEachCsvRecordOf(QByteArrayView text, char delimiter, const std::function<bool(QList<QByteArray>)>& take)
{
    QList<QByteArray> record;
    // The field being read: a run of `text` while it needs no unescaping, then its own bytes.
    qsizetype runStart = 0;
    qsizetype runEnd = 0;
    QByteArray unescaped;
    bool copied = false;
    const auto field = [&]() {
        return copied ? unescaped : QByteArray::fromRawData(text.data() + runStart, runEnd - runStart);
    };
    const auto startField = [&](qsizetype at) {
        runStart = runEnd = at;
        unescaped.clear();
        copied = false;
    };
    const auto keep = [&](qsizetype at) {
        // One byte of the field at `at`: the run grows while it is contiguous.
        if (!copied && at == runEnd) {
            runEnd = at + 1;
            return;
        }
        if (!copied) {
            unescaped = QByteArray(text.data() + runStart, runEnd - runStart);
            copied = true;
        }
        unescaped += text[at];
    };
    bool quoted = false;
    bool any = false;
    startField(0);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (quoted) {
            if (c == '"') {
                if (i + 1 < text.size() && text[i + 1] == '"') {
                    keep(i);
                    ++i;
                    if (!copied) {
                        // The doubled quote's second half is skipped: the run can no longer be a view.
                        unescaped = QByteArray(text.data() + runStart, runEnd - runStart);
                        copied = true;
                    }
                } else {
                    quoted = false;
                }
            } else {
                keep(i);
            }
            continue;
        }
        if (c == '"') {
            quoted = true;
            any = true;
            if (!copied && runEnd == runStart) {
                runStart = runEnd = i + 1;
            }
        } else if (c == delimiter) {
            record.append(field());
            startField(i + 1);
            any = true;
        } else if (c == '\n' || c == '\r') {
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
                ++i;
            }
            if (any || copied || runEnd > runStart) {
                record.append(field());
                if (!take(std::move(record))) {
                    return;
                }
            }
            record = QList<QByteArray>();
            startField(i + 1);
            any = false;
        } else {
            keep(i);
            any = true;
        }
    }
    if (any || copied || runEnd > runStart) {
        record.append(field());
        take(std::move(record));
    }
}

/// `bytes` without the blanks at both ends (ASCII ones: the blank characters of CSV files).
QByteArrayView trimmedView(const QByteArray& bytes)
{
    return QByteArrayView(bytes).trimmed();
}

/// Appends the UTF-8 `bytes` to `out`, decoded straight into its room: a long field is never held
/// twice as a text of its own first.
void appendUtf8(QString& out, QByteArrayView bytes)
{
    const qsizetype at = out.size();
    out.resize(at + bytes.size());
    QStringDecoder decoder(QStringDecoder::Utf8);
    QChar* end = decoder.appendToBuffer(out.data() + at, bytes);
    out.resize(end - out.constData());
}

} // namespace

QChar guessCsvDelimiter(const QString& text)
{
    return QChar::fromLatin1(guessDelimiter(text.toUtf8()));
}

void forEachCsvRecord(const QString& text, QChar delimiter, const std::function<bool(QStringList)>& take)
{
    const QByteArray bytes = text.toUtf8();
    forEachCsvRecordOf(bytes, char(delimiter.toLatin1()), [&take](QList<QByteArray> record) {
        QStringList fields;
        fields.reserve(record.size());
        for (const QByteArray& field : std::as_const(record)) {
            fields.append(QString::fromUtf8(field));
        }
        return take(std::move(fields));
    });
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
    return csvToText(text.toUtf8(), cap);
}

QString csvToText(const QByteArray& utf8, TextCap* cap)
{
    TextCap own;
    TextCap& limit = cap ? *cap : own;
    QByteArrayView text(utf8);
    if (text.startsWith("\xEF\xBB\xBF")) {
        text = text.sliced(3);
    }
    std::optional<QStringList> header;
    QString out;
    forEachCsvRecordOf(text, guessDelimiter(text), [&](QList<QByteArray> record) {
        if (!header) {
            header.emplace();
            for (const QByteArray& name : std::as_const(record)) {
                header->append(QString::fromUtf8(trimmedView(name)));
            }
            return true;
        }
        bool first = true;
        for (qsizetype c = 0; c < record.size() && !limit.passedBy(out.size()); ++c) {
            QByteArrayView value = trimmedView(record[c]);
            if (value.isEmpty()) {
                continue;
            }
            out += first ? (out.isEmpty() ? QString() : QStringLiteral("\n\n")) : QStringLiteral("\n");
            first = false;
            if (c < header->size() && !(*header)[c].isEmpty()) {
                out += (*header)[c];
            } else {
                out += QStringLiteral("Column ") + QString::number(c + 1);
            }
            out += QStringLiteral(": ");
            // No more of a long value than can still pass the cap, cut where a character starts.
            qsizetype room = std::max<qsizetype>(0, limit.characters + 1 - out.size());
            if (value.size() > room) {
                while (room > 0 && (quint8(value[room]) & 0xC0) == 0x80) {
                    --room;
                }
                value = value.first(room);
                limit.reached = true;
            }
            appendUtf8(out, value);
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
