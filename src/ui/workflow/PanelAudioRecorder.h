#pragma once

#include "audio/TranscriptionController.h"
#include "workflow/tools/AgentAudioToolLogic.h"

#include <QPointer>

namespace corvane::ui {

class AudioRecordingPanel;

/// The workflow audio agents' recorder: a recording panel centred on the screen, over the
/// program's microphone and speech model.
class PanelAudioRecorder : public AudioRecorder
{
public:
    /// `services` is asked when a recording starts, so the speech model chosen by then is used.
    explicit PanelAudioRecorder(std::function<TranscriptionServices()> services);

    bool microphoneAvailable() const override;
    void record(std::function<void(std::optional<QString>)> finished) override;

    /// The panel of the recording under way; null when none.
    AudioRecordingPanel* panel() const;

private:
    std::function<TranscriptionServices()> m_services;
    QPointer<AudioRecordingPanel> m_panel;
};

} // namespace corvane::ui
