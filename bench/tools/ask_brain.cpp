// bench-deps: corvane_rag corvane_brain
// ask_brain BRAIN_DIR BRAIN "question" --chat-url URL --embeddings-url URL [--chat-model M]
//           [--embeddings-provider P] [--embeddings-model M] [--rerank-url URL] [--no-bm25] [--trace]
// Answers one question from the brain named BRAIN in BRAIN_DIR (the folder `index_folder` writes,
// where BRAIN is the name of the folder it indexed) through the program's retrieval pipeline:
// prints the chunks used (source, score), streams the answer and shows the time of each stage.
// Keys come from CORVANE_API_KEY (chat and embeddings) and CORVANE_GATEWAY_KEY (rerank), never
// from the command line.
#include "ai/factory/AIProviderFactory.h"
#include "ai/provider/BaseAIProvider.h"
#include "ai/provider/PIIProviderRedactor.h"
#include "ai/provider/ProviderEnvironment.h"
#include "brain/IndexingSessions.h"
#include "brain/indexing/FilePathHub.h"
#include "detector/GazetteerLanguageTagger.h"
#include "foundation/DebugLog.h"
#include "foundation/HttpClient.h"
#include "foundation/SyncedKeyValueStore.h"
#include "foundation/TextStream.h"
#include "foundation/UserDefaults.h"
#include "index/embeddings/OpenAIAPI.h"
#include "index/vector/ClientEmbedder.h"
#include "platform/Cld2LanguageIdentifier.h"
#include "platform/PatternDataDetector.h"
#include "rag/BrainContext.h"
#include "rag/BrainStoreSearch.h"
#include "rag/QueryTypes.h"
#include "rag/RAGPipeline.h"
#include "rag/ReRankService.h"
#include "redaction/BrainDirectory.h"
#include "redaction/PIIDetector.h"
#include "redaction/RedactionSettings.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>

using namespace corvane;

