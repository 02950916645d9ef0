// bench-deps: corvane_store
// Inserting and fetching brain-file rows, and replacing a large folder's set, on a real store file.
#include "store/BrainFileOperations.h"
#include "store/ObjectStore.h"
#include "store/StoreSchemas.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

using namespace corvane;

namespace {

// Builds rows that can't clash with one another: each has its own random id and a path numbered by
// its index, so index 3 with the prefix "/home/me/docs/a-" gives "/home/me/docs/a-3.md", size 3
// and isLoaded 1. Two calls need different prefixes to yield different paths.
QList<BrainFiles> makeFiles(int count, const QString& prefix)
{
    QList<BrainFiles> files;
    files.reserve(count);
    for (int i = 0; i < count; ++i) {
        BrainFiles f;
        f.id = QUuid::createUuid();
        f.path = prefix + QString::number(i) + QStringLiteral(".md");
        f.type = QStringLiteral("file");
        f.isFile = true;
        f.isLoaded = qint16(i % 2);
        f.fileSize = i;
        f.createdTime = QDateTime::currentDateTimeUtc();
        files.append(std::move(f));
    }
    return files;
}

// Each pass fills a new, empty store, so no pass pays for rows left by the one before.
void BM_InsertBrainFiles(benchmark::State& state)
{
    const int rows = int(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        // Declared before the store so that it is destroyed after it: the directory must outlive
        // the store that works in it.
        QTemporaryDir dir;
        ObjectStore store(mainStoreDefinition(), mainStoreProfile(), dir.path());
        QList<BrainFiles> files = makeFiles(rows, QStringLiteral("/home/me/docs/file-"));
        // Creating the store and building the rows stay off the clock; the inserts and the one
        // save for the whole batch are on it.
        state.ResumeTiming();
        for (BrainFiles& f : files) {
            store.viewContext().insert(f);
        }
        if (!store.viewContext().save()) {
            state.SkipWithError("save failed");
        }
    }
    state.SetItemsProcessed(state.iterations() * rows);
}

void BM_FetchBrainFiles(benchmark::State& state)
{
    const int rows = int(state.range(0));
    QTemporaryDir dir;
    ObjectStore store(mainStoreDefinition(), mainStoreProfile(), dir.path());
    for (BrainFiles& f : makeFiles(rows, QStringLiteral("/home/me/docs/file-"))) {
        store.viewContext().insert(f);
    }
    if (!store.viewContext().save()) {
        state.SkipWithError("save failed");
        return;
    }
    for (auto _ : state) {
        auto fetched = store.viewContext().fetch<BrainFiles>();
        // A failed or short fetch ends in an error instead of a flattering time.
        if (!fetched || fetched->size() != rows) {
            state.SkipWithError("fetch failed");
        }
        benchmark::DoNotOptimize(fetched);
    }
    state.SetItemsProcessed(state.iterations() * rows);
}

void BM_ReplaceFolderSet(benchmark::State& state)
{
    const int rows = int(state.range(0));
    QTemporaryDir dir;
    ObjectStore store(mainStoreDefinition(), mainStoreProfile(), dir.path());
    StoreContext& ctx = store.viewContext();
    BrainFiles folder;
    folder.path = QStringLiteral("/home/me/docs");
    ctx.insert(folder);
    // The two sets share no id or path, so switching between them replaces the whole membership.
    QList<BrainFiles> sets[2]
        = { makeFiles(rows, QStringLiteral("/home/me/docs/a-")), makeFiles(rows, QStringLiteral("/home/me/docs/b-")) };
    for (QList<BrainFiles>& set : sets) {
        for (BrainFiles& f : set) {
            ctx.insert(f);
        }
    }
    setBrainFilesWithBatching(folder, sets[0], ctx);
    // Saves the folder and both sets before the loop, so the first timed save isn't charged for
    // inserting them.
    if (!ctx.save()) {
        state.SkipWithError("setup failed");
        return;
    }
    int next = 1;
    for (auto _ : state) {
        setBrainFilesWithBatching(folder, sets[next], ctx);
        if (!ctx.save()) {
            state.SkipWithError("replacement failed");
        }
        // Alternates 1, 0, 1, 0: set 0 is already assigned before the loop, and assigning the same
        // set twice running would leave nothing to replace.
        next = 1 - next;
    }
    // Counts the rows of the incoming set only, though as many leave the folder.
    state.SetItemsProcessed(state.iterations() * rows);
}

} // namespace

// The fixed count bounds the untimed setup too, which builds 100000 rows anew for each of the
// three passes.
BENCHMARK(BM_InsertBrainFiles)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_FetchBrainFiles)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReplaceFolderSet)->Arg(10000)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
