// bench-deps: corvane_ai
// Per-piece cost of a streamed answer on our side: decoding each event line, restoring placeholders,
// and handing the piece through a text stream to a consumer.
#include "BenchRedactor.h"
#include "BenchStreams.h"
#include "ai/provider/BaseAIProvider.h"

#include <QCoreApplication>

#include <QCoro/QCoroTask>

#include <benchmark/benchmark.h>

using namespace corvane;

namespace {

class BenchProvider final : public BaseAIProvider
{
public:
    using BaseAIProvider::BaseAIProvider;
    std::shared_ptr<BaseAIProvider> clone() const override { return nullptr; }
    AIProviderEnum kind() const override { return AIProviderEnum::openAI; }
};

void BM_StreamPipeline(benchmark::State& state)
{
    const int pieces = int(state.range(0));
    auto redactor = std::make_shared<bench::PlaceholderRedactor>();
    auto environment = std::make_shared<ProviderEnvironment>(redactor);
    auto provider = std::make_shared<BenchProvider>(environment, BaseAIProvider::Options {});
    provider->setRedactionContextId(QStringLiteral("bench"));
    provider->redactOutboundTextIfNeeded(QStringLiteral("Ask Alice"), QStringLiteral("bench"));

    std::vector<QByteArray> lines;
    lines.reserve(pieces);
    for (int i = 0; i < pieces; ++i) {
        lines.push_back(i % 10 == 0
                ? QByteArrayLiteral(R"(data: {"choices":[{"index":0,"delta":{"content":" PERSON_1"}}]})")
                : QByteArrayLiteral(R"(data: {"choices":[{"index":0,"delta":{"content":" word"}}]})"));
    }
    for (auto _ : state) {
        TextStreamPair pair = openTextStream();
        for (const QByteArray& line : lines) {
            IncomingContent incoming = provider->getIncomingContent(line);
            if (incoming.piece) {
                pair.writer.send(provider->deAnonymizeIfNeeded(*incoming.piece, QStringLiteral("bench")));
            }
        }
        pair.writer.finish();
        benchmark::DoNotOptimize(QCoro::waitFor(bench::consume(std::move(pair.stream))));
    }
    state.SetItemsProcessed(state.iterations() * pieces);
    // Seconds per piece (shown with an SI prefix, "u" for µs).
    state.counters["per_piece"] = benchmark::Counter(
        double(state.iterations()) * pieces, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_StreamPipeline)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
