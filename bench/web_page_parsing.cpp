// bench-deps: corvane_ingest
// What reading a linked page costs the thread that asked for it: a page of 20,000 links (about
// 2.6 million characters) read where it arrived, as the window's thread did, against the same
// reading handed to a worker and awaited, as the crawler does. "caller_cpu_ms" is the asking
// thread's own processor time.
#include "ProcessUsage.h"
#include "foundation/Tasks.h"
#include "ingest/web/HtmlPageParser.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QCoro/QCoroTask>

namespace corvane {
namespace {

QString largePage()
{
    QString html = QStringLiteral("<html><head><title>Index</title><meta name=\"description\" content=\"All "
                                  "pages\"></head><body>");
    for (int i = 0; i < 20000; ++i) {
        html += QStringLiteral("<p>Section %1 of the handbook, with a few words around its link: <a "
                               "href=\"/handbook/section-%1.html\">section %1</a> and more text.</p>")
                    .arg(i);
    }
    return html + QStringLiteral("</body></html>");
}

double threadCpuMs()
{
    return bench::threadCpuSeconds() * 1000.0;
}

QCoro::Task<qsizetype> parsedOnAWorker(QString html)
{
    auto parsing = offload([html] { return HtmlPageParser::findUrls(html, QStringLiteral("https://site.test/")); });
    const QStringList links = co_await std::move(parsing);
    co_return links.size();
}

void BM_LinksReadWhereThePageArrived(benchmark::State& state)
{
    const QString html = largePage();
    double spent = 0;
    for (auto _ : state) {
        const double before = threadCpuMs();
        const QStringList links = HtmlPageParser::findUrls(html, QStringLiteral("https://site.test/"));
        spent += threadCpuMs() - before;
        benchmark::DoNotOptimize(links.size());
    }
    state.counters["caller_cpu_ms"] = spent / double(state.iterations());
}
BENCHMARK(BM_LinksReadWhereThePageArrived)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_LinksReadOnAWorker(benchmark::State& state)
{
    const QString html = largePage();
    double spent = 0;
    for (auto _ : state) {
        const double before = threadCpuMs();
        const qsizetype links = QCoro::waitFor(parsedOnAWorker(html));
        spent += threadCpuMs() - before;
        benchmark::DoNotOptimize(links);
    }
    state.counters["caller_cpu_ms"] = spent / double(state.iterations());
}
BENCHMARK(BM_LinksReadOnAWorker)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace
} // namespace corvane

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
