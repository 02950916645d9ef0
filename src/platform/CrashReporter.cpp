/*
 * Keeps a scope of tags and contexts and a bounded trail of breadcrumbs, and passes both to the
 * virtual keep after every change. LocalCrashLog writes them to disk as JSON, while
 * RecordingCrashReporter only remembers the user record. One mutex in the base class guards scope
 * and trail, and keep runs while it is held.
 */
#include "platform/CrashReporter.h"

#include "foundation/AtomicFile.h"
#include "foundation/DebugLog.h"
#include "foundation/PrivateFiles.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace corvane {

CrashReporter::~CrashReporter() = default;

// The callback runs under a mutex that is not recursive, so it must change only the scope it is
// given; calling back into this reporter's scope or breadcrumbs would deadlock.
void CrashReporter::configureScope(const std::function<void(CrashScope&)>& configure)
{
    std::lock_guard lock(m_stateMutex);
    configure(m_scope);
    keep(m_scope, m_trail);
}

void CrashReporter::addBreadcrumb(CrashBreadcrumb breadcrumb)
{
    std::lock_guard lock(m_stateMutex);
    m_trail.push_back(std::move(breadcrumb));
    // Drops the oldest steps first: the 101st breadcrumb pushes out the first.
    while (m_trail.size() > breadcrumbLimit) {
        m_trail.pop_front();
    }
    keep(m_scope, m_trail);
}

CrashScope CrashReporter::scope() const
{
    std::lock_guard lock(m_stateMutex);
    return m_scope;
}

std::vector<CrashBreadcrumb> CrashReporter::breadcrumbs() const
{
    std::lock_guard lock(m_stateMutex);
    return { m_trail.begin(), m_trail.end() };
}

QString CrashReporter::levelName(CrashLevel level)
{
    switch (level) {
    case CrashLevel::info:
        return QStringLiteral("info");
    case CrashLevel::warning:
        return QStringLiteral("warning");
    case CrashLevel::error:
        return QStringLiteral("error");
    }
    // Reached only by a value outside the enumeration.
    return QString();
}

// Does nothing by default, so a reporter that needs no lasting copy need not override it.
void CrashReporter::keep(const CrashScope&, const std::deque<CrashBreadcrumb>&)
{ }

LocalCrashLog::LocalCrashLog(QString folder)
    : m_folder(std::move(folder))
{ }

QString LocalCrashLog::userFilePath() const
{
    return QDir(m_folder).filePath(QStringLiteral("user.json"));
}

QString LocalCrashLog::diagnosticsFilePath() const
{
    return QDir(m_folder).filePath(QStringLiteral("diagnostics.json"));
}

// Writes the complete state each time instead of appending. As the base class calls it under its
// lock, two writes of one reporter cannot overlap. A failed write is only logged, and the next
// change tries again with the full state.
void LocalCrashLog::keep(const CrashScope& scope, const std::deque<CrashBreadcrumb>& trail)
{
    QJsonArray crumbs;
    for (const CrashBreadcrumb& crumb : trail) {
        crumbs.append(QJsonObject { { QStringLiteral("category"), crumb.category },
            { QStringLiteral("level"), levelName(crumb.level) }, { QStringLiteral("type"), crumb.type },
            { QStringLiteral("message"), crumb.message },
            { QStringLiteral("data"), QJsonObject::fromVariantMap(crumb.data) } });
    }
    const QJsonObject root { { QStringLiteral("tags"), QJsonObject::fromVariantMap(scope.tags) },
        { QStringLiteral("contexts"), QJsonObject::fromVariantMap(scope.contexts) },
        { QStringLiteral("breadcrumbs"), crumbs } };
    makePrivateFolder(m_folder);
    const Result<void> written = writeFileAtomically(
        diagnosticsFilePath(), QJsonDocument(root).toJson(QJsonDocument::Compact), privateFilePermissions);
    if (!written) {
        print(QStringLiteral("The crash report trail could not be kept: "), written.error().message());
    }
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

// Has its own mutex, as the base class's is private. Repeating the same data still counts as a
// change.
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
