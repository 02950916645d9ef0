#pragma once

#include "brain/LoadedBrainTree.h"
#include "brain/filelist/BrainFileListRules.h"
#include "foundation/Observable.h"
#include "store/Entities.h"

#include <QCoro/QCoroTask>

#include <QHash>
#include <QList>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QUuid>

#include <optional>

namespace corvane {

class ObjectStore;

/// The selected brain's counts of files by kind (or integration) and status tab, each with the
/// files behind it, counted off the GUI thread. Counts made for a brain no longer selected, or
/// overtaken by a newer count, never show. GUI thread.
class StatusCounts : public ObservableObject
{
    Q_OBJECT
public:
    /// `selected` and `newlyAdded`: the brain controller's selection, which outlives this; a brain
    /// not saved yet has no counts.
    StatusCounts(QPointer<ObjectStore> store, const Published<std::optional<BrainItemNew>>& selected,
        const Published<bool>& newlyAdded, QObject* parent = nullptr);

    /// The selected brain's files per count key (a kind's raw value or an integration's upper-case
    /// id, followed by the status name: "fileallFiles", "webURLindexed" …), as last counted.
    Published<QHash<QString, int>> totalFilesCount { this };
    /// The count keys whose walk stopped at the bound: the brain holds at least that many.
    Published<QSet<QString>> boundedTotalFilesCountKeys { this };
    /// The files behind each count of `totalFilesCount`.
    QHash<QString, QList<BrainFiles>> filteredBrainFilesArray;

    /// The count key of `key` (a kind's raw value) or of the integration, with the status.
    static QString totalFilesCountKey(
        const QString& key, const std::optional<QUuid>& externalIntegrationID, filelist::FilterBrainFileStatus status);
    /// Empties the counts and their files.
    void clearTotalFilesCountDic();
    /// Recounts every kind and every integration of the selected brain under each status, off the
    /// GUI thread. A result for a brain no longer selected, or overtaken by a newer refresh, is
    /// dropped.
    QCoro::Task<void> refreshTotalFilesCount();
    /// Counts one key of `brain` now and publishes it.
    void getTotalCount(const QString& key, const std::optional<QUuid>& externalIntegrationID,
        filelist::FilterBrainFileStatus status, const BrainItemNew& brain);
    /// The files of `brain` under one key and status; nothing when the brain's files cannot be read.
    std::optional<QList<BrainFiles>> getFileCountForType(const QString& key,
        const std::optional<QUuid>& externalIntegrationID, filelist::FilterBrainFileStatus status,
        const BrainItemNew& brain) const;

    /// The selection moved: the counts of another brain go.
    void followSelection(const std::optional<BrainItemNew>& brain);
    /// Starts a count read elsewhere (with other figures of the brain): the counts go, and the
    /// number `publish` wants back.
    quint64 beginRecount();
    /// Shows the counts of `brainKey` unless another count began since or the brain is no
    /// longer selected.
    void publish(quint64 generation, const QUuid& brainKey, LoadedBrainTree::Counts counted);

private:
    QPointer<ObjectStore> m_store;
    const Published<std::optional<BrainItemNew>>& m_selected;
    const Published<bool>& m_newlyAdded;
    quint64 m_generation = 0;
    /// The brain `totalFilesCount` was counted for.
    std::optional<QUuid> m_countedBrain;
};

} // namespace corvane
