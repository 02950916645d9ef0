#pragma once

#include "foundation/Result.h"

#include <QString>
#include <QStringList>

#include <QCoro/QCoroTask>

#include <functional>
#include <memory>

namespace corvane {

class AlertService;
class ObjectStore;
class SyncedKeyValueStore;

/// The two commands that wipe stored data. Both ask first, through the alert service, and then
/// tell the user what really happened; neither is reached by accident from a menu.
namespace dataMaintenance {

/// What a wipe did.
struct WipeOutcome
{
    /// The user confirmed and the wipe ran.
    bool ran = false;
    /// Entries or records removed.
    int removed = 0;
    /// What could not be removed or saved (entity names, or the store itself); empty on success.
    QStringList failures;
};

/// Removes every value of the synced store, which follows the user to their other computers: the
/// question says so before anything is removed, and the report gives the real count and whether
/// the change could be written.
QCoro::Task<WipeOutcome> clearICloudKeyValueStore(
    std::shared_ptr<SyncedKeyValueStore> synced, std::shared_ptr<AlertService> alerts);

/// Deletes every record of the main store, entity by entity; an entity that fails is reported and
/// the others still go. Brains go through `removeBrains` when given (the brain controller, which
/// also removes their index folders, threads and entity maps; it answers how many it removed).
QCoro::Task<WipeOutcome> deleteAllData(
    ObjectStore* main, std::shared_ptr<AlertService> alerts, std::function<Result<int>()> removeBrains = {});

} // namespace dataMaintenance

} // namespace corvane
