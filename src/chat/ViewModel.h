#pragma once

#include "ai/tools/QueryClassifiers.h"
#include "brain/settings/OfflineModelReadiness.h"
#include "chat/AnswerRun.h"
#include "chat/AnswerRuns.h"
#include "chat/BrainContext.h"
#include "chat/ChatBannerBoard.h"
#include "chat/ChatBrains.h"
#include "chat/ChatClassification.h"
#include "chat/ChatInputs.h"
#include "chat/ChatModelSource.h"
#include "chat/ChatRoutes.h"
#include "chat/ChatThreads.h"
#include "chat/ContextBlocks.h"
#include "chat/MessageRow.h"
#include "chat/TurnRoute.h"
#include "chat/TurnWaits.h"
#include "foundation/CancelToken.h"
#include "foundation/ModelFileNames.h"
#include "foundation/Observable.h"
#include "foundation/RetryAfter.h"
#include "rag/RAGProgressState.h"
#include "store/Entities.h"
#include "text/ThinkingUpdate.h"

#include <QCoro/QCoroTask>
#include <QHash>
#include <QPointer>
#include <QTimer>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

namespace corvane {
class BaseAIProvider;
class Clock;
class SpeechSynthesizer;
} // namespace corvane

namespace corvane::chat {

/// The banner of a send refused because the thread is still answering.
inline const QString duplicateSendMessage = QStringLiteral(
    "A query is already processing in this chat. Please wait for it to complete before sending a new message.");
/// The banner of a message too large for the maker's service, and the error its row shows.
inline const QString messageTooLargeBanner = QStringLiteral(
    "Corvane supports 4k-120k tokens only, depending on the model. If you need higher limits, please try setting up "
    "an API key from a popular AI provider (OpenAI, Claude, Gemini).");
inline const QString messageTooLargeError = QStringLiteral("Message too large");

/// What the instructions editor shows while the default chat uses the generic system message.
inline const QString genericSystemMessageDisplay = QStringLiteral("You are a helpful assistant, answer in detail.");

/// The web addresses written in a message, in order, without repeats.
QStringList extractURLs(const QString& text);

/// What the chat session is built from besides its brains, classifiers and inputs. Only `threads`
/// and a provider are required; a route whose service is missing is never taken.
struct ViewModelServices
{
    /// The chat's threads, their store and the session state the thread operations share.
    ChatThreads* threads = nullptr;
    /// The session's models: the provider for each, the default and the program's model choice.
    /// Absent: the session makes no provider of its own, has no default, and a choice only
    /// records the model.
    std::shared_ptr<ChatModelSource> models;
    /// The brains' context service (the brain route); absent: a question to a brain with files fails.
    std::shared_ptr<BrainContextSource> brainContext;
    /// What each stored brain holds now: whether it has files to search, or answers from its
    /// instructions alone. Absent: no brain has files, and none is instruction-only.
    BrainFileErrorReporting* brainFiles = nullptr;
    std::shared_ptr<ChatAgentRoute> agent;
    std::shared_ptr<ChatWorkflowRoute> workflow;
    std::shared_ptr<ChatAssistantActions> assistantActions;
    /// Durations of the answer (throttle, silence bound); the system clock when absent.
    std::shared_ptr<const Clock> clock;
    /// Checks the on-device models the chat moves to; absent: nothing is checked.
    std::shared_ptr<OfflineModelReadiness> offlineReadiness;
    /// The system message of a chat without brain instructions, and the one that replaces the
    /// former default brain headline.
    QString defaultSystemMessage;
    QString genericSystemMessage;
    /// Reads replies aloud; absent: the chat has no speech.
    std::shared_ptr<SpeechSynthesizer> synthesizer;
    /// How long an answer may stay silent before it ends as an error (a stream that lost its end).
    std::chrono::milliseconds answerSilenceLimit { std::chrono::seconds(120) };
    /// How long a turn may wait for the AI service before the answer begins (its helper requests
    /// and the answer's own opening together): the sends' own time-out, after which the turn ends
    /// as an error rather than start another wait on a service that said nothing. A tenth of it
    /// (at most ten seconds) in, the chat says it is waiting.
    std::chrono::milliseconds firstAnswerLimit { std::chrono::seconds(300) };
};

/// A message as it is handed to the session; the rest of the turn (the thread, brain, model and
/// history) is the session's at the moment of sending.
struct ChatTurnRequest
{
    /// The user's text as typed.
    QString text;
    /// Files dropped on the message: local paths or file addresses.
    QStringList filesDropped;
    /// The workflows the message mentions.
    QStringList names;
    /// Passed on to the stored turn, as a message sent while a thread loads.
    bool loadMessage = false;
    /// The user turned agent mode on.
    bool agentic = false;
    /// The brain files the user focused the question on.
    QStringList fileFilter;
};

/// The chat session of a chat window: its threads and turns, the send pipeline and the answers
/// streaming into them. One answer per thread at a time; answers of different threads run side by
/// side, each saved into its own thread.
///
/// Rows of the open thread are in `messages()`; a streaming reply rewrites its row in place and
/// `rowChanged` names it. GUI thread only.
class ViewModel : public ObservableList, private TurnRouteHost
{
    Q_OBJECT
public:
    /// `brains`, `classification` and `inputs` must outlive the session.
    ViewModel(ViewModelServices services, ChatBrains& brains, ChatClassification& classification, ChatInputs& inputs,
        std::shared_ptr<BaseAIProvider> api, QObject* parent = nullptr);
    ~ViewModel() override;

