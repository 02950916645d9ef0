#pragma once

#include <QObject>
#include <QString>

#include <QCoro/QCoroTask>

#include <functional>

namespace corvane {

class SyncedKeyValueStore;

/// Runs an operation once per user: its key ("DATA-" + name) is recorded in the synced key-value
/// store, which follows the user to their other machines, once the operation has succeeded.
/// A failed or interrupted operation runs again at the next launch.
class OneTimeDataLoadWrapper : public QObject
{
    Q_OBJECT
public:
    /// Reports whether the work succeeded.
    using Operation = std::function<QCoro::Task<bool>()>;

    explicit OneTimeDataLoadWrapper(SyncedKeyValueStore& keyValueStore, QObject* parent = nullptr);

    /// Runs `operation` unless `key` is recorded; returns whether the key is recorded afterwards.
    /// A second call for a key whose operation is still running waits for nothing and returns
    /// false rather than running it twice.
    QCoro::Task<bool> executeOnce(QString key, Operation operation);

    /// A value that is not the Boolean true counts as not recorded.
    bool hasExecuted(const QString& key) const;

private:
    void markAsExecuted(const QString& key);

    SyncedKeyValueStore& m_store;
    QStringList m_running;
};

/// The run-once loads, in order: the default workflows, then "DATA-integration1024fix" (nothing
/// to do; only recorded).
class DataLoadManager
{
public:
    DataLoadManager(SyncedKeyValueStore& keyValueStore, OneTimeDataLoadWrapper::Operation loadDefaultWorkflows);

    /// Whether every load is recorded afterwards.
    QCoro::Task<bool> runInitialDataLoad();

    OneTimeDataLoadWrapper& dataLoader() { return m_dataLoader; }

private:
    OneTimeDataLoadWrapper m_dataLoader;
    OneTimeDataLoadWrapper::Operation m_loadDefaultWorkflows;
};

} // namespace corvane
