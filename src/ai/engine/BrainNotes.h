#pragma once

#include "foundation/Result.h"
#include "store/Entities.h"

#include <QDateTime>
#include <QObject>
#include <QString>
#include <QStringList>

#include <QCoro/QCoroTask>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

namespace corvane {

class AIEngine;
class Clock;
class IndexingLock;

/// The parts of a captured note.
struct NoteContent
{
    QString text;
    /// The application the text came from ("com.example.Mail"); names the note's folder.
    QString appName;
    QString brainName;
    /// The front window's title; names the note's file.
    QString fileTitle;
    /// The page the text came from; empty when none.
    QString webUrl;
};

inline const QString brainNotesErrorDomain = QStringLiteral("BrainNotes");
enum class BrainNoteError
{
    /// No brain has the name, or another user shared it (it cannot take files).
    brainRefused = 1,
    /// Another brain is being indexed.
    indexingBusy = 2,
    /// The note could not be written.
    writeFailed = 3,
    /// The brain's indexing could not be started.
    indexingRefused = 4,
};

/// Writes a note as Markdown under `baseDirectory`/"notes"/brain/"yyyy_MM"/application, named after
/// the first 35 characters of its title and the time ("… -17 at 09_05.md"); a name already taken
/// gets a number (" 2.md") rather than replacing the earlier note. Every folder and file
/// name made from outside text stays inside the notes folder, whatever the text holds. The file is
/// written atomically; its path or the error comes back.
Result<QString> createNote(const NoteContent& note, const QString& baseDirectory, const QDateTime& localNow);

/// Files text into a brain as a dated Markdown note and follows its indexing until the indexing
/// pipeline is idle again. The brain is checked before anything is written; the outcome is
/// reported as it is (a refused brain or a failed write is an error). GUI thread; the object must
/// outlive its tasks.
class BrainNotes : public QObject
{
    Q_OBJECT
public:
    struct Services
    {
        AIEngine* engine = nullptr;
        std::function<QString()> brainsDirectory;
        /// The brain with exactly this name.
        std::function<std::optional<BrainItemNew>(const QString& name)> findBrain;
        /// Adds the files to the brain as notes and starts indexing them; false when it refused.
        std::function<QCoro::Task<bool>(BrainItemNew brain, QStringList paths)> startIndexing;
        const IndexingLock* indexing = nullptr;
        std::shared_ptr<const Clock> clock;
        /// The first look at the indexing lock after a note is handed over, and the pause between
        /// later looks.
        std::chrono::milliseconds firstCheck { std::chrono::seconds(2) };
        std::chrono::milliseconds pollInterval { std::chrono::seconds(5) };
    };

    explicit BrainNotes(Services services, QObject* parent = nullptr);

    /// Files `text` into the brain `name` and returns the note's path once indexing is idle.
    QCoro::Task<Result<QString>> brainAddTextWithSource(QString name, QString text, QString source);
    /// Files the front application's selection into the brain `name`, with the busy indicators on
    /// until indexing is idle; a refusal or failure goes to the error window. Nothing happens when
    /// nothing is selected.
    QCoro::Task<Result<QString>> brainUpdateData(QString name);
    /// Returns once the indexing pipeline holds no brain (at once when it holds none now).
    QCoro::Task<void> checkIndexingDone();

private:
    QCoro::Task<Result<QString>> fileNote(NoteContent note);
    bool indexingHeld() const;

    Services m_services;
};

} // namespace corvane
