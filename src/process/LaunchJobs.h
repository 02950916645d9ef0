#pragma once

#include "redaction/BrainDirectory.h"

#include <QList>
#include <QStringList>

namespace corvane {

class Clock;
class ObjectStore;
class SyncedKeyValueStore;
class UserDefaults;

namespace launchJobs {

/// The flag of the one-time fully-loaded back-fill of brain files; present once it was started.
inline const QString fullyLoadedBackfillKey = QStringLiteral("CoreDataManualMigrationForisFullyLoadedAsync");
/// What the progress window says while the back-fill runs.
inline const QString backfillProgressTitle
    = QStringLiteral("Optimizing your existing brains for better performance, hang tight.");

/// Forgets a "large" speech model choice left by an earlier version (any letter case), once per
/// installation: the flag is written after the clean-up, so an interrupted one runs again.
void callWhisperModelMigration(UserDefaults& defaults);

/// Stores the first-use date in the synced store once per user and records "User.Installed"; a
/// stored value that is not a date is replaced. Returns whether it wrote the date.
bool saveCurrentDateOnceToICloudOnly(SyncedKeyValueStore& synced, const Clock& clock);

/// The brains as redaction needs them, read from the main store; nothing when it is not open.
QList<BrainRedactionEntry> redactionEntries(ObjectStore& mainStore);

/// The titles of the user's snippets and tones, read from the main store, and the names of `workflows`: the
/// program's own words for redaction; nothing of the store when it is not open.
QStringList ownNamesForRedaction(ObjectStore& mainStore, const QStringList& workflows);

/// Whether the user allows anonymous usage events: the stored Boolean, allowed when absent or of
/// another type.
bool usageEventsAllowed(const UserDefaults& defaults);

} // namespace launchJobs

} // namespace corvane
