/*
 * Paints and runs two kinds of action button, a filled one that can show a busy ring and an
 * outlined one that stretches. Each paintEvent() lays out the same icon, title and gaps that the
 * sizeHint() beside it adds up, so a width changed in one must change in the other. The filled
 * button keeps loading and disabled as separate flags and derives Qt's enabled state from both,
 * while the outlined one relies on Qt's enabled state alone. The filled button sets up its window
 * shortcut on show, not at construction.
 */
#include "ui/kit/SubmitButtonView.h"

#include "ui/kit/CorvaneText.h"
#include "ui/kit/KitPainting.h"
#include "ui/theme/IconTable.h"

#include <QPainter>
#include <QPainterPath>
#include <QShortcut>

namespace corvane::ui {

namespace {
constexpr int iconGap = 8;

} // namespace

SubmitButtonView::SubmitButtonView(
    const QString& title, AdaptiveColor foreground, AdaptiveColor background, QWidget* parent)
    : QPushButton(title, parent)
    , m_title(title)
    , m_foreground(foreground)
    , m_background(background)
{
    setFont(corvaneFont(TextStyleType::regularText, 12));
    setCursor(Qt::PointingHandCursor);
    setFlat(true);
    // Makes Qt repaint when the pointer enters or leaves, which the underMouse() tint in
    // paintEvent() depends on.
    setAttribute(Qt::WA_Hover);
}

void SubmitButtonView::showEvent(QShowEvent* event)
{
    QPushButton::showEvent(event);
    // window() gives the real top-level window only once the button has been placed in it; during
    // construction it may still be the button itself.
    installWindowShortcut();
}

void SubmitButtonView::installWindowShortcut()
{
    static const QString name = QStringLiteral("corvaneSubmitShortcut");
    // The search also finds this button's own shortcut, so hiding and showing the button again
    // adds no second one.
    for (const QShortcut* existing : window()->findChildren<QShortcut*>(name)) {
        if (existing->isEnabled()) {
            return;
        }
    }
    auto* shortcut = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_Return), this);
    shortcut->setObjectName(name);
    shortcut->setContext(Qt::WindowShortcut);
    // click() does nothing while the button is loading or disabled.
    connect(shortcut, &QShortcut::activated, this, &QAbstractButton::click);
    // Qt treats the keypad's Enter as a separate key, so it needs its own shortcut. It carries no
    // name because the check above looks only for the first of the pair.
    auto* enter = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_Enter), this);
    enter->setContext(Qt::WindowShortcut);
    connect(enter, &QShortcut::activated, this, &QAbstractButton::click);
}

void SubmitButtonView::setLoading(bool loading)
{
    m_loading = loading;
    updateEnabled();
    // If the caller has already disabled the button, setEnabled() changes nothing and causes no
    // repaint, yet the ring still has to appear or go.
    update();
}

void SubmitButtonView::setActionDisabled(bool disabled)
{
    m_disabled = disabled;
    updateEnabled();
}

void SubmitButtonView::updateEnabled()
{
    setEnabled(!m_loading && !m_disabled);
}

void SubmitButtonView::setSystemIcon(const QString& symbolName)
{
    m_systemIcon = symbolName;
    // The icon is part of sizeHint(), so the layout has to ask for the size again.
    updateGeometry();
    update();
}

QSize SubmitButtonView::sizeHint() const
{
    const QFontMetrics metrics(font());
    int content = metrics.horizontalAdvance(m_title);
    if (!m_systemIcon.isEmpty()) {
        content += 14 + iconGap;
    }
    // A title 60 wide with an icon gives 60 + 14 + 8 + 80 = 162; without the icon it gives 140.
    return QSize(content + 80, metrics.height() + 16);
}

void SubmitButtonView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QColor fill = m_background.current();
    // Tests m_disabled rather than isEnabled(), so a button that is merely loading keeps its full
    // colour behind the ring.
    if (m_disabled) {
        fill = withOpacity(fill, 0.5);
    } else if (isDown()) {
        fill = fill.darker(112);
    } else if (underMouse()) {
        fill = fill.darker(105);
    }
    fillRounded(painter, QRectF(rect()), 6, fill);

    const QColor foreground = m_disabled ? withOpacity(m_foreground.current(), 0.5) : m_foreground.current();
    if (m_loading) {
        // The busy mark: a three-quarter ring of 15 points in the title's colour.
        const QRectF ring(QPointF(width() / 2.0 - 7.5, height() / 2.0 - 7.5), QSizeF(15, 15));
        painter.setPen(QPen(foreground, 2, Qt::SolidLine, Qt::RoundCap));
        // Angles are in sixteenths of a degree: the arc starts at twelve o'clock and runs 270
        // degrees clockwise to nine. The ring is inset by 1 so that half of the 2-wide pen stays
        // inside the 15 points.
        painter.drawArc(ring.adjusted(1, 1, -1, -1), 90 * 16, -270 * 16);
        return;
    }
    const QFontMetrics metrics(font());
    const int textWidth = metrics.horizontalAdvance(m_title);
    const int iconWidth = m_systemIcon.isEmpty() ? 0 : 14 + iconGap;
    // At the hinted width of 162, with a title of 60 and an icon, x is (162 - 60 - 22) / 2 = 40
    // and the title then starts at 62.
    int x = (width() - textWidth - iconWidth) / 2;
    if (iconWidth > 0) {
        const QPixmap icon = symbolPixmap(m_systemIcon, KitColor::primary().current(), 14, devicePixelRatioF());
        painter.drawPixmap(QPoint(x, (height() - 14) / 2), icon);
        x += iconWidth;
    }
    painter.setPen(foreground);
    painter.setFont(font());
    painter.drawText(QRect(x, 0, textWidth + 1, height()), Qt::AlignVCenter | Qt::AlignLeft, m_title);
}

