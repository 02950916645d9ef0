/*
 * Draws the palette's rows from the model's roles and turns a click on the pill into a signal of
 * its own. A header draws its title and count and returns early. An entry is laid out from both
 * ends: `x` moves in from the left, `right` moves in past each part on the other side, and the
 * name gets what remains. Painting and hit testing share `addSnippetRect`, so the pill is
 * clickable exactly where it is drawn.
 */
#include "ui/palette/PaletteRowDelegate.h"

#include "palette/PaletteListModel.h"
#include "ui/kit/CorvaneText.h"
#include "ui/theme/CorvaneTheme.h"
#include "ui/theme/IconTable.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace corvane::ui {

namespace {
using palette::PaletteListModel;
constexpr int headerHeight = 30;
constexpr int rowHeight = 40;
} // namespace

QRect PaletteRowDelegate::addSnippetRect(const QRect& rowRect)
{
    // Takes the full item rectangle, not the inset one of the highlight. For a row of 600 x 40 at
    // 0, 0, `right()` is 599 and the centre's y is 19, so the pill starts at 479, 8.
    return QRect(rowRect.right() - 20 - 100, rowRect.center().y() - 11, 100, 22);
}

QSize PaletteRowDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    return QSize(option.rect.width(), index.data(PaletteListModel::IsHeaderRole).toBool() ? headerHeight : rowHeight);
}

void PaletteRowDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const bool dark = CorvaneTheme::isDarkAppearance();
    // The painter is shared with the view, so each way out of this method has to restore it.
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    const QRect r = option.rect;
    if (index.data(PaletteListModel::IsHeaderRole).toBool()) {
        const QString title = index.data(Qt::DisplayRole).toString();
        QFont titleFont = corvaneFont(TextStyleType::mediumText, 12);
        painter->setFont(titleFont);
        painter->setPen(CorvaneTheme::Text::secondary().resolve(dark));
        const QRect titleRect = r.adjusted(20, 10, -10, 0);
        painter->drawText(titleRect, Qt::AlignLeft | Qt::AlignVCenter, title);
        // Measured with the title's font, to set the count 8 pixels after it: in a row starting at
        // 0, a title 60 wide puts the count at 88.
        const int titleWidth = QFontMetrics(titleFont).horizontalAdvance(title);
        painter->setFont(corvaneFont(TextStyleType::lightText, 10));
        painter->setPen(CorvaneTheme::Text::link().resolve(dark));
        painter->drawText(titleRect.adjusted(titleWidth + 8, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter,
            index.data(PaletteListModel::CountTextRole).toString());
        painter->restore();
        return;
    }
    // The inset leaves a highlight 36 high in a row of 40.
    const QRect row = r.adjusted(10, 2, -10, -2);
    if (index.data(PaletteListModel::IsSelectedRole).toBool()) {
        QPainterPath highlight;
        highlight.addRoundedRect(QRectF(row), 6, 6);
        QColor fill = CorvaneTheme::Gray::g400().resolve(dark);
        fill.setAlphaF(0.2);
        painter->fillPath(highlight, fill);
    }
    const QColor primary = CorvaneTheme::Text::primary().resolve(dark);
    const QColor secondary = CorvaneTheme::Text::secondary().resolve(dark);
    int x = row.left() + 10;
    const QPixmap icon = symbolPixmap(index.data(PaletteListModel::ImageNameRole).toString(),
        CorvaneTheme::Primary::p500().resolve(dark), 16, painter->device()->devicePixelRatioF());
    if (!icon.isNull()) {
        painter->drawPixmap(QRect(x, row.center().y() - 8, 16, 16), icon);
    }
    // Advances by the 16 of the icon and a gap of 7 even when there is no icon, so the names of
    // all entries start at the same x.
    x += 23;
    int right = row.right() - 10;
    if (index.data(PaletteListModel::IsCustomCommandRole).toBool()) {
        // Uses the full `r`, as `editorEvent` does with `option.rect`; passing `row` would shift
        // the pill away from its click area.
        const QRect pill = addSnippetRect(r);
        QPainterPath shape;
        shape.addRoundedRect(QRectF(pill), 6, 6);
        painter->fillPath(shape, CorvaneTheme::Background::subtle().resolve(dark));
        painter->setFont(corvaneFont(TextStyleType::regularText, 12));
        painter->setPen(secondary);
        painter->drawText(pill, Qt::AlignCenter, tr("Add Snippet"));
        right = pill.left() - 8;
    }
    painter->setFont(corvaneFont(TextStyleType::regularText, 12));
    painter->setPen(secondary);
    const QString action = index.data(PaletteListModel::ActionTextRole).toString();
    const int actionWidth = painter->fontMetrics().horizontalAdvance(action);
    painter->drawText(QRect(right - actionWidth, row.top(), actionWidth, row.height()), Qt::AlignVCenter, action);
    // In a row 600 wide without a pill, `right` starts at 579 and a label 50 wide brings it to
    // 521. An empty label still takes the gap of 8.
    right -= actionWidth + 8;
    const QString categoryIcon = index.data(PaletteListModel::CategoryIconRole).toString();
    if (!categoryIcon.isEmpty()) {
        QColor purple(QStringLiteral("#8E44AD"));
        purple.setAlphaF(0.5);
        const QPixmap pixmap = symbolPixmap(categoryIcon, purple, 14, painter->device()->devicePixelRatioF());
        painter->drawPixmap(QRect(right - 14, row.center().y() - 7, 14, 14), pixmap);
        // The icon's 14 and a gap of 8: 521 becomes 499, which leaves the name 456 from x 43.
        right -= 22;
    }
    painter->setFont(corvaneFont(TextStyleType::mediumText, 14));
    painter->setPen(primary);
    // In a very narrow row `right` can pass `x`; the width is then 0 instead of negative.
    const QString name = painter->fontMetrics().elidedText(
        index.data(Qt::DisplayRole).toString(), Qt::ElideRight, std::max(0, right - x));
    painter->drawText(
        QRect(x, row.top(), std::max(0, right - x), row.height()), Qt::AlignLeft | Qt::AlignVCenter, name);
    painter->restore();
}

bool PaletteRowDelegate::editorEvent(
    QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option, const QModelIndex& index)
{
    if (event->type() == QEvent::MouseButtonRelease && index.data(PaletteListModel::IsCustomCommandRole).toBool()) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        // The mouse position and `option.rect` are both in the view's coordinates, so they compare
        // directly.
        if (addSnippetRect(option.rect).contains(mouse->position().toPoint())) {
            Q_EMIT addSnippetClicked(index);
            // Marks the release as handled, so the base class does not get it; a release elsewhere
            // on the row goes on below.
            return true;
        }
    }
    return QStyledItemDelegate::editorEvent(event, model, option, index);
}

} // namespace corvane::ui

#include "moc_PaletteRowDelegate.cpp"
