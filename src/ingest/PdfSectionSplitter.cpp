/*
 * Turns the text of a PDF into chunks that carry a source, a context and a position. Both public
 * entries give nothing for empty text, then pick one of two ways: text with a heading goes through
 * a HeadingWalk, other text is cut at blank lines by paragraphPath. The walk gathers lines until a
 * blank line or a new heading closes the paragraph, and keeps the titles in force to build the
 * context. Entry carries the differences between the two entries down both ways.
 */
#include "ingest/PdfSectionSplitter.h"

#include "foundation/DebugLog.h"
#include "index/document/DocumentManager.h"
#include "index/split/TextSplitter.h"
#include "ingest/MarkdownSplitter.h"

#include <QRegularExpression>

#include <map>
#include <optional>

namespace corvane {

namespace {

enum class Entry
{
    Metadata,
    Key,
};

Document makeChunk(const QString& text, const QString& source, const QString& context, qint64 position)
{
    Document chunk;
    chunk.id = newChunkId();
    chunk.content.page_content = text;
    chunk.content.metadata.source = source;
    chunk.content.metadata.context = context;
    chunk.md5 = chunkMd5(text);
    chunk.position = position;
    return chunk;
}

// Levels 5 and 6 do not lead to the walk by themselves, though it reads them as headings once a
// level 1 to 4 has led there.
bool takesHeadingPath(const QString& text)
{
    for (const char* opening : { "\n# ", "\n## ", "\n### ", "\n#### " }) {
        if (text.contains(QLatin1String(opening))) {
            return true;
        }
    }
    return false;
}

/// The walk over the lines of a text that has headings; one per call.
class HeadingWalk
{
public:
    HeadingWalk(Entry entry, QString source, QString bracket)
        : m_entry(entry)
        , m_source(std::move(source))
        , m_bracket(std::move(bracket))
    { }

    // Titles, positions and chunks live in members that are never reset, so a second call would go
    // on from the first one's state and return its chunks again.
    DocumentList run(const QString& text)
    {
        static const QRegularExpression lineBreaks(
            QStringLiteral("[\\n\\r\\x{000B}\\x{000C}\\x{0085}\\x{2028}\\x{2029}]"));
        static const QRegularExpression heading(
            QStringLiteral("^(#{1,6})\\s+(.+)$"), QRegularExpression::MultilineOption);
        for (const QString& raw : text.split(lineBreaks)) {
            const QString line = raw.trimmed();
            if (line.isEmpty()) {
                // A blank line ends a paragraph but not a heading's wait: in "# A", blank line,
                // "text", the heading still goes with the text.
                if (!m_headingPending) {
                    finalise();
                }
                continue;
            }
            const QRegularExpressionMatch match = heading.match(line);
            if (!match.hasMatch()) {
                m_pending.append(line);
                m_headingPending = false;
                continue;
            }
            // The text so far is closed before the titles change, or it would get the new
            // heading's context. Headings in a row are not parted: "# A" and then "## B" both wait
            // for the text below them.
            if (!m_pending.isEmpty() && !m_headingPending) {
                finalise();
            }
            const int level = int(match.capturedLength(1));
            m_level = level;
            m_titles[level] = match.captured(2);
            // A new heading ends the deeper ones: after "# A", "## B", "# C", the title B must not
            // show up under C.
            for (int deeper = level + 1; deeper <= 6; ++deeper) {
                m_titles.erase(deeper);
            }
            m_pending.append(line);
            m_headingPending = true;
        }
        finalise();
        // Only a heading waiting for text can be left: it still is the document's last words.
        if (const QString rest = m_pending.join(u'\n').trimmed(); !rest.isEmpty()) {
            m_chunks.append(makeChunk(rest, m_source, context(), m_position++));
        }
        return m_chunks;
    }

private:
    void finalise()
    {
        const QString joined = m_pending.join(u'\n').trimmed();
        // A lone heading stays pending for the text to come, which is why this returns before the
        // lines are cleared.
        if (joined.isEmpty() || (m_headingPending && m_pending.size() == 1)) {
            return;
        }
        QStringList separators = RecursiveCharacterTextSplitter::defaultSeparators();
        if (m_entry == Entry::Key) {
            separators.replace(separators.indexOf(QStringLiteral("\n\n")), QStringLiteral("\n\n\n"));
        }
        const QString trail = context();
        // Headings that the cut would leave on their own start the text under them instead.
        for (const QString& text : sectionPieces(joined, separators)) {
            m_chunks.append(makeChunk(text, m_source, trail, m_position++));
        }
        m_pending.clear();
        m_headingPending = false;
    }

