#pragma once

#include "foundation/Observable.h"
#include "onboarding/OnboardingModelRuntime.h"
#include "vocabulary/ModelPreference.h"

#include <QList>
#include <QString>
#include <QVariant>

#include <optional>

namespace corvane {
class KeyValueStore;
class SyncedKeyValueStore;
} // namespace corvane

namespace corvane::onboarding {

class OnboardingChoices;
class OnboardingDevice;
class OnDeviceModelHandOver;

/// The on-device model the private mode chats with: which one is chosen, what the chat and the
/// palette rows held before it was put on them, and how far its download and load have come. The
/// runtime's changes are this model's. GUI thread only.
class OnboardingModelChoice : public ObservableObject
{
    Q_OBJECT
public:
    OnboardingModelChoice(OnboardingModelRuntime& models, KeyValueStore& defaults, SyncedKeyValueStore& synced,
        bool tovaloEdition, const OnboardingDevice& device, const OnboardingChoices& choices,
        OnDeviceModelHandOver& handOver, QObject* parent = nullptr);

    Published<QString> selectedLocalModelId { this };
    Published<bool> localModelPreparationStarted { this, false };
    /// The runtime's last load report for the chosen model, 0 … 1.
    Published<double> mlxModelLoadProgress { this, 0.0 };

    /// The catalogue entry recommended for this machine's memory; none when the catalogue lacks it.
    std::optional<OfflineModel> recommendedLocalModel() const;
    /// The three cards, in their order, without those the catalogue lacks.
    QList<OnboardingLocalModelOption> onboardingLocalModelCards() const;
    std::optional<OfflineModel> selectedLocalModel() const;
    /// The chosen model as a chat row, when it can be had (on this computer, or with a download).
    std::optional<ModelPreference> selectedModelPreference() const;
    /// Chat and the command palette use the chosen on-device model once it is on this computer,
    /// when that model can be had; until then they keep what they hold. What they had before is
    /// kept so a later choice of the hybrid mode gives it back.
    void persistSelectedLocalModel();
    /// The chosen model is not on this computer yet while the chat waits for it: something else
    /// answers the chat meanwhile.
    bool isChatAwaitingSelectedModel() const;
    /// The hybrid mode's rows: where the chat row holds the on-device model (or nothing), what the
    /// user had before comes back, the default where they had nothing of their own.
    void restoreRowsBeforeOnDevice();
    /// Starts loading the chosen model unless it is already loading or loaded; the shown progress
    /// starts over on every ask. Nothing without a chosen model.
    void prepareSelectedModel();
    /// The runtime's load reports: only those naming the chosen model (by id or file name) count.
    void handleModelLoadProgress(const QString& modelId, const QVariant& progress);
    void handleModelLoadCompleted(const QString& modelId);

    OfflineModelState localModelState() const;
    bool isSelectedLocalModelReady() const;
    /// In private mode, the name of the chosen on-device model when it failed to load: nothing
    /// answers until it is retried or another is chosen.
    std::optional<QString> failedLocalModelName() const;
    double localModelInstallProgress() const;
    QString localModelInstallStatusLine() const;
    /// Why the chosen model failed, while it reads as failed and a reason is known.
    std::optional<QString> localModelFailureReason() const;
    QString localModelInstallProgressLine() const;
    QString localModelInstallFootnote() const;
    /// Private mode with the chosen model not loaded yet: the ask page shows its progress.
    bool shouldShowInlineModelProgress() const;

private:
    bool matchesSelectedModel(const QString& modelId) const;

    OnboardingModelRuntime& m_models;
    KeyValueStore& m_defaults;
    SyncedKeyValueStore& m_synced;
    bool m_tovaloEdition;
    const OnboardingDevice& m_device;
    const OnboardingChoices& m_choices;
    OnDeviceModelHandOver& m_handOver;
    QString m_lastPreparedLocalModelId;
    /// What the chat and palette rows held before the on-device model was put on them: going back
    /// to the hybrid mode gives them back instead of the program's default.
    struct RowsBeforeOnDevice
    {
        std::optional<ModelPreference> chat;
        std::optional<ModelPreference> palette;
    };
    std::optional<RowsBeforeOnDevice> m_rowsBeforeOnDevice;
};

} // namespace corvane::onboarding
