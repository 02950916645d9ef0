#pragma once

#include "ai/offline/DeviceInfo.h"
#include "foundation/Observable.h"
#include "onboarding/DeviceReadiness.h"
#include "onboarding/OnboardingHost.h"
#include "onboarding/OnboardingPages.h"
#include "redaction/DataSensitivity.h"
#include "vocabulary/ModelPreference.h"

#include <QPointer>
#include <QString>

#include <optional>

namespace corvane {
class KeyValueStore;
class RedactionSettings;
class SyncedKeyValueStore;
} // namespace corvane

namespace corvane::onboarding {

/// What one onboarding state is built over; all required.
struct OnboardingServices
{
    OnboardingHost& host;
    KeyValueStore& defaults;
    SyncedKeyValueStore& synced;
    DataSensitivityStore& sensitivity;
    /// The redaction switch the sensitivity level sets; read for what the pages claim.
    const RedactionSettings& redaction;
    /// The machine's processor, memory, free space and system name.
    DeviceReadinessSource deviceFacts;
    /// The Tovalo edition picks other default models.
    bool tovaloEdition = false;
};

/// The state of one onboarding window: the page on screen, the user's choices and what the pages
/// show. Every page observes this one object and calls its operations; it lives as long as the
/// window. Work that must outlive the window (the example brain) is handed to the host. The
/// operations are grouped by topic, one source file each. GUI thread only.
class OnboardingState : public ObservableObject
{
    Q_OBJECT
public:
    explicit OnboardingState(OnboardingServices services, QObject* parent = nullptr);
    ~OnboardingState() override;

    /// The user defaults the choices are stored in (the role page's role model writes there too).
    KeyValueStore& defaults() const { return m_services.defaults; }

    // ---- page order and navigation ----
    Published<BoardingPageNFEnum> currentPage { this, BoardingPageNFEnum::welcomePage };
    /// Whether the last change of `currentPage` asked for the page fade (the fall-back to the
    /// first page of an earlier design did not).
    bool isPageChangeAnimated() const { return m_pageChangeAnimated; }
    /// Welcome, data sensitivity (until a level was chosen explicitly), storage.
    QList<BoardingPageNFEnum> visiblePages() const;
    /// "Step i of n" on the numbered path, "Setup" elsewhere.
    QString stepLabel(BoardingPageNFEnum page) const;
    /// The current page's forward action.
    void nextPage();
    /// One page back: along the numbered path, or the page graph's Back elsewhere; nothing on the
    /// first page.
    void previousPage();
    /// Ends the onboarding at once.
    void skipAction();
    bool supportsBuiltInPrivateMode() const;
    /// Whether smart redaction is on now (the welcome page claims it only then).
    bool isRedactionActive() const;
    /// The program's reduce-motion setting: decorative loops show their last frame.
    bool reduceMotion() const;
    static inline const QString reduceMotionKey = QStringLiteral("reduceMotion");
    bool isEnableAccessPage() const { return currentPage.get() == BoardingPageNFEnum::superCommandPage; }
    bool isBrowserPermissionPage() const { return currentPage.get() == BoardingPageNFEnum::browserPermissionPage; }
    bool isBrainCreatePage() const { return currentPage.get() == BoardingPageNFEnum::createBrainPage; }

    // ---- choice steps ----
    Published<OnboardingPrivacyMode> selectedPrivacyMode { this, OnboardingPrivacyMode::privateMode };
    Published<DataSensitivityLevel> selectedDataSensitivity { this, DataSensitivityLevel::professional };
    Published<OnboardingStorageOption> selectedStorageOption { this, OnboardingStorageOption::icloud };
    Published<bool> isICloudAvailable { this, false };
    Published<bool> showDataSharingConsentSheet { this, false };
    std::optional<QString> pendingConsentMessage;

    /// Applies the chosen level and shows the page that followed this one before applying it.
    void continueAfterDataSensitivityChoice();
    /// Stores "brainStorage" (cloud only when chosen and available) and goes on.
    void continueAfterStorageChoice();
    /// Hybrid (or a machine without an on-device engine): cloud defaults and the ask page;
    /// private: the device check.
    void continueAfterPrivacyChoice();
    /// Asks the host again whether cloud storage is available (the storage page does on appear);
    /// an unavailable cloud moves a cloud selection to local.
    void refreshCloudAvailability();
    void handleConsentAccepted();
    void handleConsentDeclined();

    // ---- role inference and completion ----
    Published<QString> inferredUserRole { this };
    /// Infers the role from `text` and the source names, only while no role is stored.
    void inferUserRoleIfNeeded(const QString& text);
    /// The role title for a text (the first keyword found, "Other" without one).
    static QString roleForText(const QString& lowerCasedText);
    /// The role content id of a role title; exact case, "other" for anything else.
    static QString mapRoleTitleToId(const QString& title);
    /// The chat feature's stored model, or the empty preference.
    ModelPreference getEngine(const QString& feature = QStringLiteral("indexingModel"));

    // ---- device readiness and the on-device model ----
    Published<QString> selectedLocalModelId { this };
    Published<qint64> freeStorageBytes { this, 0 };
    /// The default on-device chat model for `memoryGiB` of memory (12 and 20 GiB thresholds).
    static QString defaultLocalModelId(double memoryGiB);
    void refreshDeviceReadiness();

    static inline const QString brainStorageKey = QStringLiteral("brainStorage");
    static inline const QString userRoleKey = QStringLiteral("userRole");
    static inline const QString pendingIntroductionKey = QStringLiteral("pendingAssistantIntroductionV1");
    static inline const QString introductionHandledKey = QStringLiteral("assistantIntroHandledV1");

private:
    void goToPage(BoardingPageNFEnum page, bool animated = true);
    /// The page after the current one on the numbered path, as the list stands now.
    std::optional<BoardingPageNFEnum> pageAfterCurrent() const;
    void moveToAdjacentPage(int offset);
    void completeOnboarding();
    void configureHybridDefaultsIfNeeded();
    /// The names of the onboarding brain's sources, read by role inference.
    QStringList onboardingSourceDisplayNames() const;

    OnboardingServices m_services;
    DeviceInfo m_device;
    bool m_pageChangeAnimated = true;
    bool m_completed = false;
};

} // namespace corvane::onboarding
