#pragma once

#include "ai/provider/ChatCompletionsDialect.h"
#include "ai/provider/ConversationHistory.h"
#include "ai/provider/ConversationRedaction.h"
#include "ai/provider/Exchange.h"
#include "ai/provider/HistoryCompactor.h"
#include "ai/provider/ProviderContextWindow.h"
#include "ai/provider/ProviderEnvironment.h"
#include "ai/provider/ProviderMetaManager.h"
#include "ai/provider/ProviderRedactor.h"
#include "ai/provider/ProviderSending.h"
#include "ai/provider/ResponsesDialect.h"
#include "ai/tools/ToolTypes.h"
#include "ai/wire/ChatRecords.h"
#include "foundation/CancelToken.h"
#include "foundation/HttpClient.h"
#include "foundation/Result.h"
#include "foundation/RetryAfter.h"
#include "foundation/TextStream.h"
#include "vocabulary/AIProviderEnum.h"

#include <QCoro/QCoroTask>

#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace corvane {

/// A stream stopped by the user where an answer was required (the agent stream).
inline AppError cancellationError()
{
    return AppError(QStringLiteral("OpenAIProvider"), 999, QStringLiteral("Cancelled"));
}

/// A streamed reply that stopped before the service's end marker (a connection cut that the
/// transfer itself did not notice).
inline AppError replyCutError()
{
    return AppError(httpErrorDomain, int(HttpError::Network),
        QStringLiteral("The connection to the AI service was cut before the answer was complete."));
}

