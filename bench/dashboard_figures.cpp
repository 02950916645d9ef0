// bench-deps: corvane_dashboard
// The chat store's part of a dashboard refresh (the pass a click on Home runs on a worker): the
// answered questions, the newest chats and the chats per brain, over a store of N threads of 4
// turns each, shared by 20 brains and the chat without a brain.
#include "dashboard/DashboardLoaders.h"
#include "store/ObjectStore.h"
#include "store/StoreSchemas.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

using namespace corvane;

namespace {

QList<BrainItemNew> benchBrains()
{
    QList<BrainItemNew> brains;
    for (int i = 0; i < 20; ++i) {
        BrainItemNew brain;
        brain.brainId = QUuid::createUuid();
        brain.name = QStringLiteral("Brain %1").arg(i);
        brains.append(brain);
    }
    return brains;
}

void fill(ObjectStore& store, const QList<BrainItemNew>& brains, int threads)
{
    StoreContext& context = store.viewContext();
    const QDateTime start = QDateTime::currentDateTimeUtc().addDays(-30);
    for (int t = 0; t < threads; ++t) {
        BrainMessages thread;
        thread.id = QUuid::createUuid();
        thread.title = QStringLiteral("Thread %1").arg(t);
        const bool general = t % 5 == 0;
        thread.selectedBrain = general ? QStringLiteral("default") : *brains.at(t % brains.size()).name;
        if (!general) {
            thread.brainId = brains.at(t % brains.size()).brainId;
        }
        thread.dateUpdated = start.addSecs(t * 60);
        context.insert(thread);
        QList<QUuid> turns;
        for (int m = 0; m < 4; ++m) {
            MessageRowCD turn;
            turn.id = QUuid::createUuid();
            turn.sendText = QStringLiteral("Question %1").arg(m);
            turn.responseText = m == 3 ? QString() : QStringLiteral("An answer of some length for turn %1").arg(m);
            turn.date = thread.dateUpdated->addSecs(m);
            context.insert(turn);
            turns.append(turn.objectId);
        }
        context.setRelated(relationships::threadMessages, thread.objectId, turns);
        if (t % 1000 == 999) {
            (void)context.save();
        }
    }
    (void)context.save();
}

void BM_ChatStoreFigures(benchmark::State& state)
{
    QTemporaryDir dir;
    const QList<BrainItemNew> brains = benchBrains();
    QString path;
    {
        ObjectStore store(chatStoreDefinition(), chatStoreProfile(), dir.path());
        fill(store, brains, int(state.range(0)));
        path = store.filePath();
    }
    const QDateTime now = QDateTime::currentDateTimeUtc();
    for (auto _ : state) {
        Result<dashboard::ChatStoreFigures> figures = dashboard::readChatStoreFigures(path, brains, 5, now);
        if (!figures || figures->recentChats.size() != 5) {
            state.SkipWithError("the pass failed");
            break;
        }
        benchmark::DoNotOptimize(figures->answeredQuestions);
    }
}

} // namespace

BENCHMARK(BM_ChatStoreFigures)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
