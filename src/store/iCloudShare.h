#pragma once

#include "platform/CloudDatabase.h"
#include "store/BrainArchive.h"
#include "store/Entities.h"

#include <QMap>
#include <QObject>
#include <QUrl>

#include <QCoro/QCoroTask>

#include <functional>
#include <optional>

namespace corvane {

class AlertService;
class ObjectStore;
class UserDefaults;

/// What brain sharing needs from the rest of the program.
struct ShareServices
{
    CloudDatabase* cloud = nullptr;
    ObjectStore* mainStore = nullptr;
    UserDefaults* defaults = nullptr;
    /// The folder that holds every brain folder and brain archive.
    QString brainsDirectory;
    /// Provider name -> embedding model ids the user can use (`getEmbeddingProvider`).
    std::function<QMap<QString, QStringList>()> embeddingProviders;
    /// Questions to the user (confirming the end of a share); GUI thread.
    AlertService* alerts = nullptr;
    /// The error window (title, message); GUI thread.
    std::function<void(const QString& title, const QString& message)> showError;
    /// Opens the main window on a received brain; GUI thread.
    std::function<void(const QString& brainName)> openBrain;
    /// Refreshes the application's brain list after a brain was received; GUI thread.
    std::function<void()> buildBrains;
    /// The default brain instruction given to received brains.
    QString genericSystemMessage;
    brainarchive::Limits limits;
};

/// Sharing a brain with other users through the cloud database, and receiving brains shared with
/// this user. One short-lived object per action, on the GUI thread. Each operation is a task that
/// ends exactly once, failures included.
///
/// A shared brain is one "ShareFile" record in the zone "ShareData" of the owner's private
/// database, named after the brain's id (two brains of the same name never meet), holding the
/// brain's index files as an archive and the few settings the receiver needs, plus a read-only
/// share rooted at it.
class iCloudShare : public QObject
{
    Q_OBJECT
public:
    /// `recordName` keys the brain's record (its `brainId`); receivers and the launch pass empty
    /// values.
    iCloudShare(ShareServices services, QString brainName, QString modelName, QString contextToken,
        QString providerName, QString recordName = {}, QObject* parent = nullptr);

    static inline const QString zoneName = QStringLiteral("ShareData");
    static inline const QString recordType = QStringLiteral("ShareFile");
    static inline const QString shareType = QStringLiteral("com.vostan.corvane.brain");
    static inline const QString tokenKey = QStringLiteral("iCloudDBChangeToken");
    static inline const QString bm25Model = QStringLiteral("bm25-full-text-search");
    static constexpr qint32 defaultContextToken = 2867;

    // Zone, subscription and change tokens.
    /// Saves the zone once per installation ("isZoneCreated"); a failure is retried next time.
    QCoro::Task<bool> createZoneIfNeeded();
    /// Saves the "sharedChanges" subscription once ("didCreateBrainSharedSubscription").
    QCoro::Task<bool> setupSubscription();
    /// An empty token removes the key.
    void setServerChangeToken(const QByteArray& token, const QString& key);
    QByteArray serverChangeToken(const QString& key) const;
    /// The token key of one zone of the shared database; zones of different owners get their own.
    static QString zoneTokenKey(const CloudZoneId& zone);
    /// Allocated size in KiB of a folder's direct files; nothing for a plain file, 0 when missing.
    static std::optional<qint64> directorySize(const QString& folder);

    // Sending.
    /// Packs the brain's index files into "<folder>.zip" beside its folder.
    std::optional<QString> compressBrain();
    /// The share URL of the brain, creating record and share when needed; `updateFile` re-packs
    /// the archive of an existing record. Nothing on any failure.
    QCoro::Task<std::optional<QUrl>> generateShareURL(bool updateFile = true);
    /// Ends the share for every participant; false when the record could not be deleted.
    QCoro::Task<bool> stopSharing();
    /// The share's participants except the owner; empty when the brain is not shared; nothing
    /// when the cloud could not say.
    QCoro::Task<std::optional<QList<CloudParticipant>>> getParticipants();

    // Receiving.
    /// Accepts an invitation and turns its record into a local brain.
    QCoro::Task<std::optional<BrainItemNew>> setupiCloudReceiver(QUrl shareUrl);
    QCoro::Task<std::optional<BrainItemNew>> setupSharedRecord(CloudRecordId recordId);
    /// Walks the shared database's changes since the last token and refreshes received brains.
    QCoro::Task<void> receiveZoneChanges();
    QCoro::Task<void> fetchZoneChanges(CloudZoneId zone);
    /// Creates the local brain of a received record, or refreshes the one received before from
    /// the same record. The archive is unpacked and checked in a fresh folder first; an existing
    /// brain's folder is swapped only once the new one is complete.
    QCoro::Task<std::optional<BrainItemNew>> createOrUpdateBrain(CloudRecord record, QString fileURL);

    const QString& brainName() const { return m_brainName; }

private:
    CloudRecordId recordId() const;
    QString brainFolder() const;
    QCoro::Task<std::optional<QUrl>> createOrModifyShare(CloudRecord record);
    QCoro::Task<void> receiveZoneChangesOnce(bool mayRestart);
    QCoro::Task<void> fetchZoneChangesOnce(CloudZoneId zone, bool mayRestart);

    ShareServices m_services;
    QString m_brainName;
    QString m_modelName;
    QString m_contextToken;
    QString m_providerName;
    QString m_recordName;
};

} // namespace corvane
