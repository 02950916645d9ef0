/*
 * Reads token counts from JSON, the prompt count first; the first failed read returns its error,
 * so a partial count never results.
 */
#include "workflow/WorkflowExecution.h"

namespace corvane {

Result<TokenUsage> TokenUsage::fromJson(const Json& object)
{
    auto prompt = requiredInteger(object, QStringLiteral("promptTokens"));
    if (!prompt) {
        return prompt.error();
    }
    auto completion = requiredInteger(object, QStringLiteral("completionTokens"));
    if (!completion) {
        return completion.error();
    }
    return TokenUsage { *prompt, *completion };
}

} // namespace corvane
