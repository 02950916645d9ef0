#pragma once

#include "ai/provider/ProviderEnvironment.h"
#include "ai/provider/ProviderMetaManager.h"
#include "ai/provider/ProviderRedactor.h"
#include "ai/tools/ToolTypes.h"
#include "ai/wire/ChatRecords.h"
#include "foundation/CancelToken.h"
#include "foundation/HttpClient.h"
#include "foundation/Result.h"
#include "foundation/TextStream.h"
#include "vocabulary/AIProviderEnum.h"

#include <QCoro/QCoroTask>

#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

namespace corvane {

struct MessageRow
{
    QString sendText;
    std::optional<QString> responseText;
};

/// Error texts of the sends: "Bad Response: 502", "Invalid response", … (the description is the text).
inline const QString providerErrorDomain = QStringLiteral("AIProvider");
inline AppError textError(const QString& text)
{
    return AppError(providerErrorDomain, 1, text);
}
/// A stream stopped by the user where an answer was required (the agent stream).
inline AppError cancellationError()
{
    return AppError(QStringLiteral("OpenAIProvider"), 999, QStringLiteral("Cancelled"));
}

/// What one event line of a streamed reply carries: a text piece, an error the service reported
/// inside the stream, or nothing.
struct IncomingContent
{
    std::optional<QString> piece;
    std::optional<AppError> error;
};

/// The common base of every chat provider: conversation history, request building in the
/// chat-completions dialect, redaction around every outbound request, streamed and whole sends,
/// trimming and summarising. Adapters override what their service does differently.
///
/// Threading: a provider lives on the GUI thread, where its sends run (the HTTP client is bound to
/// it). The history is also guarded by its own mutex so that copies and counts taken elsewhere see
/// whole exchanges; the mutex is never held across an await. One send runs at a time on one object;
/// a feature that needs a parallel conversation works on a copy.
///
/// Providers are always held by `std::shared_ptr` (the sends keep themselves alive while they run).
class BaseAIProvider : public std::enable_shared_from_this<BaseAIProvider>
{
public:
    struct Options
    {
        QString apiKey;
        QString model = QStringLiteral("gpt-3.5-turbo");
        QString systemPrompt = QStringLiteral("You are a helpful assistant.");
        double temperature = 0.5;
        bool hideFirst = false;
        bool formatMD = false;
        std::optional<ModelPreference> modelPreference;
    };

    BaseAIProvider(std::shared_ptr<const ProviderEnvironment> environment, Options options);
    virtual ~BaseAIProvider();
    BaseAIProvider& operator=(const BaseAIProvider&) = delete;

    /// A new object of the receiver's own class with its settings and a role-and-content copy of
    /// its history; it does not inherit the skip flag, the redaction scope or a running stream.
    virtual std::shared_ptr<BaseAIProvider> clone() const = 0;
    std::shared_ptr<BaseAIProvider> copy() const { return clone(); }
    std::shared_ptr<BaseAIProvider> copyWithFreshHistory() const;
    std::shared_ptr<BaseAIProvider> copyWithConversationHistory(std::vector<wire::Message> messages) const;

    /// The service this adapter talks to.
    virtual AIProviderEnum kind() const = 0;
    /// A new preference naming the adapter's service and its current model.
    ModelPreference getModelPreference() const;

    // ---- settings ----
    QString model;
    QString tone;
    bool hideFirst = false;
    double temperature = 0.5;
    bool isStream = false;
    std::optional<ModelPreference> modelPreference;
    QString apiKey;
    std::map<QString, QString> headers;
    QString openAIEndpoint = QStringLiteral("https://api.openai.com/v1/chat/completions");
    QString corvaneAIEndpoint = QStringLiteral("https://ai.corvane.app/v1/chat/completions");

    // ---- redaction, set by the caller before a call ----
    std::optional<QString> redactionBrainId;
    std::optional<QString> redactionContextId;
    bool skipRedaction = false;
    std::optional<RedactionSummary> lastRedactionSummary;

    const wire::Message& systemMessage() const { return m_systemMessage; }

    /// The adapter's model lists; empty in the base.
    virtual QStringList availableModels() const { return {}; }
    virtual QStringList availableChatModels() const { return {}; }

    // ---- request building ----
    /// Takes over a saved connection and says whether it works; the base accepts any.
    virtual QCoro::Task<bool> setup(ProviderMeta meta);
    /// The key with surrounding white space removed; a key holding a line break is refused (it
    /// would split the header it is sent in).
    Result<QString> getAPIKey() const;
    virtual QString getEndpoint() const { return {}; }
    virtual QCoro::Task<void> setHeaders();
    virtual void applyRequestSignature() { }
    virtual int getMaxtokenFor(const QString& model) const;
    /// Rebuilds the request from `getEndpoint()` and `headers`; an invalid endpoint keeps the old one.
    virtual void setURLRequest();
    const HttpRequest& urlRequest() const { return m_urlRequest; }

