// bench-deps: corvane_ui_chat
// GUI-thread cost of drawing the chat: one streamed piece of a reply (50 pieces a second, 2,000
// pieces, into the last of 40 turns), and opening a thread of 2,000 turns until its first paint.
// Run with QT_QPA_PLATFORM=offscreen.
#include "ProcessUsage.h"
#include "chat/render/ChatRenderModel.h"
#include "ui/chat/render/DiagramRenderer.h"
#include "ui/chat/render/MessageListView.h"
#include "ui/chat/render/MessageRowView.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QThread>

#include <benchmark/benchmark.h>

using namespace corvane;

namespace {

QList<chat::MessageRow> turns(int count)
{
    QList<chat::MessageRow> list;
    for (int i = 0; i < count; ++i) {
        chat::MessageRow turn;
        turn.sendText = QStringLiteral("Question number %1 about the quarter?").arg(i);
        turn.responseText = QStringLiteral(
            "## Answer %1\nRevenue grew by **%1%** in the north.\n\n- one\n- two\n\n```python\nprint(%1)\n```")
                                .arg(i);
        list.append(turn);
    }
    return list;
}

void streamPieces(benchmark::State& state)
{
    chat::ChatRenderModel model;
    QList<chat::MessageRow> list = turns(40);
    chat::MessageRow live;
    live.sendText = QStringLiteral("Tell me everything");
    live.isInteractingWithChatGPT = true;
    list.append(live);
    model.setMessages(list);
    model.setThreadStreaming(true);
    model.setInteracting(true);
    ui::SourceDiagramRenderer diagrams;
    ui::RenderServices services;
    services.animations = false;
    ui::MessageListView view(&model, services, &diagrams);
    view.resize(900, 1000);
    view.show();
    QCoreApplication::processEvents();
    int piece = 0;
    QElapsedTimer pacing;
    pacing.start();
    for (auto _ : state) {
        // 50 pieces a second: the time between pieces is idle and not measured.
        state.PauseTiming();
        const qint64 due = piece * 20LL;
        while (pacing.elapsed() < due) {
            QThread::msleep(1);
        }
        state.ResumeTiming();
        const QString text = piece % 60 == 59 ? QStringLiteral("\n\n```cpp\nint x = %1;\n```\n\n").arg(piece)
                                              : QStringLiteral("word%1 ").arg(piece);
        model.appendToReply(live.id, text);
        QCoreApplication::processEvents();
        ++piece;
    }
    state.counters["pieces"] = piece;
}
BENCHMARK(streamPieces)->Iterations(2000)->Unit(benchmark::kMicrosecond)->UseRealTime();

void openThread(benchmark::State& state)
{
    const QList<chat::MessageRow> list = turns(2000);
    const long before = bench::peakKiB();
    for (auto _ : state) {
        chat::ChatRenderModel model;
        model.setMessages(list);
        ui::SourceDiagramRenderer diagrams;
        ui::RenderServices services;
        services.animations = false;
        ui::MessageListView view(&model, services, &diagrams);
        view.resize(900, 1000);
        view.show();
        // First paint: the visible part of the list drawn once.
        const QPixmap frame = view.grab();
        benchmark::DoNotOptimize(frame);
    }
    state.counters["peak_MiB_added"] = double(bench::peakKiB() - before) / 1024.0;
}
BENCHMARK(openThread)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
