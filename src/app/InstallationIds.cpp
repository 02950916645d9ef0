/*
 * Gives each of the two stores a random identifier where it has none; existing ones are kept, so
 * repeated calls change nothing.
 */
#include "app/InstallationIds.h"

#include "foundation/KeyValueStore.h"

#include <QUuid>

namespace corvane {

namespace {

void createWhenEmpty(KeyValueStore& store, const QString& key)
{
    // A value of blanks alone trims to nothing and is replaced too.
    if (store.stringValue(key).trimmed().isEmpty()) {
        store.setValue(key, QUuid::createUuid().toString(QUuid::WithoutBraces));
    }
}

} // namespace

void ensureInstallationIds(KeyValueStore& defaults, KeyValueStore& synced, const QString& uniqueKeyEntry)
{
    createWhenEmpty(defaults, anonymousIdKey);
    createWhenEmpty(synced, uniqueKeyEntry);
}

} // namespace corvane
