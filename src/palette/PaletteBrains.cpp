/*
 * Turns stored brain records into palette entries and resolves a picked entry back to its brain or
 * record. `stored` and `record` query the store on each call, while `named` and `chosen` search
 * only the list kept by the last `reload`, and find nothing before the first one. A listed brain
 * may therefore have no record any more.
 */
#include "palette/PaletteBrains.h"

#include "foundation/DebugLog.h"
#include "store/ObjectStore.h"
#include "store/StoreContext.h"

namespace corvane::palette {

PaletteBrains::PaletteBrains(ObjectStore* store)
    : m_store(store)
{ }

QList<PaletteBrain> PaletteBrains::stored() const
{
    if (!m_store) {
        return {};
    }
    FetchRequest request;
    request.sort = { SortOrder { QStringLiteral("createdDate"), true } };
    Result<QList<BrainItemNew>> rows = m_store->viewContext().fetch<BrainItemNew>(request);
    // A failed read looks like an empty store to the caller, so a `reload` that hits it also drops
    // the brains listed before.
    if (!rows) {
        print(QStringLiteral("Palette brains could not be read: "), rows.error().message());
        return {};
    }
    QList<PaletteBrain> brains;
    for (const BrainItemNew& brain : *rows) {
        // The chat keeps a brain's threads under the brain's id; an older record without one is
        // still told apart from the general chat by its record.
        brains << PaletteBrain { brain.brainId.value_or(brain.objectId), brain.name.value_or(QString()) };
    }
    return brains;
}

QList<PaletteBrain> PaletteBrains::reload()
{
    QList<PaletteBrain> brains = stored();
    m_listed = paletteBrains(brains, true);
    return brains;
}

std::optional<BrainItemNew> PaletteBrains::record(const std::optional<QUuid>& id) const
{
    if (!id || !m_store) {
        return std::nullopt;
    }
    FetchRequest byId;
    byId.predicate = Predicate::equals(QStringLiteral("brainId"), *id);
    byId.limit = 1;
    const Result<QList<BrainItemNew>> found = m_store->viewContext().fetch<BrainItemNew>(byId);
    if (found && !found->isEmpty()) {
        return found->first();
    }
    // Reached when no `brainId` matches or that fetch fails: `stored` hands out the record's own
    // id for a brain without one.
    Result<std::optional<BrainItemNew>> row = m_store->viewContext().fetchObject<BrainItemNew>(*id);
    return row ? *row : std::nullopt;
}

std::optional<PaletteBrain> PaletteBrains::named(const QString& name) const
{
    // Names match exactly, case included; of two brains with the same name, the one listed first
    // wins.
    for (const PaletteBrain& brain : m_listed) {
        if (brain.name == name) {
            return brain;
        }
    }
    return std::nullopt;
}

std::optional<PaletteBrain> PaletteBrains::chosen(const QString& name, const std::optional<QUuid>& id) const
{
    std::optional<PaletteBrain> found;
    // An id that is not listed gives none, without trying `name`, which another brain may share.
    if (id) {
        for (const PaletteBrain& brain : m_listed) {
            if (brain.id == *id) {
                found = brain;
                break;
            }
        }
    } else {
        found = named(name);
    }
    // The general chat is the entry without an id, whatever name it shows.
    if (found && found->id.isNull()) {
        return std::nullopt;
    }
    return found;
}

} // namespace corvane::palette
