#pragma once

#include "foundation/Result.h"
#include "index/vector/HybridRetrieval.h"

#include <QCoro/QCoroTask>

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

namespace corvane {
class ObjectStore;
struct BrainItemNew;
} // namespace corvane

namespace corvane::agent {

/// What the brain tools read of one brain, copied out of the store so that no record crosses a
/// thread.
struct BrainSnapshot
{
    /// The record's brain id: what the brain's text is redacted under.
    std::optional<QUuid> brainId;
    std::optional<QString> name;
    std::optional<QString> safeName;
    std::optional<QString> brainDescription;
    std::optional<QString> systemHeadline;
    /// Every file record of the brain, whatever its state.
    int fileCount = 0;
    std::optional<QDateTime> createdDate;
    std::optional<QDateTime> lastUpdatedDate;
    std::optional<QString> provider;
    std::optional<QString> model;
    qint32 contextToken = 0;
    /// The brain's index folder ("<key>_faiss_index_corvane" in the brains folder); empty when the
    /// brain has no safe name.
    QString indexFolder;
};

/// The search of one brain for `question`, as the agent's and the workflows' brain tools ask the
/// retrieval: the brain's index folder, its safe name (`name` when the record has none) and the
/// embedding model it was indexed with, without re-ranking. Each tool sets its own counts and
/// switches on it.
RetrievalRequest brainSearchRequest(const BrainSnapshot& brain, const QString& name, QString question);

/// The brain records as the agent's brain tools read them. Every call reads afresh on a context
/// of its own; nothing is kept between calls. The tools ask from the window's thread, so a store
/// reads on a worker and the calling thread only waits for the answer.
class BrainToolStore
{
public:
    virtual ~BrainToolStore() = default;
    /// The brain a name (display name, safe name or their reduced form) names; nothing when none.
    virtual QCoro::Task<Result<std::optional<BrainSnapshot>>> findBrain(QString name) = 0;
    /// The brain with this id (its record key when it has none); nothing when none.
    virtual QCoro::Task<Result<std::optional<BrainSnapshot>>> findBrainById(QUuid brainId) = 0;
    /// The brains as the program lists them: hidden ones left out, one per name, sorted by name.
    virtual QCoro::Task<Result<QList<BrainSnapshot>>> listedBrains() = 0;
    /// Every brain record, newest created first.
    virtual QCoro::Task<Result<QList<BrainSnapshot>>> allBrainsNewestFirst() = 0;
};

/// The brain records of the program's main store, read on a fresh background context per call.
class ObjectStoreBrainTools : public BrainToolStore
{
public:
    ObjectStoreBrainTools(ObjectStore& store, QString brainsDirectory);

    QCoro::Task<Result<std::optional<BrainSnapshot>>> findBrain(QString name) override;
    QCoro::Task<Result<std::optional<BrainSnapshot>>> findBrainById(QUuid brainId) override;
    QCoro::Task<Result<QList<BrainSnapshot>>> listedBrains() override;
    QCoro::Task<Result<QList<BrainSnapshot>>> allBrainsNewestFirst() override;
    /// True when a file record of some brain has exactly this source path; the records are
    /// counted on a worker.
    QCoro::Task<bool> isBrainFile(QString path);

private:
    ObjectStore& m_store;
    QString m_brainsDirectory;
};

} // namespace corvane::agent
