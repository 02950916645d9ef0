/*
 * Picks the agent's next tool by asking a provider, either through its native tool calls or
 * through plain prompts whose JSON replies are parsed here. The constructor fixes the mode, and
 * the public methods pass the shared State and their arguments by value to free coroutines, which
 * therefore don't depend on the service object while a request is pending. A native selection
 * records the call id that the following sendToolResult needs, so a tool must have been selected
 * first. In fallback mode sendToolResult sends nothing, and earlier results reach the model only
 * through the scratchpad given to the next selection.
 */
#include "ai/tools/ToolCallingService.h"

#include "ai/provider/BaseAIProvider.h"
#include "foundation/DebugLog.h"
#include "redaction/ProgramText.h"

#include <nlohmann/json.hpp>

#include <typeinfo>

namespace corvane {

// Held by shared_ptr so that a running coroutine keeps it alive by itself. `tools` and
// `definitions` describe the same offer in two forms and have to change together.
struct ToolCallingService::State
{
    std::shared_ptr<BaseAIProvider> provider;
    std::vector<ToolDescriptor> tools;
    std::vector<ToolDefinition> definitions;
    bool useFallback = false;
    // Written by a native selection that yields a call; a later selection without a call leaves
    // the earlier id in place.
    std::optional<QString> lastToolCallId;
};

namespace tool_calling_detail {

using State = ToolCallingService::State;

const QString fence = QStringLiteral("```");

// Makes a single request and turns a failed Result into an AppException with the same error. The
// strings are taken by value because the coroutine frame must own them across the co_await.
QCoro::Task<std::optional<ToolSelectionResult>> nativeSelection(
    std::shared_ptr<State> state, QString query, QString systemPrompt, QString scratchpad, QString conversationContext)
{
    // Only the question, the context and the steps are the user's: the rest is never redacted.
    QString message = programText::ours(u"Question: ") + query;
    if (!conversationContext.isEmpty()) {
        message += programText::ours(u"\n\nConversation context:\n") + conversationContext;
    }
    if (!scratchpad.isEmpty()) {
        message += programText::ours(u"\n\nPrevious steps:\n") + scratchpad;
    }
    message += programText::ours(u"\n\nSelect the appropriate tool and provide parameters to answer the question. If "
                                 u"you have enough information to answer, respond without using a tool.");
    auto sending = state->provider->sendMessageWithTools(message, state->definitions, systemPrompt);
    Result<ToolCallResponse> response = co_await std::move(sending);
    if (!response) {
        throw AppException(response.error());
    }
    // A call wins over text: when a reply carries both, the text is not looked at.
    if (response->toolCall) {
        const ToolCallResult& call = *response->toolCall;
        state->lastToolCallId = call.toolCallId;
        // The thought is never left unset: a call to WebSearch without one gets "Using WebSearch
        // to gather information".
        const QString thought = call.thought
            ? *call.thought
            : QStringLiteral("Using ") + call.toolName + QStringLiteral(" to gather information");
        ToolSelectionResult result { call.toolName, call.arguments, thought, call.toolCallId, std::nullopt };
        co_return result;
    }
    // Empty text counts as no answer, so every "none" result built here also satisfies
    // hasDirectResponse().
    if (response->directResponse && !response->directResponse->isEmpty()) {
        print("Native tool calling: No tool selected, using direct response as final answer");
        ToolSelectionResult result { QStringLiteral("none"), QString(), QString(), std::nullopt,
            response->directResponse };
        co_return result;
    }
    co_return std::nullopt;
}

// Asks for the tool's name first and for its input second, so the model sees the schema of the
// chosen tool alone. A final answer or "none" ends after the first request.
QCoro::Task<std::optional<ToolSelectionResult>> fallbackSelection(
    std::shared_ptr<State> state, QString query, QString systemPrompt, QString scratchpad)
{
    // The plain sendMessage below takes only the prompt, so the system prompt has to be handed to
    // the provider beforehand.
    state->provider->updateSystemMsg(systemPrompt);
    QStringList lines;
    for (const ToolDescriptor& tool : state->tools) {
        lines << QStringLiteral("- ") + tool.name + QStringLiteral(": ") + tool.description;
    }
    QString prompt = programText::ours(u"Question: ") + query
        + programText::ours(QStringLiteral("\n\nTools:\n") + lines.join(u'\n'));
    if (!scratchpad.isEmpty()) {
        prompt += programText::ours(u"\n\nPrevious steps:\n") + scratchpad;
    }
    prompt += programText::ours(
        u"\n\nResponse: {\"thought\": \"reasoning\", \"tool\": \"ToolName\", \"needsFinalAnswer\": false/true}");
    auto selecting = state->provider->sendMessage(prompt);
    const QString reply = co_await std::move(selecting);
    const std::optional<ToolCallingService::FallbackSelection> selection = ToolCallingService::parseSelection(reply);
    // "None" in any letter case ends the selection, but the lookup below compares exactly:
    // "websearch" does not find "WebSearch" and throws.
    if (!selection || selection->needsFinalAnswer || selection->tool.toLower() == u"none") {
        co_return std::nullopt;
    }
    auto tool = std::find_if(
        state->tools.begin(), state->tools.end(), [&](const ToolDescriptor& t) { return t.name == selection->tool; });
    if (tool == state->tools.end()) {
        throw AppException(toolCallingError::toolNotFound(selection->tool));
    }
    // The tool's name and schema are the program's, as in the selection above.
    const QString parameterPrompt = programText::ours(QStringLiteral("Generate JSON parameters for the ") + tool->name
                                        + QStringLiteral(" tool.\n\nContext:\n- User Question: "))
        + query + programText::ours(u"\n- Reasoning: ") + selection->thought
        + programText::ours(QStringLiteral("\n\nTool Schema:\n") + tool->inputSchema
            + QStringLiteral("\n\nGenerate the JSON parameters:"));
    auto parameterising = state->provider->sendMessage(parameterPrompt);
    const QString parameterReply = co_await std::move(parameterising);
    // Without a balanced object in the reply the tool gets empty input instead of the selection
    // failing. The text is only cut out by its braces here, not parsed as JSON.
    const QString parameters = ToolCallingService::extractJSON(parameterReply).value_or(QStringLiteral("{}"));
    ToolSelectionResult result { selection->tool, parameters, selection->thought, std::nullopt, std::nullopt };
    co_return result;
}

QCoro::Task<QString> toolResult(std::shared_ptr<State> state, QString toolName, QString result)
{
    // Has to come before the id check, because fallback selections never set an id and the check
    // would throw.
    if (state->useFallback) {
        co_return result;
    }
    if (!state->lastToolCallId) {
        throw AppException(toolCallingError::invalidResponse(QStringLiteral("No tool call ID available")));
    }
    auto sending = state->provider->sendToolResult(*state->lastToolCallId, toolName, result);
    Result<QString> reply = co_await std::move(sending);
    if (!reply) {
        throw AppException(reply.error());
    }
    co_return *reply;
}

} // namespace tool_calling_detail

// `provider` must not be null: it is asked for its abilities and its kind right away.
ToolCallingService::ToolCallingService(
    std::shared_ptr<BaseAIProvider> provider, std::vector<ToolDescriptor> tools, bool forceFallback)
    : m_state(std::make_shared<State>())
{
    m_state->provider = std::move(provider);
    // Converts before the next line moves `tools` away; the other order would convert an emptied
    // list.
    m_state->definitions = JSONSchemaConverter::convertAll(tools);
    m_state->tools = std::move(tools);
    m_state->useFallback = forceFallback || !m_state->provider->supportsToolCalling();
    print(QStringLiteral("ToolCallingService initialized - Native: ")
        + (usesNativeToolCalling() ? QStringLiteral("true") : QStringLiteral("false")) + QStringLiteral(", Provider: ")
        + aiProvider::rawValue(m_state->provider->kind()));
}

bool ToolCallingService::usesNativeToolCalling() const
{
    return !m_state->useFallback;
}

std::optional<QString> ToolCallingService::lastToolCallId() const
{
    return m_state->lastToolCallId;
}

// Both lists are filtered because each mode reads its own: native requests send `definitions`, the
// fallback prompt and the lookups by name use `tools`.
void ToolCallingService::removeTools(const QStringList& names)
{
    std::erase_if(m_state->tools, [&](const ToolDescriptor& t) { return names.contains(t.name); });
    std::erase_if(m_state->definitions, [&](const ToolDefinition& d) { return names.contains(d.name); });
    print(QStringLiteral("ToolCallingService: Removed tools: ") + names.join(QStringLiteral(", ")));
}

// Not a coroutine itself: it returns the chosen coroutine's task, and the strings are moved into
// that one's frame.
QCoro::Task<std::optional<ToolSelectionResult>> ToolCallingService::selectToolWithParameters(
    QString query, QString systemPrompt, QString scratchpad, QString conversationContext)
{
    if (m_state->useFallback) {
        return tool_calling_detail::fallbackSelection(
            m_state, std::move(query), std::move(systemPrompt), std::move(scratchpad));
    }
    return tool_calling_detail::nativeSelection(
        m_state, std::move(query), std::move(systemPrompt), std::move(scratchpad), std::move(conversationContext));
}

QCoro::Task<QString> ToolCallingService::sendToolResult(QString toolName, QString result)
{
    return tool_calling_detail::toolResult(m_state, std::move(toolName), std::move(result));
}

bool ToolCallingService::hasTool(const QString& name) const
{
    return getTool(name).has_value();
}

// Returns a copy, which stays valid after removeTools.
std::optional<ToolDescriptor> ToolCallingService::getTool(const QString& name) const
{
    for (const ToolDescriptor& tool : m_state->tools) {
        if (tool.name == name) {
            return tool;
        }
    }
    return std::nullopt;
}

QStringList ToolCallingService::availableToolNames() const
{
    QStringList names;
    for (const ToolDescriptor& tool : m_state->tools) {
        names << tool.name;
    }
    return names;
}

std::vector<ToolDefinition> ToolCallingService::toolDefinitions() const
{
    return m_state->definitions;
}

// Counts brace depth from the first "{" until it returns to zero. For `Use {"a":{"b":1}} now` the
// depth runs 1, 2, 1, 0 and the result is `{"a":{"b":1}}`. No brace, or a reply cut off before the
// last one closes, gives nothing.
std::optional<QString> ToolCallingService::extractJSON(const QString& text)
{
    QString candidate = text;
    const qsizetype jsonFence = text.indexOf(tool_calling_detail::fence + QStringLiteral("json"));
    const qsizetype plainFence = text.indexOf(tool_calling_detail::fence);
    // A fence marked json is preferred even when a plain one comes earlier; the 4 skips the word
    // "json".
    if (jsonFence >= 0 || plainFence >= 0) {
        candidate = jsonFence >= 0 ? text.mid(jsonFence + tool_calling_detail::fence.size() + 4)
                                   : text.mid(plainFence + tool_calling_detail::fence.size());
        // An unclosed fence keeps everything after its opening, so a reply that merely lacks the
        // closing marks can still be read.
        if (const qsizetype close = candidate.indexOf(tool_calling_detail::fence); close >= 0) {
            candidate.truncate(close);
        }
    }
    const qsizetype start = candidate.indexOf(u'{');
    if (start < 0) {
        return std::nullopt;
    }
    int depth = 0;
    for (qsizetype i = start; i < candidate.size(); ++i) {
        if (candidate.at(i) == u'{') {
            ++depth;
        } else if (candidate.at(i) == u'}' && --depth == 0) {
            return candidate.mid(start, i - start + 1);
        }
    }
    return std::nullopt;
}

std::optional<ToolCallingService::FallbackSelection> ToolCallingService::parseSelection(const QString& reply)
{
    const std::optional<QString> json = extractJSON(reply);
    if (!json) {
        return std::nullopt;
    }
    const QByteArray bytes = json->toUtf8();
    // The final `false` turns parse exceptions off; bad JSON comes back as a discarded value,
    // tested next.
    const nlohmann::json parsed = nlohmann::json::parse(bytes.constBegin(), bytes.constEnd(), nullptr, false);
    if (parsed.is_discarded() || !parsed.is_object()) {
        return std::nullopt;
    }
    auto tool = parsed.find("tool");
    if (tool == parsed.end() || !tool->is_string()) {
        return std::nullopt;
    }
    FallbackSelection selection;
    selection.tool = QString::fromStdString(tool->get<std::string>());
    // The optional members are ignored when they have the wrong type: "needsFinalAnswer": "true"
    // as a string leaves the flag false.
    if (auto thought = parsed.find("thought"); thought != parsed.end() && thought->is_string()) {
        selection.thought = QString::fromStdString(thought->get<std::string>());
    }
    if (auto needs = parsed.find("needsFinalAnswer"); needs != parsed.end() && needs->is_boolean()) {
        selection.needsFinalAnswer = needs->get<bool>();
    }
    return selection;
}

} // namespace corvane
