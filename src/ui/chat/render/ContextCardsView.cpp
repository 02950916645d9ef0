/*
 * Lays out a reply's retrieved passages as one row of tiles, all of it in the constructor:
 * colours, fonts and sizes are settled there and stay as they are for the view's life.
 * chat::visibleTiles decides how many cards get a tile and how many are only counted in the
 * overflow tile. The tiles start at a provisional height, the loop finds the tallest need, and a
 * last pass gives all of them and the view that height. Every tile's click goes through one shared
 * closure, which hands an original index to the caller's callback.
 */
#include "ui/chat/render/ContextCardsView.h"
#include "foundation/CountText.h"

#include "ui/kit/KitStrings.h"
#include "ui/theme/CorvaneTheme.h"
#include "ui/theme/IconTable.h"
#include "ui/theme/NamedColors.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace corvane::ui {

namespace context_cards_detail {

// A clickable rounded panel that paints its own background. An invalid border colour means no
// outline: the cards pass a default QColor, which is invalid, and the overflow tile a real one.
class Tile : public ClickableFrame
{
public:
    Tile(QColor fill, QColor border, QWidget* parent)
        : ClickableFrame(parent)
        , m_fill(std::move(fill))
        , m_border(std::move(border))
    {
        setCursor(Qt::PointingHandCursor);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath path;
        // The half-pixel inset centres the one-pixel pen on whole pixels. In a tile 260 wide the
        // path runs from 0.5 to 259.5, so the stroke covers 0 to 260 and is not cut at the edges.
        path.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 12, 12);
        painter.fillPath(path, m_fill);
        if (m_border.isValid()) {
            painter.setPen(QPen(m_border, 1));
            painter.drawPath(path);
        }
    }

private:
    QColor m_fill;
    QColor m_border;
};

} // namespace context_cards_detail

