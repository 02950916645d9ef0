#include "ai/factory/SharedProviders.h"

#include <QCoro/QCoroSignal>

#include "ai/cloud/AzureOpenAIProvider.h"
#include "ai/cloud/VoyageAIProvider.h"
#include "ai/local/LocalServerProvider.h"
#include "ai/offline/CorvaneOfflineProvider.h"
#include "foundation/DebugLog.h"

#include <QCoro/QCoroFuture>
#include <QCoro/QCoroSignal>
#include <QPromise>
#include <QSet>

#include <array>
#include <vector>

namespace corvane {

struct SharedProviders::State
{
    std::shared_ptr<const AIProviderFactory> factory;
    std::vector<std::shared_ptr<const void>> stores;
    bool tovaloEdition = false;
    std::map<AIProviderEnum, std::shared_ptr<BaseAIProvider>> adapters;
    /// Whether the last saved OpenAI connection carried a key; the embedding lists offer OpenAI's
    /// models only then.
    bool openAIKeyKnown = false;
    std::shared_ptr<ModelListsNotice> notice = std::make_shared<ModelListsNotice>();
    /// The services whose adapter a running boot has yet to make, with how many boots owe it.
    std::map<AIProviderEnum, int> arriving;
    /// Boots announced by `expectBoot` that have not started: their debt is already in `arriving`.
    int expectedBoots = 0;
    /// Who waits for the adapter of each service in `arriving`.
    std::map<AIProviderEnum, QList<std::shared_ptr<QPromise<void>>>> waiting;
};

namespace {

/// The launch order: the local servers first, so a slow cloud service never holds up the models
/// the user runs on their own machine.
constexpr std::array<AIProviderEnum, 16> bootOrder { AIProviderEnum::lmStudio, AIProviderEnum::offlineAI,
    AIProviderEnum::openAI, AIProviderEnum::groq, AIProviderEnum::perplexity, AIProviderEnum::deepseek,
    AIProviderEnum::claude, AIProviderEnum::gemini, AIProviderEnum::openRouter, AIProviderEnum::togetherAi,
    AIProviderEnum::corvane, AIProviderEnum::corvaneOffline, AIProviderEnum::tovalo, AIProviderEnum::VoyageAI,
    AIProviderEnum::grok, AIProviderEnum::openAIAzure };

/// Services set up even with nothing saved: the local servers have default addresses and the maker
/// services use the application's own key.
bool runsWithoutConnection(AIProviderEnum kind)
{
    return kind == AIProviderEnum::lmStudio || kind == AIProviderEnum::offlineAI || kind == AIProviderEnum::corvane
        || kind == AIProviderEnum::tovalo;
}

/// One boot owes the service's adapter no more.
void adapterSettled(SharedProviders::State& state, AIProviderEnum kind)
{
    const auto owed = state.arriving.find(kind);
    if (owed == state.arriving.end()) {
        return;
    }
    if (--owed->second <= 0) {
        state.arriving.erase(owed);
        if (const auto waiters = state.waiting.find(kind); waiters != state.waiting.end()) {
            const QList<std::shared_ptr<QPromise<void>>> told = std::move(waiters->second);
            state.waiting.erase(waiters);
            for (const std::shared_ptr<QPromise<void>>& waiter : told) {
                waiter->finish();
            }
        }
    }
    Q_EMIT state.notice->adapterSettled();
}

/// Makes the service's adapter for the connection, installs it as the shared one and runs its
/// set-up (the key check, which also fills its model lists). The state is held only between
/// waits: a set-up still running when the program goes ends at its next step, and keeps neither
/// the keychain nor the client (with its connection thread) alive after the program.
QCoro::Task<bool> install(
    std::weak_ptr<SharedProviders::State> weak, AIProviderEnum kind, ProviderMeta meta, bool booting = false)
{
    std::shared_ptr<SharedProviders::State> state = weak.lock();
    if (!state) {
        co_return false;
    }
    auto making = state->factory->makeForConnection(kind, meta);
    state.reset();
    Result<std::shared_ptr<BaseAIProvider>> made = co_await std::move(making);
    state = weak.lock();
    if (!state) {
        co_return false;
    }
    if (!made) {
        if (booting) {
            adapterSettled(*state, kind);
        }
        print(QStringLiteral("%1 setup: ").arg(aiProvider::rawValue(kind)), false);
        co_return false;
    }
    std::shared_ptr<BaseAIProvider> adapter = *made;
    if (auto* local = dynamic_cast<LocalServerProvider*>(adapter.get())) {
        // A key saved in the preferences is checked quietly; the pane shows the verdict itself.
        local->setShowAlert(false);
        // Nothing saved: the server is looked for where the adapter was made to look (its default,
        // or the address the services were configured with), not reset to the default.
        if (meta.chatURL.trimmed().isEmpty()) {
            meta.chatURL = local->rootUrl();
        }
    }
    state->adapters[kind] = adapter;
    if (booting) {
        adapterSettled(*state, kind);
    }
    if (kind == AIProviderEnum::openAI) {
        state->openAIKeyKnown = !meta.apiKey.trimmed().isEmpty();
    }
    if (kind == AIProviderEnum::corvaneOffline) {
        // The on-device runtime loads its model on first use, never at launch.
        Q_EMIT state->notice->changed();
        co_return true;
    }
    // The notice outlives the state it is read from: a picker told after the program went has
    // nothing to read, but the signal itself is safe.
    const std::shared_ptr<ModelListsNotice> notice = state->notice;
    state.reset();
    auto setting = adapter->setup(std::move(meta));
    const bool accepted = co_await std::move(setting);
    print(QStringLiteral("%1 setup: ").arg(aiProvider::rawValue(kind)), accepted);
    // Azure's set-up checks only that a key and an address are there; its models are the
    // resource's deployments, which only the service can list. Without them the model pickers
    // would never offer the resource the user connected.
    if (auto azure = std::dynamic_pointer_cast<AzureOpenAIProvider>(adapter); azure && accepted) {
        auto listing = azure->fetchDeployments();
        co_await std::move(listing);
    }
    Q_EMIT notice->changed();
    co_return accepted;
}

QCoro::Task<void> bootAll(std::weak_ptr<SharedProviders::State> weak)
{
    std::vector<QCoro::Task<bool>> running;
    if (const std::shared_ptr<SharedProviders::State> state = weak.lock()) {
        if (state->expectedBoots > 0) {
            --state->expectedBoots;
        } else {
            for (AIProviderEnum kind : bootOrder) {
                ++state->arriving[kind];
            }
        }
    }
    for (AIProviderEnum kind : bootOrder) {
        // Held only until the next wait, as in `install`: a program that went ends the boot here.
        std::shared_ptr<SharedProviders::State> state = weak.lock();
        if (!state) {
            break;
        }
        if (kind == AIProviderEnum::tovalo && !state->tovaloEdition) {
            // Its proxy serves only the store edition; elsewhere a set-up would only fail.
            adapterSettled(*state, kind);
            continue;
        }
        if (kind == AIProviderEnum::corvaneOffline) {
            if (state->factory->isOfflineCorvaneAllowed()) {
                running.push_back(install(weak, kind, ProviderMeta {}, true));
            } else {
                adapterSettled(*state, kind);
            }
            continue;
        }
        auto reading = state->factory->getProviderMeta(kind);
        state.reset();
        std::optional<ProviderMeta> saved = co_await std::move(reading);
        if (saved) {
            running.push_back(install(weak, kind, std::move(*saved), true));
        } else if (runsWithoutConnection(kind)) {
            running.push_back(install(weak, kind, ProviderMeta {}, true));
        } else if (const std::shared_ptr<SharedProviders::State> reread = weak.lock()) {
            adapterSettled(*reread, kind);
        }
    }
    for (QCoro::Task<bool>& task : running) {
        co_await std::move(task);
    }
}

QCoro::Task<SharedProviders::SaveOutcome> update(
    std::shared_ptr<SharedProviders::State> state, AIProviderEnum type, ProviderMeta meta)
{
    using Outcome = SharedProviders::SaveOutcome;
    switch (type) {
    case AIProviderEnum::tovalo:
    case AIProviderEnum::corvane:
        print("Nothing LM Providers");
        co_return Outcome::Refused;
    case AIProviderEnum::corvaneOffline:
        co_return Outcome::Accepted;
    default:
        break;
    }
    // Saved first, whatever the check says: a key typed while offline is not lost. A key the
    // secret store refused would be: it is not used as if it were kept.
    auto saving = state->factory->saveValues(type, meta);
    if (!co_await std::move(saving)) {
        print(QStringLiteral("%1: the connection could not be saved").arg(aiProvider::rawValue(type)));
        co_return Outcome::NotKept;
    }
    auto installing = install(state, type, std::move(meta));
    co_return co_await std::move(installing) ? Outcome::Accepted : Outcome::Refused;
}

QCoro::Task<bool> acceptedOutcome(QCoro::Task<SharedProviders::SaveOutcome> saving)
{
    co_return co_await std::move(saving) == SharedProviders::SaveOutcome::Accepted;
}

template<typename Adapter> const Adapter* as(const std::shared_ptr<BaseAIProvider>& adapter)
{
    return dynamic_cast<const Adapter*>(adapter.get());
}

QCoro::Task<void> learnWidths(std::weak_ptr<SharedProviders::State> weak, QList<ModelPreference> embedders)
{
    QSet<QString> asked;
    for (const ModelPreference& embedder : embedders) {
        const std::optional<AIProviderEnum> kind = embedder.providerKind();
        if (!kind || (*kind != AIProviderEnum::lmStudio && *kind != AIProviderEnum::offlineAI)
            || embedder.model.isEmpty() || asked.contains(embedder.provider + u'\n' + embedder.model)) {
            continue;
        }
        asked.insert(embedder.provider + u'\n' + embedder.model);
        // Held only until the next wait, as in `install`.
        std::shared_ptr<LocalServerProvider> local;
        if (const std::shared_ptr<SharedProviders::State> state = weak.lock()) {
            const auto found = state->adapters.find(*kind);
            if (found != state->adapters.end()) {
                local = std::dynamic_pointer_cast<LocalServerProvider>(found->second);
            }
        } else {
            break;
        }
        if (!local || local->hasProbedDimension(embedder.model)) {
            continue;
        }
        auto probing = local->probeEmbeddingDimension(embedder.model);
        const Result<int> width = co_await std::move(probing);
        if (!width) {
            // The server's words may repeat anything: only that it did not answer is logged.
            print(QStringLiteral("A local server did not tell its embedding width; its model's name decides it"));
        }
    }
}

} // namespace

SharedProviders::SharedProviders(std::shared_ptr<const AIProviderFactory> factory, bool tovaloEdition,
    std::vector<std::shared_ptr<const void>> stores)
    : m_state(std::make_shared<State>())
{
    m_state->factory = std::move(factory);
    m_state->stores = std::move(stores);
    m_state->tovaloEdition = tovaloEdition;
}

QCoro::Task<void> SharedProviders::boot() const
{
    return bootAll(m_state);
}

QCoro::Task<void> SharedProviders::adapterArrival(AIProviderEnum kind) const
{
    if (!m_state->arriving.contains(kind)) {
        co_return;
    }
    // Told once, when the last boot that owes the adapter settles it, and resumed from the event
    // loop: a wait armed again at every service a boot settles was torn down while the signal
    // that woke it still ran. The state going away ends the wait too.
    auto promise = std::make_shared<QPromise<void>>();
    promise->start();
    const QFuture<void> arrived = promise->future();
    m_state->waiting[kind].append(std::move(promise));
    co_await arrived;
}

void SharedProviders::expectBoot() const
{
    ++m_state->expectedBoots;
    for (AIProviderEnum kind : bootOrder) {
        ++m_state->arriving[kind];
    }
}

QCoro::Task<bool> SharedProviders::addUpdateProviders(AIProviderEnum type, ProviderMeta meta) const
{
    return acceptedOutcome(update(m_state, type, std::move(meta)));
}

QCoro::Task<SharedProviders::SaveOutcome> SharedProviders::saveProvider(AIProviderEnum type, ProviderMeta meta) const
{
    return update(m_state, type, std::move(meta));
}

std::shared_ptr<BaseAIProvider> SharedProviders::getProvider(const ModelPreference& preference) const
{
    const std::optional<AIProviderEnum> kind = preference.providerKind();
    if (!kind || (*kind == AIProviderEnum::corvaneOffline && !m_state->factory->isOfflineCorvaneAllowed())) {
        print("Nothing LM Providers");
        return nullptr;
    }
    auto found = m_state->adapters.find(*kind);
    return found == m_state->adapters.end() ? nullptr : found->second;
}

std::shared_ptr<BaseAIProvider> SharedProviders::chatCopy(const ModelPreference& preference) const
{
    const std::shared_ptr<BaseAIProvider> shared = getProvider(preference);
    if (!shared) {
        return nullptr;
    }
    std::shared_ptr<BaseAIProvider> copy = shared->copyWithFreshHistory();
    // The program-wide adapter keeps the service's default model; the chat asks the one chosen,
    // also where the adapter addresses it by its preference (an Azure deployment).
    if (!preference.model.isEmpty()) {
        copy->updateModel(preference.model);
        copy->setModelPreference(preference);
    }
    return copy;
}

std::shared_ptr<ModelListsNotice> SharedProviders::modelListsNotice() const
{
    return m_state->notice;
}

ModelListSources SharedProviders::modelListSources(
    std::function<std::optional<QStringList>(const QString&)> unselected) const
{
    // The lambdas hold the state weakly: a picker that outlives the environment reads empty lists.
    std::weak_ptr<State> weak = m_state;
    auto adapterOf = [weak](AIProviderEnum kind) -> std::shared_ptr<BaseAIProvider> {
        const std::shared_ptr<State> state = weak.lock();
        if (!state) {
            return nullptr;
        }
        auto found = state->adapters.find(kind);
        return found == state->adapters.end() ? nullptr : found->second;
    };
    ModelListSources sources;
    sources.availableModels = [adapterOf](AIProviderEnum kind) {
        const std::shared_ptr<BaseAIProvider> adapter = adapterOf(kind);
        return adapter ? adapter->availableModels() : QStringList();
    };
    sources.availableChatModels = [adapterOf](AIProviderEnum kind) {
        const std::shared_ptr<BaseAIProvider> adapter = adapterOf(kind);
        return adapter ? adapter->availableChatModels() : QStringList();
    };
    sources.embeddingModels = [adapterOf](AIProviderEnum kind) {
        const std::shared_ptr<BaseAIProvider> adapter = adapterOf(kind);
        if (const auto* local = as<LocalServerProvider>(adapter)) {
            return local->getEmbeddingModels();
        }
        if (const auto* voyage = as<VoyageAIProvider>(adapter)) {
            return voyage->getEmbeddingModels();
        }
        if (const auto* azure = as<AzureOpenAIProvider>(adapter)) {
            return azure->getEmbeddingModels();
        }
        if (const auto* onDevice = as<CorvaneOfflineProvider>(adapter)) {
            return onDevice->getEmbeddingModels();
        }
        return QStringList();
    };
    sources.serverModels = [adapterOf](AIProviderEnum kind) {
        const auto* local = as<LocalServerProvider>(adapterOf(kind));
        return local ? local->models() : QStringList();
    };
    sources.unselectedModels = std::move(unselected);
    sources.openAIKeyKnown = m_state->openAIKeyKnown;
    sources.tovaloEdition = m_state->tovaloEdition;
    sources.offlineCorvaneAllowed = m_state->factory->isOfflineCorvaneAllowed();
    return sources;
}

EmbedDimensionSources SharedProviders::embedDimensionSources(std::shared_ptr<const DynamicAIVM> catalogue) const
{
    std::weak_ptr<State> weak = m_state;
    auto adapterOf = [weak](AIProviderEnum kind) -> std::shared_ptr<BaseAIProvider> {
        const std::shared_ptr<State> state = weak.lock();
        if (!state) {
            return nullptr;
        }
        auto found = state->adapters.find(kind);
        return found == state->adapters.end() ? nullptr : found->second;
    };
    EmbedDimensionSources sources;
    sources.catalogue = catalogue.get();
    auto localWidth = [adapterOf](AIProviderEnum kind) {
        return [adapterOf, kind](const QString& model) {
            const auto* local = as<LocalServerProvider>(adapterOf(kind));
            // A server never set up has not been probed: the width local servers mostly serve.
            return local ? local->getEmbeddingDimension(model) : 768;
        };
    };
    sources.customServer = localWidth(AIProviderEnum::lmStudio);
    sources.offlineServer = localWidth(AIProviderEnum::offlineAI);
    sources.onDevice = [adapterOf](const QString& model) -> std::optional<std::optional<int>> {
        const auto* onDevice = as<CorvaneOfflineProvider>(adapterOf(AIProviderEnum::corvaneOffline));
        // The catalogue holds chat and embedding models; only its embedding models have a width.
        if (!onDevice || !onDevice->isCatalogued(model)) {
            return std::nullopt;
        }
        return onDevice->getEmbeddingDimension(model);
    };
    return sources;
}

QCoro::Task<void> SharedProviders::learnEmbeddingWidths(QList<ModelPreference> embedders) const
{
    return learnWidths(m_state, std::move(embedders));
}

std::optional<int> SharedProviders::embedModelDimension(
    const ModelPreference& preference, std::shared_ptr<const DynamicAIVM> catalogue) const
{
    // The catalogue is held for the length of the call: the sources only borrow it.
    return getEmbedModelDimension(preference, embedDimensionSources(catalogue));
}

} // namespace corvane

#include "moc_SharedProviders.cpp"
