#pragma once

#include <QList>
#include <QString>

namespace corvane {

/// One chunk of a Markdown text with the headings it sits under.
struct MarkdownChunk
{
    QString text;
    /// "[source] > Heading 1 > Heading 2 > Heading 3"; the bracket is left out for an empty source.
    QString context;
    qint64 position = 0;

    bool operator==(const MarkdownChunk&) const = default;
};

/// The short name of a source for contexts: host and up to two path parts of a web address, the
/// file name of a path (without "temp_"/"tmp_"), or the source cut to 50 characters.
QString sourceIdentifier(const QString& source);

/// Cuts Markdown along its headings: with a heading line anywhere, groups of lines between blank
/// lines, each under the headings above it and cut at 500 characters; without one, paragraphs (cut
/// at 500 when longer than 2,000). Nothing is dropped: a piece under 50 characters is joined to a
/// neighbour under the same headings while the two fit in 500 characters, and headings stay with
/// the text that follows them.
QList<MarkdownChunk> splitMarkdown(const QString& text, const QString& source);

/// One group of lines cut at `chunkSize` with `separators`, trimmed, empty pieces left out; the
/// heading lines that open the group start the first piece of text after them (that piece cut
/// narrower when it must be), so a heading is never a piece of its own while text follows it.
QStringList sectionPieces(const QString& group, const QStringList& separators, qsizetype chunkSize = 500);

} // namespace corvane
