/*
 * Turns the list model's threads into the rows of a list screen and keeps search and ticks in step
 * with them. Model changes go through a short timer into loadData(), which rebuilds the rows,
 * filters them, prunes the ticks and then emits `changed`. A search bypasses the loaded rows and
 * queries the store. Ticks are kept by thread id, apart from the rows, so they survive a rebuild;
 * counting and deleting look only at ticked rows that are visible.
 */
#include "chat/ThreadListController.h"

#include "foundation/DebugLog.h"

namespace corvane::chat {

ThreadListController::ThreadListController(ChatThreadOps& ops, QObject* parent)
    : QObject(parent)
    , m_ops(ops)
    , m_summaries(ops.list(), ops.list().store(), ops)
{
    // Single shot, so a burst of triggers ends in one load instead of a repeating one.
    m_reload.setSingleShot(true);
    m_reload.setInterval(std::chrono::milliseconds(50));
    connect(&m_reload, &QTimer::timeout, this, &ThreadListController::loadData);
    ChatListModel& list = m_ops.list();
    list.reloader.subscribe(this, [this](bool) {
        print(QStringLiteral("on change chatlist model - reloader"));
        scheduleLoadData();
    });
    list.threadDetails.subscribe(this, [this](const QList<BrainMessages>&) { onListChanged(); });
    // Remembers the current title so that a later notification with the same first title schedules
    // nothing.
    m_firstTitle = list.threadDetails.get().isEmpty() ? std::nullopt : list.threadDetails.get().first().title;
}

// Only the title of the first thread is compared here; other reloads come through the reloader
// subscription.
void ThreadListController::onListChanged()
{
    const QList<BrainMessages>& threads = m_ops.list().threadDetails.get();
    const std::optional<QString> first = threads.isEmpty() ? std::nullopt : threads.first().title;
    if (first != m_firstTitle) {
        m_firstTitle = first;
        print(QStringLiteral("on change chatlist model - title"));
        scheduleLoadData();
    }
}

// The checks run from general to specific, and their order matters: the general chat is settled
// first, then ids decide, and names count only when at least one side has no id.
bool ThreadListController::listedUnder(const QString& sessionBrain, const std::optional<QUuid>& sessionBrainId,
    const std::optional<QString>& rowBrain, const std::optional<QUuid>& rowBrainId)
{
    if (!rowBrain) {
        return false;
    }
    const QString& brain = *rowBrain;
    const bool sessionGeneral = isGeneralChat(sessionBrain, sessionBrainId);
    // An automatic brain's session shows the same rows as the general chat. The id check keeps out
    // threads of a real brain that happens to carry the default name.
    if (sessionGeneral || sessionBrain.startsWith(automaticBrainPrefix)) {
        return (brain == defaultBrainName && !rowBrainId) || brain.startsWith(automaticBrainPrefix);
    }
    // With both ids known the names are ignored, so a brain's threads stay listed after it is
    // renamed.
    if (sessionBrainId && rowBrainId) {
        return *sessionBrainId == *rowBrainId;
    }
    // The session is on a brain with an id, possibly one named like the general chat. Without this
    // check the name comparison below would list the general chat's threads under it.
    if (sessionBrainId && isGeneralChat(brain, rowBrainId)) {
        return false;
    }
    return brain == sessionBrain;
}

// Keeps the order of `threads` and drops those of other brains. The selected mark comes from the
// list model, so rebuilt rows carry it again.
QList<ChatData> ThreadListController::rowsFor(const QList<BrainMessages>& threads) const
{
    const QString& sessionBrain = m_ops.session().selectedBrain;
    const std::optional<QUuid>& sessionBrainId = m_ops.session().selectedBrainId;
    const QUuid selected = m_ops.list().selectedUUID.get();
    QList<ChatData> rows;
    for (const BrainMessages& thread : threads) {
        if (!listedUnder(sessionBrain, sessionBrainId, thread.selectedBrain, thread.brainId)) {
            continue;
        }
        ChatData row = ChatData::fromThread(thread);
        row.lastUserMessage = m_summaries.getLastUserMessagePreview(row);
        row.selected = thread.id == selected;
        rows.append(row);
    }
    return rows;
}

void ThreadListController::loadData()
{
    // A direct call also covers a reload still waiting on the timer, so that one is cancelled.
    m_reload.stop();
    // Taken before the rows are replaced, because keepTicksInStep() compares the old count with
    // the new one.
    const qsizetype before = m_chatData.size();
    // A reload (a title arrived, a turn was stored) keeps what the user is searching for.
    m_chatData = rowsFor(m_ops.list().threadDetails.get());
    print(QStringLiteral("Original chat data count: "), m_chatData.size());
    // Has to run before the ticks are pruned, since keepTicksInStep() also reads the filtered
    // rows.
    filterChatData();
    keepTicksInStep(before);
    Q_EMIT changed();
}

void ThreadListController::scheduleLoadData()
{
    // Starting a running timer restarts it: with a delay of 50 ms, triggers at 0, 30 and 60 ms
    // lead to one load at about 110 ms.
    m_reload.start();
}

void ThreadListController::setSearchText(const QString& text)
{
    if (text == m_searchText) {
        return;
    }
    m_searchText = text;
    filterChatData();
    Q_EMIT changed();
}

// Does not emit `changed`; loadData() and setSearchText() do so once their work is complete.
void ThreadListController::filterChatData()
{
    if (m_searchText.isEmpty()) {
        m_filteredChatData = m_chatData;
    } else {
        ThreadQuery query;
        query.brainName = m_ops.session().selectedBrain;
        query.brainId = m_ops.session().selectedBrainId;
        query.titleContains = m_searchText;
        query.limit = 0;
        Result<QList<BrainMessages>> found = m_ops.list().store().fetchThreads(query);
        // A failed search is logged and shows no rows, rather than the results of an earlier
        // search.
        if (!found) {
            print(QStringLiteral("Search failed"), found.error().describe());
        }
        m_filteredChatData = rowsFor(found.valueOr({}));
    }
    print(QStringLiteral("Filtered count: "), m_filteredChatData.size());
}

void ThreadListController::loadMore()
{
    m_ops.list().loadMore();
    loadData();
}

int ThreadListController::selectedCount() const
{
    return int(idsToDelete().size());
}

// Rows without a thread id cannot be ticked and are skipped. If no visible row has an id the
// answer is false, so an empty list does not count as fully selected.
bool ThreadListController::allVisibleSelected() const
{
    bool any = false;
    for (const ChatData& row : visibleChatData()) {
        if (!row.origID) {
            continue;
        }
        any = true;
        if (!m_selectedChatIDs.contains(*row.origID)) {
            return false;
        }
    }
    return any;
}

// Ticks hidden by a search stay in the set but are left out here: with A, B and C ticked and only
// B matching the search, the result is B alone. Each id appears once even if two rows share it.
QList<QUuid> ThreadListController::idsToDelete() const
{
    QList<QUuid> ids;
    for (const ChatData& row : visibleChatData()) {
        if (row.origID && m_selectedChatIDs.contains(*row.origID) && !ids.contains(*row.origID)) {
            ids.append(*row.origID);
        }
    }
    return ids;
}

void ThreadListController::toggleSelection(const std::optional<QUuid>& id)
{
    setChecked(id, !isChecked(id));
}

void ThreadListController::setChecked(const std::optional<QUuid>& id, bool checked)
{
    if (!id) {
        return;
    }
    if (checked) {
        m_selectedChatIDs.insert(*id);
    } else {
        m_selectedChatIDs.remove(*id);
    }
    Q_EMIT changed();
}

void ThreadListController::toggleSelectAll()
{
    // Read once before the loop, because the loop changes the ticks it depends on. A partly ticked
    // list gets fully ticked; only a fully ticked one is cleared. Ticks on hidden rows are not
    // touched.
    const bool unselect = allVisibleSelected();
    for (const ChatData& row : visibleChatData()) {
        if (!row.origID) {
            continue;
        }
        if (unselect) {
            m_selectedChatIDs.remove(*row.origID);
        } else {
            m_selectedChatIDs.insert(*row.origID);
        }
    }
    Q_EMIT changed();
}

void ThreadListController::enterSelectMode()
{
    // Each round of selecting starts without ticks.
    m_selectedChatIDs.clear();
    m_isSelectMode = true;
    Q_EMIT changed();
}

void ThreadListController::exitSelectMode()
{
    m_selectedChatIDs.clear();
    m_isSelectMode = false;
    Q_EMIT changed();
}

void ThreadListController::resetSelection()
{
    for (ChatData& row : m_chatData) {
        row.selected = false;
    }
}

void ThreadListController::performBulkDelete()
{
    // The ids are copied out before the first delete, so changes to the rows or ticks cannot
    // disturb the loop. With no ticked row visible nothing happens and select mode stays on.
    const QList<QUuid> ids = idsToDelete();
    if (ids.isEmpty()) {
        return;
    }
    for (const QUuid& id : ids) {
        m_ops.deleteThread(id);
    }
    m_ops.list().toggleReloader();
    // Leaving select mode first also drops ticks hidden by a search, and lets keepTicksInStep()
    // return at once during the load below.
    exitSelectMode();
    loadData();
}

// Removes ticks for threads that are gone after a reload changed the number of rows, and leaves
// select mode when no row remains.
void ThreadListController::keepTicksInStep(qsizetype previousCount)
{
    if (!m_isSelectMode || previousCount == m_chatData.size()) {
        return;
    }
    if (m_chatData.isEmpty()) {
        exitSelectMode();
        return;
    }
    QSet<QUuid> present;
    for (const ChatData& row : m_chatData) {
        if (row.origID) {
            present.insert(*row.origID);
        }
    }
    // A search can find threads beyond the loaded pages. Their ids are added so that ticks on such
    // rows are not lost.
    for (const ChatData& row : m_filteredChatData) {
        if (row.origID) {
            present.insert(*row.origID);
        }
    }
    m_selectedChatIDs.intersect(present);
}

void ThreadListController::open(const ChatData& row)
{
    resetSelection();
    auto mark = [&row](QList<ChatData>& rows) {
        for (ChatData& candidate : rows) {
            if (candidate.origID == row.origID) {
                candidate.selected = true;
                return;
            }
        }
    };
    mark(m_chatData);
    mark(m_filteredChatData);
    m_ops.openThread(row);
    if (row.origID) {
        // Sent only for a row with a thread id, after the session was asked to open it; `changed`
        // follows in either case.
        Q_EMIT threadOpened(*row.origID);
    }
    Q_EMIT changed();
}

} // namespace corvane::chat

#include "moc_ThreadListController.cpp"
