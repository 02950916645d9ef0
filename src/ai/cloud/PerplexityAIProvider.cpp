/*
 * Builds the Perplexity request body and reads the reply lines. jsonBody settles the model id,
 * takes the redacted messages from the base and encodes them with fixed search options.
 * getIncomingContent takes one line at a time: it parses it, has decodeReply check its shape and
 * passes the first choice's text through withoutThinking. The constructor and setup both fill
 * m_tables through fillFromCatalogue, and the model getters answer from that table.
 */
#include "ai/cloud/PerplexityAIProvider.h"

#include "ai/wire/ReplyRecords.h"
#include "foundation/DebugLog.h"

namespace corvane {

namespace perplexity_detail {

using pjson = nlohmann::json;

const QString perplexityCatalogueName = QStringLiteral("Perplexity");

// The order of the tests matters: on a const json, operator[] with a key that is absent is
// undefined behaviour, so contains has to run first.
bool hasStringMember(const pjson& object, const char* name)
{
    return object.is_object() && object.contains(name) && object[name].is_string();
}

/// A message record: "role" and "content", both strings.
std::optional<QString> contentOf(const pjson& message)
{
    if (!hasStringMember(message, "role") || !hasStringMember(message, "content")) {
        return std::nullopt;
    }
    return QString::fromStdString(message["content"].get<std::string>());
}

struct Choice
{
    QString message;
    std::optional<QString> delta;
    bool finished = false;
};

/// A reply document with every member the service always sends; nothing when one is missing or of
/// the wrong kind (an error object, a closing marker).
std::optional<std::vector<Choice>> decodeReply(const pjson& root)
{
    // The check is strict about kinds too: a "created" of 1.5 or "170" rejects the document, as
    // does a "choices" that is not an array.
    if (!hasStringMember(root, "id") || !hasStringMember(root, "model") || !hasStringMember(root, "object")
        || !root.contains("created") || !root["created"].is_number_integer() || !root.contains("choices")
        || !root["choices"].is_array()) {
        return std::nullopt;
    }
    std::vector<Choice> choices;
    // One malformed entry rejects the whole reply, even when the first choice is fine. An empty
    // array is still a valid reply and gives an empty list, which the caller treats differently
    // from nothing.
    for (const pjson& entry : root["choices"]) {
        if (!entry.is_object() || !entry.contains("index") || !entry["index"].is_number_integer()
            || !entry.contains("message")) {
            return std::nullopt;
        }
        std::optional<QString> message = contentOf(entry["message"]);
        if (!message) {
            return std::nullopt;
        }
        Choice choice { *message, std::nullopt, false };
        // A missing or null delta is accepted, but one that is present needs both strings: {
        // "content": "Hi" } without a "role" rejects the reply.
        if (entry.contains("delta") && !entry["delta"].is_null()) {
            choice.delta = contentOf(entry["delta"]);
            if (!choice.delta) {
                return std::nullopt;
            }
        }
        // A null finish_reason is not a string, so the choice counts as still running; a string
        // such as "stop" or "length" ends it.
        choice.finished = hasStringMember(entry, "finish_reason");
        choices.push_back(std::move(choice));
    }
    return choices;
}

} // namespace perplexity_detail

using namespace perplexity_detail;

PerplexityAIProvider::PerplexityAIProvider(
    std::shared_ptr<const ProviderEnvironment> environment, Options options, QUrl root, std::optional<QUrl> chatAddress)
    : CompatibleChatProvider(std::move(environment), std::move(options), AIProviderEnum::perplexity,
        chatAddress.value_or(cloudService::under(root, chatPath)))
{
    fillFromCatalogue();
}

std::shared_ptr<BaseAIProvider> PerplexityAIProvider::clone() const
{
    return std::shared_ptr<PerplexityAIProvider>(new PerplexityAIProvider(*this));
}

void PerplexityAIProvider::fillFromCatalogue()
{
    m_tables.replace(cloudService::catalogueLists(environment().get(), perplexityCatalogueName));
}

QCoro::Task<bool> PerplexityAIProvider::setup(ProviderMeta)
{
    fillFromCatalogue();
    const ModelTables::Lists lists = m_tables.lists();
    co_return !lists.models.isEmpty() && !lists.chatModels.isEmpty();
}

int PerplexityAIProvider::getMaxtokenFor(const QString& model) const
{
    return cloudService::catalogueLimit(
        environment().get(), perplexityCatalogueName, model, cloudService::CatalogueLimit::outputTokens, 4096);
}

QCoro::Task<void> PerplexityAIProvider::setHeaders()
{
    // The base's headers are awaited to the end before the two below are set on the same request.
    auto authorising = CompatibleChatProvider::setHeaders();
    co_await std::move(authorising);
    requestInPreparation().setHeader("accept", "application/json");
    requestInPreparation().setHeader("content-type", "application/json");
}

Result<QByteArray> PerplexityAIProvider::jsonBody(const QString& text, bool, std::size_t dropOldest)
{
    print("JSON BODY", model());
    const QString actual = getModelMatch(model());
    // The matched id is stored back in the provider, so this call can change the model that later
    // calls start from.
    if (actual != model()) {
        setModel(actual);
    }
    print("Chat model actual", actual);
    const std::vector<wire::Message> messages = redactedForSending(generateMessages(text, true, dropOldest));
    // The ordered form writes the members in the order they are added here; plain nlohmann::json
    // would sort them by name.
    nlohmann::ordered_json body;
    body["model"] = actual.toStdString();
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    for (const wire::Message& message : messages) {
        list.push_back(message.toJson());
    }
    body["messages"] = std::move(list);
    body["temperature"] = temperature();
    body["top_p"] = 0.9;
    body["return_images"] = false;
    body["return_related_questions"] = false;
    body["search_recency_filter"] = "hour";
    body["top_k"] = 0;
    // A whole reply even on the streamed path: the base reads it as one line.
    body["stream"] = false;
    body["presence_penalty"] = 0;
    body["frequency_penalty"] = 1;
    return QByteArray::fromStdString(body.dump());
}

QString PerplexityAIProvider::withoutThinking(const QString& content)
{
    // "<think>plan</think>\n Hi " gives "Hi": the cut falls 8 characters after the start of the
    // tag. Text without the tag keeps its outer blanks.
    const QString tag = QStringLiteral("</think>");
    const qsizetype at = content.indexOf(tag);
    if (at < 0) {
        return content;
    }
    return content.mid(at + tag.size()).trimmed();
}

IncomingContent PerplexityAIProvider::getIncomingContent(const QByteArray& line) const
{
    // The 6 below is the length of "data: ". A line without that exact prefix is parsed from its
    // first byte as a whole reply.
    const bool event = line.startsWith("data: ");
    const QByteArray payload = event ? line.mid(6) : line;
    if (event && payload.trimmed() == "[DONE]") {
        return IncomingContent { std::nullopt, std::nullopt, true };
    }
    // The last argument turns parse exceptions off, so broken JSON comes back as a discarded value
    // and takes the same path as a document of the wrong shape.
    const pjson root = pjson::parse(payload.constBegin(), payload.constEnd(), nullptr, false);
    const std::optional<std::vector<Choice>> choices = root.is_discarded() ? std::nullopt : decodeReply(root);
    if (!choices) {
        // Blank lines, such as those that separate events, pass without a log entry. For others
        // just the size is logged, not the content.
        if (!line.trimmed().isEmpty()) {
            print("Perplexity decode error:", QStringLiteral("a line of %1 bytes").arg(line.size()));
        }
        if (line.toLower().contains("error")) {
            // The service's error inside a successful reply ends the answer as a failure.
            Result<wire::ErrorRootResponse> error = wire::ErrorRootResponse::decode(payload);
            return IncomingContent { std::nullopt,
                textError(error ? error->error.message : QStringLiteral("Perplexity reported an error.")) };
        }
        return {};
    }
    // A whole reply is complete by itself; a chunk of an event stream ends with its finish reason.
    if (choices->empty()) {
        // Without choices there is no text to give: a whole reply still ends the answer, while an
        // event chunk leaves it open for the next one.
        return IncomingContent { std::nullopt, std::nullopt, !event };
    }
    const Choice& first = choices->front();
    // An empty delta counts as none, so the text then comes from the choice's message.
    const QString content = first.delta && !first.delta->isEmpty() ? *first.delta : first.message;
    return IncomingContent { withoutThinking(content), std::nullopt, !event || first.finished };
}

} // namespace corvane
