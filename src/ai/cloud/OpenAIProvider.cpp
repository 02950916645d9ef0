/*
 * Specialises the compatible adapter for OpenAI: it picks the endpoint by model id, sorts the
 * listed models by fixed rules and reads replies of both dialects. Token limits come from the
 * catalogue instead of the downloaded list. Tool calls are handed to OpenAIToolTurn, which uses
 * the chat-completions address whatever getEndpoint() says. The tool turns it leaves in the
 * conversation are flattened to text by generateMessages() before a plain chat send.
 */
#include "ai/cloud/OpenAIProvider.h"

#include "ai/tools/ToolDialects.h"
#include "ai/wire/ResponsesRecords.h"
#include "foundation/DebugLog.h"

namespace corvane {

namespace open_ai_detail {

// The match is case-sensitive and finds a part anywhere in the text, so callers that want to
// ignore case lower the text first.
bool containsAnyPart(const QString& text, std::initializer_list<const char*> parts)
{
    return std::any_of(
        parts.begin(), parts.end(), [&](const char* part) { return text.contains(QLatin1String(part)); });
}

const QString openAICatalogueName = QStringLiteral("OpenAI");

} // namespace open_ai_detail

using namespace open_ai_detail;

CompatibleService OpenAIProvider::service(QUrl root)
{
    return CompatibleService { AIProviderEnum::openAI, std::move(root), QStringLiteral("/v1/chat/completions"),
        QStringLiteral("/v1/models"), CompatibleService::ListShape::dataMember, true, "context_window", false };
}

OpenAIProvider::OpenAIProvider(
    std::shared_ptr<const ProviderEnvironment> environment, Options options, QUrl root, std::optional<QUrl> chatAddress)
    : OpenAICompatibleProvider(std::move(environment), std::move(options), service(root), root, std::move(chatAddress))
{ }

std::shared_ptr<BaseAIProvider> OpenAIProvider::clone() const
{
    return std::shared_ptr<OpenAIProvider>(new OpenAIProvider(*this));
}

QString OpenAIProvider::getEndpoint() const
{
    return (usesResponsesAPI() ? responsesUrl() : chatCompletionsUrl()).toString(QUrl::FullyEncoded);
}

// These are substring tests: "o3-mini" and "gpt-5-mini" match, while "gpt-4o" does not, since it
// holds "4o" and not "o4". Plain "o1" stays on chat completions because only "o1-pro" is named.
bool OpenAIProvider::usesResponsesAPI() const
{
    return containsAnyPart(model().toLower(), { "o1-pro", "o3", "o4", "o5", "gpt-5" });
}

bool OpenAIProvider::isSearchPreviewModel() const
{
    return model().toLower().contains(u"search-preview");
}

// Replaces the base's lookup in the tables, which would find nothing here: listsFrom() fills in no
// context lengths.
int OpenAIProvider::getMaxtokenFor(const QString& name) const
{
    return cloudService::catalogueLimit(
        environment().get(), openAICatalogueName, name, cloudService::CatalogueLimit::contextWindow, 128000);
}

int OpenAIProvider::getMaxOutputTokens(const QString& name) const
{
    return cloudService::catalogueLimit(
        environment().get(), openAICatalogueName, name, cloudService::CatalogueLimit::outputTokens, 16384);
}

// The id is lowered first, so "GPT-4o-Realtime-Preview" is caught by "realtime". Parts match
// anywhere, so a new short part can also drop ids that merely contain it.
bool OpenAIProvider::shouldFilterModel(const QString& id)
{
    return containsAnyPart(
        id.toLower(), { "deep-research", "deepsearch", "transcribe", "tts", "realtime", "audio", "api" });
}

// Stricter than the base, which accepts any "data" value. An empty array passes, because all_of
// holds for no entries, and leaves just the built-in names of listsFrom().
std::optional<nlohmann::json> OpenAIProvider::listOf(const nlohmann::json& reply) const
{
    // A list that is not one of objects cannot be a model list: the check fails and the lists stay.
    if (!reply.is_object() || !reply.contains("data") || !reply["data"].is_array()) {
        return std::nullopt;
    }
    const nlohmann::json& data = reply["data"];
    if (!std::all_of(data.begin(), data.end(), [](const nlohmann::json& entry) { return entry.is_object(); })) {
        return std::nullopt;
    }
    return data;
}

ModelTables::Lists OpenAIProvider::listsFrom(const nlohmann::json& modelsData)
{
    ModelTables::Lists lists;
    // These names are seeded because no rule below matches a listed "gpt-3.5-turbo"; without them
    // it would never be offered.
    lists.models = { QStringLiteral("gpt-3.5-turbo"), QStringLiteral("gpt-3.5-turbo-instruct") };
    lists.chatModels = { QStringLiteral("gpt-3.5-turbo") };
    auto offer = [&](const QString& id) {
        lists.models << id;
        lists.chatModels << id;
    };
    for (const nlohmann::json& entry : modelsData) {
        if (!entry.is_object() || !entry.contains("object") || entry["object"] != "model" || !entry.contains("id")
            || !entry["id"].is_string()) {
            continue;
        }
        const QString id = QString::fromStdString(entry["id"].get<std::string>());
        // The first rule whose test holds decides; a filtered id tries no later rule.
        if (id == u"gpt-4") {
            print("HAS GPT4");
            offer(id);
        } else if (id == u"gpt-4-32k" || id == u"gpt-4-turbo") {
            // Exact names are tested ahead of the filter, so no filter part can remove them.
            offer(id);
        } else if (shouldFilterModel(id)) {
            // Standing before the broad rules, this stops "gpt-4o-audio-preview", which the
            // "gpt-4o" test would otherwise offer.
            continue;
        } else if (id.contains(u"gpt-4o") || id == u"gpt-4-turbo-preview") {
            offer(id);
        } else if (id.contains(u"gpt-3.5-turbo-16k") && !lists.models.contains(u"gpt-3.5-turbo-16k")) {
            print("HAS GPT 3.5 16k");
            // A dated id such as "gpt-3.5-turbo-16k-0613" is offered under the undated name, and
            // just once.
            offer(QStringLiteral("gpt-3.5-turbo-16k"));
        } else if (containsAnyPart(id, { "o1", "o3", "o4", "o5", "gpt-4", "gpt-5" })) {
            // The catch-all for what is left: "gpt-4-0613" gets in here through "gpt-4". Unlike
            // the filter, it compares the id with its case as listed.
            offer(id);
        }
    }
    lists.models.removeDuplicates();
    lists.chatModels.removeDuplicates();
    return lists;
}

void OpenAIProvider::processModels(const nlohmann::json& modelsData)
{
    print("OPENAI MODEL JSON", int(modelsData.size()));
    tables().replace(listsFrom(modelsData));
}

Result<QString> OpenAIProvider::getMessage(const QByteArray& data) const
{
    if (usesResponsesAPI()) {
        // A whole reply the service cut short is no more an answer than a stream it cut short.
        const nlohmann::json root = nlohmann::json::parse(data.constBegin(), data.constEnd(), nullptr, false);
        // Parsing was told not to throw, so malformed data gives a discarded value that fails
        // is_object() and moves on to the readers below.
        if (root.is_object() && root.contains("status") && root["status"] == "incomplete") {
            return incompleteAnswerError(ResponsesDialect::incompleteReason(root));
        }
        if (Result<wire::ResponsesAPIResponse> reply = wire::ResponsesAPIResponse::decode(data);
            reply && reply->output) {
            for (const wire::OutputItem& item : *reply->output) {
                if (item.type != u"message") {
                    continue;
                }
                if (item.content && !item.content->empty()) {
                    return item.content->front().text.value_or(QString());
                }
                // Only the first "message" item is considered; if it has no content, the
                // chat-completions reader gets its turn.
                break;
            }
        }
    }
    return CompatibleChatProvider::getMessage(data);
}

std::vector<wire::Message> OpenAIProvider::generateMessages(
    const QString& text, bool stream, std::size_t dropOldest) const
{
    std::vector<wire::Message> messages = OpenAICompatibleProvider::generateMessages(text, stream, dropOldest);
    // A plain chat request cannot carry tool turns: the call and its result travel as text.
    for (wire::Message& message : messages) {
        if (message.role == u"tool") {
            // Building a new message drops the tool-result block, so a result of "12" goes out as
            // the user text "[Tool result] 12".
            message = wire::Message(QStringLiteral("user"), QStringLiteral("[Tool result] ") + message.content);
        } else if (message.contentChildren
            && std::any_of(message.contentChildren->begin(), message.contentChildren->end(),
                [](const wire::ContentBlock& block) { return block.isToolUse(); })) {
            // The role and text stay and the tool-use block goes. For a call stored by
            // OpenAIToolTurn::ask(), that text is "[Tool call: name]".
            message = wire::Message(message.role, message.content);
        }
    }
    return messages;
}

bool OpenAIProvider::supportsToolCalling() const
{
    const QString lowered = model().toLower();
    return !lowered.contains(u"o1-preview") && !lowered.contains(u"o1-mini");
}

std::vector<nlohmann::json> OpenAIProvider::buildToolsArray(const std::vector<ToolDefinition>& tools) const
{
    return ToolFormatHelper::buildOpenAIFormat(tools);
}

Result<std::vector<ToolCallResult>> OpenAIProvider::parseToolCalls(const QByteArray& data) const
{
    return ToolResponseParser::parseOpenAIResponse(data);
}

// A window of 128000 and an output limit of 16384 give min(64000, 16384, 4096) = 4096; a window of
// 4096 gives 2048, leaving half for the prompt.
int OpenAIProvider::toolTokenLimit() const
{
    return std::min({ getMaxtokenFor(model()) / 2, getMaxOutputTokens(model()), 4096 });
}

// The task is given a shared pointer to the provider, so unlike a key check, a tool request keeps
// the provider alive until it ends.
QCoro::Task<Result<ToolCallResponse>> OpenAIProvider::sendMessageWithTools(
    QString message, std::vector<ToolDefinition> tools, std::optional<QString> systemPrompt)
{
    return OpenAIToolTurn::ask(std::static_pointer_cast<OpenAIProvider>(shared_from_this()), std::move(message),
        std::move(tools), std::move(systemPrompt));
}

// The tool name is not used: the result is matched to its call by id alone.
QCoro::Task<Result<QString>> OpenAIProvider::sendToolResult(QString toolCallId, QString, QString content)
{
    return OpenAIToolTurn::answerResult(
        std::static_pointer_cast<OpenAIProvider>(shared_from_this()), std::move(toolCallId), std::move(content));
}

} // namespace corvane
