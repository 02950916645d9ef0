#pragma once

#include "brain/filelist/BrainChatFileFilterModel.h"

#include <QPointer>

namespace corvane::chat {

class ComposerSessionState;
class ViewModel;

/// The chat's two lists a file filter sheet writes: the session's brain-search filter and the
/// composer's attached files. A session or composer that is gone reads as empty and takes nothing.
class ChatFileFilterSelection : public FileFilterSelection
{
public:
    ChatFileFilterSelection(ViewModel& session, ComposerSessionState& composer);

    QStringList filterPaths() const override;
    QStringList attachments() const override;
    void setSelection(const QStringList& filterPaths, const QStringList& attachments) override;

private:
    QPointer<ViewModel> m_session;
    QPointer<ComposerSessionState> m_composer;
};

} // namespace corvane::chat
