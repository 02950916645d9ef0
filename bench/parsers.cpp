// bench-deps: corvane_ingest
// The document parsers on generated inputs (tests/ingest/make_fixtures.py --bench): PDF pages per
// second against `pdftotext` on the same 300-page file (with and without the page-reading helper), DOCX megabytes per
// second, text recognition seconds per page at 300 dpi against reading the same page's text layer, and what a page's
// picture or a two-page scan dropped on a redacted message costs its first request and the file's next reader.
#include "ingest/OfficeDocuments.h"
#include "ingest/ParserDispatch.h"
#include "ingest/PdfReader.h"
#include "platform/desktop/TextRecognition.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>

#include <sys/resource.h>

#include <chrono>

namespace {

using namespace corvane;

QTemporaryDir& inputs()
{
    static QTemporaryDir dir;
    static const bool made = [] {
        QProcess script;
        script.start(QStringLiteral("python3"),
            { QStringLiteral(CORVANE_SOURCE_DIR "/tests/ingest/make_fixtures.py"), QStringLiteral("--bench"),
                dir.path() });
        return script.waitForFinished(300000) && script.exitCode() == 0;
    }();
    if (!made) {
        std::fprintf(stderr, "could not make the benchmark inputs\n");
        std::abort();
    }
    return dir;
}

QString input(const char* name)
{
    return inputs().filePath(QString::fromUtf8(name));
}

/// Processor time of every thread of this process (`RUSAGE_SELF`) or of its waited-for children
/// (`RUSAGE_CHILDREN`), in milliseconds: the work a run costs whatever else the machine is doing.
double cpuMilliseconds(int who)
{
    rusage usage {};
    getrusage(who, &usage);
    const auto ms = [](const timeval& t) {
        return double(t.tv_sec) * 1000.0 + double(t.tv_usec) / 1000.0;
    };
    return ms(usage.ru_utime) + ms(usage.ru_stime);
}

/// The 300-page file through the dispatch as the program composes it: arg 1 with the page-reading
/// helper beside the program, arg 0 with every page read in this process. The processor time counts
/// the helpers' too.
void PdfToMarkdown(benchmark::State& state)
{
    const QString path = input("pages300.pdf");
    const int pages = pdfPageCount(path);
    ParserServices services;
    services.scheduler = std::make_shared<ParseScheduler>();
    if (state.range(0) == 1) {
        services.pdfPageReader = QStringLiteral(CORVANE_PDF_PAGE_READER);
    }
    const ParserDispatch dispatch(services);
    const double cpuBefore = cpuMilliseconds(RUSAGE_SELF) + cpuMilliseconds(RUSAGE_CHILDREN);
    for (auto _ : state) {
        const ParseOutcome outcome = dispatch.parseFile(path);
        if (!outcome.parsed()) {
            state.SkipWithError("the PDF was not read");
            break;
        }
        benchmark::DoNotOptimize(outcome.text.size());
    }
    state.counters["pages_per_s"] = benchmark::Counter(double(pages) * state.iterations(), benchmark::Counter::kIsRate);
    state.counters["cpu_ms_all_threads"]
        = (cpuMilliseconds(RUSAGE_SELF) + cpuMilliseconds(RUSAGE_CHILDREN) - cpuBefore) / double(state.iterations());
}
BENCHMARK(PdfToMarkdown)->ArgName("helper")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3);

void PdftotextSameFile(benchmark::State& state)
{
    const QString path = input("pages300.pdf");
    const int pages = pdfPageCount(path);
    const double cpuBefore = cpuMilliseconds(RUSAGE_CHILDREN);
    for (auto _ : state) {
        QProcess tool;
        tool.start(QStringLiteral("pdftotext"), { path, QStringLiteral("-") });
        tool.waitForFinished(120000);
        benchmark::DoNotOptimize(tool.readAllStandardOutput().size());
    }
    state.counters["pages_per_s"] = benchmark::Counter(double(pages) * state.iterations(), benchmark::Counter::kIsRate);
    state.counters["cpu_ms_all_threads"] = (cpuMilliseconds(RUSAGE_CHILDREN) - cpuBefore) / double(state.iterations());
}
BENCHMARK(PdftotextSameFile)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3);

