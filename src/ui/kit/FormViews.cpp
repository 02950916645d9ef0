#include "ui/kit/FormViews.h"

#include "ui/kit/CorvaneText.h"
#include "ui/kit/KitPainting.h"
#include "ui/theme/IconTable.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QToolButton>
#include <QVBoxLayout>

namespace corvane::ui {

QPainterPath roundedCornersPath(const QRectF& rect, CornerRadii radii, bool close)
{
    const qreal limit = qMin(rect.width(), rect.height()) / 2;
    auto clamp = [limit](qreal radius) {
        return qBound<qreal>(0, radius, limit);
    };
    const qreal tl = clamp(radii.topLeft), tr = clamp(radii.topRight);
    const qreal bl = clamp(radii.bottomLeft), br = clamp(radii.bottomRight);
    QPainterPath path;
    path.moveTo(rect.left() + tl, rect.top());
    path.lineTo(rect.right() - tr, rect.top());
    // Qt's arcs turn counter-clockwise for positive sweeps; corners are walked clockwise.
    path.arcTo(QRectF(rect.right() - 2 * tr, rect.top(), 2 * tr, 2 * tr), 90, -90);
    path.lineTo(rect.right(), rect.bottom() - br);
    path.arcTo(QRectF(rect.right() - 2 * br, rect.bottom() - 2 * br, 2 * br, 2 * br), 0, -90);
    path.lineTo(rect.left() + bl, rect.bottom());
    path.arcTo(QRectF(rect.left(), rect.bottom() - 2 * bl, 2 * bl, 2 * bl), 270, -90);
    path.lineTo(rect.left(), rect.top() + tl);
    path.arcTo(QRectF(rect.left(), rect.top(), 2 * tl, 2 * tl), 180, -90);
    if (close) {
        path.closeSubpath();
    }
    return path;
}

RoundedCorners::RoundedCorners(QColor color, CornerRadii radii, QColor borderColor, qreal borderWidth, QWidget* parent)
    : QWidget(parent)
    , m_color(color)
    , m_radii(radii)
    , m_borderColor(borderColor)
    , m_borderWidth(borderWidth)
{ }

void RoundedCorners::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF area(rect());
    painter.fillPath(roundedCornersPath(area, m_radii, true), m_color);
    if (m_borderWidth > 0 && m_borderColor.alpha() > 0) {
        painter.setPen(QPen(m_borderColor, m_borderWidth));
        painter.drawPath(roundedCornersPath(area, m_radii, true));
    }
}

CorvaneWarningBadge::CorvaneWarningBadge(const QString& text, const QString& icon, bool centered, QWidget* parent)
    : QWidget(parent)
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(14, 10, 14, 10);
    if (centered) {
        row->addStretch(1);
    }
    auto* symbol = new QLabel(this);
    symbol->setPixmap(symbolPixmap(icon, CorvaneTheme::Semantic::warning().current(), 14, devicePixelRatioF()));
    row->addWidget(symbol);
    // A warning longer than the strip is wide wraps onto more lines rather than being cut off.
    auto* label = new CorvaneText(text, TextStyleType::mediumText, 12, CorvaneTheme::Semantic::warning());
    label->setWordWrap(true);
    row->addWidget(label, centered ? 0 : 1);
    if (centered) {
        row->addStretch(1);
    }
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void CorvaneWarningBadge::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    fillRounded(painter, QRectF(rect()), 8, CorvaneTheme::Semantic::warningBg().current());
}

SecondaryButtonView::SecondaryButtonView(const QString& text, QWidget* parent)
    : HoverButton(parent)
{
    setText(text);
    setFont(corvaneFont(TextStyleType::mediumText, 12));
}

QSize SecondaryButtonView::sizeHint() const
{
    return QSize(QFontMetrics(font()).horizontalAdvance(text()) + 80, 30);
}

void SecondaryButtonView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    fillRounded(painter, QRectF(rect()), 8, KitColor::privacyButtonColor().current());
    painter.setFont(font());
    painter.setPen(palette().color(QPalette::WindowText));
    painter.drawText(rect(), Qt::AlignCenter, text());
}

SubmitFlushButtonView::SubmitFlushButtonView(
    const QString& title, const QString& systemIcon, const QString& shortCutKey, QWidget* parent)
    : HoverButton(parent)
    , m_icon(systemIcon)
    , m_hint(shortCutKey)
{
    setText(title);
    setFont(corvaneFont(TextStyleType::regularText, 12));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

QSize SubmitFlushButtonView::sizeHint() const
{
    const QFontMetrics metrics(font());
    return QSize(metrics.horizontalAdvance(text()) + metrics.horizontalAdvance(m_hint) + 40, metrics.height() + 14);
}

void SubmitFlushButtonView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    fillRounded(
        painter, QRectF(rect()), 6, withOpacity(AssetColor::activeTextLumeno().current(), isEnabled() ? 1.0 : 0.5));
    const QRect inner = rect().adjusted(10, 0, -10, 0);
    const QFontMetrics metrics(font());
    const int hintWidth = m_hint.isEmpty() ? 0 : metrics.horizontalAdvance(m_hint) + 8;
    const QRect centre = inner.adjusted(0, 0, -hintWidth, 0);
    const int iconWidth = m_icon.isEmpty() ? 0 : 14 + 8;
    const int x = centre.left() + (centre.width() - iconWidth - metrics.horizontalAdvance(text())) / 2;
    if (iconWidth) {
        painter.drawPixmap(QPoint(x, (height() - 14) / 2),
            symbolPixmap(m_icon, KitColor::primary().current(), 14, devicePixelRatioF()));
    }
    painter.setFont(font());
    painter.setPen(AssetColor::contentCardLumeno().current());
    painter.drawText(QRect(x + iconWidth, 0, inner.right() - x, height()), Qt::AlignVCenter | Qt::AlignLeft, text());
    if (!m_hint.isEmpty()) {
        painter.setPen(KitColor::secondaryFlush_2().current());
        painter.drawText(inner, Qt::AlignVCenter | Qt::AlignRight, m_hint);
    }
}

