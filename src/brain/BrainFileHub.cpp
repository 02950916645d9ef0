#include "brain/BrainFileHub.h"

#include "foundation/DebugLog.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>
#include <QUrl>

namespace corvane::BrainFileHub {

namespace {

const QStringList archiveExtensions { QStringLiteral("zip"), QStringLiteral("rar"), QStringLiteral("dmg") };
const QStringList zoomCandidates { QStringLiteral("txt"), QStringLiteral("mp3"), QStringLiteral("wav"),
    QStringLiteral("m4a"), QStringLiteral("aac") };
const QStringList zoomAudio { QStringLiteral("mp3"), QStringLiteral("wav"), QStringLiteral("m4a"),
    QStringLiteral("aac") };
const QStringList diskListedIntegrations { QStringLiteral("zoom"), QStringLiteral("obsidian"),
    QStringLiteral("devonthink"), QStringLiteral("loqseq"), QStringLiteral("roam") };

bool matchesFolderPattern(const QString& path, QString folder)
{
    // A bare substring test would let "build/*" ignore "rebuild.txt" and "/home/me/builders";
    // only whole path components name the folder.
    while (folder.endsWith(u'/')) {
        folder.chop(1);
    }
    if (folder.isEmpty()) {
        return false;
    }
    const QString inner = folder.startsWith(u'/') ? folder : u'/' + folder;
    return path.contains(inner + u'/') || path.endsWith(inner) || path.startsWith(folder + u'/');
}

bool isFilePath(const QFileInfo& info)
{
    return info.exists() && !info.isDir();
}

struct Walk
{
    QStringList ignored;
    QString integrationType;
    NotesSource* notes = nullptr;
    QSet<QString> onPath;
};

Result<std::optional<LocalEntry>> walk(const QString& path, Walk& state, const std::optional<QString>& title = {});

Result<std::optional<LocalEntry>> walkNotesFolder(LocalEntry entry, Walk& state)
{
    if (!state.notes || state.onPath.contains(entry.path)) {
        return std::optional<LocalEntry>(std::move(entry));
    }
    QString folderPath = entry.path;
    if (folderPath.startsWith(u'/')) {
        folderPath.remove(0, 1);
    }
    Result<QList<NotesFolderItem>> items = state.notes->notesInFolder(folderPath);
    if (!items) {
        return items.error();
    }
    state.onPath.insert(entry.path);
    for (const NotesFolderItem& item : *items) {
        Result<std::optional<LocalEntry>> built = walk(item.path, state, item.title);
        if (!built) {
            state.onPath.remove(entry.path);
            return built.error();
        }
        if (built->has_value()) {
            entry.children.append(std::move(**built));
        }
    }
    state.onPath.remove(entry.path);
    return std::optional<LocalEntry>(std::move(entry));
}

Result<std::optional<LocalEntry>> walk(const QString& path, Walk& state, const std::optional<QString>& title)
{
    if (isIgnored(path, state.ignored)) {
        return std::optional<LocalEntry>();
    }
    const QFileInfo info(path);
    LocalEntry entry;
    entry.path = path;
    entry.title = title;
    if (path.contains(QStringLiteral("x-coredata://")) || isFilePath(info)
        || path.toLower().endsWith(QStringLiteral(".epub"))) {
        if (info.fileName().startsWith(u'.')) {
            return std::optional<LocalEntry>();
        }
        if (state.integrationType == u"zoom" && !path.toLower().endsWith(QStringLiteral(".txt"))) {
            return std::optional<LocalEntry>();
        }
        entry.isFile = true;
        return std::optional<LocalEntry>(std::move(entry));
    }
    const bool listed = state.integrationType.isEmpty() || diskListedIntegrations.contains(state.integrationType);
    if (state.integrationType == u"appleNotes") {
        return walkNotesFolder(std::move(entry), state);
    }
    if (!info.exists()) {
        // Drive and Notion folders live elsewhere; a disk folder that is gone cannot be listed.
        if (listed) {
            return AppError(QStringLiteral("file"), 2, QStringLiteral("A folder of the brain no longer exists."));
        }
        return std::optional<LocalEntry>(std::move(entry));
    }
    const QString canonical = info.canonicalFilePath();
    if (state.onPath.contains(canonical)) {
        print("Skipping a folder link that leads back into the walk");
        return std::optional<LocalEntry>();
    }
    QList<QFileInfo> candidates;
    if (listed) {
        QDir dir(path);
        if (!dir.isReadable()) {
            return AppError(QStringLiteral("file"), 3, QStringLiteral("A folder of the brain could not be listed."));
        }
        for (const QFileInfo& child :
            dir.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System, QDir::Unsorted)) {
            if (child.fileName().startsWith(u'.') || archiveExtensions.contains(child.suffix().toLower())) {
                continue;
            }
            candidates.append(child);
        }
    }
    if (state.integrationType == u"zoom") {
        QList<QFileInfo> folders;
        QList<QFileInfo> files;
        for (const QFileInfo& child : candidates) {
            if (child.isDir()) {
                folders.append(child);
            } else if (zoomCandidates.contains(child.suffix().toLower())) {
                files.append(child);
            }
        }
        if (!folders.isEmpty()) {
            candidates = folders;
        } else if (!files.isEmpty()) {
            QList<QFileInfo> transcripts;
            QList<QFileInfo> audio;
            for (const QFileInfo& file : files) {
                (file.suffix().toLower() == u"txt" ? transcripts : audio).append(file);
            }
            candidates = transcripts.isEmpty() ? audio : transcripts;
        }
    }
    state.onPath.insert(canonical);
    for (const QFileInfo& child : candidates) {
        Result<std::optional<LocalEntry>> built = walk(child.filePath(), state);
        if (!built) {
            state.onPath.remove(canonical);
            return built.error();
        }
        if (built->has_value()) {
            entry.children.append(std::move(**built));
        }
    }
    state.onPath.remove(canonical);
    return std::optional<LocalEntry>(std::move(entry));
}

} // namespace

