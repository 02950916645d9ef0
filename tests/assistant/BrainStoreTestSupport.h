#pragma once

#include "assistant/queries/BrainLookup.h"
#include "assistant/queries/BrainOperations.h"
#include "brain/BrainFileGraph.h"
#include "brain/BrainItemHub.h"
#include "foundation/CallbackAwaitable.h"
#include "store/ObjectStore.h"
#include "store/Relationships.h"
#include "store/StoreSchemas.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <memory>
#include <vector>

namespace corvane::assistant_test {

/// The brain controller and indexing lock as the assistant sees them, scripted.
class FakeBrainOperations : public BrainOperations
{
public:
    bool indexing = false;
    std::optional<AppError> removeBrainFailure;
    std::optional<AppError> removeFilesFailure;
    QList<BrainItemNew> removedBrains;
    QList<QStringList> removedFiles;
    QList<QStringList> startedPaths;
    QList<QString> reindexed;
    /// What `reindex` reports; a started run when unset.
    std::optional<IndexingStartOutcome> reindexReport;
    QList<std::pair<QString, bool>> autoSync;
    std::optional<IndexingStartOutcome> startReport = IndexingStartOutcome::started(0);
    /// A run that neither reports nor ends, until the double goes.
    bool stalls = false;
    /// The brains deleted for real from this store, as the controller would.
    ObjectStore* store = nullptr;

    bool isIndexing() const override { return indexing; }
    Result<void> removeBrain(const BrainItemNew& brain) override
    {
        // A scripted failure returns before anything is recorded, so `removedBrains` holds no
        // refused calls. With `store` set, the entry is recorded before the save, so a save that
        // fails still leaves it in the list.
        if (removeBrainFailure) {
            return *removeBrainFailure;
        }
        removedBrains.append(brain);
        if (store) {
            store->viewContext().remove(brain);
            return store->viewContext().save();
        }
        return {};
    }
    Result<void> removeFiles(const BrainItemNew&, const QStringList& paths) override
    {
        if (removeFilesFailure) {
            return *removeFilesFailure;
        }
        removedFiles.append(paths);
        return {};
    }
    QCoro::Task<IndexingStartOutcome> startIndexing(
        BrainItemNew, QStringList paths, std::function<void(IndexingStartOutcome)> onOutcome) override
    {
        // Recorded before a possible stall, so a test can see that a run was requested even though
        // it does not end.
        startedPaths.append(paths);
        if (stalls) {
            auto stalling = stall();
            co_await std::move(stalling);
        }
        // With `startReport` unset the callback is not called, yet the task still finishes with a
        // started outcome that counts the paths.
        if (startReport && onOutcome) {
            IndexingStartOutcome report = *startReport;
            // Only the reported copy gets the path count. With the default `started(0)` and three
            // paths, the callback sees an `itemCount` of 3 while the task returns `startReport` as
            // it was set.
            if (report.kind == IndexingStartOutcome::Kind::Started) {
                report.itemCount = int(paths.size());
            }
            onOutcome(report);
        }
        co_return startReport.value_or(IndexingStartOutcome::started(int(paths.size())));
    }
    QCoro::Task<IndexingStartOutcome> reindex(
        BrainItemNew brain, std::function<void(IndexingStartOutcome)> onOutcome) override
    {
        reindexed.append(brain.name.value_or(QString()));
        const IndexingStartOutcome report = reindexReport.value_or(IndexingStartOutcome::started(0));
        if (onOutcome) {
            onOutcome(report);
        }
        co_return report;
    }
    Result<void> setAutoSync(const BrainItemNew& brain, bool enabled) override
    {
        autoSync.append({ brain.name.value_or(QString()), enabled });
        return {};
    }

protected:
    /// Ends (with an error) only once the double is destroyed.
    QCoro::Task<void> stall()
    {
        auto holding = awaitCallback<void>([this](Completion<void> done) { m_stalled.push_back(std::move(done)); });
        co_await std::move(holding);
    }

private:
    // Holding the completions here is what keeps stalled runs suspended; they are dropped together
    // with the double.
    std::vector<Completion<void>> m_stalled;
};

/// A temporary main store with brains and their file trees.
class BrainStoreFixture : public ::testing::Test
{
protected:
    BrainItemNew brain(const QString& name, const QString& provider = QStringLiteral("Corvane"),
        const QString& model = QStringLiteral("bm25-full-text-search"))
    {
        // A check inside a function that returns a value has to be EXPECT, since ASSERT needs a
        // void return. A failed save is therefore reported and the test carries on with the
        // record.
        BrainItemNew record = BrainItemHub::getNewBrain(name, { provider, model });
        EXPECT_TRUE(BrainItemHub::saveBrain(record, main.viewContext()).ok());
        return record;
    }

    /// Stores `graph` as the brain's files, `roots` being its top level.
    void storeFiles(const BrainItemNew& record, BrainFileGraph& graph, const QList<QUuid>& roots)
    {
        // The graph is committed first, then only the top-level keys are related to the brain, and
        // the save comes last to cover both. ASSERT leaves just this helper, so the calling test
        // continues after a failure.
        StoreContext& context = main.viewContext();
        ASSERT_TRUE(graph.commit(context, roots).ok());
        context.setRelated(relationships::brainFiles, record.objectId, roots);
        ASSERT_TRUE(context.save().ok());
    }

    static QUuid leaf(BrainFileGraph& graph, const QString& path, qint16 status = brainfile::indexed,
        std::optional<QDateTime> created = std::nullopt)
    {
        BrainFiles row;
        row.id = QUuid::createUuid();
        row.path = path;
        row.isFile = true;
        row.isLoaded = status;
        row.type = brainfile::typeFile;
        row.createdTime = created;
        return graph.add(row);
    }

    static QUuid folder(BrainFileGraph& graph, const QString& path, const QList<QUuid>& children)
    {
        BrainFiles row;
        row.id = QUuid::createUuid();
        row.path = path;
        row.type = brainfile::typeFile;
        // The children must already be in the graph, because their keys are passed here and their
        // rows are edited below. Build trees from the leaves up.
        const QUuid key = graph.add(row, children);
        for (const QUuid& child : children) {
            // Links the child back to its folder, so the tree can be followed in both directions.
            graph.edit(child).parentId = row.id;
        }
        return key;
    }

    BrainLookup lookup() const
    {
        // The method is const but the services take a mutable store pointer, hence the cast.
        // `operations` is shared, so flags set on it later still reach a lookup made earlier.
        return BrainLookup(BrainLookupServices { const_cast<ObjectStore*>(&main), operations, brainsDirectory() });
    }
    QString brainsDirectory() const { return dir.filePath(QStringLiteral("brains")); }

    // Declared before `main`, which takes its path on construction. Members are destroyed in
    // reverse order, so the store goes before its directory is deleted.
    QTemporaryDir dir;
    ObjectStore main { mainStoreDefinition(), mainStoreProfile(), dir.path() };
    std::shared_ptr<FakeBrainOperations> operations = std::make_shared<FakeBrainOperations>();
};

} // namespace corvane::assistant_test
