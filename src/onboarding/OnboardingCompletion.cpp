#include "onboarding/OnboardingCompletion.h"

#include "ai/factory/FeatureModelStorage.h"
#include "foundation/DebugLog.h"
#include "foundation/KeyValueStore.h"
#include "foundation/SyncedKeyValueStore.h"
#include "onboarding/OnboardingHost.h"

namespace corvane::onboarding {

void OnboardingCompletion::complete()
{
    // Completion closes the window; a second click arriving before it has gone does nothing.
    if (m_completed) {
        return;
    }
    m_completed = true;
    print(QStringLiteral("[Onboarding] Completing"));
    m_host.createDemoSupportBrainIfNeeded();
    m_defaults.setValue(pendingIntroductionKey, true);
    m_defaults.setValue(introductionHandledKey, true);
    OnboardingMainWindowRequest request;
    request.model = FeatureModelStorage(m_synced, &m_defaults, m_tovaloEdition).getDefaultChatModel().model;
    OnboardingHost& host = m_host;
    // The window (and this state with it) goes first; the host opens the main window on the next
    // turn of the event loop.
    host.closeOnboardingWindow();
    host.openMainWindow(request);
}

} // namespace corvane::onboarding