    // ---- state ----
    ChatSessionState& session();
    const QList<MessageRow>& messages() const;
    std::optional<QUuid> currentUUID() const;
    const QList<ChatBanner>& errorListView() const { return m_banners.banners(); }
    void dismissBanner(const QUuid& id);
    /// The composer's text; not published.
    QString inputMessage;
    /// Whether the provider hides the user's side of the message a window was opened with.
    bool hideFirst = false;
    /// Files an assistant reply attached to the conversation: they go with every message that
    /// drops none, until a message drops its own.
    QStringList assistantInlineFiles;

    /// The session's provider (the one that is copied for every answer).
    const std::shared_ptr<BaseAIProvider>& api() const { return m_api; }
    /// Re-targets the session at another provider (a model switch); running answers keep theirs.
    void updateChatViewModel(std::shared_ptr<BaseAIProvider> api);
    /// The open thread's turns go into the session's provider again (a new provider starts
    /// empty), so a model switched mid-thread still knows the conversation.
    void replayOpenThread();
    double temperature() const { return m_temperature; }

    // ---- model and tone ----
    /// The chat feature's default model (an empty preference when none is stored).
    ModelPreference getDefaultChatModel() const;
    /// The user picked the chat's model by hand; the next move to the same brain keeps it once.
    bool modelExplicitlySetByUser() const { return m_modelExplicitlySetByUser; }
    void setModelExplicitlySetByUser(bool value) { m_modelExplicitlySetByUser = value; }
    /// A model choice of the chat (the chat settings, or an assistant action): the chat moves to
    /// it and remembers that the user chose it.
    void onTapModelSettings(const ModelPreference& value);
    /// Moves the chat to a brain, or to none: picks the chat's model (a model the user chose by
    /// hand survives one move to the same brain; else the brain's own model; else the default),
    /// gives the chat a new provider with the brain's instructions, checks on-device models, and
    /// reloads the open thread into the new provider. The thread list is the caller's.
    void updateChatViewModel(const std::optional<BrainItemNew>& brain);
    /// Checks an on-device chat model before the chat uses it; returns at once.
    void checkOfflineChatModelReadiness(const QString& modelName);
    /// Checks the on-device model that indexed a brain before the chat searches it; returns at once.
    void checkOfflineEmbeddingModelReadiness(const QString& modelName);
    /// Shows how a model fetched or started after its prompt is coming along, in one banner.
    void showModelPreparation(const ModelPreparation& preparation);
    /// A tone for the chat: the provider writes in it from the next message, and the open thread
    /// keeps it. "default" is no tone.
    void onTapToneSettings(const QString& tone);
    /// Clamped to 0…2, the range every service accepts; a value that is not a number is ignored.
    void setTemperature(double temperature);
    /// Changes only the model id of the session's provider: its service and the chat's recorded
    /// model stay as they were.
    void updateModel(const QString& model);
    /// The system prompt the instructions editor shows.
    QString getSystemMessage() const;

