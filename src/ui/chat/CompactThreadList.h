#pragma once

#include "chat/ThreadListController.h"
#include "ui/kit/BrainIconView.h"

#include <QWidget>

class QVBoxLayout;

namespace corvane::ui {

class IconButtonLumenoView;

/// The selected brain with a share and a more button (the buttons have no actions yet).
class ChatListHeaderView : public QWidget
{
    Q_OBJECT
public:
    explicit ChatListHeaderView(QWidget* parent = nullptr);

    void setSelectedBrain(std::optional<SelectedBrainInfo> brain);
    BrainIconNameView* brainView() const { return m_brain; }
    IconButtonLumenoView* shareButton() const { return m_share; }
    IconButtonLumenoView* moreButton() const { return m_more; }

private:
    BrainIconNameView* m_brain = nullptr;
    IconButtonLumenoView* m_share = nullptr;
    IconButtonLumenoView* m_more = nullptr;
};

/// One thread as a compact row: its title and the start of its system message; a click opens it.
class ChatListItemView : public QWidget
{
    Q_OBJECT
public:
    ChatListItemView(chat::ChatData row, chat::ChatThreadOps& ops, QWidget* parent = nullptr);

    const chat::ChatData& chatData() const { return m_row; }
    /// The row's thread is the session's current thread (two absent ids count as equal).
    bool isSelected() const;
    bool isHovered() const { return m_hovered; }
    /// The first 100 characters of the system message, trimmed; none without a system message.
    static std::optional<QString> getDescription(const QString& systemMsg);

Q_SIGNALS:
    void openRequested(const corvane::chat::ChatData& row);

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    chat::ChatData m_row;
    chat::ChatThreadOps& m_ops;
    bool m_hovered = false;
};

/// The compact thread list: one row per visible thread of the list logic, hairlines between.
class ChatListContentView : public QWidget
{
    Q_OBJECT
public:
    explicit ChatListContentView(chat::ThreadListController& controller, QWidget* parent = nullptr);

    QList<ChatListItemView*> rows() const;
    int hairlineCount() const;
    void rebuild();

private:
    chat::ThreadListController& m_controller;
    QVBoxLayout* m_column = nullptr;
    bool m_pending = false;
};

} // namespace corvane::ui
