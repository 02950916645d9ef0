#pragma once

#include "chat/ChatListModel.h"
#include "chat/ChatThreadOps.h"

#include <QObject>
#include <QSet>
#include <QTimer>

#include <chrono>

namespace corvane::chat {

/// The list logic of the thread list screen: the rows of the session's brain, the search, the
/// multi-select mode and the bulk delete. Views only draw it and call it; it emits `changed` after
/// every change of what they show. GUI thread only.
class ThreadListController : public QObject
{
    Q_OBJECT
public:
    ThreadListController(ChatThreadOps& ops, QObject* parent = nullptr);

    /// How long reload triggers are collected before one load runs.
    void setReloadDelay(std::chrono::milliseconds delay) { m_reload.setInterval(delay); }

    const QString& searchText() const { return m_searchText; }
    const QList<ChatData>& chatData() const { return m_chatData; }
    const QList<ChatData>& filteredChatData() const { return m_filteredChatData; }
    /// The rows shown: all rows without a search, else those whose title matches it.
    const QList<ChatData>& visibleChatData() const { return m_searchText.isEmpty() ? m_chatData : m_filteredChatData; }
    bool isSelectMode() const { return m_isSelectMode; }
    const QSet<QUuid>& selectedChatIDs() const { return m_selectedChatIDs; }
    /// Ticked rows that are visible: the ones the bulk delete acts on.
    int selectedCount() const;
    bool allVisibleSelected() const;
    bool isChecked(const std::optional<QUuid>& id) const { return id && m_selectedChatIDs.contains(*id); }
    /// Whether the brain has threads older than those loaded.
    bool hasMore() const { return m_ops.list().hasMore(); }
    /// The list is empty and no search is active: the suggested questions are shown.
    bool showsSuggestions() const { return visibleChatData().isEmpty() && m_searchText.isEmpty(); }

    ThreadSummaries& summaries() { return m_summaries; }
    ChatThreadOps& ops() { return m_ops; }

    /// Whether a thread written under `rowBrain` (and `rowBrainId`) is listed for a session on
    /// `sessionBrain` (and `sessionBrainId`): a brain's own threads (by id, or by its exact name when
    /// written before threads kept their brain's id), or for the general chat its threads together
    /// with those of the hidden automatic brains. A brain called "default" lists its own threads,
    /// never the general chat's.
    static bool listedUnder(const QString& sessionBrain, const std::optional<QUuid>& sessionBrainId,
        const std::optional<QString>& rowBrain, const std::optional<QUuid>& rowBrainId);

    /// Rebuilds the rows from the list model for the session's brain, keeping the search.
    void loadData();
    /// One `loadData()` after the reload delay, however many triggers come in the meantime.
    void scheduleLoadData();
    /// Sets the search text and filters again; the search asks the store, so it finds threads
    /// beyond the loaded pages.
    void setSearchText(const QString& text);
    void filterChatData();
    /// Loads the next page of older threads.
    void loadMore();

    void toggleSelection(const std::optional<QUuid>& id);
    void setChecked(const std::optional<QUuid>& id, bool checked);
    void toggleSelectAll();
    void enterSelectMode();
    void exitSelectMode();
    /// Clears the `selected` flag of every row (a card calls it before it opens its thread).
    void resetSelection();
    /// The ticked visible rows, in list order: what a bulk delete removes.
    QList<QUuid> idsToDelete() const;
    /// Deletes the ticked visible rows, reloads and leaves select mode.
    void performBulkDelete();
    /// Opens a row's thread: resets the selection, marks the row, then lets the session open it.
    void open(const ChatData& row);

Q_SIGNALS:
    void changed();
    /// A thread is being opened from the list.
    void threadOpened(const QUuid& thread);

private:
    QList<ChatData> rowsFor(const QList<BrainMessages>& threads) const;
    void keepTicksInStep(qsizetype previousCount);
    void onListChanged();

    ChatThreadOps& m_ops;
    ThreadSummaries m_summaries;
    QString m_searchText;
    QList<ChatData> m_chatData;
    QList<ChatData> m_filteredChatData;
    bool m_isSelectMode = false;
    QSet<QUuid> m_selectedChatIDs;
    QTimer m_reload;
    std::optional<QString> m_firstTitle;
};

} // namespace corvane::chat
