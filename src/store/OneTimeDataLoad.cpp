/*
 * Runs start-up work at most once per recorded key. A call first syncs the key-value store and
 * looks for the key, then checks the list of keys still running, awaits the operation and records
 * the key if it succeeded. The load manager chains two such calls, one after the other.
 */
#include "store/OneTimeDataLoad.h"

#include "foundation/DebugLog.h"
#include "foundation/SyncedKeyValueStore.h"

#include <QPointer>

namespace corvane {

OneTimeDataLoadWrapper::OneTimeDataLoadWrapper(SyncedKeyValueStore& keyValueStore, QObject* parent)
    : QObject(parent)
    , m_store(keyValueStore)
{
    m_store.synchronize();
}

bool OneTimeDataLoadWrapper::hasExecuted(const QString& key) const
{
    return m_store.read<bool>(key).valueOr(false);
}

void OneTimeDataLoadWrapper::markAsExecuted(const QString& key)
{
    print(QStringLiteral("Setting true for key ") + key);
    m_store.setValue(key, true);
}

QCoro::Task<bool> OneTimeDataLoadWrapper::executeOnce(QString key, Operation operation)
{
    // Another machine may have recorded the key since launch.
    m_store.synchronize();
    if (hasExecuted(key)) {
        co_return true;
    }
    // No suspension lies between this test and the append below, so an overlapping call on the
    // same thread finds the key.
    if (m_running.contains(key)) {
        co_return false;
    }
    print(QStringLiteral("executeOnce being run"));
    m_running.append(key);
    // The wrapper can be destroyed while the operation is awaited. The key and operation are
    // by-value parameters, so they live on in the coroutine.
    QPointer<OneTimeDataLoadWrapper> self(this);
    bool succeeded = true;
    // An empty operation counts as success, so its key gets recorded.
    if (operation) {
        auto running = operation();
        succeeded = co_await std::move(running);
    }
    if (!self) {
        co_return false;
    }
    // Cleared before the result is tested, so a failed key can be tried again.
    m_running.removeAll(key);
    if (!succeeded) {
        print(QStringLiteral("executeOnce failed, will run again: ") + key);
        co_return false;
    }
    markAsExecuted(key);
    m_store.synchronize();
    co_return true;
}

DataLoadManager::DataLoadManager(
    SyncedKeyValueStore& keyValueStore, OneTimeDataLoadWrapper::Operation loadDefaultWorkflows)
    : m_dataLoader(keyValueStore)
    , m_loadDefaultWorkflows(std::move(loadDefaultWorkflows))
{ }

QCoro::Task<bool> DataLoadManager::runInitialDataLoad()
{
    print(QStringLiteral("loadDefaultWorkflows"));
    // Each task is named before it is awaited: g++ 12 mishandles non-trivial temporaries of a
    // co_await expression.
    auto loadWorkflows = m_dataLoader.executeOnce(QStringLiteral("DATA-workflowDataLoader"), m_loadDefaultWorkflows);
    const bool workflows = co_await std::move(loadWorkflows);
    auto recordFix = m_dataLoader.executeOnce(
        QStringLiteral("DATA-integration1024fix"), []() -> QCoro::Task<bool> { co_return true; });
    // The second load runs even when the first one failed.
    const bool fix = co_await std::move(recordFix);
    co_return workflows&& fix;
}

} // namespace corvane

#include "moc_OneTimeDataLoad.cpp"
