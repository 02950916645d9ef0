// bench-deps: corvane_app corvane_ui_shell
// parse_files [--text] [--password PW] [--no-ocr] FILE...
// Runs the program's parser dispatch, composed as the program composes it (its text recognition and
// speech included), on each file and prints its outcome (parsed, failed with its
// error, refused), characters, time and the process's peak memory so far; with --text the text too.
#include "../ProcessUsage.h"
#include "app/AppEnvironment.h"
#include "ingest/ParserDispatch.h"
#include "platform/desktop/PlatformServices.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>

#include <cstdio>

using namespace corvane;
using bench::peakKiB;

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    bool printText = false;
    bool ocr = true;
    std::optional<QString> password;
    QStringList files;
    for (qsizetype i = 0; i < args.size(); ++i) {
        if (args[i] == u"--text") {
            printText = true;
        } else if (args[i] == u"--no-ocr") {
            ocr = false;
        } else if (args[i] == u"--password" && i + 1 < args.size()) {
            password = args[++i];
        } else {
            files.append(args[i]);
        }
    }
    if (files.isEmpty()) {
        std::fprintf(stderr, "usage: parse_files [--text] [--password PW] [--no-ocr] FILE...\n");
        return 2;
    }
    PlatformServices platform = makeLinuxRecognitionServices();
    if (!ocr) {
        platform.textRecognizer.reset();
    }
    // The tool reads files it is given; no settings, so no host counts as typed by a user.
    const std::shared_ptr<ParserDispatch> parsers = AppEnvironment::makeParsers(platform, nullptr);
    const ParserDispatch& dispatch = *parsers;
    int failures = 0;
    for (const QString& path : std::as_const(files)) {
        QElapsedTimer timer;
        timer.start();
        // Through the dispatch's scheduler, so the file is parsed on a worker under its format's limit.
        QFuture<ParseOutcome> job = dispatch.services().scheduler->run(
            formatName(formatOf(path)), [&dispatch, path, password] { return dispatch.parseFile(path, password); });
        const ParseOutcome outcome = job.result();
        const double ms = timer.nsecsElapsed() / 1e6;
        std::printf("%s\t%s\t%s\tchars=%lld\ttime_ms=%.1f\tpeak_rss_kib=%ld%s%s\n", qPrintable(path),
            qPrintable(formatName(formatOf(path))), qPrintable(describeKind(outcome.kind)),
            static_cast<long long>(outcome.text.size()), ms, peakKiB(),
            outcome.reason.isEmpty() ? "" : "\terror=", qPrintable(outcome.reason));
        if (printText && outcome.parsed()) {
            std::printf("%s\n", outcome.text.toUtf8().constData());
        }
        failures += outcome.parsed() ? 0 : 1;
    }
    return failures == 0 ? 0 : 1;
}
