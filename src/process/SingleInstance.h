#pragma once

#include <QByteArray>
#include <QLocalServer>
#include <QLockFile>
#include <QObject>
#include <QString>

#include <memory>

namespace corvane {

/// Keeps the program to one process per user, so two processes never open the same stores. The
/// first launch holds a lock file and listens on a local socket; a later launch finds the lock
/// held, hands its request (its command-line arguments) to the running process and exits.
class SingleInstance : public QObject
{
    Q_OBJECT
public:
    /// `folder`: where the lock file lies (the user's runtime folder in the program; a temporary
    /// folder in tests). `name`: the socket's and the lock's base name.
    SingleInstance(QString folder, QString name, QObject* parent = nullptr);
    ~SingleInstance() override;

    /// True when this process is the one instance: it holds the lock and listens for others.
    /// False when another process holds it; `handOver` then delivers the request to it.
    bool claim();
    /// Sends `request` to the running instance; false when it could not be reached in time.
    bool handOver(const QByteArray& request, int timeoutMs = 2000) const;
    bool isPrimary() const { return m_server != nullptr; }
    QString serverName() const { return m_serverName; }

    /// The place the program uses: the runtime folder when the session has one.
    static QString defaultFolder();

Q_SIGNALS:
    /// A later launch asked for something (its arguments, joined by NUL); the running one raises
    /// its windows or acts on it.
    void requestReceived(const QByteArray& request);

private:
    void readFrom(class QLocalSocket* socket);

    QString m_folder;
    QString m_serverName;
    std::unique_ptr<QLockFile> m_lock;
    std::unique_ptr<QLocalServer> m_server;
};

} // namespace corvane
