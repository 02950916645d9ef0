#include "ai/provider/BaseAIProvider.h"

#include "ai/engine/WritingPrompts.h"
#include "ai/tools/ToolTypes.h"
#include "foundation/DebugLog.h"
#include "foundation/SyncedKeyValueStore.h"
#include "foundation/Tasks.h"
#include "foundation/UsageLog.h"
#include "redaction/ProgramText.h"
#include "text/FileUtilities.h"

namespace corvane {

using wire::CacheControl;
using wire::ContentBlock;
using wire::Message;

namespace provider_base_detail {

const QString useContextPrefix = QStringLiteral("Use the following contexts to answer.\n");

QString trimTrailingSpaces(const QString& text)
{
    qsizetype end = text.size();
    while (end > 0 && (text.at(end - 1) == u' ' || text.at(end - 1) == u'\t')) {
        --end;
    }
    return text.left(end);
}

/// Every provider redacts through its environment's redactor (an environment has one); one
/// without an environment would send the user's text as it is, so it is never built.
std::weak_ptr<ProviderRedactor> requiredRedactor(const std::shared_ptr<const ProviderEnvironment>& environment)
{
    if (!environment) {
        throw std::invalid_argument("a provider needs an environment with a redactor");
    }
    return environment->redactor;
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

} // namespace provider_base_detail

using namespace provider_base_detail;

BaseAIProvider::BaseAIProvider(std::shared_ptr<const ProviderEnvironment> environment, Options options)
    : m_environment(std::move(environment))
    , m_temperature(options.temperature)
    , m_systemMessage(QStringLiteral("system"), std::move(options.systemPrompt))
    , m_model(std::move(options.model))
    , m_hideFirst(options.hideFirst)
    , m_modelPreference(std::move(options.modelPreference))
    , m_apiKey(std::move(options.apiKey))
    , m_formatMD(options.formatMD)
    , m_history(std::make_shared<ConversationHistory>())
    , m_redaction(requiredRedactor(m_environment))
    , m_contextWindow(m_environment ? m_environment->language.get() : nullptr)
{
    m_headers[QStringLiteral("Content-Type")] = QStringLiteral("application/json");
    m_urlRequest = HttpRequest::post(QUrl(m_openAIEndpoint), {});
    print("model init chatgptapi AI parent", m_model);
}

BaseAIProvider::BaseAIProvider(const BaseAIProvider& other)
    : std::enable_shared_from_this<BaseAIProvider>(other)
    , m_environment(other.m_environment)
    , m_urlRequest(HttpRequest::post(QUrl(QStringLiteral("https://copy.invalid/")), {}))
    , m_temperature(other.m_temperature)
    , m_systemMessage(other.m_systemMessage.role, other.m_systemMessage.content)
    , m_systemIsUsers(other.m_systemIsUsers)
    , m_model(other.m_model)
    , m_tone(other.m_tone)
    , m_hideFirst(other.m_hideFirst)
    , m_isStream(other.m_isStream)
    , m_modelPreference(other.m_modelPreference)
    , m_apiKey(other.m_apiKey)
    , m_formatMD(other.m_formatMD)
    , m_headers(other.m_headers)
    , m_openAIEndpoint(other.m_openAIEndpoint)
    , m_corvaneAIEndpoint(other.m_corvaneAIEndpoint)
    , m_history(ConversationHistory::plainCopyOf(*other.m_history))
    , m_redaction(other.m_redaction.forCopy())
    , m_contextWindow(other.m_contextWindow)
    , m_sending(other.m_sending.forCopy())
{ }

BaseAIProvider::~BaseAIProvider() = default;

std::shared_ptr<BaseAIProvider> BaseAIProvider::copy() const
{
    std::shared_ptr<BaseAIProvider> made = clone();
    m_sending.keepCopy(made);
    return made;
}

std::shared_ptr<BaseAIProvider> BaseAIProvider::copyWithFreshHistory() const
{
    std::shared_ptr<BaseAIProvider> copy = this->copy();
    copy->deleteHistoryList();
    // A fresh conversation gets placeholders of its own.
    copy->m_redaction.forgetOwnScope();
    return copy;
}

std::shared_ptr<BaseAIProvider> BaseAIProvider::copyWithConversationHistory(std::vector<Message> messages) const
{
    // The same conversation told anew: the history carries its placeholders, so the scope stays.
    std::shared_ptr<BaseAIProvider> copy = this->copy();
    copy->m_history->replace(std::move(messages));
    return copy;
}

ModelPreference BaseAIProvider::getModelPreference() const
{
    return ModelPreference { aiProvider::rawValue(kind()), m_model };
}

// ---- request building ----

Result<QString> BaseAIProvider::getAPIKey() const
{
    const QString key = trimmingLeadingAndTrailingSpaces(m_apiKey);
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
    for (const auto& [name, value] : m_headers) {
        request.setHeader(name.toUtf8(), value.toUtf8());
    }
    m_urlRequest = std::move(request);
}

void BaseAIProvider::updateModel(const QString& newModel)
{
    print("UPdating model API", newModel);
    m_model = newModel;
    // The provider base keeps every other id as given: a Claude or Gemini id must never become an
    // OpenAI one.
    if (newModel == u"gpt-4-1106-preview") {
        m_model = QStringLiteral("gpt-4-turbo-preview");
    }
}

void BaseAIProvider::updateTone(const QString& newTone)
{
    print("UPdating Tone API");
    m_tone = newTone;
}

void BaseAIProvider::updateSystemMsg(const QString& message)
{
    print("UPdating systemMessage API");
    m_systemMessage = Message(QStringLiteral("system"), message);
    m_systemIsUsers = false;
}

QString BaseAIProvider::getTrainingExamples(const QString& toneName) const
{
    return corvane::getTrainingExamples(toneName, m_environment ? m_environment->tones.get() : nullptr);
}

Message BaseAIProvider::getSystemMessage() const
{
    Message message = m_systemMessage;
    if (m_systemIsUsers) {
        message.content = ConversationRedaction::usersSystemText(message.content);
    }
    const QString tone = !m_tone.isEmpty() && m_tone != u"default" ? getTrainingExamples(m_tone) : QString();
    // A message that marks nothing is the program's and is not scanned; one that marks its words
    // is scanned outside the marks. A saved tone's samples are the user's writing, so once they
    // join it the program's own prompt must be marked, or it would be scanned with them.
    const bool marked = programText::isMarked(message.content) || programText::isMarked(tone);
    if (marked && !programText::isMarked(message.content)) {
        message.content = programText::ours(message.content);
    }
    const auto added = [marked](const QString& text) {
        return marked ? programText::ours(text) : text;
    };
    if (m_formatMD) {
        if (!trimTrailingSpaces(programText::unmarked(message.content)).endsWith(u'.')) {
            message.content += added(QStringLiteral("."));
        }
        message.content += added(QStringLiteral(" Format using GitHub Flavored MarkDown syntax when required."));
    }
    // The tone marks its own words: marked again, its samples would leave unscanned.
    message.content += tone;
    return message;
}

std::vector<Message> BaseAIProvider::generateMessages(const QString& text, bool, std::size_t dropOldest) const
{
    // The tone store is read before the history lock is taken, so the two never wait on each other.
    Message system = splitContext(getSystemMessage());
    if (m_modelPreference && modelPreference::isOpenAI(*m_modelPreference)
        && containsAny(m_modelPreference->model, { "o1", "o3", "o4", "o5", "search-preview" })) {
        system.role = QStringLiteral("user");
    }
    std::vector<Message> messages { std::move(system) };
    m_history->read([&](const std::vector<Message>& history) {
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
    print("JSON BODY", m_model);
    const QString actual = getModelMatch(m_model);
    if (actual != m_model) {
        m_model = actual;
    }
    print("Chat model actual", actual);
    std::vector<Message> messages = outboundMessages(text, stream, dropOldest);
    if (kind() == AIProviderEnum::openAI && usesResponsesAPI()) {
        return jsonBodyResponses(std::move(messages), stream);
    }
    wire::Request request;
    request.model = actual;
    request.messages = std::move(messages);
    request.stream = stream;
    const bool reasoning = isReasoningModel(actual);
    const bool corvane = m_modelPreference && modelPreference::isCorvane(*m_modelPreference);
    if (corvane && stream) {
        request.extraBody = wire::ExtraBody { wire::UsageConfig { true } };
    }
    if (kind() == AIProviderEnum::openAI && isSearchPreviewModel()) {
        // Search models refuse a temperature.
    } else if (m_modelPreference && modelPreference::isOpenAI(*m_modelPreference) && reasoning) {
        // Reasoning models refuse a temperature.
    } else if (corvane && reasoning) {
        request.reasoning = wire::ReasoningConfig { QStringLiteral("low"), false, true };
    } else if (m_modelPreference && modelPreference::isTovalo(*m_modelPreference) && reasoning) {
    } else {
        request.temperature = m_temperature;
    }
    return m_chatCompletions.encodeBody(request);
}

std::vector<Message> BaseAIProvider::outboundMessages(const QString& text, bool stream, std::size_t dropOldest)
{
    return redactedForSending(generateMessages(text, stream, dropOldest));
}

Result<QByteArray> BaseAIProvider::jsonBodyResponses(std::vector<Message> messages, bool stream)
{
    print("JSON BODY Responses API", m_model);
    wire::Request request;
    request.model = m_model;
    request.messages = std::move(messages);
    request.stream = stream;
    return m_responses.encodeBody(request);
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

void BaseAIProvider::mergeWithLastMessage(const QString& role, const QString& content)
{
    // Claude wants the roles to alternate: a lone message gets a filler of the other role.
    m_history->mergeWithLastMessage(role, content, modelPreference::isClaude(getModelPreference()));
}

void BaseAIProvider::appendToHistoryList(const QString& userText, const QString& responseText)
{
    if (userText.isEmpty() && responseText.isEmpty()) {
        return;
    }
    if (responseText.isEmpty()) {
        mergeWithLastMessage(QStringLiteral("user"), userText);
    } else if (userText.isEmpty()) {
        mergeWithLastMessage(QStringLiteral("assistant"), responseText);
    } else {
        m_history->pushExchange(userMessageForHistory(userText), Message(QStringLiteral("assistant"), responseText));
    }
}

void BaseAIProvider::updateHistory(const std::vector<Exchange>& rows)
{
    print("Updating history with messages", int(rows.size()));
    deleteHistoryList();
    for (const Exchange& row : rows) {
        appendToHistoryList(row.sendText, row.responseText.value_or(QString()));
    }
}

void BaseAIProvider::deleteHistoryList()
{
    m_history->clear();
}

void BaseAIProvider::truncateHistory(std::size_t count)
{
    std::vector<Message> messages = m_history->messages();
    if (messages.size() > count) {
        messages.resize(count);
        m_history->replace(std::move(messages));
    }
}

std::vector<Message> BaseAIProvider::history() const
{
    return m_history->messages();
}

quint64 BaseAIProvider::historyGeneration() const
{
    return m_history->generation();
}

// ---- redaction hooks ----

bool BaseAIProvider::isLocalService() const
{
    return staysOnThisComputer(kind());
}

std::optional<QString> BaseAIProvider::redactionSkipReason() const
{
    return m_redaction.skipReason(isLocalService());
}

QString BaseAIProvider::currentRedactionBrainId() const
{
    return m_redaction.currentBrainId();
}

void BaseAIProvider::applyPlaceholderSystemPromptIfNeeded()
{
    if (ConversationRedaction::hasPlaceholderInstruction(m_systemMessage.content)) {
        return;
    }
    // The message stays whose it was: only the program's instruction is added.
    const bool users = m_systemIsUsers;
    updateSystemMsg(ConversationRedaction::withPlaceholderInstruction(m_systemMessage.content));
    m_systemIsUsers = users;
}

QString BaseAIProvider::redactOutboundTextIfNeeded(const QString& text, const QString& logLabel)
{
    const ConversationRedaction::Outbound outbound
        = m_redaction.redactOutbound(text, logLabel, aiProvider::rawValue(kind()), isLocalService());
    if (outbound.redactedCount > 0) {
        applyPlaceholderSystemPromptIfNeeded();
    }
    return outbound.text;
}

QCoro::Task<QString> BaseAIProvider::redactedOutbound(
    std::shared_ptr<BaseAIProvider> self, QString text, QString logLabel)
{
    auto redacting = redactedOnWorkers(std::shared_ptr<ConversationRedaction>(self, &self->m_redaction),
        [text = std::move(text), logLabel = std::move(logLabel), service = aiProvider::rawValue(self->kind()),
            local = self->isLocalService()](
            ConversationRedaction& working) { return working.redactOutbound(text, logLabel, service, local); });
    const ConversationRedaction::Outbound outbound = co_await std::move(redacting);
    if (outbound.redactedCount > 0) {
        self->applyPlaceholderSystemPromptIfNeeded();
    }
    co_return outbound.text;
}

QCoro::Task<QString> BaseAIProvider::redactedForToolCalling(std::shared_ptr<BaseAIProvider> self, QString text)
{
    auto redacting = redactedOnWorkers(std::shared_ptr<ConversationRedaction>(self, &self->m_redaction),
        [text = std::move(text), local = self->isLocalService()](
            ConversationRedaction& working) { return working.redactForToolCalling(text, local); });
    co_return co_await std::move(redacting);
}

QCoro::Task<void> BaseAIProvider::learnPeopleFrom(std::shared_ptr<BaseAIProvider> self, QStringList texts)
{
    if (texts.isEmpty() || self->redactionSkipReason()) {
        co_return;
    }
    // The scope is fixed before the copy: the copy reads in the conversation's map.
    static_cast<void>(self->m_redaction.scope());
    auto learning = offload([working = self->m_redaction, texts = std::move(texts), local = self->isLocalService()] {
        return working.learnFrom(texts, local);
    });
    std::shared_ptr<const void> scope = co_await std::move(learning);
    if (scope) {
        self->m_redaction.holdScope(std::move(scope));
    }
}

QCoro::Task<void> BaseAIProvider::redactAhead(std::shared_ptr<BaseAIProvider> self, std::vector<Message> messages)
{
    self->m_redactedAhead.reset();
    if (!self->m_redaction.redactsMessages() || messages.empty()) {
        co_return;
    }
    auto redacting = offload([working = self->m_redaction, messages]() mutable {
        const bool replaced = working.redactMessages(messages);
        return std::make_pair(replaced, std::move(messages));
    });
    auto [replaced, redacted] = co_await std::move(redacting);
    self->m_redactedAhead = RedactedAhead { std::move(messages), std::move(redacted), replaced };
}

namespace base_ai_provider_detail {

bool sameMessages(const std::vector<Message>& a, const std::vector<Message>& b)
{
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
        [](const Message& x, const Message& y) { return x.toJson() == y.toJson(); });
}

} // namespace base_ai_provider_detail

std::vector<Message> BaseAIProvider::redactedForSending(std::vector<Message> messages)
{
    // Messages redacted ahead are taken as they are only when they are the ones to send: the history may have
    // changed meanwhile, and then these are redacted here.
    std::optional<RedactedAhead> ahead = std::exchange(m_redactedAhead, std::nullopt);
    bool replaced = false;
    if (ahead && base_ai_provider_detail::sameMessages(ahead->asBuilt, messages)) {
        messages = std::move(ahead->redacted);
        replaced = ahead->replaced;
    } else {
        replaced = m_redaction.redactMessages(messages);
    }
    if (replaced && !ConversationRedaction::hasPlaceholderInstruction(messages.front().content)) {
        applyPlaceholderSystemPromptIfNeeded();
        messages.front().content = ConversationRedaction::withPlaceholderInstruction(messages.front().content);
    }
    // The marks of the program's words stay in the history (so a later send redacts only the
    // user's parts again) but never leave, and a passage's local file leaves as its name alone.
    const auto leaving = [](const QString& text) {
        return withSourceFileNamesOnly(programText::unmarked(text));
    };
    // Only Claude's API knows the prompt-cache marker; an OpenAI-style server may refuse a member
    // it does not know, and it never needs one.
    const bool cacheMarks = kind() == AIProviderEnum::claude;
    for (Message& message : messages) {
        message.content = leaving(message.content);
        if (message.contentChildren) {
            for (wire::ContentBlock& block : *message.contentChildren) {
                if (!cacheMarks) {
                    block.cache_control.reset();
                }
                if (block.text) {
                    block.text = leaving(*block.text);
                }
                if (block.content) {
                    block.content = leaving(*block.content);
                }
            }
        }
    }
    return messages;
}

QString BaseAIProvider::deAnonymizeIfNeeded(const QString& text, const QString& logLabel) const
{
    return m_redaction.restore(text, logLabel);
}

QString BaseAIProvider::redactForToolCalling(const QString& text)
{
    return m_redaction.redactForToolCalling(text, isLocalService());
}

// ---- replies ----

IncomingContent BaseAIProvider::getIncomingContent(const QByteArray& line) const
{
    if (kind() == AIProviderEnum::openAI && usesResponsesAPI()) {
        return getIncomingContentResponses(line);
    }
    return m_chatCompletions.decodeLine(line);
}

IncomingContent BaseAIProvider::getIncomingContentResponses(const QByteArray& line) const
{
    return m_responses.decodeLine(line);
}

QString BaseAIProvider::serverName() const
{
    const QUrl url(getEndpoint(), QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty()) {
        return {};
    }
    const int own = url.scheme().toLower() == u"https" ? 443 : 80;
    const int port = url.port(own);
    return port == own ? url.host() : url.host() + u':' + QString::number(port);
}

AppError BaseAIProvider::withServerNamed(const AppError& error) const
{
    const QString server = serverName();
    const bool services = error.domain() == httpErrorDomain || error.domain() == providerErrorDomain;
    if (!services || server.isEmpty() || error.message().contains(server)) {
        return error;
    }
    return AppError(error.domain(), error.code(), error.message() + QStringLiteral("\n\nServer: ") + server);
}

Result<QString> BaseAIProvider::getMessage(const QByteArray& data) const
{
    return m_chatCompletions.decodeReply(data);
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

// ---- context window ----

const QString& BaseAIProvider::compactSummarySystemPrompt()
{
    return HistoryCompactor::summarySystemPrompt();
}

void BaseAIProvider::checkHistoryContext(int suffixLimit)
{
    HistoryCompactor::trim(*m_history, suffixLimit == -1 ? 10 : suffixLimit);
}

int BaseAIProvider::calculateTokenCount(const QString& text) const
{
    return m_contextWindow.tokenCount(text);
}

int BaseAIProvider::calculateHistoryTokens() const
{
    return m_contextWindow.historyTokens(m_systemMessage.content, history());
}

int BaseAIProvider::getContextWindowLimit() const
{
    return HistoryCompactor::contextWindowLimit(m_model);
}

void BaseAIProvider::prependSummaryToHistory(const QString& summary)
{
    m_history->prepend(HistoryCompactor::summaryMessage(summary));
    print("📝 Restored conversation summary from CoreData");
}

QCoro::Task<std::optional<QString>> BaseAIProvider::checkHistoryContextWithSummarization(
    int suffixLimit, bool summarize)
{
    return m_contextWindow.fit(shared_from_this(), m_history, suffixLimit, summarize);
}

// ---- sending ----

void BaseAIProvider::stopStream()
{
    m_sending.stop();
}

Result<void> BaseAIProvider::checkKeyDestination() const
{
    Result<QString> key = getAPIKey();
    if (!key) {
        return key.error();
    }
    if (key->isEmpty()) {
        return {};
    }
    const QUrl own(getEndpoint(), QUrl::StrictMode);
    const QUrl& target = m_urlRequest.url;
    const auto origin = [](const QUrl& url) -> QString {
        const int defaultPort = url.scheme() == u"https" ? 443 : 80;
        return url.scheme().toLower() + QStringLiteral("://") + url.host().toLower() + u':'
            + QString::number(url.port(defaultPort));
    };
    if (own.isValid() && !own.host().isEmpty() && target.isValid() && origin(own) == origin(target)) {
        return {};
    }
    print(QStringLiteral("⚠️ Request refused: its address is not the endpoint of ") + aiProvider::rawValue(kind()));
    return textError(QStringLiteral("The address saved for %1 is not a valid web address, so its API key was not "
                                    "sent. Check the address in Preferences.")
                         .arg(aiProvider::title(kind())));
}

QCoro::Task<TextStream> BaseAIProvider::sendMessageStream(QString text)
{
    m_isStream = true;
    iCloudSetChatInitiated(QStringLiteral("isChatInitiated"));
    const ProviderSending::Policy policy {
        .logLabel = QStringLiteral("Stream"),
        .bodyStream = true,
        .retryOnOverflow = true,
        .recordErrors = true,
        .longTimeout = true,
        .hintForTovalo = false,
        .failWhenStopped = false,
        .reconcileEndpoint = true,
    };
    auto sending = ProviderSending::streamed(shared_from_this(), std::move(text), policy);
    co_return co_await std::move(sending);
}

QCoro::Task<TextStream> BaseAIProvider::sendAgentStream(QString message, bool stream, double, QString)
{
    // The caller's temperature and system text are already the provider's own (the workflow step sets
    // the system message first); the body is built from the provider as for every other send.
    // Services that stream at an address of their own pick it by this flag.
    m_isStream = stream;
    const ProviderSending::Policy policy {
        .logLabel = QStringLiteral("Agent"),
        .bodyStream = stream,
        .retryOnOverflow = false,
        .recordErrors = false,
        .longTimeout = false,
        .hintForTovalo = true,
        .failWhenStopped = true,
        .reconcileEndpoint = false,
    };
    auto sending = ProviderSending::streamed(shared_from_this(), std::move(message), policy);
    co_return co_await std::move(sending);
}

TextStream BaseAIProvider::createStreamFromMessages(std::vector<wire::Message> messages)
{
    return m_sending.replay(weak_from_this(), std::move(messages));
}

QCoro::Task<QString> BaseAIProvider::sendMessage(QString text)
{
    auto sending = ProviderSending::whole(shared_from_this(), std::move(text));
    co_return co_await std::move(sending);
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
