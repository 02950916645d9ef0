#include "platform/CrashReporter.h"

#include "foundation/AtomicFile.h"
#include "foundation/DebugLog.h"

#include <QDir>
#include <QJsonDocument>
#include <QJsonObject>

namespace corvane {

CrashReporter::~CrashReporter() = default;

LocalCrashLog::LocalCrashLog(QString folder)
    : m_folder(std::move(folder))
{ }

QString LocalCrashLog::userFilePath() const
{
    return QDir(m_folder).filePath(QStringLiteral("user.json"));
}

bool LocalCrashLog::setUser(const QVariantMap& userData)
{
    const QByteArray json = QJsonDocument(QJsonObject::fromVariantMap(userData)).toJson(QJsonDocument::Compact);
    const Result<void> written = writeFileAtomically(userFilePath(), json, privateFilePermissions);
    if (!written) {
        print(QStringLiteral("The crash report user could not be kept: "), written.error().message());
        return false;
    }
    return true;
}

bool RecordingCrashReporter::setUser(const QVariantMap& userData)
{
    std::lock_guard lock(m_mutex);
    m_user = userData;
    ++m_changes;
    return true;
}

QVariantMap RecordingCrashReporter::user() const
{
    std::lock_guard lock(m_mutex);
    return m_user;
}

int RecordingCrashReporter::userChanges() const
{
    std::lock_guard lock(m_mutex);
    return m_changes;
}

} // namespace corvane