SecondaryActionFlush::SecondaryActionFlush(
    const QString& title, const QString& systemIcon, const QString& shortCutText, QWidget* parent)
    : QAbstractButton(parent)
    , m_systemIcon(systemIcon)
    , m_shortCutText(shortCutText)
{
    setText(title);
    setFont(corvaneFont(TextStyleType::mediumText, 14));
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void SecondaryActionFlush::setActionDisabled(bool disabled)
{
    setEnabled(!disabled);
    update();
}

QSize SecondaryActionFlush::sizeHint() const
{
    const QFontMetrics metrics(font());
    int width = metrics.horizontalAdvance(text()) + 20;
    if (!m_systemIcon.isEmpty()) {
        // 12 for the icon and 7 for the space after it; paintEvent() uses the same sum.
        width += 12 + 5 + 2;
    }
    if (!m_shortCutText.isEmpty()) {
        width += 2 + 16 + QFontMetrics(corvaneFont(TextStyleType::lightText, 14)).horizontalAdvance(m_shortCutText);
    }
    return QSize(width, metrics.height() + 16);
}

void SecondaryActionFlush::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const bool disabled = !isEnabled();
    const QColor ink
        = disabled ? withOpacity(KitColor::primary4().current(), 0.5) : KitColor::secondaryFlush().current();
    // Inset by half the 1.5-wide pen, so the outline is not cut off at the widget's edge.
    const QRectF box = QRectF(rect()).adjusted(0.75, 0.75, -0.75, -0.75);
    if (isDown() && !disabled) {
        fillRounded(painter, box, 6, KitColor::secondaryFlush_3().current());
    }
    painter.setPen(QPen(ink, 1.5));
    painter.drawRoundedRect(box, 6, 6);

    const QRect inner = rect().adjusted(10, 8, -10, -8);
    const QFontMetrics metrics(font());
    const QFont hintFont = corvaneFont(TextStyleType::lightText, 14);
    const int titleWidth = metrics.horizontalAdvance(text());
    const int iconWidth = m_systemIcon.isEmpty() ? 0 : 12 + 5 + 2;
    const int hintWidth = m_shortCutText.isEmpty() ? 0 : QFontMetrics(hintFont).horizontalAdvance(m_shortCutText);
    // Without a hint, icon and title are centred together; with one, the icon leads, the hint
    // trails and the title is centred between them.
    int iconX = inner.left();
    QRect titleRect;
    if (m_shortCutText.isEmpty()) {
        // In a button 200 wide with an icon and a title of 61, inner is 180 wide, so the icon
        // starts at 10 + (180 - 19 - 61) / 2 = 60 and the title at 79.
        iconX = inner.left() + (inner.width() - iconWidth - titleWidth) / 2;
        titleRect = QRect(iconX + iconWidth, 0, titleWidth + 1, height());
    } else {
        const int left = inner.left() + iconWidth;
        const int right = inner.right() - hintWidth - 2;
        // A button squeezed below its hint could make this width negative, so it stops at zero.
        titleRect = QRect(left, 0, qMax(0, right - left), height());
    }
    if (iconWidth > 0) {
        painter.drawPixmap(
            QPoint(iconX, (height() - 12) / 2), symbolPixmap(m_systemIcon, ink, 12, devicePixelRatioF()));
    }
    painter.setFont(font());
    painter.setPen(ink);
    painter.drawText(titleRect, Qt::AlignCenter, text());
    if (hintWidth > 0) {
        painter.setFont(hintFont);
        painter.setPen(withOpacity(KitColor::secondaryFlush().current(), 0.5));
        painter.drawText(inner.adjusted(0, 2, 0, 0), Qt::AlignVCenter | Qt::AlignRight, m_shortCutText);
    }
}

} // namespace corvane::ui

#include "moc_SubmitButtonView.cpp"