    /// Whether an answer runs for this thread (a send to it would be refused).
    bool isThreadStreaming(const std::optional<QUuid>& thread) const;
    /// Whether any thread is answering.
    bool hasActiveStreaming() const { return !m_runs.isEmpty(); }
    /// An answer runs for the thread on screen.
    bool isInteractingWithChatGPT() const { return isThreadStreaming(currentUUID()); }
    /// The retrieval progress of the thread on screen: its latest brain retrieval, until the
    /// thread's next message.
    std::shared_ptr<RAGProgressState> ragProgressState() const;
    /// The run answering a thread, if any.
    std::shared_ptr<const AnswerRun> runFor(const QUuid& thread) const;

    // ---- sending ----
    /// The composer's send: clears the composer, sends with the chat's file filter, then clears
    /// the filter.
    QCoro::Task<void> sendTapped(QString text, QStringList fileDroped, QStringList names, bool agenticChatMode);
    /// Sends a message into the current thread (creating it for the first message). Returns once
    /// the answer has started (or the send was refused); the answer goes on by itself.
    QCoro::Task<void> send(ChatTurnRequest request);
    /// Sends a message on the user's behalf (the question a chat window was opened with): the
    /// provider takes `hideFirst`, the composer is cleared, and the send runs by itself. An empty
    /// input sends nothing.
    void sendLocal(const QString& input, bool hideFirst = false, bool loadMessage = false);
    /// Whether the next answer searches the brain whatever the follow-up check says: raised by the
    /// first message of a session, lowered when a reply completes.
    bool reloadSessionContext() const { return m_reloadSessionContext; }
    /// The composer's "New brain search": the next question to the brain searches it again.
    void setReloadSessionContext(bool value);

    // ---- stop and retry ----
    /// Ends the thread's answer at whatever step it is in; the turn is saved as stopped with the
    /// text received so far.
    void stopThread(const QUuid& thread);
    /// Stops the answer of the thread on screen.
    void stopCurrentOperation();
    /// Ends every answer still arriving, as `stopThread` ends one.
    void stopAllAnswers();
    void stopTask() { stopCurrentOperation(); }
    /// Sends the user's question of `message` again, replacing that turn (on screen and stored).
    QCoro::Task<void> retry(MessageRow message, bool agenticChatMode);
    /// Takes the first row with the message's id off the screen (whichever place it holds); the
    /// stored turn is not touched.
    void removeLastMessage(const MessageRow& message);

    /// The conversation side of the session's provider, for the thread operations.
    ConversationProvider* conversation() const;

    // ---- speech ----
    /// Reads the last reply aloud from its start, ending whatever was being read.
    void speakLastResponse();
    /// Ends the reading at once.
    void stopSpeaking();
    /// Empties the chat on screen and the provider's conversation; the stored thread stays.
    void clearMessages();

