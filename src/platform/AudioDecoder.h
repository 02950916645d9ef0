#pragma once

#include "foundation/CancelToken.h"
#include "foundation/Result.h"

#include <QString>

#include <functional>
#include <vector>

namespace corvane {

/// Turns any audio or video file into the mono 16 kHz float samples speech recognition takes.
///
/// Blocking: called on worker threads only. Audio over four hours is refused before it is all in
/// memory; cancelling ends the work at the next packet with `AudioError::Cancelled`.
class AudioDecoder
{
public:
    virtual ~AudioDecoder();
    virtual Result<std::vector<float>> decodeMono16k(const QString& path, const CancelToken& token) = 0;
};

/// FFmpeg: every container and codec the installed libraries read, resampled in memory.
class FfmpegAudioDecoder final : public AudioDecoder
{
public:
    Result<std::vector<float>> decodeMono16k(const QString& path, const CancelToken& token) override;
};

/// Test double: WAVE files are read as they are (16 kHz mono PCM16), anything else from a function.
class ScriptedAudioDecoder final : public AudioDecoder
{
public:
    using Answer = std::function<Result<std::vector<float>>(const QString&)>;
    explicit ScriptedAudioDecoder(Answer answer = {});
    Result<std::vector<float>> decodeMono16k(const QString& path, const CancelToken& token) override;

private:
    Answer m_answer;
};

} // namespace corvane
