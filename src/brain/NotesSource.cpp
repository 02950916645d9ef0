/*
 * Answers every folder question with an error in one source, and in the other logs the path before
 * looking up its canned list.
 */
#include "brain/NotesSource.h"

namespace corvane {

Result<QList<NotesFolderItem>> UnavailableNotesSource::notesInFolder(const QString&)
{
    return Failure(QStringLiteral("notes"), 1, QStringLiteral("Apple Notes folders cannot be read on this system."));
}

Result<QList<NotesFolderItem>> NotesSourceDouble::notesInFolder(const QString& folderPath)
{
    m_asked.append(folderPath);
    return m_folders.value(folderPath);
}

} // namespace corvane