/// The common base of every chat provider: settings, request building, streamed and whole sends.
/// It is made of parts it owns: the conversation history (`ConversationHistory`), the request
/// dialects (`ChatCompletionsDialect`, `ResponsesDialect`), the conversation's redaction
/// (`ConversationRedaction`), the fitting of the history into the model's window
/// (`ProviderContextWindow`) and the sends with their retries and stops (`ProviderSending`). Adapters
/// override what their service does differently.
///
/// Threading: a provider lives on the GUI thread, where its sends run (the HTTP client is bound to
/// it). The history guards itself, so copies and counts taken elsewhere see whole exchanges. One
/// send runs at a time on one object; a feature that needs a parallel conversation works on a copy.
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
    /// `clone()`, kept track of: the copy works for the same request as this provider (a helper's
    /// question before the answer), so it tells the waits this one tells and a stop of this one
    /// stops it too.
    std::shared_ptr<BaseAIProvider> copy() const;
    std::shared_ptr<BaseAIProvider> copyWithFreshHistory() const;
    std::shared_ptr<BaseAIProvider> copyWithConversationHistory(std::vector<wire::Message> messages) const;

    /// The service this adapter talks to.
    virtual AIProviderEnum kind() const = 0;
    /// A new preference naming the adapter's service and its current model.
    ModelPreference getModelPreference() const;

    // ---- settings ----
    const QString& model() const { return m_model; }
    void setModel(QString model) { m_model = std::move(model); }
    const QString& tone() const { return m_tone; }
    void setTone(QString tone) { m_tone = std::move(tone); }
    bool hideFirst() const { return m_hideFirst; }
    void setHideFirst(bool hideFirst) { m_hideFirst = hideFirst; }
    double temperature() const { return m_temperature; }
    void setTemperature(double temperature) { m_temperature = temperature; }
    /// Whether the current send streams; set by the sends.
    bool isStream() const { return m_isStream; }
    const std::optional<ModelPreference>& modelPreference() const { return m_modelPreference; }
    void setModelPreference(std::optional<ModelPreference> preference) { m_modelPreference = std::move(preference); }
    const QString& apiKey() const { return m_apiKey; }
    void setAPIKey(QString apiKey) { m_apiKey = std::move(apiKey); }
    /// The header fields copied into the request by `setURLRequest()`.
    const std::map<QString, QString>& headers() const { return m_headers; }
    void setHeader(const QString& name, QString value) { m_headers[name] = std::move(value); }
    void removeHeader(const QString& name) { m_headers.erase(name); }
    const QString& openAIEndpoint() const { return m_openAIEndpoint; }
    void setOpenAIEndpoint(QString endpoint) { m_openAIEndpoint = std::move(endpoint); }
    const QString& corvaneAIEndpoint() const { return m_corvaneAIEndpoint; }
    void setCorvaneAIEndpoint(QString endpoint) { m_corvaneAIEndpoint = std::move(endpoint); }

    // ---- redaction, set by the caller before a call ----
    const std::optional<QString>& redactionBrainId() const { return m_redaction.brainId(); }
    void setRedactionBrainId(std::optional<QString> brainId) { m_redaction.setBrainId(std::move(brainId)); }
    const std::optional<QString>& redactionContextId() const { return m_redaction.contextId(); }
    void setRedactionContextId(std::optional<QString> contextId) { m_redaction.setContextId(std::move(contextId)); }
    /// The conversation the requests belong to: the caller's context, else this conversation's own
    /// (shared by its copies).
    QString conversationScope() const { return m_redaction.scope(); }
    bool skipRedaction() const { return m_redaction.skip(); }
    void setSkipRedaction(bool skip) { m_redaction.setSkip(skip); }
    /// What the last outbound redaction replaced, read by the chat to show with the answer.
    const std::optional<RedactionSummary>& lastRedactionSummary() const { return m_redaction.lastSummary(); }
    void setLastRedactionSummary(std::optional<RedactionSummary> summary)
    {
        m_redaction.setLastSummary(std::move(summary));
    }

    const wire::Message& systemMessage() const { return m_systemMessage; }

    /// The adapter's model lists; empty in the base.
    virtual QStringList availableModels() const { return {}; }
    virtual QStringList availableChatModels() const { return {}; }

    // ---- request building ----
    /// Takes over a saved connection and says whether it works; the base accepts any.
    virtual QCoro::Task<bool> setup(ProviderMeta meta);
    /// The last `setup` refused because its check got no answer (no network, no such host, a
    /// server that is not running), not because the service refused the key.
    bool setupGotNoAnswer() const { return m_setupGotNoAnswer; }
    /// The key with surrounding white space removed; a key holding a line break is refused (it
    /// would split the header it is sent in).
    Result<QString> getAPIKey() const;
    virtual QString getEndpoint() const { return {}; }
    /// The server this provider sends to as words for the user name it: its host, with the port
    /// when it is not the scheme's own; never the path, the query or a key. Empty for a provider
    /// that sends nowhere.
    QString serverName() const;
    /// A failure of this provider's service (a refusal, a connection it did not take, a reply it
    /// garbled) with a last line naming the server ("Server: api.example.com"); any other error,
    /// and one that names it already, as it is.
    AppError withServerNamed(const AppError& error) const;
    virtual QCoro::Task<void> setHeaders();
    virtual void applyRequestSignature() { }
    virtual int getMaxtokenFor(const QString& model) const;
    /// Rebuilds the request from `getEndpoint()` and `headers`; an invalid endpoint keeps the old one.
    virtual void setURLRequest();
    const HttpRequest& urlRequest() const { return m_urlRequest; }

    virtual void updateModel(const QString& newModel);
    void updateTone(const QString& newTone);
    /// A system message of the program's own: it leaves as written.
    void updateSystemMsg(const QString& message);
    /// Whether the system message is the user's (a brain's instructions, one the user wrote): then
    /// it is redacted as the question is. A new `updateSystemMsg` makes it the program's again.
    void setSystemMessageIsUsers(bool users) { m_systemIsUsers = users; }
    bool systemMessageIsUsers() const { return m_systemIsUsers; }

    /// The system message with the Markdown request and the tone's instruction after it; where it
    /// carries a saved tone's samples, everything else in it is marked as the program's.
    wire::Message getSystemMessage() const;
    /// The instruction of `toneName` (see `corvane::getTrainingExamples`), saved tones read from
    /// the environment's tone store.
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
    virtual QString getModelMatch(const QString& name) const;
    /// The encoded body; sets `model` to the id actually sent.
    virtual Result<QByteArray> jsonBody(const QString& text, bool stream = true, std::size_t dropOldest = 0);

    // ---- history ----
    void appendToHistoryList(const QString& userText, const QString& responseText);
    void updateHistory(const std::vector<Exchange>& rows);
    void deleteHistoryList();
    /// Keeps the oldest `count` messages and drops the rest: the agent's own exchanges after the
    /// conversation it was started with.
    void truncateHistory(std::size_t count);
    std::vector<wire::Message> history() const;
    /// Changes every time the history is replaced or cleared, so work that read it before an await
    /// can tell whether it still describes the same conversation.
    quint64 historyGeneration() const;

    // ---- redaction hooks ----
    std::optional<QString> redactionSkipReason() const;
    QString currentRedactionBrainId() const;
    QString redactOutboundTextIfNeeded(const QString& text, const QString& logLabel);
    /// `redactOutboundTextIfNeeded` with the redaction on the program's workers: the detector reads a long text for
    /// tens of milliseconds, which the thread that sends must not wait through. Resumes on the calling thread.
    static QCoro::Task<QString> redactedOutbound(std::shared_ptr<BaseAIProvider> self, QString text, QString logLabel);
    /// Redacts `messages` on the program's workers for the `redactedForSending` of the same messages that follows;
    /// a `redactedForSending` of other messages redacts its own where it is called.
    static QCoro::Task<void> redactAhead(std::shared_ptr<BaseAIProvider> self, std::vector<wire::Message> messages);
    QString deAnonymizeIfNeeded(const QString& text, const QString& logLabel) const;
    QString redactForToolCalling(const QString& text);
    /// `redactForToolCalling` on the program's workers, as `redactedOutbound` is. Resumes on the calling thread.
    static QCoro::Task<QString> redactedForToolCalling(std::shared_ptr<BaseAIProvider> self, QString text);
    /// The people `texts` name made the conversation's, on the program's workers, sending nothing
    /// (`ConversationRedaction::learnFrom`); the provider, and the copies made of it afterwards, keep the scope alive.
    /// Resumes on the calling thread.
    static QCoro::Task<void> learnPeopleFrom(std::shared_ptr<BaseAIProvider> self, QStringList texts);

    // ---- replies ----
    virtual IncomingContent getIncomingContent(const QByteArray& line) const;
    virtual Result<QString> getMessage(const QByteArray& data) const;

    /// The reply as a stream of pieces. Throws (as `AppException`) only for failures before the
    /// request leaves; every failure of the exchange ends the returned stream with an error, a reply
    /// that stops before the service's end marker included (`replyCutError()`). A stopped reply ends
    /// normally with what it has.
    virtual QCoro::Task<TextStream> sendMessageStream(QString text);
    /// The whole reply with the real values put back. Throws every failure as `AppException`.
    virtual QCoro::Task<QString> sendMessage(QString text);
    /// The workflow step's lean streamed send: no retry, no usage event, the environment's agent
    /// time-out (60 s). Its caller needs the whole answer, so a stopped reply ends with
    /// `cancellationError()` after the pieces that arrived (they stay in the history).
    QCoro::Task<TextStream> sendAgentStream(
        QString message, bool stream = true, double temperature = 0.0, QString system = QString());
    /// Replays stored event lines (one per message content) as a stream, a short pause before each
    /// piece, and merges the replayed text into the last answer of the history.
    TextStream createStreamFromMessages(std::vector<wire::Message> messages);
    /// Ends the stream (or the whole reply) that is being waited for, keeping what arrived, and so
    /// for every copy made from this provider. Affects nothing else: a stop pressed after a reply
    /// ended, or while nothing is sent, is forgotten.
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

    /// Hears each wait a service asks for ("429 Too Many Requests" with "Retry-After") before this
    /// provider sends the same request again; the copies made from it afterwards hear theirs too.
    void setRateLimitNotice(RateLimitNotice notice) { m_sending.setRateLimitNotice(std::move(notice)); }
    /// Hears when a send of this provider (or of a copy made from it afterwards) ends because the
    /// service sent nothing for the whole quiet limit: a caller with more sends to make learns that
    /// the service is silent before it waits on it again.
    void setSilenceNotice(std::function<void()> notice) { m_sending.setSilenceNotice(std::move(notice)); }

