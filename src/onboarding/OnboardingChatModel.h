#pragma once

#include "foundation/Observable.h"
#include "onboarding/RoleContent.h"
#include "vocabulary/ModelPreference.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <optional>

namespace corvane {
class KeyValueStore;
class SyncedKeyValueStore;
} // namespace corvane

namespace corvane::onboarding {

class OnboardingChoices;
class OnboardingHost;
class OnboardingModelChoice;

/// Which model the onboarding's chats answer with, whether the user chose it, and whether it runs
/// on this computer (which decides what may be asked before the privacy choice). GUI thread only.
class OnboardingChatModel : public ObservableObject
{
    Q_OBJECT
public:
    OnboardingChatModel(OnboardingHost& host, KeyValueStore& defaults, SyncedKeyValueStore& synced, bool tovaloEdition,
        const OnboardingChoices& choices, const OnboardingModelChoice& modelChoice, QObject* parent = nullptr);

    /// The model the onboarding's chats answer with: the chosen on-device model in private mode
    /// (while private mode is only preselected, a provider the user set up for the chat takes its
    /// place), else the stored chat model or the default.
    ModelPreference configuredChatPreference() const;
    /// Whether the user chose the stored chat model themselves (a provider set up for the chat),
    /// rather than the program's seeded default or the on-device model.
    bool chatModelChosenByUser() const;
    /// The provider the user set up for the chat, by its title, when a failed answer was asked of
    /// it: a sheet is set and the provider did not answer. None when the answer was asked of the
    /// program's default or an on-device model, which no provider sheet sets.
    std::optional<QString> chosenProviderOf(const OnboardingChatMessage& failed) const;
    /// While the chat waits for the chosen on-device model to reach this computer, the sentence
    /// that names the provider of the user's that answers the chat meanwhile; none otherwise.
    std::optional<QString> answererUntilModelArrives() const;
    /// The chat feature's stored model, or the empty preference.
    ModelPreference getEngine(const QString& feature = QStringLiteral("indexingModel")) const;
    /// Whether a question may be asked now: sources indexed, and hybrid, the model loaded, or a
    /// provider on this computer that answers for the chat.
    bool canAskQuestionsNow(bool hasImportedSources, bool indexingComplete) const;
    /// The chat's provider is one of this computer's own (a server at a loopback address, not a
    /// cloud service): questions to it send nothing off the machine, whatever the privacy choice.
    bool chatProviderOnThisComputer() const;
    /// Looks again where the chat's provider answers; the pages ask when they show, and every
    /// change of the saved choices asks too.
    QCoro::Task<void> refreshChatProviderPlace();

private:
    OnboardingHost& m_host;
    KeyValueStore& m_defaults;
    SyncedKeyValueStore& m_synced;
    bool m_tovaloEdition;
    const OnboardingChoices& m_choices;
    const OnboardingModelChoice& m_modelChoice;
    /// The chat model last found answering at a loopback address, if it was.
    std::optional<ModelPreference> m_providerHere;
    bool m_checkingProviderPlace = false;
    bool m_providerPlaceStale = false;
};

} // namespace corvane::onboarding
