#pragma once

#include "ai/wire/ChatRecords.h"
#include "foundation/Result.h"
#include "foundation/TextStream.h"

#include <QCoro/QCoroTask>

#include <vector>

namespace corvane {

/// A loaded on-device chat model. Generations may overlap; an engine keeps the conversation for
/// the use-history flag itself.
class ChatEngine
{
public:
    virtual ~ChatEngine() = default;

    virtual QCoro::Task<Result<void>> loadModel() = 0;
    virtual void unloadModel() = 0;
    virtual QCoro::Task<Result<QString>> generateResponse(QString prompt, double temperature, bool useHistory) = 0;
    /// Ends with an error when generation fails, never with the text so far as a whole answer.
    virtual TextStream generateStreamingResponse(QString prompt, double temperature, bool useHistory) = 0;
    /// By default the last message's text goes to the prompt generation without history.
    virtual QCoro::Task<Result<QString>> generateResponseForMessages(
        std::vector<wire::Message> messages, double temperature);
    virtual TextStream generateStreamingResponseForMessages(std::vector<wire::Message> messages, double temperature);
    virtual void clearHistory() = 0;
};

/// Who counts the generations in flight per model, so that no model is unloaded under one.
class GenerationTracker
{
public:
    virtual ~GenerationTracker() = default;
    virtual void noteGenerateStart(const QString& modelId) = 0;
    virtual void noteGenerateEnd(const QString& modelId) = 0;
    virtual void touch(const QString& modelId) = 0;
};

} // namespace corvane
