#pragma once

#include "foundation/Result.h"

#include <QList>
#include <QString>

#include <optional>

namespace corvane {

class KeyValueStore;

/// A brain of the legacy brain store (kept as JSON items under "myBrains").
struct LegacyBrain
{
    QString id;
    QString name;
    QString safeName;
    qint64 size = 0;
    bool isNew = true;
    QString systemHeadline;
    bool operator==(const LegacyBrain&) const = default;
};

inline const QString legacyBrainsErrorDomain = QStringLiteral("LegacyBrains");
enum class LegacyBrainError
{
    /// Two stored brains have the name and no id tells them apart.
    ambiguous = 1,
};

/// The stored brain with the id when one is given (a brain found by id is that brain, whatever its
/// name), else the one whose name equals `name` exactly. A name two brains share fails with
/// "ambiguous" rather than picking one. With no match, a fresh empty record (new id) that is not
/// stored. Damaged items are passed over.
Result<LegacyBrain> findMatchingBrain(
    const KeyValueStore& defaults, const QString& name, const std::optional<QString>& id = std::nullopt);

/// Every stored brain that reads and has a name (one of blanks counts), in stored order.
QList<LegacyBrain> reloadAllBrains(const KeyValueStore& defaults);
/// Stores `brain` (its `isNew` turned false first) in place of the first stored brain of exactly
/// its name, or at the end; false without writing when the name is blank. Items that do not read
/// are kept as they are.
bool saveBrain(KeyValueStore& defaults, LegacyBrain& brain);
/// Removes the first stored brain of exactly `brain`'s name; false when none has it.
bool deleteBrain(KeyValueStore& defaults, const LegacyBrain& brain);

} // namespace corvane
