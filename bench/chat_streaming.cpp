// bench-deps: corvane_chat
// Per-piece cost of a streamed chat answer on the session's side: each piece from the provider's
// stream through the marker guard into the reply, the throttled rewrite of the row and its change
// signal, with the turn stored at the end. The clock moves 1 ms per piece: 1,000 pieces a second.
#include "BenchRedactor.h"
#include "chat/ViewModel.h"
#include "platform/Clock.h"
#include "store/StoreSchemas.h"
#include "testing/ScriptedChatSeams.h"

#include "ai/provider/BaseAIProvider.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <QCoro/QCoroTask>

#include <benchmark/benchmark.h>

using namespace corvane;

namespace {

class PieceProvider final : public BaseAIProvider
{
public:
    PieceProvider(
        std::shared_ptr<const ProviderEnvironment> environment, int pieces, std::shared_ptr<ManualClock> clock)
        : BaseAIProvider(std::move(environment), Options {})
        , m_pieces(pieces)
        , m_clock(std::move(clock))
    { }
    std::shared_ptr<BaseAIProvider> clone() const override
    {
        auto copy = std::make_shared<PieceProvider>(environment(), m_pieces, m_clock);
        return copy;
    }
    AIProviderEnum kind() const override { return AIProviderEnum::openAI; }

    QCoro::Task<TextStream> sendMessageStream(QString) override { co_return pieces(m_pieces, m_clock); }

private:
    static TextStream pieces(int count, std::shared_ptr<ManualClock> clock)
    {
        for (int i = 0; i < count; ++i) {
            clock->advance(std::chrono::milliseconds(1));
            QString piece = i % 25 == 0 ? QStringLiteral(" <b>word</b>") : QStringLiteral(" word");
            co_yield piece;
        }
    }

    int m_pieces;
    std::shared_ptr<ManualClock> m_clock;
};

void BM_ChatStreamingPerPiece(benchmark::State& state)
{
    const int pieces = int(state.range(0));
    QTemporaryDir dir;
    ObjectStore store(chatStoreDefinition(), chatStoreProfile(), dir.path());
    chat::ChatThreads threads(store, chat::ChatThreadServices {});
    threads.session().currentModel = ModelPreference { QStringLiteral("OpenAI"), QStringLiteral("gpt-4o") };
    auto clock = std::make_shared<ManualClock>();
    chat::ViewModelServices services;
    services.threads = &threads;
    services.clock = clock;
    auto redactor = std::make_shared<bench::PlaceholderRedactor>();
    auto environment = std::make_shared<ProviderEnvironment>(redactor);
    corvane::test::ScriptedChatSeams seams;
    chat::ViewModel vm(services, seams, seams, seams, std::make_shared<PieceProvider>(environment, pieces, clock));
    qint64 rowChanges = 0;
    QObject::connect(&vm, &ObservableList::rowChanged, &vm, [&](int) { ++rowChanges; });
    int finished = 0;
    QObject::connect(&vm, &chat::ViewModel::answerFinished, &vm, [&] { ++finished; });

    for (auto _ : state) {
        const int before = finished;
        QCoro::waitFor(vm.send({ .text = QStringLiteral("question") }));
        while (finished == before) {
            QCoreApplication::processEvents();
        }
        state.PauseTiming();
        // A fresh thread each round, so the rows on screen do not pile up.
        threads.session().currentUUID.reset();
        threads.session().messages.clear();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * pieces);
    state.counters["per_piece_ns"] = benchmark::Counter(
        double(state.iterations()) * pieces, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["row_changes_per_answer"] = double(rowChanges) / double(state.iterations());
}
BENCHMARK(BM_ChatStreamingPerPiece)->Arg(1000)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
