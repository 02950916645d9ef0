/*
 * Draws two kinds of clickable row that react to the pointer. HoverButtonStyle rows share one
 * HoverSelection: entering a row writes its index there, and indexChanged repaints the rows
 * connected to it, so the old row loses its tint as the new one gains it. FloatingMenuItem keeps
 * its hover flag to itself. In both, the signal handlers change state and ask for an update, and
 * the colours are worked out when paintEvent runs.
 */
#include "ui/kit/ButtonStyles.h"

#include "foundation/DebugLog.h"
#include "ui/kit/CorvaneText.h"
#include "ui/kit/KitPainting.h"
#include "ui/theme/IconTable.h"

#include <QPainter>

namespace corvane::ui {

namespace {

// The platform's own blue of a highlighted menu row.
const QColor menuBlue(0, 122, 255);

} // namespace

HoverSelection::HoverSelection(int index, QObject* parent)
    : QObject(parent)
    , m_index(index)
{ }

void HoverSelection::setIndex(int index)
{
    // The index is stored before the signal goes out, so a slot that calls index() sees the new
    // row. Setting the same index again emits nothing.
    if (index != m_index) {
        m_index = index;
        Q_EMIT indexChanged(index);
    }
}

// The selection is held by reference and read on painting, so it must outlive the row.
HoverButtonStyle::HoverButtonStyle(const QString& title, HoverSelection& selectedIndex, int myIndex,
    std::optional<AdaptiveColor> backgroundColor, bool hoverState, QWidget* parent)
    : HoverButton(parent)
    , m_selection(selectedIndex)
    , m_myIndex(myIndex)
    , m_background(std::move(backgroundColor))
    , m_hoverState(hoverState)
{
    setText(title);
    setFont(corvaneFont(TextStyleType::regularText, 13));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Minimum);
    m_press.setDuration(200);
    m_press.setEasingCurve(QEasingCurve::OutCubic);
    connect(&m_press, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        // 0 at rest, 1 fully pressed.
        const qreal t = value.toReal();
        // Halfway through a press t is 0.5, which gives scale 0.975 and opacity 0.75.
        m_scale = 1.0 - 0.05 * t;
        m_opacity = 1.0 - 0.5 * t;
        update();
    });
    connect(this, &QAbstractButton::pressed, this, [this] { pressChanged(true); });
    connect(this, &QAbstractButton::released, this, [this] { pressChanged(false); });
    connect(&m_selection, &HoverSelection::indexChanged, this, qOverload<>(&QWidget::update));
    // Entering selects this row; leaving keeps the selection where it is.
    connect(this, &HoverButton::hoverChanged, this, [this](bool hovered) {
        m_hoverState = hovered;
        if (hovered) {
            m_selection.setIndex(m_myIndex);
        }
        update();
    });
}

// After the pointer leaves, m_hoverState is false, but the row stays tinted while the shared index
// is still its own.
bool HoverButtonStyle::isTinted() const
{
    return isDown() || m_hoverState || m_selection.index() == m_myIndex;
}

QSize HoverButtonStyle::sizeHint() const
{
    // A title 60 pixels wide in a font 16 high gives 76 by 46: 8 pixels of padding on each side,
    // the same inset paintEvent uses for the text.
    const QFontMetrics metrics(font());
    return { metrics.horizontalAdvance(text()) + 16, std::max(30, metrics.height()) + 16 };
}

// The title's width is left out, so a layout may make the row narrower than its text.
QSize HoverButtonStyle::minimumSizeHint() const
{
    return { 16, 30 + 16 };
}

void HoverButtonStyle::pressChanged(bool pressed)
{
    // From wherever the last change left it, so a quick release eases back from part way.
    const qreal now = (1.0 - m_scale) / 0.05;
    // start() does nothing on a running animation, so the old run has to be stopped first.
    // Released at scale 0.975, the row starts from 0.5 and eases to 0 instead of jumping to fully
    // pressed.
    m_press.stop();
    m_press.setStartValue(now);
    m_press.setEndValue(pressed ? 1.0 : 0.0);
    m_press.start();
}

void HoverButtonStyle::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setOpacity(m_opacity);
    const QPointF centre = QRectF(rect()).center();
    // Scaling works about the origin, so the centre is moved there and back; without this a
    // pressed row would shrink towards its top-left corner.
    painter.translate(centre);
    painter.scale(m_scale, m_scale);
    painter.translate(-centre);
    if (isTinted() && m_background) {
        fillRounded(painter, QRectF(rect()), 4, withOpacity(m_background->current(), 0.5));
    }
    painter.setFont(font());
    painter.setPen(KitColor::primary().current());
    painter.drawText(rect().adjusted(8, 8, -8, -8), Qt::AlignCenter, text());
}

FloatingMenuItem::FloatingMenuItem(const QString& title, const QString& systemIcon, bool isHover, QWidget* parent)
    : HoverButton(parent)
    , m_icon(systemIcon)
    , m_isHover(isHover)
{
    setText(title);
    setFont(corvaneFont(TextStyleType::regularText, 13));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    connect(this, &QAbstractButton::pressed, this, qOverload<>(&QWidget::update));
    connect(this, &QAbstractButton::released, this, qOverload<>(&QWidget::update));
    connect(this, &HoverButton::hoverChanged, this, &FloatingMenuItem::setHover);
}

QColor FloatingMenuItem::textColor() const
{
    return isHighlighted() ? QColor(Qt::white) : KitColor::textColor();
}

QSize FloatingMenuItem::sizeHint() const
{
    // Left margin, symbol, gap, title and right margin: a title 50 pixels wide needs 90. These
    // numbers must match the offsets in paintEvent, where the title starts at 30.
    const QFontMetrics metrics(font());
    return { 10 + 14 + 6 + metrics.horizontalAdvance(text()) + 10, std::max(14, metrics.height()) + 6 };
}

void FloatingMenuItem::setHover(bool hover)
{
    print(QStringLiteral("Hover"), hover);
    m_isHover = hover;
    update();
}

void FloatingMenuItem::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (isHighlighted()) {
        fillRounded(painter, QRectF(rect()), 4, menuBlue);
    }
    const QColor ink = textColor();
    const int symbol = 14;
    painter.drawPixmap(QPoint(10, (height() - symbol) / 2), symbolPixmap(m_icon, ink, symbol, devicePixelRatioF()));
    painter.setFont(font());
    painter.setPen(ink);
    painter.drawText(rect().adjusted(10 + symbol + 6, 3, -10, -3), Qt::AlignVCenter | Qt::AlignLeft, text());
}

} // namespace corvane::ui

#include "moc_ButtonStyles.cpp"
