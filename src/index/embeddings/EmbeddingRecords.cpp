#include "index/embeddings/EmbeddingRecords.h"

#include "index/document/FastJsonMember.h"

namespace corvane {

namespace embeddingrecords_detail {

AppError wrongKind(const QString& key, const char* expected)
{
    return AppError(
        jsonErrorDomain, int(JsonError::WrongType), key + QStringLiteral(" is not ") + QString::fromUtf8(expected));
}

/// A list of numbers (integers or floats); anything else, a base64 text included, fails.
Result<QList<double>> vectorOf(const Json& object, const QString& key)
{
    Result<Json> array = requiredArray(object, key);
    if (!array) {
        return array.error();
    }
    QList<double> values;
    values.reserve(qsizetype(array->size()));
    for (const Json& item : *array) {
        if (!item.is_number()) {
            return wrongKind(key, "a list of numbers");
        }
        values.append(item.get<double>());
    }
    return values;
}

/// The members of a required list, each required to be an object.
Result<QList<Json>> objectsOf(const Json& object, const QString& key)
{
    Result<Json> array = requiredArray(object, key);
    if (!array) {
        return array.error();
    }
    QList<Json> items;
    for (const Json& item : *array) {
        if (!item.is_object()) {
            return wrongKind(key, "a list of objects");
        }
        items.append(item);
    }
    return items;
}

std::optional<QString> fastString(const std::optional<simdjson::dom::element>& value)
{
    std::string_view text;
    if (!value || value->get(text) != simdjson::SUCCESS) {
        return std::nullopt;
    }
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

/// Only a signed 64-bit integer: 1.0 is refused as the strict reader refuses it, and the rare
/// integer past that range is left to the strict reader.
std::optional<qint64> fastInteger(const std::optional<simdjson::dom::element>& value)
{
    if (!value || value->type() != simdjson::dom::element_type::INT64) {
        return std::nullopt;
    }
    return qint64(int64_t(*value));
}

} // namespace embeddingrecords_detail

using namespace embeddingrecords_detail;

// Each read returns early on the first failure, as a decoder that stops at the first bad key.
#define CORVANE_TRY_READ(target, expression)                                                                           \
    do {                                                                                                               \
        auto read_ = (expression);                                                                                     \
        if (!read_) {                                                                                                  \
            return read_.error();                                                                                      \
        }                                                                                                              \
        target = std::move(*read_);                                                                                    \
    } while (false)

Result<EmbeddingResponse> EmbeddingResponse::fromJson(const Json& json)
{
    if (!json.is_object()) {
        return AppError(jsonErrorDomain, int(JsonError::NotAnObject), QStringLiteral("not an object"));
    }
    EmbeddingResponse response;
    CORVANE_TRY_READ(response.object, requiredString(json, QStringLiteral("object")));
    QList<Json> items;
    CORVANE_TRY_READ(items, objectsOf(json, QStringLiteral("data")));
    for (const Json& item : items) {
        EmbeddingData data;
        CORVANE_TRY_READ(data.object, requiredString(item, QStringLiteral("object")));
        CORVANE_TRY_READ(data.index, requiredInteger(item, QStringLiteral("index")));
        CORVANE_TRY_READ(data.embedding, vectorOf(item, QStringLiteral("embedding")));
        response.data.append(std::move(data));
    }
    CORVANE_TRY_READ(response.model, requiredString(json, QStringLiteral("model")));
    Json usage;
    CORVANE_TRY_READ(usage, requiredObject(json, QStringLiteral("usage")));
    CORVANE_TRY_READ(response.usage.prompt_tokens, optionalInteger(usage, QStringLiteral("prompt_tokens")));
    CORVANE_TRY_READ(response.usage.total_tokens, requiredInteger(usage, QStringLiteral("total_tokens")));
    return response;
}

std::optional<EmbeddingResponse> EmbeddingResponse::fromFastJson(const QByteArray& body)
{
    simdjson::dom::parser parser;
    simdjson::dom::element root;
    simdjson::dom::object top;
    if (parser.parse(body.constData(), size_t(body.size())).get(root) != simdjson::SUCCESS
        || root.get(top) != simdjson::SUCCESS) {
        return std::nullopt;
    }
    EmbeddingResponse response;
    const std::optional<QString> object = fastString(fastjson::lastMember(top, "object"));
    const std::optional<QString> model = fastString(fastjson::lastMember(top, "model"));
    const std::optional<simdjson::dom::element> data = fastjson::lastMember(top, "data");
    const std::optional<simdjson::dom::element> usage = fastjson::lastMember(top, "usage");
    simdjson::dom::array items;
    simdjson::dom::object usageObject;
    if (!object || !model || !data || data->get(items) != simdjson::SUCCESS || !usage
        || usage->get(usageObject) != simdjson::SUCCESS) {
        return std::nullopt;
    }
    response.object = *object;
    response.model = *model;
    response.data.reserve(qsizetype(items.size()));
    for (simdjson::dom::element item : items) {
        simdjson::dom::object fields;
        if (item.get(fields) != simdjson::SUCCESS) {
            return std::nullopt;
        }
        EmbeddingData entry;
        const std::optional<QString> kind = fastString(fastjson::lastMember(fields, "object"));
        const std::optional<qint64> index = fastInteger(fastjson::lastMember(fields, "index"));
        const std::optional<simdjson::dom::element> vector = fastjson::lastMember(fields, "embedding");
        simdjson::dom::array values;
        if (!kind || !index || !vector || vector->get(values) != simdjson::SUCCESS) {
            return std::nullopt;
        }
        entry.object = *kind;
        entry.index = *index;
        entry.embedding.reserve(qsizetype(values.size()));
        for (simdjson::dom::element value : values) {
            double number = 0;
            if (value.get(number) != simdjson::SUCCESS) {
                return std::nullopt;
            }
            entry.embedding.append(number);
        }
        response.data.append(std::move(entry));
    }
    if (const std::optional<simdjson::dom::element> prompt = fastjson::lastMember(usageObject, "prompt_tokens");
        prompt && !prompt->is_null()) {
        response.usage.prompt_tokens = fastInteger(prompt);
        if (!response.usage.prompt_tokens) {
            return std::nullopt;
        }
    }
    const std::optional<qint64> total = fastInteger(fastjson::lastMember(usageObject, "total_tokens"));
    if (!total) {
        return std::nullopt;
    }
    response.usage.total_tokens = *total;
    return response;
}

Json EmbeddingResponse::toJson() const
{
    Json data = Json::array();
    for (const EmbeddingData& item : this->data) {
        Json vector = Json::array();
        for (double value : item.embedding) {
            vector.push_back(value);
        }
        data.push_back(Json { { "object", toStd(item.object) }, { "index", item.index }, { "embedding", vector } });
    }
    Json usageJson = Json::object();
    if (usage.prompt_tokens) {
        usageJson["prompt_tokens"] = *usage.prompt_tokens;
    }
    usageJson["total_tokens"] = usage.total_tokens;
    return Json { { "object", toStd(object) }, { "data", data }, { "model", toStd(model) }, { "usage", usageJson } };
}

Result<EmbeddingErrorResponse> EmbeddingErrorResponse::fromJson(const Json& json)
{
    if (!json.is_object()) {
        return AppError(jsonErrorDomain, int(JsonError::NotAnObject), QStringLiteral("not an object"));
    }
    EmbeddingErrorResponse response;
    Json error;
    CORVANE_TRY_READ(error, requiredObject(json, QStringLiteral("error")));
    CORVANE_TRY_READ(response.error.message, requiredString(error, QStringLiteral("message")));
    CORVANE_TRY_READ(response.error.type, optionalString(error, QStringLiteral("type")));
    CORVANE_TRY_READ(response.error.code, optionalString(error, QStringLiteral("code")));
    return response;
}

Result<GatewayEmbeddingErrorResponse> GatewayEmbeddingErrorResponse::fromJson(const Json& json)
{
    if (!json.is_object()) {
        return AppError(jsonErrorDomain, int(JsonError::NotAnObject), QStringLiteral("not an object"));
    }
    GatewayEmbeddingErrorResponse response;
    CORVANE_TRY_READ(response.message, optionalString(json, QStringLiteral("message")));
    CORVANE_TRY_READ(response.code, optionalString(json, QStringLiteral("code")));
    std::optional<Json> errors;
    CORVANE_TRY_READ(errors, optionalArray(json, QStringLiteral("errors")));
    if (errors) {
        QList<GatewayErrorItem> items;
        for (const Json& item : *errors) {
            if (!item.is_object()) {
                return wrongKind(QStringLiteral("errors"), "a list of objects");
            }
            GatewayErrorItem parsed;
            CORVANE_TRY_READ(parsed.message, optionalString(item, QStringLiteral("message")));
            items.append(std::move(parsed));
        }
        response.errors = std::move(items);
    }
    return response;
}

std::optional<QString> GatewayEmbeddingErrorResponse::bestMessage() const
{
    if (!errors) {
        return message;
    }
    for (const GatewayErrorItem& item : *errors) {
        if (item.message) {
            return item.message->isEmpty() ? message : item.message;
        }
    }
    return message;
}

Result<ContextualizedEmbeddingResponse> ContextualizedEmbeddingResponse::fromJson(const Json& json)
{
    if (!json.is_object()) {
        return AppError(jsonErrorDomain, int(JsonError::NotAnObject), QStringLiteral("not an object"));
    }
    ContextualizedEmbeddingResponse response;
    QList<Json> documents;
    CORVANE_TRY_READ(documents, objectsOf(json, QStringLiteral("data")));
    for (const Json& document : documents) {
        ContextualizedDocumentResult result;
        QList<Json> chunks;
        CORVANE_TRY_READ(chunks, objectsOf(document, QStringLiteral("data")));
        for (const Json& chunk : chunks) {
            ContextualizedChunkEmbedding embedding;
            CORVANE_TRY_READ(embedding.embedding, vectorOf(chunk, QStringLiteral("embedding")));
            CORVANE_TRY_READ(embedding.index, requiredInteger(chunk, QStringLiteral("index")));
            result.data.append(std::move(embedding));
        }
        CORVANE_TRY_READ(result.index, requiredInteger(document, QStringLiteral("index")));
        response.data.append(std::move(result));
    }
    CORVANE_TRY_READ(response.model, optionalString(json, QStringLiteral("model")));
    Json usage;
    CORVANE_TRY_READ(usage, requiredObject(json, QStringLiteral("usage")));
    CORVANE_TRY_READ(response.total_tokens, requiredInteger(usage, QStringLiteral("total_tokens")));
    return response;
}

#undef CORVANE_TRY_READ

} // namespace corvane
