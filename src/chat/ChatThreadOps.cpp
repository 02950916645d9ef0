/*
 * Keeps the chat threads of the open session in step across the store, the thread list and the
 * provider that holds the conversation history. Most edits follow one path: read the record fresh,
 * change that copy, hand it back to the store, save, then refresh the list or signal the session.
 * Finished turns and loads of a thread are queued on the event loop, so they run after the steps
 * of the caller that asked for them. Loading rebuilds the session's rows from the store, merges in
 * turns not yet written, and replays them into the provider. Titles come later and apply only
 * while the thread is still untitled.
 */
#include "chat/ChatThreadOps.h"

#include "foundation/DebugLog.h"
#include "foundation/Graphemes.h"
#include "foundation/Tasks.h"
#include "text/ModelReplyText.h"

#include <QPointer>
#include <QTimer>

#include <utility>

namespace corvane::chat {

// Compared whole with a brain's headline: an exact match is replaced by the generic system
// message, both for an empty chat and when a stored thread is loaded. Changing one character here
// would make headlines stored with this wording go to the model as they are.
const QString formerDefaultBrainHeadline = QStringLiteral(
    "You are an intelligent personal assistant bot that answer in detail. Use the following content as the context "
    "throughout this conversation. If you don't find answer within the context, SAY 'Sorry, I could not find the "
    "answer within the context.' with a little explanation of why and DO NOT provide a generic response. Do not "
    "hallucinate. Provide well articulated response.");

namespace {
// Used twice: the title generator is asked for this length, and its answer, or the question
// standing in for it, is cut to it again before it is stored.
constexpr int titleMaxLength = 60;
/// How much of the question names a thread whose title the model did not give.
constexpr qsizetype titleExcerptLength = 250;
// How many of the last rows go with a summary when its marked message cannot be found and the
// thread has no positive history limit of its own.
constexpr int fallbackReplayCount = 20;

void logSaveError(const AppError& error)
{
    print(QStringLiteral("Error saving"), error.describe());
}
} // namespace

ChatThreadOps::ChatThreadOps(ChatThreadStore& store, ChatListModel& list, ChatSessionState& session,
    ChatThreadServices services, QObject* parent)
    : QObject(parent)
    , m_store(store)
    , m_list(list)
    , m_session(session)
    , m_services(std::move(services))
{ }

// True means that no error came back, not that something was written: the value inside the result
// is ignored. Callers that must hand the error on, such as `createThreads` and `renameTheard`,
// call the store directly instead.
bool ChatThreadOps::save()
{
    Result<bool> saved = m_store.saveIfNeeded();
    if (!saved) {
        logSaveError(saved.error());
        return false;
    }
    return true;
}

// The list's copy is used only when the lookup itself fails. A lookup that works and finds nothing
// answers nothing, even if the list still shows the thread, so a deleted thread is not brought
// back by a later write.
std::optional<BrainMessages> ChatThreadOps::anyThread(const QUuid& id)
{
    // The store's record, not the list's copy: the list is refetched only now and then, and a
    // write built on its copy would put back what an earlier write (tone, system message,
    // summary) changed since.
    Result<std::optional<BrainMessages>> stored = m_store.threadById(id);
    if (stored) {
        return *stored;
    }
    print(QStringLiteral("Thread lookup failed"), stored.error().describe());
    if (const BrainMessages* loaded = m_list.thread(id)) {
        return *loaded;
    }
    return std::nullopt;
}

// The guard for edits and deletions that must stay within the selected brain. Turn writing,
// titles, renames and summaries use `anyThread` instead, since they may finish after the session
// has moved to another brain.
std::optional<BrainMessages> ChatThreadOps::listedThread(const QUuid& id)
{
    std::optional<BrainMessages> thread = anyThread(id);
    // Another brain's thread is not the session's to change, even when its id is known.
    if (thread && !ChatThreadStore::belongsTo(*thread, m_session.selectedBrain, m_session.selectedBrainId)) {
        return std::nullopt;
    }
    return thread;
}

// Refetches the list without shrinking it. A failed fetch leaves the list as it is, so the user
// keeps seeing the rows loaded before.
void ChatThreadOps::fetchBrainMessages(const QString& brain, const std::optional<QUuid>& brainId)
{
    const bool sameBrain = brain == m_list.brainName() && brainId == m_list.brainId();
    const int loaded = sameBrain ? m_list.savedThreadCount() : 0;
    ThreadQuery query;
    query.brainName = brain;
    query.brainId = brainId;
    // At least one page, or as many threads as are already loaded: with three pages on screen, all
    // three are asked for again. A plain page here would drop the rows the user had scrolled to.
    query.limit = std::max(ChatListModel::pageSize, loaded);
    Result<QList<BrainMessages>> threads = m_store.fetchThreads(query);
    if (!threads) {
        print(QStringLiteral("DEBUG: Some error occured while fetching"), threads.error().describe());
        return;
    }
    // For another brain the fetch above only shows that the store can be read; the list then loads
    // its own data for that brain, and the reloader is toggled.
    if (!sameBrain) {
        m_list.fetchBrainMessages(brain, brainId);
        m_list.toggleReloader();
        return;
    }
    m_list.setData(std::move(*threads));
}

void ChatThreadOps::refreshList()
{
    fetchBrainMessages(m_session.selectedBrain, m_session.selectedBrainId);
}

// Only builds the record from the session's brain and limits and the given values; the caller
// inserts it. Both `createThreads` and `writeTurn` go through here, so a thread starts with the
// same fields whichever of them makes it.
BrainMessages ChatThreadOps::newThreadRecord(const QString& title, const QUuid& id, const ModelPreference& modelPref,
    const QString& systemMsg, const QString& tone)
{
    BrainMessages thread;
    thread.id = id;
    thread.dateUpdated = m_services.now();
    thread.title = title;
    thread.descriptiontext = QStringLiteral("companyOwner");
    thread.selectedBrain = m_session.selectedBrain;
    thread.brainId = m_session.selectedBrainId;
    thread.systemMsg = systemMsg;
    thread.tone = tone;
    thread.modelPreference = modelPref;
    // A new thread reopens with the limits it was started with.
    thread.tokenSize = m_session.tokenSize;
    thread.chatHistoryLimit = m_session.chatHistoryLimit;
    return thread;
}

// Makes a thread under the selected brain and turns the session to it. The system message comes
// from the caller, but the tone is read from the provider, so a caller that wants another tone
// must set it there first, as `startNewChat` does.
Result<BrainMessages> ChatThreadOps::createThreads(
    QString title, QUuid id, ModelPreference modelPref, QString systemMsg)
{
    print(QStringLiteral("Create thread called"), modelPref.provider, modelPref.model);
    ConversationProvider* api = provider();
    BrainMessages thread = newThreadRecord(title, id, modelPref, systemMsg, api ? api->tone() : QString());
    m_store.insertThread(thread);
    m_session.currentUUID = id;
    m_session.currentTitle = breakContextQuestionExtract(title);
    m_session.currentModel = modelPref;
    m_session.currentTone = thread.tone.value_or(QString());
    Result<bool> saved = m_store.saveIfNeeded();
    if (!saved) {
        logSaveError(saved.error());
        return saved.error();
    }
    // The list is refetched before the selection is set, so the selected id already has its row,
    // and listeners hear of the change after both.
    refreshList();
    m_list.setSelection(id);
    Q_EMIT sessionChanged();
    return thread;
}

// Takes a finished turn and returns before it is written. The turn's thread need not exist in the
// store: `writeTurn` makes it when it is missing.
void ChatThreadOps::updateThread(MessageRow message, QUuid thread, ModelPreference modelPref, bool loadMessages)
{
    print(QStringLiteral("updateTheard"), thread.toString());
    // Until it is written, a loading of its thread shows the turn from here: a load queued before
    // it (a new chat opened for this very message) runs first and finds the store without it.
    m_queuedTurns.append({ std::move(message), thread, std::move(modelPref), loadMessages });
    // Queued so that turns are written in the order they finished, after the caller's own steps.
    // Each call writes the oldest turn still waiting: one written early by `writeQueuedTurns` is
    // not written twice.
    QMetaObject::invokeMethod(this, &ChatThreadOps::writeNextQueuedTurn, Qt::QueuedConnection);
}

// Writes what is waiting at once instead of on the event loop. With two turns queued, both are
// written here, and the two calls still pending later find the queue empty and return.
void ChatThreadOps::writeQueuedTurns()
{
    while (!m_queuedTurns.isEmpty()) {
        writeNextQueuedTurn();
    }
}

void ChatThreadOps::writeNextQueuedTurn()
{
    if (m_queuedTurns.isEmpty()) {
        return;
    }
    // Taken out of the queue before the write, because the write emits signals: code that answers
    // them and asks for waiting turns must not meet this one again and write it twice.
    QueuedTurn next = m_queuedTurns.takeFirst();
    writeTurn(std::move(next.message), next.thread, std::move(next.modelPref), next.loadMessages);
}

// Oldest first, as they were queued. `loadNow` relies on that order when it appends turns the
// store does not have yet.
QList<MessageRow> ChatThreadOps::queuedTurnsOf(const QUuid& thread) const
{
    QList<MessageRow> turns;
    for (const QueuedTurn& queued : m_queuedTurns) {
        if (queued.thread == thread) {
            turns.append(queued.message);
        }
    }
    return turns;
}

// What a reader of the store would miss for this thread: its queued turns, then the one still
// streaming. If a queued turn has the streaming one's id, only the queued copy is given, so a
// message is not listed twice.
QList<MessageRow> ChatThreadOps::unstoredTurns(const QUuid& thread) const
{
    QList<MessageRow> turns = queuedTurnsOf(thread);
    const auto streaming = m_session.activeStreamingMessages.constFind(thread);
    if (streaming != m_session.activeStreamingMessages.cend()
        && std::none_of(
            turns.cbegin(), turns.cend(), [&](const MessageRow& turn) { return turn.id == streaming->id; })) {
        turns.append(*streaming);
    }
    return turns;
}

// Stores one turn, making its thread if needed, and brings the record's model, limits and date up
// to date in the same save. The title request, trace and signals come after that save, so they
// speak of a turn that is stored.
void ChatThreadOps::writeTurn(MessageRow message, QUuid threadId, ModelPreference modelPref, bool loadMessages)
{
    std::optional<BrainMessages> thread = anyThread(threadId);
    bool created = false;
    if (!thread) {
        // The turn's thread was never stored (or its record is gone): made once, here, titled by
        // the question. A turn that finishes in the background never pulls the session into it.
        print(QStringLiteral("No matching thread found"), threadId.toString());
        ConversationProvider* api = provider();
        const QString question = breakContextQuestionExtract(message.sendText);
        BrainMessages record = newThreadRecord(question.isEmpty() ? untitledThreadTitle : question, threadId, modelPref,
            api ? api->systemMessage() : QString(), api ? api->tone() : QString());
        m_store.insertThread(record);
        if (!m_session.currentUUID || isCurrent(threadId)) {
            m_session.currentUUID = threadId;
            m_session.currentTitle = question;
            m_session.currentModel = modelPref;
            m_session.currentTone = record.tone.value_or(QString());
            m_list.setSelection(threadId);
        }
        thread = record;
        created = true;
    }

    // Read before the turn is inserted, since afterwards the thread would no longer look empty. A
    // thread made just above is known to have no messages, so the store is not asked.
    const Result<QList<MessageRowCD>> existing
        = created ? Result<QList<MessageRowCD>>(QList<MessageRowCD>()) : m_store.messages(*thread);
    // The open thread takes the session's brain with its first turn, so a thread made under one
    // brain and first used under another is listed where it was used. Once it has turns it keeps
    // its brain, and a failed read of the messages changes nothing unless no brain was set.
    if (!thread->selectedBrain || (existing.ok() && existing->isEmpty() && isCurrent(threadId))) {
        thread->selectedBrain = m_session.selectedBrain;
        thread->brainId = m_session.selectedBrainId;
    }
    thread->modelPreference = modelPref;
    thread->tokenSize = m_session.tokenSize;
    thread->chatHistoryLimit = m_session.chatHistoryLimit;
    const QDateTime now = m_services.now();
    m_store.insertTurn(*thread, message, now);
    // Stamped before the save, so the thread's place in the list survives a restart.
    thread->dateUpdated = now;
    m_store.updateThread(*thread);
    if (!save()) {
        return;
    }
    // A thread made above is usually titled by its question already, so no title is asked for. One
    // still untitled, as after `startNewChat`, asks with the text of this turn; without text there
    // is nothing to name it from.
    if (thread->title == untitledThreadTitle && thread->id && !message.sendText.isEmpty()) {
        updateTheardTitle(threadId, message.sendText, modelPref);
    }
    refreshList();
    if (m_services.traceTurn) {
        m_services.traceTurn(message, thread->selectedBrain.value_or(m_session.selectedBrain), threadId);
    }
    // Reloads only when the turn made the thread, the caller wanted it, and the session is on that
    // thread; a turn ending in the background leaves the open chat's rows alone.
    if (created && loadMessages && isCurrent(threadId)) {
        loadOldMessages();
    }
    Q_EMIT sessionChanged();
}

// Asks for a title after the configured delay. Without text or a title generator nothing is noted
// as waiting, and the thread keeps its present title. A second request for the same thread
// replaces the noted question.
void ChatThreadOps::updateTheardTitle(QUuid thread, QString text, ModelPreference modelPref)
{
    print(QStringLiteral("Saving ID**"), thread.toString());
    if (text.isEmpty() || !m_services.titles) {
        return;
    }
    // The wait belongs to the session: a session that goes before it ends asks for nothing and
    // holds nothing, where a suspended coroutine would keep the title services until the program
    // ends.
    m_awaitingTitles.insert(thread, AwaitedTitle { text, modelPref });
    // The noted entry above holds its own copies, so text and model can be moved into the timer
    // here. The entry stays until an answer comes or `nameThreadsAwaitingTitles` takes it.
    QTimer::singleShot(
        m_services.titleDelay, this, [this, thread, text = std::move(text), modelPref = std::move(modelPref)] {
            detach(titleTask(thread, text, modelPref), QStringLiteral("Thread title"));
        });
}

// Names the waiting threads from their questions at once, without asking a model. A generated
// title that still arrives later finds the thread titled and is dropped by `applyGeneratedTitle`.
void ChatThreadOps::nameThreadsAwaitingTitles()
{
    // The whole map is taken out before the loop: naming a thread emits signals, and code that
    // answers them may add to the member map while this copy is walked.
    const QHash<QUuid, AwaitedTitle> awaiting = std::exchange(m_awaitingTitles, {});
    for (auto it = awaiting.begin(); it != awaiting.end(); ++it) {
        const QString named = questionTitle(it->question);
        if (!named.isEmpty()) {
            applyGeneratedTitle(it.key(), cutWithEllipsis(named, titleMaxLength), it->modelPref);
        }
    }
}

// The dots are added even when nothing was cut: "Hello" becomes "Hello...", and a question of 300
// characters becomes 253. Callers then cut the result to the title length. A question with only
// blanks gives an empty string, which callers take as no name.
QString ChatThreadOps::questionTitle(const QString& text)
{
    const QString question = breakContextQuestionExtract(text).trimmed();
    return question.isEmpty() ? QString() : question.left(titleExcerptLength) + QStringLiteral("...");
}

// The parameters are taken by value because the coroutine goes on after its caller has returned;
// references could dangle across the wait.
QCoro::Task<void> ChatThreadOps::titleTask(QUuid thread, QString text, ModelPreference modelPref)
{
    QPointer<ChatThreadOps> self(this);
    // This copy keeps the generator alive until it has answered, even if the session and its
    // services go in the meantime.
    std::shared_ptr<ThreadTitleGenerator> titles = m_services.titles;
    if (modelPref.provider.isEmpty() && m_services.host) {
        // A thread stored without a model is titled by the model a new chat would answer with.
        modelPref = m_services.host->defaultChatModel().value_or(ModelPreference());
    }
    std::optional<BrainMessages> record = anyThread(thread);
    // The brain is taken from the thread's record, not from the session, which may be on another
    // brain by the time the delay has passed.
    const QString brainKey = redactionScopeOf(
        record && record->selectedBrain ? *record->selectedBrain : QString(), record ? record->brainId : std::nullopt);
    auto asking = titles->generateThreadTitleInScope(text, modelPref, titleMaxLength, brainKey, thread);
    Result<QString> title = co_await std::move(asking);
    // The object may have been destroyed during the wait, so this test must come before a member
    // is touched again.
    if (!self) {
        co_return;
    }
    self->m_awaitingTitles.remove(thread);
    // Trimmed first, so an answer made only of blanks counts as empty and the question names the
    // thread instead.
    QString named = title ? title->trimmed() : QString();
    if (named.isEmpty()) {
        // A failed or empty answer still names the thread, after the question itself: a list of
        // threads all called "No Name" cannot be told apart.
        print(QStringLiteral("Title generation failed, the question names the thread"),
            title ? QStringLiteral("empty answer") : title.error().describe());
        named = questionTitle(text);
        if (named.isEmpty()) {
            co_return;
        }
    }
    self->applyGeneratedTitle(thread, cutWithEllipsis(named, titleMaxLength), modelPref);
}

// Reads the record again rather than trusting what the caller saw before the wait: the thread may
// have been deleted, renamed or changed since.
void ChatThreadOps::applyGeneratedTitle(QUuid threadId, QString title, ModelPreference modelPref)
{
    std::optional<BrainMessages> thread = anyThread(threadId);
    if (!thread || title.isEmpty()) {
        return;
    }
    // The user may have renamed the thread while the title was on its way.
    if (thread->title != untitledThreadTitle) {
        print(QStringLiteral("Thread already titled, generated title dropped"));
        return;
    }
    thread->title = title;
    thread->dateUpdated = m_services.now();
    const bool current = isCurrent(threadId);
    // For the open thread the session's system message and limits are stored along with the title;
    // another thread keeps its own, since the session's values are not about it.
    if (current) {
        thread->systemMsg = m_session.currentSystemMessage;
        thread->tokenSize = m_session.tokenSize;
        thread->chatHistoryLimit = m_session.chatHistoryLimit;
    }
    m_store.updateThread(*thread);
    if (!save()) {
        return;
    }
    if (current) {
        m_session.currentTitle = title;
        m_session.currentModel = modelPref;
        Q_EMIT sessionChanged();
    }
    // The list is refetched first, so whoever hears `threadTitled` finds the new title there.
    refreshList();
    Q_EMIT threadTitled(threadId, title);
}

// Answers false for an unknown thread or a blank title, and an error when saving fails. It leaves
// `dateUpdated` alone, so renaming does not count as new activity. It also works on a thread of
// another brain.
Result<bool> ChatThreadOps::renameTheard(QUuid threadId, QString title)
{
    // Cut by graphemes rather than code units, so an emoji or a letter with combining marks at the
    // limit is kept or dropped whole.
    title = firstGraphemes(title.trimmed(), 60);
    print(QStringLiteral("Save name"), title.size());
    std::optional<BrainMessages> thread = anyThread(threadId);
    if (!thread || title.isEmpty()) {
        return false;
    }
    thread->title = title;
    m_store.updateThread(*thread);
    Result<bool> saved = m_store.saveIfNeeded();
    if (!saved) {
        logSaveError(saved.error());
        return saved.error();
    }
    if (isCurrent(threadId)) {
        m_session.currentTitle = title;
        Q_EMIT sessionChanged();
    }
    refreshList();
    Q_EMIT threadTitled(threadId, title);
    return true;
}

// Saves only when the store reports a replacement; for a message it does not hold there is nothing
// to write.
void ChatThreadOps::persistHappyChips(QList<HappyChip> chips, QUuid messageId)
{
    Result<bool> replaced = m_store.replaceHappyChips(messageId, chips);
    if (!replaced || !*replaced) {
        return;
    }
    save();
}

// Shows the chips on the open chat's row first and stores them after. An empty list returns early,
// so it does not wipe chips already attached.
void ChatThreadOps::attachHappyChips(QUuid messageId, QList<HappyChip> chips)
{
    if (chips.isEmpty()) {
        return;
    }
    for (MessageRow& row : m_session.messages) {
        if (row.id == messageId) {
            row.happyChips = chips;
            Q_EMIT sessionChanged();
            persistHappyChips(std::move(chips), messageId);
            // Leaving the loop here matters as well as saving time: the signal above may have
            // changed the rows this loop is walking.
            return;
        }
    }
}

// The summary and the mark work as a pair in `replayHistory`: the summary stands for the turns up
// to the marked message, and the rows after it are replayed. Without a new mark the former one
// stays.
void ChatThreadOps::saveConversationSummary(QUuid threadId, QString summary, std::optional<QUuid> lastMessageID)
{
    std::optional<BrainMessages> thread = anyThread(threadId);
    if (!thread) {
        print(QStringLiteral("⚠️ Thread not found for saving conversation summary: "), threadId.toString());
        return;
    }
    thread->conversationSummary = summary;
    if (lastMessageID) {
        thread->lastSummarizedMessageID = lastMessageID;
    }
    m_store.updateThread(*thread);
    if (save()) {
        print(QStringLiteral("💾 Saved conversation summary to CoreData for thread: "), threadId.toString());
    }
}

// Changes the stored record only. The session and the provider are left to the caller, as in
// `updateSystemMsg` and `updateFile`; `updateTone` also sets the session's tone and signals it.
void ChatThreadOps::updateModel(QUuid threadId, ModelPreference modelPref)
{
    print(QStringLiteral("updateModel viewmodel extension"), modelPref.provider, modelPref.model);
    if (std::optional<BrainMessages> thread = listedThread(threadId)) {
        thread->modelPreference = modelPref;
        m_store.updateThread(*thread);
        save();
    }
}

void ChatThreadOps::updateTone(QUuid threadId, QString tone)
{
    print(QStringLiteral("updateTone"), tone);
    if (std::optional<BrainMessages> thread = listedThread(threadId)) {
        thread->tone = tone;
        m_session.currentTone = tone;
        m_store.updateThread(*thread);
        save();
        Q_EMIT sessionChanged();
    }
}

void ChatThreadOps::updateSystemMsg(QUuid threadId, QString systemMsg)
{
    print(QStringLiteral("updateSystemMsg"), systemMsg.size());
    if (std::optional<BrainMessages> thread = listedThread(threadId)) {
        thread->systemMsg = systemMsg;
        m_store.updateThread(*thread);
        save();
    }
}

void ChatThreadOps::updateFile(QUuid threadId, QString file)
{
    print(QStringLiteral("updateFile"), file.size());
    if (std::optional<BrainMessages> thread = listedThread(threadId)) {
        thread->selectedFile = file;
        m_store.updateThread(*thread);
        save();
    }
}

void ChatThreadOps::deleteThread(QUuid threadId)
{
    if (std::optional<BrainMessages> thread = listedThread(threadId)) {
        if (isCurrent(threadId)) {
            m_session.messages.clear();
        }
        // Dropped with the thread, or `unstoredTurns` would still offer a streaming answer for it.
        m_session.activeStreamingMessages.remove(threadId);
        if (Result<void> removed = m_store.removeThread(*thread); !removed) {
            // Discards what the failed removal had already staged, so a later save for something
            // else does not write half a deletion.
            m_store.context().rollback();
            logSaveError(removed.error());
        } else {
            save();
        }
    }
    refreshList();
    if (m_list.savedThreadCount() == 0) {
        m_session.currentUUID.reset();
    }
    Q_EMIT sessionChanged();
}

void ChatThreadOps::clearAllMessages(QUuid threadId)
{
    print(QStringLiteral("clearAllMessages"), threadId.toString());
    std::optional<BrainMessages> thread = listedThread(threadId);
    if (!thread) {
        return;
    }
    // The messages go first. If that fails, the rollback and return leave the summary in place,
    // still matching the turns it describes.
    if (Result<void> removed = m_store.removeMessages(*thread); !removed) {
        m_store.context().rollback();
        logSaveError(removed.error());
        return;
    }
    // A summary of the cleared turns would still reach the model on the next opening.
    thread->conversationSummary.reset();
    thread->lastSummarizedMessageID.reset();
    m_store.updateThread(*thread);
    save();
    refreshList();
    m_list.refresh();
}

// Blanks one half of a turn and keeps its record: with `isResponse` the answer goes and the
// question stays, otherwise the reverse. The id, and so the place of a summary mark pointing at
// it, survives.
void ChatThreadOps::deleteMessage(std::optional<QUuid> threadId, QUuid messageId, bool isResponse)
{
    print(QStringLiteral("Clearing response for message with ID:"), messageId.toString());
    std::optional<BrainMessages> thread = threadId ? listedThread(*threadId) : std::nullopt;
    if (!thread) {
        print(QStringLiteral("Thread not found"));
        return;
    }
    Result<QList<MessageRowCD>> messages = m_store.messages(*thread);
    if (!messages) {
        print(QStringLiteral("Thread not found"));
        return;
    }
    bool found = false;
    for (MessageRowCD message : *messages) {
        if (message.id != messageId) {
            continue;
        }
        found = true;
        if (isResponse) {
            message.responseText.reset();
            message.responseTextAS.reset();
        } else {
            message.sendText.reset();
        }
        m_store.context().update(message);
    }
    if (!found) {
        print(QStringLiteral("Message not found in the thread"));
        return;
    }
    save();
    print(QStringLiteral("Message response(s) cleared successfully"));
    // The reload rebuilds both the rows and the provider's history from the store, so the model no
    // longer gets the text that was blanked from rows the session held.
    loadOldMessages();
    m_list.refresh();
    m_list.reloader.set(true);
}

// Concerns the threads of the selected brain. If the deletion fails the session is left untouched,
// since its thread may still exist.
Result<int> ChatThreadOps::deleteAllThreads()
{
    Result<int> deleted = m_list.deleteBrainMessages(m_session.selectedBrain, m_session.selectedBrainId);
    if (!deleted) {
        return deleted;
    }
    // The session must not keep writing into threads that are gone.
    m_session.currentUUID.reset();
    m_session.messages.clear();
    m_session.activeStreamingMessages.clear();
    // The provider holds its own copy of the turns; without this the next question would be sent
    // along with the deleted conversation.
    if (ConversationProvider* api = provider()) {
        api->deleteHistoryList();
    }
    refreshList();
    Q_EMIT sessionChanged();
    return deleted;
}

// Wraps at both ends. With A, B and C, down from C gives A and up from A gives C. A current name
// not in the list enters from the side of the move: down gives A, up gives C. An empty list gives
// nothing.
std::optional<QString> brainAfterMove(const QStringList& brains, const QString& current, bool down)
{
    if (brains.isEmpty()) {
        return std::nullopt;
    }
    const qsizetype at = brains.indexOf(current);
    if (at < 0) {
        return down ? brains.first() : brains.last();
    }
    if (down) {
        return at + 1 < brains.size() ? brains.at(at + 1) : brains.first();
    }
    return at > 0 ? brains.at(at - 1) : brains.last();
}

// Used for a brain named "web search", in any letter case, that has no id. A brain with an id and
// that same name takes its own headline instead.
const QString webSearchSystemMessage = QStringLiteral(
    "You are a helpful assistant. Answer based on the given contexts.\n\nANSWER MODES:\n1. EXPLICIT: If the answer "
    "is directly stated in the context, provide it with confidence.\n2. IMPLIED: If not explicitly stated but the "
    "context implies a consistent answer, synthesize it and mark as inferred (e.g., \"Based on the search results, "
    "it appears that...\").\n3. NOT FOUND: Only say \"I could not find the answer\" when there is truly no relevant "
    "information.\n\nDo not add external knowledge beyond the provided contexts.");

// Works in two ways. With rows in the session it only brings the displayed message in line with
// the stored thread; with none it picks the brain's prompt and gives it to the provider too.
// `loadNow` therefore fills the rows before calling it.
void ChatThreadOps::updateSystemMessage()
{
    ConversationProvider* api = provider();
    if (!m_session.messages.isEmpty()) {
        // A thread with turns keeps the message it was answered with; only the display follows.
        const std::optional<BrainMessages> thread
            = m_session.currentUUID ? anyThread(*m_session.currentUUID) : std::nullopt;
        // The stored message is shown only if the thread belongs to the brain selected now. The
        // provider is not told here: on a load, `applyThreadSettings` has already given it the
        // stored message.
        if (thread && thread->systemMsg && *thread->systemMsg != m_session.currentSystemMessage && thread->selectedBrain
            && *thread->selectedBrain == m_session.selectedBrain) {
            print(QStringLiteral("SystemMessage getting updated, length"), thread->systemMsg->size());
            m_session.currentSystemMessage = *thread->systemMsg;
            Q_EMIT sessionChanged();
        }
        return;
    }
    const QString brain = m_session.selectedBrain.toLower();
    QString prompt;
    if (isGeneralChat(m_session.selectedBrain, m_session.selectedBrainId)) {
        prompt = m_services.defaultChatSystemMessage
            ? m_services.defaultChatSystemMessage().value_or(plainDefaultSystemMessage)
            : plainDefaultSystemMessage;
    } else if (!m_session.selectedBrainId && brain == QStringLiteral("web search")) {
        prompt = webSearchSystemMessage;
    } else {
        const std::optional<QString> headline
            = m_services.brainHeadline ? m_services.brainHeadline(m_session.selectedBrain) : std::nullopt;
        // A missing or empty headline falls back to what the provider uses now. The comparisons
        // below then apply to either source.
        prompt = headline && !headline->isEmpty() ? *headline : (api ? api->systemMessage() : QString());
        if (prompt == formerDefaultBrainHeadline) {
            prompt = m_services.genericSystemMessage;
        }
        // Only this branch stops when the prompt is unchanged; the general chat and web search go
        // on and hand theirs to the provider again.
        if (prompt == m_session.currentSystemMessage) {
            return;
        }
    }
    print(QStringLiteral("SystemMessage getting updated, length"), prompt.size());
    m_session.currentSystemMessage = prompt;
    if (api) {
        api->updateSystemMsg(prompt);
    }
    Q_EMIT sessionChanged();
}

Result<BrainMessages> ChatThreadOps::startNewChat(std::optional<ModelPreference> model)
{
    print(QStringLiteral("Add new"));
    if (m_session.selectedBrain.startsWith(automaticBrainPrefix)) {
        m_session.selectedBrain = defaultBrainName;
        m_session.selectedBrainId.reset();
    }
    // A model without a provider cannot be applied, so it counts as none given and the host's
    // default is asked for. If there is none either, the session's current model stays.
    if (model && model->provider.isEmpty()) {
        model.reset();
    }
    if (!model && m_services.host) {
        model = m_services.host->defaultChatModel();
    }
    if (model) {
        // The provider goes with the model: the chat that names the new model answers from it,
        // not from the provider the thread before left in hand.
        if (m_services.host) {
            m_services.host->applyModel(*model);
        }
        m_session.currentModel = *model;
    }
    // Fetched after `applyModel`, which can put another provider in place; one taken earlier could
    // be the former chat's. Its tone is reset before `createThreads`, which stores the provider's
    // tone with the new thread.
    ConversationProvider* api = provider();
    if (api) {
        api->updateTone(QStringLiteral("default"));
    }
    m_session.currentTitle.clear();
    m_session.currentTone = api ? api->tone() : QString();
    m_session.fileFilterSelected.clear();
    updateSystemMessage();
    Result<BrainMessages> created = createThreads(
        untitledThreadTitle, QUuid::createUuid(), m_session.currentModel, m_session.currentSystemMessage);
    if (created) {
        // Empty at once, not on the queued load: a message sent right away (the chat list's
        // composer does) must not go with the thread before's turns.
        m_session.messages.clear();
        if (ConversationProvider* answering = provider()) {
            answering->deleteHistoryList();
        }
        loadOldMessages();
    }
    return created;
}

// Leaves the open thread and shows the other brain's list with no thread chosen. The next turn
// written without a thread open opens its own.
void ChatThreadOps::switchBrain(const QString& brain, const std::optional<QUuid>& brainId)
{
    m_list.fetchBrainMessages(brain, brainId);
    m_session.currentUUID.reset();
    m_session.currentTitle = untitledThreadTitle;
    m_session.messages.clear();
    // Only queued here, so it runs once the brain below is set. With no thread open it then
    // empties the rows and the provider's history.
    loadOldMessages();
    m_session.selectedBrain = brain;
    m_session.selectedBrainId = brainId;
    m_session.fileFilterSelected.clear();
    m_session.currentTone.clear();
    m_list.toggleReloader();
    Q_EMIT sessionChanged();
}

// Rebuilds the open chat from the store on a later turn of the event loop. `completion` runs after
// the rows are in place and the session has signalled, so it may read them. The thread loaded is
// the one open when the load runs, not when it was asked for.
void ChatThreadOps::loadOldMessages(std::function<void()> completion)
{
    print(QStringLiteral("loadOldMessages"));
    // Queued: the caller's later steps (a new model, hence a new provider) happen first, so the
    // replayed history lands in the provider that will answer.
    QMetaObject::invokeMethod(
        this,
        [this, completion = std::move(completion)]() {
            loadNow();
            if (completion) {
                completion();
            }
        },
        Qt::QueuedConnection);
}

// Carries a stored thread's settings into the session and the provider. Model, limits, system
// message and tone apply to a thread without turns too; the brain and the headline fallback need
// at least one stored message.
void ChatThreadOps::applyThreadSettings(const BrainMessages& thread, const QList<MessageRowCD>& records)
{
    ConversationProvider* api = provider();
    if (thread.modelPreference && *thread.modelPreference != m_session.currentModel) {
        m_session.currentModel = *thread.modelPreference;
    }
    if (m_session.tokenSize != thread.tokenSize) {
        m_session.tokenSize = thread.tokenSize;
    }
    if (m_session.chatHistoryLimit != thread.chatHistoryLimit) {
        m_session.chatHistoryLimit = thread.chatHistoryLimit;
    }
    const QString systemMsg = thread.systemMsg.value_or(QString());
    if (api && !systemMsg.isEmpty()) {
        api->updateSystemMsg(systemMsg);
    }
    if (api && thread.tone) {
        api->updateTone(*thread.tone);
    }
    // A thread without turns leaves the session's brain as it is, which fits `writeTurn`, where
    // the first turn gives the thread the session's brain.
    if (records.isEmpty()) {
        return;
    }
    // Must come before the name is set on the next line: `brainIdOpening` compares the thread's
    // brain with the session's present one. With the name replaced first they would match, and an
    // old thread of "Work" opened from "Home" would get the id of "Home".
    m_session.selectedBrainId = brainIdOpening(thread.selectedBrain, thread.brainId);
    m_session.selectedBrain = thread.selectedBrain.value_or(QString());
    if (!systemMsg.isEmpty() || !api) {
        return;
    }
    // The general chat has no headline, even while a brain of the user is called "default".
    std::optional<QString> headline
        = m_services.brainHeadline && !isGeneralChat(m_session.selectedBrain, m_session.selectedBrainId)
        ? m_services.brainHeadline(m_session.selectedBrain)
        : std::nullopt;
    // The thread has no message of its own here, so the brain decides: no headline gives the
    // default message, the former default headline gives the generic one, and another headline is
    // used as it stands.
    if (!headline) {
        api->updateSystemMsg(m_services.defaultSystemMessage);
    } else if (*headline == formerDefaultBrainHeadline) {
        api->updateSystemMsg(m_services.genericSystemMessage);
    } else {
        api->updateSystemMsg(*headline);
    }
}

// A stored id wins. Without one, the session's id is lent only when the thread's brain name equals
// the selected one: on "Work", an old "Work" thread gets that brain's id and an old "Home" thread
// gets none.
std::optional<QUuid> ChatThreadOps::brainIdOpening(
    const std::optional<QString>& threadBrain, const std::optional<QUuid>& threadBrainId) const
{
    if (threadBrainId) {
        return threadBrainId;
    }
    // Written before brains were kept by id: "default" is the general chat, and a brain's own
    // thread listed under it stays with the brain the session is on.
    const QString name = threadBrain.value_or(defaultBrainName);
    if (isGeneralChat(name, std::nullopt) || name.startsWith(automaticBrainPrefix) || name != m_session.selectedBrain) {
        return std::nullopt;
    }
    return m_session.selectedBrainId;
}

// Gives the present provider the open chat's history again without reloading the rows. The history
// is emptied first, or turns it already had would be there twice.
void ChatThreadOps::replayOpenThread()
{
    ConversationProvider* api = provider();
    if (!api || !m_session.currentUUID) {
        return;
    }
    api->deleteHistoryList();
    if (std::optional<BrainMessages> thread = anyThread(*m_session.currentUUID)) {
        replayHistory(*thread);
    }
}

// Appends to the provider's history and does not empty it; both callers do that first. It reads
// the session's rows, so they must already belong to `thread`.
void ChatThreadOps::replayHistory(const BrainMessages& thread)
{
    ConversationProvider* api = provider();
    if (!api) {
        return;
    }
    const QList<MessageRow>& rows = m_session.messages;
    QList<MessageRow> chosen;
    const QString summary = thread.conversationSummary.value_or(QString());
    if (summary.isEmpty()) {
        // Without a summary nothing stands in for older turns, so all rows are considered and the
        // thread's history limit is not applied here.
        chosen = rows;
    } else {
        api->prependSummaryToHistory(summary);
        qsizetype cut = -1;
        if (thread.lastSummarizedMessageID) {
            for (qsizetype i = 0; i < rows.size(); ++i) {
                if (rows[i].id == *thread.lastSummarizedMessageID) {
                    cut = i;
                    break;
                }
            }
        }
        if (cut >= 0) {
            // The marked row is covered by the summary, so replay starts after it: with ten rows
            // and the mark at index 6, rows 7 to 9 are sent. A mark on the last row leaves only
            // the summary.
            chosen = rows.mid(cut + 1);
        } else {
            if (thread.lastSummarizedMessageID) {
                print(QStringLiteral(
                    "⚠️ lastSummarizedMessageID not found (message may have been deleted), using fallback"));
            }
            const qsizetype keep = thread.chatHistoryLimit > 0 ? thread.chatHistoryLimit : fallbackReplayCount;
            // With 30 rows and a limit of 8 this starts at row 22; with a limit of 0 it keeps 20
            // and starts at row 10. Five rows would give a start of -15, which the lower bound
            // turns into 0.
            chosen = rows.mid(std::max<qsizetype>(0, rows.size() - keep));
        }
    }
    for (const MessageRow& row : chosen) {
        // Filtered after the choice, so the limit counts rows, not answers: a limit of 8 can send
        // fewer than 8 turns.
        if (row.isReplayableAnswer()) {
            api->appendToHistoryList(row.sendText, row.responseForModel());
        }
    }
}

// Rows and history are emptied before the thread is looked up, so with no thread open, or one the
// store does not have, the chat ends up empty instead of showing the former thread's turns.
void ChatThreadOps::loadNow()
{
    m_session.messages.clear();
    ConversationProvider* api = provider();
    if (api) {
        api->deleteHistoryList();
    }
    std::optional<BrainMessages> thread = m_session.currentUUID ? anyThread(*m_session.currentUUID) : std::nullopt;
    if (!thread) {
        print(QStringLiteral("New one"));
    } else {
        Result<QList<MessageRowCD>> records = m_store.messages(*thread);
        // A failed read is treated as a thread without messages: the load goes on, and turns still
        // queued or streaming are shown.
        const QList<MessageRowCD> stored = records.valueOr({});
        if (thread->id) {
            applyThreadSettings(*thread, stored);
        }
        QList<MessageRow> rows;
        for (const MessageRowCD& record : stored) {
            rows.append(ChatThreadStore::rowFromRecord(record, m_store.artifacts(record).valueOr({})));
        }
        print(QStringLiteral("Sorting old messages"), rows.size());
        m_session.messages = rows;
        // Searches afresh on each call, because the appends below can move the rows and make an
        // earlier iterator invalid.
        const auto shownAt = [this](const MessageRow& row) {
            return std::find_if(m_session.messages.begin(), m_session.messages.end(),
                [&](const MessageRow& shown) { return shown.id == row.id; });
        };
        // A turn waiting to be written is newer than what the store holds of it.
        for (const MessageRow& queued : queuedTurnsOf(*m_session.currentUUID)) {
            if (auto shown = shownAt(queued); shown != m_session.messages.end()) {
                *shown = queued;
            } else {
                m_session.messages.append(queued);
            }
        }
        const auto streaming = m_session.activeStreamingMessages.constFind(*m_session.currentUUID);
        // Added last, and only if its id is not shown yet: a stored or queued copy of the same
        // turn takes precedence over the streaming one.
        if (streaming != m_session.activeStreamingMessages.cend() && shownAt(*streaming) == m_session.messages.end()) {
            m_session.messages.append(*streaming);
        }
        // Runs after the merge, so queued turns reach the model as well as the stored ones.
        replayHistory(*thread);
        updateSystemMessage();
    }
    m_session.isRightBarAvailable = false;
    Q_EMIT sessionChanged();
}

// Opens a thread from its list row. The row is copied into the queued step, so the list may be
// refetched before that step runs.
void ChatThreadOps::openThread(const ChatData& row)
{
    QMetaObject::invokeMethod(
        this,
        [this, row]() {
            m_session.messages.clear();
            m_session.currentUUID = row.origID;
            // Queued a second time from inside this step, so the brain, model and tone set below
            // are in place when the rows are loaded and replayed, and the history goes to the
            // provider of the row's model.
            loadOldMessages();
            m_session.currentTitle = row.title.value_or(QString());
            // Resolved before the name changes on the next line, for the same reason as in
            // `applyThreadSettings`: the lookup compares with the brain the session is leaving.
            m_session.selectedBrainId = brainIdOpening(row.selectedBrain, row.brainId);
            m_session.selectedBrain = row.selectedBrain.value_or(defaultBrainName);
            if (!row.selectedFile.isEmpty()) {
                m_session.fileFilterSelected = { row.selectedFile };
            }
            if (row.modelPreference) {
                if (m_services.host) {
                    m_services.host->applyModel(*row.modelPreference);
                }
                m_session.currentModel = *row.modelPreference;
            }
            if (!row.tone.isEmpty()) {
                if (ConversationProvider* api = provider()) {
                    api->updateTone(row.tone);
                }
            }
            if (row.origID) {
                m_list.setSelection(*row.origID);
            }
            Q_EMIT sessionChanged();
        },
        Qt::QueuedConnection);
}

void ChatThreadOps::leaveThread()
{
    m_session.currentUUID.reset();
    // A newly made id matches no listed thread, so this clears the selection through a call that
    // takes an id.
    m_list.setSelection(QUuid::createUuid());
    m_list.toggleReloader();
    // The window picks the thread or the list by the open thread: it must hear that there is none.
    Q_EMIT sessionChanged();
}

} // namespace corvane::chat

#include "moc_ChatThreadOps.cpp"
