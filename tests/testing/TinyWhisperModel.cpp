/*
 * Builds a small whisper model file in memory from seeded random weights, and a synthetic tone to
 * feed a model. `bytes()` drives a writer that only appends, so its order of calls is the file
 * layout: header numbers, mel filter table, vocabulary, then the encoder's and the decoder's
 * tensors. Weights come from one generator in that same order, so adding or moving a tensor
 * changes the values of those after it. `writeTo` saves the same buffer, and `hummedRecording`
 * shares no state with any of this.
 */
#include "testing/TinyWhisperModel.h"

#include <QByteArray>
#include <QFile>
#include <QtEndian>
#include <qfloat16.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

namespace corvane::test {

namespace {

// ggml's tensor kinds as the file names them.
constexpr std::int32_t ggmlF32 = 0;
constexpr std::int32_t ggmlF16 = 1;

class WhisperFileWriter
{
public:
    explicit WhisperFileWriter(std::uint32_t seed)
        : m_random(seed)
    { }

    void word(std::int32_t value)
    {
        const std::int32_t little = qToLittleEndian(value);
        m_bytes.append(reinterpret_cast<const char*>(&little), sizeof little);
    }
    void real(float value)
    {
        static_assert(sizeof(float) == sizeof(std::int32_t));
        std::int32_t bits = 0;
        // Copies the bit pattern instead of converting the value: 1.0f goes out as 0x3f800000, not
        // as the integer 1.
        std::memcpy(&bits, &value, sizeof bits);
        word(bits);
    }
    void text(const std::string& s)
    {
        // The length counts bytes and no terminator follows, so an empty string is just a zero
        // length.
        word(std::int32_t(s.size()));
        m_bytes.append(s.data(), qsizetype(s.size()));
    }
    /// One tensor: dimensions fastest first, as ggml counts them.
    void tensor(const std::string& name, std::vector<int> shape, bool half)
    {
        // The name's length and its bytes are separated by the kind and the dimensions, which is
        // why `text()` cannot write the name here.
        word(std::int32_t(shape.size()));
        word(std::int32_t(name.size()));
        word(half ? ggmlF16 : ggmlF32);
        qint64 count = 1;
        for (const int n : shape) {
            word(n);
            count *= n;
        }
        m_bytes.append(name.data(), qsizetype(name.size()));
        std::normal_distribution<float> weight(0.0f, 0.2f);
        for (qint64 i = 0; i < count; ++i) {
            // Drawn as a float for both kinds, so `half` alters a weight's size and rounding but
            // not the random numbers later tensors get.
            const float w = weight(m_random);
            if (half) {
                const qfloat16 h(w);
                m_bytes.append(reinterpret_cast<const char*>(&h), sizeof h);
            } else {
                real(w);
            }
        }
    }
    const QByteArray& bytes() const { return m_bytes; }

private:
    std::mt19937 m_random;
    QByteArray m_bytes;
};

} // namespace

bool TinyWhisperModel::writeTo(const QString& path) const
{
    const QByteArray file = bytes();
    QFile out(path);
    // A failed or short write gives a count other than the file's size, hence false; a partial
    // file may then remain at `path`.
    return out.open(QIODevice::WriteOnly) && out.write(file) == file.size();
}

QByteArray TinyWhisperModel::bytes() const
{
    constexpr int audioContext = 1500;
    constexpr int textContext = 448;
    constexpr int mels = 80;
    constexpr int fftBins = 201;
    WhisperFileWriter out(seed);
    out.word(0x67676d6c);
    // State, heads and layers appear twice, for the encoder and then the decoder. `heads` must
    // divide `state`: 8 / 2 gives 4 values per head.
    for (const int value :
        { vocabulary, audioContext, state, heads, layers, textContext, state, heads, layers, mels }) {
        out.word(value);
    }
    out.word(1); // big matrices in 16-bit floats, as the published models keep them
    out.word(mels);
    out.word(fftBins);
    for (int i = 0; i < mels * fftBins; ++i) {
        // Each band passes a single bin, twice its own number: i = 203 is band 1, bin 2, and gets
        // 1.0. The last band, 79, uses bin 158, still inside the 201.
        out.real(i % fftBins == (i / fftBins) * 2 ? 1.0f : 0.0f);
    }
    // The byte-level part of the vocabulary; the engine adds the special and language tokens.
    constexpr int words = 50257;
    out.word(words);
    for (int i = 0; i < words; ++i) {
        // 220 is the space, as in the published vocabulary: the engine looks it up by its text.
        out.text(i == 220 ? std::string(" ") : i < 26 ? std::string(1, char('a' + i)) : " w" + std::to_string(i));
    }
    // Writes one layer: 15 tensors, or 24 with cross-attention. `prefix` must end in a dot.
    // Matrices pass `half` as true to agree with the header's 16-bit setting, while norms and
    // biases stay 32-bit.
    const auto block = [&](const std::string& prefix, bool cross) {
        out.tensor(prefix + "mlp_ln.weight", { state }, false);
        out.tensor(prefix + "mlp_ln.bias", { state }, false);
        out.tensor(prefix + "mlp.0.weight", { state, 4 * state }, true);
        out.tensor(prefix + "mlp.0.bias", { 4 * state }, false);
        out.tensor(prefix + "mlp.2.weight", { 4 * state, state }, true);
        out.tensor(prefix + "mlp.2.bias", { state }, false);
        for (const std::string& attention :
            cross ? std::vector<std::string> { "attn", "cross_attn" } : std::vector<std::string> { "attn" }) {
            out.tensor(prefix + attention + "_ln.weight", { state }, false);
            out.tensor(prefix + attention + "_ln.bias", { state }, false);
            out.tensor(prefix + attention + ".query.weight", { state, state }, true);
            out.tensor(prefix + attention + ".query.bias", { state }, false);
            out.tensor(prefix + attention + ".key.weight", { state, state }, true);
            out.tensor(prefix + attention + ".value.weight", { state, state }, true);
            out.tensor(prefix + attention + ".value.bias", { state }, false);
            out.tensor(prefix + attention + ".out.weight", { state, state }, true);
            out.tensor(prefix + attention + ".out.bias", { state }, false);
        }
    };
    out.tensor("encoder.positional_embedding", { state, audioContext }, false);
    out.tensor("encoder.conv1.weight", { 3, mels, state }, true);
    // The leading dimension of 1 lets one bias per channel spread over all time frames.
    out.tensor("encoder.conv1.bias", { 1, state }, false);
    out.tensor("encoder.conv2.weight", { 3, state, state }, true);
    out.tensor("encoder.conv2.bias", { 1, state }, false);
    out.tensor("encoder.ln_post.weight", { state }, false);
    out.tensor("encoder.ln_post.bias", { state }, false);
    for (int i = 0; i < layers; ++i) {
        block("encoder.blocks." + std::to_string(i) + ".", false);
    }
    out.tensor("decoder.positional_embedding", { state, textContext }, false);
    out.tensor("decoder.token_embedding.weight", { state, vocabulary }, true);
    out.tensor("decoder.ln.weight", { state }, false);
    out.tensor("decoder.ln.bias", { state }, false);
    for (int i = 0; i < layers; ++i) {
        block("decoder.blocks." + std::to_string(i) + ".", true);
    }
    return out.bytes();
}

// A 220 Hz tone whose amplitude swings between 0.06 and 0.3 three times a second. The sample count
// is truncated, so 0.5 seconds gives 8000 samples, and zero or a negative length gives none.
std::vector<float> hummedRecording(double seconds)
{
    std::vector<float> out;
    for (int i = 0; i < int(seconds * 16000); ++i) {
        const double t = i / 16000.0;
        out.push_back(float(0.3 * std::sin(2 * M_PI * 220 * t) * (0.6 + 0.4 * std::sin(2 * M_PI * 3 * t))));
    }
    return out;
}

} // namespace corvane::test
