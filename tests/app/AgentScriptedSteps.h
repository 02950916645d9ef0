// What a scripted OpenAI service answers the agent's chat with, for the tests that walk the
// agent's tools through the program.
#pragma once

#include "testing/ScriptedServer.h"

#include <nlohmann/json.hpp>

namespace corvane::test {

/// A native tool call of `tool` with `arguments`, as an OpenAI model answers.
inline ScriptedResponse toolCall(const char* tool, const nlohmann::json& arguments)
{
    const nlohmann::json call = { { "id", "call_1" }, { "type", "function" },
        { "function", { { "name", tool }, { "arguments", arguments.dump() } } } };
    const nlohmann::json reply = { { "choices",
        { { { "index", 0 }, { "finish_reason", "tool_calls" },
            { "message", { { "role", "assistant" }, { "content", nullptr }, { "tool_calls", { call } } } } } } } };
    return ScriptedResponse::json(QByteArray::fromStdString(reply.dump()));
}

/// Whether a request is one of the chat's helper steps (the agent's verdict, the follow-up search,
/// the search's analysis) rather than an answer.
inline bool isHelperStep(const RecordedRequest& request)
{
    return request.body.contains("needsAgenticMode") || request.body.contains("NEW QUESTION")
        || request.body.contains("Analyze this search query");
}

} // namespace corvane::test
