#include "platform/AudioCapture.h"

#include "platform/WaveAudio.h"

#include <QFile>

#include <cmath>
#include <vector>

namespace corvane {

AudioCapture::~AudioCapture() = default;

Result<void> ToneCapture::start(const QString& path)
{
    stop();
    if (!m_hasDevice) {
        return audioError(AudioError::NoDevice, QStringLiteral("No microphone was found."));
    }
    if (m_failsToStart) {
        return audioError(AudioError::Capture, QStringLiteral("The microphone could not be opened."));
    }
    ++m_starts;
    m_path = path;
    m_samples = 0;
    return {};
}

std::optional<QString> ToneCapture::stop()
{
    if (!m_path) {
        return std::nullopt;
    }
    ++m_stops;
    std::vector<std::int16_t> words(std::size_t(m_samples), 0);
    for (std::size_t i = 0; i < words.size(); ++i) {
        words[i] = std::int16_t(std::lround(8000 * std::sin(2 * M_PI * 440 * double(i) / speechSampleRate)));
    }
    QFile file(*m_path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        file.write(encodeWave(words));
    }
    return std::exchange(m_path, std::nullopt);
}

void ToneCapture::advance(int milliseconds)
{
    if (m_path) {
        m_samples += qint64(milliseconds) * speechSampleRate / 1000;
    }
}

} // namespace corvane
