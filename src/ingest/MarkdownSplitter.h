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
/// lines, each under the headings above it and cut at 500 characters, pieces under 50 characters
/// and lone headings dropped; without one, paragraphs of 50 characters or more (cut at 500 when
/// longer than 2,000). A text whose every piece is short still gives itself as one chunk, so a
/// short note is never indexed as nothing.
QList<MarkdownChunk> splitMarkdown(const QString& text, const QString& source);

} // namespace corvane
