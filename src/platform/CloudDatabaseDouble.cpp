/*
 * Simulates a cloud database in memory, with several accounts working on one World they hold
 * through a shared pointer. Each cloud operation first passes begin, which counts the call and may
 * answer with an error, and then works on the World's hashes under keys from cloudKey. Writes go
 * through storeRecord, which stamps them from a common clock, and announce then signals the
 * accounts that accepted a share in the zone. Change queries compare those stamps with the number
 * held in the caller's token. A zone has to be saved before records can be stored in it.
 */
#include "platform/CloudDatabaseDouble.h"

#include <QDir>
#include <QFile>
#include <QUuid>

namespace corvane {

namespace {
// Joins the parts with the unit separator U+001F, giving for example anna, notes and r1 in one
// string. Other methods split the key again or match it by prefix, so no part may contain that
// character. An empty name gives a zone prefix whose trailing separator keeps zone "notes" from
// also matching "notes2".
QString cloudKey(const QString& owner, const QString& zone, const QString& name)
{
    return owner + u'\x1f' + zone + u'\x1f' + name;
}

AppError cloudError(int code, const QString& message)
{
    return AppError(cloudErrorDomain, code, message);
}
} // namespace

// State common to all accounts built on the same pointer. Nothing here is locked, so those
// accounts must not be used from several threads at once.
struct CloudDatabaseDouble::World
{
    struct Stored
    {
        CloudRecord record; // assets hold field -> "" here; bytes below
        QMap<QString, QByteArray> assetBytes;
        // Clock value of the last save; a change query reports the record when this is greater
        // than its token.
        qint64 changedAt = 0;
        // Kept apart from the record because storeRecord clears the owner inside the record's id.
        QString owner;
    };
    QHash<QString, QSet<QString>> zones; // owner -> zone names
    QHash<QString, Stored> records; // cloudKey -> record (shares included)
    QHash<QString, CloudShare> shares; // cloudKey of the share record -> share
    QHash<QString, QString> shareUrls; // url -> share key
    QHash<QString, QSet<QString>> accepted; // user -> share keys
    // Grows by one entry per deleted record and is never trimmed, so even an old token still
    // learns of each deletion.
    QList<std::pair<QString, qint64>> deletions; // record key, when
    // Accounts do not remove themselves when destroyed; the QPointer turns null instead and
    // announce skips it.
    QList<QPointer<CloudDatabaseDouble>> accounts;
    // Logical time, raised by one for each stored record and each deletion. The first change gets
    // 1, so a token that reads as 0 covers everything.
    qint64 clock = 0;
    // Belongs to the world, not to one account: whichever account next presents a non-empty token
    // uses it up.
    bool expireNextToken = false;
};

std::shared_ptr<CloudDatabaseDouble::World> CloudDatabaseDouble::newWorld()
{
    return std::make_shared<World>();
}

CloudDatabaseDouble::CloudDatabaseDouble(std::shared_ptr<World> world, QString userRecordName,
    std::optional<QString> givenName, QString downloadFolder, QObject* parent)
    : CloudDatabase(parent)
    , m_world(std::move(world))
    , m_user(std::move(userRecordName))
    , m_givenName(std::move(givenName))
    , m_downloads(std::move(downloadFolder))
{
    // Uses the member because the parameter has already been moved from. Registration is what lets
    // announce reach this account.
    m_world->accounts.append(this);
}

CloudDatabaseDouble::~CloudDatabaseDouble() = default;

void CloudDatabaseDouble::failNext(const QString& operation, AppError error)
{
    // Errors queue up per operation and are handed out in the order they were added, so two calls
    // here fail the next two calls of that operation. The name must equal the string the method
    // passes to begin.
    m_failures[operation].append(std::move(error));
}

void CloudDatabaseDouble::expireTokens()
{
    m_world->expireNextToken = true;
}

// Gate that each operation passes before touching the world; a returned error ends the operation.
// The call is counted even if it fails. Being signed out is checked before the queue, so a
// scripted failure is not used up until the account is signed in again.
std::optional<AppError> CloudDatabaseDouble::begin(const QString& operation)
{
    ++m_calls[operation];
    if (!m_signedIn) {
        return UnavailableCloudDatabase::noAccountError();
    }
    auto& queued = m_failures[operation];
    if (!queued.isEmpty()) {
        return queued.takeFirst();
    }
    return std::nullopt;
}

// In private scope the owner named in the zone is ignored and the account itself is used. In the
// other case an empty owner also means the account itself, which matches the ids that delivered
// hands out for own records.
QString CloudDatabaseDouble::ownerOf(CloudScope scope, const CloudZoneId& zone) const
{
    return scope == CloudScope::Private || zone.owner.isEmpty() ? m_user : zone.owner;
}

// Owners read all their records. Another account reads only the root record of a share it accepted
// and the share's own record, so further records in the same zone stay hidden from it.
bool CloudDatabaseDouble::canRead(const QString& key) const
{
    const auto& stored = m_world->records.value(key);
    if (stored.owner == m_user) {
        return true;
    }
    for (const QString& shareKey : m_world->accepted.value(m_user)) {
        const CloudShare& share = m_world->shares.value(shareKey);
        const QString shareOwner = m_world->records.value(shareKey).owner;
        // The root's key is rebuilt with the owner of the share record, since that is the owner
        // the root was stored under.
        const QString root = cloudKey(shareOwner, share.rootRecord.zone.name, share.rootRecord.recordName);
        if (root == key || shareKey == key) {
            return true;
        }
    }
    return false;
}

// Builds the copy an account receives. Every stored asset is written to a new file with a random
// name, so two deliveries of one record never use the same path. If a file cannot be opened, its
// field is simply absent from the result.
CloudRecord CloudDatabaseDouble::delivered(const QString& key)
{
    const World::Stored& stored = m_world->records.value(key);
    CloudRecord record = stored.record;
    // The owner depends on who asks: a record of anna reaches ben with owner "anna" and reaches
    // anna with an empty one. Either id can be passed back and leads ownerOf to the right account.
    record.id.zone.owner = stored.owner == m_user ? QString() : stored.owner;
    record.assets.clear();
    for (auto it = stored.assetBytes.constBegin(); it != stored.assetBytes.constEnd(); ++it) {
        QDir().mkpath(m_downloads);
        const QString path
            = QDir(m_downloads).filePath(QUuid::createUuid().toString(QUuid::Id128) + QStringLiteral(".asset"));
        QFile file(path);
        if (file.open(QIODevice::WriteOnly)) {
            file.write(it.value());
            record.assets.insert(it.key(), path);
        }
    }
    return record;
}

// Reads all assets and makes all checks before changing the world, so a failed save leaves both
// the old record and the clock as they were.
Result<void> CloudDatabaseDouble::storeRecord(const QString& owner, CloudRecord record)
{
    if (!m_world->zones.value(owner).contains(record.id.zone.name)) {
        return cloudError(CloudZoneNotFound, QStringLiteral("Zone does not exist"));
    }
    World::Stored stored;
    stored.owner = owner;
    for (auto it = record.assets.constBegin(); it != record.assets.constEnd(); ++it) {
        QFile file(it.value());
        if (!file.open(QIODevice::ReadOnly)) {
            return cloudError(CloudPermissionFailure, QStringLiteral("Asset file is not readable"));
        }
        stored.assetBytes.insert(it.key(), file.readAll());
    }
    // Must be built before the record is moved into the stored entry below.
    const QString key = cloudKey(owner, record.id.zone.name, record.id.recordName);
    // Saving "all keys" keeps assets the save does not mention.
    if (m_world->records.contains(key)) {
        for (auto it = m_world->records[key].assetBytes.constBegin(); it != m_world->records[key].assetBytes.constEnd();
             ++it) {
            // New bytes win over old ones. A save can thus replace an asset or add one, but
            // leaving a field out does not remove it.
            if (!stored.assetBytes.contains(it.key())) {
                stored.assetBytes.insert(it.key(), it.value());
            }
        }
    }
    // The caller's file paths mean nothing once the bytes are held here; delivered fills in fresh
    // paths.
    record.assets.clear();
    record.id.zone.owner.clear();
    stored.record = std::move(record);
    stored.changedAt = ++m_world->clock;
    m_world->records.insert(key, std::move(stored));
    return {};
}

// Signals every living account, except the owner, that accepted a share in this zone. The test is
// on the zone and not on the record, so an account may be told of a change to a record it cannot
// read.
void CloudDatabaseDouble::announce(const QString& owner, const QString& zone)
{
    for (const auto& account : std::as_const(m_world->accounts)) {
        if (!account || account->m_user == owner) {
            continue;
        }
        for (const QString& shareKey : m_world->accepted.value(account->m_user)) {
            if (shareKey.startsWith(cloudKey(owner, zone, QString()))) {
                Q_EMIT account->sharedChangesAvailable();
                // One signal per account is enough, however many shares of the zone it accepted.
                break;
            }
        }
    }
}

// Looks directly into the world without passing begin, so it is not counted and works while signed
// out. The asset map of the result is empty; storedAsset gives the bytes.
std::optional<CloudRecord> CloudDatabaseDouble::storedRecord(const CloudRecordId& id) const
{
    auto it = m_world->records.constFind(cloudKey(m_user, id.zone.name, id.recordName));
    if (it == m_world->records.constEnd()) {
        return std::nullopt;
    }
    return it->record;
}

QByteArray CloudDatabaseDouble::storedAsset(const CloudRecordId& id, const QString& field) const
{
    // An unknown record or field yields an empty array, just as an asset stored with no bytes
    // does.
    return m_world->records.value(cloudKey(m_user, id.zone.name, id.recordName)).assetBytes.value(field);
}

QCoro::Task<Result<QString>> CloudDatabaseDouble::currentUserRecordName()
{
    if (auto error = begin(QStringLiteral("currentUserRecordName"))) {
        co_return *error;
    }
    co_return m_user;
}

QCoro::Task<Result<void>> CloudDatabaseDouble::saveZone(CloudZoneId zone)
{
    if (auto error = begin(QStringLiteral("saveZone"))) {
        co_return *error;
    }
    // The zone is filed under this account whatever owner the id names, and saving it again
    // changes nothing.
    m_world->zones[m_user].insert(zone.name);
    co_return Result<void>();
}

QCoro::Task<Result<void>> CloudDatabaseDouble::saveSubscription(CloudScope, CloudSubscription)
{
    if (auto error = begin(QStringLiteral("saveSubscription"))) {
        co_return *error;
    }
    // Nothing is recorded, as announce goes by accepted shares and not by subscriptions.
    co_return Result<void>();
}

QCoro::Task<Result<CloudRecord>> CloudDatabaseDouble::fetchRecord(CloudScope scope, CloudRecordId id)
{
    if (auto error = begin(QStringLiteral("fetchRecord"))) {
        co_return *error;
    }
    const QString owner = ownerOf(scope, id.zone);
    if (!m_world->zones.value(owner).contains(id.zone.name)) {
        co_return cloudError(CloudZoneNotFound, QStringLiteral("Zone does not exist"));
    }
    const QString key = cloudKey(owner, id.zone.name, id.recordName);
    // A record the account may not read gives the same error as one that does not exist.
    if (!m_world->records.contains(key) || !canRead(key)) {
        co_return cloudError(CloudUnknownItem, QStringLiteral("Record not found"));
    }
    co_return delivered(key);
}

QCoro::Task<Result<CloudRecord>> CloudDatabaseDouble::saveRecord(CloudScope scope, CloudRecord record)
{
    if (auto error = begin(QStringLiteral("saveRecord"))) {
        co_return *error;
    }
    if (scope != CloudScope::Private) {
        co_return cloudError(CloudPermissionFailure, QStringLiteral("Shared records are read-only"));
    }
    // Copied first, because the record is moved into storeRecord and the id is still needed
    // afterwards.
    const CloudRecordId id = record.id;
    if (auto stored = storeRecord(m_user, std::move(record)); !stored) {
        co_return stored.error();
    }
    announce(m_user, id.zone.name);
    co_return delivered(cloudKey(m_user, id.zone.name, id.recordName));
}

QCoro::Task<Result<void>> CloudDatabaseDouble::deleteRecord(CloudScope scope, CloudRecordId id)
{
    if (auto error = begin(QStringLiteral("deleteRecord"))) {
        co_return *error;
    }
    const QString key = cloudKey(ownerOf(scope, id.zone), id.zone.name, id.recordName);
    if (scope != CloudScope::Private || !m_world->records.contains(key)) {
        co_return cloudError(CloudUnknownItem, QStringLiteral("Record not found"));
    }
    // Read before the removal, after which the link from the record to its share would be lost.
    const auto shareRef = m_world->records.value(key).record.shareReference;
    m_world->records.remove(key);
    // The whole key is kept, so that change queries can recover owner, zone and record name from
    // it.
    m_world->deletions.append({ key, ++m_world->clock });
    if (shareRef) {
        // Deleting the root record ends its share for everyone.
        const QString shareKey = cloudKey(m_user, shareRef->zone.name, shareRef->recordName);
        // The entries in accepted stay behind, and announce and fetchDatabaseChanges rely on them
        // to tell participants about this deletion.
        m_world->records.remove(shareKey);
        m_world->shares.remove(shareKey);
    }
    announce(m_user, id.zone.name);
    co_return Result<void>();
}

// Stores the root record, then a record for the share, and last the share itself, so the clock
// moves by two. Any id, root, url or participants the caller set in the share are replaced here.
QCoro::Task<Result<CloudShare>> CloudDatabaseDouble::saveRecordWithShare(CloudRecord record, CloudShare share)
{
    if (auto error = begin(QStringLiteral("saveRecordWithShare"))) {
        co_return *error;
    }
    const QString token = QUuid::createUuid().toString(QUuid::Id128);
    share.id = CloudRecordId { QStringLiteral("share-") + token, record.id.zone };
    share.rootRecord = record.id;
    share.url = QUrl(QStringLiteral("https://cloud.invalid/share/") + token);
    share.participants = { CloudParticipant { m_user, m_givenName, CloudParticipant::Role::Owner } };
    // deleteRecord follows this reference to end the share along with its root.
    record.shareReference = share.id;
    const CloudRecordId id = record.id;
    if (auto stored = storeRecord(m_user, std::move(record)); !stored) {
        co_return stored.error();
    }
    // The share also exists as an ordinary record, because canRead and acceptShare look up its
    // owner there and zone changes deliver it like other records.
    CloudRecord shareRecord;
    shareRecord.id = share.id;
    shareRecord.recordType = QStringLiteral("cloudkit.share");
    if (auto stored = storeRecord(m_user, shareRecord); !stored) {
        co_return stored.error();
    }
    const QString shareKey = cloudKey(m_user, share.id.zone.name, share.id.recordName);
    m_world->shares.insert(shareKey, share);
    m_world->shareUrls.insert(share.url.toString(), shareKey);
    // Nobody has accepted the new share yet; this reaches accounts that accepted an earlier share
    // in the same zone.
    announce(m_user, id.zone.name);
    co_return share;
}

QCoro::Task<Result<CloudShare>> CloudDatabaseDouble::fetchShare(CloudScope scope, CloudRecordId shareId)
{
    if (auto error = begin(QStringLiteral("fetchShare"))) {
        co_return *error;
    }
    const QString key = cloudKey(ownerOf(scope, shareId.zone), shareId.zone.name, shareId.recordName);
    if (!m_world->shares.contains(key)) {
        co_return cloudError(CloudUnknownItem, QStringLiteral("Share not found"));
    }
    co_return m_world->shares.value(key);
}

QCoro::Task<Result<CloudShareMetadata>> CloudDatabaseDouble::acceptShare(QUrl shareUrl)
{
    if (auto error = begin(QStringLiteral("acceptShare"))) {
        co_return *error;
    }
    const QString shareKey = m_world->shareUrls.value(shareUrl.toString());
    // The url entry outlives a deleted share, so the share itself has to be looked up as well.
    if (shareKey.isEmpty() || !m_world->shares.contains(shareKey)) {
        co_return cloudError(CloudUnknownItem, QStringLiteral("Share not found"));
    }
    CloudShare& share = m_world->shares[shareKey];
    const QString owner = m_world->records.value(shareKey).owner;
    bool listed = false;
    // Accepting twice must not list the account twice; the set in accepted absorbs the repeat by
    // itself.
    for (const CloudParticipant& p : std::as_const(share.participants)) {
        listed = listed || p.userRecordName == m_user;
    }
    if (!listed) {
        share.participants.append(CloudParticipant { m_user, m_givenName, CloudParticipant::Role::PrivateUser });
    }
    m_world->accepted[m_user].insert(shareKey);
    CloudRecordId root = share.rootRecord;
    // With the owner filled in, the recipient can pass this id to fetchRecord in shared scope.
    root.zone.owner = owner;
    co_return CloudShareMetadata { shareUrl, root };
}

// Reports zones of other owners in which something visible to this account changed or was deleted
// after the token. With token "5", changes stamped 6 and later count; an empty token converts to 0
// and covers all.
QCoro::Task<Result<CloudDatabaseChanges>> CloudDatabaseDouble::fetchDatabaseChanges(QByteArray token)
{
    if (auto error = begin(QStringLiteral("fetchDatabaseChanges"))) {
        co_return *error;
    }
    // A first fetch carries no token, so it neither fails here nor uses up the flag.
    if (!token.isEmpty() && m_world->expireNextToken) {
        m_world->expireNextToken = false;
        co_return cloudError(CloudChangeTokenExpired, QStringLiteral("Change token expired"));
    }
    const qint64 since = token.toLongLong();
    CloudDatabaseChanges changes;
    QSet<QString> seen;
    // Lists a zone once, however many of its records changed.
    auto note = [&](const QString& owner, const QString& zone) {
        const QString id = owner + u'\x1f' + zone;
        if (!seen.contains(id)) {
            seen.insert(id);
            changes.changedZones.append(CloudZoneId { zone, owner });
        }
    };
    for (auto it = m_world->records.constBegin(); it != m_world->records.constEnd(); ++it) {
        if (it->owner != m_user && it->changedAt > since && canRead(it.key())) {
            note(it->owner, it->record.id.zone.name);
        }
    }
    for (const auto& [key, when] : std::as_const(m_world->deletions)) {
        const QStringList parts = key.split(u'\x1f');
        if (when > since && parts[0] != m_user) {
            // A deleted record can no longer be checked with canRead, so an accepted share
            // anywhere in its zone decides.
            for (const QString& shareKey : m_world->accepted.value(m_user)) {
                if (shareKey.startsWith(parts[0] + u'\x1f' + parts[1] + u'\x1f')) {
                    note(parts[0], parts[1]);
                }
            }
        }
    }
    changes.token = QByteArray::number(m_world->clock);
    co_return changes;
}

// Works for own and shared zones alike. Through canRead, a participant gets only the shared root
// and the share record, each delivered with its assets written to disk.
QCoro::Task<Result<CloudZoneChanges>> CloudDatabaseDouble::fetchZoneChanges(
    CloudScope scope, CloudZoneId zone, QByteArray token)
{
    if (auto error = begin(QStringLiteral("fetchZoneChanges"))) {
        co_return *error;
    }
    if (!token.isEmpty() && m_world->expireNextToken) {
        m_world->expireNextToken = false;
        co_return cloudError(CloudChangeTokenExpired, QStringLiteral("Change token expired"));
    }
    const QString owner = ownerOf(scope, zone);
    const QString prefix = owner + u'\x1f' + zone.name + u'\x1f';
    const qint64 since = token.toLongLong();
    CloudZoneChanges changes;
    const QStringList keys = m_world->records.keys();
    for (const QString& key : keys) {
        const auto& stored = m_world->records.value(key);
        if (key.startsWith(prefix) && stored.changedAt > since && canRead(key)) {
            changes.changedRecords.append(delivered(key));
        }
    }
    for (const auto& [key, when] : std::as_const(m_world->deletions)) {
        if (key.startsWith(prefix) && when > since) {
            // Takes everything from the third part of the key on, which is the record name. The
            // zone is returned just as the caller named it.
            changes.deletedRecords.append(CloudRecordId { key.section(u'\x1f', 2), zone });
        }
    }
    // The present clock, not the newest stamp reported, so the next query starts after everything
    // considered here.
    changes.token = QByteArray::number(m_world->clock);
    co_return changes;
}

} // namespace corvane

#include "moc_CloudDatabaseDouble.cpp"
