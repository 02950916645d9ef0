/*
 * Downloads on-device model files, checks them, puts them in place and deletes them again,
 * reporting progress and outcome to observers. A model may need two files, so state is kept per
 * key: the model id for the main file, and the id plus a suffix for its vocabulary. downloadModel
 * refuses what cannot run, then startFile registers each key with a cancel token and launches one
 * of two coroutines. Both end in finishTransfer, which records any error, unregisters the key and
 * lets checkAndUpdateModelDownloadState announce the result once neither key is left. The maps
 * keyed this way are the shared state, and sendWillChange goes before changes that observers can
 * see.
 */
#include "ai/offline/OfflineModelDownloadManager.h"

#include "ai/offline/ModelArchive.h"
#include "foundation/DebugLog.h"
#include "foundation/HttpClient.h"
#include "foundation/NetworkAddress.h"
#include "foundation/PrivateFiles.h"
#include "foundation/Tasks.h"
#include "platform/Clock.h"

#include <QDir>
#include <QFileInfo>
#include <QStorageInfo>
#include <QUuid>

#include <cmath>
#include <limits>

namespace corvane {

namespace {

// Free space demanded beyond the model's own size: 1,073,741,824 bytes.
constexpr qint64 spaceMargin = 1LL << 30;
const QString vocabSuffix = QStringLiteral("_vocab");

// Maps both keys of a model to its id: "m1" and "m1_vocab" each give "m1".
QString baseIdOf(QString key)
{
    return key.remove(vocabSuffix);
}

// Code 6 carries meaning beyond its text: finishTransfer reads it back as a failed verification,
// so it must not be given to another kind of failure.
AppError fileError(const QString& message, int code = 1)
{
    return AppError(downloadManagerErrorDomain, code, message);
}

/// Puts a finished download in place: a plain file is renamed over the destination; a model
/// package is unpacked beside it and checked. Runs on a worker thread: a model archive may be a
/// gigabyte.
Result<void> placeDownloaded(
    const QString& downloaded, const QString& destination, bool archive, std::optional<QString> sha256)
{
    // The checksum is compared before anything at the destination is touched, so a mismatch leaves
    // a file already there as it was. Hex digits may be in either case. This function only returns
    // the error; transfer removes the rejected download afterwards.
    if (sha256) {
        Result<QString> actual = fileSha256(downloaded);
        if (!actual) {
            return actual.error();
        }
        if (actual->compare(*sha256, Qt::CaseInsensitive) != 0) {
            return fileError(
                QStringLiteral("The downloaded file does not match its published checksum, so it was deleted."), 6);
        }
    }
    const QString folder = QFileInfo(destination).absolutePath();
    makePrivateFolder(folder);
    if (!archive) {
        // QFile::rename does not overwrite, so a file already at the destination has to go first
        // or the move would fail.
        QFile::remove(destination);
        if (!QFile::rename(downloaded, destination)) {
            return fileError(QStringLiteral("The downloaded file could not be moved into place."));
        }
        return {};
    }
    // The destination may be a package folder or a plain file, and each call handles one of the
    // two. Clearing it keeps files of an earlier package from mixing with the newly unpacked ones.
    QDir(destination).removeRecursively();
    QFile::remove(destination);
    // Archives made on macOS can carry this side folder. It is removed before unpacking, in case
    // one was left behind, and again afterwards, so that only the package stays in the models
    // folder.
    QDir(QDir(folder).filePath(QStringLiteral("__MACOSX"))).removeRecursively();
    Result<void> extracted = extractModelArchive(downloaded, folder);
    QFile::remove(downloaded);
    QDir(QDir(folder).filePath(QStringLiteral("__MACOSX"))).removeRecursively();
    // A failed extraction may have written part of the package; that part is removed so it cannot
    // pass for a downloaded model.
    if (!extracted) {
        QDir(destination).removeRecursively();
        return extracted;
    }
    // The archive is unpacked into the parent folder, not into the destination, so the package
    // inside must bear exactly the destination's name. An archive holding "B.mlpackage" for a
    // destination of "A.mlpackage" fails here with code 3.
    const QFileInfo placed(destination);
    if (!placed.exists()) {
        return fileError(QStringLiteral("Extraction succeeded but .mlpackage not found at expected path"), 3);
    }
    if (!placed.isDir()) {
        return fileError(QStringLiteral(".mlpackage exists but is not a directory"), 4);
    }
    return {};
}

} // namespace

// Units are decimal and kilobytes are cut, not rounded: 1,500,000 gives "1.5 MB/s" and 999,999
// gives "999 KB/s".
QString OfflineDownloadProgress::downloadSpeedFormatted() const
{
    const qint64 bytes = qint64(downloadSpeed);
    if (bytes >= 1000 * 1000) {
        return QString::number(double(bytes) / 1e6, 'f', 1) + QStringLiteral(" MB/s");
    }
    return QString::number(bytes / 1000) + QStringLiteral(" KB/s");
}

QString OfflineDownloadProgress::estimatedTimeRemainingFormatted() const
{
    // reportProgress stores infinity while no speed is known. It must be caught before the cast
    // below, since converting it to an integer is undefined.
    if (!std::isfinite(estimatedTimeRemaining)) {
        return QStringLiteral("Calculating...");
    }
    // 45 seconds gives "45s" and 65 gives "1:05". For 3725, h is 1, m is 62 - 60 = 2 and sec is 5,
    // which gives "1:02:05".
    const qint64 s = qint64(estimatedTimeRemaining);
    const qint64 h = s / 3600;
    const qint64 m = s / 60 - h * 60;
    const qint64 sec = s % 60;
    if (s < 3600) {
        return m <= 0 ? QStringLiteral("%1s").arg(sec)
                      : QStringLiteral("%1:%2").arg(m).arg(sec, 2, 10, QLatin1Char('0'));
    }
    return QStringLiteral("%1:%2:%3").arg(h).arg(m, 2, 10, QLatin1Char('0')).arg(sec, 2, 10, QLatin1Char('0'));
}

QString DownloadError::description() const
{
    switch (kind) {
    case DownloadErrorKind::networkError:
        return QStringLiteral("Network error: ") + (underlying ? underlying->message() : QString());
    case DownloadErrorKind::fileSystemError:
        return QStringLiteral("File system error: ") + (underlying ? underlying->message() : QString());
    case DownloadErrorKind::invalidURL:
        return QStringLiteral("Invalid download URL");
    case DownloadErrorKind::downloadCancelled:
        return QStringLiteral("Download was cancelled");
    case DownloadErrorKind::insufficientSpace:
        return QStringLiteral("Not enough disk space available");
    case DownloadErrorKind::modelAlreadyDownloaded:
        return QStringLiteral("Model is already downloaded");
    case DownloadErrorKind::noDownload:
        return QStringLiteral("This model has no download for this computer yet.");
    case DownloadErrorKind::uncheckedVocabulary:
        return QStringLiteral(
            "This model's vocabulary file has no published checksum to check it against, so it is not downloaded.");
    case DownloadErrorKind::verificationFailed:
        return underlying ? underlying->message() : QStringLiteral("The downloaded file is not the published one.");
    case DownloadErrorKind::refusedAddress:
        return refusedModelAddressMessage();
    }
    return QString();
}

OfflineModelDownloadManager::OfflineModelDownloadManager(const OfflineModelCatalogue* catalogue, HttpClient* http,
    std::shared_ptr<const Clock> clock, FreeSpace freeSpace, QObject* parent)
    : ObservableObject(parent)
    , m_catalogue(catalogue)
    , m_http(http)
    , m_clock(std::move(clock))
    , m_freeSpace(std::move(freeSpace))
{
    // Without a supplied probe, free space is read from the volume that holds the home folder.
    if (!m_freeSpace) {
        m_freeSpace = [] {
            return QStorageInfo(QDir::homePath()).bytesAvailable();
        };
    }
    m_catalogue->createLocalDirectories();
}

QDateTime OfflineModelDownloadManager::now() const
{
    return m_clock ? m_clock->now() : QDateTime::currentDateTimeUtc();
}

// True while either file of the model is in transfer, so a model whose main file has arrived still
// counts until its vocabulary is done.
bool OfflineModelDownloadManager::isDownloading(const QString& modelId) const
{
    return m_tasks.contains(modelId) || m_tasks.contains(modelId + vocabSuffix);
}

std::optional<OfflineDownloadProgress> OfflineModelDownloadManager::getDownloadProgress(const QString& key) const
{
    const auto found = m_activeDownloads.find(key);
    return found != m_activeDownloads.end() ? std::optional<OfflineDownloadProgress>(found->second) : std::nullopt;
}

bool OfflineModelDownloadManager::hasEnoughDiskSpace(const OfflineModel& model) const
{
    // Zero or a negative answer, which QStorageInfo gives for a volume it cannot read, counts as
    // no room. The comparison is strict: a model of 2,000,000,000 bytes needs more than
    // 3,073,741,824 free.
    const qint64 free = m_freeSpace();
    return free > 0 && model.fileSizeBytes + spaceMargin < free;
}

// Gives the error worth showing for a model, its main file's before its vocabulary's. A running
// download hides errors, and "already downloaded" and "cancelled" are recorded but not reported as
// failures.
std::optional<DownloadError> OfflineModelDownloadManager::failureOf(const QString& modelId) const
{
    if (isDownloading(modelId)) {
        return std::nullopt;
    }
    for (const QString& key : { modelId, QString(modelId + vocabSuffix) }) {
        const auto failed = m_downloadErrors.find(key);
        if (failed != m_downloadErrors.end() && failed->second.kind != DownloadErrorKind::modelAlreadyDownloaded
            && failed->second.kind != DownloadErrorKind::downloadCancelled) {
            return failed->second;
        }
    }
    return std::nullopt;
}

// Keeps one error per key, the newest replacing the one before. It emits no start or end signal,
// so callers that have announced a start must see to the end themselves.
void OfflineModelDownloadManager::record(const QString& key, DownloadError error)
{
    sendWillChange();
    m_downloadErrors[key] = std::move(error);
}

// The checks run from the most specific answer to the most general, and the first that applies
// decides the recorded error. A second request during a running download is only logged, so it
// leaves that download's state alone.
void OfflineModelDownloadManager::downloadModel(const OfflineModel& model)
{
    if (m_catalogue->isDownloaded(model)) {
        record(model.id, DownloadError { DownloadErrorKind::modelAlreadyDownloaded });
        return;
    }
    if (isDownloading(model.id)) {
        print(QStringLiteral("Model ") + model.id + QStringLiteral(" is already being downloaded"));
        return;
    }
    // Nothing is announced for a transfer that cannot run: a screen told "download started"
    // would wait for a download that never comes.
    const QUrl address(model.modelDownloadURL, QUrl::StrictMode);
    // Tested before the address is judged, so an entry with no download reports noDownload rather
    // than invalidURL.
    if (model.modelDownloadURL.isEmpty()) {
        record(model.id, DownloadError { DownloadErrorKind::noDownload });
        return;
    }
    // Plain http passes this test on purpose of the next one: hasRefusedAddress then reports it as
    // a refused address when it points to another computer.
    if (!address.isValid() || address.host().isEmpty()
        || (address.scheme() != u"https" && address.scheme() != u"http")) {
        record(model.id, DownloadError { DownloadErrorKind::invalidURL });
        return;
    }
    if (model.hasRefusedAddress()) {
        print(QStringLiteral("Refused the download address of ") + model.id);
        record(model.id, DownloadError { DownloadErrorKind::refusedAddress });
        return;
    }
    // A vocabulary is checked as the model file is: one whose checksum is not known is not
    // fetched, rather than used unchecked.
    if (model.hasUncheckedVocabulary()) {
        print(QStringLiteral("Refused the unchecked vocabulary of ") + model.id);
        record(model.id, DownloadError { DownloadErrorKind::uncheckedVocabulary });
        return;
    }
    if (!hasEnoughDiskSpace(model)) {
        record(model.id, DownloadError { DownloadErrorKind::insufficientSpace });
        return;
    }
    sendWillChange();
    // Errors of an earlier attempt must go for both keys: checkAndUpdateModelDownloadState judges
    // success by their absence, so a stale one would turn a completed download into a failed one.
    m_downloadErrors.erase(model.id);
    m_downloadErrors.erase(model.id + vocabSuffix);
    Q_EMIT downloadStarted(model.id, model.name);
    const std::optional<QString> vocabPath = m_catalogue->localVocabPath(model);
    const bool withVocab = model.vocabDownloadURL && vocabPath;
    // Both keys are registered before either transfer can end, so the first to end never takes
    // itself for the last.
    // A model package's listed size is its unpacked one, not its archive's: only a plain file is
    // fetched against its exact size.
    const bool plainFile = !model.modelFileName.endsWith(u".mlpackage");
    // A size of 0 tells startFile not to use the pinned route, so packages and entries without a
    // checkable download go through transfer instead.
    startFile(model.modelDownloadURL, m_catalogue->localModelPath(model), model.id, model.modelSha256,
        model.hasDownload() && plainFile ? model.fileSizeBytes : 0);
    if (withVocab) {
        startFile(*model.vocabDownloadURL, *vocabPath, model.id + vocabSuffix, model.vocabSha256);
    }
}

// Registers one file under its key and launches its transfer without waiting for it. With a known
// size and checksum it takes the pinned route, whose partial file has a predictable path;
// otherwise transfer fetches into a randomly named file.
void OfflineModelDownloadManager::startFile(const QString& address, const QString& destination, const QString& key,
    std::optional<QString> sha256, qint64 pinnedSize)
{
    const QUrl url(address, QUrl::StrictMode);
    if (address.isEmpty() || !url.isValid() || url.host().isEmpty() || !modelMayComeFrom(url)) {
        record(key,
            DownloadError { modelMayComeFrom(url) || address.isEmpty() ? DownloadErrorKind::invalidURL
                                                                       : DownloadErrorKind::refusedAddress });
        // The start was announced: its end is too, so no view waits for a download that never ran.
        QPointer<OfflineModelDownloadManager> self(this);
        // Queued so that it runs after downloadModel has returned. Called directly for a refused
        // model file, it would find no registered key and announce failure before the vocabulary
        // had started, and the vocabulary's end would announce it again.
        QMetaObject::invokeMethod(
            this,
            [self, key] {
                if (self)
                    self->checkAndUpdateModelDownloadState(key);
            },
            Qt::QueuedConnection);
        return;
    }
    print(QStringLiteral("Starting download for ") + key);
    // The same token is stored under the key and handed to the coroutine. On its return the two
    // are compared, so a transfer whose key is gone or holds another token has its result dropped.
    CancelToken token;
    m_tasks[key] = token;
    m_startTimes[key] = now();
    if (pinnedSize > 0 && sha256) {
        // Remembered so that cancelDownload can delete the partial file without knowing the
        // model's paths.
        m_partials[key] = pinnedPartialPath(destination);
        PinnedSource source { url, pinnedSize, *sha256 };
        detach(pinnedTransfer(QPointer<OfflineModelDownloadManager>(this), key, std::move(source), destination, token),
            QStringLiteral("Model download"));
        return;
    }
    detach(transfer(QPointer<OfflineModelDownloadManager>(this), key, url, destination, std::move(sha256), token),
        QStringLiteral("Model download"));
}

void OfflineModelDownloadManager::reportProgress(const QString& key, qint64 written, qint64 expected)
{
    // Progress can still arrive after a cancel; taking it would bring back an entry in
    // m_activeDownloads that unregister had removed.
    if (!m_tasks.contains(key)) {
        return;
    }
    OfflineDownloadProgress entry;
    entry.modelId = key;
    entry.totalBytes = expected;
    entry.downloadedBytes = written;
    entry.progress = expected > 0 ? double(written) / double(expected) : 0;
    const auto started = m_startTimes.find(key);
    const double elapsed = started != m_startTimes.end() ? double(started->second.msecsTo(now())) / 1000.0 : 0;
    // The first report fixes the baseline, so bytes already on disk from an earlier attempt do not
    // inflate the speed. If the first report says 600 MB and one 10 s after the start says 700 of
    // 1000 MB, speed is 100 / 10 = 10 MB/s and 30 s remain. The first report itself yields speed 0
    // and thus an infinite estimate.
    const qint64 fetched = written - m_startBytes.try_emplace(key, written).first->second;
    entry.downloadSpeed = elapsed > 0 ? double(fetched) / elapsed : 0;
    entry.estimatedTimeRemaining = entry.downloadSpeed > 0 ? double(expected - written) / entry.downloadSpeed
                                                           : std::numeric_limits<double>::infinity();
    sendWillChange();
    m_activeDownloads[key] = entry;
}

void OfflineModelDownloadManager::finishTransfer(const QString& key, const CancelToken& token, Result<void> placed)
{
    if (!m_tasks.contains(key) || !(m_tasks.at(key) == token)) {
        // Cancelled: the cancel already unregistered the key and recorded why.
        return;
    }
    if (!placed) {
        const AppError& error = placed.error();
        // Errors of the HTTP domain that concern the local file or a wrong size are not the
        // network's doing, so they are kept out of networkError.
        const bool network = error.domain() == httpErrorDomain && !isHttpError(error, HttpError::File)
            && !isHttpError(error, HttpError::WrongSize);
        const DownloadErrorKind kind
            = isPinnedFileMismatch(error) || (error.domain() == downloadManagerErrorDomain && error.code() == 6)
            ? DownloadErrorKind::verificationFailed
            : network ? DownloadErrorKind::networkError
                      : DownloadErrorKind::fileSystemError;
        print(QStringLiteral("Download of ") + key + QStringLiteral(" failed: ") + error.message());
        record(key, DownloadError { kind, error });
    } else {
        print(QStringLiteral("Successfully downloaded ") + key);
    }
    // Only the remembered path is dropped here; no file is deleted. deleteModel works the path out
    // anew for that reason.
    m_partials.erase(key);
    // The error is recorded first and the key removed second, because the check that follows
    // returns early while the key is registered and then looks for errors.
    unregister(key);
    checkAndUpdateModelDownloadState(key);
}

// Parameters are taken by value because the coroutine outlives the call that started it. The
// manager must be alive at the start, where its HTTP client is read; after the await it may be
// gone, so self is tested again.
QCoro::Task<void> OfflineModelDownloadManager::pinnedTransfer(QPointer<OfflineModelDownloadManager> self, QString key,
    PinnedSource source, QString destination, CancelToken token)
{
    const auto progress = [self, key](qint64 written, qint64 expected) {
        if (self) {
            self->reportProgress(key, written, expected);
        }
    };
    HttpClient* http = self->m_http;
    auto fetching = fetchPinnedFile(http, std::move(source), destination, progress, token);
    Result<void> placed = co_await std::move(fetching);
    if (self) {
        self->finishTransfer(key, token, std::move(placed));
    }
}

QCoro::Task<void> OfflineModelDownloadManager::transfer(QPointer<OfflineModelDownloadManager> self, QString key,
    QUrl url, QString destination, std::optional<QString> sha256, CancelToken token)
{
    // A vocabulary is never unpacked, whatever its destination is called.
    const bool archive = destination.endsWith(u".mlpackage") && !key.endsWith(vocabSuffix);
    // The temporary file sits in the destination's own folder, so placing it is a rename within
    // one folder, and the random name keeps two attempts from writing to the same file.
    const QString downloaded = QDir(QFileInfo(destination).absolutePath())
                                   .filePath(QStringLiteral(".download-") + QUuid::createUuid().toString(QUuid::Id128));
    HttpRequest request = HttpRequest::get(url);
    request.timeout = std::chrono::hours(1);
    request.inactivityTimeout = std::chrono::seconds(60);
    request.maxResponseBytes = 0;
    request.urlFromOutside = true;
    const auto progress = [self, key](qint64 written, qint64 expected) {
        if (self) {
            self->reportProgress(key, written, expected);
        }
    };
    HttpClient* http = self->m_http;
    auto downloading = http->download(request, downloaded, progress, token);
    Result<HttpResponse> response = co_await std::move(downloading);
    // Checked before placing, so that a download cancelled while it was fetched does not replace
    // what is at the destination. finishTransfer compares the token again, since a cancel can also
    // come while the file is being placed.
    if (!self || !self->m_tasks.contains(key) || !(self->m_tasks.at(key) == token)) {
        // Cancelled: the cancel already unregistered the key and recorded why.
        QFile::remove(downloaded);
        co_return;
    }
    Result<void> placed;
    if (!response) {
        placed = response.error();
    } else {
        // A body cut short can pass for complete: the announced length is checked again.
        const QByteArray announced = response->header("Content-Length");
        bool known = false;
        const qint64 length = announced.toLongLong(&known);
        // With 1000 bytes announced and 900 on disk, the download fails with code 7. A header that
        // is absent or not a number skips this comparison.
        if (known && QFileInfo(downloaded).size() != length) {
            placed = fileError(QStringLiteral("The download ended before the whole file arrived."), 7);
        } else {
            // The work gets copies of the paths and the checksum and does not touch the manager,
            // which may be destroyed while the worker is busy.
            auto placing = offload([downloaded, destination, archive, sha256] {
                return placeDownloaded(downloaded, destination, archive, sha256);
            });
            placed = co_await std::move(placing);
        }
    }
    // After a successful placing the file has already been renamed or removed and this does
    // nothing; it clears up after the failures.
    QFile::remove(downloaded);
    if (self) {
        self->finishTransfer(key, token, std::move(placed));
    }
}

// Leaves m_partials alone: cancelDownload calls this first and then still needs the path of the
// partial file.
void OfflineModelDownloadManager::unregister(const QString& key)
{
    sendWillChange();
    m_tasks.erase(key);
    m_startTimes.erase(key);
    m_startBytes.erase(key);
    m_activeDownloads.erase(key);
}

// Called as each file ends, but announces only at the last one. If "m1" ends while "m1_vocab" is
// registered, it returns; when the vocabulary ends, one signal goes out for "m1", and an error
// under either key makes it downloadFailed.
void OfflineModelDownloadManager::checkAndUpdateModelDownloadState(const QString& key)
{
    const QString base = baseIdOf(key);
    if (m_tasks.contains(base + vocabSuffix) || m_tasks.contains(base)) {
        return;
    }
    if (m_downloadErrors.contains(base) || m_downloadErrors.contains(base + vocabSuffix)) {
        print(QStringLiteral("Download failed for model: ") + base);
        Q_EMIT downloadFailed(base);
    } else {
        print(QStringLiteral("All downloads complete for model: ") + base);
        Q_EMIT downloadCompleted(base);
    }
}

void OfflineModelDownloadManager::cancelDownload(const QString& modelId)
{
    for (const QString& key : { modelId, QString(modelId + vocabSuffix) }) {
        if (auto found = m_tasks.find(key); found != m_tasks.end()) {
            // The token is cancelled before unregister erases the map entry that found points to.
            // With the key gone, the transfer drops its result when it returns.
            found->second.cancel();
            unregister(key);
        }
        // A cancel is the user's "stop": what was fetched is dropped, not kept for a resume.
        if (auto partial = m_partials.find(key); partial != m_partials.end()) {
            QFile::remove(partial->second);
            m_partials.erase(partial);
        }
    }
    // Recorded under the model id even if only the vocabulary was still running; failureOf passes
    // over this kind, so a cancel is not shown as a failure.
    record(modelId, DownloadError { DownloadErrorKind::downloadCancelled });
}

void OfflineModelDownloadManager::deleteModel(const OfflineModel& model)
{
    // A running transfer is stopped first, as it could otherwise put the file back after the
    // deletion.
    if (isDownloading(model.id)) {
        cancelDownload(model.id);
    }
    const QString modelPath = m_catalogue->localModelPath(model);
    // A partial file can remain from an attempt that ended earlier, when m_partials no longer
    // knows of it.
    QFile::remove(pinnedPartialPath(modelPath));
    const QFileInfo modelFile(modelPath);
    if (modelFile.exists()) {
        // A model package is a folder, which QFile::remove cannot delete.
        const bool removed = modelFile.isDir() ? QDir(modelPath).removeRecursively() : QFile::remove(modelPath);
        print(removed ? QStringLiteral("Deleted model file") : QStringLiteral("Failed to delete model file"));
    }
    if (const std::optional<QString> vocab = m_catalogue->localVocabPath(model); vocab && QFileInfo::exists(*vocab)) {
        print(QFile::remove(*vocab) ? QStringLiteral("Deleted vocab file")
                                    : QStringLiteral("Failed to delete vocab file"));
    }
    // The compiled form lies beside the model under the same base name. Only the last suffix is
    // replaced: "a-1.5.mlpackage" leads to "a-1.5.mlmodelc".
    const QString compiled
        = QDir(modelFile.absolutePath()).filePath(modelFile.completeBaseName() + QStringLiteral(".mlmodelc"));
    if (QFileInfo::exists(compiled)) {
        print(QDir(compiled).removeRecursively() ? QStringLiteral("Deleted compiled model cache")
                                                 : QStringLiteral("Failed to delete compiled model cache"));
    }
    sendWillChange();
    // This also clears the downloadCancelled that the cancel above may just have recorded.
    m_downloadErrors.erase(model.id);
}

} // namespace corvane

#include "moc_OfflineModelDownloadManager.cpp"
