// bench-deps: corvane_agent
// GUI-thread time of one agent run: three tool steps whose observations add up to 1 MB, then the
// final answer. The model is a double that answers at once, so what is measured is the loop's own
// work on the GUI thread (prompts, step summaries, token counting, fitting the observations).
#include "BenchRedactor.h"
#include "agent/ReActAgent.h"
#include "ai/provider/BaseAIProvider.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>

#include <QCoro/QCoroTask>

using namespace corvane;
using namespace corvane::agent;

namespace {

/// Answers the text protocol's requests in turn, without a network.
class ScriptedModel : public BaseAIProvider
{
public:
    explicit ScriptedModel(std::shared_ptr<const ProviderEnvironment> environment)
        : BaseAIProvider(std::move(environment), Options {})
    {
        setModel(QStringLiteral("gpt-4o"));
    }
    std::shared_ptr<BaseAIProvider> clone() const override { return std::make_shared<ScriptedModel>(environment()); }
    AIProviderEnum kind() const override { return AIProviderEnum::openAI; }
    QCoro::Task<QString> sendMessage(QString text) override
    {
        appendToHistoryList(text, QString());
        const int turn = m_turn++;
        if (turn == 6) {
            co_return QStringLiteral("The answer.");
        }
        if (turn % 2 == 0) {
            co_return QStringLiteral(R"({"thought": "look", "tool": "WebSearch", "needsFinalAnswer": false})");
        }
        co_return QStringLiteral(R"({"query": "harbour lanterns"})");
    }

private:
    int m_turn = 0;
};

class BigResultTool : public ReActTool
{
public:
    QString name() const override { return QStringLiteral("WebSearch"); }
    QString description() const override { return QStringLiteral("Searches"); }
    QString inputSchema() const override { return QStringLiteral(R"x({"query": "Search words (string, required)"})x"); }
    bool takesNoInput() const override { return false; }
    QCoro::Task<Result<ReActToolResult>> run(QString, StatusSink*) override
    {
        static const QString page = [] {
            QString text = QStringLiteral("Web Search Results for 'harbour lanterns':\n\n");
            for (int i = 1; text.size() < 350'000; ++i) {
                text += QStringLiteral("Result ") + QString::number(i) + QStringLiteral(":\nTitle: Lantern repairs ")
                    + QString::number(i) + QStringLiteral("\nContent: ")
                    + QStringLiteral("The harbour committee met and decided on the lantern repairs budget. ")
                          .repeated(20)
                    + QStringLiteral("\n\n");
            }
            return text;
        }();
        co_return ReActToolResult { page, std::nullopt };
    }
    using ReActTool::run;
};

void BM_ThreeStepRunOverOneMegabyte(benchmark::State& state)
{
    auto redactor = std::make_shared<bench::PlaceholderRedactor>();
    auto environment = std::make_shared<ProviderEnvironment>(redactor);
    for (auto _ : state) {
        auto model = std::make_shared<ScriptedModel>(environment);
        ReActAgent::Options options;
        options.selectedBrain = QStringLiteral("default");
        options.maxIterations = 3;
        options.useNativeToolCalling = false;
        ReActAgent agent({ std::make_shared<BigResultTool>() }, model, options);
        const ReActAgentExecution execution = QCoro::waitFor(agent.run(QStringLiteral("What about the lanterns?")));
        if (execution.steps.size() != 3) {
            state.SkipWithError("the run did not take three steps");
        }
        benchmark::DoNotOptimize(execution.finalAnswer);
    }
}
BENCHMARK(BM_ThreeStepRunOverOneMegabyte)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
