#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QUuid>

#include <mutex>
#include <optional>

namespace corvane {

/// The per-brain redaction override, stored with the brain record as a 16-bit number.
enum class BrainSmartRedactionMode : qint16
{
    useGlobal = 0,
    alwaysEnable = 1,
    disableForBrain = 2,
};

/// Exactly 0, 1 and 2 give a mode; anything else gives none.
std::optional<BrainSmartRedactionMode> brainSmartRedactionModeFromRaw(qint16 raw);
/// "Use Global", "Always On", "Off For This Brain".
QString displayName(BrainSmartRedactionMode mode);
/// The case name ("useGlobal"), for log lines.
QString caseName(BrainSmartRedactionMode mode);

/// What redaction needs to know of one brain.
struct BrainRedactionEntry
{
    QUuid brainId;
    /// The display name; empty when the brain has none.
    QString name;
    qint16 smartRedactionModeRaw = 0;

    bool operator==(const BrainRedactionEntry&) const = default;
};

/// The brains as redaction sees them. Callers on any thread read it while a provider call is being
/// prepared, so implementations answer from memory and never wait for the GUI thread.
class BrainDirectory
{
public:
    virtual ~BrainDirectory() = default;
    /// Every brain, in the store's order.
    virtual QList<BrainRedactionEntry> brains() const = 0;
    /// The names the user gave their workflows, snippets and tones: like a brain's name, the program's own words
    /// wherever a text says them, never taken for a person or a place.
    virtual QStringList ownNames() const { return {}; }
};

/// A directory held in memory; its owner replaces the table whenever the brain records change.
/// Safe from any thread.
class BrainDirectorySnapshot : public BrainDirectory
{
public:
    void setBrains(QList<BrainRedactionEntry> brains)
    {
        std::lock_guard lock(m_mutex);
        m_brains = std::move(brains);
    }
    QList<BrainRedactionEntry> brains() const override
    {
        std::lock_guard lock(m_mutex);
        return m_brains;
    }
    void setOwnNames(QStringList names)
    {
        std::lock_guard lock(m_mutex);
        m_ownNames = std::move(names);
    }
    QStringList ownNames() const override
    {
        std::lock_guard lock(m_mutex);
        return m_ownNames;
    }

private:
    mutable std::mutex m_mutex;
    QList<BrainRedactionEntry> m_brains;
    QStringList m_ownNames;
};

/// The key a brain's text is redacted under: its id whenever the caller knows it, because the policy
/// reads the name "default" as no brain at all and two brains may share a name; the name (or
/// "default") only where no brain is concerned or none is stored.
QString redactionScopeOf(const QString& brainName, const std::optional<QUuid>& brainId);

/// Keeps only ASCII letters, digits, "." and "_", lower-cased: how a brain id passed by name is
/// compared with brain names ("My Brain!" and "mybrain" compare equal).
QString looseBrainName(const QString& text);

} // namespace corvane