    // ---- references ----
    /// The passages of the latest turn that was answered with a context block, written into that
    /// same turn (never into a later one answered without retrieval).
    void extractAndLoadReferences();

Q_SIGNALS:
    /// The first message of an empty chat was sent; the object is the composer's text.
    void chatInitiated(const QString& inputMessage);
    /// A run ended (completed, failed or stopped) and its turn was handed to the store.
    void answerFinished(const QUuid& thread, const QUuid& runId);
    /// A streamed reply completed in a chat with a brain: the model that gave it and the brain
    /// (its id, or its name when the chat knows no id). Failed and stopped runs never count.
    void brainReplyCompleted(const ModelPreference& model, const QString& brain);
    /// The chat's model changed (a choice, a thread or brain opened with its own model).
    void chatModelChanged(const ModelPreference& model);

private:
    /// Shows a handled assistant reply in the run's row and saves the turn.
    void completeAssistantReply(const std::shared_ptr<AnswerRun>& run, AssistantActionReply reply);
    /// After an instructions action: the open brain's chat answers with the brain's instructions
    /// as they are now, from the next message on.
    void refreshBrainInstructions(const QString& brainName);
    /// Puts model-suggested chips under a saved assistant turn, once they arrive.
    QCoro::Task<void> attachLaterChips(QUuid messageId, std::function<QCoro::Task<QList<HappyChip>>()> laterChips);
    void announceModelIfChanged();
    /// Makes the adapter a message is sent with when the chat has none yet, falling back to the
    /// chat feature's model while the chat has chosen none.
    void ensureSendingProvider();
    QCoro::Task<void> runAnswer(std::shared_ptr<AnswerRun> run);
    /// The text of the run's attached files (the assistant's, when the message drops none) and of
    /// the pages it links to, within half the model's window; none once the session is gone or the
    /// run was stopped meanwhile (the stop is saved).
    QCoro::Task<std::optional<QString>> readInputs(std::shared_ptr<AnswerRun> run);
    /// The files `readInputs` reads: those dropped on the message, else the assistant's.
    QStringList attachedFiles(const AnswerRun& run) const;
    /// Reads the run's attached files (a recording heard, a picture's text recognised) before its first request
    /// (`AnswerRun::readFirst`) when its requests are redacted, so the conversation knows their people first;
    /// `readInputs` then takes that text. False once the session is gone or the run was stopped meanwhile (the stop is
    /// saved).
    QCoro::Task<bool> readAttachedFiles(std::shared_ptr<AnswerRun> run);
    /// Condenses older turns of the run's thread when the provider finds the history too long, and
    /// stores the summary with that thread (whichever thread is on screen by then).
    QCoro::Task<void> refreshConversationSummary(QUuid thread, QList<MessageRow> rows);
    /// Asks the classifier; false when the run was answered on the spot or abandoned.
    QCoro::Task<bool> classifyRun(std::shared_ptr<AnswerRun> run);
    /// Saves a follow-up the earlier turns already answer, without an answer task.
    void answerFromContext(const std::shared_ptr<AnswerRun>& run, const QString& answer);
    /// The copy of the session's provider that the classifier talks on (fresh history), its waits
    /// told and the turn's stop reaching it as for the answer's own.
    std::shared_ptr<BaseAIProvider> helperProvider(const std::shared_ptr<AnswerRun>& run) override;
    QCoro::Task<void> readStream(std::shared_ptr<AnswerRun> run, TextStream stream);
    /// Shows the run's text held back by the update interval once `after` has passed, unless a
    /// later piece, the run's end or a newer run of its thread came first.
    void showHeldText(const std::shared_ptr<AnswerRun>& run, std::chrono::milliseconds after);
    std::shared_ptr<BaseAIProvider> turnProvider(const AnswerRun& run, bool freshHistory) const override;
    void publishStreamingRow(AnswerRun& run) override;
    void completeReply(const std::shared_ptr<AnswerRun>& run);
    void failReply(const std::shared_ptr<AnswerRun>& run, const AppError& error);
    /// Ends a run the user stopped: the turn keeps what arrived (maybe nothing), is stored as
    /// stopped and is never handed back to the model as an answer.
    void stopReply(const std::shared_ptr<AnswerRun>& run);
    /// Saves a failed or stopped turn with the question as typed (never the context block) and
    /// ends the run.
    void saveUnfinishedTurn(const std::shared_ptr<AnswerRun>& run);
    /// Removes the run's registrations, but only while they are still this run's.
    void releaseRun(const AnswerRun& run);
    /// Replaces the row with this id on screen, if the thread is on screen and the row is there.
    bool replaceVisibleRow(const QUuid& thread, const MessageRow& row);
    bool isOnScreen(const QUuid& thread) const;

    ViewModelServices m_services;
    ChatBrains& m_brains;
    ChatClassification& m_classification;
    ChatInputs& m_inputs;
    std::shared_ptr<BaseAIProvider> m_api;
    std::unique_ptr<ConversationProvider> m_conversation;
    double m_temperature = 0.3;
    bool m_reloadSessionContext = false;
    bool m_modelExplicitlySetByUser = false;
    bool m_modelCheckQueued = false;
    std::optional<ModelPreference> m_announcedModel;
    ChatBannerBoard m_banners;
    AnswerRuns m_runs;
    TurnWaits m_waits;
    TurnRoute m_route;
};

} // namespace corvane::chat
