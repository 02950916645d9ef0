// bench-deps: corvane_workflow
// Loading every stored workflow, as the builder's list and the palette do at start: 500 workflows
// of 5 agents with 3 actions each (a filter per action).
#include "foundation/Sqlite.h"
#include "workflow/WorkflowSchema.h"
#include "workflow/WorkflowStorage.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

using namespace corvane;

namespace {

Workflow benchWorkflow(int n)
{
    Workflow w { QUuid::createUuid(), QStringLiteral("Workflow %1").arg(n), QStringLiteral("desc"), {},
        QStringLiteral("Brain") };
    for (int a = 0; a < 5; ++a) {
        Agent agent;
        agent.id = QUuid::createUuid();
        agent.name = QStringLiteral("Agent %1").arg(a);
        agent.instructions = QStringLiteral("Do step %1 with care").arg(a);
        agent.tool = AgentTool::ai;
        agent.type = AgentType::defaultType;
        agent.sourcesSelected = QStringList { QStringLiteral("a.pdf"), QStringLiteral("b.txt") };
        for (int c = 0; c < 3; ++c) {
            AgentAction action { QUuid::createUuid(), QStringLiteral("Action %1").arg(c), ActionType::process,
                QStringLiteral("does it"),
                { { QStringLiteral("maxWords"), JSONValue::integer(2000) },
                    { QStringLiteral("path"), JSONValue::string(QStringLiteral("/home/u/out")) } },
                c, {} };
            action.filters.append(AgentFilter { QUuid::createUuid(), QStringLiteral("f"), FilterType::text,
                QStringLiteral("contains"), QStringLiteral("x"), 0 });
            agent.actions.append(action);
        }
        w.agents.append(agent);
    }
    return w;
}

void BM_LoadAllWorkflows(benchmark::State& state)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("CorvanePresets.sqlite"));
    {
        auto db = sqlite::Database::open(path);
        for (const QStringList& step : workflowSchemaPart().steps) {
            for (const QString& sql : step) {
                (void)db->exec(sql);
            }
        }
    }
    SqliteWorkflowStorage storage(path);
    for (int i = 0; i < state.range(0); ++i) {
        (void)storage.createWorkflow(benchWorkflow(i));
    }
    for (auto _ : state) {
        auto all = storage.getAllWorkflows();
        if (!all || all->size() != state.range(0)) {
            state.SkipWithError("load failed");
            break;
        }
        benchmark::DoNotOptimize(all);
    }
}
BENCHMARK(BM_LoadAllWorkflows)->Arg(500)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
