#pragma once

#include "foundation/Result.h"

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QObject>
#include <QString>
#include <QUrl>
#include <QVariant>

#include <QCoro/QCoroTask>

#include <optional>

namespace corvane {

inline const QString cloudErrorDomain = QStringLiteral("cloud");

/// Error codes of the "cloud" domain; the numbers follow the cloud service the design was made for,
/// so logs read the same on every platform.
enum CloudErrorCode
{
    CloudNetworkUnavailable = 3,
    CloudNotAuthenticated = 9,
    CloudPermissionFailure = 10,
    CloudUnknownItem = 11,
    CloudServerRecordChanged = 14,
    CloudChangeTokenExpired = 21,
    CloudZoneNotFound = 26,
};

enum class CloudScope
{
    /// The account's own records (and the shares it owns).
    Private,
    /// Records other accounts shared with this one.
    Shared,
};

struct CloudZoneId
{
    QString name;
    /// Record name of the owning user; empty means the current user.
    QString owner;
    bool operator==(const CloudZoneId&) const = default;
};

struct CloudRecordId
{
    QString recordName;
    CloudZoneId zone;
    bool operator==(const CloudRecordId&) const = default;
};

/// A record with plain fields and file assets. Assets are uploaded from `localFile` on save; on
/// fetch they are downloaded to a local file owned by the layer (valid until the next fetch).
struct CloudRecord
{
    CloudRecordId id;
    QString recordType;
    QMap<QString, QVariant> fields;
    QMap<QString, QString> assets; // field -> local file
    std::optional<CloudRecordId> shareReference;
};

struct CloudParticipant
{
    enum class Role
    {
        Owner,
        PrivateUser,
        PublicUser
    };
    QString userRecordName;
    /// The given name of the participant's identity, when the service knows one.
    std::optional<QString> givenName;
    Role role = Role::PrivateUser;
};

struct CloudShare
{
    CloudRecordId id;
    CloudRecordId rootRecord;
    QString title;
    QString shareType;
    bool publicReadOnly = false;
    QUrl url;
    QList<CloudParticipant> participants;
};

/// What the invitation of a share tells the receiver.
struct CloudShareMetadata
{
    QUrl url;
    CloudRecordId rootRecordId;
};

struct CloudSubscription
{
    QString subscriptionId;
    QString recordType;
    QString alertBody;
};

struct CloudDatabaseChanges
{
    QList<CloudZoneId> changedZones;
    QByteArray token;
};

struct CloudZoneChanges
{
    QList<CloudRecord> changedRecords;
    QList<CloudRecordId> deletedRecords;
    QByteArray token;
};

/// The cloud database of the current account: zones, records with assets, shares and their
/// participants, subscriptions and change tokens. Every operation resumes its awaiter on the
/// caller's thread (an answer known at once may come before the call returns) and reports failures
/// as errors of the "cloud" domain; none throws.
/// Where no account is signed in, every operation fails with `CloudNotAuthenticated`.
class CloudDatabase : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;
    ~CloudDatabase() override;

    /// Whether an account is signed in (the cheap synchronous check made before any request).
    virtual bool hasAccount() const = 0;
    virtual QCoro::Task<Result<QString>> currentUserRecordName() = 0;

    virtual QCoro::Task<Result<void>> saveZone(CloudZoneId zone) = 0;
    virtual QCoro::Task<Result<void>> saveSubscription(CloudScope scope, CloudSubscription subscription) = 0;

    virtual QCoro::Task<Result<CloudRecord>> fetchRecord(CloudScope scope, CloudRecordId id) = 0;
    /// Saves the record (all keys); the saved record comes back.
    virtual QCoro::Task<Result<CloudRecord>> saveRecord(CloudScope scope, CloudRecord record) = 0;
    virtual QCoro::Task<Result<void>> deleteRecord(CloudScope scope, CloudRecordId id) = 0;

    /// Saves the record and a new share rooted at it together (both or neither); the share,
    /// with its URL, comes back.
    virtual QCoro::Task<Result<CloudShare>> saveRecordWithShare(CloudRecord record, CloudShare share) = 0;
    virtual QCoro::Task<Result<CloudShare>> fetchShare(CloudScope scope, CloudRecordId shareId) = 0;
    /// Joins the share behind an invitation; its zone then appears in the shared database.
    virtual QCoro::Task<Result<CloudShareMetadata>> acceptShare(QUrl shareUrl) = 0;

    /// Zones of the shared database changed since `token` (empty: since the beginning).
    /// `CloudChangeTokenExpired` means: forget the token and start again.
    virtual QCoro::Task<Result<CloudDatabaseChanges>> fetchDatabaseChanges(QByteArray token) = 0;
    virtual QCoro::Task<Result<CloudZoneChanges>> fetchZoneChanges(CloudScope scope, CloudZoneId zone, QByteArray token)
        = 0;

Q_SIGNALS:
    /// A push: something in the shared database changed.
    void sharedChangesAvailable();
};

/// The platform's answer where no cloud account exists (Linux): no account, every request fails
/// with `CloudNotAuthenticated` and nothing is sent anywhere.
class UnavailableCloudDatabase : public CloudDatabase
{
    Q_OBJECT
public:
    using CloudDatabase::CloudDatabase;

    bool hasAccount() const override { return false; }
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

    static AppError noAccountError();
};

} // namespace corvane
