#include "foundation/NotificationCenter.h"

#include "foundation/MainThread.h"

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
    postToThreadOf(this, [this, name, object] { Q_EMIT posted(name, object); });
}

} // namespace corvane

#include "moc_NotificationCenter.cpp"
