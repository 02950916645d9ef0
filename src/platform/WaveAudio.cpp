#include "platform/WaveAudio.h"

#include <QFile>
#include <QtEndian>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace corvane {

namespace {

constexpr int plainHeaderSize = 44;

quint16 u16(const char* p)
{
    return qFromLittleEndian<quint16>(p);
}
quint32 u32(const char* p)
{
    return qFromLittleEndian<quint32>(p);
}

Result<std::vector<float>> samplesOf(const char* data, qint64 size)
{
    const qint64 count = size / 2;
    if (count > mostSpeechSamples) {
        return audioError(AudioError::TooLong, QStringLiteral("The recording is longer than four hours."));
    }
    std::vector<float> samples;
    samples.reserve(std::size_t(count));
    for (qint64 k = 0; k < count; ++k) {
        const auto word = qint16(u16(data + 2 * k));
        samples.push_back(std::clamp(float(word) / 32767.0f, -1.0f, 1.0f));
    }
    return samples;
}

} // namespace

AppError audioError(AudioError code, QString message)
{
    return AppError(audioErrorDomain, int(code), std::move(message));
}

Result<std::vector<float>> decodeWaveBytes(const QByteArray& bytes)
{
    const char* base = bytes.constData();
    const qint64 size = bytes.size();
    const bool riff = size >= 12 && bytes.startsWith("RIFF") && bytes.mid(8, 4) == "WAVE";
    if (!riff) {
        if (size <= plainHeaderSize) {
            return std::vector<float> {};
        }
        return samplesOf(base + plainHeaderSize, size - plainHeaderSize);
    }

    bool sawFormat = false;
    qint64 offset = 12;
    while (offset + 8 <= size) {
        const QByteArray id = bytes.mid(offset, 4);
        const qint64 declared = u32(base + offset + 4);
        const qint64 body = offset + 8;
        if (id == "fmt ") {
            if (declared < 16 || body + 16 > size) {
                return audioError(AudioError::Unreadable, QStringLiteral("The WAVE file's format chunk is cut short."));
            }
            quint16 format = u16(base + body);
            const quint16 channels = u16(base + body + 2);
            const quint32 rate = u32(base + body + 4);
            const quint16 bits = u16(base + body + 14);
            // WAVE_FORMAT_EXTENSIBLE names the real format in the first word of its sub-format GUID.
            if (format == 0xFFFE && declared >= 40 && body + 26 <= size) {
                format = u16(base + body + 24);
            }
            if (format != 1 || bits != 16) {
                return audioError(
                    AudioError::NotPcm16, QStringLiteral("Only 16-bit PCM WAVE files can be read directly."));
            }
            if (channels != 1 || rate != quint32(speechSampleRate)) {
                return audioError(
                    AudioError::NotPcm16, QStringLiteral("Only 16 kHz mono WAVE files can be read directly."));
            }
            sawFormat = true;
        } else if (id == "data") {
            if (!sawFormat) {
                return audioError(
                    AudioError::Unreadable, QStringLiteral("The WAVE file has no format chunk before its data."));
            }
            // A recording cut off before its header was finished declares 0 or more than there is.
            const qint64 available = size - body;
            const qint64 length = (declared == 0 || declared > available) ? available : declared;
            return samplesOf(base + body, length);
        }
        offset = body + declared + (declared & 1);
    }
    return audioError(AudioError::Unreadable, QStringLiteral("The WAVE file has no data chunk."));
}

Result<std::vector<float>> decodeWaveFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return audioError(AudioError::Unreadable, QStringLiteral("The audio file could not be read."));
    }
    if (file.size() > mostSpeechSamples * 2 + 4096) {
        return audioError(AudioError::TooLong, QStringLiteral("The recording is longer than four hours."));
    }
    return decodeWaveBytes(file.readAll());
}

QByteArray waveHeader(qint64 sampleCount)
{
    const auto dataBytes = quint32(std::min<qint64>(sampleCount * 2, 0xFFFFFFFFLL - 36));
    QByteArray header(plainHeaderSize, '\0');
    char* h = header.data();
    auto put16 = [](char* p, quint16 v) {
        qToLittleEndian(v, p);
    };
    auto put32 = [](char* p, quint32 v) {
        qToLittleEndian(v, p);
    };
    memcpy(h, "RIFF", 4);
    put32(h + 4, 36 + dataBytes);
    memcpy(h + 8, "WAVEfmt ", 8);
    put32(h + 16, 16);
    put16(h + 20, 1);
    put16(h + 22, 1);
    put32(h + 24, speechSampleRate);
    put32(h + 28, speechSampleRate * 2);
    put16(h + 32, 2);
    put16(h + 34, 16);
    memcpy(h + 36, "data", 4);
    put32(h + 40, dataBytes);
    return header;
}