bool isIgnored(const QString& path, const QStringList& patterns)
{
    if (patterns.contains(path)) {
        return true;
    }
    for (const QString& pattern : patterns) {
        bool ignored = false;
        if (pattern.startsWith(QStringLiteral("*."))) {
            ignored = path.endsWith(u'.' + pattern.mid(2));
        } else if (pattern.endsWith(QStringLiteral("/*"))) {
            ignored = matchesFolderPattern(path, pattern.chopped(2));
        } else if (pattern.contains(QStringLiteral("**/"))) {
            ignored = path.contains(QString(pattern).remove(QStringLiteral("**")));
        } else if (pattern.startsWith(u'/')) {
            // A folder chosen in the sheet is an absolute path: it covers itself and what lies
            // below it, never a sibling whose name merely starts alike ("/a/proj", "/a/project2").
            QString folder = pattern;
            while (folder.size() > 1 && folder.endsWith(u'/')) {
                folder.chop(1);
            }
            ignored = path == folder || path.startsWith(folder == u"/" ? folder : folder + u'/');
        } else {
            ignored = !pattern.isEmpty() && path.contains(pattern);
        }
        if (ignored) {
            return true;
        }
    }
    return false;
}

Result<std::optional<LocalEntry>> getAllLocalFiles(
    const QString& path, const QStringList& ignoredFiles, const QString& integrationType, NotesSource* notes)
{
    Walk state { ignoredFiles, integrationType, notes, {} };
    return walk(path, state);
}

QString normalizePath(const QString& path, bool caseInsensitiveFileSystem)
{
    // Note addresses name their store by a case-sensitive identifier; they are kept as they are.
    if (path.contains(QStringLiteral("x-coredata://"))) {
        return path;
    }
    const QUrl url(path);
    if (!url.scheme().isEmpty() && url.scheme().size() > 1 && !url.host().isEmpty()) {
        QUrl kept;
        kept.setScheme(url.scheme().toLower());
        kept.setHost(url.host());
        kept.setPath(url.path());
        return kept.toString();
    }
    const QString resolved = QFileInfo(path).canonicalFilePath();
    const QString form = resolved.isEmpty() ? QDir::cleanPath(path) : resolved;
    return caseInsensitiveFileSystem ? form.toLower() : form;
}

} // namespace corvane::BrainFileHub
