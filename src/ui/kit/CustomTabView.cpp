/*
 * Pairs a bar of square buttons with a stack of pages. The constructor adds one button and one
 * page per tab in the same order, so a single index addresses both. A click goes through
 * setSelection(), which switches the page, updates the tint of the buttons and then emits
 * selectionChanged. With no tabs, the bar and the stack are never created and stay null.
 */
#include "ui/kit/CustomTabView.h"

#include "ui/kit/CorvaneText.h"
#include "ui/kit/KitPainting.h"
#include "ui/theme/IconTable.h"
#include "ui/theme/NamedColors.h"

#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QStackedWidget>

namespace corvane::ui {

TabItemView::TabItemView(const QString& title, const QString& symbolName, QWidget* parent)
    : QAbstractButton(parent)
    , m_symbolName(symbolName)
{
    setText(title);
    setFont(corvaneFont(TextStyleType::regularText, 12));
    setCursor(Qt::PointingHandCursor);
    setFixedSize(sizeHint());
}

void TabItemView::setSelected(bool selected)
{
    m_selected = selected;
    update();
}

void TabItemView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The 75-pixel item leaves a 65-pixel square. The symbol starts 9 pixels from the item's top
    // and the title sits at the bottom of the square.
    const QRectF square = QRectF(rect()).adjusted(5, 5, -5, -5);
    painter.fillRect(square, KitColor::secondary().current());
    if (m_selected) {
        fillRounded(painter, square, 25, withOpacity(KitColor::secondary().current(), 0.33));
    }
    const QColor symbolColor = m_selected ? palette().color(QPalette::Highlight) : KitColor::primary().current();
    const int symbolSize = 34;
    painter.drawPixmap(QPoint(int(square.center().x()) - symbolSize / 2, int(square.top()) + 4),
        symbolPixmap(m_symbolName, symbolColor, symbolSize, devicePixelRatioF()));
    painter.setFont(font());
    painter.setPen(AssetColor::activeTextLumeno().current());
    painter.drawText(square.adjusted(0, 0, 0, -2), Qt::AlignHCenter | Qt::AlignBottom, text());
}

CustomTabView::CustomTabView(TabBarPosition position, std::vector<Tab> tabs, QWidget* parent)
    : QWidget(parent)
    , m_position(position)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    if (tabs.empty()) {
        // Nothing to select: the view stays empty instead of reaching for a first tab.
        return;
    }

    m_bar = new QWidget(this);
    m_bar->setAutoFillBackground(true);
    QPalette barPalette = m_bar->palette();
    barPalette.setColor(QPalette::Window, KitColor::secondary().current());
    m_bar->setPalette(barPalette);
    auto* shadow = new QGraphicsDropShadowEffect(m_bar);
    shadow->setColor(QColor(0, 0, 0, 64));
    shadow->setBlurRadius(6);
    // The shadow falls towards the content: down from a top bar, up from a bottom one.
    shadow->setOffset(0, position == TabBarPosition::top ? 1 : -1);
    m_bar->setGraphicsEffect(shadow);
    auto* row = new QHBoxLayout(m_bar);
    row->setContentsMargins(50, 5, 0, 0);
    row->setSpacing(8);

    m_stack = new QStackedWidget(this);
    for (std::size_t index = 0; index < tabs.size(); ++index) {
        auto* item = new TabItemView(tabs[index].tabText, tabs[index].tabIconName, m_bar);
        row->addWidget(item);
        m_items.push_back(item);
        // A tab without a view gets a blank page; skipping it would shift the later pages against
        // their buttons. The stack takes ownership of the view.
        QWidget* view = tabs[index].view ? tabs[index].view : new QWidget;
        m_stack->addWidget(view);
        // The index is captured by value, because the loop variable is gone by the time of a
        // click.
        connect(item, &QAbstractButton::clicked, this, [this, index] { setSelection(int(index)); });
    }
    row->addStretch(1);

    if (position == TabBarPosition::top) {
        layout->addWidget(m_bar);
        layout->addWidget(m_stack, 1);
    } else {
        layout->addWidget(m_stack, 1);
        layout->addWidget(m_bar);
    }
    // The bar and its shadow lie over the content.
    m_bar->raise();
    // m_selection is still -1, so this passes the check for an unchanged index. The signal it
    // emits comes before a caller can connect; read selection() for the starting tab.
    setSelection(0);
}

void CustomTabView::setSelection(int index)
{
    // With no tabs count() is 0 and each index is refused here, before the null stack is touched.
    // Choosing the current tab again emits nothing.
    if (index < 0 || index >= count() || index == m_selection) {
        return;
    }
    m_selection = index;
    // Page and buttons are both up to date before the signal goes out, so a slot can read
    // currentView() and get the new page.
    m_stack->setCurrentIndex(index);
    for (int i = 0; i < count(); ++i) {
        m_items[std::size_t(i)]->setSelected(i == index);
    }
    Q_EMIT selectionChanged(index);
}

QWidget* CustomTabView::currentView() const
{
    return m_stack ? m_stack->currentWidget() : nullptr;
}

} // namespace corvane::ui

#include "moc_CustomTabView.cpp"
