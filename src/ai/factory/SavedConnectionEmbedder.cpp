/*
 * Sends texts to the embedding service a model preference selects, using the addresses and keys of
 * the saved connections. A request first looks for remembered endpoints; if there are none,
 * resolve reads the stores, and an OpenAIAPI client built from the result makes the call. The
 * remembered endpoints are shared by concurrent requests under a mutex and are emptied when a
 * store reports a change. Reads of the stores belong on the embedder's own thread, so batches
 * started elsewhere hop there for that part. Failures to resolve a connection come back as error
 * results.
 */
#include "ai/factory/SavedConnectionEmbedder.h"

#include "ai/factory/AIProviderFactory.h"
#include "ai/local/OfflineAiProvider.h"
#include "ai/provider/ProviderConnections.h"
#include "ai/provider/ProviderMetaManager.h"
#include "foundation/HttpClient.h"
#include "foundation/SyncedKeyValueStore.h"
#include "foundation/TaskThread.h"
#include "platform/AccessKeys.h"
#include "platform/SecretStore.h"

#include <QPointer>
#include <QThread>

namespace corvane {

namespace saved_connection_embedder_detail {

// A missing connection and one whose address reduces to nothing both lead to the fallback.
QString savedRootOr(const std::optional<ProviderMeta>& meta, const QString& fallback)
{
    const QString root = meta ? SavedConnectionEmbedder::serverRoot(meta->chatURL) : QString();
    return root.isEmpty() ? fallback : root;
}

} // namespace saved_connection_embedder_detail

using namespace saved_connection_embedder_detail;

// Services and remembered endpoints are held by shared pointers so that running coroutines can
// keep them beyond the embedder's life. m_changes is the context of the signal connections, which
// end with it, and its thread counts as the embedder's thread.
SavedConnectionEmbedder::SavedConnectionEmbedder(Services services)
    : m_services(std::make_shared<const Services>(std::move(services)))
    , m_remembered(std::make_shared<Remembered>())
    , m_changes(std::make_unique<QObject>())
{
    // The handler captures the shared state rather than this, so it needs nothing from the
    // embedder itself.
    const std::shared_ptr<Remembered> remembered = m_remembered;
    const auto forget = [remembered] {
        remembered->forget();
    };
    // Any changed secret empties the whole memory, whichever provider it belongs to; the cost is
    // one new read per model.
    if (m_services->secrets) {
        QObject::connect(m_services->secrets.get(), &SecretStore::entryChanged, m_changes.get(), forget);
    }
    if (m_services->synced) {
        // Connections that earlier versions kept in the synced store are read from there too.
        QObject::connect(
            m_services->synced.get(), &KeyValueStore::changed, m_changes.get(), [forget](const QString& key) {
                // A prefix test, so keys that extend defaultKey count as well, while unrelated
                // synced settings leave the memory alone.
                if (key.startsWith(ProviderMetaManager::defaultKey)) {
                    forget();
                }
            });
    }
}

SavedConnectionEmbedder::~SavedConnectionEmbedder() = default;

// The line break keeps the two parts apart: without it, provider "ab" with model "c" and provider
// "a" with model "bc" would share an entry.
QString SavedConnectionEmbedder::Remembered::keyOf(const ModelPreference& preference)
{
    return preference.provider + u'\n' + preference.model;
}

// Returns a copy made under the lock, so the caller can go on using it after another thread calls
// forget.
std::optional<EmbeddingEndpoints> SavedConnectionEmbedder::Remembered::find(const ModelPreference& preference) const
{
    std::lock_guard lock(mutex);
    const auto found = endpoints.constFind(keyOf(preference));
    return found == endpoints.constEnd() ? std::nullopt : std::optional(*found);
}

quint64 SavedConnectionEmbedder::Remembered::changeCount() const
{
    std::lock_guard lock(mutex);
    return changes;
}

// Stores the endpoints only if no forget came since changesBefore was taken. If the count was 3
// before the read and a change made it 4, the possibly stale result is not kept, and the next
// request reads again.
void SavedConnectionEmbedder::Remembered::keepUnlessChanged(
    const QString& key, const EmbeddingEndpoints& read, quint64 changesBefore)
{
    std::lock_guard lock(mutex);
    if (changes == changesBefore) {
        endpoints.insert(key, read);
    }
}

// Clearing and counting happen under one lock, so keepUnlessChanged sees both or neither.
void SavedConnectionEmbedder::Remembered::forget()
{
    std::lock_guard lock(mutex);
    endpoints.clear();
    ++changes;
}

// Reduces a chat address to the part before the API path: "host/v1/chat/completions" and
// "host/v1/" both give "host", while "host/api/chat/completions" gives "host/api".
QString SavedConnectionEmbedder::serverRoot(QString chatAddress)
{
    chatAddress = chatAddress.trimmed();
    for (const QString& suffix : { QStringLiteral("/v1/chat/completions"), QStringLiteral("/chat/completions") }) {
        if (chatAddress.endsWith(suffix)) {
            chatAddress.chop(suffix.size());
            break;
        }
    }
    // Slashes go before the "/v1" test, which would otherwise miss an address ending in "/v1/".
    while (chatAddress.endsWith(u'/')) {
        chatAddress.chop(1);
    }
    // "/v1" is added again with the embeddings path.
    if (chatAddress.endsWith(QStringLiteral("/v1"))) {
        chatAddress.chop(3);
    }
    return chatAddress;
}

// Reads the stores on each call; the remembered endpoints are neither consulted nor filled.
QCoro::Task<Result<EmbeddingEndpoints>> SavedConnectionEmbedder::endpointsFor(
    ModelPreference preference, Services services)
{
    auto resolving = resolve(std::move(preference), std::move(services));
    Result<Resolved> resolved = co_await std::move(resolving);
    if (!resolved) {
        co_return resolved.error();
    }
    co_return EmbeddingEndpoints(resolved->endpoints);
}

// Returns a remembered entry without touching the stores, and otherwise resolves the connection.
// Errors are not remembered, so the next request tries again, and a result not marked lasting
// serves this request only.
QCoro::Task<Result<EmbeddingEndpoints>> SavedConnectionEmbedder::rememberedEndpoints(
    ModelPreference preference, std::shared_ptr<const Services> services, std::shared_ptr<Remembered> remembered)
{
    if (std::optional<EmbeddingEndpoints> known = remembered->find(preference)) {
        co_return EmbeddingEndpoints(*known);
    }
    // Must be taken before the read starts; a count taken afterwards would hide a change that
    // arrived during it.
    const quint64 changesBefore = remembered->changeCount();
    // Built now because preference is moved into resolve on the next line.
    const QString key = Remembered::keyOf(preference);
    auto resolving = resolve(std::move(preference), *services);
    Result<Resolved> resolved = co_await std::move(resolving);
    if (!resolved) {
        co_return resolved.error();
    }
    // A change heard while this read waited may have come after the value was read.
    if (resolved->lasting) {
        remembered->keepUnlessChanged(key, resolved->endpoints, changesBefore);
    }
    co_return EmbeddingEndpoints(resolved->endpoints);
}

// Picks the connection by the kind of model and fills in only what that kind needs. The tests run
// in order and the first match decides; a preference that matches none is treated as an OpenAI
// model.
QCoro::Task<Result<SavedConnectionEmbedder::Resolved>> SavedConnectionEmbedder::resolve(
    ModelPreference preference, Services services)
{
    EmbeddingEndpoints endpoints = services.base;
    // Keys in the base endpoints are cleared, so a request carries only a key set by the branches
    // below.
    endpoints.providerKey = nullptr;
    endpoints.accountKey = nullptr;
    // These are plain pointers; the services parameter, held by value in the coroutine frame,
    // keeps the stores alive across the waits.
    const ProviderConnectionStores stores { services.secrets.get(), services.synced.get() };

    if (modelPreference::isCorvane(preference) || modelPreference::isContextual(preference)) {
        if (!services.secrets) {
            co_return Resolved { endpoints };
        }
        auto reading = readAccessKeyCorvaneAI(*services.secrets);
        Result<SecretString> key = co_await std::move(reading);
        if (!key) {
            co_return key.error();
        }
        SecretString account = *key;
        // The function owns its copy of the key, so it can still be called after this coroutine
        // has ended.
        endpoints.accountKey = [account] {
            return account;
        };
        co_return Resolved { endpoints };
    }

    std::optional<AIProviderEnum> keyed;
    if (modelPreference::isCustomAI(preference)) {
        keyed = AIProviderEnum::lmStudio;
    } else if (modelPreference::isOfflineAI(preference)) {
        // The Ollama-style server gets no credential; only its address is read.
        auto reading = aiProvider::getProviderMeta(AIProviderEnum::offlineAI, stores);
        const std::optional<ProviderMeta> meta = co_await std::move(reading);
        endpoints.offlineRoot = savedRootOr(meta, OfflineAiProvider::defaultRoot);
        // Without a saved connection the result is not lasting: the default address serves this
        // request, and the next one looks in the stores again.
        co_return Resolved { endpoints, meta.has_value() };
    } else if (modelPreference::isVoyager(preference)) {
        keyed = AIProviderEnum::VoyageAI;
    } else if (modelPreference::isCorvaneOffline(preference) || modelPreference::isAzure(preference)) {
        // On-device and Azure requests are made without a saved key here.
        co_return Resolved { endpoints };
    } else {
        keyed = AIProviderEnum::openAI;
    }

    auto reading = aiProvider::getProviderMeta(*keyed, stores);
    const std::optional<ProviderMeta> meta = co_await std::move(reading);
    // With no saved connection an empty key is checked, and checkedAPIKey decides whether this
    // provider may go without one.
    Result<QString> key = aiProvider::checkedAPIKey(*keyed, meta ? meta->apiKey : QString());
    if (!key) {
        co_return key.error();
    }
    if (*keyed == AIProviderEnum::lmStudio) {
        endpoints.customRoot = savedRootOr(meta, AIProviderFactory::defaultCustomServerRoot().toString());
    }
    const SecretString secret(*key);
    const AIProviderEnum owner = *keyed;
    // The key is handed out only for the provider it was saved for; asking for another yields an
    // empty secret.
    endpoints.providerKey = [secret, owner](AIProviderEnum asked) {
        return asked == owner ? secret : SecretString();
    };
    co_return Resolved { endpoints, meta.has_value() };
}

QCoro::Task<Result<EmbeddingResponse>> SavedConnectionEmbedder::embedBatch(
    QStringList texts, ModelPreference preference, int dimension)
{
    // Local references taken before the first wait, so the rest of the coroutine does not reach
    // through this.
    const std::shared_ptr<const Services> services = m_services;
    const std::shared_ptr<Remembered> remembered = m_remembered;
    QPointer<QObject> home = m_changes.get();
    // An indexing run resumes on a thread of its own and sends its batches from there; only what
    // belongs to the embedder's thread is asked there: a connection not read yet (the connection
    // stores live there), and the on-device and Azure routes, which reach objects of that thread.
    const bool elsewhere = home && home->thread() != QThread::currentThread();
    // For these two routes the whole call moves to the embedder's thread, not just the reading of
    // the connection.
    if (elsewhere && (modelPreference::isCorvaneOffline(preference) || modelPreference::isAzure(preference))) {
        auto asking = runOnThreadOf(home.data(), [services, remembered, texts, preference, dimension] {
            return embedBatchWith(texts, preference, dimension, services, remembered);
        });
        co_return co_await std::move(asking);
    }
    // Other routes send from the calling thread. The last argument names the thread for reading
    // the stores and is null when the caller is already on it.
    auto embedding = embedBatchWith(
        std::move(texts), std::move(preference), dimension, services, remembered, elsewhere ? home.data() : nullptr);
    co_return co_await std::move(embedding);
}

QCoro::Task<Result<EmbeddingResponse>> SavedConnectionEmbedder::embedBatchWith(QStringList texts,
    ModelPreference preference, int dimension, std::shared_ptr<const Services> services,
    std::shared_ptr<Remembered> remembered, QObject* storesThread)
{
    // A remembered connection spares the hop to the stores' thread, so usually only the first
    // batch for a model pays for it.
    std::optional<EmbeddingEndpoints> endpoints = remembered->find(preference);
    if (!endpoints) {
        auto resolving = runOnThreadOf(storesThread,
            [preference, services, remembered] { return rememberedEndpoints(preference, services, remembered); });
        Result<EmbeddingEndpoints> read = co_await std::move(resolving);
        if (!read) {
            co_return read.error();
        }
        endpoints = std::move(*read);
    }
    OpenAIAPI client(services->http, preference, std::move(*endpoints));
    auto running = client.getEmbeddingsBatch(std::move(texts), std::move(preference), dimension);
    // Awaited here rather than returned as a task, because client lives in this coroutine's frame
    // and must last until the reply is in.
    co_return co_await std::move(running);
}

QCoro::Task<Result<std::optional<QUrl>>> SavedConnectionEmbedder::userServerRoot(ModelPreference preference)
{
    // Only the Ollama-style server's address decides whether a request stays on this computer.
    if (!modelPreference::isOfflineAI(preference)) {
        // An empty optional inside a successful result says that no user server is involved, which
        // is distinct from the error returned when the connection can't be read.
        co_return std::optional<QUrl>();
    }
    std::optional<EmbeddingEndpoints> endpoints = m_remembered->find(preference);
    if (!endpoints) {
        const std::shared_ptr<const Services> services = m_services;
        const std::shared_ptr<Remembered> remembered = m_remembered;
        QObject* home = m_changes.get();
        const bool elsewhere = home->thread() != QThread::currentThread();
        auto resolving = runOnThreadOf(elsewhere ? home : nullptr,
            [preference, services, remembered] { return rememberedEndpoints(preference, services, remembered); });
        Result<EmbeddingEndpoints> read = co_await std::move(resolving);
        if (!read) {
            co_return read.error();
        }
        endpoints = std::move(*read);
    }
    co_return std::optional<QUrl>(QUrl(endpoints->offlineRoot));
}

// Unlike embedBatch this makes no thread hop: a connection not yet remembered is read on the
// calling thread, so call it from the embedder's own.
QCoro::Task<Result<EmbeddingResponse>> SavedConnectionEmbedder::embedQuery(
    QString question, ModelPreference preference, int dimension)
{
    const std::shared_ptr<const Services> services = m_services;
    auto resolving = rememberedEndpoints(preference, services, m_remembered);
    Result<EmbeddingEndpoints> endpoints = co_await std::move(resolving);
    if (!endpoints) {
        co_return endpoints.error();
    }
    OpenAIAPI client(services->http, preference, std::move(*endpoints));
    auto running = client.getEmbeddings(std::move(question), std::move(preference), dimension);
    co_return co_await std::move(running);
}

} // namespace corvane
