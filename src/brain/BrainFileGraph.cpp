/*
 * Loads file rows from the store into an in-memory graph, notes which rows and sets are changed
 * there, and queues the changed ones that the given roots still reach. Two groups of marks run
 * side by side: `commit` clears what it has queued, while `takeListing` clears only what has been
 * listed, so a listing can be written without the graph forgetting what its own commit owes the
 * store. The store walks go level by level and remember the keys they have met, because sets can
 * form cycles.
 */
#include "brain/BrainFileGraph.h"

#include "store/Relationships.h"

#include <QDateTime>

namespace corvane {

QString brainfile::knownTypeOr(const std::optional<QString>& stored)
{
    static const QStringList known { typeFile, typeWebURL, typeNotes, typeYouTube, typeIntegrations };
    // The match is case-sensitive: a stored "weburl" comes back as "file", just as an absent type
    // does.
    return stored && known.contains(*stored) ? *stored : typeFile;
}

QSharedDataPointer<BrainFileGraph::SharedRow> BrainFileGraph::share(BrainFiles row)
{
    QSharedDataPointer<SharedRow> shared(new SharedRow);
    shared->row = std::move(row);
    return shared;
}

QUuid BrainFileGraph::add(BrainFiles row, std::optional<QList<QUuid>> children)
{
    if (row.objectId.isNull()) {
        row.objectId = QUuid::createUuid();
    }
    // Copied out first, because the row itself is moved into the map below.
    const QUuid key = row.objectId;
    if (!m_rows.contains(key)) {
        m_new.insert(key);
    }
    m_unlisted.insert(key);
    m_rows.insert(key, share(std::move(row)));
    setChildren(key, std::move(children));
    return key;
}

const BrainFiles& BrainFileGraph::row(const QUuid& key) const
{
    auto it = m_rows.constFind(key);
    Q_ASSERT(it != m_rows.constEnd());
    return it.value()->row;
}

// Use the reference before the graph is copied again. Rows detach when this method is called, not
// when the reference is written through, so a write through an older reference would also show in
// a copy taken since.
BrainFiles& BrainFileGraph::edit(const QUuid& key)
{
    auto it = m_rows.find(key);
    Q_ASSERT(it != m_rows.end());
    // A new row is written whole whatever changes in it: a run's 40,000 new rows, each edited
    // as it is indexed, would otherwise be held in a second set for the whole run.
    if (!m_new.contains(key)) {
        m_changed.insert(key);
    }
    m_unlisted.insert(key);
    // Detached here, so copies that share the row keep it as it was.
    return it.value()->row;
}

QString BrainFileGraph::path(const QUuid& key) const
{
    auto it = m_rows.constFind(key);
    // A key the graph does not hold reads as an empty path here, whereas `row` asserts on it.
    return it == m_rows.constEnd() ? QString() : it.value()->row.path.value_or(QString());
}

std::optional<QList<QUuid>> BrainFileGraph::children(const QUuid& key) const
{
    auto it = m_children.constFind(key);
    // A missing entry and an entry holding nullopt both mean that there is no set; `load` stores
    // the second form. A set that is present but empty goes on and returns an empty list.
    if (it == m_children.constEnd() || !it->has_value()) {
        return std::nullopt;
    }
    QList<QUuid> members;
    members.reserve((*it)->size());
    for (const QUuid& member : **it) {
        // Only the answer is filtered. The stored list keeps members the graph does not hold, so
        // one of them shows up here if its row is added later.
        if (m_rows.contains(member)) {
            members.append(member);
        }
    }
    return members;
}

void BrainFileGraph::setChildren(const QUuid& key, std::optional<QList<QUuid>> children)
{
    if (children) {
        children->removeAll(key);
        // A set holds each row once, whatever the list handed in.
        QSet<QUuid> seen;
        QList<QUuid> unique;
        for (const QUuid& member : *children) {
            if (!seen.contains(member)) {
                seen.insert(member);
                unique.append(member);
            }
        }
        // The first appearance decides the order: for key A, the list B, A, C, B becomes B, C.
        children = std::move(unique);
    }
    m_children.insert(key, std::move(children));
    m_changedSets.insert(key);
    m_unlistedSets.insert(key);
}

QString BrainFileGraph::integrationType(const QUuid& key) const
{
    const BrainFiles& r = row(key);
    // An integration whose kind was never loaded or set also gives an empty text.
    return r.externalIntegration ? m_integrationTypes.value(*r.externalIntegration) : QString();
}

void BrainFileGraph::setIntegrationType(const QUuid& integration, const QString& type)
{
    m_integrationTypes.insert(integration, type);
}

void BrainFileGraph::activateIntegration(const QUuid& integration)
{
    m_activated.insert(integration);
}

Result<BrainFileGraph> BrainFileGraph::load(StoreContext& context, const QList<QUuid>& roots)
{
    // Level by level, each in a few statements: a brain of thousands of files would otherwise cost
    // two statements a row, which the window feels.
    BrainFileGraph graph;
    // Keys are marked when they are queued, not when they are read. With A holding B and B holding
    // A, the levels are A, then B, then nothing, and the loop ends.
    QSet<QUuid> seen;
    QList<QUuid> level;
    for (const QUuid& root : roots) {
        if (!seen.contains(root)) {
            seen.insert(root);
            level.append(root);
        }
    }
    while (!level.isEmpty()) {
        Result<QHash<QUuid, BrainFiles>> rows = context.fetchObjects<BrainFiles>(level);
        if (!rows) {
            return rows.error();
        }
        QList<QUuid> present;
        // Going through `level` rather than the hash keeps the order of the sets and drops ids for
        // which the store returned no row.
        for (const QUuid& key : std::as_const(level)) {
            if (rows->contains(key)) {
                present.append(key);
            }
        }
        auto members = context.relatedIdsOfAll(relationships::folderFiles, present);
        if (!members) {
            return members.error();
        }
        QList<QUuid> next;
        for (const QUuid& key : std::as_const(present)) {
            BrainFiles row = rows->take(key);
            if (const auto& integration = row.externalIntegration;
                integration && !graph.m_integrationTypes.contains(*integration)) {
                // The kind is kept per integration, so a thousand rows from one stored source cost
                // one fetch.
                auto source = context.fetchObject<ExternalIntegration>(*integration);
                if (!source) {
                    return source.error();
                }
                if (source->has_value()) {
                    graph.m_integrationTypes.insert(*integration, (*source)->integrationType.value_or(QString()));
                }
            }
            std::optional<QList<QUuid>> children;
            if (const auto set = members->constFind(key); set != members->constEnd()) {
                children = set.value();
                for (const QUuid& child : std::as_const(*children)) {
                    if (!seen.contains(child)) {
                        seen.insert(child);
                        next.append(child);
                    }
                }
            }
            // Written straight into the maps instead of through `add` and `setChildren`, which
            // would mark everything as changed: a graph that is loaded and left alone has no row
            // or set to commit.
            graph.m_rows.insert(key, share(std::move(row)));
            graph.m_children.insert(key, std::move(children));
        }
        level = std::move(next);
    }
    return graph;
}

Result<BrainFileGraph> BrainFileGraph::loadBrain(StoreContext& context, const BrainItemNew& brain, QList<QUuid>& roots)
{
    auto members = context.relatedIds(relationships::brainFiles, brain.objectId);
    if (!members) {
        return members.error();
    }
    // This list is not narrowed to the rows `load` finds, so a root can be missing from the graph;
    // `commit` skips such keys.
    roots = members->value_or(QList<QUuid>());
    return load(context, roots);
}

Result<bool> BrainFileGraph::brainHasAnyFile(StoreContext& context, const BrainItemNew& brain)
{
    auto members = context.relatedIds(relationships::brainFiles, brain.objectId);
    if (!members) {
        return members.error();
    }
    QSet<QUuid> seen;
    QList<QUuid> level;
    for (const QUuid& root : members->value_or(QList<QUuid>())) {
        if (!seen.contains(root)) {
            seen.insert(root);
            level.append(root);
        }
    }
    while (!level.isEmpty()) {
        // A level larger than `idsPerStatement` is asked about in slices of that size, the last
        // one shorter, and the first slice with a file ends the walk.
        for (qsizetype first = 0; first < level.size(); first += StoreContext::idsPerStatement) {
            QVariantList ids;
            for (const QUuid& id : level.mid(first, StoreContext::idsPerStatement)) {
                ids.append(QVariant::fromValue(id));
            }
            Result<int> files = context.count<BrainFiles>(Predicate::allOf(
                { Predicate::in(QStringLiteral("objectId"), ids), Predicate::equals(QStringLiteral("isFile"), true) }));
            if (!files) {
                return files.error();
            }
            if (*files > 0) {
                return true;
            }
        }
        // Sets may name an ancestor: each row is asked about once.
        auto sets = context.relatedIdsOfAll(relationships::folderFiles, level);
        if (!sets) {
            return sets.error();
        }
        QList<QUuid> next;
        for (const QUuid& folder : std::as_const(level)) {
            // A folder without a set gives an empty list and adds nothing to the next level.
            for (const QUuid& child : sets->value(folder)) {
                if (!seen.contains(child)) {
                    seen.insert(child);
                    next.append(child);
                }
            }
        }
        level = std::move(next);
    }
    return false;
}

Result<void> BrainFileGraph::commit(StoreContext& context, const QList<QUuid>& roots)
{
    QList<QUuid> pending = roots;
    QSet<QUuid> reachable;
    while (!pending.isEmpty()) {
        const QUuid key = pending.takeLast();
        // Stops cycles and passes over roots the graph does not hold. The order of the walk does
        // not matter, since it only gathers a set of keys.
        if (reachable.contains(key) || !m_rows.contains(key)) {
            continue;
        }
        reachable.insert(key);
        if (auto members = children(key)) {
            pending.append(*members);
        }
    }
    // Rows before sets: a set may only name rows the save has already written.
    for (const QUuid& key : std::as_const(reachable)) {
        if (m_new.contains(key) || m_changed.contains(key)) {
            context.update(m_rows.constFind(key).value()->row);
        }
    }
    for (const QUuid& key : std::as_const(reachable)) {
        if (m_new.contains(key) || m_changedSets.contains(key)) {
            const std::optional<QList<QUuid>> members = children(key);
            // A new row without a set has nothing in the store to replace. A loaded row whose set
            // was replaced by none does go on, so that the absence reaches the store.
            if (m_new.contains(key) && !members) {
                continue;
            }
            context.setRelated(relationships::folderFiles, key, members);
        }
    }
    // Activated sources are handled whether or not a reachable row came from them. An error here
    // returns before any mark is cleared, so a later commit still finds the same changes.
    for (const QUuid& integration : std::as_const(m_activated)) {
        auto source = context.fetchObject<ExternalIntegration>(integration);
        if (!source) {
            return source.error();
        }
        if (source->has_value() && !(*source)->isActive) {
            (*source)->isActive = true;
            context.update(**source);
        }
    }
    // Only reachable keys lose their marks. A new row that is in no set yet stays marked, and is
    // written by a later commit once a set or the roots name it.
    m_new.subtract(reachable);
    m_changed.subtract(reachable);
    m_changedSets.subtract(reachable);
    m_activated.clear();
    return {};
}

BrainFileGraph BrainFileGraph::takeListing()
{
    // Cheap despite its size, because the rows stay shared. The marks of activated sources come
    // along too, so committing the listing also activates them.
    BrainFileGraph listing = *this;
    // Built from the few changes since the last listing, not by walking every change of the run.
    listing.m_new.clear();
    listing.m_changed.clear();
    listing.m_changedSets.clear();
    // If 1,000 new rows were listed before and one was edited since, only that key is here; it is
    // still in `m_new`, so the listing carries one new row. A key in neither set, such as one a
    // commit has already queued, is left out.
    for (const QUuid& key : std::as_const(m_unlisted)) {
        if (m_new.contains(key)) {
            listing.m_new.insert(key);
        } else if (m_changed.contains(key)) {
            listing.m_changed.insert(key);
        }
    }
    for (const QUuid& key : std::as_const(m_unlistedSets)) {
        if (m_changedSets.contains(key)) {
            listing.m_changedSets.insert(key);
        }
    }
    listing.m_unlisted.clear();
    listing.m_unlistedSets.clear();
    // The next listing starts from here, while `m_new`, `m_changed` and `m_changedSets` stay as
    // they are for this graph's own commit.
    m_unlisted.clear();
    m_unlistedSets.clear();
    return listing;
}

namespace BrainFileHub {

QList<QUuid> getBrainFileArray(const BrainFileGraph& graph, const QUuid& key)
{
    if (!graph.contains(key)) {
        return {};
    }
    if (graph.row(key).isFile) {
        return { key };
    }
    const std::optional<QList<QUuid>> members = graph.children(key);
    if (!members) {
        return {};
    }
    QList<QUuid> elements { key };
    for (const QUuid& member : *members) {
        // `setChildren` drops the folder from its own set, but sets from `load` are kept as
        // stored, so it is checked again. Folder F with A, a "Main" row and B gives F, A, B; with
        // an empty set it gives F alone.
        if (member != key && graph.path(member) != brainfile::mainPath) {
            elements.append(member);
        }
    }
    return elements;
}

BrainFiles emptyBrainFile()
{
    BrainFiles placeholder;
    // This is not the store key: `add` supplies `objectId` when the row has none.
    placeholder.id = QUuid::createUuid();
    placeholder.path = brainfile::mainPath;
    placeholder.createdTime = QDateTime::currentDateTimeUtc();
    return placeholder;
}

QUuid selectEmptyBrainFile(BrainFileGraph& graph)
{
    // The row starts without a children set, and it is written only if its key is among the roots
    // given to `commit` or in a set reachable from them.
    return graph.add(emptyBrainFile());
}

} // namespace BrainFileHub

} // namespace corvane
