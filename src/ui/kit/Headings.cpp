/*
 * Builds heading rows and captions from ready-made child widgets, and draws three hover-aware
 * buttons by hand. In the hand-drawn ones, sizeHint and paintEvent measure the same caption in the
 * same font, so their paddings and gaps must be changed together. Theme colours are asked for
 * during painting rather than stored, and symbols come from symbolPixmap at the widget's device
 * pixel ratio. State such as selected or expanded is kept in plain members, and each setter asks
 * for the repaint, and where needed the new layout, that its change calls for.
 */
#include "ui/kit/Headings.h"

#include "ui/kit/CorvaneText.h"
#include "ui/kit/KitPainting.h"
#include "ui/theme/IconTable.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>

namespace corvane::ui {

HeadingLumeno::HeadingLumeno(
    const QString& text, const QString& image, bool interactive, int fontSize, AdaptiveColor textColor, QWidget* parent)
    : QWidget(parent)
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    // Created without a parent; adding it to the row makes this widget its parent and owner.
    auto* label = new CorvaneText(text, TextStyleType::mediumText, fontSize, textColor);
    row->addWidget(label);
    // Without a symbol the row shrinks to its text and m_button stays null. The connection below
    // is skipped too, so `interactive` has no effect here, although it defaults to true.
    if (image.isEmpty()) {
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        return;
    }
    // The stretch takes up the spare width, which keeps the symbol at the trailing edge however
    // wide the row grows.
    row->addStretch(1);
    IconButtonLumenoView::Options options;
    options.color = textColor;
    options.iconSize = fontSize;
    options.hoverPadding = interactive ? 5 : 0;
    m_button = new IconButtonLumenoView(image, options, this);
    if (interactive) {
        connect(m_button, &QAbstractButton::clicked, this, &HeadingLumeno::triggered);
    } else {
        // The symbol is still a button, but its click is not passed on to `triggered`, so the
        // cursor must not promise an action.
        m_button->setCursor(Qt::ArrowCursor);
    }
    row->addWidget(m_button);
}

CorvaneText* makeCapitalHeaderText(const QString& text, int fontSize, QWidget* parent)
{
    auto* label = new CorvaneText(text, TextStyleType::semiBold, fontSize, AssetColor::activeTextLumeno(), 0.6, parent);
    // Changes a copy of the font the label already has, so weight and size survive and only the
    // spacing differs.
    QFont font = label->font();
    font.setLetterSpacing(QFont::AbsoluteSpacing, 1);
    label->setFont(font);
    label->setContentsMargins(4, 0, 4, 0);
    return label;
}

namespace {
constexpr int symbolWidth = 15;
constexpr int symbolHeight = 12;

void drawSymbolIn(QPainter& painter, const QRect& frame, const QString& name, const QColor& color, qreal ratio)
{
    const int size = symbolHeight;
    // QRect::center() rounds down, and the +1 makes up for it. In a 15 by 12 frame at (0, 0) the
    // centre is (7, 5), so the 12-pixel symbol lands at (2, 0).
    painter.drawPixmap(QPoint(frame.center().x() - size / 2 + 1, frame.center().y() - size / 2 + 1),
        symbolPixmap(name, color, size, ratio));
}
} // namespace

TextButtonLumenoView::TextButtonLumenoView(
    const QString& text, const QString& iconName, bool isIconLeft, QWidget* parent)
    : HoverButton(parent)
    , m_iconName(iconName)
    , m_iconLeft(isIconLeft)
{
    setText(text);
    setFont(corvaneFont(TextStyleType::regularText, 12));
}

QSize TextButtonLumenoView::sizeHint() const
{
    const QFontMetrics metrics(font());
    // 18 is the symbol's slot plus the gap to the caption; the 26 below is 13 on either side. A
    // 50-pixel caption with a symbol asks for 50 + 18 + 26 = 94.
    const int icon = m_iconName.isEmpty() ? 0 : symbolWidth + 3;
    return QSize(metrics.horizontalAdvance(text()) + icon + 26, metrics.height() + 16);
}

