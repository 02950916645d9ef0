#include "platform/WaveAudio.h"
#include "platform/AudioDecoder.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>

#include <gtest/gtest.h>

#include <cmath>

namespace corvane {
namespace {

QByteArray le16(quint16 v)
{
    QByteArray b(2, '\0');
    qToLittleEndian(v, b.data());
    return b;
}

QByteArray le32(quint32 v)
{
    QByteArray b(4, '\0');
    qToLittleEndian(v, b.data());
    return b;
}

/// A WAVE file around 16 kHz mono 16-bit words.
QByteArray encodeWaveHeaderless(const QByteArray& words)
{
    return waveHeader(words.size() / 2) + words;
}

QByteArray chunk(const char* id, const QByteArray& body)
{
    QByteArray out = QByteArray(id, 4) + le32(quint32(body.size())) + body;
    if (body.size() % 2) {
        out.append('\0');
    }
    return out;
}

QByteArray format(quint16 tag, quint16 channels, quint32 rate, quint16 bits)
{
    return le16(tag) + le16(channels) + le32(rate) + le32(rate * channels * bits / 8) + le16(channels * bits / 8)
        + le16(bits);
}

QByteArray riff(const QByteArray& chunks)
{
    return "RIFF" + le32(quint32(4 + chunks.size())) + "WAVE" + chunks;
}

struct ByteCase
{
    const char* name;
    QByteArray data;
    std::vector<float> expected;
};

TEST(WaveDecoding, ReadsTheWordsOfTheDataChunkScaledAndClamped)
{
    const QByteArray header = waveHeader(0).left(40);
    auto file = [&](const QByteArray& data, int declared) -> QByteArray {
        return header + le32(quint32(declared)) + data;
    };
    const std::vector<ByteCase> cases {
        { "44 bytes: no sample", file({}, 0), {} },
        { "46 bytes: one sample", file(le16(0x4000), 2), { 16384.0f / 32767.0f } },
        { "47 bytes: the odd last byte is ignored", file(le16(0x0000) + QByteArray(1, '\x7f'), 3), { 0.0f } },
        { "0x7FFF is full scale", file(le16(0x7FFF), 2), { 1.0f } },
        { "0x8000 clamps to -1", file(le16(0x8000), 2), { -1.0f } },
        { "a cut-off recording declares no length", file(le16(0x7FFF) + le16(0x8000), 0), { 1.0f, -1.0f } },
        { "a length beyond the end reads to the end", file(le16(0x7FFF), 400), { 1.0f } },
    };
    for (const ByteCase& c : cases) {
        SCOPED_TRACE(c.name);
        const auto samples = decodeWaveBytes(c.data);
        ASSERT_TRUE(samples.ok()) << samples.error().message().toStdString();
        EXPECT_EQ(samples.value(), c.expected);
    }
}

TEST(WaveDecoding, SkipsChunksOtherThanFormatAndData)
{
    const QByteArray listChunk = chunk("LIST", "INFOISFT" + le32(5) + QByteArray("Lavf\0", 5));
    const QByteArray bytes = riff(chunk("fmt ", format(1, 1, 16000, 16)) + listChunk
        + chunk("data", le16(0x7FFF) + le16(0x0000)) + chunk("id3 ", QByteArray(7, 'x')));
    const auto samples = decodeWaveBytes(bytes);
    ASSERT_TRUE(samples.ok()) << samples.error().message().toStdString();
    EXPECT_EQ(samples.value(), (std::vector<float> { 1.0f, 0.0f })) << "the LIST and trailing chunks are not samples";
}

TEST(WaveDecoding, RefusesWhatIsNotSixteenKilohertzMonoPcm16)
{
    const std::vector<std::pair<const char*, QByteArray>> cases {
        { "32-bit float", format(3, 1, 16000, 32) },
        { "8-bit PCM", format(1, 1, 16000, 8) },
        { "stereo", format(1, 2, 16000, 16) },
        { "44.1 kHz", format(1, 1, 44100, 16) },
    };
    for (const auto& [name, fmt] : cases) {
        SCOPED_TRACE(name);
        const auto samples = decodeWaveBytes(riff(chunk("fmt ", fmt) + chunk("data", QByteArray(8, '\0'))));
        ASSERT_FALSE(samples.ok());
        EXPECT_EQ(samples.error().code(), int(AudioError::NotPcm16));
    }
    const auto noData = decodeWaveBytes(riff(chunk("fmt ", format(1, 1, 16000, 16))));
    ASSERT_FALSE(noData.ok());
    EXPECT_EQ(noData.error().code(), int(AudioError::Unreadable));
}

/// A second of a 440 Hz sine at half scale, as a microphone offering `kind` at `rate` records it.
QByteArray recordedSine(int rate, int channels, SpeechCaptureConverter::SampleKind kind)
{
    QByteArray bytes;
    for (int i = 0; i < rate; ++i) {
        const double x = 0.5 * std::sin(2 * M_PI * 440 * i / double(rate));
        for (int channel = 0; channel < channels; ++channel) {
            switch (kind) {
            case SpeechCaptureConverter::SampleKind::UInt8:
                bytes.append(char(std::uint8_t(std::lround(128 + 127 * x))));
                break;
            case SpeechCaptureConverter::SampleKind::Int16:
                bytes.append(le16(quint16(std::int16_t(std::lround(32767 * x)))));
                break;
            case SpeechCaptureConverter::SampleKind::Int32:
                bytes.append(le32(quint32(std::int32_t(std::lround(2147483647.0 * x)))));
                break;
            case SpeechCaptureConverter::SampleKind::Float: {
                const float f = float(x);
                bytes.append(reinterpret_cast<const char*>(&f), sizeof f);
                break;
            }
            }
        }
    }
    return bytes;
}

TEST(SpeechCapture, WhatTheMicrophoneOffersBecomesSixteenKilohertzMono)
{
    using Kind = SpeechCaptureConverter::SampleKind;
    const struct
    {
        const char* name;
        int rate;
        int channels;
        Kind kind;
    } cases[] = {
        { "48 kHz stereo float", 48000, 2, Kind::Float },
        { "44.1 kHz stereo 32-bit", 44100, 2, Kind::Int32 },
        { "22.05 kHz mono 16-bit", 22050, 1, Kind::Int16 },
        { "16 kHz mono 16-bit as it is", 16000, 1, Kind::Int16 },
        { "8 kHz mono 8-bit", 8000, 1, Kind::UInt8 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray recorded = recordedSine(c.rate, c.channels, c.kind);
        SpeechCaptureConverter whole(c.rate, c.channels, c.kind);
        const QByteArray atOnce = whole.convert(recorded);
        // The audio layer hands pieces of any size; 1001 bytes splits frames and samples.
        SpeechCaptureConverter pieces(c.rate, c.channels, c.kind);
        QByteArray inPieces;
        for (qsizetype at = 0; at < recorded.size(); at += 1001) {
            inPieces += pieces.convert(recorded.mid(at, 1001));
        }
        EXPECT_EQ(inPieces, atOnce) << "pieces change nothing";

        const Result<std::vector<float>> samples = decodeWaveBytes(encodeWaveHeaderless(atOnce));
        ASSERT_TRUE(samples.ok());
        EXPECT_NEAR(double(samples->size()), speechSampleRate, 2.0);
        double energy = 0;
        int crossings = 0;
        for (size_t i = 0; i < samples->size(); ++i) {
            energy += double((*samples)[i]) * double((*samples)[i]);
            if (i > 0 && ((*samples)[i - 1] < 0) != ((*samples)[i] < 0)) {
                ++crossings;
            }
        }
        EXPECT_NEAR(std::sqrt(energy / double(samples->size())), 0.5 / std::sqrt(2.0), 0.02) << "the level is kept";
        EXPECT_NEAR(crossings, 880, 6) << "the pitch is kept";
    }
}

TEST(WaveDecoding, WhatIsEncodedReadsBack)
{
    const std::vector<std::int16_t> words { 0, 32767, -32768, 1200, -7 };
    const QByteArray bytes = encodeWave(words);
    EXPECT_EQ(bytes.size(), 44 + 10);
    const auto samples = decodeWaveBytes(bytes);
    ASSERT_TRUE(samples.ok());
    EXPECT_EQ(toPcm16(samples.value()), (std::vector<std::int16_t> { 0, 32767, -32767, 1200, -7 }))
        << "-32768 reads as -1.0, which writes back as -32767";
}

class FfmpegDecoding : public ::testing::Test
{
protected:
    QString write(const QString& name, const QByteArray& bytes)
    {
        const QString path = dir.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }

    QTemporaryDir dir;
    FfmpegAudioDecoder decoder;
};

TEST_F(FfmpegDecoding, ResamplesStereoAtAnotherRateToSixteenKilohertzMono)
{
    // One second of a 440 Hz tone in both channels at 44.1 kHz.
    QByteArray pcm;
    for (int i = 0; i < 44100; ++i) {
        const auto s = quint16(qint16(std::lround(12000 * std::sin(2 * M_PI * 440 * i / 44100.0))));
        pcm += le16(s) + le16(s);
    }
    const QString path
        = write(QStringLiteral("tone.wav"), riff(chunk("fmt ", format(1, 2, 44100, 16)) + chunk("data", pcm)));
    const auto samples = decoder.decodeMono16k(path, CancelToken());
    ASSERT_TRUE(samples.ok()) << samples.error().message().toStdString();
    EXPECT_NEAR(double(samples.value().size()), 16000.0, 40.0);
    const float peak = *std::max_element(samples.value().begin(), samples.value().end());
    EXPECT_NEAR(peak, 12000.0 / 32768.0, 0.03) << "mixing two equal channels keeps the level";
}

TEST_F(FfmpegDecoding, FailsClearlyOnWhatIsNotAudio)
{
    const QString text = write(QStringLiteral("notes.mp3"), "These are not sounds, only words.");
    const auto garbage = decoder.decodeMono16k(text, CancelToken());
    ASSERT_FALSE(garbage.ok());
    EXPECT_EQ(garbage.error().domain(), audioErrorDomain);
    EXPECT_FALSE(garbage.error().message().contains(dir.path())) << "no path in the message";

    const auto missing = decoder.decodeMono16k(dir.filePath(QStringLiteral("gone.wav")), CancelToken());
    ASSERT_FALSE(missing.ok());
    EXPECT_EQ(missing.error().code(), int(AudioError::Unreadable));
}

TEST_F(FfmpegDecoding, ACancelledTokenStopsTheWork)
{
    const std::vector<std::int16_t> silence(16000, 0);
    const QString path = write(QStringLiteral("quiet.wav"), encodeWave(silence));
    CancelToken token;
    token.cancel();
    const auto samples = decoder.decodeMono16k(path, token);
    ASSERT_FALSE(samples.ok());
    EXPECT_EQ(samples.error().code(), int(AudioError::Cancelled));
}

} // namespace
} // namespace corvane
