/*
 * Reacts to the pointer in two ways: HoverableView recolours its content, and HoverPopoverButton
 * shows a message beside itself. In both, the enter and leave handlers go through setHovered,
 * which ignores a repeated state and is the one place where the visible change is made.
 * HoverableView puts a TintEffect on the content and draws its optional background itself, so the
 * background is not tinted. HoverPopoverButton keeps its message in a separate top-level window,
 * which it sizes, places and then shows.
 */
#include "ui/kit/HoverViews.h"

#include "ui/theme/NamedColors.h"

#include <QEnterEvent>
#include <QGraphicsEffect>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace corvane::ui {

/// Multiplies each pixel of the source, opacity included, by one colour.
class TintEffect : public QGraphicsEffect
{
public:
    using QGraphicsEffect::QGraphicsEffect;

    void setTint(const QColor& tint)
    {
        m_tint = tint;
        update();
    }

protected:
    void draw(QPainter* painter) override
    {
        QPoint offset;
        const QPixmap source = sourcePixmap(Qt::DeviceCoordinates, &offset);
        // This format does not premultiply colour by opacity, so the four channels can be scaled
        // independently.
        QImage image = source.toImage().convertToFormat(QImage::Format_ARGB32);
        const qreal r = m_tint.redF();
        const qreal g = m_tint.greenF();
        const qreal b = m_tint.blueF();
        const qreal a = m_tint.alphaF();
        for (int y = 0; y < image.height(); ++y) {
            auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
            for (int x = 0; x < image.width(); ++x) {
                const QRgb p = line[x];
                // White takes on the tint itself, and black stays black. With a tint of opacity
                // 0.5, a pixel of alpha 200 ends at 100.
                line[x]
                    = qRgba(qRound(qRed(p) * r), qRound(qGreen(p) * g), qRound(qBlue(p) * b), qRound(qAlpha(p) * a));
            }
        }
        image.setDevicePixelRatio(source.devicePixelRatio());
        const QTransform world = painter->worldTransform();
        // The offset is in device coordinates, so the painter's own transform must not be applied
        // on top of it. It is put back afterwards for whatever is drawn next.
        painter->setWorldTransform(QTransform());
        painter->drawImage(offset, image);
        painter->setWorldTransform(world);
    }

private:
    // Opaque white multiplies by 1, so content looks unchanged until setTint is called.
    QColor m_tint = Qt::white;
};

namespace {

// Works on its own copy and scales the opacity already there, for both the light and the dark
// colour: 0.8 becomes 0.4.
AdaptiveColor halfOpaque(AdaptiveColor color)
{
    color.light.setAlphaF(color.light.alphaF() * 0.5);
    color.dark.setAlphaF(color.dark.alphaF() * 0.5);
    return color;
}

} // namespace

HoverableView::HoverableView(QWidget* content, std::optional<AdaptiveColor> backgroundColor, QWidget* parent)
    : HoverableView(content, AssetColor::activeTextLumeno(), halfOpaque(AssetColor::nonActiveTextLumeno()),
        std::move(backgroundColor), parent)
{ }

HoverableView::HoverableView(QWidget* content, AdaptiveColor hoverColor, AdaptiveColor normalColor,
    std::optional<AdaptiveColor> backgroundColor, QWidget* parent)
    : QWidget(parent)
    , m_hoverColor(hoverColor)
    , m_normalColor(normalColor)
    , m_backgroundColor(std::move(backgroundColor))
    , m_tint(new TintEffect(this))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(content);
    // A widget holds one graphics effect at a time, so this replaces and deletes any effect the
    // content already had.
    content->setGraphicsEffect(m_tint);
    m_tint->setTint(currentTint());
}

QColor HoverableView::currentTint() const
{
    return (m_hovered ? m_hoverColor : m_normalColor).current();
}

void HoverableView::enterEvent(QEnterEvent* event)
{
    QWidget::enterEvent(event);
    setHovered(true);
}

void HoverableView::leaveEvent(QEvent* event)
{
    QWidget::leaveEvent(event);
    setHovered(false);
}

