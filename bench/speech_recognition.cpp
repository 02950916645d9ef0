// bench-deps: corvane_platform
// Real-time factor of the built-in English recogniser: seconds of work per second of audio.
// CORVANE_SPEECH_WAV names a recorded English WAVE file (any format FFmpeg reads); without it the
// recogniser hears 60 s of a voiced signal (harmonics of a gliding pitch, syllable-like bursts and a
// little noise), which exercises the same search but is not speech. Without a recording at hand,
// a minute of English made offline serves: `espeak-ng -v en-us -s 150 -f text.txt -w speech.wav`
// over about 150 words of plain prose, cut to its first 60 s.
#include "platform/AudioDecoder.h"
#include "platform/PocketSphinxRecognizer.h"
#include "platform/WaveAudio.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <random>

namespace {

std::vector<float> voicedSignal(int seconds)
{
    std::vector<float> out(std::size_t(seconds) * corvane::speechSampleRate);
    std::mt19937 noise(7);
    std::normal_distribution<float> hiss(0.0f, 0.01f);
    double phase = 0;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = double(i) / corvane::speechSampleRate;
        const double pitch = 120 + 30 * std::sin(2 * M_PI * 0.7 * t);
        phase += 2 * M_PI * pitch / corvane::speechSampleRate;
        const double syllable = std::max(0.0, std::sin(2 * M_PI * 4 * t));
        double voice = 0;
        for (int h = 1; h <= 12; ++h) {
            voice += std::sin(h * phase) / h;
        }
        out[i] = float(0.2 * syllable * voice) + hiss(noise);
    }
    return out;
}

std::vector<float> audio()
{
    if (const char* path = std::getenv("CORVANE_SPEECH_WAV")) {
        corvane::FfmpegAudioDecoder decoder;
        auto samples = decoder.decodeMono16k(QString::fromLocal8Bit(path), corvane::CancelToken());
        if (samples) {
            return std::move(samples).value();
        }
    }
    return voicedSignal(60);
}

void BM_PocketSphinxRealTimeFactor(benchmark::State& state)
{
    const std::vector<float> samples = audio();
    corvane::PocketSphinxRecognizer recognizer;
    if (!recognizer.isAvailable()) {
        state.SkipWithError("the en-us model is not installed");
        return;
    }
    (void)recognizer.recognize(
        std::span<const float>(samples.data(), 1600), QStringLiteral("en"), corvane::CancelToken());
    const double audioSeconds = double(samples.size()) / corvane::speechSampleRate;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        auto text = recognizer.recognize(samples, QStringLiteral("en"), corvane::CancelToken());
        benchmark::DoNotOptimize(text);
        const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.SetIterationTime(took);
        state.counters["rtf"] = took / audioSeconds;
    }
    state.counters["audio_s"] = audioSeconds;
}
BENCHMARK(BM_PocketSphinxRealTimeFactor)->UseManualTime()->Unit(benchmark::kSecond)->Iterations(2);

// A dictation of a few seconds: what every recording pays besides its length (setting the
// decoder up for it, normalising it) shows here, where the search is short.
void BM_PocketSphinxShortRecording(benchmark::State& state)
{
    std::vector<float> samples = audio();
    samples.resize(std::min(samples.size(), std::size_t(3 * corvane::speechSampleRate)));
    corvane::PocketSphinxRecognizer recognizer;
    if (!recognizer.isAvailable()) {
        state.SkipWithError("the en-us model is not installed");
        return;
    }
    (void)recognizer.recognize(samples, QStringLiteral("en"), corvane::CancelToken());
    for (auto _ : state) {
        auto text = recognizer.recognize(samples, QStringLiteral("en"), corvane::CancelToken());
        benchmark::DoNotOptimize(text);
    }
    state.counters["audio_s"] = double(samples.size()) / corvane::speechSampleRate;
}
BENCHMARK(BM_PocketSphinxShortRecording)->Unit(benchmark::kMillisecond)->MinTime(3.0);

} // namespace

BENCHMARK_MAIN();
