#pragma once

#include "foundation/Result.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace corvane {

/// One child of a notes-app folder: a note (its path holds the note's "x-coredata://" address and
/// it has a title) or a sub-folder (no title).
struct NotesFolderItem
{
    QString path;
    std::optional<QString> title;
};

/// The notes application whose folders a brain can follow. Answers at once: callers run on the
/// thread of their store context and must never be held up by the application.
class NotesSource
{
public:
    virtual ~NotesSource() = default;
    /// The notes of a folder first, then its sub-folders; an error when the notes app cannot be
    /// asked.
    virtual Result<QList<NotesFolderItem>> notesInFolder(const QString& folderPath) = 0;
};

/// Linux has no such notes application: every question is answered "unavailable".
class UnavailableNotesSource final : public NotesSource
{
public:
    Result<QList<NotesFolderItem>> notesInFolder(const QString& folderPath) override;
};

/// Test double: canned answers per folder path (an unknown folder has no children), and the
/// folders asked for.
class NotesSourceDouble final : public NotesSource
{
public:
    void setFolder(const QString& folderPath, QList<NotesFolderItem> items) { m_folders.insert(folderPath, items); }
    Result<QList<NotesFolderItem>> notesInFolder(const QString& folderPath) override;
    const QStringList& askedFolders() const { return m_asked; }

private:
    QHash<QString, QList<NotesFolderItem>> m_folders;
    QStringList m_asked;
};

} // namespace corvane
