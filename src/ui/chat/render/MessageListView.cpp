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
    m_layout = new QVBoxLayout(m_column);
    m_layout->setContentsMargins(12, 12, 12, 12);
    m_layout->setSpacing(8);
    m_layout->addStretch(1);
    setWidget(m_column);
    connect(m_model, &chat::ChatRenderModel::messagesReset, this, &MessageListView::syncRows);
    syncRows();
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
    QHash<QUuid, MessageRowView*> kept;
    int position = 0;
    for (const chat::MessageRow& message : m_model->messages()) {
        MessageRowView* row = m_rows.take(message.id);
        if (!row) {
            row = new MessageRowView(m_model, message.id, m_services, m_diagrams, m_column);
            // Centred, and as wide as the list allows up to the row's own limit.
            row->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
        }
        m_layout->insertWidget(position++, row, 0, Qt::AlignHCenter);
        kept.insert(message.id, row);
    }
    for (MessageRowView* gone : std::as_const(m_rows)) {
        gone->deleteLater();
    }
    m_rows = std::move(kept);
}

} // namespace corvane::ui
