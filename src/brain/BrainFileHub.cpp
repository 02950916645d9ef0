#include "brain/BrainFileHub.h"

#include "foundation/DebugLog.h"

#include <QDir>
#include <QFileInfo>
#include <QScopeGuard>
#include <QSet>
#include <QUrl>

#include <cerrno>
#include <cstdlib>
#include <memory>

#include <sys/stat.h>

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
    /// The chosen folder as its links resolve: what a link may lead to.
    QString root;
    QList<SkippedEntry> skipped;
    /// The chosen path itself is at depth 0: only its own failure fails the walk.
    int depth = 0;
};

/// Read off the entry itself: a link that leads round in a circle has no target to describe it.
bool isLink(const QFileInfo& entry)
{
    struct stat status
    {
    };
    return ::lstat(QFile::encodeName(entry.absoluteFilePath()).constData(), &status) == 0 && S_ISLNK(status.st_mode);
}

bool isInside(const QString& path, const QString& root)
{
    if (root.isEmpty()) {
        return false;
    }
    return path == root || path.startsWith(root.endsWith(u'/') ? root : root + u'/');
}

/// Why a link below the chosen folder is not followed, or nothing when it may be.
std::optional<QString> linkProblem(const QFileInfo& link, const Walk& state)
{
    // Resolved here rather than through QFileInfo, which takes a circle of links for an entry that exists.
    const QByteArray local = QFile::encodeName(link.absoluteFilePath());
    errno = 0;
    const std::unique_ptr<char, decltype(&std::free)> resolved(::realpath(local.constData(), nullptr), &std::free);
    if (!resolved) {
        return QString::fromUtf16(errno == ELOOP ? linkLoopReason : linkDanglingReason);
    }
    const QString target = QFile::decodeName(resolved.get());
    if (!isInside(target, state.root)) {
        return QString::fromUtf16(linkOutsideReason);
    }
    const QFileInfo found(target);
    if (found.isDir() && state.onPath.contains(target)) {
        return QString::fromUtf16(linkBackReason);
    }
    if (!found.isDir() && !found.isFile()) {
        return QString::fromUtf16(specialFileReason);
    }
    return std::nullopt;
}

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
    ++state.depth;
    for (const NotesFolderItem& item : *items) {
        Result<std::optional<LocalEntry>> built = walk(item.path, state, item.title);
        if (!built) {
            --state.depth;
            state.onPath.remove(entry.path);
            return built.error();
        }
        if (built->has_value()) {
            entry.children.append(std::move(**built));
        }
    }
    --state.depth;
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
        if (listed && state.depth == 0) {
            return AppError(QStringLiteral("file"), 2, QStringLiteral("A folder of the brain no longer exists."));
        }
        if (listed) {
            // Gone between the listing of its folder and now: the rest of the folder is still there.
            state.skipped.append({ path, QString::fromUtf16(linkDanglingReason) });
            return std::optional<LocalEntry>();
        }
        return std::optional<LocalEntry>(std::move(entry));
    }
    const QString canonical = info.canonicalFilePath();
    // On the walk's path before its entries are looked at, so a link among them back to it is seen.
    state.onPath.insert(canonical);
    const auto leave = qScopeGuard([&state, &canonical] { state.onPath.remove(canonical); });
    QList<QFileInfo> candidates;
    if (listed) {
        QDir dir(path);
        if (!dir.isReadable()) {
            if (state.depth == 0) {
                return AppError(
                    QStringLiteral("file"), 3, QStringLiteral("A folder of the brain could not be listed."));
            }
            state.skipped.append({ path, QString::fromUtf16(unlistableReason) });
            return std::optional<LocalEntry>();
        }
        for (const QFileInfo& child :
            dir.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System, QDir::Unsorted)) {
            if (child.fileName().startsWith(u'.') || archiveExtensions.contains(child.suffix().toLower())
                || isIgnored(child.filePath(), state.ignored)) {
                continue;
            }
            // A link may lead anywhere on the computer; what lies outside the folder the user chose
            // was never given to the brain, and its text would be sent on with the folder's.
            if (isLink(child)) {
                if (std::optional<QString> problem = linkProblem(child, state)) {
                    state.skipped.append({ child.filePath(), std::move(*problem) });
                    continue;
                }
            } else if (!child.isDir() && !child.isFile()) {
                // A pipe or a device would hold its reader for as long as it has no end.
                state.skipped.append({ child.filePath(), QString::fromUtf16(specialFileReason) });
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
    ++state.depth;
    for (const QFileInfo& child : candidates) {
        Result<std::optional<LocalEntry>> built = walk(child.filePath(), state);
        if (!built) {
            --state.depth;
            return built.error();
        }
        if (built->has_value()) {
            entry.children.append(std::move(**built));
        }
    }
    --state.depth;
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
    Walk state { ignoredFiles, integrationType, notes, {}, QFileInfo(path).canonicalFilePath(), {} };
    Result<std::optional<LocalEntry>> walked = walk(path, state);
    if (!state.skipped.isEmpty()) {
        print("The folder walk left out entries: ", state.skipped.size());
        if (walked && walked->has_value()) {
            (*walked)->skipped = std::move(state.skipped);
        }
    }
    return walked;
}

QString describeSkipped(const QList<SkippedEntry>& skipped)
{
    if (skipped.isEmpty()) {
        return {};
    }
    // Names alone: the folder is the user's own choice, and its whole path would drown the reason.
    constexpr qsizetype named = namedSkipped;
    QStringList parts;
    for (qsizetype i = 0; i < std::min(named, skipped.size()); ++i) {
        QString reason = skipped[i].reason;
        while (reason.endsWith(u'.')) {
            reason.chop(1);
        }
        parts.append(u'\u201c' + QFileInfo(skipped[i].path).fileName() + QStringLiteral("\u201d (") + reason + u')');
    }
    QString sentence = skipped.size() == 1
        ? QStringLiteral("1 entry of the folder was not added: ")
        : QString::number(skipped.size()) + QStringLiteral(" entries of the folder were not added: ");
    sentence += parts.join(QStringLiteral(", "));
    if (skipped.size() > named) {
        const qsizetype more = skipped.size() - named;
        sentence += QStringLiteral(" and %1 more").arg(more);
    }
    return sentence + u'.';
}

QString listSkipped(const QList<SkippedEntry>& skipped, const QStringList& chosen)
{
    QStringList lines;
    for (const SkippedEntry& entry : skipped) {
        QString shown = entry.path;
        for (const QString& picked : chosen) {
            const QString folder = QDir::cleanPath(picked);
            if (entry.path == folder || entry.path.startsWith(folder + u'/')) {
                shown = QDir(QFileInfo(folder).path()).relativeFilePath(entry.path);
                break;
            }
        }
        QString reason = entry.reason;
        while (reason.endsWith(u'.')) {
            reason.chop(1);
        }
        lines.append(shown + QStringLiteral(" (") + reason + u')');
    }
    return lines.join(u'\n');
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
