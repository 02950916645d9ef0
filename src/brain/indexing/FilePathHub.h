#pragma once

#include <QString>

#include <functional>
#include <optional>

namespace corvane {

/// Where brain data lives on disk: the brains folder (in the cloud folder when the user keeps
/// brains there and it is available, else in the program's own data folder) and, per brain, its
/// index folder, vector file and progress file, all named by the brain's safe name so that no
/// brain name reaches outside the brains folder. Stateless apart from its configuration; callable
/// from any thread.
class FilePathHub
{
public:
    struct Locations
    {
        /// The program's data folder ("Corvane" in the user's data folder in the program).
        QString appDirectory;
        /// The cloud "Documents/brains" folder, or nothing when no cloud folder is available.
        std::function<std::optional<QString>()> cloudBrainsFolder;
        /// The setting "brainStorage": true keeps brains in the cloud folder.
        std::function<bool()> brainStorage;
    };

    explicit FilePathHub(Locations locations);
    virtual ~FilePathHub() = default;

    /// The folders of the running program: the user's data folder, no cloud folder.
    static Locations defaultLocations(std::function<bool()> brainStorage);

    /// The brains folder; created when missing (a failure is logged and the path still returned).
    virtual QString getBrainsDirectory() const;
    const QString& getAppDirectory() const { return m_locations.appDirectory; }
    /// The local brains folder whatever the storage setting; created when missing.
    QString getLocalDocsURLString() const;
    std::optional<QString> getiCloudDocsURLString() const;

    /// "<brains>/<safe name>_faiss_index_corvane"; not created here.
    QString getFaissIndexCorvanePath(const QString& brainName) const;
    /// The vector file inside the index folder.
    QString getFaissFilePath(const QString& brainName) const;
    /// "<brains>/<safe name>_progress", beside the index folder.
    QString getProgressPath(const QString& brainName) const;

private:
    Locations m_locations;
};

namespace indexing {

/// Removes a deleted brain's index folder and progress file. Only paths that carry their folder's
/// suffix and lie in a "/brains" folder are touched; failures are logged, never thrown.
void removeFaissFolderAndProgressFile(const FilePathHub& paths, const QString& brainName);
/// Removes the file or folder at `path` when the path lies in a "/brains" folder. True when
/// something was removed.
bool removeFolder(const QString& path);

} // namespace indexing

} // namespace corvane
