#pragma once

#include "chat/screen/ChatScreenModel.h"
#include "ui/chat/screen/ChatGPTContentView.h"

#include <QWidget>

class QLabel;
class QVBoxLayout;

namespace corvane::ui {

class ChatSettingsView;
class RightSideBarContexts;

/// The chat column of the main window: the chat screen of the open thread, the chat settings
/// panel beside it while switched on, the references side bar over the chat's right edge while a
/// reply's references are open, and the session's short messages over all of them. It owns the
/// screen's model.
class ChatMessageLumenoView : public QWidget
{
    Q_OBJECT
public:
    ChatMessageLumenoView(
        chat::ChatScreenServices services, ComposerFactory composer, RenderServices render, QWidget* parent = nullptr);

    chat::ChatScreenModel& model() { return *m_model; }
    ChatGPTContentView* content() const { return m_content; }
    ChatSettingsView* settingsPanel() const { return m_settings; }
    /// The references side bar; none while it is closed.
    RightSideBarContexts* referencesPanel() const;
    /// The session's messages shown over the chat (texts, oldest first).
    QStringList bannerTexts() const;
    /// Makes the composer's settings button (`flag`) open and close this screen's settings panel,
    /// as the header's gear does; the two always agree.
    void followSettingsButton(Published<bool>& flag);
    /// Draws the references side bar in the popover card laid over the chat's right edge, as the
    /// classic chat window shows it, instead of in a column that narrows the chat.
    void showReferencesInCard() { m_referencesInCard = true; }
    /// The card that holds the references side bar; none while it is closed or drawn as a column.
    QWidget* referencesCard() const { return m_referencesCard.data(); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void refreshSettingsPanel();
    void refreshMessages();
    void refreshReferencesPanel();
    void placeOverlays();

    chat::ChatScreenModel* m_model = nullptr;
    ChatGPTContentView* m_content = nullptr;
    ChatSettingsView* m_settings = nullptr;
    RenderServices m_render;
    QPointer<RightSideBarContexts> m_references;
    QPointer<QWidget> m_referencesCard;
    bool m_referencesInCard = false;
    QWidget* m_messages = nullptr;
    QVBoxLayout* m_messagesLayout = nullptr;
    QList<QUuid> m_bannerIds;
};

/// The main window's chat screen: what its chat route shows for an open thread.
ChatMessageLumenoView* makeMainWindowChatHost(
    chat::ChatScreenServices services, ComposerFactory composer, RenderServices render, QWidget* parent = nullptr);

} // namespace corvane::ui
