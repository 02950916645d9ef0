/*
 * Arranges child items in rows that wrap when the next one would pass the available width. Sizes
 * come from measured(), flowSize() turns them into a total size, and flowPlacement() turns them
 * into positions. The last two walk the list separately, so their wrapping test must stay the
 * same, or the height promised by heightForWidth() would not fit what setGeometry() lays out.
 */
#include "ui/kit/ChipFlowLayout.h"

#include <QWidget>

#include <algorithm>

namespace corvane::ui {

ChipFlowLayout::ChipFlowLayout(QWidget* parent, int spacing)
    : QLayout(parent)
    , m_gap(spacing)
{
    // The measuring and placing code uses the full rectangle and takes no account of margins, so
    // they are set to zero.
    setContentsMargins(0, 0, 0, 0);
}

ChipFlowLayout::~ChipFlowLayout()
{
    // The layout owns its items. takeAt() returns null once the list is empty, which ends the
    // loop.
    while (QLayoutItem* item = takeAt(0)) {
        delete item;
    }
}

QSize ChipFlowLayout::flowSize(const QList<QSize>& sizes, std::optional<int> width, int spacing)
{
    const qint64 limit = width ? qint64(*width) : std::numeric_limits<qint64>::max();
    qint64 x = 0;
    qint64 y = 0;
    qint64 rowHeight = 0;
    qint64 widest = 0;
    for (const QSize& size : sizes) {
        const qint64 w = size.width();
        const qint64 h = std::max(0, size.height());
        // With width 100, spacing 8 and chips 50, 40 and 30 wide and 20 high, the second ends at
        // 98 and fits; the third would end at 136 and wraps. The result is 98 by 48. The x > 0
        // test keeps an overwide first chip from leaving an empty row above it.
        if (x > 0 && x + w > limit) {
            y += rowHeight + spacing;
            rowHeight = h;
            widest = std::max(widest, w);
            x = w + spacing;
        } else {
            widest = std::max(widest, x + w);
            rowHeight = std::max(rowHeight, h);
            x += w + spacing;
        }
    }
    return QSize(int(widest), int(y + rowHeight));
}

QList<QPoint> ChipFlowLayout::flowPlacement(const QList<QSize>& sizes, int width, int spacing)
{
    QList<QPoint> points;
    int x = 0;
    int y = 0;
    int rowHeight = 0;
    for (const QSize& size : sizes) {
        if (x > 0 && x + size.width() > width) {
            y += rowHeight + spacing;
            x = 0;
            rowHeight = 0;
        }
        points.append(QPoint(x, y));
        x += size.width() + spacing;
        rowHeight = std::max(rowHeight, size.height());
    }
    return points;
}

void ChipFlowLayout::addItem(QLayoutItem* item)
{
    m_items.append(item);
}

QLayoutItem* ChipFlowLayout::itemAt(int index) const
{
    // value() gives null for an index out of range, as callers that iterate until null expect.
    return m_items.value(index);
}

QLayoutItem* ChipFlowLayout::takeAt(int index)
{
    return index >= 0 && index < m_items.size() ? m_items.takeAt(index) : nullptr;
}

int ChipFlowLayout::count() const
{
    return int(m_items.size());
}

QList<QSize> ChipFlowLayout::measured(std::optional<int> width) const
{
    QList<QSize> sizes;
    for (QLayoutItem* item : m_items) {
        // An empty item still gets an entry, because setGeometry() pairs sizes, points and items
        // by index.
        if (item->isEmpty()) {
            sizes.append(QSize(0, 0));
            continue;
        }
        QSize size = item->sizeHint();
        // With 100 offered, a chip that prefers 140 becomes 100 wide, or 120 if that is its
        // minimum.
        if (width && size.width() > *width) {
            // A pill wider than the row wraps its own text inside the row's width.
            size.setWidth(std::max(*width, item->minimumSize().width()));
            if (item->hasHeightForWidth()) {
                size.setHeight(item->heightForWidth(size.width()));
            }
        }
        sizes.append(size);
    }
    return sizes;
}

QSize ChipFlowLayout::sizeHint() const
{
    return flowSize(measured(std::nullopt), std::nullopt, m_gap);
}

QSize ChipFlowLayout::minimumSize() const
{
    // Wide enough for the widest single child; the height that wrapping needs comes from
    // heightForWidth().
    QSize smallest(0, 0);
    for (QLayoutItem* item : m_items) {
        smallest = smallest.expandedTo(item->minimumSize());
    }
    return smallest;
}

int ChipFlowLayout::heightForWidth(int width) const
{
    return flowSize(measured(width), width, m_gap).height();
}

void ChipFlowLayout::setGeometry(const QRect& rect)
{
    QLayout::setGeometry(rect);
    const QList<QSize> sizes = measured(rect.width());
    const QList<QPoint> points = flowPlacement(sizes, rect.width(), m_gap);
    for (qsizetype i = 0; i < m_items.size(); ++i) {
        m_items.at(i)->setGeometry(QRect(rect.topLeft() + points.at(i), sizes.at(i)));
    }
}

} // namespace corvane::ui

#include "moc_ChipFlowLayout.cpp"
