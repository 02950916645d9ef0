#pragma once

#include "ai/offline/OfflineModelCatalogue.h"
#include "vocabulary/ModelPreference.h"

#include <QObject>
#include <QString>

#include <map>
#include <optional>

namespace corvane {
class KeyValueStore;
class SyncedKeyValueStore;
} // namespace corvane

namespace corvane::onboarding {

class OnboardingModelRuntime;

/// Puts the on-device model on the chat and palette rows once its files are on this computer.
/// Until then the rows keep what the user had (a provider they set up goes on answering), and a
/// row the user changed in the meantime is theirs: it is left alone when the model arrives.
///
/// A row on the maker's service was never the user's choice (a fresh install seeds every row
/// with it): once the user chose to keep everything on this computer it goes to the on-device
/// model at once, downloaded or not, and the indexing row to the full-text search, so no feature
/// sends anything to the cloud before the user chooses a provider; where the model is missing
/// the feature says so. Those rows go back when the user leaves the private road. It
/// lives as long as the program, so a download finished after the onboarding window has closed
/// (from the Offline AI preferences, or a Retry) still moves the rows; the wait is kept in the
/// settings, so a later launch goes on with it. GUI thread only.
class OnDeviceModelHandOver : public QObject
{
    Q_OBJECT
public:
    OnDeviceModelHandOver(OnboardingModelRuntime& models, KeyValueStore& defaults, SyncedKeyValueStore& synced,
        bool tovaloEdition, QObject* parent = nullptr);

    /// The rows move to `model` now when it is on this computer, else when it arrives, each only
    /// if it still holds what it holds now. True when they moved now.
    bool awaitModel(const OfflineModel& model);
    /// Nothing moves any more (the user chose the hybrid mode, or another model), and the rows
    /// taken from the maker's service get back what they held, where they still hold the model.
    void forget();
    /// The model the rows wait for, if any.
    std::optional<QString> awaitedModelId() const;
    /// The settings key of the wait: the model's id and the rows as they were when it began.
    static inline const QString awaitedKey = QStringLiteral("onDeviceModelAwaited");
    /// The settings key of the rows taken from the maker's service: each feature with its row before.
    static inline const QString claimedKey = QStringLiteral("onDeviceRowsClaimed");
    /// The model's files are here and nothing says it failed: the rows may follow it.
    static bool hasArrived(const OnboardingModelRuntime& models, const OfflineModel& model);

private:
    /// Moves every row on the maker's service to `model` (the indexing row to the full-text
    /// search), and a row taken before to the newly chosen model.
    void claimServiceRows(const OfflineModel& model);
    void moveRowsIfArrived();
    void restore();
    void store();

    OnboardingModelRuntime& m_models;
    KeyValueStore& m_defaults;
    SyncedKeyValueStore& m_synced;
    bool m_tovaloEdition;
    struct Awaited
    {
        OfflineModel model;
        std::optional<ModelPreference> chat;
        std::optional<ModelPreference> palette;
    };
    std::optional<Awaited> m_awaited;
    /// Feature key to the row it held before it was taken (none: it held nothing).
    std::map<QString, std::optional<ModelPreference>> m_claimed;
};

} // namespace corvane::onboarding