QByteArray encodeWave(std::span<const std::int16_t> samples)
{
    QByteArray out = waveHeader(qint64(samples.size()));
    out.reserve(out.size() + qsizetype(samples.size() * 2));
    for (const std::int16_t s : samples) {
        char word[2];
        qToLittleEndian(quint16(s), word);
        out.append(word, 2);
    }
    return out;
}

std::vector<std::int16_t> toPcm16(std::span<const float> samples)
{
    std::vector<std::int16_t> out;
    out.reserve(samples.size());
    for (const float x : samples) {
        out.push_back(std::int16_t(std::lround(std::clamp(x, -1.0f, 1.0f) * 32767.0f)));
    }
    return out;
}

SpeechCaptureConverter::SpeechCaptureConverter(int sampleRate, int channelCount, SampleKind kind)
    : m_rate(std::max(1, sampleRate))
    , m_channels(std::max(1, channelCount))
    , m_kind(kind)
{ }

int SpeechCaptureConverter::bytesPerSample() const
{
    switch (m_kind) {
    case SampleKind::UInt8:
        return 1;
    case SampleKind::Int16:
        return 2;
    case SampleKind::Int32:
    case SampleKind::Float:
        return 4;
    }
    return 2;
}

float SpeechCaptureConverter::sampleAt(const char* data) const
{
    switch (m_kind) {
    case SampleKind::UInt8:
        return (float(std::uint8_t(*data)) - 128.0f) / 128.0f;
    case SampleKind::Int16: {
        std::int16_t value = 0;
        std::memcpy(&value, data, sizeof value);
        return float(value) / 32768.0f;
    }
    case SampleKind::Int32: {
        std::int32_t value = 0;
        std::memcpy(&value, data, sizeof value);
        return float(double(value) / 2147483648.0);
    }
    case SampleKind::Float: {
        float value = 0;
        std::memcpy(&value, data, sizeof value);
        return std::isfinite(value) ? value : 0.0f;
    }
    }
    return 0.0f;
}

QByteArray SpeechCaptureConverter::convert(QByteArrayView bytes)
{
    m_partialFrame.append(bytes);
    const qsizetype frameBytes = qsizetype(bytesPerSample()) * m_channels;
    const qsizetype frames = m_partialFrame.size() / frameBytes;
    m_pending.reserve(m_pending.size() + size_t(frames));
    const char* data = m_partialFrame.constData();
    for (qsizetype frame = 0; frame < frames; ++frame) {
        float sum = 0.0f;
        for (int channel = 0; channel < m_channels; ++channel) {
            sum += sampleAt(data + frame * frameBytes + qsizetype(channel) * bytesPerSample());
        }
        m_pending.push_back(sum / float(m_channels));
    }
    m_partialFrame.remove(0, frames * frameBytes);

    // Positions are counted in 1/16000ths of an input sample, so no rounding drifts between pieces.
    const qint64 scale = speechSampleRate;
    const auto available = qint64(m_pending.size());
    std::vector<float> out;
    if (m_rate > speechSampleRate) {
        while ((m_position + m_rate) / scale <= available) {
            const qint64 first = m_position / scale;
            const qint64 end = std::max(first + 1, (m_position + m_rate) / scale);
            float sum = 0.0f;
            for (qint64 i = first; i < end; ++i) {
                sum += m_pending[size_t(i)];
            }
            out.push_back(sum / float(end - first));
            m_position += m_rate;
        }
    } else {
        while (m_position / scale + 1 < available) {
            const qint64 at = m_position / scale;
            const float fraction = float(m_position % scale) / float(scale);
            out.push_back(m_pending[size_t(at)] * (1.0f - fraction) + m_pending[size_t(at + 1)] * fraction);
            m_position += m_rate;
        }
    }
    const qint64 consumed = std::min(available, m_position / scale);
    m_pending.erase(m_pending.begin(), m_pending.begin() + std::ptrdiff_t(consumed));
    m_position -= consumed * scale;

    const std::vector<std::int16_t> words = toPcm16(out);
    return QByteArray(reinterpret_cast<const char*>(words.data()), qsizetype(words.size() * sizeof(std::int16_t)));
}

} // namespace corvane
