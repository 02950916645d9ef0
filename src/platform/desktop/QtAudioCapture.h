#pragma once

#include "platform/AudioCapture.h"

#include <memory>

namespace corvane {

/// The default input device through Qt Multimedia. The file is written as "<path>.part" with a
/// provisional header and renamed into place once its header holds the real length, so a crash
/// mid-recording never leaves a file that claims to be complete.
class QtAudioCapture final : public AudioCapture
{
public:
    QtAudioCapture();
    ~QtAudioCapture() override;

    bool hasInputDevice() const override;
    Result<void> start(const QString& path) override;
    std::optional<QString> stop() override;
    bool isRecording() const override;

private:
    struct Running;
    std::unique_ptr<Running> m_running;
};

} // namespace corvane
