/*
 * Bundles what a chat input is built from; the composer state is made on first request and then
 * reused, so separate calls share it.
 */
#include "app/AppDelegate.h"

#include "chat/ViewModel.h"
#include "chat/composer/ChatInputModel.h"
#include "chat/composer/WorkflowLookup.h"
#include "foundation/UserDefaults.h"
#include "store/StoreStacks.h"

namespace corvane {

chat::ComposerSessionState& AppDelegate::composerState()
{
    if (!m_composerState) {
        m_composerState = std::make_unique<chat::ComposerSessionState>();
    }
    return *m_composerState;
}

chat::ChatInputServices AppDelegate::composerServices(chat::ChatInputMode mode)
{
    chat::ChatInputServices services;
    // Session and shared state go in by address, so they must outlive the composer; the workflow
    // lookup is new on each call.
    services.session = &chatSession();
    services.shared = &composerState();
    services.mode = mode;
    services.workflows = std::make_shared<chat::SqliteWorkflowLookup>(m_stores->main().filePath());
    services.defaults = m_environment.defaults.get();
    services.notifications = m_environment.notifications.get();
    return services;
}

} // namespace corvane
