// bench-deps: corvane_assistant
// Time to route one chat message through the assistant's pattern table, for ordinary messages
// (commands and everyday questions) and for hostile ones built to make patterns backtrack:
// long runs of spaces and punctuation, "@" chains, repeated filler words.
#include "assistant/routing/IntentRouter.h"

#include <benchmark/benchmark.h>

#include <QStringList>

namespace {

using namespace corvane::assistant;

class StubAction final : public BasicAssistantAction
{
public:
    explicit StubAction(ActionID id)
        : BasicAssistantAction(id, ActionRisk::safe, ActionAvailability::everywhere, QStringLiteral("stub"))
    { }
    QCoro::Task<ActionOutcome> execute(
        ActionSlots, std::shared_ptr<ActionPresenter>, std::shared_ptr<ActionStatusSink>) const override
    {
        co_return ActionOutcome { QStringLiteral("ok") };
    }
};

const IntentRouter& router()
{
    static const IntentRouter instance = [] {
        QList<AssistantActionPtr> actions;
        for (ActionID id : allActionIds) {
            actions.append(std::make_shared<StubAction>(id));
        }
        return IntentRouter(
            std::make_shared<const AssistantActionRegistry>(AssistantActionRegistry::Variant::direct, actions));
    }();
    return instance;
}

RouterContext context()
{
    RouterContext c;
    for (int i = 0; i < 50; ++i) {
        c.brainNames.append(QStringLiteral("Brain %1").arg(i));
    }
    c.brainNames << QStringLiteral("Work") << QStringLiteral("Work Now") << QStringLiteral("C++ Notes");
    c.modelCatalog = { { QStringLiteral("OpenAI"), { QStringLiteral("gpt-4o"), QStringLiteral("gpt-4o-mini") } } };
    return c;
}

const QStringList& ordinaryMessages()
{
    static const QStringList messages {
        QStringLiteral("Hey Corvane, can you please list my brains?"),
        QStringLiteral("reindex Work Now"),
        QStringLiteral("why aren't my files indexed in C++ Notes"),
        QStringLiteral("search all my brains for Q3 revenue"),
        QStringLiteral("What is the capital of France?"),
        QStringLiteral("Summarize the attached report in three bullet points, please."),
        QStringLiteral("Can you explain how dark matter shapes galaxies? Thanks!"),
        QStringLiteral("use gpt-4o"),
    };
    return messages;
}

QStringList hostileMessages(int length)
{
    return {
        QStringLiteral("x") + QString(length, u' ') + QStringLiteral("y"),
        QStringLiteral("a") + QStringLiteral(" ,").repeated(length / 2) + QStringLiteral("b"),
        QStringLiteral("a@").repeated(length / 2),
        QStringLiteral("hmm, ").repeated(length / 5) + QStringLiteral("x"),
        QStringLiteral("remove ") + QStringLiteral("in ").repeated(length / 3) + QStringLiteral("x"),
        QStringLiteral("add ") + QString(length, u'/') + QStringLiteral(" to my brain"),
        QStringLiteral("find ") + QStringLiteral("a ").repeated(length / 2) + QStringLiteral("in brains!"),
        QStringLiteral("switch") + QStringLiteral(" the").repeated(length / 4) + QStringLiteral(" x"),
    };
}

void BM_RouteOrdinary(benchmark::State& state)
{
    const RouterContext ctx = context();
    const QStringList& messages = ordinaryMessages();
    qsizetype i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(router().route(messages.at(i++ % messages.size()), ctx));
    }
    state.SetLabel("per message");
}
BENCHMARK(BM_RouteOrdinary);

void BM_RouteHostile(benchmark::State& state)
{
    const RouterContext ctx = context();
    const QStringList messages = hostileMessages(int(state.range(0)));
    qsizetype i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(router().route(messages.at(i++ % messages.size()), ctx));
    }
    state.SetComplexityN(state.range(0));
    state.SetLabel("per message");
}
BENCHMARK(BM_RouteHostile)->RangeMultiplier(4)->Range(1 << 8, 1 << 14)->Complexity();

void BM_RouteHostileKind(benchmark::State& state)
{
    const RouterContext ctx = context();
    const QString message = hostileMessages(8192).at(state.range(0));
    for (auto _ : state) {
        benchmark::DoNotOptimize(router().route(message, ctx));
    }
}
BENCHMARK(BM_RouteHostileKind)->DenseRange(0, 7);

void BM_Normalize(benchmark::State& state)
{
    const QStringList messages = hostileMessages(int(state.range(0)));
    qsizetype i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(IntentRouter::normalize(messages.at(i++ % messages.size())));
        benchmark::DoNotOptimize(IntentRouter::firstEmail(messages.at(2)));
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_Normalize)->RangeMultiplier(4)->Range(1 << 8, 1 << 16)->Complexity();

} // namespace

BENCHMARK_MAIN();