protected:
    /// Copies the settings of `other`, its history as role and content only, and gives the copy a
    /// request that goes nowhere until its own `setURLRequest()` runs.
    BaseAIProvider(const BaseAIProvider& other);

    /// The Responses-style body of messages that are ready to leave (redaction already applied).
    virtual Result<QByteArray> jsonBodyResponses(std::vector<wire::Message> messages, bool stream);
    /// One line of a Responses-style event stream.
    virtual IncomingContent getIncomingContentResponses(const QByteArray& line) const;

    /// The request of the next call, for the adapters' `setHeaders()` and `setURLRequest()`.
    HttpRequest& requestInPreparation() { return m_urlRequest; }
    /// The conversation itself, for adapters that keep turns of their own (tool calls and results).
    ConversationHistory& conversation() { return *m_history; }
    /// The messages of a send as they leave: `generateMessages()` (system message first) with the
    /// history and the new text redacted in the scope of the current send. Adapters whose service
    /// has a body of its own build it from these.
    std::vector<wire::Message> outboundMessages(const QString& text, bool stream, std::size_t dropOldest);
    /// A key goes only to the service it was saved for: the prepared request must address the
    /// origin of the adapter's own endpoint. A stale request (an endpoint that no longer forms an
    /// address keeps the previous one) is refused rather than sent.
    Result<void> checkKeyDestination() const;

    /// For adapters' `setup`: whether its check got no answer at all.
    void noteSetupAnswered(bool answered) { m_setupGotNoAnswer = !answered; }

    /// A service on this computer: the conversation leaves unredacted. Adapters whose address the
    /// user chooses say no for an address elsewhere.
    virtual bool isLocalService() const;
    /// The messages as they may leave: redacted (unless the service is local), with the
    /// placeholder instruction where needed.
    std::vector<wire::Message> redactedForSending(std::vector<wire::Message> messages);

