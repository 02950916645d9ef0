#pragma once

#include "ai/tools/ToolSchemas.h"

#include <QCoro/QCoroTask>

#include <memory>
#include <optional>

namespace corvane {

class BaseAIProvider;

/// The next tool of one agent step, or the model's plain answer ("none").
struct ToolSelectionResult
{
    QString toolName;
    /// The tool's input as JSON text of an object; "" when no tool was chosen.
    QString parameters;
    QString thought;
    std::optional<QString> toolCallId;
    std::optional<QString> directResponse;

    bool hasDirectResponse() const { return toolName == u"none" && directResponse && !directResponse->isEmpty(); }
};

/// Asks a model which tool the agent uses next and with which input: natively, with one request
/// that declares the tools, when the provider supports it; otherwise with two plain requests (the
/// tool by name in a small JSON object, then the tool's JSON input).
///
/// One service per agent run, used by one task at a time; it keeps the provider alive. Failures
/// of the provider reach the caller as `AppException`s, unchanged.
class ToolCallingService
{
public:
    ToolCallingService(
        std::shared_ptr<BaseAIProvider> provider, std::vector<ToolDescriptor> tools, bool forceFallback = false);

    bool usesNativeToolCalling() const;
    std::optional<QString> lastToolCallId() const;
    /// Withdraws the named tools from the offer (names that match nothing are ignored).
    void removeTools(const QStringList& names);

    /// Nothing when the model wants no tool (fallback: unreadable selection, final answer, "none";
    /// native: a reply with neither a call nor text). Throws a tool named but not offered
    /// (fallback) as `toolCallingError::toolNotFound`.
    QCoro::Task<std::optional<ToolSelectionResult>> selectToolWithParameters(
        QString query, QString systemPrompt, QString scratchpad, QString conversationContext = QString());
    /// Sends a tool's result back as a native tool-result message and returns the model's reply;
    /// in fallback mode returns `result` unchanged without a request.
    QCoro::Task<QString> sendToolResult(QString toolName, QString result);

    bool hasTool(const QString& name) const;
    std::optional<ToolDescriptor> getTool(const QString& name) const;
    QStringList availableToolNames() const;
    std::vector<ToolDefinition> toolDefinitions() const;

    /// The first balanced {…} of a reply (inside a ```json or ``` fence when there is one); braces
    /// inside strings count like any other.
    static std::optional<QString> extractJSON(const QString& text);

    struct FallbackSelection
    {
        QString tool;
        QString thought;
        bool needsFinalAnswer = false;
    };
    /// The selection object of a fallback reply: a string "tool" is required.
    static std::optional<FallbackSelection> parseSelection(const QString& reply);

    struct State;

private:
    std::shared_ptr<State> m_state;
};

} // namespace corvane
