#pragma once

#include <QString>

#include <cstdint>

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
};

} // namespace corvane::test
