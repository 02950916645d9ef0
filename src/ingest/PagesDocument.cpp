#include "ingest/PagesDocument.h"

#include <QRegularExpression>

#include <snappy.h>

namespace corvane {

std::optional<QByteArray> inflateObjectArchive(const QByteArray& bytes, qint64 cap)
{
    QByteArray out;
    const qsizetype size = bytes.size();
    qsizetype p = 0;
    while (p + 4 <= size) {
        if (bytes[p] != '\0') {
            ++p;
            continue;
        }
        const auto byte = [&](qsizetype i) {
            return quint32(quint8(bytes[i]));
        };
        const quint32 length = byte(p + 1) | (byte(p + 2) << 8) | (byte(p + 3) << 16);
        if (length == 0 || qint64(length) > size - (p + 4)) {
            break;
        }
        const char* block = bytes.constData() + p + 4;
        size_t inflatedSize = 0;
        if (snappy::GetUncompressedLength(block, length, &inflatedSize) && qint64(inflatedSize) <= cap - out.size()
            && snappy::IsValidCompressedBuffer(block, length)) {
            const qsizetype before = out.size();
            out.resize(before + qsizetype(inflatedSize));
            if (!snappy::RawUncompress(block, length, out.data() + before)) {
                out.truncate(before);
            }
        }
        p += 4 + length;
    }
    if (out.isEmpty()) {
        return std::nullopt;
    }
    return out;
}

QString cleanTextRun(const QString& run)
{
    static const QRegularExpression patterns[] = {
        QRegularExpression(QStringLiteral("^[A-Za-z]+MT:.*$")),
        QRegularExpression(QStringLiteral("^[A-Za-z]+Neue.*$")),
        QRegularExpression(QStringLiteral("^[0-9A-Fa-f]{8}-[0-9A-Fa-f]{4}-.*$")),
        QRegularExpression(QStringLiteral("^\\d{4}-\\d{2}-\\d{2}T.*$")),
        QRegularExpression(QStringLiteral("^[a-z]{2}_[A-Z]{2}$")),
        QRegularExpression(QStringLiteral("^chart-\\d+-.*$")),
        QRegularExpression(QStringLiteral("^table-\\d+-.*$")),
        QRegularExpression(QStringLiteral("^paragraphStyle.*$")),
        QRegularExpression(QStringLiteral("^[A-Z][a-z]+\\s[A-Z][a-z]+\\s\\d+$")),
        QRegularExpression(QStringLiteral("^\\$[0-9A-Fa-f-]+$")),
    };
    const QString trimmed = run.trimmed();
    for (const QRegularExpression& pattern : patterns) {
        // Anchored at the run's ends, "." never crossing a line break: a match must take the whole run.
        const QRegularExpressionMatch match = pattern.match(trimmed);
        if (match.hasMatch()) {
            return {};
        }
    }
    return trimmed;
}

bool isDocumentTextRun(const QString& run)
{
    QString text = run;
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    const double n = double(text.size());
    if (n < 10) {
        return false;
    }
    int letters = 0;
    int blanks = 0;
    int symbols = 0;
    for (const QChar c : std::as_const(text)) {
        if (c.isLetter()) {
            ++letters;
        } else if (c.isSpace()) {
            ++blanks;
        } else if (!c.isNumber() && !c.isPunct()) {
            ++symbols;
        }
    }
    if (letters / n < 0.5) {
        return false;
    }
    if (n >= 21 && blanks / n < 0.05) {
        return false;
    }
    static const char16_t* const markers[]
        = { u"0x", u"0X", u"\\n", u"\\r", u"\\t", u"->", u"=>", u"://", u".pdf", u".png", u".jpg", u".iwa" };
    for (const char16_t* marker : markers) {
        if (text.contains(QStringView(marker))) {
            return false;
        }
    }
    return symbols / n <= 0.1;
}

QString textRunsOf(const QByteArray& bytes, int minimum)
{
    QStringList kept;
    const auto isText = [](char c) {
        return (c >= 0x20 && c <= 0x7E) || c == '\n' || c == '\r';
    };
    qsizetype start = -1;
    const auto take = [&](qsizetype end) {
        if (start >= 0 && end - start >= minimum) {
            const QString cleaned = cleanTextRun(QString::fromUtf8(bytes.constData() + start, end - start));
            if (!cleaned.isEmpty() && isDocumentTextRun(cleaned)) {
                kept.append(cleaned);
            }
        }
        start = -1;
    };
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        if (isText(bytes[i])) {
            if (start < 0) {
                start = i;
            }
        } else {
            take(i);
        }
    }
    take(bytes.size());
    return kept.join(u' ');
}

Result<QString> pagesText(ZipArchive& archive, qint64 inflateCap)
{
    for (const QString& name : archive.names()) {
        if (!name.contains(u"Index/Document.iwa")) {
            continue;
        }
        Result<QByteArray> bytes = archive.read(name);
        if (!bytes) {
            return bytes.error();
        }
        if (std::optional<QByteArray> inflated = inflateObjectArchive(*bytes, inflateCap)) {
            return textRunsOf(*inflated, 5).trimmed();
        }
        return textRunsOf(*bytes, 10).trimmed();
    }
    return AppError(QStringLiteral("ingest"), 3, QStringLiteral("The document has no text archive."));
}

} // namespace corvane
