/*
 * Holds independent jobs for launch: two that leave a stored key behind so they do not repeat, two
 * that collect the user's names and brains for redaction, and one that looks up a preference. They
 * share no state and work on the stores passed in. A failed read of the main store is logged and
 * shortens the result instead of stopping the caller.
 */
#include "process/LaunchJobs.h"

#include "foundation/DebugLog.h"
#include "foundation/SyncedKeyValueStore.h"
#include "foundation/UsageLog.h"
#include "foundation/UserDefaults.h"
#include "platform/Clock.h"
#include "store/Entities.h"
#include "store/ObjectStore.h"

namespace corvane::launchJobs {

void callWhisperModelMigration(UserDefaults& defaults)
{
    static const QString fixedKey = QStringLiteral("LargeModelIssuefix");
    static const QString modelKey = QStringLiteral("WhisperAudioModel");
    if (defaults.contains(fixedKey)) {
        return;
    }
    const ReadResult<QString> model = defaults.read<QString>(modelKey);
    // The whole value is compared, so "Large" is removed while a longer name that merely begins
    // with it stays.
    if (model.found() && model.value.toLower() == u"large") {
        // The model file itself belongs to the speech-model downloader, which removes repeated
        // large models when it starts; here only the choice that pointed at it goes.
        defaults.remove(modelKey);
    }
    // Set even when nothing was removed, so a "large" model chosen later is kept.
    defaults.setValue(fixedKey, true);
}

bool saveCurrentDateOnceToICloudOnly(SyncedKeyValueStore& synced, const Clock& clock)
{
    static const QString key = QStringLiteral("firstTimeUserDate");
    if (synced.read<QDateTime>(key).found()) {
        print("Date already saved in iCloud.");
        // Returning here also keeps "User.Installed" from being recorded again.
        return false;
    }
    const QDateTime now = clock.now();
    synced.setValue(key, now);
    synced.synchronize();
    trackLog(QStringLiteral("User.Installed"));
    print("Saved date to iCloud: ", now.toString(Qt::ISODate));
    return true;
}

QList<BrainRedactionEntry> redactionEntries(ObjectStore& mainStore)
{
    QList<BrainRedactionEntry> entries;
    if (!mainStore.isLoaded()) {
        return entries;
    }
    Result<QList<BrainItemNew>> brains = mainStore.viewContext().fetch<BrainItemNew>();
    if (!brains) {
        print("Brains for redaction could not be read: ", brains.error());
        return entries;
    }
    for (const BrainItemNew& brain : *brains) {
        // A brain without its own id goes under its object id, and one without a name is still
        // listed, with an empty name.
        entries.append(
            { brain.brainId.value_or(brain.objectId), brain.name.value_or(QString()), brain.smartRedactionModeRaw });
    }
    return entries;
}

QStringList ownNamesForRedaction(ObjectStore& mainStore, const QStringList& workflows)
{
    // The workflow names go in first, so they are returned even when the store is closed or a
    // fetch fails.
    QStringList names = workflows;
    if (!mainStore.isLoaded()) {
        return names;
    }
    if (Result<QList<SnippetItem>> snippets = mainStore.viewContext().fetch<SnippetItem>(); snippets) {
        for (const SnippetItem& snippet : *snippets) {
            names.append(snippet.title.value_or(QString()));
        }
    } else {
        print("Snippets for redaction could not be read: ", snippets.error());
    }
    // Independent of the snippet fetch: if that one failed, the tones are still added.
    if (Result<QList<ToneItem>> tones = mainStore.viewContext().fetch<ToneItem>(); tones) {
        for (const ToneItem& tone : *tones) {
            names.append(tone.title.value_or(QString()));
        }
    } else {
        print("Tones for redaction could not be read: ", tones.error());
    }
    // Untitled items were added as empty strings and are dropped here, along with empty workflow
    // names. Duplicates stay.
    names.removeAll(QString());
    return names;
}

bool usageEventsAllowed(const UserDefaults& defaults)
{
    return defaults.read<bool>(QStringLiteral("privacyTrackingAllowed")).valueOr(true);
}

} // namespace corvane::launchJobs
