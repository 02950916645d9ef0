#include "ui/main/SidebarItemView.h"

#include "ui/kit/BrainIconView.h"
#include "ui/kit/CorvaneText.h"
#include "ui/theme/IconTable.h"
#include "ui/theme/NamedColors.h"
#include "ui/theme/ThemeStyle.h"

#include <QContextMenuEvent>
#include <QCursor>
#include <QEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QToolButton>

namespace corvane::ui {

QString optimizedHelp(const QString& text)
{
    return text.isEmpty() ? QStringLiteral(" ") : text;
}

namespace sidebar_item_detail {

constexpr int expandedHeight = 35;
constexpr int collapsedSize = 40;

QColor rowTextColor(bool selected, bool hovered, bool dark)
{
    return (selected || hovered ? AssetColor::activeIconLumeno() : AssetColor::nonActiveIconLumeno()).resolve(dark);
}

QColor rowFill(bool selected, bool hovered, bool dark)
{
    if (selected) {
        return AssetColor::selectedBGLumeno().resolve(dark);
    }
    return hovered ? CorvaneTheme::Primary::subtle().resolve(dark) : QColor(Qt::transparent);
}

void drawIcon(QPainter& painter, const QRect& box, const QString& shown, bool asText, const QColor& color, int size)
{
    if (shown.isEmpty()) {
        return;
    }
    if (asText) {
        QFont font = corvaneFont(TextStyleType::mediumText, size);
        painter.setFont(font);
        painter.setPen(color);
        painter.drawText(box, Qt::AlignCenter, shown);
        return;
    }
    const QPixmap pixmap = symbolPixmap(shown, color, size, painter.device()->devicePixelRatioF());
    if (!pixmap.isNull()) {
        const QRect target(box.center().x() - size / 2 + 1, box.center().y() - size / 2 + 1, size, size);
        painter.drawPixmap(target, pixmap);
    }
}

} // namespace sidebar_item_detail

using namespace sidebar_item_detail;

SidebarItemView::SidebarItemView(Content content, QWidget* parent)
    : QWidget(parent)
    , m_content(std::move(content))
{
    setMouseTracking(true);
    setCursor(Qt::PointingHandCursor);
    m_more = new QToolButton(this);
    m_more->setObjectName(QStringLiteral("moreButton"));
    m_more->setAccessibleName(QStringLiteral("More"));
    m_more->setAutoRaise(true);
    m_more->setPopupMode(QToolButton::InstantPopup);
    m_more->setFixedSize(24, 20);
    m_more->setCursor(Qt::PointingHandCursor);
    m_more->setStyleSheet(QStringLiteral("QToolButton::menu-indicator { image: none; width: 0; }"));
    connect(m_more, &QToolButton::pressed, this, [this] {
        if (QMenu* menu = buildMenu()) {
            menu->setAttribute(Qt::WA_DeleteOnClose);
            menu->popup(m_more->mapToGlobal(QPoint(0, m_more->height())));
        }
    });
    refresh();
}

void SidebarItemView::setContent(Content content)
{
    m_content = std::move(content);
    refresh();
}

void SidebarItemView::setMenuContent(std::function<void(QMenu&)> fill)
{
    m_fillMenu = std::move(fill);
    refresh();
}

void SidebarItemView::setHovered(bool hovered)
{
    m_hovered = hovered;
    refresh();
}

QString SidebarItemView::iconShown() const
{
    const int size = m_content.isExpanded ? 14 : 18;
    if (m_content.systemIcon) {
        const QString& icon = *m_content.systemIcon;
        if (icon.isEmpty()) {
            return QStringLiteral("folder");
        }
        return icon;
    }
    if (m_content.textIcon) {
        return size > 14 ? *m_content.textIcon : QStringLiteral("folder");
    }
    return QString();
}

bool SidebarItemView::badgeShown() const
{
    return m_content.isExpanded && m_content.fileCount && !(m_content.showMoreButton && m_hovered);
}

QSize SidebarItemView::sizeHint() const
{
    return m_content.isExpanded ? QSize(200, expandedHeight) : QSize(collapsedSize, collapsedSize);
}

void SidebarItemView::refresh()
{
    setToolTip(optimizedHelp(m_content.title));
    // The row paints its title itself: a screen reader, and a user who finds rows by name, hear it
    // only from here, collapsed or not.
    setAccessibleName(m_content.title);
    setFixedHeight(m_content.isExpanded ? expandedHeight : collapsedSize);
    const bool dark = CorvaneTheme::isDarkAppearance();
    m_more->setIcon(symbolIcon(QStringLiteral("ellipsis"), AssetColor::activeIconLumeno().resolve(dark), 12));
    m_more->setVisible(m_content.isExpanded && m_content.showMoreButton && m_hovered && m_fillMenu);
    m_more->move(width() - m_more->width() - 10, (height() - m_more->height()) / 2);
    update();
}

QMenu* SidebarItemView::buildMenu()
{
    if (!m_fillMenu) {
        return nullptr;
    }
    auto* menu = new QMenu(this);
    m_fillMenu(*menu);
    return menu;
}

void SidebarItemView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const bool dark = CorvaneTheme::isDarkAppearance();
    const QColor text = rowTextColor(m_content.isSelected, m_hovered, dark);
    const QColor fill = rowFill(m_content.isSelected, m_hovered, dark);
    const QString shown = iconShown();
    const bool asText
        = !shown.isEmpty() && (m_content.systemIcon ? !isSFSymbol(shown) : shown != QLatin1String("folder"));
    if (!m_content.isExpanded) {
        const QRect circle((width() - collapsedSize) / 2, 0, collapsedSize, collapsedSize);
        painter.setPen(Qt::NoPen);
        painter.setBrush(fill);
        painter.drawEllipse(circle);
        drawIcon(painter, circle, shown, asText, text, 18);
        return;
    }
    const QRect row = rect().adjusted(4, 0, -4, 0);
    QPainterPath path;
    path.addRoundedRect(row, 6, 6);
    painter.fillPath(path, fill);
    int x = row.left() + 16;
    if (!shown.isEmpty()) {
        drawIcon(painter, QRect(x, 0, 16, height()), shown, asText, text, 14);
        x += 16 + 8;
    }
    int right = row.right() - 8;
    if (badgeShown()) {
        const QFont badgeFont = corvaneFont(TextStyleType::lightText, 10);
        const int w = QFontMetrics(badgeFont).horizontalAdvance(*m_content.fileCount) + 16;
        const QRect capsule(right - w, height() / 2 - 8, w, 16);
        QPainterPath pill;
        pill.addRoundedRect(capsule, 8, 8);
        painter.fillPath(pill, AssetColor::selectedBGLumeno().resolve(dark));
        painter.setFont(badgeFont);
        painter.setPen(AssetColor::activeIconLumeno().resolve(dark));
        painter.drawText(capsule, Qt::AlignCenter, *m_content.fileCount);
        right = capsule.left() - 6;
    } else if (m_more->isVisible()) {
        right = m_more->x() - 6;
    }
    QFont font = corvaneBaseFont();
    font.setPixelSize(14);
    painter.setFont(font);
    painter.setPen(text);
    const QString title = QFontMetrics(font).elidedText(m_content.title, Qt::ElideRight, std::max(0, right - x));
    painter.drawText(QRect(x, 0, std::max(0, right - x), height()), Qt::AlignVCenter | Qt::AlignLeft, title);
}