QRect TextButtonLumenoView::symbolRect() const
{
    if (m_iconName.isEmpty()) {
        return {};
    }
    const int textWidth = QFontMetrics(font()).horizontalAdvance(text());
    // Centres symbol, gap and caption as one group. At width 94 with a 50-pixel caption, left is
    // 13: a leading symbol sits at 13, a trailing one at 13 + 50 + 3 = 66.
    const int left = (width() - textWidth - symbolWidth - 3) / 2;
    const int x = m_iconLeft ? left : left + textWidth + 3;
    return QRect(x, (height() - symbolHeight) / 2, symbolWidth, symbolHeight);
}

void TextButtonLumenoView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Moved in by half a pixel so that the 1-pixel outline falls wholly inside the widget and on
    // whole pixels.
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath path;
    path.addRoundedRect(box, 6, 6);
    painter.fillPath(
        path, isHovered() ? AssetColor::selectedBGLumeno().current() : AssetColor::contentCardLumeno().current());
    painter.setPen(QPen(AssetColor::selectedBGLumeno().current(), 1));
    painter.drawPath(path);

    const QFontMetrics metrics(font());
    const int textWidth = metrics.horizontalAdvance(text());
    int textX = (width() - textWidth) / 2;
    const QRect symbol = symbolRect();
    // A null rectangle is how symbolRect() says there is no symbol; the caption then stays centred
    // on its own.
    if (!symbol.isNull()) {
        drawSymbolIn(painter, symbol, m_iconName, withOpacity(AssetColor::activeIconLumeno().current(), 0.9),
            devicePixelRatioF());
        // Works back from the symbol to the caption. right() is the last pixel inside, hence the
        // extra 1: a symbol at 13 ends at 27 and the caption starts at 31. With the symbol
        // trailing at 66, it starts at 66 - 3 - 50 = 13.
        textX = m_iconLeft ? symbol.right() + 1 + 3 : symbol.left() - 3 - textWidth;
    }
    painter.setFont(font());
    painter.setPen(AssetColor::iconColorLumeno().current());
    painter.drawText(QRect(textX, 0, textWidth + 1, height()), Qt::AlignVCenter | Qt::AlignLeft, text());
}

LumenoDropDownButtonView::LumenoDropDownButtonView(const QString& text, const QString& iconName, QWidget* parent)
    : HoverButton(parent)
    , m_iconName(iconName)
{
    setText(text);
    setFont(corvaneFont(TextStyleType::regularText, 12));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

QSize LumenoDropDownButtonView::sizeHint() const
{
    const QFontMetrics metrics(font());
    // Besides the 13-pixel side paddings, 8 pixels are always kept after the caption, so at this
    // width it stays clear of the symbol.
    return QSize(metrics.horizontalAdvance(text()) + 8 + (m_iconName.isEmpty() ? 0 : symbolWidth + 3) + 26,
        metrics.height() + 16);
}

void LumenoDropDownButtonView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(KitColor::textFeildBorderColor().current(), 1));
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 6, 6);
    painter.setFont(font());
    painter.setPen(KitColor::rightColorText().current());
    painter.drawText(rect().adjusted(13, 0, -13, 0), Qt::AlignVCenter | Qt::AlignLeft, text());
    if (!m_iconName.isEmpty()) {
        // Measured from the right edge, so the symbol keeps its 13-pixel padding at any width
        // while the caption stays at the left.
        const QRect frame(width() - 13 - symbolWidth, (height() - symbolHeight) / 2, symbolWidth, symbolHeight);
        drawSymbolIn(painter, frame, m_iconName, AssetColor::nonActiveIconLumeno().current(), devicePixelRatioF());
    }
}

