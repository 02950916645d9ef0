/*
 * Turns a chosen model or an entered connection into an adapter that can talk to that AI service.
 * A table maps each service to a row, which pairs a maker function with the place its key comes
 * from; the constructor fills the table, and later registrations replace rows. A creation looks up
 * the row, collects endpoint, connection and key into a `ProviderRecipe`, and hands that to the
 * maker. The table and the stores live in one shared `State`, which running coroutines keep alive
 * by their own pointer even when the factory is gone. Expected failures travel back as `Result`
 * values; only a missing environment throws.
 */
#include "ai/factory/AIProviderFactory.h"

#include "ai/cloud/CloudDefaults.h"
#include "ai/cloud/CloudProviderMakers.h"
#include "ai/cloud/CompatibleChatProvider.h"
#include "ai/local/LocalServerMakers.h"
#include "ai/local/OfflineAiProvider.h"
#include "ai/provider/ProviderHealth.h"
#include "foundation/DebugLog.h"
#include "platform/AccessKeys.h"

#include <algorithm>
#include <iterator>

namespace corvane {

// Owned jointly by the factory and the tasks it has started. A shared pointer here does not keep
// the stores alive: they can vanish during a wait, which is why the creations compare the state
// before and after.
struct AIProviderFactory::State
{
    struct Row
    {
        ProviderKeySource keySource = ProviderKeySource::savedConnection;
        ProviderMaker maker;
    };

