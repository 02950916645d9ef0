#pragma once

#include "brain/BrainIntegrationRecords.h"
#include "brain/indexing/IndexingVocabulary.h"
#include "foundation/Observable.h"
#include "foundation/Result.h"
#include "store/Entities.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QUuid>

#include <optional>

namespace corvane {

class ObjectStore;

/// The selected brain's connections to note apps and other outside sources. A new brain gets one
/// inactive record of each kind the program offers; a record turns active once content has come
/// through it. GUI thread.
class SelectedBrainIntegrations
{
public:
    /// `selected`: the brain controller's selection, which outlives this.
    SelectedBrainIntegrations(QPointer<ObjectStore> store, const Published<std::optional<BrainItemNew>>& selected);

    /// The records, for a brain given by its record id.
    const BrainIntegrationRecords& records() const { return m_records; }

    /// The selected brain's integration of `type`, made (inactive) when it has none; nothing
    /// without a selected brain or when it cannot be saved.
    std::optional<ExternalIntegration> getOrCreateIntegration(indexing::IntegrationType type);
    /// Gives the selected brain a new, inactive integration of `type` that copies its auto-sync.
    Result<void> addIntegration(indexing::IntegrationType type);
    /// Every integration record of the selected brain, connected or not, oldest first.
    QList<ExternalIntegration> selectedBrainIntegrations() const;
    /// Gives an integration a new title (trimmed); an empty one is refused and nothing changes.
    Result<void> renameIntegration(const QUuid& integrationRecord, const QString& title);
    /// The selected brain's active integrations, oldest first.
    QList<ExternalIntegration> getConnectedIntegrations() const;
    /// Those other than the two kinds every brain lists of its own (Apple Notes and Notion).
    QList<ExternalIntegration> getConnectedNonDefaultIntegrations() const;
    bool isDefaultIntegrationConnected(indexing::IntegrationType type) const;
    std::optional<ExternalIntegration> getConnectedDefaultIntegration(indexing::IntegrationType type) const;
    /// The integration was refreshed: active from now on, with the time of the refresh.
    Result<void> updateIntegration(const QUuid& integrationRecord);

private:
    BrainIntegrationRecords m_records;
    const Published<std::optional<BrainItemNew>>& m_selected;
};

} // namespace corvane
