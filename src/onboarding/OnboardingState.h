#pragma once

#include "foundation/Observable.h"
#include "onboarding/DeviceReadinessFacts.h"
#include "onboarding/OnboardingBrain.h"
#include "onboarding/OnboardingChatModel.h"
#include "onboarding/OnboardingChoices.h"
#include "onboarding/OnboardingCompletion.h"
#include "onboarding/OnboardingDevice.h"
#include "onboarding/OnboardingFileChat.h"
#include "onboarding/OnboardingHost.h"
#include "onboarding/OnboardingModelChoice.h"
#include "onboarding/OnboardingNavigation.h"
#include "onboarding/OnboardingPermissions.h"
#include "onboarding/OnboardingRole.h"

#include <QString>

#include <memory>
#include <optional>

namespace corvane {
class HttpClient;
class KeyValueStore;
class RedactionSettings;
class SyncedKeyValueStore;
} // namespace corvane

namespace corvane::onboarding {

class OnboardingDemoChat;
class OnboardingRoleContentLoader;

/// What one onboarding state is built over; all required.
struct OnboardingServices
{
    OnboardingHost& host;
    /// The onboarding brain's record, runs and answers.
    OnboardingBrainBackend& brains;
    KeyValueStore& defaults;
    SyncedKeyValueStore& synced;
    DataSensitivityStore& sensitivity;
    /// The redaction switch the sensitivity level sets; read for what the pages claim.
    const RedactionSettings& redaction;
    /// The machine's processor, memory, free space and system name.
    DeviceReadinessSource deviceFacts;
    /// The on-device models private mode chats with.
    OnboardingModelRuntime& models;
    /// The program's HTTP client (the testimonials page downloads its quotes through it).
    HttpClient& http;
    /// The Tovalo edition picks other default models.
    bool tovaloEdition = false;
};

/// The state of one onboarding window. Every page observes it; each part keeps its own state
/// (the road, the choices, the device, the on-device model, the chat model, the brain, the file
/// chat, the role, the permissions), and what is left here are the steps that move more than one
/// of them at once (a page's forward action, the privacy choice). It lives as long as the window;
/// work that must outlive the window (the example brain) is handed to the host. GUI thread only.
class OnboardingState : public ObservableObject
{
    Q_OBJECT
public:
    explicit OnboardingState(OnboardingServices services, QObject* parent = nullptr);
    ~OnboardingState() override;

    /// The user defaults the choices are stored in (the role page's role model writes there too).
    KeyValueStore& defaults() const { return m_services.defaults; }
    HttpClient& http() const { return m_services.http; }

    OnboardingNavigation& navigation() { return m_navigation; }
    const OnboardingNavigation& navigation() const { return m_navigation; }
    OnboardingChoices& choices() { return m_choices; }
    const OnboardingChoices& choices() const { return m_choices; }
    OnboardingDevice& device() { return m_device; }
    const OnboardingDevice& device() const { return m_device; }
    OnboardingModelChoice& modelChoice() { return m_modelChoice; }
    const OnboardingModelChoice& modelChoice() const { return m_modelChoice; }
    OnboardingChatModel& chatModel() { return m_chatModel; }
    const OnboardingChatModel& chatModel() const { return m_chatModel; }
    OnboardingBrain& brain() { return m_brain; }
    const OnboardingBrain& brain() const { return m_brain; }
    OnboardingRole& role() { return m_role; }
    const OnboardingRole& role() const { return m_role; }
    OnboardingFileChat& fileChat() { return m_fileChat; }
    const OnboardingFileChat& fileChat() const { return m_fileChat; }
    OnboardingPermissions& permissions() { return m_permissions; }
    const OnboardingPermissions& permissions() const { return m_permissions; }

    // ---- the steps that move several parts ----
    /// The current page's forward action.
    void nextPage();
    /// Ends the onboarding at once.
    void skipAction();
    bool supportsBuiltInPrivateMode() const;
    /// Whether smart redaction is on now (the welcome page claims it only then).
    bool isRedactionActive() const;
    /// The program's reduce-motion setting: decorative loops show their last frame.
    bool reduceMotion() const;
    static inline const QString reduceMotionKey = QStringLiteral("reduceMotion");

    /// Applies the chosen level and shows the page that followed this one before applying it.
    void continueAfterDataSensitivityChoice();
    /// Stores "brainStorage" (cloud only when chosen and available) and goes on.
    void continueAfterStorageChoice();
    /// Hybrid (or a machine without an on-device engine): cloud defaults and the ask page;
    /// private: the device check.
    void continueAfterPrivacyChoice();
    /// Back to the private mode where this machine has it, with the recommended model when none
    /// is chosen.
    void handleConsentDeclined();

    /// The free space against the chosen model's download.
    double storageReadinessScore() const;
    /// Under 0.4 the storage row is drawn as a warning.
    bool isStorageReadinessLow() const;
    QString deviceRecommendationHeadline() const;

    /// Stores the choice, shows the download page and starts loading the model unless that model
    /// is already loading or loaded. Nothing without a chosen model.
    void beginSelectedModelPreparation();
    void continueToAskBrainWhileInstalling();
    void continueAfterLocalModelDownload();
    /// Back to the model choice, for a model that failed to load (its Install prepares the new one).
    void chooseAnotherLocalModel();

    /// The see-in-action page's chat with a simulated brain; made on first use.
    OnboardingDemoChat& demoChat();
    /// Chooses the demo for the stored role and prepares its provider on the onboarding's chat
    /// model (the on-device one in private mode).
    void initializeDemoContent();
    /// What keeps the onboarding's answers from coming: the provider's words for the latest
    /// failed answer of either chat (possibly empty); none while no answer has failed.
    std::optional<QString> providerFailure() const;
    /// Opens the AI Providers sheet over the onboarding window.
    void openAIProviders();

    /// The Accessibility step's button: goes on when trusted; otherwise lets the desktop ask and
    /// opens its settings. Returns false when this desktop can do neither (the page then shows
    /// how to turn access on).
    bool openSystemSettings();

    /// Makes the starter brains, then the example brain, and on to the next page on the next
    /// loop turn.
    void createBrains();
    /// "Create Brain": only with imported sources and a brain, then on along the page graph.
    void finishCreateBrainFlow();
    void skipCreateBrainStep();

private:
    OnboardingServices m_services;
    OnboardingCompletion m_completion;
    OnboardingChoices m_choices;
    OnboardingNavigation m_navigation;
    OnboardingDevice m_device;
    OnboardingModelChoice m_modelChoice;
    OnboardingChatModel m_chatModel;
    OnboardingBrain m_brain;
    OnboardingRole m_role;
    OnboardingFileChat m_fileChat;
    OnboardingPermissions m_permissions;
    std::unique_ptr<OnboardingRoleContentLoader> m_roleContent;
    std::unique_ptr<OnboardingDemoChat> m_demoChat;
};

} // namespace corvane::onboarding
