#pragma once

#include <QString>
#include <QVariantMap>

#include <deque>
#include <functional>
#include <mutex>
#include <vector>

namespace corvane {

enum class CrashLevel
{
    info,
    warning,
    error,
};

/// One step of the trail the next report carries: what the program was doing just before.
struct CrashBreadcrumb
{
    QString category;
    CrashLevel level = CrashLevel::info;
    QString type;
    QString message;
    QVariantMap data;
};

/// What every later report is tagged with.
struct CrashScope
{
    QVariantMap tags;
    QVariantMap contexts;

    void setTag(const QString& key, const QString& value) { tags.insert(key, value); }
    void removeTag(const QString& key) { tags.remove(key); }
    void setContext(const QString& key, const QVariantMap& value) { contexts.insert(key, value); }
};

/// Crash and error reports. Reports never leave the computer: they are kept in a local folder for
/// the user to read or attach to a support request. The user record says whose reports they are
/// (an anonymous identity, never a name or address). Scope and trail may be changed from any thread.
class CrashReporter
{
public:
    /// The trail keeps the most recent steps only, as a report needs no more.
    static constexpr std::size_t breadcrumbLimit = 100;

    virtual ~CrashReporter();
    /// Makes `userData` the current user of every later report; false when it could not be kept.
    virtual bool setUser(const QVariantMap& userData) = 0;

    /// Changes the scope in one step: a report sees the scope before or after, never half of it.
    void configureScope(const std::function<void(CrashScope&)>& configure);
    void addBreadcrumb(CrashBreadcrumb breadcrumb);

    CrashScope scope() const;
    std::vector<CrashBreadcrumb> breadcrumbs() const;

    static QString levelName(CrashLevel level);

protected:
    /// Called with the reporter's lock held after every change, so the kept state is never torn.
    virtual void keep(const CrashScope& scope, const std::deque<CrashBreadcrumb>& trail);

private:
    mutable std::mutex m_stateMutex;
    CrashScope m_scope;
    std::deque<CrashBreadcrumb> m_trail;
};

/// The Linux reporter: the user record is "user.json" in the reports folder, the scope and the
/// trail "diagnostics.json" beside it, rewritten whole on every change so a crash leaves them as
/// they stood.
class LocalCrashLog final : public CrashReporter
{
public:
    explicit LocalCrashLog(QString folder);
    bool setUser(const QVariantMap& userData) override;
    QString userFilePath() const;
    QString diagnosticsFilePath() const;

protected:
    void keep(const CrashScope& scope, const std::deque<CrashBreadcrumb>& trail) override;

private:
    QString m_folder;
};

/// Test double: keeps the last user record, the scope and the trail in memory.
class RecordingCrashReporter final : public CrashReporter
{
public:
    bool setUser(const QVariantMap& userData) override;
    QVariantMap user() const;
    int userChanges() const;

private:
    mutable std::mutex m_mutex;
    QVariantMap m_user;
    int m_changes = 0;
};

} // namespace corvane
