/*
 * Creates and caches one progress model per row, keyed by the row's id text. modelFor() returns
 * the cached model or builds one from the current listing, falling back to rows beneath the first
 * listed row; renew() discards the cache and rebuilds it through modelFor(). Models belong to the
 * owner object, while the cache holds guarded pointers that turn null when a model is destroyed.
 */
#include "brain/filelist/RowPreviewModels.h"

#include "brain/BrainFileHub.h"
#include "brain/BrainFileQueries.h"
#include "foundation/DebugLog.h"

#include <QTimer>

namespace corvane::filelist {

namespace {

// QUuid prints lower-case hex, so the key is raised to upper case; a fileID must come in this same
// form, without braces, to match.
QString idKey(const QUuid& id)
{
    return id.toString(QUuid::WithoutBraces).toUpper();
}

} // namespace

RowPreviewModels::RowPreviewModels(QObject* owner, const BrainFileGraph& graph,
    std::function<QList<BrainFiles>()> listing, std::function<bool()> isIndexing)
    : m_owner(owner)
    , m_graph(graph)
    , m_listing(std::move(listing))
    , m_isIndexing(std::move(isIndexing))
{ }

BrainFilesPreviewViewModel* RowPreviewModels::modelFor(const QString& fileID)
{
    const auto withId = [&fileID](const QList<BrainFiles>& rows) {
        QList<BrainFiles> found;
        for (const BrainFiles& row : rows) {
            if (row.id && idKey(*row.id) == fileID) {
                found.append(row);
            }
        }
        return found;
    };
    const QList<BrainFiles> listing = m_listing();
    if (const QPointer<BrainFilesPreviewViewModel> cached = m_models.value(fileID)) {
        // A cached model holds the row copied when it was built, so finished progress in the
        // current listing has to be pushed into it.
        const QList<BrainFiles> rows = withId(listing);
        if (!rows.isEmpty() && rows.first().progressStatus > 0.99) {
            QTimer::singleShot(0, m_owner.data(), [this, fileID] {
                // Looked up again because the model may have been replaced or destroyed before
                // this callback runs.
                if (const QPointer<BrainFilesPreviewViewModel> model = m_models.value(fileID)) {
                    model->progressReal.set(1.0);
                }
            });
        }
        return cached.data();
    }
    QList<BrainFiles> matches = withId(listing);
    if (matches.isEmpty() && !listing.isEmpty() && m_graph.contains(listing.first().objectId)) {
        QList<BrainFiles> below;
        for (const QUuid& key : BrainFileHub::getBrainFileArray(m_graph, listing.first().objectId)) {
            below.append(m_graph.row(key));
        }
        matches = withId(below);
    }
    if (matches.isEmpty()) {
        print("return nil getFilePreviewModel");
        return nullptr;
    }
    print("FOund matching file preview");
    const QPointer<QObject> owner = m_owner;
    const BrainFileGraph* graph = &m_graph;
    // The counter runs at later polls too, so it captures a guarded owner and gives zero counts
    // once the owner or the folder's graph entry is gone; the model shows zero updating as
    // complete.
    const auto counter = [owner, graph](const BrainFiles& folder) {
        BrainFilesPreviewViewModel::FolderProgress counts;
        if (owner && graph->contains(folder.objectId)) {
            counts.loaded = int(BrainFileHub::getLoadedFilesList(*graph, folder.objectId, folder.path).size());
            counts.updating = int(BrainFileHub::getUpdateInProgressCount(*graph, folder.objectId, folder.path).size());
        }
        return counts;
    };
    const std::function<bool()> isIndexing = m_isIndexing;
    auto* model = new BrainFilesPreviewViewModel(
        matches.first(), counter, [owner, isIndexing] { return owner && isIndexing(); }, m_owner.data());
    if (const std::optional<QUuid>& parent = matches.first().parentId) {
        for (const BrainFiles& row : listing) {
            if (row.id == parent) {
                model->progressLevel(row);
                break;
            }
        }
    }
    if (QPointer<BrainFilesPreviewViewModel> old = m_models.value(fileID)) {
        old->deleteLater();
    }
    m_models.insert(fileID, model);
    return model;
}

void RowPreviewModels::renew()
{
    print("setPreviewModelFiles");
    for (const QPointer<BrainFilesPreviewViewModel>& model : std::as_const(m_models)) {
        if (model) {
            model->deleteLater();
        }
    }
    // Must be emptied before the loop: deleteLater() leaves the old models alive for now, and
    // modelFor() would return them as cached.
    m_models.clear();
    for (const BrainFiles& row : m_listing()) {
        if (row.id) {
            modelFor(idKey(*row.id));
        }
    }
}

} // namespace corvane::filelist