BottomIconLumenoView::BottomIconLumenoView(const QString& image, const QString& text, QWidget* parent)
    : HoverButton(parent)
    , m_image(image)
{
    setText(text);
    setFont(corvaneFont(TextStyleType::regularText, 14));
    // Both colours depend on the hover state at paint time, so a change of hover has to trigger a
    // repaint.
    connect(this, &HoverButton::hoverChanged, this, [this] { update(); });
}

void BottomIconLumenoView::setSelected(bool selected)
{
    m_selected = selected;
    update();
}

void BottomIconLumenoView::setExpanded(bool expanded)
{
    m_expanded = expanded;
    setSizePolicy(expanded ? QSizePolicy::Expanding : QSizePolicy::Fixed, QSizePolicy::Fixed);
    // sizeHint() depends on m_expanded, so the layout must ask again once the flag has changed; a
    // repaint alone would keep the old size.
    updateGeometry();
    update();
}

void BottomIconLumenoView::setLeadingAligned(bool leading)
{
    m_leading = leading;
    update();
}

QColor BottomIconLumenoView::backgroundColor() const
{
    // Selection is tested first, so hovering a selected entry does not change its background.
    if (m_selected) {
        return AssetColor::selectedBGLumeno().current();
    }
    if (isHovered()) {
        return withOpacity(AssetColor::darkPurple().current(), 0.1);
    }
    return Qt::transparent;
}

QColor BottomIconLumenoView::iconColor() const
{
    // Collapsed, hovering leaves the icon as it is; expanded, hovering lights it up.
    const bool active = m_selected || (m_expanded && isHovered());
    return active ? AssetColor::activeIconLumeno().current() : AssetColor::nonActiveIconLumeno().current();
}

QSize BottomIconLumenoView::sizeHint() const
{
    if (!m_expanded) {
        return QSize(36, 36);
    }
    // Symbol, gap, caption and 28 pixels of padding. paintEvent uses 24 of those (4 and 4 around
    // the row, 10 and 6 inside it), which leaves 4 spare before the caption is shortened.
    return QSize(14 + 8 + QFontMetrics(font()).horizontalAdvance(text()) + 28, 32);
}

void BottomIconLumenoView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (!m_expanded) {
        // The circle stays 36 across and centred even when the layout gives the widget more room.
        // The caption is not drawn in this state.
        const QRectF circle((width() - 36) / 2.0, (height() - 36) / 2.0, 36, 36);
        painter.setPen(Qt::NoPen);
        painter.setBrush(backgroundColor());
        painter.drawEllipse(circle);
        painter.drawPixmap(QPoint(int(circle.center().x()) - 9, int(circle.center().y()) - 9),
            symbolPixmap(m_image, iconColor(), 18, devicePixelRatioF()));
        return;
    }
    // Keeps the row 32 high and vertically centred: a widget 40 high gets 4 pixels above and
    // below.
    const QRectF row = QRectF(rect()).adjusted(4, (height() - 32) / 2.0, -4, -(height() - 32) / 2.0);
    fillRounded(painter, row, 6, backgroundColor());
    const QRect inner = row.toRect().adjusted(10, 0, -6, 0);
    const QFontMetrics metrics(font());
    // 22 is the symbol and its gap. qMax keeps the available width from going negative when the
    // widget is very narrow.
    const QString shown = metrics.elidedText(text(), Qt::ElideRight, qMax(0, inner.width() - 22));
    // Measures the shortened caption, not the full one, so that what is really drawn gets centred.
    const int contentWidth = 14 + 8 + metrics.horizontalAdvance(shown);
    const int x = m_leading ? inner.left() : inner.left() + (inner.width() - contentWidth) / 2;
    painter.drawPixmap(
        QPoint(x, int(row.center().y()) - 7), symbolPixmap(m_image, iconColor(), 14, devicePixelRatioF()));
    painter.setFont(font());
    painter.setPen(iconColor());
    painter.drawText(QRect(x + 22, int(row.top()), inner.right() - x - 22, int(row.height())),
        Qt::AlignVCenter | Qt::AlignLeft, shown);
}

} // namespace corvane::ui

#include "moc_Headings.cpp"
