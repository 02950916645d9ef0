/*
 * Two wipes that run only after the user agrees: one empties the synced settings, the other
 * deletes the records of the main store. Each asks through confirm, does its work, gathers counts
 * and failures in a WipeOutcome, and then reports success or error from that outcome. A failure
 * does not stop the remaining steps. An outcome whose ran is still false means that nothing was
 * touched.
 */
#include "store/DataMaintenance.h"

#include "foundation/DebugLog.h"
#include "foundation/SyncedKeyValueStore.h"
#include "platform/AlertService.h"
#include "store/Entities.h"
#include "store/ObjectStore.h"
#include "store/StoreContext.h"

#include <QPointer>

namespace corvane::dataMaintenance {

namespace {

// The arguments are taken by value because the coroutine is suspended while the question is open,
// when references to a caller's temporaries could dangle.
QCoro::Task<bool> confirm(std::shared_ptr<AlertService> alerts, QString message, QString informative, QString action)
{
    // Without a way to ask, the answer is no, so a wipe never runs unconfirmed.
    if (!alerts) {
        co_return false;
    }
    auto asking = alerts->ask({ message, informative, { action, QStringLiteral("Cancel") }, AlertStyle::Critical });
    const AlertAnswer answer = co_await std::move(asking);
    // The index follows the button list above: 0 is the action and 1 is Cancel. Reordering the
    // buttons would reverse the meaning.
    co_return answer.index == 0;
}

// The default Predicate sets no condition, so the deletion covers all records of the type. On an
// error the type's name is noted and the caller carries on with the next type.
template<typename T> void deleteEntity(StoreContext& context, WipeOutcome& outcome)
{
    Result<int> deleted = context.batchDelete<T>(Predicate());
    if (!deleted) {
        print("Could not delete ", T::entityName, ": ", deleted.error());
        outcome.failures.append(QString::fromLatin1(T::entityName));
        return;
    }
    outcome.removed += deleted.value();
}

} // namespace

QCoro::Task<WipeOutcome> clearICloudKeyValueStore(
    std::shared_ptr<SyncedKeyValueStore> synced, std::shared_ptr<AlertService> alerts)
{
    WipeOutcome outcome;
    if (!synced) {
        co_return outcome;
    }
    // This count serves only the text of the question.
    const int count = int(synced->keys().size());
    auto asking = confirm(alerts, QStringLiteral("Clear synced settings?"),
        QStringLiteral("This removes %1 synced value(s): model choices, saved connections and run-once flags. "
                       "The change reaches every computer that shares these settings.")
            .arg(count),
        QStringLiteral("Clear"));
    const bool confirmed = co_await std::move(asking);
    if (!confirmed) {
        co_return outcome;
    }
    outcome.ran = true;
    // The keys are read again because they may have changed while the question was open. Looping
    // over a separate list also keeps the removals from disturbing the iteration.
    const QStringList keys = synced->keys();
    for (const QString& key : keys) {
        synced->remove(key);
    }
    // Counts the keys taken out in memory, even if writing them out fails just below; in that case
    // the failure entry decides which message is shown.
    outcome.removed = int(keys.size());
    if (!synced->synchronize()) {
        outcome.failures.append(QStringLiteral("synced settings file"));
    }
    print("Cleared ", outcome.removed, " synced key-value entries");
    if (alerts) {
        if (outcome.failures.isEmpty()) {
            alerts->showSuccess(QStringLiteral("Synced settings cleared"),
                QStringLiteral("Removed %1 key(s). Other computers that share these settings lose them too.")
                    .arg(outcome.removed));
        } else {
            alerts->showError(QStringLiteral("Synced settings not cleared"),
                QStringLiteral("The values were removed here but could not be written; they may come back."));
        }
    }
    co_return outcome;
}

QCoro::Task<WipeOutcome> deleteAllData(
    ObjectStore* main, std::shared_ptr<AlertService> alerts, std::function<Result<int>()> removeBrains)
{
    WipeOutcome outcome;
    // The store may be destroyed while the question is open; the QPointer then reads as null and
    // the wipe ends before it starts. Nothing is awaited after that test.
    QPointer<ObjectStore> store(main);
    auto asking = confirm(alerts, QStringLiteral("Delete all data?"),
        QStringLiteral(
            "Every brain, note, tone, preset and snippet on this computer is deleted. This cannot be undone."),
        QStringLiteral("Delete"));
    const bool confirmed = co_await std::move(asking);
    if (!confirmed || !store) {
        co_return outcome;
    }
    outcome.ran = true;
    // ran is already true here, so a store that is not loaded is reported as a failure under its
    // name, not as a cancelled wipe.
    if (!store->isLoaded()) {
        outcome.failures.append(store->name());
    } else {
        // removed adds up both ways of deleting. If removeBrains reports 3, and the plain
        // deletions then find no brains, 1 integration and 40 files, the total is 44.
        StoreContext& context = store->viewContext();
        // The order of the data model: brains before the files they hold.
        if (removeBrains) {
            if (Result<int> removed = removeBrains(); removed) {
                outcome.removed += *removed;
            } else {
                print("Could not delete the brains: ", removed.error());
                outcome.failures.append(QString::fromLatin1(BrainItemNew::entityName));
            }
        }
        // Whatever the controller could not take goes as plain records.
        deleteEntity<BrainItemNew>(context, outcome);
        deleteEntity<ExternalIntegration>(context, outcome);
        deleteEntity<BrainFiles>(context, outcome);
        deleteEntity<ToneItem>(context, outcome);
        deleteEntity<PresetData>(context, outcome);
        deleteEntity<SnippetItem>(context, outcome);
        deleteEntity<BrainItem>(context, outcome);
        deleteEntity<NotesList>(context, outcome);
    }
    if (alerts) {
        if (outcome.failures.isEmpty()) {
            alerts->showSuccess(
                QStringLiteral("All data deleted"), QStringLiteral("Removed %1 record(s).").arg(outcome.removed));
        } else {
            // The message names each entry in failures, so a partial wipe shows both how much went
            // and which types remain.
            alerts->showError(QStringLiteral("Not all data was deleted"),
                QStringLiteral("Removed %1 record(s); could not delete: %2.")
                    .arg(outcome.removed)
                    .arg(outcome.failures.join(QStringLiteral(", "))));
        }
    }
    co_return outcome;
}

} // namespace corvane::dataMaintenance