    virtual void updateModel(const QString& newModel);
    void updateTone(const QString& newTone);
    void updateSystemMsg(const QString& message);

    wire::Message getSystemMessage() const;
    QString getTrainingExamples(const QString& toneName) const;
    /// System message, history (oldest first, `dropOldest` of it left out), then the user text, each
    /// with retrieved context split into cacheable blocks.
    virtual std::vector<wire::Message> generateMessages(
        const QString& text, bool stream = true, std::size_t dropOldest = 0) const;
    /// The adapter's model is served by a Responses-style endpoint ("/responses"); only the OpenAI
    /// adapter says yes, and the base then builds and reads that dialect.
    virtual bool usesResponsesAPI() const { return false; }
    /// The OpenAI adapter's search models take no temperature.
    virtual bool isSearchPreviewModel() const { return false; }
    virtual bool isChatModel(const QString&) const { return true; }
    static bool isReasoningModel(const QString& model);
    static bool useMaxCompletionTokens(const QString& model);
    QString getModelMatch(const QString& name) const;
    /// The encoded body; sets `model` to the id actually sent.
    virtual Result<QByteArray> jsonBody(const QString& text, bool stream = true, std::size_t dropOldest = 0);

    // ---- history ----
    void appendToHistoryList(const QString& userText, const QString& responseText);
    void updateHistory(const std::vector<MessageRow>& rows);
    void deleteHistoryList();
    std::vector<wire::Message> history() const;
    /// Changes every time the history is replaced or cleared, so work that read it before an await
    /// can tell whether it still describes the same conversation.
    quint64 historyGeneration() const;

    // ---- redaction hooks ----
    std::optional<QString> redactionSkipReason() const;
    QString currentRedactionBrainId() const;
    QString redactOutboundTextIfNeeded(const QString& text, const QString& logLabel);
    QString deAnonymizeIfNeeded(const QString& text, const QString& logLabel) const;
    QString redactForToolCalling(const QString& text);

    // ---- replies ----
    virtual IncomingContent getIncomingContent(const QByteArray& line) const;
    virtual Result<QString> getMessage(const QByteArray& data) const;

    /// The reply as a stream of pieces. Throws (as `AppException`) only for failures before the
    /// request leaves; every failure of the exchange ends the returned stream with an error.
    virtual QCoro::Task<TextStream> sendMessageStream(QString text);
    /// The whole reply with the real values put back. Throws every failure as `AppException`.
    virtual QCoro::Task<QString> sendMessage(QString text);
    /// The workflow step's lean streamed send: no retry, no usage event, the 60 s time-out.
    QCoro::Task<TextStream> sendAgentStream(
        QString message, bool stream = true, double temperature = 0.0, QString system = QString());
    /// Replays stored event lines (one per message content) as a stream, a short pause before each
    /// piece, and merges the replayed text into the last answer of the history.
    TextStream createStreamFromMessages(std::vector<wire::Message> messages);
    /// Ends the stream that is being read, keeping what arrived. Affects nothing else: a stop
    /// pressed after a reply ended, or while nothing streams, is forgotten.
    void stopStream();

    /// Marks the first chat in the synced store once and records "User.Chat.First".
    void iCloudSetChatInitiated(const QString& key);

    // ---- context window ----
    /// Removes thinking blocks and keeps the newest `suffixLimit` messages (10 when -1).
    void checkHistoryContext(int suffixLimit = -1);
    /// Estimated tokens: user-perceived characters over a per-language ratio, rounded up.
    int calculateTokenCount(const QString& text) const;
    int calculateHistoryTokens() const;
    /// 80 % of the model's context window by the table of known model families; 3000 when unknown.
    int getContextWindowLimit() const;
    /// Keeps the history within `suffixLimit` messages (20 when -1) and 80 % of the model's window,
    /// replacing the oldest messages by a summary where the window is large. The new summary when one
    /// was made and put in front of the history, else nothing. Never fails.
    ///
    /// The summary is written on a provider of its own, so this provider's request, scope and history
    /// are never touched while it is awaited; a summary of a conversation that was replaced meanwhile
    /// (another thread loaded) is dropped.
    QCoro::Task<std::optional<QString>> checkHistoryContextWithSummarization(
        int suffixLimit = -1, bool summarize = true);
    /// Puts a summary stored with a thread in front of its restored history.
    void prependSummaryToHistory(const QString& summary);
    static const QString& compactSummarySystemPrompt();

