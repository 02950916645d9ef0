#include "ingest/MarkdownSplitter.h"

#include "index/split/TextSplitter.h"

#include <QMap>
#include <QRegularExpression>
#include <QUrl>

#include <algorithm>

namespace corvane {

namespace {

constexpr qsizetype minChunkLength = 50;
constexpr qsizetype maxChunkLength = 500;
constexpr qsizetype longParagraph = 2000;
// Below this much room beside its headings a piece of text is not worth cutting narrower.
constexpr qsizetype leastRoomBesideHeadings = 100;

QStringList piecesOf(const QString& text)
{
    const RecursiveCharacterTextSplitter splitter(maxChunkLength, 0);
    return splitter._split_text(
        text, { QStringLiteral("\n\n\n"), QStringLiteral("\n"), QStringLiteral(" "), QString() });
}

QStringList trimmedPieces(const QStringList& pieces)
{
    QStringList kept;
    for (const QString& raw : pieces) {
        if (QString piece = raw.trimmed(); !piece.isEmpty()) {
            kept.append(std::move(piece));
        }
    }
    return kept;
}

bool onlyHeadings(const QString& piece)
{
    static const QRegularExpression headingLine(QStringLiteral("^#{1,6}\\s+.+$"));
    const QStringList lines = piece.split(u'\n');
    return std::all_of(
        lines.begin(), lines.end(), [](const QString& line) { return headingLine.match(line.trimmed()).hasMatch(); });
}

/// One piece on its way to becoming a chunk.
struct Piece
{
    QString text;
    QString context;
    qint64 position = 0;
    /// The piece starts with the headings of a new section, so it never joins the text before it.
    bool opensSection = false;
};

// A short piece (a door code, a phone number under its heading) is joined to a neighbour of the same
// context while the two stay within the size limit, rather than dropped: every word a file holds
// must stay searchable, and a few words alone embed poorly. A piece that opens a section only takes
// what follows it.
QList<MarkdownChunk> joinShortPieces(const QList<Piece>& pieces, bool renumber)
{
    QList<Piece> joined;
    for (const Piece& piece : pieces) {
        if (!joined.isEmpty()) {
            Piece& last = joined.last();
            const bool fits = last.text.size() + 2 + piece.text.size() <= maxChunkLength;
            const bool shortPiece = piece.text.size() < minChunkLength && !piece.opensSection;
            if (fits && last.context == piece.context && (shortPiece || last.text.size() < minChunkLength)) {
                last.text += QStringLiteral("\n\n") + piece.text;
                continue;
            }
        }
        joined.append(piece);
    }
    QList<MarkdownChunk> chunks;
    for (const Piece& piece : joined) {
        chunks.append({ piece.text, piece.context, renumber ? qint64(chunks.size()) : piece.position });
    }
    return chunks;
}

} // namespace

QStringList sectionPieces(const QString& group, const QStringList& separators, qsizetype chunkSize)
{
    const RecursiveCharacterTextSplitter splitter(chunkSize, 0);
    QStringList pieces = trimmedPieces(splitter._split_text(group, separators));
    if (pieces.size() < 2 || !onlyHeadings(pieces.first())) {
        return pieces;
    }
    const QString headings = pieces.takeFirst();
    const qsizetype room = chunkSize - headings.size() - 1;
    if (pieces.first().size() > room) {
        if (room < leastRoomBesideHeadings) {
            pieces.prepend(headings);
            return pieces;
        }
        const RecursiveCharacterTextSplitter narrower(room, 0);
        const QStringList cut = trimmedPieces(narrower._split_text(pieces.takeFirst(), separators));
        pieces = cut + pieces;
    }
    // A run that no separator can cut still takes its headings: they stay with what follows.
    pieces.first() = headings + u'\n' + pieces.first();
    return pieces;
}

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
    QList<Piece> pieces;
    static const QRegularExpression anyHeading(QStringLiteral("#+\\s"));
    if (!anyHeading.match(text).hasMatch()) {
        const QStringList paragraphs = text.split(QStringLiteral("\n\n"));
        for (qsizetype i = 0; i < paragraphs.size(); ++i) {
            const QString paragraph = paragraphs[i].trimmed();
            if (paragraph.isEmpty()) {
                continue;
            }
            // A paragraph the embedder could only read the start of is cut like any other text.
            const QStringList cut
                = paragraph.size() > longParagraph ? trimmedPieces(piecesOf(paragraph)) : QStringList { paragraph };
            for (const QString& piece : cut) {
                pieces.append({ piece, bracket, i, false });
            }
        }
        return joinShortPieces(pieces, false);
    }
    static const QRegularExpression headingLine(QStringLiteral("^(#{1,6})\\s+(.+)$"));
    static const QRegularExpression lineBreaks(QStringLiteral("[\\n\\x{000B}\\x{000C}\\r\\x{0085}\\x{2028}\\x{2029}]"));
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
        const bool opensSection = headingLine.match(pending.first()).hasMatch();
        const QStringList cut
            = sectionPieces(group, { QStringLiteral("\n\n\n"), QStringLiteral("\n"), QStringLiteral(" "), QString() });
        for (qsizetype i = 0; i < cut.size(); ++i) {
            pieces.append({ cut[i], groupContext, 0, opensSection && i == 0 });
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
        // Only a heading at the very end is left: it still is the note's last words.
        pieces.append({ pending.join(u'\n'), context(), 0, true });
    }
    return joinShortPieces(pieces, true);
}

} // namespace corvane
