#pragma once

#include "palette/PaletteCatalog.h"
#include "store/Entities.h"

#include <QList>
#include <QString>
#include <QUuid>

#include <optional>

namespace corvane {
class ObjectStore;
} // namespace corvane

namespace corvane::palette {

/// The brains the palette offers, as read when the store last changed, and their records found by
/// id or name. The general chat is the entry without an id, whatever name it shows. GUI thread.
class PaletteBrains
{
public:
    /// Without a store there are no brains, only the general chat.
    explicit PaletteBrains(ObjectStore* store);

    /// The brains the store holds now, oldest first.
    QList<PaletteBrain> stored() const;
    /// Reads the store again and returns what it holds; the picker's list follows it.
    QList<PaletteBrain> reload();
    /// The picker's list: the general chat first, then the brains as last read.
    const QList<PaletteBrain>& listed() const { return m_listed; }

    /// A brain's record by its brain id (or, for an older record without one, its record's id).
    std::optional<BrainItemNew> record(const std::optional<QUuid>& id) const;
    std::optional<PaletteBrain> named(const QString& name) const;
    /// The brain by `id` when given, else by name; none for the general chat.
    std::optional<PaletteBrain> chosen(const QString& name, const std::optional<QUuid>& id) const;

private:
    ObjectStore* m_store;
    QList<PaletteBrain> m_listed;
};

} // namespace corvane::palette
