#pragma once

#include "brain/BrainFileHub.h"
#include "brain/BrainFileSync.h"
#include "brain/IndexingSessions.h"
#include "brain/indexing/IndexingHub.h"
#include "brain/indexing/IndexingRun.h"
#include "brain/indexing/WebPageChecks.h"
#include "foundation/HttpClient.h"
#include "index/embeddings/EmbeddingRateLimiter.h"
#include "index/vector/ClientEmbedder.h"
#include "testing/AsyncTestSupport.h"
#include "testing/ScriptedServer.h"

#include <nlohmann/json.hpp>

#include <QCryptographicHash>
#include <QDir>
#include <QFile>

namespace corvane::indexingtest {

/// The OpenAI embeddings answer to `request`: one vector per text sent, derived from the text, so
/// the same text always gets the same vector.
inline test::ScriptedResponse embeddingsAnswer(const test::RecordedRequest& request, int dimension = 8)
{
    const nlohmann::json body = nlohmann::json::parse(request.body.toStdString());
    nlohmann::json data = nlohmann::json::array();
    int index = 0;
    for (const auto& text : body.at("input")) {
        const QByteArray hash
            = QCryptographicHash::hash(QByteArray::fromStdString(text.get<std::string>()), QCryptographicHash::Md5);
        nlohmann::json vector = nlohmann::json::array();
        for (int d = 0; d < dimension; ++d) {
            vector.push_back(double(quint8(hash[d % hash.size()])) / 255.0);
        }
        data.push_back({ { "object", "embedding" }, { "index", index++ }, { "embedding", vector } });
    }
    const nlohmann::json answer { { "object", "list" }, { "data", data }, { "model", "scripted" },
        { "usage", { { "prompt_tokens", index }, { "total_tokens", index } } } };
    return test::ScriptedResponse::json(QByteArray::fromStdString(answer.dump()));
}

/// The OpenAI embeddings route on a scripted server, answered by `embeddingsAnswer`.
inline void serveEmbeddings(test::ScriptedServer& server, int dimension = 8)
{
    server.respond("POST", QStringLiteral("/v1/embeddings"),
        [dimension](const test::RecordedRequest& request) { return embeddingsAnswer(request, dimension); });
}

/// The texts the server was asked to embed, in the order they arrived.
inline QStringList embeddedTexts(const test::ScriptedServer& server)
{
    QStringList texts;
    for (const test::RecordedRequest& request : server.requestsTo("POST", QStringLiteral("/v1/embeddings"))) {
        const nlohmann::json body = nlohmann::json::parse(request.body.toStdString());
        for (const auto& text : body.at("input")) {
            texts.append(QString::fromStdString(text.get<std::string>()));
        }
    }
    return texts;
}

/// The embeddings client of the program pointed at a server of the test's at `baseUrl`.
inline std::shared_ptr<Embedder> scriptedEmbedder(
    std::shared_ptr<HttpClient> http, const QUrl& baseUrl, const ModelPreference& preference)
{
    EmbeddingEndpoints endpoints;
    endpoints.openAIBase = baseUrl;
    endpoints.providerKey = [](AIProviderEnum) {
        return SecretString(QStringLiteral("sk-test"));
    };
    endpoints.rateLimitFeed = [](const ModelPreference&, QMap<QString, QString>, bool) {
    };
    return std::make_shared<ClientEmbedder>(std::make_shared<OpenAIAPI>(http, preference, endpoints));
}

/// The embeddings client of the program pointed at the scripted server.
inline std::shared_ptr<Embedder> scriptedEmbedder(
    std::shared_ptr<HttpClient> http, const test::ScriptedServer& server, const ModelPreference& preference)
{
    return scriptedEmbedder(std::move(http), server.baseUrl(), preference);
}

/// Indexing sessions over `brainsDirectory` that embed through the server at `baseUrl`, paced by a
/// pacer of their own so no test waits on another's pace.
inline std::shared_ptr<IndexingSessions> sessionsEmbeddingAt(const QString& brainsDirectory, const QUrl& baseUrl,
    std::shared_ptr<HttpClient> http, const ModelPreference& preference)
{
    auto embedder = scriptedEmbedder(std::move(http), baseUrl, preference);
    return std::make_shared<IndexingSessions>(
        brainsDirectory, [embedder](const ModelPreference&) { return embedder; },
        std::make_shared<EmbeddingRateLimiterManager>(
            EmbeddingRateLimiterManager::Options { std::make_shared<ManualPacingScheduler>() }));
}

/// Indexing sessions over `brainsDirectory` that embed through the scripted server (which this
/// starts serving), paced by a pacer of their own so no test waits on another's pace.
inline std::shared_ptr<IndexingSessions> scriptedSessions(const QString& brainsDirectory, test::ScriptedServer& server,
    std::shared_ptr<HttpClient> http, const ModelPreference& preference)
{
    serveEmbeddings(server);
    return sessionsEmbeddingAt(brainsDirectory, server.baseUrl(), std::move(http), preference);
}

/// Indexes every file under `docs` into the brain `brainName` with the program's own run: its
/// parsers (HTML by the web reader, as the program reads it), splitters and the three stores.
/// The program's indexing services over `sessions`: its parsers (HTML by the web reader) and a hub
/// of their own.
inline IndexingRunServices runServices(std::shared_ptr<IndexingSessions> sessions)
{
    ParserServices parserServices;
    parserServices.scheduler = std::make_shared<ParseScheduler>();
    auto dispatch = std::make_shared<ParserDispatch>(parserServices);
    IndexingRunServices services;
    services.hub = std::make_shared<IndexingHub>(IndexingHubServices { std::move(sessions), nullptr, {} });
    services.parsers = std::make_shared<ParserCaller>(dispatch);
    indexing::connectWebParsers(services, dispatch);
    return services;
}

/// The rows of `docs` added to `graph` as a folder added to a brain gets them: the folder's row,
/// nothing when the folder cannot be listed.
inline std::optional<QUuid> addFolderRows(BrainFileGraph& graph, const QString& docs)
{
    auto entry = BrainFileHub::getAllLocalFiles(docs, {});
    if (!entry.ok() || !entry->has_value()) {
        return std::nullopt;
    }
    return BrainFileHub::addLocalRows(graph, **entry, {});
}

inline Result<IndexingReport> indexFolder(std::shared_ptr<IndexingSessions> sessions, const QString& docs,
    const QString& brainName, const ModelPreference& model)
{
    auto graph = std::make_shared<BrainFileGraph>();
    const std::optional<QUuid> root = addFolderRows(*graph, docs);
    if (!root) {
        return AppError(QStringLiteral("test"), 1, QStringLiteral("the folder cannot be listed"));
    }
    const IndexingRequest request { QStringLiteral("brain-1"), brainName, model };
    return async_test::awaitResult(indexBrain(runServices(std::move(sessions)), request, graph, { *root }));
}

inline void writeFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(path.section(u'/', 0, -2));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

/// The text of note `i`: its number between "mark" and "x", so a text sent tells which note it is.
inline QString noteText(int i)
{
    return QStringLiteral("Note mark%1x tells of the tide at the north pier.").arg(i);
}

/// `count` short notes ("note-0.txt" …) in `docs`, each with its `noteText`.
inline void writeNotes(const QString& docs, int count)
{
    for (int i = 0; i < count; ++i) {
        writeFile(docs + QStringLiteral("/note-%1.txt").arg(i), noteText(i).toUtf8());
    }
}

} // namespace corvane::indexingtest
