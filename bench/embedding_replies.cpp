// bench-deps: corvane_index
// Reading one embeddings reply of a batch of 32 texts at 768 dimensions (about 320 KB, numbers
// printed as a server prints them): the strict reader, and the fast reader the client uses first.
#include "index/embeddings/EmbeddingRecords.h"

#include <benchmark/benchmark.h>

#include <random>

using namespace corvane;

namespace {

QByteArray reply()
{
    std::mt19937 random(5);
    std::uniform_real_distribution<double> value(-0.2, 0.2);
    QByteArray body = R"({"object":"list","data":[)";
    for (int i = 0; i < 32; ++i) {
        body += i > 0 ? "," : "";
        body += R"({"object":"embedding","index":)" + QByteArray::number(i) + R"(,"embedding":[)";
        for (int d = 0; d < 768; ++d) {
            body += (d > 0 ? "," : "") + QByteArray::number(value(random), 'g', 9);
        }
        body += "]}";
    }
    body += R"(],"model":"nomic-embed-text","usage":{"prompt_tokens":4100,"total_tokens":4100}})";
    return body;
}

void ReadAReplyStrictly(benchmark::State& state)
{
    const QByteArray body = reply();
    for (auto _ : state) {
        const Result<Json> json = parseJson(body);
        benchmark::DoNotOptimize(EmbeddingResponse::fromJson(*json)->data.size());
    }
    state.counters["bytes"] = double(body.size());
}
BENCHMARK(ReadAReplyStrictly)->Unit(benchmark::kMillisecond);

void ReadAReplyFast(benchmark::State& state)
{
    const QByteArray body = reply();
    for (auto _ : state) {
        benchmark::DoNotOptimize(EmbeddingResponse::fromFastJson(body)->data.size());
    }
    state.counters["bytes"] = double(body.size());
}
BENCHMARK(ReadAReplyFast)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