namespace {

// What the command line asked for, filled once by main and then passed by value, so each coroutine
// that takes it keeps its own copy while it is suspended.
struct Options
{
    // The brain's own index folder as main resolves it, not the BRAIN_DIR argument.
    QString folder;
    QString question;
    QString chatUrl;
    QString embeddingsUrl;
    // Empty means no reranking; the chat and embeddings URLs, by contrast, are required, and main
    // refuses to run without them.
    QString rerankUrl;
    // The command line can change only the model here; for embeddings it can change the provider
    // too.
    ModelPreference chatModel { QStringLiteral("OpenAI"), QStringLiteral("gpt-4o-mini") };
    ModelPreference embeddingModel { QStringLiteral("OpenAI"), QStringLiteral("text-embedding-3-small") };
    bool useBM25 = true;
};

// Flushes after each call, so pieces of a streamed answer show as they arrive even when stdout is
// a pipe and would otherwise be held in its buffer.
void out(const QString& text)
{
    std::fputs(text.toUtf8().constData(), stdout);
    std::fflush(stdout);
}

// Reduces a URL to its server root, so a user may give either the root or the full endpoint. The
// suffix goes first, then any slashes left at the end: with the suffix "/v1/embeddings", both
// "HOST/v1/embeddings" and "HOST//" give "HOST". An empty URL stays empty.
QString rootOf(QString url, const QString& suffix)
{
    if (url.endsWith(suffix)) {
        url.chop(suffix.size());
    }
    while (url.endsWith(u'/')) {
        url.chop(1);
    }
    return url;
}

// Builds one chat provider for the given model and system prompt. Both the pipeline's own model
// calls and the final answer come through here, so they share the server, the key and the
// redacting environment. The parameters are taken by value because a coroutine's reference
// parameters could dangle once the caller's temporaries are gone.
QCoro::Task<Result<std::shared_ptr<BaseAIProvider>>> makeChat(
    std::shared_ptr<const ProviderEnvironment> environment, QString chatUrl, ModelPreference preference, QString prompt)
{
    ProviderRecipe recipe;
    recipe.kind = AIProviderEnum::openAI;
    // "local" stands in only when the variable is unset, so a server that checks no key still gets
    // a non-empty one; a variable set to an empty string is passed on empty.
    recipe.options.apiKey = qEnvironmentVariable("CORVANE_API_KEY", QStringLiteral("local"));
    recipe.options.model = preference.model;
    recipe.options.systemPrompt = prompt;
    recipe.options.modelPreference = preference;
    recipe.endpoint = providerFactory::chatEndpointForRoot(chatUrl);
    recipe.environment = environment;
    co_return providerFactory::makeCompatibleProvider(std::move(recipe));
}

// Runs the whole question: wires up the services, retrieves, prints the chunks, streams the answer
// and prints the times. Returns the process's exit code, 0 once the answer has streamed to its end
// and 1 when retrieval, the provider or the stream fails. What it builds lives in the coroutine's
// frame, so it stays alive across each co_await.
QCoro::Task<int> askBrain(Options options)
{
    auto http = std::make_shared<HttpClient>();
    // The question and the brain's passages leave redacted as in the program (redaction on, its
    // maps in memory only).
    QTemporaryDir redactionFolder;
    const std::shared_ptr<UserDefaults> defaults = UserDefaults::createTemporary();
    // Declared after the temporary folder that holds its file, so it is destroyed before that
    // folder is removed.
    SyncedKeyValueStore synced(redactionFolder.filePath(QStringLiteral("synced.json")));
    auto settings = std::make_shared<RedactionSettings>(*defaults, synced, std::make_shared<BrainDirectorySnapshot>());
    PIIRedactor::Services redaction;
    redaction.detector = std::make_shared<PIIDetector>(std::make_shared<GazetteerLanguageTagger>(),
        std::make_shared<Cld2LanguageIdentifier>(), std::make_shared<PatternDataDetector>());
    redaction.settings = settings;
    auto redactor
        = std::make_shared<PIIProviderRedactor>(std::make_shared<PIIRedactor>(std::move(redaction)), settings);
    // The client is set while the environment is still mutable; from then on both users get the
    // const view below.
    auto environment = std::make_shared<ProviderEnvironment>(redactor);
    environment->http = http;
    const std::shared_ptr<const ProviderEnvironment> env = environment;

    EmbeddingEndpoints endpoints;
    // The same root fills all three endpoint fields, so whichever of them the embeddings
    // provider's name selects, the request goes to the server given on the command line.
    const QString embeddingsRoot = rootOf(options.embeddingsUrl, QStringLiteral("/v1/embeddings"));
    endpoints.openAIBase = QUrl(embeddingsRoot);
    endpoints.customRoot = embeddingsRoot;
    endpoints.offlineRoot = embeddingsRoot;
    // Ignores which provider is asked for: one key serves them all.
    endpoints.providerKey = [](AIProviderEnum) {
        return SecretString(qEnvironmentVariable("CORVANE_API_KEY", QStringLiteral("local")));
    };
    auto embeddings = std::make_shared<OpenAIAPI>(http, options.embeddingModel, endpoints);
    // The brain's stored width decides the question's, as in the program.
    auto widths = std::make_shared<IndexingSessions>(
        QFileInfo(options.folder).absolutePath(), [](const ModelPreference&) { return std::shared_ptr<Embedder>(); });
    auto retrieval = std::make_shared<HybridRetrieval>(std::make_shared<ClientEmbedder>(embeddings), widths,
        [](const AppError& error) { out(QStringLiteral("embedding failed: ") + error.describe() + u'\n'); });

    RAGPipelineServices services;
    services.search = std::make_shared<BrainStoreSearch>(retrieval);
    // Captures copies of the environment and the URL, so the callback does not depend on the
    // options object. The last argument, a double, is not used.
    services.providers = [env, chatUrl = options.chatUrl](ModelPreference preference, QString prompt, double) {
        return makeChat(env, chatUrl, std::move(preference), std::move(prompt));
    };
    ReRankService::Services rerank;
    rerank.http = http;
    rerank.gateway = QUrl(rootOf(options.rerankUrl, QStringLiteral("/ai/rerank")));
    rerank.accessKey = []() -> QCoro::Task<QString> {
        co_return qEnvironmentVariable("CORVANE_GATEWAY_KEY");
    };
    // The URL alone is the switch: without one the gateway is an empty QUrl and the setting below
    // answers false, an explicit no rather than an unset optional.
    const bool rerankOn = !options.rerankUrl.isEmpty();
    rerank.rankingSetting = [rerankOn]() -> std::optional<bool> {
        return rerankOn;
    };
    services.reranker = std::make_shared<ReRankService>(rerank);

    RAGConfig config = BrainContextService::configFor(options.chatModel, options.embeddingModel, options.useBM25);
    RAGRunRequest request;
    // Recovers the brain's name from its folder: "Notes_faiss_index_corvane" gives "Notes". A name
    // without that marker is kept whole.
    request.uniqueName = QFileInfo(options.folder).fileName().section(QStringLiteral("_faiss_index_corvane"), 0, 0);
    request.indexFolder = options.folder;
    request.question = options.question;
    // This is the embeddings model, despite the general name; the chat model goes in the next
    // field. Swapping them would have the question embedded with the wrong model.
    request.modelPreference = options.embeddingModel;
    request.chatModelPref = options.chatModel;
    // The same budget limits the context text built from the chunks further down.
    request.allowedTokens = BrainContextService::allowedTokensFor(128000);

    RAGPipeline pipeline(config, services);
    RAGResult result;
    // Retrieval reports failure by throwing, while makeChat returns a Result, hence the two styles
    // of check in this function.
    try {
        auto running = pipeline.executeWithMetadata(request);
        result = co_await std::move(running);
    } catch (const AppException& e) {
        out(QStringLiteral("retrieval failed: ") + e.error().describe() + u'\n');
        co_return 1;
    }

    out(QStringLiteral("Question typed as %1; %2 search queries\n")
            .arg(analyzedQueryType::rawValue(result.queryType))
            .arg(result.searchQueries.size()));
    out(QStringLiteral("Chunks used (%1):\n").arg(result.documents.size()));
    for (qsizetype i = 0; i < result.documents.size(); ++i) {
        const Document& d = result.documents[i];
        // Scores are rounded to three decimals, so 0.8567 prints as 0.857. The source is filled in
        // last because a chained arg() also replaces markers inside text already inserted, so a
        // file name holding "%2" would otherwise be altered.
        out(QStringLiteral("  %1. score %2 (relevance %3)  %4\n")
                .arg(i + 1)
                .arg(double(d.absoluteScore), 0, 'f', 3)
                .arg(double(d.relevanceScore), 0, 'f', 3)
                .arg(d.source()));
    }
    const QString context
        = BrainContextService::formatDocsAsContext(result.documents, request.allowedTokens, scriptTokenEstimate);

    // Started after retrieval and context formatting but before the provider is made, so both
    // answer times include building the provider and opening the stream.
    QElapsedTimer answering;
    answering.start();
    // Stays -1, and is printed so, when the stream ends without a piece.
    qint64 firstPiece = -1;
    auto making = makeChat(env, options.chatUrl, options.chatModel, QStringLiteral("You are a helpful assistant."));
    Result<std::shared_ptr<BaseAIProvider>> chat = co_await std::move(making);
    if (!chat) {
        out(QStringLiteral("no chat provider: ") + chat.error().describe() + u'\n');
        co_return 1;
    }
    // With no chunks the bare question is sent, so the model is not told to rely on an empty
    // context.
    const QString prompt = context.isEmpty() ? options.question
                                             : QStringLiteral("Use the following contexts to answer.\n<Context>")
            + context + QStringLiteral("</Context>\n\nNow, Here is the query: ") + options.question;
    out(QStringLiteral("\nAnswer:\n"));
    // Covers opening the stream as well as each step through it, so a failure midway ends here
    // too; the pieces already printed stay on the output and the exit code is 1.
    try {
        auto opening = (*chat)->sendMessageStream(prompt);
        TextStream stream = co_await std::move(opening);
        auto it = co_await stream.begin();
        while (it != stream.end()) {
            if (firstPiece < 0) {
                firstPiece = answering.elapsed();
            }
            out(*it);
            // Suspends until the next piece or the end of the stream, leaving the event loop free
            // to serve the network meanwhile.
            co_await ++it;
        }
    } catch (const AppException& e) {
        out(QStringLiteral("\nanswer failed: ") + e.error().describe() + u'\n');
        co_return 1;
    }
    const RAGStageTimes& t = result.times;
    // The retrieval stages come from the pipeline's own clock and the last two figures from the
    // answer's, so the answer total is not part of the retrieval total.
    out(QStringLiteral("\n\nStage times (ms): analysis %1, search %2, deduplication %3, ranking %4, segments %5, "
                       "retrieval total %6, answer first piece %7, answer total %8\n")
            .arg(t.analysis)
            .arg(t.search)
            .arg(t.deduplication)
            .arg(t.ranking)
            .arg(t.segments)
            .arg(t.total)
            .arg(firstPiece)
            .arg(answering.elapsed()));
    co_return 0;
}

// Writes the exit code before asking the loop to quit, since main reads it as soon as exec()
// returns. The pointer must stay valid until then.
QCoro::Task<void> runAndQuit(Options options, int* exitCode)
{
    auto asking = askBrain(std::move(options));
    *exitCode = co_await std::move(asking);
    QCoreApplication::quit();
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    Options options;
    QStringList positional;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString& a = args[i];
        // Takes the following argument and moves the loop past it, so a value is not read again as
        // a positional. At the end of the list it gives an empty string, which for either required
        // URL leads to the usage message.
        const auto next = [&]() -> QString {
            return i + 1 < args.size() ? args[++i] : QString();
        };
        if (a == u"--chat-url") {
            options.chatUrl = next();
        } else if (a == u"--embeddings-url") {
            options.embeddingsUrl = next();
        } else if (a == u"--rerank-url") {
            options.rerankUrl = next();
        } else if (a == u"--chat-model") {
            options.chatModel.model = next();
        } else if (a == u"--embeddings-provider") {
            options.embeddingModel.provider = next();
        } else if (a == u"--embeddings-model") {
            options.embeddingModel.model = next();
        } else if (a == u"--no-bm25") {
            options.useBM25 = false;
        } else if (a == u"--trace") {
            setTraceAllowed(QStringLiteral("1"));
        } else {
            // An unknown option lands here too: beside the three real positionals it makes four,
            // and the count check below rejects the command.
            positional << a;
        }
    }
    if (positional.size() != 3 || options.chatUrl.isEmpty() || options.embeddingsUrl.isEmpty()) {
        std::fputs("usage: ask_brain BRAIN_DIR BRAIN \"question\" --chat-url URL --embeddings-url URL "
                   "[--chat-model M] [--embeddings-provider P] [--embeddings-model M] [--rerank-url URL] [--no-bm25] "
                   "[--trace]\n",
            stderr);
        return 2;
    }
    // The brain's index folder where the program (and `index_folder`) keeps it.
    const FilePathHub paths(
        FilePathHub::Locations { QFileInfo(positional[0]).absoluteFilePath(), [] { return std::optional<QString>(); },
            [] {
                return false;
            } });
    options.folder = paths.getFaissIndexCorvanePath(positional[1]);
    // Checked before any service is built, so a mistyped name ends with a clear message and code
    // 1; code 2 is kept for wrong usage.
    if (!QFileInfo::exists(options.folder)) {
        std::fprintf(stderr, "ask_brain: no brain named \"%s\" in %s\n", qPrintable(positional[1]),
            qPrintable(QFileInfo(positional[0]).absoluteFilePath()));
        return 1;
    }
    options.question = positional[2];
    // Stays 1 if the loop ends before the coroutine has stored a result.
    int exitCode = 1;
    // Starts the work from inside the event loop, because quit() has no effect before exec() is
    // running. Dropping the task does not cancel it: a QCoro coroutine runs on by itself, and the
    // variables it points to live in main until exec() returns.
    QTimer::singleShot(0, &app, [&] {
        auto running = runAndQuit(options, &exitCode);
        Q_UNUSED(running);
    });
    app.exec();
    return exitCode;
}
