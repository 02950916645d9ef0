// Adds a folder to a brain through the program's indexing run, its embeddings asked of a server
// of the test's, for the test to kill part-way through as a kill from outside or a crash would
// end it; the test then runs the add again itself and counts what is asked a second time.
//
//   corvane_test_index_cut <folder> <brains folder> <embeddings base address>

#include "IndexingTestSupport.h"

#include <QCoreApplication>

#include <cstdio>

using namespace corvane;

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 4) {
        std::fprintf(stderr, "usage: %s <folder> <brains folder> <embeddings base address>\n", argv[0]);
        return 64;
    }
    const ModelPreference model { QStringLiteral("OpenAI"), QStringLiteral("custom-embedder") };
    auto sessions = indexingtest::sessionsEmbeddingAt(args[2], QUrl(args[3]), std::make_shared<HttpClient>(), model);
    Result<IndexingReport> report = indexingtest::indexFolder(sessions, args[1], QStringLiteral("Research"), model);
    if (!report) {
        std::fprintf(stderr, "the add failed: %s\n", qPrintable(report.error().message()));
        return 1;
    }
    return 0;
}