void DocxText(benchmark::State& state)
{
    const QString path = input("large.docx");
    ParserServices services;
    services.scheduler = std::make_shared<ParseScheduler>();
    const ParserDispatch dispatch(services);
    qint64 inflated = 0;
    {
        Result<ZipArchive> archive = ZipArchive::open(path);
        inflated = archive->read(QStringLiteral("word/document.xml"))->size();
    }
    for (auto _ : state) {
        const ParseOutcome outcome = dispatch.parseFile(path);
        benchmark::DoNotOptimize(outcome.text.size());
    }
    state.counters["file_MB_per_s"]
        = benchmark::Counter(double(QFileInfo(path).size()) / 1e6 * state.iterations(), benchmark::Counter::kIsRate);
    state.counters["xml_MB_per_s"]
        = benchmark::Counter(double(inflated) / 1e6 * state.iterations(), benchmark::Counter::kIsRate);
}
BENCHMARK(DocxText)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3);

void RecognizePageAt300Dpi(benchmark::State& state)
{
    const QImage page = renderPdfPage(input("pages300.pdf"), 0, 300);
    TesseractRecognizer recognizer;
    for (auto _ : state) {
        const RecognizedText text = recognizer.recognize(page, 300);
        benchmark::DoNotOptimize(text.lines.size());
    }
    state.counters["s_per_page"]
        = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(RecognizePageAt300Dpi)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(5);

/// The picture of a page, made from the text PDF's first page at 300 dpi.
QString pagePicture()
{
    const QString picture = inputs().filePath(QStringLiteral("page300.png"));
    if (!QFileInfo::exists(picture)) {
        (void)renderPdfPage(input("pages300.pdf"), 0, 300).save(picture);
    }
    return picture;
}

QString twoScannedPages()
{
    return input("scanned2.pdf");
}

/// A file only a recogniser reads, dropped on a redacted chat's message: arg 0 the chat's read before the turn's first
/// request (what that request waits for), arg 1 the next reader's (an action adding the file to a brain), which takes
/// the text the chat kept. `file`: a page's picture, or two pages of the text PDF scanned at 300 dpi.
void ARecognisedFileDroppedOnAMessage(benchmark::State& state, QString (*file)())
{
    const QString path = file();
    if (!QFileInfo::exists(path)) {
        state.SkipWithError("the file was not made");
        return;
    }
    ParserServices services;
    services.scheduler = std::make_shared<ParseScheduler>();
    services.recognizer = std::make_shared<TesseractRecognizer>();
    for (auto _ : state) {
        // A dispatch of its own each round: nothing kept from the last one. Only the read itself is timed.
        const ParserDispatch dispatch(services);
        if (state.range(0) == 1) {
            (void)dispatch.parseFileForMessage(path);
        }
        const auto start = std::chrono::steady_clock::now();
        const ParseOutcome outcome
            = state.range(0) == 0 ? dispatch.parseFileForMessage(path) : dispatch.parseFile(path);
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        if (!outcome.parsed()) {
            state.SkipWithError("the file's text was not read");
            break;
        }
        benchmark::DoNotOptimize(outcome.text.size());
    }
}

/// Both reads, each timed alone over a few rounds: a round recognises for seconds.
void chatsReadAndTheNextReaders(benchmark::internal::Benchmark* bench)
{
    bench->ArgName("taken")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(4);
}
BENCHMARK_CAPTURE(ARecognisedFileDroppedOnAMessage, picture, &pagePicture)->Apply(chatsReadAndTheNextReaders);
BENCHMARK_CAPTURE(ARecognisedFileDroppedOnAMessage, scan2, &twoScannedPages)->Apply(chatsReadAndTheNextReaders);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
