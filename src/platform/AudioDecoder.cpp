#include "platform/AudioDecoder.h"

#include "platform/WaveAudio.h"

namespace corvane {

AudioDecoder::~AudioDecoder() = default;

ScriptedAudioDecoder::ScriptedAudioDecoder(Answer answer)
    : m_answer(std::move(answer))
{ }

Result<std::vector<float>> ScriptedAudioDecoder::decodeMono16k(const QString& path, const CancelToken& token)
{
    if (token.isCancelled()) {
        return audioError(AudioError::Cancelled, QStringLiteral("Decoding was cancelled."));
    }
    if (m_answer) {
        return m_answer(path);
    }
    return decodeWaveFile(path);
}

} // namespace corvane
