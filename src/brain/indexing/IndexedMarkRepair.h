#pragma once

#include <QString>

#include <QCoro/QCoroTask>

namespace corvane {

class ObjectStore;
class StoreContext;
class UserDefaults;

/// Gives the indexed mark to the file records an earlier version indexed without writing it, once
/// per installation. Those records kept no summary state, and the once-only back-fill had run
/// before they were indexed, so a source's detail listed them as half done. Only what a brain's
/// chunk store proves indexed is marked; nothing is indexed again.
class IndexedMarkRepair
{
public:
    /// Present once the repair saved every brain; an interrupted run is repeated at the next launch.
    static inline const QString flagKey = QStringLiteral("IndexedMarkRepairForIndexedFiles");

    IndexedMarkRepair(ObjectStore& mainStore, UserDefaults& defaults, QString brainsDirectory);

    bool isNeeded() const;
    /// Runs the repair on a worker when needed; true when it is done (now or before).
    QCoro::Task<bool> runOnce();

    /// The repair itself, on the calling thread with the given context: the records marked, or -1
    /// when a brain could not be read or saved.
    static int repair(StoreContext& context, const QString& brainsDirectory);

private:
    ObjectStore& m_store;
    UserDefaults& m_defaults;
    QString m_brainsDirectory;
};

} // namespace corvane
