/*
 * Builds the errors of the tool-calling layer and translates tool definitions to and from JSON.
 * The error functions share one domain and differ in code and text, with HTTP failures passing
 * through the invalid-response builder so that authentication statuses get their own wording. The
 * writer omits optional members that are unset, and the reader takes a missing or null optional
 * member as unset, so the two agree. Reading stops at the first member of the wrong shape and
 * returns a parsing failure instead of a partial definition.
 */
#include "ai/tools/ToolTypes.h"

namespace corvane {

namespace toolCallingError {

namespace {
AppError make(ToolCallingErrorCode code, QString text)
{
    return AppError(toolCallingErrorDomain, int(code), std::move(text));
}
} // namespace

// Statuses 401 and 403 replace `message` with advice the user can act on. Any other status, or
// none, keeps the message behind a fixed prefix.
AppError invalidResponse(const QString& message, std::optional<int> httpStatus)
{
    if (httpStatus && (*httpStatus == 401 || *httpStatus == 403)) {
        return make(ToolCallingErrorCode::invalidResponse,
            QStringLiteral("We couldn't authenticate this request (HTTP 403: Invalid API key). Please quit and "
                           "restart Corvane and try again. If you've already restarted and still see this, please "
                           "contact our support team at ")
                + supportContactAddress + u'.');
    }
    return make(ToolCallingErrorCode::invalidResponse, QStringLiteral("Invalid tool call response: ") + message);
}

AppError httpFailure(int status, const QString& bodyText)
{
    // The status is passed twice: as text for the message and as a number for the authentication
    // check. Status 500 with body "busy" reads "Invalid tool call response: HTTP 500: busy".
    return invalidResponse(QStringLiteral("HTTP ") + QString::number(status) + QStringLiteral(": ") + bodyText, status);
}

AppError parsingFailed(const QString& text)
{
    return make(ToolCallingErrorCode::parsingFailed, QStringLiteral("Failed to parse tool call: ") + text);
}

// Only the message of the underlying error is carried over; its own domain and code are replaced
// by those of this layer.
AppError networkError(const AppError& underlying)
{
    return make(
        ToolCallingErrorCode::networkError, QStringLiteral("Network error during tool call: ") + underlying.message());
}

AppError toolNotFound(const QString& name)
{
    return make(ToolCallingErrorCode::toolNotFound,
        QStringLiteral("Tool '") + name + QStringLiteral("' not found in available tools"));
}

AppError notSupported()
{
    return make(
        ToolCallingErrorCode::notSupported, QStringLiteral("This provider does not support native tool calling"));
}

AppError noToolCalled()
{
    return make(ToolCallingErrorCode::noToolCalled, QStringLiteral("No tool was called in the response"));
}

} // namespace toolCallingError

namespace toolDefinitionJson {

namespace {

std::string utf8(const QString& text)
{
    return text.toStdString();
}

// The value must hold a string, since get throws a type error otherwise. Callers test is_string
// first.
QString text(const nlohmann::json& value)
{
    return QString::fromStdString(value.get<std::string>());
}

// An absent member and one of another type fail alike, with the key named in the message. An empty
// string is accepted.
Result<QString> requiredString(const nlohmann::json& object, const char* key)
{
    auto it = object.find(key);
    if (it == object.end() || !it->is_string()) {
        return Failure(toolCallingErrorDomain, int(ToolCallingErrorCode::parsingFailed),
            QStringLiteral("The tool definition lacks the text member \"%1\".").arg(QString::fromUtf8(key)));
    }
    return text(*it);
}

// There are three outcomes: a missing or null member succeeds without a list, an array of strings
// succeeds with one, and anything else fails. One item that is not text rejects the whole list.
Result<std::optional<QStringList>> optionalStrings(const nlohmann::json& object, const char* key)
{
    auto it = object.find(key);
    if (it == object.end() || it->is_null()) {
        return std::optional<QStringList>();
    }
    if (!it->is_array()) {
        return Failure(toolCallingErrorDomain, int(ToolCallingErrorCode::parsingFailed),
            QStringLiteral("The member \"%1\" of a tool definition is not a list.").arg(QString::fromUtf8(key)));
    }
    QStringList values;
    for (const nlohmann::json& item : *it) {
        if (!item.is_string()) {
            return Failure(toolCallingErrorDomain, int(ToolCallingErrorCode::parsingFailed),
                QStringLiteral("The list \"%1\" of a tool definition holds a value that is not text.")
                    .arg(QString::fromUtf8(key)));
        }
        values << text(item);
    }
    // An empty array gives a list that is present but empty, which differs from no list and is
    // written back as an empty array.
    return std::optional<QStringList>(values);
}

nlohmann::json stringArray(const QStringList& values)
{
    // Starting from an explicit array makes an empty list come out as [] and not as null.
    nlohmann::json array = nlohmann::json::array();
    for (const QString& value : values) {
        array.push_back(utf8(value));
    }
    return array;
}

} // namespace

nlohmann::json toJson(const ToolDefinition& definition)
{
    // An explicit object, so a tool without fields writes {} here. A default-constructed value
    // would be null, which fromJson rejects.
    nlohmann::json properties = nlohmann::json::object();
    for (const auto& [name, property] : definition.inputSchema.properties) {
        nlohmann::json entry = { { "type", utf8(property.type) } };
        // Unset members are left out of the entry rather than written as null.
        if (property.description) {
            entry["description"] = utf8(*property.description);
        }
        if (property.items) {
            entry["items"] = { { "type", utf8(property.items->type) } };
        }
        if (property.enumValues) {
            entry["enum"] = stringArray(*property.enumValues);
        }
        properties[utf8(name)] = std::move(entry);
    }
    nlohmann::json schema = { { "type", utf8(definition.inputSchema.type) }, { "properties", std::move(properties) } };
    if (definition.inputSchema.required) {
        schema["required"] = stringArray(*definition.inputSchema.required);
    }
    // The library turns a braced list into an object when each element is a pair that starts with
    // a string, so every entry here must keep that form.
    return { { "name", utf8(definition.name) }, { "description", utf8(definition.description) },
        { "inputSchema", std::move(schema) } };
}

// Members that are not looked up here are ignored. The checks go from the outside in, because each
// lookup relies on the enclosing value having been confirmed as an object.
Result<ToolDefinition> fromJson(const nlohmann::json& json)
{
    const auto bad = [](const QString& message) {
        return Failure(toolCallingErrorDomain, int(ToolCallingErrorCode::parsingFailed), message);
    };
    if (!json.is_object()) {
        return bad(QStringLiteral("A tool definition is not a JSON object."));
    }
    ToolDefinition definition;
    Result<QString> name = requiredString(json, "name");
    // Both texts are read before either is checked, but the name's error is returned first when
    // both are bad.
    Result<QString> description = requiredString(json, "description");
    if (!name) {
        return name.error();
    }
    if (!description) {
        return description.error();
    }
    definition.name = *name;
    definition.description = *description;
    auto schema = json.find("inputSchema");
    if (schema == json.end() || !schema->is_object()) {
        return bad(QStringLiteral("The tool definition lacks its input schema."));
    }
    Result<QString> type = requiredString(*schema, "type");
    if (!type) {
        return type.error();
    }
    definition.inputSchema.type = *type;
    auto properties = schema->find("properties");
    if (properties == schema->end() || !properties->is_object()) {
        return bad(QStringLiteral("The input schema lacks its properties."));
    }
    // An empty object passes and gives a schema without fields, while one malformed property makes
    // the whole call fail.
    for (auto it = properties->begin(); it != properties->end(); ++it) {
        if (!it->is_object()) {
            return bad(QStringLiteral("A property of the input schema is not an object."));
        }
        ToolDefinition::PropertySchema property;
        Result<QString> propertyType = requiredString(*it, "type");
        if (!propertyType) {
            return propertyType.error();
        }
        property.type = *propertyType;
        // Null counts as absent here, but a value of another type, such as a number, is an error.
        if (auto d = it->find("description"); d != it->end() && !d->is_null()) {
            if (!d->is_string()) {
                return bad(QStringLiteral("A property description is not text."));
            }
            property.description = text(*d);
        }
        if (auto items = it->find("items"); items != it->end() && !items->is_null()) {
            // Both branches must have the same type, so the failure is wrapped in a Result
            // explicitly. Items that are an object still need a text "type".
            Result<QString> itemType = items->is_object()
                ? requiredString(*items, "type")
                : Result<QString>(Failure(toolCallingErrorDomain, int(ToolCallingErrorCode::parsingFailed),
                    QStringLiteral("A property's items are not an object.")));
            if (!itemType) {
                return itemType.error();
            }
            property.items = ToolDefinition::ItemsSchema { *itemType };
        }
        Result<std::optional<QStringList>> values = optionalStrings(*it, "enum");
        if (!values) {
            return values.error();
        }
        property.enumValues = *values;
        // Stored only after all its members have been read, and moved, so `property` is not used
        // again in this pass.
        definition.inputSchema.properties[QString::fromStdString(it.key())] = std::move(property);
    }
    // When the key is absent the member stays unset, and toJson then leaves it out again.
    Result<std::optional<QStringList>> required = optionalStrings(*schema, "required");
    if (!required) {
        return required.error();
    }
    definition.inputSchema.required = *required;
    return definition;
}

} // namespace toolDefinitionJson

} // namespace corvane
