#pragma once

#include "chat/ChatThreadStore.h"
#include "foundation/Observable.h"

#include <QDateTime>
#include <QList>
#include <QLocale>
#include <QUuid>

#include <optional>

namespace corvane::chat {

/// One row of a thread list. `id` is new for every value made, so two rows built from the same
/// thread at different times differ; the thread itself is `origID`, the key of every opening,
/// selection and deletion.
struct ChatData
{
    ChatData() = default;
    ChatData(std::optional<QString> descriptiontext, std::optional<QUuid> origID, std::optional<QString> title,
        std::optional<QString> selectedBrain, std::optional<QDateTime> dateUpdated = {},
        std::optional<QList<QUuid>> messageRowCD = {}, std::optional<QString> model = {},
        std::optional<ModelPreference> modelPreference = {}, QString systemMsg = {},
        std::optional<QString> lastUserMessage = {}, bool selected = false, bool isHovered = false,
        QString selectedFile = {}, QString tone = {});

    QUuid id = QUuid::createUuid();
    std::optional<QString> descriptiontext;
    std::optional<QUuid> origID;
    std::optional<QString> title;
    std::optional<QString> selectedBrain;
    std::optional<QDateTime> dateUpdated;
    std::optional<QList<QUuid>> messageRowCD;
    std::optional<QString> model;
    std::optional<ModelPreference> modelPreference;
    QString systemMsg;
    std::optional<QString> lastUserMessage;
    bool selected = false;
    bool isHovered = false;
    QString selectedFile;
    QString tone;
    /// The id of the brain the thread was written under; none for the general chat and for
    /// threads written before brains were kept by id.
    std::optional<QUuid> brainId;

    bool operator==(const ChatData&) const = default;

    /// The row of a stored thread, as the list builders make it.
    static ChatData fromThread(const BrainMessages& thread, std::optional<QString> lastUserMessage = {});
};

/// The threads of one brain that the thread lists show, newest first, one page of 50 at a time
/// (`loadMore` reaches the older ones). Views follow `objectWillChange`; `reloader` flips to ask
/// them to rebuild their rows. GUI thread only.
class ChatListModel : public ObservableObject
{
    Q_OBJECT
public:
    static constexpr int pageSize = 50;

    explicit ChatListModel(ChatThreadStore& store, QObject* parent = nullptr);

    Published<bool> reloader { this, false };
    Published<QList<BrainMessages>> threadDetails { this };
    /// Matches no thread until one is selected.
    Published<QUuid> selectedUUID { this, QUuid::createUuid() };

    int savedThreadCount() const { return int(threadDetails.get().size()); }
    /// The brain whose threads the list holds.
    const QString& brainName() const { return m_brainName; }
    /// The id of that brain; none for the general chat.
    const std::optional<QUuid>& brainId() const { return m_brainId; }
    /// Whether the brain has threads beyond those loaded.
    bool hasMore() const { return m_total > savedThreadCount(); }
    int totalCount() const { return m_total; }

    /// Loads the newest page of the brain's threads (by its id when given, see
    /// `ChatThreadStore::brainPredicate`). A failed fetch keeps the list as it was.
    void fetchBrainMessages(const QString& title, const std::optional<QUuid>& brainId = std::nullopt);
    /// Adds the next page of older threads.
    void loadMore();
    /// Deletes every thread of the brain (by its id when given, see
    /// `ChatThreadStore::threadsOfBrain`), then shows the default brain's threads.
    Result<int> deleteBrainMessages(const QString& title, const std::optional<QUuid>& brainId = std::nullopt);
    void setData(QList<BrainMessages> data);
    void setSelection(const QUuid& uuid) { selectedUUID.set(uuid); }
    void refresh() { sendWillChange(); }
    void toggleReloader() { reloader.set(!reloader.get()); }

    ChatThreadStore& store() { return m_store; }

    /// The loaded thread with this id, or none.
    const BrainMessages* thread(const std::optional<QUuid>& id) const;

private:
    Result<QList<BrainMessages>> fetchPage(
        const QString& brain, const std::optional<QUuid>& brainId, int limit, int offset);

    ChatThreadStore& m_store;
    QString m_brainName = defaultBrainName;
    std::optional<QUuid> m_brainId;
    int m_total = 0;
};

/// The turns of a thread that its store does not hold yet: the one whose reply is still arriving
/// and finished ones whose write is still queued. A thread's first turn is stored only once its
/// reply has ended, so until then these are all the thread has.
class UnstoredTurns
{
public:
    virtual ~UnstoredTurns() = default;
    /// Oldest first; none for a thread with nothing in flight.
    virtual QList<MessageRow> unstoredTurns(const QUuid& thread) const = 0;
};

/// The row summaries of the thread lists. They count the thread's unstored turns with its stored
/// ones: a thread whose first reply is still arriving already has its question.
class ThreadSummaries
{
public:
    ThreadSummaries(ChatListModel& list, ChatThreadStore& store, const UnstoredTurns& unstored);

    /// Non-blank questions plus non-blank replies of the row's thread; 0 when it is gone.
    int getMessageCount(const ChatData& row) const;
    std::optional<QDateTime> getDateUpdated(const ChatData& row) const;
    /// The newest non-blank question without its context block, its first two non-empty lines
    /// trimmed and joined by one space.
    std::optional<QString> getLastUserMessagePreview(const ChatData& row) const;

    /// "5 min. ago", "2 days ago": the largest whole unit, abbreviated, in the locale's words; "now"
    /// for a date under a second old or ahead of `now`. Empty without a date.
    static QString formatTimeAgo(const std::optional<QDateTime>& date,
        const QDateTime& now = QDateTime::currentDateTime(), const QLocale& locale = {});

private:
    /// What the summaries read of one turn.
    struct TurnTexts
    {
        QString sendText;
        QString responseText;
        std::optional<QDateTime> date;
    };

    std::optional<BrainMessages> threadOf(const ChatData& row) const;
    /// The stored turns and then the unstored ones; an unstored turn stands in for its stored copy.
    QList<TurnTexts> turnsOf(const ChatData& row) const;

    ChatListModel& m_list;
    ChatThreadStore& m_store;
    const UnstoredTurns& m_unstored;
};

} // namespace corvane::chat