    QString context() const
    {
        QStringList parts;
        if (m_entry == Entry::Metadata) {
            parts.append(m_bracket);
        }
        if (m_level > 0) {
            // At most three levels, ending at the current one: level 5 gives 3 to 5, level 2 gives
            // 1 and 2. A level that was skipped has no title and drops out, so "# A" followed by
            // "### C" gives "A > C".
            const int end = std::min(m_level, 6);
            const int start = m_level < 3 ? 1 : end - 2;
            for (int level = start; level <= end; ++level) {
                if (const auto title = m_titles.find(level); title != m_titles.end()) {
                    parts.append(title->second);
                }
            }
        }
        // Only the key entry gets here, for text before the first heading; the metadata entry has
        // its bracket in the list by now.
        if (parts.isEmpty()) {
            return QStringLiteral("Document");
        }
        return parts.join(QStringLiteral(" > "));
    }

    Entry m_entry;
    QString m_source;
    QString m_bracket;
    std::map<int, QString> m_titles;
    int m_level = 0;
    QStringList m_pending;
    bool m_headingPending = false;
    qint64 m_position = 0;
    DocumentList m_chunks;
};

DocumentList paragraphPath(const QString& text, Entry entry, const QString& source, const QString& context)
{
    DocumentList chunks;
    const QStringList pieces = text.split(QStringLiteral("\n\n"));
    for (qsizetype i = 0; i < pieces.size(); ++i) {
        if (entry == Entry::Key) {
            chunks.append(makeChunk(pieces[i], source, context, i));
            continue;
        }
        if (const QString trimmed = pieces[i].trimmed(); !trimmed.isEmpty()) {
            // The position is the index before blank pieces are dropped: "a\n\n\n\nb" gives
            // positions 0 and 2 here, while the key entry keeps the empty piece as position 1.
            chunks.append(makeChunk(trimmed, source, context, i));
        }
    }
    return chunks;
}

} // namespace

DocumentList splitPdfTextWithMetadata(const QString& content, const PdfSplitSource& source)
{
    print("PDF Split with metadata");
    print("File: ", LoggedPath(source.displayName));
    print("Type: ", source.fileType);
    const QString bracket = u'[' + source.sourceIdentifier + u']';
    if (content.isEmpty()) {
        return {};
    }
    if (!takesHeadingPath(content)) {
        return paragraphPath(content, Entry::Metadata, source.path, bracket);
    }
    DocumentList chunks = HeadingWalk(Entry::Metadata, source.path, bracket).run(content);
    print("PDF documents with context: ", chunks.size());
    return chunks;
}

DocumentList splitPdfText(const QString& text, const QString& key)
{
    print("PDF Split (legacy)");
    // Splitting empty text gives one empty piece, which the paragraph path would keep as a chunk
    // for this entry.
    if (text.isEmpty()) {
        return {};
    }
    if (!takesHeadingPath(text)) {
        return paragraphPath(text, Entry::Key, key, QStringLiteral("Document"));
    }
    DocumentList chunks = HeadingWalk(Entry::Key, key, QString()).run(text);
    print("Markdown documents with context: ", chunks.size());
    return chunks;
}

} // namespace corvane
