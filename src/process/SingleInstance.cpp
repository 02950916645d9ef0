#include "process/SingleInstance.h"

#include "foundation/DebugLog.h"
#include "foundation/PrivateFiles.h"

#include <QCryptographicHash>
#include <QDir>
#include <QLocalSocket>
#include <QStandardPaths>

namespace corvane {

SingleInstance::SingleInstance(QString folder, QString name, QObject* parent)
    : QObject(parent)
    , m_folder(std::move(folder))
{
    // Socket names share one namespace per machine: the folder in the name keeps two users (or two
    // test homes) apart.
    const QByteArray digest
        = QCryptographicHash::hash(QDir(m_folder).absolutePath().toUtf8(), QCryptographicHash::Sha1).toHex().left(12);
    m_serverName = name + QLatin1Char('-') + QString::fromLatin1(digest);
}

SingleInstance::~SingleInstance() = default;

QString SingleInstance::defaultFolder()
{
    QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (folder.isEmpty()) {
        folder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    }
    return folder;
}

bool SingleInstance::claim()
{
    if (m_server) {
        return true;
    }
    makePrivateFolder(m_folder);
    auto lock = std::make_unique<QLockFile>(QDir(m_folder).filePath(m_serverName + QStringLiteral(".lock")));
    // A lock left by a crashed process is taken over: QLockFile sees that its process is gone.
    lock->setStaleLockTime(0);
    if (!lock->tryLock(0)) {
        return false;
    }
    auto server = std::make_unique<QLocalServer>();
    server->setSocketOptions(QLocalServer::UserAccessOption);
    // The lock is ours, so a socket of that name is a leftover of a process that died.
    QLocalServer::removeServer(m_serverName);
    if (!server->listen(m_serverName)) {
        print("The single-instance socket could not listen: ", server->errorString());
        return false;
    }
    connect(server.get(), &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket* socket = m_server->nextPendingConnection()) {
            connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
            connect(socket, &QLocalSocket::readyRead, this, [this, socket] { readFrom(socket); });
        }
    });
    m_lock = std::move(lock);
    m_server = std::move(server);
    return true;
}

void SingleInstance::readFrom(QLocalSocket* socket)
{
    // One request per connection, ended by a newline; the arguments inside are NUL-separated.
    QByteArray buffered = socket->property("buffer").toByteArray() + socket->readAll();
    const qsizetype end = buffered.indexOf('\n');
    if (end < 0) {
        socket->setProperty("buffer", buffered);
        return;
    }
    socket->setProperty("buffer", QByteArray());
    Q_EMIT requestReceived(buffered.left(end));
    socket->write("ok\n");
    socket->flush();
    socket->disconnectFromServer();
}

bool SingleInstance::handOver(const QByteArray& request, int timeoutMs) const
{
    QLocalSocket socket;
    socket.connectToServer(m_serverName);
    if (!socket.waitForConnected(timeoutMs)) {
        return false;
    }
    QByteArray line = request;
    line.replace('\n', ' ');
    socket.write(line + '\n');
    if (!socket.waitForBytesWritten(timeoutMs)) {
        return false;
    }
    // Waiting for the answer tells a running instance from a socket nobody reads.
    while (!socket.canReadLine()) {
        if (!socket.waitForReadyRead(timeoutMs)) {
            return false;
        }
    }
    return socket.readLine().trimmed() == "ok";
}

} // namespace corvane

#include "moc_SingleInstance.cpp"
