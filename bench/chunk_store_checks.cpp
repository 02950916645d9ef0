// bench-deps: corvane_index
// What indexing one file asks of a brain's chunk store, in a brain of N files of 10 chunks each:
// which of the file's chunks are new, which stored ones went stale, and the file's rows. The time
// per file should not grow with N. And what opening such a store holds.
#include "ProcessUsage.h"
#include "index/document/DocumentManager.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QTemporaryDir>

using namespace corvane;

namespace {

constexpr int chunksPerFile = 10;

Document chunk(int file, int part)
{
    Document d;
    d.id = QStringLiteral("f%1c%2").arg(file).arg(part);
    d.content.page_content = QStringLiteral("Part %1 of note %2 about the roadmap.").arg(part).arg(file);
    d.content.metadata.source = QStringLiteral("/notes/note%1.txt").arg(file);
    d.position = part;
    d.md5 = chunkMd5(d.content.page_content);
    return d;
}

void CheckOneFileAgainstTheChunkStore(benchmark::State& state)
{
    const int files = int(state.range(0));
    DocumentList stored;
    for (int f = 0; f < files; ++f) {
        for (int p = 0; p < chunksPerFile; ++p) {
            stored.append(chunk(f, p));
        }
    }
    const DocumentManager store(stored);
    int file = 0;
    for (auto _ : state) {
        const int checked = file++ % files;
        // The file came back with its last chunk changed.
        DocumentList incoming;
        for (int p = 0; p < chunksPerFile; ++p) {
            incoming.append(chunk(checked, p));
        }
        incoming.last().content.page_content += QStringLiteral(" Edited.");
        incoming.last().md5 = chunkMd5(incoming.last().content.page_content);
        const QString source = incoming.first().source();
        benchmark::DoNotOptimize(store.returnNonDuplicateDocs(incoming, source).size());
        benchmark::DoNotOptimize(store.returnDeletedDocsPosition(incoming, source).size());
        benchmark::DoNotOptimize(store.findIndexesWithMatchingSource(source).size());
    }
}
BENCHMARK(CheckOneFileAgainstTheChunkStore)->Arg(1000)->Arg(3000)->Arg(10000)->Unit(benchmark::kMicrosecond);

/// A brain's chunk store opened from its file, as a question or a new run over the brain opens it:
/// what its allocations hold, beside what its texts take as text.
void OpenAChunkStore(benchmark::State& state)
{
    const int files = int(state.range(0));
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("index.json"));
    qint64 textBytes = 0;
    {
        DocumentList stored;
        for (int f = 0; f < files; ++f) {
            for (int p = 0; p < chunksPerFile; ++p) {
                Document d = chunk(f, p);
                // About the length of a chunk the splitter cuts from prose.
                d.content.page_content = d.content.page_content.repeated(16);
                d.md5 = chunkMd5(d.content.page_content);
                textBytes += d.content.page_content.size() * qint64(sizeof(QChar));
                stored.append(std::move(d));
            }
        }
        if (!DocumentManager(stored).saveTo(path)) {
            state.SkipWithError("the chunk store could not be written");
            return;
        }
    }
    long heldKiB = 0;
    long savedKiB = 0;
    for (auto _ : state) {
        const long before = bench::heapInUseKiB();
        DocumentManager store(path);
        heldKiB = bench::heapInUseKiB() - before;
        // A run over the brain adds a file's chunks and saves: the saved rows' texts are the file's.
        state.PauseTiming();
        DocumentList added;
        for (int p = 0; p < chunksPerFile; ++p) {
            added.append(chunk(files, p));
        }
        store.addDocuments(added);
        if (!store.save()) {
            state.SkipWithError("the chunk store could not be saved");
            return;
        }
        savedKiB = bench::heapInUseKiB() - before;
        state.ResumeTiming();
    }
    state.counters["held_mib"] = double(heldKiB) / 1024.0;
    state.counters["held_after_a_save_mib"] = double(savedKiB) / 1024.0;
    state.counters["texts_mib"] = double(textBytes) / 1024.0 / 1024.0;
}
BENCHMARK(OpenAChunkStore)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
