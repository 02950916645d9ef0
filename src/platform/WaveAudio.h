#pragma once

#include "foundation/Result.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <span>
#include <vector>

namespace corvane {

/// Speech recognition works on one channel of 32-bit floats in -1.0…1.0 at this rate.
inline constexpr int speechSampleRate = 16000;
/// Longer audio is refused before it is decoded in full: four hours of samples is already close to
/// a gigabyte of floats, and the recognisers count samples in 32-bit integers.
inline constexpr qint64 longestSpeechSeconds = 4 * 3600;
inline constexpr qint64 mostSpeechSamples = longestSpeechSeconds * speechSampleRate;

/// Errors of the audio layers.
inline const QString audioErrorDomain = QStringLiteral("audio");
enum class AudioError
{
    Unreadable = 1,
    NotPcm16 = 2,
    TooLong = 3,
    Undecodable = 4,
    Cancelled = 5,
    NoDevice = 6,
    Capture = 7,
};

AppError audioError(AudioError code, QString message);

/// The samples of a 16-bit PCM mono WAVE file at 16 kHz, each word divided by 32767 and clamped
/// (so -32768 reads as exactly -1.0); a trailing odd byte is ignored. The "fmt " and "data" chunks
/// are found by walking the RIFF chunks, so LIST and other chunks are skipped; bytes without a
/// RIFF header are read as the raw samples after a 44-byte header. Other encodings, channel counts
/// and rates are refused (they go through the decoder instead).
Result<std::vector<float>> decodeWaveBytes(const QByteArray& bytes);
Result<std::vector<float>> decodeWaveFile(const QString& path);

/// A 44-byte RIFF header for `sampleCount` 16-bit mono samples at 16 kHz.
QByteArray waveHeader(qint64 sampleCount);
/// A complete mono 16 kHz 16-bit WAVE file.
QByteArray encodeWave(std::span<const std::int16_t> samples);

/// Float samples to 16-bit words, clamped, for engines that take integers.
std::vector<std::int16_t> toPcm16(std::span<const float> samples);

/// Turns what a microphone records, at the rate, channel count and sample kind it offers, into
/// the 16 kHz mono 16-bit words of a recording. The bytes may arrive in pieces of any size (a
/// frame split between two pieces included): partial frames and the resampling position carry
/// over. Channels are averaged; a higher rate is averaged over each output sample's span, a lower
/// one interpolated.
class SpeechCaptureConverter
{
public:
    enum class SampleKind
    {
        UInt8,
        Int16,
        Int32,
        Float,
    };

    SpeechCaptureConverter(int sampleRate, int channelCount, SampleKind kind);

    /// The 16 kHz mono PCM16 bytes for what is whole so far.
    QByteArray convert(QByteArrayView bytes);

private:
    int bytesPerSample() const;
    float sampleAt(const char* data) const;

    int m_rate;
    int m_channels;
    SampleKind m_kind;
    QByteArray m_partialFrame;
    std::vector<float> m_pending;
    /// The next output sample's place in the pending input, in 1/16000ths of an input sample.
    qint64 m_position = 0;
};

} // namespace corvane
