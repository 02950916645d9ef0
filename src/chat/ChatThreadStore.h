#pragma once

#include "chat/MessageRow.h"
#include "foundation/Result.h"
#include "redaction/BrainDirectory.h"
#include "store/Entities.h"
#include "store/ObjectStore.h"

#include <QHash>
#include <QList>

#include <optional>

namespace corvane::chat {

/// The brain name of the chat without a particular brain.
inline const QString defaultBrainName = QStringLiteral("default");
/// Whether a brain name and id stand for the general chat: no brain id and the name "default" (in
/// any case) or none. A brain the user called "default" has an id and is a brain; threads written
/// under "default" before brains were kept by id open as the general chat.
bool isGeneralChat(const QString& brainName, const std::optional<QUuid>& brainId);

/// Names of hidden automatic brains begin with this (case-sensitive); their threads are listed
/// with those of the default brain.
inline const QString automaticBrainPrefix = QStringLiteral("xauto");
/// The title of a thread that has not been titled yet.
inline const QString untitledThreadTitle = QStringLiteral("No Name");

/// Which threads a list shows: those of one brain, optionally only those whose title contains a
/// text (ignoring case), newest first, one page at a time.
struct ThreadQuery
{
    QString brainName = defaultBrainName;
    /// The brain's id: it tells a brain called "default" from the general chat.
    std::optional<QUuid> brainId;
    QString titleContains;
    int limit = 50; // 0: all
    int offset = 0;
};

/// Reads and writes the records of the chat store ("BrainMessages"): threads, their turns and the
/// turns' attachment records. Works on the store's view context, so it is used on the GUI thread.
/// Writes wait in the context until `save()`.
class ChatThreadStore
{
public:
    explicit ChatThreadStore(ObjectStore& store);

    ObjectStore& store() { return m_store; }
    StoreContext& context() { return m_store.viewContext(); }

    /// The threads listed under a brain: the general chat (see `isGeneralChat`) and every "xauto…"
    /// name list the general chat's threads and those of every "xauto…" brain; a brain with an id
    /// those written under its id and those written before threads kept their brain's id under its
    /// exact name (never "default", whose such threads are the general chat's); a name without an
    /// id exactly its own.
    static Predicate brainPredicate(const QString& brainName, const std::optional<QUuid>& brainId = std::nullopt);
    static bool belongsTo(
        const BrainMessages& thread, const QString& brainName, const std::optional<QUuid>& brainId = std::nullopt);

    Result<QList<BrainMessages>> fetchThreads(const ThreadQuery& query);
    /// The threads that belong to a brain, as `brainPredicate` lists them.
    Result<QList<BrainMessages>> threadsOfBrain(const QString& brainName, const std::optional<QUuid>& brainId);
    /// How many threads the query matches, all pages together.
    Result<int> countThreads(const ThreadQuery& query);
    /// The thread with this id, whatever its brain; the most recently updated one when an older
    /// program stored the id twice.
    Result<std::optional<BrainMessages>> threadById(const QUuid& id);

    /// The thread's turns, oldest first; turns without a date after the dated ones, in the order
    /// they were stored.
    Result<QList<MessageRowCD>> messages(const BrainMessages& thread);
    Result<QList<ArtifactCD>> artifacts(const MessageRowCD& message);
    Result<std::optional<MessageRowCD>> messageById(const QUuid& id);

    /// Schedules a new thread record (not saved).
    void insertThread(BrainMessages& thread);
    void updateThread(const BrainMessages& thread);
    /// Schedules the turn with its attachment records and links it to the thread (not saved).
    /// `now` is the stored date of the record.
    MessageRowCD insertTurn(const BrainMessages& thread, const MessageRow& row, const QDateTime& now);
    /// Schedules the deletion of the thread with its turns and their attachment records.
    Result<void> removeThread(const BrainMessages& thread);
    /// Deletes and saves the threads that were started and never written in: still untitled, with
    /// no turn. How many went; on a failure none did.
    Result<int> removeUnusedThreads();
    /// Schedules the deletion of every turn of the thread (and their attachments).
    Result<void> removeMessages(const BrainMessages& thread);
    /// Replaces the chips of a stored turn: one record per turn, the newest list.
    Result<bool> replaceHappyChips(const QUuid& messageId, const QList<HappyChip>& chips);

    /// Saves when there is something to save; false when there was nothing.
    Result<bool> saveIfNeeded();

    /// The session's row for a stored turn.
    static MessageRow rowFromRecord(const MessageRowCD& record, const QList<ArtifactCD>& artifacts);

private:
    ObjectStore& m_store;
    /// The turns of each thread as of the pending changes, until the next save.
    QHash<QUuid, QList<QUuid>> m_pendingMembers;
};

} // namespace corvane::chat
