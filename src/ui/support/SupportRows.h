#pragma once

#include "support/SupportChatManager.h"
#include "support/SupportFAQ.h"
#include "ui/kit/WebPageSheet.h"

#include <QFrame>
#include <QTextBrowser>
#include <QWidget>

#include <functional>

class QLabel;
class QPushButton;
class QVariantAnimation;

namespace corvane::ui {

/// One question of the support landing page: its title and caption on a rounded card that lights
/// up under the pointer; a click anywhere runs `clicked`.
class FAQCardView : public QFrame
{
    Q_OBJECT
public:
    explicit FAQCardView(support::SupportFAQItem item, QWidget* parent = nullptr);

    const support::SupportFAQItem& item() const { return m_item; }
    bool isHovered() const { return m_hovered; }

Q_SIGNALS:
    void clicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    support::SupportFAQItem m_item;
    bool m_hovered = false;
};

/// Three dots that rise and fall one after another while a reply is pending. The motion runs only
/// while the indicator is shown.
class TypingIndicatorView : public QWidget
{
    Q_OBJECT
public:
    explicit TypingIndicatorView(QWidget* parent = nullptr);

    QSize sizeHint() const override;
    /// How far dot `index` is raised now, in pixels (0 to 6).
    qreal dotOffset(int index) const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    QVariantAnimation* m_clock = nullptr;
    qreal m_phase = 0;
};

/// Read-only Markdown of a support reply (raw HTML shown as text), as high as its laid-out text.
/// Links open through the opener, and only http and https ones.
class SupportReplyText : public QTextBrowser
{
    Q_OBJECT
public:
    /// A named Markdown theme for the appearance of the moment (see `markdown_theme`).
    using Theme = const QString& (*)(bool dark);

    /// Without a theme the reply is drawn in the pane's 14-point body look.
    SupportReplyText(const QString& markdown, UrlOpener opener, QWidget* parent = nullptr, Theme theme = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void changeEvent(QEvent* event) override;

private:
    void render();

    QVariant loadResource(int type, const QUrl& name) override;

    QString m_markdown;
    UrlOpener m_opener;
    Theme m_theme = nullptr;
};

/// One line of the support conversation: the user's text as typed in a bubble on the right, or a
/// reply as Markdown beside the "AI" avatar, with the ticket offer under the newest reply.
class SupportMessageRow : public QWidget
{
    Q_OBJECT
public:
    SupportMessageRow(
        const support::SupportMessage& message, bool isLatestAssistant, UrlOpener opener, QWidget* parent = nullptr);

    const QUuid& messageId() const { return m_id; }
    /// The user's bubble; null on a reply.
    QLabel* bubble() const { return m_bubble; }
    /// The reply's text; null on the user's message.
    SupportReplyText* reply() const { return m_reply; }
    /// "Still need help? Create a ticket"; null where not offered.
    QPushButton* ticketOffer() const { return m_ticket; }

Q_SIGNALS:
    void createTicketRequested();

private:
    QUuid m_id;
    QLabel* m_bubble = nullptr;
    SupportReplyText* m_reply = nullptr;
    QPushButton* m_ticket = nullptr;
};

/// The round "AI" avatar beside replies and the typing row.
QWidget* makeSupportAvatar(QWidget* parent);

} // namespace corvane::ui
