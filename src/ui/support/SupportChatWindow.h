#pragma once

#include "ui/support/SupportChatView.h"
#include "ui/theme/CorvaneTheme.h"

#include <QWidget>

#include <utility>

class QAbstractButton;
class QLabel;
class QScrollArea;
class QVBoxLayout;

namespace corvane::ui {

class SupportReplyText;
class SupportServiceNotice;

/// One line of the compact support conversation: the user's text as typed in a filled bubble at
/// the right, or a reply as Markdown (the support theme) in a card bubble at the left, at most 280
/// wide, with its time of day underneath.
class MessageBubbleView : public QWidget
{
    Q_OBJECT
public:
    MessageBubbleView(const support::SupportMessage& message, UrlOpener opener, QWidget* parent = nullptr);

    const QUuid& messageId() const { return m_id; }
    bool isUser() const { return m_user != nullptr; }
    /// The user's text; null on a reply.
    QLabel* userText() const { return m_user; }
    /// The reply's text; null on the user's message.
    SupportReplyText* reply() const { return m_reply; }
    /// The bubble, text and background.
    QWidget* bubble() const { return m_bubble; }
    QLabel* time() const { return m_time; }

private:
    QUuid m_id;
    QWidget* m_bubble = nullptr;
    QLabel* m_user = nullptr;
    SupportReplyText* m_reply = nullptr;
    QLabel* m_time = nullptr;
};

/// The compact support panel: a context bar (pane and brain, the ticket button), the shared
/// conversation (or its empty state) with "Support is typing..." while a reply is pending, and an
/// input row with start over, a field that grows to four lines, and send. It works on the one
/// conversation of the manager, so it shows what the support pane shows; like the pane it sends one
/// question at a time and drops a reply whose conversation was started over.
class SupportChatContentView : public SupportChatView
{
    Q_OBJECT
public:
    SupportChatContentView(support::SupportChatManager& manager, support::SupportChatContext context,
        SupportScreenServices services, QWidget* parent = nullptr);
    ~SupportChatContentView() override;

    /// "<pane>:" and the brain's name (or "Zazed Edod").
    QLabel* paneLabel() const { return m_pane; }
    QLabel* brainLabel() const { return m_brain; }
    QAbstractButton* ticketButton() const { return m_ticketButton; }
    /// Shown exactly while the conversation is empty.
    QWidget* emptyState() const { return m_empty; }
    QAbstractButton* emptyTicketButton() const { return m_emptyTicket; }
    QList<MessageBubbleView*> bubbles() const { return m_bubbles; }
    QWidget* typingRow() const { return m_typing; }
    /// What works instead, shown exactly while no support service is set up.
    SupportServiceNotice* serviceNotice() const { return m_notice; }
    QAbstractButton* startOverButton() const { return m_startOver; }
    QAbstractButton* sendButton() const { return m_send; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    QWidget* makeContextBar();
    QWidget* makeConversation();
    QWidget* makeEmptyState(QWidget* parent);
    QWidget* makeInputRow();
    void applyStyle();
    void fitInput();
    void rebuildBubbles();
    void refreshState();
    void scrollToEnd();

    QLabel* m_pane = nullptr;
    QLabel* m_brain = nullptr;
    QAbstractButton* m_ticketButton = nullptr;
    QScrollArea* m_conversation = nullptr;
    QVBoxLayout* m_column = nullptr;
    QWidget* m_empty = nullptr;
    QAbstractButton* m_emptyTicket = nullptr;
    QWidget* m_typing = nullptr;
    QWidget* m_inputRow = nullptr;
    SupportServiceNotice* m_notice = nullptr;
    QAbstractButton* m_startOver = nullptr;
    QAbstractButton* m_send = nullptr;
    QList<MessageBubbleView*> m_bubbles;
    /// The panel's own labels and the theme colour of each: coloured again when the appearance
    /// changes, as the bubbles are rebuilt.
    QList<std::pair<QLabel*, AdaptiveColor>> m_tinted;
    QLabel* m_emptySymbol = nullptr;
    bool m_restyling = false;
};

/// The support chat in a small window of its own that stays above the others: a "Support Chat"
/// header over the compact panel. It opens 20 in from the bottom-right corner of the screen's
/// free area unless the user moved or sized it before (its frame is kept under "SupportChatWindow"
/// in the settings), and can be 350 × 400 to 800 × 1000.
class SupportChatWindow : public QWidget
{
    Q_OBJECT
public:
    static inline const QString frameKey = QStringLiteral("SupportChatWindow");
    static constexpr QSize initialSize { 400, 600 };
    static constexpr QSize minimumFrame { 350, 400 };
    static constexpr QSize maximumFrame { 800, 1000 };

    /// The top-left corner that puts a window of `size` 20 in from the right and bottom edges of
    /// `available` (the screen without its panels).
    static QPoint bottomRightOrigin(const QRect& available, const QSize& size);

    /// Not shown until `showWindow` or `toggleWindow`; it stays above `parent` and goes with it.
    SupportChatWindow(support::SupportChatManager& manager, support::SupportChatContext context,
        SupportScreenServices services, QWidget* parent = nullptr);
    ~SupportChatWindow() override;

    SupportChatContentView* content() const { return m_content; }
    QLabel* header() const { return m_header; }

    /// Hides a shown window (it is not closed); shows, raises and activates a hidden one.
    void toggleWindow();
    void showWindow();
    void hideWindow();

protected:
    void hideEvent(QHideEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void saveFrame();

    std::shared_ptr<KeyValueStore> m_defaults;
    QLabel* m_header = nullptr;
    SupportChatContentView* m_content = nullptr;
};

} // namespace corvane::ui
