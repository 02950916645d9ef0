#include "brain/BrainFileMerge.h"

#include "store/BrainFileOperations.h"

#include <QHash>
#include <QSet>
#include <QUrl>

#include <algorithm>

namespace corvane::BrainFileHub {

namespace merge_detail {

QString hostOf(const QString& path)
{
    return QUrl(path).host();
}

/// Sets the folder's children and makes each name the folder as its parent, so the set and the
/// parent ids never tell two different trees.
void assignChildren(BrainFileGraph& graph, const QUuid& folder, const QList<QUuid>& members)
{
    graph.setChildren(folder, members);
    const std::optional<QUuid> folderId = graph.row(folder).id;
    if (!folderId) {
        return;
    }
    for (const QUuid& member : members) {
        if (member != folder && graph.row(member).parentId != folderId) {
            graph.edit(member).parentId = folderId;
        }
    }
}

void recountFiles(BrainFileGraph& graph, const QUuid& folder)
{
    const std::optional<QList<QUuid>> members = graph.children(folder);
    if (!members) {
        return;
    }
    const BrainFiles& owner = graph.row(folder);
    const QString folderPath = owner.path.value_or(QString());
    // Integration items have no real paths; their tree is kept through the parent ids.
    const bool byParent = isFromExternalIntegration(owner);
    qint32 count = 0;
    for (const QUuid& member : *members) {
        const BrainFiles& file = graph.row(member);
        if (file.path.value_or(QString()) == brainfile::mainPath) {
            continue;
        }
        if (byParent) {
            count += file.parentId == owner.id ? 1 : 0;
        } else {
            const QString path = file.path.value_or(QString());
            count += (path != folderPath && path.contains(folderPath)) ? 1 : 0;
        }
    }
    if (owner.fileCount != count) {
        graph.edit(folder).fileCount = count;
    }
}

} // namespace merge_detail

QList<QUuid> mergeBrainFiles(
    BrainFileGraph& graph, const QList<QUuid>& current, const QList<QUuid>& incoming, QSet<QString>& processedPaths)
{
    using namespace merge_detail;
    // A folder of thousands of files is merged into one of as many: the incoming rows are found
    // by their path or their host through tables, where a search of them for each current row
    // (and a web address parsed for each pair) held the window for seconds. The first incoming
    // row that matches wins, as in the order of `incoming`.
    QHash<QString, qsizetype> firstByPath;
    QHash<QString, qsizetype> firstByHost;
    QList<QString> incomingHosts;
    incomingHosts.reserve(incoming.size());
    for (qsizetype index = 0; index < incoming.size(); ++index) {
        const QString path = graph.path(incoming[index]);
        firstByPath.insert(path, std::min(firstByPath.value(path, index), index));
        incomingHosts.append(hostOf(path));
        if (!incomingHosts.back().isEmpty()) {
            firstByHost.insert(incomingHosts.back(), std::min(firstByHost.value(incomingHosts.back(), index), index));
        }
    }
    QList<QUuid> result;
    for (const QUuid& c : current) {
        const QString currentPath = graph.path(c);
        if (processedPaths.contains(currentPath)) {
            result.append(c);
            continue;
        }
        processedPaths.insert(currentPath);
        const qsizetype byPath = firstByPath.value(currentPath, -1);
        const qsizetype byHost = firstByHost.value(currentPath, -1);
        const qsizetype found = byPath < 0 ? byHost : byHost < 0 ? byPath : std::min(byPath, byHost);
        if (found < 0) {
            result.append(c);
            continue;
        }
        const QUuid m = incoming[found];
        const QString matchPath = graph.path(m);
        const bool webPage = graph.row(m).type.value_or(QString()) == brainfile::typeWebURL;
        if (webPage && matchPath != currentPath) {
            // A page found by its site's host goes under the site row, in place of an older copy.
            QList<QUuid> elements = getBrainFileArray(graph, c);
            bool replaced = false;
            for (QUuid& element : elements) {
                if (graph.path(element) == matchPath) {
                    element = m;
                    replaced = true;
                    break;
                }
            }
            if (!replaced) {
                elements.append(m);
            }
            assignChildren(graph, c, elements);
            result.append(c);
        } else if (webPage) {
            const QList<QUuid> own = getBrainFileArray(graph, c);
            const QList<QUuid> theirs = getBrainFileArray(graph, m);
            QList<QUuid> combined;
            QSet<QString> combinedPaths;
            // Both lists open with their folder; the incoming site row listed under the site
            // row of the same path would show the site inside itself.
            for (const QUuid& element : own) {
                if (element == c) {
                    continue;
                }
                const QString elementPath = graph.path(element);
                QUuid chosen = element;
                for (const QUuid& candidate : theirs) {
                    if (graph.path(candidate) == elementPath) {
                        chosen = candidate;
                        break;
                    }
                }
                combined.append(chosen);
                combinedPaths.insert(elementPath);
            }
            for (const QUuid& candidate : theirs) {
                const QString candidatePath = graph.path(candidate);
                if (candidate != m && !combinedPaths.contains(candidatePath)) {
                    combined.append(candidate);
                    combinedPaths.insert(candidatePath);
                }
            }
            assignChildren(graph, c, combined);
            result.append(c);
        } else {
            result.append(mergeSingleBrainFile(graph, c, m, processedPaths));
        }
    }
    QSet<QString> resultPaths;
    for (const QUuid& r : std::as_const(result)) {
        resultPaths.insert(graph.path(r));
    }
    for (qsizetype index = 0; index < incoming.size(); ++index) {
        const QUuid& i = incoming[index];
        const QString incomingPath = graph.path(i);
        if (processedPaths.contains(incomingPath)) {
            continue;
        }
        const QString& host = incomingHosts[index];
        if (resultPaths.contains(incomingPath) || (!host.isEmpty() && resultPaths.contains(host))) {
            continue;
        }
        processedPaths.insert(incomingPath);
        result.append(i);
        resultPaths.insert(incomingPath);
    }
    return result;
}

QUuid mergeSingleBrainFile(
    BrainFileGraph& graph, const QUuid& current, const QUuid& incoming, QSet<QString>& processedPaths)
{
    const BrainFiles in = graph.row(incoming);
    BrainFiles& c = graph.edit(current);
    const bool staysIndexed = c.isLoaded == brainfile::indexed;
    c.bookMarkData = in.bookMarkData;
    c.canSync = in.canSync;
    c.createdTime = in.createdTime;
    c.error = in.error;
    c.fileSize = in.fileSize;
    c.isFile = in.isFile;
    if (!staysIndexed) {
        c.isLoaded = in.isLoaded;
    }
    // An indexed file keeps what its change detection compares against; a fresh scan knows none
    // of it. The parent stays: the current row keeps its place in the tree.
    if (!staysIndexed || in.md5Data) {
        c.md5Data = in.md5Data;
    }
    c.nsPreviewData = in.nsPreviewData;
    c.progressStatus = in.progressStatus;
    if (!staysIndexed || in.timeStamp) {
        c.timeStamp = in.timeStamp;
    }
    c.type = in.type;
    if (!staysIndexed || in.updateTime) {
        c.updateTime = in.updateTime;
    }
    c.urlDescription = in.urlDescription;
    c.urlTitle = in.urlTitle;
    c.isFullyLoadedAsync = in.isFullyLoadedAsync;
    c.externalIntegration = in.externalIntegration;

    const std::optional<QList<QUuid>> own = graph.children(current);
    const std::optional<QList<QUuid>> theirs = graph.children(incoming);
    if (own && theirs) {
        const QList<QUuid> merged = mergeBrainFiles(graph, *own, *theirs, processedPaths);
        merge_detail::assignChildren(graph, current, merged);
    }
    merge_detail::recountFiles(graph, current);
    return current;
}

} // namespace corvane::BrainFileHub
