#include "agent/tools/BrainToolStore.h"

#include "brain/BrainItemHub.h"
#include "brain/StorageFolders.h"
#include "foundation/Tasks.h"
#include "store/ObjectStore.h"
#include "store/Relationships.h"

#include <algorithm>

namespace corvane::agent {

namespace brain_tool_store_detail {

BrainSnapshot snapshotOf(const BrainItemNew& brain, StoreContext& context, const QString& brainsDirectory)
{
    BrainSnapshot snapshot;
    snapshot.brainId = brain.brainId;
    snapshot.name = brain.name;
    snapshot.safeName = brain.safeName;
    snapshot.brainDescription = brain.brainDescription;
    snapshot.systemHeadline = brain.systemHeadline;
    snapshot.createdDate = brain.createdDate;
    snapshot.lastUpdatedDate = brain.lastUpdatedDate;
    snapshot.provider = brain.provider;
    snapshot.model = brain.model;
    snapshot.contextToken = brain.contextToken;
    auto members = context.relatedIds(relationships::brainFiles, brain.objectId);
    snapshot.fileCount = members.ok() && members->has_value() ? int((*members)->size()) : 0;
    snapshot.indexFolder = BrainItemHub::indexFolder(brain, brainsDirectory).value_or(QString());
    return snapshot;
}

} // namespace brain_tool_store_detail

using namespace brain_tool_store_detail;

ObjectStoreBrainTools::ObjectStoreBrainTools(ObjectStore& store, QString brainsDirectory)
    : m_store(store)
    , m_brainsDirectory(std::move(brainsDirectory))
{ }

RetrievalRequest brainSearchRequest(const BrainSnapshot& brain, const QString& name, QString question)
{
    RetrievalRequest request;
    request.folder = brain.indexFolder;
    request.brainName = brain.safeName.value_or(name);
    request.brainId = brain.brainId;
    request.question = std::move(question);
    request.modelPreference.provider = brain.provider.value_or(QString());
    request.modelPreference.model = brain.model.value_or(QString());
    request.reRank = false;
    return request;
}

// Each context is made on the calling thread, the store's, and used only by the worker; the
// worker's lambda holds copies of everything it reads, so nothing of this object is touched there.

QCoro::Task<Result<std::optional<BrainSnapshot>>> ObjectStoreBrainTools::findBrain(QString name)
{
    std::shared_ptr<StoreContext> context = m_store.newBackgroundContext();
    auto finding = offload([context, name, folder = m_brainsDirectory]() -> Result<std::optional<BrainSnapshot>> {
        Result<std::optional<BrainItemNew>> brain = getBrainObject(name, *context);
        if (!brain.ok()) {
            return brain.error();
        }
        if (!brain->has_value()) {
            return std::optional<BrainSnapshot>();
        }
        return std::optional<BrainSnapshot>(snapshotOf(**brain, *context, folder));
    });
    co_return co_await std::move(finding);
}

QCoro::Task<Result<std::optional<BrainSnapshot>>> ObjectStoreBrainTools::findBrainById(QUuid brainId)
{
    std::shared_ptr<StoreContext> context = m_store.newBackgroundContext();
    auto finding = offload([context, brainId, folder = m_brainsDirectory]() -> Result<std::optional<BrainSnapshot>> {
        Result<QList<BrainItemNew>> brains = context->fetch<BrainItemNew>();
        if (!brains.ok()) {
            return brains.error();
        }
        for (const BrainItemNew& brain : *brains) {
            if (brain.brainId.value_or(brain.objectId) == brainId) {
                return std::optional<BrainSnapshot>(snapshotOf(brain, *context, folder));
            }
        }
        return std::optional<BrainSnapshot>();
    });
    co_return co_await std::move(finding);
}

QCoro::Task<Result<QList<BrainSnapshot>>> ObjectStoreBrainTools::listedBrains()
{
    std::shared_ptr<StoreContext> context = m_store.newBackgroundContext();
    auto listing = offload([context, folder = m_brainsDirectory]() -> Result<QList<BrainSnapshot>> {
        Result<QList<BrainItemNew>> brains = BrainItemHub::getBrainItems(*context);
        if (!brains.ok()) {
            return brains.error();
        }
        QList<BrainSnapshot> out;
        for (const BrainItemNew& brain : *brains) {
            out << snapshotOf(brain, *context, folder);
        }
        return out;
    });
    co_return co_await std::move(listing);
}

QCoro::Task<Result<QList<BrainSnapshot>>> ObjectStoreBrainTools::allBrainsNewestFirst()
{
    std::shared_ptr<StoreContext> context = m_store.newBackgroundContext();
    auto listing = offload([context, folder = m_brainsDirectory]() -> Result<QList<BrainSnapshot>> {
        Result<QList<BrainItemNew>> brains = context->fetch<BrainItemNew>();
        if (!brains.ok()) {
            return brains.error();
        }
        QList<BrainItemNew> sorted = *brains;
        std::stable_sort(sorted.begin(), sorted.end(), [](const BrainItemNew& a, const BrainItemNew& b) {
            return a.createdDate.value_or(QDateTime()) > b.createdDate.value_or(QDateTime());
        });
        QList<BrainSnapshot> out;
        for (const BrainItemNew& brain : sorted) {
            out << snapshotOf(brain, *context, folder);
        }
        return out;
    });
    co_return co_await std::move(listing);
}

QCoro::Task<bool> ObjectStoreBrainTools::isBrainFile(QString path)
{
    if (path.isEmpty()) {
        co_return false;
    }
    std::shared_ptr<StoreContext> context = m_store.newBackgroundContext();
    auto counting = offload([context, path] {
        Result<int> count = context->count<BrainFiles>(Predicate::equals(QStringLiteral("path"), path));
        return count.ok() && *count > 0;
    });
    co_return co_await std::move(counting);
}

} // namespace corvane::agent
