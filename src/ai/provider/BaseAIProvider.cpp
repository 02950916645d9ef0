#include "ai/provider/BaseAIProvider.h"

#include "ai/tools/ToolTypes.h"
#include "ai/wire/ReplyRecords.h"
#include "ai/wire/ResponsesRecords.h"
#include "foundation/DebugLog.h"
#include "foundation/SyncedKeyValueStore.h"
#include "foundation/UsageLog.h"

#include <QUuid>

namespace corvane {

using wire::CacheControl;
using wire::ContentBlock;
using wire::Message;

namespace providerBaseDetail {

const QString useContextPrefix = QStringLiteral("Use the following contexts to answer.\n");
const QString placeholderInstruction = QStringLiteral(
    "You are analyzing documents where personally identifiable information has been replaced with typed placeholders "
    "(PERSON_1, ORG_1, DATE_1, ADDRESS_1, etc.). Treat these as proper references. When answering, use the same "
    "placeholder tokens in your response. Do not attempt to guess or infer the real identities behind placeholders.");

QString trimTrailingSpaces(const QString& text)
{
    qsizetype end = text.size();
    while (end > 0 && (text.at(end - 1) == u' ' || text.at(end - 1) == u'\t')) {
        --end;
    }
    return text.left(end);
}

/// "<Context>…</Context>" in a message becomes three text blocks, the context one cache-marked.
Message splitContext(const Message& message)
{
    const QString open = QStringLiteral("<Context>");
    const QString close = QStringLiteral("</Context>");
    const qsizetype start = message.content.indexOf(open);
    const qsizetype end = message.content.indexOf(close);
    if (start < 0 || end < 0 || end < start + open.size()) {
        return message;
    }
    print("📦 Found <Context> tags in message, creating cached structure");
    QString prefix = message.content.left(start);
    const QString inner = message.content.mid(start + open.size(), end - start - open.size());
    const QString suffix = message.content.mid(end + close.size());
    if (prefix.isEmpty()) {
        prefix = useContextPrefix;
    }
    std::vector<ContentBlock> blocks { ContentBlock(QStringLiteral("text"), prefix) };
    if (!inner.isEmpty()) {
        blocks.emplace_back(QStringLiteral("text"), open + inner + close, CacheControl::ephemeral());
    }
    if (!suffix.isEmpty()) {
        blocks.emplace_back(QStringLiteral("text"), suffix);
    }
    return Message(message.role, std::move(blocks));
}

bool containsAny(const QString& text, std::initializer_list<const char*> parts)
{
    return std::any_of(
        parts.begin(), parts.end(), [&](const char* part) { return text.contains(QLatin1String(part)); });
}

} // namespace providerBaseDetail

using namespace providerBaseDetail;

BaseAIProvider::BaseAIProvider(std::shared_ptr<const ProviderEnvironment> environment, Options options)
    : model(std::move(options.model))
    , hideFirst(options.hideFirst)
    , temperature(options.temperature)
    , modelPreference(std::move(options.modelPreference))
    , apiKey(std::move(options.apiKey))
    , m_environment(std::move(environment))
    , m_systemMessage(QStringLiteral("system"), std::move(options.systemPrompt))
    , m_formatMD(options.formatMD)
{
    headers[QStringLiteral("Content-Type")] = QStringLiteral("application/json");
    m_urlRequest = HttpRequest::post(QUrl(openAIEndpoint), {});
    print("model init chatgptapi AI parent", model);
}

BaseAIProvider::BaseAIProvider(const BaseAIProvider& other)
    : std::enable_shared_from_this<BaseAIProvider>()
    , model(other.model)
    , tone(other.tone)
    , hideFirst(other.hideFirst)
    , temperature(other.temperature)
    , isStream(other.isStream)
    , modelPreference(other.modelPreference)
    , apiKey(other.apiKey)
    , headers(other.headers)
    , openAIEndpoint(other.openAIEndpoint)
    , corvaneAIEndpoint(other.corvaneAIEndpoint)
    , redactionBrainId(other.redactionBrainId)
    , redactionContextId(other.redactionContextId)
    , lastRedactionSummary(other.lastRedactionSummary)
    , m_environment(other.m_environment)
    , m_systemMessage(other.m_systemMessage.role, other.m_systemMessage.content)
    , m_formatMD(other.m_formatMD)
    , m_conversationScope(other.m_conversationScope)
    , m_redactionScopeHold(other.m_redactionScopeHold)
{
    m_urlRequest = HttpRequest::post(QUrl(QStringLiteral("https://copy.invalid/")), {});
    other.withHistory([this](const std::vector<Message>& source) {
        for (const Message& message : source) {
            m_historyList.emplace_back(message.role, message.content);
        }
        return 0;
    });
}

BaseAIProvider::~BaseAIProvider() = default;

std::shared_ptr<BaseAIProvider> BaseAIProvider::copyWithFreshHistory() const
{
    std::shared_ptr<BaseAIProvider> copy = clone();
    copy->deleteHistoryList();
    // A fresh conversation gets placeholders of its own.
    copy->m_conversationScope.clear();
    return copy;
}

std::shared_ptr<BaseAIProvider> BaseAIProvider::copyWithConversationHistory(std::vector<Message> messages) const
{
    std::shared_ptr<BaseAIProvider> copy = copyWithFreshHistory();
    copy->withHistory([&](std::vector<Message>& history) {
        history = std::move(messages);
        return 0;
    });
    return copy;
}

ModelPreference BaseAIProvider::getModelPreference() const
{
    return ModelPreference { aiProvider::rawValue(kind()), model };
}

// ---- request building ----

Result<QString> BaseAIProvider::getAPIKey() const
{
    const QString key = trimmingLeadingAndTrailingSpaces(apiKey);
    if (key.contains(u'\n') || key.contains(u'\r')) {
        return textError(QStringLiteral("The API key of %1 contains a line break. Enter it again in Preferences.")
                             .arg(aiProvider::title(kind())));
    }
    return key;
}

QCoro::Task<bool> BaseAIProvider::setup(ProviderMeta)
{
    co_return true;
}

QCoro::Task<void> BaseAIProvider::setHeaders()
{
    co_return;
}

int BaseAIProvider::getMaxtokenFor(const QString& name) const
{
    static const std::map<QString, int> table {
        { QStringLiteral("gpt-3.5-turbo"), 4096 },
        { QStringLiteral("gpt-3.5-turbo-instruct"), 4096 },
        { QStringLiteral("gpt-4"), 8192 },
        { QStringLiteral("gpt-4-32k"), 32768 },
        { QStringLiteral("gpt-3.5-turbo-16k"), 16000 },
        { QStringLiteral("gpt-4-1106-preview"), 128000 },
        { QStringLiteral("gpt-4-turbo-preview"), 128000 },
    };
    auto it = table.find(name);
    return it == table.end() ? 4096 : it->second;
}

void BaseAIProvider::setURLRequest()
{
    const QString endpoint = getEndpoint();
    const QUrl url(endpoint, QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty() || (url.scheme() != u"https" && url.scheme() != u"http")) {
        // The address may carry a key in its query or be whatever the user typed: neither is logged.
        print(QStringLiteral("Invalid URL for ") + aiProvider::rawValue(kind()) + QStringLiteral(" (")
            + QString::number(endpoint.size()) + QStringLiteral(" characters)"));
        return;
    }
    HttpRequest request = HttpRequest::post(url, {});
    request.headers.clear();
    request.timeout = std::chrono::seconds(60);
    for (const auto& [name, value] : headers) {
        request.setHeader(name.toUtf8(), value.toUtf8());
    }
    m_urlRequest = std::move(request);
}

void BaseAIProvider::updateModel(const QString& newModel)
{
    print("UPdating model API", newModel);
    model = newModel;
    // The provider base keeps every other id as given: a Claude or Gemini id must never become an
    // OpenAI one.
    if (newModel == u"gpt-4-1106-preview") {
        model = QStringLiteral("gpt-4-turbo-preview");
    }
}

void BaseAIProvider::updateTone(const QString& newTone)
{
    print("UPdating Tone API");
    tone = newTone;
}

void BaseAIProvider::updateSystemMsg(const QString& message)
{
    print("UPdating systemMessage API");
    m_systemMessage = Message(QStringLiteral("system"), message);
}

QString BaseAIProvider::getTrainingExamples(const QString& toneName) const
{
    const QString lowered = toneName.toLower();
    if (toneName.isEmpty() || lowered == u"-none-" || lowered == u"none") {
        return {};
    }
    if (toneName == u"Professional" || toneName == u"Casual" || toneName == u"Friendly") {
        return QStringLiteral("I want you to respond in a ") + toneName + QStringLiteral(" tone.\n");
    }
    const std::optional<QStringList> examples
        = m_environment && m_environment->tones ? m_environment->tones->examplesForTone(toneName) : std::nullopt;
    if (!examples) {
        return {};
    }
    QString text = QStringLiteral(
        "Given the following sample text, please analyze and identify its distinctive stylistic elements in terms of "
        "tone, vocabulary, sentence structure, rhetorical devices, and pacing. Then use it rewrite the given input. Do "
        "not include any other messages or analytical information.\n# Sample Text Follows\n");
    for (qsizetype i = 0; i < examples->size(); ++i) {
        text += QStringLiteral("Example ") + QString::number(i + 1) + QStringLiteral(" :") + examples->at(i)
            + QStringLiteral("\n");
    }
    return text + u'\n';
}

Message BaseAIProvider::getSystemMessage() const
{
    Message message = m_systemMessage;
    if (m_formatMD) {
        if (!trimTrailingSpaces(message.content).endsWith(u'.')) {
            message.content += u'.';
        }
        message.content += QStringLiteral(" Format using GitHub Flavored MarkDown syntax when required.");
    }
    if (!tone.isEmpty() && tone != u"default") {
        message.content += getTrainingExamples(tone);
    }
    return message;
}

std::vector<Message> BaseAIProvider::generateMessages(const QString& text, bool, std::size_t dropOldest) const
{
    // The tone store is read before the history lock is taken, so the two never wait on each other.
    Message system = splitContext(getSystemMessage());
    if (modelPreference && modelPreference::isOpenAI(*modelPreference)
        && containsAny(modelPreference->model, { "o1", "o3", "o4", "o5", "search-preview" })) {
        system.role = QStringLiteral("user");
    }
    std::vector<Message> messages { std::move(system) };
    withHistory([&](const std::vector<Message>& history) {
        for (std::size_t i = std::min(dropOldest, history.size()); i < history.size(); ++i) {
            messages.push_back(splitContext(history[i]));
        }
        return 0;
    });
    messages.push_back(splitContext(Message(QStringLiteral("user"), text)));
    print("myMessages CNT", int(messages.size()));
    return messages;
}

bool BaseAIProvider::isReasoningModel(const QString& name)
{
    return containsAny(name, { "o1", "o3", "o4", "o5", "gpt-5" });
}

bool BaseAIProvider::useMaxCompletionTokens(const QString& name)
{
    return containsAny(name.toLower(), { "gpt-4o", "gpt-4.1", "gpt-5", "o1", "o3", "o4", "o5" });
}

QString BaseAIProvider::getModelMatch(const QString& name) const
{
    const ModelPreference preference = getModelPreference();
    if (modelPreference::isCorvane(preference)) {
        // The maker's service serves its own lineup: older GPT-4 ids are answered by a cheaper model.
        if (name == u"gpt-5.3") {
            return QStringLiteral("gpt-5.3-chat");
        }
        if (name.contains(u"gpt-4o-mini")) {
            return QStringLiteral("gpt-4o-mini");
        }
        if (name.contains(u"gpt-4")) {
            print("⚠️ Model", name, "is served as gpt-4.1-mini by the Corvane service");
            return QStringLiteral("gpt-4.1-mini");
        }
        return name;
    }
    QString match = name;
    if (m_environment && m_environment->tovaloEdition && match.contains(u"gpt-4") && !match.contains(u"gpt-4o-mini")) {
        match = QStringLiteral("gpt-4o");
    }
    if (match == u"gpt-4-1106-preview") {
        match = QStringLiteral("gpt-4-turbo-preview");
    }
    return match;
}

Result<QByteArray> BaseAIProvider::jsonBody(const QString& text, bool stream, std::size_t dropOldest)
{
    print("JSON BODY", model);
    const QString actual = getModelMatch(model);
    if (actual != model) {
        model = actual;
    }
    print("Chat model actual", actual);
    std::vector<Message> messages = redactedForSending(generateMessages(text, stream, dropOldest));
    if (kind() == AIProviderEnum::openAI && usesResponsesAPI()) {
        return jsonBodyResponses(std::move(messages), stream);
    }
    wire::Request request;
    request.model = actual;
    request.messages = std::move(messages);
    request.stream = stream;
    const bool reasoning = isReasoningModel(actual);
    const bool corvane = modelPreference && modelPreference::isCorvane(*modelPreference);
    if (corvane && stream) {
        request.extraBody = wire::ExtraBody { wire::UsageConfig { true } };
    }
    if (kind() == AIProviderEnum::openAI && isSearchPreviewModel()) {
        // Search models refuse a temperature.
    } else if (modelPreference && modelPreference::isOpenAI(*modelPreference) && reasoning) {
        // Reasoning models refuse a temperature.
    } else if (corvane && reasoning) {
        request.reasoning = wire::ReasoningConfig { QStringLiteral("low"), false, true };
    } else if (modelPreference && modelPreference::isTovalo(*modelPreference) && reasoning) {
    } else {
        request.temperature = temperature;
    }
    return request.encode();
}

Result<QByteArray> BaseAIProvider::jsonBodyResponses(std::vector<Message> messages, bool stream)
{
    print("JSON BODY Responses API", model);
    wire::ResponsesRequest request;
    request.model = model;
    std::vector<wire::ResponsesInputMessage> input;
    input.reserve(messages.size());
    for (const Message& message : messages) {
        input.push_back(wire::ResponsesInputMessage::from(message));
    }
    request.input = std::move(input);
    request.stream = stream;
    return request.encode();
}

// ---- history ----

Message BaseAIProvider::userMessageForHistory(const QString& userText) const
{
    if (userText.startsWith(u"__USE_CACHED__")) {
        const QStringList parts = userText.split(QStringLiteral("__ENDCACHE__"));
        if (parts.size() == 2) {
            QString context = parts[0];
            context.remove(QStringLiteral("__USE_CACHED__"));
            return Message(QStringLiteral("user"),
                std::vector<ContentBlock> { ContentBlock(QStringLiteral("text"), useContextPrefix),
                    ContentBlock(QStringLiteral("text"),
                        QStringLiteral("<Context>") + context + QStringLiteral("</Context>"),
                        CacheControl::ephemeral()),
                    ContentBlock(QStringLiteral("text"), QStringLiteral("\n\nNow, ") + parts[1]) });
        }
    }
    return Message(QStringLiteral("user"), userText);
}

void BaseAIProvider::mergeLocked(std::vector<Message>& history, const QString& role, const QString& content) const
{
    for (auto it = history.rbegin(); it != history.rend(); ++it) {
        if (it->role != role) {
            continue;
        }
        it->content += QStringLiteral("\n") + content;
        // The encoder sends the blocks, not `content`: the merged text must reach them too.
        if (it->contentChildren) {
            auto lastText = std::find_if(it->contentChildren->rbegin(), it->contentChildren->rend(),
                [](const ContentBlock& block) { return block.text.has_value(); });
            if (lastText != it->contentChildren->rend()) {
                *lastText->text += QStringLiteral("\n") + content;
            } else {
                it->contentChildren->emplace_back(QStringLiteral("text"), content);
            }
        }
        return;
    }
    history.emplace_back(role, content);
    if (modelPreference::isClaude(getModelPreference())) {
        history.emplace_back(role == u"assistant" ? QStringLiteral("user") : QStringLiteral("assistant"),
            QStringLiteral("Empty message"));
    }
}

void BaseAIProvider::appendToHistoryList(const QString& userText, const QString& responseText)
{
    const Message user = userMessageForHistory(userText);
    withHistory([&](std::vector<Message>& history) {
        if (userText.isEmpty() && responseText.isEmpty()) {
            return 0;
        }
        if (responseText.isEmpty()) {
            mergeLocked(history, QStringLiteral("user"), userText);
        } else if (userText.isEmpty()) {
            mergeLocked(history, QStringLiteral("assistant"), responseText);
        } else {
            history.push_back(user);
            history.emplace_back(QStringLiteral("assistant"), responseText);
        }
        return 0;
    });
}

void BaseAIProvider::updateHistory(const std::vector<MessageRow>& rows)
{
    print("Updating history with messages", int(rows.size()));
    deleteHistoryList();
    for (const MessageRow& row : rows) {
        appendToHistoryList(row.sendText, row.responseText.value_or(QString()));
    }
}

void BaseAIProvider::deleteHistoryList()
{
    withHistory([this](std::vector<Message>& history) {
        history.clear();
        ++m_historyGeneration;
        return 0;
    });
}

std::vector<Message> BaseAIProvider::history() const
{
    return withHistory([](const std::vector<Message>& history) { return history; });
}

quint64 BaseAIProvider::historyGeneration() const
{
    return withHistory([this](const std::vector<Message>&) { return m_historyGeneration; });
}

// ---- redaction hooks ----

std::optional<QString> BaseAIProvider::redactionSkipReason() const
{
    if (skipRedaction) {
        return QStringLiteral("skip-redaction-flag");
    }
    ProviderRedactor* redactor = m_environment ? m_environment->redactor : nullptr;
    if (!redactor) {
        return QStringLiteral("global-off");
    }
    const RedactionPolicy policy = redactor->effectivePolicy(redactionBrainId);
    if (!policy.enabled) {
        return policy.reason;
    }
    if (kind() == AIProviderEnum::offlineAI || kind() == AIProviderEnum::corvaneOffline) {
        return QStringLiteral("offline-or-local-provider");
    }
    return std::nullopt;
}

QString BaseAIProvider::currentRedactionBrainId() const
{
    const QString brain = redactionBrainId ? trimmingLeadingAndTrailingSpaces(*redactionBrainId) : QString();
    return brain.isEmpty() ? QStringLiteral("default") : brain;
}

QString BaseAIProvider::conversationScope()
{
    if (redactionContextId) {
        return *redactionContextId;
    }
    if (m_conversationScope.isEmpty()) {
        m_conversationScope = QUuid::createUuid().toString(QUuid::WithoutBraces);
    }
    return m_conversationScope;
}

void BaseAIProvider::applyPlaceholderSystemPromptIfNeeded()
{
    if (m_systemMessage.content.contains(u"typed placeholders")) {
        return;
    }
    updateSystemMsg(m_systemMessage.content + QStringLiteral("\n\n") + placeholderInstruction);
}

QString BaseAIProvider::redactOutboundTextIfNeeded(const QString& text, const QString& logLabel)
{
    lastRedactionSummary.reset();
    m_lastRedactionScopeId.reset();
    m_sendRedaction.reset();
    const QString prefix = QStringLiteral("🛡️ Smart Redaction (") + logLabel + QStringLiteral("): ");
    if (const std::optional<QString> reason = redactionSkipReason()) {
        print(prefix + QStringLiteral("skipped [") + *reason + QStringLiteral("] provider=")
            + aiProvider::rawValue(kind()));
        return text;
    }
    const QString brain = currentRedactionBrainId();
    const QString context = conversationScope();
    print(prefix + QStringLiteral("scanning ") + QString::number(text.size()) + QStringLiteral(" chars for brain=")
        + brain + QStringLiteral(" context=") + context);
    const RedactionOutcome outcome = m_environment->redactor->redact(text, brain, context);
    m_redactionScopeHold = outcome.scopeHold;
    lastRedactionSummary = PIIRedactor::buildSummary(outcome);
    m_sendRedaction = std::make_pair(brain, context);
    // The scope is kept even when this text had nothing to replace: earlier turns of the
    // conversation may have placeholders the answer repeats.
    m_lastRedactionScopeId = outcome.scopeId;
    if (outcome.redactedCount > 0) {
        applyPlaceholderSystemPromptIfNeeded();
        print(
            prefix + QString::number(outcome.redactedCount) + QStringLiteral(" entities anonymized before cloud call"));
    } else {
        print(prefix + QStringLiteral("active but found 0 entities"));
    }
    return outcome.anonymizedText;
}

std::vector<Message> BaseAIProvider::redactedForSending(std::vector<Message> messages)
{
    if (!m_sendRedaction || messages.size() < 2) {
        return messages;
    }
    ProviderRedactor* redactor = m_environment->redactor;
    const auto& [brain, context] = *m_sendRedaction;
    bool replaced = false;
    auto redactText = [&](QString& text) {
        const RedactionOutcome outcome = redactor->redact(text, brain, context);
        replaced = replaced || outcome.redactedCount > 0;
        text = outcome.anonymizedText;
    };
    // The system message is ours; every other message (history, tool results, the new text) may hold
    // the user's data and is redacted in the same scope, so its placeholders match the new text's.
    for (std::size_t i = 1; i < messages.size(); ++i) {
        Message& message = messages[i];
        redactText(message.content);
        if (message.contentChildren) {
            for (ContentBlock& block : *message.contentChildren) {
                if (block.text) {
                    redactText(*block.text);
                }
                if (block.content) {
                    redactText(*block.content);
                }
            }
        }
    }
    if (replaced && !messages.front().content.contains(u"typed placeholders")) {
        applyPlaceholderSystemPromptIfNeeded();
        messages.front().content += QStringLiteral("\n\n") + placeholderInstruction;
    }
    return messages;
}

QString BaseAIProvider::deAnonymizeIfNeeded(const QString& text, const QString& logLabel) const
{
    if (!m_lastRedactionScopeId || !m_environment || !m_environment->redactor) {
        return text;
    }
    const QString restored = m_environment->redactor->deAnonymize(text, *m_lastRedactionScopeId);
    if (restored != text) {
        print(QStringLiteral("🛡️ Smart Redaction (") + logLabel + QStringLiteral("): response de-anonymized"));
    }
    return restored;
}

QString BaseAIProvider::redactForToolCalling(const QString& text)
{
    if (redactionSkipReason()) {
        return text;
    }
    const RedactionOutcome outcome
        = m_environment->redactor->redact(text, currentRedactionBrainId(), conversationScope());
    m_redactionScopeHold = outcome.scopeHold;
    if (outcome.redactedCount > 0) {
        m_lastRedactionScopeId = outcome.scopeId;
        print(QStringLiteral("🛡️ Smart Redaction (toolCalling): ") + QString::number(outcome.redactedCount)
            + QStringLiteral(" entities anonymized"));
    }
    return outcome.anonymizedText;
}

// ---- replies ----

IncomingContent BaseAIProvider::getIncomingContent(const QByteArray& line) const
{
    if (kind() == AIProviderEnum::openAI && usesResponsesAPI()) {
        return getIncomingContentResponses(line);
    }
    if (!line.startsWith("data: ")) {
        return {};
    }
    const QByteArray payload = line.mid(6);
    if (payload.trimmed() == "[DONE]") {
        return IncomingContent { std::nullopt, std::nullopt, true };
    }
    Result<wire::StreamCompletionResponse> chunk = wire::StreamCompletionResponse::decode(payload);
    if (chunk && !chunk->choices.empty()) {
        const wire::StreamChoice& choice = chunk->choices.front();
        return IncomingContent { choice.delta.content, std::nullopt, choice.finishReason.has_value() };
    }
    if (!chunk && line.toLower().contains("error")) {
        // An error sent inside a successful stream ends the answer as a failure, never as its text.
        Result<wire::ErrorRootResponse> error = wire::ErrorRootResponse::decode(payload);
        const QString message = error ? error->error.message : QString::fromUtf8(payload);
        return IncomingContent { std::nullopt, textError(message) };
    }
    if (!chunk && payload != "[DONE]") {
        print("⚠️ Stream chunk skipped:", chunk.error().message());
    }
    return {};
}

IncomingContent BaseAIProvider::getIncomingContentResponses(const QByteArray& line) const
{
    if (!line.startsWith("data: ")) {
        return {};
    }
    const QByteArray payload = line.mid(6).trimmed();
    if (payload.isEmpty()) {
        return {};
    }
    if (payload == "[DONE]") {
        return IncomingContent { std::nullopt, std::nullopt, true };
    }
    // A failure the service reports inside the stream ends the answer as a failure, never as its text.
    auto failure = [](const nlohmann::json& object) -> IncomingContent {
        const nlohmann::json* message = nullptr;
        if (object.contains("message") && object["message"].is_string()) {
            message = &object["message"];
        } else if (object.contains("error") && object["error"].is_object() && object["error"].contains("message")
            && object["error"]["message"].is_string()) {
            message = &object["error"]["message"];
        }
        const QString text = message ? QString::fromStdString(message->get<std::string>())
                                     : QStringLiteral("The AI service reported an error.");
        return IncomingContent { std::nullopt, textError(text) };
    };
    Result<wire::ResponsesStreamEvent> event = wire::ResponsesStreamEvent::decode(payload);
    const nlohmann::json object = nlohmann::json::parse(payload.constBegin(), payload.constEnd(), nullptr, false);
    if (event) {
        if (event->type == u"response.output_text.delta" && event->delta) {
            return IncomingContent { event->delta, std::nullopt };
        }
        if (event->type == u"response.completed" || event->type == u"response.incomplete") {
            return IncomingContent { std::nullopt, std::nullopt, true };
        }
        if (event->type == u"error") {
            print("[OpenAI Responses API] Error event received");
            return failure(object);
        }
        if (event->type == u"response.failed" && object.contains("response") && object["response"].is_object()) {
            print("[OpenAI Responses API] Response failed");
            return failure(object["response"]);
        }
        return {};
    }
    if (object.is_object() && object.contains("error") && object["error"].is_object()) {
        print("[OpenAI Responses API] Error event received");
        return failure(object);
    }
    return {};
}

Result<QString> BaseAIProvider::getMessage(const QByteArray& data) const
{
    Result<wire::CompletionResponse> reply = wire::CompletionResponse::decode(data);
    if (!reply) {
        return reply.error();
    }
    if (reply->choices.empty()) {
        return QString();
    }
    return reply->choices.front().message.content;
}

void BaseAIProvider::iCloudSetChatInitiated(const QString& key)
{
    SyncedKeyValueStore* store = m_environment ? m_environment->keyValueStore : nullptr;
    if (!store || store->contains(key)) {
        return;
    }
    store->setValue(key, true);
    store->synchronize();
    trackLog(QStringLiteral("User.Chat.First"));
}

// ---- tool calling defaults ----

QCoro::Task<Result<ToolCallResponse>> BaseAIProvider::sendMessageWithTools(
    QString, std::vector<ToolDefinition>, std::optional<QString>)
{
    co_return toolCallingError::notSupported();
}

QCoro::Task<Result<QString>> BaseAIProvider::sendToolResult(QString, QString, QString)
{
    co_return toolCallingError::notSupported();
}

std::vector<nlohmann::json> BaseAIProvider::buildToolsArray(const std::vector<ToolDefinition>&) const
{
    return {};
}

Result<std::vector<ToolCallResult>> BaseAIProvider::parseToolCalls(const QByteArray&) const
{
    return toolCallingError::notSupported();
}

} // namespace corvane
