/*
 * Answers chat and embedding requests with engines loaded on this computer. A chat request first
 * goes through engineFor, which finds the loaded engine or asks the user to load it; the reply is
 * then generated from the outbound messages and added to the history only once it is complete.
 * Embedding requests do not ask for a load: they need an engine that is already loaded and take
 * turns through the shared limiter. Failures travel as Result values inside the class, and the
 * chat calls turn them into AppException for their callers. The catalogue and the state manager
 * may be absent, which reads as an unknown or unloaded model.
 */
#include "ai/offline/CorvaneOfflineProvider.h"

#include "ai/offline/OfflineModelStateManager.h"
#include "ai/offline/RuntimePlugin.h"
#include "ai/provider/ProviderRecipe.h"
#include "foundation/DebugLog.h"

namespace corvane {

// `services` itself must not be null: the methods dereference it unchecked and test only the
// pointers inside it.
CorvaneOfflineProvider::CorvaneOfflineProvider(std::shared_ptr<const ProviderEnvironment> environment, Options options,
    std::shared_ptr<const OnDeviceServices> services)
    : BaseAIProvider(std::move(environment), std::move(options))
    , m_services(std::move(services))
{ }

BaseAIProvider::Options CorvaneOfflineProvider::defaults()
{
    Options options;
    options.model = QString();
    options.systemPrompt = QStringLiteral("You are a helpful assistant");
    return options;
}

// The copy constructor is private, so make_shared could not reach it. The copy shares the
// services, and with them the limiter, so clones still queue behind each other's embedding jobs.
std::shared_ptr<BaseAIProvider> CorvaneOfflineProvider::clone() const
{
    return std::shared_ptr<CorvaneOfflineProvider>(new CorvaneOfflineProvider(*this));
}

AppError CorvaneOfflineProvider::offlineError(int code, const QString& message) const
{
    return AppError(corvaneOfflineErrorDomain, code, message);
}

QStringList CorvaneOfflineProvider::getChatModels() const
{
    QStringList ids;
    // A model with neither a download nor its files here is offered nowhere: no list a picker
    // reads names it.
    if (m_services->catalogue) {
        for (const OfflineModel& model : m_services->catalogue->models(OfflineModelType::chat)) {
            if (m_services->catalogue->isObtainable(model)) {
                ids << model.id;
            }
        }
    }
    return ids;
}

QStringList CorvaneOfflineProvider::getEmbeddingModels() const
{
    QStringList ids;
    if (m_services->catalogue) {
        for (const OfflineModel& model : m_services->catalogue->models(OfflineModelType::embedding)) {
            if (m_services->catalogue->isObtainable(model)) {
                ids << model.id;
            }
        }
    }
    return ids;
}

bool CorvaneOfflineProvider::isCatalogued(const QString& model) const
{
    return m_services->catalogue && m_services->catalogue->model(model).has_value();
}

std::optional<int> CorvaneOfflineProvider::getContextWindow(const QString& model) const
{
    const auto entry = m_services->catalogue ? m_services->catalogue->model(model) : std::nullopt;
    return entry ? entry->contextWindow : std::nullopt;
}

namespace {

/// Why the model did not start, in the words the chat shows: the runtime's reason when a load
/// failed, the missing download when the model cannot be had, else the stop the user chose.
QString offlineNotStartedReason(
    const OfflineModelStateManager* states, const OfflineModelCatalogue* catalogue, const QString& id)
{
    const std::optional<OfflineModel> entry = catalogue ? catalogue->model(id) : std::nullopt;
    // Named as the alert beside it and the model lists name it, not by its catalogue id.
    const QString named = QStringLiteral("Chat model '") + (entry && !entry->name.isEmpty() ? entry->name : id) + u'\'';
    // The order of the checks decides the wording: a recorded load failure wins over a missing
    // download or missing files, because it is the most specific reason. A failure recorded
    // without text is passed over.
    if (states) {
        const auto& failures = states->lastLoadErrorByModel();
        if (const auto found = failures.find(id); found != failures.end() && !found->second.isEmpty()) {
            return named + QStringLiteral(" could not be started: ") + found->second;
        }
    }
    // An entry exists only when the catalogue does, so the catalogue needs no null check from here
    // on.
    if (entry && !catalogue->isObtainable(*entry)) {
        return QStringLiteral("Chat model ") + catalogue->unobtainableReason(*entry);
    }
    if (entry && !catalogue->isOnThisComputer(*entry)) {
        return named
            + (entry->hasDownload()
                    ? onDeviceModelMissingWords
                    : QStringLiteral(" is not on this computer, and it has no download for this computer yet. "
                                     "Choose another model in Preferences."));
    }
    return named + QStringLiteral(" was not started. Start it from Preferences > Offline AI.");
}

} // namespace

std::optional<int> CorvaneOfflineProvider::getEmbeddingDimension(const QString& model) const
{
    const auto entry = m_services->catalogue ? m_services->catalogue->model(model) : std::nullopt;
    return entry ? entry->embeddingDimension : std::nullopt;
}

// An uncatalogued model and a catalogued one without a stated window both end at 4096.
int CorvaneOfflineProvider::getMaxtokenFor(const QString& model) const
{
    return getContextWindow(model).value_or(4096);
}

// Static, with the provider passed as a shared pointer, so that it outlives the wait for the
// user's answer. Codes tell the failures apart: -7 not in the catalogue, -10 no runtime for an MLX
// model, -5 not loaded for a one-shot reply, -6 not loaded for a streamed one.
QCoro::Task<Result<std::shared_ptr<ChatEngine>>> CorvaneOfflineProvider::engineFor(
    std::shared_ptr<CorvaneOfflineProvider> self, bool streamed)
{
    const QString id = self->model();
    const std::optional<OfflineModel> entry
        = self->m_services->catalogue ? self->m_services->catalogue->model(id) : std::nullopt;
    if (!entry) {
        co_return self->offlineError(
            -7, QStringLiteral("Model '") + id + QStringLiteral("' not found in configuration."));
    }
    OfflineModelStateManager* states = self->m_services->states;
    // An engine that is already loaded is returned before anything else is checked, so the user is
    // not asked about it.
    if (std::shared_ptr<ChatEngine> engine = states ? states->getLoadedChatEngine(id) : nullptr) {
        co_return engine;
    }
    // Checked before asking, so that the user is not invited to load a model that has no runtime
    // to run it.
    if (entry->isMLXModel && (!self->m_services->runtime || !self->m_services->runtime->isAvailable())) {
        co_return self->offlineError(-10,
            QStringLiteral("On-device AI is unavailable: no on-device model runtime is installed on this computer, so "
                           "'")
                + id + QStringLiteral("' cannot run. Choose another model in Preferences."));
    }
    bool loaded = false;
    // Without an askToLoad function nothing is loaded and the request goes on to the failures
    // below.
    if (self->m_services->askToLoad) {
        auto asking = self->m_services->askToLoad(id, self->conversationScope());
        loaded = co_await std::move(asking);
    }
    // The engine is looked up again rather than assumed: a load reported as successful may still
    // leave no engine under this id, and that case must end as an error, not as a null engine.
    std::shared_ptr<ChatEngine> engine = loaded && states ? states->getLoadedChatEngine(id) : nullptr;
    if (engine) {
        co_return engine;
    }
    if (!streamed) {
        // A model whose files are missing cannot be loaded: the reply names the download instead.
        const OfflineModelCatalogue* catalogue = self->m_services->catalogue;
        // Example: an obtainable model whose files are not here counts as missing when
        // runtimeKeepsFiles() is false and gets the detailed reason; when it is true, absent files
        // prove nothing and the reply just says the model is not loaded.
        const bool missing = catalogue
            && (!catalogue->isObtainable(*entry)
                || (!entry->runtimeKeepsFiles() && !catalogue->isOnThisComputer(*entry)));
        co_return self->offlineError(-5,
            missing ? offlineNotStartedReason(self->m_services->states, self->m_services->catalogue, id)
                    : QStringLiteral("Chat model '") + id
                    + QStringLiteral("' is not loaded. Please load it from Preferences > Offline AI."));
    }
    // Covers a load that was refused, failed or could not be asked for. The error after this block
    // is left for a load that reported success but gave no engine.
    if (!loaded) {
        co_return self->offlineError(
            -6, offlineNotStartedReason(self->m_services->states, self->m_services->catalogue, id));
    }
    co_return self->offlineError(
        -6, QStringLiteral("Failed to get chat engine after loading model '") + id + QStringLiteral("'."));
}

// shared_from_this() requires the provider to be owned by a shared pointer; one on the stack would
// throw here.
QCoro::Task<QString> CorvaneOfflineProvider::sendMessage(QString text)
{
    return oneShot(std::static_pointer_cast<CorvaneOfflineProvider>(shared_from_this()), std::move(text));
}

// The return type has no room for an error, so a failed Result from the engine search or the
// generation leaves as an AppException.
QCoro::Task<QString> CorvaneOfflineProvider::oneShot(std::shared_ptr<CorvaneOfflineProvider> self, QString text)
{
    auto finding = engineFor(self, false);
    Result<std::shared_ptr<ChatEngine>> engine = co_await std::move(finding);
    if (!engine) {
        throw AppException(engine.error());
    }
    // The whole conversation goes to the engine, so the system prompt and the history count here
    // as they do in the streamed reply.
    auto generating
        = (*engine)->generateResponseForMessages(self->outboundMessages(text, false, 0), self->temperature());
    Result<QString> reply = co_await std::move(generating);
    if (!reply) {
        throw AppException(reply.error());
    }
    // Reached only on success, and after the outbound messages were built with `text`, so the
    // question is not sent twice.
    self->appendToHistoryList(text, *reply);
    co_return *reply;
}

QCoro::Task<TextStream> CorvaneOfflineProvider::sendMessageStream(QString text)
{
    auto self = std::static_pointer_cast<CorvaneOfflineProvider>(shared_from_this());
    print(QStringLiteral("Sending message to offline model '") + model() + QStringLiteral("' with streaming."));
    // Read before the wait, so a temperature changed while the load question is open does not
    // affect this reply.
    const double temperature = self->temperature();
    auto finding = engineFor(self, true);
    Result<std::shared_ptr<ChatEngine>> engine = co_await std::move(finding);
    if (!engine) {
        // Every failure ends the stream, never the call.
        auto failing = [](AppError error) -> TextStream {
            // The co_return after the throw is never reached, but it makes the lambda a coroutine.
            // Without it the exception would leave sendMessageStream itself instead of reaching
            // whoever reads the stream. The error is taken by value so that it lives in the
            // coroutine's own frame.
            throw AppException(std::move(error));
            co_return;
        };
        co_return failing(engine.error());
    }
    // engineFor succeeds only for a catalogued model, so the catalogue is not null here.
    const std::optional<OfflineModel> entry = self->m_services->catalogue->model(self->model());
    co_return streamed(
        self, *engine, self->outboundMessages(text, true, 0), entry && entry->supportsStreaming, temperature, text);
}

// Holds the provider weakly and the engine strongly: the provider may go away while the reply is
// being read, and the text still arrives, but no history is written then.
TextStream CorvaneOfflineProvider::streamed(std::weak_ptr<CorvaneOfflineProvider> weakSelf,
    std::shared_ptr<ChatEngine> engine, std::vector<wire::Message> messages, bool supportsStreaming, double temperature,
    QString text)
{
    QString reply;
    if (supportsStreaming) {
        TextStream source = engine->generateStreamingResponseForMessages(std::move(messages), temperature);
        auto it = co_await source.begin();
        while (it != source.end()) {
            // Collected piece by piece for the history, since the engine hands over no complete
            // text in this branch.
            reply += *it;
            co_yield *it;
            co_await ++it;
        }
    } else {
        // A model that cannot stream still satisfies a stream reader: the complete reply arrives
        // as one piece.
        auto generating = engine->generateResponseForMessages(std::move(messages), temperature);
        Result<QString> whole = co_await std::move(generating);
        if (!whole) {
            throw AppException(whole.error());
        }
        reply = *whole;
        co_yield reply;
    }
    // Runs after the reader has taken the last piece. An error, or a reader that stops early,
    // never gets here, so no partial answer enters the history.
    if (std::shared_ptr<CorvaneOfflineProvider> self = weakSelf.lock()) {
        self->appendToHistoryList(text, reply);
    }
}

// Does not offer to load the model: if no engine is loaded for `modelId` the call fails at once
// with -1, before joining the queue.
QCoro::Task<Result<std::vector<EmbeddingVector>>> CorvaneOfflineProvider::generateEmbeddings(
    QStringList texts, QString modelId, QString queryType)
{
    OfflineModelStateManager* states = m_services->states;
    std::shared_ptr<EmbeddingEngine> engine = states ? states->getLoadedEmbeddingEngine(modelId) : nullptr;
    if (!engine) {
        co_return offlineError(-1,
            QStringLiteral("Model ") + modelId
                + QStringLiteral(" is not loaded. Please load it from Preferences > "
                                 "Offline AI."));
    }
    std::shared_ptr<CoreMLLimiter> limiter = m_services->limiter;
    // With the default single permit, a first job takes the count from 1 to 0 and a second one
    // waits here; the release then passes the turn on while the count stays 0.
    auto acquiring = limiter->acquire();
    co_await std::move(acquiring);
    auto embedding = engine->generateEmbeddings(std::move(texts), true, std::move(queryType));
    Result<std::vector<EmbeddingVector>> vectors = co_await std::move(embedding);
    // Given back before the result is looked at, so an error Result frees the turn just as a
    // success does.
    limiter->release();
    if (!vectors) {
        print(QStringLiteral("Offline embedding error 2: ") + vectors.error().message());
    }
    co_return vectors;
}

// Embeds one text as a "query", while the batch call defaults to "passage"; texts to be searched
// should go through the batch call.
QCoro::Task<Result<EmbeddingVector>> CorvaneOfflineProvider::generateEmbedding(QString text, QString modelId)
{
    auto embedding = generateEmbeddings({ std::move(text) }, std::move(modelId), QStringLiteral("query"));
    Result<std::vector<EmbeddingVector>> vectors = co_await std::move(embedding);
    if (!vectors) {
        co_return vectors.error();
    }
    // A successful but empty result must be caught here, because front() on an empty vector is
    // undefined.
    if (vectors->empty()) {
        co_return offlineError(-3, QStringLiteral("No embedding generated"));
    }
    co_return vectors->front();
}

// The maker captures the services by value, so every provider it builds shares one catalogue,
// state manager and limiter.
ProviderMaker corvaneOfflineMaker(std::shared_ptr<const OnDeviceServices> services)
{
    return [services](ProviderRecipe recipe) -> Result<std::shared_ptr<BaseAIProvider>> {
        std::shared_ptr<BaseAIProvider> provider = std::make_shared<CorvaneOfflineProvider>(
            std::move(recipe.environment), std::move(recipe.options), services);
        return provider;
    };
}

} // namespace corvane
