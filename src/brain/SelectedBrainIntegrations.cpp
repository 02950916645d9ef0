/*
 * Applies integration queries and changes to whichever brain is selected at the moment of the
 * call, and leaves the records themselves to m_records. The lookups build on each other: the
 * connected list filters the brain's records by isActive, and the default and non-default queries
 * filter that list by type. Renaming and refreshing take a record id and do not consult the
 * selection.
 */
#include "brain/SelectedBrainIntegrations.h"

#include "brain/BrainSelection.h"
#include "foundation/DebugLog.h"

#include <utility>

namespace corvane {

SelectedBrainIntegrations::SelectedBrainIntegrations(
    QPointer<ObjectStore> store, const Published<std::optional<BrainItemNew>>& selected)
    : m_records(std::move(store))
    , m_selected(selected)
{ }

Result<void> SelectedBrainIntegrations::addIntegration(indexing::IntegrationType type)
{
    const std::optional<BrainItemNew>& brain = m_selected.get();
    // No selection and a selected brain with a null record id get the same error, before anything
    // is added.
    if (!brain || brain->objectId.isNull()) {
        return BrainIntegrationRecords::error(1, BrainSelection::brainNotLoadedMessage);
    }
    return m_records.add(*brain, type);
}

std::optional<ExternalIntegration> SelectedBrainIntegrations::getOrCreateIntegration(indexing::IntegrationType type)
{
    const std::optional<BrainItemNew>& brain = m_selected.get();
    if (!brain) {
        return std::nullopt;
    }
    // Copied once, so the lookup before the add and the one after it ask about the same brain.
    const QUuid brainRecord = brain->objectId;
    const auto lookUp = [this, &brainRecord, type]() -> std::optional<ExternalIntegration> {
        for (const ExternalIntegration& record : m_records.of(brainRecord)) {
            // The first match wins when several records share a type. A record without a type is
            // an empty optional and equals no raw value.
            if (record.integrationType == indexing::rawValue(type)) {
                return record;
            }
        }
        return std::nullopt;
    };
    if (std::optional<ExternalIntegration> found = lookUp()) {
        return found;
    }
    if (Result<void> added = addIntegration(type); !added) {
        print("Could not add an integration: ", added.error());
        return std::nullopt;
    }
    // Adding reports only success or failure, so the new record is read back; the result is still
    // empty if the lookup does not find it.
    return lookUp();
}

QList<ExternalIntegration> SelectedBrainIntegrations::selectedBrainIntegrations() const
{
    const std::optional<BrainItemNew>& brain = m_selected.get();
    return brain ? m_records.of(brain->objectId) : QList<ExternalIntegration>();
}

Result<void> SelectedBrainIntegrations::renameIntegration(const QUuid& integrationRecord, const QString& title)
{
    return m_records.rename(integrationRecord, title);
}

QList<ExternalIntegration> SelectedBrainIntegrations::getConnectedIntegrations() const
{
    const std::optional<BrainItemNew>& brain = m_selected.get();
    if (!brain) {
        return {};
    }
    QList<ExternalIntegration> connected;
    for (const ExternalIntegration& record : m_records.of(brain->objectId)) {
        if (record.isActive) {
            connected.append(record);
        }
    }
    return connected;
}

QList<ExternalIntegration> SelectedBrainIntegrations::getConnectedNonDefaultIntegrations() const
{
    QList<ExternalIntegration> others;
    for (const ExternalIntegration& record : getConnectedIntegrations()) {
        // A record without a type is compared as an empty string rather than skipped.
        const QString type = record.integrationType.value_or(QString());
        if (type != indexing::rawValue(indexing::IntegrationType::AppleNotes)
            && type != indexing::rawValue(indexing::IntegrationType::Notion)) {
            others.append(record);
        }
    }
    return others;
}

bool SelectedBrainIntegrations::isDefaultIntegrationConnected(indexing::IntegrationType type) const
{
    return getConnectedDefaultIntegration(type).has_value();
}

std::optional<ExternalIntegration> SelectedBrainIntegrations::getConnectedDefaultIntegration(
    indexing::IntegrationType type) const
{
    // Only active records are searched, so an existing but inactive record of the type counts as
    // not connected.
    for (const ExternalIntegration& record : getConnectedIntegrations()) {
        if (record.integrationType == indexing::rawValue(type)) {
            return record;
        }
    }
    return std::nullopt;
}

Result<void> SelectedBrainIntegrations::updateIntegration(const QUuid& integrationRecord)
{
    return m_records.markRefreshed(integrationRecord);
}

} // namespace corvane