void SidebarItemView::enterEvent(QEnterEvent*)
{
    setHovered(true);
}

void SidebarItemView::leaveEvent(QEvent*)
{
    setHovered(false);
}

void SidebarItemView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (QWidget* top = window(); top != m_watchedWindow) {
        if (m_watchedWindow) {
            m_watchedWindow->removeEventFilter(this);
        }
        m_watchedWindow = top;
        top->installEventFilter(this);
    }
}

bool SidebarItemView::eventFilter(QObject* watched, QEvent* event)
{
    // A window a modal question blocks is told of no pointer leaving it: a row under the pointer as
    // the question came (a menu's entry closing over it) stayed lit beside the selected one. Blocked,
    // no row is under the pointer; freed, the row is lit only if the pointer is over it now.
    if (watched == m_watchedWindow) {
        if (event->type() == QEvent::WindowBlocked && m_hovered) {
            setHovered(false);
        } else if (event->type() == QEvent::WindowUnblocked) {
            const bool over = isVisible() && rect().contains(mapFromGlobal(QCursor::pos()));
            if (over != m_hovered) {
                setHovered(over);
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}

void SidebarItemView::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
        Q_EMIT clicked();
    }
}

void SidebarItemView::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        Q_EMIT doubleClicked();
    }
}

void SidebarItemView::contextMenuEvent(QContextMenuEvent* event)
{
    if (QMenu* menu = buildMenu()) {
        menu->setAttribute(Qt::WA_DeleteOnClose);
        menu->popup(event->globalPos());
    }
}

void SidebarItemView::resizeEvent(QResizeEvent*)
{
    refresh();
}

PlusIconLumenoView::PlusIconLumenoView(bool isExpanded, QWidget* parent)
    : QAbstractButton(parent)
    , m_expanded(isExpanded)
{
    setCursor(Qt::PointingHandCursor);
    setText(QStringLiteral("Create Brain"));
}

void PlusIconLumenoView::setExpanded(bool expanded)
{
    m_expanded = expanded;
    updateGeometry();
    update();
}

QSize PlusIconLumenoView::sizeHint() const
{
    return m_expanded ? QSize(180, 48) : QSize(40, 48);
}

void PlusIconLumenoView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const bool dark = CorvaneTheme::isDarkAppearance();
    const QRect box = rect().adjusted(m_expanded ? 4 : 0, 2, 0, -2);
    QPainterPath path;
    path.addRoundedRect(box, 8, 8);
    painter.fillPath(path,
        (m_hovered ? AdaptiveColor::adaptive(CorvaneTheme::Primary::p200().light, CorvaneTheme::Primary::p200().dark)
                   : CorvaneTheme::Primary::subtle())
            .resolve(dark));
    const QColor ink = CorvaneTheme::Primary::p500().resolve(dark);
    const int iconSize = m_expanded ? 14 : 16;
    QFont font = corvaneFont(TextStyleType::mediumText, 14);
    const int textWidth = m_expanded ? QFontMetrics(font).horizontalAdvance(text()) + 8 : 0;
    const int startX = box.center().x() - (iconSize + textWidth) / 2;
    painter.drawPixmap(QRect(startX, box.center().y() - iconSize / 2, iconSize, iconSize),
        symbolPixmap(QStringLiteral("plus"), ink, iconSize, devicePixelRatioF()));
    if (m_expanded) {
        painter.setFont(font);
        painter.setPen(ink);
        painter.drawText(QRect(startX + iconSize + 8, box.top(), textWidth, box.height()), Qt::AlignVCenter, text());
    }
}

void PlusIconLumenoView::enterEvent(QEnterEvent*)
{
    m_hovered = true;
    update();
}

void PlusIconLumenoView::leaveEvent(QEvent*)
{
    m_hovered = false;
    update();
}

} // namespace corvane::ui

#include "moc_SidebarItemView.cpp"
