#pragma once

#include "ai/tools/ToolTypes.h"
#include "foundation/Result.h"

#include <nlohmann/json.hpp>

#include <vector>

namespace corvane {

/// Tool lists in each service's dialect: the value of the request's "tools" member.
namespace ToolFormatHelper {
std::vector<nlohmann::json> buildOpenAIFormat(const std::vector<ToolDefinition>& tools);
std::vector<nlohmann::json> buildClaudeFormat(const std::vector<ToolDefinition>& tools);
/// Always one object holding every declaration under "functionDeclarations".
std::vector<nlohmann::json> buildGeminiFormat(const std::vector<ToolDefinition>& tools);
} // namespace ToolFormatHelper

/// Tool calls read from a whole (not streamed) reply, in reply order. A malformed call is skipped; a
/// reply without the dialect's structure fails with `toolCallingError::parsingFailed`.
namespace ToolResponseParser {
Result<std::vector<ToolCallResult>> parseOpenAIResponse(const QByteArray& data);
/// Each call carries the text of the latest "text" block before it as its thought.
Result<std::vector<ToolCallResult>> parseClaudeResponse(const QByteArray& data);
/// The dialect has no call ids: each call gets a fresh upper-case UUID.
Result<std::vector<ToolCallResult>> parseGeminiResponse(const QByteArray& data);
} // namespace ToolResponseParser

} // namespace corvane
