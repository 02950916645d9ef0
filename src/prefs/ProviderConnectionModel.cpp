/*
 * Runs the connection sheet of one AI provider: it holds the typed address and key, checks them
 * with the service and saves them with the ticked models. An edit goes through scheduleCheck(),
 * which restarts m_debounce; its timeout starts runCheck(), which sets up an adapter and refills
 * the model lists. maySend() decides whether the address and key may go out. Edits, checks and
 * saves raise m_checkNumber, and a check publishes its result only while its own number is
 * current. The coroutines test a QPointer before using members after a wait, since the sheet may
 * have closed meanwhile.
 */
#include "prefs/ProviderConnectionModel.h"

#include "platform/SecretStore.h"

#include "ai/cloud/AzureOpenAIProvider.h"
#include "ai/factory/AIProviderFactory.h"
#include "ai/factory/ModelLists.h"
#include "ai/factory/SharedProviders.h"
#include "ai/local/LocalServerProvider.h"
#include "foundation/DebugLog.h"
#include "foundation/NetworkAddress.h"
#include "foundation/Tasks.h"
#include "prefs/NewPreferencesVM.h"

#include <QUrl>

namespace corvane {

namespace provider_connection_detail {

// Fewest characters a key needs before it is sent: "abcd" is held back and "abcde" goes out.
// Counted after trimming, so " abcd " is held back too.
constexpr int shortestKey = 5;

// What the sheet lists for the checked adapter: the same list it shows when opened again, read
// from the lists that adapter holds (a local server's embedding models included), so the count
// does not change between the check and the next opening.
QStringList offeredBy(const BaseAIProvider& adapter, AIProviderEnum provider, ModelListSources sources)
{
    // Wraps one model source: for the checked provider it reads the adapter, for any other kind it
    // calls the shared source, or gives an empty list when that is unset. The wrappers hold the
    // adapter by reference, so they may be used only while this function runs; sources is a copy,
    // so the caller's stay unchanged.
    const auto fromChecked = [&adapter, provider](std::function<QStringList(AIProviderEnum)> shared,
                                 std::function<QStringList(const BaseAIProvider&)> checked) {
        return [&adapter, provider, shared = std::move(shared), checked = std::move(checked)](AIProviderEnum kind) {
            if (kind == provider) {
                return checked(adapter);
            }
            return shared ? shared(kind) : QStringList();
        };
    };
    sources.availableModels = fromChecked(
        std::move(sources.availableModels), [](const BaseAIProvider& checked) { return checked.availableModels(); });
    sources.availableChatModels = fromChecked(std::move(sources.availableChatModels),
        [](const BaseAIProvider& checked) { return checked.availableChatModels(); });
    sources.serverModels = fromChecked(std::move(sources.serverModels), [](const BaseAIProvider& checked) {
        // Adapters of other types have no server models, so the failed cast gives an empty list.
        const auto* local = dynamic_cast<const LocalServerProvider*>(&checked);
        return local ? local->models() : QStringList();
    });
    const ModelsByProvider lists = modelLists::getAllValidModels(sources, ModelType::indexingModelAndAllModel);
    const auto found = lists.find(aiProvider::rawValue(provider));
    // No entry gives an empty list, which reloadModels() answers by falling back to the
    // preferences' own list.
    return found == lists.end() ? QStringList() : found->second;
}

} // namespace provider_connection_detail

using namespace provider_connection_detail;

// Fills the sheet from what the preferences already know. The address and key are not read here
// but in load(), which has to wait for them.
ProviderConnectionModel::ProviderConnectionModel(
    NewPreferencesVM& preferences, AIProviderEnum provider, QObject* parent)
    : ObservableObject(parent)
    , m_preferences(&preferences)
    , m_provider(provider)
{
    m_debounce.setSingleShot(true);
    m_debounce.setInterval(std::chrono::milliseconds(600));
    connect(&m_debounce, &QTimer::timeout, this, [this] { detachCheck(); });
    const QString raw = aiProvider::rawValue(provider);
    allModels.set(preferences.getAllModelsFor(raw, ModelType::indexingModelAndAllModel));
    selectedModels.set(preferences.getSavedModelsFor(raw));
    // Compares counts only, so two empty lists also show as all selected.
    isSelectedAll.set(selectedModels.get().size() == allModels.get().size());
    runtimeMissing.set(
        provider == AIProviderEnum::corvaneOffline && !preferences.services().factory->isOfflineCorvaneAllowed());
    // The user must know before saving that a key will not outlive this session.
    if (const QPointer<SecretStore> secrets = preferences.services().factory->connectionSecrets()) {
        keysForSessionOnly.set(secrets->persistence() == SecretPersistence::SessionOnly);
        // Persistence can change while the sheet is open, so the notice follows it. With this
        // model as context, the connection ends when the model is destroyed.
        connect(secrets, &SecretStore::persistenceChanged, this, [this](SecretPersistence persistence) {
            keysForSessionOnly.set(persistence == SecretPersistence::SessionOnly);
        });
    }
}

bool ProviderConnectionModel::isUrlProvider(AIProviderEnum provider)
{
    return provider == AIProviderEnum::lmStudio || provider == AIProviderEnum::openAIAzure
        || provider == AIProviderEnum::offlineAI;
}

// Providers not named here count as key providers. lmStudio and openAIAzure thus need both an
// address and key handling, while offlineAI has an address only.
bool ProviderConnectionModel::isKeyProvider(AIProviderEnum provider)
{
    switch (provider) {
    case AIProviderEnum::tovalo:
    case AIProviderEnum::corvane:
    case AIProviderEnum::corvaneOffline:
    case AIProviderEnum::offlineAI:
        return false;
    default:
        return true;
    }
}

bool ProviderConnectionModel::isCompleteAddress(const QString& text)
{
    const QUrl url(text.trimmed(), QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    return url.isValid() && (scheme == u"http" || scheme == u"https") && !url.host().isEmpty();
}

// The order decides which reason wins: an unencrypted address or a refusing keyring is named
// before the general "not connected" of address providers. The network message needs a typed key;
// with an empty field the user is asked for one instead.
QString ProviderConnectionModel::errorText() const
{
    if (m_provider == AIProviderEnum::corvane) {
        return {};
    }
    if (plainHttpWarning.get()) {
        return QStringLiteral("Use https: the key would cross the network unencrypted");
    }
    if (keyNotKept.get()) {
        return QStringLiteral("The keyring refused the key, so it was not saved. Unlock the keyring and save again");
    }
    if (isUrlProvider(m_provider)) {
        return QStringLiteral("Server not connected");
    }
    if (checkGotNoAnswer.get() && !apiKey.get().isEmpty()) {
        return QStringLiteral("The key could not be checked: the network failed. It is kept as typed; check your "
                              "connection and try again");
    }
    return apiKey.get().isEmpty() ? QStringLiteral("Enter your API key") : QStringLiteral("Enter valid API key");
}

// The values as they would be sent or saved. Providers without an address field pass on the
// address that load() found, so saving a new key does not lose it. Pasted spaces around a key are
// cut off for key providers.
ProviderMeta ProviderConnectionModel::currentMeta() const
{
    const QString url = isUrlProvider(m_provider) ? urlKey.get().trimmed() : m_loadedUrl;
    return ProviderMeta { url, isKeyProvider(m_provider) ? apiKey.get().trimmed() : apiKey.get() };
}

// Tells whether these values may leave the program, and keeps plainHttpWarning in step with the
// answer. It changes published state, so it is more than a plain query.
bool ProviderConnectionModel::maySend(const ProviderMeta& meta)
{
    bool plainToAnother = false;
    if (isUrlProvider(m_provider)) {
        // A half-typed address such as "http:" has no host yet: nothing is sent, and a warning
        // about an earlier address no longer applies.
        if (!isCompleteAddress(meta.chatURL)) {
            plainHttpWarning.set(false);
            return false;
        }
        const QUrl url(meta.chatURL, QUrl::StrictMode);
        // An empty key cannot leak, so an address without one is not held back here.
        plainToAnother = !meta.apiKey.isEmpty() && !keyMayTravelTo(url);
    }
    // The error display changes only when the warning appears or goes away. Otherwise each
    // keystroke would wipe an error that a failed check had set.
    if (plainHttpWarning.get() != plainToAnother) {
        plainHttpWarning.set(plainToAnother);
        showErrorMessage.set(plainToAnother);
    }
    if (plainToAnother) {
        return false;
    }
    // A local server may run without a key; every other service needs a whole one.
    return m_provider == AIProviderEnum::lmStudio || !isKeyProvider(m_provider) || meta.apiKey.size() >= shortestKey;
}

QCoro::Task<void> ProviderConnectionModel::load()
{
    QPointer<ProviderConnectionModel> self(this);
    // The local shared pointer keeps the factory alive across the wait, even if the sheet goes
    // away.
    std::shared_ptr<AIProviderFactory> factory = m_preferences->services().factory;
    auto reading = factory->getProviderMeta(m_provider);
    const std::optional<ProviderMeta> saved = co_await std::move(reading);
    if (!self) {
        co_return;
    }
    // Kept apart from urlKey, because currentMeta() needs the stored address for providers whose
    // sheet has no address field.
    m_loadedUrl = saved ? saved->chatURL : QString();
    // What the user typed while the saved connection was read stays.
    if (!m_urlEdited) {
        urlKey.set(saved ? saved->chatURL : QString());
    }
    if (!m_keyEdited) {
        apiKey.set(saved ? saved->apiKey : QString());
    }
    if (m_provider == AIProviderEnum::offlineAI && urlKey.get().isEmpty()) {
        urlKey.set(factory->defaultOfflineAiRoot());
    }
    // The address filled in counts as typed, the default one too: the sheet says at once whether
    // an Ollama server answers there. An address the user typed meanwhile has its own check.
    if (m_provider == AIProviderEnum::offlineAI && !m_urlEdited) {
        auto checking = runCheck();
        co_await std::move(checking);
    }
}

void ProviderConnectionModel::editKey(const QString& text)
{
    m_keyEdited = true;
    apiKey.set(text);
    scheduleCheck();
}

void ProviderConnectionModel::editUrl(const QString& text)
{
    m_urlEdited = true;
    urlKey.set(text);
    scheduleCheck();
}

// Both edit methods end here. Raising the number makes a running check drop its result, and the
// progress display is cleared at once, since that check will no longer do it.
void ProviderConnectionModel::scheduleCheck()
{
    // An edit makes any check under way stale, and the next one waits for typing to pause.
    ++m_checkNumber;
    checking.set(false);
    if (maySend(currentMeta())) {
        // Starting a running timer restarts it: with edits at 0, 200 and 400 ms, one check runs at
        // 1000 ms.
        m_debounce.start();
    } else {
        // A timer left from an earlier, complete entry would otherwise still start a check.
        m_debounce.stop();
    }
}

void ProviderConnectionModel::detachCheck()
{
    auto checking = runCheck();
    detach(std::move(checking), QStringLiteral("Connection check"));
}

void ProviderConnectionModel::toggleSelectAll()
{
    isSelectedAll.set(!isSelectedAll.get());
    // Reads the flag just flipped above: on ticks every model, off clears them all.
    selectedModels.set(isSelectedAll.get() ? allModels.get() : QStringList());
}

void ProviderConnectionModel::toggleModelSelection(const QString& model)
{
    QStringList selected = selectedModels.get();
    if (selected.contains(model)) {
        selected.removeAll(model);
    } else {
        selected.append(model);
    }
    selectedModels.set(selected);
}

// Refills both lists after a check that passed. Ticks are worked out from the unticked models:
// with a, b and c offered and b and d unticked, a and c are ticked. A model offered for the first
// time therefore starts ticked.
void ProviderConnectionModel::reloadModels(QStringList offered)
{
    const QString raw = aiProvider::rawValue(m_provider);
    if (offered.isEmpty()) {
        offered = m_preferences->getAllModelsFor(raw, ModelType::indexingModelAndAllModel);
    }
    const std::optional<QStringList> unticked = m_preferences->modelSources().unselectedModels(raw);
    QStringList visible = offered;
    // With no stored choice for this provider, every offered model stays ticked.
    if (unticked) {
        visible.removeIf([&](const QString& model) { return unticked->contains(model); });
    }
    allModels.set(offered);
    selectedModels.set(visible);
}

// Checks the typed connection without saving it. The values and the number are taken before the
// first wait, so later edits cannot mix into this check. The returned answer belongs to those
// values even when a newer check has taken over the display.
QCoro::Task<bool> ProviderConnectionModel::runCheck()
{
    QPointer<ProviderConnectionModel> self(this);
    const ProviderMeta meta = currentMeta();
    const quint64 number = ++m_checkNumber;
    if (!maySend(meta)) {
        co_return false;
    }
    checking.set(true);
    std::shared_ptr<AIProviderFactory> factory = m_preferences->services().factory;
    auto making = factory->makeForConnection(m_provider, meta);
    const Result<std::shared_ptr<BaseAIProvider>> made = co_await std::move(making);
    bool accepted = false;
    std::shared_ptr<BaseAIProvider> adapter;
    std::optional<QStringList> deployments;
    // When no adapter could be made, accepted stays false and adapter null, which the code below
    // reports as a plain refusal.
    if (made) {
        adapter = made.value();
        auto setting = adapter->setup(meta);
        accepted = co_await std::move(setting);
        // Azure's models are the resource's deployments: a check that passes lists them afresh.
        if (auto azure = std::dynamic_pointer_cast<AzureOpenAIProvider>(adapter); azure && accepted) {
            auto listing = azure->fetchDeployments();
            QStringList names = co_await std::move(listing);
            names.append(azure->getEmbeddingModels());
            deployments = names;
        }
    }
    // The pointer is tested first, since the number is a member of the sheet. If check 4 is
    // waiting and an edit raises the number to 5, check 4 leaves here and changes nothing on
    // screen.
    if (!self || number != self->m_checkNumber) {
        co_return accepted;
    }
    checking.set(false);
    // Set only for an Azure check that passed; a refused one goes on to the general path below.
    if (deployments) {
        allModels.set(*deployments);
        selectedModels.set(*deployments);
        isSelectedAll.set(true);
        // An endpoint that lists no deployments serves nothing: it shows as not connected.
        showErrorMessage.set(deployments->isEmpty());
        co_return accepted && !deployments->isEmpty();
    }
    if (accepted) {
        // Read once the sheet is known to be still there: the lists come from its preferences.
        reloadModels(offeredBy(*adapter, m_provider, m_preferences->modelSources()));
    }
    // Set before showErrorMessage, so that errorText() already has the right reason when the error
    // is shown.
    checkGotNoAnswer.set(!accepted && adapter && adapter->setupGotNoAnswer());
    showErrorMessage.set(!accepted);
    co_return accepted;
}

// Stores the address and key but leaves the model ticks alone, unlike save().
QCoro::Task<bool> ProviderConnectionModel::saveConnection()
{
    QPointer<ProviderConnectionModel> self(this);
    m_debounce.stop();
    // Makes a check under way stale, so its late result cannot overwrite the outcome of this save.
    ++m_checkNumber;
    checking.set(false);
    const ProviderMeta meta = currentMeta();
    const bool storesConnection = isKeyProvider(m_provider) || m_provider == AIProviderEnum::offlineAI;
    // Providers with neither a key nor an address of their own have nothing to store, which counts
    // as success.
    if (!storesConnection) {
        co_return true;
    }
    // An address provider needs a complete address and a key provider a key that is not empty;
    // maySend() then applies the stricter tests of length and encryption.
    const bool complete = isUrlProvider(m_provider) ? isCompleteAddress(meta.chatURL) : !meta.apiKey.isEmpty();
    if (!complete || !maySend(meta)) {
        showErrorMessage.set(true);
        co_return false;
    }
    const SharedProviders& providers = m_preferences->services().providers;
    auto saving = providers.addUpdateProviders(m_provider, meta);
    const bool accepted = co_await std::move(saving);
    if (!self) {
        co_return false;
    }
    if (m_provider == AIProviderEnum::openAI) {
        m_preferences->services().shell.saveOpenAIKey(meta.apiKey);
    }
    showErrorMessage.set(!accepted);
    co_return accepted;
}

// Stores the connection, where the provider has one, and then the ticks. The order matters: a key
// that could not be kept ends the save before any tick is written.
QCoro::Task<bool> ProviderConnectionModel::save()
{
    QPointer<ProviderConnectionModel> self(this);
    m_debounce.stop();
    ++m_checkNumber;
    checking.set(false);
    const ProviderMeta meta = currentMeta();
    const QString raw = aiProvider::rawValue(m_provider);
    const bool storesConnection = isKeyProvider(m_provider) || m_provider == AIProviderEnum::offlineAI;
    if (storesConnection) {
        const bool complete = isUrlProvider(m_provider) ? isCompleteAddress(meta.chatURL) : !meta.apiKey.isEmpty();
        if (!complete || !maySend(meta)) {
            showErrorMessage.set(true);
            co_return false;
        }
    }
    QStringList unticked;
    // With a, b and c listed and a and c ticked, b is recorded as unticked.
    for (const QString& model : allModels.get()) {
        if (!selectedModels.get().contains(model)) {
            unticked.append(model);
        }
    }
    // Stays true for providers without a connection to store: their save consists of the ticks
    // alone.
    bool accepted = true;
    // Clears the reason left by an earlier attempt; otherwise errorText() would still blame the
    // keyring.
    keyNotKept.set(false);
    if (storesConnection) {
        const SharedProviders& providers = m_preferences->services().providers;
        auto saving = providers.saveProvider(m_provider, meta);
        const SharedProviders::SaveOutcome outcome = co_await std::move(saving);
        if (!self) {
            co_return false;
        }
        if (outcome == SharedProviders::SaveOutcome::NotKept) {
            // Nothing was saved: the sheet stays open with the reason, the ticks as they were.
            keyNotKept.set(true);
            showErrorMessage.set(true);
            co_return false;
        }
        accepted = outcome == SharedProviders::SaveOutcome::Accepted;
        // The outcome does not say why the service refused, so the saved adapter is asked whether
        // it got any answer. It may be null, hence the test below.
        const std::shared_ptr<BaseAIProvider> saved = providers.getProvider(ModelPreference { raw, QString() });
        checkGotNoAnswer.set(!accepted && saved && saved->setupGotNoAnswer());
        if (m_provider == AIProviderEnum::openAI) {
            m_preferences->services().shell.saveOpenAIKey(meta.apiKey);
        }
    }
    // Azure's models are its deployments, listed afresh from the service; there are no ticks to keep.
    if (m_provider != AIProviderEnum::openAIAzure) {
        // A refused connection gets here too, so its ticks are stored even though the method
        // returns false.
        m_preferences->updateArrayOfAiproviderSaved(raw, selectedModels.get(), unticked);
    }
    print("Provider settings saved: ", raw, accepted ? " (accepted)" : " (refused)");
    showErrorMessage.set(!accepted);
    co_return accepted;
}

} // namespace corvane

#include "moc_ProviderConnectionModel.cpp"
