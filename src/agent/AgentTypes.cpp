/*
 * Works out how long a run took and decodes a tool selection reply, checking its fields in turn
 * and returning the first error.
 */
#include "agent/AgentTypes.h"

namespace corvane::agent {

std::optional<double> ReActAgentExecution::duration() const
{
    if (!endTime) {
        return std::nullopt;
    }
    // Milliseconds become fractional seconds: 1500 gives 1.5.
    return static_cast<double>(startTime.msecsTo(*endTime)) / 1000.0;
}

Result<ToolSelectionResponse> ToolSelectionResponse::decode(const Json& object)
{
    auto thought = requiredString(object, QStringLiteral("thought"));
    if (!thought.ok()) {
        return thought.error();
    }
    auto tool = requiredString(object, QStringLiteral("tool"));
    if (!tool.ok()) {
        return tool.error();
    }
    auto needsFinalAnswer = optionalBool(object, QStringLiteral("needsFinalAnswer"));
    if (!needsFinalAnswer.ok()) {
        return needsFinalAnswer.error();
    }
    // The dereference unwraps only the Result; the flag itself stays optional.
    return ToolSelectionResponse { std::move(*thought), std::move(*tool), *needsFinalAnswer };
}

} // namespace corvane::agent
