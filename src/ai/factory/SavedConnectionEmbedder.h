#pragma once

#include "index/embeddings/OpenAIAPI.h"
#include "index/vector/HybridRetrieval.h"
#include "index/vector/VectorStore.h"

#include <QHash>
#include <QObject>

#include <memory>

namespace corvane {

class HttpClient;
class SecretStore;
class SyncedKeyValueStore;

/// Embeddings from the service a brain's model names, with the key and server address the user
/// saved for that service. The connection is read once and kept until the secret store or the
/// saved connections change, so a key or address changed in Preferences is used by the next batch,
/// and a brain's vectors never go to another service than the one its model names.
///
/// Runs on the GUI thread: the connection stores live there.
class SavedConnectionEmbedder final : public Embedder, public QueryEmbedder
{
public:
    struct Services
    {
        std::shared_ptr<HttpClient> http;
        std::shared_ptr<SecretStore> secrets;
        std::shared_ptr<SyncedKeyValueStore> synced;
        /// The public addresses of the services (tests point them at a local server); the saved
        /// connections fill the local servers' roots and the keys.
        EmbeddingEndpoints base;
    };

    explicit SavedConnectionEmbedder(Services services);
    ~SavedConnectionEmbedder() override;

    QCoro::Task<Result<EmbeddingResponse>> embedBatch(
        QStringList texts, ModelPreference preference, int dimension) override;
    QCoro::Task<Result<EmbeddingResponse>> embedQuery(
        QString question, ModelPreference preference, int dimension) override;

    /// The addresses and keys for one model: only the key of the service the model names is
    /// filled in, so no other service's key can travel with the request.
    static QCoro::Task<Result<EmbeddingEndpoints>> endpointsFor(ModelPreference preference, Services services);
    /// The server root of a saved chat address ("http://host:1234/v1/chat/completions" gives
    /// "http://host:1234"): the embeddings path is added to it.
    static QString serverRoot(QString chatAddress);

private:
    struct Resolved
    {
        EmbeddingEndpoints endpoints;
        /// False when no saved connection could be read (none saved, or the keyring did not
        /// answer): a keyring that answers later changes nothing the embedder would hear of.
        bool lasting = true;
    };
    /// What was read, per provider and model, with a count of the changes heard so far.
    struct Remembered
    {
        QHash<QString, EmbeddingEndpoints> endpoints;
        quint64 changes = 0;
    };
    static QCoro::Task<Result<Resolved>> resolve(ModelPreference preference, Services services);
    static QCoro::Task<Result<EmbeddingEndpoints>> rememberedEndpoints(
        ModelPreference preference, std::shared_ptr<const Services> services, std::shared_ptr<Remembered> remembered);

    std::shared_ptr<const Services> m_services;
    std::shared_ptr<Remembered> m_remembered;
    /// Receives the stores' change signals on the thread the embedder was made on.
    std::unique_ptr<QObject> m_changes;
};

} // namespace corvane