    // ---- tool calling (the base supports none) ----
    virtual bool supportsToolCalling() const { return false; }
    virtual QCoro::Task<Result<ToolCallResponse>> sendMessageWithTools(
        QString message, std::vector<ToolDefinition> tools, std::optional<QString> systemPrompt);
    virtual QCoro::Task<Result<QString>> sendToolResult(QString toolCallId, QString toolName, QString content);
    virtual std::vector<nlohmann::json> buildToolsArray(const std::vector<ToolDefinition>& tools) const;
    virtual Result<std::vector<ToolCallResult>> parseToolCalls(const QByteArray& data) const;

    const std::shared_ptr<const ProviderEnvironment>& environment() const { return m_environment; }

protected:
    /// Copies the settings of `other`, its history as role and content only, and gives the copy a
    /// request that goes nowhere until its own `setURLRequest()` runs.
    BaseAIProvider(const BaseAIProvider& other);

    /// The Responses-style body of messages that are ready to leave (redaction already applied).
    virtual Result<QByteArray> jsonBodyResponses(std::vector<wire::Message> messages, bool stream);
    /// One line of a Responses-style event stream.
    virtual IncomingContent getIncomingContentResponses(const QByteArray& line) const;

    HttpRequest m_urlRequest;

private:
    // The history mutex is not recursive: never call a public history operation from inside `fn`.
    template<typename Fn> auto withHistory(Fn&& fn) const
    {
        std::lock_guard lock(m_historyMutex);
        return fn(std::as_const(m_historyList));
    }
    template<typename Fn> auto withHistory(Fn&& fn)
    {
        std::lock_guard lock(m_historyMutex);
        return fn(m_historyList);
    }
    void mergeLocked(std::vector<wire::Message>& history, const QString& role, const QString& content) const;
    wire::Message userMessageForHistory(const QString& userText) const;
    std::vector<wire::Message> redactedForSending(std::vector<wire::Message> messages);
    void applyPlaceholderSystemPromptIfNeeded();
    QString conversationScope();

    struct SendPolicy;
    static QCoro::Task<TextStream> streamedSend(std::shared_ptr<BaseAIProvider> self, QString text, SendPolicy policy);
    static QCoro::Task<QString> wholeSend(std::shared_ptr<BaseAIProvider> self, QString text);
    static TextStream readReply(std::weak_ptr<BaseAIProvider> self, HttpStream stream, QString sentText,
        CancelToken stop, bool failWhenStopped);
    static TextStream replayLines(
        std::weak_ptr<BaseAIProvider> self, std::vector<wire::Message> messages, CancelToken stop);
    static TextStream oneShotStream(std::shared_ptr<BaseAIProvider> self, QString text);
    /// The request of one attempt; throws `AppException` when the body cannot be built.
    HttpRequest preparedRequest(
        const QString& sentText, bool stream, std::size_t dropOldest, std::chrono::seconds quietLimit);
    QString overflowHint() const;
    /// A key goes only to the service it was saved for: the prepared request must address the
    /// origin of the adapter's own endpoint. A stale request (an endpoint that no longer forms an
    /// address keeps the previous one) is refused rather than sent.
    Result<void> checkKeyDestination() const;
    bool requestMatchesDialect() const;
    void recordChatError(const AppError& error, const QString& callerText) const;

    int calculateMessagesToTrimForTokenLimit(int tokenLimit) const;
    /// The provider that writes summaries: a cheap model for the maker's service, else a fresh copy
    /// of this one. Never this object itself.
    std::shared_ptr<BaseAIProvider> createSummarizationProvider() const;
    QString summarizerModel() const;
    void keepNewestLocked(std::vector<wire::Message>& history, int limit) const;
    static QCoro::Task<std::optional<QString>> summarizeHistory(
        std::shared_ptr<BaseAIProvider> self, int suffixLimit, bool summarize);
    static QCoro::Task<QString> generateConversationSummary(std::shared_ptr<BaseAIProvider> writer,
        std::vector<wire::Message> messages, bool hasPreviousSummary, bool cheapWriter);

    std::shared_ptr<const ProviderEnvironment> m_environment;
    wire::Message m_systemMessage;
    bool m_formatMD = false;
    mutable std::mutex m_historyMutex;
    std::vector<wire::Message> m_historyList;
    quint64 m_historyGeneration = 0;
    std::optional<QString> m_lastRedactionScopeId;
    // Redaction of this send applies to the history too, with the same brain and scope.
    std::optional<std::pair<QString, QString>> m_sendRedaction;
    // A scope of its own per conversation when the caller gives none, so placeholder numbering
    // never restarts between turns.
    QString m_conversationScope;
    CancelToken m_currentStop;
};

} // namespace corvane
