#pragma once

#include "ai/offline/OfflineModelCatalogue.h"
#include "foundation/CancelToken.h"
#include "foundation/Observable.h"
#include "foundation/PinnedDownload.h"

#include <QDateTime>
#include <QPointer>

#include <QCoro/QCoroTask>

#include <functional>
#include <map>

namespace corvane {

class Clock;
class HttpClient;

/// How far one file's transfer has come.
struct OfflineDownloadProgress
{
    QString modelId;
    qint64 totalBytes = 0;
    qint64 downloadedBytes = 0;
    double progress = 0;
    double downloadSpeed = 0;
    double estimatedTimeRemaining = 0;

    int progressPercentage() const { return int(progress * 100); }
    QString downloadSpeedFormatted() const;
    /// "Calculating..." until the speed is known; "45s", "2:05", "1:02:05".
    QString estimatedTimeRemainingFormatted() const;
};

enum class DownloadErrorKind
{
    networkError,
    fileSystemError,
    invalidURL,
    downloadCancelled,
    insufficientSpace,
    modelAlreadyDownloaded,
    /// The entry names no download: nothing was started.
    noDownload,
    /// What arrived is not the published file (its size or its checksum); it was deleted.
    verificationFailed,
    /// The address is plain http to another computer: nothing was asked of it.
    refusedAddress,
    /// The vocabulary file has no SHA-256 to check it against: nothing was asked for.
    uncheckedVocabulary,
};

struct DownloadError
{
    DownloadErrorKind kind = DownloadErrorKind::networkError;
    /// The underlying failure of the network and file-system kinds.
    std::optional<AppError> underlying;

    QString description() const;
};

/// Fetches the files of on-device models, checks them (status, size, and the hash the catalogue
/// gives), unpacks model archives off the GUI thread, and says when a model's download started,
/// completed or failed: exactly one end per started download, whatever path it ends on. A model
/// with a pinned download (`OfflineModel::hasDownload`) is fetched with `fetchPinnedFile`: a cut
/// transfer continues where it stopped at the next try, and the file reaches its place only once
/// its size and SHA-256 are the catalogue's. Cancelling drops what was fetched.
///
/// Transfer keys are the model id for the model file and the id with "_vocab" for its vocabulary.
/// GUI thread only.
class OfflineModelDownloadManager : public ObservableObject
{
    Q_OBJECT
public:
    /// Free bytes on the volume the models are stored on.
    using FreeSpace = std::function<qint64()>;

    OfflineModelDownloadManager(const OfflineModelCatalogue* catalogue, HttpClient* http,
        std::shared_ptr<const Clock> clock, FreeSpace freeSpace = FreeSpace(), QObject* parent = nullptr);

    void downloadModel(const OfflineModel& model);
    void cancelDownload(const QString& modelId);
    bool isDownloading(const QString& modelId) const;
    std::optional<OfflineDownloadProgress> getDownloadProgress(const QString& key) const;
    /// Removes the model's files; the caller sets its state.
    void deleteModel(const OfflineModel& model);
    bool hasEnoughDiskSpace(const OfflineModel& model) const;

    const std::map<QString, OfflineDownloadProgress>& activeDownloads() const { return m_activeDownloads; }
    const std::map<QString, DownloadError>& downloadErrors() const { return m_downloadErrors; }
    /// Why the model's last download (its file or its vocabulary) ended without the model, until the
    /// next one starts; none while it runs, after it completed, or when it was cancelled or found
    /// the model already there.
    std::optional<DownloadError> failureOf(const QString& modelId) const;

Q_SIGNALS:
    void downloadStarted(const QString& modelId, const QString& modelName);
    void downloadCompleted(const QString& modelId);
    void downloadFailed(const QString& modelId);

private:
    static QCoro::Task<void> transfer(QPointer<OfflineModelDownloadManager> self, QString key, QUrl url,
        QString destination, std::optional<QString> sha256, CancelToken token);
    static QCoro::Task<void> pinnedTransfer(QPointer<OfflineModelDownloadManager> self, QString key,
        PinnedSource source, QString destination, CancelToken token);
    void startFile(const QString& address, const QString& destination, const QString& key,
        std::optional<QString> sha256, qint64 pinnedSize = 0);
    void reportProgress(const QString& key, qint64 written, qint64 expected);
    void finishTransfer(const QString& key, const CancelToken& token, Result<void> placed);
    void record(const QString& key, DownloadError error);
    void unregister(const QString& key);
    void checkAndUpdateModelDownloadState(const QString& key);
    QDateTime now() const;

    const OfflineModelCatalogue* m_catalogue;
    HttpClient* m_http;
    std::shared_ptr<const Clock> m_clock;
    FreeSpace m_freeSpace;
    std::map<QString, OfflineDownloadProgress> m_activeDownloads;
    std::map<QString, DownloadError> m_downloadErrors;
    std::map<QString, CancelToken> m_tasks;
    std::map<QString, QDateTime> m_startTimes;
    /// The bytes a transfer had at its first report: a resumed one starts from those on disk, and
    /// its speed counts only what it fetched.
    std::map<QString, qint64> m_startBytes;
    /// The unfinished bytes of each running pinned transfer, dropped when it is cancelled.
    std::map<QString, QString> m_partials;
};

} // namespace corvane
