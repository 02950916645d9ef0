// bench-deps: corvane_foundation
// Throughput of the line reader and event assembler over a chat-completion event stream of about
// 10 MB, fed in network-sized chunks as a streamed reply delivers it.
#include "foundation/LineReader.h"

#include <benchmark/benchmark.h>

#include <QByteArray>

namespace {

QByteArray chatCompletionStream(qsizetype targetBytes)
{
    static const char* const words[] = { "The", " quick", " brown", " fox", " jumps", " over", " the", " lazy", " dog",
        ".", " Über", " naïve", " café", " résumé", "\\n", " 42", " —", " \\\"quoted\\\"" };
    QByteArray stream;
    stream.reserve(targetBytes + 1024);
    qint64 index = 0;
    while (stream.size() < targetBytes) {
        const char* word = words[index % (sizeof(words) / sizeof(words[0]))];
        stream += "data: {\"id\":\"chatcmpl-9xYz1234567890abcdef\",\"object\":\"chat.completion.chunk\","
                  "\"created\":1718000000,\"model\":\"gpt-4o-mini-2024-07-18\",\"system_fingerprint\":\"fp_0123abcd\","
                  "\"choices\":[{\"index\":0,\"delta\":{\"content\":\"";
        stream += word;
        stream += "\"},\"logprobs\":null,\"finish_reason\":null}]}\n\n";
        // Some servers send CRLF and keep-alive comments; the reader must handle both on the way.
        if (index % 97 == 0) {
            stream += ": keep-alive\r\n\r\n";
        }
        ++index;
    }
    stream += "data: [DONE]\n\n";
    return stream;
}

const QByteArray& recordedStream()
{
    static const QByteArray stream = chatCompletionStream(10 * 1024 * 1024);
    return stream;
}

void BM_SseLineReader(benchmark::State& state)
{
    const QByteArray& stream = recordedStream();
    const qsizetype chunkSize = state.range(0);
    qint64 events = 0;
    for (auto _ : state) {
        corvane::LineReader reader;
        corvane::SseEventAssembler assembler;
        for (qsizetype at = 0; at < stream.size(); at += chunkSize) {
            reader.feed(QByteArrayView(stream).sliced(at, std::min(chunkSize, stream.size() - at)));
            while (std::optional<QByteArray> line = reader.nextLine()) {
                if (std::optional<corvane::SseEvent> event = assembler.addLine(*line)) {
                    benchmark::DoNotOptimize(event->data.constData());
                    ++events;
                }
            }
        }
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * stream.size());
    state.counters["events"] = benchmark::Counter(double(events) / double(state.iterations()));
}

void BM_LineReaderOnly(benchmark::State& state)
{
    const QByteArray& stream = recordedStream();
    const qsizetype chunkSize = state.range(0);
    for (auto _ : state) {
        corvane::LineReader reader;
        qint64 lines = 0;
        for (qsizetype at = 0; at < stream.size(); at += chunkSize) {
            reader.feed(QByteArrayView(stream).sliced(at, std::min(chunkSize, stream.size() - at)));
            while (reader.nextLine()) {
                ++lines;
            }
        }
        benchmark::DoNotOptimize(lines);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * stream.size());
}

} // namespace

// 1.4 KB is a typical TLS record's worth of payload, 16 KB a full read of a busy socket.
BENCHMARK(BM_SseLineReader)->Arg(1400)->Arg(16384)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LineReaderOnly)->Arg(1400)->Arg(16384)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
