// bench-deps: corvane_ui_main
// One update of the indexing progress card on a run of N files, shown offscreen: a flush of 16
// reports (8 files finished, 8 taken up) applied to the card's model, then the events that redraw
// the card. The cost should not grow with N.
// Run with QT_QPA_PLATFORM=offscreen.
#include "mainwindow/IndexingMenuModel.h"
#include "ui/main/IndexingMenuView.h"

#include <benchmark/benchmark.h>

#include <QApplication>

using namespace corvane;

namespace {

void UpdateTheIndexingCard(benchmark::State& state)
{
    using S = mainwindow::FileIndexing::Status;
    const int files = int(state.range(0));
    mainwindow::IndexingMenuModel model;
    for (int i = 0; i < files; ++i) {
        model.report({ QStringLiteral("/docs/file%1.md").arg(i), std::nullopt, S::queued });
    }
    ui::IndexingMenuView card(model);
    card.resize(420, 382);
    card.show();
    QApplication::processEvents();
    int next = files;
    int finished = 0;
    for (auto _ : state) {
        for (int i = 0; i < 8; ++i) {
            model.report({ QStringLiteral("/docs/file%1.md").arg(finished++ % files), std::nullopt, S::indexingDone });
            model.report({ QStringLiteral("/docs/file%1.md").arg(next++), std::nullopt, S::beginIndexing });
        }
        QApplication::processEvents();
        card.repaint();
    }
    state.counters["rows"] = double(model.progressingBrainfile.get().size());
}
BENCHMARK(UpdateTheIndexingCard)->Arg(125)->Arg(2000)->Arg(10000)->Unit(benchmark::kMicrosecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
