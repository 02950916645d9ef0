#include "ui/kit/PlaceWatch.h"

#include <QEvent>

namespace corvane::ui {

PlaceWatch::PlaceWatch(QWidget* widget, QObject* parent)
    : QObject(parent)
    , m_widget(widget)
{
    watchChain();
}

void PlaceWatch::watchChain()
{
    for (const QPointer<QWidget>& watched : std::as_const(m_chain)) {
        if (watched) {
            watched->removeEventFilter(this);
        }
    }
    m_chain.clear();
    for (QWidget* at = m_widget; at; at = at->isWindow() ? nullptr : at->parentWidget()) {
        at->installEventFilter(this);
        m_chain.append(at);
    }
}

void PlaceWatch::queueSignal()
{
    // After the event: the new geometry is in place by then, and a layout that moves many
    // widgets at once is answered once.
    if (m_queued) {
        return;
    }
    m_queued = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            m_queued = false;
            Q_EMIT placeChanged();
        },
        Qt::QueuedConnection);
}

bool PlaceWatch::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::Show:
    case QEvent::Hide:
        queueSignal();
        break;
    case QEvent::ParentChange:
        watchChain();
        queueSignal();
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

} // namespace corvane::ui
