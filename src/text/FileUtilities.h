#pragma once

#include <QString>
#include <QStringList>
#include <QUrl>

#include <functional>
#include <optional>

namespace corvane {

/// Files whose names end with `suffix` (case-sensitive) at or below `path`, in walk order. Names
/// beginning with "." (hidden on Linux) are skipped, files in folders whose path contains
/// ".trash" are never collected. A single file path gives itself when it qualifies.
QStringList searchForFiles(const QString& path, const QString& suffix = QStringLiteral(".md"));

/// What opening a file needs from the program: the brains folder and the desktop's opener.
struct FileOpener
{
    QString brainsFolder;
    /// Opens an address with the desktop's default application; false when nothing opened it.
    std::function<bool(const QUrl&)> openUrl;
};

/// Opens a web address, a local path, or (with `isZoomFile`) the Markdown copy of a recording.
/// Note-app identifiers ("x-coredata:") name notes of an app that Linux does not have: nothing
/// opens, and false says so.
bool openFile(const QString& filePath, const FileOpener& opener, bool isZoomFile = false);

/// The Markdown summary of a meeting's transcript or recording under "CorvaneZoomFiles", named by
/// the file's folder and path: "<folder>/<parent path with '/' and '.' as '_'>/<file name>.md".
QString generateZoomFilePath(const QString& recordingPath, const QString& brainsFolder);
/// The recording's path below "CorvaneZoomFiles" with the extension ".md", when that file exists.
/// A path that would lead outside that folder gives nothing.
std::optional<QString> transformZoomFilePath(const QString& recordingPath, const QString& brainsFolder);

/// True when the text contains "http://" or "https://".
bool isURL(const QString& text);
/// The last component of the path.
QString getFileName(const QString& path);
/// `text` as it may go to a service that is not the user's model (a search engine, a web service
/// a workflow calls): every path of a file on this computer in it is reduced to the file's name.
/// The folders name the user and how they keep their files; the name is what tells the service
/// what the file is about. Web addresses are left as they are.
QString withoutLocalPaths(const QString& text);
/// The text with each line that names a passage's local file ("Source: /home/…/plan.md") naming the
/// file alone ("Source: plan.md"): what leaves for a model tells no folder, and with it no account
/// name. Other lines, web addresses among them, stay as written.
QString withSourceFileNamesOnly(const QString& text);
/// True for the extensions pdf, docx and doc (any case).
bool isPDFOrDocxFile(const QString& path);
/// The extension in lower case, or nothing.
std::optional<QString> getFileExtension(const QString& path);

/// The space the folder's items take on disk (allocated blocks), in KiB rounded down; 0 for a
/// folder that cannot be read.
qint64 folderSize(const QString& path);

/// Repairs "index.faiss" and "index.json" of a brain folder with `fixPermsIfNeeded`.
void ensureBrainIndexPermissions(const QString& brainRootPath);
/// Clears the file's extended attributes and gives it mode 0644 (owner read-write, others
/// read-only); a missing file is left alone. Failures are ignored.
void fixPermsIfNeeded(const QString& path);

QStringList listXattrs(const QString& path);
bool removeXattr(const QString& name, const QString& path);
void clearAllXattrs(const QString& path);

/// A name safe as one file name: separators, reserved and control characters and spaces become
/// "_", composed Unicode, no leading or trailing "." or "_", at most 255 UTF-8 bytes; "untitled"
/// when nothing is left.
QString sanitizedFileName(const QString& text);

} // namespace corvane
