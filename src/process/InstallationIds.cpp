/*
 * Fills in whichever of two ids and the first-launch time are still missing and leaves stored
 * values alone.
 */
#include "process/InstallationIds.h"

#include "foundation/KeyValueStore.h"

#include <QDateTime>
#include <QUuid>

namespace corvane {

namespace {

void createWhenEmpty(KeyValueStore& store, const QString& key, const QString& prefix = {})
{
    // A value of nothing but blanks counts as empty.
    if (store.stringValue(key).trimmed().isEmpty()) {
        store.setValue(key, QString(prefix + QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper()));
    }
}

} // namespace

void ensureInstallationIds(
    KeyValueStore& defaults, KeyValueStore& synced, const QString& uniqueKeyEntry, const QDateTime& now)
{
    createWhenEmpty(defaults, anonymousIdKey);
    createWhenEmpty(synced, uniqueKeyEntry, uniqueKeyPrefix);
    // A stored value that gives no valid date is replaced by `now`.
    if (!defaults.dateValue(installationTimeKey).isValid()) {
        defaults.setValue(installationTimeKey, now);
    }
}

} // namespace corvane
