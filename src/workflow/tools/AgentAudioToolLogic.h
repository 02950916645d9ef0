#pragma once

#include "workflow/tools/AgentToolLogic.h"

namespace corvane {

/// Records speech and hands back its transcript: the recording panel and the speech model behind
/// one interface, so the tool waits for whichever ends first, the transcript or the panel.
class AudioRecorder
{
public:
    virtual ~AudioRecorder() = default;
    /// Whether a microphone is there to record from (on Linux, whether an input device exists).
    virtual bool microphoneAvailable() const = 0;
    /// Shows the recording panel. `finished` is called with the transcript, or with none when the
    /// panel closed first; calls after the first are ignored by the tool.
    virtual void record(std::function<void(std::optional<QString>)> finished) = 0;
};

class AgentAudioToolLogic : public AgentToolLogic
{
public:
    using AgentToolLogic::AgentToolLogic;
    QCoro::Task<Result<ToolResult>> execute(ToolCall call) override;

    static inline const QString noMicrophone = QStringLiteral(
        "Microphone access could not be determined. Connect a microphone and check your sound settings.");
    static inline const QString cancelled = QStringLiteral("Audio recording was cancelled by the user.");
};

} // namespace corvane
