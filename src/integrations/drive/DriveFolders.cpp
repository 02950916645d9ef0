#include "integrations/drive/DriveFolders.h"

#include "foundation/DebugLog.h"
#include "integrations/IntegrationSource.h"

namespace corvane::drivefolders {

namespace {
DriveFilePick filePick(const DriveItem& item)
{
    return { item.id, item.name, item.mimeType };
}

DriveFolderPick folderPick(const DriveItem& item)
{
    DriveFolderPick folder;
    folder.id = item.id;
    folder.name = item.name;
    return folder;
}

struct Walk
{
    int folders = 0;
};

// Not a lambda: the walk recurses through coroutines that take everything by value.
QCoro::Task<Result<DriveFolderPick>> walkFolder(
    DriveClient client, DriveFolderPick folder, int depth, std::shared_ptr<Walk> walk, CancelToken token)
{
    if (depth >= maxDepth || ++walk->folders > maxFolders) {
        // A tree cut short would read as files deleted: the walk fails and nothing changes.
        co_return integrationError(IntegrationError::Remote,
            QStringLiteral("The Drive folder holds more than %1 folders or more than %2 levels of them; it was not "
                           "read, so nothing of it changes.")
                .arg(maxFolders)
                .arg(maxDepth));
    }
    auto listing = client.listChildren(folder.id, token);
    Result<QList<DriveItem>> items = co_await std::move(listing);
    if (!items) {
        co_return items.error();
    }
    folder.children.clear();
    folder.files.clear();
    for (const DriveItem& item : std::as_const(*items)) {
        if (item.isFolder()) {
            auto below = walkFolder(client, folderPick(item), depth + 1, walk, token);
            Result<DriveFolderPick> child = co_await std::move(below);
            if (!child) {
                co_return child.error();
            }
            folder.children.append(*child);
        } else {
            folder.files.append(filePick(item));
        }
    }
    folder.hasChildren = !folder.children.isEmpty();
    co_return folder;
}
} // namespace

QCoro::Task<Result<DriveFolderPick>> topLevel(DriveClient client)
{
    auto listing = client.listChildren(QStringLiteral("root"));
    Result<QList<DriveItem>> items = co_await std::move(listing);
    if (!items) {
        print("Google Drive folder listing error: ", items.error());
        co_return items.error();
    }
    DriveFolderPick root;
    root.id = QStringLiteral("root");
    root.name = QStringLiteral("My Drive");
    for (const DriveItem& item : std::as_const(*items)) {
        if (item.isFolder()) {
            root.children.append(folderPick(item));
        } else {
            root.files.append(filePick(item));
        }
    }
    root.hasChildren = !root.children.isEmpty();
    co_return root;
}

QCoro::Task<Result<QList<DriveFolderPick>>> subfolders(DriveClient client, QString folderId)
{
    auto listing = client.listChildren(std::move(folderId));
    Result<QList<DriveItem>> items = co_await std::move(listing);
    if (!items) {
        co_return items.error();
    }
    QList<DriveFolderPick> folders;
    for (const DriveItem& item : std::as_const(*items)) {
        if (item.isFolder()) {
            folders.append(folderPick(item));
        }
    }
    co_return folders;
}

QCoro::Task<Result<QList<DriveFolderPick>>> withContent(DriveClient client, QStringList ids, CancelToken token)
{
    QList<DriveFolderPick> folders;
    std::optional<AppError> firstError;
    auto walk = std::make_shared<Walk>();
    for (const QString& id : std::as_const(ids)) {
        DriveFolderPick folder;
        folder.id = id;
        if (id == u"root") {
            folder.name = QStringLiteral("My Drive");
        } else {
            auto reading = client.file(id, token);
            const Result<DriveItem> record = co_await std::move(reading);
            if (!record) {
                print("Failed to fetch details for a Drive folder: ", record.error());
                firstError = firstError.value_or(record.error());
                continue;
            }
            folder.name = record->name;
        }
        auto walking = walkFolder(client, folder, 0, walk, token);
        Result<DriveFolderPick> read = co_await std::move(walking);
        if (token.isCancelled()) {
            co_return read ? AppError(
                httpErrorDomain, int(HttpError::Cancelled), QStringLiteral("The Drive listing was cancelled."))
                           : read.error();
        }
        if (!read) {
            print("Failed to fetch details for a Drive folder: ", read.error());
            firstError = firstError.value_or(read.error());
            continue;
        }
        folders.append(*read);
    }
    if (folders.isEmpty() && firstError) {
        co_return *firstError;
    }
    co_return folders;
}

} // namespace corvane::drivefolders
