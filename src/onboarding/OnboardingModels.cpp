#include "onboarding/OnboardingState.h"

#include "ai/completions/OpenAIWrapper.h"
#include "ai/factory/FeatureModelStorage.h"
#include "ai/provider/BaseAIProvider.h"
#include "foundation/DebugLog.h"
#include "foundation/KeyValueStore.h"
#include "foundation/NetworkAddress.h"
#include "foundation/SyncedKeyValueStore.h"
#include "onboarding/DemoChat.h"
#include "onboarding/OnboardingFigures.h"
#include "vocabulary/AIProviderEnum.h"

#include <QVariant>

#include <cmath>

namespace corvane::onboarding {

namespace {

struct ModelCardText
{
    const char16_t* id;
    const char16_t* title;
    const char16_t* subtitle;
    const char16_t* description;
    const char16_t* icon;
};

const ModelCardText modelCards[] = {
    { u"llama3.2:1b", u"Light & speedy", u"Best for older or lower-memory computers",
        u"Keeps summaries and quick answers snappy.", u"leaf.fill" },
    { u"qwen3.5:2b", u"Balanced & sharp", u"Best all-round choice for most people",
        u"Great for everyday writing, summaries, and thought-through answers.", u"bolt.fill" },
    { u"qwen3:4b", u"Deeper reasoning", u"Best for longer answers and heavier thinking",
        u"More room for analysis when your computer has the memory for it.", u"target" },
};

std::optional<OfflineModel> catalogueEntry(const OnboardingModelRuntime& runtime, const QString& id)
{
    for (const OfflineModel& model : runtime.availableModels()) {
        if (model.id == id) {
            return model;
        }
    }
    return std::nullopt;
}

ModelPreference offlinePreference(const OfflineModel& model)
{
    return ModelPreference { aiProvider::rawValue(AIProviderEnum::corvaneOffline), model.id };
}

} // namespace

std::optional<OfflineModel> OnboardingState::recommendedLocalModel() const
{
    // The model this computer's memory suits, when it can be had: a model with no download and no
    // file here is never proposed.
    const std::optional<OfflineModel> suited
        = catalogueEntry(m_services.models, defaultLocalModelId(m_device.memoryInfo().totalMemoryGB));
    return suited && m_services.models.isObtainable(*suited) ? suited : std::nullopt;
}

QList<OnboardingLocalModelOption> OnboardingState::onboardingLocalModelCards() const
{
    const std::optional<OfflineModel> recommended = recommendedLocalModel();
    QList<OnboardingLocalModelOption> cards;
    for (const ModelCardText& text : modelCards) {
        const QString id = QString::fromUtf16(text.id);
        const std::optional<OfflineModel> model = catalogueEntry(m_services.models, id);
        if (!model || !m_services.models.isObtainable(*model)) {
            continue;
        }
        cards.append({ id, *model, QString::fromUtf16(text.title), QString::fromUtf16(text.subtitle),
            QString::fromUtf16(text.description), QString::fromUtf16(text.icon),
            recommended && recommended->id == id });
    }
    return cards;
}

std::optional<OfflineModel> OnboardingState::selectedLocalModel() const
{
    return catalogueEntry(m_services.models, selectedLocalModelId.get());
}

void OnboardingState::persistSelectedLocalModel()
{
    const std::optional<OfflineModel> model = selectedLocalModel();
    // A row on a model that can never load leaves the chat and the palette answering nothing,
    // over whatever the user had chosen for them.
    if (!model || !m_services.models.isObtainable(*model)) {
        return;
    }
    FeatureModelStorage storage(m_services.synced, &m_services.defaults, m_services.tovaloEdition);
    if (!m_rowsBeforeOnDevice) {
        const auto ownChoice = [](std::optional<ModelPreference> row) {
            return row && !modelPreference::isCorvaneOffline(*row) ? row : std::nullopt;
        };
        m_rowsBeforeOnDevice = RowsBeforeOnDevice { ownChoice(storage.getSelection(DataSensitivityStore::chatFeature)),
            ownChoice(storage.getSelection(DataSensitivityStore::paletteFeature)) };
    }
    storage.saveSelection(offlinePreference(*model), DataSensitivityStore::chatFeature);
    storage.saveSelection(offlinePreference(*model), DataSensitivityStore::paletteFeature);
}

bool OnboardingState::chatModelChosenByUser() const
{
    FeatureModelStorage storage(m_services.synced, &m_services.defaults, m_services.tovaloEdition);
    const std::optional<ModelPreference> stored = storage.getSelection(DataSensitivityStore::chatFeature);
    return stored && !stored->model.isEmpty() && !modelPreference::isCorvaneOffline(*stored)
        && *stored != modelMigrations::seededChoice(DataSensitivityStore::chatFeature, m_services.tovaloEdition);
}

ModelPreference OnboardingState::configuredChatPreference() const
{
    FeatureModelStorage storage(m_services.synced, &m_services.defaults, m_services.tovaloEdition);
    const std::optional<ModelPreference> stored = storage.getSelection(DataSensitivityStore::chatFeature);
    // Until the mode page is passed, private mode is only preselected: a provider the user set up
    // for the chat (from a failed demo answer's button) answers in place of the on-device model
    // that nobody has prepared yet. Once private mode is chosen, the on-device model answers.
    const bool ownProvider = !m_privacyModeChosen && chatModelChosenByUser();
    if (selectedPrivacyMode.get() == OnboardingPrivacyMode::privateMode && !ownProvider) {
        // A model that cannot be had answers nothing: the row the user's choices left answers.
        if (const std::optional<OfflineModel> model = selectedLocalModel();
            model && m_services.models.isObtainable(*model)) {
            return offlinePreference(*model);
        }
    }
    return stored.value_or(storage.getDefaultModelPreference());
}

std::optional<QString> OnboardingState::chosenProviderOf(const OnboardingChatMessage& failed) const
{
    const std::optional<ModelPreference>& asked = failed.failedModel;
    if (!failed.failure || !asked || modelPreference::isCorvaneOffline(*asked) || !chatModelChosenByUser()) {
        return std::nullopt;
    }
    FeatureModelStorage storage(m_services.synced, &m_services.defaults, m_services.tovaloEdition);
    if (storage.getSelection(DataSensitivityStore::chatFeature) != asked) {
        return std::nullopt;
    }
    const std::optional<AIProviderEnum> kind = aiProvider::fromRaw(asked->provider);
    return kind ? aiProvider::title(*kind) : asked->provider;
}

void OnboardingState::beginSelectedModelPreparation()
{
    const std::optional<OfflineModel> model = selectedLocalModel();
    if (!model) {
        return;
    }
    persistSelectedLocalModel();
    // The download page asks for preparation each time it is shown: moving to the page it is on
    // would build it anew and ask again, without end.
    if (currentPage.get() != BoardingPageNFEnum::localModelDownloadPage) {
        goToPage(BoardingPageNFEnum::localModelDownloadPage);
    }
    mlxModelLoadProgress.set(0.0);
    const OfflineModelState state = m_services.models.state(model->id);
    const bool busy = state == OfflineModelState::loading || state == OfflineModelState::loaded;
    const bool due = !localModelPreparationStarted.get() || m_lastPreparedLocalModelId != model->id || !busy;
    if (!due) {
        return;
    }
    localModelPreparationStarted.set(true);
    m_lastPreparedLocalModelId = model->id;
    if (!busy) {
        print(QStringLiteral("[Onboarding] Preparing the chosen on-device model"));
        m_services.models.loadModel(*model);
    }
}

void OnboardingState::continueToAskBrainWhileInstalling()
{
    goToPage(BoardingPageNFEnum::askBrainPage);
}

void OnboardingState::continueAfterLocalModelDownload()
{
    goToPage(BoardingPageNFEnum::askBrainPage);
}

void OnboardingState::chooseAnotherLocalModel()
{
    goToPage(BoardingPageNFEnum::localModelChoicePage);
}

bool OnboardingState::matchesSelectedModel(const QString& modelId) const
{
    const std::optional<OfflineModel> model = selectedLocalModel();
    return model && !modelId.isEmpty() && (modelId == model->id || modelId == model->modelFileName);
}

void OnboardingState::handleModelLoadProgress(const QString& modelId, const QVariant& progress)
{
    if (!matchesSelectedModel(modelId)) {
        return;
    }
    double value = 0;
    switch (progress.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        value = progress.toDouble();
        break;
    default:
        break;
    }
    mlxModelLoadProgress.set(std::isfinite(value) ? value : 0.0);
}

void OnboardingState::handleModelLoadCompleted(const QString& modelId)
{
    if (matchesSelectedModel(modelId)) {
        mlxModelLoadProgress.set(1.0);
    }
}

OfflineModelState OnboardingState::localModelState() const
{
    const std::optional<OfflineModel> model = selectedLocalModel();
    return model ? m_services.models.state(model->id) : OfflineModelState::notDownloaded;
}

bool OnboardingState::isSelectedLocalModelReady() const
{
    return localModelState() == OfflineModelState::loaded;
}

std::optional<QString> OnboardingState::failedLocalModelName() const
{
    const std::optional<OfflineModel> model = selectedLocalModel();
    if (selectedPrivacyMode.get() != OnboardingPrivacyMode::privateMode || !model
        || m_services.models.state(model->id) != OfflineModelState::error) {
        return std::nullopt;
    }
    return model->name;
}

double OnboardingState::localModelInstallProgress() const
{
    const std::optional<OfflineModel> model = selectedLocalModel();
    const std::optional<OfflineDownloadProgress> download
        = model ? m_services.models.downloadProgress(model->id) : std::nullopt;
    return figures::installProgress(
        localModelState(), download, localModelPreparationStarted.get(), mlxModelLoadProgress.get());
}

std::optional<QString> OnboardingState::localModelFailureReason() const
{
    const std::optional<OfflineModel> model = selectedLocalModel();
    return model && localModelState() == OfflineModelState::error ? m_services.models.failureReason(model->id)
                                                                  : std::nullopt;
}

QString OnboardingState::localModelInstallStatusLine() const
{
    const std::optional<OfflineModel> model = selectedLocalModel();
    return figures::installStatus(localModelState(),
        model ? m_services.models.downloadProgress(model->id) : std::nullopt, localModelFailureReason());
}

QString OnboardingState::localModelInstallProgressLine() const
{
    const std::optional<OfflineModel> model = selectedLocalModel();
    return figures::installProgressLine(
        model, model ? m_services.models.downloadProgress(model->id) : std::nullopt, localModelInstallProgress());
}

QString OnboardingState::localModelInstallFootnote() const
{
    const std::optional<OfflineModel> model = selectedLocalModel();
    return figures::installFootnote(localModelState(),
        model ? m_services.models.downloadProgress(model->id) : std::nullopt, localModelInstallProgress());
}

bool OnboardingState::shouldShowInlineModelProgress() const
{
    return selectedPrivacyMode.get() == OnboardingPrivacyMode::privateMode && !isSelectedLocalModelReady();
}

bool OnboardingState::chatProviderOnThisComputer() const
{
    return m_providerHere && *m_providerHere == configuredChatPreference();
}

QCoro::Task<void> OnboardingState::refreshChatProviderPlace()
{
    QPointer<OnboardingState> self(this);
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
            auto making = m_services.host.chatProviders().createProvider(model, QString(), 0.5);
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

bool OnboardingState::canAskQuestionsNow(bool hasImportedSources, bool indexingComplete) const
{
    if (!hasImportedSources || !indexingComplete) {
        return false;
    }
    // A question leaves with passages of the user's files: until the user has chosen on the
    // privacy-mode page, only a model on this computer may take it, whatever mode is preselected.
    // A server of the user's on another computer is not one, whatever kind it is saved as.
    const bool here = chatProviderOnThisComputer();
    if (!m_privacyModeChosen && !here && !modelPreference::isCorvaneOffline(configuredChatPreference())) {
        return false;
    }
    return selectedPrivacyMode.get() == OnboardingPrivacyMode::hybrid || isSelectedLocalModelReady() || here;
}

// ---- permissions ----

bool OnboardingState::isAppTrusted() const
{
    return m_services.host.isAccessibilityTrusted();
}

bool OnboardingState::openSystemSettings()
{
    if (isAppTrusted()) {
        nextPage();
        return true;
    }
    print(QStringLiteral("please allow accessibility API access to this app."));
    return m_services.host.requestAccessibilityAccess();
}

bool OnboardingState::canReadBrowserAddresses() const
{
    return m_services.host.canReadBrowserAddresses();
}

QStringList OnboardingState::paletteKeys() const
{
    return m_services.host.paletteKeys();
}

bool OnboardingState::browserURLReadingEnabled() const
{
    const KeyValueStore& defaults = m_services.defaults;
    return !defaults.contains(browserURLReadingKey) || defaults.boolValue(browserURLReadingKey);
}

void OnboardingState::saveBrowserURLReadingEnabled(bool enabled)
{
    // Where no address can be read, a switch the user cannot use must not change what a later
    // desktop that can would do.
    if (!canReadBrowserAddresses()) {
        return;
    }
    m_services.defaults.setValue(browserURLReadingKey, enabled);
}

} // namespace corvane::onboarding
