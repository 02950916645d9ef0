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

} // namespace corvane::indexing
