/*
 * Walks every brain's file records and sets the fully indexed status on those whose path has
 * chunks in that brain's chunk store. The coroutine checks a flag in the user defaults, runs the
 * static repair on a worker with its own store context, and writes the flag only after a result of
 * zero or more. Each brain is saved on its own, so one failure does not undo the others.
 */
#include "brain/indexing/IndexedMarkRepair.h"

#include "foundation/DebugLog.h"
#include "foundation/Tasks.h"
#include "foundation/UserDefaults.h"
#include "index/document/DocumentManager.h"
#include "store/BrainFileOperations.h"
#include "store/BrainRecords.h"
#include "store/CoreDataManualMigration.h"
#include "store/ObjectStore.h"

#include <QFileInfo>
#include <QPointer>
#include <QSet>

namespace corvane {

namespace {
// The sources the chunk store holds chunks of, in the form the store keeps them.
QSet<QString> sourcesWithChunks(const QString& chunkStorePath)
{
    QSet<QString> sources;
    // A brain without a chunk store file yields an empty set, so none of its records get marked.
    if (!QFileInfo::exists(chunkStorePath)) {
        return sources;
    }
    const DocumentManager chunks(chunkStorePath);
    const QMap<QString, DocumentList>& all = chunks.getAllDocuments();
    for (auto it = all.constBegin(); it != all.constEnd(); ++it) {
        // A source listed with no chunks does not count as indexed.
        if (!it.value().isEmpty()) {
            sources.insert(it.key());
        }
    }
    return sources;
}
} // namespace

IndexedMarkRepair::IndexedMarkRepair(ObjectStore& mainStore, UserDefaults& defaults, QString brainsDirectory)
    : m_store(mainStore)
    , m_defaults(defaults)
    , m_brainsDirectory(std::move(brainsDirectory))
{ }

bool IndexedMarkRepair::isNeeded() const
{
    // Only the key's presence counts, not its value.
    return !m_defaults.contains(flagKey);
}

QCoro::Task<bool> IndexedMarkRepair::runOnce()
{
    if (!isNeeded()) {
        co_return true;
    }
    // The worker owns its context and copies: this object or the store may be gone when it ends.
    std::shared_ptr<StoreContext> context = m_store.newBackgroundContext();
    // The defaults may be destroyed while the worker runs; the guarded pointer then turns null and
    // the flag is not written. Members are not touched after the await.
    QPointer<UserDefaults> defaults(&m_defaults);
    auto work = offload([context, directory = m_brainsDirectory]() -> int { return repair(*context, directory); });
    const int marked = co_await std::move(work);
    // Zero marked records is also a success and sets the flag.
    if (marked >= 0 && defaults) {
        defaults->setValue(flagKey, true);
    }
    co_return marked >= 0;
}

int IndexedMarkRepair::repair(StoreContext& context, const QString& brainsDirectory)
{
    auto brains = context.fetch<BrainItemNew>();
    if (!brains) {
        print(QStringLiteral("Cannot read the brains to mark their indexed files: ") + brains.error().describe());
        return -1;
    }
    int marked = 0;
    bool allSaved = true;
    for (const BrainItemNew& brain : *brains) {
        auto files = context.related<BrainFiles>(relationships::brainFiles, brain.objectId);
        if (!files) {
            print(QStringLiteral("Cannot read a brain's files: ") + files.error().describe());
            allSaved = false;
            continue;
        }
        const QList<BrainFiles> top = nsSetToBrainfiles(*files);
        // Nothing to mark, or no name to build the folder path from; this is not counted as a
        // failure.
        if (top.isEmpty() || brain.safeName.value_or(QString()).isEmpty()) {
            continue;
        }
        // A record counts as indexed only when its chunks are really there: its load state alone
        // may be left from a run that never saved them.
        const QSet<QString> indexed = sourcesWithChunks(
            brainsDirectory + u'/' + brainIndexFolderName(*brain.safeName) + u'/' + DocumentManager::fileName);
        BrainFileTree tree(context);
        // Guards the walk against records reached twice, so a cycle among folders cannot loop
        // forever.
        QSet<QUuid> seen;
        QList<BrainFiles> pending = top;
        int markedHere = 0;
        while (!pending.isEmpty()) {
            BrainFiles& file = tree.record(pending.takeLast());
            if (seen.contains(file.objectId)) {
                continue;
            }
            seen.insert(file.objectId);
            // Folders are never marked themselves; their children join the pending list.
            if (!file.isFile) {
                pending.append(nsSetToBrainfiles(tree.children(file.objectId)));
                continue;
            }
            const QString loaded = fileLoadedStatusText(FileLoadedStatus::fullyIndexed);
            // Records that already carry the status are skipped, which makes a repeated run
            // harmless. The path is brought to composed Unicode form before the lookup, because an
            // accented name in decomposed form would not equal the store's key.
            if (file.isLoaded == brainfilekind::indexedLoadType && file.isFullyLoadedAsync != loaded
                && indexed.contains(file.path.value_or(QString()).normalized(QString::NormalizationForm_C))) {
                file.isFullyLoadedAsync = loaded;
                context.update(file);
                ++markedHere;
            }
        }
        if (markedHere == 0) {
            continue;
        }
        if (auto saved = context.save(); !saved) {
            print(saved.error().describe());
            // Drops this brain's unsaved marks so that they don't go out with the next brain's
            // save.
            context.rollback();
            allSaved = false;
            continue;
        }
        marked += markedHere;
    }
    // With three brains where the first marks 3, the second fails to save and the third marks 2,
    // the result is -1 rather than 5. The flag stays unset, and the next run finds only the second
    // brain's records left to mark.
    return allSaved ? marked : -1;
}

} // namespace corvane
