/*
 * Turns picked Drive folders into brain rows that hold links, and answers which extension a file
 * counts as and whether an ignore pattern covers it. addRows first collects the Drive links the
 * graph already holds, then walks each picked folder depth first. That walk shares one set of link
 * keys and one set of counters, so whichever place is reached first gets the row. Children are
 * added to the graph before their parent, which is added last with their keys.
 */
#include "brain/DriveFolderFiles.h"

#include "brain/BrainFileHub.h"
#include "foundation/DebugLog.h"

#include <QSet>

namespace corvane::drivefiles {

namespace {
// Picked folders are depth 0, so depth 49 is the last that gets a row; a folder at 50 is left out
// with everything below it and counted among the skipped folders.
constexpr int maxDepth = 50;

// The form in which links are compared, never stored: every trailing "/" goes, so "folders/abc//"
// and "folders/abc" give one key.
QString linkKey(const QString& link)
{
    QString key = BrainFileHub::normalizePath(link);
    while (key.endsWith(u'/')) {
        key.chop(1);
    }
    return key;
}

// State of one addRows call. It refers to the caller's graph and options, so it must not outlive
// them.
struct Builder
{
    BrainFileGraph& graph;
    const RowOptions& options;
    QSet<QString> seen;
    Added added;

    // Returns the new row's key, or nothing when the folder is skipped. A skipped folder is not
    // entered, so its files and sub-folders get no rows from this visit.
    std::optional<QUuid> folder(const DriveFolderPick& picked, const std::optional<QUuid>& parent, int depth)
    {
        const QString link = folderLink(picked.id);
        if (depth >= maxDepth || seen.contains(linkKey(link))) {
            ++added.duplicateFolders;
            return std::nullopt;
        }
        // Marked before the sub-folders are walked, so a folder that turns up again below itself
        // is skipped there.
        seen.insert(linkKey(link));
        BrainFiles row;
        // The id is needed before the row is in the graph: sub-folders and files take it as their
        // parent.
        row.id = QUuid::createUuid();
        row.path = link;
        row.createdTime = options.now;
        row.isFile = false;
        row.parentId = parent;
        row.type = brainfile::typeIntegrations;
        row.canSync = options.folderCanSync;
        row.externalIntegration = options.integration;
        row.urlTitle = picked.name;
        QList<QUuid> children;
        // Sub-folders go before files, so a file listed both here and in a sub-folder gets its row
        // in the sub-folder.
        for (const DriveFolderPick& sub : picked.children) {
            if (std::optional<QUuid> key = folder(sub, row.id, depth + 1)) {
                children.append(*key);
            }
        }
        for (const DriveFilePick& file : picked.files) {
            // Tested before the duplicate check: an ignored file never enters the seen set and
            // counts as ignored each time it is met.
            if (isIgnored(file, options.ignorePatterns)) {
                ++added.ignoredFiles;
                continue;
            }
            const QString fileKey = linkKey(fileLink(file.id));
            if (seen.contains(fileKey)) {
                ++added.duplicateFiles;
                continue;
            }
            seen.insert(fileKey);
            BrainFiles fileRow;
            fileRow.id = QUuid::createUuid();
            fileRow.path = fileLink(file.id);
            fileRow.createdTime = options.now;
            fileRow.isFile = true;
            fileRow.parentId = row.id;
            fileRow.type = brainfile::typeIntegrations;
            fileRow.canSync = true;
            fileRow.externalIntegration = options.integration;
            fileRow.urlTitle = file.name;
            children.append(graph.add(std::move(fileRow)));
        }
        // A folder without child rows passes no list at all, not an empty one.
        return graph.add(
            std::move(row), children.isEmpty() ? std::optional<QList<QUuid>>() : std::optional<QList<QUuid>>(children));
    }
};
} // namespace

QString folderLink(const QString& folderId)
{
    return QStringLiteral("https://") + webHost + QStringLiteral("/drive/folders/") + folderId;
}

QString fileLink(const QString& fileId)
{
    return QStringLiteral("https://") + webHost + QStringLiteral("/file/d/") + fileId + QStringLiteral("/view");
}

std::optional<QString> folderIdOfLink(const QString& path)
{
    const qsizetype at = path.indexOf(QStringLiteral("/folders/"));
    if (at < 0) {
        return std::nullopt;
    }
    // 9 is the length of "/folders/": ".../folders/abc?x=1" leaves "abc?x=1" here and "abc" once
    // the query is cut.
    QString id = path.mid(at + 9);
    if (const qsizetype query = id.indexOf(u'?'); query >= 0) {
        id.truncate(query);
    }
    return id.isEmpty() ? std::nullopt : std::optional<QString>(id);
}

QString extensionOfMimeType(const QString& mimeType)
{
    // Google's own document types have no file extension, so they take the older Office ones: a
    // "*.doc" pattern also covers a Google document.
    static const QList<std::pair<QString, QString>> exact {
        { QStringLiteral("application/pdf"), QStringLiteral("pdf") },
        { QStringLiteral("application/vnd.google-apps.document"), QStringLiteral("doc") },
        { QStringLiteral("application/vnd.google-apps.spreadsheet"), QStringLiteral("xls") },
        { QStringLiteral("application/vnd.google-apps.presentation"), QStringLiteral("ppt") },
        { QStringLiteral("text/plain"), QStringLiteral("txt") },
        { QStringLiteral("text/csv"), QStringLiteral("csv") },
        { QStringLiteral("application/json"), QStringLiteral("json") },
        { QStringLiteral("application/xml"), QStringLiteral("xml") },
        { QStringLiteral("text/xml"), QStringLiteral("xml") },
    };
    for (const auto& [type, extension] : exact) {
        if (mimeType == type) {
            return extension;
        }
    }
    // Media types use their subtype as it stands: "image/png" gives "png", "image/jpeg" gives
    // "jpeg" and not "jpg".
    for (const QString& prefix : { QStringLiteral("image/"), QStringLiteral("video/"), QStringLiteral("audio/") }) {
        if (mimeType.startsWith(prefix)) {
            return mimeType.mid(prefix.size());
        }
    }
    static const QList<std::pair<QString, QString>> office {
        { QStringLiteral("application/msword"), QStringLiteral("doc") },
        { QStringLiteral("application/vnd.openxmlformats-officedocument.wordprocessingml.document"),
            QStringLiteral("docx") },
        { QStringLiteral("application/vnd.ms-excel"), QStringLiteral("xls") },
        { QStringLiteral("application/vnd.openxmlformats-officedocument.spreadsheetml.sheet"), QStringLiteral("xlsx") },
        { QStringLiteral("application/vnd.ms-powerpoint"), QStringLiteral("ppt") },
        { QStringLiteral("application/vnd.openxmlformats-officedocument.presentationml.presentation"),
            QStringLiteral("pptx") },
    };
    for (const auto& [type, extension] : office) {
        if (mimeType == type) {
            return extension;
        }
    }
    return {};
}

// The first pattern that matches decides. Extension patterns disregard case; the other forms
// compare the name case-sensitively.
bool isIgnored(const DriveFilePick& file, const QStringList& patterns)
{
    const QString extension = extensionOfMimeType(file.mimeType).toLower();
    for (const QString& pattern : patterns) {
        if (pattern.startsWith(QStringLiteral("*."))) {
            const QString rest = pattern.mid(2).toLower();
            // Either test is enough: "*.jpg" misses the type "image/jpeg", whose extension is
            // "jpeg", but still matches the name "a.JPG" by its ending.
            if (rest == extension || file.name.toLower().endsWith(u'.' + rest)) {
                return true;
            }
        } else if (pattern.endsWith(QStringLiteral("/*"))) {
            if (file.name.contains(pattern.chopped(2))) {
                return true;
            }
        } else if (pattern.contains(QStringLiteral("**/"))) {
            if (file.name.contains(QString(pattern).remove(QStringLiteral("**")))) {
                // An empty pattern must be kept out, since every name contains the empty string
                // and all files would be ignored.
                return true;
            }
        } else if (!pattern.isEmpty() && file.name.contains(pattern)) {
            return true;
        }
    }
    return false;
}

// Only picked folders that got a row become roots. The order of picks matters: with A picked
// before its sub-folder B, B sits under A and its own pick is skipped; with B first, both are
// roots and A has no row for B.
Added addRows(BrainFileGraph& graph, const QList<DriveFolderPick>& folders, const RowOptions& options)
{
    Builder builder { graph, options, {}, {} };
    // A folder or file the brain already holds is not added twice.
    for (const QUuid& key : graph.keys()) {
        const QString path = graph.path(key);
        if (path.contains(webHost)) {
            builder.seen.insert(linkKey(path));
        }
    }
    for (const DriveFolderPick& picked : folders) {
        if (std::optional<QUuid> key = builder.folder(picked, std::nullopt, 0)) {
            builder.added.roots.append(*key);
        }
    }
    print("Drive folders added: folders skipped ", builder.added.duplicateFolders, ", files skipped ",
        builder.added.duplicateFiles, ", ignored ", builder.added.ignoredFiles);
    return builder.added;
}

} // namespace corvane::drivefiles
