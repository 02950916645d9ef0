#include "ui/kit/SegmentView.h"

#include "ui/kit/CorvaneText.h"
#include "ui/theme/NamedColors.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QPainter>
#include <QResizeEvent>
#include <QScrollBar>
#include <QTimer>
#include <QWheelEvent>

namespace corvane::ui {

CustomSegmentButtonView::CustomSegmentButtonView(const QString& title, bool isActive, QWidget* parent)
    : QAbstractButton(parent)
    , m_active(isActive)
{
    setText(title);
    setFont(corvaneFont(TextStyleType::regularText, 12));
    setCursor(Qt::PointingHandCursor);
}

void CustomSegmentButtonView::setActive(bool active)
{
    m_active = active;
    update();
}

QSize CustomSegmentButtonView::sizeHint() const
{
    const QFontMetrics metrics(font());
    // 15 horizontally and 5 vertically around the title, plus 1 around the outline.
    return QSize(metrics.horizontalAdvance(text()) + 32, metrics.height() + 12);
}

void CustomSegmentButtonView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF pill = QRectF(rect()).adjusted(1.5, 1.5, -1.5, -1.5);
    const QColor outline
        = m_active ? KitColor::secondary().current() : withOpacity(KitColor::primary3().current(), 0.2);
    painter.setPen(QPen(outline, 1));
    const qreal radius = qMin<qreal>(15, pill.height() / 2);
    painter.drawRoundedRect(pill, radius, radius);
    painter.setPen(KitColor::primary4().current());
    painter.setFont(font());
    painter.drawText(rect(), Qt::AlignCenter, text());
}

CorvaneSgementView::CorvaneSgementView(const QStringList& itemList, const QString& selectedItem, QWidget* parent)
    : QScrollArea(parent)
    , m_selected(selectedItem)
{
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setWidgetResizable(true);
    auto* row = new QWidget;
    row->setAutoFillBackground(false);
    viewport()->setAutoFillBackground(false);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    for (const QString& item : itemList) {
        auto* segment = new CustomSegmentButtonView(item, item == m_selected, row);
        connect(segment, &QAbstractButton::clicked, this, [this, item] {
            setSelectedItem(item);
            Q_EMIT selectedItemWritten(item);
        });
        layout->addWidget(segment);
        m_segments.push_back(segment);
    }
    layout->addStretch(1);
    setWidget(row);
    for (const CustomSegmentButtonView* segment : m_segments) {
        m_rowHeight = qMax(m_rowHeight, segment->sizeHint().height());
    }
    fitHeight();
}

void CorvaneSgementView::fitHeight()
{
    const bool overflows = widget() && widget()->minimumSizeHint().width() > viewport()->width() + 1;
    const int needed = m_rowHeight + (overflows ? horizontalScrollBar()->sizeHint().height() : 0);
    if (needed != height()) {
        setFixedHeight(needed);
    }
}

void CorvaneSgementView::resizeEvent(QResizeEvent* event)
{
    QScrollArea::resizeEvent(event);
    // After this resize has laid out the row: a height changed inside it would leave the row at
    // the old one.
    QTimer::singleShot(0, this, &CorvaneSgementView::fitHeight);
}

void CorvaneSgementView::wheelEvent(QWheelEvent* event)
{
    // The row only scrolls sideways: an upright turn of the wheel turns it too.
    QCoreApplication::sendEvent(horizontalScrollBar(), event);
}

void CorvaneSgementView::setSelectedItem(const QString& item)
{
    m_selected = item;
    for (CustomSegmentButtonView* segment : m_segments) {
        segment->setActive(segment->text() == item);
    }
}

} // namespace corvane::ui

#include "moc_SegmentView.cpp"
