// bench-deps: corvane_index
// What indexing one file asks of a brain's chunk store, in a brain of N files of 10 chunks each:
// which of the file's chunks are new, which stored ones went stale, and the file's rows. The time
// per file should not grow with N.
#include "index/document/DocumentManager.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>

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

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