void HoverableView::paintEvent(QPaintEvent*)
{
    if (m_hovered && m_backgroundColor) {
        QPainter(this).fillRect(rect(), m_backgroundColor->current());
    }
}

void HoverableView::setHovered(bool hovered)
{
    if (hovered == m_hovered) {
        return;
    }
    // The flag has to change before currentTint() reads it. setTint redraws the content, and
    // update() below adds or removes the background.
    m_hovered = hovered;
    m_tint->setTint(currentTint());
    update();
}

HoverPopoverButton::HoverPopoverButton(
    const QString& message, qreal fontSize, Qt::Edge arrowEdge, QWidget* label, QWidget* parent)
    : QAbstractButton(parent)
    , m_label(label)
    , m_arrowEdge(arrowEdge)
    , m_popover(new QWidget(nullptr, Qt::ToolTip | Qt::FramelessWindowHint))
    , m_text(new QLabel(message, m_popover))
{
    setCursor(Qt::PointingHandCursor);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(label);
    // The label covers the whole button, so mouse events must pass through it for the button to
    // receive the clicks.
    label->setAttribute(Qt::WA_TransparentForMouseEvents);

    m_popover->setObjectName(QStringLiteral("hoverPopover"));
    m_text->setTextFormat(Qt::PlainText);
    QFont font = m_text->font();
    font.setPointSizeF(fontSize);
    m_text->setFont(font);
    m_text->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    auto* inside = new QVBoxLayout(m_popover);
    inside->setContentsMargins(8, 8, 8, 8);
    inside->addWidget(m_text, 0, Qt::AlignHCenter);
}

HoverPopoverButton::~HoverPopoverButton()
{
    delete m_popover;
}

bool HoverPopoverButton::isPopoverShown() const
{
    return m_popover->isVisible();
}

QSize HoverPopoverButton::sizeHint() const
{
    return m_label->sizeHint();
}

void HoverPopoverButton::enterEvent(QEnterEvent* event)
{
    QAbstractButton::enterEvent(event);
    setHovered(true);
}

void HoverPopoverButton::leaveEvent(QEvent* event)
{
    QAbstractButton::leaveEvent(event);
    setHovered(false);
}

// A button hidden under the pointer must not leave its message on screen. If a leave event has
// already closed it, setHovered does nothing.
void HoverPopoverButton::hideEvent(QHideEvent* event)
{
    QAbstractButton::hideEvent(event);
    setHovered(false);
}

void HoverPopoverButton::paintEvent(QPaintEvent*)
{
    // The label draws the face; the button itself has no bezel.
}

void HoverPopoverButton::setHovered(bool hovered)
{
    if (hovered == m_hovered) {
        return;
    }
    m_hovered = hovered;
    if (hovered) {
        // placePopover relies on the final size, so sizing comes first. Showing comes last, so the
        // message does not appear at its previous place.
        m_popover->adjustSize();
        placePopover();
        m_popover->show();
    } else {
        m_popover->hide();
    }
}

void HoverPopoverButton::placePopover()
{
    // Screen coordinates, because the popover is a top-level window and move() places it on the
    // screen.
    const QRect button(mapToGlobal(QPoint(0, 0)), size());
    const QSize box = m_popover->size();
    QPoint at;
    switch (m_arrowEdge) {
    case Qt::TopEdge:
        at = QPoint(button.center().x() - box.width() / 2, button.top() - box.height());
        break;
    case Qt::BottomEdge:
        // bottom() is the last row inside the button, so 1 is added to touch it without overlap.
        // For a button at (100, 200) sized 40 by 20 and a box 80 wide, the box goes to (119 - 40,
        // 219 + 1) = (79, 220).
        at = QPoint(button.center().x() - box.width() / 2, button.bottom() + 1);
        break;
    case Qt::LeftEdge:
        at = QPoint(button.left() - box.width(), button.center().y() - box.height() / 2);
        break;
    case Qt::RightEdge:
        at = QPoint(button.right() + 1, button.center().y() - box.height() / 2);
        break;
    }
    m_popover->move(at);
}

} // namespace corvane::ui

#include "moc_HoverViews.cpp"
