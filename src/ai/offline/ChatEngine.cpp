/*
 * Turns a message list into a single prompt for engines that do not override these two calls:
 * everything before the last message is dropped, and an empty list gives an empty prompt.
 */
#include "ai/offline/ChatEngine.h"

namespace corvane {

QCoro::Task<Result<QString>> ChatEngine::generateResponseForMessages(
    std::vector<wire::Message> messages, double temperature)
{
    const QString prompt = messages.empty() ? QString() : messages.back().flattenedText();
    return generateResponse(prompt, temperature, false);
}

TextStream ChatEngine::generateStreamingResponseForMessages(std::vector<wire::Message> messages, double temperature)
{
    const QString prompt = messages.empty() ? QString() : messages.back().flattenedText();
    return generateStreamingResponse(prompt, temperature, false);
}

} // namespace corvane