    ProviderFactoryServices services;
    std::map<AIProviderEnum, Row> rows;
    // May be empty, which counts as not allowed.
    std::function<bool()> offlineAllowed;
};

namespace provider_factory_detail {

AppError factoryError(ProviderFactoryError code, const QString& message)
{
    return AppError(providerFactoryErrorDomain, int(code), message);
}

/// The row of a service whose adapter arrives with a later version: a clear answer, never a
/// stand-in adapter that would send the request somewhere else.
ProviderMaker notAvailableYet()
{
    // The lambda captures nothing and takes the service's name from the recipe, so one maker
    // serves any kind. Callers that find no row also invoke it directly to get the same error.
    return [](ProviderRecipe recipe) -> Result<std::shared_ptr<BaseAIProvider>> {
        return Failure(factoryError(ProviderFactoryError::notAvailable,
            QStringLiteral("%1 is not available in this version of Corvane yet. Choose another model in "
                           "Preferences.")
                .arg(aiProvider::title(recipe.kind))));
    };
}

/// The answer of a creation whose program went while it read the keychain: a key read from
/// stores that are gone would be empty, and an adapter made with it would fail later for a
/// reason nobody could see.
AppError creationStopped(AIProviderEnum kind)
{
    return factoryError(ProviderFactoryError::stopped,
        QStringLiteral("Connecting to %1 stopped: the program is quitting").arg(aiProvider::title(kind)));
}

/// What of the program a creation found when it began.
struct ProgramAtStart
{
    bool secrets = false;
    bool keyValues = false;
    bool client = false;
};

// Has to be called before the first `co_await` of a creation; taken later, it could record a
// program that is already half gone, and the loss would go unnoticed.
ProgramAtStart programAtStart(const AIProviderFactory::State& state)
{
    const ProviderEnvironment* environment = state.services.environment.get();
    return { !state.services.connections.secrets.isNull(), !state.services.connections.keyValues.isNull(),
        environment && !environment->http.expired() };
}

/// True when something of the program the work began with has gone since. Each alone can tell
/// late: the keychain and the synced store are shared, and work still running elsewhere keeps
/// them alive a while after the program went.
bool programWent(const AIProviderFactory::State& state, const ProgramAtStart& start)
{
    const ProviderConnectionStores& stores = state.services.connections;
    const ProviderEnvironment* environment = state.services.environment.get();
    return (start.secrets && stores.secrets.isNull()) || (start.keyValues && stores.keyValues.isNull())
        || (start.client && (!environment || environment->http.expired()));
}

// The parameters are values because the coroutine can outlive its caller's variables. An empty
// string is a successful answer meaning "no key", so callers that need one must test for it; an
// error means that the reading itself failed.
QCoro::Task<Result<QString>> keyFor(
    std::shared_ptr<AIProviderFactory::State> state, AIProviderEnum kind, ProviderKeySource source)
{
    switch (source) {
    case ProviderKeySource::none:
        co_return QString();
    case ProviderKeySource::makerAccessKey: {
        // A missing keychain gives an empty key rather than an error. The creations tell a
        // keychain that has just gone from one that was never there by calling `programWent`
        // afterwards.
        if (!state->services.connections.secrets) {
            co_return QString();
        }
        auto reading = readAccessKeyCorvaneAI(*state->services.connections.secrets);
        Result<SecretString> key = co_await std::move(reading);
        if (!key) {
            co_return key.error();
        }
        co_return key->reveal();
    }
    case ProviderKeySource::savedConnection: {
        auto reading = aiProvider::getAPIKey(kind, state->services.connections);
        co_return co_await std::move(reading);
    }
    }
    // Reached only by a value outside the enumeration, since each case above returns.
    co_return QString();
}

// A free function that takes the state by value, so nothing here depends on the factory object
// after a wait. The checks that need no stored data come first: a preference that cannot work is
// refused before the keychain is read.
QCoro::Task<Result<std::shared_ptr<BaseAIProvider>>> create(std::shared_ptr<AIProviderFactory::State> state,
    ModelPreference preference, QString systemPrompt, double temperature)
{
    // The preference is logged by kind only: model ids are settings, provider names are not secret,
    // but a misspelt provider could be anything the user typed.
    const std::optional<AIProviderEnum> kind = preference.providerKind();
    print(QStringLiteral("createAIProvider"), kind ? preference.provider : QStringLiteral("<unknown provider>"));
    if (!kind) {
        // An empty provider means that nothing was chosen yet; any other unknown name is a stale
        // or misspelt setting. The message for the latter does not repeat the name.
        co_return Failure(factoryError(ProviderFactoryError::noModelChosen,
            preference.provider.isEmpty()
                ? QStringLiteral("No model is chosen for this feature. Choose one in Preferences.")
                : QStringLiteral("The chosen model names a service Corvane does not know. Choose another model "
                                 "in Preferences.")));
    }
    const bool tovaloEdition = state->services.environment && state->services.environment->tovaloEdition;
    if (*kind == AIProviderEnum::tovalo && !tovaloEdition) {
        co_return Failure(factoryError(ProviderFactoryError::otherEdition,
            QStringLiteral("Tovalo AI is offered only in the Tovalo store edition. Choose another model in "
                           "Preferences.")));
    }
    auto row = state->rows.find(*kind);
    if (row == state->rows.end()) {
        // The constructor gives each kind in `aiProvider::allCases` a row, so this answers for a
        // kind outside that list.
        co_return provider_factory_detail::notAvailableYet()(ProviderRecipe { *kind });
    }
    // A copy, not a reference: `registerMaker` may replace the row while this coroutine waits, and
    // the key source and the maker used below must come from the same registration.
    const AIProviderFactory::State::Row registration = row->second;

    ProviderRecipe recipe;
    recipe.kind = *kind;
    recipe.environment = state->services.environment;
    // A configured endpoint takes precedence over the maker's own address; without one,
    // `recipe.endpoint` stays empty and the maker chooses.
    if (auto endpoint = state->services.endpoints.find(*kind); endpoint != state->services.endpoints.end()) {
        recipe.endpoint = endpoint->second;
    }
    const ProgramAtStart started = programAtStart(*state);
    // Rows with another key source leave `savedConnection` empty, so their makers cannot count on
    // it.
    if (registration.keySource == ProviderKeySource::savedConnection) {
        auto reading = aiProvider::getProviderMeta(*kind, state->services.connections);
        recipe.savedConnection = co_await std::move(reading);
        // Repeated after each wait, because the stores may go during any of them.
        if (programWent(*state, started)) {
            co_return creationStopped(*kind);
        }
    }
    auto keyReading = keyFor(state, *kind, registration.keySource);
    Result<QString> key = co_await std::move(keyReading);
    // Comes before the look at the key's own error, so that a reading that failed because the
    // program is quitting is reported as stopped and not as a keychain problem.
    if (programWent(*state, started)) {
        co_return creationStopped(*kind);
    }
    if (!key) {
        co_return key.error();
    }
    // An empty key is passed on as it is: a connection without a key is not an error at this
    // point.
    recipe.options.apiKey = *key;
    recipe.options.model = preference.model;
    recipe.options.systemPrompt = std::move(systemPrompt);
    recipe.options.temperature = temperature;
    recipe.options.hideFirst = true;
    recipe.options.formatMD = false;
    recipe.options.modelPreference = preference;
    co_return registration.maker(std::move(recipe));
}

} // namespace provider_factory_detail

// Fills the table in two passes: first a general row for each known kind, then the rows of the
// dedicated adapters.
AIProviderFactory::AIProviderFactory(ProviderFactoryServices services)
    : m_state(std::make_shared<State>())
{
    // Tested before the services are moved into the state. `redactor` relies on this and follows
    // the environment pointer without a test of its own.
    if (!services.environment) {
        throw std::invalid_argument("the provider factory needs the providers' environment");
    }
    m_state->services = std::move(services);
    for (AIProviderEnum kind : aiProvider::allCases) {
        // Having a public chat endpoint is what makes a service fit for the general adapter. LM
        // Studio has none, as its address is the user's, and is therefore named separately.
        if (publicChatEndpoint(kind) || kind == AIProviderEnum::lmStudio) {
            const ProviderKeySource source = kind == AIProviderEnum::corvane ? ProviderKeySource::makerAccessKey
                                                                             : ProviderKeySource::savedConnection;
            registerMaker(kind, source, &providerFactory::makeCompatibleProvider);
        } else {
            // These kinds still get a row, so choosing one leads to a readable message until an
            // adapter's own row takes over.
            registerMaker(kind, ProviderKeySource::none, provider_factory_detail::notAvailableYet());
        }
    }
    // The adapters' own rows replace the ones above.
    std::vector<ProviderMakerRow> rows = cloudProviders::makerRows();
    // The local rows are appended after the cloud rows, so a kind that appeared in both lists
    // would end up with the local maker.
    std::ranges::move(localServers::makerRows(), std::back_inserter(rows));
    for (ProviderMakerRow& row : rows) {
        registerMaker(row.kind, row.keySource, std::move(row.maker));
    }
}

// The pointer is weak, so the caller must lock it and be ready for an empty result.
std::weak_ptr<ProviderRedactor> AIProviderFactory::redactor() const
{
    return m_state->services.environment->redactor;
}

// Replaces an existing row as a whole, key source included. Creations that have already copied
// their row finish with the old maker.
void AIProviderFactory::registerMaker(AIProviderEnum kind, ProviderKeySource keySource, ProviderMaker maker)
{
    m_state->rows[kind] = State::Row { keySource, std::move(maker) };
}

// Tells that a row exists, not that an adapter can be made: a row whose maker answers
// `notAvailable` counts too.
bool AIProviderFactory::hasMaker(AIProviderEnum kind) const
{
    return m_state->rows.contains(kind);
}

// Not a coroutine itself: it passes a copy of the state pointer on, so the returned task does not
// refer to this object and the factory may be destroyed while it runs.
QCoro::Task<Result<std::shared_ptr<BaseAIProvider>>> AIProviderFactory::createAIProvider(
    ModelPreference preference, QString systemPrompt, double temperature) const
{
    return provider_factory_detail::create(m_state, std::move(preference), std::move(systemPrompt), temperature);
}

// Sends the prompt straight to the completion interface, without the table of makers or the stored
// keys. `client` is held by reference, so the caller has to keep it alive until the task has
// finished.
QCoro::Task<Result<std::vector<LegacyCompletion>>> AIProviderFactory::createAIRegularProvider(
    ModelPreference providerMeta, QString prompt, double temp, int tokens, const CompletionsClient& client)
{
    print("createAIProvider", providerMeta.provider, providerMeta.model);
    const std::optional<AIProviderEnum> kind = providerMeta.providerKind();
    // An unknown provider gives an empty `kind`, which differs from each of the three values and
    // so ends here as well.
    if (kind != AIProviderEnum::openAI && kind != AIProviderEnum::corvane && kind != AIProviderEnum::tovalo) {
        co_return Failure(provider_factory_detail::factoryError(ProviderFactoryError::notAvailable,
            QStringLiteral("The model \"%1\" answers only through the completion interface, which %2 does not "
                           "offer. Choose a chat model for this feature.")
                .arg(providerMeta.model,
                    providerMeta.provider.isEmpty() ? QStringLiteral("this service") : providerMeta.provider)));
    }
    print("OpenAI engine***!");
    LegacyCompletionRequest request;
    request.engine = completionApi::EngineId(providerMeta.model);
    request.prompt = std::move(prompt);
    request.sampling = completionApi::Sampling::temperature(temp);
    request.maxTokens = tokens;
    request.numberOfCompletions = 1;
    request.user = QString();
    request.presencePenalty = 0.0;
    request.frequencyPenalty = 0.0;
    request.bestOf = 1;
    auto sending = client.completions(std::move(request));
    co_return co_await std::move(sending);
}

// Works from the connection it is given instead of the saved one, so settings can be tried before
// they are stored. `this` is used just to copy the state pointer at the start.
QCoro::Task<Result<std::shared_ptr<BaseAIProvider>>> AIProviderFactory::makeForConnection(
    AIProviderEnum type, ProviderMeta meta) const
{
    std::shared_ptr<State> state = m_state;
    auto row = state->rows.find(type);
    if (row == state->rows.end()) {
        co_return provider_factory_detail::notAvailableYet()(ProviderRecipe { type });
    }
    const State::Row registration = row->second;
    ProviderRecipe recipe;
    recipe.kind = type;
    recipe.environment = state->services.environment;
    // The service's own adapter, before anyone picks a model on it, starts from that service's
    // model and prompt rather than another service's.
    if (std::optional<BaseAIProvider::Options> defaults = cloudDefaults::options(type)) {
        recipe.options = std::move(*defaults);
    }
    // The key is copied before the next line moves `meta` away.
    recipe.options.apiKey = meta.apiKey;
    recipe.savedConnection = std::move(meta);
    if (auto endpoint = state->services.endpoints.find(type); endpoint != state->services.endpoints.end()) {
        recipe.endpoint = endpoint->second;
    }
    // Here the key in `meta` gives way to the one from the keychain. This is the one branch that
    // waits, so it is also the one that has to ask whether the program went.
    if (registration.keySource == ProviderKeySource::makerAccessKey) {
        const provider_factory_detail::ProgramAtStart started = provider_factory_detail::programAtStart(*state);
        auto reading = provider_factory_detail::keyFor(state, type, registration.keySource);
        Result<QString> key = co_await std::move(reading);
        if (provider_factory_detail::programWent(*state, started)) {
            co_return provider_factory_detail::creationStopped(type);
        }
        if (!key) {
            co_return key.error();
        }
        recipe.options.apiKey = *key;
    }
    co_return registration.maker(std::move(recipe));
}

// Every failure becomes false: a caller cannot tell a service without an adapter from one that
// refused the connection.
QCoro::Task<bool> AIProviderFactory::checkConnection(AIProviderEnum type, ProviderMeta meta) const
{
    // `meta` is copied here because `setup` needs it again below.
    auto making = makeForConnection(type, meta);
    Result<std::shared_ptr<BaseAIProvider>> provider = co_await std::move(making);
    if (!provider) {
        co_return false;
    }
    // This pointer keeps the adapter alive while its `setup` is waiting for an answer.
    std::shared_ptr<BaseAIProvider> adapter = *provider;
    auto checking = adapter->setup(std::move(meta));
    co_return co_await std::move(checking);
}

// The function is called afresh each time, so a changed setting takes effect without registering
// it again.
bool AIProviderFactory::isOfflineCorvaneAllowed() const
{
    return m_state->offlineAllowed && m_state->offlineAllowed();
}

void AIProviderFactory::setOfflineCorvaneAllowed(std::function<bool()> allowed)
{
    m_state->offlineAllowed = std::move(allowed);
}

QCoro::Task<std::optional<ProviderMeta>> AIProviderFactory::getProviderMeta(AIProviderEnum type) const
{
    return aiProvider::getProviderMeta(type, m_state->services.connections);
}

// Judges by stored data and does not try the connection, which is what `checkConnection` is for.
QCoro::Task<bool> AIProviderFactory::canAnswer(AIProviderEnum type) const
{
    std::shared_ptr<State> state = m_state;
    const bool tovaloEdition = state->services.environment && state->services.environment->tovaloEdition;
    if (type == AIProviderEnum::tovalo && !tovaloEdition) {
        co_return false;
    }
    auto row = state->rows.find(type);
    if (row == state->rows.end()) {
        co_return false;
    }
    if (row->second.keySource == ProviderKeySource::makerAccessKey) {
        auto reading = provider_factory_detail::keyFor(state, type, ProviderKeySource::makerAccessKey);
        const Result<QString> key = co_await std::move(reading);
        // The key must also be non-empty, because `keyFor` reports a missing keychain as a
        // successful empty key.
        co_return key && !key->isEmpty();
    }
    auto reading = aiProvider::getProviderMeta(type, state->services.connections);
    const std::optional<ProviderMeta> saved = co_await std::move(reading);
    // For the other rows the existence of a saved connection decides, whatever its fields hold.
    co_return saved.has_value();
}

QCoro::Task<bool> AIProviderFactory::saveValues(AIProviderEnum type, ProviderMeta meta) const
{
    // The state, not this factory: the caller's copy may be gone when the keychain answers.
    std::shared_ptr<State> state = m_state;
    // The manager lives in the coroutine's frame and so remains valid while its own saving task is
    // awaited.
    ProviderMetaManager manager(
        ProviderMetaManager::defaultKey, state->services.connections.secrets, state->services.connections.keyValues);
    auto saving = manager.saveSelection(std::move(meta), aiProvider::rawValue(type));
    const bool saved = co_await std::move(saving);
    // A verdict belongs to the connection it was made with: a fixed key must not stay refused, nor
    // a broken one pass, for the hours a verdict is kept.
    if (saved && state->services.healthVerdicts) {
        ProviderHealth::clearVerdicts(*state->services.healthVerdicts, type);
    }
    co_return saved;
}

// The pointer turns null when the store is destroyed, so test it at each use rather than once.
QPointer<SecretStore> AIProviderFactory::connectionSecrets() const
{
    return m_state->services.connections.secrets;
}

// The members are read only before the wait. The names come out in the sorted order of the map's
// keys, not in the order in which they were saved.
QCoro::Task<QStringList> AIProviderFactory::loadProviders() const
{
    print("loadProviders");
    ProviderMetaManager manager(ProviderMetaManager::defaultKey, m_state->services.connections.secrets,
        m_state->services.connections.keyValues);
    auto reading = manager.getAllSelections();
    const std::map<QString, ProviderMeta> saved = co_await std::move(reading);
    QStringList names;
    for (const auto& [name, meta] : saved) {
        names << name;
    }
    co_return names;
}

// One model id is singled out, the same one that `WritingAction::blank` sets as its engine. Any
// other id, an empty one included, counts as a chat model.
bool AIProviderFactory::isChatModel(const ModelPreference& preference)
{
    return preference.model != u"gpt-3.5-turbo-instruct";
}

// Serves two purposes: it supplies the address for `makeCompatibleProvider`, and the constructor
// takes an answer as the sign that a kind can use that maker. Adding a case here therefore also
// gives the kind a working row that expects a saved connection.
std::optional<QUrl> AIProviderFactory::publicChatEndpoint(AIProviderEnum kind)
{
    switch (kind) {
    case AIProviderEnum::openAI:
        return QUrl(QStringLiteral("https://api.openai.com/v1/chat/completions"));
    case AIProviderEnum::corvane:
        return QUrl(QStringLiteral("https://ai.corvane.app/v1/chat/completions"));
    case AIProviderEnum::groq:
        return QUrl(QStringLiteral("https://api.groq.com/openai/v1/chat/completions"));
    case AIProviderEnum::grok:
        return QUrl(QStringLiteral("https://api.x.ai/v1/chat/completions"));
    case AIProviderEnum::openRouter:
        return QUrl(QStringLiteral("https://openrouter.ai/api/v1/chat/completions"));
    case AIProviderEnum::deepseek:
        return QUrl(QStringLiteral("https://api.deepseek.com/chat/completions"));
    case AIProviderEnum::perplexity:
        return QUrl(QStringLiteral("https://api.perplexity.ai/chat/completions"));
    case AIProviderEnum::togetherAi:
        return QUrl(QStringLiteral("https://api.together.xyz/v1/chat/completions"));
    default:
        return std::nullopt;
    }
}

QUrl AIProviderFactory::defaultCustomServerRoot()
{
    return QUrl(QStringLiteral("http://localhost:1234"));
}

QString AIProviderFactory::defaultOfflineAiRoot() const
{
    const auto& endpoints = m_state->services.endpoints;
    if (auto configured = endpoints.find(AIProviderEnum::offlineAI); configured != endpoints.end()) {
        QString root = configured->second.toString();
        // A loop, so that a root ending in several slashes loses them all. The built-in default
        // below is returned as it stands.
        while (root.endsWith(u'/')) {
            root.chop(1);
        }
        return root;
    }
    return OfflineAiProvider::defaultRoot;
}

namespace providerFactory {

// The general maker for services that speak the chat completion format. A configured endpoint goes
// before the public one; for LM Studio the order is the user's saved address, then the configured
// one, then the local default.
Result<std::shared_ptr<BaseAIProvider>> makeCompatibleProvider(ProviderRecipe recipe)
{
    std::optional<QUrl> endpoint = recipe.endpoint;
    if (recipe.kind == AIProviderEnum::lmStudio) {
        // Trimming makes an address of blanks count as none, so it falls through to the next
        // choice instead of failing as invalid.
        const QString saved = recipe.savedConnection ? recipe.savedConnection->chatURL.trimmed() : QString();
        const QString root = !saved.isEmpty() ? saved
            : endpoint                        ? endpoint->toString()
                                              : AIProviderFactory::defaultCustomServerRoot().toString();
        // The user gives a server root, not the full request address; the result is empty when no
        // address can be formed from it.
        endpoint = chatEndpointForRoot(root);
        if (!endpoint) {
            // The address itself is the user's text: it is not repeated in the log or the message.
            print("Custom AI: the saved server address is not an http(s) address");
            return Failure(providerFactoryErrorDomain, int(ProviderFactoryError::notAvailable),
                QStringLiteral("The address saved for Custom AI is not a valid web address. Check it in "
                               "Preferences."));
        }
    }
    if (!endpoint) {
        endpoint = AIProviderFactory::publicChatEndpoint(recipe.kind);
    }
    if (!endpoint) {
        // Reached when a kind without a public address was registered with this maker and no
        // endpoint was configured for it.
        return provider_factory_detail::notAvailableYet()(recipe);
    }
    std::shared_ptr<BaseAIProvider> provider = std::make_shared<CompatibleChatProvider>(
        std::move(recipe.environment), std::move(recipe.options), recipe.kind, *endpoint);
    return provider;
}

} // namespace providerFactory

} // namespace corvane
