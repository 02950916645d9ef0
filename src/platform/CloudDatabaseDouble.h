#pragma once

#include "platform/CloudDatabase.h"

#include <QHash>
#include <QPointer>

#include <memory>

namespace corvane {

/// Test double of the cloud: one in-memory world that several accounts use at once, so a test
/// can share from one user and receive as another. Answers come at once. Failures can be
/// scripted per operation; change tokens can be expired.
class CloudDatabaseDouble : public CloudDatabase
{
    Q_OBJECT
public:
    struct World;
    static std::shared_ptr<World> newWorld();

    /// One account of `world`; downloaded assets are written below `downloadFolder`.
    CloudDatabaseDouble(std::shared_ptr<World> world, QString userRecordName, std::optional<QString> givenName,
        QString downloadFolder, QObject* parent = nullptr);
    ~CloudDatabaseDouble() override;

    void setSignedIn(bool signedIn) { m_signedIn = signedIn; }
    /// The next call of `operation` (its method name, e.g. "saveRecord") fails with `error`.
    void failNext(const QString& operation, AppError error);
    /// How often an operation was called.
    int calls(const QString& operation) const { return m_calls.value(operation); }
    /// The next use of a non-empty change token is answered with `CloudChangeTokenExpired`.
    void expireTokens();
    /// A stored record of this account's private database, as the cloud holds it.
    std::optional<CloudRecord> storedRecord(const CloudRecordId& id) const;
    /// The bytes stored for a record's asset.
    QByteArray storedAsset(const CloudRecordId& id, const QString& field) const;

    bool hasAccount() const override { return m_signedIn; }
    QCoro::Task<Result<QString>> currentUserRecordName() override;
    QCoro::Task<Result<void>> saveZone(CloudZoneId zone) override;
    QCoro::Task<Result<void>> saveSubscription(CloudScope scope, CloudSubscription subscription) override;
    QCoro::Task<Result<CloudRecord>> fetchRecord(CloudScope scope, CloudRecordId id) override;
    QCoro::Task<Result<CloudRecord>> saveRecord(CloudScope scope, CloudRecord record) override;
    QCoro::Task<Result<void>> deleteRecord(CloudScope scope, CloudRecordId id) override;
    QCoro::Task<Result<CloudShare>> saveRecordWithShare(CloudRecord record, CloudShare share) override;
    QCoro::Task<Result<CloudShare>> fetchShare(CloudScope scope, CloudRecordId shareId) override;
    QCoro::Task<Result<CloudShareMetadata>> acceptShare(QUrl shareUrl) override;
    QCoro::Task<Result<CloudDatabaseChanges>> fetchDatabaseChanges(QByteArray token) override;
    QCoro::Task<Result<CloudZoneChanges>> fetchZoneChanges(
        CloudScope scope, CloudZoneId zone, QByteArray token) override;

private:
    std::optional<AppError> begin(const QString& operation);
    QString ownerOf(CloudScope scope, const CloudZoneId& zone) const;
    bool canRead(const QString& key) const;
    CloudRecord delivered(const QString& key);
    Result<void> storeRecord(const QString& owner, CloudRecord record);
    void announce(const QString& owner, const QString& zone);

    std::shared_ptr<World> m_world;
    QString m_user;
    std::optional<QString> m_givenName;
    QString m_downloads;
    bool m_signedIn = true;
    QHash<QString, int> m_calls;
    QHash<QString, QList<AppError>> m_failures;
};

} // namespace corvane
