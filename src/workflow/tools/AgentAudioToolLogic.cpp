#include "workflow/tools/AgentAudioToolLogic.h"

#include "foundation/CallbackAwaitable.h"

namespace corvane {

QCoro::Task<Result<ToolResult>> AgentAudioToolLogic::execute(ToolCall)
{
    std::shared_ptr<AudioRecorder> recorder = m_services.recorder;
    if (!recorder) {
        co_return agentToolError(
            AgentToolErrorKind::toolUnavailable, QStringLiteral("Recording is not available here"));
    }
    if (!recorder->microphoneAvailable()) {
        co_return agentToolError(AgentToolErrorKind::permissionDenied, noMicrophone);
    }
    std::optional<QString> transcript;
    try {
        auto recording = awaitCallback<std::optional<QString>>(
            [recorder](Completion<std::optional<QString>> done) { recorder->record(std::move(done)); });
        transcript = co_await std::move(recording);
    } catch (const AppException&) {
        transcript.reset();
    }
    if (!transcript) {
        co_return agentToolError(AgentToolErrorKind::userCancelled, cancelled);
    }
    co_return ToolResult { *transcript, {}, {} };
}

} // namespace corvane
