#pragma once

#include "chat/ChatListModel.h"
#include "chat/ChatThreadsHost.h"
#include "chat/MessageRow.h"
#include "foundation/Result.h"

#include <QCoro/QCoroTask>
#include <QHash>
#include <QObject>

#include <chrono>
#include <functional>
#include <memory>

namespace corvane::chat {

/// What the thread operations read and write of the chat session. The session owns it; the
/// operations change it on the GUI thread and then emit `sessionChanged`.
struct ChatSessionState
{
    std::optional<QUuid> currentUUID;
    QString currentTitle;
    ModelPreference currentModel;
    QString currentTone;
    QString currentSystemMessage;
    QString selectedBrain = defaultBrainName;
    /// The id of the selected brain; none for the chat without a brain.
    std::optional<QUuid> selectedBrainId;
    int tokenSize = 0;
    int chatHistoryLimit = 20;
    QStringList fileFilterSelected;
    QList<MessageRow> messages;
    /// The row whose reply is still arriving, per thread.
    QHash<QUuid, MessageRow> activeStreamingMessages;
    bool isRightBarAvailable = false;
};

/// The conversation side of the session's current AI provider.
class ConversationProvider
{
public:
    virtual ~ConversationProvider() = default;
    virtual QString tone() const = 0;
    virtual QString systemMessage() const = 0;
    virtual void deleteHistoryList() = 0;
    virtual void updateSystemMsg(const QString& message) = 0;
    virtual void updateTone(const QString& tone) = 0;
    virtual void prependSummaryToHistory(const QString& summary) = 0;
    virtual void appendToHistoryList(const QString& userText, const QString& responseText) = 0;
};

/// Makes a short title for a thread from its first question.
class ThreadTitleGenerator
{
public:
    virtual ~ThreadTitleGenerator() = default;
    /// At most `maxLength` characters.
    virtual QCoro::Task<Result<QString>> generateThreadTitle(QString text, ModelPreference preference, int maxLength)
        = 0;
    /// As `generateThreadTitle`, asked in the redaction scope of the thread it is for (its brain
    /// and its id), so a placeholder in the title means what it means in that thread. By default
    /// the scope is not passed on.
    virtual QCoro::Task<Result<QString>> generateThreadTitleInScope(
        QString text, ModelPreference preference, int maxLength, QString brainKey, QUuid thread)
    {
        static_cast<void>(brainKey);
        static_cast<void>(thread);
        return generateThreadTitle(std::move(text), std::move(preference), maxLength);
    }
};

struct ChatThreadServices
{
    /// The session the threads serve: its provider, its model choice and the default model. None:
    /// nothing is replayed, a thread's own model is not applied and a new chat keeps the session's
    /// model.
    ChatThreadsHost* host = nullptr;
    std::shared_ptr<ThreadTitleGenerator> titles;
    /// The system headline of the brain with this name: none when there is no such brain or it has
    /// no headline.
    std::function<std::optional<QString>(const QString& brainName)> brainHeadline;
    QString defaultSystemMessage;
    QString genericSystemMessage;
    std::function<QDateTime()> now = [] {
        return QDateTime::currentDateTimeUtc();
    };
    /// How long a new thread waits after its first turn before asking for a title.
    std::chrono::milliseconds titleDelay { 2000 };
    /// Feeds the assistant's trace log with every stored turn.
    std::function<void(const MessageRow& row, const QString& brain, const QUuid& thread)> traceTurn;
    /// The user's own system message for the default chat (the "systemMessageDefault" setting);
    /// none when unset.
    std::function<std::optional<QString>()> defaultChatSystemMessage;
};

/// The brain a keyboard move in the brain menu highlights: the next (or previous) name, wrapping
/// around; the first (or last) when `current` is not in the list; none for an empty list.
std::optional<QString> brainAfterMove(const QStringList& brains, const QString& current, bool down);

/// The former default brain headline; threads of brains that still carry it get the current
/// generic system message.
extern const QString formerDefaultBrainHeadline;
/// The system message of the web-search chat.
extern const QString webSearchSystemMessage;
/// The system message of a chat followed from a palette answer of the web search.
inline const QString webSearchFollowUpSystemMessage
    = QStringLiteral("You are a helpful assistant. Answer only based on the given contexts. If you don't find it "
                     "within the contexts, answer 'I could not find the answer'.");
/// The default chat's system message while the user has set none of their own.
inline const QString plainDefaultSystemMessage = QStringLiteral("You are a helpful assistant.");

/// The thread operations of the chat session: creating threads, storing finished turns, titles,
/// chips and summaries, settings, deletions and opening a thread. Every write goes to the thread
/// it belongs to (found by id), whatever the session shows by then; the session's own state is
/// changed only for its current thread. GUI thread only.
class ChatThreadOps : public QObject, public UnstoredTurns
{
    Q_OBJECT
public:
    ChatThreadOps(ChatThreadStore& store, ChatListModel& list, ChatSessionState& session, ChatThreadServices services,
        QObject* parent = nullptr);

