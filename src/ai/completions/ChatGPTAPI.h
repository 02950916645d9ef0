#pragma once

#include "ai/provider/ChatCompletionsDialect.h"
#include "ai/provider/ConversationHistory.h"
#include "ai/provider/ConversationRedaction.h"
#include "ai/provider/ProviderRedactor.h"
#include "ai/wire/ChatRecords.h"
#include "foundation/CancelToken.h"
#include "foundation/HttpClient.h"
#include "foundation/Result.h"
#include "foundation/TextStream.h"

#include <QCoro/QCoroTask>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace corvane {

/// What the older chat client works with.
struct ChatGPTAPIServices
{
    HttpClient* http = nullptr;
    /// Null: redaction is off.
    ProviderRedactor* redactor = nullptr;
    /// The instruction text that makes a model answer in a saved tone (with the tone's samples);
    /// null: no saved tones.
    std::function<QString(const QString& toneName)> trainingExamples;
    /// The OpenAI service. The key travels to this address only.
    QUrl openAIServiceUrl = QUrl(QStringLiteral("https://api.openai.com"));
    /// The pause before each streamed piece, which paces the text shown to the user.
    std::chrono::milliseconds piecePause { 30 };
};

/// The older, self-contained client of OpenAI's chat completions, used by the snippet completion
/// and the reply popup with the user's OpenAI key. It keeps its own system message, and works with
/// the providers' parts: a `ConversationHistory`, the `ChatCompletionsDialect` and a
/// `ConversationRedaction`; one client serves one feature call.
///
/// Threading: lives on the GUI thread, where its sends run. Always held by `std::shared_ptr`; a
/// streamed reply holds it weakly, so the caller keeps it alive until the stream has ended. One
/// send at a time.
///
/// Failures are text errors (`AppError` whose message is the text, "Bad Response: 400\n…"). A
/// whole-reply send throws every failure as `AppException`; a streamed send throws only what
/// happens before the request leaves and ends the stream with every later failure. An error the
/// service reports, or an empty reply, is never returned or recorded as answer text.
class ChatGPTAPI : public std::enable_shared_from_this<ChatGPTAPI>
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
    };

    /// A model that is not a chat model is replaced by the default chat model, then mapped.
    ChatGPTAPI(ChatGPTAPIServices services, Options options);
    ChatGPTAPI(const ChatGPTAPI&) = delete;
    ChatGPTAPI& operator=(const ChatGPTAPI&) = delete;

    double temperature() const { return m_temperature; }
    void setTemperature(double temperature) { m_temperature = temperature; }
    const QString& model() const { return m_model; }
    /// A saved tone's name; empty and "default" mean none.
    const QString& tone() const { return m_tone; }
    /// Kept for the caller; the client never reads it.
    bool hideFirst() const { return m_hideFirst; }
    void setHideFirst(bool hideFirst) { m_hideFirst = hideFirst; }
    const std::optional<QString>& redactionBrainId() const { return m_redaction.brainId(); }
    void setRedactionBrainId(std::optional<QString> brainId) { m_redaction.setBrainId(std::move(brainId)); }
    /// The conversation's scope in the brain's entity map. Absent: the client keeps one scope of
    /// its own for all its turns, so placeholders of earlier turns never collide with new ones.
    const std::optional<QString>& redactionContextId() const { return m_redaction.contextId(); }
    void setRedactionContextId(std::optional<QString> contextId) { m_redaction.setContextId(std::move(contextId)); }
    const std::optional<RedactionSummary>& lastRedactionSummary() const { return m_redaction.lastSummary(); }

    const wire::Message& systemMessage() const { return m_systemMessage; }
    QString openAIEndpoint() const;
    QString corvaneAIEndpoint() const { return QStringLiteral("https://ai.corvane.app/v1/chat/completions"); }
    /// Where requests go: always the OpenAI endpoint, where the key belongs.
    QString backEndAIEndpoint() const { return openAIEndpoint(); }

    /// The whole reply with the real values put back.
    QCoro::Task<QString> sendMessage(QString text);
    /// The reply in pieces as they arrive (placeholders as the service wrote them).
    QCoro::Task<TextStream> sendMessageStream(QString text);
    /// Ends the consumer's stream at once; the reply is still read to its end and recorded whole.
    void stopStream();
    /// Stops reading the current reply at its next line; what arrived so far is the answer and is
    /// recorded. Only the stream being read is affected: a stop with nothing streaming is forgotten.
    void stopMessaging();

    /// The system message (with the Markdown request and the tone added for this request only), the
    /// history, then the user text.
    /// `dropOldest` history messages are left out (an over-long conversation, this request only).
    std::vector<wire::Message> generateMessages(const QString& text, std::size_t dropOldest = 0) const;

    void appendToHistoryList(const QString& userText, const QString& responseText);
    void deleteHistoryList();
    std::vector<wire::Message> history() const { return m_history.messages(); }
    /// Keeps the last 10 messages and shortens retrieved context in them to its first four pieces.
    void checkHistoryContext();

    /// Sets the model, mapped with `getModelMatch` alone.
    void updateModel(const QString& newModel);
    void updateTone(const QString& newTone);
    void updateSystemMsg(const QString& message);

    /// The brain whose redaction applies: the trimmed id, or "default".
    QString currentRedactionBrainId() const;

private:
    using Redaction = ConversationRedaction::Outbound;

    static QCoro::Task<QString> wholeSend(std::shared_ptr<ChatGPTAPI> self, QString text);
    static QCoro::Task<TextStream> streamedSend(std::shared_ptr<ChatGPTAPI> self, QString text);
    static QCoro::Task<void> readReply(std::weak_ptr<ChatGPTAPI> self, HttpStream stream, QString sentText,
        TextStreamWriter writer, CancelToken stopReading, std::chrono::milliseconds piecePause);

    void normaliseModel();
    Redaction redactOutboundTextIfNeeded(const QString& text, const QString& logLabel);
    void applyPlaceholderSystemPromptIfNeeded();
    /// The request body; the oldest `dropOldest` history messages are left out of this request only.
    Result<QByteArray> jsonBody(const QString& text, bool stream, std::size_t dropOldest);
    /// POST to the OpenAI endpoint with the key; throws `AppException` when the key or body is refused.
    HttpRequest request(const QString& sentText, bool stream, std::size_t dropOldest, std::chrono::seconds quietLimit);

    ChatGPTAPIServices m_services;
    double m_temperature = 0.5;
    QString m_model;
    QString m_tone;
    bool m_hideFirst = false;
    wire::Message m_systemMessage;
    QString m_apiKey;
    bool m_formatMD = false;
    ConversationHistory m_history;
    ConversationRedaction m_redaction;
    ChatCompletionsDialect m_dialect;
    CancelToken m_stopReading;
    CancelToken m_stopConsumer;
};

} // namespace corvane
