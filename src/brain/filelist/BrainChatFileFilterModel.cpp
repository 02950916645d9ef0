/*
 * Reads the files of one brain into a flat list and lets the user choose among them for a chat.
 * load() walks the brain's tree on a worker with a store context of its own and publishes the
 * result, which shownFiles() narrows by the search text on each call. The choice itself is not
 * held here: toggle() reads both lists from the shared selection, changes them together and writes
 * them back. The copies taken at construction serve only to undo the sheet's changes.
 */
#include "brain/filelist/BrainChatFileFilterModel.h"

#include "brain/BrainFileGraph.h"
#include "brain/BrainFileQueries.h"
#include "brain/filelist/BrainFileListRules.h"
#include "foundation/DebugLog.h"
#include "foundation/Graphemes.h"
#include "foundation/Tasks.h"
#include "store/ObjectStore.h"

#include <QFileInfo>

namespace corvane::filelist {

namespace file_filter_detail {

bool isWebPath(const QString& path)
{
    // The test is case-sensitive. A scheme in capitals is not seen as a web path, but it is no
    // absolute path either, so it still does not become attachable.
    return path.startsWith(QStringLiteral("http://")) || path.startsWith(QStringLiteral("https://"));
}

// `found` tells a brain without files (true, empty list) from one that could not be read (false);
// load() replaces the published list only in the first case.
struct LoadedFilter
{
    QList<FilterFile> files;
    bool found = false;
};

LoadedFilter readBrainFiles(StoreContext& context, const QUuid& brainId)
{
    LoadedFilter loaded;
    Result<QList<BrainItemNew>> brains = context.fetch<BrainItemNew>();
    if (!brains) {
        return loaded;
    }
    std::optional<BrainItemNew> brain;
    for (const BrainItemNew& record : *brains) {
        if (record.brainId == brainId || record.objectId == brainId) {
            brain = record;
            break;
        }
    }
    if (!brain) {
        return loaded;
    }
    QList<QUuid> roots;
    Result<BrainFileGraph> graph = BrainFileGraph::loadBrain(context, *brain, roots);
    if (!graph) {
        return loaded;
    }
    loaded.found = true;
    // Paths written by another user name files of theirs, not the user's own: a tap on one must not
    // make this computer read and send whatever happens to lie there.
    const bool ownBrain = !brain->sharedByOther;
    for (const QUuid& key : BrainFileHub::getAllFile(*graph, roots)) {
        const BrainFiles& row = graph->row(key);
        FilterFile file;
        file.path = row.path.value_or(QString());
        // A choice is kept by path, so a row without one could not be toggled; the mainPath row is
        // no file to choose.
        if (file.path.isEmpty() || file.path == brainfile::mainPath) {
            continue;
        }
        file.urlTitle = row.urlTitle;
        file.preview = row.nsPreviewData;
        if (ownBrain && !isWebPath(file.path)) {
            // These tests touch the disk, one file at a time. QFileInfo follows symbolic links, so
            // a link to a regular file passes, while a folder or a relative path does not.
            const QFileInfo info(file.path);
            file.attachable = info.isAbsolute() && info.exists() && info.isFile();
        }
        loaded.files.append(std::move(file));
    }
    return loaded;
}

} // namespace file_filter_detail

using namespace file_filter_detail;

QString filterTileName(const QString& pathOrTitle)
{
    const QString last = pathOrTitle.section(u'/', -1);
    const QStringList characters = graphemes(last);
    // 24 characters stay whole. 25 become the first 12, three dots and the last 12, losing only
    // the thirteenth.
    if (characters.size() < 25) {
        return last;
    }
    return characters.mid(0, 12).join(QString()) + QStringLiteral("...")
        + characters.mid(characters.size() - 12).join(QString());
}

bool matchesFilterSearch(const FilterFile& file, const QString& search)
{
    if (search.isEmpty()) {
        return true;
    }
    const QString needle = search.toLower();
    return file.path.toLower().contains(needle) || file.urlTitle.value_or(QString()).toLower().contains(needle);
}

// `selection` must not be null, as both lists are read from it right here. Members are initialised
// in the order the class declares them, so m_selection has to stay declared before the two opening
// lists.
BrainChatFileFilterModel::BrainChatFileFilterModel(
    ObjectStore& store, QUuid brainId, std::shared_ptr<FileFilterSelection> selection, QObject* parent)
    : ObservableObject(parent)
    , m_store(&store)
    , m_brainId(brainId)
    , m_selection(std::move(selection))
    , m_openingFilter(m_selection->filterPaths())
    , m_openingAttachments(m_selection->attachments())
{ }

QCoro::Task<void> BrainChatFileFilterModel::load()
{
    QPointer<BrainChatFileFilterModel> self(this);
    if (!m_store) {
        loaded.set(true);
        co_return;
    }
    // The worker gets the context and a copy of the id, never `this`, because the sheet may be
    // closed and the model destroyed during the read.
    std::shared_ptr<StoreContext> context = m_store->newBackgroundContext();
    const QUuid brainId = m_brainId;
    // A brain's tree and the existence of each of its files are read off the GUI thread: a large
    // brain, or paths on a slow mount, would otherwise freeze the window.
    auto reading = offload([context, brainId] { return readBrainFiles(*context, brainId); });
    LoadedFilter result = co_await std::move(reading);
    if (!self) {
        co_return;
    }
    print(QStringLiteral("File filter: %1 files").arg(result.files.size()));
    // The files are set before `loaded`, so a view that waits for the flag finds the list already
    // filled.
    if (result.found) {
        files.set(std::move(result.files));
    }
    loaded.set(true);
}

QList<FilterFile> BrainChatFileFilterModel::shownFiles() const
{
    QList<FilterFile> shown;
    const QString search = searchQuery.get();
    for (const FilterFile& file : files.get()) {
        if (matchesFilterSearch(file, search)) {
            shown.append(file);
        }
    }
    return shown;
}

bool BrainChatFileFilterModel::isSelected(const QString& path) const
{
    return m_selection->filterPaths().contains(path);
}

bool BrainChatFileFilterModel::canApply() const
{
    return !m_selection->filterPaths().isEmpty();
}

void BrainChatFileFilterModel::toggle(const QString& path)
{
    QStringList filter = m_selection->filterPaths();
    QStringList attachments = m_selection->attachments();
    // A path that is not in the loaded list stays unattachable and can only narrow the search.
    bool attachable = false;
    for (const FilterFile& file : files.get()) {
        if (file.path == path) {
            attachable = file.attachable;
            break;
        }
    }
    // One choice drives both lists: whatever state either list was left in elsewhere, a file is
    // either in both after a tap or in neither.
    if (filter.contains(path)) {
        // The filter list alone decides the direction: a path found only among the attachments is
        // added to the filter, not removed.
        filter.removeAll(path);
        attachments.removeAll(path);
    } else {
        filter.append(path);
        if (attachable && !attachments.contains(path)) {
            attachments.append(path);
        }
    }
    // The selection is no Published member of this model, so its observers have to be told by
    // hand, before the write.
    sendWillChange();
    m_selection->setSelection(filter, attachments);
    Q_EMIT selectionChanged();
}

void BrainChatFileFilterModel::restoreOpeningSelection()
{
    sendWillChange();
    m_selection->setSelection(m_openingFilter, m_openingAttachments);
    Q_EMIT selectionChanged();
}

} // namespace corvane::filelist

#include "moc_BrainChatFileFilterModel.cpp"
