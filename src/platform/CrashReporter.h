#pragma once

#include <QString>
#include <QVariantMap>

#include <mutex>

namespace corvane {

/// Crash and error reports. Reports never leave the computer: they are kept in a local folder for
/// the user to read or attach to a support request. The user record says whose reports they are
/// (an anonymous identity, never a name or address).
class CrashReporter
{
public:
    virtual ~CrashReporter();
    /// Makes `userData` the current user of every later report; false when it could not be kept.
    virtual bool setUser(const QVariantMap& userData) = 0;
};

/// The Linux reporter: the user record is "user.json" in the reports folder.
class LocalCrashLog final : public CrashReporter
{
public:
    explicit LocalCrashLog(QString folder);
    bool setUser(const QVariantMap& userData) override;
    QString userFilePath() const;

private:
    QString m_folder;
};

/// Test double: keeps the last user record.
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
