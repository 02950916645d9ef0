#include "ingest/MarkdownSplitter.h"

#include "index/split/TextSplitter.h"

#include <QMap>
#include <QRegularExpression>
#include <QUrl>

namespace corvane {

namespace {

constexpr qsizetype minChunkLength = 50;
constexpr qsizetype longParagraph = 2000;

QStringList piecesOf(const QString& text)
{
    const RecursiveCharacterTextSplitter splitter(500, 0);
    return splitter._split_text(
        text, { QStringLiteral("\n\n\n"), QStringLiteral("\n"), QStringLiteral(" "), QString() });
}

} // namespace

QString sourceIdentifier(const QString& source)
{
    if (source.startsWith(u"http://") || source.startsWith(u"https://")) {
        const QUrl url(source);
        if (url.isValid()) {
            const QString host = url.host().remove(QStringLiteral("www."));
            QStringList parts;
            for (const QString& part : url.path().split(u'/', Qt::SkipEmptyParts)) {
                if (!part.endsWith(u".html") && !part.endsWith(u".htm")) {
                    parts.append(part);
                }
            }
            return parts.size() == 1 || parts.size() == 2 ? host + u'/' + parts.join(u'/') : host;
        }
    }
    if (source.contains(u"x-coredata:")) {
        return {};
    }
    if (source.contains(u"notion.")) {
        return QStringLiteral("Notion");
    }
    if (source.contains(u"docs.google.com")) {
        return QStringLiteral("Google Drive");
    }
    if (source.contains(u'/')) {
        const QString last = source.section(u'/', -1);
        QString cleaned = last;
        cleaned.remove(QStringLiteral("temp_")).remove(QStringLiteral("tmp_"));
        return cleaned.isEmpty() ? last : cleaned;
    }
    return source.size() <= 50 ? source : source.left(47) + QStringLiteral("...");
}

QList<MarkdownChunk> splitMarkdown(const QString& input, const QString& source)
{
    QString text = input;
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QChar(0x00A0), u' ');
    const QString identifier = sourceIdentifier(source);
    const QString bracket = identifier.isEmpty() ? QString() : u'[' + identifier + u']';
    QList<MarkdownChunk> chunks;
    qint64 position = 0;
    static const QRegularExpression anyHeading(QStringLiteral("#+\\s"));
    if (!anyHeading.match(text).hasMatch()) {
        const QStringList paragraphs = text.split(QStringLiteral("\n\n"));
        for (qsizetype i = 0; i < paragraphs.size(); ++i) {
            const QString paragraph = paragraphs[i].trimmed();
            if (paragraph.size() < minChunkLength) {
                continue;
            }
            // A paragraph the embedder could only read the start of is cut like any other text.
            const QStringList pieces
                = paragraph.size() > longParagraph ? piecesOf(paragraph) : QStringList { paragraph };
            for (const QString& piece : pieces) {
                if (!piece.trimmed().isEmpty()) {
                    chunks.append({ piece.trimmed(), bracket, i });
                }
            }
        }
    } else {
        static const QRegularExpression headingLine(QStringLiteral("^(#{1,6})\\s+(.+)$"));
        static const QRegularExpression loneHeading(QStringLiteral("^#{1,6}\\s+.+$"));
        static const QRegularExpression lineBreaks(
            QStringLiteral("[\\n\\x{000B}\\x{000C}\\r\\x{0085}\\x{2028}\\x{2029}]"));
        QMap<int, QString> headings;
        int level = 0;
        QStringList pending;
        bool headingPending = false;
        const auto context = [&] {
            QStringList parts;
            if (!bracket.isEmpty()) {
                parts.append(bracket);
            }
            for (int l = 1; l <= std::min(level, 3); ++l) {
                if (headings.contains(l)) {
                    parts.append(headings.value(l));
                }
            }
            return parts.join(QStringLiteral(" > "));
        };
        const auto finalize = [&] {
            const QString group = pending.join(u'\n').trimmed();
            if (group.isEmpty() || (headingPending && pending.size() == 1)) {
                return;
            }
            const QString groupContext = context();
            for (const QString& raw : piecesOf(group)) {
                const QString piece = raw.trimmed();
                if (piece.isEmpty() || (!piece.contains(u'\n') && loneHeading.match(piece).hasMatch())) {
                    continue;
                }
                if (piece.size() >= minChunkLength) {
                    chunks.append({ piece, groupContext, position++ });
                }
            }
            pending.clear();
            headingPending = false;
        };
        for (const QString& raw : text.split(lineBreaks)) {
            const QString line = raw.trimmed();
            if (line.isEmpty()) {
                if (!headingPending) {
                    finalize();
                }
                continue;
            }
            if (const QRegularExpressionMatch match = headingLine.match(line); match.hasMatch()) {
                if (!pending.isEmpty() && !headingPending) {
                    finalize();
                }
                level = int(match.capturedLength(1));
                headings.insert(level, match.captured(2));
                for (int deeper = level + 1; deeper <= 6; ++deeper) {
                    headings.remove(deeper);
                }
                pending.append(line);
                headingPending = true;
                continue;
            }
            pending.append(line);
            headingPending = false;
        }
        finalize();
        if (!pending.isEmpty()) {
            chunks.append({ pending.join(u'\n'), context(), position++ });
        }
    }
    if (chunks.isEmpty() && !text.trimmed().isEmpty()) {
        // Short notes ("Door code 4711") would otherwise vanish, and indexing nothing for a file
        // would read as "this file has no text".
        chunks.append({ text.trimmed(), bracket, 0 });
    }
    return chunks;
}

} // namespace corvane
