#pragma once

#include "mainwindow/BannerStackModel.h"

#include <QWidget>

#include <functional>
#include <optional>

class QLabel;
class QPushButton;
class QToolButton;
class QVBoxLayout;

namespace corvane::ui {

/// The installation as the support e-mail describes it.
using SupportMailSource = std::function<mainwindow::SupportMailContext()>;

/// What the cards' buttons reach beyond their stack.
struct BannerServices
{
    /// Opens the support e-mail.
    std::function<bool(const QUrl&)> openUrl;
    /// The installation for that e-mail, read at the click so a support address changed in the
    /// settings since is the one written to.
    SupportMailSource mailContext;
    /// Puts a card's text to copy (an address nothing opened) on the clipboard; false when the
    /// clipboard did not take it.
    std::function<bool(const QString&)> copyText;
};

/// One banner card: its message, a close button on the top-leading corner and, on errors where
/// the stack allows it, "Contact support".
class LumenoErrorItemView : public QWidget
{
    Q_OBJECT
public:
    LumenoErrorItemView(LumenoErrorItem item, bool contactSupport, int maxWidth, QWidget* parent = nullptr);

    const LumenoErrorItem& item() const { return m_item; }
    QLabel* message() const { return m_message; }
    QToolButton* closeButton() const { return m_close; }
    /// None unless the card offers it.
    QPushButton* contactSupportButton() const { return m_support; }
    /// None unless the banner offers something to do.
    QPushButton* actionButton() const { return m_action; }
    /// The border colour of the card's type in the current appearance.
    QColor borderColor() const;
    QColor fillColor() const;

Q_SIGNALS:
    void closeRequested();
    void contactSupportRequested();
    void actionRequested();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    LumenoErrorItem m_item;
    QLabel* m_message = nullptr;
    QToolButton* m_close = nullptr;
    QPushButton* m_support = nullptr;
    QPushButton* m_action = nullptr;
};

/// The banner stack: the owner's banners as a column of cards at the trailing side. It takes no
/// space and no clicks where it has no card; closing and timing out write back to the owner's list.
class LumenoErrorView : public QWidget
{
    Q_OBJECT
public:
    LumenoErrorView(mainwindow::BannerStackModel& model, BannerServices services = {}, QWidget* parent = nullptr);

    QList<LumenoErrorItemView*> cards() const { return m_cards; }
    /// Re-reads the owner's list; the owner calls it when the list changed.
    void refresh();
    /// The width the cards are made at: the model's unless `width` (above 0) is less, where a
    /// corner has no room for the full card.
    void setCardWidth(int width);
    int cardWidth() const;
    /// The stack's height with its cards `width` wide.
    int heightAtCardWidth(int width) const;

private:
    LumenoErrorItemView* makeCard(const LumenoErrorItem& item, bool contactSupport);

    mainwindow::BannerStackModel& m_model;
    BannerServices m_services;
    QVBoxLayout* m_column = nullptr;
    QList<LumenoErrorItemView*> m_cards;
    /// What the cards show; nothing before the first refresh.
    std::optional<QList<LumenoErrorItem>> m_shown;
    int m_cardWidth = 0;
};

} // namespace corvane::ui
