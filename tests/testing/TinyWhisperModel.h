#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <vector>

namespace corvane::test {

/// The shape of a whisper model the tests write for themselves: the real model's layout (every
/// tensor the engine loads, multilingual vocabulary size, 80 mel bands, 30-second windows) with
/// tiny widths and one layer each, and random weights. It loads and runs in milliseconds; its words
/// are noise.
struct TinyWhisperModel
{
    int state = 8;
    int heads = 2;
    int layers = 1;
    /// Whisper's multilingual vocabulary size; below 51865 the engine takes the model for English only.
    int vocabulary = 51865;
    std::uint32_t seed = 7;

    /// Writes the model in whisper.cpp's ggml file format; false when the file cannot be written.
    bool writeTo(const QString& path) const;
    /// The file's bytes, as `writeTo` writes them.
    QByteArray bytes() const;
};

/// A tone at speech's pace, 16 kHz mono: something for a model to hear that is not silence.
std::vector<float> hummedRecording(double seconds);

} // namespace corvane::test
