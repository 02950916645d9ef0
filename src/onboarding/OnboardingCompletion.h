#pragma once

#include <QString>

namespace corvane {
class KeyValueStore;
class SyncedKeyValueStore;
} // namespace corvane

namespace corvane::onboarding {

class OnboardingHost;

/// The onboarding's end: the support brain, the assistant's introduction marks, and the hand-over
/// from the onboarding window to the main window, once only. GUI thread only.
class OnboardingCompletion
{
public:
    OnboardingCompletion(OnboardingHost& host, KeyValueStore& defaults, SyncedKeyValueStore& synced, bool tovaloEdition)
        : m_host(host)
        , m_defaults(defaults)
        , m_synced(synced)
        , m_tovaloEdition(tovaloEdition)
    { }

    /// Closes the onboarding window (this state goes with it) and opens the main window.
    void complete();

    static inline const QString pendingIntroductionKey = QStringLiteral("pendingAssistantIntroductionV1");
    static inline const QString introductionHandledKey = QStringLiteral("assistantIntroHandledV1");

private:
    OnboardingHost& m_host;
    KeyValueStore& m_defaults;
    SyncedKeyValueStore& m_synced;
    bool m_tovaloEdition;
    bool m_completed = false;
};

} // namespace corvane::onboarding
