#pragma once

#include "ai/offline/OfflineModelCatalogue.h"
#include "vocabulary/ModelPreference.h"

#include <QObject>
#include <QString>

#include <optional>

namespace corvane {
class KeyValueStore;
class SyncedKeyValueStore;
} // namespace corvane

namespace corvane::onboarding {

class OnboardingModelRuntime;

/// Puts the on-device model on the chat and palette rows once its files are on this computer.
/// Until then the rows keep what the user had (a provider they set up goes on answering), and a
/// row the user changed in the meantime is theirs: it is left alone when the model arrives. It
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
    /// Nothing moves any more (the user chose the hybrid mode, or another model).
    void forget();
    /// The model the rows wait for, if any.
    std::optional<QString> awaitedModelId() const;
    /// The settings key of the wait: the model's id and the rows as they were when it began.
    static inline const QString awaitedKey = QStringLiteral("onDeviceModelAwaited");
    /// The model's files are here and nothing says it failed: the rows may follow it.
    static bool hasArrived(const OnboardingModelRuntime& models, const OfflineModel& model);

private:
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
};

} // namespace corvane::onboarding
