#pragma once

#include "brain/SourceMetadata.h"
#include "brain/filelist/BrainFileListRules.h"
#include "foundation/Observable.h"
#include "store/Entities.h"

#include <QCoro/QCoroTask>

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QPointer>
#include <QString>
#include <QUuid>

#include <optional>

namespace corvane {

class ObjectStore;

/// The figures of the selected brain's sources (a kind, optionally one integration of it): their
/// counts and last sync, counted off the GUI thread into caches that every surface of a source
/// reads, so all of them show the same. GUI thread.
class SourceFigures : public ObservableObject
{
    Q_OBJECT
public:
    /// `selected` and `newlyAdded`: the brain controller's selection, which outlives this; a brain
    /// not saved yet has no figures.
    SourceFigures(QPointer<ObjectStore> store, const Published<std::optional<BrainItemNew>>& selected,
        const Published<bool>& newlyAdded, QObject* parent = nullptr);

    /// The cache key of a source of `brainObjectId`, or of the selected brain; nothing without either.
    std::optional<QString> sourceMetadataCacheKey(indexing::BrainFileType kind,
        const std::optional<QUuid>& externalIntegrationID,
        const std::optional<QUuid>& brainObjectId = std::nullopt) const;
    /// The cached figures of the selected brain's source; all zero without them.
    filelist::SourceStatistics cachedSourceStatistics(
        indexing::BrainFileType kind, const std::optional<QUuid>& externalIntegrationID) const;
    /// The cached figures of the selected brain's source; none until they have been counted, so a
    /// source not counted yet is not taken for an empty one.
    std::optional<filelist::SourceStatistics> countedSourceStatistics(
        indexing::BrainFileType kind, const std::optional<QUuid>& externalIntegrationID) const;
    std::optional<QDateTime> cachedLastSyncTime(
        indexing::BrainFileType kind, const std::optional<QUuid>& externalIntegrationID) const;
    /// Recounts the selected brain's source off the GUI thread into the two caches. A result that
    /// arrives after another brain was selected, or after a newer refresh of the same source, is
    /// dropped.
    QCoro::Task<void> refreshSourceMetadata(
        indexing::BrainFileType kind, std::optional<QUuid> externalIntegrationID = std::nullopt);
    /// The same figures counted now, on this thread; zeros and nothing without a selected brain.
    filelist::SourceStatistics getSourceStatistics(
        indexing::BrainFileType kind, const std::optional<QUuid>& externalIntegrationID = std::nullopt) const;
    std::optional<QDateTime> getLastSyncTime(
        indexing::BrainFileType kind, const std::optional<QUuid>& externalIntegrationID = std::nullopt) const;
    /// The source's synced top-level folders with their file counts; empty without a selected brain.
    QList<WatchedFolder> getWatchedFolders(
        indexing::BrainFileType kind, const std::optional<QUuid>& externalIntegrationID = std::nullopt) const;

    /// The last figures of each source, by `sourceMetadataCacheKey`; a key names one brain, so
    /// another brain's entries never answer for the selected one.
    Published<QHash<QString, filelist::SourceStatistics>> sourceStatisticsCache { this };
    /// The last sync per source key; a source without one has no entry.
    Published<QHash<QString, QDateTime>> sourceLastSyncCache { this };

    /// Drops every figure of the brain (it was removed).
    void forgetBrain(const QUuid& brainObjectId);

private:
    QPointer<ObjectStore> m_store;
    const Published<std::optional<BrainItemNew>>& m_selected;
    const Published<bool>& m_newlyAdded;
    QHash<QString, quint64> m_sourceRefreshGeneration;
};

} // namespace corvane
