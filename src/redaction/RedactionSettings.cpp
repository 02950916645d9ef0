/*
 * Decides whether redaction applies, globally or for one brain, and stores the switches behind
 * that decision. Reads go to the user defaults alone; the setters write both stores, and
 * `adoptSyncedValues` brings outside changes back into the defaults. `effectivePolicy` lays a
 * brain's own mode over the global switch, looking for the brain by id first and by name after
 * that.
 */
#include "redaction/RedactionSettings.h"

#include "foundation/DebugLog.h"
#include "foundation/KeyValueStore.h"
#include "foundation/SyncedKeyValueStore.h"

namespace corvane {

// A number outside 0 to 2 gives nothing, which the callers in this file turn into `useGlobal`. The
// bounds have to grow with the enum, or the number of a new mode would be read as no mode.
std::optional<BrainSmartRedactionMode> brainSmartRedactionModeFromRaw(qint16 raw)
{
    if (raw >= 0 && raw <= 2) {
        return static_cast<BrainSmartRedactionMode>(raw);
    }
    return std::nullopt;
}

QString displayName(BrainSmartRedactionMode mode)
{
    switch (mode) {
    case BrainSmartRedactionMode::useGlobal:
        return QStringLiteral("Use Global");
    case BrainSmartRedactionMode::alwaysEnable:
        return QStringLiteral("Always On");
    case BrainSmartRedactionMode::disableForBrain:
        return QStringLiteral("Off For This Brain");
    }
    return {};
}

// These names go into log lines, while `displayName` gives the wording with spaces.
QString caseName(BrainSmartRedactionMode mode)
{
    switch (mode) {
    case BrainSmartRedactionMode::useGlobal:
        return QStringLiteral("useGlobal");
    case BrainSmartRedactionMode::alwaysEnable:
        return QStringLiteral("alwaysEnable");
    case BrainSmartRedactionMode::disableForBrain:
        return QStringLiteral("disableForBrain");
    }
    return {};
}

// The id wins over the name, and a null id counts as none. Without an id, " Work " and "Work"
// share one scope, and a blank name shares the scope of a brain called "default".
QString redactionScopeOf(const QString& brainName, const std::optional<QUuid>& brainId)
{
    if (brainId && !brainId->isNull()) {
        return brainId->toString(QUuid::WithoutBraces);
    }
    const QString name = brainName.trimmed();
    return name.isEmpty() ? QStringLiteral("default") : name;
}

// Keeps ASCII letters, digits, "." and "_", lowercased: "My Brain-2" becomes "mybrain2". A name
// written wholly in another script comes out empty, so callers must not take two empty results for
// a match.
QString looseBrainName(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (QChar c : text) {
        const char16_t u = c.unicode();
        if ((u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z') || (u >= u'0' && u <= u'9') || u == u'.'
            || u == u'_') {
            out.append(c.toLower());
        }
    }
    return out;
}

RedactionSettings::RedactionSettings(
    KeyValueStore& defaults, SyncedKeyValueStore& synced, std::shared_ptr<const BrainDirectory> brains, QObject* parent)
    : QObject(parent)
    , m_defaults(defaults)
    , m_synced(synced)
    , m_brains(std::move(brains))
{
    // With `this` as the context, the connection ends when this object is destroyed.
    connect(&m_synced, &SyncedKeyValueStore::externalChange, this, [this] { adoptSyncedValues(); });
}

// Writes although it is const: without the marker of an explicit choice, even a stored "off" is
// replaced by "on".
bool RedactionSettings::isEnabled() const
{
    if (!m_defaults.contains(explicitChoiceKey)) {
        m_defaults.setValue(enabledKey, true);
        m_defaults.setValue(migrationKey, true);
        print(QStringLiteral("🛡️ Smart Redaction: defaulting to enabled (no explicit user choice found)"));
        return true;
    }
    // The marker can be there without the switch, for instance when the synced store held only the
    // marker.
    if (!m_defaults.contains(enabledKey)) {
        m_defaults.setValue(enabledKey, true);
        print(QStringLiteral("🛡️ Smart Redaction: initialized default setting to enabled"));
        return true;
    }
    return m_defaults.read<bool>(enabledKey).valueOr(true);
}

bool RedactionSettings::readEnabled() const
{
    if (!m_defaults.contains(explicitChoiceKey)) {
        return true;
    }
    return m_defaults.read<bool>(enabledKey).valueOr(true);
}

void RedactionSettings::setEnabled(bool enabled)
{
    m_defaults.setValue(enabledKey, enabled);
    m_defaults.setValue(migrationKey, true);
    // Without this marker the next `isEnabled` would set the switch back to on.
    m_defaults.setValue(explicitChoiceKey, true);
    m_synced.setValue(enabledKey, enabled);
    m_synced.setValue(explicitChoiceKey, true);
    m_synced.synchronize();
}

bool RedactionSettings::shouldPersistMaps() const
{
    return m_defaults.read<bool>(persistMapsKey).valueOr(false);
}

void RedactionSettings::setShouldPersistMaps(bool persist)
{
    m_defaults.setValue(persistMapsKey, persist);
    m_synced.setValue(persistMapsKey, persist);
    m_synced.synchronize();
}

void RedactionSettings::adoptSyncedValues()
{
    // The marker has to travel with the switch, or `isEnabled` would overwrite an adopted "off".
    // Keys the synced store lacks keep their local value, and nothing is written back to it, so
    // adopting a change does not send out another.
    for (const QString& key : { enabledKey, explicitChoiceKey, persistMapsKey }) {
        if (m_synced.contains(key)) {
            m_defaults.setValue(key, *m_synced.value(key));
        }
    }
    print(QStringLiteral("🛡️ Smart Redaction: iCloud settings synced to local UserDefaults"));
}

namespace detail {
// Only the two forced modes override `global`; an unknown number such as 7 follows it, as
// `useGlobal` does.
EffectiveRedactionPolicy policyForMode(qint16 raw, bool global)
{
    switch (brainSmartRedactionModeFromRaw(raw).value_or(BrainSmartRedactionMode::useGlobal)) {
    case BrainSmartRedactionMode::alwaysEnable:
        return { true, QStringLiteral("brain-forced-on") };
    case BrainSmartRedactionMode::disableForBrain:
        return { false, QStringLiteral("brain-forced-off") };
    case BrainSmartRedactionMode::useGlobal:
        break;
    }
    return { global, global ? QStringLiteral("global-on") : QStringLiteral("global-off") };
}
} // namespace detail

EffectiveRedactionPolicy RedactionSettings::effectivePolicy(const std::optional<QString>& brainId) const
{
    const QString id = brainId.value_or(QString()).trimmed();
    // Read before any brain is looked at, so the default gets recorded even when a brain's own
    // mode then decides.
    const bool global = isEnabled();
    const EffectiveRedactionPolicy globalPolicy { global,
        global ? QStringLiteral("global-on") : QStringLiteral("global-off") };
    const QString lowered = id.toLower();
    // Compared in lower case and trimmed, so " Web Search " follows the global switch too. These
    // names return before the lookup, so a brain that is itself named "Default" cannot be reached
    // by name.
    if (lowered.isEmpty() || lowered == u"default" || lowered == u"web search") {
        return globalPolicy;
    }
    const QList<BrainRedactionEntry> brains = m_brains ? m_brains->brains() : QList<BrainRedactionEntry> {};

    // An id is unambiguous, so it decides before any name comparison can.
    const QUuid uuid = QUuid::fromString(id);
    // Text that is no UUID parses to a null one and skips this search. A UUID that matches no
    // brain goes on to the name comparison.
    if (!uuid.isNull()) {
        for (const BrainRedactionEntry& brain : brains) {
            if (brain.brainId == uuid) {
                print(QStringLiteral("🛡️ effectivePolicy: brain found by its id, mode=")
                    + caseName(brainSmartRedactionModeFromRaw(brain.smartRedactionModeRaw)
                                   .value_or(BrainSmartRedactionMode::useGlobal))
                    + QStringLiteral(", rawValue=") + QString::number(brain.smartRedactionModeRaw));
                return detail::policyForMode(brain.smartRedactionModeRaw, global);
            }
        }
    }

    const QString loose = looseBrainName(id);
    std::optional<EffectiveRedactionPolicy> decided;
    int matches = 0;
    for (const BrainRedactionEntry& brain : brains) {
        const bool sameName = brain.name.trimmed() == id;
        // Without the check for empty, names that have no ASCII letter or digit would all match
        // one another. Such names can still match exactly, through `sameName`.
        const bool sameLooseName = !loose.isEmpty() && looseBrainName(brain.name) == loose;
        if (!sameName && !sameLooseName) {
            continue;
        }
        ++matches;
        const EffectiveRedactionPolicy policy = detail::policyForMode(brain.smartRedactionModeRaw, global);
        if (!decided) {
            // The first match supplies the reason, and later ones are compared by `enabled` alone.
            // With the global switch on, a `useGlobal` brain followed by an `alwaysEnable` one
            // gives "global-on"; followed by a `disableForBrain` one it gives "brain-ambiguous".
            decided = policy;
        } else if (decided->enabled != policy.enabled) {
            // Look-alike names must not let a brain set to "Off" shadow one that must be redacted.
            print(
                QStringLiteral("🛡️ effectivePolicy: a brain name matches brains with different modes, redacting"));
            return { true, QStringLiteral("brain-ambiguous") };
        }
    }
    if (!decided) {
        print(QStringLiteral("🛡️ effectivePolicy: brain not found among ") + QString::number(brains.size())
            + QStringLiteral(" brains, falling back to global"));
        return globalPolicy;
    }
    print(QStringLiteral("🛡️ effectivePolicy: brain found by name (") + QString::number(matches)
        + QStringLiteral(" match), reason=") + decided->reason);
    return *decided;
}

} // namespace corvane

#include "moc_RedactionSettings.cpp"
