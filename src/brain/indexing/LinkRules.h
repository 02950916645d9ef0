#pragma once

#include <QList>
#include <QString>

#include <optional>

namespace corvane::indexing {

/// A brain file that stands for a note of the notes application.
bool isAppleNotesFile(const QString& path);
/// From the first "x-coredata://" to the end; nothing without the marker.
std::optional<QString> extractNoteIDFromCoreDataPath(const QString& path);
/// The folder part of a note's path: before the marker with "/" trimmed at both ends; without the
/// marker, the parent folder without one leading "/".
QString extractDirectoryPathFromAppleNotesPath(const QString& path);

/// The fixed instructions of a brain chat for questions about themes and insights.
QString getSynthesisSystemMessage();

/// One piece of a reply prepared for display: ordinary text, or one diagram from its "{{mermaid}}"
/// marker to the next blank line.
struct ContentSegment
{
    enum class Kind
    {
        Text,
        Mermaid,
    };
    Kind kind = Kind::Text;
    QString text;
    bool operator==(const ContentSegment&) const = default;
};
/// The reply cut into text and diagram segments, in order; trimmed, never an empty text segment.
QList<ContentSegment> extractMermaidDiagrams(const QString& reply);

} // namespace corvane::indexing
