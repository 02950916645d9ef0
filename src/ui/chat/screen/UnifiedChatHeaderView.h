#pragma once

#include "ui/kit/ActionButtons.h"

#include <QPointer>
#include <QWidget>

class QHBoxLayout;
class QLabel;

namespace corvane::chat {
class ChatScreenModel;
}

namespace corvane::ui {

class OfflineIndicatorIcon;

/// The bar over the chat: on the left the way back to the thread list and the conversation's
/// title (or "New Chat" on the list), on the right the "Knowledge Base" button and the chat
/// settings toggle. The two side panels it opens exclude each other.
class UnifiedChatHeaderView : public QWidget
{
    Q_OBJECT
public:
    struct Options
    {
        bool showBackButton = true;
        bool showKnowledgeBaseButton = true;
    };
    UnifiedChatHeaderView(chat::ChatScreenModel* model, Options options, QWidget* parent = nullptr);

    QAbstractButton* breadcrumb() const { return m_breadcrumb; }
    QString breadcrumbText() const;
    QString titleText() const;
    PrimaryPurpleButton* knowledgeBaseButton() const { return m_knowledgeBase; }
    QString knowledgeBaseBadge() const { return m_badge; }
    QAbstractButton* settingsToggle() const { return m_toggle; }
    bool isOfflineMarkShown() const;
    /// Puts a control of another part of the program (the smart-tips card) at the start of the
    /// right side; the header owns it from then on.
    void addAccessory(QWidget* accessory);

private:
    void refresh();

    QPointer<chat::ChatScreenModel> m_model;
    Options m_options;
    QHBoxLayout* m_layout = nullptr;
    QAbstractButton* m_breadcrumb = nullptr;
    QLabel* m_title = nullptr;
    OfflineIndicatorIcon* m_offline = nullptr;
    PrimaryPurpleButton* m_knowledgeBase = nullptr;
    QString m_badge;
    QHBoxLayout* m_rightSide = nullptr;
    QAbstractButton* m_toggle = nullptr;
    std::optional<QUuid> m_countedBrain;
};

} // namespace corvane::ui
