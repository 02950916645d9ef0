// Runs one indexing run of the save-cut scenario on a brain folder and dies by SIGKILL right after
// the named step of its save, as a crash or a kill from outside would leave the folder. With a
// size, no file it writes may grow past that many bytes: every write beyond fails as a full disk
// fails it, part-way through whichever file of the save reaches the limit first. A step written
// "hold:<step>" does not die there: the save stops after the step, says "held" on its output and
// goes on once a line comes on its input, as a save another process must not disturb. The grow run
// saves its first note whole before the save that dies.
//
//   corvane_test_save_cut <folder> <first|next|large|grow>
//       <[hold:]generation|fulltext|vectors|chunks|stamp|committed|none> [largest file in bytes]

#include "SaveCutScenario.h"

#include <QCoreApplication>

#include <QCoro/QCoroTask>

#include <csignal>
#include <cstdio>
#include <iostream>
#include <string>
#include <sys/resource.h>

using namespace corvane;
using namespace corvane::test;

namespace {

QCoro::Task<int> runOnce(QString folder, QString run, std::optional<VectorStore::SaveStep> killAt, bool hold)
{
    std::shared_ptr<VectorStore> store = VectorStore::open(folder, save_cut::options());
    if (store->needsReindex()) {
        std::fprintf(stderr, "the brain needs re-indexing: %s\n", qPrintable(store->needsReindex()->message()));
        co_return 2;
    }
    if (run == save_cut::growRun) {
        auto adding = store->addDocumentsBatch(
            save_cut::batchOf(run, save_cut::grownNotes.first()), std::make_shared<HashingEmbedder>());
        if (Result<AddOutcome> added = co_await std::move(adding); !added || !store->saveLocal()) {
            std::fprintf(stderr, "the run's first save failed\n");
            co_return 4;
        }
    } else if (run != save_cut::firstRun) {
        if (Result<qsizetype> removed = store->deleteSources({ save_cut::noteB }); !removed) {
            co_return 3;
        }
    }
    auto adding = store->addDocumentsBatch(
        save_cut::batchOf(run, save_cut::grownNotes.last()), std::make_shared<HashingEmbedder>());
    if (Result<AddOutcome> added = co_await std::move(adding); !added) {
        std::fprintf(stderr, "add failed: %s\n", qPrintable(added.error().message()));
        co_return 4;
    }
    store->afterSaveStep = [killAt, hold](VectorStore::SaveStep step) {
        if (killAt == step && hold) {
            std::cout << "held" << std::endl;
            std::string line;
            std::getline(std::cin, line);
        } else if (killAt == step) {
            std::raise(SIGKILL);
        }
        return true;
    };
    if (Result<void> saved = store->saveLocal(); !saved) {
        std::fprintf(stderr, "save failed: %s\n", qPrintable(saved.error().message()));
        co_return 5;
    }
    co_return 0;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 4 && args.size() != 5) {
        std::fprintf(stderr, "usage: %s <folder> <first|next|large|grow> <step|none> [largest file]\n", argv[0]);
        return 64;
    }
    if (args.size() == 5) {
        // The write past the limit then fails with its error instead of ending the process.
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit { rlim_t(args[4].toLongLong()), rlim_t(args[4].toLongLong()) };
        if (setrlimit(RLIMIT_FSIZE, &limit) != 0) {
            std::perror("setrlimit");
            return 65;
        }
    }
    QString step = args[3];
    const bool hold = step.startsWith(u"hold:");
    if (hold) {
        step.remove(0, 5);
    }
    return QCoro::waitFor(runOnce(args[1], args[2], save_cut::stepNamed(step), hold));
}
