/*
 * Translates between the chat's in-memory rows and the stored thread, turn and attachment records,
 * and decides which threads are listed under which brain. Filtering exists twice, as a store
 * predicate for fetching and as a plain check on one loaded record, and the two have to be changed
 * together. A finished turn becomes one record plus attachment records that point back to it, and
 * reading a row folds those attachments into it again. Changes are scheduled in the shared view
 * context and reach the store on a save, while the member lists of threads with unsaved turns are
 * cached between inserts. Failures come back as error results, and a missing record is an empty or
 * false success.
 */
#include "chat/ChatThreadStore.h"

#include "foundation/DebugLog.h"

#include <algorithm>

namespace corvane::chat {

namespace {
const QString selectedBrainField = QStringLiteral("selectedBrain");
const QString dateUpdatedField = QStringLiteral("dateUpdated");

const QString brainIdField = QStringLiteral("brainId");

/// The general chat's threads are listed with those of the hidden automatic brains; the stored
/// name is matched exactly, as it was written.
bool listsWithDefault(const QString& brainName, const std::optional<QUuid>& brainId)
{
    // The id check applies to "default" alone: "default" with an id is false, while "xauto7" is
    // true with or without one. The comparison is exact, so "Default" is false here.
    return (!brainId && brainName == defaultBrainName) || brainName.startsWith(automaticBrainPrefix);
}

bool writtenWithoutId(const BrainMessages& thread)
{
    return !thread.brainId;
}

// Keeps the difference between a null string, stored as no value, and an empty but non-null one,
// stored as empty text.
std::optional<QString> storedText(const QString& text)
{
    if (text.isNull()) {
        return std::nullopt;
    }
    return text;
}

// Links by the record's object id, since a turn's own `id` is optional. `artifacts()` looks
// attachments up by this same field.
ArtifactCD artifact(const MessageRowCD& message, const QString& type)
{
    ArtifactCD record;
    record.type = type;
    record.messageRowCD = message.objectId;
    return record;
}
} // namespace

ChatThreadStore::ChatThreadStore(ObjectStore& store)
    : m_store(store)
{ }

// Looser than `listsWithDefault` about case and empty names, but stricter about automatic brains:
// "DEFAULT" and "" without an id are true, "xauto7" is false.
bool isGeneralChat(const QString& brainName, const std::optional<QUuid>& brainId)
{
    return !brainId && (brainName.isEmpty() || brainName.compare(defaultBrainName, Qt::CaseInsensitive) == 0);
}

Predicate ChatThreadStore::brainPredicate(const QString& brainName, const std::optional<QUuid>& brainId)
{
    if (listsWithDefault(brainName, brainId)) {
        // The null test on the id keeps out threads of a user's own brain named "default".
        // Automatic brains match by prefix whatever id they carry.
        return (Predicate::equals(selectedBrainField, defaultBrainName) && Predicate::isNull(brainIdField))
            || Predicate::beginsWith(selectedBrainField, automaticBrainPrefix);
    }
    if (brainId) {
        // A brain removed and made again under the same name keeps the new brain's threads; the
        // threads "default" had before ids were kept are the general chat's.
        if (brainName == defaultBrainName) {
            return Predicate::equals(brainIdField, *brainId);
        }
        // The name counts only for threads without an id. For brain "Work" with id B, a thread
        // under B matches whatever its name, one named "Work" without an id matches, and one named
        // "Work" under id A does not.
        return Predicate::equals(brainIdField, *brainId)
            || (Predicate::isNull(brainIdField) && Predicate::equals(selectedBrainField, brainName));
    }
    return Predicate::equals(selectedBrainField, brainName);
}

bool ChatThreadStore::belongsTo(
    const BrainMessages& thread, const QString& brainName, const std::optional<QUuid>& brainId)
{
    // The name is dereferenced below, so a thread without one is answered first and belongs to no
    // brain.
    if (!thread.selectedBrain) {
        return false;
    }
    const QString& written = *thread.selectedBrain;
    if (listsWithDefault(brainName, brainId)) {
        return (written == defaultBrainName && writtenWithoutId(thread)) || written.startsWith(automaticBrainPrefix);
    }
    if (brainId) {
        // A stored id settles the question alone, so a thread whose brain was renamed still
        // belongs to it, and an equal name under another id does not count.
        if (thread.brainId) {
            return *thread.brainId == *brainId;
        }
        return written == brainName && brainName != defaultBrainName;
    }
    return written == brainName;
}

Result<QList<BrainMessages>> ChatThreadStore::fetchThreads(const ThreadQuery& query)
{
    FetchRequest request;
    request.predicate = brainPredicate(query.brainName, query.brainId);
    request.sort = { SortOrder { dateUpdatedField, false } };
    // Without a search text the store does the paging. With one, every thread of the brain is
    // fetched and the page is cut only after filtering, because an offset counts matches and not
    // stored threads.
    if (query.titleContains.isEmpty()) {
        request.limit = query.limit;
        request.offset = query.offset;
        return context().fetch<BrainMessages>(request);
    }
    // The search ignores case the way the user reads it (beyond ASCII), which SQL's lower() does not.
    Result<QList<BrainMessages>> all = context().fetch<BrainMessages>(request);
    if (!all) {
        return all;
    }
    QList<BrainMessages> matching;
    for (const BrainMessages& thread : *all) {
        if (thread.title.value_or(QString()).contains(query.titleContains, Qt::CaseInsensitive)) {
            matching.append(thread);
        }
    }
    // Clamping the start makes a page past the end empty. With 12 matches, offset 10 and limit 50
    // give the last 2, offset 50 starts at 12 and gives none, and limit 0 gives everything from
    // the offset on.
    const qsizetype from = std::min<qsizetype>(query.offset, matching.size());
    const qsizetype count = query.limit > 0 ? query.limit : matching.size();
    return matching.mid(from, count);
}

Result<QList<BrainMessages>> ChatThreadStore::threadsOfBrain(
    const QString& brainName, const std::optional<QUuid>& brainId)
{
    FetchRequest request;
    request.predicate = brainPredicate(brainName, brainId);
    return context().fetch<BrainMessages>(request);
}

Result<int> ChatThreadStore::countThreads(const ThreadQuery& query)
{
    if (query.titleContains.isEmpty()) {
        return context().count<BrainMessages>(brainPredicate(query.brainName, query.brainId));
    }
    // The page bounds are dropped so the total covers all matches: with 120 of them and a limit of
    // 50 the answer is 120.
    ThreadQuery all = query;
    all.limit = 0;
    all.offset = 0;
    Result<QList<BrainMessages>> threads = fetchThreads(all);
    if (!threads) {
        return threads.error();
    }
    return int(threads->size());
}

Result<std::optional<BrainMessages>> ChatThreadStore::threadById(const QUuid& id)
{
    FetchRequest request;
    request.predicate = Predicate::equals(QStringLiteral("id"), id);
    // The descending sort matters together with the limit of one: it decides which record is
    // returned when an id is stored twice.
    request.sort = { SortOrder { dateUpdatedField, false } };
    request.limit = 1;
    Result<QList<BrainMessages>> found = context().fetch<BrainMessages>(request);
    if (!found) {
        return found.error();
    }
    // An unknown id is a success holding an empty optional, so callers test the result first and
    // then the optional.
    if (found->isEmpty()) {
        return std::optional<BrainMessages>();
    }
    return std::optional<BrainMessages>(found->first());
}

Result<QList<MessageRowCD>> ChatThreadStore::messages(const BrainMessages& thread)
{
    Result<std::optional<QList<MessageRowCD>>> rows
        = context().related<MessageRowCD>(relationships::threadMessages, thread.objectId);
    if (!rows) {
        return rows.error();
    }
    // A thread with no stored relationship value is treated as having no turns.
    QList<MessageRowCD> list = rows->value_or(QList<MessageRowCD>());
    // A comparison that read the clock for undated rows would not be an ordering; undated rows go
    // last, each group keeps the order of storing.
    std::stable_sort(list.begin(), list.end(), [](const MessageRowCD& a, const MessageRowCD& b) {
        if (a.date && b.date) {
            return *a.date < *b.date;
        }
        // Two undated rows compare false both ways and so count as equal, as do two rows with the
        // same date; the stable sort then leaves them in stored order.
        return a.date.has_value() && !b.date.has_value();
    });
    return list;
}

Result<QList<ArtifactCD>> ChatThreadStore::artifacts(const MessageRowCD& message)
{
    FetchRequest request;
    request.predicate = Predicate::equals(QStringLiteral("messageRowCD"), message.objectId);
    return context().fetch<ArtifactCD>(request);
}

Result<std::optional<MessageRowCD>> ChatThreadStore::messageById(const QUuid& id)
{
    FetchRequest request;
    request.predicate = Predicate::equals(QStringLiteral("id"), id);
    request.limit = 1;
    Result<QList<MessageRowCD>> found = context().fetch<MessageRowCD>(request);
    if (!found) {
        return found.error();
    }
    if (found->isEmpty()) {
        return std::optional<MessageRowCD>();
    }
    return std::optional<MessageRowCD>(found->first());
}

void ChatThreadStore::insertThread(BrainMessages& thread)
{
    context().insert(thread);
}

void ChatThreadStore::updateThread(const BrainMessages& thread)
{
    context().update(thread);
}

MessageRowCD ChatThreadStore::insertTurn(const BrainMessages& thread, const MessageRow& row, const QDateTime& now)
{
    // With nothing pending, the last changes were saved or rolled back, so the cached member lists
    // may no longer match the store and are read afresh.
    if (!context().hasChanges()) {
        m_pendingMembers.clear();
    }
    MessageRowCD record;
    record.id = row.id;
    record.sendImage = storedText(row.sendImage);
    record.sendText = storedText(row.sendText);
    record.responseError = row.responseError;
    record.wasStopped = row.wasStopped;
    record.responseText = storedText(row.responseText);
    record.responseTextAS = row.responseTextAS;
    record.responseImage = storedText(row.responseImage);
    // The stored turn is marked as finished whatever the row says, and its date is the caller's
    // `now`, not the row's own date.
    record.isInteractingWithChatGPT = false;
    record.date = now;
    record.isWorkFlow = row.isWorkFlow;
    record.taggedName = row.taggedName;
    context().insert(record);

    QList<ArtifactCD> attachments;
    for (const QString& path : row.fileArtifacts.value_or(QStringList())) {
        ArtifactCD file = artifact(record, artifactKind::file);
        file.filePath = path;
        // The shown name is the part after the last slash: "/docs/a/report.pdf" gives
        // "report.pdf", and a path without a slash is kept whole.
        file.displayText = path.section(u'/', -1);
        file.textContent = QString();
        attachments.append(file);
    }
    if (!row.contexts.isEmpty()) {
        ArtifactCD contexts = artifact(record, artifactKind::context);
        contexts.filePath = artifactKind::context;
        contexts.displayText = artifactKind::context;
        contexts.textContent = joinContexts(row.contexts);
        attachments.append(contexts);
    }
    // An empty list writes no record, so after reading back it cannot be told from an absent one.
    if (row.sourceUrls && !row.sourceUrls->isEmpty()) {
        ArtifactCD links = artifact(record, artifactKind::sourceUrl);
        links.textContent = encodeSourceLinks(*row.sourceUrls);
        attachments.append(links);
    }
    if (row.actionCard) {
        const QString card = QString::fromUtf8(*row.actionCard);
        ArtifactCD cardRecord = artifact(record, artifactKind::actionCard);
        // Bytes that are not UTF-8 would not read back as the card: store an empty card instead.
        cardRecord.textContent = card.toUtf8() == *row.actionCard ? card : QString();
        attachments.append(cardRecord);
    }
    if (row.isAssistantReply) {
        attachments.append(artifact(record, artifactKind::assistantReply));
    }
    if (row.happyChips && !row.happyChips->isEmpty()) {
        ArtifactCD chips = artifact(record, artifactKind::happyChips);
        chips.textContent = encodeHappyChips(*row.happyChips);
        attachments.append(chips);
    }
    for (ArtifactCD& attachment : attachments) {
        context().insert(attachment);
    }

    // The relationship is written as a whole set: turns added since the last save are part of it.
    if (!m_pendingMembers.contains(thread.objectId)) {
        QList<QUuid> saved;
        if (Result<std::optional<QList<QUuid>>> ids
            = context().relatedIds(relationships::threadMessages, thread.objectId);
            ids.ok()) {
            saved = ids->value_or(QList<QUuid>());
        }
        m_pendingMembers.insert(thread.objectId, saved);
    }
    QList<QUuid>& members = m_pendingMembers[thread.objectId];
    // Suppose A and B are saved and C and D are added before the next save. The first call writes
    // A, B, C and the second extends the cached list to A, B, C, D; starting again from the saved
    // list would write A, B, D and lose the link to C.
    members.append(record.objectId);
    context().setRelated(relationships::threadMessages, thread.objectId, members);
    return record;
}

Result<void> ChatThreadStore::removeMessages(const BrainMessages& thread)
{
    Result<std::optional<QList<MessageRowCD>>> rows
        = context().related<MessageRowCD>(relationships::threadMessages, thread.objectId);
    if (!rows) {
        return rows.error();
    }
    // Attachment records go with their turn (the store cascades them).
    for (const MessageRowCD& row : rows->value_or(QList<MessageRowCD>())) {
        context().remove(row);
    }
    return {};
}

Result<void> ChatThreadStore::removeThread(const BrainMessages& thread)
{
    // Turns go first, so if they cannot be read the thread itself is not scheduled for removal.
    if (Result<void> removed = removeMessages(thread); !removed) {
        return removed;
    }
    context().remove(thread);
    return {};
}

Result<int> ChatThreadStore::removeUnusedThreads()
{
    FetchRequest request;
    request.predicate = Predicate::equals(QStringLiteral("title"), untitledThreadTitle);
    Result<QList<BrainMessages>> untitled = context().fetch<BrainMessages>(request);
    if (!untitled) {
        return untitled.error();
    }
    int removed = 0;
    for (const BrainMessages& thread : *untitled) {
        // The title alone does not prove a thread unused: one that has turns but still waits for
        // its title must stay.
        Result<QList<MessageRowCD>> turns = messages(thread);
        if (!turns) {
            // Removals scheduled for earlier threads in this loop are dropped as well, which makes
            // the operation all or nothing.
            context().rollback();
            return turns.error();
        }
        if (turns->isEmpty()) {
            context().remove(thread);
            ++removed;
        }
    }
    // The save covers the whole view context, so changes that were already pending before this
    // call are written with it.
    if (Result<bool> saved = saveIfNeeded(); !saved) {
        context().rollback();
        return saved.error();
    }
    return removed;
}

Result<bool> ChatThreadStore::replaceHappyChips(const QUuid& messageId, const QList<HappyChip>& chips)
{
    Result<std::optional<MessageRowCD>> message = messageById(messageId);
    if (!message) {
        return message.error();
    }
    // False means no stored turn has this id and nothing was scheduled. True means the replacement
    // is scheduled, and the caller still has to save.
    if (!message->has_value()) {
        return false;
    }
    Result<QList<ArtifactCD>> existing = artifacts(**message);
    if (!existing) {
        return existing.error();
    }
    // Every old chip record is removed, not just the first, because `rowFromRecord` takes the
    // chips of the first one it meets and a leftover could hide the new list.
    for (const ArtifactCD& old : *existing) {
        if (old.type == artifactKind::happyChips) {
            context().remove(old);
        }
    }
    ArtifactCD record = artifact(**message, artifactKind::happyChips);
    // An empty list still gets a record here, unlike in `insertTurn`.
    record.textContent = encodeHappyChips(chips);
    context().insert(record);
    return true;
}

Result<bool> ChatThreadStore::saveIfNeeded()
{
    if (!context().hasChanges()) {
        return false;
    }
    print(QStringLiteral("SAVE VIEWMODEL"));
    if (Result<void> saved = context().save(); !saved) {
        return saved.error();
    }
    return true;
}

MessageRow ChatThreadStore::rowFromRecord(const MessageRowCD& record, const QList<ArtifactCD>& artifacts)
{
    MessageRow row;
    // A record stored without an id gets a new random one at each read, so two reads of it give
    // rows with different ids.
    row.id = record.id.value_or(QUuid::createUuid());
    row.isInteractingWithChatGPT = record.isInteractingWithChatGPT;
    row.sendImage = record.sendImage.value_or(QString());
    row.sendText = record.sendText.value_or(QString());
    row.responseImage = record.responseImage.value_or(QString());
    row.responseText = record.responseText.value_or(QString());
    row.responseTextAS = record.responseTextAS;
    row.responseError = record.responseError;
    row.wasStopped = record.wasStopped;
    row.date = record.date;
    row.taggedName = record.taggedName.value_or(QStringList());
    row.isWorkFlow = record.isWorkFlow;
    // File paths are appended below without a check, so the list must exist before the loop. As a
    // side effect, a turn with attachments but no files has an empty list, and a turn with no
    // attachments has none.
    if (!artifacts.isEmpty()) {
        row.fileArtifacts = QStringList();
    }
    QList<SourceLink> links;
    for (const ArtifactCD& item : artifacts) {
        const QString type = item.type.value_or(QString());
        const QString text = item.textContent.value_or(QString());
        if (type == artifactKind::file) {
            if (item.filePath) {
                row.fileArtifacts->append(*item.filePath);
            }
        } else if (type == artifactKind::context) {
            row.contexts.append(splitPieces(text));
        } else if (type == artifactKind::sourceUrl) {
            links.append(decodeSourceLinks(text));
        } else if (type == artifactKind::actionCard) {
            // The first card with text wins. The empty text `insertTurn` stores for bytes that are
            // not UTF-8 is skipped, so such a turn reads back without a card.
            if (!row.actionCard && !text.isEmpty()) {
                row.actionCard = text.toUtf8();
            }
        } else if (type == artifactKind::happyChips) {
            if (!row.happyChips) {
                row.happyChips = decodeHappyChips(text);
            }
        } else if (type == artifactKind::assistantReply) {
            row.isAssistantReply = true;
        }
    }
    // Links of several records are gathered into one list, and the field stays unset when there
    // are none.
    if (!links.isEmpty()) {
        row.sourceUrls = links;
    }
    // Derived from the contexts of all records, so it has to come after the loop.
    row.contextsFormatted = extractFileNames(row.contexts);
    return row;
}

} // namespace corvane::chat
