#pragma once

#include <QObject>
#include <QString>
#include <QVariant>

namespace corvane {

/// Announcements between parts of the program that do not know each other ("ChatInitiated",
/// "CorvaneNewChatShortcut"…): a poster names the event and may attach a value; every observer of
/// that name hears it. The program makes one and hands it to whoever posts or observes.
///
/// Posts from other threads are delivered on the centre's thread, in the order they were posted.
class NotificationCenter : public QObject
{
    Q_OBJECT
public:
    explicit NotificationCenter(QObject* parent = nullptr);

    void post(const QString& name, const QVariant& object = {});

    /// Calls `handler` with each posted value of `name` for as long as `context` lives.
    template<typename Handler> QMetaObject::Connection observe(const QString& name, QObject* context, Handler handler)
    {
        return connect(this, &NotificationCenter::posted, context,
            [name, handler = std::move(handler)](const QString& posted, const QVariant& object) {
                if (posted == name) {
                    handler(object);
                }
            });
    }

Q_SIGNALS:
    void posted(const QString& name, const QVariant& object);
};

} // namespace corvane
