#pragma once

#include "chat/ChatListModel.h"

#include <QPointer>
#include <QVariantAnimation>
#include <QWidget>

class QLabel;
class QMenu;

namespace corvane {
class AlertService;
}

namespace corvane::ui {

class IconButtonLumenoView;

/// One thread of the thread list as a card: title, preview, message count, time since the last
/// update, a trash button while hovered and a menu to clear or delete it, each after a
/// confirmation. In select mode a click ticks the card instead of opening the thread.
class ChatThreadCardView : public QWidget
{
    Q_OBJECT
public:
    struct Inputs
    {
        chat::ChatData chatData;
        int messageCount = 0;
        QString timeAgo;
        bool isSelectMode = false;
        bool isChecked = false;
    };

    ChatThreadCardView(Inputs inputs, AlertService* alerts, QWidget* parent = nullptr);

    const chat::ChatData& chatData() const { return m_inputs.chatData; }
    /// Writes the time since the thread's last update again, as the clock moves on.
    void showTimeAgo(const QString& text);
    bool isHovered() const { return m_hovered; }
    /// Whether the left button went down on this card and has not come up yet: the list is not
    /// made anew under a held card.
    bool isPressed() const { return m_pressed; }
    bool isChecked() const { return m_inputs.isChecked; }
    QColor cardBorderColor() const;
    qreal borderWidth() const;
    IconButtonLumenoView* trashButton() const { return m_trash; }
    QString previewText() const;
    /// The context menu's entries (none in select mode).
    QMenu* makeContextMenu();
    /// Asks, then clears the thread's messages (the menu's "Clear All Messages").
    void confirmClearMessages();
    /// Asks, then deletes the thread (the trash button and the menu's "Delete").
    void confirmDelete();

Q_SIGNALS:
    /// A click outside select mode: the thread is to be opened.
    void openRequested(const corvane::chat::ChatData& row);
    /// A click in select mode (`onToggleSelection`).
    void toggleSelectionRequested(const std::optional<QUuid>& id);
    void clearMessagesConfirmed(const QUuid& id);
    void deleteConfirmed(const QUuid& id);
    /// The button that went down on the card came up (after any click it made).
    void pressEnded();

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void setHovered(bool hovered);
    void refreshTrash();

    Inputs m_inputs;
    QPointer<AlertService> m_alerts;
    bool m_hovered = false;
    bool m_pressed = false;
    QLabel* m_checkbox = nullptr;
    QLabel* m_timeAgo = nullptr;
    IconButtonLumenoView* m_trash = nullptr;
    QVariantAnimation m_hoverFade;
};

} // namespace corvane::ui
