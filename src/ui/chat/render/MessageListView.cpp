#include "ui/chat/render/MessageListView.h"

#include "ui/chat/render/MessageRowView.h"

#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

namespace corvane::ui {

MessageListView::MessageListView(
    chat::ChatRenderModel* model, RenderServices services, DiagramRenderer* diagrams, QWidget* parent)
    : QScrollArea(parent)
    , m_model(model)
    , m_services(std::move(services))
    , m_diagrams(diagrams)
{
    setObjectName(QStringLiteral("messageList"));
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_column = new QWidget;
    // Rows are stacked from the top: a growing last row exposes only new space below.
    m_column->setAttribute(Qt::WA_StaticContents);
    m_layout = new QVBoxLayout(m_column);
    m_layout->setContentsMargins(12, 12, 12, 12);
    m_layout->setSpacing(8);
    m_layout->addStretch(1);
    setWidget(m_column);
    // Rows are judged again once the column is laid out anew.
    m_column->installEventFilter(this);
    connect(m_model, &chat::ChatRenderModel::messagesReset, this, [this] {
        // Another thread (none of its turns has a row yet) opens with its newest turns.
        const QList<chat::MessageRow>& messages = m_model->messages();
        const bool known = std::any_of(messages.cbegin(), messages.cend(),
            [this](const chat::MessageRow& message) { return m_rows.contains(message.id); });
        if (!known) {
            m_firstShown = std::max(0, static_cast<int>(messages.size()) - rowBatch);
        }
        syncRows();
    });
    // Earlier turns get their rows when the reader scrolls up to them.
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, [this](int value) {
        keepAnchor();
        if (value == verticalScrollBar()->minimum()) {
            showEarlierTurns();
        }
        schedulePlacement();
    });
    connect(verticalScrollBar(), &QScrollBar::rangeChanged, this, [this] {
        keepAnchor();
        schedulePlacement();
    });
    syncRows();
}

void MessageListView::showEarlierTurns()
{
    if (m_firstShown <= 0) {
        return;
    }
    // The turn the reader was looking at stays where it was once the new rows are laid out above it.
    m_firstShown = std::max(0, m_firstShown - rowBatch);
    syncRows();
}

void MessageListView::keepAnchor()
{
    if (m_restoringAnchor) {
        return;
    }
    QScrollBar* bar = verticalScrollBar();
    if (m_anchor && m_anchor->y() != m_anchorTop) {
        m_restoringAnchor = true;
        bar->setValue(m_anchorAtEnd ? bar->maximum() : m_anchor->y() - m_anchorOffset);
        m_restoringAnchor = false;
    }
    takeAnchor();
}

void MessageListView::takeAnchor()
{
    const QScrollBar* bar = verticalScrollBar();
    const int top = bar->value();
    m_anchor = nullptr;
    for (int i = 0; i < m_layout->count(); ++i) {
        auto* row = qobject_cast<MessageRowView*>(m_layout->itemAt(i)->widget());
        if (row && row->geometry().bottom() >= top) {
            m_anchor = row;
            break;
        }
    }
    if (m_anchor) {
        m_anchorTop = m_anchor->y();
        m_anchorOffset = m_anchorTop - top;
        m_anchorAtEnd = bar->maximum() > 0 && top == bar->maximum();
    }
}

void MessageListView::resizeEvent(QResizeEvent* event)
{
    QScrollArea::resizeEvent(event);
    // Rows are at most 800 wide and centred in wider windows.
    const int side = std::max(12, (viewport()->width() - 800) / 2);
    m_layout->setContentsMargins(side, 12, side, 12);
    schedulePlacement();
}

bool MessageListView::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_column && event->type() == QEvent::LayoutRequest) {
        schedulePlacement();
    }
    if (watched == m_column && event->type() == QEvent::Resize) {
        // After the scroll area has taken the column's new size into its range.
        QTimer::singleShot(0, this, &MessageListView::keepAnchor);
    }
    return QScrollArea::eventFilter(watched, event);
}

void MessageListView::schedulePlacement()
{
    if (std::exchange(m_placementPending, true)) {
        return;
    }
    // After the layout the change asked for, so that rows are judged where they now are.
    QTimer::singleShot(0, this, [this] {
        m_placementPending = false;
        placeRows();
    });
}

void MessageListView::placeRows()
{
    const int width = viewport()->width();
    if (width != m_placedWidth) {
        // Parked heights were taken at another width: every row is laid out again once.
        m_placedWidth = width;
        for (MessageRowView* row : std::as_const(m_rows)) {
            row->setParked(false);
        }
        schedulePlacement();
        return;
    }
    const int top = verticalScrollBar()->value();
    const int screen = viewport()->height();
    const QRect near(0, top - screen, m_column->width(), 3 * screen);
    for (MessageRowView* row : std::as_const(m_rows)) {
        if (row->geometry().intersects(near)) {
            row->setParked(false);
        } else if (row->isSettled()) {
            // Only a row laid out to the end keeps its height while parked.
            row->setParked(true);
        }
    }
}

QList<MessageRowView*> MessageListView::rows() const
{
    QList<MessageRowView*> result;
    for (const chat::MessageRow& message : m_model->messages()) {
        if (MessageRowView* row = m_rows.value(message.id)) {
            result.append(row);
        }
    }
    return result;
}

void MessageListView::syncRows()
{
    const QList<chat::MessageRow>& messages = m_model->messages();
    // A thread opens with rows for its newest turns only, so a long thread opens as fast as a short one.
    if (m_rows.isEmpty()) {
        m_firstShown = std::max(0, static_cast<int>(messages.size()) - rowBatch);
    }
    m_firstShown = std::min<int>(m_firstShown, static_cast<int>(messages.size()));
    QHash<QUuid, MessageRowView*> kept;
    int position = 0;
    for (const chat::MessageRow& message : messages.mid(m_firstShown)) {
        MessageRowView* row = m_rows.take(message.id);
        if (!row) {
            row = new MessageRowView(m_model, message.id, m_services, m_diagrams, m_column);
            // Centred, and as wide as the list allows up to the row's own limit.
            row->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
            connect(row, &MessageRowView::woken, this, &MessageListView::schedulePlacement);
        }
        m_layout->insertWidget(position++, row);
        kept.insert(message.id, row);
    }
    for (MessageRowView* gone : std::as_const(m_rows)) {
        gone->deleteLater();
    }
    m_rows = std::move(kept);
    schedulePlacement();
}

} // namespace corvane::ui

#include "moc_MessageListView.cpp"
