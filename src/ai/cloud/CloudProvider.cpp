#include "ai/cloud/CloudProvider.h"

#include "ai/cloud/ToolTurns.h"
#include "ai/provider/DynamicAIVM.h"
#include "foundation/DebugLog.h"

namespace corvane {

using wire::Message;

CloudProvider::CloudProvider(std::shared_ptr<const ProviderEnvironment> environment, Options options, QUrl apiBase)
    : BaseAIProvider(std::move(environment), std::move(options))
    , m_apiBase(std::move(apiBase))
{ }

std::vector<Message> CloudProvider::generateMessages(const QString& text, bool stream, std::size_t dropOldest) const
{
    std::vector<Message> messages = BaseAIProvider::generateMessages(text, stream, dropOldest);
    if (text.isEmpty() && messages.size() >= 2 && toolTurns::isResultTurn(messages[messages.size() - 2])) {
        messages.pop_back();
    }
    return messages;
}

void CloudProvider::setModelLists(QStringList models, QStringList chatModels)
{
    m_models = std::move(models);
    m_chatModels = std::move(chatModels);
}

const DynamicAIVM* CloudProvider::catalogue() const
{
    return environment() ? environment()->catalogue.get() : nullptr;
}

void CloudProvider::takeCatalogueLists(const QString& providerName)
{
    const DynamicAIVM* models = catalogue();
    setModelLists(models ? models->getModelNames(providerName) : QStringList(),
        models ? models->getChatModelNames(providerName) : QStringList());
}

std::optional<int> CloudProvider::catalogueContextWindow(const QString& providerName, const QString& model) const
{
    const DynamicAIVM* models = catalogue();
    if (!models) {
        return std::nullopt;
    }
    const std::map<QString, qint64> tokens = models->getContextTokens(providerName);
    auto it = tokens.find(model);
    // A window of 0 is a catalogue without the figure, not a model that takes nothing.
    if (it == tokens.end() || it->second <= 0) {
        return std::nullopt;
    }
    return int(std::min<qint64>(it->second, std::numeric_limits<int>::max()));
}

QUrl CloudProvider::apiUrl(const QString& path) const
{
    QUrl url = m_apiBase;
    url.setPath(path, QUrl::StrictMode);
    return url;
}

Result<QByteArray> CloudProvider::toolRequestBody(std::vector<Message>, const std::vector<ToolDefinition>&) const
{
    return toolCallingError::notSupported();
}

std::optional<QByteArray> CloudProvider::retriedToolRequestBody(const QByteArray&, const HttpResponse&, int) const
{
    return std::nullopt;
}

std::optional<QString> CloudProvider::directToolReply(const QByteArray&) const
{
    return std::nullopt;
}

QCoro::Task<Result<ToolCallResponse>> CloudProvider::sendMessageWithTools(
    QString message, std::vector<ToolDefinition> tools, std::optional<QString> systemPrompt)
{
    // The exchange keeps its provider alive, as the base's sends do.
    const std::shared_ptr<BaseAIProvider> self = shared_from_this();
    const QString service = aiProvider::rawValue(kind());
    setURLRequest();
    auto preparing = setHeaders();
    co_await std::move(preparing);
    requestInPreparation().url = toolRequestUrl();
    if (Result<void> destination = checkKeyDestination(); !destination) {
        co_return destination.error();
    }
    if (!environment() || !environment()->hasHttp()) {
        co_return toolCallingError::networkError(textError(QStringLiteral("Invalid response")));
    }

    // A call nobody answered keeps only its note: an agent asks once per step with a question
    // that carries every earlier step, and those must not pile up in the conversation.
    conversation().edit([](std::vector<Message>& messages) {
        if (messages.size() >= 2 && toolTurns::isCallTurn(messages.back())) {
            const Message note(messages.back().role, messages.back().content);
            messages.resize(messages.size() - 2);
            messages.push_back(note);
        }
        return 0;
    });
    // The question, the history and the system text leave redacted, as a chat send's do.
    // The caller's system text stands in for the provider's before redaction, so the user's parts
    // of it (a previous question) leave redacted in the same scope.
    auto redacting = redactedOutbound(self, message, QStringLiteral("Tool Calling"));
    const QString sent = co_await std::move(redacting);
    std::vector<Message> messages = generateMessages(sent, false, 0);
    if (systemPrompt) {
        const bool instructed = ConversationRedaction::hasPlaceholderInstruction(systemMessage().content);
        messages.front() = Message(messages.front().role,
            instructed ? ConversationRedaction::withPlaceholderInstruction(*systemPrompt) : *systemPrompt);
    }
    auto redactingHistory = redactAhead(self, messages);
    co_await std::move(redactingHistory);
    messages = redactedForSending(std::move(messages));
    Result<QByteArray> body = toolRequestBody(std::move(messages), tools);
    if (!body) {
        co_return body.error();
    }

    HttpResponse response;
    for (int attempt = 0;; ++attempt) {
        requestInPreparation().body = *body;
        // Every body is signed afresh: a signature covers one body and one moment.
        applyRequestSignature();
        auto sending = environment()->send(urlRequest());
        Result<HttpResponse> received = co_await std::move(sending);
        if (!received) {
            co_return received.error();
        }
        std::optional<QByteArray> retry = retriedToolRequestBody(*body, *received, attempt);
        if (!retry) {
            response = std::move(received).value();
            break;
        }
        body = std::move(*retry);
    }

    if (!response.isSuccess()) {
        QStringDecoder decoder(QStringDecoder::Utf8);
        QString text = decoder.decode(response.body);
        if (decoder.hasError()) {
            text = QStringLiteral("Unknown error");
        }
        // The reply may quote the request, so the log has its size only.
        print(service + QStringLiteral(" Tool Calling Error (") + QString::number(response.status)
            + QStringLiteral("): ") + QString::number(response.body.size()) + QStringLiteral(" bytes"));
        co_return toolCallingError::httpFailure(response.status, text);
    }
    Result<std::vector<ToolCallResult>> calls = parseToolCalls(response.body);
    if (!calls) {
        co_return calls.error();
    }
    if (!calls->empty()) {
        // Further calls of the same reply are dropped: the caller runs one tool per step.
        const ToolCallResult& call = calls->front();
        conversation().pushExchange(Message(QStringLiteral("user"), sent), toolTurns::callTurn(call));
        ToolCallResult restored = call;
        restored.arguments = deAnonymizeIfNeeded(call.arguments, QStringLiteral("Tool Calling"));
        if (call.thought) {
            restored.thought = deAnonymizeIfNeeded(*call.thought, QStringLiteral("Tool Calling"));
        }
        co_return ToolCallResponse { restored, std::nullopt };
    }
    if (std::optional<QString> direct = directToolReply(response.body)) {
        print(service + QStringLiteral(" Tool Calling: No tool called, captured direct response (")
            + QString::number(direct->size()) + QStringLiteral(" chars)"));
        co_return ToolCallResponse { std::nullopt, deAnonymizeIfNeeded(*direct, QStringLiteral("Tool Calling")) };
    }
    co_return ToolCallResponse {};
}

QCoro::Task<Result<QString>> CloudProvider::sendToolResult(QString toolCallId, QString toolName, QString content)
{
    const std::shared_ptr<BaseAIProvider> self = shared_from_this();
    auto redacting = redactedForToolCalling(self, content);
    const QString redacted = co_await std::move(redacting);
    const Message result = toolTurns::resultTurn(toolCallId, toolName, redacted);
    const std::vector<Message> before = history();
    const quint64 generation = historyGeneration();
    conversation().push(result);
    auto sending = sendMessage(QString());
    try {
        QString reply = co_await std::move(sending);
        // The base files an answer to an empty text under the newest assistant turn, which here is
        // the call: the exchange is written out whole instead.
        conversation().editIfGeneration(generation, [&](std::vector<Message>& messages) {
            messages = before;
            messages.push_back(result);
            messages.emplace_back(QStringLiteral("assistant"), reply);
            return true;
        });
        co_return reply;
    } catch (const AppException& failure) {
        // A result the service never answered would leave the conversation ending in a tool turn.
        conversation().editIfGeneration(generation, [&](std::vector<Message>& messages) {
            if (!messages.empty() && toolTurns::isResultTurn(messages.back())
                && toolTurns::callIdOf(messages.back()) == toolCallId) {
                messages.pop_back();
            }
            return true;
        });
        co_return failure.error();
    }
}

} // namespace corvane
