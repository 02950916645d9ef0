#pragma once

#include "foundation/AppError.h"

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
inline AppError parsingFailed(const QString& text)
{
    return AppError(toolCallingErrorDomain, int(ToolCallingErrorCode::parsingFailed),
        QStringLiteral("Failed to parse tool call: ") + text);
}
inline AppError notSupported()
{
    return AppError(toolCallingErrorDomain, int(ToolCallingErrorCode::notSupported),
        QStringLiteral("Tool calling is not supported by this provider"));
}
} // namespace toolCallingError

/// The result of a tool-calling request: the first call the model asked for, or its direct answer.
struct ToolCallResponse
{
    std::optional<ToolCallResult> toolCall;
    std::optional<QString> directResponse;

    /// Only when no tool was called and the answer has text.
    bool hasDirectResponse() const { return !toolCall && directResponse && !directResponse->isEmpty(); }
};

} // namespace corvane
