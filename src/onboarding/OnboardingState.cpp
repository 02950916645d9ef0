#include "onboarding/OnboardingState.h"

#include "brain/indexing/IndexingHub.h"
#include "foundation/KeyValueStore.h"
#include "foundation/SyncedKeyValueStore.h"
#include "foundation/Tasks.h"
#include "onboarding/DemoChat.h"
#include "redaction/RedactionSettings.h"

namespace corvane::onboarding {

OnboardingState::OnboardingState(OnboardingServices services, QObject* parent)
    : ObservableObject(parent)
    , m_services(std::move(services))
    , m_facts(m_services.deviceFacts())
    , m_device([this] { return m_facts.device; })
    , m_indexer(std::make_unique<BrainIndexer>(*this))
    , m_intake(std::make_unique<FileIntake>(*m_indexer))
{
    // A level shows as chosen only once the user chose one; until then the page proposes the
    // recommended one, whatever an earlier default stored.
    if (m_services.defaults.boolValue(DataSensitivityStore::explicitKey)) {
        selectedDataSensitivity.set(m_services.sensitivity.current());
    } else {
        m_sensitivityCounted = true;
    }
    freeStorageBytes.set(m_facts.homeFreeBytes.value_or(0));
    isICloudAvailable.set(m_services.host.isCloudStorageAvailable());
    selectedPrivacyMode.set(
        supportsBuiltInPrivateMode() ? OnboardingPrivacyMode::privateMode : OnboardingPrivacyMode::hybrid);
    const std::optional<OfflineModel> recommended = recommendedLocalModel();
    selectedLocalModelId.set(recommended ? recommended->id : QString());
    // The model pages show the runtime's states and downloads: its changes are this state's.
    OnboardingModelRuntime* models = &m_services.models;
    connect(models, &OnboardingModelRuntime::changed, this, &ObservableObject::sendWillChange);
    connect(models, &OnboardingModelRuntime::loadProgress, this, &OnboardingState::handleModelLoadProgress);
    connect(models, &OnboardingModelRuntime::loadCompleted, this, &OnboardingState::handleModelLoadCompleted);
    // A provider set up or a model chosen while the onboarding shows (from its own sheet) may be
    // one on this computer, which may answer before the privacy choice.
    connect(&m_services.synced, &KeyValueStore::changed, this, [this](const QString& key) {
        // The indexing lock's record changes twice a run and says nothing of the providers.
        if (key != brainBeingIndexedKey) {
            detach(refreshChatProviderPlace(), QStringLiteral("[Onboarding] Provider place"));
        }
    });
    m_watch.setInterval(500);
    connect(&m_watch, &QTimer::timeout, this, [this] { checkIndexingStatus(); });
    m_intake->droppedFileNames.subscribe(this, [this](const QStringList&) { filesDropped(); });
    m_intake->isIndexingComplete.subscribe(this, [this](const bool& complete) {
        if (complete) {
            intakeCompleted();
        }
    });
}

OnboardingState::~OnboardingState()
{
    *m_alive = false;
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
    std::optional<OnboardingChatMessage> answer = lastAnswer(fileIndexingChatMessages.get());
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
        if (*failed != configuredChatPreference() && chatModelChosenByUser()) {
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
    detach(demoChat().initializeDemoContent(m_services.defaults.stringValue(userRoleKey), configuredChatPreference()),
        QStringLiteral("[Onboarding] Demo chat set-up"));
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

} // namespace corvane::onboarding

#include "moc_OnboardingState.cpp"
