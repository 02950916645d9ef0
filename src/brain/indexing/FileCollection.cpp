#include "brain/indexing/FileCollection.h"

#include "brain/indexing/ChangeDetection.h"
#include "brain/indexing/FileTypeRules.h"
#include "brain/indexing/FolderBookmarks.h"
#include "brain/indexing/IndexingRunState.h"
#include "foundation/DebugLog.h"
#include "foundation/Tasks.h"
#include "store/IntegrationTokens.h"

#include <QHash>
#include <QSet>
#include <QThread>

namespace corvane {

using namespace indexing;
using namespace indexingrun_detail;

namespace indexingrun_detail {

QCoro::Task<void> joinAll(std::vector<QCoro::Task<void>> tasks)
{
    for (QCoro::Task<void>& task : tasks) {
        co_await std::move(task);
    }
}

void setStatus(BrainFiles& row, FileLoadedType status)
{
    row.isLoaded = rawValue(status);
}

bool isRemovedAlready(const BrainFiles& row)
{
    const FileLoadedType status = statusOf(row);
    return status == FileLoadedType::DeletedInAutoSync
        || (status == FileLoadedType::NotIndexed && row.error == goneFileText);
}

FileLoadedType statusOf(const BrainFiles& row)
{
    return fileLoadedTypeFromRaw(row.isLoaded).value_or(FileLoadedType::NotIndexed);
}

} // namespace indexingrun_detail

namespace indexingrun_walk {

const QString deletedText = QStringLiteral("File is deleted in AutoSync");

/// A file that is gone is taken out of the index, whatever its sync switch: its chunks would
/// otherwise answer questions about a file that no longer exists.
void markForRemoval(BrainFiles& row)
{
    setStatus(row, FileLoadedType::YetToDeleteInAutoSync);
    row.error = deletedText;
    row.md5Data.reset();
    row.progressStatus = 1.0;
}

bool isAlwaysAdmitted(const BrainFiles& row, const QString& integration)
{
    const QString type = row.type.value_or(QString());
    return type == brainfile::typeWebURL || type == brainfile::typeYouTube || integration == u"appleNotes"
        || integration == u"googleDrive" || integration == u"notion";
}

/// What the synchronous walk found: the files to examine, in walk order, with the top-level rows.
struct Walk
{
    QList<QUuid> filtered;
    QList<QUuid> files;
    QSet<QString> processed;
    QStringList updated;
    /// The top-level paths that are on disk, looked up on a worker before the walk.
    QSet<QString> existing;
};

void visit(BrainFileGraph& graph, Walk& walk, const QUuid& key, bool topLevel)
{
    const QString path = graph.path(key);
    if (walk.processed.contains(path)) {
        print("Circular reference detected for a path");
        return;
    }
    walk.processed.insert(path);
    if (walk.updated.contains(path)) {
        if (!topLevel || walk.existing.contains(path)) {
            return;
        }
    }
    const BrainFiles& row = graph.row(key);
    const bool admitted
        = !topLevel || walk.existing.contains(path) || isAlwaysAdmitted(row, graph.integrationType(key));
    if (admitted && !isWebURL(path) && row.bookMarkData && !BookMarkHub::getBookMark(*row.bookMarkData)) {
        // The walk goes on: the examination and the parsing find what the file system allows.
        print("Permission Issue");
    }
    if (!admitted && row.isFile) {
        if (isRemovedAlready(row)) {
            walk.filtered.append(key);
            return;
        }
        // A top-level file that is gone: its chunks go, and it is not shown indexed.
        markForRemoval(graph.edit(key));
        walk.filtered.append(key);
        walk.files.append(key);
        return;
    }
    if (row.isFile) {
        walk.files.append(key);
    } else {
        const QList<QUuid> children = graph.children(key).value_or(QList<QUuid>());
        graph.edit(key).fileCount = qint32(children.size());
        for (const QUuid& child : children) {
            if (graph.contains(child)) {
                visit(graph, walk, child, false);
            }
        }
    }
    if (topLevel) {
        walk.filtered.append(key);
    }
}

/// Whether each path is on disk, asked in one job on a worker: a walk of thousands of files would
/// otherwise hand the pool one job per file and the window the wake-up of each.
using KnownOnDisk = std::shared_ptr<const QHash<QString, bool>>;

QCoro::Task<bool> examine(std::shared_ptr<IndexingRun::State> state, QUuid key, KnownOnDisk known = nullptr)
{
    BrainFileGraph& graph = *state->graph;
    const BrainFiles row = graph.row(key);
    const QString path = row.path.value_or(QString());
    const FileLoadedType status = statusOf(row);
    if (status == FileLoadedType::YetToDeleteInAutoSync && row.progressStatus == 1.0 && row.error == deletedText) {
        co_return true;
    }
    const QString integration = graph.integrationType(key);
    // Items of sources that are not on disk are judged by their source alone: the file system
    // would call every one of them gone.
    const bool remoteItem = integration == u"notion" || integration == u"googleDrive";
    if (!remoteItem && !isSupportedFile(path)) {
        setStatus(graph.edit(key), FileLoadedType::UnSupported);
        graph.edit(key).progressStatus = 1.0;
        co_return false;
    }
    bool exists = remoteItem;
    if (!remoteItem && known && known->contains(path)) {
        exists = known->value(path);
    } else if (!remoteItem) {
        // The disk is asked on a worker: thousands of files would hold the window otherwise.
        auto checking = offload([path] { return checkFileOrFolderExists(path); });
        exists = co_await std::move(checking);
    }
    if (!exists) {
        if (isRemovedAlready(row)) {
            co_return false;
        }
        markForRemoval(graph.edit(key));
        co_return true;
    }
    const QString type = row.type.value_or(QString());
    std::shared_ptr<SourceChangeChecks> checks = state->services.checks;
    if (type == brainfile::typeWebURL) {
        // A page not indexed yet is read whatever its date, and its date is asked once it is indexed:
        // asking it here too would only send the page's server one more request.
        bool changed = status != FileLoadedType::Indexed;
        // A page that gave no date when it was indexed can never be told unchanged by its date: a
        // run that adds other sources would read it again each time (and count it as indexed
        // again). The automatic sync, which follows the brain's sources, still does; Index Now
        // and a re-index mark it for reading.
        if (!changed && !row.timeStamp && state->request.type != IndexingType::AutoSync) {
            co_return false;
        }
        if (!changed) {
            auto asking = atHome(*state, [checks, path] { return checks->pageModifiedDate(path); });
            const std::optional<QDateTime> page = co_await std::move(asking);
            changed = isPageDateChanged(row.timeStamp, page);
        }
        if (changed) {
            setStatus(graph.edit(key), FileLoadedType::UpdatedIndex);
            co_return true;
        }
        co_return false;
    }
    if (type == brainfile::typeYouTube && status != FileLoadedType::NotIndexed && status != FileLoadedType::Indexed) {
        setStatus(graph.edit(key), FileLoadedType::NoTranscription);
        co_return false;
    }
    // Only a Notion page has an identifier to ask about; cutting every path to find one costs the
    // GUI thread a list of pieces per file of a run.
    const std::optional<QString> identifier
        = integration == u"notion" && row.externalIntegration ? extractIdentifier(path) : std::nullopt;
    if (identifier) {
        SecretString token;
        if (std::shared_ptr<IntegrationCredentials> credentials = state->services.credentials) {
            auto reading = atHome(*state,
                [credentials, integration = *row.externalIntegration] { return credentials->token(integration); });
            token = co_await std::move(reading);
        }
        const QDateTime last = row.updateTime.value_or(row.createdTime.value_or(QDateTime::currentDateTimeUtc()));
        auto asking = atHome(
            *state, [checks, token, page = *identifier, last] { return checks->notionPageChanged(token, page, last); });
        const std::optional<bool> changed = co_await std::move(asking);
        if (changed && (*changed || status != FileLoadedType::Indexed)) {
            setStatus(graph.edit(key), FileLoadedType::UpdatedIndex);
            co_return true;
        }
        co_return false;
    }
    if (integration == u"googleDrive") {
        bool changed = !row.updateTime;
        if (row.updateTime) {
            const QString connection
                = row.externalIntegration ? row.externalIntegration->toString(QUuid::WithoutBraces) : QString();
            auto asking = atHome(*state, [checks, connection, path, last = *row.updateTime] {
                return checks->driveFileChanged(connection, path, last);
            });
            changed = co_await std::move(asking);
        }
        if (changed) {
            setStatus(graph.edit(key), FileLoadedType::UpdatedIndex);
        }
        co_return changed;
    }
    if (integration == u"appleNotes") {
        std::optional<bool> changed = true;
        if (status == FileLoadedType::Indexed && row.updateTime) {
            auto asking
                = atHome(*state, [checks, saved = *row.updateTime, path] { return checks->noteChanged(saved, path); });
            changed = co_await std::move(asking);
        }
        if (!changed) {
            co_return status != FileLoadedType::Indexed;
        }
        if (*changed || status != FileLoadedType::Indexed) {
            if (status != FileLoadedType::YetToDeleteInAutoSync) {
                setStatus(graph.edit(key), FileLoadedType::UpdatedIndex);
            }
            co_return true;
        }
        co_return false;
    }
    if (status != FileLoadedType::Indexed) {
        co_return true;
    }
    const std::optional<QByteArray> md5 = row.md5Data;
    const std::optional<QDateTime> updated = row.updateTime;
    auto testing = offload([md5, updated, path] { return isFileChangedSync(md5, updated, path); });
    const bool changed = co_await std::move(testing);
    setStatus(graph.edit(key), changed ? FileLoadedType::UpdatedIndex : FileLoadedType::Indexed);
    co_return changed;
}

QCoro::Task<void> examineInto(std::shared_ptr<IndexingRun::State> state, QUuid key, KnownOnDisk known,
    std::shared_ptr<QSet<QUuid>> needed, std::shared_ptr<int> done, int total, CollectionProgress progress,
    std::function<bool()> cancelled)
{
    if (cancelled && cancelled()) {
        co_return;
    }
    auto examining = examine(state, key, known);
    if (co_await std::move(examining)) {
        needed->insert(key);
    }
    ++*done;
    if (progress) {
        progress(0.1 + 0.9 * double(*done) / double(std::max(1, total)),
            QStringLiteral("Processing file %1 of %2...").arg(*done).arg(total));
    }
}

QCoro::Task<IndexingRun::Collection> collect(std::shared_ptr<IndexingRun::State> state, QList<QUuid> roots,
    QStringList updatedFilePath, CollectionProgress progress, std::function<bool()> cancelled)
{
    IndexingRun::Collection collection;
    if (cancelled && cancelled()) {
        print("Operation cancelled before starting");
        co_return collection;
    }
    if (progress) {
        progress(0.0, QStringLiteral("Starting file analysis..."));
        progress(0.1, QStringLiteral("Found %1 top-level items to process").arg(roots.size()));
    }
    Walk walk;
    walk.updated = updatedFilePath;
    QStringList rootPaths;
    for (const QUuid& root : std::as_const(roots)) {
        if (state->graph->contains(root)) {
            rootPaths.append(state->graph->path(root));
        }
    }
    auto looking = offload([rootPaths] {
        QSet<QString> existing;
        for (const QString& path : rootPaths) {
            if (checkFileOrFolderExists(path)) {
                existing.insert(path);
            }
        }
        return existing;
    });
    walk.existing = co_await std::move(looking);
    for (const QUuid& root : std::as_const(roots)) {
        if (cancelled && cancelled()) {
            print("Operation cancelled during the walk");
            break;
        }
        if (state->graph->contains(root)) {
            visit(*state->graph, walk, root, true);
        }
    }
    QStringList paths;
    paths.reserve(walk.files.size());
    for (const QUuid& key : std::as_const(walk.files)) {
        paths.append(state->graph->row(key).path.value_or(QString()));
    }
    auto statting = offload([paths] {
        QHash<QString, bool> onDisk;
        onDisk.reserve(paths.size());
        for (const QString& path : paths) {
            onDisk.insert(path, checkFileOrFolderExists(path));
        }
        return onDisk;
    });
    QHash<QString, bool> onDisk = co_await std::move(statting);
    KnownOnDisk known = std::make_shared<const QHash<QString, bool>>(std::move(onDisk));
    auto needed = std::make_shared<QSet<QUuid>>();
    auto done = std::make_shared<int>(0);
    const int total = int(walk.files.size());
    // Examinations wait on hashing and on sources' answers, so many run at once; the hashing itself
    // is bounded by the pool's threads.
    auto examining = forEachLimited(walk.files, std::max(4, QThread::idealThreadCount() * 2),
        [state, known, needed, done, total, progress, cancelled](
            QUuid key) { return examineInto(state, key, known, needed, done, total, progress, cancelled); });
    co_await std::move(examining);
    state->examined += total;
    collection.filtered = walk.filtered;
    for (const QUuid& key : std::as_const(walk.files)) {
        if (needed->contains(key)) {
            collection.toIndex.append(key);
        }
    }
    print(QStringLiteral("Finished processing all files - filtered: %1, to index: %2")
              .arg(collection.filtered.size())
              .arg(collection.toIndex.size()));
    if (progress) {
        progress(1.0, QStringLiteral("Completed processing %1 files").arg(collection.filtered.size()));
    }
    co_return collection;
}

} // namespace indexingrun_walk

FileCollection::FileCollection(std::shared_ptr<IndexingRun::State> state)
    : m_state(std::move(state))
{ }

QCoro::Task<IndexingRun::Collection> FileCollection::collect(
    QList<QUuid> roots, QStringList updatedFilePath, CollectionProgress progress, std::function<bool()> cancelled)
{
    return indexingrun_walk::collect(
        m_state, std::move(roots), std::move(updatedFilePath), std::move(progress), std::move(cancelled));
}

QCoro::Task<bool> FileCollection::examine(QUuid file)
{
    return indexingrun_walk::examine(m_state, file);
}

} // namespace corvane
