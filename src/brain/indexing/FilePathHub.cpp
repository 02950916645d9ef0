/*
 * Decides where the brains live on disk, builds the paths of each brain's index and progress
 * entries, and deletes those entries. Every brain path starts from getBrainsDirectory, which picks
 * the cloud or the local folder anew on each call, so a path follows the storage choice of that
 * moment. Asking for a path is not a pure lookup: the folder chosen is created when it is missing.
 */
#include "brain/indexing/FilePathHub.h"

#include "foundation/DebugLog.h"
#include "foundation/PrivateFiles.h"
#include "store/BrainRecords.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace corvane {

namespace {
void ensureBrainsFolder(const QString& path)
{
    // A failed creation returns early, as there is no folder whose permissions could be narrowed.
    if (!QFileInfo::exists(path)) {
        print("CREATING DIR");
        if (!makePrivateFolder(path)) {
            print("Could not create the brains folder");
            return;
        }
    }
    // The brains hold the user's documents: whatever a store makes in them before its first save
    // (with the process's usual modes) is out of other users' reach through this folder, whoever
    // made the folder first.
    constexpr QFileDevice::Permissions others = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup
        | QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;
    // Touches the folder only when group or others hold some right: 0755 becomes 0700, while 0700
    // is left as it is.
    if (QFile::permissions(path) & others) {
        QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }
}
} // namespace

FilePathHub::FilePathHub(Locations locations)
    : m_locations(std::move(locations))
{ }

FilePathHub::Locations FilePathHub::defaultLocations(std::function<bool()> brainStorage)
{
    Locations locations;
    // The generic data location has no application name appended by Qt, so the program's folder is
    // added here.
    locations.appDirectory
        = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/Corvane");
    locations.brainStorage = std::move(brainStorage);
    return locations;
}

QString FilePathHub::getBrainsDirectory() const
{
    // brainStorage is asked only once a cloud folder is at hand; an unset callback counts as a no
    // and leads to the local folder.
    if (std::optional<QString> cloud = getiCloudDocsURLString();
        cloud && m_locations.brainStorage && m_locations.brainStorage()) {
        return *cloud;
    }
    print("[FilePathHub] NO icloud URL, using local");
    return getLocalDocsURLString();
}

QString FilePathHub::getLocalDocsURLString() const
{
    const QString local = m_locations.appDirectory + QStringLiteral("/brains");
    ensureBrainsFolder(local);
    return local;
}

std::optional<QString> FilePathHub::getiCloudDocsURLString() const
{
    if (!m_locations.cloudBrainsFolder) {
        return std::nullopt;
    }
    std::optional<QString> folder = m_locations.cloudBrainsFolder();
    // A folder that is missing and cannot be made counts as no cloud at all, so getBrainsDirectory
    // falls back to the local one.
    if (folder && !QFileInfo::exists(*folder) && !makePrivateFolder(*folder)) {
        return std::nullopt;
    }
    return folder;
}

QString FilePathHub::getFaissIndexCorvanePath(const QString& brainName) const
{
    return getBrainsDirectory() + u'/' + brainIndexFolderName(removeSpecialCharsFromString(brainName));
}

QString FilePathHub::getFaissFilePath(const QString& brainName) const
{
    return getFaissIndexCorvanePath(brainName) + QStringLiteral("/index.faiss");
}

QString FilePathHub::getProgressPath(const QString& brainName) const
{
    return getBrainsDirectory() + u'/' + brainProgressFileName(removeSpecialCharsFromString(brainName));
}

namespace indexing {

// Takes single files as well as folders, and returns true only when something was really removed;
// a path that does not exist gives false.
bool removeFolder(const QString& path)
{
    if (!path.contains(u"/brains")) {
        return false;
    }
    const QFileInfo info(path);
    bool removed = false;
    // A link to a folder must not reach removeRecursively, which would empty the folder it points
    // to. The branch below removes the link itself, and asks isSymLink too because exists() is
    // false for a link whose target is gone.
    if (info.isDir() && !info.isSymLink()) {
        removed = QDir(path).removeRecursively();
    } else if (info.exists() || info.isSymLink()) {
        removed = QFile::remove(path);
    }
    print(removed ? QStringLiteral("Folder deleted successfully.")
                  : QStringLiteral("An error occurred while deleting the folder: not removed"));
    return removed;
}

void removeFaissFolderAndProgressFile(const FilePathHub& paths, const QString& brainName)
{
    const QString folder = paths.getFaissIndexCorvanePath(brainName);
    // A brain whose name reduces to nothing would name the brains folder's own entries; the suffix
    // check keeps the removal to the brain's own folder.
    if (!folder.contains(u"_faiss_index_corvane")) {
        return;
    }
    // The result is not looked at, so the progress entry is still removed when the index folder is
    // missing or cannot be deleted.
    removeFolder(folder);
    const QString progress = paths.getProgressPath(brainName);
    if (progress.contains(u"_progress")) {
        removeFolder(progress);
    }
}

} // namespace indexing

} // namespace corvane