ContextCardsView::ContextCardsView(
    QList<chat::ContextCardData> cards, int fontSize, std::function<void(int)> onCardTap, QWidget* parent)
    : QScrollArea(parent)
{
    using context_cards_detail::Tile;
    setObjectName(QStringLiteral("contextCards"));
    const bool dark = darkAppearance();
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setWidgetResizable(true);
    setStyleSheet(QStringLiteral("QScrollArea { background: transparent; }"));
    // Has no parent until setWidget() below hands it to the scroll area, which then owns it and,
    // through it, the tiles.
    auto* strip = new QWidget;
    strip->setAutoFillBackground(false);
    auto* layout = new QHBoxLayout(strip);
    layout->setContentsMargins(4, 6, 4, 6);
    layout->setSpacing(12);
    const chat::VisibleTiles visible = chat::visibleTiles(static_cast<int>(cards.size()));
    // The callback runs after the tile has finished delivering its click, so it may replace the
    // reply that holds this view. With this as the timer's context, a view deleted before then
    // makes no call. An empty callback is ignored.
    auto report = [this, onCardTap](int originalIndex) {
        QTimer::singleShot(0, this, [onCardTap, originalIndex] {
            if (onCardTap) {
                onCardTap(originalIndex);
            }
        });
    };
    const QColor gray = KitColor::gray().resolve(dark);
    // The tallest need met so far. It starts at 120 and only grows, so 120 is also the least
    // height a tile gets.
    int tileHeight = 120;
    QList<QWidget*> shownTiles;
    for (int i = 0; i < visible.shownCards; ++i) {
        const chat::ContextCardData& card = cards[i];
        auto* tile = new Tile(withOpacity(gray, 0.06), {}, strip);
        tile->setObjectName(QStringLiteral("contextCard"));
        tile->setFixedSize(260, 120);
        auto* column = new QVBoxLayout(tile);
        column->setContentsMargins(10, 10, 10, 10);
        column->setSpacing(6);
        auto* head = new QHBoxLayout;
        head->setSpacing(6);
        auto* badge = plainLabel(
            QString::number(card.index), 12, CorvaneTheme::Primary::p500().resolve(dark), QFont::DemiBold, tile);
        badge->setObjectName(QStringLiteral("cardBadge"));
        badge->setFixedSize(24, 24);
        badge->setAlignment(Qt::AlignCenter);
        badge->setStyleSheet(QStringLiteral("QLabel { background: %1; border-radius: 6px; }")
                                 .arg(CorvaneTheme::Primary::subtle().resolve(dark).name(QColor::HexArgb)));
        head->addWidget(badge);
        auto* title = plainLabel(
            chat::contextCardTitle(card.title), fontSize - 2, KitColor::primary().resolve(dark), QFont::Medium, tile);
        title->setObjectName(QStringLiteral("cardTitle"));
        head->addWidget(title, 1);
        column->addLayout(head);
        auto* preview = plainLabel(QString(), fontSize - 3, gray, QFont::Normal, tile);
        preview->setObjectName(QStringLiteral("cardPreview"));
        preview->setWordWrap(true);
        // Two whole lines, the second ending in an ellipsis when the passage goes on: a label cut
        // to two lines' height would show the middle of three, clipped at top and bottom.
        preview->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        // The text width is the card's 260 less the column's 10-pixel margins on both sides, so
        // 240; the height below is measured at the same width and must follow any change to the
        // margins.
        preview->setText(
            firstLines(QStringLiteral("\"") + card.preview + QStringLiteral("\""), preview->font(), 260 - 20, 2));
        const QFontMetrics metrics(preview->font());
        // Wrapped at the card's width a large font's line may take a little more than its spacing.
        preview->setFixedHeight(std::max(metrics.lineSpacing() * 2, preview->heightForWidth(260 - 20)));
        column->addWidget(preview);
        column->addStretch(1);
        auto* foot = new QHBoxLayout;
        foot->setSpacing(4);
        auto* icon = new QLabel(tile);
        icon->setPixmap(
            symbolPixmap(chat::iconForFileType(card.fileType, card.fullPath), withOpacity(gray, 0.7), fontSize - 4));
        foot->addWidget(icon);
        foot->addWidget(plainLabel(card.fileType, fontSize - 4, withOpacity(gray, 0.7), QFont::Normal, tile));
        foot->addStretch(1);
        column->addLayout(foot);
        // As tall as its lines need at the chat's font: at the largest sizes the passage would
        // otherwise run over the file's type under it.
        tileHeight = std::max(tileHeight, column->totalSizeHint().height());
        // The index is copied into the closure because card refers into the constructor's own
        // list, which is gone when a click comes. It is originalIndex, not the loop's i and not
        // card.index, the number on the badge.
        connect(tile, &ClickableFrame::clicked, this, [report, index = card.originalIndex] { report(index); });
        layout->addWidget(tile);
        shownTiles.append(tile);
    }
    if (visible.hiddenCount > 0) {
        auto* tile
            = new Tile(CorvaneTheme::Background::subtle().resolve(dark), CorvaneTheme::border().resolve(dark), strip);
        tile->setObjectName(QStringLiteral("contextOverflow"));
        // The height is provisional, as for the cards; the pass after the loop replaces it.
        tile->setFixedSize(148, 120);
        auto* column = new QVBoxLayout(tile);
        column->setContentsMargins(12, 12, 12, 12);
        column->setSpacing(8);
        column->addStretch(1);
        auto* count = plainLabel(QStringLiteral("+ ") + QString::number(visible.hiddenCount),
            std::max(18, fontSize + 4), CorvaneTheme::Primary::p500().resolve(dark), QFont::Medium, tile);
        auto* more = plainLabel(QStringLiteral("more ") + countNoun(visible.hiddenCount, QStringLiteral("context")),
            std::max(11, fontSize - 2), CorvaneTheme::Text::secondary().resolve(dark), QFont::Normal, tile);
        auto* hint = plainLabel(QStringLiteral("Open the sidebar to review the rest."), std::max(10, fontSize - 4),
            CorvaneTheme::Text::muted().resolve(dark), QFont::Normal, tile);
        hint->setWordWrap(true);
        for (QLabel* label : { count, more, hint }) {
            label->setAlignment(Qt::AlignCenter);
            column->addWidget(label);
        }
        column->addStretch(1);
        // The first card without a tile of its own. With 9 cards shown this is cards[9], the
        // tenth, so a tap on the overflow tile leads to where the visible ones stop. It relies on
        // hiddenCount above zero meaning that such a card exists.
        const int firstHidden = cards[visible.shownCards].originalIndex;
        connect(tile, &ClickableFrame::clicked, this, [report, firstHidden] { report(firstHidden); });
        layout->addWidget(tile);
        shownTiles.append(tile);
    }
    // The strip is stretched to the viewport when the tiles are narrower; this takes up the spare
    // width and keeps them at the left.
    layout->addStretch(1);
    // A second pass, since the common height is known only once the last card has been measured.
    for (QWidget* tile : std::as_const(shownTiles)) {
        tile->setFixedHeight(tileHeight);
    }
    const QMargins margins = layout->contentsMargins();
    // Without a vertical scroll bar the view has to be as tall as its strip: tiles of 120 with
    // margins of 6 above and below give 132.
    setFixedHeight(tileHeight + margins.top() + margins.bottom());
    setWidget(strip);
    // With no cards the margins alone would still leave an empty band in the reply, so the view
    // gives up its height as well as hiding.
    if (cards.isEmpty()) {
        setFixedHeight(0);
        hide();
    }
}

QList<ClickableFrame*> ContextCardsView::tiles() const
{
    QList<ClickableFrame*> result;
    // Direct children only: the tiles are the strip's own children, created in display order,
    // which is the order findChildren returns.
    for (ClickableFrame* frame : widget()->findChildren<ClickableFrame*>(Qt::FindDirectChildrenOnly)) {
        result.append(frame);
    }
    return result;
}

} // namespace corvane::ui

#include "moc_ContextCardsView.cpp"
