#pragma once

#include "workflow/builder/WorkflowBrainDirectory.h"
#include "workflow/tools/BrainToolLogic.h"

#include "index/vector/HybridRetrieval.h"

#include <functional>
#include <memory>

namespace corvane {

class ObjectStore;

namespace agent {
class ObjectStoreBrainTools;
}

/// The brains as workflow agents use them: records read from the main store, passages from the
/// program's retrieval, files from the brain's file rows, and text kept as a note of the brain
/// and handed to indexing.
class StoreWorkflowBrains : public WorkflowBrains
{
public:
    struct Services
    {
        ObjectStore* store = nullptr;
        QString brainsDirectory;
        std::function<QCoro::Task<DocumentList>(RetrievalRequest)> retrieve;
        /// Keeps `text` as a note of the brain with that record key and queues it for indexing.
        std::function<Result<void>(QUuid brainId, QString brainName, QString text, QString label)> addNote;
    };

    explicit StoreWorkflowBrains(Services services);
    ~StoreWorkflowBrains() override;

    QCoro::Task<bool> brainExists(QString brain) override;
    QCoro::Task<std::optional<QString>> brainNameOf(QUuid brainId) override;
    QCoro::Task<std::optional<QUuid>> brainIdOf(QString brain) override;
    QCoro::Task<Result<QList<WorkflowDocument>>> search(QString brain, std::optional<QUuid> brainId, QString query,
        int maxDocuments, QString redactionScope, std::optional<QString> conversation) override;
    QCoro::Task<Result<QStringList>> filePaths(QString brain, std::optional<QUuid> brainId) override;
    QCoro::Task<Result<void>> addText(
        QString brain, std::optional<QUuid> brainId, QString text, QString label) override;

private:
    Services m_services;
    std::unique_ptr<agent::ObjectStoreBrainTools> m_records;
};

/// The brains and files the agent editor picks from, read from the main store's view context.
class StoreWorkflowBrainDirectory final : public WorkflowBrainDirectory
{
public:
    explicit StoreWorkflowBrainDirectory(ObjectStore& store)
        : m_store(store)
    { }
    QList<WorkflowBrainChoice> brains() override;
    QStringList searchFiles(const QUuid& brainId, const QString& text) override;

private:
    ObjectStore& m_store;
};

} // namespace corvane
