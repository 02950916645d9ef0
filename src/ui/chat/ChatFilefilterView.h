#pragma once

#include <QPointer>
#include <QWidget>

#include <functional>

class QShortcut;

namespace corvane {
class FileChooser;
}

namespace corvane::chat {
class ComposerSessionState;
class ViewModel;
} // namespace corvane::chat

namespace corvane::ui {

class IconBorderButtonLumenoView;

/// What the composer's file button reaches: where files are chosen and the brain's file filter.
struct ChatFileFilterServices
{
    /// Required: asks for the files attached to a message in the general chat.
    FileChooser* chooser = nullptr;
    /// Opens the filter of the selected brain's files (its picks go to the chat's file filter and
    /// attached files), over `parent`'s window.
    std::function<void(QWidget* parent)> openFilterSheet;
};

/// The first button of the composer's tool row. In the general chat (no brain) it is "plus": the
/// chosen files replace the files attached to the next message (a cancelled choice changes
/// nothing). In a chat with a brain it opens the brain's file filter. The role follows the chat
/// at every change; Ctrl+F presses whichever is shown.
class ChatFilefilterView : public QWidget
{
    Q_OBJECT
public:
    ChatFilefilterView(chat::ViewModel& session, chat::ComposerSessionState& shared, ChatFileFilterServices services,
        QWidget* parent = nullptr);

    /// True while the button filters the brain's files; false while it adds files.
    bool isFilterButton() const { return m_filter; }
    IconBorderButtonLumenoView* button() const { return m_button; }
    QShortcut* shortcut() const { return m_shortcut; }

private:
    void refresh();
    void activate();

    QPointer<chat::ViewModel> m_session;
    QPointer<chat::ComposerSessionState> m_shared;
    ChatFileFilterServices m_services;
    IconBorderButtonLumenoView* m_button = nullptr;
    QShortcut* m_shortcut;
    bool m_filter = false;
    bool m_built = false;
    bool m_refreshQueued = false;
};

} // namespace corvane::ui
