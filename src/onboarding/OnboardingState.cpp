#include "onboarding/OnboardingState.h"

#include "foundation/KeyValueStore.h"
#include "foundation/SyncedKeyValueStore.h"
#include "foundation/Tasks.h"
#include "onboarding/OnboardingDemoChat.h"
#include "onboarding/OnboardingFigures.h"
#include "redaction/RedactionSettings.h"

#include <QTimer>

namespace corvane::onboarding {

OnboardingState::OnboardingState(OnboardingServices services, QObject* parent)
    : ObservableObject(parent)
    , m_services(std::move(services))
    , m_completion(m_services.host, m_services.defaults, m_services.synced, m_services.tovaloEdition)
    , m_choices(m_services.host, m_services.defaults, m_services.sensitivity)
    , m_navigation(
          m_services.defaults, [this] { return m_choices.takesOnDevicePages(); }, [this] { m_completion.complete(); })
    , m_device(m_services.host, m_services.deviceFacts)
    , m_modelChoice(m_services.models, m_services.defaults, m_services.synced, m_services.tovaloEdition, m_device,
          m_choices, m_services.host.onDeviceModelHandOver())
    , m_chatModel(
          m_services.host, m_services.defaults, m_services.synced, m_services.tovaloEdition, m_choices, m_modelChoice)
    , m_brain(m_services.brains)
    , m_role(m_services.defaults, m_brain)
    , m_fileChat({ m_services.host, m_services.brains, m_brain, m_choices, m_modelChoice, m_chatModel, m_role })
    , m_permissions(m_services.host, m_services.defaults)
{
    // The pages observe the whole state: a change of any part is a change of it.
    for (ObservableObject* part : std::initializer_list<ObservableObject*> {
             &m_choices, &m_navigation, &m_device, &m_modelChoice, &m_chatModel, &m_brain, &m_role, &m_fileChat }) {
        connect(part, &ObservableObject::objectWillChange, this, &ObservableObject::sendWillChange);
    }
}

OnboardingState::~OnboardingState() = default;

void OnboardingState::nextPage()
{
    switch (m_navigation.currentPage.get()) {
    case BoardingPageNFEnum::dataSensitivityPage:
        continueAfterDataSensitivityChoice();
        return;
    case BoardingPageNFEnum::iCloudStoragePage:
        continueAfterStorageChoice();
        return;
    case BoardingPageNFEnum::privacyModePage:
        continueAfterPrivacyChoice();
        return;
    case BoardingPageNFEnum::completionPage:
        skipAction();
        return;
    case BoardingPageNFEnum::localModelChoicePage:
        beginSelectedModelPreparation();
        return;
    case BoardingPageNFEnum::localModelDownloadPage:
        continueAfterLocalModelDownload();
        return;
    case BoardingPageNFEnum::createBrainPage:
        finishCreateBrainFlow();
        return;
    default:
        m_navigation.moveToAdjacentPage(1);
        return;
    }
}

void OnboardingState::skipAction()
{
    m_completion.complete();
}

bool OnboardingState::supportsBuiltInPrivateMode() const
{
    return m_services.host.supportsBuiltInPrivateMode();
}

bool OnboardingState::isRedactionActive() const
{
    return m_services.redaction.readEnabled();
}

bool OnboardingState::reduceMotion() const
{
    return m_services.defaults.boolValue(reduceMotionKey);
}

void OnboardingState::continueAfterDataSensitivityChoice()
{
    // Applying marks the level explicit, which takes this page off the numbered path: the page
    // that follows is the one the user saw coming when they pressed Continue.
    const std::optional<BoardingPageNFEnum> target = m_navigation.pageAfterCurrent();
    m_choices.applyDataSensitivity();
    if (target) {
        m_navigation.goToPage(*target);
    } else {
        skipAction();
    }
}

void OnboardingState::continueAfterStorageChoice()
{
    const std::optional<BoardingPageNFEnum> target = m_navigation.pageAfterCurrent();
    m_choices.storeStorageChoice();
    if (target) {
        m_navigation.goToPage(*target);
    } else {
        skipAction();
    }
}

void OnboardingState::continueAfterPrivacyChoice()
{
    m_choices.markPrivacyModeChosen();
    // The choice may change the chat's model (the on-device one, or back to the user's own).
    detach(m_chatModel.refreshChatProviderPlace(), QStringLiteral("[Onboarding] Provider place"));
    if (m_choices.selectedPrivacyMode.get() == OnboardingPrivacyMode::hybrid || !supportsBuiltInPrivateMode()) {
        if (m_choices.selectedPrivacyMode.get() == OnboardingPrivacyMode::privateMode) {
            m_choices.selectedPrivacyMode.set(OnboardingPrivacyMode::hybrid);
        }
        m_modelChoice.restoreRowsBeforeOnDevice();
        m_navigation.goToPage(BoardingPageNFEnum::askBrainPage);
        return;
    }
    // Chosen in words: from now on no feature may reach the maker's service, whether or not the
    // model is ever installed.
    m_modelChoice.persistSelectedLocalModel();
    m_device.refreshDeviceReadiness();
    m_navigation.goToPage(BoardingPageNFEnum::deviceCheckPage);
}

void OnboardingState::handleConsentDeclined()
{
    if (!m_choices.declineConsent() || !m_modelChoice.selectedLocalModelId.get().isEmpty()) {
        return;
    }
    if (const std::optional<OfflineModel> recommended = m_modelChoice.recommendedLocalModel()) {
        m_modelChoice.selectedLocalModelId.set(recommended->id);
    }
}

double OnboardingState::storageReadinessScore() const
{
    const std::optional<OfflineModel> model = m_modelChoice.selectedLocalModel();
    return figures::storageReadinessScore(
        m_device.freeStorageBytes.get(), model ? std::optional<qint64>(model->fileSizeBytes) : std::nullopt);
}

bool OnboardingState::isStorageReadinessLow() const
{
    return figures::storageScoreIsLow(storageReadinessScore());
}

QString OnboardingState::deviceRecommendationHeadline() const
{
    const std::optional<OfflineModel> model = m_modelChoice.recommendedLocalModel();
    return figures::recommendationHeadline(model ? std::optional<QString>(model->name) : std::nullopt);
}

void OnboardingState::beginSelectedModelPreparation()
{
    if (!m_modelChoice.selectedLocalModel()) {
        return;
    }
    m_modelChoice.persistSelectedLocalModel();
    // The download page asks for preparation each time it is shown: moving to the page it is on
    // would build it anew and ask again, without end.
    if (m_navigation.currentPage.get() != BoardingPageNFEnum::localModelDownloadPage) {
        m_navigation.goToPage(BoardingPageNFEnum::localModelDownloadPage);
    }
    m_modelChoice.prepareSelectedModel();
}

void OnboardingState::continueToAskBrainWhileInstalling()
{
    m_navigation.goToPage(BoardingPageNFEnum::askBrainPage);
}

void OnboardingState::continueAfterLocalModelDownload()
{
    m_navigation.goToPage(BoardingPageNFEnum::askBrainPage);
}

void OnboardingState::chooseAnotherLocalModel()
{
    m_navigation.goToPage(BoardingPageNFEnum::localModelChoicePage);
}

OnboardingDemoChat& OnboardingState::demoChat()
{
    if (!m_demoChat) {
        m_roleContent = std::make_unique<OnboardingRoleContentLoader>();
        m_demoChat = std::make_unique<OnboardingDemoChat>(m_services.host.chatProviders(), *m_roleContent);
    }
    return *m_demoChat;
}

void OnboardingState::initializeDemoContent()
{
    detach(demoChat().initializeDemoContent(
               m_services.defaults.stringValue(OnboardingRole::userRoleKey), m_chatModel.configuredChatPreference()),
        QStringLiteral("[Onboarding] Demo chat set-up"));
}

std::optional<QString> OnboardingState::providerFailure() const
{
    // The latest answer of each chat tells whether its provider answers by now.
    const auto lastAnswer = [](const QList<OnboardingChatMessage>& messages) -> std::optional<OnboardingChatMessage> {
        for (auto it = messages.crbegin(); it != messages.crend(); ++it) {
            if (!it->isUser && !it->isLoading) {
                return *it;
            }
        }
        return std::nullopt;
    };
    // The new brain's chat comes after the demo's on the road, so its answer is the later word: a
    // demo answer that failed before the user set a model up no longer counts once the brain answered.
    std::optional<OnboardingChatMessage> answer = lastAnswer(m_fileChat.fileIndexingChatMessages.get());
    if (!answer && m_demoChat) {
        answer = lastAnswer(m_demoChat->chatMessages.get());
    }
    if (!answer || !answer->failure) {
        return std::nullopt;
    }
    // A failure speaks for the model that gave it, as things were then: once the user set up
    // another one for the chat, or the on-device model that was missing has loaded since, nothing
    // is known to be missing, though no answer came after. Another mode's default model is no
    // set-up: it has not answered yet either.
    if (const std::optional<ModelPreference>& failed = answer->failedModel) {
        if (*failed != m_chatModel.configuredChatPreference() && m_chatModel.chatModelChosenByUser()) {
            return std::nullopt;
        }
        if (modelPreference::isCorvaneOffline(*failed)
            && m_services.models.state(failed->model) == OfflineModelState::loaded) {
            return std::nullopt;
        }
    }
    return answer->failure;
}

void OnboardingState::openAIProviders()
{
    m_services.host.openAIProviders();
}

bool OnboardingState::openSystemSettings()
{
    if (m_permissions.isAppTrusted()) {
        nextPage();
        return true;
    }
    return m_permissions.requestAccess();
}

void OnboardingState::createBrains()
{
    m_brain.createStarterBrains();
    m_services.host.createDemoSupportBrainIfNeeded();
    QTimer::singleShot(0, this, [this] { nextPage(); });
}

void OnboardingState::finishCreateBrainFlow()
{
    if (!m_brain.hasImportedSources() || !m_brain.ensureOnboardingBrainCreatedIfNeeded()) {
        return;
    }
    skipCreateBrainStep();
}

void OnboardingState::skipCreateBrainStep()
{
    m_navigation.moveToAdjacentPage(1);
}

} // namespace corvane::onboarding

#include "moc_OnboardingState.cpp"
