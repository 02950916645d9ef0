// bench-deps: corvane_brain corvane_store
// index_folder FOLDER BRAIN_DIR --embeddings-url URL [--model M] [--provider P] [--key KEY] [--batch-size N]
// Indexes a folder into a brain (named after the folder) kept in BRAIN_DIR, the folder `ask_brain`
// asks, through the program's pipeline (the brain-file
// records in the object store, change detection, the document parsers, the embeddings client, the
// vector index, the chunk store and the full-text store) against an OpenAI-compatible embeddings
// server at URL ("<URL>/v1/embeddings"). Prints files indexed, failed, skipped and removed, the
// brain's chunks, time, peak memory and where the time went. Running it again indexes only what
// changed in the folder since.
#include "../HeadlessIndexing.h"
#include "../ProcessUsage.h"
#include "foundation/Tasks.h"
#include "platform/AllocatorPolicy.h"
#include "platform/TerminationSignals.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QThread>
#include <QTimer>

#include <cstdio>

using namespace corvane;
using bench::cpuSeconds;
using bench::HeadlessIndexing;
using bench::HeadlessRun;
using bench::indexFolderHeadless;
using bench::peakKiB;

namespace {

std::optional<HeadlessIndexing> parseArguments(const QStringList& arguments)
{
    HeadlessIndexing options;
    options.key = qEnvironmentVariable("OPENAI_API_KEY", options.key);
    QStringList positional;
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString& argument = arguments[i];
        const bool hasValue = i + 1 < arguments.size();
        if (argument == u"--embeddings-url" && hasValue) {
            options.url = arguments[++i];
        } else if (argument == u"--model" && hasValue) {
            options.model = arguments[++i];
        } else if (argument == u"--provider" && hasValue) {
            options.provider = arguments[++i];
        } else if (argument == u"--key" && hasValue) {
            options.key = arguments[++i];
        } else if (argument == u"--batch-size" && hasValue) {
            options.batchSize = std::max(1, arguments[++i].toInt());
        } else if (argument.startsWith(u"--")) {
            return std::nullopt;
        } else {
            positional.append(argument);
        }
    }
    if (positional.size() != 2 || options.url.isEmpty()) {
        return std::nullopt;
    }
    options.folder = QFileInfo(positional[0]).absoluteFilePath();
    options.brainDir = QFileInfo(positional[1]).absoluteFilePath();
    while (options.url.endsWith(u'/')) {
        options.url.chop(1);
    }
    return options;
}

double seconds(std::chrono::nanoseconds duration)
{
    return std::chrono::duration<double>(duration).count();
}

qint64 folderBytes(const QString& folder)
{
    qint64 bytes = 0;
    QDirIterator it(folder, QDir::Files | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        bytes += QFileInfo(it.next()).size();
    }
    return bytes;
}

QCoro::Task<int> run(HeadlessIndexing options)
{
    QElapsedTimer clock;
    clock.start();
    auto indexing = indexFolderHeadless(options);
    Result<HeadlessRun> run = co_await std::move(indexing);
    if (!run) {
        std::fprintf(stderr, "index_folder: %s\n", qPrintable(run.error().describe()));
        co_return 1;
    }
    const IndexingReport& report = run->report;
    const double total = double(clock.nsecsElapsed()) / 1e9;
    const IndexingTimings& t = *run->timings;
    // The index step is the embeddings pass (paced requests and the service's answers) with the
    // in-memory additions; writing is what reaches the disk (the save of the brain's three files,
    // removals).
    const double service = seconds(IndexingTimings::unionOf(*run->waits));
    const double embeddings = seconds(t.busy(IndexingPhase::Index));
    const double writing = seconds(t.busy(IndexingPhase::Save)) + seconds(t.busy(IndexingPhase::Remove));
    const double parsing = seconds(t.busy(IndexingPhase::Parse));
    const double examining = seconds(t.busy(IndexingPhase::Collect)) + seconds(t.busy(IndexingPhase::Record));
    const double mb = double(folderBytes(options.folder)) / 1e6;
    const int files = report.indexed + report.failed + report.skipped + report.removed;
    std::printf("files_indexed=%d files_failed=%d files_skipped=%d files_removed=%d chunks=%lld\n", report.indexed,
        report.failed, report.skipped, report.removed, qlonglong(report.chunks));
    std::printf("time_s=%.3f cpu_s=%.3f peak_rss_kib=%ld cores=%d folder_mb=%.2f files_per_s=%.1f mb_per_s=%.2f\n",
        total, cpuSeconds(), peakKiB(), QThread::idealThreadCount(), mb, total > 0 ? files / total : 0.0,
        total > 0 ? mb / total : 0.0);
    std::printf(
        "busy_s: parsing=%.3f embeddings=%.3f (service answering %.3f) writing=%.3f examining_and_hashing=%.3f\n",
        parsing, embeddings, service, writing, examining);
    std::printf("share_of_time: parsing=%.0f%% embeddings=%.0f%% writing=%.0f%% (steps overlap)\n",
        100 * parsing / total, 100 * embeddings / total, 100 * writing / total);
    co_return 0;
}

QCoro::Task<void> runAndQuit(HeadlessIndexing options, int* exitCode)
{
    auto running = run(std::move(options));
    *exitCode = co_await std::move(running);
    QCoreApplication::quit();
}

} // namespace

int main(int argc, char** argv)
{
    letOversizedWritesFail();
    // As the program's composition sets it before any run.
    settleAllocatorPolicy();
    QCoreApplication app(argc, argv);
    const std::optional<HeadlessIndexing> options = parseArguments(app.arguments());
    if (!options) {
        std::fprintf(stderr,
            "usage: index_folder FOLDER BRAIN_DIR --embeddings-url URL [--model M] [--provider P] [--key KEY] "
            "[--batch-size N]\n");
        return 2;
    }
    int exitCode = 1;
    QTimer::singleShot(0, &app, [&] { detach(runAndQuit(*options, &exitCode), QStringLiteral("index_folder")); });
    app.exec();
    return exitCode;
}
