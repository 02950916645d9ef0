#pragma once

#include "ui/support/SupportChatView.h"

class QPushButton;
class QScrollArea;
class QStackedWidget;
class QToolButton;
class QVBoxLayout;

namespace corvane::ui {

class FAQCardView;
class SupportServiceNotice;
class SupportMessageRow;

/// The main window's support pane: a toolbar (Create Ticket; FAQ, Support Docs, Video Tutorials,
/// Clear Chat), the questions page while the conversation is empty or the conversation with its
/// typing row, and the input bar. The conversation lives in the manager, so it outlives the pane.
class SupportChatScreenView : public SupportChatView
{
    Q_OBJECT
public:
    SupportChatScreenView(support::SupportChatManager& manager, support::SupportChatContext context,
        SupportScreenServices services, QWidget* parent = nullptr);
    ~SupportChatScreenView() override;

    QPushButton* sendButton() const { return m_send; }
    QPushButton* createTicketButton() const { return m_createTicket; }
    QToolButton* faqLink() const { return m_faq; }
    QToolButton* docsLink() const { return m_docs; }
    QToolButton* videosLink() const { return m_videos; }
    QToolButton* clearLink() const { return m_clear; }
    /// "Open in Window": the same conversation in the small support window.
    QToolButton* windowLink() const { return m_window; }
    QList<FAQCardView*> faqCards() const { return m_cards; }
    QList<SupportMessageRow*> rows() const { return m_rows; }
    /// What works instead, shown exactly while no support service is set up.
    SupportServiceNotice* serviceNotice() const { return m_notice; }
    /// The typing row; shown while a reply is pending.
    QWidget* typingRow() const { return m_typing; }
    bool showsLanding() const;

    /// Shows the main window's one support window, made on first use; it outlives the pane.
    void openSupportWindow();

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void applyStyle();
    QWidget* makeToolbar();
    QWidget* makeLanding();
    QWidget* makeConversation();
    QWidget* makeInputBar();
    void fitInput();
    void rebuildRows();
    void refreshState();
    void scrollToBottom();

    QStackedWidget* m_pages = nullptr;
    QScrollArea* m_conversation = nullptr;
    QVBoxLayout* m_rowsColumn = nullptr;
    QWidget* m_typing = nullptr;
    QPushButton* m_send = nullptr;
    QPushButton* m_createTicket = nullptr;
    QToolButton* m_faq = nullptr;
    QToolButton* m_docs = nullptr;
    QToolButton* m_videos = nullptr;
    QToolButton* m_clear = nullptr;
    QToolButton* m_window = nullptr;
    QList<FAQCardView*> m_cards;
    SupportServiceNotice* m_notice = nullptr;
    QList<SupportMessageRow*> m_rows;
    bool m_restyling = false;
};

} // namespace corvane::ui