InfoButtonView::InfoButtonView(const QString& title, bool iconNeeded, QWidget* parent)
    : HoverButton(parent)
    , m_icon(iconNeeded)
{
    setText(title);
    setFont(corvaneFont(TextStyleType::regularText, 12));
}

QSize InfoButtonView::sizeHint() const
{
    const QFontMetrics metrics(font());
    return QSize(metrics.horizontalAdvance(text()) + (m_icon ? 14 + 6 : 0) + 24, metrics.height() + 14);
}

void InfoButtonView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor purple = CorvaneTheme::Primary::p500().current();
    fillRounded(painter, QRectF(rect()), 6, withOpacity(purple, 0.2));
    int x = 12;
    if (m_icon) {
        painter.drawPixmap(QPoint(x, (height() - 14) / 2),
            symbolPixmap(QStringLiteral("text.book.closed"), purple, 14, devicePixelRatioF()));
        x += 14 + 6;
    }
    painter.setFont(font());
    painter.setPen(purple);
    painter.drawText(rect().adjusted(x, 0, 0, 0), Qt::AlignVCenter | Qt::AlignLeft, text());
}

SuperCommandButton::SuperCommandButton(const QString& title, const QStringList& commandsList, QWidget* parent)
    : HoverButton(parent)
    , m_keys(commandsList)
{
    setText(title);
    setFont(corvaneFont(TextStyleType::regularText, 12));
}

QList<QRect> SuperCommandButton::keyCapRects() const
{
    QList<QRect> rects;
    int x = 4 + 5 + QFontMetrics(font()).horizontalAdvance(text()) + 5 + 2;
    for (qsizetype i = 0; i < m_keys.size(); ++i) {
        rects << QRect(x, (height() - 20) / 2, 25, 20);
        x += 25 + 2;
    }
    return rects;
}

QSize SuperCommandButton::sizeHint() const
{
    const int keys = int(m_keys.size()) * (25 + 2);
    return QSize(4 + 5 + QFontMetrics(font()).horizontalAdvance(text()) + 5 + keys + 5 + 4, 20 + 8);
}

void SuperCommandButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (isHovered()) {
        painter.fillRect(rect(), withOpacity(KitColor::gray4().current(), 0.2));
    }
    const QColor ink = withOpacity(KitColor::primary4().current(), 0.8);
    painter.setFont(font());
    painter.setPen(ink);
    painter.drawText(rect().adjusted(9, 0, 0, 0), Qt::AlignVCenter | Qt::AlignLeft, text());
    const QList<QRect> caps = keyCapRects();
    for (qsizetype i = 0; i < caps.size(); ++i) {
        fillRounded(painter, QRectF(caps[i]), 5, withOpacity(KitColor::gray4().current(), 0.2));
        painter.drawText(caps[i], Qt::AlignCenter, m_keys[i]);
    }
}

TickView::TickView(QWidget* parent)
    : QWidget(parent)
{
    setFixedSize(16, 16);
}

void TickView::setError(bool error)
{
    m_error = error;
    update();
}

QColor TickView::tickColor() const
{
    return m_error ? CorvaneTheme::Semantic::error().current() : CorvaneTheme::Semantic::success().current();
}

void TickView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const int size = qMin(width(), height());
    painter.drawPixmap(QPoint((width() - size) / 2, (height() - size) / 2),
        symbolPixmap(QStringLiteral("checkmark.circle.fill"), tickColor(), size, devicePixelRatioF()));
}

Collapsible::Collapsible(const QString& label, QWidget* content, QWidget* parent)
    : QWidget(parent)
    , m_content(content)
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    auto* header = new QToolButton(this);
    header->setText(label);
    header->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    header->setAutoRaise(true);
    header->setCursor(Qt::PointingHandCursor);
    header->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    header->setFont(corvaneFont(TextStyleType::mediumText, 13));
    m_header = header;
    column->addWidget(header);
    column->addWidget(content);
    connect(header, &QToolButton::clicked, this, [this] { setCollapsed(!m_collapsed); });
    setCollapsed(true);
}

void Collapsible::setCollapsed(bool collapsed)
{
    m_collapsed = collapsed;
    m_content->setVisible(!collapsed);
    auto* header = static_cast<QToolButton*>(m_header);
    header->setIcon(symbolIcon(collapsed ? QStringLiteral("chevron.right") : QStringLiteral("chevron.down"),
        AssetColor::activeTextLumeno().current(), 12));
}

} // namespace corvane::ui

#include "moc_FormViews.cpp"
