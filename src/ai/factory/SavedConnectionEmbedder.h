#pragma once

#include "index/embeddings/OpenAIAPI.h"
#include "index/vector/HybridRetrieval.h"
#include "index/vector/VectorStore.h"

#include <QHash>
#include <QObject>

#include <memory>
#include <mutex>
#include <optional>

namespace corvane {

class HttpClient;
class SecretStore;
class SyncedKeyValueStore;

/// Embeddings from the service a brain's model names, with the key and server address the user
/// saved for that service. The connection is read once and kept until the secret store or the
/// saved connections change, so a key or address changed in Preferences is used by the next batch,
/// and a brain's vectors never go to another service than the one its model names.
///
/// Made on the GUI thread, where the connection stores live. A batch asked for from another thread
/// (an indexing run's) is sent from that thread with its client's manager there; the connection is
/// read on the GUI thread when not known yet, and the on-device and Azure routes are asked there.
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

    /// The address of the user's own server a request for this model goes to, as a batch sent now
    /// would find it (the Ollama-style server's saved root, or its default one); nothing for a service
    /// reached at the program's own address for it. From any thread, as `embedBatch`.
    QCoro::Task<Result<std::optional<QUrl>>> userServerRoot(ModelPreference preference);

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
    /// What was read, per provider and model, with a count of the changes heard so far. Read from
    /// any thread that sends a batch; changed on the embedder's own.
    struct Remembered
    {
        static QString keyOf(const ModelPreference& preference);
        std::optional<EmbeddingEndpoints> find(const ModelPreference& preference) const;
        quint64 changeCount() const;
        /// Keeps what was read, unless a change was heard since `changesBefore`.
        void keepUnlessChanged(const QString& key, const EmbeddingEndpoints& read, quint64 changesBefore);
        void forget();

    private:
        mutable std::mutex mutex;
        QHash<QString, EmbeddingEndpoints> endpoints;
        quint64 changes = 0;
    };
    static QCoro::Task<Result<Resolved>> resolve(ModelPreference preference, Services services);
    /// Sends from the calling thread; a connection not known yet is read on `storesThread` (here
    /// when null).
    static QCoro::Task<Result<EmbeddingResponse>> embedBatchWith(QStringList texts, ModelPreference preference,
        int dimension, std::shared_ptr<const Services> services, std::shared_ptr<Remembered> remembered,
        QObject* storesThread = nullptr);
    static QCoro::Task<Result<EmbeddingEndpoints>> rememberedEndpoints(
        ModelPreference preference, std::shared_ptr<const Services> services, std::shared_ptr<Remembered> remembered);

    std::shared_ptr<const Services> m_services;
    std::shared_ptr<Remembered> m_remembered;
    /// Receives the stores' change signals on the thread the embedder was made on.
    std::unique_ptr<QObject> m_changes;
};

} // namespace corvane
