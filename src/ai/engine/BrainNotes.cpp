/*
 * Turns captured text into a Markdown file below the notes folder and hands that file to a brain's
 * indexing. Both public entries, one given its text and one taking the current selection, build a
 * NoteContent and pass it to fileNote, which checks the brain and the indexing lock, calls
 * createNote, starts the indexing and polls the lock until it is free. The object can be destroyed
 * while a coroutine is suspended, so after a wait its members are touched only once a QPointer has
 * shown that it still exists.
 */
#include "ai/engine/BrainNotes.h"

#include "ai/engine/AIEngine.h"
#include "ai/engine/BrainContext.h"
#include "foundation/AtomicFile.h"
#include "foundation/DebugLog.h"
#include "foundation/OwnedSleep.h"
#include "foundation/PrivateFiles.h"
#include "foundation/SafePath.h"
#include "platform/Clock.h"

#include <QDir>
#include <QFileInfo>

namespace corvane {

namespace brain_notes_detail {

AppError noteError(BrainNoteError code, QString message)
{
    return AppError(brainNotesErrorDomain, int(code), std::move(message));
}

// Works in two passes: what is neither letter, digit nor blank becomes an underscore, then the
// blanks do too. "Q3: plan" turns into "Q3_ plan" and then "Q3__plan".
QString fileStem(const QString& title)
{
    QString stem;
    // The cut counts UTF-16 units and can split a surrogate pair; the half left at the end is not
    // a letter and becomes an underscore.
    const QString head = title.left(35);
    for (qsizetype i = 0; i < head.size();) {
        const char32_t codePoint = head.at(i).isHighSurrogate() && i + 1 < head.size()
            ? QChar::surrogateToUcs4(head.at(i), head.at(i + 1))
            : char32_t(head.at(i).unicode());
        // A character above 0xFFFF takes two units, so it is classified, copied and stepped over
        // as one.
        const qsizetype width = codePoint > 0xFFFF ? 2 : 1;
        stem += QChar::isLetterOrNumber(codePoint) || QChar::isSpace(codePoint) ? head.mid(i, width)
                                                                                : QStringLiteral("_");
        i += width;
    }
    for (QChar& c : stem) {
        if (c.isSpace()) {
            c = u'_';
        }
    }
    return stem;
}

} // namespace brain_notes_detail

Result<QString> createNote(const NoteContent& note, const QString& baseDirectory, const QDateTime& localNow)
{
    using brain_notes_detail::noteError;
    // Each component made from outside text becomes one safe folder name and is joined only after
    // the result is checked to stay below the notes folder.
    const QString notesRoot = QDir(baseDirectory).filePath(QStringLiteral("notes"));
    QString folder = notesRoot;
    // The dots of an application id are replaced first, so "com.example.Mail" goes in as
    // "com_example_Mail".
    const QStringList components { safeFolderName(note.brainName, QStringLiteral("Brain")),
        localNow.toString(QStringLiteral("yyyy_MM")),
        safeFolderName(QString(note.appName).replace(u'.', u'_'), QStringLiteral("Notes")) };
    for (const QString& component : components) {
        Result<QString> child = childPath(folder, component);
        if (!child) {
            return Failure(noteError(BrainNoteError::writeFailed, child.error().message()));
        }
        folder = *child;
    }
    if (!makePrivateFolder(folder)) {
        print("Error creating directory for a note");
        return Failure(
            noteError(BrainNoteError::writeFailed, QStringLiteral("The notes folder could not be created.")));
    }
    const QString stem = safeFolderName(
        brain_notes_detail::fileStem(note.fileTitle) + u'-' + localNow.toString(QStringLiteral("dd 'at' HH_mm")),
        QStringLiteral("Note"));
    // Two captures from one window within a minute share a name; the later one must not replace
    // the earlier note.
    QString fileName = stem + QStringLiteral(".md");
    // The count starts at 2 because the unnumbered name is the first: with "x.md" and "x 2.md"
    // present the loop stops at "x 3.md".
    for (int n = 2; QFileInfo::exists(QDir(folder).filePath(fileName)); ++n) {
        fileName = stem + QStringLiteral(" %1.md").arg(n);
    }
    Result<QString> path = childPath(folder, fileName);
    if (!path) {
        return Failure(noteError(BrainNoteError::writeFailed, path.error().message()));
    }
    QString content;
    // The link and the heading are each left out when their source is empty, so a note may hold
    // the bare text.
    if (!note.webUrl.isEmpty()) {
        content += QStringLiteral("[Source](") + note.webUrl + QStringLiteral(")\n\n");
    }
    if (!note.fileTitle.isEmpty()) {
        content += QStringLiteral("# ") + note.fileTitle + QStringLiteral("\n\n");
    }
    content += note.text;
    if (Result<void> written = writeFileAtomically(*path, content.toUtf8()); !written) {
        print("Error writing markdown file: ", written.error().message());
        return Failure(noteError(BrainNoteError::writeFailed, QStringLiteral("The note could not be written.")));
    }
    return *path;
}

BrainNotes::BrainNotes(Services services, QObject* parent)
    : QObject(parent)
    , m_services(std::move(services))
{ }

// Without a lock service the pipeline counts as idle. Which brain holds the lock makes no
// difference here.
bool BrainNotes::indexingHeld() const
{
    return m_services.indexing && m_services.indexing->current().acquired;
}

QCoro::Task<void> BrainNotes::checkIndexingDone()
{
    QPointer<BrainNotes> self(this);
    // The pointer is tested again after each pause, before the lock is read, because the object
    // may have gone in the meantime. A free lock ends the loop before any sleep.
    while (self && self->indexingHeld()) {
        auto waiting = sleepWithOwner(self, self->m_services.pollInterval);
        co_await std::move(waiting);
    }
}

QCoro::Task<Result<QString>> BrainNotes::fileNote(NoteContent note)
{
    using brain_notes_detail::noteError;
    QPointer<BrainNotes> self(this);
    const std::optional<BrainItemNew> brain
        = m_services.findBrain ? m_services.findBrain(note.brainName) : std::optional<BrainItemNew>();
    // A missing lookup function is treated like an unknown brain. This check and the next one come
    // before createNote, so a refusal here leaves no file behind.
    if (!brain || brain->sharedByOther) {
        co_return Failure(noteError(BrainNoteError::brainRefused, QStringLiteral("Can't add files to this brain.")));
    }
    if (indexingHeld()) {
        co_return Failure(noteError(BrainNoteError::indexingBusy,
            QStringLiteral("There is another process running on a brain, please wait till it completes.")));
    }
    const QDateTime now = (m_services.clock ? m_services.clock->now() : QDateTime::currentDateTimeUtc()).toLocalTime();
    Result<QString> path = createNote(note, m_services.brainsDirectory ? m_services.brainsDirectory() : QString(), now);
    if (!path) {
        co_return path;
    }
    // The note is on disk from here on; the refusals below return an error and leave the file
    // where it is.
    if (!m_services.startIndexing) {
        co_return Failure(noteError(BrainNoteError::indexingRefused, QStringLiteral("Can't add files to this brain.")));
    }
    auto starting = m_services.startIndexing(*brain, QStringList { *path });
    const bool started = co_await std::move(starting);
    // With the object gone the lock can no longer be followed, but the note was written, so its
    // path is still the answer.
    if (!self) {
        co_return path;
    }
    if (!started) {
        co_return Failure(noteError(BrainNoteError::indexingRefused, QStringLiteral("Can't add files to this brain.")));
    }
    // Indexing may take the lock a little after it was started. Polling at once could find the
    // lock free, and checkIndexingDone would return before the work had begun.
    auto first = sleepWithOwner(this, m_services.firstCheck);
    co_await std::move(first);
    if (!self) {
        co_return path;
    }
    auto waiting = checkIndexingDone();
    co_await std::move(waiting);
    co_return path;
}

QCoro::Task<Result<QString>> BrainNotes::brainAddTextWithSource(QString name, QString text, QString)
{
    AIEngine* engine = m_services.engine;
    WritingHost* host = engine ? engine->services().host : nullptr;
    NoteContent note;
    note.text = text;
    note.brainName = name;
    // The application and the title are read before the first wait, while they still belong to the
    // moment of the request. Without a host the note keeps only its text and brain name.
    if (host) {
        note.appName = host->activeApp();
        note.fileTitle = host->activeWindowTitle();
        QPointer<BrainNotes> self(this);
        auto addressing = host->readActiveUrl();
        note.webUrl = co_await std::move(addressing);
        if (!self) {
            co_return QString();
        }
    }
    auto filing = fileNote(note);
    co_return co_await std::move(filing);
}

QCoro::Task<Result<QString>> BrainNotes::brainUpdateData(QString name)
{
    print("Updating brain");
    QPointer<BrainNotes> self(this);
    AIEngine* engine = m_services.engine;
    // Unlike brainAddTextWithSource, this path has no fallback: it requires an engine with a host.
    WritingHost* host = engine->services().host;
    host->recordPointer();
    auto capturing = host->captureSelection();
    const QString captured = co_await std::move(capturing);
    if (!self) {
        co_return QString();
    }
    // An empty path without an error tells the caller that nothing was filed.
    if (captured.isEmpty()) {
        co_return QString();
    }
    NoteContent note { captured, host->activeApp(), name, host->activeWindowTitle(), QString() };
    auto addressing = host->readActiveUrl();
    note.webUrl = co_await std::move(addressing);
    if (!self) {
        co_return QString();
    }
    // Taken only once there is text to file, so an empty selection shows no busy state; it is
    // ended before the error window opens.
    BusyTicket busy = engine->beginBusy();
    auto filing = fileNote(note);
    Result<QString> filed = co_await std::move(filing);
    if (!self) {
        co_return filed;
    }
    busy.end();
    if (!filed) {
        // A held lock is a request to wait and gets its own title. A write failure shows its own
        // message, and both kinds of refusal share one fixed text.
        const bool busyBrain = filed.error().code() == int(BrainNoteError::indexingBusy);
        host->openErrorWindow(busyBrain ? QStringLiteral("Please wait") : QStringLiteral("Brain error"),
            busyBrain ? filed.error().message()
                      : (filed.error().code() == int(BrainNoteError::writeFailed)
                              ? filed.error().message()
                              : QStringLiteral("Can't add files to this brain.")),
            QString());
    }
    co_return filed;
}

} // namespace corvane

#include "moc_BrainNotes.cpp"
