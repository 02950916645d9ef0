/*
 * Pulls readable text out of a Pages document without parsing its object records. pagesText picks
 * the archive entry, inflateObjectArchive unpacks its Snappy chunks into one buffer, and
 * textRunsOf scans that buffer, or the raw bytes when nothing inflated, for stretches of text
 * characters. Each stretch goes through cleanTextRun and then isDocumentTextRun before it is kept,
 * so the ratios are measured on the trimmed run. The functions share no mutable state.
 */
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
        // A chunk starts at a zero byte; anything else is stepped over one byte at a time until
        // the next possible header.
        if (bytes[p] != '\0') {
            ++p;
            continue;
        }
        const auto byte = [&](qsizetype i) {
            return quint32(quint8(bytes[i]));
        };
        // Low byte first: the header 00 05 01 00 gives 5 + 256 = 261, so the block starts at p + 4
        // and the next header is looked for at p + 265.
        const quint32 length = byte(p + 1) | (byte(p + 2) << 8) | (byte(p + 3) << 16);
        // Without a believable length there is no next position to jump to, so the scan ends and
        // keeps what was inflated so far.
        if (length == 0 || qint64(length) > size - (p + 4)) {
            break;
        }
        const char* block = bytes.constData() + p + 4;
        size_t inflatedSize = 0;
        // The size the block claims is held against what is left of the cap, which covers all
        // chunks together, before the buffer grows. The subtraction cannot go negative, since out
        // never exceeds the cap once a chunk was accepted.
        if (snappy::GetUncompressedLength(block, length, &inflatedSize) && qint64(inflatedSize) <= cap - out.size()
            && snappy::IsValidCompressedBuffer(block, length)) {
            const qsizetype before = out.size();
            out.resize(before + qsizetype(inflatedSize));
            if (!snappy::RawUncompress(block, length, out.data() + before)) {
                // Drops the room made for this chunk, so a failed one leaves no filler bytes
                // between its neighbours.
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
    // Built once and reused, as this runs for each candidate run. Examples that match are "en_US"
    // and "Body Text 2".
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
    // A Windows line end would otherwise count as two blanks and shift the ratios below.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    const double n = double(text.size());
    // Also keeps the divisions below away from zero.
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
    // Short runs may be a single word, longer ones need blanks: at 21 characters one blank gives
    // about 0.048 and fails, two pass.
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
    // Signs such as "+", "=" or "$" count as symbols; 4 of them in 40 characters still pass, 5 do
    // not.
    return symbols / n <= 0.1;
}

namespace {

/// The bytes of the text character that starts at `i`: a printable ASCII byte or a line break,
/// or a whole UTF-8 sequence of a letter, mark, digit, punctuation, space or currency sign of any
/// script; 0 when none starts there. Control characters, symbols, unassigned code points and
/// malformed sequences (cut, overlong, surrogates) end a run, as any other byte of the binary
/// records around the text does.
qsizetype textCharAt(const QByteArray& bytes, qsizetype i)
{
    const auto lead = quint8(bytes[i]);
    if ((lead >= 0x20 && lead <= 0x7E) || lead == '\n' || lead == '\r') {
        return 1;
    }
    // C0 and C1 could only start overlong forms, and leads above F4 would pass the end of Unicode,
    // so none of them gets a length.
    const qsizetype length = lead >= 0xC2 && lead <= 0xDF ? 2
        : lead >= 0xE0 && lead <= 0xEF                    ? 3
        : lead >= 0xF0 && lead <= 0xF4                    ? 4
                                                          : 0;
    if (length == 0 || i + length > bytes.size()) {
        return 0;
    }
    // Keeps the payload bits of the lead byte: five, four or three for lengths of two, three or
    // four. E2 82 AC starts with 2, then becomes 0x82 and finally 0x20AC, the euro sign, which the
    // currency category lets through.
    char32_t code = lead & (0xFF >> (length + 1));
    for (qsizetype k = 1; k < length; ++k) {
        const auto next = quint8(bytes[i + k]);
        if ((next & 0xC0) != 0x80) {
            return 0;
        }
        code = (code << 6) | (next & 0x3F);
    }
    // Two-byte forms need no range check, because a lead of C2 or more already yields at least
    // 0x80.
    const bool wellFormed = (length == 2 || (length == 3 && code >= 0x800 && (code < 0xD800 || code > 0xDFFF))
        || (length == 4 && code >= 0x10000 && code <= 0x10FFFF));
    if (!wellFormed) {
        return 0;
    }
    const QChar::Category category = QChar::category(code);
    const bool text = QChar::isLetterOrNumber(code) || QChar::isMark(code) || QChar::isPunct(code)
        || category == QChar::Separator_Space || category == QChar::Symbol_Currency;
    return text ? length : 0;
}

} // namespace

QString textRunsOf(const QByteArray& bytes, int minimum)
{
    QStringList kept;
    qsizetype start = -1;
    // The run's length counts characters, not bytes: a run of accented or Cyrillic letters needs
    // as many as one of plain ASCII.
    int characters = 0;
    // Closes the run that ends just before `end` and resets the state whether or not it was kept;
    // with no run open it does nothing.
    const auto take = [&](qsizetype end) {
        if (start >= 0 && characters >= minimum) {
            const QString cleaned = cleanTextRun(QString::fromUtf8(bytes.constData() + start, end - start));
            if (!cleaned.isEmpty() && isDocumentTextRun(cleaned)) {
                kept.append(cleaned);
            }
        }
        start = -1;
        characters = 0;
    };
    for (qsizetype i = 0; i < bytes.size();) {
        if (const qsizetype length = textCharAt(bytes, i); length > 0) {
            if (start < 0) {
                start = i;
            }
            ++characters;
            i += length;
        } else {
            take(i);
            // Moves on by one byte only, so a valid character right after a broken sequence is
            // still found.
            ++i;
        }
    }
    // A run that reaches the end of the data has no byte after it to close it.
    take(bytes.size());
    return kept.join(u' ');
}

Result<QString> pagesText(ZipArchive& archive, qint64 inflateCap)
{
    for (const QString& name : archive.names()) {
        if (!name.contains(u"Index/Document.iwa")) {
            continue;
        }
        // The first matching entry decides: a failed read is returned as the error, and later
        // entries are not tried.
        Result<QByteArray> bytes = archive.read(name);
        if (!bytes) {
            return bytes.error();
        }
        if (std::optional<QByteArray> inflated = inflateObjectArchive(*bytes, inflateCap)) {
            return textRunsOf(*inflated, 5).trimmed();
        }
        // Raw bytes hold more chance matches than inflated ones, hence the higher minimum.
        return textRunsOf(*bytes, 10).trimmed();
    }
    return AppError(QStringLiteral("ingest"), 3, QStringLiteral("The document has no text archive."));
}

} // namespace corvane