    ChatSessionState& session() { return m_session; }
    ChatListModel& list() { return m_list; }

    // ---- threads and turns ----
    /// Creates a thread of the session's brain and makes it the current one.
    Result<BrainMessages> createThreads(QString title, QUuid id, ModelPreference modelPref, QString systemMsg);
    /// Stores a finished turn; the write runs later on the event queue, and a loading of its thread
    /// before then shows the turn all the same. A thread that is not stored yet is created once.
    void updateThread(MessageRow message, QUuid thread, ModelPreference modelPref, bool loadMessages);
    /// Writes now, in the order they finished, the finished turns whose write still waits on the
    /// event queue: for a program that ends before the queue runs again.
    void writeQueuedTurns();
    /// Asks for a title for a thread still called "No Name" after the title delay.
    void updateTheardTitle(QUuid thread, QString text, ModelPreference modelPref);
    /// Names after their question, now, the threads whose title was still to come: for a program
    /// that ends before the title delay is over or the model has answered.
    void nameThreadsAwaitingTitles();
    /// Stores the title the user typed, trimmed and cut to 60 characters; no model rewrites it. An
    /// empty title changes nothing.
    Result<bool> renameTheard(QUuid thread, QString title);
    void persistHappyChips(QList<HappyChip> chips, QUuid messageId);
    /// Stores a summary on the thread it was made for.
    void saveConversationSummary(QUuid thread, QString summary, std::optional<QUuid> lastMessageID);
    /// Shows the chips under the session's row and stores them; dropped when the row is gone.
    void attachHappyChips(QUuid messageId, QList<HappyChip> chips);
    /// Reloads the thread list of a brain (keeping the pages loaded); by its id when given.
    void fetchBrainMessages(const QString& brain, const std::optional<QUuid>& brainId = std::nullopt);

    // ---- settings ----
    void updateModel(QUuid thread, ModelPreference modelPref);
    void updateTone(QUuid thread, QString tone);
    void updateSystemMsg(QUuid thread, QString systemMsg);
    void updateFile(QUuid thread, QString file);

    // ---- deleting ----
    void deleteThread(QUuid thread);
    void clearAllMessages(QUuid thread);
    void deleteMessage(std::optional<QUuid> thread, QUuid messageId, bool isResponse);
    /// Deletes every thread listed under the session's brain and leaves the session without a
    /// current thread.
    Result<int> deleteAllThreads();

    /// Starts a new thread of the session's brain ("default" for a hidden automatic brain) with
    /// `model`, or the default chat model when none is given, the tone reset and no file filter,
    /// and opens it.
    Result<BrainMessages> startNewChat(std::optional<ModelPreference> model = std::nullopt);
    /// Moves the chat to another brain (none for the general chat): its threads are listed and no
    /// thread is open.
    void switchBrain(const QString& brain, const std::optional<QUuid>& brainId = std::nullopt);

