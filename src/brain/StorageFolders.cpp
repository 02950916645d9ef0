#include "brain/StorageFolders.h"

#include "foundation/DebugLog.h"
#include "foundation/KeyValueStore.h"
#include "foundation/PrivateFiles.h"
#include "store/BrainRecords.h"
#include "store/ObjectStore.h"
#include "store/Predicate.h"
#include "store/StoreContext.h"

#include <QDir>
#include <QPointer>
#include <QStandardPaths>
#include <QTimer>

namespace corvane {

QString getDocumentsDirectory(const KeyValueStore& settings, const std::optional<QString>& cloudBrainsFolder)
{
    const QString local = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + u"/Corvane";
    if (!QDir(local).exists()) {
        makePrivateFolder(local);
    }
    if (cloudBrainsFolder && settings.boolValue(QStringLiteral("brainStorage"))) {
        return *cloudBrainsFolder;
    }
    return local;
}

QString getStorageDirectory()
{
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation) + u"/Corvane";
    if (!QDir(folder).exists()) {
        print("CREATING DIR");
        if (!makePrivateFolder(folder)) {
            print("could not create the storage folder");
        }
    }
    return folder;
}

Result<std::optional<BrainItemNew>> getBrainObject(const QString& name, StoreContext& context)
{
    auto brains = context.fetch<BrainItemNew>();
    if (!brains.ok()) {
        print("Fetch crashed", brains.error());
        return brains.error();
    }
    const auto ambiguous = [] {
        return Failure(brainLookupErrorDomain, static_cast<int>(BrainLookupError::AmbiguousName),
            QStringLiteral("More than one brain has this name; rename one of them."));
    };
    // Most exact first. Reducing the text is the last resort: two brains whose names reduce alike
    // have different stored folder names, and a reduced lookup could otherwise land on the other one.
    QList<BrainItemNew> byName;
    QList<BrainItemNew> byFolder;
    QList<BrainItemNew> byReduction;
    const QString reduced = removeSpecialCharsFromString(name);
    for (const BrainItemNew& brain : *brains) {
        const QString stored = brain.safeName.value_or(QString());
        if (brain.name && *brain.name == name) {
            byName.append(brain);
        }
        if (brain.safeName && stored.compare(name, Qt::CaseInsensitive) == 0) {
            byFolder.append(brain);
        }
        if ((brain.safeName && removeSpecialCharsFromString(stored) == reduced)
            || (brain.name && removeSpecialCharsFromString(*brain.name) == reduced)) {
            byReduction.append(brain);
        }
    }
    for (const QList<BrainItemNew>* found : { &byName, &byFolder, &byReduction }) {
        if (found->size() > 1) {
            return ambiguous();
        }
        if (found->size() == 1) {
            return std::optional<BrainItemNew>(found->first());
        }
    }
    return std::optional<BrainItemNew>();
}

QList<BrainItemNew> brainsToSync(const QString& name, const QList<BrainItemNew>& brains)
{
    QList<BrainItemNew> selected;
    for (const BrainItemNew& brain : brains) {
        print("Processing brain", brain.autoSync);
        if (!name.isEmpty()) {
            if (brain.name != name) {
                continue;
            }
        } else if (!brain.autoSync) {
            print("Skipping brain");
            continue;
        }
        selected.append(brain);
    }
    return selected;
}

void syncBrainFiles(const QString& name, ObjectStore& store, std::function<void(const BrainItemNew&)> syncBrain,
    QObject* owner, std::chrono::milliseconds delay)
{
    print("syncBrainFiles");
    // The store may go before the timer fires; it is checked on its own thread when it does.
    QTimer::singleShot(delay, owner, [name, store = QPointer<ObjectStore>(&store), syncBrain = std::move(syncBrain)] {
        if (!store) {
            print("syncBrainFiles: the store is gone");
            return;
        }
        auto brains = store->viewContext().fetch<BrainItemNew>();
        if (!brains.ok()) {
            print("syncBrainFiles: brains could not be read", brains.error());
            return;
        }
        for (const BrainItemNew& brain : brainsToSync(name, *brains)) {
            syncBrain(brain);
        }
    });
}

} // namespace corvane
