#pragma once

#include "foundation/CancelToken.h"
#include "vocabulary/ModelPreference.h"

#include <QString>

#include <QCoro/QCoroTask>

#include <chrono>
#include <memory>
#include <optional>

namespace corvane {

/// One judgement asked of a chat model: a single non-streamed user message.
struct CompletionRequest
{
    ModelPreference model;
    QString systemPrompt;
    double temperature = 0.5;
    QString prompt;
    /// The brain scope under which outbound redaction replaces personal data; none = no brain scope.
    std::optional<QString> redactionBrainId;
    /// The conversation the request belongs to (a chat's thread, a workflow run): its placeholders
    /// are numbered as the conversation's other requests number them. None: a scope of its own.
    std::optional<QString> redactionContextId;
    /// Every step here carries the user's question, so none of them sets this; it exists because the
    /// provider layer offers it.
    bool skipRedaction = false;
};

/// Sends one request to the chosen model through a fresh provider (system prompt, temperature,
/// outbound redaction and restoring of placeholders included) and returns the whole reply text.
/// Throws `AppException` on transport, service and reply errors. When `cancel` is cancelled the
/// request is aborted and the task ends soon after (with an exception); a time-out relies on that.
/// Called and awaited on the thread that owns the completer.
class ChatCompleter
{
public:
    virtual ~ChatCompleter() = default;
    virtual QCoro::Task<QString> complete(CompletionRequest request, CancelToken cancel) = 0;
};

/// The budget of every model request of these steps.
inline constexpr std::chrono::milliseconds defaultModelStepTimeout { 15000 };

/// Runs one request against a budget. When the budget runs out the request is cancelled (its
/// network reply aborted) and an `AppException` carrying `timeoutError()` is thrown.
QCoro::Task<QString> completeWithin(
    std::shared_ptr<ChatCompleter> completer, CompletionRequest request, std::chrono::milliseconds budget);

} // namespace corvane
