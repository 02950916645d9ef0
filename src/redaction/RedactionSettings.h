#pragma once

#include "redaction/BrainDirectory.h"

#include <QObject>
#include <QString>

#include <memory>
#include <optional>

namespace corvane {

class KeyValueStore;
class SyncedKeyValueStore;

/// The decision for one call, with the reason callers log when they skip redaction.
struct EffectiveRedactionPolicy
{
    bool enabled = true;
    /// "global-on", "global-off", "brain-forced-on", "brain-forced-off", or "brain-ambiguous" when
    /// a name matched several brains that disagree (redaction then stays on).
    QString reason;

    bool operator==(const EffectiveRedactionPolicy&) const = default;
};

/// The global redaction switch, the map-persistence switch and the per-brain overrides, kept in the
/// user defaults and mirrored in the synced store so they follow the user to other machines.
///
/// Thread-safety: every member may be called from any thread (the stores and the brain directory are
/// themselves safe); the object must be destroyed on the thread that created it.
class RedactionSettings : public QObject
{
    Q_OBJECT
public:
    inline static const QString enabledKey = QStringLiteral("smartRedactionEnabled");
    inline static const QString explicitChoiceKey = QStringLiteral("smartRedactionExplicitChoiceV1");
    inline static const QString migrationKey = QStringLiteral("smartRedactionEnabledDefaultMigrationV1");
    inline static const QString persistMapsKey = QStringLiteral("smartRedactionPersistMaps");

    RedactionSettings(KeyValueStore& defaults, SyncedKeyValueStore& synced,
        std::shared_ptr<const BrainDirectory> brains, QObject* parent = nullptr);

    /// On until the user has chosen; while no choice exists each read records the default again.
    bool isEnabled() const;
    /// The same answer as `isEnabled`, recording nothing: for views that only show the switch.
    bool readEnabled() const;
    void setEnabled(bool enabled);

    bool shouldPersistMaps() const;
    void setShouldPersistMaps(bool persist);

    /// The decision for a brain given by id (a UUID) or, as many callers do, by name. A known brain id
    /// decides alone; a name decides only when every brain it matches agrees, otherwise redaction stays
    /// on. Unknown brains and the pseudo names ("default", "web search", empty) follow the global switch.
    EffectiveRedactionPolicy effectivePolicy(const std::optional<QString>& brainId) const;

    /// Copies the shared keys the synced store holds into the user defaults (a change made on another
    /// machine). Called on every external change of the synced store once this object exists.
    void adoptSyncedValues();

private:
    KeyValueStore& m_defaults;
    SyncedKeyValueStore& m_synced;
    std::shared_ptr<const BrainDirectory> m_brains;
};

} // namespace corvane
