/*
 * Sums up a brain's file tree as one record per kind of source, with file and folder counts, the
 * latest update time and, for integrations, the application names. The tree is first flattened
 * into a list without repeats, and then each kind goes through that list once. Loading from the
 * store and counting are separate, so a caller that already holds a graph can count without a
 * second load.
 */
#include "brain/ConnectedSource.h"

#include "brain/BrainFileGraph.h"
#include "store/StoreContext.h"

#include <QSet>

#include <algorithm>

namespace corvane {

namespace connected_source_detail {

/// Every row of the tree below `roots`, the roots included, each row and each path once.
QList<QUuid> wholeTree(const BrainFileGraph& graph, const QList<QUuid>& roots)
{
    QList<QUuid> out;
    // The list serves as a stack, so it is filled backwards: roots [A, B] become [B, A] and A is
    // taken first. Children are added the same way, which gives each folder followed by its
    // contents in order.
    QList<QUuid> work(roots.crbegin(), roots.crend());
    QSet<QUuid> seenKeys;
    QSet<QString> seenPaths;
    while (!work.isEmpty()) {
        const QUuid key = work.takeLast();
        // The test for presence must come before row(). The test for seen keys also ends the walk
        // if folders contain each other.
        if (!graph.contains(key) || seenKeys.contains(key)) {
            continue;
        }
        const BrainFiles& row = graph.row(key);
        const QString path = row.path.value_or(QString());
        // A second row with a path already met is left out along with everything reached only
        // through it. Rows without a path are told apart by key alone.
        if (row.path && seenPaths.contains(path)) {
            continue;
        }
        seenKeys.insert(key);
        if (row.path) {
            seenPaths.insert(path);
        }
        out.append(key);
        if (!row.isFile) {
            const QList<QUuid> children = graph.children(key).value_or(QList<QUuid>());
            work.append(QList<QUuid>(children.crbegin(), children.crend()));
        }
    }
    return out;
}

bool ofKind(const BrainFiles& row, indexing::BrainFileType kind)
{
    if (!row.type) {
        return false;
    }
    if (*row.type == indexing::rawValue(kind)) {
        return true;
    }
    // Notes are accepted under two spellings, the kind's raw value and "Notes".
    return kind == indexing::BrainFileType::Notes && *row.type == u"Notes";
}

QString integrationTitle(indexing::IntegrationType type)
{
    QString name = indexing::displayName(type);
    // Guards the access to the first character, which an empty name doesn't have.
    if (!name.isEmpty()) {
        name[0] = name[0].toUpper();
    }
    return name;
}

} // namespace connected_source_detail

Result<QList<ConnectedSource>> computeConnectedSourcesForBrain(StoreContext& context, const BrainItemNew& brain)
{
    QList<QUuid> roots;
    Result<BrainFileGraph> graph = BrainFileGraph::loadBrain(context, brain, roots);
    if (!graph) {
        return graph.error();
    }
    return connectedSourcesOf(*graph, roots);
}

QList<ConnectedSource> connectedSourcesOf(const BrainFileGraph& graph, const QList<QUuid>& roots)
{
    using namespace connected_source_detail;
    const QList<QUuid> tree = wholeTree(graph, roots);
    const indexing::BrainFileType kinds[] = { indexing::BrainFileType::File, indexing::BrainFileType::WebURL,
        indexing::BrainFileType::Notes, indexing::BrainFileType::YouTube, indexing::BrainFileType::Integrations };
    QList<ConnectedSource> sources;
    for (indexing::BrainFileType kind : kinds) {
        ConnectedSource source;
        // The id is new at each call, so it can't match a summary with an earlier one; the kind
        // can.
        source.id = QUuid::createUuid();
        source.brainFileType = kind;
        for (const QUuid& key : tree) {
            const BrainFiles& row = graph.row(key);
            if (!ofKind(row, kind)) {
                continue;
            }
            (row.isFile ? source.fileCount : source.folderCount) += 1;
            // Folders count here as well as files, and rows without an update time are passed
            // over.
            if (row.updateTime && (!source.lastSynced || *row.updateTime > *source.lastSynced)) {
                source.lastSynced = row.updateTime;
            }
        }
        if (kind == indexing::BrainFileType::Integrations) {
            QSet<QString> names;
            // Names come from the roots only, and the set folds two roots of one application into
            // one name.
            for (const QUuid& key : roots) {
                if (!graph.contains(key) || !ofKind(graph.row(key), kind)) {
                    continue;
                }
                if (auto type = indexing::integrationTypeFromRaw(graph.integrationType(key))) {
                    names.insert(integrationTitle(*type));
                }
            }
            source.integrationNames = QStringList(names.cbegin(), names.cend());
            // A QSet has no fixed order, so without sorting the names could change places between
            // counts.
            std::sort(source.integrationNames.begin(), source.integrationNames.end());
        }
        sources.append(source);
    }
    return sources;
}

const ConnectedSource* connectedSourceOf(const QList<ConnectedSource>& sources, indexing::BrainFileType type)
{
    const auto found = std::find_if(
        sources.cbegin(), sources.cend(), [type](const ConnectedSource& s) { return s.brainFileType == type; });
    // The pointer leads into `sources` and holds only while that list lives unchanged, so don't
    // pass a temporary and keep the result.
    return found == sources.cend() ? nullptr : &*found;
}

} // namespace corvane