private:
    void mergeWithLastMessage(const QString& role, const QString& content);
    wire::Message userMessageForHistory(const QString& userText) const;
    void applyPlaceholderSystemPromptIfNeeded();

    std::shared_ptr<const ProviderEnvironment> m_environment;
    HttpRequest m_urlRequest;
    double m_temperature = 0.5;
    wire::Message m_systemMessage;
    bool m_systemIsUsers = false;
    QString m_model;
    QString m_tone;
    bool m_hideFirst = false;
    bool m_isStream = false;
    std::optional<ModelPreference> m_modelPreference;
    QString m_apiKey;
    bool m_formatMD = false;
    std::map<QString, QString> m_headers;
    QString m_openAIEndpoint = QStringLiteral("https://api.openai.com/v1/chat/completions");
    QString m_corvaneAIEndpoint = QStringLiteral("https://ai.corvane.app/v1/chat/completions");
    // Shared with the compactions that run on it, so the history outlives them.
    std::shared_ptr<ConversationHistory> m_history;
    ConversationRedaction m_redaction;
    struct RedactedAhead
    {
        std::vector<wire::Message> asBuilt;
        std::vector<wire::Message> redacted;
        bool replaced = false;
    };
    std::optional<RedactedAhead> m_redactedAhead;
    ProviderContextWindow m_contextWindow;
    ChatCompletionsDialect m_chatCompletions;
    ResponsesDialect m_responses;
    // The sends build their requests from the provider's settings, history and redaction.
    friend class ProviderSending;
    ProviderSending m_sending;
    bool m_setupGotNoAnswer = false;
};

} // namespace corvane