    // ---- opening ----
    /// Rebuilds the session from the current thread; runs later on the event queue, then calls
    /// `completion`.
    void loadOldMessages(std::function<void()> completion = {});
    /// Hands the open thread's turns (as shown, after its summary) to the session's provider again,
    /// in place of whatever history it held: a provider made for another model starts empty. The
    /// session's model and settings stay as they are. Without an open thread or a provider it
    /// does nothing.
    void replayOpenThread();
    /// Brings the shown system message in line with the open thread (when it has turns: its
    /// stored message, the provider left alone), or else with the selected brain, the web-search
    /// chat or the default chat, whose message the provider then takes too.
    void updateSystemMessage();
    /// The steps of a click on a thread row: they run on the event queue after the click.
    void openThread(const ChatData& row);
    /// Closes the open thread, so the session's brain shows its thread list with no row marked.
    void leaveThread();

    /// Saves the view context; false (logged) when the save failed.
    bool save();

    /// The finished turns of the thread whose write is still queued, then its turn whose reply is
    /// still arriving.
    QList<MessageRow> unstoredTurns(const QUuid& thread) const override;

Q_SIGNALS:
    /// The session's state was changed by an operation.
    void sessionChanged();
    /// A thread was given a title (generated or typed).
    void threadTitled(const QUuid& thread, const QString& title);

private:
    /// Reloads the list of the session's brain.
    void refreshList();
    /// The brain id the session takes on when it opens a thread written under these.
    std::optional<QUuid> brainIdOpening(
        const std::optional<QString>& threadBrain, const std::optional<QUuid>& threadBrainId) const;
    /// A finished turn whose write waits on the event queue.
    struct QueuedTurn
    {
        MessageRow message;
        QUuid thread;
        ModelPreference modelPref;
        bool loadMessages = false;
    };
    /// Writes the turn that has waited longest, if any is still waiting.
    void writeNextQueuedTurn();
    void writeTurn(MessageRow message, QUuid threadId, ModelPreference modelPref, bool loadMessages);
    QList<MessageRow> queuedTurnsOf(const QUuid& thread) const;
    void loadNow();
    void applyThreadSettings(const BrainMessages& thread, const QList<MessageRowCD>& records);
    void replayHistory(const BrainMessages& thread);
    /// The thread with this id if the session's brain lists it (loaded or not).
    std::optional<BrainMessages> listedThread(const QUuid& id);
    std::optional<BrainMessages> anyThread(const QUuid& id);
    BrainMessages newThreadRecord(const QString& title, const QUuid& id, const ModelPreference& modelPref,
        const QString& systemMsg, const QString& tone);
    void applyGeneratedTitle(QUuid thread, QString title, ModelPreference modelPref);
    bool isCurrent(const QUuid& thread) const { return m_session.currentUUID == thread; }
    ConversationProvider* provider() const { return m_services.host ? m_services.host->conversation() : nullptr; }
    QCoro::Task<void> titleTask(QUuid thread, QString text, ModelPreference modelPref);
    /// The name a thread takes from its question when no generated title comes; empty for a
    /// question with no words.
    static QString questionTitle(const QString& text);

    ChatThreadStore& m_store;
    ChatListModel& m_list;
    ChatSessionState& m_session;
    ChatThreadServices m_services;
    /// Finished turns whose write still waits on the event queue, in the order they finished, all
    /// threads together: written early at the end, they still go in that order.
    QList<QueuedTurn> m_queuedTurns;
    struct AwaitedTitle
    {
        QString question;
        ModelPreference modelPref;
    };
    /// Every thread whose title was asked for and has not come yet.
    QHash<QUuid, AwaitedTitle> m_awaitingTitles;
};

} // namespace corvane::chat
