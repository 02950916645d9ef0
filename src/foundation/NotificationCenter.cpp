#include "foundation/NotificationCenter.h"

#include <QThread>

namespace corvane {

NotificationCenter::NotificationCenter(QObject* parent)
    : QObject(parent)
{ }

void NotificationCenter::post(const QString& name, const QVariant& object)
{
    if (QThread::currentThread() == thread()) {
        Q_EMIT posted(name, object);
        return;
    }
    QMetaObject::invokeMethod(
        this, [this, name, object] { Q_EMIT posted(name, object); }, Qt::QueuedConnection);
}

} // namespace corvane

#include "moc_NotificationCenter.cpp"
