/*
 * Paints one chat thread as a rounded card and turns mouse input on it into signals; opening,
 * clearing and deleting are left to whoever receives them. The constructor takes a copy of the
 * inputs and builds the child widgets once, so select mode and the tick stay as given for the
 * card's life, while the time text can be replaced. Hover and press state are the two flags that
 * change with the mouse: hover decides the border and the trash button, press decides what counts
 * as a click. Clear and delete both pass through a question first, and their signals go out after
 * its first button is chosen.
 */
#include "ui/chat/ChatThreadCardView.h"

#include "chat/screen/ChatScreenRules.h"
#include "foundation/Tasks.h"
#include "platform/AlertService.h"
#include "ui/chat/ChatViewsCommon.h"
#include "ui/kit/ActionButtons.h"
#include "ui/kit/KitPainting.h"
#include "ui/theme/IconTable.h"
#include "ui/theme/NamedColors.h"

#include <QContextMenuEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QVBoxLayout>

namespace corvane::ui {

using namespace chatviews;

namespace {
constexpr int cardRadius = 16;
constexpr int sideMargin = 3;

// The rounded pill with a bubble symbol and the message count. The count becomes text once, in the
// constructor, so a different count needs a new badge.
class MessageBadge : public QWidget
{
public:
    MessageBadge(int count, QWidget* parent)
        : QWidget(parent)
    {
        setObjectName(QStringLiteral("messageBadge"));
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(10, 5, 10, 5);
        row->setSpacing(6);
        const QColor color = AssetColor::secondaryTextLumeno().current();
        row->addWidget(symbolLabel(QStringLiteral("bubble.left"), AssetColor::secondaryTextLumeno(), 11, this));
        auto* text = plainLabel(chat::messageCountText(count), systemFont(12), color, this);
        text->setObjectName(QStringLiteral("messageCount"));
        row->addWidget(text);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        fillRounded(painter, rect(), 12, withOpacity(KitColor::gray().current(), 0.08));
    }
};
} // namespace

// Builds the card from left to right: tick box in select mode, text column, then time and trash
// button. The preview line and the tick box exist only if the inputs call for them.
ChatThreadCardView::ChatThreadCardView(Inputs inputs, AlertService* alerts, QWidget* parent)
    : QWidget(parent)
    , m_inputs(std::move(inputs))
    , m_alerts(alerts)
{
    setObjectName(QStringLiteral("threadCard"));
    setCursor(Qt::PointingHandCursor);
    setAttribute(Qt::WA_Hover);
    auto* outer = new QHBoxLayout(this);
    // The painted card starts 3 pixels inside the widget, so 3 + 16 = 19 leaves 16 pixels between
    // the card's edge and its contents.
    outer->setContentsMargins(sideMargin + 16, 16, sideMargin + 16, 16);
    outer->setSpacing(12);

    // Outside select mode no box is built and m_checkbox stays null, so test it before use.
    if (m_inputs.isSelectMode) {
        m_checkbox = new QLabel(this);
        m_checkbox->setObjectName(QStringLiteral("checkbox"));
        const bool checked = m_inputs.isChecked;
        setSymbol(m_checkbox, checked ? QStringLiteral("checkmark.square.fill") : QStringLiteral("square"),
            checked ? CorvaneTheme::Primary::p500().current() : CorvaneTheme::Text::secondary().current(), 18);
        m_checkbox->setContentsMargins(0, 2, 0, 0);
        outer->addWidget(m_checkbox, 0, Qt::AlignTop);
    }

    auto* texts = new QVBoxLayout();
    texts->setSpacing(8);
    const QColor active = AssetColor::activeTextLumeno().current();
    // One line: a title wider than the card ends in an ellipsis.
    auto* title = new ElidedLabel(
        m_inputs.chatData.title.value_or(chat::untitledThreadTitle), systemFont(15, QFont::DemiBold), active, 1, this);
    title->setObjectName(QStringLiteral("title"));
    texts->addWidget(title);
    const QString preview = previewText();
    // An empty preview gets no label at all; an empty one would still take a line's height and the
    // spacing of 8 around it.
    if (!preview.isEmpty()) {
        auto* line = new ElidedLabel(preview, systemFont(13), withOpacity(active, 0.7), 2, this);
        line->setObjectName(QStringLiteral("preview"));
        texts->addWidget(line);
    }
    auto* badgeRow = new QHBoxLayout();
    badgeRow->setContentsMargins(0, 4, 0, 0);
    badgeRow->addWidget(new MessageBadge(m_inputs.messageCount, this));
    badgeRow->addStretch(1);
    texts->addLayout(badgeRow);
    // The stretch of 1 gives the text column all the spare width. Its elided labels ask for no
    // width of their own, so a long title cannot push the time column off the card.
    outer->addLayout(texts, 1);

    auto* times = new QVBoxLayout();
    times->setSpacing(8);
    auto* ago = plainLabel(m_inputs.timeAgo, systemFont(12), AssetColor::secondaryTextLumeno(), this);
    ago->setObjectName(QStringLiteral("timeAgo"));
    m_timeAgo = ago;
    times->addWidget(ago, 0, Qt::AlignRight);
    IconButtonLumenoView::Options trashLook;
    trashLook.color = AssetColor::nonActiveIconLumeno();
    trashLook.iconSize = 13;
    trashLook.hoverPadding = 6;
    m_trash = new IconButtonLumenoView(QStringLiteral("trash"), trashLook, this);
    m_trash->setObjectName(QStringLiteral("trashButton"));
    connect(m_trash, &QAbstractButton::clicked, this, &ChatThreadCardView::confirmDelete);
    times->addWidget(m_trash, 0, Qt::AlignRight);
    times->addStretch(1);
    outer->addLayout(times);

    m_hoverFade.setDuration(150);
    m_hoverFade.setEasingCurve(QEasingCurve::InOutQuad);
    m_hoverFade.setStartValue(0.0);
    m_hoverFade.setEndValue(1.0);
    connect(&m_hoverFade, &QVariantAnimation::valueChanged, this, qOverload<>(&QWidget::update));
    // Comes last because it needs m_trash. The card starts out not hovered, so the button begins
    // hidden.
    refreshTrash();
}

// Falls back to systemMsg both when there is no last user message and when there is one that is
// empty. If both are empty the result is empty, and the constructor then leaves the line out.
QString ChatThreadCardView::previewText() const
{
    if (m_inputs.chatData.lastUserMessage && !m_inputs.chatData.lastUserMessage->isEmpty()) {
        return *m_inputs.chatData.lastUserMessage;
    }
    return m_inputs.chatData.systemMsg;
}

void ChatThreadCardView::showTimeAgo(const QString& text)
{
    // Stored as well as shown, so m_inputs keeps matching the label.
    m_inputs.timeAgo = text;
    m_timeAgo->setText(text);
}

// The tick outranks hover: a ticked card under the mouse keeps the primary colour at 0.7 and does
// not turn to the hover purple at 0.3. borderWidth() uses the same tick test, so colour and width
// change together.
QColor ChatThreadCardView::cardBorderColor() const
{
    if (m_inputs.isSelectMode && m_inputs.isChecked) {
        return withOpacity(CorvaneTheme::Primary::p500().current(), 0.7);
    }
    if (m_hovered) {
        return withOpacity(AssetColor::darkPurple().current(), 0.3);
    }
    return withOpacity(KitColor::gray().current(), 0.12);
}

qreal ChatThreadCardView::borderWidth() const
{
    return m_inputs.isSelectMode && m_inputs.isChecked ? 1.5 : 1.0;
}

// Hover and select mode are the two conditions here. Since select mode is fixed at construction,
// calling this from the constructor and from setHovered() covers every change.
void ChatThreadCardView::refreshTrash()
{
    m_trash->setVisible(m_hovered && !m_inputs.isSelectMode);
}

void ChatThreadCardView::setHovered(bool hovered)
{
    // A repeated value must stop here, or it would restart the fade from its beginning.
    if (hovered == m_hovered) {
        return;
    }
    m_hovered = hovered;
    // Stopped before it is turned round, so each start runs the full 150 ms: forwards from 0.0 on
    // entering, backwards from 1.0 on leaving.
    m_hoverFade.stop();
    m_hoverFade.setDirection(hovered ? QAbstractAnimation::Forward : QAbstractAnimation::Backward);
    m_hoverFade.start();
    refreshTrash();
    update();
}

void ChatThreadCardView::enterEvent(QEnterEvent* event)
{
    setHovered(true);
    QWidget::enterEvent(event);
}

void ChatThreadCardView::leaveEvent(QEvent* event)
{
    setHovered(false);
    QWidget::leaveEvent(event);
}

void ChatThreadCardView::mousePressEvent(QMouseEvent* event)
{
    m_pressed = event->button() == Qt::LeftButton;
    QWidget::mousePressEvent(event);
}

// A click needs the left button to go down on this card and come up inside it. If the user
// presses, drags off and lets go, nothing opens or toggles, but pressEnded() still goes out so
// that a list waiting for the release can carry on.
void ChatThreadCardView::mouseReleaseEvent(QMouseEvent* event)
{
    const bool held = m_pressed;
    const bool click = held && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
    // Cleared before any signal is emitted, so a slot that asks isPressed() already gets false.
    m_pressed = false;
    if (!click) {
        QWidget::mouseReleaseEvent(event);
    } else if (m_inputs.isSelectMode) {
        Q_EMIT toggleSelectionRequested(m_inputs.chatData.origID);
    } else {
        Q_EMIT openRequested(m_inputs.chatData);
    }
    if (held) {
        Q_EMIT pressEnded();
    }
}

// The caller gets a menu in both modes, never null: in select mode it is simply empty. The card is
// its parent and would delete it at the latest with itself.
QMenu* ChatThreadCardView::makeContextMenu()
{
    auto* menu = new QMenu(this);
    if (m_inputs.isSelectMode) {
        return menu;
    }
    const QColor tint = palette().color(QPalette::WindowText);
    menu->addAction(symbolIcon(QStringLiteral("eraser"), tint, 16), QStringLiteral("Clear All Messages"), this,
        &ChatThreadCardView::confirmClearMessages);
    menu->addAction(symbolIcon(QStringLiteral("trash"), CorvaneTheme::Semantic::error().current(), 16),
        QStringLiteral("Delete"), this, &ChatThreadCardView::confirmDelete);
    return menu;
}

void ChatThreadCardView::contextMenuEvent(QContextMenuEvent* event)
{
    QMenu* menu = makeContextMenu();
    menu->setAttribute(Qt::WA_DeleteOnClose);
    // An empty menu is not popped up, so it would never close and WA_DeleteOnClose would never
    // free it. It has to be deleted by hand.
    if (menu->actions().isEmpty()) {
        menu->deleteLater();
        return;
    }
    // popup() returns at once, which is why the menu frees itself on closing and is not deleted
    // here.
    menu->popup(event->globalPos());
}

void ChatThreadCardView::confirmClearMessages()
{
    // Copied now because the answer arrives later. The callback may use `this` since confirmThen()
    // skips it once the card, passed as the guard, is gone.
    const std::optional<QUuid> id = m_inputs.chatData.origID;
    AlertQuestion question { QStringLiteral("Clear all messages?"),
        QStringLiteral("This will remove all messages from this chat but keep the conversation."),
        { QStringLiteral("Clear"), QStringLiteral("Cancel") }, AlertStyle::Warning };
    confirmThen(
        m_alerts.data(), std::move(question), this,
        [this, id] {
            if (id) {
                Q_EMIT clearMessagesConfirmed(*id);
            }
        },
        QStringLiteral("Clear messages confirmation"));
}

void ChatThreadCardView::confirmDelete()
{
    const std::optional<QUuid> id = m_inputs.chatData.origID;
    AlertQuestion question { QStringLiteral("Delete this chat?"), QString(),
        { QStringLiteral("Delete"), QStringLiteral("Cancel") }, AlertStyle::Warning };
    confirmThen(
        m_alerts.data(), std::move(question), this,
        [this, id] {
            // A thread without an id has nothing to name in the signal, so none is emitted.
            if (id) {
                Q_EMIT deleteConfirmed(*id);
            }
        },
        QStringLiteral("Delete chat confirmation"));
}

void ChatThreadCardView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The half pixels put a 1 pixel border exactly on the pixel grid. For a widget of 300 by 100
    // the card runs from 3.5 to 296.5 across and from 0.5 to 97.5 down; the shadow, moved by 2,
    // ends at 99.5 and still fits inside the widget.
    const QRectF card = QRectF(rect()).adjusted(sideMargin + 0.5, 0.5, -sideMargin - 0.5, -2.5);
    // A soft shadow two points below the card.
    fillRounded(painter, card.translated(0, 2), cardRadius, QColor(0, 0, 0, 10));
    fillRounded(painter, card, cardRadius, AssetColor::contentCardLumeno().current());
    painter.setPen(QPen(cardBorderColor(), borderWidth()));
    // Without this, drawRoundedRect() would also fill the card with whatever brush the painter
    // holds.
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(card, cardRadius, cardRadius);
}

} // namespace corvane::ui

#include "moc_ChatThreadCardView.cpp"
