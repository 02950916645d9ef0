#include "onboarding/OnboardingChatModel.h"

#include "ai/completions/OpenAIWrapper.h"
#include "ai/factory/FeatureModelStorage.h"
#include "ai/provider/BaseAIProvider.h"
#include "brain/indexing/IndexingHub.h"
#include "foundation/KeyValueStore.h"
#include "foundation/NetworkAddress.h"
#include "foundation/SyncedKeyValueStore.h"
#include "foundation/Tasks.h"
#include "onboarding/OnboardingChoices.h"
#include "onboarding/OnboardingDemoChat.h"
#include "onboarding/OnboardingHost.h"
#include "onboarding/OnboardingModelChoice.h"
#include "redaction/DataSensitivity.h"
#include "vocabulary/AIProviderEnum.h"

#include <QPointer>
#include <QUrl>

namespace corvane::onboarding {

OnboardingChatModel::OnboardingChatModel(OnboardingHost& host, KeyValueStore& defaults, SyncedKeyValueStore& synced,
    bool tovaloEdition, const OnboardingChoices& choices, const OnboardingModelChoice& modelChoice, QObject* parent)
    : ObservableObject(parent)
    , m_host(host)
    , m_defaults(defaults)
    , m_synced(synced)
    , m_tovaloEdition(tovaloEdition)
    , m_choices(choices)
    , m_modelChoice(modelChoice)
{
    // A provider set up or a model chosen while the onboarding shows (from its own sheet) may be
    // one on this computer, which may answer before the privacy choice.
    connect(&synced, &KeyValueStore::changed, this, [this](const QString& key) {
        // The indexing lock's record changes twice a run and says nothing of the providers.
        if (key != brainBeingIndexedKey) {
            detach(refreshChatProviderPlace(), QStringLiteral("[Onboarding] Provider place"));
        }
    });
}

ModelPreference OnboardingChatModel::getEngine(const QString& feature) const
{
    FeatureModelStorage storage(m_synced, &m_defaults, m_tovaloEdition);
    return storage.getSelection(feature).value_or(ModelPreference {});
}

bool OnboardingChatModel::chatModelChosenByUser() const
{
    FeatureModelStorage storage(m_synced, &m_defaults, m_tovaloEdition);
    const std::optional<ModelPreference> stored = storage.getSelection(DataSensitivityStore::chatFeature);
    return stored && !stored->model.isEmpty() && !modelPreference::isCorvaneOffline(*stored)
        && *stored != modelMigrations::seededChoice(DataSensitivityStore::chatFeature, m_tovaloEdition);
}

ModelPreference OnboardingChatModel::configuredChatPreference() const
{
    FeatureModelStorage storage(m_synced, &m_defaults, m_tovaloEdition);
    const std::optional<ModelPreference> stored = storage.getSelection(DataSensitivityStore::chatFeature);
    // Until the mode page is passed, private mode is only preselected: a provider the user set up
    // for the chat (from a failed demo answer's button) answers in place of the on-device model
    // that nobody has prepared yet. Once private mode is chosen, the on-device model answers.
    const bool ownProvider = !m_choices.privacyModeChosen() && chatModelChosenByUser();
    if (m_choices.selectedPrivacyMode.get() == OnboardingPrivacyMode::privateMode && !ownProvider) {
        // A model that cannot be had answers nothing: the row the user's choices left answers.
        if (const std::optional<ModelPreference> onDevice = m_modelChoice.selectedModelPreference()) {
            return *onDevice;
        }
    }
    return stored.value_or(storage.getDefaultModelPreference());
}

std::optional<QString> OnboardingChatModel::chosenProviderOf(const OnboardingChatMessage& failed) const
{
    const std::optional<ModelPreference>& asked = failed.failedModel;
    if (!failed.failure || !asked || modelPreference::isCorvaneOffline(*asked) || !chatModelChosenByUser()) {
        return std::nullopt;
    }
    FeatureModelStorage storage(m_synced, &m_defaults, m_tovaloEdition);
    if (storage.getSelection(DataSensitivityStore::chatFeature) != asked) {
        return std::nullopt;
    }
    const std::optional<AIProviderEnum> kind = aiProvider::fromRaw(asked->provider);
    return kind ? aiProvider::title(*kind) : asked->provider;
}

std::optional<QString> OnboardingChatModel::answererUntilModelArrives() const
{
    if (!m_modelChoice.isChatAwaitingSelectedModel()) {
        return std::nullopt;
    }
    // Only a provider the user set up answers meanwhile: the seeded default is nobody's choice,
    // and private mode offers no cloud provider of its own accord.
    if (!chatModelChosenByUser()) {
        return std::nullopt;
    }
    const QString provider = getEngine(DataSensitivityStore::chatFeature).provider;
    const std::optional<AIProviderEnum> kind = aiProvider::fromRaw(provider);
    return QStringLiteral("Until the private model is on this computer, %1 answers your chats.")
        .arg(kind ? aiProvider::title(*kind) : provider);
}

bool OnboardingChatModel::chatProviderOnThisComputer() const
{
    return m_providerHere && *m_providerHere == configuredChatPreference();
}

QCoro::Task<void> OnboardingChatModel::refreshChatProviderPlace()
{
    QPointer<OnboardingChatModel> self(this);
    if (m_checkingProviderPlace) {
        m_providerPlaceStale = true;
        co_return;
    }
    m_checkingProviderPlace = true;
    std::optional<ModelPreference> here;
    do {
        m_providerPlaceStale = false;
        here.reset();
        const ModelPreference model = configuredChatPreference();
        const std::optional<AIProviderEnum> kind = model.providerKind();
        // The on-device model has its own readiness; a cloud service is elsewhere by definition,
        // whatever address a test or a proxy gives it.
        if (kind && !aiProvider::isCloudProvider(*kind) && !modelPreference::isCorvaneOffline(model)) {
            auto making = m_host.chatProviders().createProvider(model, QString(), 0.5);
            const Result<std::shared_ptr<BaseAIProvider>> made = co_await std::move(making);
            if (!self) {
                co_return;
            }
            const QUrl endpoint(made && *made ? (*made)->getEndpoint() : QString());
            if (endpoint.isValid() && isLoopbackHost(endpoint.host())) {
                here = model;
            }
        }
    } while (m_providerPlaceStale);
    m_checkingProviderPlace = false;
    if (here != m_providerHere) {
        sendWillChange();
        m_providerHere = here;
    }
}

bool OnboardingChatModel::canAskQuestionsNow(bool hasImportedSources, bool indexingComplete) const
{
    if (!hasImportedSources || !indexingComplete) {
        return false;
    }
    // A question leaves with passages of the user's files: until the user has chosen on the
    // privacy-mode page, only a model on this computer may take it, whatever mode is preselected.
    // A server of the user's on another computer is not one, whatever kind it is saved as.
    const bool here = chatProviderOnThisComputer();
    if (!m_choices.privacyModeChosen() && !here && !modelPreference::isCorvaneOffline(configuredChatPreference())) {
        return false;
    }
    return m_choices.selectedPrivacyMode.get() == OnboardingPrivacyMode::hybrid
        || m_modelChoice.isSelectedLocalModelReady() || here;
}

} // namespace corvane::onboarding

#include "moc_OnboardingChatModel.cpp"
