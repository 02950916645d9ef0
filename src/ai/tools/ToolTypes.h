#pragma once

#include "foundation/AppError.h"
#include "foundation/Result.h"

#include <nlohmann/json.hpp>

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <map>
#include <optional>
#include <vector>

namespace corvane {

/// One tool offered to a model.
struct ToolDefinition
{
    struct ItemsSchema
    {
        QString type;
    };
    struct PropertySchema
    {
        QString type;
        std::optional<QString> description;
        std::optional<ItemsSchema> items;
        std::optional<QStringList> enumValues;
    };
    struct JSONSchema
    {
        QString type = QStringLiteral("object");
        /// Property name -> schema; written in name order.
        std::map<QString, PropertySchema> properties;
        std::optional<QStringList> required;
    };

    QString name;
    QString description;
    JSONSchema inputSchema;
};

/// One tool call read from a model's reply; `arguments` is the call's JSON text, not decoded.
struct ToolCallResult
{
    QString toolCallId;
    QString toolName;
    QString arguments;
    std::optional<QString> thought;

    bool operator==(const ToolCallResult&) const = default;
};

/// Failures of native tool calling, as `AppError`s of the "ToolCallingError" domain.
enum class ToolCallingErrorCode
{
    invalidResponse = 1,
    parsingFailed = 2,
    networkError = 3,
    toolNotFound = 4,
    notSupported = 5,
    noToolCalled = 6,
};

inline const QString toolCallingErrorDomain = QStringLiteral("ToolCallingError");

namespace toolCallingError {
/// Where the authentication text sends the user when a service refuses the key; a setting.
inline const QString supportContactAddress = QStringLiteral("support@corvane.app");

/// A service answered with an error status or an unusable reply. The authentication text is shown
/// only for a refused key, which the HTTP status tells (401 or 403): the digits "403" in a reply
/// body prove nothing.
AppError invalidResponse(const QString& message, std::optional<int> httpStatus = std::nullopt);
/// "HTTP <status>: <body text>", the message of a tool-calling request that failed at the service.
AppError httpFailure(int status, const QString& bodyText);
AppError parsingFailed(const QString& text);
AppError networkError(const AppError& underlying);
AppError toolNotFound(const QString& name);
AppError notSupported();
AppError noToolCalled();
} // namespace toolCallingError

/// The JSON form of a tool definition: "name", "description" and "inputSchema"; a schema's
/// "required" only when present (an empty list as []), a property's optional members only when
/// present, permitted values under "enum".
namespace toolDefinitionJson {
nlohmann::json toJson(const ToolDefinition& definition);
/// Fails, returning nothing partial, when a mandatory member is missing or of the wrong type.
Result<ToolDefinition> fromJson(const nlohmann::json& json);
} // namespace toolDefinitionJson

/// The result of a tool-calling request: the first call the model asked for, or its direct answer.
struct ToolCallResponse
{
    std::optional<ToolCallResult> toolCall;
    std::optional<QString> directResponse;

    /// Only when no tool was called and the answer has text.
    bool hasDirectResponse() const { return !toolCall && directResponse && !directResponse->isEmpty(); }
};

} // namespace corvane
