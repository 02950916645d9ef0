/*
 * Reads and replaces a chat's two file lists directly in their owners and keeps no copy, so a read
 * reflects whatever the session or composer holds at that moment.
 */
#include "chat/composer/ChatFileFilterSelection.h"

#include "chat/ViewModel.h"
#include "chat/composer/MentionEditorModel.h"

namespace corvane::chat {

ChatFileFilterSelection::ChatFileFilterSelection(ViewModel& session, ComposerSessionState& composer)
    : m_session(&session)
    , m_composer(&composer)
{ }

QStringList ChatFileFilterSelection::filterPaths() const
{
    return m_session ? m_session->session().fileFilterSelected : QStringList();
}

QStringList ChatFileFilterSelection::attachments() const
{
    return m_composer ? m_composer->droppedFiles.get() : QStringList();
}

void ChatFileFilterSelection::setSelection(const QStringList& filterPaths, const QStringList& attachments)
{
    // The two guards are independent: one list is still written when the other's owner is gone.
    if (m_session) {
        m_session->session().fileFilterSelected = filterPaths;
    }
    if (m_composer) {
        m_composer->droppedFiles.set(attachments);
    }
}

} // namespace corvane::chat
