#include "ui/kit/IconButtons.h"

#include "ui/kit/CorvaneText.h"
#include "ui/kit/KitPainting.h"
#include "ui/theme/IconTable.h"
#include "ui/theme/NamedColors.h"

#include <QPainter>
#include <QTimer>

namespace corvane::ui {

namespace icon_buttons_detail {
/// Marks a press and schedules its own reset; a later press does not postpone an earlier reset.
void confirmPress(QWidget* button, bool& tapped, int durationMs)
{
    tapped = true;
    button->update();
    QTimer::singleShot(durationMs, button, [button, &tapped] {
        tapped = false;
        button->update();
    });
}

const QString copyCaption = QStringLiteral("Copy To Clipboard");
} // namespace icon_buttons_detail

// ---- copy ----

CopyToClipboardButton::CopyToClipboardButton(QWidget* parent)
    : HoverButton(parent)
{
    setObjectName(QStringLiteral("copyToClipboard"));
    setText(icon_buttons_detail::copyCaption);
    setAccessibleName(icon_buttons_detail::copyCaption);
    setFont(corvaneFont(TextStyleType::lightText, 10));
    connect(this, &QAbstractButton::clicked, this, [this] { icon_buttons_detail::confirmPress(this, m_tapped, 2000); });
}

QColor CopyToClipboardButton::currentColor() const
{
    // At rest in the text colour (dimmed when painted): "Primary1.1" is a fill, all but invisible as ink on the
    // template windows in either look.
    return m_tapped ? AssetColor::darkPurple().current() : AssetColor::activeTextLumeno().current();
}

QSize CopyToClipboardButton::sizeHint() const
{
    const QFontMetrics metrics(font());
    return { 5 + 10 + 6 + metrics.horizontalAdvance(icon_buttons_detail::copyCaption) + 5,
        std::max(10, metrics.height()) + 10 };
}

void CopyToClipboardButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal opacity = m_tapped ? 0.8 : (isHovered() ? 0.6 : 0.8);
    const QColor color = withOpacity(currentColor(), opacity);
    const QRect inner = rect().adjusted(5, 5, -5, -5);
    painter.drawPixmap(QRect(inner.left(), inner.center().y() - 5, 10, 10),
        symbolPixmap(QStringLiteral("doc.on.doc"), color, 10, devicePixelRatioF()));
    painter.setFont(font());
    painter.setPen(withOpacity(currentColor(), isHovered() ? 0.6 : 0.8));
    painter.drawText(inner.adjusted(16, 0, 0, 0), Qt::AlignVCenter | Qt::AlignLeft, icon_buttons_detail::copyCaption);
}

// ---- plain icon ----

PlainIconButtonView::PlainIconButtonView(QString systemIcon, QWidget* parent, int feedbackMs)
    : HoverButton(parent)
    , m_icon(std::move(systemIcon))
{
    setObjectName(QStringLiteral("plainIconButton"));
    setFixedSize(30, 30);
    connect(this, &QAbstractButton::clicked, this,
        [this, feedbackMs] { icon_buttons_detail::confirmPress(this, m_tapped, feedbackMs); });
}

void PlainIconButtonView::setIdleColor(AdaptiveColor color)
{
    m_idleColor = color;
    update();
}

QColor PlainIconButtonView::currentColor() const
{
    return m_tapped || isHovered() ? withOpacity(AssetColor::darkPurple().current(), 0.7)
                                   : withOpacity(m_idleColor.value_or(KitColor::primary11()).current(), 0.8);
}

void PlainIconButtonView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (drawsHighlight()) {
        fillRounded(painter, QRectF(rect()), 6, AssetColor::selectedBGLumeno().current());
    }
    const QRect icon(rect().center().x() - 9, rect().center().y() - 9, 18, 18);
    painter.drawPixmap(icon, symbolPixmap(m_icon, currentColor(), 18, devicePixelRatioF()));
}

// ---- icon ----

IconButtonView::IconButtonView(
    std::optional<QString> iconName, std::optional<QString> systemIcon, std::optional<bool> isSquare, QWidget* parent)
    : HoverButton(parent)
    , m_iconName(std::move(iconName))
    , m_systemIcon(std::move(systemIcon))
    , m_square(isSquare.value_or(true))
{
    setObjectName(QStringLiteral("iconButton"));
    setFixedSize(sizeHint());
    connect(this, &QAbstractButton::clicked, this, [this] { icon_buttons_detail::confirmPress(this, m_tapped, 1000); });
}

QString IconButtonView::shownIcon() const
{
    return m_iconName.value_or(m_systemIcon.value_or(QString()));
}

QSize IconButtonView::sizeHint() const
{
    return { m_square ? 14 : 23, 16 };
}

void IconButtonView::paintEvent(QPaintEvent*)
{
    const QString icon = shownIcon();
    if (icon.isEmpty()) {
        return;
    }
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setOpacity(iconOpacity());
    const int side = std::min(width(), height());
    const QRect box((width() - side) / 2, (height() - side) / 2, side, side);
    painter.drawPixmap(box, symbolPixmap(icon, KitColor::primary().current(), side, devicePixelRatioF()));
}

// ---- close ----

CloseButton::CloseButton(std::optional<AdaptiveColor> color, std::optional<int> size, QWidget* parent)
    : QAbstractButton(parent)
    , m_color(color.value_or(AssetColor::dimHeaderTextLumeno()))
    , m_size(size.value_or(20))
{
    setObjectName(QStringLiteral("closeButton"));
    setAccessibleName(QStringLiteral("Close"));
    setCursor(Qt::PointingHandCursor);
    setFixedSize(sizeHint());
}

QColor CloseButton::markColor() const
{
    return m_color.current();
}

void CloseButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRect mark(2, 2, m_size, m_size);
    painter.drawPixmap(
        mark, symbolPixmap(QStringLiteral("xmark.circle.fill"), markColor(), m_size, devicePixelRatioF()));
}

} // namespace corvane::ui

#include "moc_IconButtons.cpp"
